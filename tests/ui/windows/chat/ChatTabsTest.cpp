// The chat tabs: sequences of tab operations against both lists, the strip, the boxes, the
// detached windows' indices and the option window; the layout file's bytes and its round trip
// through the start-up loader; the chat logs' names.
#include "ChatWndFixture.h"
#include "app/StringHelpers.h"

#include "data/lua/LuaScript.h"
#include "file/LineFile.h"
#include "platform/fs/Fs.h"
#include "state/GameStateData.h"
#include "state/GameStateOptions.h"
#include "state/ScriptFunctions.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/windows/chat/ChatLogs.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using Op = std::function<void(UINewChatWnd&)>;

// These commands act on the current tab and take no index, so a case that means another tab has to
// run Click first.
void OpNewTab(UINewChatWnd& w) { w.SendMsg(nullptr, 6, 351, 0, 0, 0); }
void OpCloseTab(UINewChatWnd& w) { w.SendMsg(nullptr, 6, 179, 0, 0, 0); }
void OpDetach(UINewChatWnd& w) { w.SendMsg(nullptr, 6, 335, 0, 0, 0); }
// The strip is passed as the sender, as when the player clicks it. The tab number is captured by
// value because the returned function runs later, from a case's list.
Op Click(int tab) {
    return [tab](UINewChatWnd& w) { w.SendMsg(w.m_tabCtrl, 22, tab, 0, 0, 0); };
}
// Command 334 goes to the detached window itself, not to the main one. The index must be one that
// is open: looking up another adds an empty entry to the map, and State would then find one window
// too many.
Op PutBack(int index) {
    return [index](UINewChatWnd&) {
        if (UIWindow* sub = g_windowMgr.m_subChatWnds[index])
            sub->SendMsg(nullptr, 6, 334, 0, 0, 0);
    };
}
// The same command 179 closes the current tab when sent to the main window, and the detached tab
// when sent to its own window.
Op CloseDetached(int index) {
    return [index](UINewChatWnd&) {
        if (UIWindow* sub = g_windowMgr.m_subChatWnds[index])
            sub->SendMsg(nullptr, 6, 179, 0, 0, 0);
    };
}

/// "attached names | detached names @ current tab", after checking that the strip, the boxes and
/// the detached windows agree with the lists.
std::string State(const UINewChatWnd& w) {
    const std::map<int, ChatTabInfo>& attached = chat::AttachedTabs();
    const std::map<int, ChatTabInfo>& detached = chat::DetachedTabs();
    std::string out;
    for (const auto& [key, tab] : attached) {
        // The comma test relies on the first key being 0. The key is also used as the strip's
        // index, and at() throws if a key lies past the names, so a gap in the attached keys
        // cannot go unnoticed.
        out += (key ? "," : "") + tab.name;
        EXPECT_EQ(w.m_tabCtrl->m_names.at(static_cast<size_t>(key)), tab.name);
    }
    EXPECT_EQ(w.m_tabCtrl->GetTabCount(), static_cast<int>(attached.size()));
    EXPECT_EQ(w.m_tabBoxes.size(), attached.size());
    out += "|";
    EXPECT_EQ(g_windowMgr.m_subChatWnds.size(), detached.size());
    int expected = 0;
    for (const auto& [key, tab] : detached) {
        // Detached keys must run 0, 1, 2 with no gap. This is what catches a close or a put-back
        // that fails to renumber the records behind it.
        EXPECT_EQ(key, expected++);
        out += (key ? "," : "") + tab.name;
        auto it = g_windowMgr.m_subChatWnds.find(key);
        if (it == g_windowMgr.m_subChatWnds.end())
            continue;
        auto* sub = dynamic_cast<UISubChatHisWnd*>(it->second);
        // State returns a string, and ASSERT works just in functions returning void. The check
        // therefore reports the failure and the test below keeps a null pointer from being used.
        EXPECT_NE(sub, nullptr);
        if (sub) {
            EXPECT_EQ(sub->m_index, key) << "a window's index is its record's key";
            EXPECT_EQ(sub->GetTabName(), tab.name);
        }
    }
    return out + "@" + std::to_string(w.GetCurTab());
}

