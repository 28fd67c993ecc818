// The single-line edit control: the length limit at whole characters, selection on entry, Enter,
// the scroll offset that keeps the caret in view, navigation links (inserted, replaced in place,
// removed with a bracket, jumped over by the caret), and the disabled look.
#include "EditFixture.h"
#include "ui/markup/TagCodec.h"

#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UINaviLinkButton.h"

using plat::codepage::K;

namespace {

using Edit = EditFixture;

UINaviLinkButton* OnlyLink(UIEditCtrl* e) {
    EXPECT_EQ(e->m_links.size(), 1u);
    return e->m_links.empty() ? nullptr : e->m_links.front();
}

TEST_F(Edit, LongTextsAreCutAtWholeCharactersAndPadded) {
    const std::string ga = K("가"); // two bytes
    const struct {
        std::string text;
        int max;
        std::string expected;
    } cases[] = {
        // 300 bytes with a double-byte character on bytes 254 and 255: it goes, one space comes.
        {std::string(254, 'a') + ga + std::string(44, 'b'), 255, std::string(254, 'a') + " "},
        {std::string(253, 'a') + ga + std::string(45, 'b'), 255, std::string(253, 'a') + ga},
        {std::string(300, 'c'), 255, std::string(255, 'c')},
        {"short", 255, "short"},
        {ga + ga + ga, 3, ga + " "},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) {
        auto* e = Add<UIEditCtrl>(100, 16);
        e->m_maxLength = c.max;
        e->SetText(c.text.c_str());
        EXPECT_EQ(std::string(e->GetText()), c.expected) << c.text.size() << " into " << c.max;
        EXPECT_EQ(e->GetTextLength(), static_cast<int>(c.expected.size()));
    }
}

TEST_F(Edit, TheWholeTextIsSelectedAfterSetTextAndOnFocus) {
    auto* e = Add<UIEditCtrl>(100, 16);
    e->SetText("Velmor");
    EXPECT_EQ(e->m_anchor, 0);
    EXPECT_EQ(e->m_caret, 6);
    Focus(e);
    EXPECT_EQ(LangText(), "Velmor");
    EXPECT_EQ(lang->m_anchor, 0);
    EXPECT_EQ(Caret(), 6);
    e->SetText("Eastreach");
    EXPECT_EQ(LangText(), "Eastreach");
    EXPECT_EQ(lang->m_anchor, 0);
    EXPECT_EQ(Caret(), 9);
    // Typing replaces the selection; the control reads it back.
    Type("x");
    EXPECT_STREQ(e->GetText(), "x");
    e->SetCaretPos(50);
    EXPECT_EQ(Caret(), 1);
}

TEST_F(Edit, EnterTellsTheParentAndEmptiesOrKeepsTheText) {
    for (int keep : {0, 1}) {
        parent.sent.clear();
        auto* e = Add<UIEditCtrl>(100, 16);
        e->m_keepTextOnEnter = static_cast<uint8_t>(keep);
        Focus(e);
        Type("hello");
        e->SendMsg(nullptr, 0, 0, 0, 0, 0);
        EXPECT_EQ(parent.Count(0), keep ? 2 : 1);
        EXPECT_EQ(std::string(e->GetText()), keep ? "hello" : "");
    }
}

TEST_F(Edit, TheCaretStaysInViewWhileTyping) {
    auto* e = Add<UIEditCtrl>(100, 16);
    Focus(e);
    for (int i = 0; i < 40; ++i) {
        Type(std::string(1, static_cast<char>('a' + i % 26)));
        e->OnDraw();
        // The caret's x (3 + 6 per byte, less the hidden bytes) leaves 12 pixels free.
        EXPECT_LE((e->m_caret - e->m_scrollOffset) * kCharWidth + 3, 100 - 12) << i;
    }
    EXPECT_GT(e->m_scrollOffset, 0);
    Key(plat::VK_HOME);
    e->OnDraw();
    EXPECT_EQ(e->m_scrollOffset, 0);
}

TEST_F(Edit, ANavigationLinkWiderThanHalfTheEditKeepsItsButton) {
    auto* e = Add<UIEditCtrl>(120, 16);
    Focus(e);
    Type("at ");
    const std::string far = CTagCodec::MakeNaviLinkTag("Eastreach_field07", 150, 160);
    e->SendMsg(nullptr, 153, reinterpret_cast<intptr_t>(far.c_str()), 0, 0, 0);
    e->OnDraw();
    UINaviLinkButton* link = OnlyLink(e);
    ASSERT_NE(link, nullptr) << "the link survives its first draw";
    EXPECT_EQ(link->GetLinkText(), far);
    EXPECT_EQ(e->GetSendText(), "at " + far);
}

TEST_F(Edit, ANavigationLinkIsShownAsCaptionAndSentAsTag) {
    auto* e = Add<UIEditCtrl>(200, 16);
    Focus(e);
    Type("say ");
    const std::string velmor = "<NAVIL>Velmor0a0b</NAVIL>";
    e->SendMsg(nullptr, 153, reinterpret_cast<intptr_t>(velmor.c_str()), 0, 0, 0);
    EXPECT_STREQ(e->GetText(), "say <Velmor 10,11>");
    EXPECT_EQ(Caret(), 18);
    UINaviLinkButton* link = OnlyLink(e);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->m_id, 415);
    EXPECT_EQ(link->GetLinkText(), velmor);
    EXPECT_EQ(link->m_parent, e);
    Type(" now");
    e->OnDraw();
    EXPECT_EQ(e->GetSendText(), "say " + velmor + " now");
    // Over "<": after "say " (24 pixels) and 2 more; one above the text line (y 2).
    EXPECT_EQ(link->m_x, 26);
    EXPECT_EQ(link->m_y, 1);

