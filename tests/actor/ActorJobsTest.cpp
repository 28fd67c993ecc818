/*
 * Table-driven checks of the actor_jobs lookups, which turn a job, its option bits and a transform
 * value into the job that is drawn, map a mount back to its base job, and choose kinds and base
 * actions. DisplayJob applies the full rule list, MountedJob a smaller part of it, and StoredJob
 * goes the other way. The tests share no state, so they can run in any order. Rows use EXPECT, so
 * one wrong row does not hide those after it.
 */
#include "actor/ActorJobs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace {

using namespace actor_jobs;

// Option word with bit n set, so B(5) is 0x20; n must stay within 0 to 31.
constexpr uint32_t B(int n) { return 1u << n; }

TEST(ActorJobs, DisplayJobRules) {
    struct Case {
        int job;
        uint32_t option;
        int transform;
        int shown;
    };
    // Rows with several bits pin the order of the rules. For job 7 with bits 16, 15 and 5, bit 15
    // switches off the bit 16 look and bit 5 then gives 13. Transform 1 comes before the mount, so
    // job 7 with bit 5 shows 30.
    const Case cases[] = {
        {7, 0, 0, 7},
        {7, B(5), 0, 13},
        {14, B(5), 0, 21},
        {3, B(12), 0, 22},         // whatever the stored job
        {3, B(12) | B(15), 0, 22}, // bit 15 does not stop bit 12
        {3, B(16), 0, 26},
        {7, B(16) | B(15) | B(5), 0, 13}, // bit 15 lets the stored job (or its mount) through
        {3, B(18), 0, 27},
        {3, B(27), 0, 28},
        {3, B(28), 0, 29},
        {3, B(16) | B(18), 0, 26}, // the first rule that holds
        {3, 0, 1, 30},
        {3, B(15), 1, 3},
        {7, B(5), 1, 30},
        {3, 0, 2, 3},
        {4008, B(5), 0, 4014},
        {4030, B(5), 0, 4036},
        {4015, B(5), 0, 4022},
        {4066, B(5), 0, 4082},
        {4073, B(5), 0, 4083},
        {4102, B(5), 0, 4110},
        {4037, B(5), 0, 4044},
        {4047, B(15), 0, 4048},
        {4054, B(19), 0, 4080},
        {4060, B(19), 0, 4081},
        {4096, B(19), 0, 4109},
        {4054, B(23), 0, 4088},
        {4060, B(23), 0, 4089},
        {4054, B(24), 0, 4090},
        {4060, B(24), 0, 4091},
        {4054, B(25), 0, 4092},
        {4060, B(25), 0, 4093},
        {4054, B(26), 0, 4094},
        {4060, B(26), 0, 4095},
        {4054, B(26) | B(19), 0, 4080},
        {4056, B(21), 0, 4084},
        {4062, B(21), 0, 4085},
        {4098, B(21), 0, 4111},
        {4058, B(22), 0, 4086},
        {4064, B(22), 0, 4087},
        {4100, B(22), 0, 4112},
        {4226, B(15), 0, 4238},
        {4239, B(15), 0, 4243},
        {4241, B(15), 0, 4244},
        {4054, B(5), 0, 4054}, // a bit of another job's row
        {4008, B(19), 0, 4008},
    };
    // std::hex stays in force for the rest of the message, but the transform values 0 to 2 read
    // the same in either base.
    for (const Case& c : cases)
        EXPECT_EQ(DisplayJob(c.job, c.option, c.transform), c.shown)
            << c.job << " option " << std::hex << c.option << " transform " << c.transform;
}

TEST(ActorJobs, MountedJobSkipsLookRowsAndTwoDisplayRows) {
    struct Case {
        int job;
        uint32_t option;
        int mounted;
    };
    // Where two mount bits are set, the lower one wins: 23 with 24 gives 4088, and 25 with 26
    // gives 4093. Jobs 4239 and 4241 keep their number under bit 15, although DisplayJob shows
    // 4243 and 4244.
    const Case cases[] = {
        {7, B(5), 13},
        {3, B(12), 3},
        {3, B(16), 3},
        {4226, B(15), 4238},
        {4239, B(15), 4239},
        {4241, B(15), 4241},
        {4054, B(23) | B(24), 4088},
        {4060, B(26) | B(25), 4093},
        {4047, B(15), 4048},
        {4100, B(22), 4112},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MountedJob(c.job, c.option), c.mounted) << c.job;
}

