// Thrown objects, slashes and storms: the frames that launch and what (kind, count, pictures,
// layers), the sounds, the owner's tint and turn, each builder's layer words with its random
// words drawn again from the seeded source in the builder's order, and a shot whose target lies
// on the owner's own spot.
#include "NewerFxFixture.h"

#include "3dlib/Geometry.h"
#include "effect/skill/NewerFx.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace effect_test;

namespace {

using plat::codepage::K;

/// The pictures of one primitive (UTF-8 names).
using Pictures = std::vector<const char*>;

// The helpers step one effect by hand and sort out what it launched. Tests that need the whole
// timeline use RunAlone, and tests that look at the builder's starting words use FirstFrame. Both
// pass what Frame(e) returns through Thrown, so launches of other kinds by the same row do not
// disturb the counts.
class ThrowSlashStormEffectsTest : public NewerFxTest {
  protected:
    /// The kinds these builders launch; the rows' other calls launch kinds of their own.
    static bool Thrown(const CEffectPrim& p) {
        // The filter works by kind number alone. A builder that launches a kind not listed here
        // would look as if it launched nothing, so a new kind has to be added here as well as to
        // the test's table.
        static const std::set<int> kinds = {43, 116, 42, 97, 92, 86, 87, 44, 103, 91, 77};
        return kinds.count(p.m_kind) > 0;
    }
    // A frame gets a key in prims only when something thrown was launched on it, so the keys alone
    // tell the launch frames. The waves stay in the order in which they were heard, each paired
    // with its frame.
    struct Run {
        // These are borrowed pointers, read by the caller after the whole run. They rely on the
        // primitives outliving the later frames.
        std::map<int, std::vector<const CEffectPrim*>> prims;
        std::vector<std::pair<int, std::string>> heard;
    };
    /// Frames 0 to n - 1 of the effect alone: the thrown primitives and the waves, by frame.
    Run RunAlone(CVelEffect* e, int n) {
        Run out;
        // The loop stops once alive is false, so the flag is raised again before each run.
        // Otherwise an effect that ended in an earlier case would leave the next run empty.
        alive = true;
        for (int i = 0; i < n && alive; ++i) {
            // The number is read before the step, so that launches and waves are filed under the
            // frame the step began with even when the step moves m_frame on.
            const int f = e->m_frame;
            // The wave log keeps growing from frame to frame. Its size before the step marks where
            // this frame's own waves begin.
            const size_t before = waves.size();
            for (const CEffectPrim* p : Frame(e))
                if (Thrown(*p))
                    out.prims[f].push_back(p);
            for (size_t w = before; w < waves.size(); ++w)
                out.heard.emplace_back(f, waves[w].wave);
        }
        return out;
    }
    /// The only thrown primitives of the effect's first frame, with the target point set first.
    std::vector<const CEffectPrim*> FirstFrame(CVelEffect* e, const vector3d& target) {
        // The target has to be in place before the step, because the primitives are built during
        // it and take their positions and climb from this point.
        e->m_param = target;
        std::vector<const CEffectPrim*> out;
        for (const CEffectPrim* p : Frame(e))
            if (Thrown(*p))
                out.push_back(p);
        return out;
    }
    // The tables hold UTF-8 names while the primitives are compared by their code page names, so
    // each expected name goes through K exactly once, here.
    static std::vector<std::string> PicturesK(const Pictures& utf8) {
        std::vector<std::string> out;
        for (const char* n : utf8)
            out.push_back(K(n));
        return out;
    }
    // For primitives whose first layer carries the picture and whose other three start unseen: all
    // four must be active, but layers 1 to 3 begin at alpha 0. Layer 0 is left to the caller,
    // since its starting alpha differs between builders, such as 25 for row 520 and 255 for row
    // 249.
    static void ExpectTrailLayers(const CEffectPrim& p, int id) {
        EXPECT_EQ(LayersOn(p), "1111") << id;
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(p.m_ring[k].alpha, 0) << id << " layer " << k;
    }
    CRenderObject* Player() { return world->m_player; }
};

// The path is returned in UTF-8, not yet converted. PicturesK converts it later, so calling K here
// would convert it twice.
std::string Item(const char* name) { return std::string("유저인터페이스\\item\\") + name + ".bmp"; }

} // namespace

