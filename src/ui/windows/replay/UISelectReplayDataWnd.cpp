/*
 * Shows what a replay file holds and starts its playback. A click in the list, or an up, down or
 * select message, leads to RefreshInfo, which selects the row in CReplayFileList, opens that file
 * and turns the header and play time held by CReplayMgr into five lines of text. OK runs the same
 * refresh, opens the file a second time and, when the server type matches, switches the mode and
 * closes the window. The file list and the replay manager are singletons, so the selection and the
 * open replay are shared state outside the window.
 */
#include "ui/windows/replay/UISelectReplayDataWnd.h"

#include "app/ClientInfo.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <cstring>

using namespace login_wnd;

namespace {
enum { kCtlSelectServer = 377, kModeBackToServers = 10025, kModeStartPlayback = 10027 };
constexpr int kStateIdle = 1;

/// A zero-terminated field read within its size.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
} // namespace

bool FormatReplayInfo(const SReplayHeader& h, uint32_t playTime, std::string (&lines)[5]) {
    static const char* const kServerNames[] = {"Primary", "Tolmar", "Local", "InstantEvent", "PVP", "PK"};
    // serverType indexes the six names above, so the range is checked first; a refusal leaves the
    // caller's lines as they were.
    if (h.serverType < 0 || h.serverType > 5)
        return false;
    lines[0] = FormatMsgText(GetMsgString(1964), {kServerNames[h.serverType]});
    lines[1] = FormatMsgText(GetMsgString(1965), {FieldText(h.charName, sizeof h.charName)});
    lines[2] = FormatMsgText(GetMsgString(1966), {FieldText(h.mapName, sizeof h.mapName)});
    const int year = static_cast<int>(h.date & 0xFFFF), month = static_cast<int>(h.date >> 16 & 0xFF),
              day = static_cast<int>(h.date >> 24 & 0xFF);
    // The lowest byte of the time is skipped: 0x2D1E0E00 gives hour 0x0E = 14, minute 0x1E = 30
    // and second 0x2D = 45.
    const int hour = static_cast<int>(h.time >> 8 & 0xFF), minute = static_cast<int>(h.time >> 16 & 0xFF),
              second = static_cast<int>(h.time >> 24 & 0xFF);
    lines[3] = FormatMsgText(GetMsgString(1967), {year, month, day, hour, minute, second});
    // The play time is packed differently from the clock time, with a 16-bit first part:
    // 0x0A050001 gives 1, 5 and 10.
    lines[4] = FormatMsgText(GetMsgString(1968), {static_cast<int>(playTime & 0xFFFF),
                                                     static_cast<int>(playTime >> 16 & 0xFF),
                                                     static_cast<int>(playTime >> 24 & 0xFF)});
    return true;
}

void UIReplayListBox::OnLBtnDown(int x, int y) {
    // Stored before the parent is told, because its handler reads m_selected back from the list;
    // the message carries no row.
    m_selected = LineAt(x, y);
    Invalidate();
    if (m_parent)
        m_parent->SendMsg(this, kMsgListClicked, 0, 0, 0, 0);
}

void UISelectReplayDataWnd::OnCreate(int cx, int cy) {
    m_list = new UIReplayListBox();
    m_list->Create(6, 127, cx - 12, cy - 170, 0);
    m_list->m_backRed = m_list->m_backGreen = m_list->m_backBlue = 240;
    // The list shares the id of the OK button, and SendMsg does not look at the sender, so a
    // control message from either one starts playback.
    m_list->m_id = kCtlOk;
    AddChild(m_list);
    AddButton(this, "btn_ok", kCtlOk, 189, cy - 25);
    // Placed left of and above the window's origin; its id is still handled in SendMsg.
    AddButton(this, "btn_cancel", kCtlCancel, -100, -100);
    m_exitButton = AddButton(this, "login_interface\\btn_exit", kCtlExit, 234, cy - 25);
    AddButton(this, "replay_interface\\btn_selectserver", kCtlSelectServer, -100, -100);
    // The lines stand 15 pixels apart from y 35, the fifth at 35 + 15 * 4 = 95.
    for (int i = 0; i < kInfoLines; ++i) {
        auto* line = new UIStaticText();
        line->Create(cx - 12, 15);
        line->Move(12, 35 + 15 * i);
        line->SetColor(100, 100, 200);
        AddChild(line);
        m_info[i] = line;
    }
    m_enterControlId = kCtlOk;
}

