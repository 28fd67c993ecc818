/*
 * Decodes item entries from packets into CItemRecord by walking constant layout tables, so all
 * layouts share one reading loop. A row places a field relative to the start of its entry, and an
 * ItemEntryForm joins the rows to the entry size and the count rule. ReadItemEntry clears the
 * record, fetches each value through ReadValue and stores it by field, handing option blocks to
 * SetItemOptions. ItemEntryCount tells a list reader how many whole entries follow the header.
 * Some names in itemfield share storage, so the accessors are the one place that maps a name to a
 * member.
 */
#include "mode/game/packets/ItemEntryForms.h"

#include "data/tables/ItemRecord.h"
#include "mode/PacketView.h"

namespace itemfield {
int32_t& WearState(CItemRecord& r) { return r.m_wearLocation; }
int32_t& ExpireTime(CItemRecord& r) { return r.m_valueB; }
int16_t& BindType(CItemRecord& r) { return r.m_valueA; }
// Same storage as BindType: setting a tab on a record read from a packet replaces its bind type.
// ExpireTime and SaleEndTime overlap in the same way.
int16_t& CashTab(CItemRecord& r) { return r.m_valueA; }
int32_t& SaleEndTime(CItemRecord& r) { return r.m_valueB; }
int32_t& SpriteNumber(CItemRecord& r) { return r.m_viewValue; }
uint8_t& ExtraFlag(CItemRecord& r) { return r.m_mergeFlags[0]; }
uint8_t& IsNewItem(CItemRecord& r) { return r.m_mergeFlags[1]; }
// The const overloads return copies, so a const record can be read but not changed through these
// names.
int32_t WearState(const CItemRecord& r) { return r.m_wearLocation; }
int32_t ExpireTime(const CItemRecord& r) { return r.m_valueB; }
int16_t BindType(const CItemRecord& r) { return r.m_valueA; }
int32_t SpriteNumber(const CItemRecord& r) { return r.m_viewValue; }
uint8_t ExtraFlag(const CItemRecord& r) { return r.m_mergeFlags[0]; }
uint8_t IsNewItem(const CItemRecord& r) { return r.m_mergeFlags[1]; }
int16_t CashTab(const CItemRecord& r) { return r.m_valueA; }
int32_t SaleEndTime(const CItemRecord& r) { return r.m_valueB; }
} // namespace itemfield

