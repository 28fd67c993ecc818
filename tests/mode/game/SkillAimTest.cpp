// A skill aimed from a slot and pressed on its target, an actor, a cell or a skill unit: the player
// walks only while the target is beyond the skill's own reach and asks for the skill from where it
// stands once it is within, whatever the reach of its plain attack.
#include "ActorEntryWire.h"
#include "MainScript.h"
#include "SkillWire.h"
#include "ZonePacketFixture.h"
#include "state/GameStateSkills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;

constexpr uint32_t kSlime = 110061;
constexpr uint32_t kWall = 3000061;

class SkillAimTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ZonePacketTest::SetUp());
        // The data scripts leave a skill's reach as the skill list gives it.
        vel::test::MainScript("function GetSkillAttackRange(id, level, own) return 0, 0 end "
                              "function GetSkillIdName(id) return \"\" end");
        // A skill on an actor (28, level 7), one on a cell (30, level 3) and one on a skill unit
        // (31, level 2), each reaching nine cells, and one more on a unit (32, level 1) reaching
        // five; the plain attack reaches one.
        Receive({skillwire::SkillList(
            0x010f,
            {{28, 1, 7, 10, 9, 0}, {30, 2, 3, 10, 9, 0}, {31, 32, 2, 10, 9, 0}, {32, 32, 1, 10, 5, 0}})});
        Frame();
        Sent();
    }
    /// The skill aimed as its shortcut slot aims it.
    void Aim(int id) {
        CSkillInfo skill;
        g_skillState.GetSkillInfo(skill, id);
        ASSERT_EQ(skill.m_nId, id);
        mode->SendMsg(modemsg::kSkillFromSlot, reinterpret_cast<intptr_t>(&skill), skill.m_nLevel, 0);
    }
    /// A left click on a cell (past the double-click time), then a few frames for the player.
    void PressAt(int cellX, int cellY) {
        Frame(1000);
        PointAt(cellX, cellY);
        Left(true);
        Frame();
        Left(false);
        for (int i = 0; i < 10; ++i)
            Frame();
    }
    static bool Holds(const Bytes& sent, const Bytes& packet) {
        return std::search(sent.begin(), sent.end(), packet.begin(), packet.end()) != sent.end();
    }
    static bool Walked(const Bytes& sent) { return Holds(sent, {0x5f, 0x03}); }
};

TEST_F(SkillAimTest, ASkillOnAnActorWithinItsReachGoesWithoutAWalk) {
    WriteMonster(1002, "AIM_SLIME", 2.0f);
    entrywire::Values slime;
    slime.gameId = kSlime;
    slime.job = 1002;
    slime.option = 0;
    slime.effect = 0;
    slime.x = 8; // four cells across and one down from the player on (4, 12)
    slime.y = 13;
    const auto& layouts = entrywire::EntryLayouts();
    const auto standing = std::find_if(layouts.begin(), layouts.end(),
                                       [](const entrywire::Layout& l) { return l.id == 0x090f; });
    ASSERT_NE(standing, layouts.end());
    Receive({entrywire::Image(*standing, slime)});
    ASSERT_NE(Find(kSlime), nullptr);
    Frame();
    Aim(28);
    PressAt(8, 13);
    const Bytes sent = Sent();
    EXPECT_TRUE(Holds(sent, Wire().U16(0x0438).U16(7).U16(28).U32(kSlime).bytes));
    EXPECT_FALSE(Walked(sent)) << "within the skill's nine cells";
}

TEST_F(SkillAimTest, AGroundSkillWithinItsReachGoesWithoutAWalk) {
    Aim(30);
    PressAt(8, 13);
    const Bytes sent = Sent();
    EXPECT_TRUE(Holds(sent, Wire().U16(0x0af4).U16(3).U16(30).U16(8).U16(13).bytes));
    EXPECT_FALSE(Walked(sent)) << "within the skill's nine cells";
}

TEST_F(SkillAimTest, ASkillOnASkillUnitWithinItsReachGoesWithoutAWalk) {
    // An attackable unit seven cells across from the player: beyond the five cells a unit is
    // always reached from, within the skill's nine.
    Receive({skillwire::SkillUnit3(kWall, 150777, 11, 12, 0x8d)});
    Frame();
    Aim(31);
    PressAt(11, 12);
    const Bytes sent = Sent();
    EXPECT_TRUE(Holds(sent, Wire().U16(0x0438).U16(2).U16(31).U32(kWall).bytes));
    EXPECT_FALSE(Walked(sent)) << "within the skill's nine cells";
}

// A unit beyond the skill's reach is walked to: the cell it stands on.
TEST_F(SkillAimTest, ASkillUnitBeyondTheSkillsReachIsWalkedTo) {
    Receive({skillwire::SkillUnit3(kWall, 150777, 11, 12, 0x8d)}); // seven cells across
    Frame();
    Aim(32);
    PressAt(11, 12);
    EXPECT_EQ(Sent(), WalkRequest(11, 12));
}

// A unit pressed while a skill is aimed is asked for that skill at its level.
TEST_F(SkillAimTest, ASkillOnASkillUnitAsksForTheAimedSkillAtItsLevel) {
    Receive({skillwire::SkillUnit3(kWall, 150777, 6, 12, 0x8d)}); // two cells across
    Frame();
    Aim(31);
    PressAt(6, 12);
    const Bytes sent = Sent();
    const Bytes request = Wire().U16(0x0438).U16(2).U16(31).U32(kWall).bytes;
    ASSERT_GE(sent.size(), request.size());
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(request.size())), request);
}

} // namespace
