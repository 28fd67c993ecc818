// The time attack drawn over the scene in a full frame of the game mode: the rank packet gives the
// player its count and kind, and the frame shows the clock at the top and, over the first three
// seconds, the banner played once.
#include "ActorWire.h"
#include "Golden.h"
#include "ZonePacketFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using nettest::Wire;

class TimeAttackTest : public ZonePacketTest {
  protected:
    static constexpr uint32_t kPlayer = 2000001;
    // Palette entries (the test palette's colours) that nothing else on the screen shows.
    static constexpr uint8_t kDigitIndex = 150, kBannerIndex = 200;

    void SetUp() override {
        ZonePacketTest::SetUp();
        // The clock's font: frame d a solid (3 + d) × 5 block, frame 10 a 2 × 9 bar.
        vel::test::SprFile font;
        vel::test::ActFile fontAct;
        fontAct.actions.resize(1);
        for (int d = 0; d <= 10; ++d) {
            font.indexed.push_back(Solid(d < 10 ? 3 + d : 2, d < 10 ? 5 : 9, kDigitIndex));
            vel::test::ActMotionDef motion;
            motion.clips.push_back({});
            motion.clips.back().sprIndex = d;
            fontAct.actions[0].push_back(motion);
        }
        folder.Write("data/sprite/이팩트/TimeFont.spr", font.Bytes());
        folder.Write("data/sprite/이팩트/TimeFont.act", fontAct.Bytes());
        // The banner: two pictures of 40 × 10 and 20 × 10; the act lifts them from the banner's
        // line (120, the foot of the 160 × 120 test screen) to 30.
        vel::test::SprFile banner;
        banner.indexed = {Solid(40, 10, kBannerIndex), Solid(20, 10, kBannerIndex)};
        vel::test::ActFile bannerAct;
        bannerAct.actions.resize(1);
        for (int m = 0; m < 2; ++m) {
            vel::test::ActMotionDef motion;
            motion.clips.push_back({});
            motion.clips.back().sprIndex = m;
            motion.clips.back().y = -90;
            bannerAct.actions[0].push_back(motion);
        }
        folder.Write("data/sprite/이팩트/TimeAttack.spr", banner.Bytes());
        folder.Write("data/sprite/이팩트/TimeAttack.act", bannerAct.Bytes());
        // A battle map: the rank packet counts there.
        Receive({Wire().U16(0x01d6).U16(19).bytes});
        // The map entry's fade from black starts with the first frame; a second later it is over.
        Frame();
        Frame(1000);
    }
    static vel::test::SprIndexedImage Solid(int w, int h, uint8_t index) {
        vel::test::SprIndexedImage image;
        image.width = w;
        image.height = h;
        image.indices.assign(static_cast<size_t>(w) * h, index);
        return image;
    }
    static uint32_t Colour(uint8_t index) {
        const auto palette = vel::test::TestPalette();
        const auto& c = palette[index];
        return 0xFF000000u | uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
    }
    /// The screen's texture keeps fewer bits a channel than the palette.
    static bool Near(uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 12)
                return false;
        return true;
    }
    /// The box (left, top, right, bottom) of the pixels of a colour in the frame last shown;
    /// {0, 0, -1, -1} when none shows it.
    std::vector<int> Box(uint8_t index) {
        const vel::test::golden::Image frame = vel::test::golden::FrameOf(output);
        const uint32_t colour = Colour(index);
        std::vector<int> box = {frame.width, frame.height, -1, -1};
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (Near(frame.pixels[static_cast<size_t>(y) * frame.width + x], colour)) {
                    box[0] = std::min(box[0], x);
                    box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x);
                    box[3] = std::max(box[3], y);
                }
        return box[2] < 0 ? std::vector<int>{0, 0, -1, -1} : box;
    }
    static std::vector<int> None() { return {0, 0, -1, -1}; }
};

TEST_F(TimeAttackTest, TheRankPacketStartsTheClockAndTheBannerPlaysOnce) {
    Frame();
    EXPECT_EQ(Box(kDigitIndex), None()) << "no time attack yet";
    // 0x019a: rank 2, points 1 for the player: the count 2 of kind 1.
    Receive({actorwire::RankChange(kPlayer, 2, 1)});
    Frame();
    // The banner's first picture centred on the screen's middle (80), lifted to 30 by its act;
    // the clock's eleven frames 40 pixels apart around the middle, at 60. (A picture drawn at a
    // point covers the pixels from the next one on.)
    EXPECT_EQ(Box(kBannerIndex), (std::vector<int>{61, 31, 99, 39}));
    const std::vector<int> clock = Box(kDigitIndex);
    EXPECT_EQ(clock[1], 61);
    EXPECT_EQ(clock[3], 68) << "the separator bar is the tallest frame";
    // One picture for three frames: the third frame still shows the first, the fourth the second.
    Frame();
    Frame();
    EXPECT_EQ(Box(kBannerIndex), (std::vector<int>{61, 31, 99, 39}));
    Frame();
    EXPECT_EQ(Box(kBannerIndex), (std::vector<int>{71, 31, 89, 39}));
    // Played once: after its last picture the banner is gone, the clock stays.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(Box(kBannerIndex), None());
    EXPECT_NE(Box(kDigitIndex), None());
    // The rank packet of another count ends it; of the same count again it starts over.
    Receive({actorwire::RankChange(kPlayer, 1, 1)});
    Frame();
    EXPECT_EQ(Box(kDigitIndex), None());
    EXPECT_EQ(Box(kBannerIndex), None());
    Receive({actorwire::RankChange(kPlayer, 3, 1)});
    Frame();
    EXPECT_EQ(Box(kBannerIndex), (std::vector<int>{61, 31, 99, 39}));
    // Past 3 s the banner is not drawn, however few frames it had.
    Frame(3000);
    EXPECT_EQ(Box(kBannerIndex), None());
    EXPECT_NE(Box(kDigitIndex), None());
}

// A kind other than 1 shows nothing.
TEST_F(TimeAttackTest, OnlyKindOneIsATimeAttack) {
    Receive({actorwire::RankChange(kPlayer, 5, 2)});
    Frame();
    EXPECT_EQ(Box(kBannerIndex), None());
    EXPECT_EQ(Box(kDigitIndex), None());
}

} // namespace
