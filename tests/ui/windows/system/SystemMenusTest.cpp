// The loading screen's picture order, the quit and restart menus' answers, the chat-room set-up
// and password windows, the command list and the small prompts, each made by id.
#include "SystemWndFixture.h"

#include "ImageFiles.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/WordFilter.h"
#include "mode/game/chat/CmdSwitches.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateData.h"
#include "state/GameStateLogin.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/system/ChatRoomWnds.h"
#include "ui/windows/system/SmallPromptWnds.h"
#include "ui/windows/system/SystemMenus.h"
#include "ui/windows/system/UICommandListWnd.h"

namespace {

// Checks the system windows through the global window manager: a test makes a window by its
// numeric id, feeds it messages through SendMsg, and then reads the window's fields, the windows
// still open and what a SystemMode has recorded. Message 6 with a control's id stands for a press
// of that control, and the tests build on it throughout. The mode is created before the windows
// whose messages it has to catch. The loading list, the word filter, the switch list and the
// script hook are global, so the tests that fill them put them back at their end, and loops over
// cases remove their windows before the next case.
std::string Ui(const std::string& name) { return plat::codepage::K("유저인터페이스\\") + name; }

// With random order off, the list runs through once, then the default picture fills one turn
// before the list starts again. For three pictures the turns are 00, 01, 02, the default 00, and
// list entry 00, which is why 00 is expected twice in a row. An empty list gives the default
// picture whichever way the switch stands.
TEST_F(SystemWndTest, LoadingPicturesRunInTurnOrAtRandom) {
    const std::vector<std::string> list = {Ui("loading00.jpg"), Ui("loading01.jpg"), Ui("loading02.jpg")};
    const std::string first = Ui("loading00.jpg");
    const struct {
        std::vector<std::string> screens;
        int randomOff;
        std::vector<std::string> shown;
    } cases[] = {
        {list, 1, {list[0], list[1], list[2], first, list[0]}},
        {{}, 0, {first, first, first}},
        {{}, 1, {first, first}},
    };
    for (const auto& c : cases) {
        g_loadingScreens = c.screens;
        g_cmdSwitches.randomLoadingOff = c.randomOff;
        // The position is static and outlives the windows, so without this reset a case would
        // start where the previous one stopped.
        UILoadingWnd::s_listPosition = 0;
        std::vector<std::string> shown;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            auto* w = dynamic_cast<UILoadingWnd*>(g_windowMgr.MakeWindow(7));
            ASSERT_NE(w, nullptr);
            shown.push_back(w->m_picture);
            // The window has to go before the next round, because the picture is chosen for a
            // newly made window.
            g_windowMgr.DeleteWindow(7);
            g_windowMgr.ProcessInput();
        }
        EXPECT_EQ(shown, c.shown);
    }
    // In random order every pick is one of the list.
    g_loadingScreens = list;
    // The switch names the off state, so 0 turns random order on. Only membership can be checked
    // here, as the order of the picks is not fixed.
    g_cmdSwitches.randomLoadingOff = 0;
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(std::find(list.begin(), list.end(), UILoadingWnd::ChooseLoadingPicture()), list.end());
    g_loadingScreens.clear();
    g_cmdSwitches.randomLoadingOff = 0;
}

