#pragma once
/// What the login and replay dialogs share: their bitmap buttons, the current mode's messages,
/// the button sound, the OK and OK/Cancel boxes, and the values they remember under the
/// service's setup key.
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"

#include <cstdint>
#include <string>
#include <string_view>

class UIWindow;
class UIBitmapButton;

namespace login_wnd {

enum { kCtlConnect = 163, kCtlExit = 198 };
/// The quit message every mode answers.
constexpr int kModeQuit = 2;

/// A button of three bitmaps under the interface folder: `base` + the three suffixes + ".bmp"
/// (normal, hover, pressed), sized to its bitmaps and added to the parent at (x, y).
UIBitmapButton* AddButton(UIWindow* parent, const std::string& base, const char* hover, const char* pressed,
                          int id, int x, int y);
/// The usual "name", "name_a", "name_b" triple.
UIBitmapButton* AddButton(UIWindow* parent, const std::string& base, int id, int x, int y);

/// The current mode's answer; 0 without a mode.
intptr_t ModeMsg(int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);
void PlayButtonSound();
/// The modal box of the login screens (280 × 120, caption "메시지"): button set 0 is OK alone,
/// 2 OK/Cancel with OK as the default. The id of the answer.
int AskBox(const char* text, int buttonSet);
/// The exit question: on OK the mode quits and the window closes; true when it was answered OK.
bool AskExit(UIWindow* window);

/// The longest start of a text of at most `maxBytes` bytes that ends at a whole character of the
/// code page (and before any zero byte).
std::string CutToWholeChars(std::string_view text, size_t maxBytes);

/// A 4-byte value under the setup key; false (out untouched) when the key or value is missing.
bool ReadSetupDword(const char* name, uint32_t& out);
/// Creates the key when needed; false when it cannot be written.
bool WriteSetupDword(const char* name, uint32_t value);

} // namespace login_wnd
