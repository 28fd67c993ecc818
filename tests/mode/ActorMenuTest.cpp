// The pop-up menu over characters: when it opens, the entries for companions, characters, masked
// names and administrators, entries after separators mapping to their codes, and what each code
// does (mode messages, packets, windows, the whisper block, the clipboard).
#include "mode/game/menu/ActorMenu.h"
#include "ChatFixture.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "mode/game/names/NameCaches.h"
#include "platform/window/Window.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateChat.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateLogin.h"
#include "state/GameStateParty.h"
#include "state/GuildInfo.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/frame/UIMessageBox.h"

namespace {

using nettest::Wire;
using Bytes = std::vector<uint8_t>;

/// The pop-up menu as its messages built it: entry texts, "---" for separators, "END".
class MenuSpy : public UIWindow {
  public:
    // Text arrives as a pointer in `a` and is copied at once, so the caller's buffer need not
    // outlive the call. Messages other than 31, 72 and 30 leave no trace.
    intptr_t SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        if (msg == 31)
            (*lines).emplace_back(reinterpret_cast<const char*>(a));
        else if (msg == 72)
            (*lines).emplace_back("---");
        else if (msg == 30)
            (*lines).emplace_back("END");
        return 0;
    }
    // Points at the fixture's vector, so the record can still be read after the window is gone.
    // The factory in SetUp sets it before handing the window out, because SendMsg dereferences it.
    std::vector<std::string>* lines = nullptr;
};

/// The mode the boxes' buttons speak to.
class ModeSpy : public CMode {
  public:
    // Keeps the message and its first argument, which is all the box tests compare, for example
    // {150, 1}.
    intptr_t SendMsg(int message, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        got.emplace_back(message, a);
        return 0;
    }
    std::vector<std::pair<int, intptr_t>> got;
};

/// The newest top-level window of a class, null when none stands.
template <class T> T* Newest() {
    // Walks from the back of the list, so the window added last wins. The lookup by serial passes
    // over a window that still stands in the list but that the manager no longer finds, such as a
    // box already answered.
    for (auto it = g_windowMgr.m_topLevel.rbegin(); it != g_windowMgr.m_topLevel.rend(); ++it)
        if (auto* w = dynamic_cast<T*>(*it); w && g_windowMgr.FindWindowBySerial(w->m_serial) == w)
            return w;
    return nullptr;
}

// The fixture is itself the menu's host: the menu asks for actors, names and world state through
// the overrides below. They answer from plain fields that a test sets beforehand, or record the
// call for a later check.
class Menu : public ChatTest, public ActorMenuHost {
  protected:
    void SetUp() override {
        ChatTest::SetUp();
        // Window 18 is the pop-up menu. Creating it empties the record, so a menu built anew does
        // not mix with the entries of the one before.
        spy.m_makeWindow = [this](int id) -> std::unique_ptr<UIWindow> {
            if (id != 18)
                return nullptr;
            lines.clear();
            auto w = std::make_unique<MenuSpy>();
            w->lines = &lines;
            return w;
        };
        // The state of a plain right click: the pointer stands where the right button went down,
        // the left button is idle at 0 and the right one is at 3. The refusal test changes one of
        // these at a time.
        g_mouse.m_x = 300;
        g_mouse.m_y = 200;
        g_mouse.m_button[0] = 0;
        g_mouse.m_button[1] = 3;
        menu.m_rightPressX = 300;
        menu.m_rightPressY = 200;
        // Party list and block manager are global, so a name blocked in an earlier test would
        // otherwise change the entry offered here from code 12 to 13.
        g_partyState.m_partyList.clear();
        CWhisperBlockMgr::DestroyInstance();
        CWhisperBlockMgr::CreateInstance();
    }
    void TearDown() override {
        CWhisperBlockMgr::DestroyInstance();
        g_adminAids.clear();
        g_yellowAids.clear();
        // Drops the pointer to a test's local ModeSpy, which has gone out of scope by the time
        // TearDown runs.
        g_modeMgr = CModeMgr();
        // -1 matches none of the actor ids used here, so a later test's actor is not taken for a
        // companion.
        g_companionState.m_homunId = g_companionState.m_mercId = g_companionState.m_petActorId = -1;
        ChatTest::TearDown();
    }

