// The skill lists of the player, the guild, the homunculus and the mercenary kept in step with the
// server, the skill-tree tabs, the chosen use levels, the two per-skill effect tables and the packet
// image of a skill list for the replay.
#include "state/GameState.h"

#include "state/ItemListOps.h"
#include "state/tables/ScriptAsk.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

using state::SendToWindow;

namespace {

// The pointer leads into the list node. Appending other skills leaves it valid; erasing this one
// does not.
CSkillInfo* FindSkill(std::list<CSkillInfo>& list, int id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const CSkillInfo& s) { return s.m_nId == id; });
    return it == list.end() ? nullptr : &*it;
}

// An unknown id overwrites out with a default record, so nothing of its former content remains.
void CopySkill(const std::list<CSkillInfo>& list, int id, CSkillInfo& out) {
    auto it = std::find_if(list.begin(), list.end(), [id](const CSkillInfo& s) { return s.m_nId == id; });
    out = it == list.end() ? CSkillInfo() : *it;
}

void NthSkill(const std::list<CSkillInfo>& list, int n, CSkillInfo& out) {
    if (n < 0 || static_cast<size_t>(n) >= list.size()) {
        out = CSkillInfo();
        return;
    }
    out = *std::next(list.begin(), n);
}

/// The fields an update of a listed skill overwrites.
void Overwrite(CSkillInfo& to, const CSkillInfo& from, bool typeBits) {
    // The id, the name, m_bValid and m_values of the listed entry are left as they were.
    to.m_nLevel = from.m_nLevel;
    to.m_nSpCost = from.m_nSpCost;
    to.m_nRange = from.m_nRange;
    to.m_bUpgradable = from.m_bUpgradable;
    if (typeBits)
        to.m_nType = from.m_nType;
}

/// Inserts or updates by id; true when it appended.
bool Upsert(std::list<CSkillInfo>& list, const CSkillInfo& skill, bool typeBits) {
    // The id is the key. New skills go to the end and updated ones keep their place, so positions
    // used by NthSkill do not shift on an update.
    if (CSkillInfo* s = FindSkill(list, skill.m_nId)) {
        Overwrite(*s, skill, typeBits);
        return false;
    }
    list.push_back(skill);
    return true;
}

/// Reads a table entry by id within [first, first + size); 0 outside it.
int Entry(const std::vector<int>& table, int id, int first) {
    // The tables start at the first id of their range: id 8003 with first 8000 reads index 3.
    const int i = id - first;
    return i >= 0 && static_cast<size_t>(i) < table.size() ? table[size_t(i)] : 0;
}

void SetEntry(std::vector<int>& table, int id, int first, int level) {
    const int i = id - first;
    // An id outside the table is dropped silently, and the table never grows here.
    if (i >= 0 && static_cast<size_t>(i) < table.size())
        table[size_t(i)] = level;
}

// Groups the skills that share one effect; FillEffects turns the rows into a table indexed by
// skill id.
struct EffectRow {
    int effect;
    std::initializer_list<int> skills;
};

// A skill may stand in both tables with different effects: skill 7 has 16 here and 17 in the
// second one.
const EffectRow kSkillEffectRows[] = {
    {16, {7, 50, 51, 52, 53}},
    {15, {13}},
    {96, {80}},
    {62, {81}},
    {93, {84, 341}},
    {89, {89, 664, 723}},
    {101, {108}},
    {103, {112}},
    {104, {114}},
    {174, {162}},
    {177, {163}},
    {173, {164}},
    {175, {165}},
    {179, {166}},
    {178, {167}},
    {172, {168}},
    {176, {169}},
    {183, {173}},
    {185, {175}},
    {451, {340}},
    {454, {663, 666, 667, 668, 678}},
    {1053, {724}},
};

