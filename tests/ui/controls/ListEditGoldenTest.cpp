// Golden images: a chat history box with an item link and a navigation link over a window, and
// a multi-line edit with a selection over two lines. Drawn with the installed fonts; rewritten
// only with --update.
#include "EditFixture.h"
#include "Golden.h"
#include "WindowPicture.h"

#include "3dlib/DC.h"
#include "3dlib/Font.h"
#include "platform/text/Gdi.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/markup/TagCodec.h"

#include <algorithm>

namespace {

using namespace vel::test;

// A plain opaque ground, so that what shows through a transparent box is the same in every
// picture.
struct Backdrop : UIWindow {
    void OnDraw() override { ClearBitmap(0xFF302418); }
};

class ListEditGolden : public EditFixture {
  protected:
    void SetUp() override {
        // The base set-up comes first, because the next lines undo its test text measure and empty
        // the font cache for the real fonts.
        EditFixture::SetUp();
        SetTextMeasureForTests(nullptr); // real fonts
        g_fontMgr.Clear();
    }
    static golden::Image Picture(UIWindow& w) { return golden::WindowPixels(w); }
    static std::vector<std::string> Fonts() { return golden::UsedFontFiles(); }
};

TEST_F(ListEditGolden, ChatHistoryWithLinks) {
    Backdrop win;
    win.Create(260, 90);
    auto* box = new UIChatHisBox();
    box->Create(4, 4, 252, 84, 1);
    win.AddChild(box);
    box->AddWrappedText("Aria : the Velmor gates open at dawn", 0xFFFFFF, nullptr);
    box->AddLine("Bran : selling <ITEML>00000085&00(00(00(00(00</ITEML> cheap", 0x80FFFF, nullptr);
    // The string built here lives until the call ends, so the pointer from c_str() is valid just
    // for that long.
    box->AddLine(("Cael : meet me at " + CTagCodec::MakeNaviLinkTag("Eastreach", 41, 7)).c_str(), 0xFFC080,
                 nullptr);
    box->AddWrappedText("Aria : see you there", 0xFFFFFF, nullptr);
    win.DrawTree(false);
    // Asked after drawing, so that the list includes the font files the picture needed; an empty
    // list stops the test before comparing.
    const std::vector<std::string> fonts = Fonts();
    ASSERT_FALSE(fonts.empty());
    EXPECT_TRUE(golden::MatchesGolden("ui/golden/chat_history_links.png", Picture(win), fonts));
}

TEST_F(ListEditGolden, MultiLineEditWithASelection) {
    plat::SetManualClock(true, 1500); // the caret's hidden half
    Backdrop win;
    win.Create(170, 70);
    auto* edit = new UIEditCtrl3();
    edit->Create(160, 60);
    edit->Move(5, 5);
    edit->m_noScroll = 1;
    win.AddChild(edit);
    // The edit needs the focus before the text is inserted, since the input goes through lang and
    // not to the edit directly.
    g_windowMgr.SetFocus(edit);
    lang->InsertText("Healing Draught\r\nfrom the Velmor market, two for one\r\nuntil dusk");
    // The first line takes 15 bytes and its break 2, so the second starts at 17. Bytes 8 to 30
    // cover "Draught", the break and the first 13 bytes of the second line, "from the Velm".
    lang->SetSelection(8, 30);
    win.DrawTree(false);
    const std::vector<std::string> fonts = Fonts();
    ASSERT_FALSE(fonts.empty());
    EXPECT_TRUE(golden::MatchesGolden("ui/golden/multiline_edit_selection.png", Picture(win), fonts));
}

} // namespace
