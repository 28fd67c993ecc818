#pragma once
/// What the system windows share: colour-chip colours, buttons of named bitmaps, the skin's text
/// viewer, the OK box of a message string, and the show-tips-at-start-up value both tip windows
/// write.
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"

#include <cstdint>
#include <string>

class UIWindow;
class UIBitmapButton;
class UITextViewer;

namespace syswnd {

enum : int {
    kCtlNext = 195,
    kCtlBack = 223,
};

/// Colour chip (x, y) as an opaque 0xAABBGGRR window colour.
uint32_t Chip(int x, int y);
/// "유저인터페이스\" followed by a name written in UTF-8.
std::string Ui(const char* utf8Rest);
/// A button of up to four whole bitmap paths (normal, hover, pressed, disabled; empty: none),
/// sized to its bitmaps, with a control id, at (x, y), added to the parent.
UIBitmapButton* AddButton(UIWindow* parent, int id, int x, int y, const std::string& normal,
                          const std::string& hover, const std::string& pressed,
                          const std::string& disabled = std::string());
/// The text viewer of the tip and notice windows: at (x, y), w × h, its background chip (2, 2).
UITextViewer* AddViewer(UIWindow* parent, int x, int y, int w, int h);
/// Adds a text to a viewer with its add-line message and a bytes-per-line value.
void AddViewerText(UITextViewer* viewer, UIWindow* sender, const std::string& text, int perLine);
/// A modal OK box (280 × 120) with a message string.
void ShowOkBox(int msgId);
/// The current mode's answer to a mode message; 0 without a mode.
intptr_t ModeMsg(int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0);
/// Stores the show-tips-at-start-up choice in the program's flag and the setup key's
/// "SHOWTIPSATSTARTUP"; a key that cannot be made leaves the value unwritten.
void StoreShowTipsAtStartup(int state);

} // namespace syswnd
