// Links, light bolts, light motes, sprays, swirl sparks and the soul light: the ticks that
// launch, the kinds, counts and textures, the layer words (random ones drawn again from the
// seeded source in the builders' order), and links that find their object by its exact id.
#include "NewerFxFixture.h"

#include "../mode/game/SkillWire.h"

#include "actor/Npc.h"
#include "effect/Effect.h"
#include "effect/skill/NewerFx.h"
#include "mode/game/packets/SkillUseDispatch.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateSkills.h"

#include <cmath>

using namespace effect_test;

namespace {

// Makes the fixture's player findable by a known id and adds helpers for placing monsters,
// filtering launches and calling a builder directly. The account id is global state, so it is
// saved and put back around each test.
class LinkMoteEffectsTest : public NewerFxTest {
  protected:
    // Below 2^24, so it survives the trip through a float unchanged, unlike the high ids used in
    // some tests.
    static constexpr uint32_t kPlayerId = 2000001;
    static constexpr float kRadian = 3.14159265f / 180;
    uint32_t savedAccount = 0;

    void SetUp() override {
        // The base fixture is set up first and torn down last, so the account id is changed only
        // while the base fixture stands.
        NewerFxTest::SetUp();
        savedAccount = g_identityState.m_accountId;
        g_identityState.m_accountId = kPlayerId;
    }
    void TearDown() override {
        g_identityState.m_accountId = savedAccount;
        NewerFxTest::TearDown();
    }
    /// A monster of the game id standing `dx` units east of the player.
    CNpc* ActorAt(uint32_t gid, float dx) {
        // Entered in both the actor list and the object list of the world. The id is stored
        // signed, hence the cast. Tests keep only the bare pointer and do not delete it.
        auto* npc = new CNpc;
        npc->m_gid = static_cast<int32_t>(gid);
        npc->m_pos = PlayerPos() + vector3d{dx, 0, 0};
        world->m_actorList.push_back(npc);
        world->m_objectList.push_back(npc);
        return npc;
    }
    /// The primitives of one kind among those launched.
    static std::vector<CEffectPrim*> OfKind(const std::vector<CEffectPrim*>& prims, int kind) {
        // Keeps the launch order, which the tests that go by index or replay random draws rely on.
        std::vector<CEffectPrim*> out;
        for (CEffectPrim* p : prims)
            if (p->m_kind == kind)
                out.push_back(p);
        return out;
    }
    // Reads three neighbouring extra words as a point. The tests use first = 0, 3, 6 or 9, so the
    // words read go up to extra[11].
    static vector3d Extra(const RingSlot& s, int first) {
        return {s.extra[first], s.extra[first + 1], s.extra[first + 2]};
    }
    /// What one call of the builder launches on the effect, the random source seeded just before.
    static std::vector<const CEffectPrim*> Built(CVelEffect& e, EffectHandler build, const EffectCall& call) {
        // Seeding here, and not earlier, makes the builder's first draw the first number of the
        // seed, whatever Start has drawn before. A test replays the words by seeding with 1 again.
        // As every call seeds anew, repeated calls would give the same words.
        plat::SeedRandom(1);
        return LaunchedBy(e, [&] { build(e, call); });
    }
    static EffectCall Call(const char* texture, int a = 0, int b = 0) {
        // Sets the first text and the first two arguments only; everything else in the call keeps
        // its default.
        EffectCall call;
        call.texts[0] = texture;
        call.args[0] = a;
        call.args[1] = b;
        return call;
    }
};

} // namespace

