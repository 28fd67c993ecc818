// A talk with an NPC through its windows: the text with its next and close buttons, the one
// answer per 300 ms, the menu's hidden entries and their numbers, the number and text requests,
// the warp list and the refusal while a mail is being written.
#include "TalkFixture.h"

#include "data/tables/ItemTables.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIListBox.h"
#include "ui/controls/UITextViewer.h"
#include "ui/windows/frame/StateRecord.h"

#include <climits>

namespace talktest {
namespace {

// The id the texts and fills hand over and the answers must bring back, so that an answer reaches
// the right talk.
constexpr intptr_t kNpc = 110077;

// The helpers open a dialogue window and fill it by message, as a talk would. The tests then press
// Enter or click a button and read the answers from the recording mode.
class NpcDialog : public TalkWndTest {
  protected:
    // Message 26 carries the text together with the NPC's id, which the window keeps for its later
    // answers. Null comes back if the window could not be made.
    UISayDialogWnd* Say(const std::string& text) {
        auto* say = Make<UISayDialogWnd>(16);
        if (say)
            Text(say, 26, text, kNpc);
        return say;
    }
    // Entries go in one by one with message 27. Message 28 then gives the id that the answer will
    // carry.
    UIChooseWnd* Menu(std::initializer_list<std::string> entries) {
        auto* menu = Make<UIChooseWnd>(17);
        if (!menu)
            return nullptr;
        for (const std::string& e : entries)
            Text(menu, 27, e);
        menu->SendMsg(nullptr, 28, kNpc, 0, 0, 0);
        return menu;
    }
    // Looks through the direct children for a button with this id, passing over a child that has
    // the id but is no button. Null means there is none, which the tests also use to show that a
    // button has gone.
    static UIButton* Button(UIWindow* w, int id) {
        for (UIWindow* c : w->Children())
            if (c->m_id == id)
                if (auto* b = dynamic_cast<UIButton*>(c))
                    return b;
        return nullptr;
    }
};

// The steps depend on the test clock: the presses come at 0, 200 and 300 ms after the first
// answer, and the wait is measured from that answer.
TEST_F(NpcDialog, NextAnswersOncePerThreeHundredMillisecondsAndClearsTheNextText) {
    UISayDialogWnd* say = Say("Welcome to Velmor.");
    ASSERT_NE(say, nullptr);
    // Message 25 adds the next button, 195, and makes Enter stand for it. Once it is pressed, the
    // Enter control goes to 522.
    say->SendMsg(nullptr, 25, 0, 0, 0, 0);
    EXPECT_EQ(say->m_enterControlId, 195);
    Click(Button(say, 195));
    ASSERT_EQ(mode.Of(22).size(), 1u);
    EXPECT_EQ(mode.Of(22)[0].a, kNpc);
    EXPECT_EQ(mode.Of(22)[0].b, 195);
    EXPECT_EQ(Button(say, 195), nullptr) << "the pressed button goes";
    EXPECT_EQ(say->m_enterControlId, 522);
    // The next step comes quickly: a press 200 ms after the last one is not an answer.
    say->SendMsg(nullptr, 25, 0, 0, 0, 0);
    plat::AdvanceTime(200);
    Click(Button(say, 195));
    EXPECT_EQ(mode.Of(22).size(), 1u);
    // This makes exactly 300 ms since the answered press, which is already enough. The refused
    // press at 200 ms did not start the wait again, or this one would come only 100 ms after it.
    plat::AdvanceTime(100);
    Click(Button(say, 195));
    EXPECT_EQ(mode.Of(22).size(), 2u);
    // The text after a next starts on an empty viewer.
    Text(say, 26, "The market is open.", kNpc);
    // A text that follows a next replaces the old one, so "Welcome to Velmor." must not be left
    // above it.
    EXPECT_EQ(say->m_textViewer->m_items, std::vector<std::string>{"The market is open."});
}

// The 300 ms wait is shared by the dialogue's windows: a next answered in window 16 also holds
// back the OK of the menu that opens after it. A quick double press therefore cannot pick an entry
// the player has not read.
TEST_F(NpcDialog, TheMenuOkShortlyAfterNextIsIgnored) {
    UISayDialogWnd* say = Say("Pick one.");
    say->SendMsg(nullptr, 25, 0, 0, 0, 0);
    g_windowMgr.SendEnterToDialog();
    ASSERT_EQ(mode.Of(22).size(), 1u);
    UIChooseWnd* menu = Menu({"Buy", "Sell"});
    ASSERT_NE(menu, nullptr);
    plat::AdvanceTime(200);
    g_windowMgr.SendEnterToDialog();
    EXPECT_TRUE(mode.Of(23).empty());
    plat::AdvanceTime(100);
    g_windowMgr.SendEnterToDialog();
    ASSERT_EQ(mode.Of(23).size(), 1u);
    // The first row is selected without any click, and choices count from 1.
    EXPECT_EQ(mode.Of(23)[0].a, 1);
    EXPECT_FALSE(IsOpen(17));
}

TEST_F(NpcDialog, MenuAnswersCountHiddenEntries) {
    ItemDescTable()[501].identifiedName = "Healing Draught";
    // The row is an index into the shown entries, while the choice counts from 1 over all entries
    // sent. In the first case row 1 is "Leave", the third entry sent, so the answer is 3 and not
    // 2. In the second case 501 is replaced by the table's name, and the two markers that lead to
    // no item stay as written.
    struct Case {
        std::vector<std::string> entries;
        int row;
        std::vector<std::string> shown;
        std::vector<int> sent; ///< the mode messages, 23's choice first
        intptr_t choice;
    } cases[] = {
        {{"Buy", "Sword" + K(666), "Leave"}, 1, {"Buy", "Leave"}, {23}, 3},
        {{"^nItemID^501", "^nItemID^", "^nItemID^1234567890"},
         2,
         {"Healing Draught", "^nItemID^", "^nItemID^1234567890"},
         {23},
         3},
        // Nothing shown: OK is cancel, which ends the talk.
        {{K(666)}, 0, {}, {23, 40}, -1},
    };
    for (const Case& c : cases) {
        mode.sent.clear();
        // No time passes between the cases, so without this reset the second menu's OK would fall
        // within the 300 ms of the first.
        talk::ResetDialogueButtonGuard();
        auto* menu = Make<UIChooseWnd>(17);
        ASSERT_NE(menu, nullptr);
        for (const std::string& e : c.entries)
            Text(menu, 27, e);
        menu->SendMsg(nullptr, 28, kNpc, 0, 0, 0);
        EXPECT_EQ(menu->m_list->m_items, c.shown);
        menu->m_list->m_selected = c.row;
        g_windowMgr.SendEnterToDialog();
        EXPECT_EQ(mode.Numbers(), c.sent) << c.entries[0];
        ASSERT_FALSE(mode.Of(23).empty());
        EXPECT_EQ(mode.Of(23)[0].a, c.choice);
        EXPECT_EQ(mode.Of(23)[0].b, kNpc);
        g_windowMgr.DeleteWindow(17);
        g_windowMgr.ProcessDeadWindows();
    }
    // The item table is global, and the entry added above must not reach other tests.
    ClearItemTables();
}

// Message 63 adds the button that ends the talk. The answer 89 tells the two ways apart: Enter
// reports 178, while a click reports the button's own id, 195.
TEST_F(NpcDialog, CloseAnswersWithTheControlThatEndedIt) {
    struct Case {
        bool byEnter;
        intptr_t control;
    } cases[] = {{true, 178}, {false, 195}};
    for (const Case& c : cases) {
        mode.sent.clear();
        UISayDialogWnd* say = Say("Farewell.");
        say->SendMsg(nullptr, 63, 0, 0, 0, 0);
        if (c.byEnter)
            g_windowMgr.SendEnterToDialog();
        else
            Click(Button(say, 195));
        ASSERT_EQ(mode.Of(89).size(), 1u);
        EXPECT_EQ(mode.Of(89)[0].a, kNpc);
        EXPECT_EQ(mode.Of(89)[0].b, c.control);
        g_windowMgr.RemoveAllWindows();
        // A full second passes so that the next case's press is well clear of the 300 ms wait.
        plat::AdvanceTime(1000);
    }
}

TEST_F(NpcDialog, ButtonsLineUpFromTheRightEdge) {
    auto* say = Make<UISayDialogWnd>(16);
    ASSERT_NE(say, nullptr);
    EXPECT_EQ(say->m_textViewer->m_x, 10);
    EXPECT_EQ(say->m_textViewer->m_w, 260);
    // The text area is the window less 20 in width and 40 in height: 280 by 180 gives 260 by 140.
    EXPECT_EQ(say->m_textViewer->m_h, 140);
    say->SendMsg(nullptr, 85, 195, reinterpret_cast<intptr_t>("btn_next"), 0, 0);
    say->SendMsg(nullptr, 85, 178, reinterpret_cast<intptr_t>("btn_close"), 0, 0);
    ASSERT_EQ(say->m_buttons.size(), 2u);
    // The first button added stands rightmost, 4 from the edge: 280 - 4 - 42 = 234. The next lies
    // one step of 46, a button and a gap of 4, further left, at 188.
    EXPECT_EQ(say->m_buttons[0]->m_x, 280 - 4 - 42);
    EXPECT_EQ(say->m_buttons[1]->m_x, 280 - 4 - 46 - 42);
    EXPECT_EQ(say->m_buttons[1]->m_y, 156);
    // Resizing must lay the text area out again with the same margins: 300 - 20 = 280 and 200 - 40
    // = 160.
    say->Resize(300, 200);
    EXPECT_EQ(say->m_textViewer->m_w, 280);
    EXPECT_EQ(say->m_textViewer->m_h, 160);
}

TEST_F(NpcDialog, TheTextPromptSendsItsFirstLineAndTheNumberPromptClampsItsNumber) {
    auto* text = Make<UINpcTextEditDialogWnd>(100);
    ASSERT_NE(text, nullptr);
    text->SendMsg(nullptr, 28, kNpc, 0, 0, 0);
    // The edit can be given several lines, but the answer takes the text before the first line
    // break. The edit itself is cut to that line as well.
    text->m_edit->SetText("north gate\nsouth gate");
    g_windowMgr.SendEnterToDialog();
    ASSERT_EQ(mode.Of(165).size(), 1u);
    EXPECT_EQ(mode.Of(165)[0].a, kNpc);
    EXPECT_EQ(mode.Of(165)[0].textB, "north gate");
    EXPECT_EQ(mode.Of(165)[0].c, 0) << "no link form";
    EXPECT_STREQ(text->m_edit->GetText(), "north gate");
    EXPECT_FALSE(IsOpen(100));

    // A number outside the 32-bit range stops at the nearer limit: 2147483648 is one above
    // INT32_MAX and would turn negative if merely cut to 32 bits. Reading ends at the first
    // character that is no digit, so "12ab" gives 12 and "ab" gives 0.
    struct Case {
        const char* typed;
        intptr_t value;
    } cases[] = {{"0", 0},
                 {"1234", 1234},
                 {"99999999999", INT32_MAX},
                 {"-99999999999", INT32_MIN},
                 {"2147483648", INT32_MAX},
                 {"12ab", 12},
                 {"ab", 0}};
    for (const Case& c : cases) {
        mode.sent.clear();
        auto* number = Make<UINpcEditDialogWnd>(56);
        ASSERT_NE(number, nullptr);
        EXPECT_STREQ(number->m_edit->GetText(), "0");
        // Twelve characters leave room for a sign and eleven digits, as in "-99999999999", so
        // values beyond the range can be typed and have to be limited.
        EXPECT_EQ(number->m_edit->m_maxLength, 12);
        number->SendMsg(nullptr, 28, kNpc, 0, 0, 0);
        number->m_edit->SetText(c.typed);
        g_windowMgr.SendEnterToDialog();
        ASSERT_EQ(mode.Of(99).size(), 1u) << c.typed;
        EXPECT_EQ(mode.Of(99)[0].a, kNpc);
        EXPECT_EQ(mode.Of(99)[0].b, c.value) << c.typed;
        EXPECT_FALSE(IsOpen(56));
    }
}

// The mail window, 264, has to be open before the text arrives, because the refusal happens when
// the text is handled. The say window itself can still be made.
TEST_F(NpcDialog, AnOpenMailRefusesTheTalk) {
    ASSERT_NE(g_windowMgr.MakeWindow(264), nullptr);
    auto* say = Make<UISayDialogWnd>(16);
    ASSERT_NE(say, nullptr);
    windows.m_chatLines.clear();
    Text(say, 26, "Hello there.", kNpc);
    EXPECT_TRUE(say->m_textViewer->m_items.empty());
    EXPECT_EQ(windows.m_chatLines, std::vector<std::string>{K(2730)});
    auto* menu = Make<UIChooseWnd>(17);
    Text(menu, 27, "Buy");
    EXPECT_TRUE(menu->m_list->m_items.empty());
    g_windowMgr.SendEnterToDialog();
    // Enter on this empty menu sends nothing, not even the cancel that a menu with all its entries
    // hidden sends.
    EXPECT_TRUE(mode.sent.empty());
}

TEST_F(NpcDialog, TheWarpListShowsNamesAndAnswersRawOnes) {
    auto* warp = Make<UIChooseWarpWnd>(39);
    ASSERT_NE(warp, nullptr);
    // Message 59 gives the number 27, which the answer returns beside the chosen name.
    warp->SendMsg(nullptr, 59, 27, 0, 0, 0);
    for (const char* name : {"Random", "velmor.gat", "cancel"})
        Text(warp, 27, name);
    ASSERT_EQ(warp->m_list->m_items.size(), 3u);
    EXPECT_EQ(warp->m_list->m_items[0], K(212));
    EXPECT_EQ(warp->m_list->m_items[2], K(218));
    warp->m_list->m_selected = 1;
    g_windowMgr.SendEnterToDialog();
    ASSERT_EQ(mode.Of(74).size(), 1u);
    // The answer carries the name as it was received, not the text of the row, since "Random" and
    // "cancel" are shown in other words.
    EXPECT_EQ(mode.Of(74)[0].textA, "velmor.gat");
    EXPECT_EQ(mode.Of(74)[0].b, 27);
}

TEST_F(NpcDialog, TheMenuAndTheWarpListComeBackFromTheirRecordsAsTheyWere) {
    struct Case {
        int window;
        std::vector<const char*> entries;
    } cases[] = {{17, {"Buy", "Sell", "Leave"}}, {39, {"Random", "velmor.gat", "cancel"}}};
    for (const Case& c : cases) {
        UIWindow* w = g_windowMgr.MakeWindow(c.window);
        ASSERT_NE(w, nullptr) << c.window;
        for (const char* entry : c.entries)
            Text(w, 27, entry);
        // The two list windows share no type for their list, so the lambda tries the menu first
        // and takes the warp list otherwise. It returns a copy, so the rows read before the window
        // is removed stay valid.
        auto rows = [&](UIWindow* window) {
            if (auto* menu = dynamic_cast<UIChooseWnd*>(window))
                return menu->m_list->m_items;
            return dynamic_cast<UIChooseWarpWnd*>(window)->m_list->m_items;
        };
        // The rows are compared as shown and not with the entries sent, because the warp list puts
        // other words in place of some names.
        const std::vector<std::string> before = rows(w);
        ASSERT_EQ(before.size(), c.entries.size()) << c.window;
        const std::vector<uint8_t> records = w->GetStateRecords();
        g_windowMgr.RemoveAllWindows();
        g_windowMgr.ProcessDeadWindows();
        UIWindow* again = g_windowMgr.MakeWindow(c.window);
        ASSERT_NE(again, nullptr) << c.window;
        // Message 123 takes the records as a pointer and a length in bytes; the buffer belongs to
        // the caller and must outlive the call.
        again->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(records.data()),
                       static_cast<intptr_t>(records.size()), 0, 0);
        EXPECT_EQ(rows(again), before) << c.window;
        g_windowMgr.RemoveAllWindows();
        g_windowMgr.ProcessDeadWindows();
    }
}

TEST_F(NpcDialog, StateRecordsRestoreTheTalk) {
    UISayDialogWnd* say = Say("First line.");
    // The flag is set by hand to a value that a new window would not show by itself, so finding 1
    // after the restore proves it came from the record.
    say->m_clearOnText = 1;
    const std::vector<uint8_t> records = say->GetStateRecords();
    g_windowMgr.RemoveAllWindows();
    auto* again = Make<UISayDialogWnd>(16);
    ASSERT_NE(again, nullptr);
    again->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(records.data()),
                   static_cast<intptr_t>(records.size()), 0, 0);
    EXPECT_EQ(again->m_textViewer->m_items, std::vector<std::string>{"First line."});
    EXPECT_EQ(again->m_clearOnText, 1);
    // A line longer than the window's 259 bytes comes back cut, and a cut-short record is read no
    // further than it goes.
    std::vector<uint8_t> longLine = MakeStateRecord(22500, nullptr, 0);
    // The line is 300 characters long, 41 more than the window can take back.
    const std::string text(300, 'a');
    AppendStateRecord(longLine, MakeStateRecord(22503, text.data(), static_cast<uint32_t>(text.size())));
    // Two bytes, 1 and 0. Reading a full-width flag from them would run past the record's data, so
    // the flag must be left alone.
    AppendStateRecord(longLine, MakeStateRecord(22504, "\1\0", 2));
    AppendStateRecord(longLine, MakeStateRecord(22501, nullptr, 0));
    again->SendMsg(nullptr, 75, 0, 0, 0, 0);
    // The earlier restore left 1 here. Starting from 0 makes it visible if the short record were
    // taken after all.
    again->m_clearOnText = 0;
    again->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(longLine.data()),
                   static_cast<intptr_t>(longLine.size()), 0, 0);
    // The viewer may break a long text into several lines, so their lengths are added up. The 11
    // characters of "First line." must no longer be among them.
    size_t total = 0;
    for (const std::string& line : again->m_textViewer->m_items)
        total += line.size();
    EXPECT_EQ(total, 259u);
    EXPECT_EQ(again->m_clearOnText, 0) << "a 2-byte flag record is too short";
}

} // namespace
} // namespace talktest
