// The multi-line edit: Enter and the two-byte line break, wrapping, Up and Down between lines and
// back to the same byte, item-link captions kept whole on one line with their buttons, and the
// wheel.
#include "EditFixture.h"

#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/controls/UIScrollBar.h"

namespace {

class MultiLine : public EditFixture {
  protected:
    /// Wrap width 126 - 6 = 120 pixels: 20 bytes a line.
    UIEditCtrl3* MakeEdit(int w = 126, int h = 70) { return Add<UIEditCtrl3>(w, h); }
};

TEST_F(MultiLine, EnterBreaksTheLineAndBackspaceJoinsItAgain) {
    UIEditCtrl3* e = MakeEdit();
    Focus(e);
    Type("ab");
    e->SendMsg(nullptr, 0, 0, 0, 0, 0);
    Type("cd");
    EXPECT_EQ(LangText(), "ab\r\ncd");
    EXPECT_EQ(parent.Count(0), 0);
    e->OnDraw();
    EXPECT_EQ(e->m_wrappedLines, (std::vector<std::string>{"ab\r\n", "cd"}));
    EXPECT_EQ(e->m_hardBreaks, (std::vector<bool>{true, false}));
    lang->SetSelection(4, 4); // the start of the second line
    EXPECT_EQ(e->SendMsg(nullptr, 256, plat::VK_BACK, 0, 0, 0), 3);
    lang->OnCharInput(8, 0); // the key's character message follows
    EXPECT_EQ(LangText(), "abcd");
    EXPECT_EQ(Caret(), 2);
}

TEST_F(MultiLine, UpThenDownReturnsToTheSameByte) {
    const struct {
        std::string text;
        int caret, up, down; // caret after Up; after Down again
    } cases[] = {
        // Wrapped at 20 bytes: column 10 of the second line and of the first.
        {"abcdefghijklmnopqrstuvwxyz0123456789", 30, 10, 30},
        // From the end of a short line: the same column above.
        {"abcdefghij\r\nab\r\nabcdefghij", 14, 2, 14},
    };
    for (const auto& c : cases) {
        UIEditCtrl3* e = MakeEdit();
        Focus(e);
        lang->InsertText(c.text.c_str()); // typed line breaks come from Enter, not characters
        lang->SetSelection(c.caret, c.caret);
        e->OnDraw();
        e->SendMsg(nullptr, 18, 0, 0, 0, 0);
        e->OnDraw();
        EXPECT_EQ(Caret(), c.up) << c.text;
        e->SendMsg(nullptr, 19, 0, 0, 0, 0);
        e->OnDraw();
        EXPECT_EQ(Caret(), c.down) << c.text;
        g_windowMgr.m_focus = nullptr;
    }
    // From column 8 of "abcdefghij" Down reaches the end of "ab", and Up comes back to 8.
    UIEditCtrl3* e = MakeEdit();
    Focus(e);
    lang->InsertText("abcdefghij\r\nab\r\nabcdefghij");
    lang->SetSelection(8, 8);
    e->OnDraw();
    e->SendMsg(nullptr, 19, 0, 0, 0, 0);
    EXPECT_EQ(Caret(), 14);
    e->SendMsg(nullptr, 18, 0, 0, 0, 0);
    EXPECT_EQ(Caret(), 8);
}

TEST_F(MultiLine, AnItemCaptionIsNeverSplitOverTwoLines) {
    UIEditCtrl3* e = MakeEdit(126, 70); // captions are cut to 63 pixels: 10 bytes
    // "Velmor Tonic" (12 bytes) cut with "..." to fit.
    const std::string tag = "<ITEML>00000086&00(00(00(00(00</ITEML>";
    e->SetText(("0123456789abcdef " + tag + " end").c_str());
    ASSERT_EQ(e->m_itemLinkRows.size(), 1u);
    UIItemTagButton* b = e->m_itemLinkRows.front().at(0);
    const std::string caption = b->GetCaption();
    ASSERT_EQ(caption.front(), '<');
    ASSERT_EQ(caption.back(), '>');
    for (const std::string& line : e->m_wrappedLines) {
        const size_t lt = line.find('<');
        if (lt != std::string::npos) {
            EXPECT_NE(line.find('>', lt), std::string::npos) << line;
        }
    }
    const std::string& holder = e->m_wrappedLines.at(static_cast<size_t>(b->m_lineIndex));
    const size_t at = holder.find(caption);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(b->m_xOffset, static_cast<int>(at) * kCharWidth);
    EXPECT_EQ(b->m_item.GetItemId(), 502);
    EXPECT_EQ(std::string(e->GetText()).find("<ITEML>"), std::string::npos);
    e->OnDraw();
    EXPECT_EQ(b->m_x, 3 + b->m_xOffset - 1);
    EXPECT_EQ(b->m_y, b->m_lineIndex * 14);
    // A new text takes its buttons with the old one.
    e->SetText("plain");
    EXPECT_TRUE(e->m_itemLinkRows.empty());
    EXPECT_EQ(e->Children().size(), 1u); // the scroll bar
}

TEST_F(MultiLine, TheWheelScrollsThreeLinesOnlyWhileTheBarIsActive) {
    UIEditCtrl3* e = MakeEdit(126, 70); // five lines show
    e->m_noScroll = 1;
    e->SetText("a\r\nb\r\nc");
    e->OnDraw();
    EXPECT_EQ(e->m_scrollBarActive, 0);
    e->OnWheel(-120);
    EXPECT_EQ(e->m_firstVisibleLine, 0);
    // One line more than fits, with the view at the top: still no bar.
    e->SetText("1\r\n2\r\n3\r\n4\r\n5\r\n6");
    e->OnDraw();
    EXPECT_EQ(e->m_lineCount, 6);
    EXPECT_EQ(e->m_scrollBarActive, 0);
    std::string many;
    for (int i = 0; i < 12; ++i)
        many += "line " + std::to_string(i) + "\r\n";
    e->SetText(many.c_str());
    e->OnDraw();
    EXPECT_EQ(e->m_lineCount, 12);
    EXPECT_EQ(e->m_scrollBarActive, 1);
    e->OnWheel(-120);
    EXPECT_EQ(e->m_firstVisibleLine, 3);
    e->OnWheel(-120);
    e->OnWheel(-120);
    EXPECT_EQ(e->m_firstVisibleLine, 12 - 5);
    EXPECT_EQ(e->m_scrollBar->m_position, 7);
    e->SendMsg(nullptr, 9, 0, 0, 0, 0);
    EXPECT_EQ(e->m_firstVisibleLine, 3);
}

TEST_F(MultiLine, TheViewShowsTheEndWhileTypingAndStaysWhereTheUserScrolledItUntilAKey) {
    UIEditCtrl3* e = MakeEdit(126, 70); // five lines show
    e->m_noScroll = 1;
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += (i ? "\r\n" : "") + std::string("line ") + std::to_string(i);
    Focus(e);
    lang->InsertText(text.c_str()); // the caret at the end, on the twelfth line
    e->OnDraw();
    EXPECT_EQ(e->m_lineCount, 12);
    EXPECT_EQ(e->m_firstVisibleLine, 12 - 5);
    EXPECT_EQ(e->SendMsg(nullptr, 9, 0, 0, 0, 0), -4); // page up: visible - 1 lines
    e->OnDraw();
    EXPECT_EQ(e->m_firstVisibleLine, 3); // the view stays where the user put it
    e->SendMsg(nullptr, 256, 'A', 0, 0, 0);
    Type("a");
    e->OnDraw();
    EXPECT_EQ(e->m_firstVisibleLine, 12 - 5); // an editing key gives the view back to the caret
}

} // namespace

