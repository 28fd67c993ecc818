#pragma once
/// Item descriptions: the per-id record every item name and tooltip is built from, and the item
/// data script's records (names, descriptions, slots, class, costume flag, ground effect).
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

/// One item id's description. Texts point into their owner (the item data records or the item
/// text tables' buffers) and are not freed here; the lists are owned.
struct ITEM_DESC {
    const char* identifiedName = nullptr;
    const char* identifiedResName = nullptr;
    std::vector<const char*> identifiedDesc;
    const char* unidentifiedName = nullptr;
    const char* unidentifiedResName = nullptr;
    std::vector<const char*> unidentifiedDesc;
    int32_t equipLocation = 0;
    int32_t slotCount = 0;
    std::vector<int32_t> params;
    int32_t classNum = 0;
};

using ItemDescMap = std::map<int32_t, ITEM_DESC>;

class CItemInfoMgr {
  public:
    /// One item id as the script gave it.
    class lcData {
      public:
        virtual ~lcData() = default;
        std::string unidentifiedName, unidentifiedResName;
        std::list<std::string> unidentifiedDesc; // a list: pointers to its texts stay valid
        std::string identifiedName, identifiedResName;
        std::list<std::string> identifiedDesc;
        int32_t slotCount = 0;
        int32_t classNum = 0;
        int32_t costume = 0;
        int32_t effectId = 0;
    };

    virtual ~CItemInfoMgr() = default;

    static bool CreateInstance();
    static void DestroyInstance();

    /// Runs "System/iteminfo_true.lub"; true when its "main" reported success.
    bool Load();
    /// Copies every record into the table (names replaced, description lines appended).
    void SetItemInfo(ItemDescMap& table) const;
    bool IsCostume(int itemId) const;
    /// -1 when the id has no record.
    int GetEffectId(int itemId) const;

    /// The record of an id, made when absent (the script's functions store through it).
    lcData& Record(int itemId) { return m_records[itemId]; }
    const std::map<int32_t, lcData>& Records() const { return m_records; }

  private:
    CItemInfoMgr() { m_created = true; }

    bool m_created = false;
    std::map<int32_t, lcData> m_records;
};

extern CItemInfoMgr* g_itemInfoMgr;
