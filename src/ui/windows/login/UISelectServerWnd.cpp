/*
 * Shows a list, remembers the line picked and reports its index to the login mode. The mode first
 * sends the setup message, which stores the reply message and the name of the saved value and
 * loads the remembered index. Once the list is filled, the select message applies that index, so
 * it has to come after both. OK sends the reply and saves the choice, while cancel and replay send
 * fixed mode messages and save nothing.
 */
#include "ui/windows/login/UISelectServerWnd.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIListBoxVariants.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

using namespace login_wnd;

namespace {
enum { kCtlReplay = 377, kModeCancelList = 10006, kModeToReplaySelection = 10026 };
constexpr int kZoneListState = 30;
} // namespace

void UISelectServerWnd::OnCreate(int cx, int cy) {
    m_listBox = new UIServerListBox();
    m_listBox->Create(12, 22, cx - 24, cy - 55, 0);
    m_listBox->m_backRed = m_listBox->m_backGreen = m_listBox->m_backBlue = 240;
    // The list shares the OK id, so its double click acts as OK.
    m_listBox->m_id = kCtlOk;
    AddChild(m_listBox);
    AddButton(this, "btn_ok", kCtlOk, 189, cy - 24);
    AddButton(this, "btn_cancel", kCtlCancel, 234, cy - 24);
    m_exitButton = AddButton(this, "login_interface\\btn_exit", kCtlExit, 434, cy - 24);
    AddButton(this, "replay_interface\\btn_replay", kCtlReplay, -100, -100);
    m_enterControlId = kCtlOk;
}

// The title follows the login mode's state at each draw, so one window serves several lists.
// Without a login mode the 2082 title is used.
void UISelectServerWnd::OnDraw() {
    const CMode* login = g_modeMgr.GetLoginMode();
    const bool zones = login && login->m_subState == kZoneListState;
    DrawTitleBar(1, GetMsgString(zones ? 2083 : 2082), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
}

int UISelectServerWnd::SelectedIndex() const {
    if (!m_listBox)
        return -1;
    const int selected = m_listBox->m_selected;
    return selected >= 0 && selected < m_listBox->Count() ? selected : -1;
}

// The service type is the default and stays in force when setup gave no value name or the read
// fails.
void UISelectServerWnd::ReadRememberedIndex() {
    m_rememberedIndex = g_serviceType;
    uint32_t value = 0;
    if (!m_registryValue.empty() && ReadSetupDword(m_registryValue.c_str(), value))
        m_rememberedIndex = static_cast<int32_t>(value);
}

// Without a value name the index lives only as long as this window.
void UISelectServerWnd::WriteRememberedIndex(int index) {
    m_rememberedIndex = index;
    if (!m_registryValue.empty())
        WriteSetupDword(m_registryValue.c_str(), static_cast<uint32_t>(index));
}

// With no valid selection the window stays open and the mode hears nothing. The index is read once
// before the mode is called, so the reply and the saved value agree whatever the mode does to the
// list. Members are used after PostDestroyWindow, so the window must outlive this call.
void UISelectServerWnd::OnOk() {
    const int index = SelectedIndex();
    if (index < 0)
        return;
    g_windowMgr.PostDestroyWindow(this);
    ModeMsg(m_replyMessage, index);
    PlayButtonSound();
    WriteRememberedIndex(index);
}

intptr_t UISelectServerWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgSetup:
        m_replyMessage = static_cast<int32_t>(a);
        // The name is copied, so the caller's buffer need not outlive the message. A null pointer
        // becomes an empty name, which turns saving off.
        m_registryValue = b ? reinterpret_cast<const char*>(b) : "";
        ReadRememberedIndex();
        return 0;
    case kMsgSelect:
        // The list clamps the index to its lines, so a stale value from another list selects
        // its last line and OK never reports a line the list does not have.
        if (m_listBox)
            m_listBox->SendMsg(this, kMsgSelect, m_rememberedIndex, 0, 0, 0);
        return 0;
    case kMsgAccountLayout:
        // Moves the exit button to the x where OnCreate put cancel and keeps its height.
        if (m_exitButton)
            m_exitButton->Move(234, m_exitButton->m_y);
        return 0;
    case kMsgUp:
    case kMsgDown:
        if (m_listBox)
            m_listBox->SendMsg(this, msg, 0, 0, 0, 0);
        return 0;
    case kMsgControl:
        switch (a) {
        case kCtlOk:
            OnOk();
            return 0;
        case kCtlCancel:
            g_windowMgr.PostDestroyWindow(this);
            ModeMsg(kModeCancelList);
            return 0;
        case kCtlReplay:
            // The file list gets its replay manager before the mode is told to go to the replay
            // selection.
            CReplayFileList::GetInstance()->SetReplayMgr(CReplayMgr::GetInstance());
            ModeMsg(kModeToReplaySelection);
            g_windowMgr.PostDestroyWindow(this);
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
