#pragma once
/// What the quest and achievement windows share: the window messages they exchange, the reading
/// of the scroll messages, and the close button of the quest windows.
#include "ui/WindowMessages.h"

#include <cstdint>

class UIWindow;
class UIBitmapButton;

namespace questwnd {

inline constexpr int kCloseId = 178;

/// The first row a scroll message asks for: `first` moved by a (message 7) or by a page of `page`
/// rows up (9) or down (10); false for any other message.
bool ScrollTarget(int msg, intptr_t a, int first, int page, int* wanted);

/// The quest windows' close button ("btn_close.bmp" with its hover and pressed looks) at (x, y).
UIBitmapButton* AddCloseButton(UIWindow* parent, int x, int y);

} // namespace questwnd
