// One-sprite effects, directed sprites, spirits and sprite sparks: what each id launches on which
// frame, how the sprite is set up, which action it plays and what is heard; the action of a
// direction by the view quarter, boundaries included.
#include "LayeredFxFixture.h"

#include "effect/EffectDuration.h"
#include "effect/skill/DirectedAction.h"

#include <cmath>

using namespace effect_test;

namespace {

// OneSprite uses EXPECT because the ASSERT macros return without a value and can't stand in a
// function that returns a reference. It takes the first frame that launched something, which need
// not be frame 0, and refers to the primitive itself, not to the local map.
class LayeredSpritesTest : public LayeredFxTest {
  protected:
    /// The one sprite an id launches on its first acting frame.
    const CEffectPrim& OneSprite(int id, int frames = 1, OwnerKind owner = OwnerKind::Player) {
        const auto by = Frames(Start(id, owner), frames);
        EXPECT_EQ(by.size(), 1u) << id;
        const std::vector<CEffectPrim*>& prims = by.begin()->second;
        EXPECT_EQ(prims.size(), 1u) << id;
        return *prims[0];
    }
};

// Marks a row whose sprite starts no action. The current action is then expected to be 0 as well,
// so such a row differs from one with action 0 only in that the play mode is not checked.
constexpr int kNoAction = -1;

} // namespace

