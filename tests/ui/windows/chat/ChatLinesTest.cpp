// Lines into the chat windows through the window manager, filtered by channel; lines typed and
// handed to the game mode, with their refusals; size levels, grips and the detached windows'
// steps and drop.
#include "ChatWndFixture.h"

#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "ui/markup/TagCodec.h"

#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIStaticText.h"
#include "ui/windows/chat/UISubChatMiniWnd.h"
#include "ui/windows/menu/UIComboBoxWnd.h"

#include <cstring>

#include <algorithm>

namespace {

// The text and speaker travel as raw pointers in the message's integer slots, so they are valid
// just for the length of this call. A line kept for later, as with the pending lines tested below,
// has to be copied by the receiver. A null speaker means no name was given with the line.
void Line(const std::string& text, uint32_t colour, int channel, const char* speaker = nullptr) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text.c_str()), colour, channel,
                        reinterpret_cast<intptr_t>(speaker));
}

// The boxes keep their lines from case to case, so a case is judged by which item counts grew, not
// by what the boxes hold. The table pairs some rows on purpose: channel 0 in white reaches tab 0
// alone, while channel 0 in 0x0000FF reaches both tabs and the detached window; channel 22 is in
// no tab's list and still reaches them all, but 40 and -3 reach none.
TEST_F(ChatWndTest, LinesReachTheTabsAndWindowsOfTheirChannels) {
    // Tab 0 shows channels 0 and 1, tab 1 channel 2; the detached tab channel 1.
    Attach({Tab("Talk", {0, 1}), Tab("Whisper", {2})});
    Detach({Tab("Public", {1})});
    UINewChatWnd* w = MakeChat();
    ASSERT_NE(Sub(0), nullptr);
    const std::string longName(30, 'A');
    struct Case {
        std::string text;
        uint32_t colour;
        int channel;
        const char* speaker;
        // The letters must stand in the order 0, 1, d, because the loop below builds its string in
        // that order and compares the two whole.
        std::string shownIn; // "0", "1", "d" for the detached window
        // An empty name also stands for a null extra text. The 30-letter name in front of " : " is
        // not kept, though the line itself is shown.
        std::string name;    // the speaker kept with the line in tab 0 or 1
    } cases[] = {
        {"Mira : hello", 0xFFFFFF, 1, nullptr, "0d", "Mira"},
        {"Mira : psst", 0xFFFFFF, 2, nullptr, "1", ""},
        {"Bryn : psst", 0xFFFFFF, 2, "Bryn", "1", "Bryn"},
        {"server notice", 0x0000FF, 0, nullptr, "01d", ""},
        {"plain notice", 0xFFFFFF, 0, nullptr, "0", ""},
        {"everywhere", 0xFFFFFF, 22, nullptr, "01d", ""},
        {"Aldric : my own", 0xFFFFFF, 1, nullptr, "0d", ""},
        {longName + " : too far", 0xFFFFFF, 1, nullptr, "0d", ""},
        {"no such channel", 0xFFFFFF, 40, nullptr, "", ""},
        {"negative channel", 0xFFFFFF, -3, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Taken before the line is sent, a count is also the index its first new item will get,
        // which the name check below relies on.
        const size_t before[3] = {w->m_tabBoxes[0]->m_items.size(), w->m_tabBoxes[1]->m_items.size(),
                                  Sub(0)->m_historyBox->m_items.size()};
        Line(c.text, c.colour, c.channel, c.speaker);
        std::string shown;
        if (w->m_tabBoxes[0]->m_items.size() > before[0])
            shown += "0";
        if (w->m_tabBoxes[1]->m_items.size() > before[1])
            shown += "1";
        if (Sub(0)->m_historyBox->m_items.size() > before[2])
            shown += "d";
        EXPECT_EQ(shown, c.shownIn);
        // The name is looked up just in the tabs expected to show the line, since elsewhere
        // before[tab] would point past the last item. The detached window's copy is not checked
        // for a name.
        for (int tab = 0; tab < 2; ++tab)
            if (c.shownIn.find(static_cast<char>('0' + tab)) != std::string::npos) {
                const UIChatHisBox* box = w->m_tabBoxes[static_cast<size_t>(tab)];
                const char* extra = box->GetExtraText(static_cast<int>(before[tab]));
                EXPECT_EQ(std::string(extra ? extra : ""), c.name);
            }
    }
}

// The same text is expanded three times: with no chat window, with a window that has no attached
// tab, and with one attached tab. The first two must give it back unchanged, so the conversion
// depends on an attached tab and not merely on the window being there.
TEST_F(ChatWndTest, TextTagsOutsideTheChatTakeTheFirstAttachedTabsCaptions) {
    ItemDescTable()[501].identifiedName = "Healing Draught";
    CItemRecord draught;
    draught.SetItemId(501);
    draught.m_isIdentified = 1;
    const std::string link = "<ITEML>" + CTagCodec::EncodeItemLinkPayload(draught) + "</ITEML>";
    const std::string text = "two " + link + " and " + link;
    EXPECT_EQ(ExpandTextTags(text), text) << "no chat window: nothing converts";
    // Every tab detached: the links stay as tags.
    Detach({Tab("Loose")});
    UINewChatWnd* w = MakeChat();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->m_tabBoxes.empty());
    EXPECT_EQ(ExpandTextTags(text), text);
    // The window takes its tabs from the lists when it is made, so the old one goes before a tab
    // is attached and a new one is built. The old w must not be used between these lines.
    g_windowMgr.RemoveAllWindows();
    Attach({Tab("A")});
    w = MakeChat();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ExpandTextTags(text), "two <Healing Draught> and <Healing Draught>");
    // Takes back the entry added at the top, so that item 501 is not left named in the table.
    ItemDescTable().erase(501);
}

