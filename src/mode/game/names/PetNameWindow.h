#pragma once
/// The pet's name as the pet window shows it: into its name field, then redrawn (nothing when the
/// window is not open). Every handler that names the pet goes through it.
#include <string>

void ShowPetNameInWindow(const std::string& name);