// One row per id, so that a setting which differs from its neighbours stands out: 583 alone has
// alpha 220 and flags 0, for example. To add an id, fill in each column, as all of them are
// compared.
TEST_F(LayeredSpritesTest, EachSpriteIdSetsUpItsSpriteAsItsKindSays) {
    // id, frame delay, y offset, render flags, loop, flags, alpha, size, red, green, blue, action
    // (-1: none started), and the wave with where it is heard.
    const struct {
        int id;
        int delay;
        float y;
        uint32_t renderFlags;
        int loop;
        uint32_t flags;
        float alpha, size;
        int red, green, blue;
        int action;
        const char* wave;
        bool atListener;
    } cases[] = {
        {570, 2, 0, 1 | 0x200, 0, 0x200, 255, 1, 255, 255, 255, kNoAction, nullptr, false},
        {571, 2, 0, 1 | 0x200, 0, 0x200, 255, 1, 255, 255, 255, kNoAction, "effect\\h_blood_lust.wav", false},
        {583, 3, 0, 1 | 0x200, 0, 0, 220, 1, 255, 255, 255, kNoAction, "effect\\ef_firehit.wav", false},
        {586, 4, 0, 1 | 0x200, 1, 0x200, 255, 1, 255, 255, 255, kNoAction, nullptr, false},
        {631, 6, -6, 1, 0, 0x200, 255, 1, 255, 255, 255, 0, nullptr, false},
        {633, 2, -6, 1 | 0x200, 0, 0x200, 255, 1, 255, 255, 255, 0, "effect\\일섬.wav", false},
        {638, 2, -1, 1, 1, 0x200, 255, 1, 255, 255, 255, 0, nullptr, false},
        {682, 4, 0, 1 | 0x200, 0, 0x200, 255, 1, 255, 255, 255, 0, "effect\\itempokjuk.wav", true},
        {730, 4, 0, 1 | 0x200, 0, 0x200, 255, 1, 255, 255, 255, 0, "effect\\매직 크래쉬.wav", true},
        {743, 2, -1, 1, 1, 0x200, 255, 1, 255, 255, 255, 0, nullptr, false},
        {947, 2, 0, 1 | 0x200, 1, 0x200, 255, 1, 255, 255, 255, kNoAction, nullptr, false},
        {1026, 10, -1, 1, 1, 0x200, 255, 1, 255, 255, 255, kNoAction, nullptr, false},
        {1028, 10, -1, 1, 0, 0x200, 255, 1, 255, 255, 255, 0, nullptr, false},
        {1054, 4, 0, 1 | 0x200, 1, 0x200, 255, 1, 255, 255, 255, kNoAction, nullptr, false},
        {1120, 2, -1, 1, 1, 0x200, 255, 1, 255, 255, 255, 0, nullptr, false},
    };
    for (const auto& c : cases) {
        // Sounds gather across launches, so each row starts from an empty list; otherwise the wave
        // of an earlier row could be counted for a later one.
        sounds.clear();
        // A monster beside the player tells a wave at the effect from one at the listener.
        const CEffectPrim& p = OneSprite(c.id, 1, OwnerKind::Monster);
        EXPECT_EQ(p.m_kind, 5) << c.id;
        // The duration is compared with the duration table and not with a number, so a change in
        // that table does not break this test.
        EXPECT_EQ(p.m_duration, GetEffectDurationOf(c.id)) << c.id;
        EXPECT_EQ(p.m_frameDelay, c.delay) << c.id;
        EXPECT_EQ(p.m_anchorOffset.y, c.y) << c.id;
        EXPECT_EQ(p.m_renderFlags, c.renderFlags) << c.id;
        EXPECT_EQ(p.m_loop, c.loop) << c.id;
        EXPECT_EQ(p.m_flags, c.flags) << c.id;
        EXPECT_EQ(p.m_alphaSpeed, 0) << c.id;
        EXPECT_EQ(p.m_alpha, c.alpha) << c.id;
        EXPECT_FLOAT_EQ(p.m_size, c.size) << c.id;
        EXPECT_EQ(std::vector<int>({p.m_red, p.m_green, p.m_blue}),
                  std::vector<int>({c.red, c.green, c.blue}))
            << c.id;
        if (c.action == kNoAction) {
            EXPECT_EQ(p.m_curAction, 0) << c.id;
        } else {
            EXPECT_EQ(p.m_curAction, c.action) << c.id;
            EXPECT_EQ(p.m_playMode, 1) << c.id << " plays once";
        }
        std::vector<std::string> heard;
        // With a wave in the row, only that wave is gathered and other sounds are passed over; it
        // must then be heard exactly once. Without one, every sound is gathered, so the empty list
        // expected below demands silence.
        for (const Sound& s : sounds)
            if (!c.wave || s.wave == Cp(c.wave)) {
                // The recorded name is in code page 949 while the table is in UTF-8. The
                // comparison is made in the code page, and the name is turned back to UTF-8 so
                // that the final check and its message use the table's text.
                heard.push_back(plat::codepage::ToUtf8(s.wave, 949));
                // A wave played at the effect has x 10, one played at the listener has x 0. With
                // the player as owner the two could not be told apart.
                EXPECT_EQ(s.x, c.atListener ? 0.0f : 10.0f) << c.id;
            }
        EXPECT_EQ(heard, c.wave ? std::vector<std::string>{c.wave} : std::vector<std::string>{}) << c.id;
    }
}

