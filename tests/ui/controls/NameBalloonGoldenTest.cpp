// The name balloons over actors, written across and from top to bottom, each with an icon beside
// the name, and the status icons' description balloon with its coloured lines, against golden
// images. Rewritten only with --update.
#include "ui/controls/UIBalloonText.h"

#include "3dlib/Font.h"
#include "ControlsFixture.h"
#include "Golden.h"
#include "WindowPicture.h"
#include "app/ClientInfo.h"
#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

namespace {

using vel::test::golden::Image;

/// A flat backdrop so that the balloons' transparent parts show.
class Backdrop : public UIWindow {
  public:
    void OnDraw() override { ClearBitmap(0x00586878); }
};

class NameBalloonGolden : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The fonts an earlier test of the same process loaded are not this picture's.
        g_fontMgr.Clear();
        m_fontHeight = g_balloonFontHeight;
        g_balloonFontHeight = 12; // as the client configuration sets it
        // A 24 × 24 icon: a ring on a dark ground, so that its place and its keyed corners show.
        std::vector<uint32_t> px(24 * 24, 0x203040);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const int d = (x - 12) * (x - 12) + (y - 12) * (y - 12);
                if (d > 144)
                    px[static_cast<size_t>(y * 24 + x)] = 0xFF00FF;
                else if (d > 64)
                    px[static_cast<size_t>(y * 24 + x)] = 0xE0B040;
            }
        UiBitmapPixels("group/group_3.bmp", 24, 24, px);
    }
    void TearDown() override {
        g_balloonFontHeight = m_fontHeight;
        ControlsTest::TearDown();
    }
    static std::string Icon() { return plat::codepage::K("유저인터페이스") + "\\group\\group_3.bmp"; }
    static Image Picture(UIWindow& w) { return vel::test::golden::ComposedPicture(w); }
    static std::vector<std::string> Fonts() { return vel::test::golden::UsedFontFiles(); }

  private:
    int m_fontHeight = 12;
};

TEST_F(NameBalloonGolden, AcrossAndDownWithAnIcon) {
    // A service whose guild and position read in plain brackets.
    const int service = g_serviceType;
    g_serviceType = 1;
    Backdrop backdrop;
    backdrop.Create(270, 110);
    auto* across = new UINameBalloonText();
    across->Create(8, 8);
    UINameRecord record;
    record.name = "Aldric";
    record.partyName = "Eastreach";
    record.guildName = "Velmor Guard";
    record.secondLeft = "Velmor Guard";
    record.secondRight = "Captain";
    across->SetActorName(record, false, 0);
    across->SetIcon(Icon().c_str(), 0);
    across->m_textColor = 0x00FFFFFF;
    across->m_shadowColor = 0;
    across->Move(6, 6);
    backdrop.AddChild(across);
    // An actor's record written down, as the left and right placements show it.
    auto* down = new UIVerticalNameBalloonText();
    down->Create(8, 8);
    UINameRecord mira;
    mira.name = "Mira";
    down->SetActorName(mira, false, 0);
    down->SetIcon(Icon().c_str(), 0);
    down->m_textColor = 0x00FFFFFF;
    down->m_shadowColor = 0;
    down->Move(240, 6);
    backdrop.AddChild(down);
    // A ground item's name written down.
    auto* item = new UIVerticalNameBalloonText();
    item->Create(8, 8);
    item->SetText("Potion");
    item->SetIcon(Icon().c_str(), 0);
    item->m_textColor = 0x0095EFFF;
    item->m_shadowColor = 0;
    item->Move(210, 6);
    backdrop.AddChild(item);
    for (const UIVerticalNameBalloonText* b : {down, item})
        EXPECT_GE(b->m_h, 28 + b->m_textLength - 4) << "the name below the icon is inside the balloon";
    EXPECT_FALSE(across->m_iconName.empty()) << "the icon was found";
    EXPECT_TRUE(vel::test::golden::MatchesGolden("ui/controls/golden/name_balloons_icon.png", Picture(backdrop),
                                                 Fonts()));
    g_serviceType = service;
}

TEST_F(NameBalloonGolden, StatusDescriptionWithColouredLines) {
    Backdrop backdrop;
    backdrop.Create(200, 80);
    auto* tip = new UITransBalloonText();
    tip->Create(50, 50);
    tip->m_userValue = 11;
    tip->SetBackColor((tip->m_boxColor & 0xFF000000u) | 0xC0C0C0);
    tip->SetColoredText("Blessing", 0x0000FF);
    tip->AddColoredLine("Ends in 1 hour 2 min", 0x000000);
    tip->AddColoredLine("Strength +10%", 0x008000);
    tip->Move(10, 10);
    backdrop.AddChild(tip);
    EXPECT_TRUE(vel::test::golden::MatchesGolden("ui/controls/golden/status_tooltip.png", Picture(backdrop),
                                                 Fonts()));
}

} // namespace
