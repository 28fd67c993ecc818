#pragma once
/// The texts the screens showed, for scripted runs: with VELMERIA_TEXT_LOG set, each distinct
/// text drawn goes to the log (stderr) once as "text: ...".
#include <string_view>

namespace plat {

/// Takes one drawn text in code-page bytes.
void LogDrawnText(std::string_view codePageText);

} // namespace plat