TEST_F(ChatWndTest, TabOperationsKeepListsStripBoxesAndWindowsTogether) {
    struct Case {
        const char* what;
        std::vector<ChatTabInfo> attached, detached;
        // Run in order on the main window, after both lists are filled and the window is made. An
        // index in a later step refers to the numbering the earlier steps left.
        std::vector<Op> ops;
        // As an example, "B|Y,Z,A@0" comes about so: closing detached 0 drops X and moves Y and Z
        // to keys 0 and 1, then tearing off the current tab A gives it key 2, and B becomes
        // attached tab 0.
        std::string state;
    } cases[] = {
        {"a new tab counts every tab for its name",
         {Tab("A"), Tab("B")},
         {Tab("D")},
         {OpNewTab},
         "A,B,NewTab_4|D@2"},
        {"closing the current tab 0 keeps tab 0 current",
         {Tab("A"), Tab("B"), Tab("C")},
         {},
         {OpCloseTab},
         "B,C|@0"},
        {"closing tab 3 of 4 makes tab 2 current",
         {Tab("A"), Tab("B"), Tab("C"), Tab("D")},
         {},
         {Click(3), OpCloseTab},
         "A,B,C|@2"},
        {"the last attached tab stays", {Tab("A")}, {}, {OpCloseTab, OpDetach}, "A|@0"},
        {"tearing off moves the record to the detached list",
         {Tab("A"), Tab("B"), Tab("C")},
         {},
         {Click(1), OpDetach},
         "A,C|B@0"},
        {"putting back the middle of three renumbers the rest",
         {Tab("A")},
         {Tab("X"), Tab("Y"), Tab("Z")},
         {PutBack(1)},
         "A,Y|X,Z@1"},
        {"closing detached 0 of three renumbers the others",
         {Tab("A")},
         {Tab("X"), Tab("Y"), Tab("Z")},
         {CloseDetached(0)},
         "A|Y,Z@0"},
        {"the next tear-off after a close opens the next index",
         {Tab("A"), Tab("B")},
         {Tab("X"), Tab("Y"), Tab("Z")},
         {CloseDetached(0), OpDetach},
         "B|Y,Z,A@0"},
        {"an eleventh tab is refused",
         {Tab("A"), Tab("B"), Tab("C"), Tab("D"), Tab("E")},
         {Tab("P"), Tab("Q"), Tab("R"), Tab("S"), Tab("T")},
         {OpNewTab},
         "A,B,C,D,E|P,Q,R,S,T@0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The windows go before the state is reset, since a main window writes its layout when it
        // is removed and should still find its tabs then.
        g_windowMgr.RemoveAllWindows();
        vel::test::ResetGameState();
        // Tearing off and putting back are refused while this is 0, so the cases need it on. The
        // lists are filled next, before MakeChat, because the window builds its boxes from them.
        g_optionState.m_bCanDragWnd = 1;
        for (const ChatTabInfo& t : c.attached)
            chat::AppendTab(true, t);
        for (const ChatTabInfo& t : c.detached)
            chat::AppendTab(false, t);
        UINewChatWnd* w = MakeChat();
        ASSERT_NE(w, nullptr);
        for (const Op& op : c.ops)
            op(*w);
        EXPECT_EQ(State(*w), c.state);
    }
    // The recorded boxes are not cleared between cases, so this covers the whole table: one box in
    // all, and refusing to close or tear off the last attached tab raises none.
    EXPECT_EQ(m_mode.boxes, std::vector<std::string>{"m1578"}) << "the eleventh tab's refusal";
    EXPECT_EQ(m_mode.titles, std::vector<std::string>{std::string(BoxTitle())});
}

TEST_F(ChatWndTest, TheDragLockRefusesTearingOffAndPuttingBack) {
    Attach({Tab("A"), Tab("B")});
    Detach({Tab("X")});
    g_optionState.m_bCanDragWnd = 0;
    UINewChatWnd* w = MakeChat();
    // The lock must turn away both directions. State then shows the two lists, the boxes and the
    // window indices just as they were set up.
    OpDetach(*w);
    PutBack(0)(*w);
    EXPECT_EQ(State(*w), "A,B|X@0");
}

TEST_F(ChatWndTest, TornOffLinesGoWithTheTabAndComeBack) {
    Attach({Tab("A", {1}), Tab("B", {1})});
    UINewChatWnd* w = MakeChat();
    // Both tabs take channel 1, so the line lands in both boxes. Tab B therefore has a line of its
    // own to carry along when it is torn off.
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>("Mira : first"), 0xFFFFFF, 1, 0);
    Click(1)(*w);
    OpDetach(*w);
    ASSERT_NE(Sub(0), nullptr);
    EXPECT_EQ(Lines(Sub(0)->m_historyBox), "Mira : first");
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>("Mira : second"), 0xFFFFFF, 1, 0);
    EXPECT_EQ(Lines(Sub(0)->m_historyBox), "Mira : first|Mira : second")
        << "the detached window takes its channels";
    PutBack(0)(*w);
    ASSERT_EQ(w->m_tabBoxes.size(), 2u);
    // The tab comes back as the last attached one and becomes current. It must bring the line it
    // left with and the one it received while detached, in that order.
    EXPECT_EQ(Lines(w->m_tabBoxes[1]), "Mira : first|Mira : second");
    EXPECT_EQ(State(*w), "A,B|@1");
}