namespace {

using F = ItemField;
// The row builders run at compile time only. The cast to uint8_t wraps without a warning, so
// offsets must stay at or below 255; the highest one used here is 106.
consteval ItemFieldRow B(F f, int at) { return {f, static_cast<uint8_t>(at), 1}; }
consteval ItemFieldRow U2(F f, int at) { return {f, static_cast<uint8_t>(at), 2}; }
// Marks the value for sign extension: the bytes FF FF read as -1 through S2 but as 65535 through
// U2.
consteval ItemFieldRow S2(F f, int at) { return {f, static_cast<uint8_t>(at), 2, true}; }
consteval ItemFieldRow U4(F f, int at) { return {f, static_cast<uint8_t>(at), 4}; }
// Bit 0 is the lowest. Several rows may name the same offset, each picking its own bit out of one
// flag byte.
consteval ItemFieldRow Bit(F f, int at, int bit) {
    return {f, static_cast<uint8_t>(at), 1, false, static_cast<int8_t>(bit)};
}
// 25 is five slots of five bytes. ReadItemEntry recognises the block by its field, not by this
// width.
consteval ItemFieldRow Opts(int at) { return {F::Options, static_cast<uint8_t>(at), 25}; }

// Four consecutive 16-bit cards take 8 bytes, so the next free offset is AT + 8: CARDS(10) ends
// where the expiry of kE22b starts, at 18.
#define CARDS(AT) U2(F::Card0, AT), U2(F::Card1, (AT) + 2), U2(F::Card2, (AT) + 4), U2(F::Card3, (AT) + 6)

// Normal items, oldest first.
constexpr ItemFieldRow kE10[] = {S2(F::Index, 0),     U2(F::ItemId, 2), B(F::Type, 4),
                                 B(F::Identified, 5), S2(F::Count, 6),  U2(F::WearState, 8)};
constexpr ItemFieldRow kE18[] = {S2(F::Index, 0), U2(F::ItemId, 2),    B(F::Type, 4), B(F::Identified, 5),
                                 S2(F::Count, 6), U2(F::WearState, 8), CARDS(10)};
constexpr ItemFieldRow kE22b[] = {S2(F::Index, 0), U2(F::ItemId, 2),    B(F::Type, 4), B(F::Identified, 5),
                                  S2(F::Count, 6), U2(F::WearState, 8), CARDS(10),     U4(F::ExpireTime, 18)};
// As long as kE22b, but the identified byte has moved into the flag byte at 21, so the fields from
// the count to the expiry lie one byte lower. The size cannot tell the two apart; the caller has
// to pick the form.
constexpr ItemFieldRow kE22[] = {S2(F::Index, 0),       U2(F::ItemId, 2),          B(F::Type, 4),
                                 S2(F::Count, 5),       U2(F::WearState, 7),       CARDS(9),
                                 U4(F::ExpireTime, 17), Bit(F::Identified, 21, 0), Bit(F::ExtraFlag, 21, 1)};
// The wear state grows from 2 to 4 bytes, which moves all that follows it by two: 22 + 2 = 24.
constexpr ItemFieldRow kE24[] = {S2(F::Index, 0),       U2(F::ItemId, 2),          B(F::Type, 4),
                                 S2(F::Count, 5),       U4(F::WearState, 7),       CARDS(11),
                                 U4(F::ExpireTime, 19), Bit(F::Identified, 23, 0), Bit(F::ExtraFlag, 23, 1)};
// Equipment, oldest first.
constexpr ItemFieldRow kEquip20[] = {S2(F::Index, 0),     U2(F::ItemId, 2),   B(F::Type, 4),
                                     B(F::Identified, 5), U2(F::Location, 6), U2(F::WearState, 8),
                                     B(F::Damaged, 10),   B(F::Refine, 11),   CARDS(12)};
constexpr ItemFieldRow kEquip24[] = {
    S2(F::Index, 0),     U2(F::ItemId, 2),  B(F::Type, 4),    B(F::Identified, 5), U2(F::Location, 6),
    U2(F::WearState, 8), B(F::Damaged, 10), B(F::Refine, 11), CARDS(12),           U4(F::ExpireTime, 20)};
constexpr ItemFieldRow kEquip28[] = {S2(F::Index, 0),       U2(F::ItemId, 2),    B(F::Type, 4),
                                     B(F::Identified, 5),   U2(F::Location, 6),  U2(F::WearState, 8),
                                     B(F::Damaged, 10),     B(F::Refine, 11),    CARDS(12),
                                     U4(F::ExpireTime, 20), U2(F::BindType, 24), U2(F::SpriteNumber, 26)};
// Identified and damaged leave their own bytes for the flag byte at 26, which makes 28 - 2 + 1 =
// 27. The signed bind type stores the same as the unsigned one of other tables, because
// ReadItemEntry narrows both to 16 bits.
constexpr ItemFieldRow kE27[] = {S2(F::Index, 0),
                                 U2(F::ItemId, 2),
                                 B(F::Type, 4),
                                 U2(F::Location, 5),
                                 U2(F::WearState, 7),
                                 B(F::Refine, 9),
                                 CARDS(10),
                                 U4(F::ExpireTime, 18),
                                 S2(F::BindType, 22),
                                 U2(F::SpriteNumber, 24),
                                 Bit(F::Identified, 26, 0),
                                 Bit(F::Damaged, 26, 1),
                                 Bit(F::ExtraFlag, 26, 2)};
// Location and wear state are 4 bytes wide here, two more each than in kE27: 27 + 4 = 31.
constexpr ItemFieldRow kE31[] = {S2(F::Index, 0),
                                 U2(F::ItemId, 2),
                                 B(F::Type, 4),
                                 U4(F::Location, 5),
                                 U4(F::WearState, 9),
                                 B(F::Refine, 13),
                                 CARDS(14),
                                 U4(F::ExpireTime, 22),
                                 U2(F::BindType, 26),
                                 U2(F::SpriteNumber, 28),
                                 Bit(F::Identified, 30, 0),
                                 Bit(F::Damaged, 30, 1),
                                 Bit(F::ExtraFlag, 30, 2)};
// Byte 30 has no row and is skipped. The options fill 31 to 55 and push the flag byte to 56.
constexpr ItemFieldRow kE57[] = {
    S2(F::Index, 0),        U2(F::ItemId, 2),        B(F::Type, 4), U4(F::Location, 5),
    U4(F::WearState, 9),    B(F::Refine, 13),        CARDS(14),     U4(F::ExpireTime, 22),
    U2(F::BindType, 26),    U2(F::SpriteNumber, 28), Opts(31),      Bit(F::Identified, 56, 0),
    Bit(F::Damaged, 56, 1), Bit(F::ExtraFlag, 56, 2)};
// Item obtained: the six packets share their first 19 bytes.
#define GET_HEAD                                                                                             \
    U2(F::Index, 2), U2(F::Count, 4), U2(F::ItemId, 6), B(F::Identified, 8), B(F::Damaged, 9),               \
        B(F::Refine, 10), CARDS(11)
// Byte 22 has no row because it holds the result code, which OnItemGet reads itself before
// decoding the item.
constexpr ItemFieldRow kGet00A0[] = {GET_HEAD, U2(F::Location, 19), B(F::Type, 21)};
constexpr ItemFieldRow kGet029A[] = {GET_HEAD, U2(F::Location, 19), B(F::Type, 21), U4(F::ExpireTime, 23)};
constexpr ItemFieldRow kGet02D4[] = {GET_HEAD, U2(F::Location, 19), B(F::Type, 21), U4(F::ExpireTime, 23),
                                     S2(F::BindType, 27)};
// The 4-byte location moves the type to 23 and the result code to 24, so the expiry starts at 25.
constexpr ItemFieldRow kGet0990[] = {GET_HEAD, U4(F::Location, 19), B(F::Type, 23), U4(F::ExpireTime, 25),
                                     U2(F::BindType, 29)};
constexpr ItemFieldRow kGet0A0C[] = {
    GET_HEAD, U4(F::Location, 19), B(F::Type, 23), U4(F::ExpireTime, 25), U2(F::BindType, 29), Opts(31)};
// Here the extra flag is a whole byte behind the options (31 + 25 = 56), not a bit of a shared
// flag byte.
constexpr ItemFieldRow kGet0A37[] = {
    GET_HEAD, U4(F::Location, 19), B(F::Type, 23),         U4(F::ExpireTime, 25), U2(F::BindType, 29),
    Opts(31), B(F::ExtraFlag, 56), U2(F::SpriteNumber, 57)};
#undef GET_HEAD
// An item put into the cart or the storage, and an item the trade partner offers.
constexpr ItemFieldRow kCartAdd21[] = {
    S2(F::Index, 2),   U4(F::Count, 4),  U2(F::ItemId, 8), B(F::Identified, 10),
    B(F::Damaged, 11), B(F::Refine, 12), CARDS(13)};
// A type byte enters at 10 and moves the rest up by one. kCartAdd21 has no type row, so its
// records keep the cleared type.
constexpr ItemFieldRow kCartAdd22[] = {
    S2(F::Index, 2),      U4(F::Count, 4),   U2(F::ItemId, 8), B(F::Type, 10),
    B(F::Identified, 11), B(F::Damaged, 12), B(F::Refine, 13), CARDS(14)};
constexpr ItemFieldRow kCartAdd47[] = {
    S2(F::Index, 2),   U4(F::Count, 4),  U2(F::ItemId, 8), B(F::Type, 10), B(F::Identified, 11),
    B(F::Damaged, 12), B(F::Refine, 13), CARDS(14),        Opts(22)};
// The offer has no index row, so m_index stays as Clear left it.
constexpr ItemFieldRow kTrade20[] = {
    U2(F::ItemId, 2),  B(F::Type, 4),    U4(F::Count, 5), B(F::Identified, 9),
    B(F::Damaged, 10), B(F::Refine, 11), CARDS(12)};
constexpr ItemFieldRow kTrade45[] = {U2(F::ItemId, 2),    B(F::Type, 4),     U4(F::Count, 5),
                                     B(F::Identified, 9), B(F::Damaged, 10), B(F::Refine, 11),
                                     CARDS(12),           Opts(20)};
// Goods of a vending shop: another's (count before index) and the player's own (index first).
constexpr ItemFieldRow kGoods53[] = {U4(F::Price, 0),   S2(F::Count, 4),     S2(F::Index, 6),
                                     B(F::Type, 8),     U2(F::ItemId, 9),    B(F::Identified, 11),
                                     B(F::Damaged, 12), B(F::Refine, 13),    CARDS(14),
                                     Opts(22),          U4(F::Location, 47), U2(F::SpriteNumber, 51)};
// Index and count trade places compared with kGoods53. Using the wrong one of the two forms would
// put the stack size into m_index.
constexpr ItemFieldRow kGoods47[] = {
    U4(F::Price, 0),      S2(F::Index, 4),   S2(F::Count, 6),  B(F::Type, 8), U2(F::ItemId, 9),
    B(F::Identified, 11), B(F::Damaged, 12), B(F::Refine, 13), CARDS(14),     Opts(22)};
// A store search's item: id, type, refine, cards and options (its store fields are read apart).
constexpr ItemFieldRow kSearch131[] = {U2(F::ItemId, 88), B(F::Type, 90), B(F::Refine, 97), CARDS(98),
                                       Opts(106)};
#undef CARDS

// Returns the raw value widened to 32 bits, zero-extended unless the row is signed. The caller
// reinterprets the bits as int32_t where the record's member is signed.
uint32_t ReadValue(const ItemFieldRow& row, const PacketView& p, size_t at) {
    const size_t o = at + row.offset;
    // The bit test comes before the width, since bit rows also carry width 1. A flag byte of 5
    // gives 1 for bit 0, 0 for bit 1 and 1 for bit 2.
    if (row.bit >= 0)
        return (p.U8(o) >> row.bit) & 1;
    switch (row.width) {
    case 1:
        return p.U8(o);
    case 2:
        // Passing through int32_t extends the sign before the bits become unsigned: -1 turns into
        // 0xFFFFFFFF and is -1 again after the caller's cast.
        return row.sign ? static_cast<uint32_t>(static_cast<int32_t>(p.I16(o))) : p.U16(o);
    default:
        // Only 4-byte rows get here; the 25-byte option block is taken out by ReadItemEntry first.
        return p.U32(o);
    }
}

} // namespace