// The words are drawn again after the launch, from the same seed. Each goes into its own variable
// first, which fixes the order and leaves the checks below free to stand in any order.
TEST_F(LayeredSpritesTest, RandomSettingsComeFromTheSourceInTheirOrder) {
    {
        const CEffectPrim& p = OneSprite(912);
        plat::SeedRandom(1);
        // Four words: delay 8 to 10, alpha 70 to 140, size 0.4 to 0.8 in steps of 0.04, and an
        // action of 0 to 7. The colour is fixed and takes none.
        const int delay = 8 + R() % 3;
        const int alpha = 70 + R() % 71;
        const float size = 0.4f + 0.04f * static_cast<float>(R() % 11);
        const int action = R() % 8;
        EXPECT_EQ(p.m_frameDelay, delay);
        EXPECT_EQ(p.m_alpha, static_cast<float>(alpha));
        EXPECT_FLOAT_EQ(p.m_size, size);
        EXPECT_EQ(p.m_curAction, action);
        EXPECT_EQ(std::vector<int>({p.m_red, p.m_green, p.m_blue}), std::vector<int>({85, 255, 85}));
        EXPECT_EQ(p.m_renderFlags, 5u);
    }
    {
        const CEffectPrim& p = OneSprite(919);
        plat::SeedRandom(1);
        // The action is the only random setting here and takes the first word; the delay, alpha,
        // size and colour are constants. A word drawn before it would change the action.
        EXPECT_EQ(p.m_curAction, R() % 8);
        EXPECT_EQ(p.m_frameDelay, 6);
        EXPECT_EQ(p.m_renderFlags, 5u);
        EXPECT_EQ(p.m_flags, 0u);
        EXPECT_EQ(p.m_alpha, 255);
        EXPECT_FLOAT_EQ(p.m_size, 0.7f);
        EXPECT_EQ(std::vector<int>({p.m_red, p.m_green, p.m_blue}), std::vector<int>({155, 255, 155}));
    }
    {
        const CEffectPrim& p = OneSprite(634);
        plat::SeedRandom(1);
        // The delay is 3 to 7 frames and comes from the first word.
        EXPECT_EQ(p.m_frameDelay, 3 + R() % 5);
    }
    // Odd and even numbers pick between two actions: shadow cut 0 or 4, mist cut 0 or 2, the
    // monster's swing 7 or 0.
    for (const auto& [id, odd, even] : {std::tuple{630, 0, 4}, {632, 0, 2}, {797, 7, 0}}) {
        const CEffectPrim& p = OneSprite(id);
        plat::SeedRandom(1);
        // One word decides, and an odd one picks the first of the two actions. With seed 1 all
        // three ids meet the same word, so they take the same side.
        EXPECT_EQ(p.m_curAction, R() % 2 == 1 ? odd : even) << id;
    }
}

// Sixty frames are run, twice the wait, so that a second launch after frame 30 or an early one
// before it would show up in the list of frames.
TEST_F(LayeredSpritesTest, TheTripleActionWaitsForFrameThirtyAndTheEndlessSpriteStartsOver) {
    const auto triple = Frames(Start(648), 60);
    EXPECT_EQ(FramesOf(triple), std::vector<int>{30});
    EXPECT_EQ(triple.at(30)[0]->m_duration, 100);

    CVelEffect* endless = Start(586);
    EXPECT_EQ(Frame(endless).size(), 1u);
    EXPECT_EQ(Frame(endless).size(), 0u);
    // Puts the counter just before the end instead of running all the frames. The empty frame
    // before it shows that the sprite does not simply come on each frame.
    endless->m_frame = 99999998;
    EXPECT_EQ(Frame(endless).size(), 1u) << "the counter starts over instead of ending";
    // The counter has gone back to 0, launched the sprite as on the first frame and then moved on
    // by one. A counter that merely ran on would stand near a hundred million.
    EXPECT_EQ(endless->m_frame, 1);
    EXPECT_TRUE(alive);
}

// Both sprites come from the same frame and share alpha, size and colour. They differ only in the
// action, 0 and 4, and in the delay, 3 and 2, so they play at different speeds.
TEST_F(LayeredSpritesTest, TheBreezePlaysTwoSpritesTogether) {
    const auto by = Frames(Start(921), 3);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    const auto& two = by.at(0);
    ASSERT_EQ(two.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const CEffectPrim& p = *two[i];
        EXPECT_EQ(p.m_curAction, i == 0 ? 0 : 4);
        EXPECT_EQ(p.m_frameDelay, i == 0 ? 3 : 2);
        EXPECT_EQ(p.m_flags, 0u) << "its own colour gives way to the grey";
        EXPECT_EQ(p.m_alpha, 205);
        EXPECT_EQ(p.m_size, 2.5f);
        EXPECT_EQ(std::vector<int>({p.m_red, p.m_green, p.m_blue}), std::vector<int>({155, 155, 155}));
    }
}