TEST_F(ChatWndTest, TheOptionWindowFollowsTheTabsAndNeverWritesARecordItDidNotRead) {
    Attach({Tab("A", {0}), Tab("B", {2}), Tab("C")});
    UINewChatWnd* w = MakeChat();
    // Command 170 opens the option window on the current tab, or closes it if it is already open.
    w->SendMsg(nullptr, 6, 170, 0, 0, 0);
    auto* option = dynamic_cast<UIBattleMsgOptionWnd*>(g_windowMgr.GetWindow(132));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->m_tabIndex, 0);
    EXPECT_EQ(option->m_switches[0], 1);
    // The tests see a message as the letter m and its number, so the title is the tab name A
    // followed directly by m1777.
    EXPECT_EQ(option->m_title, "Am1777") << "the name, then message 1777";

    // Another tab shown: the window follows; the same button again closes it.
    Click(1)(*w);
    EXPECT_EQ(option->m_tabIndex, 1);
    EXPECT_EQ(option->m_switches[2], 1);
    w->SendMsg(nullptr, 6, 170, 0, 0, 0);
    // The window is looked up after ProcessInput has run, which is when a closed window has gone
    // from the manager. The old option pointer is dead from here on, hence the new lookup below.
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(132), nullptr);

    // Open on tab 1, then close tab 1: tab C takes key 1, and the window goes rather than show
    // or write C's switches as if they were B's.
    w->SendMsg(nullptr, 6, 170, 0, 0, 0);
    option = dynamic_cast<UIBattleMsgOptionWnd*>(g_windowMgr.GetWindow(132));
    ASSERT_NE(option, nullptr);
    OpCloseTab(*w);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(132), nullptr);
    // Tab C now sits under key 1, the key the option window was opened on. Its switches must equal
    // those of a newly built record, which shows that nothing of B's was written over them.
    EXPECT_EQ(chat::FindTab(true, 1)->options, Tab("C").options);
}

TEST_F(ChatWndTest, TheOptionButtonOpensTheOptionWindowAndItsCloseButtonClosesIt) {
    Attach({Tab("A", {0})});
    UINewChatWnd* w = MakeChat();
    // Goes through the button itself instead of sending command 170, so the link between the
    // button and the command is tested too.
    ClickChild(w->m_optionButton);
    auto* option = dynamic_cast<UIBattleMsgOptionWnd*>(g_windowMgr.GetWindow(132));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->m_tabIndex, 0);
    // The close button sits at the title bar's right end, 14 pixels in from the edge.
    ClickAt(option, option->m_w - 14 + 4, 3 + 4);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(132), nullptr);
}

