// Sprite images: the valentine and speed marks, the magic marks circling the owner, the character
// mark, the mavka images and the monster images standing round the owner. Which ticks launch, the
// sprite each shows with its delay and action, the layer words, the sound, and every random word
// drawn again from the seeded source in the order the images take them.
#include "NewerFxFixture.h"

#include "../actor/ActorFixture.h"
#include "effect/skill/NewerFx.h"
#include "platform/text/Codepage.h"
#include "res/Attr.h"

#include <cmath>
#include <functional>
#include <set>

using namespace effect_test;

namespace {

// Folder and name of each sprite these tests launch, with forward slashes because SetUp makes file
// paths of them; the cases below write the same names with backslashes. A sprite new to the cases
// needs an entry here too, so that its act and spr files exist.
constexpr const char* kSpriteImageNames[] = {
    "이팩트/vallentine",    "이팩트/05vallentine", "이팩트/fast",           "이팩트/vm2effect",
    "이팩트/m_ef03",        "이팩트/m_ef05",       "이팩트/charEffect",     "몬스터/mavka",
    "몬스터/geographer",    "몬스터/워그",         "몬스터/violy",          "몬스터/succubus",
    "몬스터/mineral",       "몬스터/ktullanux",    "몬스터/garm",           "몬스터/miyabi_ningyo",
    "몬스터/garden_keeper", "몬스터/ifrit",        "몬스터/ginseng_bullet", "몬스터/nepenthes2_bullet",
    "몬스터/imp",
};

class SpriteImageEffectsTest : public NewerFxTest {
  protected:
    // Every name gets the same act and spr bytes, so the tests tell sprites apart by resource name
    // and not by picture.
    void SetUp() override {
        NewerFxTest::SetUp();
        for (const char* name : kSpriteImageNames) {
            const std::string base = std::string("data/sprite/") + name;
            folder.Write(base + ".act", actor_test::TestAct().Bytes());
            folder.Write(base + ".spr", actor_test::TestSpr().Bytes());
        }
    }
    /// Whether the primitive shows the sprite (folder and name, backslash-separated UTF-8) with
    /// its act of the same name; resource names are kept in lower case.
    static bool Shows(const CEffectPrim& p, const std::string& sprite) {
        // Only A to Z change and bytes outside that range pass as they are, so charEffect becomes
        // chareffect.
        const auto lower = [](std::string s) {
            for (char& ch : s)
                if (ch >= 'A' && ch <= 'Z')
                    ch = static_cast<char>(ch - 'A' + 'a');
            return s;
        };
        // Only the end of the name is compared, so whatever folder stands in front does not
        // matter. The expected name goes through K before it is lowered, and the length check
        // keeps the subtraction from wrapping on a short name.
        const auto endsWith = [&](const std::string& s, const std::string& tail) {
            const std::string t = lower(plat::codepage::K(tail));
            return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
        };
        return endsWith(p.GetSprName(), sprite + ".spr") && endsWith(p.GetActName(), sprite + ".act");
    }
    float GroundAt(float x, float z) const { return world->m_attr->GetHeight(x, z); }
    // Takes degrees, works in double and narrows to float only at the end.
    static float Sin(int degrees) { return static_cast<float>(std::sin(degrees * 3.14159265358979 / 180)); }
    static float Cos(int degrees) { return static_cast<float>(std::cos(degrees * 3.14159265358979 / 180)); }
};

} // namespace

