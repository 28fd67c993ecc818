/*
 * Checks the skill effects at two levels: first the static tables, meaning lifetimes by id,
 * dispatch rows by id and the parser for their call texts, then live effects launched on the
 * fixture's map. The table checks need no world. The live checks write the STR files they need
 * into the fixture's folder, launch an effect, which binds its animation at once, run logic ticks,
 * and then read the effect's fields, its drawn quads or the recorded waves, shakes and boxes.
 * Those recordings and the display options are shared state, so a test that launches several
 * effects clears or restores them in between. The last check compares whole frames with stored
 * pictures.
 */
#include "SkillEffectFixture.h"
#include "EffectCallTexts.h"

#include "3dlib/Renderer.h"
#include "Golden.h"
#include "ImageFiles.h"
#include "effect/StrParticle.h"
#include "state/GameStateDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

using namespace effect_test;
using maps::StrFile;
using maps::StrKey;
using maps::StrLayer;

namespace {

/// Ids of a list as the tables write them.
std::vector<int> Ids(std::string_view list) {
    // Ranges are expanded and the order of the list is kept, so "657-664" yields eight ids. The
    // check of the always-run ids relies on that order.
    std::vector<int> out;
    effect_ids::ForEach(list, [&](int id) { out.push_back(id); });
    return out;
}

/// An STR file whose `layers` layers (the first one included) each hold one key at frame 0 and
/// one at `lastFrame`, so every pass lasts `lastFrame` + 1 steps.
maps::Bytes StrOf(int layers, int lastFrame, const StrKey& base = StrKey{}) {
    // Entry i of layers and entry i of layerKeys describe the same layer, so both lists must grow
    // together.
    StrFile f;
    f.layers.clear();
    for (int i = 0; i < layers; ++i) {
        f.layers.push_back(StrLayer{{"t0"}, 2});
        // The two keys differ in their frame alone, so the layer's look stays constant. With
        // lastFrame 20 a pass covers frames 0 to 20, 21 steps, and the step after that reports the
        // end.
        StrKey a = base, b = base;
        a.frame = 0;
        b.frame = lastFrame;
        f.layerKeys.push_back({a, b});
    }
    return f.Build();
}

} // namespace

// The duration table against the counts and rows the table states.

