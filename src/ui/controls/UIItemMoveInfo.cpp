/*
 * A text link that sizes itself to its caption and, on hover, passes its info value to the shared
 * tooltip window.
 */
#include "ui/controls/UIItemMoveInfo.h"

#include "data/tables/MsgString.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"

namespace {
enum { kMsgCaption = 2796 };
} // namespace

void UIItemMoveInfo::SetupCaption() {
    const char* caption = GetMsgString(kMsgCaption);
    SetText(caption, 0, 0, 12, 0, 1);
    m_id = kId;
    // The caption is measured with the same font arguments that SetText got; change them together,
    // or the box stops fitting.
    FitWidth(GetTextWidth(caption, 0, 0, 12, 0) + 1, GetTextHeight(caption, 0, 0, 12, 0));
}

void UIItemMoveInfo::OnMouseHover(int, int) {
    if (UIWindow* tooltip = g_windowMgr.MakeWindow(kWndRoundBoxTooltip))
        tooltip->SendMsg(nullptr, kMsgShowItemTip, m_infoValue, 0, 0, 0);
}

void UIItemMoveInfo::OnMouseLeave() {
    g_windowMgr.ShowWindow(kWndRoundBoxTooltip, false);
    Invalidate();
}
