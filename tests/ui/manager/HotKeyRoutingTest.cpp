// Keys through the window manager in the game mode: the hot-key behaviours and what each one
// does, typing in edit controls, repeats, the key-binding capture, Escape, Tab, the arrows, the
// hide toggle, emotions and chat macros.
#include "ManagerFixture.h"
#include "Packets.h"

#include "Contents/Twitter/TwitterDataMgr.h"
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "data/tables/ClanInfoMgr.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/window/Input.h"
#include "platform/window/WindowImpl.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateChat.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateData.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateWindows.h"
#include "state/GuildInfo.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/sns/ConnectSnsMgr.h"
#include "world/World.h"

#include <lauxlib.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr intptr_t kDataK = 0x250001; // repeat 1, scan code of K
// Bit 30 of a Windows key message's data is set when the key was already down. The repeat test
// sends it with both values of OnKeyDown's last argument, and only the calls passing 0 count as
// repeats.
constexpr intptr_t kRepeatBit = intptr_t{1} << 30;

/// The game mode: keeps the messages it gets.
class RecordingGameMode : public CGameMode {
  public:
    // Only the number and the first argument are kept, so a trace cannot tell two messages apart
    // by b. For message 42, b is read as the address of a std::string, which is copied during the
    // call so that it does not depend on the sender's storage.
    intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t, intptr_t = 0) override {
        messages.push_back({message, a});
        if (message == 42 && b)
            firstArg = reinterpret_cast<const std::string*>(b)[0];
        return 0;
    }
    // In order of arrival. Trace empties the list before its press, while bare Press and OnKeyDown
    // calls keep adding to it, so tests that count entries clear it themselves or rely on the last
    // Trace.
    std::vector<std::pair<int, intptr_t>> messages;
    std::string firstArg;
};

/// The chat window's input-line operations, counted.
class ChatSpy : public UINewChatWnd {
  public:
    // The routing sees only the edits the test gives it.
    void OnCreate(int, int) override {}
    // Flips the manager's chat mode between 0 and 1 as well as counting, so that the code under
    // test sees the input line as open or closed after the call.
    void ToggleInput() override {
        ++toggles;
        g_windowMgr.m_chatMode ^= 1;
    }
    void LayoutInputBar() override { ++layouts; }
    void StoreInfo() override { ++stores; }
    // Keeps the message number only and passes nothing on to the real chat window.
    intptr_t SendMsg(UIWindow*, int msg, intptr_t, intptr_t, intptr_t, intptr_t) override {
        msgs.push_back(msg);
        return 0;
    }
    int toggles = 0, layouts = 0, stores = 0;
    std::vector<int> msgs;
};

/// An edit control that counts its focus changes.
class Edit : public UIEditCtrl {
  public:
    void OnSetFocus() override { ++sets; }
    void OnKillFocus() override { ++kills; }
    int sets = 0, kills = 0;
};