TEST_F(SystemWndTest, MenuButtonsTellTheModeAndCloseTheirWindows) {
    const struct {
        int window, control;
        std::vector<std::pair<int, intptr_t>> messages;
        // An empty list here means that the pressed window itself must stay open.
        std::vector<int> closed;
    } cases[] = {
        {48, 197, {{25, 1}}, {48}}, {48, 198, {{88, 0}}, {48}},      {48, 162, {}, {48}},
        {19, 197, {{25, 0}}, {19}}, {19, 229, {{25, 1}}, {19, 269}}, {19, 228, {{88, 0}}, {19}},
        {19, 162, {}, {19}},        {20, 161, {{28, 0}}, {}},        {20, 162, {{2, 0}}, {}},
        {6, 162, {{10021, 0}}, {}},
    };
    for (const auto& c : cases) {
        SystemMode mode;
        // Window 269 is opened in every case so that control 229 of window 19 has a second window
        // to close. The other cases do not look at what becomes of it.
        g_windowMgr.MakeWindow(269);
        UIWindow* w = g_windowMgr.MakeWindow(c.window);
        ASSERT_NE(w, nullptr);
        w->SendMsg(nullptr, 6, c.control, 0, 0, 0);
        // The whole list is compared, so an extra message or a different order fails as well. That
        // works because each round has its own mode, which starts with nothing recorded.
        EXPECT_EQ(mode.m_messages, c.messages) << c.window << " / " << c.control;
        for (int id : c.closed)
            EXPECT_EQ(g_windowMgr.GetWindow(id), nullptr)
                << c.window << " / " << c.control << " closes " << id;
        if (c.closed.empty()) {
            EXPECT_NE(g_windowMgr.GetWindow(c.window), nullptr) << c.window << " stays";
        }
        // The windows go while this round's mode still exists, since the mode is destroyed at the
        // end of the loop body.
        g_windowMgr.RemoveAllWindows();
    }
}

TEST_F(SystemWndTest, TheWaitBoxCentresItsCancelAndTheNoticeSendsWhatMessage80Named) {
    SystemMode mode;
    UIWindow* wait = g_windowMgr.MakeWindow(6);
    ASSERT_NE(wait, nullptr);
    UIWindow* cancel = nullptr;
    // The box is held as a plain UIWindow, so its cancel button is found by control id among the
    // children.
    for (UIWindow* child : wait->Children())
        if (child->m_id == 162)
            cancel = child;
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->m_x, (wait->m_w - cancel->m_w) / 2);
    EXPECT_EQ(cancel->m_y, 50);
    // Message 88 changes the layout: the button stays centred across the box, but its top moves
    // from the fixed 50 to a place that leaves five pixels below the button.
    wait->SendMsg(nullptr, 88, 0, 0, 0, 0);
    EXPECT_EQ(cancel->m_x, (wait->m_w - cancel->m_w) / 2);
    EXPECT_EQ(cancel->m_y, wait->m_h - cancel->m_h - 5);

    UIWindow* notice = g_windowMgr.MakeWindow(20);
    ASSERT_NE(notice, nullptr);
    notice->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter presses OK
    // Message 80 replaces what OK will send. The press before it sent 28, and the press after it
    // sends 10018, so both appear in the record in that order.
    notice->SendMsg(nullptr, 80, 10018, 0, 0, 0);
    notice->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_EQ(mode.m_messages, (std::vector<std::pair<int, intptr_t>>{{28, 0}, {10018, 0}}));
    EXPECT_NE(g_windowMgr.GetWindow(20), nullptr) << "the notice stays until its opener closes it";

    // The list prompt goes on either of its buttons.
    for (int control : {161, 162}) {
        UIWindow* list = g_windowMgr.MakeWindow(9);
        ASSERT_NE(list, nullptr);
        list->SendMsg(nullptr, 6, control, 0, 0, 0);
        g_windowMgr.ProcessInput();
        EXPECT_EQ(g_windowMgr.GetWindow(9), nullptr) << control;
    }
}