// Each row runs for up to 40 frames and the launch frames are compared as a whole list. A launch
// on an unexpected frame therefore fails just as a missing one does.
TEST_F(ThrowSlashStormEffectsTest, EachRowLaunchesItsThrowsOnTheirFramesOnly) {
    // These names live in named arrays because list keeps only pointers into their strings.
    // Building them in place as temporaries would leave the table with dangling pointers.
    const std::string items627[] = {Item("골드룩스"), Item("더개리슨"), Item("더블샷건"), Item("더스크")};
    const std::string items770[] = {Item("루드라의활"), Item("아트로스의흉기"), Item("모닝스타"),
                                    Item("바스타드소드"), Item("글레이브"),   Item("블레이드휩"),
                                    Item("드래곤슬레이어"), Item("배틀액스")};
    const std::string items820[] = {Item("갈색반지"),   Item("금반지"),     Item("금방울"), Item("꽃반지"),
                                    Item("낡은펜던트"), Item("눈구슬반지"), Item("상자"),   Item("수제초콜렛")};
    const std::string spears[] = {Item("스피어"), Item("파이크"), Item("궁그닐")};
    const std::string axe[] = {Item("배틀액스")};
    const std::string red[] = {Item("레드슬림포션")}, yellow[] = {Item("옐로우슬림포션")},
                      white[] = {Item("화이트슬림포션")};
    // Makes one single-picture look for each name, so that successive primitives show successive
    // items. It iterates by reference, because c_str() of a copied string would die with the loop
    // step.
    const auto list = [](const auto& names) {
        std::vector<Pictures> out;
        for (const std::string& n : names)
            out.push_back({n.c_str()});
        return out;
    };
    // This is one look of four pictures, all carried by the same primitive. Four looks of one
    // picture each would instead mean four primitives taking turns.
    const Pictures sonic = {"effect\\sonic_wave1.tga", "effect\\sonic_wave2.tga", "effect\\sonic_wave3.tga",
                            "effect\\sonic_wave4.tga"};
    const struct {
        int id;
        int duration;
        std::vector<int> frames;
        // The count holds for each listed frame, not for the whole run. Row 520 has five frames
        // with 1 each, so it launches five primitives in all.
        size_t perFrame;
        int kind;
        /// The primitives' pictures in turn, over and over.
        std::vector<Pictures> looks;
        // One character for each ring layer, 1 for active. The storms alone use "1000", a single
        // layer.
        const char* layers;
    } cases[] = {
        {495, 300, {0}, 8, 43, {{"effect\\shield.bmp"}, {"effect\\sword.bmp"}}, "1111"},
        {907, 300, {0}, 8, 43, {{"effect\\shield.bmp"}, {"effect\\sword.bmp"}}, "1111"},
        {627, 300, {0}, 4, 43, list(items627), "1111"},
        {770, 300, {0}, 8, 43, list(items770), "1111"},
        {820, 300, {0}, 8, 43, list(items820), "1111"},
        {869, 300, {0}, 4, 43, {{"effect\\melody_a.bmp"}, {"effect\\melody_b.bmp"}}, "1111"},
        {274, 300, {0}, 30, 43, {{"effect\\coin_a.bmp"}}, "1111"},
        {520, 499, {0, 3, 6, 9, 12}, 1, 116, {{"effect\\shield_boomerang.bmp"}}, "1111"},
        {249, 499, {0}, 1, 42, {{"effect\\shield_boomerang.bmp"}}, "1111"},
        {494, 499, {0}, 1, 42, {{"effect\\토마.bmp"}}, "1111"},
        {774, 499, {0}, 1, 42, list(axe), "1111"},
        {412, 300, {0}, 1, 97, {{"effect\\blue_ivy.bmp"}}, "1111"},
        {265, 300, {0}, 1, 42, {{"effect\\blue_ivy.bmp"}}, "1111"},
        {409, 300, {0}, 8, 92, {{"effect\\purpleslash.tga"}}, "1111"},
        {361, 300, {0}, 1, 86, {{"effect\\purpleslash.tga"}}, "1111"},
        {733, 300, {0}, 1, 86, {sonic}, "1111"},
        {365, 300, {0}, 1, 87, {{"effect\\cross_old.bmp"}}, "1111"},
        {906, 300, {0}, 1, 87, {{"effect\\shield.bmp"}}, "1111"},
        {930, 300, {0}, 3, 87, list(spears), "1111"},
        {497, 250, {0}, 1, 87, list(red), "1111"},
        {498, 250, {0}, 1, 87, list(yellow), "1111"},
        {499, 250, {0}, 1, 87, list(white), "1111"},
        {262, 300, {0}, 20, 44, {{"effect\\alpha_center.tga"}}, "1111"},
        {266, 300, {0}, 24, 44, {{"effect\\lens1.tga"}}, "1111"},
        {889, 300, {0}, 20, 44, {{"effect\\alpha_center.tga"}}, "1111"},
        {435, 100, {0}, 1, 103, {{"effect\\storm2.tga"}}, "1000"},
        {459, 100, {0}, 1, 103, {{"effect\\storm2.tga"}}, "1000"},
        {460, 100, {0}, 1, 103, {{"effect\\storm2.tga"}}, "1000"},
        {461, 100, {0}, 1, 103, {{"effect\\storm2.tga"}}, "1000"},
        {796, 1999, {0}, 1, 103, {{"effect\\storm2.tga"}}, "1000"},
        {753, 300, {0}, 1, 103, {{"effect\\storm2.tga"}}, "1000"},
        {408, 200, {0}, 5, 91, {{"effect\\fire_ivy.bmp"}}, "1111"},
        {346, 99999999, {0}, 5, 77, {{"effect\\blue_ivy.bmp"}}, "1111"},
        {394, 99999, {0}, 5, 77, {{"effect\\fire_ivy.bmp"}}, "1111"},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        // The target lies 50 away over the ground (30 and 40 as the short sides), so the shots
        // have a real heading and distance to work with.
        e->m_param = PlayerPos() + vector3d{30, 0, 40};
        const Run run = RunAlone(e, 40);
        std::vector<int> frames;
        for (const auto& [f, prims] : run.prims)
            frames.push_back(f);
        // This check has to stand apart from the loop below. A row that launched nothing has an
        // empty map, and the loop would then pass without checking a single primitive.
        EXPECT_EQ(frames, c.frames) << c.id;
        for (const auto& [f, prims] : run.prims) {
            ASSERT_EQ(prims.size(), c.perFrame) << c.id << "@" << f;
            for (size_t i = 0; i < prims.size(); ++i) {
                const CEffectPrim& p = *prims[i];
                EXPECT_EQ(p.m_kind, c.kind) << c.id;
                // The looks repeat over the primitives. Row 495 has 8 primitives and 2 looks, so
                // even ones show the shield and odd ones the sword, while row 770 has 8 looks and
                // uses each once.
                EXPECT_EQ(TexturesOf(p), PicturesK(c.looks[i % c.looks.size()])) << c.id << " #" << i;
                EXPECT_EQ(p.m_renderFlags, 5u) << c.id;
                EXPECT_EQ(p.m_duration, c.duration) << c.id;
                EXPECT_EQ(LayersOn(p), c.layers) << c.id;
            }
        }
    }
}