    // ActorMenuHost
    bool FindActor(int id, MenuActor* out) override {
        // An unknown id returns false and leaves `*out` untouched.
        auto it = actors.find(id);
        if (it == actors.end())
            return false;
        *out = it->second;
        return true;
    }
    CNameCaches& Names() override { return names; }
    intptr_t SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) override {
        modeMsgs.push_back({message, a, b, c});
        return 0;
    }
    void RunChatCommand(int code, const std::string& arg) override { chatCommands.emplace_back(code, arg); }
    bool IsBattleWorld() const override { return battle; }
    bool IsMailComposeOpen() const override { return mailOpen; }
    void CompanionStandBy(bool mercenary) override { standBys.push_back(mercenary); }

    // Adds or reuses an actor and returns a reference for further changes, which stays valid as
    // other actors are added because std::map does not move its nodes. An empty name leaves both
    // name caches without an entry.
    MenuActor& Character(int id, const std::string& name) {
        MenuActor& a = actors[id];
        a.isPlayerCharacter = true;
        // Keeps the character id apart from the actor id: 2000002 % 1000 is 2, which gives 150002,
        // the number the C-Code entry shows.
        a.charId = 150000 + static_cast<uint32_t>(id % 1000);
        if (!name.empty()) {
            names.m_actorNames[id] = name;
            names.m_nameRecords[static_cast<uint32_t>(id)].name = name;
        }
        return a;
    }
    // The record is emptied first, so an empty list afterwards means that this click built no
    // menu.
    void Open(int id, int job = 0, int kind = 0) {
        lines.clear();
        const MenuPick pick{id, job, kind};
        menu.OpenActorMenu(&pick, 0);
    }

    CNameCaches names;
    std::map<int, MenuActor> actors;
    std::vector<std::pair<int, std::string>> chatCommands;
    bool battle = false, mailOpen = false;
    std::vector<bool> standBys;
    std::vector<std::string> lines;
    // Declared last, so the fields its host answers from are constructed before it and destroyed
    // after it.
    CActorMenu menu{*this};
};

// Each row spoils one condition of an otherwise valid click, so an empty record can be put down to
// that condition.
TEST_F(Menu, NothingOpensUnlessTheRightClickWasPlain) {
    Character(2000002, "Mira");
    const struct {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"own character", [] {}},
        {"left button held", [] { g_mouse.m_button[0] = 2; }},
        {"right button not released", [] { g_mouse.m_button[1] = 1; }},
        {"storage open", [] { g_windowMgr.MakeWindow(33); }},
        {"mouse moved", [this] { menu.m_rightPressX = 299; }},
        {"replay playing", [] { g_replayPlaying = 1; }},
    };
    for (const auto& c : cases) {
        c.arrange();
        // The first row clicks the own id, 2000001; the others click Mira, whose menu would open
        // if nothing were spoiled.
        Open(std::string(c.what) == "own character" ? 2000001 : 2000002);
        EXPECT_TRUE(lines.empty()) << c.what;
        EXPECT_EQ(g_windowMgr.GetWindow(18), nullptr) << c.what;
        // Puts every condition back whichever row ran, since a leftover would make the next row
        // pass for the wrong reason.
        g_replayPlaying = 0;
        g_mouse.m_button[0] = 0;
        g_mouse.m_button[1] = 3;
        menu.m_rightPressX = 300;
        g_windowMgr.DeleteWindow(33);
    }
    // Shift or Alt held.
    plat::SetHeadless(true);
    plat::WindowDesc d;
    d.proc = [](plat::Window*, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; };
    for (int key : {plat::VK_SHIFT, plat::VK_MENU}) {
        auto window = plat::Window::Create(d);
        // The injected key press goes through the window's message queue, so the queue is drained
        // before the click is tried.
        window->InjectKey(key, true);
        plat::Message m;
        while (window->PeekMessage(m))
            window->Dispatch(m);
        Open(2000002);
        EXPECT_TRUE(lines.empty()) << key;
        // Without this Shift would still count as held during the Alt round, and Alt during the
        // final click.
        plat::ResetKeyStates();
    }
    // The counter-check: the same click opens a menu once everything is restored, so the empty
    // results above came from the conditions.
    Open(2000002);
    EXPECT_FALSE(lines.empty());
}

