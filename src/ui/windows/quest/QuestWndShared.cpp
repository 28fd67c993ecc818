/*
 * Turns scroll messages into the first row they ask for and builds the quest windows' close
 * button; neither keeps state.
 */
#include "ui/windows/quest/QuestWndShared.h"

#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"

#include <algorithm>
#include <string>

namespace questwnd {

// The result is not held to the list: first 3 with a page of 5 gives -2 on a page up, so the
// caller has to clamp it.
bool ScrollTarget(int msg, intptr_t a, int first, int page, int* wanted) {
    switch (msg) {
    case kMsgScrollBy:
        *wanted = static_cast<int>(std::clamp<intptr_t>(first + a, INT32_MIN / 2, INT32_MAX / 2));
        return true;
    case kMsgPageUp:
        *wanted = first - page;
        return true;
    case kMsgPageDown:
        *wanted = first + page;
        return true;
    default:
        return false;
    }
}

UIBitmapButton* AddCloseButton(UIWindow* parent, int x, int y) {
    auto* button = new UIBitmapButton();
    const std::string close = UiFolderPrefix() + "basic_interface\\btn_close";
    button->SetBitmapName((close + ".bmp").c_str(), 0);
    button->SetBitmapName((close + "_a.bmp").c_str(), 1);
    button->SetBitmapName((close + "_b.bmp").c_str(), 2);
    // The size comes from the loaded bitmap, so this follows the names; a width or height of 0 is
    // raised to 1.
    button->Create(std::max(button->m_bitmapWidth, 1), std::max(button->m_bitmapHeight, 1));
    button->Move(x, y);
    button->m_id = kCloseId;
    parent->AddChild(button);
    return button;
}

} // namespace questwnd