// Runs each effect for 60 frames and looks at one kind at a time, because an effect may launch
// several: 411 sends both kind 96 and kind 94 on tick 35. Demanding a single launch tick also
// proves that the kind does not repeat within those frames.
TEST_F(LinkMoteEffectsTest, EachRowLaunchesItsPrimitivesOnItsTicksOnly) {
    const std::string white = "effect\\whitelight.tga";
    const struct {
        int id;
        int kind;
        int frame;          // the one tick that launches the kind
        size_t count;       // primitives of the kind that tick
        // One character for each layer, 1 for on. The links (kind 38) expect "0000" because no
        // object id is given to them here, so they find nothing to join.
        std::string layers; // the layers on in each
        // An empty list skips the texture check; the bolts use it since their pictures differ and
        // are checked in the next test.
        std::vector<std::string> textures;
    } cases[] = {
        {384, 38, 0, 1, "0000", {"effect\\alpha_center.tga"}},
        {395, 38, 0, 1, "0000", {"effect\\alpha_center.tga"}},
        {232, 38, 0, 1, "0000", {"effect\\cloud11.tga"}},
        {1210, 38, 0, 1, "0000", {"effect\\cloud11.tga"}},
        {819, 38, 0, 1, "0000", {"effect\\cloud11.tga"}},
        {411, 96, 35, 30, "1000", {white}},
        {411, 94, 35, 16, "1111", {}},
        {1150, 96, 0, 30, "1111", {white}},
        {1150, 94, 0, 16, "1111", {}},
        {462, 96, 0, 30, "1111", {white}},
        {463, 96, 0, 30, "1111", {white}},
        {518, 115, 30, 4, "1111", {white}},
        {506, 111, 0, 1, "1100", {white}},
        {850, 111, 0, 1, "1100", {white}},
        {932, 111, 0, 1, "1100", {white}},
        {381, 81, 0, 80, "1111", {"effect\\white02.bmp", ""}},
        {348, 81, 0, 80, "1111", {"effect\\white02.bmp", ""}},
        {503, 109, 0, 1, "1000", {white}},
    };
    for (const auto& c : cases) {
        const auto by = Frames(Start(c.id), 60);
        std::vector<int> frames;
        // Counts only ticks that hold the kind asked for, so launches of other kinds do not
        // disturb the comparison.
        for (const auto& [f, prims] : by)
            if (!OfKind(prims, c.kind).empty())
                frames.push_back(f);
        ASSERT_EQ(frames, std::vector<int>{c.frame}) << c.id << " kind " << c.kind;
        const auto prims = OfKind(by.at(c.frame), c.kind);
        EXPECT_EQ(prims.size(), c.count) << c.id << " kind " << c.kind;
        for (const CEffectPrim* p : prims) {
            EXPECT_EQ(LayersOn(*p), c.layers) << c.id << " kind " << c.kind;
            EXPECT_EQ(p->m_renderFlags, 5u) << c.id;
            EXPECT_EQ(p->m_duration, GetEffectDurationOf(c.id)) << c.id;
            if (!c.textures.empty()) {
                EXPECT_EQ(TexturesOf(*p), c.textures) << c.id;
            }
        }
    }
}

// The 16 bolts come in four groups of four. The place within a group picks the picture and the
// group picks the quarter: bolt 6 is in group 1 with picture index 2, so it shows peong3 and all
// its layers must be tilted 90 to 179.
TEST_F(LinkMoteEffectsTest, TheBoltRowsThrowFourPicturesIntoEachQuarterOfTheCircle) {
    for (int id : {411, 1150}) {
        const auto by = Frames(Start(id), 40);
        const auto bolts = OfKind(All(by), 94);
        ASSERT_EQ(bolts.size(), 16u) << id;
        // The second picture serves twice, at places 1 and 3 of each group.
        const char* pictures[4] = {"effect\\peong1.tga", "effect\\peong2.tga", "effect\\peong3.tga",
                                   "effect\\peong2.tga"};
        for (size_t i = 0; i < bolts.size(); ++i) {
            EXPECT_EQ(TextureOf(*bolts[i]), pictures[i % 4]) << id << " " << i;
            const int quarter = static_cast<int>(i / 4);
            for (const RingSlot& s : bolts[i]->m_ring)
                EXPECT_TRUE(s.tilt >= 90 * quarter && s.tilt < 90 * quarter + 90) << id << " " << s.tilt;
        }
    }
}

