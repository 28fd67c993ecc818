#pragma once
/// The "Error" boxes of the file and resource readers (a file that cannot be written, a damaged
/// sprite, model or map). The application points the hook at its own box at start-up: a box
/// over the main window, shown once per text and then only logged, on the main thread, since a
/// resource asked for in every frame fails in every frame and a loader thread fails too. Without a
/// hook (tools, tests of these layers alone) the platform's box is shown.
#include "platform/window/MessageBox.h"

#include <functional>
#include <string>

using FileErrorBoxHook = std::function<void(const std::string& text, unsigned style)>;

void SetFileErrorBoxHook(FileErrorBoxHook hook);
bool HasFileErrorBoxHook();
/// Shows (or hands to the hook) an "Error" box.
void FileErrorBox(const std::string& text, unsigned style = plat::MB_OK);