// Puts a recording game mode and a small Lua script behind the window manager. A test binds a key
// to a behaviour number with Bind or Press, sends the key, and reads the outcome as text from
// Trace or from the recorders. The manager, the mode manager and the game state are globals, so
// whatever a test changes has to be put back in TearDown.
class HotKeys : public ManagerTest {
  protected:
    // The base set-up runs first. The script is loaded while this function still owns it, then
    // handed to the global state, and only then does the hook that looks it up there get
    // installed.
    void SetUp() override {
        ManagerTest::SetUp();
        plat::ResetKeyStates();
        g_modeMgr.m_mode = &m_mode;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        g_modeMgr.m_isRunning = 1;
        g_serviceType = 0;
        auto lua = std::make_unique<CLuaScript>();
        lua->Open();
        // The lookup joins key and modifier into one number: K is 75, so Shift+K (modifier 16) is
        // entry 75016, and plain K is 75000. An entry that was never bound gives -1. The emotion
        // function accepts only the word '/!', so every other word falls through to the command
        // handling.
        ASSERT_EQ(luaL_dostring(
                      lua->GetState(),
                      "bindings = {}\n"
                      "function GetBehaviorOfHotKey(key, mod) return bindings[key * 1000 + mod] or -1 end\n"
                      "function GetWindowInfo(id) return 100, 40, 0, 0 end\n"
                      "function ReqEmotionByMsgStr(word) if word == '/!' then return 0 end return -1 end\n"),
                  0);
        lua_settop(lua->GetState(), 0);
        // The local pointer is empty after this move, so the hook below has to fetch the script
        // through g_dataState on each call and captures nothing.
        g_dataState.m_luaScript = std::move(lua);
        GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
    }
    // The mode pointer must be cleared here because m_mode is a member of the fixture and dies
    // with it, while g_modeMgr lives on. The remaining lines return the globals to the values that
    // mean no guild, no party, no playback and normal chat.
    void TearDown() override {
        plat::ResetKeyStates();
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
        g_replayPlaying = 0;
        g_cellMarkerSwitch = 0;
        g_guildInfo.m_nGuildId = 0;
        g_partyState.m_partyList.clear();
        // -1 means no companion; any id a test sets here makes the companion behaviours act.
        g_companionState.m_homunId = g_companionState.m_mercId = g_companionState.m_petActorId = -1;
        g_windowState.m_instanceName.clear();
        g_chatState.m_shortCutList = std::vector<std::string>(10);
        g_windowState.m_chatChannelMode = 0;
        g_chatState.m_chatCommandTable.clear();
        g_windowState.m_repeatHotKey = g_windowState.m_lastHotKey = 0;
        g_identityState.m_accountId = 0;
        g_shortcutState.m_nShortcutRowOffset = 0;
        g_serviceType = 0;
        GetDataHooks().mainScript = nullptr;
        ManagerTest::TearDown();
    }
    // Writes straight into the script's table, so binding the same key and modifier again replaces
    // the behaviour. A binding lasts until the end of the test, which is why later checks in a
    // test can still use K.
    static void Bind(int key, int modifier, int behaviour) {
        const std::string line =
            "bindings[" + std::to_string(key * 1000 + modifier) + "] = " + std::to_string(behaviour);
        luaL_dostring(g_dataState.m_luaScript->GetState(), line.c_str());
    }
    /// K bound to the behaviour and pressed once.
    static bool Press(int behaviour) {
        // K is bound anew on each call, so one test can go through many behaviours with a single
        // key. The result is OnKeyDown's own: true when the key was used up as a hot key, even if
        // nothing visible happened.
        Bind('K', 0, behaviour);
        return g_windowMgr.OnKeyDown('K', kDataK, 1);
    }
    // Replaces the set of held keys instead of adding to it: Hold({16}) leaves only Shift down,
    // and Hold({}) releases everything.
    static void Hold(std::initializer_list<int> keys) {
        plat::ResetKeyStates();
        for (int k : keys)
            plat::SetKeyDown(k, true);
    }
    // Asks the manager for each id up to and including WID_MAX. A window registered under two ids
    // therefore appears twice, and a window without an id, such as the one from MakeForm, does not
    // appear.
    static std::set<int> OpenIds() {
        std::set<int> ids;
        for (int id = 0; id <= WID_MAX; ++id)
            if (g_windowMgr.GetWindow(id))
                ids.insert(id);
        return ids;
    }
    /// What a press did: windows opened (+id) and closed (-id), messages to windows made by id
    /// (id:msg,a), messages to the mode (mode:msg,a), the cell marker switch.
    std::string Trace(const std::function<bool()>& press, bool* result = nullptr) {
        const std::set<int> before = OpenIds();
        // Drops messages from earlier steps or from opening the window, so that only those caused
        // by this press are listed. A window the press itself opens keeps all it received, as in
        // "+34 34:6,192,1".
        for (int id : before)
            if (SpyWindow* w = WindowMgrSpy::Window(id))
                w->m_msgs.clear();
        m_mode.messages.clear();
        const int cell = g_cellMarkerSwitch;
        const bool r = press();
        if (result)
            *result = r;
        std::ostringstream out;
        // The order of the text is fixed: opened ids, closed ids, window messages by rising id,
        // mode messages, then the cell marker. Expected strings must follow it, whatever order
        // things happened in.
        const std::set<int> after = OpenIds();
        for (int id : after)
            if (!before.count(id))
                out << "+" << id << " ";
        for (int id : before)
            if (!after.count(id))
                out << "-" << id << " ";
        // Goes over the windows still open after the press, so messages to a window that the press
        // closed are not listed. The third number is printed only when it is not zero: 36:41,4,1
        // but 36:41,0.
        for (int id : after)
            if (SpyWindow* w = WindowMgrSpy::Window(id))
                for (const SpyWindow::Msg& m : w->m_msgs)
                    out << id << ":" << m.msg << "," << m.a << (m.b ? "," + std::to_string(m.b) : "") << " ";
        for (const auto& [msg, a] : m_mode.messages)
            out << "mode:" << msg << "," << a << " ";
        if (cell != g_cellMarkerSwitch)
            out << "cell=" << g_cellMarkerSwitch << " ";
        std::string s = out.str();
        // Each entry ends with a space; the last one is removed so that the expected strings need
        // none.
        if (!s.empty())
            s.pop_back();
        return s;
    }
    /// A chat window of id 1 with two edit controls.
    ChatSpy* MakeChat() {
        // Builds the window by hand instead of letting the manager make it, so that the counting
        // class is used. The edits stay reachable through m_chatEdits, which lets tests put the
        // focus on one of them.
        auto* chat = new ChatSpy;
        chat->m_id = WID_CHAT;
        chat->Create(600, 98);
        for (Edit*& e : m_chatEdits) {
            e = new Edit;
            e->Create(100, 20);
            chat->AddChild(e);
        }
        g_windowMgr.AddWindow(chat);
        // Registers the window under its id by hand. The manager keeps some ids in a member array
        // and the rest in a map, so the right one of the two has to be filled.
        if (UIWindowMgr::HasMember(WID_CHAT))
            g_windowMgr.m_members[WID_CHAT] = chat;
        else
            g_windowMgr.m_idMap[WID_CHAT] = chat;
        return chat;
    }
    /// A shown frame of id-less windows with n focusable edits, at (50, 50).
    std::vector<Edit*> MakeForm(int n) {
        // The edits are added from top to bottom, at y 60, 90, 120 and so on. Their index in the
        // result is also their place in the Tab order, which the Tab test relies on.
        auto* form = new UIWindow;
        form->Create(300, 200);
        form->Move(50, 50);
        std::vector<Edit*> edits;
        for (int i = 0; i < n; ++i) {
            auto* e = new Edit;
            e->Create(100, 20);
            form->AddChild(e);
            e->Move(60, 60 + 30 * i);
            edits.push_back(e);
        }
        g_windowMgr.AddWindow(form);
        return edits;
    }

    // The mode that g_modeMgr points to from SetUp until TearDown.
    RecordingGameMode m_mode;
    // Null until MakeChat runs. Index 0 is the input line, whose text the reset clears; index 1 is
    // the edit that keeps its text.
    Edit* m_chatEdits[2] = {};
};

} // namespace