// The first case breaks two rules at once, an empty title and an empty password on a private room,
// and expects only 13, so the title is checked before the password. The password matters for a
// private room alone: none gives 15, three characters give 16 and four pass. The title with bytes
// above ASCII is refused under service type 1 and accepted under 0.
TEST_F(SystemWndTest, ChatRoomChecksComeInTheirOrder) {
    const struct {
        int service;
        const char* title;
        int visibility;
        const char* password;
        int refusal; // 0: sent
    } cases[] = {
        {0, "", 1, "", 13},       {0, "fool", 0, "", 14},         {1, "\xB0\xA1 room", 0, "", 190},
        {0, "Velmor", 1, "", 15}, {0, "Velmor", 1, "abc", 16},    {0, "Velmor", 1, "abcd", 0},
        {0, "Velmor", 0, "", 0},  {0, "\xB0\xA1 room", 0, "", 0},
    };
    m_folder.Write("data/manner.txt", "fool\r\n");
    for (const auto& c : cases) {
        g_serviceType = c.service;
        // The filter is emptied and loaded again after the service type is set, so each case works
        // with the single word "fool" and nothing left from the case before.
        g_wordFilter.Clear();
        ASSERT_TRUE(g_wordFilter.Load("manner.txt"));
        SystemMode mode;
        mode.m_answer = 161;
        auto* w = dynamic_cast<UIChatRoomMakeWnd*>(g_windowMgr.MakeWindow(27));
        ASSERT_NE(w, nullptr);
        w->m_titleEdit->SetText(c.title);
        w->m_passwordEdit->SetText(c.password);
        // Both visibility buttons send the same control id, so the sender pointer is what tells
        // the window which one was pressed.
        w->SendMsg(w->m_visibilityButtons[c.visibility], 6, kCtlRadio, 0, 0, 0);
        w->SendMsg(nullptr, 6, 161, 0, 0, 0);
        SCOPED_TRACE(c.title);
        if (c.refusal) {
            ASSERT_EQ(mode.m_boxes.size(), 1u);
            // The recorded box text has further parts after a '|', and the fixture's message table
            // names its own ids, so the part before it reads "m13" for refusal 13.
            EXPECT_EQ(mode.m_boxes[0].substr(0, mode.m_boxes[0].find('|')), "m" + std::to_string(c.refusal));
            EXPECT_TRUE(mode.rooms.empty());
            EXPECT_NE(g_windowMgr.GetWindow(27), nullptr) << "the window stays";
        } else {
            EXPECT_TRUE(mode.m_boxes.empty());
            ASSERT_EQ(mode.rooms.size(), 1u);
            EXPECT_EQ(mode.rooms[0].title, c.title);
            // The flag is the reverse of the button's index: button 0, public, gives 1 and button
            // 1 gives 0.
            EXPECT_EQ(mode.rooms[0].values[0], c.visibility == 0 ? 1 : 0) << "public flag";
            EXPECT_EQ(mode.rooms[0].values[2], 20) << "the size without touching the list";
            EXPECT_EQ(mode.rooms[0].values[3], -1);
            EXPECT_EQ(g_windowMgr.GetWindow(27), nullptr);
        }
        g_windowMgr.RemoveAllWindows();
    }
    g_wordFilter.Clear();
}

// The list is 16 pixels high per entry and stops growing at three entries, so two entries give 32,
// while three and six both give 48.
TEST_F(SystemWndTest, ChoiceListsAreSizedByTheirEntriesAndTheThirdSizeSendsFive) {
    const struct {
        size_t entries;
        int height;
    } cases[] = {{1, 16}, {2, 32}, {3, 48}, {6, 48}};
    for (const auto& c : cases) {
        auto* w = dynamic_cast<UIChatRoomMakeWnd*>(g_windowMgr.MakeWindow(27));
        ASSERT_NE(w, nullptr);
        // The texts and the types are parallel lists, so both are resized to the same length.
        w->m_typeTexts.resize(c.entries, "room");
        w->m_types.resize(c.entries, 0);
        w->SendMsg(nullptr, 6, UIChatRoomMakeWnd::kCtlTypeList, 0, 0, 0);
        UIWindow* list = g_windowMgr.GetWindow(26);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->m_w, 74);
        EXPECT_EQ(list->m_h, c.height) << c.entries << " entries";
        EXPECT_EQ(list->m_x, w->m_x + 44 + 137 + 1);
        EXPECT_EQ(list->m_y, w->m_y + 64);
        g_windowMgr.RemoveAllWindows();
    }
    SystemMode mode;
    auto* w = dynamic_cast<UIChatRoomMakeWnd*>(g_windowMgr.MakeWindow(27));
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, UIChatRoomMakeWnd::kCtlSizeList, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(26)->m_h, 48) << "six sizes, three shown";
    // Message 39 hands the chosen index back to the window that opened the list. Index 2 is the
    // third size, 5, which must reach both the text shown and the room record sent on OK.
    w->SendMsg(nullptr, 39, 2, 0, 0, 0);
    EXPECT_EQ(w->m_sizeText->m_fullText, "5 m131");
    w->m_titleEdit->SetText("Eastreach");
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    ASSERT_EQ(mode.rooms.size(), 1u);
    EXPECT_EQ(mode.rooms[0].values[2], 5);
}