// The full list of waves is compared, order included, so an extra, missing or shifted sound fails.
// An empty list means that the row must stay silent for all the frames that are run.
TEST_F(ThrowSlashStormEffectsTest, TheRowsSoundOnTheirFramesAndTheShieldOnlyOnce) {
    // Four rows share this cry on frames 1, 11, 21 and 31, which is every tenth frame within the
    // 40 that are run.
    const char* tiger = "effect\\복호격.wav";
    const char* press = "effect\\프레셔.wav";
    const struct {
        int id;
        std::vector<std::pair<int, const char*>> heard;
    } cases[] = {
        {495, {{1, tiger}, {11, tiger}, {21, tiger}, {31, tiger}}},
        {907, {{26, "effect\\LG_PINPOINTATTACK.wav"}}},
        {627, {{21, "effect\\디스암.wav"}}},
        {770, {{1, tiger}, {11, tiger}, {21, tiger}, {31, tiger}}},
        {820, {{1, tiger}, {11, tiger}, {21, tiger}, {31, tiger}}},
        {869, {{1, tiger}, {11, tiger}, {21, tiger}, {31, tiger}}},
        {274, {{0, "effect\\rog_steal coin.wav"}}},
        {520, {{0, "effect\\cru_shield boomerang.wav"}}},
        {249, {{0, "effect\\cru_shield boomerang.wav"}}},
        {494, {{0, "effect\\cru_shield boomerang.wav"}}},
        {774, {{0, "effect\\cru_shield boomerang.wav"}}},
        {412, {}},
        {265, {{0, "effect\\mon_탄지신통.wav"}}},
        {409, {{0, "effect\\메테오 어썰트.wav"}}},
        {361, {{20, "effect\\기공포.wav"}}},
        {733, {{20, "effect\\기공포.wav"}}},
        {365, {{3, press}}},
        {906, {{3, press}, {25, "effect\\LG_SHIELDPRESS.wav"}}},
        {930, {{3, press}, {22, "effect\\S바레티르스피어.wav"}}},
        {497, {}},
        {498, {}},
        {499, {}},
        {262, {}},
        {266, {}},
        {889, {{5, "effect\\mon_맹룡과강.wav"}}},
        {435, {{5, "effect\\T_회오리차기.wav"}}},
        {459, {}},
        {460, {{5, "ice_titan_attack.wav"}}},
        {461, {}},
        {408, {{0, "effect\\EF_Blessing.wav"}}},
        {346, {}},
        {394, {}},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const Run run = RunAlone(e, 40);
        std::vector<std::pair<int, std::string>> want;
        // The log holds code page names, so the expected UTF-8 name is converted before the
        // comparison.
        for (const auto& [f, w] : c.heard)
            want.emplace_back(f, K(w));
        EXPECT_EQ(run.heard, want) << c.id;
    }
}

// The owner is moved between frame 0 and frame 1, and the cry falls on frame 1. An effect that
// kept its launch position would be heard at the old spot and fail.
TEST_F(ThrowSlashStormEffectsTest, TheTigerCryIsHeardWhereTheOwnerStandsNow) {
    // The shields, the swords, the gifts and the notes alike: each cry follows the owner.
    for (int id : {495, 770, 820, 869}) {
        const vector3d start = PlayerPos();
        std::vector<vector3d> heardAt;
        // The hook notes the position at the very moment the wave is played. Reading m_pos after
        // the step could show a later value.
        CVelEffect::WaveHook() = [&](const CVelEffect& e, const char*, float, float, float) {
            heardAt.push_back(e.m_pos);
        };
        CVelEffect* e = Start(id);
        // Frame 0 makes no cry. The size check below would find two entries if it did.
        Frame(e);
        Player()->m_pos = start + vector3d{6, 0, -9};
        Frame(e);
        ASSERT_EQ(heardAt.size(), 1u) << id;
        EXPECT_EQ(PointText(heardAt[0]), PointText(start + vector3d{6, 0, -9})) << id;
        // The owner goes back to the starting spot, so that the next row measures its move from
        // the same place.
        Player()->m_pos = start;
        // The lambda refers to heardAt, which ends with this pass of the loop, so the hook is
        // dropped before that happens.
        CVelEffect::WaveHook() = nullptr;
    }
}