TEST_F(HotKeys, EachBehaviourDoesWhatItsRowSays) {
    // The rows run in order on one shared state, so moving or removing a row can break later ones:
    // the first 108 opens window 140 and the second closes it, and the 212 opened by the first 110
    // row is closed two rows later. The setup runs before the trace starts, so what it opens is
    // not part of the effect.
    struct Case {
        int behaviour;
        std::function<void()> setup;
        const char* effect;
    } cases[] = {
        {0, [] { Open(36); }, "36:41,0"},
        {13, nullptr, "36:41,4,1"},
        {35, nullptr, "36:41,8,3"},
        {100, nullptr, "0:6,179"},
        {101, nullptr, "0:6,172"},
        {102, nullptr, "0:6,173"},
        {103, nullptr, "0:6,338"},
        {106, nullptr, "0:6,191"},
        {107, nullptr, "0:6,224"},
        {109, nullptr, "0:6,171"},
        {147, nullptr, "0:6,169"},
        {108, nullptr, "+140"},
        {108, nullptr, "-140"},
        {110, nullptr, "+212"},
        {110, [] { g_guildInfo.m_nGuildId = 77; }, "+59 +60"}, // the guild window opens on its first page
        {110, [] { g_guildInfo.m_nGuildId = -5; }, "-212"},    // no guild, as the menu button says
        {111, nullptr, "+87"},
        {112, nullptr, "mode:42,22"},
        {114, nullptr, "+86"},
        {115, nullptr, "+112"},
        {117, nullptr, "36:6,193"},
        {120, nullptr, "mode:41,0"},
        {121, nullptr, "mode:68,0"},
        {122, [] { g_windowState.m_instanceName = "Velmor Crypt"; }, "+137"},
        {123, [] { g_companionState.m_petActorId = 3; }, "+88"},
        {124, nullptr, ""},
        {124, [] { g_companionState.m_homunId = 5; }, "+113"},
        {125, nullptr, ""},
        {125, [] { g_companionState.m_mercId = 6; }, "+125"},
        {128, nullptr, "+68"},
        {129, nullptr, ""},
        {129, [] { g_partyState.m_partyList.emplace_back(); }, "+53 +207"}, // one window, two ids
        {132, nullptr, "307:60,0"},
        {135, nullptr, "cell=1"},
        {135, nullptr, "cell=0"},
        {138, [] { Open(182); }, "182:6,376 307:6,376"},
        {151, nullptr, "182:6,453 307:6,453"},
        {142, nullptr, "+203"},
        {142, nullptr, "203:6,178"},
        {142,
         [] {
             // The row before shows that an open 203 gets message 178. With 203 gone and 140 open,
             // the same behaviour sends 177 to window 140 instead.
             g_windowMgr.DeleteWindow(203);
             Open(140);
         },
         "140:6,177"},
        {144, nullptr, "+237"},
        {149, nullptr, "+270"},
        {152, nullptr, "mode:303,0"},
    };
    // Needed by the rows that only work with the basic-information window, such as 108 and 110;
    // without it they are used up but do nothing.
    Open(WID_BASICINFO);
    for (const Case& c : cases) {
        if (c.setup)
            c.setup();
        // Starts at the opposite of the expected value, so the check below passes only if the
        // press really returned true.
        bool used = false;
        EXPECT_EQ(Trace([&] { return Press(c.behaviour); }, &used), c.effect) << c.behaviour;
        EXPECT_TRUE(used) << c.behaviour;
        g_windowMgr.ProcessInput();
    }
}

// The social-network key closes an open posting window and opens none: the posting service must
// exist, as the start-up makes it, and so does the manager that would open the window.
TEST_F(HotKeys, TheSocialNetworkKeyOnlyClosesAnOpenPostingWindow) {
    Open(WID_BASICINFO);
    // The fixture's script has no such function, so it is added before the posting service is
    // created.
    ASSERT_EQ(luaL_dostring(g_dataState.m_luaScript->GetState(),
                            "function GetTableStringValueForC(table, key) return '' end"),
              0);
    ASSERT_TRUE(CTwitterDataMgr::CreateInstance());
    // True only when this call made the manager; the end of the test destroys it in that case
    // alone and leaves one that already existed.
    const bool ownSnsMgr = InstanceCConnectSnsMgr();
    // The rows build on each other: with nothing open the key does nothing, an open window gets
    // message 178, and once the service has been destroyed the window gets no message. The key
    // counts as used in all three.
    struct Case {
        std::function<void()> setup;
        const char* effect;
    } cases[] = {
        {nullptr, ""},
        {[] { Open(kWndConnectTwitter); }, "282:6,178"},
        {[] { CTwitterDataMgr::DestroyInstance(); }, ""},
    };
    for (const Case& c : cases) {
        if (c.setup)
            c.setup();
        bool used = false;
        EXPECT_EQ(Trace([&] { return Press(153); }, &used), c.effect);
        EXPECT_TRUE(used);
        g_windowMgr.ProcessInput();
    }
    CTwitterDataMgr::DestroyInstance();
    if (ownSnsMgr)
        CConnectSnsMgr::DestroyInstance();
}

TEST_F(HotKeys, UnknownBlockedAndBasicOnlyBehaviours) {
    // Ids the table does not have are not used: the key goes on.
    for (int id : {130, 133, 134, 136, 143, 145, 154, 199, 220, -1}) {
        bool used = true;
        EXPECT_EQ(Trace([&] { return Press(id); }, &used), "") << id;
        EXPECT_FALSE(used) << id;
    }
    // Without the basic-information window the (basic) rows are used but do nothing.
    for (int id : {104, 108, 110, 111, 118, 123, 128, 137, 144}) {
        bool used = false;
        EXPECT_EQ(Trace([&] { return Press(id); }, &used), "") << id;
        EXPECT_TRUE(used) << id;
    }
    // The navigation window's typed input blocks every behaviour; so does a replay for
    // behaviours it does not allow.
    g_windowMgr.m_hotKeySuspended = 1;
    // With no block in force, 112 is used and sends message 42 to the mode, so a false here comes
    // from the suspension and not from a missing row.
    EXPECT_FALSE(Press(112));
    g_windowMgr.m_hotKeySuspended = 0;
    g_replayPlaying = 1;
    EXPECT_FALSE(Press(112));
    EXPECT_TRUE(Press(120)) << "the replay allows 120";
    g_replayPlaying = 0;
    // The last Trace left the list empty, so this covers the three presses above: both blocked 112
    // presses sent nothing, and 120 sent its message 41.
    EXPECT_TRUE(m_mode.messages.size() == 1 && m_mode.messages[0].first == 41);
}

