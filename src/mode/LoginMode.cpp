/*
 * Runs the login as a numbered state machine, from the notice and connection choice through the
 * login, character and map servers, with side branches for replays. Each pass takes the pending
 * state, then runs a frame that pumps messages, network, input, timeouts and drawing.
 * OnChangeState does a state's entry work: it clears the windows, then builds new ones or connects
 * and sends a packet. Windows and timeouts answer through SendMsg, which generally records the
 * next state in m_nextSubState instead of switching on the spot. The server, character and map
 * lists kept in the mode are shared by these steps, and list box indexes refer straight into them.
 */
#include "mode/LoginMode.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"
#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "Contents/TimeScheduler/TimeScheduler.h"
#include "app/AsyncWorkMgr.h"
#include "app/ClientInfo.h"
#include "app/MainThread.h"
#include "app/MainWnd.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/SoundMgr.h"
#include "app/StringHelpers.h"
#include "app/WinMain.h"
#include "app/XmlNode.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/LoginHelpers.h"
#include "mode/LoginPackets.h"
#include "net/Connection.h"
#include "net/PacketIdGenerator.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "state/GameState.h"
#include "state/GuildInfo.h"
#include "ui/LoginRating.h"
#include "ui/WindowIds.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIListBox.h"
#include "ui/controls/UIListBoxVariants.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/mail/ZizozSystemMgr.h"
#include "ui/windows/select/UINewSelectCharWnd.h"
#include "ui/windows/shop/ShopCommon.h"
#include "ui/windows/wait/UIWaitWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Filled when a server is picked (MSG_SELECT_SERVER) and read on entering state 5.
LoginServerTarget g_charServerAddr;
// The target of state 12; it has to be filled before that state is entered.
LoginServerTarget g_zoneServerAddr;
// Switched off while a CLoginMode exists; the destructor puts the earlier value back.
uint8_t g_colorCodesOn = 1;
namespace {
int g_textFilterOn = 1;
}

// Takes effect for four service types; for the others the filter keeps its initial value of 1,
// whatever is passed.
void SetTextFilterFlags(int flag) {
    if (g_serviceType == 0 || g_serviceType == 6 || g_serviceType == 10 || g_serviceType == 12)
        g_textFilterOn = flag;
}

namespace {

/// The modal result that every caller treats as no answer.
constexpr int kNoAnswer = 246;

using login_detail::Conn;

// Called after each successful Connect and before the first packet on that connection, so the
// packet ids start from the reset state.
void ResetPacketIdMask() {
    if (g_packetIdGenerator)
        g_packetIdGenerator->Next(true);
}

/// The raw-read flag: after 0x65 the pump reads 4 raw bytes before any packet.
bool g_rawRead = false;

/// Copies a text into a fixed field, cut to it and always terminated.
template <size_t N> void CopyField(char (&field)[N], const char* text) {
    // The field is zeroed first and at most N - 1 bytes are copied, so the last byte stays 0. A
    // 16-byte field takes 15 characters; a null text gives an empty field.
    std::memset(field, 0, N);
    if (text)
        std::memcpy(field, text, strnlen(text, N - 1));
}

// Before a renderer exists the 640 by 480 base size stands in, so window placement still has
// numbers to work with.
int ScreenW() { return g_renderer ? g_renderer->GetWidth() : 640; }
int ScreenH() { return g_renderer ? g_renderer->GetHeight() : 480; }

/// Adds one line (and its balloon text) to the list box of a list window.
void AddListLine(UIWindow* w, const std::string& text, const std::string* balloon) {
    if (!w)
        return;
    // The first list box among the children takes the line, and the search stops there so that the
    // line is not added twice.
    for (UIWindow* child : w->Children())
        if (auto* list = dynamic_cast<UIListBox*>(child)) {
            list->AddItem(text.c_str());
            // The balloon texts run parallel to the items, so a list that uses them needs one for
            // each line added.
            if (auto* servers = dynamic_cast<UIServerListBox*>(list); servers && balloon)
                servers->m_toolTips.push_back(*balloon);
            return;
        }
}

} // namespace

// Set to 1 each time the login mode starts.
int g_gameModeFirstEntry = 0;

// The counters are a fixed array and go back to zero, while the three containers are emptied.
// Called on entering character selection, so one character's progress does not show for the next.
void ClearAchievementData(CGameState& gs) {
    std::fill(std::begin(gs.m_achievementCounters), std::end(gs.m_achievementCounters), 0);
    gs.m_mapAchievementState.clear();
    gs.m_vecTitleIds.clear();
    gs.m_vecTrackedAchievements.clear();
}

void SetSelectWindowControl(int id, bool on) {
    // A missing window, or one of another type under that id, gives null here and the call does
    // nothing.
    if (auto* w = dynamic_cast<UINewSelectCharWnd*>(g_windowMgr.GetWindow(kWndNewSelectChar))) {
        if (on)
            w->ActivateControl(id);
        else
            w->DeactivateControl(id);
    }
}

// The flag is raised on connecting to the character server and dropped on the ways back to state
// 3, where a stale value would make the next connection misread its first bytes.
bool LoginRawReadPending() { return g_rawRead; }
void SetLoginRawRead(bool on) { g_rawRead = on; }

CLoginMode::CLoginMode() {
    // The old value must be saved before it is cleared, or the destructor would restore 0.
    m_savedColorCodes = g_colorCodesOn;
    g_colorCodesOn = 0;
    // The first keep-alive is due 12 seconds after the mode is created.
    m_nextKeepAliveTime = plat::TimeMs() + 12000;
    // -1 stands for no connection chosen; LoadSubConnections then finds nothing to load.
    m_connectionIndex = -1;
    m_waitWnd = nullptr;
    for (CHARACTER_INFO& c : m_charInfo)
        c.Clear();
    m_numChar = m_numCharPending = m_numCharPage = 0;
    m_isLooping = 1;
    m_fadeInPending = 1;
    ++s_created;
}

CLoginMode::~CLoginMode() { g_colorCodesOn = m_savedColorCodes; }

// The state change comes before the frame, so a state requested during one frame is entered at the
// start of the next pass.
void CLoginMode::RunOnePass() {
    TakeNextSubState();
    OnUpdate();
    ++m_subStateFrames;
}

int CLoginMode::Run() {
    // Stops when the mode is told to end or the application quits; the fade-out runs in both
    // cases.
    while (m_isLooping && !g_quitApp)
        RunOnePass();
    FadeOut(false);
    return 1;
}