TEST(EffectDurationTableTest, EachLifetimeHasTheStatedNumberOfIds) {
    // Counting per lifetime covers many rows without listing them: a row moved from one listed
    // lifetime to another changes two of these counts. The three zero entries are ids 161, 184 and
    // 198, which the next test reads by id.
    const struct {
        int32_t frames;
        int ids;
    } cases[] = {{100, 207},  {99999999, 182}, {300, 109}, {999, 101}, {9999, 101}, {200, 91},
                 {29999, 40}, {250, 38},       {50, 38},   {0, 3},     {36000, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(std::count(g_effectDuration.begin(), g_effectDuration.end(), c.frames), c.ids) << c.frames;
}

TEST(EffectDurationTableTest, TellingRowsAndIdsOutsideTheTable) {
    // The last two zero rows and 1241 lie outside the table. A lookup there must give 0 instead of
    // reading past the array, and for a launched effect 0 means that it ends on its first tick.
    const struct {
        int id;
        int32_t frames;
    } cases[] = {{0, 50},      {13, 9999}, {138, 8000}, {145, 32797},     {926, 32797}, {307, 36000},
                 {700, 36000}, {426, 14},  {267, 16},   {605, 2},         {1064, 9},    {1240, 9999},
                 {161, 0},     {184, 0},   {198, 0},    {164, 999999999}, {1100, 1100}, {1225, 1225},
                 {1239, 1239}, {1241, 0},  {60000, 0},  {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetEffectDurationOf(c.id), c.frames) << c.id;
}

// The dispatch table against the tables' lists of ids.

TEST(EffectDispatchTableTest, EveryIdHasExactlyOneRow) {
    // The field counts how many times the table names an id, so exactly 1 catches a forgotten id
    // as well as one that two rows claim.
    for (int id = 0; id < effect_ids::kCount; ++id)
        EXPECT_EQ(EffectRowOf(id).assigned, 1) << id;
    // Ids past the end or below zero must yield an empty row, because callers index by ids they
    // did not check.
    EXPECT_EQ(EffectRowOf(1241).assigned, 0);
    EXPECT_TRUE(EffectRowOf(-3).calls.empty());
}

TEST(EffectDispatchTableTest, EveryBuiltInRowTextParses) {
    // Comparing with an empty list, and not just asking whether it is empty, prints the text of
    // every fault when the test fails.
    EXPECT_EQ(EffectTableFaults(), std::vector<std::string>{});
}

// A call text is read to its end or refused with the fault's place: a text or list that breaks
// off, a stray character or one argument too many never loops, restarts or is dropped.
TEST(EffectDispatchTableTest, CallTextsParseToTheirEndOrAreRefused) {
    for (const effectcalls::Text& t : effectcalls::kTexts) {
        std::string fault;
        const std::vector<EffectCall> calls = ParseEffectCalls(t.text, &fault);
        // A negative call count marks a text that must be refused. Refusal is whole: no calls come
        // back, not even those before the fault, and the message must contain the expected fault
        // text.
        if (t.calls < 0) {
            EXPECT_TRUE(calls.empty()) << t.text;
            EXPECT_NE(fault.find(t.fault), std::string::npos) << t.text << ": " << fault;
        } else {
            EXPECT_EQ(calls.size(), static_cast<size_t>(t.calls)) << t.text;
            EXPECT_EQ(fault, "") << t.text;
        }
    }
    // The values land where they belong.
    const std::vector<EffectCall> calls =
        ParseEffectCalls(R"(3*ProcessEffect202(-4, "a", 7); L*ProcessEffect888(0, 2.5); 0@ProcessEffect343(-0.5))");
    // The prefixes set how a call runs: "3*" repeats it three times, "L*" makes it depend on the
    // level while repeat stays 1, and "0@" ties it to frame 0. The assertion stops the test before
    // a short list is indexed.
    ASSERT_EQ(calls.size(), 3u);
    // Integers, reals and texts go to separate arrays, numbered apart. In (-4, "a", 7) the 7 is
    // therefore args[1], not args[2], and in (0, 2.5) the 2.5 is reals[0].
    EXPECT_EQ(std::make_tuple(calls[0].name, calls[0].repeat, calls[0].args[0], calls[0].args[1], calls[0].texts[0]),
              std::make_tuple(std::string("ProcessEffect202"), 3, -4, 7, std::string("a")));
    EXPECT_EQ(std::make_tuple(calls[1].byLevel, calls[1].repeat, calls[1].reals[0]), std::make_tuple(true, 1, 2.5f));
    EXPECT_EQ(std::make_tuple(calls[2].frame, calls[2].reals[0]), std::make_tuple(0, -0.5f));
}

TEST(EffectDispatchTableTest, RowsFollowTheListsOfTheTables) {
    // These ids have a row that does nothing: the effect just lives out its time. That differs
    // from an invalid id, which shows a message box, so the loop also demands that the row is not
    // marked invalid.
    const std::string_view nothing =
        "511, 591, 657-664, 855, 968, 974, 976-986, 989-1002, 1005, 1007-1014, 1022-1025, 1027, 1034-1036, "
        "1039, "
        "1056, 1058-1064, 1066-1071, 1073-1080, 1083-1087, 1089-1114, 1116-1119, 1121, 1123-1130, 1133, "
        "1134, "
        "1136-1144, 1146, 1147, 1151-1184, 1186-1194, 1196-1203, 1211-1223, 1225-1240";
    // Checks the written list itself first, so that a mistyped range cannot quietly leave ids out
    // of the loop below.
    EXPECT_EQ(effect_ids::Count(nothing), 215);
    for (int id : Ids(nothing)) {
        const EffectRow& r = EffectRowOf(id);
        EXPECT_TRUE(r.calls.empty() && r.waves.empty() && r.str == StrStep::None && !r.invalid) << id;
    }
    // Rows that step an STR animation but take no notice of its end. An effect of this kind stays
    // until its duration runs out, as id 670 shows further down.
    const std::string_view strIgnored =
        "491, 492, 507, 508, 646, 649, 670, 699, 704, 705, 706, 709, 721, 731, 987, 988, 1006";
    EXPECT_EQ(effect_ids::Count(strIgnored), 17);
    for (int id : Ids(strIgnored))
        EXPECT_TRUE(EffectRowOf(id).str == StrStep::Ignored && EffectRowOf(id).calls.empty()) << id;
    for (int id :
         Ids("52, 64, 70, 109, 110, 126, 135, 139, 141, 143, 144, 146-152, 156-158, 167-169, 181, 182, "
             "186-194, 197, 199, 213, 214, 235, 268, 371, 372, 569, 603, 717, 959, 960, 964, 965, 966, "
             "967, 975, 1019, 1020, 1021, 1029, 1031, 1033, 1055")) {
        const EffectRow& r = EffectRowOf(id);
        // A fatal assertion, since the next line reads the first call. These rows do one thing,
        // the STR step, and callEnds lets the result of that step end the effect.
        ASSERT_EQ(r.calls.size(), 1u) << id;
        EXPECT_EQ(r.calls[0].name, "ProcessStrEffect") << id;
        EXPECT_TRUE(r.callEnds && !r.pending) << id;
    }
    for (int id : {19, 243})
        EXPECT_TRUE(EffectRowOf(id).invalid) << id;
    // Ids whose operation takes arguments: the row keeps them in call order.
    const struct {
        int id;
        const char* name;
        std::vector<int32_t> args;
    } calls[] = {{581, "ProcessEffect307", {11}},    {719, "ProcessEffect307", {12}},
                 {813, "ProcessEffect813", {0}},     {818, "ProcessEffect813", {5}},
                 {1204, "ProcessEffect551", {99}},   {560, "ProcessEffect557", {1, 1, 0}},
                 {840, "ProcessEffect831", {45, 3}}, {27, "ProcessFrostDiver", {0}},
                 {801, "ProcessFrostDiver", {3}},    {619, "ProcessSpikeBurst", {2}}};
    // Only the leading arguments written in the case are compared. Any further ones the row may
    // hold are not looked at.
    for (const auto& c : calls) {
        const EffectRow& r = EffectRowOf(c.id);
        ASSERT_FALSE(r.calls.empty()) << c.id;
        EXPECT_EQ(r.calls[0].name, c.name) << c.id;
        for (size_t i = 0; i < c.args.size(); ++i)
            EXPECT_EQ(r.calls[0].args[i], c.args[i]) << c.id << " argument " << i;
    }
    EXPECT_EQ(EffectRowOf(581).calls[0].texts[0], "effect\\cloud11.tga");
    // A row can have a call and an ignored STR step at the same time, unlike the seventeen ids
    // above, whose call lists are empty.
    EXPECT_EQ(EffectRowOf(813).str, StrStep::Ignored);
    // A row of several operations keeps their order.
    std::vector<std::string> names;
    // The order matters here: the setup call for 754 has to stand before the call to 754 itself.
    for (const EffectCall& c : EffectRowOf(883).calls)
        names.push_back(c.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"ProcessEffect883", "ProcessEffect754Setup", "ProcessEffect754"}));
}

TEST(EffectDispatchTableTest, TheAlwaysRunIdsAreTheListedEightyThree) {
    // The ids must be written in rising order, because the marked ones are gathered by counting up
    // and the two vectors are compared element by element.
    const std::vector<int> listed = Ids("25, 37, 49, 51, 52, 53, 147, 152, 200, 201, 202, 203, 228, 254, "
                                        "312, 313, 320, 325, 328, 362, 397, 398, 418, "
                                        "436, 437, 438, 441, 454, 467-473, 488, 489, 490, 503, 504, 506, "
                                        "523-536, 590, 603, 629, 678, 679, 680, 755, "
                                        "757, 788, 789, 790, 826, 833, 837, 850, 861, 865, 867, 871, 873, "
                                        "875, 877, 881, 911, 920, 932, 940, 1122");
    EXPECT_EQ(listed.size(), 83u);
    std::vector<int> marked;
    for (int id = 0; id < effect_ids::kCount; ++id)
        if (EffectRowOf(id).alwaysRun)
            marked.push_back(id);
    EXPECT_EQ(marked, listed);
}

TEST(EffectDispatchTableTest, SoundAndStrHandlersAreBuiltAndNoRowIsPending) {
    // Some handlers serve two ids, such as 102 and 795 or 120 and 744, so both are listed to show
    // that they lead to the same place.
    const struct {
        int id;
        const char* name;
    } built[] = {{25, "ProcessFireWall"},
                 {29, "ProcessLightning"},
                 {49, "ProcessFireHit"},
                 {65, "ProcessInvenom"},
                 {68, "ProcessMvp"},
                 {75, "ProcessGloria"},
                 {76, "ProcessMagnificat"},
                 {84, "ProcessImpositio"},
                 {85, "ProcessLexAeterna"},
                 {87, "ProcessLexDivina"},
                 {90, "ProcessLord"},
                 {92, "ProcessMeteor"},
                 {96, "ProcessFirePillar"},
                 {97, "ProcessFirePillarBomb"},
                 {104, "ProcessMaximizePower"},
                 {108, "ProcessFreezingTrap"},
                 {112, "ProcessKyrie"},
                 {113, "ProcessMagnus"},
                 {133, "ProcessFreeze"},
                 {134, "ProcessFreezed"},
                 {1049, "ProcessIllusionDoping"},
                 {41, "ProcessAngelus"},
                 {66, "ProcessCure"},
                 {91, "ProcessBenedictio"},
                 {102, "ProcessCrashEarth"},
                 {795, "ProcessCrashEarth"},
                 {106, "ProcessBlastMine"},
                 {107, "ProcessClaymore"},
                 {120, "ProcessCloaking"},
                 {744, "ProcessCloaking"},
                 {131, "ProcessAutoCounter"},
                 {153, "ProcessConcentration"},
                 {750, "ProcessConcentration"},
                 {1042, "ProcessFullThrottle"},
                 {1047, "ProcessOffertorium"}};
    for (const auto& b : built) {
        const EffectRow& r = EffectRowOf(b.id);
        // A handler may be given as the row's own name or as the name of its first call. Either
        // form counts, and the empty check keeps the second form from indexing an empty list.
        EXPECT_EQ(r.name == b.name || (!r.calls.empty() && r.calls[0].name == b.name), true) << b.id;
        EXPECT_FALSE(r.pending) << b.id;
    }
    // The target sprays are built now, each id through the one operation it calls.
    for (int id : {506, 850, 932}) {
        // at() throws on an empty call list, which fails the test instead of reading beyond the
        // vector.
        EXPECT_EQ(EffectRowOf(id).calls.at(0).name, "ProcessEffect506") << id;
        EXPECT_FALSE(EffectRowOf(id).pending) << id;
    }
    for (int id = 0; id < effect_ids::kCount; ++id)
        EXPECT_FALSE(EffectRowOf(id).pending) << id;
}

// Launches and ticks on the fixture map.

TEST_F(SkillEffectTest, AnIdWithoutHandlerShowsOneBoxPerIdAndEndsOnItsFirstTick) {
    boxes.clear();
    std::vector<CVelEffect*> effects;
    // Each invalid id is launched twice, yet two boxes are expected and not four: the box is shown
    // once per id, in the order in which the ids first came up.
    for (int id : {19, 243, 19, 243})
        effects.push_back(LaunchOn(OwnerKind::Player, id));
    Ticks(1);
    for (CVelEffect* e : effects)
        EXPECT_FALSE(InWorld(e));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Invalid Effect Id 19", "Invalid Effect Id 243"}));
}

TEST_F(SkillEffectTest, LifetimesCountProcessedTicksOnEveryKindOfOwner) {
    // The tick count equals the duration except at 0, where one tick still has to run before the
    // effect can end. So 14 lasts 14 ticks, while 161 with duration 0 and the unknown id 60000
    // both last one.
    const struct {
        int id;
        int ticks;
    } cases[] = {{161, 1}, {184, 1}, {198, 1}, {426, 14}, {605, 2}, {1100, 1100}, {1241, 1}, {60000, 1}};
    for (OwnerKind owner : {OwnerKind::Player, OwnerKind::Monster, OwnerKind::Item})
        for (const auto& c : cases) {
            CVelEffect* e = LaunchOn(owner, c.id);
            ASSERT_NE(e, nullptr) << c.id;
            EXPECT_EQ(TicksUntilGone(e, 2000), c.ticks) << c.id << " owner " << static_cast<int>(owner);
        }
}

TEST_F(SkillEffectTest, AHandlerEndingOnFrameZeroLeavesTheFrameUncounted) {
    // No "SonicBlow.str" in the folder: the STR step ends the effect at once.
    CVelEffect e;
    // The effect is set up by hand and stepped directly, outside the world's list, so the return
    // value of a single OnProcess call can be seen.
    e.Init(world->m_player, 143, 0, 0, 0);
    EXPECT_EQ(e.m_strAnim, nullptr);
    EXPECT_FALSE(e.OnProcess());
    // When the handler asks for the end, the step returns before the frame is counted, so the
    // counter is still 0.
    EXPECT_EQ(e.m_frame, 0);
    // The effect lives on the stack and was not launched by the player, so it drops its owner
    // before its destructor runs.
    e.m_owner = nullptr;
}

TEST_F(SkillEffectTest, OneClockGivesTheSameStateAtSixtyAndTwoHundredFortyFrames) {
    // With a last frame of 90 these animations outlast the 30 ticks measured below, so none of the
    // effects ends or restarts for want of frames.
    folder.Write("data/texture/effect/Firewall1.str", StrOf(2, 90));
    folder.Write("data/texture/effect/Firewall2.str", StrOf(2, 90));
    folder.Write("data/texture/effect/FireHit1.str", StrOf(2, 90));
    folder.Write("data/texture/effect/FireHit2.str", StrOf(2, 90));
    folder.Write("data/texture/effect/FireHit3.str", StrOf(2, 90));
    struct Run {
        std::vector<int32_t> frames;
        /// Each primitive of the effects: its kind, its own frame count and its layers' clocks.
        std::vector<std::string> prims;
        /// The flap phase and tick of the wings' first layer.
        int wingTilt = -1, wingTick = -1;
        size_t wings = 0;
        std::vector<std::string> calls;
        size_t waves = 0;
    };
    // Runs the same four effects for 30 logic ticks with a given number of drawn frames per tick
    // and records everything that could drift. If drawing advanced a clock, the run with four
    // frames per tick would show higher counts than the run with one.
    auto run = [&](int framesPerTick) {
        Run r;
        // Both runs use the same fixture, so what the first one recorded has to go before the
        // second begins.
        pendingCalls.clear();
        waves.clear();
        std::vector<CVelEffect*> effects;
        for (int id : {25, 345, 49, 506})
            effects.push_back(LaunchOn(OwnerKind::Player, id));
        Ticks(30, framesPerTick);
        for (CVelEffect* e : effects) {
            // An effect that has ended is recorded as -1 and its fields are not touched, since the
            // world may have deleted it.
            r.frames.push_back(InWorld(e) ? e->m_frame : -1);
            if (!InWorld(e))
                continue;
            for (const CEffectPrim* p : e->m_primList) {
                // Packs a primitive into one string: effect id, kind and frame, then tick, tilt,
                // arc and alpha of each ring slot. A mismatch between the runs then shows at once
                // which clock differs.
                std::string words = std::to_string(e->m_effectId) + ":" + std::to_string(p->m_kind) + " " +
                                    std::to_string(p->m_frame);
                for (const RingSlot& s : p->m_ring)
                    words += " " + std::to_string(s.tick) + "/" + std::to_string(s.tilt) + "/" +
                             std::to_string(s.arc) + "/" + std::to_string(s.alpha);
                r.prims.push_back(words);
                if (e->m_effectId == 345 && p->m_kind == 76) {
                    ++r.wings;
                    r.wingTilt = p->m_ring[0].tilt;
                    r.wingTick = p->m_ring[0].tick;
                }
            }
        }
        // The player launches status effects of its own: only the calls of these effects count (506
        // has its handler now and shows its work in its primitive above instead).
        for (const std::string& c : pendingCalls)
            if (c.rfind("506:", 0) == 0)
                r.calls.push_back(c);
        r.waves = waves.size();
        // Message 80 with 0 sets the lifetime to nothing, and the tick that follows removes the
        // effects. Without this the second run would start with those of the first still on the
        // player.
        for (CVelEffect* e : effects)
            if (InWorld(e))
                e->HandleMsg(nullptr, 80, 0, 0, 0);
        Ticks(1);
        return r;
    };
    const Run sixty = run(1), fast = run(4);
    EXPECT_EQ(sixty.frames, (std::vector<int32_t>{30, 30, 30, 30}));
    EXPECT_EQ(fast.frames, sixty.frames);
    EXPECT_EQ(fast.prims, sixty.prims);
    // The wings are launched once and flap one step per logic tick, however often they are drawn.
    EXPECT_EQ(sixty.wings, 1u);
    EXPECT_EQ(fast.wings, 1u);
    // Tilt and tick are both 30 after 30 ticks, so the flap has moved by exactly one step per
    // tick.
    EXPECT_EQ(sixty.wingTilt, sixty.wingTick);
    EXPECT_EQ(sixty.wingTick, 30);
    EXPECT_EQ(fast.wingTilt, sixty.wingTilt);
    EXPECT_EQ(fast.calls, sixty.calls);
    EXPECT_EQ(fast.waves, sixty.waves);
    EXPECT_EQ(sixty.waves, 1u) << "the fire hit on frame 0";
}

TEST_F(SkillEffectTest, TheOwnersRenderModifiersStartEmptyOnceItWasDrawn) {
    // Id 968 has an empty row, so the effect itself does nothing that could change the flags.
    CVelEffect* e = LaunchOn(OwnerKind::Player, 968);
    CPlayer* p = world->m_player;
    // The flags are cleared only when both conditions hold: the owner was drawn and a logic tick
    // runs. If the owner was not drawn, or the pass has no tick, the 0x8 stays, so that a modifier
    // is not lost before it has been seen.
    const struct {
        uint8_t drawn;
        int ticks;
        uint32_t flags;
    } cases[] = {{1, 1, 0}, {0, 1, 0x8}, {1, 0, 0x8}};
    for (const auto& c : cases) {
        p->m_renderFlags = 0x8;
        p->m_wasDrawn = c.drawn;
        Pass(c.ticks);
        EXPECT_EQ(static_cast<uint32_t>(p->m_renderFlags), c.flags) << int(c.drawn) << " " << c.ticks;
    }
    EXPECT_TRUE(InWorld(e));
}

TEST_F(SkillEffectTest, StrEffectsPlayTheirWavesAndShakesOnTheirFrames) {
    // 90's animation runs 300 frames; 96's only 30, so its frame-75 wave never plays.
    folder.Write("data/texture/effect/Lord.str", StrOf(2, 300));
    folder.Write("data/texture/effect/FirePillar.str", StrOf(2, 30));
    folder.Write("data/texture/effect/Gloria.str", StrOf(2, 10));
    CVelEffect* lord = LaunchOn(OwnerKind::Player, 90);
    Ticks(260);
    // The map sorts by tick, so the list of ticks built from it comes out in rising order. Frame 0
    // runs on tick 1, so a wave on frame n is heard on tick n + 1: the one at tick 11 belongs to
    // frame 10.
    std::map<int, std::vector<std::string>> byTick;
    for (const Heard& h : waves)
        byTick[h.tick].push_back(h.wave);
    const std::string meteo = "effect\\wizard_meteo.wav", mine = "effect\\hunter_blastmine.wav";
    EXPECT_EQ(byTick[1], (std::vector<std::string>{meteo, mine}));
    EXPECT_EQ(byTick[11], (std::vector<std::string>{mine}));
    std::vector<int> ticks;
    for (const auto& [t, w] : byTick)
        ticks.push_back(t);
    EXPECT_EQ(ticks, (std::vector<int>{1, 11, 21, 51, 81, 101, 131, 141, 181, 201}));
    // By the same shift the shakes fall on frames 50, 100, 150, 200 and 250.
    EXPECT_EQ(shakes, (std::vector<int>{51, 101, 151, 201, 251}));
    EXPECT_TRUE(InWorld(lord));

    // The effect of id 90 keeps running during the next 32 ticks, so the empty list below also
    // depends on its having no wave on those frames.
    waves.clear();
    CVelEffect* pillar = LaunchOn(OwnerKind::Player, 96);
    EXPECT_EQ(TicksUntilGone(pillar, 200), 32) << "31 frames, then the step reports the end";
    EXPECT_TRUE(waves.empty());

    waves.clear();
    LaunchOn(OwnerKind::Player, 75);
    Ticks(1);
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0].wave, "effect\\priest_gloria.wav");
    EXPECT_FLOAT_EQ(waves[0].y, 1.0f);
}