TEST_F(ThrowSlashStormEffectsTest, TheOwnerIsTintedAndTurnedOnTheRowsFrames) {
    // Row 435 turns the owner by 30 a frame. From 10 it stands at 40 after frame 0 and at 190
    // after frame 5, which is six steps. After frame 47 it has made 48 steps, 1440 degrees or four
    // full turns, and is back at 10. Still turning, it would reach 340 by frame 70, so the 10
    // expected there shows that the turn has ended. Row 461 leaves the owner's 33 untouched.
    const struct {
        int id;
        float startTurn;
        int frame;
        // The render flag under test. With 0 the flags are not checked, and the case is about the
        // rotation alone.
        uint32_t bit;
        bool set;
        uint32_t rgb; ///< 0: not checked
        float turn;   ///< the owner's rotation after the frame
    } cases[] = {
        {409, 0, 0, 0x1, true, 0xFF00FF, 0},     {409, 0, 10, 0x1, true, 0xFF00FF, 0},
        {409, 0, 11, 0x1, false, 0, 0},          {361, 0, 10, 0x1, true, 0xFF00FF, 0},
        {733, 0, 0, 0x1, true, 0x9B9BFF, 0},     {733, 0, 11, 0x1, false, 0, 0},
        {907, 0, 4, 0x2, true, 0, 0},            {907, 0, 5, 0x2, true, 0, 0},
        {907, 0, 6, 0x2, false, 0, 0},           {907, 0, 7, 0x2, false, 0, 0},
        {435, 10, 0, 0, false, 0, 40},           {435, 10, 5, 0, false, 0, 190},
        {435, 10, 47, 0, false, 0, 10},          {435, 10, 70, 0, false, 0, 10},
        {435, 0, 11, 0, false, 0, 0},
        {459, 0, 50, 0, false, 0, 354},          {459, 0, 70, 0, false, 0, 354},
        {461, 33, 20, 0, false, 0, 33},
    };
    for (const auto& c : cases) {
        Player()->m_rotation = c.startTurn;
        CVelEffect* e = LaunchOn(OwnerKind::Player, c.id);
        uint32_t flags = 0, rgb = 0;
        // The condition is tested before the tick, so the frame named in the case is itself still
        // run. After the loop, flags and rgb hold what the last tick left, and frame 0 means
        // exactly one tick.
        while (InWorld(e) && e->m_frame <= c.frame) {
            Player()->m_wasDrawn = 1;
            Ticks(1);
            flags = Player()->m_renderFlags;
            // The top byte is alpha and is masked off, because the table gives the tint as red,
            // green and blue only.
            rgb = Player()->m_argb & 0xFFFFFF;
            // Checked after every tick and not just at the end, since a wrap that is missed for
            // one frame could be hidden again by a later one. From 0, row 435 must come out of its
            // twelfth step at 0 and not at 360.
            EXPECT_TRUE(Player()->m_rotation >= 0 && Player()->m_rotation < 360) << c.id;
        }
        if (c.bit) {
            EXPECT_EQ((flags & c.bit) != 0, c.set) << c.id << "@" << c.frame;
        }
        if (c.rgb) {
            EXPECT_EQ(rgb, c.rgb) << c.id << "@" << c.frame;
        }
        EXPECT_FLOAT_EQ(Player()->m_rotation, c.turn) << c.id << "@" << c.frame;
        // The effect is taken off the world's list before it is deleted, or the next case's ticks
        // would run into a freed object. The erase is harmless when the effect has already left
        // the list.
        world->m_objectList.erase(std::remove(world->m_objectList.begin(), world->m_objectList.end(), e),
                                  world->m_objectList.end());
        delete e;
    }
}

// Each layer of each primitive is a fleck of its own. All four layers take five random words
// apiece, so one primitive uses up twenty.
TEST_F(ThrowSlashStormEffectsTest, FlecksFlyFromTheTargetPointAfterRandomDelaysInRandomTurns) {
    const struct {
        int id;
        size_t count;
        // The list repeats over the primitives. Row 495 alternates 5 and 9, while row 820 names
        // all eight because its seventh is slower, at 4.
        std::vector<float> speeds; ///< in turn
        float growth;
        uint8_t style;
    } cases[] = {
        {495, 8, {5, 9}, 1.0f, 2},
        {907, 8, {5, 9}, 1.0f, 7},
        {869, 4, {6}, 1.0f, 6},
        {820, 8, {5, 5, 5, 5, 5, 5, 4, 5}, 1.0f, 6},
        {274, 30, {3.5f}, 1.5f, 1},
    };
    for (const auto& c : cases) {
        const vector3d owner = PlayerPos();
        // The target differs from the owner on all three axes, so a fleck placed at the owner's
        // spot by mistake cannot pass.
        const vector3d target = owner + vector3d{25, -3, -14};
        CVelEffect* e = Start(c.id);
        const auto prims = FirstFrame(e, target);
        ASSERT_EQ(prims.size(), c.count) << c.id;
        // The effect itself stays on the owner, raised by 12.
        EXPECT_EQ(PointText(e->m_pos), PointText(owner + vector3d{0, -12, 0})) << c.id;
        // Seeding again replays the words that the builder drew. The checks below must therefore
        // call R() in the builder's own order: tick, tilt, arc, startAngle, then pointHeight[2].
        // One draw added, dropped or swapped shifts every later value. EXPECT_EQ evaluates its
        // arguments once, so each line takes exactly one word.
        plat::SeedRandom(1);
        for (size_t i = 0; i < prims.size(); ++i)
            for (const RingSlot& s : prims[i]->m_ring) {
                EXPECT_EQ(s.active, 1) << c.id;
                EXPECT_EQ(PointText(LayerPos(s)), PointText(target)) << c.id;
                // A negative tick is a wait. The range is -18 down to -47, drawn anew for each
                // layer, so the flecks of one primitive do not all start together.
                EXPECT_EQ(s.tick, -18 - R() % 30) << c.id;
                EXPECT_EQ(s.radius, 12.0f) << c.id;
                EXPECT_EQ(s.pointHeight[0], c.growth) << c.id;
                EXPECT_EQ(s.tilt, R() % 360) << c.id;
                EXPECT_EQ(s.arc, R() % 360) << c.id;
                EXPECT_EQ(s.startAngle, R() % 360) << c.id;
                EXPECT_EQ(s.pointHeight[2], F(R() % 360)) << c.id;
                // The speed depends on the primitive's place in the row and takes no random word,
                // so this check may stand anywhere among the draws.
                EXPECT_EQ(s.pointHeight[1], c.speeds[i % c.speeds.size()]) << c.id << " #" << i;
                EXPECT_EQ(s.alpha, 0) << c.id;
                EXPECT_EQ(s.pointFlag[0], c.style) << c.id;
            }
    }
}