TEST_F(ChatWndTest, LongLinesAndNamesStayBoundedAndWhole) {
    Attach({Tab("Talk", {0, 1})});
    UINewChatWnd* w = MakeChat();
    UIChatHisBox* box = w->m_tabBoxes[0];
    // A 64 KB line of two-byte characters arrives in pieces of at most 94 bytes, none split.
    std::string wide;
    // The text is made of two-byte characters throughout, which is what lets an odd piece length
    // below stand for a split character. With a one-byte character in it that check would prove
    // nothing.
    while (wide.size() < 65536)
        wide += plat::codepage::K("가");
    Line(wide, 0xFFFFFF, 0);
    ASSERT_FALSE(box->m_items.empty());
    for (const std::string& piece : box->m_items) {
        EXPECT_LE(piece.size(), 94u);
        EXPECT_EQ(piece.size() % 2, 0u) << "no character cut in two";
    }
    // The same with a link tag is one line however long: it is kept whole, and nothing breaks.
    Line("<ITEML>" + std::string(65536, 'x') + "</ITEML>", 0xFFFFFF, 0);
    // A 300-byte speaker name is cut to 24 bytes on a character boundary.
    std::string name = "A";
    // The leading one-byte A puts the character ends at odd lengths: 1, 3, and so on up to 23,
    // then 25. The 24-byte limit therefore falls inside a character, and the kept name must stop
    // at 1 + 11 * 2 = 23 bytes. The loop itself ends at 301 bytes.
    while (name.size() < 300)
        name += plat::codepage::K("나");
    const size_t at = box->m_items.size();
    Line("hello", 0xFFFFFF, 0, name.c_str());
    ASSERT_GT(box->m_items.size(), at);
    const std::string kept = box->GetExtraText(static_cast<int>(at));
    EXPECT_EQ(kept.size(), 23u);
    EXPECT_EQ(kept, name.substr(0, 23));
    // Services 10 and 15 drop a line whose given name is too long.
    g_serviceType = 10;
    // The same name was cut and its line accepted a few lines above, so an unchanged count here
    // comes from the service type alone.
    const size_t count = box->m_items.size();
    Line("dropped", 0xFFFFFF, 0, name.c_str());
    EXPECT_EQ(box->m_items.size(), count);
}

