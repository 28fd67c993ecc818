/*
 * Asks the player to enter the selected battlefield and sends one answer to the queue manager.
 * Init builds the window, OnProcess counts the time in steps, and OnDraw turns that count into the
 * seconds left. Both buttons and the expired count-down end in SendMsg, which is the single place
 * where the answer is given.
 */
#include "ui/windows/entryqueue/UIEntryQueueRequestWnd.h"

#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "platform/time/Time.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/entryqueue/EntryQueueShared.h"

using namespace entry_queue_wnd;

namespace {
constexpr uint32_t kWaitingColour = 0x64FFFF;
} // namespace

void UIEntryQueueRequestWnd::Init() {
    Create(300, 250);
    AddBaseButton();
    AddCloseButton("", 0);
    Move(ScreenCenteredX(185), ScreenCenteredY(180));
    m_textViewer = AddTextViewer(this, 10, 22, 280, 305);
    m_textViewer->ClearItems();
    const EntryQueueInfo* queue = g_entryQueueMgr ? g_entryQueueMgr->selectedQueue : nullptr;
    // With no selected queue the text is empty, which AddLine turns into a blank line, so the
    // lines below keep their places.
    AddLine(m_textViewer, this, queue ? FormatMsgText(GetMsgString(2126), {queue->displayName}) : "");
    AddLine(m_textViewer, this, GetMsgString(2127));
    AddLine(m_textViewer, this, "");
    for (int id = 2128; id <= 2131; ++id)
        AddLine(m_textViewer, this, GetMsgString(id));
    m_okButton = AddButton(this, "btn_ok", kAccept, 209, 226);
    m_cancelButton = AddButton(this, "btn_cancel", kDecline, 254, 226);
    m_countdownText = new UIStaticText();
    m_countdownText->Create(150, 20);
    m_countdownText->Move(10, m_h - 20);
    AddChild(m_countdownText);
}

void UIEntryQueueRequestWnd::OnProcess() {
    const uint32_t now = plat::TimeMs();
    m_lastDiff = now - m_lastStepTime;
    // The unsigned difference stays right when the millisecond clock wraps. A step adds m_stepMs
    // however long the gap was, so a stall of five seconds takes one second off the count-down.
    if (m_lastDiff > m_stepMs) {
        m_elapsedMs += m_stepMs;
        m_lastStepTime = now;
        InvalidateAll();
    }
}

void UIEntryQueueRequestWnd::OnDraw() {
    DrawTitleBar(0, GetMsgString(2133), 0);
    DrawBackground(17, 0, "");
    // An elapsed 5000 ms leaves 15 seconds; at 20000 ms nothing is left and the decline is sent as
    // if its button had been clicked.
    const int left = kSecondsToAnswer - static_cast<int>((m_elapsedMs / 1000) % 60);
    if (left <= 0)
        SendMsg(this, kMsgControl, kDecline, 0, 0, 0);
    if (m_countdownText)
        m_countdownText->SetText(FormatMsgText(GetMsgString(2134), {left}).c_str());
}

intptr_t UIEntryQueueRequestWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                         intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                      static_cast<int32_t>(d));
    if ((a != kAccept && a != kDecline) || m_answered)
        return 0;
    // Set before the manager and the windows are called, so a further click or an expired
    // count-down stops at the check above.
    m_answered = true;
    if (g_entryQueueMgr)
        g_entryQueueMgr->AnswerEnterRequest(a == kAccept ? 1 : 2);
    g_windowMgr.DeleteWindow(kWndEntryQueueStandBy);
    g_windowMgr.DeleteWindow(kWndEntryQueueRequest);
    if (a == kAccept) {
        const char* line = GetMsgString(2132);
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line), kWaitingColour, 0, 0);
    }
    return 0;
}