// Gives the link its target as a float in m_param and as a whole number in m_linkId, then checks
// which object it joins. The exact id decides only when it agrees with the float: with the
// player's id as float and 7001 as stale exact id, the link goes to the player. An exact id of 0
// leaves the float to decide alone.
TEST_F(LinkMoteEffectsTest, ALinkJoinsTheObjectItsIdNamesOrStaysHidden) {
    // Ids above 2^24 share a float with their neighbour: 16777217 is 16777216.0f.
    constexpr uint32_t kHigh = 16777217, kHighNeighbour = 16777216;
    const struct {
        const char* what;
        int id;
        float floatId;
        uint32_t exactId;
        // Also the index into the position table of `end` below, so the codes and that table must
        // keep the same order.
        int wanted; // 0 none, 1 the monster 7001, 2 the player, 3 the high id, 4 its neighbour
        int16_t alpha;
        float width, mode;
    } cases[] = {
        {"a monster", 384, 7001, 7001, 1, 0, 0.2f, 2.0f},
        {"a monster by the float alone", 395, 7001, 0, 1, 0, 0.7f, 3.0f},
        {"the player", 232, static_cast<float>(kPlayerId), kPlayerId, 2, 45, 0.4f, 0.0f},
        {"an absent id", 232, 424242, 424242, 0, 45, 0.4f, 0.0f},
        {"id 0", 819, 0, 0, 0, 45, 0.4f, 4.0f},
        {"a negative id", 1210, -5, 0, 0, 45, 0.4f, 0.0f},
        {"an id above 2^24", 384, static_cast<float>(kHigh), kHigh, 3, 0, 0.2f, 2.0f},
        {"its neighbour", 384, static_cast<float>(kHighNeighbour), kHighNeighbour, 4, 0, 0.2f, 2.0f},
        {"a stale exact id", 384, static_cast<float>(kPlayerId), 7001, 2, 0, 0.2f, 2.0f},
    };
    // Three different distances keep the end points apart, so joining the wrong object changes the
    // compared text.
    CNpc* monster = ActorAt(7001, 10);
    CNpc* high = ActorAt(kHigh, 20);
    CNpc* neighbour = ActorAt(kHighNeighbour, 30);
    // Reads the positions when called and returns a copy, so a call made after the objects have
    // moved gives their new places. Entry 0 is only a filler, as `end` is not called for a link
    // without a target.
    const auto end = [&](int wanted) {
        const vector3d at[] = {{}, monster->m_pos, PlayerPos(), high->m_pos, neighbour->m_pos};
        return at[wanted];
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(c.id);
        // Set between Start and the first frame, because the link is built on frame 0 and reads
        // its target then.
        e->m_param = {0, c.floatId, 0};
        e->m_linkId = c.exactId;
        const auto launched = Frame(e);
        ASSERT_EQ(KindsOf(launched), std::vector<int>{38}) << c.what;
        const CEffectPrim& p = *launched[0];
        const RingSlot& s = p.m_ring[0];
        // The float id is kept in the layer even when no object answers to it, as for 424242 or
        // -5.
        EXPECT_EQ(s.pointHeight[0], c.floatId) << c.what;
        EXPECT_EQ(s.alpha, c.alpha) << c.what;
        EXPECT_EQ(s.height, c.width) << c.what;
        EXPECT_EQ(s.pointHeight[4], c.mode) << c.what;
        EXPECT_EQ(s.radius, 0.0f) << c.what;
        EXPECT_EQ(s.tick, 0) << c.what;
        // extra[3..5] hold the effect's own position, the link's near end; extra[9..11] hold the
        // far end at the joined object.
        EXPECT_EQ(PointText(Extra(s, 3)), PointText(e->m_pos)) << c.what;
        EXPECT_EQ(LayersOn(p), c.wanted ? "1000" : "0000") << c.what;
        if (c.wanted) {
            EXPECT_EQ(PointText(Extra(s, 9)), PointText(end(c.wanted))) << c.what;
        }
        // The band keeps following the object it joined as both move.
        world->m_player->m_pos.x += 1;
        for (CNpc* a : {monster, high, neighbour})
            a->m_pos.z += 2;
        // Steps the primitive directly. From this step on the far end lies 8 above the object's
        // position, up being negative y, whereas at launch it was the position itself.
        launched[0]->OnProcess();
        if (c.wanted) {
            EXPECT_EQ(PointText(Extra(s, 9)), PointText(end(c.wanted) + vector3d{0, -8, 0})) << c.what;
        }
        // Hidden or not, the effect runs its whole time.
        EXPECT_TRUE(e->OnProcess()) << c.what;
    }
}