TEST_F(SkillEffectTest, AMissingStrFileStillPlaysTheFrameZeroWave) {
    CVelEffect* e = LaunchOn(OwnerKind::Monster, 65);
    Ticks(1);
    // The effect is gone after one tick and its wave was still heard, so the frame's sounds are
    // played before the missing animation ends the effect.
    EXPECT_FALSE(InWorld(e));
    EXPECT_EQ(WaveNames(), (std::vector<std::string>{"effect\\thief_invenom.wav"}));
}

TEST_F(SkillEffectTest, CloakingKeepsTheOwnerTranslucentWithoutAnStr) {
    CAbleToMakeEffect* npc = Owner(OwnerKind::Monster);
    CVelEffect* e = npc->LaunchEffect(120, 0, 0, 0, 0);
    Ticks(5);
    EXPECT_TRUE(InWorld(e));
    EXPECT_EQ(e->m_frame, 5);
    EXPECT_EQ(WaveNames(), (std::vector<std::string>{"effect\\assasin_cloaking.wav"}));
    // The top byte of the colour is its alpha. It still reads 50 after five ticks, although there
    // is no animation file for this id.
    EXPECT_EQ(npc->m_argb >> 24, 50u);
}

TEST_F(SkillEffectTest, StrStepsEndRestartOrReplayTheirAnimation) {
    // Animations of 20 frames; what the effect does once one has played.
    folder.Write("data/texture/effect/StoneCurse.str", StrOf(2, 20));
    folder.Write("data/texture/effect/ShockWave.str", StrOf(2, 20));
    folder.Write("data/texture/effect/hunter_shockwave_blue.str", StrOf(2, 20));
    folder.Write("data/texture/effect/WL_TELEKINESIS_INTENSE.str", StrOf(2, 20));
    folder.Write("data/texture/effect/매직로드.str", StrOf(2, 20));
    const struct {
        int id;
        int ticks;
        bool lives;
    } cases[] = {
        {23, 19, true},  {23, 40, false},   // the stone curse ends with its animation
        {195, 40, false},                   // so does its longer-lived twin
        {145, 200, true}, {926, 200, true}, // the shock waves start over
        {1048, 200, true},                  // the telekinesis replays within its allowance
        {244, 200, true},                   // the magic rod lives its duration
    };
    for (const auto& c : cases) {
        CVelEffect* e = LaunchOn(OwnerKind::Player, c.id);
        ASSERT_NE(e->m_strAnim, nullptr) << c.id;
        Ticks(c.ticks);
        EXPECT_EQ(InWorld(e), c.lives) << c.id << " after " << c.ticks;
        // After 200 ticks a frame below 21 can only come from a restart, as the counter would
        // otherwise have run far past one pass. Id 244 is left out because it is not expected to
        // start over.
        if (c.lives && c.id != 244) {
            EXPECT_LT(e->m_frame, 21) << c.id << ": the animation started over";
        }
        // Ends the survivors through a zero lifetime and one more tick, so that the next case
        // begins on a player without them.
        if (InWorld(e))
            e->HandleMsg(nullptr, 80, 0, 0, 0);
        Ticks(1);
    }
}

