// Option word bits, and the small queries over cash-shop tabs, blocked ids, the NPC shop and exchange
// lists, blink values, the layered action tables, round trips, skill effect ids and level-up records.
#include "3dlib/Renderer.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "state/GameState.h"
#include "state/ItemListOps.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {
/// The option bits the client tests; every named test is one of these.
constexpr int kOptionBits[] = {0,  1,  2,  4,  5,  6,  11, 12, 13, 14, 15, 16,
                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
constexpr bool IsTestedBit(int bit) {
    for (int b : kOptionBits)
        if (b == bit)
            return true;
    return false;
}
} // namespace

bool CGameStateOptionBits::IsOptionBit(uint32_t word, int bit) { return IsTestedBit(bit) && ((word >> bit) & 1u) != 0; }

bool CGameStateOptionBits::IsOptionBitChanged(uint32_t oldWord, uint32_t newWord, int bit) {
    return IsTestedBit(bit) && (((oldWord ^ newWord) >> bit) & 1u) != 0;
}

bool CGameStateShops::AreCashShopTabsEmpty() const {
    return std::all_of(m_cashShopTabs.begin(), m_cashShopTabs.end(),
                       [](const ItemList& t) { return t.empty(); });
}

bool CGameStateChat::IsBlockedId(int charId) const {
    // The characters the player blocked from the character menu, kept beside the whisper block list.
    const std::list<int>& ids = Self().m_whisperBlockIds;
    return std::find(ids.begin(), ids.end(), charId) != ids.end();
}

bool CGameStateShops::IsExchangeFull() const {
    return std::all_of(Self().m_exchangeSlots.begin(), Self().m_exchangeSlots.end(),
                       [](const CItemRecord& r) { return r.m_count != 0; });
}

bool CGameStateItems::IsInNpcShopList(int index) const {
    return state::FindIndex(m_npcShopList, index) != m_npcShopList.end();
}

int CGameStateShops::FindExchangeSlot(int index) const {
    for (size_t i = 0; i < Self().m_exchangeSlots.size(); ++i)
        if (Self().m_exchangeSlots[i].m_count != 0 && Self().m_exchangeSlots[i].m_index == index)
            return static_cast<int>(i);
    return -1;
}

int CGameStateWindows::GetBlinkValue(int key) const {
    auto it = m_blinkTable.find(key);
    if (it == m_blinkTable.end())
        return 0;
    const BlinkEntry& e = it->second;
    const int64_t d = std::llabs(int64_t(e.second) - e.first);
    // No span, or no period to pulse over: a steady value.
    if (d == 0 || e.period < 2)
        return e.second;
    const uint32_t period = static_cast<uint32_t>(e.period);
    const uint32_t elapsed = plat::TimeMs() % period;
    const uint32_t half = static_cast<uint32_t>(period * 0.5);
    const uint32_t t = elapsed <= half ? elapsed : period - elapsed;
    const double value = double(t) / double(half) * double(d) + double(std::min(e.first, e.second));
    return static_cast<int>(std::clamp(value, 0.0, 255.0));
}

// Mode 2 is the world turned upside down: it runs until the status that set it ends, and the
// drawing code flips what it places on the screen while it does.
bool CGameStatePlayer::IsScreenTimerMode2() const { return g_screenEffectValue != 0 && g_screenEffectMode == 2; }

void CGameStateClock::AddPingSample(int ms) {
    m_pingSamples.push_back(ms);
    while (m_pingSamples.size() > 3)
        m_pingSamples.pop_front();
    const int64_t sum = std::accumulate(m_pingSamples.begin(), m_pingSamples.end(), int64_t(0));
    m_averagePing = static_cast<int>(sum / static_cast<int64_t>(m_pingSamples.size()));
}

namespace {
int EffectIdOf(const std::vector<int>& table, int skillId) {
    if (skillId < 0 || skillId > CGameStateSkills::kMaxPlayerSkillId ||
        static_cast<size_t>(skillId) >= table.size())
        return -1;
    return table[size_t(skillId)];
}
} // namespace

int CGameStateSkills::GetSkillAttackEffect(int skillId) const {
    return EffectIdOf(Self().m_vecSkillEffectId, skillId);
}
int CGameStateSkills::GetSkillHitEffect(int skillId) const {
    return EffectIdOf(Self().m_vecSkillEffectId2, skillId);
}

void CGameStateSkills::ApplySkillLevelUpRecord(int rowLevel, int rowSkillId, int entrySkillId,
                                         int& entryShownLevel) {
    auto it = m_skillLevelUps.find(entrySkillId);
    if (it == m_skillLevelUps.end())
        return;
    entryShownLevel = it->second.oldLevel;
    if (rowLevel == it->second.newLevel)
        m_skillLevelUpDone.push_back(rowSkillId);
}

void CGameStateSkills::TakeSkillOldLevel(int& outLevel, int shownSkillId, int skillId) {
    auto it = m_skillLevelUps.find(skillId);
    if (it == m_skillLevelUps.end())
        return;
    if (skillId != shownSkillId) {
        outLevel = it->second.oldLevel;
        return;
    }
    auto pending = m_skillLevelUpPending.find(skillId);
    if (pending != m_skillLevelUpPending.end() && pending->second) {
        outLevel = it->second.oldLevel;
        pending->second = 0;
    }
}
