// The chat history box: the 240-line limit and its halving, the view following new lines, link
// buttons over their captions (kept over the same text when lines are dropped or re-wrapped),
// double clicks on lines with an extra text, clearing, and an item link from a chat line to the
// item description window.
#include "EditFixture.h"

#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/UINaviLinkButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/markup/TagCodec.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The box shows this tag as the 17-character caption "<Healing Draught>", so the raw text passed
// in and the line kept in m_items differ in length.
const std::string kDraughtTag = "<ITEML>00000085&00(00(00(00(00</ITEML>";

class ChatBox : public EditFixture {
  protected:
    /// 14-pixel lines in a 140-pixel box: ten lines fit.
    UIChatHisBox* MakeBox(int width = 300) {
        auto* box = new UIChatHisBox();
        box->Create(0, 0, width, 140, 0);
        parent.AddChild(box);
        return box;
    }
    // Picks the item links out of the children by type, which leaves the scroll bars and
    // navigation links aside. The result is a snapshot: take it again after any step that drops
    // lines, re-wraps or clears, because those steps remove buttons from the box.
    static std::vector<UIItemTagButton*> ItemButtons(UIChatHisBox* box) {
        std::vector<UIItemTagButton*> out;
        for (UIWindow* c : box->Children())
            if (auto* b = dynamic_cast<UIItemTagButton*>(c))
                out.push_back(b);
        return out;
    }
    /// Every item button stands over its caption: the text at its line and pixel offset is it.
    static void ExpectOverCaptions(UIChatHisBox* box) {
        // An empty box passes this loop without checking anything, so callers assert the number of
        // buttons first. A failed ASSERT here ends only this helper, not the test that called it.
        for (UIItemTagButton* b : ItemButtons(box)) {
            // The index is checked against both ends before the cast and the lookup below, since a
            // negative value would turn into a huge size_t.
            ASSERT_GE(b->m_lineIndex, 0);
            ASSERT_LT(b->m_lineIndex, box->Count());
            const std::string& line = box->m_items[static_cast<size_t>(b->m_lineIndex)];
            // The offset has to be a whole number of characters, or the division below would round
            // it and compare the wrong text. For "see <Healing Draught>" the offset is 4 * 6 = 24
            // pixels, which gives substr(4, 17).
            ASSERT_EQ(b->m_xOffset % kCharWidth, 0);
            EXPECT_EQ(line.substr(static_cast<size_t>(b->m_xOffset / kCharWidth), b->GetCaption().size()),
                      b->GetCaption())
                << line;
        }
    }
};

TEST_F(ChatBox, The241stLineDropsTheOldestHalf) {
    UIChatHisBox* box = MakeBox();
    for (int i = 0; i < 240; ++i)
        box->AddLine(("line " + std::to_string(i)).c_str(), static_cast<uint32_t>(i),
                     i == 200 ? "Velmor" : nullptr);
    ASSERT_EQ(box->Count(), 240);
    EXPECT_EQ(box->m_items.front(), "line 0");
    box->AddLine("line 240", 240, nullptr);
    ASSERT_EQ(box->Count(), 121);
    EXPECT_EQ(box->m_items[0], "line 120");
    EXPECT_EQ(box->m_items[120], "line 240");
    ASSERT_EQ(box->m_lineColours.size(), 121u);
    EXPECT_EQ(box->m_lineColours[0], 120u);
    EXPECT_EQ(box->m_lineColours[120], 240u);
    ASSERT_EQ(box->m_extraTexts.size(), 121u);
    EXPECT_STREQ(box->GetExtraText(80), "Velmor");
    EXPECT_EQ(box->GetExtraText(81), nullptr);
    EXPECT_EQ(box->GetExtraText(500), nullptr);
    // The view was at the bottom and stays there.
    EXPECT_EQ(box->m_firstVisible, 121 - 10);
    // A user who scrolled up keeps the index of the first line shown.
    box->SendMsg(nullptr, 7, -50, 0, 0, 0);
    // Message 7 with -50 moves the view up from 111 to 61.
    EXPECT_EQ(box->m_firstVisible, 61);
    // With 122 lines the bottom would be at 112. The view stays at 61 because it follows new lines
    // only when it was already at the bottom.
    box->AddLine("line 241", 241, nullptr);
    EXPECT_EQ(box->m_firstVisible, 61);
}

