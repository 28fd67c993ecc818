// The vertical name balloon, the colour-coded tool-tip balloon and the bitmap combo (folded and
// unfolded) drawn into a backdrop, against golden images. Rewritten only with --update.
#include "ui/controls/UIBalloonText.h"

#include "3dlib/Font.h"
#include "ControlsFixture.h"
#include "Golden.h"
#include "WindowPicture.h"
#include "app/ClientInfo.h"
#include "platform/text/Gdi.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIComboBox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using vel::test::golden::Image;

/// A flat backdrop so that the controls' transparent parts show.
class Backdrop : public UIWindow {
  public:
    void OnDraw() override { ClearBitmap(0x00586878); }
};

class BalloonComboGolden : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The pictures name the fonts they were drawn with: fonts an earlier test loaded are not
        // among them.
        g_fontMgr.Clear();
    }
    /// The window with its children composed into its picture.
    static Image Picture(UIWindow& w) { return vel::test::golden::ComposedPicture(w); }
    static std::vector<std::string> Fonts() { return vel::test::golden::UsedFontFiles(); }
};

TEST_F(BalloonComboGolden, VerticalNameAndColouredToolTip) {
    const int fontHeight = g_balloonFontHeight;
    g_balloonFontHeight = 12; // as the client configuration sets it
    Backdrop backdrop;
    backdrop.Create(200, 110);
    auto* vertical = new UIVerticalNameBalloonText();
    vertical->Create(8, 8);
    vertical->m_textColor = 0x00FFFFFF;
    vertical->m_shadowColor = 0;
    vertical->SetText("Aldric");
    vertical->Move(6, 6);
    backdrop.AddChild(vertical);
    auto* tip = new UIColorTransBalloonText();
    tip->Create(8, 8);
    tip->SetWrappedText("Healing ^FF4040Draught^FFFFFF of Velmor", 50);
    tip->Move(36, 10);
    backdrop.AddChild(tip);
    EXPECT_TRUE(vel::test::golden::MatchesGolden("ui/controls/golden/balloons_vertical_coloured.png",
                                                 Picture(backdrop), Fonts()));
    g_balloonFontHeight = fontHeight;
}

TEST_F(BalloonComboGolden, BitmapComboFoldedAndUnfolded) {
    const std::string folder = "navigation_interface3/";
    UiBitmap(folder + "dropdown_on_out.bmp", 13, 18, 0x8090A0);
    UiBitmap(folder + "dropdown_on_over.bmp", 13, 18, 0xA0B0C0);
    UiBitmap(folder + "dropdown_on_press.bmp", 13, 18, 0x607080);
    {
        // A framed field, so that the picture's place shows.
        std::vector<uint32_t> px(61 * 18, 0xE8E8E8);
        for (int x = 0; x < 61; ++x)
            px[static_cast<size_t>(x)] = px[static_cast<size_t>(17 * 61 + x)] = 0x404040;
        for (int y = 0; y < 18; ++y)
            px[static_cast<size_t>(y * 61)] = px[static_cast<size_t>(y * 61 + 60)] = 0x404040;
        UiBitmapPixels(folder + "bg_combo.bmp", 61, 18, px);
        // The list's frame (6, 6), body (2, 2) and selection (6, 2).
        std::vector<uint32_t> chip(8 * 8, 0xC0C0C0);
        chip[6 * 8 + 6] = 0x404850;
        chip[2 * 8 + 2] = 0xF4F4F4;
        chip[2 * 8 + 6] = 0xB0C8E8;
        UiBitmapPixels("colorchip.bmp", 8, 8, chip);
    }
    for (const bool unfolded : {false, true}) {
        SCOPED_TRACE(unfolded ? "unfolded" : "folded");
        Backdrop backdrop;
        backdrop.Create(80, 100);
        auto* combo = new UIComboBox_BmpWnd();
        combo->m_listHeight = 67;
        combo->m_backRed = combo->m_backGreen = combo->m_backBlue = 232;
        const std::string ui = UiFolderPrefix() + "navigation_interface3\\";
        combo->Setup(61, 18, (ui + "dropdown_on").c_str(), (ui + "bg_combo.bmp").c_str());
        combo->Move(8, 6);
        backdrop.AddChild(combo);
        for (const char* item : {"ALL", "Map", "Npc", "Mob"})
            combo->AddItem(item, 0);
        combo->Select(2);
        if (unfolded)
            combo->SendMsg(nullptr, 6, 250, 0, 0, 0);
        EXPECT_TRUE(vel::test::golden::MatchesGolden(std::string("ui/controls/golden/bitmap_combo_") +
                                                         (unfolded ? "unfolded" : "folded") + ".png",
                                                     Picture(backdrop), Fonts()));
    }
}

} // namespace