void CLoginMode::OnInit(const char*) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->StopBGM();
    // Starting values for character creation, replaced as a block by MSG_SET_MAKE_PARAM. The copy
    // below takes its size from this array, so m_makeCharParam must hold at least eight ints.
    const int params[8] = {5, 5, 5, 5, 5, 5, 0, 1};
    std::memcpy(m_makeCharParam, params, sizeof params);
    m_makeCharName[0] = 0;
    m_backgroundName.clear();
    m_isLooping = 1;
    m_nextSubState = -1;
    std::memset(m_deleteConfirm, 0, sizeof m_deleteConfirm);
    // The start state comes from a global, so whoever opens the login mode can choose where it
    // begins.
    m_subState = g_loginStartState;
    m_subStateFrames = 0;
    // Must be cleared before the entry step runs, because that step may request a follow-up state
    // itself, as state 3 does with 4. Clearing it afterwards would lose the request.
    m_nextSubState = -1;
    OnChangeState(m_subState);
    // The chosen start state counts once; the next login mode begins at state 3 unless it is set
    // again.
    g_loginStartState = 3;
    g_gameModeFirstEntry = 1;
    g_gameState.ClearCharacterLists();
    g_guildInfo.Reset();
    g_spriteState.PreloadCommonSprites();
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        if (sound->IsBGMOn())
            sound->PlayBGM("bgm\\01.mp3", 0);
    std::memset(m_billingInfo, 0, sizeof m_billingInfo);
    for (auto& tab : g_shopState.m_cashShopTabs)
        tab.clear();
    g_shortcutState.ClearShortcuts();
    m_numServer = m_numChar = m_loginBlockSeconds = 0;
    // A queue chosen earlier must not carry over into this login.
    if (g_entryQueueMgr) {
        g_entryQueueMgr->isApplied = false;
        g_entryQueueMgr->selectedQueue = nullptr;
    }
}

void CLoginMode::OnExit() {
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->StopAllSamples();
    // Everything the login screens loaded and nobody holds goes, however recently it was drawn:
    // the game mode loads what it needs itself.
    InstanceCResMgr().UnloadAllUnlocked();
    if (g_renderer) {
        g_renderer->ClearSprTextures();
        g_renderer->ResetLists();
    }
}

// Network and input come before drawing, so a frame shows the effect of what has just arrived. It
// serves both the normal pass and the nested waiting pass, which leaves out the scheduler and the
// asynchronous work.
void CLoginMode::Frame(bool withScheduler) {
    PumpMessages();
    PollPackets();
    SendKeepAlive();
    RunMainThreadQueue();
    g_mouse.ReadState();
    g_windowMgr.ProcessInput();
    // The input above may have ended the loop; a timeout box should not open for a mode that is
    // already leaving.
    if (m_isLooping) {
        CheckTimeouts(m_subState);
        UpdateHelpBalloon();
    }
    if (withScheduler) {
        if (g_timeScheduler)
            g_timeScheduler->Process();
        if (g_asyncWorkMgr)
            g_asyncWorkMgr->ProcessResponses(1000);
    }
    // Back from the background: lost surfaces come back and every window and the background
    // picture are drawn afresh.
    if (g_restorePending) {
        g_restorePending = 0;
        g_3dDevice.RestoreAllSurfaces();
        g_windowMgr.InvalidateAllWindows();
        // Passes a copy because SetBackground assigns its argument to m_backgroundName itself.
        SetBackground(std::string(m_backgroundName));
    }
    // A full-screen application in the background skips the drawing, but the network, keep-alive
    // and timeout steps above have already run for this frame.
    if (!g_isAppActive && g_displayState.m_isFullScreen)
        return;
    g_windowMgr.ProcessWindows();
    if (g_renderer) {
        g_renderer->ClearToBackground();
        // For these services the rating is drawn on each frame and the background picture appears
        // in state 0 alone; the others draw the picture in each state.
        if (ServiceShowsLoginRating(g_serviceType)) {
            g_windowMgr.DrawLoginRating();
            if (m_subState == 0)
                g_windowMgr.DrawBackground();
        } else {
            g_windowMgr.DrawBackground();
        }
        g_windowMgr.RenderAll();
        DrawMouseCursor();
        ProcessFadeIn();
        // The flip depends on DrawScene succeeding, so a scene that could not be drawn is not
        // presented. The corner code is drawn after the scene and therefore lies on top of it.
        if (g_renderer->DrawScene()) {
            if (withScheduler)
                g_windowMgr.DrawCornerCode();
            g_renderer->Flip(true);
        }
    }
    ProcessScreenShot();
}

void CLoginMode::OnUpdate() {
    Frame(true);
    if (s_onFrame)
        s_onFrame(*this);
}

// A frame run from inside a wait. With poll set it checks the connection first and runs the frame
// even while quitting; without it, it returns once the mode or the application is ending.
void CLoginMode::OnUpdateWait(int poll) {
    if (poll)
        Conn().PollConnected();
    else if (!m_isLooping || g_quitApp)
        return;
    Frame(false);
    if (s_onFrame)
        s_onFrame(*this);
}

void CLoginMode::SendKeepAlive() {
    // Sent in the four states where the user may linger: selection, creation, deletion and state
    // 19. Other states leave the timer alone, so it may already be due on entering one of these.
    if (m_subState != 7 && m_subState != 8 && m_subState != 11 && m_subState != 19)
        return;
    const uint32_t now = plat::TimeMs();
    // The signed difference stays right when the 32-bit millisecond counter wraps: now 5 against a
    // due time of 0xFFFFFFF0 gives 21, which is past due.
    if (static_cast<int32_t>(now - m_nextKeepAliveTime) <= 0)
        return;
    // Counted from now and not from the missed due time, so a long stall is followed by one
    // packet, not a burst.
    m_nextKeepAliveTime = now + 12000;
    auto packet = loginpkt::KeepAlive(g_identityState.GetAccountId());
    SendLoginPacket(packet);
}

int CLoginMode::MessageBox(const std::string& text, int buttonSet) {
    return g_windowMgr.ShowMessageBox(text.c_str(), buttonSet, 1, 0, 0, BoxTitle(),
                                      280, 120, 0);
}

