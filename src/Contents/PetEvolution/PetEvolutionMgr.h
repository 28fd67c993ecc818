#pragma once
/// Pet tables keyed by the pet's egg item id: the evolution recipes (the pets a pet can evolve
/// into and what each evolution takes) and the pets that may be fed automatically.
/// "system\PetEvolutionCln_true.lub" fills them once at start-up.
#include "Contents/LuaFedMgr.h"

#include <map>
#include <utility>
#include <vector>

struct CEvolutionMaterial {
    int itemId = 0; ///< unique within one recipe
    int count = 0;  ///< greater than 0
    bool operator==(const CEvolutionMaterial&) const = default;
};

struct CEvolutionRecipe {
    int targetEggId = 0; ///< unique within one pet's list
    std::vector<CEvolutionMaterial> materials;
};

class CPetEvolutionMgr;
extern CPetEvolutionMgr* g_petEvolutionMgr;

class CPetEvolutionMgr : public CLuaFedMgr<CPetEvolutionMgr, g_petEvolutionMgr> {
  public:
    virtual ~CPetEvolutionMgr() = default;

    /// Adds one material to the recipe egg -> target, making the recipe when it is new.
    InsertReply AddRecipeMaterial(int eggId, int targetEggId, int itemId, int count);
    /// Always succeeds; a pet listed already is reported and stays listed once.
    InsertReply AddAutoFeedingPet(int eggId);

    /// (found, the targets in data-file order).
    std::pair<bool, std::vector<int>> GetEvolutionTargets(int eggId) const;
    /// (found, a copy of the recipe's materials in order).
    std::pair<bool, std::vector<CEvolutionMaterial>> GetEvolutionMaterials(int eggId, int targetEggId) const;
    bool IsAutoFeedingPet(int eggId) const;

    bool valid = false;
    std::map<int, std::vector<CEvolutionRecipe>> recipes;
    std::vector<int> autoFeedingPets;

  private:
    friend class CLuaFedMgr<CPetEvolutionMgr, g_petEvolutionMgr>;
    CPetEvolutionMgr() { valid = true; }
    static bool Load();
};