    // A second link takes the first one's place; there is never a second button.
    const std::string east = "<NAVIL>Eastreach0f0g</NAVIL>";
    e->SendMsg(nullptr, 153, reinterpret_cast<intptr_t>(east.c_str()), 0, 0, 0);
    EXPECT_STREQ(e->GetText(), "say <Eastreach 15,16> now");
    link = OnlyLink(e);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetLinkText(), east);
    int buttons = 0;
    for (UIWindow* c : e->Children())
        buttons += c->m_id == 415;
    EXPECT_EQ(buttons, 1);
}

TEST_F(Edit, BackspaceOnTheClosingBracketRemovesTheWholeLink) {
    auto* e = Add<UIEditCtrl>(200, 16);
    Focus(e);
    Type("go ");
    const std::string velmor = "<NAVIL>Velmor0a0b</NAVIL>";
    e->SendMsg(nullptr, 153, reinterpret_cast<intptr_t>(velmor.c_str()), 0, 0, 0);
    e->OnDraw();
    lang->OnCharInput(8, 0); // the ">" goes
    e->OnDraw();
    EXPECT_EQ(LangText(), "go ");
    EXPECT_EQ(Caret(), 3);
    EXPECT_TRUE(e->m_links.empty());
    EXPECT_TRUE(e->Children().empty());
    // With the link gone there is no send form left: the windows send what is typed.
    EXPECT_EQ(e->GetSendText(), "");
    Type("hello");
    e->OnDraw();
    EXPECT_STREQ(e->GetText(), "go hello");
    EXPECT_EQ(e->GetSendText(), "");
}

TEST_F(Edit, TheCaretJumpsOverALinkInTheDirectionItCame) {
    auto* e = Add<UIEditCtrl>(200, 16);
    Focus(e);
    Type("go ");
    const std::string velmor = "<NAVIL>Velmor0a0b</NAVIL>";
    e->SendMsg(nullptr, 153, reinterpret_cast<intptr_t>(velmor.c_str()), 0, 0, 0);
    Type("!"); // "go <Velmor 10,11>!", the caption from 3 to 17
    e->OnDraw();
    Key(plat::VK_LEFT);
    Key(plat::VK_LEFT); // 16: inside, entered from the right
    e->OnDraw();
    EXPECT_EQ(Caret(), 3);
    Key(plat::VK_RIGHT); // 4: inside, entered from the left
    e->OnDraw();
    EXPECT_EQ(Caret(), 17);
}

TEST_F(Edit, ADisabledControlIsDarkerAndTakesNoFocus) {
    const struct {
        int fill, disabled;
        uint32_t inside, corner; // 0xRRGGBB
    } cases[] = {
        {1, 0, 0xFFFFFF, 0xFFFFFF},
        {1, 1, 0xE1E1E1, 0xE1E1E1},
        {0, 0, 0xFFFFFF, 0x102030},
        {0, 1, 0xE1E1E1, 0x102030},
    };
    for (const auto& c : cases) {
        auto* e = Add<UIEditCtrl>(40, 16);
        e->m_fillFlag = c.fill;
        e->m_disabled = static_cast<uint8_t>(c.disabled);
        e->SetFrameColor(0x10, 0x20, 0x30);
        e->OnLBtnDown(5, 5);
        EXPECT_EQ(g_windowMgr.GetFocus() == e, !c.disabled);
        g_windowMgr.m_focus = nullptr;
        e->OnDraw();
        EXPECT_EQ(e->m_dc->GetPixel(20, 14) & 0xFFFFFF, c.inside);
        EXPECT_EQ(e->m_dc->GetPixel(0, 0) & 0xFFFFFF, c.corner);
    }
}

TEST_F(Edit, AMaskShowsOneCharacterPerByte) {
    // Three double-byte characters under the mask look exactly like six asterisks typed plainly.
    auto* masked = Add<UIEditCtrl>(100, 16);
    masked->m_maskChar = '*';
    masked->SetText((K("가") + K("나") + K("다")).c_str());
    auto* plain = Add<UIEditCtrl>(100, 16);
    plain->SetText("******");
    masked->OnDraw();
    plain->OnDraw();
    int ink = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(masked->m_dc->GetPixel(x, y), plain->m_dc->GetPixel(x, y)) << x << "," << y;
            ink += (plain->m_dc->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        }
    EXPECT_GT(ink, 0);
}

} // namespace
