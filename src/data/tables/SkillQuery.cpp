/*
 * Answers questions about skills from two sources: functions of the main Lua state for names and
 * SP amounts, and fixed id ranges for the target sets. Each script query prepares a default and
 * falls back to a fixed text, false or 0 when the call fails, so callers get a usable answer
 * without checking for an error.
 */
#include "data/tables/SkillQuery.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be visible in this file alone.
const char* const kUnknownSkillName = "Unknown-Skill";

namespace {

// Both ends belong to the range, so {4, 4} is the single id 4.
struct IdRange {
    int first, last;
};

// The array size is deduced from the argument, so a table can grow without a separate count. The
// scan is linear and does not depend on the ranges being sorted.
template <size_t N> bool InRanges(const IdRange (&ranges)[N], int id) {
    for (const auto& r : ranges)
        if (id >= r.first && id <= r.last)
            return true;
    return false;
}

const IdRange kTargetSet[] = {
    {4, 4},       {28, 29},     {34, 35},     {53, 54},     {66, 68},     {71, 73},     {108, 108},
    {138, 139},   {231, 231},   {234, 237},   {255, 256},   {262, 262},   {280, 283},   {361, 361},
    {445, 458},   {460, 465},   {479, 479},   {494, 494},   {564, 564},   {572, 575},   {577, 577},
    {593, 593},   {621, 622},   {626, 626},   {636, 637},   {641, 643},   {645, 646},   {688, 691},
    {694, 694},   {729, 729},   {1015, 1015}, {2001, 2001}, {2012, 2012}, {2026, 2026}, {2041, 2043},
    {2050, 2053}, {2275, 2275}, {2287, 2287}, {2322, 2322}, {2341, 2341}, {2345, 2345}, {2347, 2348},
    {2383, 2383}, {2421, 2421}, {2425, 2425}, {2451, 2451}, {2482, 2482}, {2515, 2515}, {2537, 2537},
    {2596, 2599}, {2608, 2608}, {2612, 2612}, {3025, 3027}, {3031, 3034}, {5035, 5035}, {5038, 5041},
    {5064, 5064}, {8021, 8021}, {8226, 8231}, {8238, 8240},
};

// Overlaps kTargetSet without either containing the other: id 30 is only here, id 4 only there. A
// change to one set does not carry over to the other.
const IdRange kShiftTargetSet[] = {
    {28, 30},     {34, 35},     {53, 54},     {66, 68},     {71, 73},     {77, 78},     {138, 139},
    {231, 231},   {234, 237},   {255, 255},   {280, 283},   {286, 286},   {289, 289},   {374, 374},
    {402, 402},   {463, 472},   {479, 479},   {1015, 1015}, {2001, 2001}, {2020, 2020}, {2026, 2027},
    {2050, 2053}, {2341, 2341}, {2344, 2348}, {2451, 2451}, {2515, 2515}, {8221, 8221},
};

const IdRange kExclusionSet[] = {
    {11, 21},   {27, 27},   {29, 30},     {32, 33},     {77, 77},     {86, 86},     {340, 340},
    {690, 690}, {731, 731}, {2008, 2008}, {2533, 2534}, {2536, 2536}, {5004, 5004},
};

} // namespace

const char* GetSkillName(int skillId) {
    // Two ids are asked under another skill's name: 5042 as 5028 and 5043 as 5036. GetSkillIdName
    // passes them on unchanged.
    if (skillId == 5042)
        skillId = 5028;
    else if (skillId == 5043)
        skillId = 5036;
    const char* name = nullptr;
    // The format lists arguments before the '>' and results after it: one integer in, one string
    // out. The null test covers a call that succeeds without delivering a name.
    if (!LuaCallFunction(DataMainScript(), "GetSkillName", "d>s", skillId, &name) || !name)
        return kUnknownSkillName;
    return name;
}

const char* GetSkillIdName(int skillId) {
    const char* name = nullptr;
    if (!LuaCallFunction(DataMainScript(), "GetSkillIdName", "d>s", skillId, &name) || !name)
        return "Zero Skill";
    return name;
}

bool IsLevelUseSkill(int skillId) {
    bool result = false;
    // A failed call reads as "no", the same as a script that answers false.
    if (!LuaCallFunction(DataMainScript(), "IsLevelUseSkill", "d>b", skillId, &result))
        return false;
    return result;
}

int GetLevelUseSpAmount(int skillId, int level) {
    int amount = 0;
    if (!LuaCallFunction(DataMainScript(), "GetLevelUseSpAmount", "dd>d", skillId, level, &amount))
        return 0;
    return amount;
}

bool IsSkillInTargetSet(int skillId) { return InRanges(kTargetSet, skillId); }
bool IsSkillInShiftTargetSet(int skillId) { return InRanges(kShiftTargetSet, skillId); }
// Negated, unlike the two queries above: 11 to 21 give false, 22 gives true.
bool IsSkillOutsideExclusionSet(int skillId) { return !InRanges(kExclusionSet, skillId); }