TEST_F(SystemWndTest, TheChangeWindowTakesTheRoomAndThePasswordWindowJoinsIt) {
    SystemMode mode;
    auto* change = dynamic_cast<UIChatRoomChangeWnd*>(g_windowMgr.MakeWindow(30));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->m_title, "m126");
    ModeChatRoomInfo room;
    room.title = "Velmor talk";
    room.password = "gate";
    // 0 marks the room as private, which the window turns into visibility button 1.
    room.values[0] = 0;
    room.values[2] = 5;
    // The record is passed by address as an integer, so the room must exist for the length of the
    // call.
    change->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&room), 0, 0, 0);
    EXPECT_EQ(change->m_visibility, 1);
    EXPECT_EQ(change->m_sizeText->m_fullText, "20 m131") << "the last size's text";
    change->SendMsg(nullptr, 6, 161, 0, 0, 0);
    ASSERT_EQ(mode.rooms.size(), 1u);
    EXPECT_EQ(mode.rooms[0].values[2], 5) << "the room's size, not the text's";
    EXPECT_EQ(mode.rooms[0].password, "gate");
    EXPECT_EQ(mode.m_messages.back().first, 44);

    auto* password = dynamic_cast<UIPasswordWnd*>(g_windowMgr.MakeWindow(29));
    ASSERT_NE(password, nullptr);
    // Message 47 gives the window the room's number, which it keeps until OK and then sends as the
    // first argument of message 45.
    password->SendMsg(nullptr, 47, 4711, 0, 0, 0);
    password->m_countEdit->SetText("gate");
    password->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_EQ(mode.m_messages.back(), (std::pair<int, intptr_t>{45, 4711}));
    // m_messages holds only a message and its first argument. The password travels as the second,
    // so SystemMode copies it into texts.
    EXPECT_EQ(mode.texts.back(), "gate");
    EXPECT_EQ(g_windowMgr.GetWindow(29), nullptr);
}

// An entry is shown only if both its account matches the one given in message 34 and its giver is
// the current character. The second and third cases each break one of the two conditions.
TEST_F(SystemWndTest, ChatBansGivenByOtherCharactersStayHidden) {
    g_characterState.m_charName = "Aldric";
    auto* w = dynamic_cast<UIProhibitListWnd*>(g_windowMgr.MakeWindow(103));
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 34, 2000001, 0, 0, 0);
    // The log keeps the name of the character that gave each ban.
    const struct {
        int account;
        const char* giver;
        bool shown;
    } cases[] = {{2000001, "Aldric", true}, {2000001, "Bryn", false}, {2000002, "Aldric", false}};
    for (const auto& c : cases) {
        ProhibitionLogEntry e;
        e.targetId = c.account;
        e.ownName = c.giver;
        EXPECT_EQ(w->Shows(e), c.shown) << c.account << " by " << c.giver;
    }
}

