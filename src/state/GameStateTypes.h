#pragma once
/// The element types the parts of the game-state record share, and the item list types.
#include "data/tables/ItemRecord.h"
#include "state/StateTypes.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CGameState;
class CActRes;
class CGameActor;
class CRes;
class CLuaScript;
class CMotion;
class CXmlNode;

using ItemList = std::list<CItemRecord>;
using ItemSlots = std::array<CItemRecord, 10>;

/// One item found by the vending-store search, with the shop that offers it.
struct CStoreSearchResult {
    uint32_t m_storeId = 0;
    uint32_t m_accountId = 0;
    char m_shopName[80] = {};
    uint32_t m_price = 0;
    uint32_t m_count = 0;
    CItemRecord m_item;
};
