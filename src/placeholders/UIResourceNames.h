#pragma once
/// Stand-in for the game state's name tables of the character file-name builder until the game
/// state loads them: the sex texts, the Doram job range and the job's number as every other name.
#include "state/GameState.h"
#include "platform/text/Codepage.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "res/UIResourceMgr.h"

#include <string>

namespace stand_in {
inline void InstallUIResourceNames() {
    CUIResourceNames& n = CUIResourceMgr::Names();
    n.sexName = [](int sex) { return plat::codepage::K(sex == 0 ? "여" : "남"); };
    n.isDoramJob = [](int job) { return job >= 4217 && job <= 4221; };
    auto number = [](int v) { return std::to_string(v); };
    n.jobSprName = number;
    n.paletteJob = [](int job) { return job; };
    n.paletteJobName = number;
    n.imfJobName = number;
    n.weaponJobName = number;
    n.hairName = [](int style, int) { return std::to_string(style); };
    n.doramHairName = [](int style, int) { return std::to_string(style); };
    n.accessoryName = [](int) { return std::string(); };
    n.shieldName = [](int) { return std::string(); };
    n.weaponTypeName = [](int type) { return type ? "_" + std::to_string(type) : std::string(); };
    n.weaponName = [](int) { return std::string(); };
    n.itemClass = [](int) { return 0; };
    n.canShowShield = [](int, int) { return false; };
    n.ridingJob = [](int job) { return job; };
    n.robeSprName = [](int, std::string&) { return false; };
    n.isExist = nullptr;
    // The "SPRITEMODE" option: 0 halves both sides, 1 the height only, 2 (default) neither.
    CSprRes::GetOptions().halfWidth = [] { return g_gameState.GetOptionValue("SPRITEMODE", 2) == 0; };
    CSprRes::GetOptions().halfHeight = [] { return g_gameState.GetOptionValue("SPRITEMODE", 2) <= 1; };
}
} // namespace stand_in
using stand_in::InstallUIResourceNames;
