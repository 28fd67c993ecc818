/*
 * Drives skill units on the ground and graffiti through the messages the game sends them, and
 * checks what they show, launch and pass on. Most tests call Make, which enters a unit in the
 * world's lists and sends it its set-up record, and then call OnProcess or send further messages.
 * Results are read from the unit's fields and effect list, from launchers added to the world, from
 * the model tree, or from hit records kept by a target. The graffiti tests check the layout of
 * glyphs on its own first, then the text and pixels of a painted canvas.
 */
#include "GameActorFixture.h"
#include "EffectSpies.h"
#include "3dlib/Texture.h"
#include "world/World.h"

#include "Maps.h"
#include "actor/Projectiles.h"
#include "actor/Skill.h"
#include "mkclient/UiData.h"
#include "platform/gfx/Gfx.h"
#include "res/WorldScene.h"
#include "state/GameStateIdentity.h"
#include "world/PlacedModel.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace actor_test;

/// A target that keeps a copy of every hit record it is sent.
class HitTarget : public TestActor {
  public:
    // Copies the record during the call, since the sender may keep it only that long, and then
    // passes every message on so that the actor still behaves normally. A message 27 without a
    // record is not kept.
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override {
        if (message == 27 && p1)
            hits.push_back({*reinterpret_cast<const ACTOR_HIT_INFO*>(p1), p2});
        TestActor::SendMsg(sender, message, p1, p2, p3, p4);
    }
    // Each record with the p2 that came along, which the relay test reads as the running damage
    // total.
    std::vector<std::pair<ACTOR_HIT_INFO, intptr_t>> hits;
};

class SkillTest : public GameActorTest {
  protected:
    // The model files are for the traps that the tests expect to have an m_trapModel. The folder
    // belongs to the base fixture, so its set-up goes first.
    void SetUp() override {
        GameActorTest::SetUp();
        for (const char* name : {"트랩03_3", "트랩03_4"})
            folder.Write(std::string("data/model/외부소품/") + name + ".rsm", maps::RsmFile{}.Build());
    }
    void TearDown() override {
        GameActorTest::TearDown();
    }
    // Puts the unit on cell (5, 6) and enters it in both world lists before message 45 sets it up;
    // FindSkill can then find it by id. The record is a local, valid only during that call. A test
    // that deletes the unit itself must take it off both lists first.
    CSkill* Make(int id, int job, int owner, int visible, int range = 0) {
        auto* s = new CSkill(0);
        world->m_objectList.push_back(s);
        world->m_skillList.push_back(s);
        SKILL_UNIT_SETUP r;
        r.id = id;
        r.ownerId = owner;
        r.job = job;
        r.cellX = 5;
        r.cellY = 6;
        r.visible = visible;
        r.range = range;
        s->SendMsg(nullptr, 45, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
        return s;
    }
    // Counts over the whole world, including launchers of earlier units, so callers compare with a
    // count taken beforehand.
    size_t Launchers() const {
        size_t n = 0;
        for (CGameObject* o : world->m_objectList)
            n += dynamic_cast<CDummyEffectLauncher*>(o) != nullptr;
        return n;
    }
    // Empty slots in the effect list are skipped.
    static int Count(const CAbleToMakeEffect& a, int id) {
        int n = 0;
        for (const CVelEffect* e : a.m_effectList)
            n += e && e->m_effectId == id;
        return n;
    }
    // Stands for a stranger, so it must differ from the account id that Player() returns.
    static constexpr int kOther = 777;
    static int Player() { return static_cast<int>(g_identityState.m_accountId); }
};

// A unit is shown when the low byte of "visible" is not zero or when it belongs to the player. The
// row with 0x100 has a low byte of 0 and stays hidden, while the player's own trap shows with 0.
// Only shown traps have a model; -1 means no trigger effect.
TEST_F(SkillTest, SetUpRowsRevealPickAndArmTheObject) {
    struct Case {
        const char* name;
        int job, owner, visible;
        uint8_t shown, pickable;
        int trigger;
        bool model;
    } cases[] = {
        {"hidden trap of a stranger", 143, kOther, 0, 0, 1, 106, false},
        {"visible trap", 143, kOther, 1, 1, 1, 106, true},
        {"only the low byte counts", 143, kOther, 0x100, 0, 1, 106, false},
        {"the player's own trap", 149, Player(), 0, 1, 1, 139, true},
        {"unpickable unit with trigger", 190, kOther, 1, 1, 0, 107, false},
        {"fire wall", 127, kOther, 1, 1, 0, -1, false},
        {"plain unit", 126, kOther, 1, 1, 0, -1, false},
    };
    int id = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSkill* s = Make(id++, c.job, c.owner, c.visible);
        EXPECT_EQ(s->m_isShown, c.shown);
        EXPECT_EQ(s->m_isPickable, c.pickable);
        EXPECT_EQ(s->m_triggerEffect, c.trigger);
        EXPECT_EQ(s->m_trapModel != nullptr, c.model);
        if (s->m_trapModel) {
            EXPECT_EQ(s->m_trapModel->m_animMode, 1);
            EXPECT_FLOAT_EQ(s->m_trapModel->m_position.x, Centre(5, 6).x);
        }
        // Make was given id++, so id - 1 is the unit just made.
        EXPECT_EQ(world->FindSkill(static_cast<uint32_t>(id - 1)), s);
    }
    // Unit 5000 comes from the first row, the hidden trap, so this also shows that a hidden unit
    // gets its position.
    const vector3d pos = Centre(5, 6);
    EXPECT_FLOAT_EQ(world->FindSkill(5000)->m_pos.x, pos.x);
    EXPECT_FLOAT_EQ(world->FindSkill(5000)->m_pos.z, pos.z);
}