// Twenty entries in two columns make ten rows, of which (200 - 38) / 20 = 8 fit, so the first row
// can be 2 at most. Message 7 returns the rows really moved: 1 moves by 1, 50 moves by the one row
// left, and a further 1 returns 0.
TEST_F(SystemWndTest, TheCommandListScrollsByRowsAndRunsAClickedCommand) {
    CmdOnOffList().clear();
    // The entries keep pointers to these values in a global list, so the values are static rather
    // than locals that end with the test.
    static int values[20] = {};
    for (int i = 0; i < 20; ++i)
        CmdOnOffList().push_back({"/switch" + std::to_string(i), 100 + i, &values[i]});
    SystemMode mode;
    auto* w = dynamic_cast<UICommandListWnd*>(g_windowMgr.MakeWindow(112));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_visibleRows, (200 - 38) / 20);
    EXPECT_EQ(w->m_scrollable, 1);
    EXPECT_EQ(w->SendMsg(nullptr, 7, 1, 0, 0, 0), 1);
    EXPECT_EQ(w->SendMsg(nullptr, 7, 50, 0, 0, 0), 10 - 8 - 1) << "clamped to the rows there are";
    EXPECT_EQ(w->SendMsg(nullptr, 7, 1, 0, 0, 0), 0) << "a scroll that does not move";
    w->SendMsg(nullptr, 7, -10, 0, 0, 0);
    // The right half of row 0 is the second entry of the first row.
    EXPECT_EQ(w->EntryAt(w->m_w - 20, 25), 1);
    EXPECT_EQ(w->EntryAt(10, 10), -1) << "the title strip";
    w->OnLBtnDown(w->m_w - 20, 25);
    ASSERT_FALSE(mode.m_messages.empty());
    // Entry 1 was given the code 100 + 1, and a click sends that code with message 42, not the
    // entry's index.
    EXPECT_EQ(mode.m_messages.back(), (std::pair<int, intptr_t>{42, 101}));

    // Five entries in eight rows: nothing to scroll.
    CmdOnOffList().resize(5);
    // The list was shortened behind the window's back, so the window has to be told to work out
    // its scrolling again. Five entries fill three rows, fewer than the eight that fit.
    w->UpdateScrollBar();
    EXPECT_EQ(w->m_scrollable, 0);
    w->OnWheel(-120);
    EXPECT_EQ(w->m_firstRow, 0);
    CmdOnOffList().clear();
}

// The second tab lists the game state's command list as start-up fills it: a click runs the
// entry's own command code.
TEST_F(SystemWndTest, TheCommandListsSecondTabRunsTheGameStatesCommands) {
    g_chatState.InitClientCommands();
    SystemMode mode;
    auto* w = dynamic_cast<UICommandListWnd*>(g_windowMgr.MakeWindow(112));
    ASSERT_NE(w, nullptr);
    // Message 13 to the tab control selects a tab by index, here the second.
    w->m_tabs->SendMsg(w, 13, 1, 0, 0, 0);
    const struct {
        int x, y;
        intptr_t code;
    } clicks[] = {{40, 25, 152}, {w->m_w - 20, 25, 151}, {40, 45, 146}, {w->m_w - 20, 65, 22}};
    // Rows are 20 pixels high and filled left to right, so y 25, 45 and 65 lie in rows 0, 1 and 2.
    // The four clicks therefore reach entries 0, 1, 2 and 5.
    for (const auto& c : clicks) {
        w->OnLBtnDown(c.x, c.y);
        ASSERT_FALSE(mode.m_messages.empty());
        EXPECT_EQ(mode.m_messages.back(), (std::pair<int, intptr_t>{42, c.code})) << c.x << "," << c.y;
    }
    // The last row shown after scrolling to the end holds the last command alone.
    w->SendMsg(nullptr, 7, 50, 0, 0, 0);
    w->OnLBtnDown(40, 25 + 20 * (w->m_visibleRows - 1));
    EXPECT_EQ(mode.m_messages.back(), (std::pair<int, intptr_t>{42, 16}));
}