// The row for id 0 gives it effect 0, whereas an id without a row holds -1.
const EffectRow kSkillEffect2Rows[] = {
    {0, {0}},
    {2, {1016}},
    {3, {59}},
    {10, {42}},
    {17, {7}},
    {23, {16}},
    {28, {15, 88}},
    {49, {80, 81, 83, 186, 534, 654}},
    {51, {89, 184, 537, 720, 723, 2203, 2204, 2447}},
    {52, {85, 187}},
    {60, {93}},
    {73, {62, 115}},
    {75, {75}},
    {76, {74}},
    {81, {56, 58, 397}},
    {84, {66}},
    {85, {78}},
    {87, {76}},
    {88, {67}},
    {94, {84}},
    {115, {129, 381}},
    {122, {136, 272, 2005, 2022}},
    {124, {140}},
    {125, {176}},
    {132, {137}},
    {140, {54}},
    {147, {90, 91, 92, 185}},
    {152, {68, 77, 79, 156, 189, 2038}},
    {170, {153}},
    {181, {159}},
    {182, {192, 736, 2449}},
    {183, {2304}},
    {184, {190}},
    {186, {171}},
    {191, {172}},
    {192, {188}},
    {193, {178}},
    {194, {179}},
    {195, {180}},
    {196, {181}},
    {197, {182}},
    {198, {191}},
    {212, {202}},
    {216, {199, 2210}},
    {217, {200}},
    {452, {341}},
    {1052, {722}},
    {1,
     {3,  4,   5,   6,   8,   9,   10,  11,  13,  17,  22,  23,  24,   25,   26,   27,   28,   29,   30,  31,
      32, 33,  34,  35,  36,  37,  38,  39,  40,  41,  43,  44,  45,   46,   47,   48,   49,   50,   51,  52,
      53, 135, 267, 273, 371, 372, 382, 394, 499, 689, 690, 742, 1001, 1009, 2031, 2033, 2329, 2448, 2518}},
};

// Skill ids in the rows index the table directly, so each must lie between 0 and
// kMaxPlayerSkillId. If a skill were listed twice, the later row would win.
void FillEffects(std::vector<int>& table, const EffectRow* begin, const EffectRow* end) {
    // The extra element makes the highest id a valid index. The assignment also discards earlier
    // content, so filling again gives the same table.
    table.assign(CGameStateSkills::kMaxPlayerSkillId + 1, -1);
    for (const EffectRow* row = begin; row != end; ++row)
        for (int skill : row->skills)
            table[size_t(skill)] = row->effect;
}

} // namespace

// ---- list upkeep

bool CGameStateSkills::AddGuildSkill(const CSkillInfo& skill) { return Upsert(m_guildSkillList, skill, false); }

// The answer tells whether the skill was new. The windows are refreshed after the list has
// changed, and with refresh false the change stays unseen until something else redraws them.
bool CGameStateSkills::AddHomunSkill(const CSkillInfo& skill, bool refresh) {
    const bool added = Upsert(m_homunSkillList, skill, true);
    if (refresh)
        RefreshHomunSkillWindows();
    return added;
}

bool CGameStateSkills::AddMercSkill(const CSkillInfo& skill, bool refresh) {
    const bool added = Upsert(m_mercSkillList, skill, true);
    if (refresh)
        RefreshMercSkillWindows();
    return added;
}

// Brings both copies of a skill up to date, the one in the tree tabs or the other list and the one
// in the player's list. The answer speaks of the player's list only.
bool CGameStateSkills::AddSkill(const CSkillInfo& skill, bool refresh) {
    UpdateSkillTreeEntry(skill, refresh);
    const bool added = Upsert(m_skillList, skill, true);
    if (refresh)
        RefreshSkillWindows();
    return added;
}

// Differs from AddSkill in one point: a skill already in the player's list keeps its type. The
// tree entry still takes the new type, and a skill that has to be appended brings its own.
bool CGameStateSkills::UpdateSkill(const CSkillInfo& skill, bool refresh) {
    UpdateSkillTreeEntry(skill, refresh);
    const bool added = Upsert(m_skillList, skill, false);
    if (refresh)
        RefreshSkillWindows();
    return added;
}

namespace {
/// A per-level skill keeps a chosen use level within its learnt level.
void ClampUseLevel(CGameState& gs, int id, int level) {
    // Level 0 leaves the chosen level alone, and so does a skill the script does not report as
    // used by level.
    if (level == 0 || !gametables::AskBool(gs.m_luaScript.get(), "IsLevelUseSkill", id))
        return;
    // With learnt level 5, a chosen 0 or 7 becomes 5 and a chosen 3 stays.
    const int chosen = gs.GetSkillUseLevel(id);
    if (chosen <= 0 || chosen > level)
        gs.SetSkillUseLevel(id, level);
}
} // namespace

// Updates the first tab entry with this id and stops. A skill that no tab holds goes to the other
// list.
void CGameStateSkills::UpdateSkillTreeEntry(const CSkillInfo& skill, bool refresh) {
    for (auto& tab : m_skillTreeTabs)
        if (CSkillInfo* s = FindSkill(tab, skill.m_nId)) {
            Overwrite(*s, skill, true);
            ClampUseLevel(Self(), skill.m_nId, skill.m_nLevel);
            return;
        }
    // An invalid skill that no tab holds is ignored here, even if the other list already has it.
    if (skill.m_bValid)
        AddOtherSkill(skill, refresh);
}