TEST_F(ChatWndTest, LinesBeforeTheWindowAreShownWhenItIsMade) {
    Attach({Tab("Talk", {0})});
    std::string long200(200, 'b');
    Line("early one", 0xFFFFFF, 0);
    Line(long200, 0xFFFFFF, 0);
    Line("No Msg", 0xFFFFFF, 0);
    // The short line is one piece and the 200 bytes make three, 94 + 94 + 12, which gives 4. The
    // text "No Msg" adds none.
    ASSERT_EQ(g_windowMgr.m_pendingChatLines.size(), 4u) << "kept in pieces of at most 94 bytes";
    UINewChatWnd* w = MakeChat();
    EXPECT_TRUE(g_windowMgr.m_pendingChatLines.empty());
    const std::vector<std::string>& items = w->m_tabBoxes[0]->m_items;
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "early one");
    std::string rest;
    // The box may break a piece further to fit its width, so the rows are joined instead of
    // counted. Since the result must equal the 200 letters exactly, this also shows that "No Msg"
    // left no row behind.
    for (size_t i = 1; i < items.size(); ++i)
        rest += items[i];
    EXPECT_EQ(rest, long200) << "every piece shown, in order";
}

// ---------------------------------------------------------------- sending

TEST_F(ChatWndTest, TypedLinesGoToTheGameModeOrAreRefused) {
    // Every case gets a new window, opens the input, fills the edits and enters the line. It is
    // then judged by three things: the calls recorded by the game mode, the last line of the tab
    // and what is left in the edit. A refusal shows as no call and a message line such as m3042.
    Attach({Tab("Talk", {0})});
    struct Case {
        const char* what;
        std::string line;
        std::string partner;  // whisper-name edit
        // Set apart from the visible text because the two can differ: "/ex Tova" with an empty
        // converted text blocks the name, while the same visible text with a link in its converted
        // form is refused with m2812.
        std::string sendText; // the edit's converted text
        int service;
        std::string calls;     // "11:name" / "42:code:arg"
        std::string lastLine;  // the last line of the tab ("" when none was added)
        // Of the refused lines in the table, the 256-byte one is the case that leaves text in the
        // edit, and 70 bytes are what it reads back. The other refusals clear it.
        std::string editAfter; // the edit's text afterwards
    } cases[] = {
        {"plain chat", "hello Velmor", "", "", 0, "42:0:", "", ""},
        {"a whisper", "hi there", "Bryn", "", 0, "11:Bryn", "", ""},
        {"a command with a partner set", "/where", "Bryn", "", 0, "42:9:", "", ""},
        {"a block command", "/ex Tova", "", "", 0, "42:18:Tova", "", ""},
        {"link markup typed", "look <ITEML>abc</ITEML>", "", "", 0, "", "m3042", ""},
        {"navigation markup typed", "go <NAVIL>x</NAVIL>", "", "", 0, "", "m3042", ""},
        {"a link in a block command", "/ex Tova", "", "/ex <ITEML>abc</ITEML>", 0, "", "m2812", ""},
        {"not English on service 1", plat::codepage::K("안녕"), "", "", 1, "", "m190", ""},
        {"longer than the packet holds", std::string(256, 'z'), "", std::string(256, 'z'), 0, "", "m3042",
         std::string(256, 'z').substr(0, 70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_windowMgr.RemoveAllWindows();
        // The recording mode belongs to the fixture and outlives the windows, so without this the
        // calls of earlier cases would be counted again.
        m_mode.calls.clear();
        g_windowMgr.m_chatMode = 0;
        g_serviceType = c.service;
        UINewChatWnd* w = MakeChat();
        w->m_whisperEdit->SetText(c.partner.c_str());
        // ToggleInput on an input that is open with an empty edit would close it, hence the test
        // of the mode first.
        if (!g_windowMgr.m_chatMode)
            w->ToggleInput();
        w->m_chatEdit->SetText(c.line.c_str());
        // The converted text goes in after SetText, so that the value from the table is the one in
        // place when the line is entered.
        w->m_chatEdit->m_sendText = c.sendText;
        // With text in the edit this toggle leaves the input open, as the Enter test below shows.
        // The result is read after both this step and the edit's message 0.
        w->ToggleInput();
        w->m_chatEdit->SendMsg(nullptr, 0, 0, 0, 0, 0);
        std::string calls;
        // The calls are joined with no separator, so a second, unexpected call would lengthen the
        // string and fail the comparison. Message 42 also shows its code, as in "42:18:Tova";
        // message 11 shows just the name.
        for (const RecordingMode::Call& call : m_mode.calls)
            calls += std::to_string(call.message) + ":" +
                     (call.message == 42 ? std::to_string(call.code) + ":" : "") + call.text;
        EXPECT_EQ(calls, c.calls);
        const auto& items = w->m_tabBoxes[0]->m_items;
        EXPECT_EQ(items.empty() ? "" : items.back(), c.lastLine);
        EXPECT_EQ(w->m_chatEdit->GetText(), c.editAfter);
    }
    g_serviceType = 0;
    // The block list changes besides the recorded call: the row "/ex Tova" with no link did this,
    // and the rows after it leave the block standing.
    EXPECT_TRUE(CWhisperBlockMgr::GetInstance()->IsBlocked("Tova")) << "the block command's name";
}

TEST_F(ChatWndTest, PartnersAndTargetsAreChosenFromTheDropUpList) {
    Attach({Tab("Talk", {0})});
    UINewChatWnd* w = MakeChat();
    // Command 202 opens the list of whisper partners and 215 the list of targets. With no partner
    // known, 202 opens nothing useful and writes message 192 to the tab.
    w->SendMsg(nullptr, 6, 202, 0, 0, 0);
    EXPECT_EQ(Lines(w->m_tabBoxes[0]), "m192") << "no partners yet";
    // A name picked by the manager always selects the partner, whichever list was opened last.
    w->SendMsg(nullptr, 6, 215, 0, 0, 0);
    ASSERT_NE(g_windowMgr.GetWindow(26), nullptr);
    // The target list is the one open here, yet the name must go to the whisper edit and the
    // channel mode must stay 0.
    g_windowMgr.SelectChatName("Bryn");
    EXPECT_STREQ(w->m_whisperEdit->GetText(), "Bryn");
    EXPECT_EQ(g_windowState.m_chatChannelMode, 0);
    // A click on a row of the list as it hangs open, as the player makes it.
    const auto clickRow = [](int row) {
        // A failed ASSERT in here leaves just the lambda, not the test, so the checks after a call
        // still run.
        auto* host = dynamic_cast<UIComboBoxWnd*>(g_windowMgr.GetWindow(26));
        ASSERT_NE(host, nullptr);
        ASSERT_NE(host->m_list, nullptr);
        // The list acts on the button's release. Row times line height, plus 2, lands two pixels
        // inside the wanted row whatever height the font gives it.
        host->m_list->OnLBtnUp(4, row * host->m_list->m_lineHeight + 2);
    };
    // The target list's rows: party, then a press below the rows that changes nothing.
    w->SendMsg(nullptr, 6, 215, 0, 0, 0);
    clickRow(1);
    EXPECT_EQ(g_windowState.m_chatChannelMode, 1);
    EXPECT_STREQ(w->m_whisperEdit->GetText(), "Bryn") << "the partner stays";
    w->SendMsg(nullptr, 6, 215, 0, 0, 0);
    // The mode is already 1 from the click before, so a press below the rows that fell back to a
    // first row would show up as a 0.
    clickRow(7);
    EXPECT_EQ(g_windowState.m_chatChannelMode, 1);
    // The whisper list's empty row clears the partner; forgetting a name moves the choice.
    w->SendMsg(nullptr, 6, 202, 0, 0, 0);
    // Bryn is the one name in the list, so the empty row comes second.
    clickRow(1);
    EXPECT_STREQ(w->m_whisperEdit->GetText(), "");
    // Message 70 forgets a name. The list becomes empty and the chosen index must come back to 0.
    w->SendMsg(nullptr, 70, reinterpret_cast<intptr_t>("Bryn"), 0, 0, 0);
    EXPECT_TRUE(g_windowMgr.m_whisperNames.empty());
    EXPECT_EQ(g_windowMgr.m_whisperNameIndex, 0);
}

TEST_F(ChatWndTest, EnterOpensTheInputAndAnEmptyEnterClosesIt) {
    Attach({Tab("Talk", {0})});
    UINewChatWnd* w = MakeChat();
    EXPECT_EQ(g_windowMgr.m_chatMode, 0);
    EXPECT_EQ(w->m_chatEdit->m_x, -100) << "parked while closed";
    w->ToggleInput();
    EXPECT_EQ(g_windowMgr.m_chatMode, 1);
    EXPECT_EQ(w->m_chatEdit->m_x, 110);
    EXPECT_EQ(g_windowMgr.GetFocus(), w->m_chatEdit);
    w->m_chatEdit->SetText("typed");
    w->ToggleInput();
    EXPECT_EQ(g_windowMgr.m_chatMode, 1) << "text in the edit keeps it open";
    w->m_chatEdit->SetText("");
    w->ToggleInput();
    EXPECT_EQ(g_windowMgr.m_chatMode, 0);
    // Without the chat-mode option the input stays open.
    g_windowMgr.m_bCanSetChatMode = 0;
    // The input starts closed here, so the first toggle opens it. The second meets an empty edit,
    // which closed the input a few lines above, and must now leave it open.
    w->ToggleInput();
    w->ToggleInput();
    EXPECT_EQ(g_windowMgr.m_chatMode, 1);
}

// ---------------------------------------------------------------- levels and grips

TEST_F(ChatWndTest, SizeLevelsStepAndKeepTheBottomEdge) {
    Attach({Tab("Talk", {0})});
    UINewChatWnd* w = MakeChat();
    // From level 1 up a level adds 14 pixels to a height of 96: level 4 is 96 + 3 * 14 = 138 and
    // level 15 is 96 + 14 * 14 = 292. Level 0 stands outside this rule with 24.
    EXPECT_EQ(w->GetSizeLevel(), 1);
    EXPECT_EQ(w->m_h, 96);
    EXPECT_EQ(w->m_y + w->m_h, kScreenH);
    // Level 1 (96) to level 4 (138) keeps the bottom: y 384 → 342.
    w->SetSizeLevel(4);
    EXPECT_EQ(w->m_h, 138);
    EXPECT_EQ(w->m_y, kScreenH - 138);
    EXPECT_EQ(w->m_tabBoxes[0]->m_x, 5);
    EXPECT_EQ(w->m_tabBoxes[0]->m_h, 138 - 24 - 16 - 4);
    // The size button steps up through 1, 4, 7, 10, 13 and wraps to 0; down from 0 opens at 15.
    std::vector<int> up;
    w->SetSizeLevel(0);
    for (int i = 0; i < 6; ++i) {
        // The third argument is the direction: 0 steps up, 1 steps down.
        w->SendMsg(nullptr, 2, 0, 0, 0, 0);
        up.push_back(w->GetSizeLevel());
    }
    EXPECT_EQ(up, (std::vector<int>{1, 4, 7, 10, 13, 0}));
    EXPECT_EQ(w->m_h, 24);
    EXPECT_EQ(w->m_tabBoxes[0]->m_x, -100 - 600) << "parked at level 0";
    w->SendMsg(nullptr, 2, 1, 0, 0, 0);
    EXPECT_EQ(w->GetSizeLevel(), 15);
    EXPECT_EQ(w->m_h, 292);
    // The top grip: heights 71, 72 and 300; other directions are ignored.
    struct Grip {
        int direction, height, level;
    } grips[] = {{2, 71, 0}, {2, 72, 1}, {2, 300, 15}, {0, 72, 15}};
    // The rows depend on their order. The last one asks for height 72, which would mean level 1,
    // and it is ignored just if the level 15 left by the row before is still there.
    for (const Grip& g : grips) {
        w->SendMsg(nullptr, 14, g.direction, 600, g.height, 0);
        EXPECT_EQ(w->GetSizeLevel(), g.level) << g.height;
    }
    // The position is saved with the level, and a saved place off the screen falls back.
    w->StoreInfo();
    EXPECT_EQ(g_windowMgr.m_settings.chatWndStatus, 15);
    // The saved y is the top edge, so on the 480-pixel screen level 15 is stored as 480 - 292 =
    // 188.
    EXPECT_EQ(g_windowMgr.m_settings.chatWndY + 292, kScreenH);
    g_windowMgr.m_settings.chatWndX = 5000;
    // Message 34 reads the saved place back. An x of 5000 is off the screen, so the window returns
    // to the left edge with its bottom on the screen's bottom.
    w->SendMsg(nullptr, 34, 0, 0, 0, 0);
    EXPECT_EQ(w->m_x, 0);
    EXPECT_EQ(w->m_y + w->m_h, kScreenH);
}

TEST_F(ChatWndTest, DetachedWindowsSizeInStepsAndDropBackOnTheMainWindow) {
    Attach({Tab("Talk", {0})});
    Detach({Tab("Loose", {0})});
    UINewChatWnd* w = MakeChat();
    UISubChatHisWnd* sub = Sub(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->m_x, 0) << "at its record's place";
    EXPECT_EQ(sub->m_w, 300) << "a width of 0 becomes 300";
    EXPECT_EQ(sub->m_h, 95);
    struct Size {
        int w, h, outW, outH;
    } sizes[] = {{400, 200, 376, 170}, {1000, 50, 504, 74}, {280, 74, 280, 74}};
    // Widths settle at 280 plus multiples of 32: 400 comes down to 280 + 3 * 32 = 376, and 1000 is
    // held at 280 + 7 * 32 = 504. A height of 50 is raised to 74, and 280 by 74 passes unchanged.
    for (const Size& s : sizes) {
        sub->SendMsg(nullptr, 14, 7, s.w, s.h, 0);
        EXPECT_EQ(sub->m_w, s.outW);
        EXPECT_EQ(sub->m_h, s.outH);
        EXPECT_EQ(chat::FindTab(false, 0)->width, s.outW) << "the record follows";
    }
    // Lower left corner on the main window's right edge: inside, the tab goes back.
    sub->UIWindow::Move(w->m_x + w->m_w, w->m_y - sub->m_h + 10);
    // The release is handled as the end of a drag, so the window holds the capture first.
    // Afterwards sub must not be used: its window has left the list.
    g_windowMgr.SetCapture(sub);
    sub->OnLBtnUp(0, 0);
    EXPECT_TRUE(g_windowMgr.m_subChatWnds.empty());
    EXPECT_EQ(chat::AttachedTabs().size(), 2u);
}

TEST_F(ChatWndTest, ADetachedWindowsResizePlacesItsChildren) {
    Attach({Tab("Talk", {0})});
    Detach({Tab("Loose", {0})});
    MakeChat();
    UISubChatHisWnd* sub = Sub(0);
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub->m_closeButton, nullptr);
    auto at = [](const UIWindow* c) { return std::make_pair(c->m_x, c->m_y); };
    auto size = [](const UIWindow* c) { return std::make_pair(c->m_w, c->m_h); };
    // Read from the window instead of being written as a number, since the close button's place is
    // measured from it.
    const int tw = sub->m_tabWidth;
    sub->Resize(344, 138);
    EXPECT_EQ(at(sub->m_closeButton), std::make_pair(tw + 26, 5));
    // The grip sits 15 pixels in from both far edges: 344 - 15 and 138 - 15. The history box is 8
    // narrower than the window, and the overlay is 16 lower than it.
    EXPECT_EQ(at(sub->m_cornerGrip), std::make_pair(329, 123));
    EXPECT_EQ(size(sub->m_historyBox), std::make_pair(336, 138 - 15 - 16 - 4));
    EXPECT_EQ(std::make_pair(sub->m_overlayBox.w, sub->m_overlayBox.h), std::make_pair(344, 122));
    EXPECT_EQ(std::make_pair(chat::FindTab(false, 0)->width, chat::FindTab(false, 0)->height),
              std::make_pair(344, 138));
    // The grip's resize puts the top buttons back at the right edge, 2 pixels apart.
    sub->SendMsg(nullptr, 14, 7, 400, 200, 0);
    // Worked from the right edge of the new width, 376, because 400 by 200 settles at 376 by 170.
    // The attach button is then placed from the close button, and the grip is again 15 in from
    // both edges, at 361 and 155.
    const int closeX = 376 - sub->m_closeButton->m_w - 2;
    EXPECT_EQ(at(sub->m_closeButton), std::make_pair(closeX, 4));
    EXPECT_EQ(at(sub->m_attachButton), std::make_pair(closeX - sub->m_attachButton->m_w - 2, 4));
    EXPECT_EQ(at(sub->m_cornerGrip), std::make_pair(361, 155));
}

TEST_F(ChatWndTest, WindowsOfIds130And131FindNoRecordOfTheirOwn) {
    Detach({Tab("Detached zero", {0}, 10, 10, 300, 95)});
    auto* st = dynamic_cast<UISubChatHisWnd*>(g_windowMgr.MakeWindow(130));
    ASSERT_NE(st, nullptr);
    // With an index of -1 the window has no record, so its name is empty and Move and Resize have
    // nowhere to write. Record 0 is set up with other numbers, so a stray write would show.
    EXPECT_EQ(st->m_index, -1);
    EXPECT_EQ(st->GetTabName(), "");
    st->Move(50, 60);
    st->Resize(320, 100);
    EXPECT_EQ(chat::FindTab(false, 0)->x, 10) << "detached tab 0's record is left alone";
    EXPECT_EQ(chat::FindTab(false, 0)->width, 300);
}

} // namespace