TEST_F(SystemWndTest, TheCommandListsBodyStartsUnderItsTitleBar) {
    // A skin whose title bar is 24 pixels high: the body must not paint over its lower rows.
    const imagefiles::Bytes bar = imagefiles::Bmp24(8, 24, std::vector<uint32_t>(8 * 24, 0x123456));
    m_folder.Write(std::string(mkclient::UiFolder()) + "basic_interface/titlebar_mid.bmp",
                   std::string(bar.begin(), bar.end()));
    auto* w = dynamic_cast<UICommandListWnd*>(g_windowMgr.MakeWindow(112));
    ASSERT_NE(w, nullptr);
    w->OnDraw();
    // The mask drops the top byte, which is not part of the colour.
    const auto pixel = [w](int x, int y) { return w->m_dc->GetPixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(pixel(150, 21), pixel(150, 5)) << "row 21 still belongs to the title bar";
    EXPECT_NE(pixel(150, 30), pixel(150, 5)) << "the body starts below it";
}

TEST_F(SystemWndTest, OnlyTheSwitchOfCommand108PassesItsValueToTheHelpScript) {
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    ASSERT_EQ(luaL_dostring(lua->GetState(), "function l_GetCmdHelpMsg(cmd, value)\n"
                                             "  return cmd .. ' ' .. value\n"
                                             "end\n"),
              0);
    g_dataState.m_luaScript = std::move(lua);
    const auto before = GetDataHooks().mainScript;
    // The hook looks the script up through g_dataState at each call. The old hook is restored
    // before the script is freed at the end, so the hook does not outlive the script it serves.
    GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
    static int values[3] = {1, 1, 0};
    // "/effect" is on and "/bgm" is off, yet both must pass -1, which shows that the -1 does not
    // depend on the switch's value.
    CmdOnOffList() = {{"/showname", 108, &values[0]}, {"/effect", 8, &values[1]}, {"/bgm", 3, &values[2]}};
    g_chatState.InitClientCommands();
    SystemMode mode;
    auto* w = dynamic_cast<UICommandListWnd*>(g_windowMgr.MakeWindow(112));
    ASSERT_NE(w, nullptr);
    const auto help = [&](int x, int y) -> std::string {
        w->OnMouseHover(x, y);
        // Without a balloon or any lines the helper returns a readable text, so a missing help
        // message fails the comparison instead of going through a null pointer.
        if (!mode.m_helpBalloon || mode.m_helpBalloon->m_lines.empty())
            return "(none)";
        std::string lines;
        for (const std::string& line : mode.m_helpBalloon->m_lines)
            lines += line;
        return lines;
    };
    const struct {
        int tab, x, y, value108;
        const char* shown;
    } cases[] = {
        {0, 40, 25, 1, "/showname 1"}, {0, 40, 25, 0, "/showname 0"}, {0, 160, 25, 0, "/effect -1"},
        {0, 40, 45, 0, "/bgm -1"},     {1, 40, 25, 1, "/taekwon -1"}, {1, 160, 25, 1, "/hi -1"},
    };
    for (const auto& c : cases) {
        // The entry points at this value, so changing it between hovers must change the help from
        // "/showname 1" to "/showname 0" without rebuilding the list or the window.
        values[0] = c.value108;
        w->m_tabs->SendMsg(w, 13, c.tab, 0, 0, 0);
        EXPECT_EQ(help(c.x, c.y), c.shown) << c.tab << " at " << c.x << "," << c.y;
        EXPECT_EQ(mode.m_cursorAction, 2);
    }
    CmdOnOffList().clear();
    GetDataHooks().mainScript = before;
    g_dataState.m_luaScript.reset();
}

TEST_F(SystemWndTest, TheAutomaticReplyAndTheGraffitiTextGoWhereTheyBelong) {
    SystemMode mode;
    // The reply is set before the window is made, because the edit takes its starting text from
    // the account. OK then writes the edited text back there.
    g_loginState.m_account.awayMessage = "away";
    auto* reply = dynamic_cast<UIAutoMessageWnd*>(g_windowMgr.MakeWindow(116));
    ASSERT_NE(reply, nullptr);
    EXPECT_STREQ(reply->m_edit->GetText(), "away");
    reply->m_edit->SetText("back at dusk");
    reply->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_EQ(g_loginState.m_account.awayMessage, "back at dusk");
    EXPECT_EQ(g_windowMgr.GetWindow(116), nullptr);

    auto* graffiti = dynamic_cast<UIGraffiStrboxWnd*>(g_windowMgr.MakeWindow(101));
    ASSERT_NE(graffiti, nullptr);
    // The request goes by address as four 32-bit integers. The window has to receive it before OK,
    // which then reports to the mode with message 131.
    const int32_t request[4] = {220, 96, 97, 1};
    graffiti->SendMsg(nullptr, 68, reinterpret_cast<intptr_t>(request), 0, 0, 0);
    graffiti->m_edit->SetText("Mira was here");
    graffiti->SendMsg(nullptr, 6, 161, 0, 0, 0);
    ASSERT_FALSE(mode.m_messages.empty());
    EXPECT_EQ(mode.m_messages.back().first, 131);
}

} // namespace