TEST_F(SkillTest, ARevealedTrapGetsItsModelAndASprungTrapPlaysItsEffect) {
    VelEffectMsgSpy spy;
    CSkill* s = Make(5000, 143, kOther, 0);
    ASSERT_EQ(s->m_trapModel, nullptr);
    s->SendMsg(nullptr, 119, 0, 0, 0, 0);
    EXPECT_EQ(s->m_isShown, 1);
    ASSERT_NE(s->m_trapModel, nullptr);

    CSkill* t = Make(5001, 149, Player(), 0);
    // The message carries job 140, but the effect played is 139, the trigger that the set-up table
    // expects for job 149. It is given the unit's position through message 14.
    t->SendMsg(nullptr, 47, 140, 0, 0, 0);
    EXPECT_EQ(Count(*t, 139), 1);
    const CVelEffect* e = t->FindEffect(139);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(spy.Last(e).msg, 14);
    EXPECT_FLOAT_EQ(e->m_param.x, t->m_pos.x);
    EXPECT_NE(t->m_trapModel, nullptr) << "job 140 has no model of its own: the trap's stays";
    EXPECT_EQ(t->m_tickCount, 36000u);
}

/// How many leaves of the model tree hold the model.
int LeavesHolding(const CModelTreeNode& node, const C3dPlacedModel* model) {
    // Only leaves are counted, and a model lying across several leaves counts once in each. The
    // callers therefore test for more than 0 or exactly 0, not for 1.
    if (node.IsLeaf())
        return static_cast<int>(std::count(node.m_models.begin(), node.m_models.end(), model));
    int n = 0;
    for (const auto& child : node.m_children)
        if (child)
            n += LeavesHolding(*child, model);
    return n;
}

TEST_F(SkillTest, ATrapModelEntersTheModelTreeAndLeavesItWithItsObject) {
    // A tree over the whole map (16 cells of 5 units each way around the origin).
    CModelTreeNode& root = world->m_modelTree;
    // Old children go first and the bounds are set before Subdivide, which splits the box it
    // finds. The huge height range keeps the model's height from mattering.
    root.FreeChildren();
    root.m_min = {-40, -999999, -40};
    root.m_max = {40, 999999, 40};
    root.Subdivide(0);
    CSkill* s = Make(5000, 143, kOther, 0);
    s->SendMsg(nullptr, 119, 0, 0, 0, 0);
    const C3dPlacedModel* model = s->m_trapModel;
    ASSERT_NE(model, nullptr);
    EXPECT_GT(LeavesHolding(world->m_modelTree, model), 0);
    // A second reveal replaces the model: the old one leaves the tree first.
    s->SendMsg(nullptr, 119, 0, 0, 0, 0);
    const C3dPlacedModel* again = s->m_trapModel;
    EXPECT_GT(LeavesHolding(world->m_modelTree, again), 0);
    // Both lists must let go of the unit before it is deleted, or they would keep a dangling
    // pointer.
    world->m_objectList.remove(s);
    world->m_skillList.remove(s);
    delete s;
    // LeavesHolding compares addresses and never reads the model, so it can be asked about one
    // that went with its unit.
    EXPECT_EQ(LeavesHolding(world->m_modelTree, again), 0);
}

