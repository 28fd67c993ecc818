// Small helpers and queries: id codes, digit texts, reserved hot keys, motion bases, option bits,
// blink values, round-trip averages and the index checks of the per-skill tables.
#include "3dlib/Renderer.h"
#include "StateFixture.h"
#include "TestActor.h"
#include "mode/game/GameMode.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateClock.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateJobs.h"
#include "state/GameStateOptionBits.h"
#include "state/GameStateOptions.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "state/GameStateWindows.h"

#include <cmath>
#include <map>
#include <memory>

namespace {

// Pins down the answers of small state queries, mostly by running a table of inputs and expected
// results through one function, with the input streamed into the failure message. Functions that
// depend on their arguments alone are called directly. Others read global state objects, so a test
// writes the fields or sets the clock first and then asks. Two tests also need a running game
// mode: they check the answer without a world, call EnterGameMode, put actors into the world's
// list and ask again.
class Helpers : public StateTest {};

// The code swaps decimal digits for other digits and sets a dash before the last three once there
// are more than three. 150000 gives 813-333, with 1 shown as 8, 5 as 1 and 0 as 3. Zero has no
// digit left after its leading zeros go, so its text is empty.
TEST_F(Helpers, IdCodesSkipLeadingZerosAndDashBeforeTheHundreds) {
    struct Case {
        uint32_t id;
        const char* code;
    } cases[] = {{0, ""},
                 {5, "1"},
                 {99, "55"},
                 {100, "833"},
                 {1000, "8-333"},
                 {150000, "813-333"},
                 {2000001, "6333-338"},
                 {4294967295u, "0650524-651"}};
    for (const Case& c : cases)
        EXPECT_EQ(CGameStateHelpers::FormatIdCode(c.id), c.code) << c.id;
}

// The check edits the text it is given: a dropped comma is made up for by a space at the end, so
// the length stays the same. Of two commas in a row the second is left standing, and that one
// makes the text fail. Spaces count as digits here, and an empty text passes.
TEST_F(Helpers, DigitTextsLoseTheirCommasInPlace) {
    struct Case {
        const char* in;
        bool digits;
        const char* after;
    } cases[] = {{"1,000", true, "1000 "}, {"12a", false, "12a"}, {"", true, ""},
                 {"1,,0", false, "1,0 "},  {"  7", true, "  7"},  {"1,000,000", true, "1000000  "},
                 {",", true, " "}};
    for (const Case& c : cases) {
        // The call needs a string it may change; c.in keeps the input for the messages.
        std::string text = c.in;
        EXPECT_EQ(CGameStateHelpers::IsDigitText(text), c.digits) << c.in;
        EXPECT_EQ(text, c.after) << c.in;
    }
}

// A reserved key met inside the count lengthens the walk by one, and the longer walk can meet
// further reserved keys. That is why 32 keys give 1 while 33 give 3 at once. Modes 0 and 2 reserve
// nothing, and a negative count gives 0.
TEST_F(Helpers, ReservedHotKeysGrowTheWalkPastThemselves) {
    struct Case {
        int mode, count, reserved;
    } cases[] = {{1, 30, 0}, {1, 31, 1},  {1, 32, 1},  {1, 33, 3}, {1, 34, 4}, {1, 36, 4},
                 {1, 43, 6}, {1, 100, 6}, {0, 100, 0}, {2, 31, 0}, {1, -5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CGameStateOptions::CountReservedHotKeys(c.mode, c.count), c.reserved) << c.mode << "," << c.count;
}

TEST_F(Helpers, MotionBasesByJobFlagAndWeapon) {
    struct Case {
        int job, flag, weapon, mode;
        float base;
    } cases[] = {
        {5, 0, 0, 0, 5.85f},    {6, 0, 0, 0, 5.75f},  {7, 0, 0, 0, 6.0f},   {0, 1, 0, 1, 5.85f},
        {4191, 1, 0, 1, 5.85f}, {0, 0, 0, 1, 6.0f},   {12, 0, 16, 1, 3.0f}, {4101, 0, 25, 1, 3.0f},
        {4013, 0, 30, 1, 3.0f}, {12, 0, 24, 1, 6.0f}, {12, 0, 31, 1, 6.0f}, {12, 1, 16, 0, 6.0f},
        {5, 0, 0, 2, 6.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CGameStateJobs::GetMotionBase(c.job, c.flag, c.weapon, c.mode), c.base)
            << c.job << "," << c.flag << "," << c.weapon << "," << c.mode;
}

// A null in the last column means that the row has no change test, and the loop then skips that
// part.
TEST_F(Helpers, EachNamedOptionTestReadsItsOwnBit) {
    struct Named {
        int bit;
        bool (*test)(uint32_t);
        bool (*changed)(uint32_t, uint32_t);
    } named[] = {
        {0, CGameStateOptionBits::IsOptionBit0, CGameStateOptionBits::IsOptionBit0Changed},
        {1, CGameStateOptionBits::IsOptionBit1, CGameStateOptionBits::IsOptionBit1Changed},
        {2, CGameStateOptionBits::IsOptionBit2, CGameStateOptionBits::IsOptionBit2Changed},
        {4, CGameStateOptionBits::IsOptionBit4, CGameStateOptionBits::IsOptionBit4Changed},
        {5, CGameStateOptionBits::IsOptionBit5, CGameStateOptionBits::IsOptionBit5Changed},
        {6, CGameStateOptionBits::IsOptionBit6, CGameStateOptionBits::IsOptionBit6Changed},
        {11, CGameStateOptionBits::IsOptionBit11, CGameStateOptionBits::IsOptionBit11Changed},
        {12, CGameStateOptionBits::IsOptionBit12, nullptr},
        {13, CGameStateOptionBits::IsOptionBit13, CGameStateOptionBits::IsOptionBit13Changed},
        {14, CGameStateOptionBits::IsOptionBit14, nullptr},
        {15, CGameStateOptionBits::IsOptionBit15, CGameStateOptionBits::IsOptionBit15Changed},
        {16, CGameStateOptionBits::IsOptionBit16, nullptr},
        {17, CGameStateOptionBits::IsOptionBit17, CGameStateOptionBits::IsOptionBit17Changed},
        {18, CGameStateOptionBits::IsOptionBit18, nullptr},
        {19, CGameStateOptionBits::IsOptionBit19, CGameStateOptionBits::IsOptionBit19Changed},
        {20, CGameStateOptionBits::IsOptionBit20, CGameStateOptionBits::IsOptionBit20Changed},
        {21, CGameStateOptionBits::IsOptionBit21, CGameStateOptionBits::IsOptionBit21Changed},
        {22, CGameStateOptionBits::IsOptionBit22, CGameStateOptionBits::IsOptionBit22Changed},
        {23, CGameStateOptionBits::IsOptionBit23, CGameStateOptionBits::IsOptionBit23Changed},
        {24, CGameStateOptionBits::IsOptionBit24, CGameStateOptionBits::IsOptionBit24Changed},
        {25, CGameStateOptionBits::IsOptionBit25, CGameStateOptionBits::IsOptionBit25Changed},
        {26, CGameStateOptionBits::IsOptionBit26, CGameStateOptionBits::IsOptionBit26Changed},
        {27, CGameStateOptionBits::IsOptionBit27, nullptr},
        {28, CGameStateOptionBits::IsOptionBit28, nullptr},
    };
    for (const Named& n : named)
        for (int bit = 0; bit < 32; ++bit) {
            // The unsigned 1u keeps the shift to bit 31 well defined.
            const uint32_t word = 1u << bit;
            EXPECT_EQ(n.test(word), bit == n.bit) << n.bit << " on word bit " << bit;
            // The inverted word catches a mask that is too wide: with 0x30 in place of 0x20, bit 5
            // would still read as set after being cleared.
            EXPECT_EQ(n.test(~word), bit != n.bit) << n.bit << " on all but bit " << bit;
            if (n.changed) {
                // The XOR flips exactly one bit of a mixed word, so a change test may answer true
                // for its own bit and no other.
                EXPECT_EQ(n.changed(0x12345678u, 0x12345678u ^ word), bit == n.bit) << n.bit << " / " << bit;
                EXPECT_FALSE(n.changed(word, word));
            }
        }
    EXPECT_TRUE(CGameStateOptionBits::IsOptionBit5(0x20));
    // From 0x20 to 0x21 the word changes in bit 0, while bit 5 stays set.
    EXPECT_FALSE(CGameStateOptionBits::IsOptionBit5Changed(0x20, 0x21));
    EXPECT_TRUE(CGameStateOptionBits::IsOptionBit5Changed(0x20, 0x0));
    EXPECT_TRUE(CGameStateOptionBits::IsOptionWordClear(0));
    // The top bit alone must count as not clear, so the whole 32-bit word has to be looked at.
    EXPECT_FALSE(CGameStateOptionBits::IsOptionWordClear(0x80000000u));
}

TEST_F(Helpers, BlinkValuesRiseAndFallOverThePeriod) {
    // An entry holds two bounds and a period. The value climbs during the first half of the period
    // and falls during the second: key 1 at time 250 gives 250 * 255 / 500 = 127 with the fraction
    // cut. The time wraps at the period, so 1500 reads like 500.
    g_windowState.m_blinkTable[1] = {0, 255, 1000};
    // Bounds in falling order still pulse upwards first, from 100 at time 0 to 200 at half the
    // period.
    g_windowState.m_blinkTable[2] = {200, 100, 400};
    g_windowState.m_blinkTable[3] = {50, 50, 1000};
    g_windowState.m_blinkTable[4] = {10, 90, 0};
    g_windowState.m_blinkTable[5] = {10, 90, 1};
    // At time 0 the value -400 is raised to 0, and at time 50 the value 900 is cut to 255.
    g_windowState.m_blinkTable[6] = {-400, 900, 100};
    g_windowState.m_blinkTable[7] = {10, 90, -7};
    struct Case {
        int key;
        uint32_t time;
        int value;
    } cases[] = {
        {1, 0, 0},    {1, 250, 127}, {1, 500, 255}, {1, 750, 127}, {1, 999, 0},  {1, 1000, 0}, {1, 1500, 255},
        {2, 0, 100},  {2, 100, 150}, {2, 200, 200}, {2, 300, 150}, {3, 123, 50}, // no span: the bound itself
        {4, 123, 90}, {5, 123, 90},  {7, 123, 90}, // no period to pulse over: steady at the second bound
        {6, 0, 0},    {6, 50, 255},                // clamped to a byte
        {99, 123, 0},                              // no entry
    };
    for (const Case& c : cases) {
        plat::SetTime(c.time);
        EXPECT_EQ(g_windowState.GetBlinkValue(c.key), c.value) << "key " << c.key << " at " << c.time;
    }
}

// Both conditions have to hold: mode 2 and a value above zero.
TEST_F(Helpers, TheScreenTimerIsInModeTwoOnlyWhileItRuns) {
    struct Case {
        int value;
        uint8_t mode;
        bool turned;
    } cases[] = {{10000, 2, true}, {1, 2, true}, {0, 2, false}, {10000, 1, false}, {5, 0, false}};
    for (const Case& c : cases) {
        g_screenEffectValue = c.value;
        g_screenEffectMode = c.mode;
        EXPECT_EQ(g_playerState.IsScreenTimerMode2(), c.turned) << c.value << " in mode " << int(c.mode);
    }
    // The last case leaves the value 5 in a global, so both go back to zero for whatever runs
    // next.
    g_screenEffectValue = 0;
    g_screenEffectMode = 0;
}

// The sum is divided by the number of samples present, up to three, and the fraction is cut: 601 /
// 3 = 200. The fourth sample pushes out the 100, giving 901 / 3 = 300. A sample of 0 counts like
// any other: 701 / 3 = 233.
TEST_F(Helpers, RoundTripsAverageTheLastThree) {
    struct Step {
        int sample, average;
    } steps[] = {{100, 100}, {200, 150}, {301, 200}, {400, 300}, {0, 233}};
    for (const Step& s : steps) {
        g_clockState.AddPingSample(s.sample);
        EXPECT_EQ(g_clockState.m_averagePing, s.average) << s.sample;
    }
    // The oldest sample stands at the front, which is the end that drops out.
    EXPECT_EQ(g_clockState.m_pingSamples, (std::list<int>{301, 400, 0}));
}

// With 5074 entries, 5073 is the last id that is read and 5074 the first that is refused. The two
// getters read different tables, and the values 12 and 7 would expose a swap.
TEST_F(Helpers, SkillEffectIdsAreReadOnlyInsideThePlayerRange) {
    g_shortcutState.m_vecSkillEffectId.assign(5074, -1);
    g_shortcutState.m_vecSkillEffectId2.assign(5074, -1);
    g_shortcutState.m_vecSkillEffectId[5073] = 12;
    g_shortcutState.m_vecSkillEffectId2[0] = 7;
    EXPECT_EQ(g_skillState.GetSkillAttackEffect(5073), 12);
    EXPECT_EQ(g_skillState.GetSkillHitEffect(0), 7);
    for (int id : {5074, -1, -5000, 1 << 30})
        EXPECT_EQ(g_skillState.GetSkillAttackEffect(id), -1) << id;
    g_shortcutState.m_vecSkillEffectId.clear(); // before the start-up data: no table yet
    EXPECT_EQ(g_skillState.GetSkillAttackEffect(10), -1);
}

// A negative time gives the same date as 0 and does not reach back into 1969. The two later times
// are exact midnights in UTC, so a conversion for a zone west of it would give the day before.
TEST_F(Helpers, DatePartsOfATimeInSeconds) {
    struct Case {
        int64_t time;
        uint16_t y, m, d;
    } cases[] = {{0, 1970, 1, 1}, {-5, 1970, 1, 1}, {1795996800, 2026, 11, 30}, {951782400, 2000, 2, 29}};
    for (const Case& c : cases) {
        // The parts start at 0, which is no valid date, so a call that wrote nothing would fail.
        uint16_t y = 0, m = 0, d = 0;
        CGameStateHelpers::GetDateParts(c.time, y, m, d);
        EXPECT_EQ(y, c.y) << c.time;
        EXPECT_EQ(m, c.m) << c.time;
        EXPECT_EQ(d, c.d) << c.time;
    }
}

// The actors differ from the accepted 150001 in one respect at a time, so that a refusal points to
// one condition.
TEST_F(Helpers, OffersNeedTheSkillAPartyMemberOfLowLevelAndAPlainJob) {
    std::map<int, std::string> names;
    // Besides building the actor, the lambda records its name in the map that is later handed to
    // the game mode.
    auto actor = [&names](int gid, const char* name, int level, int job = 0) {
        auto a = std::make_unique<vel::test::TestActor>();
        a->m_gid = gid;
        names[gid] = name;
        a->m_level = level;
        a->SetJob(job);
        return a;
    };
    std::unique_ptr<vel::test::TestActor> actors[] = {
        actor(150001, "Tamsin", 50),      actor(150002, "Tamsin", 51), actor(150003, "Orrin", 50),
        actor(4010, "Tamsin", 50),        actor(150004, "", 50),       actor(150005, "Tamsin", 50, 4010),
        actor(150006, "Tamsin", 50, 4023)};
    CPartyMemberInfo member;
    member.m_strName = "Tamsin";
    g_partyState.m_partyList.push_back(member);
    g_playerState.m_baseLevel = 70;
    g_playerState.m_hasSkill336 = 1;
    EXPECT_FALSE(g_helperState.CanOfferToActor(150001)) << "no world outside the game mode";
    CWorld& world = EnterGameMode();
    // The world list takes plain pointers while the array keeps ownership, so the array has to
    // live through the checks below.
    for (auto& a : actors)
        world.m_actorList.push_back(a.get());
    // The names as the map server's name answers leave them with the mode.
    CurrentGameMode()->m_actorNames = names;
    EXPECT_TRUE(g_helperState.CanOfferToActor(150001));
    EXPECT_FALSE(g_helperState.CanOfferToActor(150004)) << "a name not yet told matches no member";
    EXPECT_FALSE(g_helperState.CanOfferToActor(150002)) << "above level 50";
    EXPECT_FALSE(g_helperState.CanOfferToActor(150003)) << "not in the party";
    // The id 4010 lies inside the refused job range while the actor's job is 0, so mixing up the
    // two would show here.
    EXPECT_TRUE(g_helperState.CanOfferToActor(4010)) << "an id is no job";
    EXPECT_FALSE(g_helperState.CanOfferToActor(150005)) << "a job inside 4001-4021";
    EXPECT_FALSE(g_helperState.CanOfferToActor(150006)) << "a baby job";
    EXPECT_FALSE(g_helperState.CanOfferToActor(150009)) << "not in the world";
    // 69 is one below the level needed. The level returns to 70 before the skill is taken away, so
    // the last refusal comes from the skill alone.
    g_playerState.m_baseLevel = 69;
    EXPECT_FALSE(g_helperState.CanOfferToActor(150001));
    g_playerState.m_baseLevel = 70;
    g_playerState.m_hasSkill336 = 0;
    EXPECT_FALSE(g_helperState.CanOfferToActor(150001));
}

// The answer -1 means that there is no such actor to count for, which callers can tell apart from
// a count of 0.
TEST_F(Helpers, ChatBansAreCountedForTheActorAndTheCurrentCharacter) {
    EXPECT_EQ(g_chatState.CountChatBanEntries(7), -1) << "no world";
    CWorld& world = EnterGameMode();
    vel::test::TestActor target;
    target.m_gid = 7;
    world.m_actorList.push_back(&target);
    g_characterState.SetCharName("Lyra");
    auto ban = [](int target, const char* owner) {
        ProhibitionLogEntry e;
        // Both target ids are set alike, so the result does not depend on which of them is
        // compared.
        e.targetId = e.targetId2 = target;
        e.ownName = owner;
        return e;
    };
    // The first and last entries match both target 7 and owner Lyra. The second has another owner
    // and the third another target.
    g_chatState.m_prohibitionLog = {ban(7, "Lyra"), ban(7, "Brannoc"), ban(8, "Lyra"), ban(7, "Lyra")};
    EXPECT_EQ(g_chatState.CountChatBanEntries(7), 2);
    EXPECT_EQ(g_chatState.CountChatBanEntries(9), -1) << "not in the world";
}

} // namespace