// True only when a skill was appended; both an update and a refusal answer false.
bool CGameStateSkills::AddOtherSkill(const CSkillInfo& skill, bool /*refresh*/) {
    if (CSkillInfo* s = FindSkill(m_otherSkillList, skill.m_nId)) {
        Overwrite(*s, skill, true);
        ClampUseLevel(Self(), skill.m_nId, skill.m_nLevel);
        return false;
    }
    // Validity matters only for a new entry, as a listed one has been updated above either way.
    if (!skill.m_bValid)
        return false;
    // The copy lets the list entry start with its own first two values while the caller's record
    // keeps what it had.
    CSkillInfo added = skill;
    added.m_values[0] = -1;
    added.m_values[1] = 0;
    m_otherSkillList.push_back(added);
    ClampUseLevel(Self(), skill.m_nId, skill.m_nLevel);
    return true;
}

// An update takes the level, cost and upgradable flag but keeps the listed range and type, unlike
// Overwrite. The chosen use level is not adjusted and no window is told.
bool CGameStateSkills::AddGrantedSkill(const CSkillInfo& skill) {
    if (CSkillInfo* s = FindSkill(m_grantedSkillList, skill.m_nId)) {
        s->m_nLevel = skill.m_nLevel;
        s->m_nSpCost = skill.m_nSpCost;
        s->m_bUpgradable = skill.m_bUpgradable;
        return false;
    }
    m_grantedSkillList.push_back(skill);
    return true;
}

// Has to run before AddSkill or UpdateSkill for the same skill. It compares the new level with the
// one still in the tab, and once those methods have overwritten it no rise can be seen.
void CGameStateSkills::NoteSkillLevelUp(const CSkillInfo& skill) {
    const int level = skill.m_nLevel;
    if (level == 0)
        return;
    for (auto& tab : m_skillTreeTabs)
        if (CSkillInfo* s = FindSkill(tab, skill.m_nId)) {
            if (s->m_nLevel < level) {
                // Stores the old and the new level, for example {3, 4}. RemoveSkill reads the old
                // one back to undo the rise.
                m_skillLevelUps[skill.m_nId] = {s->m_nLevel, level};
                m_skillLevelUpPending[skill.m_nId] = 1;
            }
            // Only the first tab with the skill counts, and a skill that no tab holds leaves no
            // note.
            return;
        }
}

// Drops the notes of the ids listed as done and keeps all others. The done list is emptied last
// because the loop walks it.
void CGameStateSkills::ForgetSkillLevelUps() {
    for (int id : m_skillLevelUpDone) {
        m_skillLevelUps.erase(id);
        m_skillLevelUpPending.erase(id);
    }
    m_skillLevelUpDone.clear();
}

// Sets the first pending flag to 0 but keeps its entry, so the map does not become empty through
// this; ForgetSkillLevelUps is what erases entries.
void CGameStateParty::ResetFirstSkillLevelUp() {
    if (!Self().m_skillLevelUpPending.empty())
        Self().m_skillLevelUpPending.begin()->second = 0;
}

// ---- lookups

void CGameStateSkills::GetSkillInfo(CSkillInfo& out, int skillId) const {
    // The id decides which list is searched. A guild skill is not looked for in the guild list
    // here, and an id its list lacks gives a default record.
    if (IsHomunSkill(skillId))
        GetHomunSkillInfo(out, skillId);
    else if (IsMercSkill(skillId))
        GetMercSkillInfo(out, skillId);
    else
        GetPlayerSkillInfo(out, skillId);
}

void CGameStateSkills::GetPlayerSkillInfo(CSkillInfo& out, int id) const { CopySkill(m_skillList, id, out); }
void CGameStateSkills::GetHomunSkillInfo(CSkillInfo& out, int id) const { CopySkill(m_homunSkillList, id, out); }
void CGameStateSkills::GetMercSkillInfo(CSkillInfo& out, int id) const { CopySkill(m_mercSkillList, id, out); }
void CGameStateSkills::GetGuildSkillAt(CSkillInfo& out, int n) const { NthSkill(m_guildSkillList, n, out); }

// ---- use levels