// Measures from m_stateStartTime, which OnChangeState sets on entry. States 4, 5, 6 and 12 have a
// limit; the others may last as long as the user likes.
void CLoginMode::CheckTimeouts(int state) {
    const uint32_t elapsed = plat::TimeMs() - m_stateStartTime;
    const bool longLogin = g_serviceType == 5 || g_serviceType == 7;
    switch (state) {
    case 4:
        // Service types 5 and 7 get 120 seconds, the rest 15. At 20 seconds type 0 has been
        // cancelled, while type 5 has merely had its wait window changed.
        if (elapsed > (longLogin ? 120000u : 15000u)) {
            SendMsg(MSG_WAIT_CANCEL, 0, 0, 0);
        } else if (longLogin && elapsed > 15000u && m_waitWnd &&
                   g_windowMgr.FindWindowBySerial(m_waitWndSerial) == m_waitWnd) {
            // The serial lookup confirms that the stored pointer still belongs to the same open
            // window; it may have been closed since, and the bare pointer would not show that.
            m_waitWnd->SendMsg(nullptr, UIWaitWnd::MSG_MOVE_CANCEL, 0, 0, 0, 0);
            m_waitWnd->Invalidate();
        }
        break;
    case 5:
    case 12:
        // The character server gets 80 seconds and the map server 15. The connection is closed
        // before the box opens, so a late reply cannot move the login on behind it.
        if (elapsed > (state == 5 ? 80000u : 15000u)) {
            Conn().Disconnect();
            if (MessageBox(GetMsgString(1)) != kNoAnswer) {
                // Restarts the clock so that this state does not count as expired again before
                // state 3 takes over.
                m_stateStartTime = plat::TimeMs();
                g_rawRead = false;
                m_nextSubState = 3;
            }
        }
        break;
    case 6:
        if (elapsed > 15000u) {
            Conn().Disconnect();
            // Here the answer ends the program instead of leading back to state 3.
            if (MessageBox(GetMsgString(1)) != kNoAnswer)
                g_modeMgr.Quit();
        }
        break;
    default:
        break;
    }
}

// The name is kept so that Frame can load the picture again after the surfaces were lost. An empty
// name means no picture.
void CLoginMode::SetBackground(const std::string& name) {
    m_backgroundName = name;
    if (name.empty()) {
        g_windowMgr.SetBackground(nullptr);
        return;
    }
    const std::string path = ResolveUiPath(name.c_str());
    // A resource that is not a bitmap turns into null here and has the same effect as no picture.
    g_windowMgr.SetBackground(dynamic_cast<CBitmapRes*>(InstanceCResMgr().GetByString(path)));
}

// Does not store the window in m_waitWnd, so the moving cancel button of CheckTimeouts applies
// solely to the wait for the password key.
void CLoginMode::ShowWaitBox(int msgId) {
    if (auto* w = dynamic_cast<UIWaitWnd*>(g_windowMgr.MakeWindow(kWndWait)))
        w->SetMessage(GetMsgString(msgId));
}

// Shared end of a failed Connect in states 4, 5 and 12: the socket is closed, the user told, and
// state 3 requested once the box is answered.
void CLoginMode::OnConnectFailed() {
    Conn().Disconnect();
    if (MessageBox(GetMsgString(1)) != kNoAnswer) {
        g_rawRead = false;
        m_nextSubState = 3;
    }
}

// Reads the list once and keeps it. The result says whether to show it: a hidden account list
// gives false even with entries loaded, and state 2 then goes on to state 3.
bool CLoginMode::LoadConnections() {
    if (!m_connections.empty())
        return !g_hideAccountList;
    const CXmlNode* root = GetClientInfoRoot();
    if (!root)
        return false;
    const CXmlNode* c = root->FindChild("connection");
    if (!c)
        return false;
    // A missing element becomes an empty text, so an incomplete entry still takes its place and
    // the indexes match the client information.
    auto text = [](const CXmlNode* n, const char* name) {
        const CXmlNode* child = n->FindChild(name);
        return child ? child->GetText() : std::string();
    };
    for (; c; c = c->FindNextSibling("connection"))
        m_connections.push_back({text(c, "display"), text(c, "desc"), text(c, "balloon")});
    return !g_hideAccountList;
}

// The cache is not tied to an index: while it holds entries, the argument is ignored.
// MSG_SELECT_SUBCONNECTION empties it so that a later visit loads afresh.
bool CLoginMode::LoadSubConnections(int index) {
    if (!m_subConnections.empty())
        return !g_hideAccountList;
    const CXmlNode* root = GetClientInfoRoot();
    if (!root)
        return false;
    const CXmlNode* c = root->FindChild("connection");
    // Walks to the connection by position; index 2 takes two steps from the first one.
    for (int i = 0; c && i < index; ++i)
        c = c->FindNextSibling("connection");
    if (!c || index < 0)
        return !g_hideAccountList;
    auto text = [](const CXmlNode* n, const char* name) {
        const CXmlNode* child = n->FindChild(name);
        return child ? child->GetText() : std::string();
    };
    if (const CXmlNode* sub = c->FindChild("subconnection")) {
        for (; sub; sub = sub->FindNextSibling("subconnection"))
            m_subConnections.push_back({text(sub, "display"), text(sub, "desc"), text(sub, "balloon")});
    } else {
        // A connection without subconnections is offered as its own single entry, so the selection
        // window has something to choose.
        m_subConnections.push_back({text(c, "display"), text(c, "desc"), text(c, "balloon")});
    }
    return !g_hideAccountList;
}

namespace {

/// The label of a server list line.
std::string ServerLabel(const uint8_t* e) {
    // Reads a 16-bit value with the low byte first: bytes 0x34 0x12 give 0x1234. The entry holds
    // the name at offset 6 (20 bytes), the load at 26, the type at 28 and a further flag at 30.
    auto u16 = [&](int at) { return static_cast<int>(e[at] | (e[at + 1] << 8)); };
    std::string name;
    // This text goes in front of the name, so it ends up inside the coloured label as well.
    if (u16(30) == 1)
        name = GetMsgString(482);
    name +=
        std::string(reinterpret_cast<const char*>(e + 6), strnlen(reinterpret_cast<const char*>(e + 6), 20));
    const int load = u16(26), type = u16(28);
    std::string label;
    static const char* const kColours[4] = {"^00B509", "^FF7800", "^FF0000", "^BA00FF"};
    // Loads 0 to 3 pick a colour and a message: load 2 gives "^FF0000" and message 3263, and the
    // name follows in black.
    if (load >= 0 && load <= 3)
        label = FormatMsgText("%s%s  ^000000%s",
                              {std::string(kColours[load]), std::string(GetMsgString(3261 + load)), name});
    // Types 2, 3 and 4 take messages 3258, 3259 and 3260.
    if (type >= 2 && type <= 4)
        label += GetMsgString(3258 + type - 2);
    // The cut at 63 bytes counts the colour codes too, so less than that is visible.
    if (!label.empty())
        name = label.substr(0, 63);
    return name;
}

} // namespace

