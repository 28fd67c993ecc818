// Non-player characters drawn like player characters: which appearance messages give the
// character renderer its look, which members of the record it gets, and how it is drawn.
#include "GameActorFixture.h"

#include "actor/Npc.h"
#include "ui/windows/shop/CharacterRender.h"

#include <array>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using namespace actor_test;

/// A character NPC that keeps the screen positions and pick rectangles it is given.
class SpyCharacterNpc : public CCharacterNpc {
  public:
    // Records the call and then forwards it, so the NPC under test still behaves as its base class
    // does.
    void RegisterPickArea(const CPickRect& rect, float x, float y) override {
        rects.push_back(rect);
        CCharacterNpc::RegisterPickArea(rect, x, y);
    }
    void SetScreenPos(float x, float y) override {
        positions.push_back({x, y});
        CCharacterNpc::SetScreenPos(x, y);
    }
    // One entry per call, in call order; an empty list means that nothing was registered.
    std::vector<CPickRect> rects;
    std::vector<std::array<float, 2>> positions;
};

/// Every member of the record numbered 100, 101, ... in member order, on the given job.
ACTOR_APPEAR_INFO NumberedRecord(int job, bool standing) {
    ACTOR_APPEAR_INFO info;
    // Each value gives away its index: raw[21], the 22nd member, holds 121. A look value found in
    // the renderer therefore tells which member it was read from.
    std::iota(std::begin(info.raw), std::end(info.raw), 100);
    info.raw[0] = 7700; // game id
    info.raw[1] = job;
    info.raw[2] = 1; // sex
    // raw, stand and walk view the same record, so only the layout that the message uses may be
    // filled in. Writing through the other one would overwrite numbered members that the tests
    // expect to find.
    if (standing) {
        info.stand.cellX = info.stand.cellY = 8;
        info.stand.dir = 0;
        info.stand.moveSpeed = 150;
        info.stand.look3 = 4;
        // Left numbered, these states would hold values of 100 and up and count as set.
        info.stand.appearState = info.stand.bodyState = info.stand.healthState = info.stand.effectState = 0;
        info.stand.statusExtra = 0;
        info.stand.guildId = 0;
    } else {
        // Start and end are the same cell, so the walking record covers no distance.
        info.walk.startX = info.walk.endX = 8;
        info.walk.startY = info.walk.endY = 8;
        info.walk.startSubX = info.walk.startSubY = 8;
        info.walk.moveSpeed = 150;
        info.walk.look3 = 4;
        info.walk.bodyState = info.walk.healthState = info.walk.effectState = info.walk.statusExtra = 0;
        info.walk.guildId = 0;
    }
    return info;
}

class CharacterNpcTest : public GameActorTest {};