TEST_F(SkillEffectTest, AOneKeyLayerHoldsItsPictureAndTheAnimationPlaysOn) {
    // Layer 1 ends at frame 20, layer 2 is one picture, layer 3 a base key with a step key that
    // moves it one reference pixel a frame from frame 1 on.
    StrFile f;
    f.layers = {StrLayer{{"t0"}, 2}, StrLayer{{"t0"}, 2}, StrLayer{{"t0"}, 2}, StrLayer{{"t0"}, 2}};
    StrKey a, b, step;
    a.frame = 0;
    b.frame = 20;
    step.frame = 0;
    // In a type 1 key the values are amounts added per frame, not absolute ones. Everything that
    // should stay still is therefore set to zero, leaving x as the one value that moves.
    step.type = 1;
    step.x = 1;
    step.y = step.u = step.v = step.us = step.vs = 0;
    for (float& v : step.ax)
        v = 0;
    for (float& v : step.ay)
        v = 0;
    for (float& v : step.rgba)
        v = 0;
    f.layerKeys = {{a, b}, {a, b}, {a}, {a, step}};
    const maps::Bytes bytes = f.Build();
    folder.Write("data/texture/effect/StoneCurse.str", bytes);
    folder.Write("data/texture/effect/slowp.str", bytes);
    CVelEffect* slow = LaunchOn(OwnerKind::Player, 136);
    ASSERT_NE(slow->m_strAnim, nullptr);
    Ticks(10);
    // Four layers exist and three are drawn, because layer 0 is stepped but not shown.
    EXPECT_EQ(DrawAlone(*slow).size(), 3u);
    const float start = a.x;
    // Ten ticks reach frame 9, since the first tick shows frame 0 unmoved. Hence the offset is 9,
    // and 29 after the twenty ticks that follow.
    EXPECT_FLOAT_EQ(slow->m_strLayerState[3].x, start + 9);
    Ticks(20);
    EXPECT_EQ(DrawAlone(*slow).size(), 2u) << "layer 1 has passed its last key";
    EXPECT_FLOAT_EQ(slow->m_strLayerState[3].x, start + 29);
    // The stone curse ends with its animation, which now never ends before its duration.
    CVelEffect* curse = LaunchOn(OwnerKind::Player, 23);
    Ticks(40);
    EXPECT_TRUE(InWorld(curse));
}