// The rows follow one rule: add the angle of the direction to the longitude and wrap the sum at
// 360. From 0 the quarter is 0, from 90 it is 3, from 180 it is 2 and from 270 it is 1. The strike
// plays the quarter itself, the spread shot twice the quarter, and the directed sprite the quarter
// plus 2, wrapped at 4. So (-1, -1) at longitude 90 gives 225 + 90 = 315, quarter 1 and actions 1,
// 2 and 3.
TEST_F(LayeredSpritesTest, ADirectionPlaysTheActionOfItsViewQuarterBoundariesStartingTheNext) {
    // The direction from the target to the effect, the camera's longitude, and the actions of the
    // strike (584), the spread shot (645) and the directed sprite (267).
    const struct {
        float dx, dz, longitude;
        int strike, spread, directed;
    } cases[] = {
        {1, 0, 0, 0, 0, 2},
        {1, 0, 89.9f, 0, 0, 2},
        {1, 0, 90, 3, 6, 1},
        {1, 0, 180, 2, 4, 0},
        {1, 0, 270, 1, 2, 3},
        {1, 0, 359.5f, 1, 2, 3},
        {1, 0, -90, 1, 2, 3},
        {0, 1, 0, 3, 6, 1},
        {-1, 0, 0, 2, 4, 0},
        {-1, -1, 0, 2, 4, 0},
        {-1, -1, 90, 1, 2, 3},
        {0, 0, 0, 2, 4, 0},
        // Straight down the table's cosine of 90 degrees lies a hair above 0: one degree short.
        {0, -1, 0, 2, 4, 0},
        {0, -1, 91, 0, 0, 2},
        {1, 0, NAN, 0, 0, 2},
    };
    // Among the rows are the inputs without a clear angle. A longitude of -90 counts as 270, a
    // direction of zero length is treated like 180 degrees, and a longitude that is not a number
    // gives quarter 0 for a direction along +x.
    for (const auto& c : cases) {
        mode->m_view->m_curLongitude = c.longitude;
        // The effect stands at the player, so putting the target 20 units back along the direction
        // makes the line from target to effect point along (dx, dz). The row (0, 0) puts the
        // target right on the effect.
        const vector3d target = PlayerPos() - vector3d{c.dx * 20, 0, c.dz * 20};
        const int want[3] = {c.strike, c.spread, c.directed};
        const int ids[3] = {584, 645, 267};
        for (int i = 0; i < 3; ++i) {
            const auto by = Frames(StartAt(ids[i], target), 1);
            ASSERT_EQ(by.at(0).size(), 1u);
            EXPECT_EQ(by.at(0)[0]->m_curAction, want[i])
                << ids[i] << " at " << c.dx << ", " << c.dz << " longitude " << c.longitude;
        }
    }
    // The last row left a longitude that is not a number in the view. It has to be set back before
    // the two direct calls, whose expected results are for longitude 0.
    mode->m_view->m_curLongitude = 0;
    EXPECT_EQ(skill_fx::ViewQuarter(0.5f, std::sqrt(3.0f) / 2), 0) << "60 degrees";
    // The list holds one action per quarter, in quarter order. 225 degrees is quarter 2, so the
    // third entry, 12, is taken. Values unlike the indexes show that the entry is returned and not
    // the quarter.
    EXPECT_EQ(skill_fx::DirectedAction(-0.5f, -0.5f, {10, 11, 12, 13}), 12) << "225 degrees";
}

