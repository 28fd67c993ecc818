#pragma once
/// Modal message boxes ("Error", "ERROR", "Alert"). Texts are code-page bytes.
/// With a display they are SDL message boxes; headless they go to stderr; tests install a
/// handler that records them and chooses the answer.
#include <functional>
#include <string>
#include <string_view>

namespace plat {

enum MsgBoxButtons : unsigned { MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4 };
enum MsgBoxIcon : unsigned { MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40 };
enum MsgBoxResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

/// Shows a box and returns the button pressed (headless: the first button, IDOK or IDYES).
int MessageBox(std::string_view title, std::string_view text, unsigned flags = MB_OK);

/// A handler replaces the real boxes (tests); pass nullptr to restore them.
using MessageBoxHandler = std::function<int(const std::string& title, const std::string& text, unsigned flags)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

/// A line of the client's log (stderr): what went wrong where no box is shown.
void LogLine(std::string_view text);
/// Debugger output of the original: a line on stderr when VELMERIA_DEBUG is set.
void DebugOutput(std::string_view text);
/// Whether debugger output is shown (the client then also draws its debug statistics).
bool DebugOutputOn();

} // namespace plat