// Looks up two ids that are one float apart in value but equal once rounded, then an id nobody
// has, which must give null. The pointers are compared as const void* because the player and the
// monsters are of different types.
TEST_F(LinkMoteEffectsTest, TheEffectActorAccessorFindsAnActorByItsExactId) {
    const CNpc* high = ActorAt(16777217, 20);
    const CNpc* neighbour = ActorAt(16777216, 30);
    const struct {
        uint32_t id;
        const void* wanted;
    } cases[] = {{16777217, high}, {16777216, neighbour}, {kPlayerId, world->m_player}, {16777218, nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<const void*>(FindEffectActorByExactId(c.id)), c.wanted) << c.id;
    // The float form cannot tell the two apart.
    EXPECT_EQ(static_cast<const void*>(FindEffectActorByFloatId(16777217.0f)), neighbour);
}

// Follows the exact id from a skill use down to the link primitive. The link effect hangs on the
// caster, so it is looked for in the player's list, while its far end must be at the target.
TEST_F(LinkMoteEffectsTest, ASkillAimedAtAnActorAboveTwoToTheTwentyFourLinksToThatActor) {
    // Shares its float with the target's id but stands 10 units further away, so a link that went
    // by the float alone would end at a different place.
    const CNpc* neighbour = ActorAt(16777216, 30);
    CNpc* target = ActorAt(16777217, 20);
    skilluse::Use use;
    use.mode = mode.get();
    use.skillId = 374;
    use.sourceId = kPlayerId;
    use.targetId = 16777217;
    use.source = world->m_player;
    use.target = target;
    ASSERT_TRUE(skilluse::Play(use));
    CVelEffect* link = nullptr;
    // Other effects may hang on the caster as well, so the link is picked out by its id.
    for (CVelEffect* e : world->m_player->m_effectList)
        if (e->m_effectId == 384)
            link = e;
    ASSERT_NE(link, nullptr);
    const auto launched = Frame(link);
    const auto links = OfKind(launched, 38);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->m_linkId, 16777217u);
    EXPECT_EQ(PointText(Extra(links[0]->m_ring[0], 9)), PointText(target->m_pos));
    EXPECT_NE(PointText(Extra(links[0]->m_ring[0], 9)), PointText(neighbour->m_pos));
}

// Plays the skill, lets the pillar run and draws it on each tick it is found, then counts the seed
// effects on both actors. The target must have at least one and its neighbour none.
TEST_F(LinkMoteEffectsTest, ALightPillarAimedAtAnActorAboveTwoToTheTwentyFourSeedsThatActor) {
    CNpc* neighbour = ActorAt(16777216, 30);
    CNpc* target = ActorAt(16777217, 20);
    skilluse::Use use;
    use.mode = mode.get();
    use.skillId = 2383;
    use.sourceId = kPlayerId;
    use.targetId = 16777217;
    use.source = world->m_player;
    use.target = target;
    ASSERT_TRUE(skilluse::Play(use));
    // Counts the effects 850 and 932 on one actor, the two ids taken as seeds here.
    const auto seeds = [](const CNpc* actor) {
        int n = 0;
        for (const CVelEffect* e : actor->m_effectList)
            n += e->m_effectId == 850 || e->m_effectId == 932 ? 1 : 0;
        return n;
    };
    // Without this flag the checks inside the loops could pass by not running at all, had no
    // pillar appeared.
    bool pillar = false;
    for (int t = 0; t < 120; ++t) {
        Ticks(1);
        // Walks copies of the effect and primitive lists, since the body draws the pillar and a
        // seed added to the target's list meanwhile would upset a loop over the list itself.
        for (CVelEffect* e :
             std::vector<CVelEffect*>(target->m_effectList.begin(), target->m_effectList.end()))
            if (e->m_effectId == 849)
                for (CEffectPrim* p : std::vector<CEffectPrim*>(e->m_primList.begin(), e->m_primList.end()))
                    if (p && p->m_kind == 151) {
                        pillar = true;
                        EXPECT_EQ(p->m_linkId, 16777217u);
                        DrawCount(*p);
                    }
    }
    EXPECT_TRUE(pillar);
    EXPECT_GT(seeds(target), 0);
    EXPECT_EQ(seeds(neighbour), 0);
}

// Tells the two actors apart by direction and not by distance. A square starts at a right angle to
// its line of aim: toward the target in the east that is 90 or 270, both leaving 90 modulo 180,
// while toward the neighbour in the north it would be 0 or 180.
TEST_F(LinkMoteEffectsTest, AKickAimedAtAnActorAboveTwoToTheTwentyFourHomesOnThatActor) {
    // The neighbour whose float the id shares stands north of the player, the target east.
    CNpc* neighbour = ActorAt(16777216, 0);
    neighbour->m_pos = PlayerPos() + vector3d{0, 0, 40};
    CNpc* target = ActorAt(16777217, 40);
    // The kick's built-in row: the wind on the caster, told the target's id.
    g_skillState.GetSkillEffectWaveBuiltin(469, 1, world->m_player, target);
    CVelEffect* kick = nullptr;
    for (CVelEffect* e : world->m_player->m_effectList)
        if (e->m_effectId == 553)
            kick = e;
    ASSERT_NE(kick, nullptr);
    const auto squares = OfKind(Frame(kick), 122);
    ASSERT_EQ(squares.size(), 2u);
    // The start angle is read after two more ticks, when the squares have taken their aim.
    Ticks(2);
    for (const CEffectPrim* p : squares) {
        EXPECT_EQ(p->m_linkId, 16777217u);
        // Each starts off sideways to the line toward its actor: north or south of an eastward aim.
        EXPECT_EQ(p->m_ring[0].startAngle % 180, 90) << p->m_ring[0].startAngle;
    }
}

