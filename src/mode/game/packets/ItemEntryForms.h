#pragma once
/// The item entries of the map server's item packets in all their wire layouts, read by one
/// routine from one table: a form per distinct layout, a row per field (offset, width, sign, and
/// for a bit of a flag byte its bit). Several handlers' documents name one layout differently; the
/// form keeps one name and its comment lists the others.
#include <cstddef>
#include <cstdint>
#include <span>

class CItemRecord;
class PacketView;

/// The record's own fields under the names the item packets give them: each is stored once in a
/// field of `CItemRecord` that had no other use for these records.
namespace itemfield {
int32_t& WearState(CItemRecord& r);    ///< m_wearLocation: the location worn at, 0 carried
int32_t& ExpireTime(CItemRecord& r);   ///< value B
int16_t& BindType(CItemRecord& r);     ///< value A (1: binds when put on); a look value in old lists
int32_t& SpriteNumber(CItemRecord& r); ///< the view value; the second look value in old lists
uint8_t& ExtraFlag(CItemRecord& r);    ///< merge flag 0
uint8_t& IsNewItem(CItemRecord& r);    ///< merge flag 1
/// Cash-shop goods: the tab they list under (0xFFFF for the limited sales' tab while no sale
/// runs) and when a limited sale ends (`plat::TimeMs()` milliseconds); a cash good binds to no
/// one and never expires, so the two share value A and value B.
int16_t& CashTab(CItemRecord& r);
int32_t& SaleEndTime(CItemRecord& r);
int32_t WearState(const CItemRecord& r);
int32_t ExpireTime(const CItemRecord& r);
int16_t BindType(const CItemRecord& r);
int32_t SpriteNumber(const CItemRecord& r);
uint8_t ExtraFlag(const CItemRecord& r);
uint8_t IsNewItem(const CItemRecord& r);
int16_t CashTab(const CItemRecord& r);
int32_t SaleEndTime(const CItemRecord& r);
} // namespace itemfield

enum class ItemField : uint8_t {
    Index,
    ItemId,
    Type,
    Identified,
    Count,
    Location,
    WearState,
    Damaged,
    Refine,
    Card0,
    Card1,
    Card2,
    Card3,
    ExpireTime,
    BindType,
    SpriteNumber,
    ExtraFlag,
    Options, ///< five slots of {u16 id, s16 value, byte parameter}
    Price,   ///< the price, kept as both prices of the record
};

/// One field of a layout: `width` 1, 2 or 4 bytes (25 for the option block), `sign` for the
/// signed ones; `bit` >= 0 reads that bit of the byte at `offset` as 0 or 1.
struct ItemFieldRow {
    ItemField field;
    uint8_t offset;
    uint8_t width;
    bool sign = false;
    int8_t bit = -1;
};

struct ItemEntryForm {
    const char* name;
    uint16_t size; ///< bytes per entry in a list
    std::span<const ItemFieldRow> rows;
    /// Entries of equipment lists stand for one item each: the record's count is 1.
    bool countOne;
};

namespace itemform {
extern const ItemEntryForm E10, E18, E22b, E22, E24, Equip20, Equip24, Equip28, E27, E31, E57;
/// The item-obtained packets (offsets from the packet's start).
extern const ItemEntryForm Get00A0, Get029A, Get02D4, Get0990, Get0A0C, Get0A37;
/// Items put into the cart or storage, and the trade partner's offer (from the packet's start).
extern const ItemEntryForm CartAdd21, CartAdd22, CartAdd47, Trade20, Trade45;
/// The goods of another player's vending shop and of the player's own, and a store search's item.
extern const ItemEntryForm Goods53, Goods47, Search131;
} // namespace itemform

/// Reads one entry at `at` of the packet into a cleared record; fields past the packet read 0.
void ReadItemEntry(const ItemEntryForm& form, const PacketView& packet, size_t at, CItemRecord& out);

/// The number of whole entries of `entrySize` bytes after a header of `header` bytes: never more
/// than the packet holds, 0 for a packet shorter than its header.
size_t ItemEntryCount(size_t length, size_t header, size_t entrySize);

/// The option slots as the record keeps them: the non-empty slots in their order (a slot with id 0
/// between two others is dropped, not the ones behind it), and their number.
void SetItemOptions(CItemRecord& out, const PacketView& packet, size_t at);