TEST_F(SkillEffectTest, EachAnimationOnlyIdStepsAtItsOffsetWithItsRepeats) {
    // A negative dy lifts the animation above the owner's point and a positive one lowers it.
    // repeats counts the passes after the first, so 0 means a single pass.
    const struct {
        int id;
        const char* file;
        float dy;
        int repeats;
    } cases[] = {
        {23, "StoneCurse.str", -80, 0},
        {136, "slowp.str", -80, 0},
        {251, "devotion.str", -20, 0},
        {391, "cart.str", -80, 0},
        {987, "dwx2011.str", -80, 0},
        {1040, "gc_darkcrow.str", 40, 9999},
        {1048, "WL_TELEKINESIS_INTENSE.str", 0, 9999},
        {1050, "NC_MAGMA_ERUPTION.str", -25, 9999},
        {1021, "dust.str", -80, 10},
    };
    for (const auto& c : cases) {
        folder.Write(std::string("data/texture/effect/") + c.file, StrOf(2, 20));
        CVelEffect* e = LaunchOn(OwnerKind::Player, c.id);
        ASSERT_NE(e->m_strAnim, nullptr) << c.id;
        // The repeat allowance is already set at launch, whereas the offset is read after a tick
        // because the STR step sets it.
        EXPECT_EQ(e->m_strLoopMax, c.repeats) << c.id;
        Ticks(1);
        EXPECT_EQ(e->m_strOffset.x, 0.0f) << c.id;
        EXPECT_EQ(e->m_strOffset.y, c.dy) << c.id;
        EXPECT_TRUE(InWorld(e)) << c.id;
    }
}

TEST_F(SkillEffectTest, LayerZeroIsSteppedButNeverDrawn) {
    folder.Write("data/texture/effect/SonicBlow.str", StrOf(3, 40));
    CVelEffect* e = LaunchOn(OwnerKind::Player, 143);
    ASSERT_NE(e->m_strAnim, nullptr);
    Ticks(1);
    // The layer's state says visible, yet three layers give two quads: skipping layer 0 is a
    // matter of drawing, not of stepping.
    EXPECT_EQ(e->m_strLayerVisible[0], 1);
    EXPECT_EQ(DrawAlone(*e).size(), 2u);
    // The option is global. The checks up to the line that restores it are non-fatal on purpose of
    // order: a failing one still lets the restore run before the next test.
    g_displayState.m_isEffectOn = 0;
    EXPECT_TRUE(DrawAlone(*e).empty()) << "the effect display option is off";
    e->m_isForceRender = true;
    EXPECT_EQ(DrawAlone(*e).size(), 2u) << "forced effects still draw";
    g_displayState.m_isEffectOn = 1;
}