// Calls the builder directly at a chosen tick and compares every random word with a replay of the
// seed. A layer takes seven draws in this order: radius, angle, starting tick and four turns.
// Changing that order, or adding a draw, shifts all the words that follow.
TEST_F(LinkMoteEffectsTest, BoltWordsReplayFromTheSeededSourceAndWrapPast359) {
    const struct {
        // The variant sets the launch tick: 0 launches on tick 35, 1 on tick 0 and 7 on tick 7.
        // The base is the first angle of the quarter circle the bolts spread over.
        int base, variant, tick;
    } cases[] = {{0, 0, 35}, {90, 1, 0}, {270, 0, 35}, {300, 1, 0}, {359, 7, 7}};
    for (const auto& c : cases) {
        CVelEffect* e = Start(411);
        // Puts the effect's frame counter straight on the launch tick, so the frames before it
        // need not be run.
        e->m_frame = c.tick;
        const EffectCall call = Call("effect\\peong1.tga", c.base, c.variant);
        const auto launched = Built(*e, newer_fx::ProcessLightBolts, call);
        ASSERT_EQ(launched.size(), 1u) << c.base;
        const CEffectPrim& p = *launched[0];
        EXPECT_EQ(p.m_kind, 94);
        EXPECT_EQ(p.m_size, 0.0f);
        plat::SeedRandom(1);
        for (const RingSlot& s : p.m_ring) {
            EXPECT_EQ(s.active, 1);
            EXPECT_EQ(s.radius, 2.5f + F(R() % 11) * 0.2f) << c.base;
            EXPECT_EQ(s.alpha, 0);
            // Base 300 with remainder 75 gives 375, which wraps to 15. One subtraction is enough,
            // as the largest sum is 359 + 89 = 448.
            int a = c.base + R() % 90;
            if (a >= 360)
                a -= 360;
            // Zero to -10, so the layers begin at different moments.
            EXPECT_EQ(s.tick, -(R() % 11)) << c.base;
            EXPECT_EQ(s.tilt, a) << c.base;
            EXPECT_TRUE(s.tilt >= 0 && s.tilt < 360) << c.base;
            EXPECT_EQ(s.height, 0.03f);
            // The start point lies on a circle of radius 4: an angle of 60 gives 2.0 here and
            // about 3.46 in extra[8]. A small tolerance is allowed because the sine and cosine are
            // worked out separately on each side.
            EXPECT_NEAR(s.extra[6], std::cos(F(a) * kRadian) * 4, 1e-3f) << c.base;
            EXPECT_EQ(s.extra[7], 0.0f);
            EXPECT_NEAR(s.extra[8], std::sin(F(a) * kRadian) * 4, 1e-3f) << c.base;
            EXPECT_EQ(s.extra[1], -4.0f);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(s.pointHeight[i], F(R() % 360)) << c.base;
        }
        // Any other tick launches nothing.
        for (int other : {c.tick - 1, c.tick + 1}) {
            // For a launch tick of 0 the tick before is -1, which must launch nothing either.
            e->m_frame = other;
            EXPECT_TRUE(Built(*e, newer_fx::ProcessLightBolts, call).empty()) << c.base << "@" << other;
        }
    }
}