TEST_F(ChatBox, TheLinesAreWrittenToAFileWhole) {
    UIChatHisBox* box = MakeBox();
    box->AddLine("Aria : hello", 0, nullptr);
    box->AddLine("Bran : bye", 0, nullptr);
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velchat" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "Chat.txt").string();
    ASSERT_EQ(box->WriteLinesToFile(path), 1);
    // Binary mode compares the bytes as written, without newline translation. The file is read
    // straight after the call, so its content must have reached it by the time WriteLinesToFile
    // returns.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "Aria : hello\nBran : bye\n");
    // A missing directory is not created; the call reports failure with 0.
    EXPECT_EQ(box->WriteLinesToFile((dir / "missing" / "Chat.txt").string()), 0);
    std::filesystem::remove_all(dir);
}

TEST_F(ChatBox, LinkButtonsKeepTheirTextWhenTheOldestHalfGoes) {
    UIChatHisBox* box = MakeBox();
    for (int i = 0; i < 239; ++i)
        box->AddLine(i == 150 ? ("see " + kDraughtTag).c_str() : ("line " + std::to_string(i)).c_str(), 0,
                     nullptr);
    ASSERT_EQ(ItemButtons(box).size(), 1u);
    EXPECT_EQ(ItemButtons(box)[0]->m_lineIndex, 150);
    ExpectOverCaptions(box);
    // This is the 240th line, which only reaches the limit, so nothing is dropped yet.
    box->AddLine(("early " + kDraughtTag).c_str(), 0, nullptr); // line 239
    box->AddLine("line 240", 0, nullptr);
    auto buttons = ItemButtons(box);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(box->m_items[30], "see <Healing Draught>");
    ExpectOverCaptions(box);
    // Drawing puts the visible line's button over it and every other one out of sight.
    box->m_firstVisible = 25;
    box->OnDraw();
    for (UIItemTagButton* b : buttons) {
        if (b->m_lineIndex == 30) {
            EXPECT_EQ(b->m_x, b->m_xOffset + 1);
            EXPECT_EQ(b->m_y, 5 * 14 + 2);
        } else {
            EXPECT_EQ(b->m_x, -100);
        }
    }
}

// Links on the lines that go with the oldest half go with them: their buttons leave the box.
TEST_F(ChatBox, LinksOnTheDroppedHalfLeaveWithTheirLines) {
    UIChatHisBox* box = MakeBox();
    auto naviButtons = [box] {
        size_t n = 0;
        // The comparison yields a bool that adds 0 or 1, so the sum is the number of navigation
        // links.
        for (UIWindow* c : box->Children())
            n += dynamic_cast<UINaviLinkButton*>(c) != nullptr;
        return n;
    };
    for (int i = 0; i < 240; ++i) {
        std::string line = "line " + std::to_string(i);
        if (i == 5)
            line = "old " + kDraughtTag;
        else if (i == 6)
            line = "to <NAVIL>Velmor0a0b</NAVIL>";
        else if (i == 200)
            line = "to <NAVIL>Eastreach0f0g</NAVIL>";
        box->AddLine(line.c_str(), 0, nullptr);
    }
    ASSERT_EQ(ItemButtons(box).size(), 1u);
    ASSERT_EQ(naviButtons(), 2u);
    box->AddLine("line 240", 0, nullptr);
    EXPECT_TRUE(ItemButtons(box).empty()) << "the item link of line 5 went with it";
    ASSERT_EQ(naviButtons(), 1u) << "only the navigation link of line 200 stays";
    // The rows of buttons are kept beside the child list and must lose the same entries, or they
    // would still refer to buttons that have left the box.
    EXPECT_TRUE(box->m_itemLinkRows.empty());
    ASSERT_EQ(box->m_naviLinkRows.size(), 1u);
    EXPECT_EQ(box->m_naviLinkRows.front().front()->m_lineIndex, 200 - 120);
}

