// Golden image: a text viewer over a window with colour codes and one link of each of the five
// kinds, underlined over its display text. Drawn with the installed fonts; rewritten only with
// --update.
#include "EditFixture.h"
#include "Golden.h"
#include "WindowPicture.h"

#include "3dlib/DC.h"
#include "3dlib/Font.h"
#include "platform/text/Gdi.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/markup/TagCodec.h"

#include <algorithm>

namespace {

using namespace vel::test;

struct Backdrop : UIWindow {
    void OnDraw() override { ClearBitmap(0xFF302418); }
};

class TextViewerGolden : public EditFixture {
  protected:
    void SetUp() override {
        EditFixture::SetUp();
        SetTextMeasureForTests(nullptr); // real fonts
        g_fontMgr.Clear();
        CTagCodec::CreateInstance();
    }
    void TearDown() override {
        CTagCodec::DestroyInstance();
        EditFixture::TearDown();
    }
    static golden::Image Picture(UIWindow& w) { return golden::WindowPixels(w); }
    static std::vector<std::string> Fonts() { return golden::UsedFontFiles(); }
};

TEST_F(TextViewerGolden, AllFiveLinkKindsWithColourCodes) {
    Backdrop win;
    win.Create(280, 134);
    auto* viewer = new UITextViewer();
    viewer->Create(4, 4, 272, 126, 0);
    viewer->m_backColor = 0xFFE8F0F4;
    win.AddChild(viewer);
    const char* text = "^0000C0Velmor^000000 news: the gates open at <NAVI>the north gate<INFO>velmor,100,120"
                       "</INFO></NAVI>.\\nBuy <ITEM>a Healing Draught<INFO>501</INFO></ITEM> at the market,"
                       " read <TIPBOX>tip three<INFO>3</INFO></TIPBOX>,\\n^008000take <QUEST>the errand<INFO>"
                       "1005</INFO></QUEST>^000000 today.";
    viewer->SendMsg(nullptr, 29, reinterpret_cast<intptr_t>(text), 40, 0, 0);
    // A web link stands on the last line: it comes in a text of its own.
    const char* web = "Or visit <URL>the Eastreach site<INFO>http://eastreach.example,400,300,1</INFO></URL>";
    viewer->SendMsg(nullptr, 29, reinterpret_cast<intptr_t>(web), 40, 0, 0);
    ASSERT_EQ(viewer->m_linkButtons.size(), 5u);
    win.DrawTree(false);
    const std::vector<std::string> fonts = Fonts();
    ASSERT_FALSE(fonts.empty());
    EXPECT_TRUE(golden::MatchesGolden("ui/golden/text_viewer_links.png", Picture(win), fonts));
}

} // namespace