TEST_F(SpriteImageEffectsTest, ValentineMarksShowOneSpriteFromTickZeroWithTheirSound) {
    const struct {
        int id;
        const char* sprite;
        int duration;
        int frameDelay;
        uint32_t renderFlags;
        // 363 and 364 share a sprite and differ only here, with action 0 for one and 1 for the
        // other.
        int action;
    } cases[] = {
        {363, "이팩트\\vallentine", 100, 2, 1, 0},        {364, "이팩트\\vallentine", 100, 2, 1, 1},
        {509, "이팩트\\05vallentine", 100, 2, 1, 0},      {519, "이팩트\\fast", 100, 4, 1, 0},
        {545, "이팩트\\vm2effect", 200, 4, 1 | 0x200, 0},
    };
    for (const auto& c : cases) {
        // The list collects waves across launches, so it is emptied for each id; every id must
        // then add exactly one.
        waves.clear();
        const auto by = Frames(Start(c.id), 40);
        ASSERT_EQ(FramesOf(by), std::vector<int>{0}) << c.id;
        ASSERT_EQ(by.at(0).size(), 1u) << c.id;
        const CEffectPrim& p = *by.at(0)[0];
        EXPECT_EQ(p.m_kind, 5) << c.id;
        EXPECT_EQ(p.m_flags, 0x200u) << c.id;
        EXPECT_EQ(p.m_duration, c.duration) << c.id;
        EXPECT_EQ(p.m_anchorOffset.y, 0.0f) << c.id;
        EXPECT_EQ(p.m_frameDelay, c.frameDelay) << c.id;
        EXPECT_EQ(p.m_loop, 0) << c.id;
        EXPECT_EQ(p.m_renderFlags, c.renderFlags) << c.id;
        EXPECT_TRUE(Shows(p, c.sprite)) << c.id << " " << p.GetSprName();
        EXPECT_EQ(p.m_curAction, c.action) << c.id;
        EXPECT_EQ(p.m_playMode, 1) << c.id << " plays once";
        EXPECT_EQ(WaveNames(), std::vector<std::string>{"effect\\vallentine.wav"}) << c.id;
    }
}

// Both launches share one numbering: layer k of tick t stands at (4 * t + k) * 45 degrees, so
// layer 2 of tick 1 is at 6 * 45 = 270. The second tick carries on where the first stopped, which
// closes the circle.
TEST_F(SpriteImageEffectsTest, MagicMarksCloseOneCircleOfEightOverTheFirstTwoTicks) {
    const struct {
        int id;
        int tick;
        const char* sprite;
        uint8_t look;
        std::vector<int> spins;
    } cases[] = {
        {901, 0, "이팩트\\m_ef03", 0, {0, 45, 90, 135}}, {901, 1, "이팩트\\m_ef03", 0, {180, 225, 270, 315}},
        {923, 0, "이팩트\\m_ef03", 1, {0, 45, 90, 135}}, {923, 1, "이팩트\\m_ef03", 1, {180, 225, 270, 315}},
        {941, 0, "이팩트\\m_ef05", 4, {0, 45, 90, 135}}, {941, 1, "이팩트\\m_ef05", 4, {180, 225, 270, 315}},
    };
    // Each id has two rows, one for each launch tick. It is started afresh for both, and the row
    // picks its primitive by tick.
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 30);
        ASSERT_EQ(FramesOf(by), (std::vector<int>{0, 1})) << c.id;
        ASSERT_EQ(by.at(c.tick).size(), 1u) << c.id;
        const CEffectPrim& p = *by.at(c.tick)[0];
        EXPECT_EQ(p.m_kind, 167) << c.id;
        EXPECT_EQ(p.m_duration, 500) << c.id;
        EXPECT_EQ(p.m_anchorOffset.y, 0.0f) << c.id;
        EXPECT_EQ(p.m_renderFlags, 5u) << c.id;
        EXPECT_EQ(p.m_flags, 0x200u) << c.id;
        EXPECT_EQ(p.m_frameDelay, 4) << c.id;
        EXPECT_EQ(p.m_loop, 0) << c.id;
        EXPECT_TRUE(Shows(p, c.sprite)) << c.id;
        EXPECT_EQ(LayersOn(p), "1111") << c.id;
        for (size_t k = 0; k < 4; ++k) {
            const RingSlot& s = p.m_ring[k];
            const int spin = c.spins[k];
            EXPECT_EQ(s.startAngle, spin) << c.id << "@" << c.tick;
            EXPECT_EQ(s.pointHeight[0], 0.3f) << c.id;
            const vector3d at = LayerPos(s);
            // The marks stand 5 units out with x from the cosine and z from the sine: spin 90
            // gives x 0 and z 5. These are offsets, with no part of the owner's place in them.
            EXPECT_NEAR(at.x, Cos(spin) * 5, 1e-4f) << c.id << " " << spin;
            EXPECT_EQ(at.y, -5.0f) << c.id;
            EXPECT_NEAR(at.z, Sin(spin) * 5, 1e-4f) << c.id << " " << spin;
            EXPECT_EQ(s.pointFlag[0], c.look) << c.id;
        }
    }
}