void UISelectReplayDataWnd::OnDraw() {
    DrawTitleBar(1, GetMsgString(2084), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
    FillBox(6, 32, 268, 77, 0xFFE7E7E7);
    TextOut(6, 19, GetMsgString(2085), 0, 0, 12, 0);
    TextOut(6, 112, GetMsgString(2086), 0, 0, 12, 0);
}

void UISelectReplayDataWnd::SetInfo(const std::string (&texts)[kInfoLines]) {
    for (int i = 0; i < kInfoLines; ++i)
        if (m_info[i])
            m_info[i]->SetTextFit(texts[i].c_str());
}

void UISelectReplayDataWnd::RefreshInfo() {
    std::string lines[kInfoLines];
    CReplayFileList* files = CReplayFileList::GetInstance();
    CReplayMgr* mgr = CReplayMgr::GetInstance();
    // A row past the end of the list goes to Select as -1. Without a selection the strings are
    // still empty, so the five lines are blanked.
    if (!m_list || !files->Select(m_list->m_selected < m_list->Count() ? m_list->m_selected : -1)) {
        SetInfo(lines);
        return;
    }
    const bool opened = files->OpenSelected(replay::kOpenPlay, 0, 0) == 1;
    // The file is open just long enough to load it; the header and play time are read after Close
    // and must outlast it.
    if (opened)
        mgr->Close();
    if (!opened || !FormatReplayInfo(mgr->header, mgr->GetPlayTime(), lines)) {
        // The error text must stand alone, on the second line.
        for (std::string& l : lines)
            l.clear();
        lines[1] = GetMsgString(1969);
    }
    SetInfo(lines);
}

void UISelectReplayDataWnd::StartPlayback() {
    if (!m_list || m_list->m_selected < 0 || m_list->m_selected >= m_list->Count())
        return;
    RefreshInfo();
    Invalidate();
    CReplayMgr* mgr = CReplayMgr::GetInstance();
    // RefreshInfo has closed the file again, so it is opened anew and, on a match, left open for
    // the playback mode.
    const int opened = CReplayFileList::GetInstance()->OpenSelected(replay::kOpenPlay, 0, 0);
    if (opened == 1 && mgr->IsServerTypeMatch(g_serverType)) {
        ModeMsg(kModeStartPlayback);
        g_windowMgr.PostDestroyWindow(this);
        PlayButtonSound();
        return;
    }
    if (opened == 1)
        mgr->Close();
    // 1970 answers a file that opened but belongs to another server type, 1969 one that did not
    // open, as in RefreshInfo.
    AskBox(GetMsgString(opened == 1 ? 1970 : 1969), 0);
}

intptr_t UISelectReplayDataWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                        intptr_t d) {
    switch (msg) {
    case kMsgListClicked:
        RefreshInfo();
        Invalidate();
        return 0;
    case kMsgUp:
    case kMsgDown:
    case kMsgSelect:
        // The list gets the message first, since RefreshInfo reads the row from it. The argument
        // is passed on for the select message alone.
        if (m_list)
            m_list->SendMsg(this, msg, msg == kMsgSelect ? a : 0, 0, 0, 0);
        RefreshInfo();
        Invalidate();
        return 0;
    case kMsgAccountLayout:
        if (m_exitButton)
            m_exitButton->Move(234, m_exitButton->m_y);
        return 0;
    case kMsgControl:
        switch (a) {
        case kCtlOk:
            StartPlayback();
            return 0;
        case kCtlCancel:
        case kCtlSelectServer:
            CReplayMgr::GetInstance()->SetState(kStateIdle);
            g_windowMgr.PostDestroyWindow(this);
            ModeMsg(kModeBackToServers);
            return 0;
        case kCtlExit:
            AskExit(this);
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