// The target differs from the player on all three axes, so a swapped or dropped coordinate can't
// go unnoticed.
TEST_F(LayeredSpritesTest, ADirectedSpriteStandsAtTheTargetAndSoundsForItsStrikeOnly) {
    const vector3d target = PlayerPos() + vector3d{30, -2, 15};
    const struct {
        int id;
        const char* wave;
        float alpha, size;
        int delay, loop;
        uint32_t flags;
    } cases[] = {
        {267, "effect\\mon_침투경.wav", 200, 2.5f, 2, 1, 0},
        {607, nullptr, 255, 1, 6, 0, 0x200},
        {606, nullptr, 255, 1, 6, 0, 0x200},
        {723, nullptr, 255, 1, 6, 0, 0x200},
    };
    for (const auto& c : cases) {
        sounds.clear();
        const auto by = Frames(StartAt(c.id, target), 3);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << c.id;
        const CEffectPrim& p = *by.at(0)[0];
        EXPECT_EQ(p.m_kind, 46);
        EXPECT_EQ(ActiveLayers(p), std::vector<int>{0}) << c.id;
        // The target is stored whole in extra[6] to extra[8] of layer 0, the only active layer,
        // with its height unchanged.
        EXPECT_EQ(PointText({p.m_ring[0].extra[6], p.m_ring[0].extra[7], p.m_ring[0].extra[8]}),
                  PointText(target));
        EXPECT_EQ(p.m_alpha, c.alpha) << c.id;
        EXPECT_EQ(p.m_size, c.size) << c.id;
        EXPECT_EQ(p.m_frameDelay, c.delay) << c.id;
        EXPECT_EQ(p.m_loop, c.loop) << c.id;
        EXPECT_EQ(p.m_flags, c.flags) << c.id;
        // Only this one bit is checked, as the ids need not share the rest of their render flags.
        EXPECT_TRUE(p.m_renderFlags & 0x200) << c.id;
        if (c.wave) {
            EXPECT_EQ(SoundNames(), std::vector<std::string>{c.wave}) << c.id;
        }
    }
}