TEST_F(HotKeys, MessengerTabsMemorialWindowAndMiniMapZoom) {
    Open(WID_BASICINFO);
    // A reference into the manager's own settings, so it shows each change without being read
    // again. It holds the tab counted from 0: behaviour 104 stores 0 and 105 stores 1, while the
    // messages carry 1 and 2.
    int32_t& radio = g_windowMgr.m_rects[UIRectInfo::MESSENGERGROUP].extra[UIRectInfo::MESSENGER_RADIO];
    radio = 0;
    // Request 69 opens the messenger (34) on the tab of the value (its control 192 + value).
    EXPECT_EQ(Trace([] { return Press(104); }), "+34 34:6,192,1") << "not open: made";
    EXPECT_EQ(Trace([] { return Press(104); }), "-34") << "same tab: closed";
    EXPECT_EQ(Trace([] { return Press(105); }), "+34 34:6,192,2");
    EXPECT_EQ(radio, 1);
    // Kept so that the window of the second tab can be told from the one that takes its place
    // under the same id.
    UIWindow* messenger = g_windowMgr.GetWindow(WID_MESSENGER);
    Press(104);
    EXPECT_EQ(radio, 0);
    EXPECT_NE(g_windowMgr.GetWindow(WID_MESSENGER), nullptr) << "another tab: closed and made again";
    // Checks the old window through the pointer taken before the press; a lookup by id would find
    // the new one.
    EXPECT_TRUE(Posted(messenger));

    g_windowState.m_instanceName = "Velmor Crypt";
    Press(122);
    // The same pointer is checked after both further presses, which shows that one window is
    // hidden and shown again.
    UIWindow* memorial = g_windowMgr.GetWindow(137);
    ASSERT_NE(memorial, nullptr);
    Press(122);
    EXPECT_EQ(memorial->m_show, 0) << "an existing memorial window is hidden, not closed";
    Press(122);
    EXPECT_EQ(memorial->m_show, 1);

    // The zoom cycle: overlay colour, then the zoom window, then closed.
    EXPECT_EQ(Trace([] { return Press(113); }), "") << "no mini map on this map";
    m_mode.m_miniMapFlag = 1;
    // Four presses make the full cycle. The top byte goes from FF to AA with no window, back to FF
    // as window 14 opens, to AA again with it open, and then the window closes.
    g_windowMgr.m_settings.minimapArgb = 0xFFFFFFFFu;
    EXPECT_EQ(Trace([] { return Press(113); }), "");
    EXPECT_EQ(g_windowMgr.m_settings.minimapArgb, 0xAAFFFFFFu);
    EXPECT_EQ(Trace([] { return Press(113); }), "+14");
    EXPECT_EQ(g_windowMgr.m_settings.minimapArgb, 0xFFFFFFFFu);
    EXPECT_EQ(Trace([] { return Press(113); }), "");
    EXPECT_EQ(g_windowMgr.m_settings.minimapArgb, 0xAAFFFFFFu);
    EXPECT_EQ(Trace([] { return Press(113); }), "-14");
    // The mini map is still switched on here, so the empty trace comes from window 140 being open.
    Open(140);
    EXPECT_EQ(Trace([] { return Press(113); }), "") << "not under the world map";
    EXPECT_EQ(Trace([] { return Press(150); }), "+273");
}

TEST_F(HotKeys, PacketsOfTheCashShopBankAndShortcutRow) {
    // A local listener standing in for the server. It has to exist before Connect, which needs its
    // port, and must have accepted before any key sends a packet.
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    Open(WID_BASICINFO);
    Open(WID_SHORTCUT);
    // Four different bytes, so the byte order shows in the packet: the id goes out lowest byte
    // first, as 04 03 02 01.
    g_identityState.m_accountId = 0x01020304;
    g_shortcutState.m_nShortcutRowOffset = 2;
    EXPECT_EQ(Trace([] { return Press(137); }), "");
    EXPECT_EQ(Trace([] { return Press(146); }), "");
    EXPECT_EQ(Trace([] { return Press(148); }), "36:143,1");
    // The bytes are read only after this flush. The three packets follow one another in the order
    // of the presses: 2 bytes, 6 bytes and 3 bytes make the 11 expected. The last byte is the row
    // offset 2 set above.
    conn.FlushSend();
    EXPECT_EQ(peer.Read(11), (std::vector<uint8_t>{0x44, 0x08,                         // cash shop
                                                   0xAB, 0x09, 0x04, 0x03, 0x02, 0x01, // bank, account id
                                                   0x01, 0x0A, 0x02}));                // shortcut row
    // Open windows are closed instead, with no packet.
    Open(318);
    Open(275);
    EXPECT_EQ(Trace([] { return Press(137); }), "-318");
    EXPECT_EQ(Trace([] { return Press(146); }), "-275");
    conn.FlushSend();
    EXPECT_EQ(peer.Read(2), (std::vector<uint8_t>{0x4A, 0x08})) << "only the cash shop's own closing packet";
    // Nothing more may arrive, so closing the bank window sent no packet of its own.
    EXPECT_TRUE(peer.Read(1, 50).empty());
    conn.Disconnect();
}