TEST_F(ChatBox, ResizingRewrapsAndRebuildsTheButtonsOverTheSameText) {
    UIChatHisBox* box = MakeBox(200);
    const std::string messages[] = {
        "Velmor market opens at dawn and closes at dusk, bring coins",
        "trade " + kDraughtTag + " for two " + kDraughtTag + " please, anyone in Eastreach?",
        "short",
    };
    // Each message goes in twice: wrapped into displayed lines, and stored whole so that there is
    // unbroken text to wrap again at another width.
    for (const std::string& m : messages) {
        box->AddWrappedText(m.c_str(), 0x00FF00, "Velmor");
        box->StoreRawLine(m.c_str(), 0x00FF00, "Velmor");
    }
    const int narrowLines = box->Count();
    ASSERT_EQ(ItemButtons(box).size(), 2u);
    ExpectOverCaptions(box);

    box->Resize(500, 140, true);
    // Fewer lines at the greater width show that the messages were wrapped afresh from their full
    // text, not from the pieces already cut at 200 pixels.
    EXPECT_LT(box->Count(), narrowLines);
    ASSERT_EQ(ItemButtons(box).size(), 2u); // the old buttons went, new ones came
    ExpectOverCaptions(box);
    // Without rewrap, or with the same width, nothing is wrapped again.
    UIItemTagButton* kept = ItemButtons(box)[0];
    // The first call changes only the height and the second changes the width with rewrap off. The
    // same button pointer afterwards shows that neither rebuilt the links.
    box->Resize(500, 200, true);
    box->Resize(300, 200, false);
    EXPECT_EQ(ItemButtons(box)[0], kept);
}

TEST_F(ChatBox, ExtraTextsAndDoubleClicks) {
    UIChatHisBox* box = MakeBox(200);
    // 43 bytes of 6 pixels do not fit in 184: a plain message wraps, every piece keeps the extra.
    box->AddWrappedText("abcdefghij abcdefghij abcdefghij abcdefghij", 0, "Velmor");
    const int plainLines = box->Count();
    ASSERT_GT(plainLines, 1);
    for (int i = 0; i < plainLines; ++i)
        EXPECT_STREQ(box->GetExtraText(i), "Velmor") << i;
    box->AddWrappedText(("abcdefghij abcdefghij " + kDraughtTag + " abcdefghij").c_str(), 0, "Eastreach");
    // At least two pieces are needed here, otherwise the loop below would have no later piece to
    // check.
    ASSERT_GT(box->Count(), plainLines + 1);
    // A message with an item link keeps its extra text on the first piece only, unlike the plain
    // message above.
    EXPECT_STREQ(box->GetExtraText(plainLines), "Eastreach");
    for (int i = plainLines + 1; i < box->Count(); ++i)
        EXPECT_EQ(box->GetExtraText(i), nullptr) << i;
    box->AddLine("no extra", 0, nullptr);

    box->OnLBtnDown(5, (box->Count() - 1) * 14 + 3);
    // The press chose the last line, which has no extra text, and the double click comes at y = 0,
    // over a line that has one. Nothing is sent, so the line counts from the press and not from
    // the double click.
    box->OnLBtnDblClk(5, 0);
    EXPECT_EQ(parent.Count(6), 0);
    box->OnLBtnDown(5, 3);
    box->OnLBtnDblClk(5, 3);
    ASSERT_EQ(parent.Count(6), 1);
    // The parent receives message 6 with 324 as its first value and a pointer to the line's extra
    // text as its second.
    EXPECT_EQ(parent.sent.back().a, 324);
    EXPECT_STREQ(reinterpret_cast<const char*>(parent.sent.back().b), "Velmor");
}

TEST_F(ChatBox, UnclosedTagsStayPlainAndClearingRemovesTheButtons) {
    UIChatHisBox* box = MakeBox();
    // Without the closing tag there is no link to make, so the text is kept byte for byte and no
    // button appears.
    box->AddLine("<ITEML>00000085&00 no end", 0, nullptr);
    ASSERT_EQ(box->Count(), 1);
    EXPECT_EQ(box->m_items[0], "<ITEML>00000085&00 no end");
    box->AddLine(("go " + kDraughtTag).c_str(), 0, nullptr);
    const std::string navi = "meet at " + CTagCodec::MakeNaviLinkTag("Velmor", 10, 11);
    box->AddLine(navi.c_str(), 0, nullptr);
    EXPECT_EQ(box->m_items[2], "meet at <Velmor 10,11>");
    EXPECT_EQ(box->Children().size(), 2u + 2u); // two bars, two link buttons
    // Clearing takes the two link buttons along with the lines but must leave the two scroll bars,
    // which are children of the same box.
    box->ClearItems();
    EXPECT_EQ(box->Children().size(), 2u);
    EXPECT_TRUE(box->m_itemLinkRows.empty());
    EXPECT_TRUE(box->m_naviLinkRows.empty());
}