// The caret never rests inside a navigation link's caption: an arrow key that steps into it is
// carried to the nearer end. Services that tag their texts with a charset lay the text out behind
// the tag; the caret must land on the same bytes there.
TEST_F(MultiLine, AnArrowIntoALinkCaptionCarriesTheCaretOverItWithOrWithoutACharsetTag) {
    for (const bool tags : {false, true}) {
        SCOPED_TRACE(tags ? "charset tags" : "no tags");
        g_charsetTagsOn = tags;
        UIEditCtrl3* e = MakeEdit(300);
        Focus(e);
        Type("go ");
        const std::string velmor = "<NAVIL>Velmor0a0b</NAVIL>";
        e->SendMsg(nullptr, 153, reinterpret_cast<intptr_t>(velmor.c_str()), 0, 0, 0);
        ASSERT_EQ(LangText(), "go <Velmor 10,11>");
        ASSERT_EQ(Caret(), 17);
        e->OnDraw();
        Key(plat::VK_LEFT); // into the caption near its end: to its start
        e->OnDraw();
        EXPECT_EQ(Caret(), 3);
        Key(plat::VK_RIGHT); // into it near its start: behind it
        e->OnDraw();
        EXPECT_EQ(Caret(), 17);
        Focus(nullptr);
        parent.DeleteAllChildren();
        g_charsetTagsOn = false;
    }
}