TEST_F(SkillEffectTest, DustPlaysElevenPassesThenEnds) {
    // A pass takes 5 steps, so eleven passes fit well within the 200 ticks the loop allows.
    folder.Write("data/texture/effect/dust.str", StrOf(2, 4));
    CVelEffect* e = LaunchOn(OwnerKind::Player, 1021);
    EXPECT_EQ(e->m_strLoopMax, 10);
    int restarts = 0, last = -1;
    for (int i = 0; i < 200 && InWorld(e); ++i) {
        // A restart shows as the frame number falling. Starting from -1 keeps the first reading
        // from counting, and the loop asks whether the effect is still in the world before it
        // reads the frame.
        if (e->m_frame < last)
            ++restarts;
        last = e->m_frame;
        Ticks(1);
    }
    EXPECT_FALSE(InWorld(e));
    EXPECT_EQ(restarts, 10);
}

TEST_F(SkillEffectTest, IdsThatIgnoreTheStrEndLiveTheirDuration) {
    // The animation is over after 6 steps, but this id ignores that end and stays for 28 ticks.
    folder.Write("data/texture/effect/dfear.str", StrOf(2, 5));
    CVelEffect* e = LaunchOn(OwnerKind::Player, 670);
    EXPECT_EQ(TicksUntilGone(e, 100), 28);
}

TEST_F(SkillEffectTest, TheStrChoiceIsMadeOnceAtLaunch) {
    // The first case must come first: at that point gloria_min.str is the only one of the two
    // files in the folder, so a loaded animation proves that the reduced version was chosen.
    const struct {
        int id;
        int minEffect;
        const char* file;
    } cases[] = {
        {75, 1, "gloria_min.str"}, {75, 0, "Gloria.str"}, {1021, 0, "dust.str"}, {987, 0, "dwx2011.str"}};
    for (const auto& c : cases) {
        folder.Write(std::string("data/texture/effect/") + c.file, StrOf(2, 5));
        g_displayState.m_isMinEffect = c.minEffect;
        CVelEffect* e = LaunchOn(OwnerKind::Player, c.id);
        // Switches the option to its opposite right after the launch, so the animation is examined
        // while the setting no longer matches the choice.
        g_displayState.m_isMinEffect = 1 - c.minEffect;
        EXPECT_NE(e->m_strAnim, nullptr) << c.id << " " << c.file;
    }
    g_displayState.m_isMinEffect = 0;
}

// The layer quad shared with the STR particles.

TEST(StrLayerQuadTest, MirroredCornersMirrorTheTextureAndTheScreenTimerFlipsAboutTheOwner) {
    StrLayerState s;
    s.x = 320, s.y = 270;
    s.u = 0, s.us = 1, s.v = 0, s.vs = 1;
    s.crA = s.crR = s.crG = s.crB = 255;
    // The corners go round the rectangle. Negating the four x values mirrors it left to right, and
    // the expected u of every vertex then turns from 0 to 1 or back while v stays. Negating y does
    // the same to v.
    const float plainX[4] = {-10, 10, 10, -10}, plainY[4] = {-5, -5, 5, 5};
    struct Case {
        bool flipX, flipY;
        float u[4], v[4];
    } cases[] = {
        {false, false, {0, 0, 1, 1}, {1, 0, 1, 0}},
        {true, false, {1, 1, 0, 0}, {1, 0, 1, 0}},
        {false, true, {0, 0, 1, 1}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            s.ax[i] = c.flipX ? -plainX[i] : plainX[i];
            s.ay[i] = c.flipY ? -plainY[i] : plainY[i];
        }
        RPQuad rp;
        BuildStrLayerQuad(rp, s, nullptr, 100, 50, 130, 1.0f, 0.5f, false);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(rp.ownVerts[k].u, c.u[k]) << c.flipX << c.flipY << " vertex " << k;
            EXPECT_FLOAT_EQ(rp.ownVerts[k].v, c.v[k]) << c.flipX << c.flipY << " vertex " << k;
        }
    }
    // 30 reference pixels below the anchor are drawn the same distance above the owner's point.
    for (int i = 0; i < 4; ++i)
        s.ax[i] = plainX[i], s.ay[i] = 0;
    // With the corner heights at zero, the vertex height comes from s.y alone. 270 lies 30 below
    // 240, the middle of the reference screen, so the owner's point at 130 gives 130 + 30 = 160,
    // or 130 - 30 = 100 when flipped.
    RPQuad plain, flipped;
    BuildStrLayerQuad(plain, s, nullptr, 100, 130, 130, 1.0f, 0.5f, false);
    BuildStrLayerQuad(flipped, s, nullptr, 100, 130, 130, 1.0f, 0.5f, true);
    EXPECT_FLOAT_EQ(plain.ownVerts[0].y, 160);
    EXPECT_FLOAT_EQ(flipped.ownVerts[0].y, 100);
    EXPECT_EQ(plain.ownVerts[0].diffuse, 0xFFFFFFFFu);
}

// Messages, as rows of what each one changes.

