// What the pointer over an object shows and answers, by the object's kind and job.
#include "../../actor/GameActorFixture.h"

#include "app/Mouse.h"
#include "state/GameStateClock.h"
#include "state/GameStateCompanions.h"
#include "world/ActorPickNode.h"

#include <string>

namespace {

using actor_test::GameActorTest;

// Kind and job describe the object under the pointer; cursor and result are what ProcessHover must
// leave in m_cursorAction and return for it.
struct HoverRow {
    const char* what;
    int kind, job;
    int cursor, result;
};

TEST_F(GameActorTest, HoverRowsChooseCursorAndAnswer) {
    const HoverRow rows[] = {
        {"warp portal", 0, 45, 7, 2},        {"NPC", 0, 100, 1, 1},
        {"monster", 0, 1002, 5, 1},          {"player off a battle map", 0, 0, 0, 0},
        {"ground item", 1, 0, 9, 1},         {"attackable skill unit", 2, 0x8D, 5, 1},
        {"other skill unit", 2, 0x10, 0, 1}, {"not selectable", 3, 0, 0, 0},
    };
    g_mouse.m_button[0] = g_mouse.m_button[1] = CMouse::BUTTON_UP;
    for (const HoverRow& r : rows) {
        // No row expects 99, so a hover that leaves the cursor alone fails, even in the rows that
        // expect 0.
        mode->SetCursorAction(99);
        // The pick area takes the job before the kind, the reverse of a row's order.
        const CPickArea pick{0, 0, 0.5f, 10, 10, 0.5f, 4242, r.job, r.kind, 0};
        EXPECT_EQ(mode->ProcessHover(&pick, 0), r.result) << r.what;
        EXPECT_EQ(mode->m_cursorAction, r.cursor) << r.what;
    }
}

// In a guild war a player of another guild may be attacked; one of the player's own guild not.
TEST_F(GameActorTest, OnAGuildWarMapAnotherGuildsPlayerIsAFoe) {
    g_mouse.m_button[0] = g_mouse.m_button[1] = CMouse::BUTTON_UP;
    world->m_isGuildWarMap = 1;
    world->m_player->m_guildId = 3;
    // The pick names this actor's id, 5001, so changing the actor's m_guildId is enough to change
    // the answer.
    auto* other = Spawn(5001, 0, 4, 4);
    const CPickArea pick{0, 0, 0.5f, 10, 10, 0.5f, 5001, 0, 0, 0};
    // The player's guild is 3. Guilds 7 and 0 both give cursor 5 and answer 1; the matching guild
    // 3 gives 0 and 0.
    const struct { int guild, cursor, result; } cases[] = {{7, 5, 1}, {0, 5, 1}, {3, 0, 0}};
    for (const auto& c : cases) {
        other->m_guildId = c.guild;
        mode->SetCursorAction(99);
        EXPECT_EQ(mode->ProcessHover(&pick, 0), c.result) << c.guild;
        EXPECT_EQ(mode->m_cursorAction, c.cursor) << c.guild;
    }
    world->m_isGuildWarMap = 0;
    // Guild 7 answered 1 during the war, so the 0 expected below comes from the cleared flag.
    other->m_guildId = 7;
    mode->SetCursorAction(99);
    EXPECT_EQ(mode->ProcessHover(&pick, 0), 0) << "off the war, the map's own rules";
}

// A homunculus takes the pointer only as the target of the skill aimed at it (231) or as a foe's
// on a battle map; it is remembered as a monster. Another companion that is no foe shows the
// aiming cursor 10 while a skill is aimed.
TEST_F(GameActorTest, CompanionsUnderThePointer) {
    g_mouse.m_button[0] = g_mouse.m_button[1] = CMouse::BUTTON_UP;
    // This id is what makes the first pick the player's own homunculus.
    g_companionState.m_homunId = 6101;
    const CPickArea homun{0, 0, 0.5f, 10, 10, 0.5f, 6101, 6001, 4, 0};
    mode->SetCursorAction(99);
    EXPECT_EQ(mode->ProcessHover(&homun, 0), 0);
    EXPECT_EQ(mode->m_cursorAction, 0);
    mode->m_targetMode = 2;
    mode->m_targetSkillId = 231;
    EXPECT_EQ(mode->ProcessHover(&homun, 0), 1);
    EXPECT_EQ(mode->m_cursorAction, 11);
    EXPECT_EQ(mode->m_hoverMonsterId, 6101);
    // The aim stays on, as m_targetMode is still 2; only the skill differs, and the cursor drops
    // from 11 to 0.
    mode->m_targetSkillId = 28;
    EXPECT_EQ(mode->ProcessHover(&homun, 0), 0) << "another skill passes the own homunculus by";
    EXPECT_EQ(mode->m_cursorAction, 0);
    Spawn(6102, 6020, 4, 4);
    const CPickArea other{0, 0, 0.5f, 10, 10, 0.5f, 6102, 6020, 4, 0};
    // Skill 28 is still aimed here, so the cursor becomes 10 although the answer is 0.
    EXPECT_EQ(mode->ProcessHover(&other, 0), 0);
    EXPECT_EQ(mode->m_cursorAction, 10);
    mode->m_targetMode = 0;
    mode->m_targetSkillId = 0;
    g_companionState.m_homunId = -1;
}

TEST_F(GameActorTest, HoveringAMonsterWithoutAPressRemembersIt) {
    g_mouse.m_button[0] = g_mouse.m_button[1] = CMouse::BUTTON_UP;
    const CPickArea pick{0, 0, 0.5f, 10, 10, 0.5f, 4243, 1002, 0, 0};
    mode->ProcessHover(&pick, 0);
    EXPECT_EQ(mode->m_hoverMonsterId, 4243);
    // With the button up, the same kind and job answer 1 in the table above; a held button raises
    // that to 2.
    g_mouse.m_button[0] = CMouse::BUTTON_HELD;
    EXPECT_EQ(mode->ProcessHover(&pick, 0), 2) << "held on it";
}

// The path packs four 10-bit coordinates into five bytes, high bits first: 1000, 1000, 1023, 1023
// become 250, 62, 143, 255, 255. The sixth byte, 0x88, follows them unpacked.
TEST_F(GameActorTest, AMoveAnswerOffTheGridLeavesThePlayerOnIt) {
    // From (1000, 1000) to (1023, 1023): both ends lie off the 16 × 16 grid.
    const uint8_t path[6] = {1000 >> 2,
                             ((1000 & 3) << 6) | (1000 >> 4 & 0x3f),
                             ((1000 & 15) << 4) | (1023 >> 6),
                             ((1023 & 0x3f) << 2) | (1023 >> 8),
                             1023 & 0xff,
                             0x88};
    mode->OnPlayerMove(g_clockState.GetServerTick(), path);
    for (int t = 0; t < 100; ++t)
        Tick(16);
    int x, y;
    mode->GetPlayerCell(&x, &y);
    EXPECT_FALSE(mode->IsBlockedCell(x, y)) << x << "," << y;
}

TEST_F(GameActorTest, ANoticeBalloonGoesAfterItsTime) {
    auto* notice = new UITransBalloonText;
    notice->Create(8, 8);
    g_windowMgr.AddWindow(notice);
    mode->m_noticeBalloon = notice;
    mode->m_noticeBalloonTime = plat::TimeMs();
    Advance(20000);
    mode->UpdateBalloons();
    EXPECT_NE(mode->m_noticeBalloon.Get(), nullptr) << "still there at 20000 ms";
    // The limit is strict: a balloon 20000 ms old survives the update, and one of 20001 ms is
    // removed.
    Advance(1);
    mode->UpdateBalloons();
    EXPECT_EQ(mode->m_noticeBalloon.Get(), nullptr);
}

TEST_F(GameActorTest, AimingTextsStandWhileASkillIsAimed) {
    // A missing balloon, or one without lines, reads as "(none)", so a failed expectation prints a
    // text instead of dereferencing null.
    const auto skillText = [&] {
        UITransBalloonText* b = mode->m_targetSkillBalloon.Get();
        return b && !b->m_lines.empty() ? b->m_lines[0] : std::string("(none)");
    };
    mode->m_targetMode = 1;
    mode->m_targetSkillId = 295;
    mode->UpdateBalloons();
    EXPECT_EQ(skillText(), "????");
    ASSERT_NE(mode->m_targetHintBalloon.Get(), nullptr);
    mode->m_targetSkillId = 10000;
    mode->UpdateBalloons();
    EXPECT_EQ(skillText(), "Capture Monster") << "a new aim rebuilds the text";
    // Leaving the target mode is enough to remove both balloons; m_targetSkillId still holds 10000
    // at this point.
    mode->m_targetMode = 0;
    mode->UpdateBalloons();
    EXPECT_EQ(mode->m_targetSkillBalloon.Get(), nullptr);
    EXPECT_EQ(mode->m_targetHintBalloon.Get(), nullptr);
}

} // namespace