int CGameStateSkills::GetSkillUseLevel(int id) const {
    // Player ids index their table directly, while the other tables subtract their first id: 10003
    // reads guild entry 3.
    if (id >= 1 && id <= kMaxPlayerSkillId)
        return Entry(Self().m_vecSkillUseLevel, id, 0);
    // Of the remaining ids below 10000 only homunculus skills have a level here. For a mercenary
    // skill use GetMercSkillUseLevel or GetAnySkillUseLevel.
    if (id < 10000)
        return IsHomunSkill(id) ? Entry(Self().m_vecHomunSkillUseLevel, id, 8000) : 0;
    // Only the twenty guild ids have a table entry; ids past them answer 0.
    return id <= 10019 ? Entry(Self().m_vecGuildSkillUseLevel, id, 10000) : 0;
}

int CGameStateSkills::GetHomunSkillUseLevel(int id) const {
    return IsHomunSkill(id) ? Entry(Self().m_vecHomunSkillUseLevel, id, 8000) : 0;
}

int CGameStateSkills::GetMercSkillUseLevel(int id) const {
    return IsMercSkill(id) ? Entry(Self().m_vecMercSkillUseLevel, id, 8200) : 0;
}

// The homunculus and mercenary tests come first because GetSkillUseLevel has no branch for the
// mercenary table.
int CGameStateSkills::GetAnySkillUseLevel(int id) const {
    if (IsHomunSkill(id))
        return GetHomunSkillUseLevel(id);
    if (IsMercSkill(id))
        return GetMercSkillUseLevel(id);
    return GetSkillUseLevel(id);
}

// Writes player and guild levels only. GetSkillUseLevel can read a homunculus level, but setting
// one takes SetHomunSkillUseLevel; other ids are ignored.
void CGameStateSkills::SetSkillUseLevel(int id, int level) {
    if (id >= 1 && id <= kMaxPlayerSkillId)
        SetEntry(Self().m_vecSkillUseLevel, id, 0, level);
    else if (id >= 10000 && id <= 10019)
        SetEntry(Self().m_vecGuildSkillUseLevel, id, 10000, level);
}

void CGameStateSkills::SetHomunSkillUseLevel(int id, int level) {
    if (IsHomunSkill(id))
        SetEntry(Self().m_vecHomunSkillUseLevel, id, 8000, level);
}

// The mercenary table begins at id 8200, so 8201 sets entry 1.
void CGameStateSkills::SetMercSkillUseLevel(int id, int level) {
    if (IsMercSkill(id))
        SetEntry(Self().m_vecMercSkillUseLevel, id, 8200, level);
}

// ---- removal

void CGameStateSkills::RemoveSkill(int skillId) {
    // A skill found in a tree tab is not deleted: it moves to the end of its tab, and the player's
    // list is left alone. Only a skill that no tab holds is erased from the lists.
    bool moved = false;
    for (auto& tab : m_skillTreeTabs) {
        auto it = std::find_if(tab.begin(), tab.end(),
                               [skillId](const CSkillInfo& s) { return s.m_nId == skillId; });
        if (it == tab.end())
            continue;
        // Copied first, because erasing the node ends the life of the entry behind the iterator.
        CSkillInfo again = *it;
        tab.erase(it);
        // A noted level rise is taken back: with a note of {3, 4} the entry returns at level 3.
        // The note itself stays.
        if (auto up = m_skillLevelUps.find(skillId); up != m_skillLevelUps.end())
            again.m_nLevel = up->second.oldLevel;
        tab.push_back(std::move(again));
        moved = true;
        // The search ends at the first tab, so the entry just appended is not met again.
        break;
    }
    if (!moved)
        RemoveSkillEntry(skillId);
    // The windows are told in either case, even when the skill was in no list.
    for (int id : {kWndNewSkillList, kWndShortCut, kWndQuikSlot})
        SendToWindow(id, 23);
}

// Erases the first match from the player's list and from the other list. Either may lack the
// skill.
void CGameStateSkills::RemoveSkillEntry(int skillId) {
    for (auto* list : {&m_skillList, &m_otherSkillList}) {
        auto it = std::find_if(list->begin(), list->end(),
                               [skillId](const CSkillInfo& s) { return s.m_nId == skillId; });
        if (it != list->end())
            list->erase(it);
    }
}

// ---- tables and views

void CGameStateSkills::InitSkillDefaults() {
    // Both tables are rebuilt whole, so a repeated call does no harm.
    FillEffects(Self().m_vecSkillEffectId, std::begin(kSkillEffectRows), std::end(kSkillEffectRows));
    FillEffects(Self().m_vecSkillEffectId2, std::begin(kSkillEffect2Rows), std::end(kSkillEffect2Rows));
}