TEST_F(SpriteImageEffectsTest, TheCharacterMarkLaunchesOnceWithOneLayerOn) {
    CVelEffect* e = Start(933);
    const auto by = Frames(e, 30);
    ASSERT_EQ(FramesOf(by), std::vector<int>{0});
    ASSERT_EQ(by.at(0).size(), 1u);
    const CEffectPrim& p = *by.at(0)[0];
    plat::SeedRandom(1);
    // The one word this launch draws, 0 to 2, ends up in layer 1's pointFlag[1], although layer 1
    // itself is off.
    const int flicker = R() % 3;
    EXPECT_EQ(p.m_kind, 168);
    EXPECT_EQ(p.m_duration, 99999999);
    EXPECT_EQ(p.m_renderFlags, 5u);
    EXPECT_EQ(p.m_flags, 0x200u);
    EXPECT_EQ(LayersOn(p), "1000");
    EXPECT_EQ(p.m_ring[0].tick, 0);
    EXPECT_EQ(p.m_size, 1.0f);
    EXPECT_EQ(PointText(p.m_pos), PointText(PlayerPos()));
    EXPECT_EQ(p.m_ring[0].pointFlag[0], 0);
    EXPECT_EQ(p.m_ring[0].pointFlag[2], 0);
    EXPECT_EQ(p.m_alpha, 0.0f);
    EXPECT_EQ(p.m_ring[1].pointFlag[1], flicker);
    EXPECT_TRUE(Shows(p, "이팩트\\charEffect"));
    EXPECT_EQ(p.m_frameDelay, 4);
    EXPECT_EQ(p.m_curAction, 0);
    EXPECT_EQ(p.m_playMode, 1);
}

TEST_F(SpriteImageEffectsTest, TheCharacterMarkTurnsAsItsCharacterTurns) {
    CVelEffect* e = Start(933);
    CPlayer* player = world->m_player;
    // The first tick launches the mark, which is then picked out of the effect's primitives by its
    // kind.
    Ticks(1);
    CEffectPrim* mark = nullptr;
    for (CEffectPrim* p : e->m_primList)
        if (p->m_kind == 168)
            mark = p;
    ASSERT_NE(mark, nullptr);
    int px = 0, py = 0;
    mode->WorldToCell(player->m_pos.x, player->m_pos.z, &px, &py);
    // The player turns toward cells round it as a click beside it turns it (twice: a click to
    // the side turns the head first); the mark follows on the next passes of the world.
    std::set<int> facings;
    // The four cells lie on different sides of the player, so a mark stuck on one action cannot
    // match every time.
    for (const auto& [dx, dy] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{0, -4}, std::pair{-4, 4}}) {
        player->SendMsg(nullptr, 16, px + dx, py + dy, 0, 0);
        player->SendMsg(nullptr, 16, px + dx, py + dy, 0, 0);
        Ticks(2);
        ASSERT_TRUE(InWorld(mark));
        // Actions come in groups of eight, one for each facing, so the remainder is the facing: a
        // player on action 13 gives 13 % 8 = 5.
        EXPECT_EQ(mark->m_curAction, player->m_curAction % 8) << dx << ", " << dy;
        facings.insert(mark->m_curAction);
    }
    EXPECT_GE(facings.size(), 3u) << "the player faced several ways";
}