TEST_F(ChatWndTest, OptionRowsFlipTheTabsSwitchesAndTheAllOnBoxFollows) {
    Attach({Tab("A", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})});
    UINewChatWnd* w = MakeChat();
    w->SendMsg(nullptr, 6, 170, 0, 0, 0);
    auto* option = dynamic_cast<UIBattleMsgOptionWnd*>(g_windowMgr.GetWindow(132));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->m_visibleRows, 8);
    // The scroll range is 23 - 8 = 15. With row 15 at the top, the last label, channel 21, is the
    // seventh row shown and one empty row follows it.
    EXPECT_EQ(option->m_scrollBar->m_range, 15) << "23 rows counted for 22 labels, 8 visible";
    // Rows begin at y 17, so 16 is the last line of the title strip.
    EXPECT_EQ(option->RowAt(10, 16), -1) << "the title strip is no row";
    EXPECT_EQ(option->m_allOn, 0);
    option->SendMsg(nullptr, 10, 0, 0, 0, 0);
    option->SendMsg(nullptr, 10, 0, 0, 0, 0);
    option->SendMsg(nullptr, 10, 0, 0, 0, 0);
    // The third page must not run past the range. With row 15 on top, a click at y 17 + 6 * 20 + 5
    // = 142 falls in shown row 6, which is channel 15 + 6 = 21.
    EXPECT_EQ(option->m_firstRow, 15) << "paged to the end";
    // The last row, channel 21, is the one switch still off.
    option->OnLBtnDown(40, 17 + 6 * 20 + 5);
    EXPECT_EQ(chat::FindTab(true, 0)->options[21], 1);
    EXPECT_EQ(option->m_allOn, 1);
    // A second press on the same row turns the switch off again, and the all-on box must drop with
    // it.
    option->OnLBtnDown(40, 17 + 6 * 20 + 5);
    EXPECT_EQ(chat::FindTab(true, 0)->options[21], 0);
    EXPECT_EQ(option->m_allOn, 0);
    // Command 190 with 1 turns on every switch of the tab's record, including channel 21, which
    // the last click left off.
    option->SendMsg(nullptr, 6, 190, 1, 0, 0);
    for (uint8_t s : chat::FindTab(true, 0)->options)
        EXPECT_EQ(s, 1);
}

TEST_F(ChatWndTest, RenamingChangesTheRecordOrIsRefusedWhenTooWide) {
    Attach({Tab("A"), Tab("B")});
    Detach({Tab("Loose")});
    UINewChatWnd* w = MakeChat();
    // The strip reports a rename of its tab 1.
    w->SendMsg(w->m_tabCtrl, 116, reinterpret_cast<intptr_t>("Scouts"), 1, 0, 0);
    // The text comes first in message 116 and the tab's number second. The sender decides what it
    // means: the same message from a tab box, below, leaves the name alone.
    EXPECT_EQ(chat::FindTab(true, 1)->name, "Scouts");
    // A box's notice clears the history area and renames nothing.
    w->SendMsg(w->m_tabBoxes[0], 116, reinterpret_cast<intptr_t>("Nobody"), 0, 0, 0);
    EXPECT_EQ(chat::FindTab(true, 0)->name, "A");

    // A detached window renames itself from its title: a double click, a name and Enter.
    UISubChatHisWnd* sub = Sub(0);
    ASSERT_NE(sub, nullptr);
    struct Case {
        std::string typed, name;
        // A running total, not a count per row: the empty name is dropped without a box, and the
        // 60 wide letters raise the first one.
        size_t boxes;
    } cases[] = {{"Far", "Far", 0}, {"", "Far", 0}, {std::string(60, 'W'), "Far", 1}};
    for (const Case& c : cases) {
        sub->OnLBtnDblClk(5, 5);
        EXPECT_EQ(g_windowMgr.GetFocus(), sub->m_renameEdit);
        sub->m_renameEdit->SetText(c.typed.c_str());
        // The edit is passed as the sender, so message 0 is taken as Enter in the title's edit. In
        // all three rows the edit must be parked afterwards, whether the name was taken or not.
        sub->SendMsg(sub->m_renameEdit, 0, 0, 0, 0, 0);
        EXPECT_EQ(sub->GetTabName(), c.name) << c.typed;
        EXPECT_EQ(chat::FindTab(false, 0)->name, c.name) << c.typed;
        EXPECT_EQ(sub->m_renameEdit->m_x, -100) << "parked again";
        EXPECT_EQ(m_mode.boxes.size(), c.boxes) << c.typed;
    }
    EXPECT_EQ(m_mode.boxes, std::vector<std::string>{"m1577"});
    EXPECT_EQ(m_mode.titles, std::vector<std::string>{std::string(BoxTitle())});
    // With the drag lock off a double click starts nothing.
    g_optionState.m_bCanDragWnd = 0;
    // The renames above moved the focus, so it is cleared first. A focus that is still null after
    // the double click then shows that no edit was opened.
    g_windowMgr.SetFocus(nullptr);
    sub->OnLBtnDblClk(5, 5);
    EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
}