namespace itemform {
// 14.116's E10; the oldest normal-item list.
const ItemEntryForm E10{"E10", 10, kE10, false};
// The span inside a form does not own its rows. It stays valid because the tables have static
// storage.
const ItemEntryForm E18{"E18", 18, kE18, false};
// 14.116's E22b is 14.111's S22 and 14.122's S22a: E18 with the expiry.
const ItemEntryForm E22b{"E22b", 22, kE22b, false};
const ItemEntryForm E22{"E22", 22, kE22, false};
// 14.116's E24 (also 14.122's normal storage entry).
const ItemEntryForm E24{"E24", 24, kE24, false};
// 14.110's 20-, 24- and 28-byte equipment forms; its look values at 24 and 26 of the 28-byte form
// are the bind type and sprite number of 14.116 and 14.122.
const ItemEntryForm Equip20{"Equip20", 20, kEquip20, true};
const ItemEntryForm Equip24{"Equip24", 24, kEquip24, true};
const ItemEntryForm Equip28{"Equip28", 28, kEquip28, true};
// 14.116's E27.
const ItemEntryForm E27{"E27", 27, kE27, true};
// 14.116's E31 is 14.110's 31-byte form.
const ItemEntryForm E31{"E31", 31, kE31, true};
// 14.116's E57 is 14.110's 57-byte form and 14.122's equipment storage entry.
const ItemEntryForm E57{"E57", 57, kE57, true};
// For single-item packets the size is that of the whole packet, and countOne is false because the
// head carries a count.
const ItemEntryForm Get00A0{"0x00A0", 23, kGet00A0, false};
const ItemEntryForm Get029A{"0x029A", 27, kGet029A, false};
const ItemEntryForm Get02D4{"0x02D4", 29, kGet02D4, false};
const ItemEntryForm Get0990{"0x0990", 31, kGet0990, false};
const ItemEntryForm Get0A0C{"0x0A0C", 56, kGet0A0C, false};
const ItemEntryForm Get0A37{"0x0A37", 59, kGet0A37, false};
const ItemEntryForm CartAdd21{"0x0124", 21, kCartAdd21, false};
// 0x01C5 of the cart is 0x01C4 of the storage.
const ItemEntryForm CartAdd22{"0x01C5", 22, kCartAdd22, false};
// 0x0A0B of the cart is 0x0A0A of the storage.
const ItemEntryForm CartAdd47{"0x0A0B", 47, kCartAdd47, false};
const ItemEntryForm Trade20{"0x080F", 20, kTrade20, false};
const ItemEntryForm Trade45{"0x0A09", 45, kTrade45, false};
const ItemEntryForm Goods53{"V53", 53, kGoods53, false};
const ItemEntryForm Goods47{"V47", 47, kGoods47, false};
// Its rows start at 88 from the start of the result, and the options end the entry: 106 + 25 =
// 131.
const ItemEntryForm Search131{"R131", 131, kSearch131, false};
} // namespace itemform