TEST_F(SpriteImageEffectsTest, MavkaImagesLaunchOnTicksZeroToNineWithTwelveRandomTurnsALayer) {
    for (const auto& [id, variant] : {std::pair{851, 0}, std::pair{852, 2}}) {
        const auto by = Frames(Start(id), 40);
        std::vector<int> ticks;
        for (int t = 0; t <= 9; ++t)
            ticks.push_back(t);
        ASSERT_EQ(FramesOf(by), ticks) << id;
        // Seeded once for each id and not for each tick: the words run on through all ten images,
        // 10 * 4 layers * 12 turns = 480. The images must therefore be visited in launch order.
        plat::SeedRandom(1);
        for (const auto& [t, prims] : by) {
            ASSERT_EQ(prims.size(), 1u) << id;
            const CEffectPrim& p = *prims[0];
            EXPECT_EQ(p.m_kind, 152) << id;
            EXPECT_EQ(p.m_duration, 300) << id;
            EXPECT_EQ(p.m_size, 0.3f) << id;
            EXPECT_EQ(p.m_alpha, 0.0f) << id;
            EXPECT_EQ(p.m_frameDelay, 8) << id;
            EXPECT_EQ(p.m_renderFlags, 1u | 0x200u) << id;
            EXPECT_TRUE(Shows(p, "몬스터\\mavka")) << id;
            EXPECT_EQ(p.m_curAction, 0) << id;
            EXPECT_EQ(p.m_playMode, 1) << id;
            EXPECT_EQ(LayersOn(p), "1111") << id;
            for (const RingSlot& s : p.m_ring) {
                EXPECT_EQ(s.tick, 0) << id;
                // With the offset of 3 these are extra[6], extra[7], extra[9] and extra[10].
                for (int k : {3, 4, 6, 7})
                    EXPECT_EQ(s.extra[3 + k], 0.0f) << id << " extra " << k;
                EXPECT_EQ(s.extra[0], 0.0f) << id;
                EXPECT_EQ(s.extra[1], 0.0f) << id;
                EXPECT_EQ(s.startAngle, 0) << id;
                EXPECT_EQ(s.tilt, 0) << id;
                EXPECT_EQ(s.radius, 2.0f) << id;
                // The twelve turns, 0 to 359, are the only random words of a layer, and they fill
                // pointHeight from entry 0 up.
                for (int i = 0; i < 12; ++i)
                    EXPECT_EQ(s.pointHeight[i], F(R() % 360)) << id << "@" << t << " turn " << i;
                EXPECT_EQ(s.pointFlag[0], variant) << id;
            }
        }
    }
}