// Common clearing comes first, then the entry work of the new state. A state that needs no user,
// such as 3, can request its successor right here. States without a case just get an empty screen.
void CLoginMode::OnChangeState(int state) {
    // Taken before any connecting, so time spent in Connect counts towards the state's limit.
    m_stateStartTime = plat::TimeMs();
    // Nothing of a character played before (its pet, the map server's clock) outlives a step of the login.
    g_loginState.ResetLoginValues();
    g_windowMgr.RemoveAllWindows();
    // The windows were just removed, so the stored pointer must go with them.
    m_waitWnd = nullptr;
    g_loginState.m_account.gameScreenOverlay = 0;
    m_connectOk = 1;
    UIWindowMgr& wm = g_windowMgr;
    using plat::codepage::K;
    switch (state) {
    case 0: {
        SetBackground(K(g_serviceType == 0 ? "유저인터페이스\\login_interface\\warning2.bmp"
                                           : "유저인터페이스\\login_interface\\warning.bmp"));
        // Tells the window which login message to send back when it is answered.
        if (UIWindow* w = wm.MakeWindow(kWndNoticeConfirm))
            w->SendMsg(nullptr, 80, MSG_NOTICE_ANSWER, 0, 0, 0);
        break;
    }
    case 1: {
        SetBackground("");
        if (UIWindow* w = wm.MakeWindow(kWndSayDialog)) {
            w->Resize(400, 300);
            // Places the box relative to a centred 640 by 480 area: on a 1024 by 768 screen x is
            // 192 + 120 = 312 and y is 144 + 90 = 234.
            w->Move((ScreenW() - 640) / 2 + 120, (ScreenH() - 480) / 2 + 90);
            // The number 178 comes back as the second argument of MSG_NOTICE_ANSWER, where it
            // means quit; 195 leads on to state 2.
            w->SendMsg(nullptr, 85, 178, reinterpret_cast<intptr_t>("btn_disagree"), 0, 0);
            w->SendMsg(nullptr, 85, 195, reinterpret_cast<intptr_t>("btn_agree"), 0, 0);
            const std::string& text = GetEulaText();
            w->SendMsg(nullptr, 26, reinterpret_cast<intptr_t>(text.c_str()), 0, g_serviceType == 6 ? 53 : 58,
                       0);
            w->SendMsg(nullptr, 80, MSG_NOTICE_ANSWER, 0, 0, 0);
        }
        break;
    }
    case 2:
    case 13: {
        // State 2 offers the connections and state 13 the subconnections of the one picked there,
        // so m_connectionIndex must be set before 13.
        const bool ok = state == 2 ? LoadConnections() : LoadSubConnections(m_connectionIndex);
        if (!ok) {
            SendMsg(MSG_NO_CONNECTIONS, 0, 0, 0);
            break;
        }
        SetBackground("");
        UIWindow* w = wm.MakeWindow(kWndSelectServer);
        if (!w)
            break;
        w->SendMsg(nullptr, 80, state == 2 ? MSG_SELECT_CONNECTION : MSG_SELECT_SUBCONNECTION,
                   reinterpret_cast<intptr_t>("NUMACCOUNT"), 0, 0);
        // The lines go in vector order, so the index the window reports can be used directly as
        // the connection index.
        for (const ConnectionEntry& e : state == 2 ? m_connections : m_subConnections)
            AddListLine(w, e.display, &e.balloon);
        w->SendMsg(nullptr, 40, 0, 0, 0, 0);
        w->SendMsg(nullptr, 89, 0, 0, 0, 0);
        break;
    }
    case 3:
        if (auto* data = CAccountLinkedUserDataMgr::GetInstance())
            data->Reset();
        SetBackground("");
        // The launcher login is good for one attempt: the flag is dropped on use. A later return
        // to state 3, for example after a timeout, therefore quits unless the flag was raised
        // again.
        if (g_launcherLogin) {
            g_launcherLogin = false;
            m_nextSubState = 4;
        } else {
            g_modeMgr.Quit();
        }
        break;
    case 4: {
        SetBackground("");
        SERVER_ADDR addr;
        CopyField(addr.ip, g_serverAddress.c_str());
        // A port text that does not begin with a number gives port 0.
        addr.port = std::atoi(g_serverPort.c_str());
        std::strncpy(addr.host, g_serverDomain.c_str(), 128);
        m_connectOk = Conn().Connect(addr);
        if (!m_connectOk) {
            OnConnectFailed();
            break;
        }
        ResetPacketIdMask();
        // With encryption on, the key is requested first and no account data is sent from here.
        // The window and its serial are kept for CheckTimeouts.
        if (g_passwordEncrypt) {
            auto packet = loginpkt::PasswordKeyRequest();
            SendLoginPacket(packet);
            m_waitWnd = wm.MakeWindow(kWndWait);
            m_waitWndSerial = m_waitWnd ? m_waitWnd->m_serial : 0;
            if (auto* wait = dynamic_cast<UIWaitWnd*>(m_waitWnd))
                wait->SetMessage(GetMsgString(122));
        } else {
            std::vector<uint8_t> packet;
            // These service types log in with the launcher's account and token plus the machine's
            // addresses; the others send the user id and password stored by MSG_USER_ID and
            // MSG_PASSWORD.
            if (g_serviceType == 0 || g_serviceType == 12 || g_serviceType == 18)
                packet = loginpkt::LauncherLogin(static_cast<uint32_t>(g_clientVersion), GetClientTypeCode(),
                                                 g_launcherAccount, GetMacAddressString(),
                                                 GetLocalAddressString(), g_launcherToken);
            else
                packet = loginpkt::AccountLogin(static_cast<uint32_t>(g_clientVersion), m_userId, m_password,
                                                g_serviceType, GetClientTypeCode());
            SendLoginPacket(packet);
            ShowWaitBox(122);
        }
        break;
    }
    case 5: {
        SetBackground("");
        // The region and map tables read at start-up stay; only the lists and flags start again.
        g_partyState.m_partyBookingData.Reset();
        // The process has a single connection object, so the login server's connection is closed
        // before the character server's is opened.
        Conn().Disconnect();
        SERVER_ADDR addr;
        CopyField(addr.ip, g_charServerAddr.ip);
        addr.port = g_charServerAddr.port;
        CopyField(addr.host, g_charServerAddr.host);
        m_connectOk = Conn().Connect(addr);
        if (!m_connectOk) {
            OnConnectFailed();
            break;
        }
        ResetPacketIdMask();
        // Raised before the packet goes out, so it is already in force when the first bytes of the
        // reply arrive.
        g_rawRead = true;
        const AccountValues& acc = g_loginState.m_account;
        auto packet =
            loginpkt::EnterCharServer(g_identityState.GetAccountId(), acc.loginId1, acc.loginId2, acc.accountSex);
        SendLoginPacket(packet);
        ShowWaitBox(122);
        // Uses the world name stored when the server was picked, so this state relies on
        // MSG_SELECT_SERVER having run.
        if (auto* data = CAccountLinkedUserDataMgr::GetInstance())
            data->RequestLoad(g_identityState.GetAccountId(), g_loginState.m_strWorldName);
        break;
    }
    case 6: {
        if (CReplayMgr* replay = CReplayMgr::GetInstance())
            replay->SetState(1);
        SetBackground("");
        UIWindow* w = wm.MakeWindow(kWndSelectServer);
        if (!w)
            break;
        w->SendMsg(nullptr, 80, MSG_SELECT_SERVER, reinterpret_cast<intptr_t>("NUMSERVER"), 0, 0);
        // Bounded by the array size as well as the count. Line i belongs to m_serverInfo[i], which
        // is how MSG_SELECT_SERVER finds the entry.
        for (int i = 0; i < m_numServer && i < kMaxServers; ++i)
            AddListLine(w, ServerLabel(m_serverInfo[static_cast<size_t>(i)].data()), nullptr);
        w->SendMsg(nullptr, 40, 0, 0, 0, 0);
        break;
    }
    case 7:
        EnterCharSelect();
        break;
    case 8:
        SetBackground("");
        wm.MakeWindow(kWndNewMakeChar);
        break;
    case 9: {
        SetBackground("");
        // The chosen character decides which windows its first map entry reopens.
        const CHARACTER_INFO* chosen = FindCharBySlot(g_curCharInfo.GetSlot());
        wm.ResetReopenFlags(chosen ? chosen->Bytes() : nullptr);
        auto packet = loginpkt::SelectChar(g_curCharInfo.GetSlot());
        SendLoginPacket(packet);
        ShowWaitBox(122);
        break;
    }
    case 10: {
        SetBackground("");
        auto packet = loginpkt::MakeChar(g_curCharInfo);
        SendLoginPacket(packet);
        ShowWaitBox(123);
        break;
    }
    case 11: {
        SetBackground("");
        // A slot without a character sends id 0.
        const CHARACTER_INFO* r = FindCharBySlot(g_curCharInfo.GetSlot());
        auto packet = loginpkt::DeleteChar(
            g_serviceType, r ? r->GetGID() : 0,
            std::string(m_deleteConfirm, strnlen(m_deleteConfirm, sizeof m_deleteConfirm)));
        SendLoginPacket(packet);
        ShowWaitBox(124);
        break;
    }
    case 12: {
        g_windowState.m_memorialValues[0] = 0;
        SetBackground("");
        SERVER_ADDR addr;
        CopyField(addr.ip, g_zoneServerAddr.ip);
        addr.port = g_zoneServerAddr.port;
        CopyField(addr.host, g_zoneServerAddr.host);
        m_connectOk = Conn().Connect(addr);
        if (!m_connectOk) {
            OnConnectFailed();
            break;
        }
        ResetPacketIdMask();
        shop::WriteCashCategory(0);
        // The login id must be the one used for the character server; character id and sex come
        // from the state filled on selection.
        auto packet =
            loginpkt::EnterMapServer(g_identityState.GetAccountId(), g_characterState.m_charId,
                                     g_loginState.m_account.loginId1, plat::TimeMs(), g_jobState.GetSex());
        SendLoginPacket(packet);
        Conn().SetBlock(true);
        ShowWaitBox(122);
        break;
    }
    // Clears the same three leftovers of an earlier character as EnterCharSelect does.
    case 19:
        g_windowState.m_screenTimerValue = 0;
        g_companionState.m_petActorId = -1;
        g_equipState.m_ammoIndex = 0;
        SetBackground("");
        wm.MakeWindow(kWndSelCharForUServer);
        break;
    case 25: {
        CReplayFileList* list = CReplayFileList::GetInstance();
        // A result of 1 means the replay was opened and playing can start; anything else is
        // reported and leads back to the list.
        if (list && list->OpenSelected(32, 0, 0) == 1) {
            m_nextSubState = 28;
        } else {
            g_windowMgr.ShowMessageBox(GetMsgString(3150), 4, 1, 0, 0, BoxTitle(), 280, 120, 0);
            m_nextSubState = 26;
        }
        break;
    }
    case 26:
    case 27: {
        CReplayFileList* list = CReplayFileList::GetInstance();
        // State 26 first takes the server list back from the replay list's cache, whereas 27 uses
        // the one in the mode. Both write it to the cache at the end.
        if (state == 26 && list) {
            // The count is checked before it drives the copy; one out of range is treated as an
            // empty list.
            if (list->serverCount > kMaxServers || list->serverCount < 0)
                list->serverCount = 0;
            m_numServer = list->serverCount;
            for (int i = 0; i < m_numServer; ++i)
                std::memcpy(m_serverInfo[static_cast<size_t>(i)].data(), list->serverCache[i],
                            kServerEntrySize);
            // This also requests state 27, so 26 lasts until the next pass and its window is then
            // built anew.
            SendMsg(MSG_REPLAY_NOTICE, 0, 0, 0);
        }
        SetBackground("");
        UIWindow* w = wm.MakeWindow(kWndSelectReplayData);
        if (list) {
            list->Scan();
            for (int i = 0; i < static_cast<int>(list->entries.size()); ++i)
                if (const char* name = list->GetEntryName(i))
                    AddListLine(w, name, nullptr);
        }
        if (w)
            w->SendMsg(nullptr, 40, 0, 0, 0, 0);
        if (list) {
            if (m_numServer > kMaxServers || m_numServer < 0)
                m_numServer = 0;
            list->serverCount = m_numServer;
            for (int i = 0; i < m_numServer; ++i)
                std::memcpy(list->serverCache[i], m_serverInfo[static_cast<size_t>(i)].data(),
                            kServerEntrySize);
        }
        break;
    }
    case 28:
        // Must come before the switch, because it sets the map name from which the game mode's
        // file name is built.
        if (CReplayMgr* replay = CReplayMgr::GetInstance())
            LoadReplayStartState(*replay);
        g_modeMgr.Switch(CModeMgr::MODE_GAME, (g_mapState.m_curMapName + ".rsw").c_str());
        break;
    case 29:
        // The inner assignment sets the account's value, and the same 0 is passed to the global
        // filter flag.
        if (g_serviceType == 6 || g_serviceType == 10 || g_serviceType == 12)
            SetTextFilterFlags(g_loginState.m_account.textFilter = 0);
        if (CReplayFileList* list = CReplayFileList::GetInstance())
            list->SetReplayMgr(CReplayMgr::GetInstance());
        SetBackground(K("유저인터페이스\\login_interface\\warning2.bmp"));
        // Answering this notice sends MSG_REPLAY_NOTICE, which leads to the replay list and not to
        // the connection choice.
        if (UIWindow* w = wm.MakeWindow(kWndNoticeConfirm))
            w->SendMsg(nullptr, 80, MSG_REPLAY_NOTICE, 0, 0, 0);
        break;
    case 30: {
        UIWindow* w = wm.MakeWindow(kWndSelectServer);
        if (!w)
            break;
        w->SendMsg(nullptr, 80, MSG_CHOOSE_MAP, reinterpret_cast<intptr_t>("NUMZONE"), 0, 0);
        // Lines follow the order of m_mapStates, so the reported index picks the entry in
        // MSG_CHOOSE_MAP.
        for (const MapStateEntry& e : m_mapStates) {
            const std::string name(e.mapName, strnlen(e.mapName, sizeof e.mapName));
            AddListLine(w,
                        g_mapState.GetMapDisplayName(
                            std::string(g_mapState.GetRswName(name.c_str())).substr(0, 16).c_str()),
                        nullptr);
        }
        w->SendMsg(nullptr, 40, 0, 0, 0, 0);
        break;
    }
    case 31: {
        // MSG_CHOOSE_MAP has cut the list down to the chosen map, so the front entry is the
        // choice; an empty list sends 0.
        auto packet =
            loginpkt::ChooseMap(g_curCharInfo.GetSlot(), m_mapStates.empty() ? 0 : m_mapStates.front().index);
        SendLoginPacket(packet);
        break;
    }
    default:
        break;
    }
}