TEST_F(Menu, CompanionMenus) {
    g_companionState.m_homunId = 7001;
    g_companionState.m_mercId = 7002;
    g_companionState.m_petActorId = 7003;
    // Default actors are not player characters; the menus below come from matching the clicked id
    // with the companion ids set above.
    actors[7001] = {};
    actors[7002] = {};
    actors[7003].objectType = 7;
    Open(7001, 6001, 4);
    EXPECT_EQ(lines, (std::vector<std::string>{"m1112", "m1113", "m1114", "END"}));
    EXPECT_EQ(menu.m_menuCommands, (std::vector<int>{37, 38, 39}));
    // The mercenary has no m1113 entry, the one that feeds the homunculus, and uses codes of its
    // own: 40 and 41 stand where the homunculus has 37 and 39.
    Open(7002, 6017, 4);
    EXPECT_EQ(lines, (std::vector<std::string>{"m1112", "m1114", "END"}));
    EXPECT_EQ(menu.m_menuCommands, (std::vector<int>{40, 41}));
    Open(7003, 1002, 3);
    // The codes follow the order of the entries, not their numeric order, so the position in this
    // list is what RunMenuCommand relies on.
    EXPECT_EQ(menu.m_menuCommands, (std::vector<int>{33, 29, 30, 32, 31}));
    EXPECT_EQ(menu.m_menuTargetId, 7003u);
    // 7004 is neither one of the three companion ids nor a known actor, so the click builds
    // nothing.
    Open(7004, 1002, 0);
    EXPECT_TRUE(lines.empty()) << "another's monster";
}

TEST_F(Menu, ACharacterMenuWithItsSeparators) {
    Character(2000002, "Mira");
    Open(2000002);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"m1360", "m391", "---", "m360", "m358", "m2808", "---", "m315", "---",
                                        "[C-Code] : " + CGameStateHelpers::FormatIdCode(150002), "END"}));
    // Separators add no code: the seven text entries give seven codes, so m360, third among the
    // texts but fourth in the record, has code 20 at index 2.
    EXPECT_EQ(menu.m_menuCommands, (std::vector<int>{42, 4, 20, 10, 58, 12, 57}));
    // The sixth text entry is the sixth code, whatever separators stand before it.
    menu.RunMenuCommand(5);
    // Index 5 is code 12. The host merely records chat command 18, so the block found in the
    // manager on the next line was made by the menu itself.
    EXPECT_EQ(chatCommands, (std::vector<std::pair<int, std::string>>{{18, "Mira"}}));
    EXPECT_TRUE(CWhisperBlockMgr::GetInstance()->IsBlocked("Mira"));
    // The menu is rebuilt because the choice between 12 and 13 is made while it opens; the entry
    // keeps its place at index 5.
    Open(2000002);
    EXPECT_EQ(menu.m_menuCommands[5], 13) << "a blocked name is offered the unblock";
}

TEST_F(Menu, NamesInTheEntries) {
    // 2000001 is the player's own account id, so this makes the player an administrator, not the
    // clicked character.
    g_adminAids = {2000001};
    // An administrator gets a menu for a character whose name is not known.
    actors[2000005].isPlayerCharacter = true;
    Open(2000005);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(menu.m_menuCommands.front(), 28);
    // With no cached name the entry is still written, and the text simply ends after the last
    // colon.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Aldric : 2000005 (GID) : "), lines.end());
    // A masked name on a battle map.
    Character(2000002, "Mira").isNameMasked = 1;
    battle = true;
    Open(2000002);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Aldric : 2000002 (GID) : ??????"), lines.end());
    battle = false;
    Open(2000002);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Aldric : 2000002 (GID) : Mira"), lines.end());
}