TEST_F(SpriteImageEffectsTest, MonsterImagesReplayTheirSizesPlacesDelaysAndActions) {
    // Each image draws its size, angle and distance, layer 1's flicker, the frame delay and the
    // action, in that order, from the one source.
    using Draw = std::function<int()>;
    using AtTick = std::function<float(int)>;
    using Whole = std::function<int(int)>;
    // The table holds functions and not values, because a random size or delay must be drawn when
    // its image is checked; drawn while the table is built, it would come before the reseed. The
    // helpers from here on make such functions, and the two named fixed take no random word.
    const auto fixedSize = [](float v) { return AtTick([v](int) { return v; }); };
    // Spaces the images evenly round the owner: step(36) puts tick 3 at 108 degrees, and ten such
    // steps fill the circle.
    const auto step = [](int degrees) { return Whole([degrees](int t) { return degrees * t; }); };
    // Ticks alternate between two distances; the same value given twice makes a single ring.
    const auto byEven = [](int even, int odd) {
        return Whole([=](int t) { return t % 2 == 0 ? even : odd; });
    };
    // Three distances in turn: byThree(8, 15, 22) gives 22 on tick 5, since 5 % 3 is 2.
    const auto byThree = [](int a, int b, int c) {
        return Whole([=](int t) { return t % 3 == 0 ? a : t % 3 == 1 ? b : c; });
    };
    const auto fixed = [](int v) { return Draw([v] { return v; }); };
    // One word gives a delay of 6, 7 or 8.
    const Draw slowDelay = [] { return R() % 3 + 6; };
    // One word picks among eight neighbouring actions, so base 48 gives 48 to 55.
    const auto randomAction = [](int base) { return Draw([base] { return base + R() % 8; }); };
    // One word adds up to 0.3 to a base of 0.4 on even ticks or 0.5 on odd ones: a remainder of 10
    // on tick 0 gives 0.7.
    const AtTick ifritSize = [](int t) { return F(R() % 11) * 0.03f + (t % 2 == 0 ? 0.4f : 0.5f); };
    const struct {
        int id;
        // Number of images, one a tick from tick 0.
        int launches;
        // Duration of the first image; each later one gets a tick less than the one before.
        int duration;
        const char* sprite;
        // Expected in layer 0's pointFlag[0] and pointFlag[2].
        uint8_t look, sparkle;
        AtTick size;
        // Degrees and units from the owner. Only the 853 row draws random words for them; the
        // others work them out from the tick.
        Whole angle, distance;
        Draw delay, action;
    } cases[] = {
        {853, 50, 400, "몬스터\\geographer", 0, 0, fixedSize(0.7f), [](int) { return R() % 360; },
         [](int) { return R() % 45 + 5; }, fixed(4), fixed(0)},
        {866, 10, 400, "몬스터\\워그", 2, 0, fixedSize(0.6f), step(36), byEven(40, 40), slowDelay,
         [] { return R() % 8; }},
        {868, 10, 400, "몬스터\\violy", 3, 0, fixedSize(1.0f), step(36), byEven(40, 40), slowDelay,
         [] { return R() % 8; }},
        {870, 10, 400, "몬스터\\succubus", 4, 0, fixedSize(1.0f), step(36), byEven(40, 40), slowDelay,
         [] {
             // Two words in this order: the first chooses the group that begins at 56, 48 or 40,
             // the second one of its eight actions. Remainders 1 and 5 give 48 + 5 = 53. Keeping
             // the first in a variable fixes the order, which a single sum of two draws would not.
             const int r = R() % 3;
             const int group = r == 0 ? 56 : r == 1 ? 48 : 40;
             return group + R() % 8;
         }},
        {872, 10, 400, "몬스터\\mineral", 4, 0, fixedSize(1.0f), step(36), byEven(40, 40), slowDelay,
         [] { return R() % 8; }},
        {874, 10, 400, "몬스터\\ktullanux", 6, 0, fixedSize(1.0f), step(36), byEven(40, 40), slowDelay,
         [] { return R() % 8; }},
        {876, 10, 400, "몬스터\\garm", 7, 0, fixedSize(1.0f), step(36), byEven(40, 40), slowDelay,
         [] { return R() % 8; }},
        {878, 10, 400, "몬스터\\miyabi_ningyo", 8, 0, fixedSize(1.0f), step(36), byEven(40, 40), slowDelay,
         randomAction(48)},
        {915, 20, 140, "몬스터\\garden_keeper", 9, 0, [](int t) { return t % 2 == 0 ? 0.85f : 0.95f; },
         step(18), byEven(12, 24), fixed(4), randomAction(16)},
        {916, 20, 2000, "몬스터\\ifrit", 4, 0, ifritSize, step(18), byEven(6, 12), fixed(4),
         randomAction(32)},
        {917, 20, 2000, "몬스터\\ifrit", 6, 0, ifritSize, step(18), byEven(6, 12), fixed(4),
         randomAction(32)},
        {918, 20, 2000, "몬스터\\ifrit", 8, 0, ifritSize, step(18), byEven(6, 12), fixed(4),
         randomAction(32)},
        {922, 30, 140, "몬스터\\ginseng_bullet", 13, 0,
         [](int t) { return t % 3 == 0   ? 0.9f
                            : t % 3 == 1 ? 1.0f
                                         : 1.1f; }, step(12), byThree(8, 15, 22),
         fixed(3), [] { return R() % 8; }},
        {927, 30, 140, "몬스터\\nepenthes2_bullet", 8, 0,
         [](int t) { return t % 3 == 0   ? 0.5f
                            : t % 3 == 1 ? 0.65f
                                         : 0.8f; }, step(12), byThree(8, 14, 20),
         fixed(4), fixed(0)},
        {929, 20, 9999, "몬스터\\imp", 8, 1,
         [](int t) { return F(R() % 11) * 0.05f + (t % 2 == 0 ? 1.5f : 2.0f); }, step(18), byEven(4, 10),
         fixed(4), [] { return R() % 8; }},
    };
    for (const auto& c : cases) {
        // The twenty frames beyond the last launch show that launching stops.
        const auto by = Frames(Start(c.id), c.launches + 20);
        std::vector<int> ticks;
        for (int t = 0; t < c.launches; ++t)
            ticks.push_back(t);
        ASSERT_EQ(FramesOf(by), ticks) << c.id;
        const vector3d owner = PlayerPos();
        plat::SeedRandom(1);
        for (const auto& [t, prims] : by) {
            ASSERT_EQ(prims.size(), 1u) << c.id << "@" << t;
            const CEffectPrim& p = *prims[0];
            // Each value gets its own statement ahead of the checks, which fixes the order of the
            // draws; a draw moved down into an expectation would receive a word meant for another
            // field.
            const float size = c.size(t);
            const int a = c.angle(t);
            const int q = c.distance(t);
            // Drawn for every image although only layer 0 is on; leaving it out would shift the
            // delay and action that follow.
            const int flicker = R() % 3;
            const int delay = c.delay();
            const int action = c.action();
            EXPECT_EQ(p.m_kind, 153) << c.id;
            // A later image lives that much shorter, so all images of one effect end together:
            // with 400, the image of tick 9 gets 391, and 9 + 391 is 400 again.
            EXPECT_EQ(p.m_duration, c.duration - t) << c.id << "@" << t;
            EXPECT_EQ(LayersOn(p), "1000") << c.id;
            EXPECT_EQ(p.m_ring[0].tick, 0) << c.id;
            EXPECT_FLOAT_EQ(p.m_size, size) << c.id << "@" << t;
            // Here x goes with the sine and z with the cosine, the other way round from the magic
            // marks, so angle 0 points along +z.
            EXPECT_NEAR(p.m_pos.x, owner.x + Sin(a) * F(q), 1e-3f) << c.id << "@" << t;
            EXPECT_NEAR(p.m_pos.z, owner.z + Cos(a) * F(q), 1e-3f) << c.id << "@" << t;
            // The height is read from the ground under the image itself, not under the owner.
            EXPECT_FLOAT_EQ(p.m_pos.y, GroundAt(p.m_pos.x, p.m_pos.z)) << c.id << "@" << t;
            EXPECT_EQ(p.m_ring[0].pointFlag[0], c.look) << c.id;
            EXPECT_EQ(p.m_ring[0].pointFlag[2], c.sparkle) << c.id;
            EXPECT_EQ(p.m_alpha, 0.0f) << c.id;
            EXPECT_EQ(p.m_ring[1].pointFlag[1], flicker) << c.id << "@" << t;
            EXPECT_TRUE(Shows(p, c.sprite)) << c.id;
            EXPECT_EQ(p.m_frameDelay, delay) << c.id << "@" << t;
            EXPECT_EQ(p.m_curAction, action) << c.id << "@" << t;
            EXPECT_EQ(p.m_playMode, 1) << c.id;
        }
    }
}