// Variant 0 lights one layer on tick 35 and variant 1 all four on tick 0, each with its own ranges
// of speed and size. An active layer takes nine draws: speed, size, starting tick, height, angle
// and four turns.
TEST_F(LinkMoteEffectsTest, MoteWordsReplayFromTheSeededSource) {
    const struct {
        int variant, tick;
        std::string layers;
        // Speed is base + step x (0 to range - 1), so 0.1 to 0.25 for variant 0 and 0.08 to 0.13
        // for variant 1.
        float speedBase, speedStep;
        int speedRange;
        // Size is base + step x (0 to 10), so 3.0 to 4.0 and 2.0 to 2.5. The radius is that of the
        // circle the motes start on.
        float sizeBase, sizeStep, radius;
        uint8_t style;
    } cases[] = {
        {0, 35, "1000", 0.1f, 0.01f, 16, 3.0f, 0.1f, 2.5f, 1},
        {1, 0, "1111", 0.08f, 0.005f, 11, 2.0f, 0.05f, 3.5f, 2},
    };
    for (const auto& c : cases) {
        CVelEffect* e = Start(462);
        e->m_frame = c.tick;
        const auto launched =
            Built(*e, newer_fx::ProcessLightMotes, Call("effect\\whitelight.tga", c.variant));
        ASSERT_EQ(launched.size(), 1u) << c.variant;
        const CEffectPrim& p = *launched[0];
        EXPECT_EQ(p.m_kind, 96);
        EXPECT_EQ(p.m_size, 0.0f);
        EXPECT_EQ(LayersOn(p), c.layers);
        plat::SeedRandom(1);
        for (const RingSlot& s : p.m_ring) {
            // Layers that are off take part in neither the checks nor the draws.
            if (s.active != 1)
                continue;
            EXPECT_EQ(s.height, c.speedBase + F(R() % c.speedRange) * c.speedStep) << c.variant;
            EXPECT_EQ(s.radius, c.sizeBase + F(R() % 11) * c.sizeStep) << c.variant;
            EXPECT_EQ(s.tick, -(R() % 26)) << c.variant;
            EXPECT_EQ(s.alpha, 0);
            // Starts 0 to 7 above the effect's position, as up is negative.
            EXPECT_EQ(s.extra[7], -F(R() % 8)) << c.variant;
            const int a = R() % 360;
            EXPECT_NEAR(s.extra[6], std::cos(F(a) * kRadian) * c.radius, 1e-3f) << c.variant;
            EXPECT_NEAR(s.extra[8], std::sin(F(a) * kRadian) * c.radius, 1e-3f) << c.variant;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(s.pointHeight[i], F(R() % 360)) << c.variant;
            EXPECT_EQ(s.pointFlag[0], c.style);
        }
    }
}

// Covers both spray builders, whose layers each carry three sparkles. The spray round the owner
// starts them at zero offset, the other at the point given in m_param.
TEST_F(LinkMoteEffectsTest, SprayWordsReplayFromTheSeededSource) {
    // The spray round the owner on tick 30.
    {
        CVelEffect* e = Start(518);
        e->m_frame = 30;
        const auto launched = Built(*e, newer_fx::ProcessLightSpray, Call("effect\\whitelight.tga", 5));
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_EQ(launched[0]->m_kind, 115);
        EXPECT_EQ(PointText(e->m_pos), PointText(PlayerPos()));
        plat::SeedRandom(1);
        // Eight draws a layer: the radius, three turns over the full circle, three over half a
        // circle, then a style of 1 to 3. The three full turns are all drawn before the first half
        // turn, so the two loops below cannot be merged.
        for (const RingSlot& s : launched[0]->m_ring) {
            EXPECT_EQ(s.active, 1);
            EXPECT_EQ(s.height, 1.0f);
            EXPECT_EQ(s.radius, 2.5f + F(R() % 6) * 0.1f);
            EXPECT_EQ(s.tick, 0);
            // Sparkles A, B and C of the trio: the layer position, extra[6..8] and extra[9..11].
            for (int first : {0, 6, 9})
                EXPECT_EQ(PointText(Extra(s, first)), PointText({}));
            for (int i : {0, 4, 8})
                EXPECT_EQ(s.pointHeight[i], F(R() % 360));
            for (int i : {2, 6, 10})
                EXPECT_EQ(s.pointHeight[i], F(R() % 180));
            for (int i : {12, 13, 14})
                EXPECT_EQ(s.pointHeight[i], 230.0f);
            EXPECT_EQ(s.pointHeight[15], F(1 + R() % 3));
        }
    }
    // The sprays at the target point, by variant.
    const vector3d target = PlayerPos() + vector3d{12, -3, 7};
    // Only variants 2 and 3 set a style of their own; 0 and 9 show that other numbers fall back to
    // style 0.
    for (int variant : {0, 2, 3, 9}) {
        CVelEffect* e = Start(506);
        e->m_param = target;
        const auto launched =
            Built(*e, newer_fx::ProcessTargetSpray, Call("effect\\whitelight.tga", variant));
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_EQ(launched[0]->m_kind, 111);
        EXPECT_EQ(LayersOn(*launched[0]), "1100");
        plat::SeedRandom(1);
        // This spray uses the first two layers only, as the "1100" above says.
        for (int k = 0; k < 2; ++k) {
            const RingSlot& s = launched[0]->m_ring[k];
            EXPECT_EQ(s.height, 0.07f);
            EXPECT_EQ(s.radius, 1.0f + F(R() % 11) * 0.1f) << variant;
            EXPECT_EQ(s.tick, 0);
            for (int first : {0, 6, 9})
                EXPECT_EQ(PointText(Extra(s, first)), PointText(target)) << variant;
            // The words between A and B are no sparkle's.
            EXPECT_EQ(PointText(Extra(s, 3)), PointText({})) << variant;
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(s.pointHeight[i], F(R() % 360)) << variant;
            for (int i : {12, 13, 14})
                EXPECT_EQ(s.pointHeight[i], 0.0f);
            // The draw is made for variant 3 alone. Drawing for the others too would shift the
            // second layer's words, since both layers share one run of the seed.
            const float style = variant == 2 ? 4.0f : variant == 3 ? F(1 + R() % 3) : 0.0f;
            EXPECT_EQ(s.pointHeight[15], style) << variant;
        }
    }
}