void CGameStateSkills::InitSkillTreeView() {
    CLuaScript* lua = Self().m_luaScript.get();
    // -1 is both the fallback and the sign that the script has no answer. The check stands before
    // the clearing, so in that case the present tabs survive.
    const int steps = gametables::AskInt(lua, "GetInheritJob", -1, Self().m_job);
    if (steps == -1)
        return;
    // The tabs and the other list are emptied first, as entries left from the former job would mix
    // with those of the new one.
    for (auto& tab : m_skillTreeTabs)
        tab.clear();
    m_otherSkillList.clear();
    // Goes from the highest inheritance step down to 1, so the script receives the jobs in that
    // order.
    for (int k = steps; k >= 1; --k) {
        const int c = Self().LoadJobInheritTable(k);
        int kind = 0;
        // The kind stays 0 when the job or its next step is 0, or when the job is 4218 or 4220.
        // Otherwise third jobs and 4239 to 4242 give 2 and the rest 1: job 4240 with a next step
        // gives 2.
        if (c != 0 && Self().LoadJobInheritTable(k + 1) != 0 && c != 4218 && c != 4220)
            kind = CGameStateJobs::IsThirdJob(c) || (c >= 4239 && c <= 4242) ? 2 : 1;
        // The function is looked up before the call, so a script without it leaves the tabs empty.
        if (gametables::HasFunction(lua, "InitSkillTreeView"))
            LuaCallFunction(lua, "InitSkillTreeView", "dd", c, kind);
    }
}

// ---- packet image

void CGameStateSkills::BuildSkillListPacket(std::vector<uint8_t>& out, int packetId,
                                      const std::list<CSkillInfo>& list) {
    // An entry is id 2, type 4, level 2, cost 2, range 2, name 24 and upgradable flag 1 bytes, 37
    // together. At most 65531 / 37 = 1771 entries fit.
    constexpr size_t kEntry = 37;
    // The length field is 16 bits: a list longer than it can describe is cut.
    const size_t count = std::min(list.size(), (size_t{0xFFFF} - 4) / kEntry);
    // The zero fill also pads short names, as the copy below writes only the characters present.
    out.assign(4 + kEntry * count, 0);
    // Numbers are written low byte first: 0x10f becomes 0f 01. Anything above 16 bits is cut off.
    const auto put16 = [&](size_t at, int v) {
        out[at] = static_cast<uint8_t>(v);
        out[at + 1] = static_cast<uint8_t>(static_cast<unsigned>(v) >> 8);
    };
    put16(0, packetId);
    // The length counts the four header bytes too, so two skills give 4 + 74 = 78.
    put16(2, static_cast<int>(out.size()));
    size_t at = 4;
    // The buffer's size ends the loop rather than the list's end, which is how a list that was cut
    // stops at the right entry.
    for (auto it = list.begin(); at < out.size(); ++it, at += kEntry) {
        const CSkillInfo& s = *it;
        put16(at, s.m_nId);
        const auto type = static_cast<uint32_t>(s.m_nType);
        for (int b = 0; b < 4; ++b)
            out[at + 2 + size_t(b)] = static_cast<uint8_t>(type >> (8 * b));
        put16(at + 6, s.m_nLevel);
        put16(at + 8, s.m_nSpCost);
        put16(at + 10, s.m_nRange);
        // A missing name leaves its 24 bytes zero.
        if (s.m_pszIdName)
            std::memcpy(&out[at + 12], s.m_pszIdName, strnlen(s.m_pszIdName, 24));
        // The last byte of the name field is kept zero, so a name of 24 characters or more is cut
        // to 23.
        out[at + 12 + 23] = 0;
        out[at + 36] = s.m_bUpgradable ? 1 : 0;
    }
}

// The packet id picks the list. An unknown id gives an empty vector, while a known one with an
// empty list still gives the 4-byte header.
std::vector<uint8_t> CGameStateSkills::BuildSkillListPacket(int packetId) const {
    std::vector<uint8_t> out;
    if (packetId == 0x10f)
        BuildSkillListPacket(out, packetId, m_skillList);
    else if (packetId == 0x235)
        BuildSkillListPacket(out, packetId, m_homunSkillList);
    else if (packetId == 0x29d)
        BuildSkillListPacket(out, packetId, m_mercSkillList);
    return out;
}
