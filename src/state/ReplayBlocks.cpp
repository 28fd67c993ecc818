// The game state's replay snapshot blocks: each block one field table that its writer and its
// reader both walk, plus the list records of items and the shortcut slots.
#include "state/GameState.h"
#include "ui/windows/frame/StateRecord.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {

using Bytes = std::vector<uint8_t>;

/// A member of a block: an integer of its width, or a run of bytes (a fixed character field).
struct BlockField {
    uint16_t id;
    enum Kind { Int, Raw } kind;
    void* member;
    uint32_t width;
};

template <class T> BlockField IntField(uint16_t id, T& member) {
    static_assert(std::is_integral_v<T>);
    return {id, BlockField::Int, &member, sizeof(T)};
}

void EncodeInt(const BlockField& f, uint8_t* out) {
    uint64_t v = 0;
    switch (f.width) {
    case 1:
        v = *static_cast<uint8_t*>(f.member);
        break;
    case 2:
        v = *static_cast<uint16_t*>(f.member);
        break;
    case 4:
        v = *static_cast<uint32_t*>(f.member);
        break;
    default:
        v = *static_cast<uint64_t*>(f.member);
        break;
    }
    for (uint32_t i = 0; i < f.width; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

void DecodeInt(const BlockField& f, const uint8_t* in) {
    uint64_t v = 0;
    for (uint32_t i = 0; i < f.width; ++i)
        v |= uint64_t(in[i]) << (8 * i);
    switch (f.width) {
    case 1:
        *static_cast<uint8_t*>(f.member) = static_cast<uint8_t>(v);
        break;
    case 2:
        *static_cast<uint16_t*>(f.member) = static_cast<uint16_t>(v);
        break;
    case 4:
        *static_cast<uint32_t*>(f.member) = static_cast<uint32_t>(v);
        break;
    default:
        *static_cast<uint64_t*>(f.member) = v;
        break;
    }
}

void AppendField(Bytes& out, const BlockField& f) {
    if (f.kind == BlockField::Raw) {
        AppendStateRecord(out, MakeStateRecord(f.id, f.member, f.width));
        return;
    }
    uint8_t word[8];
    EncodeInt(f, word);
    AppendStateRecord(out, MakeStateRecord(f.id, word, f.width));
}

/// Copies a record's payload into its member: at most the member's width, and a shorter payload
/// over the member's low bytes as the raw copy it stands for.
void ReadField(const BlockField& f, const uint8_t* payload, uint32_t length) {
    const uint32_t n = std::min(length, f.width);
    if (f.kind == BlockField::Raw) {
        std::memcpy(f.member, payload, n);
        return;
    }
    uint8_t word[8];
    EncodeInt(f, word);
    std::memcpy(word, payload, n);
    DecodeInt(f, word);
}

Bytes WriteBlock(uint16_t begin, uint16_t end, std::span<const BlockField> fields) {
    Bytes out = MakeStateRecord(begin, nullptr, 0);
    for (const BlockField& f : fields)
        AppendField(out, f);
    AppendStateRecord(out, MakeStateRecord(end, nullptr, 0));
    return out;
}

/// Walks a block: known ids go to their member or to `special`, others are skipped. -1 for an
/// empty block or another begin id; else the position after the end record (or the end reached).
template <class Special>
int ReadBlock(const Bytes& block, uint16_t begin, uint16_t end, std::span<const BlockField> fields,
              Special&& special) {
    CStateRecordReader reader(block);
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    if (!reader.Next(h, payload) || h.type != begin)
        return -1;
    while (reader.Next(h, payload)) {
        if (h.type == end)
            return static_cast<int>(reader.Offset());
        const auto f =
            std::find_if(fields.begin(), fields.end(), [&](const BlockField& x) { return x.id == h.type; });
        if (f != fields.end())
            ReadField(*f, payload, h.length);
        else
            special(h.type, std::span<const uint8_t>(payload, h.length));
    }
    return static_cast<int>(reader.Offset());
}

constexpr uint16_t kStatusBegin = 1000, kStatusEnd = 1001;
constexpr uint16_t kItemBegin = 4500, kItemEnd = 4501, kItemEndAlso = 4703;
constexpr uint16_t kShortcutBegin = 7000, kShortcutEnd = 7001;

std::vector<BlockField> StatusFields(CGameState& g) {
    return {IntField(1010, g.m_accountId), IntField(1011, g.m_charId), IntField(1014, g.m_job),
            IntField(1051, g.m_money)};
}

/// The thirteen item lists and six slot arrays of block 8, in record order.
std::array<ItemList*, 13> ItemLists(CGameState& g) {
    return {&g.m_inventoryList,     &g.m_npcShopList, &g.m_purchaseList, &g.m_unusedList,
            &g.m_sellList,          &g.m_storageList, &g.m_cartList,     &g.m_shopItemList,
            &g.m_shopCandidateList, &g.m_myShopList,  &g.m_shopBuyList,  &g.m_shopSetupList,
            &g.m_shopBuyRequestList};
}
std::array<ItemSlots*, 6> ItemSlotArrays(CGameState& g) {
    return {&g.m_equipSlots,    &g.m_viewedEquipSlots,  &g.m_extraEquipSlots, &g.m_viewedExtraEquipSlots,
            &g.m_exchangeSlots, &g.m_exchangeOtherSlots};
}

} // namespace

// ---- list records

int CGameState::ReadItemList(ItemList& list, std::span<const uint8_t> bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        CItemRecord item;
        const int used = item.ReadState(bytes.subspan(pos));
        // An element that does not parse, or parses from nothing, ends the list: the rest of the
        // payload cannot be told apart.
        if (used <= 0)
            break;
        list.push_back(item);
        pos += static_cast<size_t>(used);
    }
    return static_cast<int>(pos);
}