TEST_F(HotKeys, ShiftLettersInAnEditAreTypedOtherCombinationsAreHotKeys) {
    std::vector<Edit*> form = MakeForm(1);
    g_windowMgr.SetFocus(form[0]);
    // The held and pressed keys are Windows key codes: 16 Shift, 17 Ctrl, 18 Alt, 116 F5, 36 Home.
    // With the focus in an edit, plain and Shift combinations of letters stay with the edit, but
    // F5 is a hot key only without Shift.
    struct Case {
        const char* what;
        std::initializer_list<int> held;
        int key;
        bool hotKey;
    } cases[] = {
        {"a plain letter", {}, 'K', false},
        {"Shift+letter", {16}, 'K', false},
        {"Ctrl+letter", {17}, 'K', true},
        {"Alt+letter", {18}, 'K', true},
        {"F5", {}, 116, true},
        {"Home", {}, 36, false},
        {"Shift+F5", {16}, 116, false},
    };
    for (const Case& c : cases) {
        // The key is bound under every modifier, so a row that expects no hot key fails to fire
        // because of the edit's focus and not because a binding is absent.
        for (int mod : {0, 16, 17, 18})
            Bind(c.key, mod, 121);
        Hold(c.held);
        m_mode.messages.clear();
        const bool used = g_windowMgr.OnKeyDown(c.key, 0x250001, 1);
        EXPECT_EQ(used, c.hotKey) << c.what;
        EXPECT_EQ(m_mode.messages.size(), c.hotKey ? 1u : 0u) << c.what;
        // This flag decides whether the character belonging to the key may be typed. A hot key has
        // to switch it off, or the letter would also land in the edit.
        EXPECT_EQ(g_windowMgr.m_textInputEnabled, c.hotKey ? 0 : 1) << c.what << ": a hot key is not typed";
    }
    // Outside an edit a plain letter is a hot key; with no focus it is not typed either.
    g_windowMgr.SetFocus(nullptr);
    Hold({});
    // K still has its bindings from the loop. J has none, so it is not used, and with no focus and
    // the chat line closed it is not typed either.
    EXPECT_TRUE(g_windowMgr.OnKeyDown('K', kDataK, 1));
    EXPECT_FALSE(g_windowMgr.OnKeyDown('J', kDataK, 1));
    EXPECT_EQ(g_windowMgr.m_textInputEnabled, 0);
    g_windowMgr.m_chatMode = 1;
    EXPECT_FALSE(g_windowMgr.OnKeyDown('J', kDataK, 1));
    EXPECT_EQ(g_windowMgr.m_textInputEnabled, 1) << "the open chat line types";
}

TEST_F(HotKeys, RepeatsCaptureLoginModeAndTheEnterDefault) {
    Bind('K', 0, 121);
    // The repeat bit is set here too, yet the key is accepted, because the last argument says that
    // this is a first press.
    EXPECT_TRUE(g_windowMgr.OnKeyDown('K', kDataK | kRepeatBit, 1));
    EXPECT_FALSE(g_windowMgr.OnKeyDown('K', kDataK | kRepeatBit, 0)) << "a repeat";
    g_windowState.m_repeatHotKey = 'K';
    EXPECT_TRUE(g_windowMgr.OnKeyDown('K', kDataK | kRepeatBit, 0)) << "the repeatable hot key";
    EXPECT_EQ(g_windowState.m_lastHotKey, 'K');
    // One message from the first press and one from the allowed repeat; the refused repeat sent
    // none.
    EXPECT_EQ(m_mode.messages.size(), 2u);

    // Stands in for the window that records a new key binding and notes the status it is given. In
    // the checks below K gives 4, Escape gives 0 and Shift on its own gives 2.
    struct Capture : UIKeyCapture {
        void OnKeyCombination(int status) override { statuses.push_back(status); }
        std::vector<int> statuses;
    } capture;
    g_windowMgr.m_keyCaptureWnd = &capture;
    EXPECT_FALSE(g_windowMgr.OnKeyDown('K', kDataK, 1));
    EXPECT_FALSE(g_windowMgr.OnKeyDown(27, 0x010001, 1));
    // Shift is marked as held before its own key-down is sent, as the key state would be for a
    // real press.
    Hold({16});
    EXPECT_FALSE(g_windowMgr.OnKeyDown(16, 0x2A0001, 1));
    EXPECT_EQ(capture.statuses, (std::vector<int>{4, 0, 2}));
    EXPECT_EQ(m_mode.messages.size(), 2u) << "the capture takes every combination";
    // The capture object is a local variable, so the manager must let go of it before the test
    // ends; while it is set, no other hot key would get through either.
    g_windowMgr.m_keyCaptureWnd = nullptr;
    Hold({});

    g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
    EXPECT_FALSE(g_windowMgr.OnKeyDown('K', kDataK, 1)) << "no hot keys in the login mode";
    EXPECT_EQ(g_windowMgr.m_textInputEnabled, 1);
    g_modeMgr.m_modeType = CModeMgr::MODE_GAME;

    // Enter and Space go to an open dialog first.
    Bind(13, 0, 121);
    SpyWindow* say = Open(WID_SAYDIALOG);
    say->m_msgs.clear();
    m_mode.messages.clear();
    EXPECT_TRUE(g_windowMgr.OnKeyDown(13, 0x1C0001, 1));
    EXPECT_TRUE(g_windowMgr.OnKeyDown(32, 0x390001, 1));
    ASSERT_EQ(say->m_msgs.size(), 2u);
    EXPECT_EQ(say->m_msgs[0].msg, 0);
    EXPECT_TRUE(m_mode.messages.empty());
}

TEST_F(HotKeys, EscapeClosesTheChatLineThenTheLastWindowThenOpensTheMenu) {
    ChatSpy* chat = MakeChat();
    g_windowMgr.m_chatMode = 1;
    g_windowMgr.SetFocus(m_chatEdits[0]);
    Open(8);
    // Escape closes the chat line here and still returns false, so the result alone does not say
    // whether something happened.
    EXPECT_FALSE(g_windowMgr.OnKeyDown(27, 0x010001, 1));
    EXPECT_EQ(g_windowMgr.m_chatMode, 0);
    EXPECT_EQ(chat->layouts, 1);
    EXPECT_NE(g_windowMgr.GetWindow(8), nullptr) << "the chat line first";

    // Then the window activated last, then the Escape menu, which the next Escape closes.
    g_windowMgr.SetFocus(nullptr);
    g_windowMgr.OnKeyDown(27, 0x010001, 0);
    EXPECT_NE(g_windowMgr.GetWindow(8), nullptr) << "a repeat does nothing";
    EXPECT_EQ(Trace([] { return g_windowMgr.OnKeyDown(27, 0x010001, 1); }), "-8");
    EXPECT_EQ(Trace([] { return g_windowMgr.OnKeyDown(27, 0x010001, 1); }), "+155");
    EXPECT_EQ(Trace([] { return g_windowMgr.OnKeyDown(27, 0x010001, 1); }), "-155");

    // The modal window is local, so the pointer is cleared again right after the check. Left in
    // place, it would also take the Escape presses that follow.
    UIWindow modal;
    g_windowMgr.m_modal = &modal;
    g_windowMgr.OnKeyDown(27, 0x010001, 1);
    EXPECT_EQ(g_windowMgr.m_modalResult, MB_RESULT_NO) << "a modal box ends with 165";
    g_windowMgr.m_modal = nullptr;

    // During playback only windows whose replay option 3 is set close: not the bank window.
    g_windowMgr.InitReplayOptions();
    Open(275);
    g_replayPlaying = 1;
    // The empty trace shows two things: the bank window stays open, and the Escape menu does not
    // open in its place.
    EXPECT_EQ(Trace([] { return g_windowMgr.OnKeyDown(27, 0x010001, 1); }), "");
    Open(8);
    // Window 275 is still open at this point, but it does not stop Escape from closing window 8.
    EXPECT_EQ(Trace([] { return g_windowMgr.OnKeyDown(27, 0x010001, 1); }), "-8");
}