// The ids 358, 359 and 360 stand for kinds 0, 1 and 2. Twenty frames are run to show that the
// launches stop after frame 9.
TEST_F(LayeredSpritesTest, SpiritsComeOneAFrameForTenFramesTheFirstBatAtFullStrength) {
    for (int kind : {0, 1, 2}) {
        const auto by = Frames(Start(358 + kind), 20);
        EXPECT_EQ(FramesOf(by), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << kind;
        for (const auto& [f, prims] : by) {
            ASSERT_EQ(prims.size(), 1u);
            const CEffectPrim& p = *prims[0];
            const RingSlot& s = p.m_ring[0];
            EXPECT_EQ(p.m_kind, 84);
            // The value falls by 3 with each frame, from 30 on frame 0 to 3 on frame 9; one frame
            // later it would be 0. Only kind 2 departs from this, with 250 on its first frame, and
            // from frame 1 on it follows the others with 27.
            EXPECT_EQ(s.pointHeight[1], kind == 2 && f == 0 ? 250.0f : static_cast<float>(30 - 3 * f))
                << kind << " frame " << f;
            EXPECT_EQ(s.pointFlag[0], kind == 2 ? 2 : 1);
            EXPECT_EQ(s.pointFlag[2], kind);
            EXPECT_EQ(s.radius, 16);
            EXPECT_EQ(s.height, 4);
            // The primitive's own alpha starts at 0 for each of them, also for the one with 250,
            // so the strength has to be read from the layer.
            EXPECT_EQ(p.m_alpha, 0);
            EXPECT_EQ(p.m_size, 1.5f);
            EXPECT_EQ(ActiveLayers(p), std::vector<int>{0});
        }
    }
}

// Five frames are run with a single launch on frame 0, so the looping comes from the sprite's play
// mode and not from launching it again.
TEST_F(LayeredSpritesTest, TheDemonstrationLoopsOverTheSpotItWasCast) {
    const auto by = Frames(Start(302), 5);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    const CEffectPrim& p = *by.at(0)[0];
    EXPECT_EQ(p.m_kind, 51);
    EXPECT_EQ(p.m_size, 1.2f);
    EXPECT_EQ(p.m_alpha, 200);
    EXPECT_EQ(p.m_frameDelay, 4);
    EXPECT_EQ(p.m_playMode, 0) << "looping";
    // One unit above the player's height, as y grows downward.
    EXPECT_EQ(p.m_ring[0].extra[7], PlayerPos().y - 1);
}

// One seed has to cover all the sparks of an id, so the loops draw in launch order, spark after
// spark and frame after frame. A missed word in one spark would upset all the later ones.
TEST_F(LayeredSpritesTest, SparksFlyInThreesWithColoursDrawnInOrder) {
    const vector3d target = PlayerPos() + vector3d{40, 0, 0};
    {
        const auto by = Frames(StartAt(378, target), 10);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0});
        const auto& sparks = by.at(0);
        ASSERT_EQ(sparks.size(), 3u);
        plat::SeedRandom(1);
        // The three sparks share the target and the path length and differ in roll, a quarter turn
        // to either side and none. The roll takes no random word.
        const int rolls[3] = {-90, 0, 90};
        for (int i = 0; i < 3; ++i) {
            const CEffectPrim& p = *sparks[i];
            // Red and green are 160 to 240, one word each and in this order, as declarators are
            // evaluated from left to right. Blue is always 255 and takes no word; the size, 1.5 to
            // 2.0, takes the third.
            const int red = 160 + R() % 81, green = 160 + R() % 81;
            const float size = 1.5f + 0.1f * static_cast<float>(R() % 6);
            EXPECT_EQ(p.m_kind, 8);
            EXPECT_EQ(p.m_duration, 60);
            EXPECT_EQ(p.m_angleRoll, rolls[i]);
            EXPECT_EQ(p.m_trailCount, 7);
            EXPECT_EQ(std::vector<int>({p.m_red, p.m_green, p.m_blue}), std::vector<int>({red, green, 255}));
            EXPECT_FLOAT_EQ(p.m_size, size);
            EXPECT_EQ(PointText(p.m_anchorOffset), PointText({40, -10, 0})) << "from the target, 10 up";
            EXPECT_FLOAT_EQ(p.m_radius, 20) << "halfway to the target";
            // The target is 40 away, so the radius is 20. Twice that over the 60 frames of the
            // duration is about 0.67 per frame, which covers the whole distance just as the spark
            // ends.
            EXPECT_FLOAT_EQ(p.m_speed, 2 * 20.0f / 60);
        }
    }
    for (int colour : {0, 1, 2}) {
        // Gives 383, 1207 and 1208. Each launches three sparks on each of its first five frames,
        // which makes the 15 expected below.
        const int id = colour == 0 ? 383 : 1206 + colour;
        const auto by = Frames(Start(id), 10);
        EXPECT_EQ(FramesOf(by), (std::vector<int>{0, 1, 2, 3, 4})) << id;
        const auto sparks = All(by);
        ASSERT_EQ(sparks.size(), 15u);
        plat::SeedRandom(1);
        for (const CEffectPrim* p : sparks) {
            // These two words are not compared with anything, but they have to be drawn, or the
            // colours below would be read two words too early.
            R(), R(); // the point it turns toward
            int red, green, blue;
            if (colour == 0) {
                red = 160 + R() % 81;
                green = 255;
                blue = 160 + R() % 81;
            } else {
                // Grey takes a single word for all three channels, 200 to 254 for the light colour
                // and 20 to 119 for the dark one. The coloured variant takes two words, so a spark
                // uses five words there and four here, with the size last.
                red = green = blue = colour == 1 ? 200 + R() % 55 : 20 + R() % 100;
            }
            const float size = 1 + 0.1f * static_cast<float>(R() % 6);
            EXPECT_EQ(std::vector<int>({p->m_red, p->m_green, p->m_blue}),
                      std::vector<int>({red, green, blue}))
                << id;
            EXPECT_FLOAT_EQ(p->m_size, size) << id;
            // Without a target the offset is just the lift of 10, with nothing along x or z.
            EXPECT_EQ(PointText(p->m_anchorOffset), PointText({0, -10, 0}));
        }
    }
}
