// Small helpers: the display code of a character id, text clean-ups, date parts, status and map
// property tests, reserved hot keys, motion bases and the offer test between two characters.
#include "actor/GameActor.h"
#include "data/tables/MapPropertyMgr.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameState.h"
#include "world/World.h"

#include <algorithm>
#include <ctime>

// Walks the ten decimal places from the billions down and swaps each digit d for kDigits[d].
// Leading zeros are skipped, and a hyphen goes before the last three digits when something already
// stands in front of them. Id 1234 gives "8-670", id 305 gives "731", and id 0 gives an empty
// text.
std::string CGameStateHelpers::FormatIdCode(uint32_t id) {
    static constexpr char kDigits[] = {'3', '8', '6', '7', '0', '1', '2', '4', '9', '5'};
    std::string text;
    uint32_t place = 1000000000u;
    for (int position = 9; position >= 0; --position, place /= 10) {
        if (position == 2 && !text.empty())
            text += '-';
        const uint32_t d = (id / place) % 10;
        if (d == 0 && text.empty())
            continue;
        text += kDigits[d];
    }
    return text;
}

// Changes the text while testing it: each comma met is cut out and a space is added at the end, so
// the length stays the same. "1,234" becomes "1234 " and passes. Spaces and an empty text pass
// too. On false, the commas met so far have already been moved.
bool CGameStateHelpers::IsDigitText(std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',') {
            text.erase(i, 1);
            text.push_back(' ');
        }
        const char c = text[i];
        if (!(c >= '0' && c <= '9') && c != ' ')
            return false;
    }
    return true;
}

std::string& CGameStateHelpers::UnderscoreToSpace(const std::string& source, std::string& target) {
    if (&source != &target)
        target = source;
    const unsigned cp = plat::codepage::Current();
    const char* b = target.data();
    const char* e = b + target.size();
    // Steps by whole characters of the current code page, so a trailing byte that happens to equal
    // '_' is not overwritten. One byte replaces one byte, which keeps b and e valid.
    for (const char* p = b; p < e; p = plat::codepage::CharNext(cp, p, e))
        if (*p == '_')
            target[static_cast<size_t>(p - b)] = ' ';
    return target;
}

void CGameStateHelpers::GetDateParts(int64_t time, uint16_t& year, uint16_t& month, uint16_t& day) {
    // Times before the epoch are raised to 0, so a negative value yields the epoch's date in local
    // time.
    const plat::DateTime d = plat::LocalTimeOf(static_cast<std::time_t>(std::max<int64_t>(time, 0)));
    year = d.year;
    month = d.month;
    day = d.day;
}

// The ids counted here are those of kHiddenIds in HotKeys.cpp; a change to one list needs the same
// change in the other.
int CGameStateOptions::CountReservedHotKeys(int mode, int count) {
    if (mode != 1)
        return 0;
    int reserved = 0;
    // Each reserved id found also raises count, since it takes a place the caller's count does not
    // include. With count 34 the scan meets 130, 133, 134 and 136, the limit grows to 38, and the
    // answer is 4. A count of 30 or less gives 0.
    for (int id = 130; id - 100 < count; ++id)
        switch (id) {
        case 130:
        case 133:
        case 134:
        case 136:
        case 143:
        case 145:
            ++reserved;
            ++count;
            break;
        default:
            break;
        }
    return reserved;
}

void CGameStateShortcuts::ResetShortcutTexts() {
    for (int i = 0; i < 9; ++i)
        m_shortcutTexts[size_t(i)] = "nothing";
}

// The first pair with the id wins. The -1 for an unknown id looks the same as a stored -1.
int CGameStateHelpers::GetActorValue(int actorId) const {
    for (const auto& [id, value] : m_actorValues)
        if (id == actorId)
            return value;
    return -1;
}

bool CGameStatePlayer::HasStatus29() const { return HasStatus(29); }

int CGameStateMap::GetMapProperty8() const {
    const CMapPropertyMgr* props = CMapPropertyMgr::GetInstance();
    return props ? props->GetProperty(m_mapType, 8) : 0;
}
int CGameStateMap::GetMapProperty7() const {
    const CMapPropertyMgr* props = CMapPropertyMgr::GetInstance();
    return props ? props->GetProperty(m_mapType, 7) : 0;
}

