// What the dead player may do besides returning to the save point.
#include "data/tables/ItemRecord.h"
#include "mode/game/GameMode.h"
#include "state/GameState.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr int kResurrectionItems[] = {7621, 6833, 6316, 6293, 25310};
} // namespace

bool CGameMode::CanResurrectInPlace() const {
    return std::any_of(std::begin(kResurrectionItems), std::end(kResurrectionItems), [](int id) {
        CItemRecord item;
        g_gameState.FindInventoryItemById(item, id, false);
        return item.m_index != 0;
    });
}