TEST_F(ThrowSlashStormEffectsTest, TheShieldIsThrownFiveTimesFromBehindWhereTheOwnerStandsThen) {
    const vector3d home = PlayerPos();
    CVelEffect* e = Start(520);
    std::vector<std::pair<int, const CEffectPrim*>> throws;
    for (int f = 0; f < 20; ++f) {
        // The owner walks 1 in x and -2 in z each frame, set before the step so that a throw on
        // that frame must see it. The throw on frame 6, for example, is measured from home plus 6
        // and -12.
        Player()->m_pos = home + vector3d{F(f), 0, F(-2 * f)};
        // Here the primitives are not filtered by kind, so the count of 5 below also shows that
        // the row launches nothing else in these 20 frames.
        for (const CEffectPrim* p : Frame(e))
            throws.emplace_back(f, p);
    }
    ASSERT_EQ(throws.size(), 5u);
    // Each throw draws one word, its direction. The five words follow one another across the
    // frames, so nothing else may draw between the throws.
    plat::SeedRandom(1);
    for (const auto& [f, p] : throws) {
        const RingSlot& s = p->m_ring[0];
        const int direction = R() % 360;
        const vector3d at = home + vector3d{F(f), 0, F(-2 * f)};
        EXPECT_EQ(p->m_size, 0.0f) << f;
        EXPECT_EQ(s.tick, 0) << f;
        EXPECT_EQ(s.startAngle, direction) << f;
        // The start lies 37.5 behind the owner against the direction, which is 15 times the 2.5
        // checked in pointHeight[1] below. For direction 0 that is x - 37.5 with z unchanged. The
        // height is 8 above the owner, as y grows downward.
        EXPECT_FLOAT_EQ(s.extra[0], at.x - 2.5f * 15 * GetCos(direction)) << f;
        EXPECT_FLOAT_EQ(s.extra[1], at.y - 8) << f;
        EXPECT_FLOAT_EQ(s.extra[2], at.z - 2.5f * 15 * GetSin(direction)) << f;
        EXPECT_EQ(s.radius, 5.0f) << f;
        EXPECT_EQ(s.pointHeight[8], 0.0f) << f;
        EXPECT_EQ(s.alpha, 25) << f;
        EXPECT_EQ(s.pointHeight[1], 2.5f) << f;
        EXPECT_EQ(s.arc, 0) << f;
        EXPECT_EQ(s.pointFlag[0], 0) << f;
        EXPECT_EQ(s.pointFlag[2], 0) << f;
        ExpectTrailLayers(*p, 520);
    }
}

// The climb is spread over the ground distance: 2 a step over 50 makes 25 steps, and 12 up over
// those is -0.48 a step. Using the full distance in space instead of the ground distance would
// give a different slope.
TEST_F(ThrowSlashStormEffectsTest, ShotsClimbOrSinkToTheTargetsHeightOverTheGroundDistance) {
    const struct {
        int id;
        int kind;
        // The ivy shots begin at -15 and so wait first, while the thrown shields and axes begin at
        // 0.
        int32_t tick;
        float size; ///< at level 5
        int16_t alpha;
        uint8_t burst;
    } cases[] = {
        {249, 42, 0, 7.0f, 255, 0}, {494, 42, 0, 7.0f, 255, 0}, {774, 42, 0, 7.0f, 255, 0},
        {412, 97, -15, 4.0f, 5, 1}, {265, 42, -15, 4.0f, 5, 1},
    };
    for (const auto& c : cases) {
        const vector3d owner = PlayerPos();
        // 30 and 40 across the ground: 50 away, 12 higher (y grows downward).
        const vector3d target = owner + vector3d{30, -12, 40};
        CVelEffect* e = Start(c.id);
        // The level is set before the first frame, because the size is worked out when the
        // primitive is built: 7 for the thrown weapons and 4 for the ivy at this level.
        e->m_level = 5;
        const auto prims = FirstFrame(e, target);
        ASSERT_EQ(prims.size(), 1u) << c.id;
        const CEffectPrim& p = *prims[0];
        const RingSlot& s = p.m_ring[0];
        EXPECT_EQ(p.m_kind, c.kind) << c.id;
        EXPECT_EQ(p.m_size, 0.0f) << c.id;
        EXPECT_EQ(PointText(p.m_offset), PointText(target)) << c.id;
        // The height word of layer 0 carries the ground distance here, not a height. It is 50 from
        // 30 and 40, and the 12 of climb does not enter it.
        EXPECT_FLOAT_EQ(s.height, 50.0f) << c.id;
        EXPECT_EQ(s.pointHeight[8], 0.0f) << c.id;
        EXPECT_EQ(PointText(LayerPos(s)), PointText(owner + vector3d{0, -8, 0})) << c.id;
        EXPECT_EQ(s.startAngle, 0) << c.id;
        EXPECT_EQ(s.pointHeight[1], 2.0f) << c.id;
        EXPECT_FLOAT_EQ(s.pointHeight[2], 2.0f / 50.0f * -12.0f) << c.id;
        EXPECT_EQ(s.arc, 0) << c.id;
        EXPECT_EQ(s.pointFlag[0], 0) << c.id;
        EXPECT_EQ(s.pointFlag[1], 0) << c.id;
        EXPECT_EQ(s.tick, c.tick) << c.id;
        EXPECT_FLOAT_EQ(s.radius, c.size) << c.id;
        EXPECT_EQ(s.alpha, c.alpha) << c.id;
        EXPECT_EQ(s.pointFlag[2], c.burst) << c.id;
        ExpectTrailLayers(p, c.id);
    }
}