TEST_F(CharacterNpcTest, NewCharactersGetARendererOnceAndKnownOnesRefillIt) {
    // (message, renderer before) → renderer after, filled
    struct Case {
        // Messages 4, 6 and 122 create a missing renderer but leave an existing one unfilled; 3, 5
        // and 123 fill an existing one but never create it.
        int message;
        bool before, after, filled;
    } cases[] = {{4, false, true, true},   {6, false, true, true},    {122, false, true, true},
                 {4, true, true, false},   {6, true, true, false},    {122, true, true, false},
                 {3, false, false, false}, {5, false, false, false},  {123, false, false, false},
                 {3, true, true, true},    {5, true, true, true},     {123, true, true, true}};
    for (const Case& c : cases) {
        SpyCharacterNpc npc;
        // The body palette must start at 0 here, because a value other than 0 is what the check
        // below takes as filled.
        if (c.before)
            npc.m_charRender = std::make_unique<CCharacterRender>(0, 0);
        // Messages 3 and 4 carry the standing layout; the other four are given the walking one.
        const bool standing = c.message == 3 || c.message == 4;
        ACTOR_APPEAR_INFO info = NumberedRecord(700, standing);
        npc.SendMsg(nullptr, c.message, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
        ASSERT_EQ(npc.m_charRender != nullptr, c.after) << c.message;
        if (c.after) {
            EXPECT_EQ(npc.m_charRender->m_bodyPalette != 0, c.filled) << c.message;
        }
    }
}

TEST_F(CharacterNpcTest, TheRendererGetsTheLookMembersTheActorDoesNotRead) {
    // Standing: members (1-based) 22, 21, 12, 19, 20, 28 and 30; walking: 23, 22, 14, 20, 21, 29 and 31.
    struct Case {
        int message;
        // A 1-based member number plus 99 gives the expected value, so standing member 22 is 121.
        // Walking members lie one further on, except the first accessory, which moves by two, from
        // 111 to 113.
        std::array<int32_t, 7> values;
    } cases[] = {{4, {121, 120, 111, 118, 119, 127, 129}}, {6, {122, 121, 113, 119, 120, 128, 130}}};
    for (const Case& c : cases) {
        SpyCharacterNpc npc;
        ACTOR_APPEAR_INFO info = NumberedRecord(700, c.message == 4);
        npc.SendMsg(nullptr, c.message, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
        ASSERT_NE(npc.m_charRender, nullptr);
        const CCharacterRender& r = *npc.m_charRender;
        // The order must match the rows above: body palette, head palette, three accessories,
        // robe, costume.
        const std::array<int32_t, 7> given{r.m_bodyPalette, r.m_headPalette, r.m_accessory1, r.m_accessory2,
                                           r.m_accessory3,    r.m_robe,        r.m_costume};
        EXPECT_EQ(given, c.values) << c.message;
        EXPECT_EQ(r.m_job, 700);
        EXPECT_EQ(r.m_sex, 1);
        // The head is look3, which NumberedRecord sets to 4 in both layouts.
        EXPECT_EQ(r.m_head, 4);
        EXPECT_FLOAT_EQ(r.m_pos.x, npc.m_pos.x);
        EXPECT_FLOAT_EQ(r.m_pos.z, npc.m_pos.z);
    }
}

TEST_F(CharacterNpcTest, SpecialJobsAreHiddenAndOthersDrawnWithTheCurrentPose) {
    for (int job : {45, 104, 111, 700}) {
        SpyCharacterNpc npc;
        ACTOR_APPEAR_INFO info = NumberedRecord(job, true);
        npc.SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
        // Jobs 45, 104 and 111 are made invisible by the appearance message itself, before
        // anything is drawn.
        EXPECT_EQ(npc.m_isVisible != 0, job == 700) << job;
        // Set by hand for every job, so that the hidden ones differ from job 700 in m_isVisible
        // and not in this flag.
        npc.m_isShown = 1;
        // Action 17 and motion 2 are set after the message, so finding them in the renderer shows
        // that Render hands over the current pose.
        npc.m_curAction = 17;
        npc.m_curMotion = 2;
        npc.Render(CMatrix());
        ASSERT_NE(npc.m_charRender, nullptr);
        // A renderer that draws nothing leaves only the screen position.
        EXPECT_TRUE(npc.rects.empty());
        if (job == 700) {
            EXPECT_EQ(npc.m_charRender->m_action, 17);
            EXPECT_EQ(npc.m_charRender->m_motion, 2);
            EXPECT_EQ(npc.positions.size(), 1u);
        } else {
            // Hidden jobs do own a renderer, yet Render sets no screen position for them.
            EXPECT_TRUE(npc.positions.empty()) << job;
        }
    }
}

TEST_F(CharacterNpcTest, OtherMessagesAreTheNpcs) {
    SpyCharacterNpc npc;
    // The third argument is a text here, not a record, so it must not reach the code that reads an
    // appearance.
    npc.SendMsg(nullptr, 7, reinterpret_cast<intptr_t>("Welcome to Velmor!"), 0xFFFFFF, 0, 0);
    EXPECT_EQ(npc.m_charRender, nullptr);
}

} // namespace
