#pragma once
// The quantity prompt answered as a player answers it: a number typed, then Enter.
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/item/UIItemDropCntWnd.h"

#include <gtest/gtest.h>

namespace vel::test {

/// Types `typed` into the shown prompt and presses Enter; fails the test when no prompt shows.
inline void AnswerCountPrompt(const char* typed) {
    auto* prompt = dynamic_cast<UIItemDropCntWnd*>(g_windowMgr.GetWindow(UIItemDropCntWnd::kWindowId));
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(prompt->m_show, 1);
    prompt->m_countEdit->SetText(typed);
    prompt->SendMsg(nullptr, 0, 0, 0, 0, 0);
}

} // namespace vel::test