TEST_F(ChatBox, TwoItemLinksAndAStrayClosingTag) {
    UIChatHisBox* box = MakeBox(600);
    // The stray closing tag must not upset the search for the second link. The captions start at
    // characters 2 and 32, so the buttons belong at 12 and 192 pixels.
    box->AddLine(("a " + kDraughtTag + " b</ITEML> c " + kDraughtTag).c_str(), 0, nullptr);
    ASSERT_EQ(box->Count(), 1);
    EXPECT_EQ(box->m_items[0], "a <Healing Draught> b</ITEML> c <Healing Draught>");
    ASSERT_EQ(ItemButtons(box).size(), 2u);
    ExpectOverCaptions(box);
}

TEST_F(ChatBox, StoredMessagesAreHalvedAtTheLimit) {
    UIChatHisBox* box = MakeBox();
    for (int i = 0; i < 241; ++i)
        box->StoreRawLine(("m" + std::to_string(i)).c_str(), 0, nullptr);
    // Stored messages follow the same rule as displayed lines: m0 to m119 go before the 241st is
    // added. The three arrays are parallel and must keep equal lengths.
    ASSERT_EQ(box->m_storedTexts.size(), 121u);
    EXPECT_EQ(box->m_storedTexts.front(), "m120");
    EXPECT_EQ(box->m_storedColours.size(), 121u);
    EXPECT_EQ(box->m_storedExtras.size(), 121u);
}

/// The item description window as the factory makes it: it keeps the records it is shown.
struct DescriptionSpy : UIWindow {
    // The records are static because the window is made by the factory, so the test holds no
    // pointer to it. They also outlive the window.
    static std::vector<CItemRecord>& Shown() {
        static std::vector<CItemRecord> shown;
        return shown;
    }
    intptr_t SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        // Message 24 carries a pointer to the item record. The record is copied so that the test
        // can read it after the click has returned, and a null pointer is skipped.
        if (msg == 24 && a)
            Shown().push_back(*reinterpret_cast<const CItemRecord*>(a));
        return 0;
    }
};

TEST_F(ChatBox, ALinkSentFromAChatLineOpensTheSameItem) {
    // Location, refining level and card are given non-default values, so losing one of them on the
    // way through the link text would show at the end.
    CItemRecord item = Item(1201, 4);
    item.m_location = 16;
    item.m_refiningLevel = 7;
    item.SetCard(501, 0);
    auto* edit = Add<UIChatEditCtrl>(300, 16, 467);
    Focus(edit);
    Type("buy ");
    edit->InsertItemLink(item);
    edit->OnDraw();
    // This is the text with the link in its tag form; feeding it to the chat box makes the box
    // decode what the edit control encoded.
    const std::string sent = edit->m_tagCtrl->m_convertedText;
    const std::string caption = edit->m_tagCtrl->m_tags.front().button->GetCaption();

    UIChatHisBox* box = MakeBox();
    box->AddLine(sent.c_str(), 0xFFFFFF, nullptr);
    auto buttons = ItemButtons(box);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetCaption(), caption);
    EXPECT_EQ(box->m_items[0], "buy " + caption);

    RegisterWindowClass("UIItemCollectionWnd", [](int) -> UIWindow* { return new DescriptionSpy(); });
    // The list is static and would otherwise carry records over if the test ran again in the same
    // process.
    DescriptionSpy::Shown().clear();
    buttons[0]->OnLBtnDown(2, 2);
    // The factory is unregistered before the next ASSERT, which could leave the test early and let
    // the spy class leak into later tests.
    ClearWindowClasses();
    ASSERT_EQ(DescriptionSpy::Shown().size(), 1u);
    const CItemRecord& shown = DescriptionSpy::Shown()[0];
    EXPECT_EQ(shown.GetItemId(), 1201);
    EXPECT_EQ(shown.m_location, 16);
    EXPECT_EQ(shown.m_refiningLevel, 7);
    EXPECT_EQ(shown.m_slot[0], 501);
    EXPECT_TRUE(shown.IsEquipment());
    EXPECT_EQ(shown.GetDisplayName(), item.GetDisplayName());
    // The click opened a window in the global manager; it is removed so that later tests start
    // without it.
    g_windowMgr.RemoveAllWindows();
}

} // namespace