// Builds 80 sparks in a row from a single seed and replays them in one go. LaunchedBy is used
// instead of Built, because Built seeds on each call and would give 80 identical sparks.
TEST_F(LinkMoteEffectsTest, SwirlSparkWordsReplayFromTheSeededSource) {
    CVelEffect* e = Start(381);
    plat::SeedRandom(1);
    std::vector<const CEffectPrim*> sparks;
    const EffectCall call = Call("effect\\white02.bmp");
    for (int n = 0; n < 80; ++n)
        for (const CEffectPrim* p : LaunchedBy(*e, [&] { newer_fx::ProcessSwirlSparks(*e, call); }))
            sparks.push_back(p);
    ASSERT_EQ(sparks.size(), 80u);
    plat::SeedRandom(1);
    int pale = 0;
    for (const CEffectPrim* p : sparks) {
        EXPECT_EQ(p->m_kind, 81);
        EXPECT_EQ(TexturesOf(*p), (std::vector<std::string>{"effect\\white02.bmp", ""}));
        // Five draws a layer: tilt, start angle, arc, height (1 or 2) and colour.
        for (const RingSlot& s : p->m_ring) {
            EXPECT_EQ(s.active, 1);
            EXPECT_EQ(s.tick, 0);
            EXPECT_EQ(s.alpha, 40);
            EXPECT_EQ(s.radius, 1.0f);
            EXPECT_EQ(s.pointHeight[3], 10.0f);
            EXPECT_EQ(s.tilt, R() % 360);
            EXPECT_EQ(s.startAngle, R() % 360);
            EXPECT_EQ(s.arc, R() % 360);
            EXPECT_EQ(s.height, F(1 + R() % 2));
            // An even draw gives the pale colour, an odd one the darker.
            const bool paleOne = R() % 2 == 0;
            pale += paleOne;
            const std::vector<float> colour = {s.pointHeight[0], s.pointHeight[1], s.pointHeight[2]};
            const std::vector<float> wanted =
                paleOne ? std::vector<float>{105, 105, 255} : std::vector<float>{55, 55, 225};
            EXPECT_EQ(colour, wanted);
        }
    }
    // 80 sparks of 4 layers make 320, so both colours must have come up at least once.
    EXPECT_TRUE(pale > 0 && pale < 320);
}