// Entry work of state 7. What the last character left in the shared state is cleared or returned
// first, then the window for the account's second password state may open on top of the selection
// window.
void CLoginMode::EnterCharSelect() {
    CGameState& gs = g_gameState;
    g_windowState.m_screenTimerValue = 0;
    g_companionState.m_petActorId = -1;
    g_equipState.m_ammoIndex = 0;
    // The letter-key shortcut mode of the last character does not carry over to the next.
    g_optionState.m_letterShortcutOn = 0;
    // The quests of the character that was played last are not the next one's.
    if (CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance())
        quests->ClearOngoing();
    ClearAchievementData(gs);
    // Mails of one character never show for the next.
    if (CZizozSystemMgr* mail = CZizozSystemMgr::GetInstance())
        mail->Reset();
    SetBackground("");
    g_windowMgr.MakeWindow(kWndNewSelectChar);
    g_shopState.ClearStoreSearchResults();
    g_playerState.ResetLayeredValues(1, 1, 1);
    g_windowMgr.DeleteWindow(kWndReplayRECControl);
    g_windowMgr.DeleteWindow(kWndRoullette);
    // Items put on a mail that was never sent go back to the inventory they came from.
    g_shopState.ReturnAttachments();
    g_shopState.ClearAttachments();
    // States 2 and 3 open the input window with the flag at 0; 4 and 5 open the edit window with
    // the flag at 1. Other values open no further window.
    switch (g_loginState.m_account.secondPasswordState) {
    case 2:
        g_loginState.m_account.secondPasswordFlag = 0;
        SetBackground("");
        g_windowMgr.MakeWindow(kWndSecondPasswordInput);
        break;
    case 3:
        g_loginState.m_account.secondPasswordFlag = 0;
        if (UIWindow* w = g_windowMgr.MakeWindow(kWndSecondPasswordInput))
            w->SendMsg(nullptr, 6, 269, 0, 0, 0);
        break;
    case 4:
        g_loginState.m_account.secondPasswordFlag = 1;
        if (UIWindow* w = g_windowMgr.MakeWindow(kWndSecondPasswordEdit)) {
            w->SendMsg(nullptr, 6, 269, 0, 0, 0);
            w->SendMsg(nullptr, 6, 161, 1, 0, 0);
        }
        break;
    case 5:
        g_loginState.m_account.secondPasswordFlag = 1;
        g_windowMgr.MakeWindow(kWndSecondPasswordEdit);
        break;
    default:
        break;
    }
}