// With no ground distance, the climb of speed over distance times height would divide by zero. The
// rate must come out as 0 instead, and no position may turn into infinity or NaN during the
// flight.
TEST_F(ThrowSlashStormEffectsTest, AShotAtTheOwnersOwnSpotKeepsItsHeightAndFliesOnUnharmed) {
    const float nan = std::nanf("");
    const struct {
        const char* what;
        vector3d offset; ///< from the owner
        // The last case keeps 50 although its height is unusable, because only x and z go into the
        // ground distance. Just the climb falls back to 0 there.
        float ground;    ///< the ground distance the shot is given
        bool zeroVector; ///< it sets out along the heading of a zero ground vector
    } targets[] = {
        {"straight above", {0, -20, 0}, 0, true},
        {"on the spot", {0, 0, 0}, 0, true},
        {"no usable point", {nan, nan, nan}, 0, true},
        {"no usable height", {30, nan, 40}, 50, false},
    };
    for (int id : {249, 412, 265})
        for (const auto& t : targets) {
            const vector3d owner = PlayerPos();
            CVelEffect* e = Start(id);
            const auto prims = FirstFrame(e, owner + t.offset);
            ASSERT_EQ(prims.size(), 1u) << id << " " << t.what;
            // The test drives the primitive by hand through OnProcess, which changes it. The
            // helper hands out const pointers, so the const is cast away for this.
            CEffectPrim& p = *const_cast<CEffectPrim*>(prims[0]);
            RingSlot& s = p.m_ring[0];
            EXPECT_EQ(s.height, t.ground) << id << " " << t.what;
            EXPECT_EQ(s.pointHeight[2], 0.0f) << id << " " << t.what;
            // The shot holds its height all the way.
            const float y = s.extra[1];
            for (int n = 0; n < 120; ++n) {
                // A false return ends the shot's life, so the primitive is not stepped again after
                // it. The 120 steps are only an upper limit.
                if (!p.OnProcess())
                    break;
                // The loud ivy shot bursts off that heading by less than 45 degrees at once.
                if (s.tick == 1 && t.zeroVector) {
                    // A zero ground vector gives the heading 180. Rows 249 and 412 must hold it
                    // exactly, while row 265 may stray by up to 44 degrees either way.
                    EXPECT_LE(std::abs(s.startAngle - 180), id == 265 ? 44 : 0) << id << " " << t.what;
                }
                EXPECT_EQ(s.extra[1], y) << id << " " << t.what << " step " << n;
                for (int i = 0; i < 3; ++i)
                    ASSERT_TRUE(std::isfinite(s.extra[i])) << id << " " << t.what << " step " << n;
                ASSERT_TRUE(s.startAngle >= 0 && s.startAngle < 360) << id << " " << t.what;
            }
        }
}

TEST_F(ThrowSlashStormEffectsTest, SlashesAndSonicWavesStartOneTickApartAfterTheirDelay) {
    // The fan: eight primitives, one a direction, each drawing its delay once and a height a slash.
    {
        const vector3d owner = PlayerPos();
        CVelEffect* e = Start(409);
        const auto prims = FirstFrame(e, owner + vector3d{10, 0, 0});
        ASSERT_EQ(prims.size(), 8u);
        plat::SeedRandom(1);
        for (size_t i = 0; i < prims.size(); ++i) {
            const CEffectPrim& p = *prims[i];
            EXPECT_EQ(p.m_size, 0.0f);
            // The delay is drawn once for each primitive, outside the layer loop, and the height
            // once for each layer. That makes five words a primitive, in this order.
            const int r = R() % 6;
            for (int k = 0; k < 4; ++k) {
                const RingSlot& s = p.m_ring[k];
                EXPECT_EQ(s.active, 1);
                // The layers follow one tick apart. With r = 3 they start at -31, -30, -29 and
                // -28, so layer 3 is the first to finish its wait.
                EXPECT_EQ(s.tick, -28 - r + k) << i;
                EXPECT_EQ(s.radius, 20.0f);
                EXPECT_EQ(s.alpha, 0);
                // The height varies from 10 to 6 above the owner, with one word a layer.
                EXPECT_EQ(PointText(LayerPos(s)), PointText(owner + vector3d{0, F(-10 + R() % 5), 0})) << i;
                // The eight primitives cover the full circle in steps of 45, from 0 to 315.
                EXPECT_EQ(s.startAngle, 45 * static_cast<int>(i));
                EXPECT_EQ(s.pointHeight[1], 0.8f);
                EXPECT_EQ(s.pointFlag[0], 0);
                EXPECT_EQ(s.pointFlag[1], 0);
            }
        }
    }
    // Both rows share one builder and differ here only in the variant word. Unlike the fan, their
    // delay is fixed, so the only random words are the four heights.
    for (const auto& [id, variant] : {std::pair{361, 0}, std::pair{733, 1}}) {
        const vector3d owner = PlayerPos();
        const vector3d target = owner + vector3d{-7, 2, 19};
        CVelEffect* e = Start(id);
        const auto prims = FirstFrame(e, target);
        ASSERT_EQ(prims.size(), 1u) << id;
        const CEffectPrim& p = *prims[0];
        EXPECT_EQ(p.m_size, 0.0f) << id;
        // The target is kept in m_offset while the primitive itself stands at the owner. Mixing up
        // the two would start the wave at its goal.
        EXPECT_EQ(PointText(p.m_offset), PointText(target)) << id;
        EXPECT_EQ(PointText(p.m_pos), PointText(owner)) << id;
        plat::SeedRandom(1);
        for (int k = 0; k < 4; ++k) {
            const RingSlot& s = p.m_ring[k];
            EXPECT_EQ(s.alpha, 0) << id;
            // The four layers start at -28, -27, -26 and -25, with no random part.
            EXPECT_EQ(s.tick, k - 28) << id;
            EXPECT_EQ(s.radius, 20.0f) << id;
            EXPECT_EQ(PointText(LayerPos(s)), PointText(owner + vector3d{0, F(-10 + R() % 5), 0})) << id;
            EXPECT_EQ(s.startAngle, 0) << id;
            EXPECT_EQ(s.pointHeight[1], 0.8f) << id;
            EXPECT_EQ(s.pointFlag[0], 0) << id;
            EXPECT_EQ(s.pointFlag[1], variant) << id;
        }
    }
}