TEST_F(HotKeys, EscapeInTheLoginModeAsksToQuit) {
    // Takes the fixture's recording mode out before the login mode on the next line is made.
    g_modeMgr.m_mode = nullptr;
    ModalAnswerMode login;
    g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
    // The answer is set in advance, because the question is asked and answered inside the
    // OnKeyDown call.
    login.m_answer = MB_RESULT_YES;
    EXPECT_FALSE(g_windowMgr.OnKeyDown(27, 0x010001, 1));
    ASSERT_EQ(login.m_boxes.size(), 1u);
    ASSERT_FALSE(login.m_messages.empty());
    EXPECT_EQ(login.m_messages.back().first, 2) << "the mode leaves";
    login.m_messages.clear();
    login.m_answer = MB_RESULT_NO;
    g_windowMgr.OnKeyDown(27, 0x010001, 1);
    // The boxes add up over both presses: the question was asked again, but the answer No sent the
    // mode no message.
    EXPECT_EQ(login.m_boxes.size(), 2u);
    EXPECT_TRUE(login.m_messages.empty());
}

TEST_F(HotKeys, TabWrapsAroundTheFocusWindowsControls) {
    std::vector<Edit*> edits = MakeForm(3);
    // No focus: the first focusable control of the first shown window.
    g_windowMgr.OnKeyDown(9, 0x0F0001, 1);
    EXPECT_EQ(g_windowMgr.GetFocus(), edits[0]);
    // Starting from edit 0, Tab goes 1, 2 and round to 0; Shift+Tab goes round to 2, then 1, 0 and
    // 2 again. The walk ends on edit 2, which the Ctrl+Tab check below expects.
    struct Step {
        bool shift;
        int focus;
    } steps[] = {{false, 1}, {false, 2}, {false, 0}, {true, 2}, {true, 1}, {true, 0}, {true, 2}};
    for (const Step& s : steps) {
        if (s.shift)
            Hold({16});
        else
            Hold({});
        g_windowMgr.OnKeyDown(9, 0x0F0001, 1);
        EXPECT_EQ(g_windowMgr.GetFocus(), edits[static_cast<size_t>(s.focus)]) << s.focus;
    }
    Hold({17});
    g_windowMgr.OnKeyDown(9, 0x0F0001, 1);
    EXPECT_EQ(g_windowMgr.GetFocus(), edits[2]) << "Ctrl+Tab moves nothing";
    // The one focusable control wraps onto itself: it loses and gets the focus again.
    Hold({});
    // The first form with its three edits stays open, so this also shows that Tab does not leave
    // the window that has the focus.
    std::vector<Edit*> single = MakeForm(1);
    g_windowMgr.SetFocus(single[0]);
    // SetFocus has already been counted, so the counters start again before the press.
    single[0]->sets = single[0]->kills = 0;
    g_windowMgr.OnKeyDown(9, 0x0F0001, 1);
    EXPECT_EQ(g_windowMgr.GetFocus(), single[0]);
    EXPECT_EQ(single[0]->kills, 1);
    EXPECT_EQ(single[0]->sets, 1);
    // The world map and the skill list take Tab for themselves.
    SpyWindow* skills = Open(37);
    skills->m_msgs.clear();
    g_windowMgr.OnKeyDown(9, 0x0F0001, 1);
    ASSERT_EQ(skills->m_msgs.size(), 1u);
    EXPECT_EQ(skills->m_msgs[0].a, 193);
}

TEST_F(HotKeys, FixedKeysArrowsPagesAndScreenshots) {
    Open(WID_BASICINFO);
    SpyWindow* said = Open(WID_SAYDIALOG);
    // The codes are 38 up, 40 down, 39 right, 37 left, 33 Page Up, 44 Print Screen and 145 Scroll
    // Lock. Up and down reach the open dialog as messages 18 and 19, right and left reach window
    // 106 as 21 and 20.
    EXPECT_EQ(Trace([] { return g_windowMgr.OnKeyDown(38, 0x480001, 1); }), "16:18,0");
    EXPECT_EQ(Trace([] { return g_windowMgr.OnKeyDown(40, 0x500001, 0); }), "16:19,0") << "arrows repeat";
    SpyWindow* book = Open(106);
    EXPECT_EQ(Trace([] { return g_windowMgr.OnKeyDown(39, 0x4D0001, 1); }), "106:21,0");
    EXPECT_EQ(Trace([] { return g_windowMgr.OnKeyDown(37, 0x4B0001, 1); }), "106:20,0");
    EXPECT_EQ(Trace([] { return g_windowMgr.OnKeyDown(44, 0x370001, 1); }), "mode:68,0");
    EXPECT_EQ(Trace([] { return g_windowMgr.OnKeyDown(145, 0x460001, 0); }), "") << "first press only";
    // Page Up goes to the window activated last, so that is set directly here.
    g_windowMgr.m_lastActivated = book;
    // The child has no id and so cannot appear in a trace; its own message list is checked
    // instead.
    auto* child = new SpyWindow;
    book->AddChild(child);
    EXPECT_EQ(Trace([] { return g_windowMgr.OnKeyDown(33, 0x490001, 1); }), "106:3,0");
    ASSERT_EQ(child->m_msgs.size(), 1u);
    EXPECT_EQ(child->m_msgs[0].msg, 3) << "and each direct child";
    (void)said;
}