// Slots may have gaps, so a slot number is not an array index. The pointer leads into m_charInfo
// and stops being meaningful once the list is refilled; null means an empty slot.
CHARACTER_INFO* CLoginMode::FindCharBySlot(int slot) {
    for (int i = 0; i < m_numChar && i < kMaxChars; ++i)
        if (m_charInfo[static_cast<size_t>(i)].GetSlot() == slot)
            return &m_charInfo[static_cast<size_t>(i)];
    return nullptr;
}

int CLoginMode::GetHighestSlot() const {
    int highest = -1;
    for (const CHARACTER_INFO& c : m_charInfo) {
        // The first record without an id ends the list, so the records must be packed from the
        // front. Slots 0, 4, 2 give 4, and no characters give -1.
        if (c.GetGID() == 0)
            break;
        highest = std::max(highest, c.GetSlot());
    }
    return highest;
}

int CLoginMode::GetHighestSlotOfLoginMode() {
    auto* login = dynamic_cast<CLoginMode*>(g_modeMgr.GetLoginMode());
    // Gives 0 without a login mode, but -1 for a login mode whose list is empty.
    return login ? login->GetHighestSlot() : 0;
}

bool CLoginMode::ApplySex(int sex) {
    g_playerState.SetSex(sex);
    // The names follow the sex read back from the state, so the set above has to come first.
    ApplySexJobNames(g_jobState.GetSex() == 1);
    return true;
}

// Builds the menu line by line: the first call passes append as false to start a new one, and
// later calls add to it. m_slotMoveMarks runs parallel to the lines, so MSG_SLOT_MENU can turn a
// line index into its mark.
bool CLoginMode::AddSlotMenuEntry(int mark, bool append) {
    UIWindow* menu = nullptr;
    if (!append) {
        m_slotMoveMarks.clear();
        g_windowMgr.DeleteWindow(kWndMenu);
        menu = g_windowMgr.MakeWindow(kWndMenu);
    } else {
        menu = g_windowMgr.GetWindow(kWndMenu);
    }
    if (!menu)
        return false;
    const int msg = mark == '.' ? 2164 : mark == '-' ? 2163 : 2165;
    menu->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(GetMsgString(msg)), 0, 0, 0);
    menu->SendMsg(nullptr, 30, 0, 0, 0, 0);
    m_slotMoveMarks.push_back(mark);
    // Keeps the menu on screen: with a width of 640, a menu of 100 and the mouse at 600, x becomes
    // 540. The inner max keeps the upper bound at 1 or more when the menu is wider than the
    // screen, as std::clamp requires.
    const int x = std::clamp(g_mouse.GetX() + 1, 1, std::max(1, ScreenW() - menu->m_w));
    const int y = std::clamp(g_mouse.GetY() + 1, 1, std::max(1, ScreenH() - menu->m_h));
    menu->Move(x, y);
    return true;
}

void CLoginMode::SendSelectWindow(int a) {
    if (UIWindow* w = g_windowMgr.GetWindow(kWndNewSelectChar))
        w->SendMsg(nullptr, 6, a, 0, 0, 0);
}

