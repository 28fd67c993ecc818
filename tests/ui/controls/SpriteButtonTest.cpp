// Sprite buttons: the names taken from a sprite path, the first clip centred and the later ones
// placed by their offsets from it, and the motion advancing when animated.
#include "ui/controls/UIButton.h"

#include "../UiFixture.h"
#include "PakFixture.h"
#include "Sprites.h"
#include "res/ResMgr.h"

#include <gtest/gtest.h>

namespace {

class SpriteButtons : public DeviceUiTest {
  protected:
    void TearDown() override {
        InstanceCResMgr().UnloadAll();
        DeviceUiTest::TearDown();
    }
    vel::test::ScopedClientFolder m_folder;
};

} // namespace

TEST_F(SpriteButtons, PathOutsideItsBoundsIsRefused) {
    struct Case {
        std::string path;
        std::string spr, act;
    } cases[] = {
        {"sprite\\hero.spr", "sprite\\hero.spr", "sprite\\hero.act"},
        {"spr", "spr", "act"},
        {"sp", "", ""},
        {std::string(254, 'a') + ".spr", std::string(254, 'a') + ".spr", std::string(254, 'a') + ".act"},
        {std::string(255, 'a') + ".spr", "", ""},
    };
    for (const Case& c : cases) {
        UISpriteButton b;
        b.SetSprite(c.path.c_str());
        EXPECT_EQ(b.m_sprName, c.spr) << c.path.size();
        EXPECT_EQ(b.m_actName, c.act) << c.path.size();
    }
    UISpriteButton b;
    b.SetSprite(nullptr);
    EXPECT_EQ(b.m_sprName, "");
}

TEST_F(SpriteButtons, FirstClipIsCentredAndLaterClipsFollowItsOffset) {
    vel::test::SprFile spr;
    spr.indexed.push_back(vel::test::PatternImage(10, 6));
    spr.indexed.push_back(vel::test::PatternImage(4, 4));
    vel::test::ActFile act;
    vel::test::ActMotionDef m;
    m.clips.push_back({});
    m.clips.back().x = 2;
    m.clips.back().y = 1;
    m.clips.push_back({});
    m.clips.back().sprIndex = 1;
    m.clips.back().x = 7;  // 5 right of the first clip
    m.clips.back().y = -2; // 3 above it
    act.actions.push_back({m, m, m});
    m_folder.Write("data/sprite/hero.spr", spr.Bytes());
    m_folder.Write("data/sprite/hero.act", act.Bytes());

    UISpriteButton b;
    b.Create(40, 30);
    b.SetSprite("sprite\\hero.spr");
    EXPECT_EQ(b.GetFrameWidth(0, 0), 10);
    EXPECT_EQ(b.GetFrameHeight(0, 0), 6);
    b.ClearBitmap(kDCColorKey);
    b.OnDraw();
    // First image at (20 - 5, 15 - 3); the second at (20 + 5 - 5, 15 - 3 - 3).
    int minX = 99, minY = 99, maxX = -1, maxY = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (b.m_dc->GetPixel(x, y) != kDCColorKey) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    EXPECT_EQ(minX, 15);
    EXPECT_EQ(maxX, 24);
    EXPECT_EQ(minY, 9);
    EXPECT_EQ(maxY, 17);
    EXPECT_NE(b.m_dc->GetPixel(21, 10), kDCColorKey);
    EXPECT_EQ(b.m_dc->GetPixel(16, 10), kDCColorKey);

    // Animated: the motion advances and wraps at the motion count.
    b.m_animate = 1;
    for (int expected : {1, 2, 0}) {
        b.OnDraw();
        EXPECT_EQ(b.m_motion, expected);
    }
    b.m_action = 5; // beyond the actions
    b.OnDraw();
    EXPECT_EQ(b.m_action, 0);
    EXPECT_EQ(b.m_motion, 0);
}

// The head button draws the head layer (the motion's second clip) at its corner, in the palette
// named for it, else in the sprite's own.
TEST_F(SpriteButtons, TheHeadButtonDrawsItsSecondClipInTheNamedPalette) {
    vel::test::SprFile spr;
    vel::test::SprIndexedImage body{6, 6, std::vector<uint8_t>(36, 9), {}, false};
    vel::test::SprIndexedImage head{4, 4, std::vector<uint8_t>(16, 5), {}, false};
    spr.indexed = {body, head};
    vel::test::ActFile act;
    vel::test::ActMotionDef m;
    m.clips.push_back({});
    m.clips.push_back({});
    m.clips.back().sprIndex = 1;
    act.actions.push_back({m});
    m_folder.Write("data/sprite/head.spr", spr.Bytes());
    m_folder.Write("data/sprite/head.act", act.Bytes());
    vel::test::PalEntries red = vel::test::TestPalette();
    red[5] = {255, 0, 0, 0};
    const auto pal = vel::test::PaletteBytes(red);
    m_folder.Write("data/palette/head.pal", std::string(pal.begin(), pal.end()));

    UIHeadsprButton b;
    b.Create(20, 20);
    b.SetSprite("sprite\\head.spr");
    auto at = [&b](int x, int y) {
        const uint32_t p = b.m_dc->GetPixel(x, y);
        return std::array<int, 3>{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                                  static_cast<int>(p & 0xFF)};
    };
    b.ClearBitmap(kDCColorKey);
    b.OnDraw();
    // The sprite's own entry 5 is (5, 250, 35): green.
    EXPECT_GT(at(1, 1)[1], 200);
    EXPECT_EQ(b.m_dc->GetPixel(5, 5), kDCColorKey) << "only the head's 4 x 4 at the corner";
    b.SetPalette("palette\\head.pal");
    b.ClearBitmap(kDCColorKey);
    b.OnDraw();
    EXPECT_GT(at(1, 1)[0], 200) << "the named palette's red";
    EXPECT_LT(at(1, 1)[1], 50);
    // A motion without a second clip draws nothing.
    act.actions[0][0].clips.pop_back();
    m_folder.Write("data/sprite/head.act", act.Bytes());
    InstanceCResMgr().UnloadAll();
    b.ClearBitmap(kDCColorKey);
    b.OnDraw();
    EXPECT_EQ(b.m_dc->GetPixel(1, 1), kDCColorKey);
}