namespace {

TEST_F(ChatWndTest, TheMiniWindowFollowsTheMainWindowAndTogglesItsFlags) {
    Attach({Tab("Talk", {0})});
    UINewChatWnd* w = MakeChat();
    UIWindow* mini = g_windowMgr.MakeWindow(133);
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->m_w, 64);
    EXPECT_EQ(mini->m_h, 32);
    w->Move(10, 200);
    EXPECT_EQ(mini->m_x, w->m_x + w->m_w) << "at the main window's lower right corner";
    EXPECT_EQ(mini->m_y, w->m_y + w->m_h - 32);
    // The flags are globals, so they are set to a known 0 before the toggles and put back at the
    // end of the test.
    g_subChatMiniFlags[0] = g_subChatMiniFlags[1] = 0;
    // The argument after the command picks the flag, so flag 0 must stay as it was. The press at
    // (1, 5) afterwards reaches flag 0 without a command.
    mini->SendMsg(nullptr, 6, 179, 1, 0, 0);
    EXPECT_EQ(g_subChatMiniFlags[0], 0);
    EXPECT_EQ(g_subChatMiniFlags[1], 1);
    mini->OnLBtnDown(1, 5);
    EXPECT_EQ(g_subChatMiniFlags[0], 1);
    g_subChatMiniFlags[0] = g_subChatMiniFlags[1] = 0;
}

TEST_F(ChatWndTest, APlaybackWithoutItsChatOptionReachesNothing) {
    Attach({Tab("Talk", {0})});
    UINewChatWnd* w = MakeChat();
    CReplayMgr* replay = CReplayMgr::GetInstance();
    g_replayPlaying = 1;
    // With the options zeroed the playback has its chat option off. Message 37 then returns 1 and
    // adds no line.
    std::memset(replay->header.options, 0, sizeof replay->header.options);
    EXPECT_EQ(w->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>("hidden"), 0xFFFFFF, 0, 0), 1);
    EXPECT_TRUE(w->m_tabBoxes[0]->m_items.empty());
    g_replayPlaying = 0;
    // The options are still zero here. The line gets through because playback has stopped, so they
    // count just while g_replayPlaying is set.
    EXPECT_EQ(w->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>("shown"), 0xFFFFFF, 0, 0), 0);
    EXPECT_EQ(Lines(w->m_tabBoxes[0]), "shown");
}

} // namespace