// Copies the record of the chosen character into the shared game state, which later steps such as
// the map server entry read.
void CLoginMode::SelectCharacter(int slot) {
    g_loginState.m_selectedCharSlot = slot;
    g_windowMgr.LoadShortcutItems();
    g_windowMgr.LoadSkillUseLevels();
    const CHARACTER_INFO* r = FindCharBySlot(slot);
    // The slot and the shortcut and skill settings have changed by now even for an empty slot; the
    // character values stay as they were.
    if (!r)
        return;
    using F = CHARACTER_INFO;
    auto& looks = g_playerState.m_lookValues;
    g_playerState.m_job = r->GetJob();
    // Reads the new job, so it has to follow the assignment.
    g_jobState.OnJobChanged();
    g_characterState.m_charId = r->GetGID();
    g_loginState.m_selectedCharId = static_cast<unsigned>(r->GetGID());
    g_positionState.m_moveSpeed = static_cast<int>(r->Get(F::SPEED));
    g_playerState.m_baseLevel = static_cast<int>(r->Get(F::LEVEL));
    g_playerState.m_statusVars[12] = static_cast<int>(r->Get(F::SPPOINT));
    g_playerState.m_statusVars[9] = static_cast<int>(r->Get(F::STATUSPOINT));
    for (int i = 0; i < 6; ++i)
        g_playerState.m_statusPointValues[i] = r->GetStat(i);
    g_playerState.m_baseExp = r->Get(F::EXP);
    g_playerState.m_hp = static_cast<int>(r->Get(F::HP));
    g_playerState.m_maxHp = static_cast<int>(r->Get(F::MAXHP));
    g_playerState.m_sp = static_cast<int>(r->Get(F::SP));
    g_playerState.m_maxSp = static_cast<int>(r->Get(F::MAXSP));
    // Called once after the four values are set, so listeners do not see new points against old
    // maximums.
    g_playerState.OnHpSpChanged();
    g_walletState.m_money = static_cast<int>(r->Get(F::MONEY));
    g_playerState.m_jobExp = r->Get(F::JOBEXP);
    g_playerState.m_statusVars[3] = static_cast<int>(r->Get(F::VIRTUE));
    g_playerState.m_statusVars[4] = static_cast<int>(r->Get(F::HONOR));
    g_playerState.m_jobLevel = static_cast<int>(r->Get(F::JOBLEVEL));
    looks[CGameStatePlayer::LOOK_EXTRA] = static_cast<int>(r->Get(F::EXTRA));
    g_playerState.m_nHairStyle = static_cast<int>(r->Get(F::HEAD));
    looks[CGameStatePlayer::LOOK_ACCESSORY3] = static_cast<int>(r->Get(F::ACCESSORY3));
    looks[CGameStatePlayer::LOOK_WEAPON] = static_cast<int>(r->Get(F::WEAPON));
    looks[CGameStatePlayer::LOOK_SHIELD] = static_cast<int>(r->Get(F::SHIELD));
    int bodyPalette = static_cast<int>(r->Get(F::BODYPALETTE));
    // Jobs 4001 to 4007 use palette 1 at the lowest: 0 becomes 1, and 3 stays 3.
    if (r->GetJob() >= 4001 && r->GetJob() <= 4007 && bodyPalette < 1)
        bodyPalette = 1;
    looks[CGameStatePlayer::LOOK_BODY_PALETTE] = bodyPalette;
    g_playerState.m_nHairColor = static_cast<int>(r->Get(F::HEADPALETTE));
    looks[CGameStatePlayer::LOOK_ACCESSORY1] = static_cast<int>(r->Get(F::ACCESSORY1));
    looks[CGameStatePlayer::LOOK_ACCESSORY2] = static_cast<int>(r->Get(F::ACCESSORY2));
    looks[CGameStatePlayer::LOOK_ROBE] = static_cast<int>(r->Get(F::ROBE));
    looks[CGameStatePlayer::LOOK_BODY_COSTUME] = static_cast<int>(r->Get(F::BODY));
    g_playerState.m_bodyStates[0] = static_cast<int>(r->Get(F::BODYSTATE));
    g_playerState.m_bodyStates[1] = static_cast<int>(r->Get(F::HEALTHSTATE));
    g_playerState.m_bodyStates[2] = static_cast<int>(r->Get(F::EFFECTSTATE));
    // Comes after the look values, so the windows are refreshed with the new character's
    // equipment.
    g_equipState.RefreshWindows();
    g_loginState.m_account.itemWndFlag = 0;
}