TEST_F(SpriteImageEffectsTest, RingMonstersStandFortyUnitsOutAtThirtySixDegreeStepsEachOnItsOwnGround) {
    for (int id : {866, 868, 870, 872, 874, 876, 878}) {
        const auto prims = All(Frames(Start(id), 30));
        // One image comes on each tick, so the index in this flat list is also the launch tick
        // that the angle is worked out from.
        ASSERT_EQ(prims.size(), 10u) << id;
        const vector3d owner = PlayerPos();
        std::set<float> heights;
        for (size_t t = 0; t < prims.size(); ++t) {
            const vector3d at = prims[t]->m_pos;
            const float dx = at.x - owner.x, dz = at.z - owner.z;
            EXPECT_NEAR(std::hypot(dx, dz), 40.0f, 1e-3f) << id << "@" << t;
            // x grows with the sine and z with the cosine of the image's angle.
            const double angle = std::fmod(std::atan2(dx, dz) * 180 / 3.14159265358979 + 360, 360);
            // atan2 gives -180 to 180, so a full turn is added and the remainder taken: image 6,
            // at 216 degrees, comes back as -144 and reads 216 again.
            EXPECT_NEAR(angle, 36.0 * static_cast<double>(t), 1e-2) << id << "@" << t;
            EXPECT_FLOAT_EQ(at.y, GroundAt(at.x, at.z)) << id << "@" << t;
            // The set keeps one entry for each distinct height, which is what the count below
            // relies on.
            heights.insert(at.y);
        }
        // The fixture's ground rolls, so the ring's images stand at heights of their own.
        EXPECT_GT(heights.size(), 5u) << id;
    }
}