TEST_F(SkillTest, RepeatedEffectsFollowTheDurationTable) {
    CSkill* s = Make(5000, 142, kOther, 1);
    std::vector<int> launchTicks;
    for (int tick = 0; tick < 300; ++tick) {
        // Comparing the count around a single call gives the tick of each launch. With a period of
        // 130 the launches fall on 0, 130 and 260; the next would be 390, past the 300 ticks run
        // here.
        const int before = Count(*s, 95);
        s->OnProcess();
        if (Count(*s, 95) > before)
            launchTicks.push_back(tick);
    }
    EXPECT_EQ(launchTicks, (std::vector<int>{0, 130, 260}));
}

TEST_F(SkillTest, ColouredFireWallsTintEachLaunchedEffect) {
    struct Case {
        int job;
        std::vector<int> colour;
    } cases[] = {{242, {20, 20, 180}}, {243, {20, 180, 20}}, {244, {40, 40, 40}}, {231, {-1, -1, -1}}};
    // Jobs 242 to 244 each write their own colour over the launched effect, while 231 leaves -1 in
    // all three channels, meaning no override.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        CSkill* s = Make(5000 + c.job, c.job, kOther, 1);
        s->OnProcess();
        ASSERT_EQ(Count(*s, 916), 1);
        // The unit has been processed once, so the last effect in its list is the one just
        // launched.
        const int* rgb = s->m_effectList.back()->m_overrideColor;
        EXPECT_EQ(std::vector<int>(rgb, rgb + 3), c.colour);
    }
    // One sound for each of the four units, as the list is not cleared between rows.
    EXPECT_EQ(waves.size(), 4u);
}

TEST_F(SkillTest, AKeptEffectLivesAsLongAsTheObject) {
    CSkill* s = Make(5000, 131, kOther, 1);
    s->OnProcess();
    ASSERT_NE(s->m_keptEffect, nullptr);
    // Read after the first call, which launches the effect. The next two calls launch nothing new
    // and together add 42 to this duration.
    const int duration = s->m_keptEffect->m_duration;
    s->OnProcess();
    s->OnProcess();
    EXPECT_EQ(Count(*s, 319), 1);
    EXPECT_EQ(s->m_keptEffect->m_duration, duration + 42);
}

TEST_F(SkillTest, AKeptEffectThatEndsFirstIsLaunchedAgainNotLengthened) {
    CSkill* s = Make(5000, 131, kOther, 1);
    s->OnProcess();
    CVelEffect* kept = s->m_keptEffect;
    ASSERT_NE(kept, nullptr);
    const int fresh = kept->m_duration;
    // The world deletes an effect whose processing has ended.
    world->m_objectList.remove(kept);
    // Deleting the effect has to clear the unit's m_keptEffect. If the pointer stayed, the next
    // OnProcess would lengthen a deleted object instead of launching a new one.
    delete kept;
    EXPECT_EQ(s->m_keptEffect, nullptr);
    s->OnProcess();
    ASSERT_NE(s->m_keptEffect, nullptr);
    EXPECT_EQ(Count(*s, 319), 1);
    // The new effect has the duration of a first launch, with no lengthening added in the same
    // call.
    EXPECT_EQ(s->m_keptEffect->m_duration, fresh);
}

