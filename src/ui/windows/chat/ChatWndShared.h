#pragma once
/// What the main and the detached chat windows share: the window messages both answer, their
/// bitmap buttons and the paging of a history box.
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include <cstdint>
#include <string>

class UIBitmapButton;
class UIChatHisBox;
class CBitmapRes;

namespace chatwnd {

enum : int { kCtlOption = 170, kCtlNamePicked = 324 };
inline constexpr int kParked = -100;
inline constexpr uint32_t kGrey = 0x8E8E8E;

/// The chat-mode option: Enter opens and closes the input bar (off: the input stays open).
bool ChatModeOption();
/// The chat input is active: typed keys go to the chat edit.
bool InputActive();
constexpr uint32_t Opaque(uint32_t colour) { return 0xFF000000u | colour; }
/// A name under the interface's "basic_interface" folder.
std::string BasicInterface(const char* name);
CBitmapRes* Bitmap(const std::string& name);
/// A bitmap button of three named states, its size taken from its bitmap.
UIBitmapButton* MakeButton(const std::string& normal, const std::string& hover, const std::string& pressed,
                           int id);
/// A top-row button: base + "_a.bmp" normal, base + "_b.bmp" hover and pressed.
UIBitmapButton* MakeTopButton(const std::string& base, int id);
/// Messages 3 and 4: a page up or down, when the box has its scroll bar.
void PageBox(UIChatHisBox* box, int msg);

} // namespace chatwnd