TEST_F(SkillEffectTest, MessagesChangeWhatTheirRowsSay) {
    vector3d point{1, 2, 3};
    // Message 46 spreads these over two fields: the first three become the auxiliary position, so
    // its y is 5, and the fourth, 7, becomes the auxiliary value.
    int32_t four[4] = {4, 5, 6, 7};
    struct Case {
        const char* what;
        int msg;
        intptr_t a1, a2, a3;
        std::function<bool(const CVelEffect&)> check;
    };
    const auto ptr = [](auto* p) { return reinterpret_cast<intptr_t>(p); };
    // Message 44 normally carries a level, held to at most 50. A first value of 0xFFFF or 0xFFFE
    // instead makes the second value select what to set, and the level stays as it was. Rows with
    // null pointers expect zeros, not a read through the pointer.
    const Case cases[] = {
        {"level capped", 44, 73, 0, 0, [](const CVelEffect& e) { return e.m_level == 50; }},
        {"level", 44, 12, 0, 0, [](const CVelEffect& e) { return e.m_level == 12; }},
        {"white tint and lifetime", 44, 0xFFFF, 243, 500,
         [](const CVelEffect& e) { return e.m_pos.x == 250 && e.m_pos.z == 250 && e.m_duration == 500; }},
        {"red tint", 44, 0xFFFF, 128, 0,
         [](const CVelEffect& e) { return e.m_pos.x == 250 && e.m_pos.y == 150 && e.m_level == 0; }},
        {"preset -2", 44, 0xFFFE, 130, 0, [](const CVelEffect& e) { return e.m_pos.y == -2; }},
        {"target and 20 frames", 44, 0xFFFF, 1058, ptr(&point),
         [](const CVelEffect& e) { return e.m_param.y == 2 && e.m_duration == 20; }},
        {"1058 without a point", 44, 0xFFFF, 1058, 0,
         [](const CVelEffect& e) { return e.m_param.y == 0 && e.m_duration == 20; }},
        {"two points", 14, ptr(&point), ptr(&point), 0,
         [](const CVelEffect& e) { return e.m_param.z == 3 && e.m_point.x == 1; }},
        {"null points", 14, 0, 0, 0,
         [](const CVelEffect& e) { return e.m_param.x == 0 && e.m_point.x == 0; }},
        {"four values", 46, ptr(four), 0, 0,
         [](const CVelEffect& e) { return e.m_auxPos.y == 5 && e.m_auxValue == 7; }},
        {"null values", 46, 0, 0, 0, [](const CVelEffect& e) { return e.m_auxValue == 0; }},
        {"lifetime", 80, 77, 0, 0, [](const CVelEffect& e) { return e.m_duration == 77; }},
        {"colour override", 127, 10, 20, 30,
         [](const CVelEffect& e) { return e.m_overrideColor[0] == 10 && e.m_overrideColor[2] == 30; }},
        {"unknown message", 99, 1, 2, 3,
         [](const CVelEffect& e) { return e.m_level == 0 && e.m_duration == 100; }},
    };
    for (const Case& c : cases) {
        // Every row gets a new effect, so no row sees what an earlier message changed. The known
        // lifetime of 100 also lets the last row show that an unknown message alters nothing.
        CVelEffect* e = LaunchOn(OwnerKind::Player, 6); // lives 100 frames
        // Clears the position the launch gave the effect, so the values checked for the tints can
        // only come from the message.
        e->m_pos = {};
        e->HandleMsg(nullptr, c.msg, c.a1, c.a2, c.a3);
        EXPECT_TRUE(c.check(*e)) << c.what;
    }
}

TEST_F(SkillEffectTest, MessageOneFortyThreeSetsTheCurrentPrimitivesVariant) {
    CVelEffect* e = LaunchOn(OwnerKind::Player, 968);
    // No primitive is current yet, so this must pass without effect. The variant still being 0
    // further down shows that the 4 was not kept for later either.
    e->HandleMsg(nullptr, 143, 735, 4, 0);
    e->m_prim = e->LaunchEffectPrim(5, 0, 0, 0);
    ASSERT_NE(e->m_prim, nullptr);
    // The first value has to be an id the message knows. 700 is not one, so the variant stays 0,
    // while 738 below is accepted.
    e->HandleMsg(nullptr, 143, 700, 4, 0);
    EXPECT_EQ(e->m_prim->m_variant, 0);
    e->HandleMsg(nullptr, 143, 738, 4, 0);
    EXPECT_EQ(e->m_prim->m_variant, 4);
}

TEST_F(SkillEffectTest, MessageTwentyFiveWithAValueDropsAllThreePrimitives) {
    CVelEffect* e = LaunchOn(OwnerKind::Player, 968);
    std::vector<CEffectPrim*> prims;
    for (int i = 0; i < 3; ++i)
        prims.push_back(e->LaunchEffectPrim(5, 0, 0, 0));
    // The message only detaches the primitives: the list is empty and their master is null at
    // once, but the objects remain until the world's next ticks delete them. That is why m_master
    // can still be read here.
    e->HandleMsg(nullptr, 25, 1, 0, 0);
    EXPECT_TRUE(e->m_primList.empty());
    for (CEffectPrim* p : prims)
        EXPECT_EQ(p->m_master, nullptr);
    Ticks(2);
    for (CEffectPrim* p : prims)
        EXPECT_FALSE(InWorld(p));
    EXPECT_TRUE(InWorld(e));
}

TEST_F(SkillEffectTest, MessageTwentyFiveWithAValueForgetsTheCurrentPrimitive) {
    // An orb keeps its sphere as the current primitive; after the effect drops its primitives the
    // world deletes the sphere, and a later variant change must find nothing to write to.
    for (auto [value, id] : {std::pair{4, 735}, std::pair{3, 738}}) {
        // Setting a sphere slot makes the player launch the orb effect itself: value 4 yields id
        // 735 and value 3 yields id 738. The effect is then looked up in the player's list,
        // because the call hands back no pointer.
        world->m_player->SetSphereSlot(0, 1, value);
        CVelEffect* e = nullptr;
        for (CVelEffect* v : world->m_player->m_effectList)
            if (v->m_effectId == id)
                e = v;
        ASSERT_NE(e, nullptr) << id;
        Ticks(1);
        ASSERT_NE(e->m_prim, nullptr) << id;
        CEffectPrim* sphere = e->m_prim;
        e->HandleMsg(nullptr, 25, 1, 0, 0);
        Ticks(2);
        EXPECT_FALSE(InWorld(sphere)) << id;
        // If the pointer were kept, the message below would write the variant into a deleted
        // sphere.
        EXPECT_EQ(e->m_prim, nullptr) << id;
        e->HandleMsg(nullptr, 143, id, 3, 0);
        Ticks(1);
        EXPECT_TRUE(InWorld(e)) << id;
    }
}

TEST_F(SkillEffectTest, ARingOfFractionalStepClosesAtAFullTurn) {
    // Effect 8's rings walk steps of 22.5 degrees: sixteen segments, the last edge on the first.
    CVelEffect* e = LaunchOn(OwnerKind::Player, 8);
    Ticks(3);
    std::vector<CEffectPrim*> shapes;
    for (CEffectPrim* p : e->m_primList)
        if (p && p->m_kind == 12)
            shapes.push_back(p);
    ASSERT_EQ(shapes.size(), 1u);
    for (CEffectPrim* p : shapes) {
        // Drawing comes first because the triangles read below are the drawn ones. Sixteen
        // segments of two triangles make 32, so index 31 is valid only once this count is
        // confirmed.
        const int n = DrawCount(*p);
        ASSERT_GE(n, 32) << p->m_kind;
        // The first triangle has the outer edge at 0 as its third corner; the 32nd starts on the
        // outer edge at 360.
        const TLVertex& first = p->m_tris[0].verts[2];
        const TLVertex& last = p->m_tris[31].verts[0];
        const TLVertex& before = p->m_tris[29].verts[0]; // the outer edge at 337.5
        // Guards against a hollow pass: if the ring had collapsed to a point, its first and last
        // edges would match as well. One step before the full turn the edge must still lie clearly
        // elsewhere.
        EXPECT_GT(std::fabs(before.x - first.x) + std::fabs(before.y - first.y), 1.0f);
        EXPECT_NEAR(last.x, first.x, 1e-3f) << p->m_kind;
        EXPECT_NEAR(last.y, first.y, 1e-3f) << p->m_kind;
    }
}