// A range r gives a square of 2r + 1 launchers a side, so range 2 gives 5 x 5 = 25. A negative
// range counts as 0 and gives one launcher. A range of 1000000 is held to 41 a side, the same as
// range 20, so a bad value cannot flood the world with objects.
TEST_F(SkillTest, AScatteredFieldSpreadsLaunchersSixUnitsApartWithinABoundedRange) {
    struct Case {
        int range;
        size_t launchers;
    } cases[] = {{2, 25}, {0, 1}, {-3, 1}, {1000000, 41 * 41}};
    int id = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        const size_t before = Launchers();
        CSkill* s = Make(id++, 246, kOther, 1, c.range);
        s->OnProcess();
        EXPECT_EQ(Launchers() - before, c.launchers);
        s->OnProcess();
        EXPECT_EQ(Launchers() - before, c.launchers) << "the next field waits for its period";
    }
    // Range 2: the launcher of column i and row k lies within [6i − 1, 6i + 1] of the centre.
    const CSkill* s = world->FindSkill(5000);
    // The boxes are 2 units wide and 6 apart, so they do not overlap and a launcher is counted
    // once at most.
    int inCells = 0;
    for (CGameObject* o : world->m_objectList)
        if (auto* l = dynamic_cast<CDummyEffectLauncher*>(o)) {
            const float dx = l->m_pos.x - s->m_pos.x, dz = l->m_pos.z - s->m_pos.z;
            for (int i = -2; i <= 2; ++i)
                for (int k = -2; k <= 2; ++k)
                    if (dx >= 6.0f * i - 1 && dx <= 6.0f * i + 1 && dz >= 6.0f * k - 1 && dz <= 6.0f * k + 1)
                        ++inCells;
        }
    // All four units stand on the same cell, so launchers of the other rows can fall into these
    // boxes too. Hence at least 25, not exactly 25.
    EXPECT_GE(inCells, 25);
}

// A count of 3 splits 90 damage into totals of 30, 60 and 90, due 0, 200 and 400 ms from now.
// Counts of 0, -1 and 1000 are out of bounds and give one hit with the full 90.
TEST_F(SkillTest, TheDamageRelaySpacesItsHitsAndBoundsTheirCount) {
    auto* target = new HitTarget;
    target->m_gid = 900;
    target->SetJob(1002);
    // The record names its target by id only, so the target has to be in the world to be found.
    world->m_objectList.push_back(target);
    world->m_actorList.push_back(target);
    struct Case {
        int count;
        std::vector<intptr_t> totals;
    } cases[] = {{3, {30, 60, 90}}, {0, {90}}, {1000, {90}}, {-1, {90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        target->hits.clear();
        // The count is part of the id, which keeps the four units apart: 5003, 5000, 6000 and
        // 4999.
        CSkill* s = Make(5000 + c.count, 143, kOther, 1);
        SKILL_UNIT_HIT r;
        r.skillId = 18;
        r.damage = 90;
        r.targetId = 900;
        r.count = c.count;
        r.motionValue = 576.0f;
        s->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(&r), 0, 0, 0);
        // Stops on a different size, since the loop below indexes totals by hit.
        ASSERT_EQ(target->hits.size(), c.totals.size());
        for (size_t i = 0; i < target->hits.size(); ++i) {
            const ACTOR_HIT_INFO& h = target->hits[i].first;
            EXPECT_EQ(target->hits[i].second, c.totals[i]);
            // The clock is read again after the message was handled, so this holds only while time
            // stands still between the two.
            EXPECT_EQ(h.dueTime, plat::TimeMs() + 200 * i);
            EXPECT_EQ(h.hitEffect, 49);
            EXPECT_EQ(h.msgId, 26);
            EXPECT_EQ(h.sourceId, s->m_skillId);
            EXPECT_FLOAT_EQ(h.motionValue, 2.0f);
        }
    }
}

} // namespace