TEST_F(LinkMoteEffectsTest, TheSoulLightHangsBesideTheOwnerWithTheTargetId) {
    // The player's skill 445 on a monster: the skill use (0x011a) lights the soul on the monster,
    // aimed at the monster's own id.
    CNpc* monster = ActorAt(7001, 10);
    const auto used = skillwire::SkillUse(445, 1, 7001, kPlayerId);
    const ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(0x011a);
    ASSERT_NE(handler, nullptr);
    // Goes through the packet handler and not the builder, so the path from the wire to the effect
    // on the monster is tested as well.
    handler(*mode, used.data(), static_cast<uint16_t>(used.size()));
    CVelEffect* e = nullptr;
    for (CVelEffect* launched : monster->m_effectList)
        if (launched && launched->m_effectId == 503)
            e = launched;
    ASSERT_NE(e, nullptr);
    // Seeded right before the frame that builds the light, because handling the packet may already
    // have drawn numbers.
    plat::SeedRandom(1);
    const auto launched = Frame(e);
    const auto lights = OfKind(launched, 109);
    ASSERT_EQ(lights.size(), 1u);
    const CEffectPrim& p = *lights[0];
    EXPECT_EQ(p.m_size, 0.0f);
    EXPECT_EQ(p.m_linkId, 7001u);
    const RingSlot& s = p.m_ring[0];
    EXPECT_EQ(s.tick, 0);
    EXPECT_EQ(s.radius, 2.5f);
    // The target id is held twice, whole in m_linkId and here as a float. 7001 is small enough for
    // both to be exact.
    EXPECT_EQ(s.pointHeight[10], 7001.0f);
    for (int i : {13, 14, 15})
        EXPECT_EQ(s.pointHeight[i], 0.0f);
    plat::SeedRandom(1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.pointHeight[i], F(R() % 360));
    EXPECT_EQ(PointText(Extra(s, 3)), PointText({0, 0, 0}));
    // The light hangs 30 to the side and 40 up.
    EXPECT_EQ(PointText(Extra(s, 6)), PointText({-30, -40, 0}));
}

// Compares the full list of sounds with their frames, so an extra or repeated sound fails too. The
// 150 frames are needed to reach the second sound of 503 on frame 145. An empty list demands
// silence for the whole run.
TEST_F(LinkMoteEffectsTest, TheRowsPlayTheirSoundsOnTheirTicks) {
    using plat::codepage::K;
    const struct {
        int id;
        std::vector<std::pair<int, std::string>> heard;
    } cases[] = {
        {384, {{0, K("effect\\소울 체인지.wav")}}},
        {395, {{0, K("effect\\소울 체인지.wav")}}},
        {462, {{15, K("effect\\T_회피.wav")}}},
        {463, {{15, K("effect\\T_회피.wav")}}},
        {518, {{30, "effect\\wizard_fire_pillar_b.wav"}}},
        {503, {{0, K("effect\\T_캐스팅.wav")}, {145, K("effect\\T_영혼.wav")}}},
        {411, {}},
        {381, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, std::string>> heard;
        for (const auto& [f, h] : HeardOverFrames(Start(c.id), 150))
            heard.emplace_back(f, h.wave);
        EXPECT_EQ(heard, c.heard) << c.id;
    }
}

TEST_F(LinkMoteEffectsTest, Effect463StartsTheOwnersTimedKickOnFrameFifteen) {
    CVelEffect* e = Start(463);
    CGameActor& owner = *world->m_player;
    // Fifteen steps run frames 0 to 14; the single step after the check is frame 15.
    for (int f = 0; f < 15; ++f)
        Frame(e);
    EXPECT_NE(owner.m_seqAction, 96) << "nothing before frame 15";
    Frame(e);
    // Gathers the motion words in one vector so that a mismatch prints all of them together.
    const std::vector<int> motion = {owner.m_seqAction,    owner.m_seqMotion,    owner.m_seqLast,
                                     owner.m_seqEndAction, owner.m_seqEndMotion, owner.m_seqTimed,
                                     owner.m_seqLoop};
    EXPECT_EQ(motion, (std::vector<int>{96, 2, 2, 96, 2, 1, 0}));
}

TEST_F(LinkMoteEffectsTest, TheRowsCallBuiltHandlers) {
    // 411 is listed twice because it calls two handlers, the second of which it shares with 1150.
    // Ids with the same handler, such as 232, 1210 and 819, change together when that handler is
    // edited.
    ExpectRowsCallBuilt({{384, "ProcessEffect384"},
                         {395, "ProcessEffect395"},
                         {232, "ProcessEffect232"},
                         {1210, "ProcessEffect232"},
                         {819, "ProcessEffect232"},
                         {411, "ProcessEffect411"},
                         {411, "ProcessEffect411b"},
                         {1150, "ProcessEffect411b"},
                         {462, "ProcessEffect411"},
                         {463, "ProcessEffect411"},
                         {518, "ProcessEffect518"},
                         {506, "ProcessEffect506"},
                         {850, "ProcessEffect506"},
                         {932, "ProcessEffect506"},
                         {348, "ProcessEffect348b"},
                         {381, "ProcessEffect348b"},
                         {503, "ProcessEffect503Glow"}});
}
