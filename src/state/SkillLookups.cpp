// The effect and motion that begin a skill's cast and use, the location radius of a job, the refresh
// after a job change and after a language switch, and the pet's talk interval.
#include "state/GameState.h"

#include "app/SoundMgr.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "data/tables/TextTable.h"
#include "data/tables/WordFilter.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/ItemListOps.h"
#include "state/tables/GameTableRows.h"
#include "state/tables/ScriptAsk.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/hud/UIBasicInfoWnd.h"

#include <set>

using namespace gametables;

namespace {

constexpr int kTalkIntervalMs = 5000;

const SkillMotionRow* FindRow(const RowIndex<SkillMotionRow>& index, int skillId) {
    return index.Find(skillId);
}

/// Steps 1 to 3 of both lookups; true when the scripts' effect ended the lookup.
bool Lookup(const CGameStateSkills& skills, const RowIndex<SkillMotionRow>& rows, int skillId, int& effectId,
            int& motion, int defaultMotion) {
    // Effect 16 and the caller's default motion (8 for a cast, 7 for a use) stand when neither the
    // script nor the table knows the skill.
    effectId = 16;
    motion = defaultMotion;
    // The script gets the address of motion, and the default is already in it, so a script that
    // does not set a motion leaves the default. An answer of -1 means it names no effect and the
    // table row is tried.
    if (const int e = skills.GetSkillBeginEffectFromLua(skillId, &motion); e != -1) {
        effectId = e;
        return true;
    }
    if (const SkillMotionRow* row = FindRow(rows, skillId)) {
        effectId = row->effect;
        // A row marked kMotionUnchanged replaces the effect only and keeps the motion found so
        // far.
        if (row->motion != kMotionUnchanged)
            motion = row->motion;
    }
    return false;
}

void PlaySkillWave(const std::string& name) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->PlayWave(name.c_str(), 0, 0, 0, 250, 40, 1.0f);
}

} // namespace

// Fills effectId and motion from the script, else from the cast table, then adjusts the effect by
// job and element. When the script names an effect the method returns at once, so neither the
// adjustments nor the song waves below are applied.
void CGameStateSkills::GetSkillCastEffect(int skillId, int& effectId, int& motion, int element, int casterJob) {
    // The index over the cast rows is built on the first call and kept for later ones.
    // GetSkillBeginEffect keeps its own index over the use rows.
    static const RowIndex<SkillMotionRow> rows(kSkillCastRowsSpan());
    if (Lookup(*this, rows, skillId, effectId, motion, 8))
        return;
    // The caster's job decides for this skill whatever the row said: job 4015 gives 328, job 4016
    // gives 510.
    if (skillId == 271)
        effectId = casterJob < 4016 ? 328 : 510;
    static constexpr int kElementEffects[] = {54, 56, 55, 57, 59, 58};
    // Effect 12 stands for a choice by element, and the array is indexed by element minus one:
    // element 2 gives 56, element 3 gives 55. Elements outside 1 to 6 keep effect 12.
    if (effectId == 12 && element >= 1 && element <= 6)
        effectId = kElementEffects[element - 1];
    struct Song {
        int skill;
        const char* wave;
    };
    static constexpr Song kSongs[] = {{2352, "effect\\달빛세레나데.wav"},
                                      {2419, "effect\\나락의노래.wav"},
                                      {2431, "effect\\레라드의이슬.wav"}};
    // Besides answering, the method plays a wave for these three skills, so each call that gets
    // here with one of them starts the sound again.
    for (const Song& song : kSongs)
        if (song.skill == skillId)
            PlaySkillWave(plat::codepage::K(song.wave));
}

void CGameStateSkills::GetSkillBeginEffect(int skillId, int& effectId, int& motion) {
    static const RowIndex<SkillMotionRow> rows(kSkillUseRowsSpan());
    Lookup(*this, rows, skillId, effectId, motion, 7);
}

// The script's whole number n becomes a radius of 2n + 1, so an answer of 2 gives 5.0. Without an
// answer the job's shadow factor is used, and 1.0 for a job that has none.
float CGameStateJobs::GetNpcLocationRadius(int job, bool riding) {
    // The riding job replaces the plain one before both the script call and the table lookup.
    if (riding)
        job = GetRidingJob(job);
    const int answer = AskInt(Self().m_luaScript.get(), "GetNpcLocationRadius", 0, job);
    // Zero is also the fallback handed to AskInt, so a script that answers 0 is treated like one
    // that gives no answer.
    if (answer != 0)
        return static_cast<float>(2 * static_cast<double>(answer) + 1);
    auto it = m_shadowFactorTable.find(job);
    return it == m_shadowFactorTable.end() ? 1.0f : it->second;
}

void CGameStateJobs::OnJobChanged() {
    // The new job's trees; the skill tree window adds the tabs of the lists that grew.
    Self().InitSkillTreeView();
    // Sent after the trees are rebuilt, so that a window reading the tabs on this message finds
    // the new job's lists.
    state::SendToWindow(kWndNewSkillList, 60);
    // The level limits the head-up display measures against follow the job.
    if (auto* info = dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.GetWindow(kWndBasicInfo)))
        info->SetLayout(info->m_h);
}

