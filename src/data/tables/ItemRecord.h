#pragma once
/// One item instance as the server sends it (type, id, refine level, cards, random options,
/// counts and flags) and the name the interface shows for it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// A shop list entry the record can be filled from.
struct ItemListEntry {
    int32_t firstValue = 0;
    int32_t price = 0;
    int32_t secondPrice = 0;
    int32_t type = 0;
    uint8_t identified = 0;
    std::string itemId;
};

/// A random option: id, value and parameter (five bytes on the wire).
struct ItemOption {
    int16_t id = 0;
    int16_t value = 0;
    uint8_t param = 0;
};

/// The item block of the purchase and search lists.
struct ItemDataBlock {
    int32_t index = 0;
    int32_t count = 0;
    int32_t price = 0;
    int32_t secondPrice = 0;
    int32_t type = 0;
    uint8_t identified = 0;
    int32_t refine = 0;
    int32_t cards[4] = {};
    std::string itemId;
    int32_t optionCount = 0;
    ItemOption options[5];
};

class CItemRecord {
  public:
    static constexpr size_t kExtraNameMax = 259;

    CItemRecord() = default;
    CItemRecord(const CItemRecord&) = default;
    CItemRecord& operator=(const CItemRecord&) = default;
    ~CItemRecord() = default;

    void Assign(const CItemRecord& o);
    void Clear();

    void SetItemId(int id);
    int GetItemId() const;
    /// Stores the text (cut to 259 bytes); true when it is not empty.
    bool SetExtraName(const std::string& text);
    /// Slots 0 to 3; others are ignored.
    void SetCard(int cardId, int slot);
    /// Slots 0 to 4; the id is the low and the value the high 16 bits of the packed value.
    void SetOption(uint32_t packed, uint8_t param, int slot);
    void AssignFromListEntry(const ItemListEntry& e);
    void AssignFromItemData(const ItemDataBlock& b);

    bool IsEquipment() const;
    bool IsForged() const;
    bool IsPetItem() const;
    bool IsForgeAddition() const;
    bool IsForgeElementItem() const;
    bool IsIdFrom501To599() const;
    bool HasCards() const;

    // Text pieces: each appends to the buffer and returns the bytes it added.
    size_t GetBaseName(std::string& out) const;
    size_t GetUnidentifiedName(std::string& out) const;
    size_t FormatRefine(std::string& out) const;
    size_t FormatSlotCount(std::string& out) const;
    size_t GetCardPrefixes(std::string& out) const;
    size_t GetCardSuffixes(std::string& out) const;
    size_t GetForgedElementText(std::string& out) const;
    size_t GetForgedStrengthText(std::string& out) const;
    /// The maker's name, or message 581 when it is not known; `known` (when given) tells which.
    size_t GetCreatorName(std::string& out, bool* known = nullptr) const;
    size_t GetPetPrefix(std::string& out) const;

    std::string GetDisplayName() const;
    /// 0xRRGGBB by the cards beyond the regular slots, or 0.
    uint32_t GetNameColour() const;
    const char* GetResName() const;
    const std::vector<const char*>& GetDescription() const;
    int GetSlotCount() const;

    /// The record as state records (snapshots and replays).
    void WriteState(std::vector<uint8_t>& out) const;
    /// -1 when the range does not begin with the begin record; else the offset behind the end
    /// record, or the end of the range when it comes first.
    int ReadState(std::span<const uint8_t> range);

    int32_t m_type = 0;
    int32_t m_location = 0;
    int32_t m_index = 0;
    int32_t m_wearLocation = 0;
    int32_t m_count = 0;
    int32_t m_price = 0;
    int32_t m_realPrice = 0;
    int32_t m_slot[4] = {};
    std::string m_itemName; // the item id as decimal text
    std::string m_extraName;
    uint8_t m_isIdentified = 0;
    uint8_t m_isDamaged = 0; // second flag: a pet egg whose pet is out
    int32_t m_refiningLevel = 0;
    int16_t m_valueA = 0;
    int32_t m_valueB = 0;
    int32_t m_viewValue = 0;
    uint8_t m_mergeFlags[2] = {};
    int32_t m_listValues[2] = {};
    int32_t m_optionCount = 0;
    ItemOption m_options[5];
    uint8_t m_listed = 0;
};