// Heights are negative because y grows downward, so -115 is 115 above. SpritePos is compared with
// x and z at 0, which means that the drop is straight and relative to the primitive's own
// position.
TEST_F(ThrowSlashStormEffectsTest, FallingItemsDropFromTheirVariantsHeights) {
    struct Drop {
        int variant;
        float size;
        float height;
        // How far above height the start may vary. A spread of 0 means a fixed height and also
        // that no random word is drawn for it.
        int spread;
        uint8_t mode2, mode3;
    };
    const Drop cross{0, 12, -115, 0, 7, 0}, spear{4, 14, -115, 56, 7, 0};
    const struct {
        int id;
        std::vector<Drop> drops;
    } cases[] = {
        {365, {cross}},
        {906, {cross}},
        {930, {spear, spear, spear}},
        {497, {{1, 8, -80, 0, 9, 1}}},
        {498, {{2, 8, -80, 0, 9, 3}}},
        {499, {{3, 8, -80, 0, 9, 4}}},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto prims = FirstFrame(e, PlayerPos());
        ASSERT_EQ(prims.size(), c.drops.size()) << c.id;
        plat::SeedRandom(1);
        for (size_t i = 0; i < prims.size(); ++i) {
            const Drop& d = c.drops[i];
            const CEffectPrim& p = *prims[i];
            const RingSlot& s = p.m_ring[0];
            EXPECT_EQ(p.m_size, 0.0f) << c.id;
            EXPECT_EQ(s.tick, 0) << c.id;
            EXPECT_EQ(s.radius, d.size) << c.id;
            EXPECT_EQ(s.alpha, 0) << c.id;
            // The draw happens only for a spread, and that matters for the arc below. A fixed
            // item's arc is the first word, a spear's is the second. A spear starts between -115
            // and -170, as 56 allows 0 to 55 more.
            EXPECT_EQ(PointText(SpritePos(s)),
                      PointText({0, d.spread ? d.height - F(R() % d.spread) : d.height, 0}))
                << c.id;
            EXPECT_EQ(s.startAngle, 0) << c.id;
            EXPECT_EQ(s.pointHeight[1], 3.0f) << c.id;
            EXPECT_EQ(s.arc, R() % 360) << c.id;
            EXPECT_EQ(s.pointFlag[0], 0) << c.id;
            EXPECT_EQ(s.pointFlag[2], d.mode2) << c.id;
            EXPECT_EQ(s.pointFlag[3], d.mode3) << c.id;
            EXPECT_EQ(s.pointFlag[4], d.variant) << c.id;
            ExpectTrailLayers(p, c.id);
        }
    }
}

// The variant word tells the three rows apart, and the rest of the starting state is the same.
// Each layer draws three words in the order tick, tilt, arc.
TEST_F(ThrowSlashStormEffectsTest, GlintsWaitARandomWhileAndTurnAtRandom) {
    const struct {
        int id;
        size_t count;
        uint8_t variant;
    } cases[] = {{262, 20, 0}, {266, 24, 1}, {889, 20, 2}};
    for (const auto& c : cases) {
        const vector3d owner = PlayerPos();
        CVelEffect* e = Start(c.id);
        const auto prims = FirstFrame(e, owner);
        ASSERT_EQ(prims.size(), c.count) << c.id;
        EXPECT_EQ(PointText(e->m_pos), PointText(owner + vector3d{0, -9, 0})) << c.id;
        plat::SeedRandom(1);
        for (const CEffectPrim* p : prims)
            for (const RingSlot& s : p->m_ring) {
                EXPECT_EQ(s.active, 1) << c.id;
                // The wait runs from 10 to 34 ticks, drawn for each layer separately.
                EXPECT_EQ(s.tick, -10 - R() % 25) << c.id;
                EXPECT_EQ(s.radius, -10.0f) << c.id;
                EXPECT_EQ(s.pointHeight[0], 3.0f) << c.id;
                EXPECT_EQ(s.tilt, R() % 360) << c.id;
                EXPECT_EQ(s.arc, R() % 360) << c.id;
                EXPECT_EQ(s.pointHeight[1], 0.7f) << c.id;
                EXPECT_EQ(s.alpha, 0) << c.id;
                EXPECT_EQ(s.pointFlag[0], c.variant) << c.id;
                EXPECT_EQ(s.pointFlag[1], 24) << c.id;
            }
    }
}