// Picks the setting for the no-skill or the skill case and reduces it to 0 or 1.
void CGameStateOptions::UpdateDerivedFlag(int on) {
    m_isMonsterSnapActive = (on == 0 ? m_monsterSnapOn_NoSkill : m_monsterSnapOn_Skill) != 0 ? 1 : 0;
}

// Mode 0 looks at the job alone, mode 1 at the job with either the flag or the weapon kind, and
// other modes give 6.0. Job 12 with weapon kind 27 gives 3.0 in mode 1 but 6.0 in mode 0.
float CGameStateJobs::GetMotionBase(int job, int flag, int weaponKind, int mode) {
    if (mode == 0)
        return job == 5 ? 5.85f : job == 6 ? 5.75f : 6.0f;
    if (mode != 1)
        return 6.0f;
    switch (job) {
    case 0:
    case 23:
    case 4045:
    case 4190:
    case 4191:
        return flag == 1 ? 5.85f : 6.0f;
    case 12:
    case 4013:
    case 4035:
    case 4059:
    case 4065:
    case 4101:
        return weaponKind == 16 || (weaponKind >= 25 && weaponKind <= 30) ? 3.0f : 6.0f;
    default:
        return 6.0f;
    }
}

bool CGameStateJobs::IsJobOfPair(int job, bool second) {
    static constexpr int kFirst[] = {19, 4020, 4042, 4068, 4075, 4104};
    static constexpr int kSecond[] = {20, 4021, 4043, 4069, 4076, 4105};
    const auto& jobs = second ? kSecond : kFirst;
    return std::find(std::begin(jobs), std::end(jobs), job) != std::end(jobs);
}

namespace {
/// The current world, null outside the game mode or before its map is loaded.
CWorld* CurrentWorld() {
    CGameMode* mode = CurrentGameMode();
    return mode ? mode->m_world : nullptr;
}
} // namespace

bool CGameStateHelpers::CanOfferToActor(int actorId) const {
    // The world is tested here because the lines below use it and the game mode without a null
    // check; a world implies a mode.
    if (Self().m_baseLevel < 70 || CGameStateJobs::IsBabyJob(Self().GetDisplayJob()) || !Self().m_hasSkill336 || !CurrentWorld())
        return false;
    const CGameActor* actor = CurrentWorld()->FindActor(actorId);
    if (!actor)
        return false;
    // The actor's name is the one the map server told the mode (0x0095, 0x0195).
    const std::string name = CurrentGameMode()->GetActorName(actorId);
    // Membership is decided by name, so an actor whose name is still empty is refused.
    const bool inParty = !name.empty() && std::any_of(Self().m_partyList.begin(), Self().m_partyList.end(),
                                                      [&name](const CPartyMemberInfo& m) { return m.m_strName == name; });
    if (!inParty || actor->m_level > 50)
        return false;
    // The actor's job, not its id, tells a baby or an advanced first job, who cannot be adopted.
    const int job = actor->GetDisplayJob();
    // Both ends of the range are refused: 4001 and 4021 fail, 4000 and 4022 pass.
    return !CGameStateJobs::IsBabyJob(job) && (job < 4001 || job > 4021);
}

void CGameStateChat::AddMarkedId(int id) {
    if (std::find(m_markedIds.begin(), m_markedIds.end(), id) == m_markedIds.end())
        m_markedIds.push_back(id);
}

// Returns -1 when there is no world or no such actor, which differs from 0 for an actor without
// entries. The actor's m_gid is left in m_chatBanActorValue after the call; on -1 that field keeps
// its earlier value.
int CGameStateChat::CountChatBanEntries(int actorId) {
    const CGameActor* actor = CurrentWorld() ? CurrentWorld()->FindActor(actorId) : nullptr;
    if (!actor)
        return -1;
    m_chatBanActorValue = actor->m_gid;
    return static_cast<int>(
        std::count_if(m_prohibitionLog.begin(), m_prohibitionLog.end(), [this](const auto& e) {
            return e.ownName == Self().m_charName && e.targetId2 == m_chatBanActorValue;
        }));
}

CGameActor* CGameStateHelpers::FindActor(int id) const {
    CWorld* world = CurrentWorld();
    return world ? world->FindActor(id) : nullptr;
}

bool CGameStateMap::IsBattleMap() const {
    CWorld* world = CurrentWorld();
    return world && world->m_isBattleMap;
}