TEST_F(SpriteImageEffectsTest,
       SuccubusImagesPlayOneOfThreeActionGroupsAndNepenthesImagesAlwaysTheFirstAction) {
    const struct {
        int variant;
        int launches;
        std::set<int> groups; // the first action of each group seen (actions come in groups of eight)
    } cases[] = {{4, 10, {40, 48, 56}}, {14, 30, {0}}};
    for (const auto& c : cases) {
        // The effect only carries the launches: the builder is called on it directly, with a
        // variant chosen in args[0] and a frame number set by hand.
        CVelEffect* e = Start(853);
        EffectCall call;
        call.args[0] = c.variant;
        std::set<int> groups;
        std::set<int> actions;
        // Thirty rounds give variant 4 its 30 * 10 = 300 images, enough draws for all 24 actions
        // to turn up.
        for (int round = 0; round < 30; ++round)
            for (int t = 0; t < c.launches; ++t) {
                e->m_frame = t;
                for (const CEffectPrim* p :
                     LaunchedBy(*e, [&] { newer_fx::LaunchMonsterImages(*e, call); })) {
                    // Integer division rounds down to the first action of the group: 53 / 8 * 8 =
                    // 48.
                    groups.insert(p->m_curAction / 8 * 8);
                    actions.insert(p->m_curAction);
                }
            }
        EXPECT_EQ(groups, c.groups) << c.variant;
        if (c.variant == 14)
            EXPECT_EQ(actions, std::set<int>{0});
        else
            EXPECT_EQ(actions.size(), 24u) << "every action of the three groups turns up";
    }
}

TEST_F(SpriteImageEffectsTest, BuildersFollowTheOwnerOnEveryTickAndLaunchNothingForUnknownVariants) {
    using Builder = bool (*)(CVelEffect&, const EffectCall&);
    // Each row gives a builder a variant it does not know or a tick outside its window. Mavka
    // images, for instance, come on ticks 0 to 9, so ticks 10 and -1 must launch nothing.
    const struct {
        Builder build;
        int variant;
        int tick;
    } cases[] = {
        {newer_fx::LaunchValentineSprite, 0, 1},  {newer_fx::LaunchValentineSprite, 5, 0},
        {newer_fx::LaunchValentineSprite, -1, 0}, {newer_fx::LaunchMagicMarkSprites, 9, 2},
        {newer_fx::LaunchCharacterSprite, 0, 1},  {newer_fx::LaunchMavkaSprites, 0, 10},
        {newer_fx::LaunchMavkaSprites, 2, -1},    {newer_fx::LaunchMonsterImages, 2, 10},
        {newer_fx::LaunchMonsterImages, 0, 50},   {newer_fx::LaunchMonsterImages, 16, 0},
        {newer_fx::LaunchMonsterImages, -1, 0},   {newer_fx::LaunchMonsterImages, 15, -3},
    };
    for (const auto& c : cases) {
        waves.clear();
        CVelEffect* e = Start(853);
        e->m_frame = c.tick;
        // The place is wiped first, so finding the player's place afterwards shows that the
        // builder set it even though it launched nothing.
        e->m_pos = {};
        EffectCall call;
        call.args[0] = c.variant;
        // The builder must return true here as well: launching nothing does not count as a
        // failure.
        const auto launched = LaunchedBy(*e, [&] { EXPECT_TRUE(c.build(*e, call)); });
        EXPECT_TRUE(launched.empty()) << c.variant << "@" << c.tick;
        EXPECT_TRUE(waves.empty()) << c.variant << "@" << c.tick;
        EXPECT_EQ(PointText(e->m_pos), PointText(PlayerPos())) << c.variant << "@" << c.tick;
    }
}

TEST_F(SpriteImageEffectsTest, TheRowsOfTheSpriteImagesCallBuiltHandlers) {
    // Pairs an effect id with the handler its row must call; ids whose images are built alike
    // share a handler.
    std::vector<std::pair<int, std::string>> rows = {
        {363, "ProcessEffect363"}, {364, "ProcessEffect363"}, {509, "ProcessEffect363"},
        {519, "ProcessEffect363"}, {545, "ProcessEffect363"}, {901, "ProcessEffect901"},
        {923, "ProcessEffect901"}, {941, "ProcessEffect901"}, {933, "ProcessEffect933"},
        {851, "ProcessEffect851"}, {852, "ProcessEffect851"},
    };
    // The fifteen monster image ids all go to one handler, so they are added in a loop.
    for (int id : {853, 866, 868, 870, 872, 874, 876, 878, 915, 916, 917, 918, 922, 927, 929})
        rows.push_back({id, "ProcessEffect853"});
    ExpectRowsCallBuilt(rows);
}