// ---------------------------------------------------------------- the layout file

/// The block the layout file holds for one tab, written out from its table of lines.
std::string Block(int n, const std::string& state, const std::string& quotedName, int x, int y, int w, int h,
                  std::initializer_list<int> on) {
    // The name is passed with its quoting already on, because the two kinds of tab are quoted
    // differently: [[General]] for an attached one and "Party" for a detached one. The state is On
    // for attached and Off for detached.
    std::string b = "ChatSubWnd_" + std::to_string(n) + " = {\r\n\tXPos = " + std::to_string(x) +
                    ",\r\n\tYPos = " + std::to_string(y) + ",\r\n\tWidth = " + std::to_string(w) +
                    ",\r\n\tHeight = " + std::to_string(h) + ",\r\n\tTabState = \"" + state +
                    "\",\r\n\tTabName = " + quotedName + ",\r\n";
    // Options count from 1 while channels count from 0, so a tab with channels 0 and 2 must be
    // passed here as 1 and 3.
    for (int option = 1; option <= 22; ++option) {
        bool set = false;
        for (int o : on)
            set = set || o == option;
        b += "\toption" + std::to_string(option) + " = " + (set ? "1" : "0") + ",\r\n";
    }
    return b + "}\r\n\r\n";
}

TEST_F(ChatWndTest, TheLayoutFileWritesOneBlockPerTabAttachedFirst) {
    // The attached tab gets a place and size other than 0 on purpose: the file must show 0 for all
    // four, while the detached tab's numbers are written as they are.
    Attach({Tab("General", {0, 2}, 5, 6, 7, 8)});
    Detach({Tab("Party", {3}, 120, 140, 300, 95)});
    ASSERT_TRUE(chat::SaveLayoutFile());
    // Opened as binary so that the carriage returns reach the comparison. Text mode on Windows
    // would turn each pair into a single newline.
    std::ifstream in("SaveData/ChatWndInfo_U.lua", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "CanDragWnd = 1\r\n\r\n" + Block(1, "On", "[[General]]", 0, 0, 0, 0, {1, 3}) +
                               Block(2, "Off", "\"Party\"", 120, 140, 300, 95, {4}));
}

TEST_F(ChatWndTest, TheLayoutReadsBackThroughTheLoaderWhateverTheNames) {
    // The client folder's two chat scripts, and the start-up chain's functions.
    const std::string scripts = "data/LuaFiles514/Lua Files/ChatWndInfo/";
    m_folder.Write(scripts + "ChatWndInfo.lua", mkclient::DefaultChatLayoutScript());
    m_folder.Write(scripts + "ChatWndInfo_F.lua", mkclient::ChatLayoutFunctionsScript());
    InstallScriptFunctions();
    // The names attack both ways of quoting in a Lua file: closing brackets at the end or in the
    // middle, quotes, a backslash, a tab character and two-byte text.
    const std::vector<std::string> names = {"]]",      "a\"b",  "back\\slash", plat::codepage::K("한글 탭"),
                                            "[[x]]=]", "tail]", "tab\there",   "]=]"};
    // Both lists are needed, since attached and detached names are quoted in different ways.
    for (bool attached : {true, false}) {
        SCOPED_TRACE(attached ? "attached" : "detached");
        vel::test::ResetGameState();
        // Option i and height 95 + i differ from tab to tab, so two tabs that changed places would
        // be noticed.
        for (size_t i = 0; i < names.size(); ++i)
            chat::AppendTab(attached,
                            Tab(names[i], {static_cast<int>(i)}, 10, 20, 300, 95 + static_cast<int>(i)));
        // The default layout sets 1, as the last part of this test shows. Reading 0 back below
        // therefore means the saved file was the one used.
        g_optionState.m_bCanDragWnd = 0;
        // A copy, not a reference, because the reset below empties the list it is compared with.
        const std::map<int, ChatTabInfo> before = attached ? chat::AttachedTabs() : chat::DetachedTabs();
        ASSERT_TRUE(chat::SaveLayoutFile());

        vel::test::ResetGameState();
        // The script object is dropped along with the state, so what the loader finds comes from
        // the files and not from the earlier run.
        g_dataState.m_luaScript.reset();
        g_dataState.LoadLuaFiles();
        const std::map<int, ChatTabInfo>& after = attached ? chat::AttachedTabs() : chat::DetachedTabs();
        ASSERT_EQ(after.size(), before.size()) << "every tab came back: the saved file stood";
        for (const auto& [key, tab] : before) {
            EXPECT_EQ(after.at(key).name, tab.name);
            EXPECT_EQ(after.at(key).options, tab.options) << tab.name;
            // Attached tabs are written with a height of 0, so their height cannot come back from
            // the file.
            if (!attached) {
                EXPECT_EQ(after.at(key).height, tab.height) << tab.name;
            }
        }
        EXPECT_EQ(g_optionState.m_bCanDragWnd, 0);
    }

    // A saved file without the first block: the default layout's three tabs.
    m_folder.Write("SaveData/ChatWndInfo_U.lua",
                   "CanDragWnd = 0\r\nChatSubWnd_2 = { TabState = \"On\" }\r\n");
    vel::test::ResetGameState();
    g_dataState.m_luaScript.reset();
    g_dataState.LoadLuaFiles();
    EXPECT_EQ(Names(chat::AttachedTabs()), (std::vector<std::string>{"General", "Battle", "Party"}));
    // The file said 0. Getting 1 shows that a file without its first block is set aside whole and
    // not mixed with the default layout.
    EXPECT_EQ(g_optionState.m_bCanDragWnd, 1);
    g_dataState.m_luaScript.reset();
}