TEST_F(Menu, WhatEachCodeDoes) {
    Character(2000002, "Mira");
    // Each row lists what a code must send and nothing more, so codes 44 and 99 expect silence.
    // Codes 30 to 32 pass 2, 3 and 4 with message 150 instead of the target; the value 1 belongs
    // to code 29, which asks in a box first.
    const struct {
        int code;
        std::vector<ModeMsg> modeMsgs;
        std::vector<Bytes> packets;
    } cases[] = {
        {4, {{49, 2000002, 0, 0}}, {}},
        {22, {{115, 2000002, 0, 0}}, {}},
        {25, {{119, 2000002, 0, 0}}, {}},
        {26, {{125, 2000002, 0, 0}}, {}},
        {28, {{14, 2000002, 0, 0}}, {}},
        {30, {{150, 2, 0, 0}}, {}},
        {31, {{150, 3, 0, 0}}, {}},
        {32, {{150, 4, 0, 0}}, {}},
        {36, {{180, 2000002, 0, 0}}, {}},
        {42, {}, {Wire().U16(0x02D6).U32(2000002).bytes}},
        {44, {}, {}},
        {65, {}, {Wire().U16(0x0AF9).U32(2000002).bytes}},
        {99, {}, {}},
    };
    for (const auto& c : cases) {
        modeMsgs.clear();
        // Target and codes are set by hand, so a code can be run without building a menu that
        // would offer it.
        menu.m_menuTargetId = 2000002;
        menu.m_menuCommands = {c.code};
        menu.RunMenuCommand(0);
        // Stops the test on a wrong count, which keeps the indexing below in range.
        ASSERT_EQ(modeMsgs.size(), c.modeMsgs.size()) << c.code;
        for (size_t i = 0; i < c.modeMsgs.size(); ++i) {
            EXPECT_EQ(modeMsgs[i].msg, c.modeMsgs[i].msg) << c.code;
            EXPECT_EQ(modeMsgs[i].a, c.modeMsgs[i].a) << c.code;
        }
        EXPECT_EQ(TakeSent(), c.packets) << c.code;
    }
    // Past the end, and with the storage open, nothing.
    menu.m_menuCommands = {42};
    // Code 42 is used because it sends a packet in the table above, so silence means something.
    // Index 1 lies past the one-entry list; index 0 is valid but held back by the open storage,
    // window 33.
    menu.RunMenuCommand(1);
    g_windowMgr.MakeWindow(33);
    menu.RunMenuCommand(0);
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(Menu, WindowsTogglesAndTheClipboard) {
    Character(2000002, "Mira");
    menu.m_menuTargetId = 2000002;
    // An open window closes; a closed one is made (which the window's own conditions may refuse).
    for (const auto& [code, window] : std::vector<std::pair<int, int>>{{33, 88}, {37, 113}, {40, 125}}) {
        // The window is entered by hand in the manager's list and in its id map, so the command
        // finds it open whatever conditions the real window has. It is handed to the manager and
        // not deleted here.
        auto* open = new SpyWindow;
        open->Create(10, 10);
        g_windowMgr.AddWindow(open);
        g_windowMgr.m_idMap[window] = open;
        menu.m_menuCommands = {code};
        menu.RunMenuCommand(0);
        EXPECT_EQ(g_windowMgr.GetWindow(window), nullptr) << code;
        // Emptied so that the list afterwards holds just the id asked for by the second run. That
        // list is checked instead of the window, which need not come into being.
        g_windowMgr.m_recentWindowIds.clear();
        menu.RunMenuCommand(0);
        EXPECT_EQ(g_windowMgr.m_recentWindowIds, std::list<int>{window}) << code;
    }
    plat::SetHeadless(true);
    plat::SetClipboardText("before");
    menu.m_menuCommands = {57};
    menu.RunMenuCommand(0);
    // The code is made from the character id 150002, not from the actor id 2000002 that the menu
    // targets.
    EXPECT_EQ(plat::GetClipboardText(), CGameStateHelpers::FormatIdCode(150002));
    EXPECT_EQ(spy.m_chatLines.back(), "C-Code copied to clipboard");
    // Shows that code 57 looks the actor up again when it runs: the target was a player character
    // in the run before.
    actors[2000002].isPlayerCharacter = false;
    plat::SetClipboardText("before");
    menu.RunMenuCommand(0);
    EXPECT_EQ(plat::GetClipboardText(), "before") << "not a player character";

    // This menu is opened by name, with no actor behind it, so its commands work from m_menuName.
    menu.OpenWhisperMenu("Cora");
    EXPECT_EQ(menu.m_menuCommands, (std::vector<int>{11, 21}));
    EXPECT_EQ(menu.m_menuName, "Cora");
    // Its first entry tells the open whisper window of that partner, and no other.
    const WindowCreator whisperClass = FindWindowClass("UIWhisperWnd");
    // Swaps in a class that records its messages. The class table outlives the test, so the
    // creator found before is registered again at the end if there was one.
    RegisterWindowClass("UIWhisperWnd", [](int) -> UIWindow* { return new RecordingWindow<UIWindow>(); });
    // The manager's message 14 opens a whisper window for a partner.
    auto open = [](const char* name) {
        return g_windowMgr.SendMsg(14, reinterpret_cast<intptr_t>(name), reinterpret_cast<intptr_t>(""),
                                   reinterpret_cast<intptr_t>(""), 0);
    };
    ASSERT_EQ(open("Cora"), 1);
    ASSERT_EQ(open("Bryn"), 1);
    auto* cora = dynamic_cast<RecordingWindow<UIWindow>*>(g_windowMgr.m_whisperWnds.at("Cora"));
    auto* bryn = dynamic_cast<RecordingWindow<UIWindow>*>(g_windowMgr.m_whisperWnds.at("Bryn"));
    ASSERT_NE(cora, nullptr);
    ASSERT_NE(bryn, nullptr);
    // Opening the windows may already have sent them messages, so both records start empty before
    // the command.
    cora->m_msgs.clear();
    bryn->m_msgs.clear();
    // Index 0 is code 11 from the menu opened for Cora; it reaches her window as message 48.
    menu.RunMenuCommand(0);
    EXPECT_EQ(cora->MsgIds(), std::vector<int>{48});
    EXPECT_TRUE(bryn->m_msgs.empty());
    if (whisperClass)
        RegisterWindowClass("UIWhisperWnd", whisperClass);
}

TEST_F(Menu, ChatBanBoxesOpenForTheirListsAndSendTheTypedAmount) {
    Character(2000002, "Mira");
    ModeSpy mode;
    // The boxes answer to the mode held by the mode manager, not to the menu's host, so the spy
    // has to stand there.
    g_modeMgr.m_mode = &mode;
    // Each code has its own list: 23 needs the account in the yellow list, 24 in the administrator
    // list. Standing in the other list opens no box.
    const struct {
        int code;
        bool yellow, admin;
        int modeMessage; // 0: no box
    } cases[] = {
        {23, true, false, 151},
        {23, false, true, 0},
        {24, false, true, 152},
        {24, true, false, 0},
    };
    for (const auto& c : cases) {
        g_yellowAids = c.yellow ? std::vector<uint32_t>{2000001} : std::vector<uint32_t>{};
        g_adminAids = c.admin ? std::vector<uint32_t>{2000001} : std::vector<uint32_t>{};
        mode.got.clear();
        menu.m_menuTargetId = 2000002;
        menu.m_menuCommands = {c.code};
        menu.RunMenuCommand(0);
        UICntWnd* box = Newest<UICntWnd>();
        if (c.modeMessage == 0) {
            EXPECT_EQ(box, nullptr) << c.code;
            continue;
        }
        ASSERT_NE(box, nullptr) << c.code;
        EXPECT_EQ(box->m_w, 182);
        EXPECT_EQ(box->m_h, 46);
        // Message 6 with the OK result acts as the button. Nothing was typed, so the box sends its
        // standing amount of 1, for example {151, 1}.
        box->SendMsg(nullptr, 6, MB_RESULT_OK, 0, 0, 0);
        EXPECT_EQ(mode.got, (std::vector<std::pair<int, intptr_t>>{{c.modeMessage, 1}})) << c.code;
        // Lets the manager clear away the answered box before the next row searches for one.
        g_windowMgr.ProcessInput();
    }
}

TEST_F(Menu, FeedingBoxesAskFirstAndTheirOkFeeds) {
    Character(2000002, "Mira");
    ModeSpy mode;
    g_modeMgr.m_mode = &mode;
    // An open mail stops code 29 but not code 38, which still asks and sends 185.
    const struct {
        int code;
        bool mailOpen;
        int fed; // the mode message OK sends, 0: no box
    } cases[] = {{29, false, 150}, {29, true, 0}, {38, false, 185}, {38, true, 185}};
    for (const auto& c : cases) {
        mailOpen = c.mailOpen;
        mode.got.clear();
        spy.m_chatLines.clear();
        menu.m_menuCommands = {c.code};
        menu.RunMenuCommand(0);
        UINormalMB* box = Newest<UINormalMB>();
        if (c.fed == 0) {
            // A refusal shows up twice: no box stands, and the player is told why in a chat line.
            EXPECT_EQ(box, nullptr) << c.code;
            EXPECT_EQ(spy.m_chatLines, std::vector<std::string>{"m2985"}) << "feed the pet after the mail";
            continue;
        }
        ASSERT_NE(box, nullptr) << c.code;
        EXPECT_EQ(box->m_text, "m601");
        EXPECT_TRUE(mode.got.empty()) << "nothing before the answer";
        box->SendMsg(nullptr, 6, MB_RESULT_NO, 0, 0, 0);
        EXPECT_TRUE(mode.got.empty()) << "Cancel feeds nothing";
        g_windowMgr.ProcessInput();
        // The refused box is finished, so the command is run again to get a fresh one for the OK
        // path.
        menu.RunMenuCommand(0);
        Newest<UINormalMB>()->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter means OK
        EXPECT_EQ(mode.got, (std::vector<std::pair<int, intptr_t>>{{c.fed, 1}})) << c.code;
        g_windowMgr.ProcessInput();
    }
}

TEST_F(Menu, StandByIdentityAndTheWhisperBlockOfTheTarget) {
    Character(2000002, "Mira");
    menu.m_menuTargetId = 2000002;
    // The host gets one flag for both companions: 39 passes false for the homunculus, 41 passes
    // true for the mercenary.
    for (int code : {39, 41}) {
        menu.m_menuCommands = {code};
        menu.RunMenuCommand(0);
    }
    EXPECT_EQ(standBys, (std::vector<bool>{false, true}));

    g_loginState.m_strWorldName = "Eastreach";
    auto* edit = new UIEditCtrl;
    edit->Create(100, 20);
    g_windowMgr.AddWindow(edit);
    // Code 34 writes into the focused edit field, so the field needs the focus before the command
    // runs.
    g_windowMgr.SetFocus(edit);
    menu.m_menuCommands = {34};
    menu.RunMenuCommand(0);
    EXPECT_STREQ(edit->GetText(), "Eastreach : 2000002 (GID)");

    menu.m_menuCommands = {12};
    menu.RunMenuCommand(0);
    // Besides the name list checked earlier, the block is kept by actor id, and code 13 has to
    // clear that as well.
    EXPECT_EQ(g_partyState.m_whisperBlockIds, std::list<int>{2000002});
    EXPECT_TRUE(g_chatState.IsBlockedId(2000002)) << "the packet handlers' test knows the blocked character";
    menu.m_menuCommands = {13};
    menu.RunMenuCommand(0);
    EXPECT_TRUE(g_partyState.m_whisperBlockIds.empty());
    EXPECT_FALSE(g_chatState.IsBlockedId(2000002));
}

TEST_F(Menu, TheOneToOneWindowNamesTheRelation) {
    Character(2000002, "Mira").job = 7;
    struct Opened {
        std::string name, relation;
        bool hasRelation;
    };
    std::vector<Opened> opened;
    // Catches message 14, which opens the window. The texts are copied because they arrive as bare
    // pointers, and `b != 0` keeps a missing relation apart from an empty one.
    spy.m_sendMsgAnswer = [&](int msg, intptr_t a, intptr_t b) -> intptr_t {
        if (msg == 14)
            opened.push_back(
                {reinterpret_cast<const char*>(a), b ? reinterpret_cast<const char*>(b) : "", b != 0});
        return 0;
    };
    const struct {
        const char* what;
        bool isFriend, inGuild;
        const char* relation; // null: none
    } cases[] = {
        {"a friend", true, true, "m102"},
        {"a guild member", false, true, "GuildMember"},
        {"a stranger", false, false, nullptr},
    };
    // The first row is friend and guild member at once and expects m102, so friendship goes before
    // the guild.
    for (const auto& c : cases) {
        opened.clear();
        g_partyState.m_friendList.clear();
        if (c.isFriend) {
            g_partyState.m_friendList.push_back({});
            g_partyState.m_friendList.back().m_strName = "Mira";
        }
        g_guildInfo = CGuildInfo();
        if (c.inGuild) {
            CGuildMemberInfo member;
            // A guild member is recognised by account id, while the friend above is recognised by
            // name.
            member.m_accountId = 2000002;
            g_guildInfo.AddMember(member);
        }
        menu.m_menuTargetId = 2000002;
        menu.m_menuCommands = {20};
        menu.RunMenuCommand(0);
        // Exactly one window must have been asked for; this also guards the access to opened[0].
        ASSERT_EQ(opened.size(), 1u) << c.what;
        EXPECT_EQ(opened[0].name, "Mira") << c.what;
        EXPECT_EQ(opened[0].hasRelation, c.relation != nullptr) << c.what;
        if (c.relation) {
            EXPECT_EQ(opened[0].relation, c.relation) << c.what;
        }
    }
    g_guildInfo = CGuildInfo();
    g_partyState.m_friendList.clear();
}

} // namespace