// The single entry for windows, timeouts and other code. The meaning of the arguments depends on
// the message, and some carry pointers, as do the results of the GET and character messages; those
// point into this object and remain its property.
intptr_t CLoginMode::SendMsg(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    auto text = [](intptr_t p) { return reinterpret_cast<const char*>(p); };
    switch (message) {
    case MSG_WINDOW_ACTION:
        switch (a) {
        case MSG_MAKE_CHAR_WND:
            m_nextSubState = 8;
            break;
        case MSG_PLAY:
            m_nextSubState = 9;
            break;
        case MSG_BACK_TO_SELECT:
            m_nextSubState = 7;
            break;
        case MSG_CANCEL:
            // Leaving the character list drops the connection and shows the servers again. In
            // other states this cancel does nothing.
            if (m_subState == 7) {
                g_windowMgr.RemoveAllWindows();
                Conn().Disconnect();
                m_nextSubState = 6;
            }
            break;
        case MSG_DELETE_CHAR:
            m_nextSubState = 11;
            break;
        default:
            break;
        }
        return 0;
    case MSG_DISCONNECTED:
        Conn().Disconnect();
        if (MessageBox(GetMsgString(2)) != kNoAnswer) {
            g_rawRead = false;
            m_nextSubState = 3;
        }
        return 0;
    case MSG_FIND_CHAR:
        return reinterpret_cast<intptr_t>(FindCharBySlot(static_cast<int>(a)));
    case MSG_SLOT_MENU: {
        // Guards against an index from a menu whose marks have been replaced or cleared since.
        if (a < 0 || static_cast<size_t>(a) >= m_slotMoveMarks.size())
            return 0;
        const int mark = m_slotMoveMarks[static_cast<size_t>(a)];
        if (g_windowMgr.GetWindow(kWndNewSelectChar))
            SendSelectWindow(mark == '-' ? 409 : mark == '.' ? 410 : 328);
        return 0;
    }
    case MSG_NO_CONNECTIONS:
        g_rawRead = false;
        m_nextSubState = 3;
        return 0;
    case MSG_LAST_CHAR:
        // The count is checked at both ends, since the index is one less than the count: 0
        // characters would give -1.
        return m_numChar > 0 && m_numChar <= kMaxChars
                   ? reinterpret_cast<intptr_t>(&m_charInfo[static_cast<size_t>(m_numChar - 1)])
                   : 0;
    case MSG_LOGIN:
        m_nextSubState = 4;
        return 0;
    case MSG_SELECT_SERVER: {
        m_serverIndex = static_cast<int>(a);
        if (a < 0 || a >= m_numServer || a >= kMaxServers)
            return 0;
        const uint8_t* e = m_serverInfo[static_cast<size_t>(a)].data();
        const int type = e[28] | (e[29] << 8);
        // A server of type 3 cannot be entered: the user is told, and state 6 is requested again
        // to rebuild the list.
        if (type == 3) {
            MessageBox(GetMsgString(764));
            m_nextSubState = 6;
            return 0;
        }
        const std::string name(reinterpret_cast<const char*>(e + 6),
                               strnlen(reinterpret_cast<const char*>(e + 6), 20));
        g_loginState.m_strWorldName = name;
        std::snprintf(g_charServerAddr.ip, sizeof g_charServerAddr.ip, "%d.%d.%d.%d", e[0], e[1], e[2], e[3]);
        // Low byte first: 0x2D and 0x1A give 0x1A2D, port 6701.
        g_charServerAddr.port = e[4] | (e[5] << 8);
        // Clearing the host first leaves zeros behind a shorter name, so nothing of the previous
        // server's name remains.
        std::memset(g_charServerAddr.host, 0, sizeof g_charServerAddr.host);
        std::memcpy(g_charServerAddr.host, e + 32, strnlen(reinterpret_cast<const char*>(e + 32), 128));
        // The first octet lands in the lowest byte: octets 1, 2, 3, 4 give 0x04030201. The last
        // one is made unsigned before the shift so that a value of 128 or more does not run into
        // the sign bit.
        g_charServerAddr.rawIp =
            static_cast<uint32_t>(e[0] | (e[1] << 8) | (e[2] << 16)) | (static_cast<uint32_t>(e[3]) << 24);
        g_shopState.m_exchangeMoney = 0;
        m_nextSubState = 5;
        return 0;
    }
    case MSG_MAKE_CHAR:
        m_nextSubState = 10;
        return 0;
    case MSG_CANCEL:
        // From the server or replay list, cancel closes the connection and returns to state 3;
        // from the map list it goes back to the characters with the connection kept.
        if (m_subState == 6 || m_subState == 27) {
            Conn().Disconnect();
            g_rawRead = false;
            m_nextSubState = 3;
        } else if (m_subState == 30) {
            m_nextSubState = 7;
        }
        return 0;
    case MSG_PASSWORD:
        CopyField(m_password, text(a));
        return 0;
    case MSG_USER_ID:
        CopyField(m_userId, text(a));
        g_loginState.m_account.accountName = m_userId;
        return 0;
    case MSG_SELECT_CHAR:
        SelectCharacter(static_cast<int>(a));
        return 0;
    case MSG_BACK_TO_LOGIN:
        Conn().Disconnect();
        g_rawRead = false;
        m_nextSubState = 3;
        return 0;
    case MSG_SET_DELETE_CONFIRM:
        g_windowMgr.InvalidateAllWindows();
        CopyField(m_deleteConfirm, text(a));
        return 0;
    case MSG_GET_DELETE_CONFIRM:
        return reinterpret_cast<intptr_t>(m_deleteConfirm);
    case MSG_GET_MAKE_NAME:
        return reinterpret_cast<intptr_t>(m_makeCharName);
    case MSG_SET_MAKE_NAME:
        CopyField(m_makeCharName, text(a));
        return 0;
    case MSG_GET_MAKE_PARAM:
        return reinterpret_cast<intptr_t>(m_makeCharParam);
    case MSG_SET_MAKE_PARAM:
        // The pointer must lead to as many ints as m_makeCharParam holds; null leaves the values
        // as they are.
        if (const int* values = reinterpret_cast<const int*>(a))
            std::memcpy(m_makeCharParam, values, sizeof m_makeCharParam);
        return 0;
    case MSG_NOTICE_ANSWER:
        // 178 is the disagree button of the agreement window; other answers go on to the
        // connection choice.
        if (b == 178)
            SendMsg(MSG_QUIT, 0, 0, 0);
        else
            m_nextSubState = 2;
        return 0;
    case MSG_SELECT_CONNECTION:
        // A negative index means that no line was selected.
        if (a < 0)
            return 0;
        m_connectionIndex = static_cast<int>(a);
        g_loginState.m_account.connectionIndex = static_cast<int>(a);
        ReadConnection(static_cast<int>(a));
        if (g_serviceType == 19) {
            // The entry chosen picks the interface language: the second one is Arabic.
            const bool arabic = a == 1;
            g_arabicInterface = arabic;
            if (g_language) {
                g_language->SetUserLanguageId(arabic ? 1 : 9);
                g_language->SetLanguageFolder(arabic ? "uae\\" : "english\\");
            }
            // Runs after the language and its folder are set, so the tables are read again under
            // the new choice.
            g_dataState.ReloadTextTables();
        }
        // Service types 5 and 7 have a second list to choose from first.
        m_nextSubState = g_serviceType == 5 || g_serviceType == 7 ? 13 : 3;
        return 0;
    case MSG_WAIT_CANCEL:
        Conn().Disconnect();
        if (MessageBox(GetMsgString(1)) != kNoAnswer) {
            m_stateStartTime = plat::TimeMs();
            g_rawRead = false;
            m_nextSubState = 3;
        }
        return 0;
    case MSG_SELECT_SUBCONNECTION:
        if (a < 0)
            return 0;
        m_subConnectionIndex = static_cast<int>(a);
        // Empties the cache so that state 13 loads the entries of whichever connection is chosen
        // next time.
        m_subConnections.clear();
        ReadSubConnection(m_connectionIndex, static_cast<int>(a));
        m_nextSubState = 3;
        return 0;
    case MSG_REPLAY_LIST:
        return 0;
    case MSG_REPLAY_NOTICE:
        // A replay has no server to talk to, so sends are dropped from here on.
        CVelConnection::GetInstance().m_bDropSends = true;
        m_nextSubState = 27;
        return 0;
    case MSG_REPLAY_CHOSEN:
        // The sex has to be applied before state 28 starts the game mode, since the job names
        // depend on it.
        if (CReplayMgr* replay = CReplayMgr::GetInstance())
            ApplySex(replay->header.sex);
        m_nextSubState = 28;
        return 0;
    case MSG_CHOOSE_MAP:
        if (a < 0 || static_cast<size_t>(a) >= m_mapStates.size())
            return 0;
        {
            // Copied out first because the assign below replaces the elements of the vector it
            // comes from.
            const MapStateEntry kept = m_mapStates[static_cast<size_t>(a)];
            m_mapStates.assign(1, kept);
        }
        m_nextSubState = 31;
        return 0;
    case MSG_SET_STATE:
        m_nextSubState = static_cast<int>(a);
        return reinterpret_cast<intptr_t>(m_deleteConfirm);
    default:
        return CMode::SendMsg(message, a, b, c, d);
    }
}
