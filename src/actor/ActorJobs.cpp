/*
 * Answers job and action questions from fixed tables and keeps no state. DisplayJob tries the
 * overriding looks first, then the transformation look, then the mounts, while StoredJob leads
 * mounted ids back through a table of its own. Tables are searched from the top and the first
 * match wins, so row order matters wherever a job has several rows. A job that no mapping row
 * matches comes back unchanged.
 */
#include "actor/ActorJobs.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace actor_jobs {
namespace {

constexpr uint32_t Bit(int n) { return 1u << n; }

// Option bits that replace the drawn job whatever the stored one is, in priority order; all but
// the first give way to bit 15.
struct LookRow {
    int bit;
    bool unlessBit15;
    int job;
};
constexpr LookRow kLookRows[] = {
    {12, false, 22}, {16, true, 26}, {18, true, 27}, {27, true, 28}, {28, true, 29}};

// A base job shown as its mount while an option bit is set, in the order the rows are tried.
struct MountRow {
    int job;
    int bit;
    int mounted;
    bool displayOnly; // not used when mapping an arbitrary job
};
// Jobs 4054 and 4060 have five rows each, so order decides when several bits are set: 4054 with
// bits 19 and 24 becomes 4080, because that row stands before the one for 4090.
constexpr MountRow kMountRows[] = {
    {7, 5, 13, false},       {14, 5, 21, false},      {4008, 5, 4014, false},  {4030, 5, 4036, false},
    {4015, 5, 4022, false},  {4066, 5, 4082, false},  {4073, 5, 4083, false},  {4102, 5, 4110, false},
    {4037, 5, 4044, false},  {4047, 15, 4048, false}, {4054, 19, 4080, false}, {4060, 19, 4081, false},
    {4096, 19, 4109, false}, {4054, 23, 4088, false}, {4060, 23, 4089, false}, {4054, 24, 4090, false},
    {4060, 24, 4091, false}, {4054, 25, 4092, false}, {4060, 25, 4093, false}, {4054, 26, 4094, false},
    {4060, 26, 4095, false}, {4056, 21, 4084, false}, {4062, 21, 4085, false}, {4098, 21, 4111, false},
    {4058, 22, 4086, false}, {4064, 22, 4087, false}, {4100, 22, 4112, false}, {4226, 15, 4238, false},
    {4239, 15, 4243, true},  {4241, 15, 4244, true},
};

struct BackRow {
    int mounted;
    int base;
};
// Several mounts share a base, such as 4080, 4088 and 4090 for 4054, so the result no longer tells
// which option bit had chosen the mount.
constexpr BackRow kBackRows[] = {
    {13, 7},      {21, 14},     {4014, 4008}, {4022, 4015}, {4036, 4030}, {4044, 4037},
    {4048, 4047}, {4080, 4054}, {4088, 4054}, {4090, 4054}, {4092, 4054}, {4094, 4054},
    {4081, 4060}, {4089, 4060}, {4091, 4060}, {4093, 4060}, {4095, 4060}, {4082, 4066},
    {4083, 4073}, {4084, 4056}, {4085, 4062}, {4086, 4058}, {4087, 4064}, {4109, 4096},
    {4110, 4102}, {4111, 4098}, {4112, 4100}, {4238, 4226}, {4244, 4241},
};

struct ActionRow {
    int action;
    std::initializer_list<int> states;
};
// State 13 and 26 depend on the job and the weapon; they are settled in PcBaseAction.
const ActionRow kPcActions[] = {
    {8, {1}},
    {80, {2, 43, 44}},
    {64, {3}},
    {48, {4}},
    {24, {5, 20, 25}},
    {32, {11}},
    {40, {12, 19, 28, 40, 42, 50, 51}},
    {88, {9, 18, 32, 49}},
    {96, {16, 17, 21, 22, 23, 24, 27, 30, 33, 34, 35, 36, 37, 38, 39, 41, 45, 47, 48}},
};

int MountOf(int job, uint32_t option, bool display) {
    // A displayOnly row separates the two callers: with bit 15, DisplayJob turns 4239 into 4243,
    // while MountedJob leaves it at 4239.
    for (const MountRow& r : kMountRows)
        if (r.job == job && (option & Bit(r.bit)) && (display || !r.displayOnly))
            return r.mounted;
    return job;
}

} // namespace

int DisplayJob(int job, uint32_t option, int transformFlag) {
    const bool bit15 = option & Bit(15);
    // Bits 12 and 18 together give 22, as the first row wins. Bits 15 and 18 together match no row
    // here, skip the transformation look as well and leave the choice to the mount table.
    for (const LookRow& r : kLookRows)
        if ((option & Bit(r.bit)) && !(r.unlessBit15 && bit15))
            return r.job;
    if (transformFlag == 1 && !bit15)
        return 30;
    return MountOf(job, option, true);
}

int MountedJob(int job, uint32_t option) { return MountOf(job, option, false); }

int StoredJob(int job) {
    for (const BackRow& r : kBackRows)
        if (r.mounted == job)
            return r.base;
    return job;
}

int MountKind(int displayJob) {
    for (int j : {13, 21, 4014, 4022, 4036, 4044})
        if (j == displayJob)
            return 3;
    // Both ranges include their ends. The forms chosen by bit 15 (4048, 4238, 4243 and 4244) are
    // in neither group and give 0, although they stand in the mount table.
    if ((displayJob >= 4080 && displayJob <= 4095) || (displayJob >= 4109 && displayJob <= 4112))
        return 5;
    return 0;
}

int SpecialJobKind(int job) { return job == 651 ? 1 : job == 665 ? 2 : 0; }

int PcBaseAction(int state, int displayJob, bool secondAttack) {
    if (state == 13)
        return secondAttack ? 88 : 80;
    if (state == 26) {
        for (int j : {4049, 4227, 4240, 4242})
            if (j == displayJob)
                return 88;
        return 40;
    }
    for (const ActionRow& r : kPcActions)
        if (std::find(r.states.begin(), r.states.end(), state) != r.states.end())
            return r.action;
    // States without a row, 0 and 46 among them, use the first action group.
    return 0;
}

// State 2 and every other state not named here share action 16.
int NpcBaseAction(int state) {
    switch (state) {
    case 0:
        return 0;
    case 1:
        return 8;
    case 3:
        return 32;
    case 4:
        return 24;
    default:
        return 16;
    }
}

} // namespace actor_jobs