// Every id, with hostile message values, for 120 ticks: nothing crashes (run under ASan too).

TEST_F(SkillEffectTest, EveryIdSurvivesHostileMessagesForOneHundredTwentyTicks) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    vector3d odd{nan, 1e30f, -1};
    int32_t values[4] = {-1, 0, INT32_MIN, INT32_MAX};
    CAbleToMakeEffect* owners[3] = {world->m_player, Owner(OwnerKind::Monster), Owner(OwnerKind::Item)};
    // The owner changes with the id, so player, monster and item take turns. Where that owner
    // refuses the id, the player launches it instead, so every id is still tried.
    for (int id = 0; id < effect_ids::kCount; ++id) {
        // 166 is refused on owners that are no player characters.
        CVelEffect* e = owners[id % 3]->LaunchEffect(id, 0, 0, 0, 0);
        if (!e)
            e = world->m_player->LaunchEffect(id, 0, 0, 0, 0);
        ASSERT_NE(e, nullptr) << id;
        e->HandleMsg(nullptr, 14, reinterpret_cast<intptr_t>(&odd), 0, 0);
        e->HandleMsg(nullptr, 44, -1, 0, 0);
        e->HandleMsg(nullptr, 44, 0xFFFF, 1058, 0);
        e->HandleMsg(nullptr, 46, reinterpret_cast<intptr_t>(values), 0, 0);
        e->HandleMsg(nullptr, 46, 0, 0, 0);
        e->HandleMsg(nullptr, 127, -1, -1, -1);
        e->HandleMsg(nullptr, 143, 735, -1, 0);
        // Sent last because the 1058 message above sets the lifetime to 20 frames. Odd ids get 0
        // and end at once, while even ids get 120 and can run through all the ticks below.
        e->HandleMsg(nullptr, 80, id % 2 ? 0 : 120, 0, 0);
    }
    // The first 60 ticks are drawn twice each and the other 60 once, which makes 120 logic ticks
    // and so the upper limit for the frame counts checked below.
    Ticks(60, 2);
    Ticks(60);
    // Every effect still in the world started within these ticks. A pointer kept from the launch
    // is not asked: an effect that ended leaves its address to whatever the world makes next.
    for (CGameObject* o : world->m_objectList)
        if (auto* e = dynamic_cast<CVelEffect*>(o)) {
            EXPECT_LE(e->m_frame, 120) << e->m_effectId;
        }
}

// The STR layers drawn over the player, one frame per logic tick, against committed pictures.

TEST_F(SkillEffectTest, SonicBlowAtFramesZeroFifteenAndThirty) {
    folder.Write("data/texture/effect/ring.bmp", imagefiles::Bmp24(16, 16, Spot(16, 0xFFB050, false)));
    folder.Write("data/texture/effect/spark.bmp", imagefiles::Bmp24(16, 16, Spot(16, 0x80C0FF, false)));
    StrKey base, spin, end;
    // The corners of a key run in rows: 0 and 1 share one height, 2 and 3 the other, and within a
    // row the left one comes first.
    base.ax[0] = base.ax[2] = -90, base.ax[1] = base.ax[3] = 90;
    base.ay[0] = base.ay[1] = -90, base.ay[2] = base.ay[3] = 90;
    base.destBlend = 2;
    // The animation stands 80 screen pixels above the owner's point; on the small frame its
    // layers are placed lower on the reference screen to be seen.
    base.y = 560;
    // A step key: from here on each frame pushes the corners outward by half a pixel, turns the
    // layer by 10 and takes 3 off the fourth colour value.
    spin.frame = 1;
    spin.type = 1;
    spin.x = spin.y = spin.u = spin.v = spin.us = spin.vs = 0;
    for (int i = 0; i < 4; ++i) {
        spin.ax[i] = (i == 0 || i == 2) ? -0.5f : 0.5f;
        spin.ay[i] = i < 2 ? -0.5f : 0.5f;
        spin.rgba[i] = i == 3 ? -3.0f : 0.0f;
    }
    spin.angle = 10;
    end.frame = 40;
    // rise is copied after spin was filled in, so it keeps the colour fade. Its corner growth and
    // turn are zeroed below, leaving a layer that climbs 4 pixels a frame.
    StrKey spark = base, rise = spin, mirrored = base;
    for (int i = 0; i < 4; ++i) {
        spark.ax[i] *= 0.4f;
        spark.ay[i] *= 0.4f;
        rise.ax[i] = rise.ay[i] = 0;
        // The sign change swaps left and right, so the texture appears mirrored, at 0.6 of the
        // size: 90 becomes 54 to either side.
        mirrored.ax[i] = -base.ax[i] * 0.6f;
    }
    spark.y = 600;
    rise.y = -4;
    rise.angle = 0;
    mirrored.x = 480;
    StrFile f;
    // The first layer has keys like the others but is not drawn, so the pictures show the three
    // after it. The end key at frame 40 lies beyond the last picture at frame 30, which keeps them
    // all visible.
    f.layers = {StrLayer{{"ring"}, 0}, StrLayer{{"ring"}, 0}, StrLayer{{"spark"}, 0}, StrLayer{{"ring"}, 0}};
    f.layerKeys = {{base, end}, {base, spin, end}, {spark, rise, end}, {mirrored, end}};
    folder.Write("data/texture/effect/SonicBlow.str", f.Build());
    // Seeding before the launch makes any random choice the same in every run, which a comparison
    // with stored pictures needs.
    plat::SeedRandom(1);
    CVelEffect* e = LaunchOn(OwnerKind::Player, 143);
    ASSERT_NE(e->m_strAnim, nullptr);
    int ran = 0;
    for (int frame : {0, 15, 30}) {
        // Runs only the ticks still missing: 1 for frame 0, then 15 and 15 more. Frame 15 is thus
        // on screen after 16 ticks in total and frame 30 after 31.
        Run(frame + 1 - ran);
        ran = frame + 1;
        EXPECT_TRUE(vel::test::golden::MatchesGolden("effect/golden/str143_" + std::to_string(frame) + ".png",
                                                     vel::test::golden::FrameOf(output)))
            << frame;
    }
}
