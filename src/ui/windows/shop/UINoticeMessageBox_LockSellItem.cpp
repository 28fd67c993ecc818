/*
 * Shows a notice picture with a centred text that goes away by itself after a set time or when its
 * close button is pressed. Both ways end in the same close message to SendMsg, which hands it to
 * the parent, so the parent alone decides when the notice ends.
 */
#include "ui/windows/shop/UINoticeMessageBox_LockSellItem.h"

#include "data/tables/MsgString.h"
#include "platform/time/Time.h"
#include "res/BitmapRes.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"

#include <algorithm>
#include <string>

namespace {
std::string Inv(const char* name) { return UiFolderPrefix() + "inventory\\" + name; }
} // namespace

void UINoticeMessageBox_LockSellItem::OnCreate(int, int) {
    // OnProcess measures the notice's age from this moment.
    m_startTime = plat::TimeMs();
    auto* close = new UIBitmapButton();
    // All three button states share one picture.
    for (int state = 0; state < 3; ++state)
        close->SetBitmapName(Inv("bt_close.bmp").c_str(), state);
    close->Create(std::max(close->m_bitmapWidth, 1), std::max(close->m_bitmapHeight, 1));
    close->Move(229, 4);
    close->m_id = kCtlClose;
    AddChild(close);
}

void UINoticeMessageBox_LockSellItem::OnProcess() {
    // Unsigned difference: the 32-bit clock may wrap while the notice is up.
    if (plat::TimeMs() - m_startTime > m_duration)
        SendMsg(this, kMsgControl, kCtlClose, 0, 0, 0);
}

void UINoticeMessageBox_LockSellItem::OnDraw() {
    DrawBitmap(0, 0, GetBitmapRes(ResolveUiPath(Inv("popup_itemDeal_lock.bmp").c_str()).c_str()), false);
    TextOutCentered(0, 5, GetMsgString(2951), m_w, 0, 12, 0xFFFFFF, 0);
}

// Control messages other than close are swallowed, and without a parent a close request has no
// effect.
intptr_t UINoticeMessageBox_LockSellItem::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b,
                                                  intptr_t c, intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    // The parent deletes this notice: nothing here may be touched after the call.
    if (a == kCtlClose && m_parent)
        m_parent->SendMsg(this, kMsgControl, kCtlClose, 0, 0, 0);
    return 0;
}
