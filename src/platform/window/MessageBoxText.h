#pragma once
/// Whether the texts of message boxes are wanted. A fuzzer whose inputs raise thousands of boxes
/// turns them off: the boxes are still raised and answered as before, with the text left empty,
/// so formatting a text no one reads does not take most of each input.
namespace plat {

void SetMessageBoxTextsWanted(bool wanted);
bool MessageBoxTextsWanted();

} // namespace plat
