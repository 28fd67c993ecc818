/*
 * Fills and queries two tables keyed by a pet's egg item id: evolution recipes and pets fed
 * automatically. Load runs the data file, whose rows call the two Lua functions here; these check
 * argument types, then the values, and pass good rows to the manager through g_petEvolutionMgr.
 * CreateInstance sets that pointer before it calls Load, and the order matters: a row that finds
 * it null is answered as good but stored nowhere. The query methods search the filled tables and
 * hand out copies.
 */
#include "Contents/PetEvolution/PetEvolutionMgr.h"

#include "base/SafeFormat.h"
#include "state/GameStateCompanions.h"

#include <algorithm>

CPetEvolutionMgr* g_petEvolutionMgr = nullptr;

namespace {

using luaargs::ToInt;
using luafed::Arg;
using luafed::At;

int LuaInsertEvolutionRecipeLGU(lua_State* L) {
    static constexpr Arg args[] = {{'n', "argment 1st is must number"},
                                   {'n', "argment 2nd is must number"},
                                   {'n', "argment 3th is must number"},
                                   {'n', "argment 4th is must number"}};
    if (const char* bad = luafed::CheckArgs(L, args))
        return luaargs::Fail(L, bad);
    // The 4 must match the size of args: positions count back from the last value, so another
    // number would read other values than CheckArgs tested.
    const int egg = ToInt(L, At(L, 4, 1));
    const int target = ToInt(L, At(L, 4, 2));
    const int item = ToInt(L, At(L, 4, 3));
    const int count = ToInt(L, At(L, 4, 4));
    if (!CGameStateCompanions::IsPetEggItem(egg))
        return luaargs::Fail(L, SafeFormat("PetEgg Item %d not found or not petegg", egg));
    if (!CGameStateCompanions::IsPetEggItem(target))
        return luaargs::Fail(L, SafeFormat("Revolutuion PetEgg Item %d not found or not petegg", target));
    // AddRecipeMaterial does not test the count itself, so this check is what keeps stored counts
    // above zero.
    if (count <= 0)
        return luaargs::Fail(L, SafeFormat("Material Item Cnt %d Error", count));
    if (!g_petEvolutionMgr)
        return luaargs::Good(L);
    const InsertReply r = g_petEvolutionMgr->AddRecipeMaterial(egg, target, item, count);
    return r.first ? luaargs::Good(L) : luaargs::Fail(L, SafeFormat("InsertRecipe : %s", r.second.c_str()));
}

int LuaInsertPetAutoFeeding(lua_State* L) {
    static constexpr Arg args[] = {{'n', "argment 1st is must number"}};
    if (const char* bad = luafed::CheckArgs(L, args))
        return luaargs::Fail(L, bad);
    const int egg = ToInt(L, At(L, 1, 1));
    if (!CGameStateCompanions::IsPetEggItem(egg))
        return luaargs::Fail(L, SafeFormat("PetEgg Item %d not found or not petegg", egg));
    // The reply is dropped because it is true in both cases: a pet listed twice is still answered
    // as good.
    if (g_petEvolutionMgr)
        g_petEvolutionMgr->AddAutoFeedingPet(egg);
    return luaargs::Good(L);
}

} // namespace

bool CPetEvolutionMgr::Load() {
    return luafed::Load("system\\PetEvolutionCln_true.lub", "CPetEvolutionMgr",
                        {{"InsertEvolutionRecipeLGU", LuaInsertEvolutionRecipeLGU},
                         {"InsertPetAutoFeeding", LuaInsertPetAutoFeeding}},
                        luafed::kFormattedTextMax);
}

InsertReply CPetEvolutionMgr::AddRecipeMaterial(int eggId, int targetEggId, int itemId, int count) {
    // Makes an empty list for a new egg, which the push_back below fills at once. Rows (10, 20,
    // 501, 3), (10, 20, 502, 1) and (10, 30, 501, 2) give egg 10 two recipes: target 20 with two
    // materials, target 30 with one. A second row for 501 under target 20 is refused and the count
    // 3 stays.
    std::vector<CEvolutionRecipe>& list = recipes[eggId];
    auto recipe = std::find_if(list.begin(), list.end(),
                               [&](const CEvolutionRecipe& r) { return r.targetEggId == targetEggId; });
    if (recipe == list.end()) {
        list.push_back({targetEggId, {{itemId, count}}});
        return {true, "good"};
    }
    auto& materials = recipe->materials;
    if (std::any_of(materials.begin(), materials.end(),
                    [&](const CEvolutionMaterial& m) { return m.itemId == itemId; }))
        return {false, "duplicate material ITID"};
    materials.push_back({itemId, count});
    return {true, "good"};
}

InsertReply CPetEvolutionMgr::AddAutoFeedingPet(int eggId) {
    if (IsAutoFeedingPet(eggId))
        return {true, "PetEggITID already exist in AutoFeedingPetList"};
    autoFeedingPets.push_back(eggId);
    return {true, "good"};
}

std::pair<bool, std::vector<int>> CPetEvolutionMgr::GetEvolutionTargets(int eggId) const {
    auto it = recipes.find(eggId);
    if (it == recipes.end())
        return {false, {}};
    std::vector<int> targets;
    for (const CEvolutionRecipe& r : it->second)
        targets.push_back(r.targetEggId);
    return {true, targets};
}

std::pair<bool, std::vector<CEvolutionMaterial>>
CPetEvolutionMgr::GetEvolutionMaterials(int eggId, int targetEggId) const {
    auto it = recipes.find(eggId);
    if (it == recipes.end())
        return {false, {}};
    // The first match is the only one, since AddRecipeMaterial keeps targets unique per egg. An
    // unknown egg and an unknown target give the same false answer.
    for (const CEvolutionRecipe& r : it->second)
        if (r.targetEggId == targetEggId)
            return {true, r.materials};
    return {false, {}};
}

bool CPetEvolutionMgr::IsAutoFeedingPet(int eggId) const {
    return std::find(autoFeedingPets.begin(), autoFeedingPets.end(), eggId) != autoFeedingPets.end();
}