int CGameState::ReadItemSlots(ItemSlots& slots, std::span<const uint8_t> bytes) {
    size_t pos = 0;
    for (CItemRecord& slot : slots) {
        if (pos >= bytes.size())
            break;
        CItemRecord item;
        const int used = item.ReadState(bytes.subspan(pos));
        if (used <= 0)
            break;
        slot.Assign(item);
        pos += static_cast<size_t>(used);
    }
    return static_cast<int>(pos);
}

// ---- block 3: identity and status values

std::vector<uint8_t> CGameState::MakeStatusBlock() {
    return WriteBlock(kStatusBegin, kStatusEnd, StatusFields(*this));
}

int CGameState::ReadStatusBlock(const std::vector<uint8_t>& block) {
    return ReadBlock(block, kStatusBegin, kStatusEnd, StatusFields(*this),
                     [](uint16_t, std::span<const uint8_t>) {});
}

// ---- block 8: item lists and equipment slots

std::vector<uint8_t> CGameState::MakeItemBlock() {
    Bytes out = MakeStateRecord(kItemBegin, nullptr, 0);
    uint16_t id = 4510;
    for (const ItemList* list : ItemLists(*this)) {
        Bytes payload;
        for (const CItemRecord& item : *list)
            item.WriteState(payload);
        AppendStateRecord(out, MakeStateRecordFromVector(id++, payload));
    }
    id = 4601;
    for (const ItemSlots* slots : ItemSlotArrays(*this)) {
        Bytes payload;
        for (const CItemRecord& item : *slots)
            item.WriteState(payload);
        AppendStateRecord(out, MakeStateRecordFromVector(id++, payload));
    }
    AppendField(out, IntField(4701, m_exchangeMoney));
    AppendField(out, IntField(4702, m_exchangeOtherMoney));
    AppendStateRecord(out, MakeStateRecord(kItemEnd, nullptr, 0));
    return out;
}

int CGameState::ReadItemBlock(const std::vector<uint8_t>& block) {
    const BlockField fields[] = {IntField(4701, m_exchangeMoney), IntField(4702, m_exchangeOtherMoney)};
    const auto lists = ItemLists(*this);
    const auto slots = ItemSlotArrays(*this);
    // The block also ends at 4703: walked here as the end of the block's records.
    CStateRecordReader reader(block);
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    if (!reader.Next(h, payload) || h.type != kItemBegin)
        return -1;
    while (reader.Next(h, payload)) {
        if (h.type == kItemEnd || h.type == kItemEndAlso)
            return static_cast<int>(reader.Offset());
        const std::span<const uint8_t> bytes(payload, h.length);
        if (h.type >= 4510 && h.type < 4510 + lists.size())
            ReadItemList(*lists[h.type - 4510], bytes);
        else if (h.type >= 4601 && h.type < 4601 + slots.size())
            ReadItemSlots(*slots[h.type - 4601], bytes);
        else
            for (const BlockField& f : fields)
                if (f.id == h.type)
                    ReadField(f, payload, h.length);
    }
    return static_cast<int>(reader.Offset());
}

// ---- block 11: reserved, never written

std::vector<uint8_t> CGameState::MakeReservedBlock() { return {}; }
int CGameState::ReadReservedBlock(const std::vector<uint8_t>& /*block*/) { return 0; }

// ---- block 13: shortcut slots

std::vector<uint8_t> CGameState::MakeShortcutBlock() {
    Bytes out = MakeStateRecord(kShortcutBegin, nullptr, 0);
    AppendStateRecord(out, MakeStateRecordFromVector(7100, GetShortcutBytes(false)));
    AppendStateRecord(out, MakeStateRecordFromVector(7101, GetShortcutBytes(true)));
    AppendStateRecord(out, MakeStateRecord(kShortcutEnd, nullptr, 0));
    return out;
}

int CGameState::ReadShortcutBlock(const std::vector<uint8_t>& block) {
    // The setters clear their slots first and take no more bytes than the slots hold.
    return ReadBlock(block, kShortcutBegin, kShortcutEnd, {},
                     [&](uint16_t id, std::span<const uint8_t> bytes) {
                         if (id == 7100 || id == 7101)
                             SetShortcutBytes(bytes.data(), bytes.size(), id == 7101);
                     });
}

// ---- start packets

std::vector<uint8_t> CGameState::BuildStatus673Packet() const {
    if (m_equipWndFlag == 0)
        return {};
    Bytes p(29, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    p[0] = 0x83;
    p[1] = 0x09;
    p[2] = 673 & 0xFF;
    p[3] = 673 >> 8;
    put32(4, m_accountId);
    p[8] = 1;
    put32(9, 9999);
    put32(13, 9999);
    put32(17, static_cast<uint32_t>(m_equipWndFlag));
    return p;
}