// Packs the used slots to the front: with ids in slots 0 and 3 only, they become options 0 and 1
// and the count is 2.
void SetItemOptions(CItemRecord& out, const PacketView& p, size_t at) {
    int n = 0;
    for (int slot = 0; slot < 5; ++slot) {
        const size_t o = at + static_cast<size_t>(slot) * 5;
        if (p.U16(o) == 0)
            continue;
        // One 32-bit read covers the id and the value together, and the parameter is the byte
        // behind them. n advances only here, so skipped slots leave no gap.
        out.SetOption(p.U32(o), static_cast<uint8_t>(p.U8(o + 4)), n++);
    }
    // Written even when no slot is used, so an older count cannot survive. Slots from n upwards
    // are not touched here.
    out.m_optionCount = n;
}

// The record is cleared first because a form without a row for a field never writes it; a reused
// record would otherwise keep the previous item's value.
void ReadItemEntry(const ItemEntryForm& form, const PacketView& p, size_t at, CItemRecord& out) {
    out.Clear();
    // The equipment tables have no count row, so this 1 stands after the loop.
    if (form.countOne)
        out.m_count = 1;
    for (const ItemFieldRow& row : form.rows) {
        // An option block does not fit the single 32-bit value of ReadValue, so it leaves the loop
        // body here and the Options case of the switch is never reached.
        if (row.field == F::Options) {
            SetItemOptions(out, p, at + row.offset);
            continue;
        }
        const uint32_t v = ReadValue(row, p, at);
        // The same 32 bits as a signed number: a 4-byte field of 0x80000000 or more becomes
        // negative.
        const auto i = static_cast<int32_t>(v);
        switch (row.field) {
        case F::Index:
            out.m_index = i;
            break;
        case F::ItemId:
            out.SetItemId(i);
            break;
        case F::Type:
            out.m_type = i;
            break;
        case F::Identified:
            out.m_isIdentified = static_cast<uint8_t>(v);
            break;
        case F::Count:
            out.m_count = i;
            break;
        case F::Location:
            out.m_location = i;
            break;
        case F::WearState:
            itemfield::WearState(out) = i;
            break;
        case F::Damaged:
            out.m_isDamaged = static_cast<uint8_t>(v);
            break;
        case F::Refine:
            out.m_refiningLevel = i;
            break;
        case F::Card0:
        case F::Card1:
        case F::Card2:
        case F::Card3:
            // The slot is the distance from Card0, so Card2 gives 2. The four enumerators must
            // stay consecutive and in this order.
            out.SetCard(i, static_cast<int>(row.field) - static_cast<int>(F::Card0));
            break;
        case F::ExpireTime:
            itemfield::ExpireTime(out) = i;
            break;
        case F::BindType:
            itemfield::BindType(out) = static_cast<int16_t>(v);
            break;
        case F::SpriteNumber:
            itemfield::SpriteNumber(out) = i;
            break;
        case F::ExtraFlag:
            // Holds 0 or 1 from the bit rows, but any byte value from kGet0A37.
            itemfield::ExtraFlag(out) = static_cast<uint8_t>(v);
            break;
        case F::Options:
            break;
        case F::Price:
            out.m_price = out.m_realPrice = i;
            break;
        }
    }
}

// Bytes that do not fill an entry are ignored: length 49, header 4 and size 22 give 45 / 22 = 2
// entries, with one byte left over.
size_t ItemEntryCount(size_t length, size_t header, size_t entrySize) {
    // Guards the division by zero and the unsigned subtraction, which would wrap to a huge count
    // for a packet shorter than its header.
    if (entrySize == 0 || length < header)
        return 0;
    return (length - header) / entrySize;
}
