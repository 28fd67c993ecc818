/*
 * Shows the state of a pending application and lets the player withdraw it. Init must build the
 * viewer before SetQueueInfo can show anything; SetQueueInfo may then be called again whenever the
 * numbers change. Cancelling goes through the queue manager, while closing removes the window and
 * leaves the application alone.
 */
#include "ui/windows/entryqueue/UIEntryQueueStandByWnd.h"

#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/entryqueue/EntryQueueShared.h"
#include "ui/windows/login/LoginShared.h"

using namespace entry_queue_wnd;

void UIEntryQueueStandByWnd::Init() {
    Create(280, 120);
    AddBaseButton();
    Move(ScreenCenteredX(185), ScreenCenteredY(180));
    m_textViewer = AddTextViewer(this, 10, 22, 260, 65);
    m_cancelButton = AddButton(this, "cancel_waiting", kCancelApplication, 159, 96);
    m_closeButton = AddButton(this, "btn_close", kClose, 234, 96);
}

void UIEntryQueueStandByWnd::SetQueueInfo(const char* queueName, int playersNeeded, int32_t placeInLine) {
    m_queueName = queueName ? queueName : "";
    m_playersNeeded = playersNeeded;
    m_placeInLine = placeInLine;
    const std::string lines[3] = {FormatMsgText(GetMsgString(2136), {m_queueName}),
                                  FormatMsgText(GetMsgString(2137), {playersNeeded}),
                                  FormatMsgText(GetMsgString(2138), {placeInLine})};
    // Cuts to at most 259 bytes without splitting a multibyte character, which a plain byte cut
    // could do.
    for (int i = 0; i < 3; ++i)
        m_lines[i] = login_wnd::CutToWholeChars(lines[i], kLineSize - 1);
    // Without a viewer the values and the cut lines are still kept, but nothing is displayed.
    if (!m_textViewer)
        return;
    // The old lines go first, so a repeated update replaces the three lines instead of adding
    // three more.
    m_textViewer->ClearItems();
    for (const std::string& line : m_lines)
        AddLine(m_textViewer, this, line);
    Invalidate();
}

void UIEntryQueueStandByWnd::OnDraw() {
    DrawTitleBar(0, GetMsgString(2135), 0);
    DrawBackground(17, 0, "");
}

intptr_t UIEntryQueueStandByWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                         intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    // Recorded before the id is examined, so clicks on other controls, which do nothing here,
    // reach the replay as well.
    RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                      static_cast<int32_t>(d));
    if (a == kCancelApplication) {
        // The window stays until the server's answer to the cancellation closes it.
        if (g_entryQueueMgr)
            g_entryQueueMgr->CancelApplication();
    } else if (a == kClose) {
        // The manager is not told: the player keeps waiting in line without the window.
        g_windowMgr.DeleteWindow(kWndEntryQueueStandBy);
    }
    return 0;
}