TEST_F(HotKeys, ThreePressesOfTheHideKey) {
    Open(WID_BASICINFO);
    g_windowMgr.ShowWindow(WID_SHORTCUT, true);
    Open(8); // the inventory: a tracked window
    auto* overlay = new UIWindow;
    g_windowMgr.AddWindow(overlay);
    // Placing the window in the mode's overlay list is what exempts it from hiding; it is
    // otherwise an ordinary top-level window.
    m_mode.m_overlayWnds[0] = overlay;
    const std::set<int> shown = {0, 36, 307, 8};
    for (int id : shown)
        ASSERT_NE(g_windowMgr.GetWindow(id), nullptr) << id;

    // First press: records the shown windows and refreshes.
    EXPECT_EQ(Trace([] { return Press(116); }), "0:6,199");
    // The state goes from 1 after recording to 2 when hidden, and the press that shows everything
    // again returns it to 1, not to 0.
    EXPECT_EQ(g_windowMgr.m_hideState, 1);
    // Second: the tracked inventory closes, nothing hides yet.
    EXPECT_EQ(Trace([] { return Press(116); }), "-8 0:6,199 307:6,263,171");
    g_windowMgr.ProcessInput();
    // Third: everything hides but the mode's overlay.
    EXPECT_EQ(Trace([] { return Press(116); }), "");
    EXPECT_EQ(g_windowMgr.m_hideState, 2);
    for (UIWindow* w : g_windowMgr.m_topLevel)
        EXPECT_EQ(w->m_show, w == overlay ? 1 : 0);
    // A window closed while hidden is forgotten (by serial, never by pointer).
    g_windowMgr.DeleteWindow(307);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(Trace([] { return Press(116); }), "+14");
    EXPECT_EQ(g_windowMgr.m_hideState, 1);
    for (int id : {0, 36})
        EXPECT_EQ(g_windowMgr.GetWindow(id)->m_show, 1) << id;
    EXPECT_EQ(g_windowMgr.GetWindow(307), nullptr);
}

TEST_F(HotKeys, EmotionsByService) {
    // Position i in a row belongs to behaviour 210 + i. Key 210 sends emotion 13 for service 0 but
    // 66 for service 14, whose row is ordered differently. A -1 means that the key is used up
    // without sending anything.
    struct Case {
        int service;
        std::vector<int> emotions; // for keys 210..219, -1: nothing
    } cases[] = {
        {0, {13, 35, 48, 49, 50, 51, 64, 66, 67, -1}},  {14, {66, 67, 13, 35, 48, 49, 50, 51, 64, -1}},
        {6, {13, 35, -1, -1, -1, -1, -1, -1, -1, -1}},  {7, {-1, -1, 48, -1, -1, -1, -1, -1, -1, -1}},
        {8, {-1, -1, -1, 49, 50, -1, -1, -1, -1, -1}},  {4, {-1, -1, -1, -1, -1, -1, 64, -1, -1, -1}},
        {11, {64, -1, -1, -1, -1, -1, -1, -1, -1, -1}}, {12, {51, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {3, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        g_serviceType = c.service;
        for (int i = 0; i < 10; ++i) {
            const int e = c.emotions[static_cast<size_t>(i)];
            bool used = false;
            EXPECT_EQ(Trace([&] { return Press(210 + i); }, &used),
                      e < 0 ? "" : "mode:31," + std::to_string(e))
                << "service " << c.service << " key " << 210 + i;
            EXPECT_TRUE(used);
        }
    }
}

TEST_F(HotKeys, ChatMacrosByChannel) {
    // Entries not filled below stay empty; macro 5 uses one of them and still sends message 6.
    g_chatState.m_shortCutList = std::vector<std::string>(10);
    g_chatState.m_shortCutList[0] = "Hello Velmor";
    g_chatState.m_shortCutList[1] = "/! wow";
    g_chatState.m_shortCutList[2] = "/sit";
    // Ties the word to command 31, so macro 2 arrives as message 42 with 31. Macro 1 never gets
    // that far, since the script accepts its first word '/!' as an emotion.
    g_chatState.m_chatCommandTable = {{"/sit", 31}};
    // In the rows that fall back to message 6, the groups of the other channels are present. This
    // shows that a channel without its own group goes to normal chat and not to another group.
    struct Case {
        const char* what;
        int macro, channel;
        bool guild, party, clan;
        const char* effect;
    } cases[] = {
        {"normal", 0, 0, true, true, true, "mode:6,0"},
        {"party with members", 0, 1, false, true, false, "mode:66,0"},
        {"party without", 0, 1, true, false, true, "mode:6,0"},
        {"guild", 0, 2, true, false, false, "mode:129,0"},
        {"guild without one", 0, 2, false, true, true, "mode:6,0"},
        {"clan", 0, 3, false, false, true, "mode:288,0"},
        {"an emotion word: nothing", 1, 0, false, false, false, ""},
        {"a command", 2, 0, false, false, false, "mode:42,31"},
        {"an empty macro", 5, 0, false, false, false, "mode:6,0"},
    };
    for (const Case& c : cases) {
        g_windowState.m_chatChannelMode = c.channel;
        g_guildInfo.m_nGuildId = c.guild ? 9 : 0;
        g_partyState.m_partyList.clear();
        if (c.party)
            g_partyState.m_partyList.emplace_back();
        // The clan manager is destroyed before each row, so a row without a clan has no instance
        // at all and not one left over from an earlier row.
        CClanInfoMgr::DestroyInstance();
        if (c.clan) {
            CClanInfoMgr::CreateInstance();
            g_clanInfoMgr->clanId = 4;
        }
        // Puts in a known earlier text, so that finding the macro's text afterwards proves this
        // press stored it.
        g_windowMgr.SetLastChatInput("old");
        EXPECT_EQ(Trace([&] { return Press(200 + c.macro); }), c.effect) << c.what;
        if (c.macro == 0) {
            EXPECT_EQ(g_windowMgr.GetLastChatInput(), "Hello Velmor") << c.what;
        }
    }
    CClanInfoMgr::DestroyInstance();
}

TEST_F(HotKeys, ChatWindowToggleInputLineAndReset) {
    Open(WID_BASICINFO);
    ChatSpy* chat = MakeChat();
    Press(119);
    EXPECT_EQ(chat->m_show, 0);
    EXPECT_EQ(chat->stores, 1);
    EXPECT_EQ(g_windowMgr.m_settings.chatWndShow, 0);
    // One message with number 2 reached the window while it was being hidden.
    EXPECT_EQ(chat->msgs, std::vector<int>{2});
    Press(119);
    EXPECT_EQ(chat->m_show, 1);
    EXPECT_EQ(chat->layouts, 1);
    EXPECT_EQ(g_windowMgr.m_settings.chatWndShow, 1);
    // Showing the window again also moves it to the end of the top-level list.
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), chat);
    chat->m_busy = 1;
    Press(119);
    EXPECT_EQ(chat->m_show, 1) << "busy: stays";
    chat->m_busy = 0;

    // 118 shows the chat window the other way from its remembered state, busy or not.
    Press(118);
    EXPECT_EQ(chat->m_show, 0);
    EXPECT_EQ(g_windowMgr.m_settings.chatWndShow, 0);
    Press(118);
    EXPECT_EQ(chat->m_show, 1);
    EXPECT_EQ(g_windowMgr.m_settings.chatWndShow, 1);
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), chat);

    // 131: the input line opens with no focus or from the chat edits, never from another window.
    Press(131);
    EXPECT_EQ(chat->toggles, 1);
    std::vector<Edit*> form = MakeForm(1);
    g_windowMgr.SetFocus(form[0]);
    // F5 is used because a plain letter would be typed into the focused edit and never reach the
    // hot keys.
    Bind(116, 0, 131);
    g_windowMgr.OnKeyDown(116, 0x3F0001, 1);
    EXPECT_EQ(chat->toggles, 1);

    // The reset after a key that was not typed: the input line forgets, the other keeps.
    m_chatEdits[0]->SetText("typed");
    m_chatEdits[1]->SetText("Bryn");
    // The reset goes by the focus: with the second edit focused nothing is cleared, and the same
    // call clears the text once the input line has the focus.
    g_windowMgr.SetFocus(m_chatEdits[1]);
    g_windowMgr.ResetChatInputText();
    EXPECT_STREQ(m_chatEdits[1]->GetText(), "Bryn");
    g_windowMgr.SetFocus(m_chatEdits[0]);
    g_windowMgr.ResetChatInputText();
    EXPECT_STREQ(m_chatEdits[0]->GetText(), "");
    g_windowMgr.SetFocus(nullptr);
}