// The mapping is many to one: 4080, 4088, 4090, 4092 and 4094 all return 4054, so the option bit
// cannot be recovered from the result. A job without a row comes back unchanged.
TEST(ActorJobs, StoredJobMapsMountsBack) {
    const std::pair<int, int> rows[] = {
        {13, 7},      {21, 14},     {4014, 4008}, {4022, 4015}, {4036, 4030}, {4044, 4037}, {4048, 4047},
        {4080, 4054}, {4088, 4054}, {4090, 4054}, {4092, 4054}, {4094, 4054}, {4081, 4060}, {4089, 4060},
        {4091, 4060}, {4093, 4060}, {4095, 4060}, {4082, 4066}, {4083, 4073}, {4084, 4056}, {4085, 4062},
        {4086, 4058}, {4087, 4064}, {4109, 4096}, {4110, 4102}, {4111, 4098}, {4112, 4100}, {4238, 4226},
        {4244, 4241}, {4243, 4243}, // shown for 4239 but not mapped back
        {7, 7},       {1002, 1002},
    };
    for (const auto& [stored, base] : rows)
        EXPECT_EQ(StoredJob(stored), base) << stored;
    // Round trip: a job stored from its mount shows the mount again only under the bit.
    EXPECT_EQ(DisplayJob(StoredJob(13), B(5), 0), 13);
    EXPECT_EQ(DisplayJob(StoredJob(13), 0, 0), 7);
}

TEST(ActorJobs, MountKindAndSpecialKind) {
    for (int j : {13, 21, 4014, 4022, 4036, 4044})
        EXPECT_EQ(MountKind(j), 3) << j;
    for (int j : {4080, 4087, 4095, 4109, 4112})
        EXPECT_EQ(MountKind(j), 5) << j;
    // 4079, 4096, 4108 and 4113 sit just outside the runs 4080 to 4095 and 4109 to 4112, so a
    // bound that is off by one fails here.
    for (int j : {0, 7, 4079, 4096, 4108, 4113})
        EXPECT_EQ(MountKind(j), 0) << j;
    EXPECT_EQ(SpecialJobKind(651), 1);
    EXPECT_EQ(SpecialJobKind(665), 2);
    EXPECT_EQ(SpecialJobKind(652), 0);
}

TEST(ActorJobs, CharacterBaseActions) {
    struct Row {
        int action;
        std::initializer_list<int> states;
    };
    // Covers states 0 to 52 except 13 and 26, which are checked below; -1 and 52 show that a state
    // without its own action falls back to 0.
    const Row rows[] = {
        {8, {1}},
        {80, {2, 43, 44}},
        {64, {3}},
        {48, {4}},
        {24, {5, 20, 25}},
        {32, {11}},
        {40, {12, 19, 28, 40, 42, 50, 51}},
        {88, {9, 18, 32, 49}},
        {96, {16, 17, 21, 22, 23, 24, 27, 30, 33, 34, 35, 36, 37, 38, 39, 41, 45, 47, 48}},
        {0, {0, 6, 7, 8, 10, 14, 15, 29, 31, 46, 52, -1}},
    };
    for (const Row& r : rows)
        for (int s : r.states)
            EXPECT_EQ(PcBaseAction(s, 7, true), r.action) << "state " << s;
    // For job 7 the third argument alone decides state 13: 88 when true, 80 when false.
    EXPECT_EQ(PcBaseAction(13, 7, true), 88);
    EXPECT_EQ(PcBaseAction(13, 7, false), 80);
    EXPECT_EQ(PcBaseAction(26, 4008, true), 40);
    // These four jobs get 88 in state 26 even with the flag false.
    for (int j : {4049, 4227, 4240, 4242})
        EXPECT_EQ(PcBaseAction(26, j, false), 88) << j;
}

TEST(ActorJobs, SimpleSpriteBaseActions) {
    // The action is not state times 8: state 3 gives 32 and state 4 gives 24. States without an
    // entry, -1 included, give 16, not 0.
    const std::pair<int, int> rows[] = {{0, 0},  {1, 8},  {3, 32},  {4, 24},
                                        {2, 16}, {5, 16}, {13, 16}, {-1, 16}};
    for (const auto& [state, action] : rows)
        EXPECT_EQ(NpcBaseAction(state), action) << state;
}

} // namespace
