// Hit sounds: a player's body by job, a weapon by its class (names from the scripts), fists, elements
// and plain hits from small random sets; and the class of a pair of weapons held in both hands.
#include "state/GameState.h"

#include "data/tables/ItemTables.h"
#include "platform/time/Random.h"
#include "state/tables/GameTableRows.h"
#include "state/tables/ScriptAsk.h"

using namespace gametables;

namespace {

constexpr int kBodySoundCount = 28051;
constexpr int kWeaponClassCount = 105;
const char* const kClothes = "player_clothes.wav";
const char* const kMace = "_hit_mace.wav";

// Numbers run from 1 to variants: Pick("_hit_fist", 4) gives "_hit_fist1.wav" to "_hit_fist4.wav".
std::string Pick(const char* stem, int variants) {
    return std::string(stem) + std::to_string(1 + plat::Random() % variants) + ".wav";
}

std::string NormalHit() { return Pick("_enemy_hit_normal", 4); }

enum Group { None, S, D, A };

// The id ranges are parsed once, on the first call. An id in none of them, 0 included, gives None.
Group WeaponGroup(int itemId) {
    static const IdSet s("1100-1149, 13400-13499"), d("1200-1249, 13000-13099, 28700-28899"), a("1300-1349");
    return s.Has(itemId) ? S : d.Has(itemId) ? D : a.Has(itemId) ? A : None;
}

bool IsNonPlayerId(int job) {
    static const IdSet others("31-999, 1001-3998, 20021-31999");
    return job < 0 || others.Has(job);
}

} // namespace

void CGameStateSprites::InitHitSoundTable() {
    // All entries start as clothes and the rows then overwrite their ranges, so a job without a
    // row keeps the default.
    m_bodyHitSounds.assign(kBodySoundCount, kClothes);
    for (const IdRow& row : kBodyHitSoundRowsSpan())
        ForEachIdRange(row.ids, [&](int lo, int hi) {
            for (int i = lo; i <= hi && i < kBodySoundCount; ++i)
                m_bodyHitSounds[static_cast<size_t>(i)] = row.value;
        });
}

void CGameStateSprites::InitWeaponHitSounds() {
    // A class for which the script gives no name, or an empty one, keeps the mace sound. The
    // script has to be loaded before this runs.
    m_weaponHitSounds.assign(kWeaponClassCount, kMace);
    for (int n = 0; n < kWeaponClassCount; ++n)
        if (auto name = AskText(Self().m_luaScript.get(), "ReqWeaponHitWaveName", "d>s", n); name && !name->empty())
            m_weaponHitSounds[static_cast<size_t>(n)] = std::move(*name);
}

std::string CGameStateSprites::GetBodyHitSound(int job) {
    if (IsNonPlayerId(job))
        return GetWeaponHitSound(-1);
    // The table is indexed by sprite index, not by job id, so the job is converted first.
    const int i = CGameStateJobs::GetSpriteIndex(job);
    if (i >= 0 && static_cast<size_t>(i) < m_bodyHitSounds.size())
        return m_bodyHitSounds[static_cast<size_t>(i)];
    return kClothes;
}

std::string CGameStateSprites::GetWeaponHitSound(int weapon) {
    const int c = Self().GetRealWeaponId(weapon);
    if (c == -1)
        return NormalHit();
    // Class 0 sounds like a fist, except for display jobs 4046 and 4225, which go on to entry 0 of
    // the weapon table.
    if (c == 0 && Self().GetDisplayJob() != 4046 && Self().GetDisplayJob() != 4225)
        return Pick("_hit_fist", 4);
    if (c >= 0 && static_cast<size_t>(c) < m_weaponHitSounds.size())
        return m_weaponHitSounds[static_cast<size_t>(c)];
    return kMace;
}

std::string CGameStateSprites::GetEnemyHitSound(int element) {
    if (element == 3)
        return Pick("_enemy_hit_fire", 2);
    if (element == 4)
        return Pick("_enemy_hit_wind", 2);
    return NormalHit();
}

std::string CGameStateSprites::GetWeaponName(int itemId) {
    return AskText(Self().m_luaScript.get(), "ReqWeaponNameByClassNum", "d>s", FindItemDesc(itemId).classNum)
        .value_or(std::string());
}

// Combines the groups of both weapons into one class: 1101 with 1201 gives 28, in either order. A
// first weapon outside the three groups gives 0.
int CGameStateSprites::GetWeaponPairClass(int a, int b) {
    // A weapon held only in the second hand is moved to the first, so 0 with 1201 gives 1, as 1201
    // with 0 does.
    if (a == 0) {
        if (b == 0)
            return 0;
        a = b;
        b = 0;
    }
    const Group ga = WeaponGroup(a), gb = WeaponGroup(b);
    switch (ga) {
    case S:
        return gb == S ? 26 : gb == D ? 28 : gb == A ? 30 : 2;
    case D:
        return gb == S ? 28 : gb == D ? 25 : gb == A ? 29 : 1;
    case A:
        return gb == A ? 27 : 6;
    default:
        return 0;
    }
}