TEST_F(HotKeys, ReplayControlKeysOnlyDuringPlayback) {
    SpyWindow* bar = Open(187);
    ASSERT_NE(bar, nullptr);
    // The bar is already open, so the empty trace comes from playback being off.
    EXPECT_EQ(Trace([] { return Press(139); }), "") << "not playing back";
    g_replayPlaying = 1;
    EXPECT_EQ(Trace([] { return Press(139); }), "187:6,379 187:35,0") << "pause, then the bar's own refresh";
    EXPECT_EQ(Trace([] { return Press(140); }), "187:6,382");
    EXPECT_EQ(Trace([] { return Press(141); }), "187:6,383");
    // Outside playback 112 sends message 42 to the mode, as the table of behaviours shows.
    EXPECT_EQ(Trace([] { return Press(112); }), "") << "a behaviour the replay does not allow";
}

TEST_F(HotKeys, CompanionsStandByAndThePlayerFollowsTheHiddenInterface) {
    // A companion that is not in the world gets no stand-by block; its status and the marked
    // ids are cleared all the same.
    struct Player : CPlayer {
        void SendMsg(CGameObject*, int message, intptr_t a, intptr_t, intptr_t, intptr_t) override {
            messages.emplace_back(message, a);
        }
        void LaunchStatusIconEffect() override { ++launches; }
        std::vector<std::pair<int, intptr_t>> messages;
        int launches = 0;
    };
    // Made before the world: the player's own interface effect would go into a world that this
    // test never unloads.
    Player player;
    m_mode.m_world = new CWorld;
    // Only 5 will be the homunculus; 9 belongs to no companion here, and yet the press clears the
    // whole set.
    m_mode.m_world->m_markedIds = {5, 9};
    EXPECT_TRUE(Press(126));
    EXPECT_EQ(m_mode.m_world->m_markedIds.size(), 2u) << "no homunculus: nothing";
    g_companionState.m_homunId = 5;
    g_companionState.m_homunOrders.moveOrder = 3;
    EXPECT_TRUE(Press(126));
    EXPECT_TRUE(m_mode.m_world->m_markedIds.empty());
    EXPECT_EQ(g_companionState.m_homunOrders.moveOrder, 0) << "the homunculus status is cleared";

    m_mode.m_world->m_player = &player;
    Press(116);
    EXPECT_TRUE(player.messages.empty()) << "the first press only records";
    // No tracked window is open in this test, so the interface hides on the second press already.
    // The player is told once, by message 109 with 164.
    Press(116); // nothing to close: hidden at once
    EXPECT_EQ(player.messages, (std::vector<std::pair<int, intptr_t>>{{109, 164}}));
    EXPECT_EQ(player.launches, 0);
    Press(116);
    EXPECT_EQ(player.launches, 1) << "shown again";
    // The player is a local variable, while the world stays attached to the fixture's mode, so the
    // pointer must not outlive this function.
    m_mode.m_world->m_player = nullptr;
}