TEST_F(ChatWndTest, TheWindowSavesItsLayoutWhenItGoes) {
    Attach({Tab("General"), Tab("Battle"), Tab("Party")});
    UINewChatWnd* w = MakeChat();
    OpNewTab(*w);
    // Removing the window is what writes the file, so it must come before the read. The new tab is
    // the fourth in the list: it gives block 4 and the name NewTab_4, and there must be no block
    // 5.
    g_windowMgr.RemoveAllWindows();
    std::ifstream in("SaveData/ChatWndInfo_U.lua", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    EXPECT_NE(text.find("ChatSubWnd_4 = {"), std::string::npos);
    EXPECT_NE(text.find("TabName = [[NewTab_4]]"), std::string::npos);
    EXPECT_EQ(text.find("ChatSubWnd_5"), std::string::npos);
}

// ---------------------------------------------------------------- chat logs

TEST_F(ChatWndTest, ChatLogsTakeTheNextFreeNameAndStayInTheChatFolder) {
    Attach({Tab("General", {0, 1}), Tab("../x", {1}), Tab("", {1})});
    UINewChatWnd* w = MakeChat();
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>("Mira : hello"), 0xFFFFFF, 1, 0);
    // Message 6 to the manager writes the logs. The second round must not write over the first, so
    // its files end in _001.
    g_windowMgr.SendMsg(6, 0, 0, 0, 0);
    g_windowMgr.SendMsg(6, 0, 0, 0, 0);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("Chat"))
        files.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    // Three tabs and two rounds give four files, not six, because the tab with the empty name
    // writes none. In "../x" the slash becomes an underscore, which keeps the file in the folder.
    EXPECT_EQ(files, (std::vector<std::string>{"Chat_.._x.txt", "Chat_.._x_001.txt", "Chat_General.txt",
                                               "Chat_General_001.txt"}));
    EXPECT_FALSE(std::filesystem::exists("x.txt"));
    std::ifstream in("Chat/Chat_General.txt");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "Mira : hello");
    // Each file is reported in the chat, green.
    EXPECT_NE(Lines(w->m_tabBoxes[0]).find("Chat\\Chat_General_001.txt is Saved."), std::string::npos);

    // The numbered search ends after 999.
    for (int n = 1; n <= 999; ++n) {
        // Takes the numbers 001 to 999, and the plain name is taken after the loop, so no free
        // name is left for Full.
        char name[64];
        std::snprintf(name, sizeof name, "Chat/Chat_Full_%03d.txt", n);
        std::ofstream(name).put('x');
    }
    std::ofstream("Chat/Chat_Full.txt").put('x');
    // An empty result means that no name is free. The name ".." on its own becomes "_..", and with
    // the ending .txt that makes the three dots in the next line.
    EXPECT_EQ(chat::FreeLogName("Full"), "");
    EXPECT_EQ(chat::FreeLogName(".."), "Chat\\Chat__...txt");
}

} // namespace