namespace {

// A glyph lists its font cell, x, y and width. Capitals start at cell 0 and small letters at 26,
// so 'V' is 21 and 'e' is 26 + 4 = 30; -1 marks a character without a glyph, which still takes 16
// of the line.
struct LayOutCase {
    const char* name;
    std::string text;
    std::vector<GraffitiGlyph> glyphs;
};

TEST(GraffitiTest, LettersAreLaidOutByFontCellAndLine) {
    // 11 characters start on line (144 − 11) / 24 × 36 = 180; the second word measures 160 at the
    // space (160 + 160 < 352), and its last letter reaches the limit and opens the next line.
    const LayOutCase cases[] = {
        {"two words",
         "Velmo Reach",
         {{21, 0, 180, 32},
          {30, 32, 180, 32},
          {37, 64, 180, 32},
          {38, 96, 180, 32},
          {40, 128, 180, 32},
          {17, 192, 180, 32},
          {30, 224, 180, 32},
          {26, 256, 180, 32},
          {28, 288, 180, 32},
          {33, 0, 216, 32}}},
        {"'!' and '0' share a cell", "!0", {{54, 0, 180, 16}, {54, 16, 180, 32}}},
        {"a leading space advances 16", " A?", {{0, 16, 180, 32}, {53, 48, 180, 16}}},
        {"other characters have no glyph", "a-b", {{26, 0, 180, 32}, {-1, 32, 180, 16}, {27, 48, 180, 32}}},
    };
    for (const LayOutCase& c : cases) {
        SCOPED_TRACE(c.name);
        int x = 0, y = 0;
        EXPECT_EQ(CGraffiSkill::LayOut(c.text.c_str(), &x, &y), c.glyphs);
    }
    // A long text starts above the canvas.
    int x = 0, y = 0;
    // (144 - 200) / 24 is -56 / 24, which integer division cuts to -2, so the first line lies at
    // -2 x 36 = -72.
    const std::string wide(200, 'a');
    EXPECT_EQ(CGraffiSkill::LayOut(wide.c_str(), &x, &y).front().y, (144 - 200) / 24 * 36);
}

TEST_F(SkillTest, AGraffitiTextIsCutTo255BytesAndPainted) {
    auto* g = new CGraffiSkill;
    world->m_objectList.push_back(g);
    // Message 22 brings only the id. The text and the cell follow in message 117, which also makes
    // the canvas and font checked below.
    g->SendGraffitiMsg(0, 22, 6000, 0, 0);
    EXPECT_EQ(g->m_skillId, 6000);
    const std::string text(400, 'x');
    g->SendGraffitiMsg(0, 117, reinterpret_cast<intptr_t>(text.c_str()), 7, 9);
    // m_text is read as a C string, so the 255 bytes kept must be followed by a terminating zero.
    EXPECT_EQ(std::string(g->m_text), text.substr(0, 255));
    EXPECT_EQ(g->m_cellX, 7);
    EXPECT_EQ(g->m_cellY, 9);
    ASSERT_NE(g->m_canvas, nullptr);
    EXPECT_NE(g->m_font, nullptr);
}

} // namespace

namespace {

TEST_F(SkillTest, TwoFiveLetterWordsArePaintedOnOneLineFromTheirGlyphCells) {
    // A font whose 32 x 32 cells are each one colour of their own.
    const auto cellColour = [](int c) {
        return static_cast<uint32_t>((c * 37 + 20) & 0xFF) << 16 | static_cast<uint32_t>((c * 91 + 50) & 0xFF) << 8 |
               0x40u;
    };
    // Eight cells to a row: pixel (40, 70) lies in row 2, column 1, so it belongs to cell 2 x 8 +
    // 1 = 17.
    std::vector<uint32_t> font(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            font[static_cast<size_t>(y * 256 + x)] = cellColour(y / 32 * 8 + x / 32);
    // The font must be in the folder before message 117 paints with it.
    folder.Write("data/texture/effect/alpabet.bmp", mkclient::Bmp24(256, 256, font));
    auto* g = new CGraffiSkill;
    world->m_objectList.push_back(g);
    g->SendGraffitiMsg(0, 117, reinterpret_cast<intptr_t>("Amber Stone"), 7, 9);
    ASSERT_NE(g->m_canvas, nullptr);
    const plat::gfx::Surface* canvas = g->m_canvas->GetDDSurface();
    ASSERT_NE(canvas, nullptr);
    // Eleven characters start at line (144 - 11) / 24 x 36 = 180; the second word fits beside the
    // first (160 + 160 < 352) and, as the space keeps the 32 of the letter before it, starts at
    // 192; its last letter would end on the limit and goes to the next line.
    const struct {
        int x, y, cell;
    } probes[] = {{16, 196, 0},        {48, 196, 26 + 12},  {144, 196, 26 + 17},
                  {208, 196, 18},      {304, 196, 26 + 13}, {16, 232, 26 + 4}};
    // Textures may hold fewer bits a channel than the font file: a channel within 8 matches.
    const auto near = [](uint32_t a, uint32_t b) {
        // Compares the three colour channels one by one and leaves out the top byte.
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 8)
                return false;
        return true;
    };
    for (const auto& p : probes)
        EXPECT_TRUE(near(canvas->GetPixel(p.x, p.y), cellColour(p.cell)))
            << p.x << "," << p.y << ": " << std::hex << canvas->GetPixel(p.x, p.y);
    // The space and the rows above the line stay as the canvas was made.
    EXPECT_EQ(canvas->GetPixel(176, 196), canvas->GetPixel(16, 100));
    // The space lies at 160 to 192, right after the 'r'. This shows that it takes over that
    // letter's width without painting the letter again.
    EXPECT_FALSE(near(canvas->GetPixel(176, 196), cellColour(26 + 17)));
}

} // namespace
