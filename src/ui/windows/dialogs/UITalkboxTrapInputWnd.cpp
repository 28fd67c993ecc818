/*
 * Joins two inputs into one request: the four trap values, which arrive by kMsgTrapValues, and the
 * text typed into the edit field. OK packs both into a record, sends it to the game mode and
 * closes the window; Cancel closes it without sending. The values must arrive before OK is
 * pressed, as they are zero until then.
 */
#include "ui/windows/dialogs/UITalkboxTrapInputWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/requests/RequestPackets.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"

#include <algorithm>
#include <cstring>
#include <string>

void UITalkboxTrapInputWnd::OnCreate(int, int) {
    m_messageEdit = new UIEditCtrl();
    m_messageEdit->Create(240, 16);
    m_messageEdit->Move(22, 50);
    m_messageEdit->SetMaxLength(78);
    m_messageEdit->SetBackColor(242, 242, 242);
    AddChild(m_messageEdit);
    syswnd::AddButton(this, kCtlOk, 189, 96, syswnd::Ui("btn_ok.bmp"), syswnd::Ui("btn_ok_a.bmp"),
                      syswnd::Ui("btn_ok_b.bmp"));
    syswnd::AddButton(this, kCtlCancel, 234, 96, syswnd::Ui("btn_cancel.bmp"), syswnd::Ui("btn_cancel_a.bmp"),
                      syswnd::Ui("btn_cancel_b.bmp"));
    // Gives the field the focus so that typing works without a click. Enter is tied to OK, while
    // Escape is tied to no control, not even Cancel.
    g_windowMgr.SetFocus(m_messageEdit);
    m_enterControlId = kCtlOk;
    m_escapeControlId = kNoWindowId;
}

void UITalkboxTrapInputWnd::OnDraw() {
    const int top = DrawTitleBar(0, "", 0);
    DrawBackground(top, 0, "");
    DrawButtonBar(2, 0, 1);
    // Each message is drawn in white one pixel right and down, then in black over it, for a light
    // edge.
    for (const auto& [msg, y] : {std::pair<int, int>{435, 2}, {436, 22}}) {
        TextOut(17, y + 1, GetMsgString(msg), 0, 0, 12, 0xFFFFFF);
        TextOut(16, y, GetMsgString(msg), 0, 0, 12, 0);
    }
}

intptr_t UITalkboxTrapInputWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                        intptr_t d) {
    if (msg == kMsgTrapValues) {
        // Reads exactly four values, so the sender's array must hold that many. They are copied,
        // so the array may go away afterwards; a null pointer leaves the old values in place.
        if (const auto* values = reinterpret_cast<const int32_t*>(a))
            std::copy(values, values + 4, m_trapValues.begin());
        return 0;
    }
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    if (a == kCtlOk) {
        // The mode takes the text inside the record: the window is gone before the text is read.
        gamereq::SSkillTextRecord record;
        // The message carries the values as skill, x, y, level; the level comes last, and senders
        // must keep this order.
        record.skillId = m_trapValues[0];
        record.x = m_trapValues[1];
        record.y = m_trapValues[2];
        record.level = m_trapValues[3];
        const std::string text = m_messageEdit ? m_messageEdit->GetText() : "";
        // Copies at most one byte less than the field holds; a longer text is cut.
        std::memcpy(record.text, text.data(), std::min(text.size(), sizeof record.text - 1));
        // The record lives on this stack frame and is passed by address, so it is valid only
        // during the call. Without a game mode the text is dropped, and the window closes all the
        // same.
        if (CMode* mode = g_modeMgr.GetGameMode())
            mode->SendMsg(modemsg::kTrapText, reinterpret_cast<intptr_t>(&record), 0, 0);
        g_windowMgr.PostDestroyWindow(this);
    } else if (a == kCtlCancel) {
        g_windowMgr.PostDestroyWindow(this);
    }
    return 0;
}