// Repeats steps 6 to 10 of the start-up chain in the same order. The Lua scripts are not run again
// here.
void CGameStateData::ReloadTextTables() {
    LoadMsgStringTable();
    g_wordFilter.Load("manner.txt");
    LoadXmlTables();
    Self().LoadMapNameTable();
    LoadItemTables();
}

// The position in the array is the situation number, so 4 gives "hp50". Other numbers give null,
// which the caller has to expect.
const char* CGameStateCompanions::GetMonsterTalkSituationName(int situation) {
    static constexpr const char* kNames[] = {"attack", "castskill", "useskill", "skillattacked",
                                             "hp50",   "hp25",      "dead"};
    return situation >= 0 && situation < 7 ? kNames[situation] : nullptr;
}

// A true answer also restarts the interval, so ask only when the pet will really talk.
bool CGameStateCompanions::CheckTalkInterval() {
    const uint32_t now = plat::TimeMs();
    // The subtraction is unsigned so that it survives the wrap of the millisecond counter: from
    // 0xFFFFFF00 to 0x00001388 it gives 5256, which is past the 5000 limit.
    if (static_cast<int32_t>(now - static_cast<uint32_t>(m_lastTalkTime)) < kTalkIntervalMs)
        return false;
    m_lastTalkTime = static_cast<int>(now);
    return true;
}

// ---------------------------------------------------------------- small list accessors

void CGameStateItems::GetNpcShopItemAt(CItemRecord& out, int n) const { state::CopyAt(m_npcShopList, n, out); }

// Compares each line of the sell list with the inventory item of the same index. An empty list is
// valid.
bool CGameStateItems::IsSellListValid() const {
    for (const CItemRecord& sell : m_sellList) {
        CItemRecord owned;
        FindInventoryItemByIndex(owned, sell.m_index);
        // An index that differs means the item was not found. A held count of zero is refused even
        // if the line asks for zero.
        if (owned.m_index != sell.m_index || owned.m_count < sell.m_count || owned.m_count == 0)
            return false;
    }
    return true;
}

// Index 0 marks an empty slot, so it is refused first; otherwise it could match a slot that holds
// nothing.
bool CGameStateEquip::IsEquippedIndex(int index) const {
    if (index == 0)
        return false;
    // Ammunition is matched by index alone, while the slots below also require a count of exactly
    // 1.
    if (index == m_ammoIndex)
        return true;
    for (const CItemRecord& r : m_equipSlots)
        if (r.m_index == index && r.m_count == 1)
            return true;
    return false;
}

namespace {
// An item that fills several slots repeats its index in each, and the set counts it once: slots
// with 5, 5, 9 and 0 give 2.
int CountIndexes(const ItemSlots& slots) {
    std::set<int> indexes;
    for (const CItemRecord& r : slots)
        if (r.m_index != 0)
            indexes.insert(r.m_index);
    return static_cast<int>(indexes.size());
}
} // namespace

int CGameStateEquip::CountEquippedItems() const { return CountIndexes(m_equipSlots); }

void CGameStateShops::GetAttachmentAt(CItemRecord& out, int slot) const {
    state::CopySlot(m_attachments, slot, out);
}

namespace {
// A position outside the list gives a blank record with id -1, which lets the caller tell a miss
// from a real skill.
void SkillAt(const std::list<CSkillInfo>& list, int n, CSkillInfo& out) {
    out = CSkillInfo();
    out.m_nId = -1;
    if (n < 0 || static_cast<size_t>(n) >= list.size())
        return;
    out = *std::next(list.begin(), n);
}
} // namespace

void CGameStateSkills::GetPlayerSkillAt(CSkillInfo& out, int n) const { SkillAt(m_skillList, n, out); }

// The pointer leads into the tab itself, so changes through it are kept. It dies when RemoveSkill
// moves the entry or InitSkillTreeView clears the tabs.
CSkillInfo* CGameStateSkills::FindSkillTreeSkill(int skillId) {
    for (auto& tab : m_skillTreeTabs)
        for (CSkillInfo& s : tab)
            if (s.m_nId == skillId)
                return &s;
    return nullptr;
}

// The text belongs to m_shortcutTexts and must not be kept across a change of that table. Outside
// the table the answer is null, not an empty string.
const char* CGameStateShortcuts::GetShortcutText(int i) const {
    return i >= 0 && static_cast<size_t>(i) < m_shortcutTexts.size()
               ? m_shortcutTexts[static_cast<size_t>(i)].c_str()
               : nullptr;
}

int CGameStateShortcuts::GetShortcutTextId(int i) const {
    return i >= 0 && static_cast<size_t>(i) < m_shortcutTextIds.size()
               ? m_shortcutTextIds[static_cast<size_t>(i)]
               : 0;
}