TEST_F(ThrowSlashStormEffectsTest, StormsTakeTheirVariantsColumn) {
    const struct {
        int id;
        uint8_t variant;
        float height, size, seg0, seg1;
        uint8_t look, fade;
        // True when the storm's start angle is the first word drawn in the frame. For row 753 it
        // is not expected to be, so its angle cannot be replayed from the seed and only its range
        // is checked.
        bool stormDrawsFirst;
    } cases[] = {
        {435, 0, 40, 2, 50, 5, 10, 0, true},  {459, 1, 40, 2, 50, 5, 10, 0, true},
        {460, 6, 40, 2, 50, 5, 10, 0, true},  {461, 3, 40, 2, 50, 5, 10, 0, true},
        {465, 2, 40, 2, 50, 5, 10, 10, true}, {796, 10, 14, 0, 70, 5, 14, 1, true},
        {753, 8, 40, 2, 50, 5, 10, 0, false},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto prims = FirstFrame(e, PlayerPos());
        ASSERT_EQ(prims.size(), 1u) << c.id;
        const CEffectPrim& p = *prims[0];
        const RingSlot& s = p.m_ring[0];
        EXPECT_EQ(p.m_kind, 103) << c.id;
        EXPECT_EQ(p.m_size, 0.0f) << c.id;
        EXPECT_EQ(LayersOn(p), "1000") << c.id;
        EXPECT_EQ(s.tick, 0) << c.id;
        EXPECT_EQ(s.alpha, 0) << c.id;
        plat::SeedRandom(1);
        if (c.stormDrawsFirst) {
            EXPECT_EQ(s.startAngle, R() % 360) << c.id;
        }
        EXPECT_TRUE(s.startAngle >= 0 && s.startAngle < 360) << c.id;
        EXPECT_EQ(s.pointFlag[4], c.variant) << c.id;
        EXPECT_EQ(s.height, c.height) << c.id;
        EXPECT_EQ(s.radius, c.size) << c.id;
        EXPECT_EQ(s.pointHeight[0], c.seg0) << c.id;
        EXPECT_EQ(s.pointHeight[1], c.seg1) << c.id;
        EXPECT_EQ(s.pointFlag[0], c.look) << c.id;
        EXPECT_EQ(s.pointFlag[5], c.fade) << c.id;
    }
}

// Twenty strands come from five primitives of four layers. A layer draws five words when delayed
// and four when not, in the order of the checks below.
TEST_F(ThrowSlashStormEffectsTest, IvyStrandsSpreadFromFiveBaseHeadings) {
    const struct {
        int id;
        int kind;
        float size;
        bool delayed;
        float speed, length, sweep;
        int16_t alpha;
    } cases[] = {
        {408, 91, 10, true, 2, 5, -10, 0},
        {346, 77, 4, false, 4, 14, -14, 100},
        {394, 77, 10, false, 4, 14, -14, 100},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        const auto prims = FirstFrame(e, PlayerPos());
        ASSERT_EQ(prims.size(), 5u) << c.id;
        plat::SeedRandom(1);
        for (size_t b = 0; b < prims.size(); ++b) {
            const CEffectPrim& p = *prims[b];
            EXPECT_EQ(p.m_kind, c.kind) << c.id;
            EXPECT_EQ(p.m_size, c.size) << c.id;
            for (int i = 0; i < 4; ++i) {
                const RingSlot& s = p.m_ring[i];
                // Without a delay the expected value is 0 and R() is not called, so the later
                // words stay in step for rows 346 and 394. With one, the wait is 0 to 19 ticks.
                EXPECT_EQ(s.tick, c.delayed ? -(R() % 20) : 0) << c.id;
                // The random part adds 0 to 2 in steps of 0.2, so row 408 ranges from 2 to 4 and
                // the other two from 4 to 6.
                EXPECT_EQ(s.height, c.speed + F(R() % 11) * 0.2f) << c.id;
                EXPECT_EQ(s.radius, c.length) << c.id;
                EXPECT_EQ(s.pointHeight[0], c.sweep) << c.id;
                EXPECT_EQ(s.startAngle, R() % 360) << c.id;
                // Layers lie 45 apart and each further primitive is shifted by 9, so five
                // primitives fill the gap between two layers. The twenty tilts run from 0 to 171
                // in even steps; layer 2 of primitive 1 has 90 + 9 = 99.
                EXPECT_EQ(s.tilt, 45 * i + 9 * static_cast<int>(b)) << c.id;
                EXPECT_EQ(s.alpha, c.alpha) << c.id;
                // The arc lies between 180 and 270, both included, because the remainder by 91
                // reaches 90.
                EXPECT_EQ(s.arc, 180 + R() % 91) << c.id;
                EXPECT_EQ(s.pointHeight[1], F(3 + R() % 4)) << c.id;
            }
        }
    }
}

// Several rows share one handler, so a change to one reaches them all. ProcessEffect365, for
// example, serves six rows, from the falling cross to the three potions.
TEST_F(ThrowSlashStormEffectsTest, TheRowsOfTheThrowsCallBuiltHandlers) {
    ExpectRowsCallBuilt({{495, "ProcessEffect495"}, {907, "ProcessEffect495"}, {627, "ProcessEffect495"},
                         {770, "ProcessEffect495"}, {820, "ProcessEffect495"}, {869, "ProcessEffect495"},
                         {274, "ProcessEffect274"}, {520, "ProcessEffect520"}, {249, "ProcessEffect249"},
                         {494, "ProcessEffect249"}, {774, "ProcessEffect249"}, {412, "ProcessEffect412"},
                         {265, "ProcessEffect265"}, {409, "ProcessEffect409"}, {361, "ProcessEffect361"},
                         {733, "ProcessEffect361"}, {365, "ProcessEffect365"}, {906, "ProcessEffect365"},
                         {930, "ProcessEffect365"}, {497, "ProcessEffect365"}, {498, "ProcessEffect365"},
                         {499, "ProcessEffect365"}, {262, "ProcessEffect262"}, {266, "ProcessEffect262"},
                         {889, "ProcessEffect262"}, {435, "ProcessEffect435"}, {459, "ProcessEffect435"},
                         {460, "ProcessEffect435"}, {461, "ProcessEffect435"}, {796, "ProcessEffect435"},
                         {753, "ProcessEffect435"}, {408, "ProcessEffect408"}, {346, "ProcessEffect346"},
                         {394, "ProcessEffect346"}});
    // At least one row of each handler named above is looked up, and none may still be marked as
    // pending.
    for (int id : {495, 274, 520, 249, 412, 265, 409, 361, 365, 262, 266, 435, 796, 408, 346})
        EXPECT_FALSE(EffectRowOf(id).pending) << id;
}
