#pragma once
// The map server's item packets as the protocol lays them out, each entry layout written field
// after field with nettest::Wire: the item handlers' tests send them through the loopback peer
// and the zone pump fuzzer's seed tool writes them as seeds.
#include "Packets.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace itemwire {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;

struct Option {
    uint16_t id = 0;
    int16_t value = 0;
    uint8_t param = 0;
};

/// Every value any item entry carries; a layout writes the ones it has.
struct Entry {
    int16_t index = 0;
    uint16_t itemId = 0;
    uint8_t type = 0;
    uint8_t identified = 0;
    int16_t count = 0;
    uint32_t location = 0;
    uint32_t wear = 0;
    uint8_t damaged = 0;
    uint8_t refine = 0;
    std::array<uint16_t, 4> cards{};
    uint32_t expire = 0;
    int16_t bind = 0;
    uint16_t sprite = 0;
    uint8_t extra = 0;
    std::array<Option, 5> options{};
};

inline Wire& Cards(Wire& w, const Entry& e) {
    for (uint16_t c : e.cards)
        w.U16(c);
    return w;
}
inline Wire& Options(Wire& w, const Entry& e) {
    for (const Option& o : e.options)
        w.U16(o.id).U16(static_cast<uint16_t>(o.value)).U8(o.param);
    return w;
}
inline uint32_t U(int16_t v) { return static_cast<uint16_t>(v); }

// ---- the inventory list entries
/// E10: index, item id, type, identified, count, wear state (16).
inline Bytes E10(const Entry& e) {
    return Wire().U16(U(e.index)).U16(e.itemId).U8(e.type).U8(e.identified).U16(U(e.count)).U16(e.wear).bytes;
}
/// E18: E10, then four cards.
inline Bytes E18(const Entry& e) {
    Wire w;
    w.Raw(E10(e));
    return Cards(w, e).bytes;
}
/// E22b (storage's S22 and S22a): E18, then the expiry.
inline Bytes E22b(const Entry& e) {
    Wire w;
    w.Raw(E18(e));
    return w.U32(e.expire).bytes;
}
/// E22: index, item id, type, count at 5, wear state (16) at 7, cards at 9, expiry at 17, flags at
/// 21 (bit 0 identified, bit 1 extra flag).
inline Bytes E22(const Entry& e) {
    Wire w;
    w.U16(U(e.index)).U16(e.itemId).U8(e.type).U16(U(e.count)).U16(e.wear);
    Cards(w, e).U32(e.expire).U8((e.identified ? 1u : 0u) | (e.extra ? 2u : 0u));
    return w.bytes;
}
/// E24: as E22 with a 32-bit wear state.
inline Bytes E24(const Entry& e) {
    Wire w;
    w.U16(U(e.index)).U16(e.itemId).U8(e.type).U16(U(e.count)).U32(e.wear);
    Cards(w, e).U32(e.expire).U8((e.identified ? 1u : 0u) | (e.extra ? 2u : 0u));
    return w.bytes;
}
// ---- equipment list entries
/// The 20-byte equipment form: index, id, type, identified, location, worn at, attribute, refine,
/// cards.
inline Bytes Equip20(const Entry& e) {
    Wire w;
    w.U16(U(e.index))
        .U16(e.itemId)
        .U8(e.type)
        .U8(e.identified)
        .U16(e.location)
        .U16(e.wear)
        .U8(e.damaged)
        .U8(e.refine);
    return Cards(w, e).bytes;
}
inline Bytes Equip24(const Entry& e) {
    Wire w;
    w.Raw(Equip20(e));
    return w.U32(e.expire).bytes;
}
/// The 28-byte form: the look values at 24 and 26.
inline Bytes Equip28(const Entry& e) {
    Wire w;
    w.Raw(Equip24(e));
    return w.U16(U(e.bind)).U16(e.sprite).bytes;
}
inline uint32_t Flags3(const Entry& e) {
    return (e.identified ? 1u : 0u) | (e.damaged ? 2u : 0u) | (e.extra ? 4u : 0u);
}
/// E27: index, id, type, location (16) at 5, wear (16) at 7, refine 9, cards 10, expiry 18, bind
/// 22, sprite 24, flags 26.
inline Bytes E27(const Entry& e) {
    Wire w;
    w.U16(U(e.index)).U16(e.itemId).U8(e.type).U16(e.location).U16(e.wear).U8(e.refine);
    Cards(w, e).U32(e.expire).U16(U(e.bind)).U16(e.sprite).U8(Flags3(e));
    return w.bytes;
}
/// E31: location and wear state 32 bits.
inline Bytes E31(const Entry& e) {
    Wire w;
    w.U16(U(e.index)).U16(e.itemId).U8(e.type).U32(e.location).U32(e.wear).U8(e.refine);
    Cards(w, e).U32(e.expire).U16(U(e.bind)).U16(e.sprite).U8(Flags3(e));
    return w.bytes;
}
/// E57: E31 to 29, a byte not used, five options at 31, flags at 56.
inline Bytes E57(const Entry& e) {
    Wire w;
    w.U16(U(e.index)).U16(e.itemId).U8(e.type).U32(e.location).U32(e.wear).U8(e.refine);
    Cards(w, e).U32(e.expire).U16(U(e.bind)).U16(e.sprite).U8(0);
    return Options(w, e).U8(Flags3(e)).bytes;
}

/// A list packet: the id, its length, the header's further bytes, the entries.
inline Bytes List(uint16_t id, const std::vector<Bytes>& entries, const Bytes& head = {}) {
    Wire w;
    w.U16(id).U16(0).Raw(head);
    for (const Bytes& e : entries)
        w.Raw(e);
    return w.WithLength();
}
/// The storage lists' 24-byte title.
inline Bytes Title(const std::string& title) { return Wire().Text(title, 24).bytes; }
/// The view packets' header after the length: name, eight look values, a byte.
inline Bytes ViewHead(const std::string& name) {
    Wire w;
    w.Text(name, 24);
    for (uint16_t v = 1; v <= 8; ++v)
        w.U16(v * 11);
    return w.U8(99).bytes;
}

// ---- item obtained
/// The first 19 bytes of every item-obtained packet.
inline Wire GetHead(uint16_t id, const Entry& e) {
    Wire w;
    w.U16(id).U16(U(e.index)).U16(U(e.count)).U16(e.itemId).U8(e.identified).U8(e.damaged).U8(e.refine);
    Cards(w, e);
    return w;
}
inline Bytes Get00A0(const Entry& e, uint8_t result) {
    return GetHead(0x00a0, e).U16(e.location).U8(e.type).U8(result).bytes;
}
inline Bytes Get029A(const Entry& e, uint8_t result) {
    return GetHead(0x029a, e).U16(e.location).U8(e.type).U8(result).U32(e.expire).bytes;
}
inline Bytes Get02D4(const Entry& e, uint8_t result) {
    return GetHead(0x02d4, e).U16(e.location).U8(e.type).U8(result).U32(e.expire).U16(U(e.bind)).bytes;
}
inline Bytes Get0990(const Entry& e, uint8_t result) {
    return GetHead(0x0990, e).U32(e.location).U8(e.type).U8(result).U32(e.expire).U16(U(e.bind)).bytes;
}
inline Bytes Get0A0C(const Entry& e, uint8_t result) {
    Wire w = GetHead(0x0a0c, e);
    w.U32(e.location).U8(e.type).U8(result).U32(e.expire).U16(U(e.bind));
    return Options(w, e).bytes;
}
inline Bytes Get0A37(const Entry& e, uint8_t result) {
    Wire w = GetHead(0x0a37, e);
    w.U32(e.location).U8(e.type).U8(result).U32(e.expire).U16(U(e.bind));
    return Options(w, e).U8(e.extra).U16(e.sprite).bytes;
}

// ---- other single-item packets
inline Bytes DropResult(uint16_t index, int16_t count) {
    return Wire().U16(0x00af).U16(index).U16(U(count)).bytes;
}
inline Bytes VendingItemSold(uint16_t index, int16_t count, uint32_t price) {
    return Wire().U16(0x081c).U16(index).U16(U(count)).U32(price).bytes;
}
inline Bytes NoTradeItems(const std::vector<uint16_t>& ids) {
    Wire w;
    w.U16(0x08b1).U16(0);
    for (uint16_t id : ids)
        w.U16(id);
    return w.WithLength();
}
/// 0x009D: object id, item id, identified, x, y, count, sub x, sub y.
inline Bytes GroundEntry(uint32_t object, uint16_t itemId, int16_t x, int16_t y, int16_t count) {
    return Wire()
        .U16(0x009d)
        .U32(object)
        .U16(itemId)
        .U8(1)
        .U16(U(x))
        .U16(U(y))
        .U16(U(count))
        .U8(8)
        .U8(8)
        .bytes;
}
/// 0x009E: object id, item id, identified, x, y, sub x, sub y, count.
inline Bytes GroundDrop(uint32_t object, uint16_t itemId, int16_t x, int16_t y, int16_t count) {
    return Wire()
        .U16(0x009e)
        .U32(object)
        .U16(itemId)
        .U8(1)
        .U16(U(x))
        .U16(U(y))
        .U8(8)
        .U8(8)
        .U16(U(count))
        .bytes;
}
/// 0x084B: object id, item id, type, identified, x, y, sub x, sub y, count.
inline Bytes GroundDrop2(uint32_t object, uint16_t itemId, int16_t x, int16_t y, int16_t count) {
    return Wire()
        .U16(0x084b)
        .U32(object)
        .U16(itemId)
        .U16(3)
        .U8(1)
        .U16(U(x))
        .U16(U(y))
        .U8(8)
        .U8(8)
        .U16(U(count))
        .bytes;
}
inline Bytes GroundVanish(uint32_t object) { return Wire().U16(0x00a1).U32(object).bytes; }
/// 0x0999: index, location, look value, result.
inline Bytes EquipAck(uint16_t index, uint32_t location, uint16_t look, uint8_t result) {
    return Wire().U16(0x0999).U16(index).U32(location).U16(look).U8(result).bytes;
}
/// 0x099A: index, location, result.
inline Bytes TakeOffAck(uint16_t index, uint32_t location, uint8_t result) {
    return Wire().U16(0x099a).U16(index).U32(location).U8(result).bytes;
}
/// 0x0121: count, capacity, weight, limit (tenths).
inline Bytes CartInfo(int16_t count, int16_t capacity, uint32_t weight, uint32_t limit) {
    return Wire().U16(0x0121).U16(U(count)).U16(U(capacity)).U32(weight).U32(limit).bytes;
}

// ---- item action results
/// 0x00AA and 0x08D0: index, location, sprite number, result.
inline Bytes EquipResult(uint16_t id, uint16_t index, uint16_t location, uint8_t result) {
    return Wire().U16(id).U16(index).U16(location).U16(0).U8(result).bytes;
}
/// 0x00AC and 0x08D1: index, location, result.
inline Bytes UnequipResult(uint16_t id, uint16_t index, uint16_t location, uint8_t result) {
    return Wire().U16(id).U16(index).U16(location).U8(result).bytes;
}
/// 0x00A8: index, remaining amount, success.
inline Bytes UseResult(uint16_t index, uint16_t remaining, uint8_t success) {
    return Wire().U16(0x00a8).U16(index).U16(remaining).U8(success).bytes;
}
/// 0x01C8: index, item id, user, remaining amount, success.
inline Bytes UseResult2(uint16_t index, uint32_t user, uint16_t remaining, uint8_t success) {
    return Wire().U16(0x01c8).U16(index).U16(501).U32(user).U16(remaining).U8(success).bytes;
}
/// 0x017D: equipment index, card index, result.
inline Bytes CardInsertResult(uint16_t equip, uint16_t card, uint8_t result) {
    return Wire().U16(0x017d).U16(equip).U16(card).U8(result).bytes;
}
/// 0x0188: result, index, refine level.
inline Bytes RefineResult(uint16_t result, uint16_t index, uint16_t level) {
    return Wire().U16(0x0188).U16(result).U16(index).U16(level).bytes;
}
/// A candidate list with no entries.
inline Bytes EmptyList(uint16_t id) { return Wire().U16(id).U16(4).bytes; }

// ---- cart, storage and trade
/// 0x0124 (cart): index, count (32), id, identified, attribute, refine, cards; no type.
inline Bytes CartAdd21(const Entry& e) {
    Wire w;
    w.U16(0x0124)
        .U16(U(e.index))
        .U32(static_cast<uint32_t>(e.count))
        .U16(e.itemId)
        .U8(e.identified)
        .U8(e.damaged)
        .U8(e.refine);
    return Cards(w, e).bytes;
}
/// 0x01C5 (cart) and 0x01C4 (storage): index, count (32), id, type, identified, attribute, refine,
/// cards.
inline Bytes CartAdd22(uint16_t id, const Entry& e) {
    Wire w;
    w.U16(id)
        .U16(U(e.index))
        .U32(static_cast<uint32_t>(e.count))
        .U16(e.itemId)
        .U8(e.type)
        .U8(e.identified)
        .U8(e.damaged)
        .U8(e.refine);
    return Cards(w, e).bytes;
}
/// 0x0A0B (cart) and 0x0A0A (storage): 0x01C5 with five options.
inline Bytes CartAdd47(uint16_t id, const Entry& e) {
    Wire w;
    w.Raw(CartAdd22(id, e));
    return Options(w, e).bytes;
}
/// 0x0125 (cart) and 0x00F6 (storage): index, count (32).
inline Bytes TakeOut(uint16_t id, int16_t index, uint32_t count) {
    return Wire().U16(id).U16(U(index)).U32(count).bytes;
}
inline Bytes StorageAccess(int16_t result, int16_t value) {
    return Wire().U16(0x09bb).U16(U(result)).U16(U(value)).bytes;
}
/// 0x0A09: item id (0: money), type, count, identified, attribute, refine, cards, options; 0x080F
/// the same without the options.
inline Bytes PartnerOffer(const Entry& e, int32_t count, bool withOptions = true) {
    Wire w;
    w.U16(withOptions ? 0x0a09 : 0x080f)
        .U16(e.itemId)
        .U8(e.type)
        .U32(static_cast<uint32_t>(count))
        .U8(e.identified)
        .U8(e.damaged)
        .U8(e.refine);
    Cards(w, e);
    return withOptions ? Options(w, e).bytes : w.bytes;
}
/// 0x08CA: count, tab, entries {item id, price}.
inline Bytes CashShopTab(int16_t count, uint16_t tab,
                         const std::vector<std::pair<uint16_t, uint32_t>>& items) {
    Wire w;
    w.U16(0x08ca).U16(0).U16(U(count)).U16(tab);
    for (const auto& [id, price] : items)
        w.U16(id).U32(price);
    return w.WithLength();
}

// ---- the player's shops and the swap set
/// 0x09E5: index, count, buyer, time, value.
inline Bytes VendingSale(uint16_t index, uint16_t count) {
    return Wire().U16(0x09e5).U16(index).U16(count).U32(150900).U32(1700000000).U32(7).bytes;
}
/// 0x0137: index, count (the older sale, without buyer or time).
inline Bytes VendingSaleLog(uint16_t index, uint16_t count) {
    return Wire().U16(0x0137).U16(index).U16(count).bytes;
}
/// 0x09E6: item id, count sold, the item's value, the store's value, seller, sale time.
inline Bytes BuyingSale(uint16_t itemId, int16_t count, uint32_t storeValue) {
    return Wire()
        .U16(0x09e6)
        .U16(itemId)
        .U16(U(count))
        .U32(0)
        .U32(storeValue)
        .U32(150900)
        .U32(1700000000)
        .bytes;
}
/// 0x0A91: account, value, own-shop flag, time, limit, four bytes, 9-byte entries {price, amount,
/// type, item id}.
inline Bytes BuyingGoods(uint8_t own, const std::vector<std::pair<uint16_t, int16_t>>& idAmounts) {
    Wire w;
    w.U16(0x0a91).U16(0).U32(2000002).U32(9).U8(own).U32(0).U32(50000).U32(0);
    for (const auto& [itemId, amount] : idAmounts)
        w.U32(40).U16(U(amount)).U8(0).U16(itemId);
    return w.WithLength();
}
/// 0x0A8D: account, value, own-shop flag, time, 53-byte entries {price, amount, index, type, id,
/// identified, damaged, refine, cards, options, location, value}.
inline Bytes VendingGoods(uint8_t own, const std::vector<std::pair<int16_t, int16_t>>& indexAmounts) {
    Wire w;
    w.U16(0x0a8d).U16(0).U32(2000002).U32(9).U8(own).U32(0);
    for (const auto& [index, amount] : indexAmounts)
        w.U32(500)
            .U16(U(amount))
            .U16(U(index))
            .U8(0)
            .U16(501)
            .U8(1)
            .U8(0)
            .U8(0)
            .Zeros(8)
            .Zeros(25)
            .U32(0)
            .U16(0);
    return w.WithLength();
}
/// 0x0A98 and 0x0A9A: index, location, result.
inline Bytes SwapPut(uint16_t id, uint16_t index, uint32_t location, uint16_t result) {
    return Wire().U16(id).U16(index).U32(location).U16(result).bytes;
}
inline Bytes SwapList(const std::vector<std::pair<uint16_t, uint32_t>>& entries) {
    Wire w;
    w.U16(0x0a9b).U16(0);
    for (const auto& [index, location] : entries)
        w.U16(index).U32(location);
    return w.WithLength();
}

/// An entry with a distinct value in every field.
inline Entry Distinct() {
    Entry e;
    e.index = 7;
    e.itemId = 1201;
    e.type = 5;
    e.identified = 1;
    e.count = 13;
    e.location = 0x22;
    e.wear = 0x2;
    e.damaged = 1;
    e.refine = 4;
    e.cards = {4001, 4002, 4003, 4004};
    e.expire = 0x01020304;
    e.bind = -3;
    e.sprite = 907;
    e.extra = 1;
    e.options = {Option{5, -2, 1}, Option{6, 300, 2}, Option{7, 4, 3}, Option{8, 5, 4}, Option{9, 6, 5}};
    return e;
}

/// 0x00AA with its sprite number: index, location, sprite number, result.
inline Bytes EquipResultLook(uint16_t index, uint16_t location, uint16_t sprite, uint8_t result) {
    return Wire().U16(0x00aa).U16(index).U16(location).U16(sprite).U8(result).bytes;
}
/// 0x013C (ammunition put on), 0x02D3 (an item bound), 0x010A (the MVP's item id): a 16-bit value.
inline Bytes AmmoEquipped(uint16_t index) { return Wire().U16(0x013c).U16(index).bytes; }
inline Bytes ItemBound(uint16_t index) { return Wire().U16(0x02d3).U16(index).bytes; }
inline Bytes MvpItem(uint16_t itemId) { return Wire().U16(0x010a).U16(itemId).bytes; }
/// 0x0908: index, value (0 sets the flag).
inline Bytes ItemTabFlag(uint16_t index, uint8_t value) {
    return Wire().U16(0x0908).U16(index).U8(value).bytes;
}
/// 0x07FA: two bytes not read, index, count.
inline Bytes ItemDeleted(uint16_t index, uint16_t count) {
    return Wire().U16(0x07fa).U16(0).U16(index).U16(count).bytes;
}
/// 0x02B8: account id, item id, identified, damaged, refine, cards, location, type.
inline Bytes PartyItemGet(uint32_t accountId, const Entry& e) {
    Wire w;
    w.U16(0x02b8).U32(accountId).U16(e.itemId).U8(e.identified).U8(e.damaged).U8(e.refine);
    return Cards(w, e).U16(e.location).U8(e.type).bytes;
}
/// 0x0136: a value not read, then V47 entries {price, index, count, type, item id, identified,
/// damaged, refine, cards, options}.
inline Bytes MyVendingList(const std::vector<Entry>& entries, uint32_t price) {
    Wire w;
    w.U16(0x0136).U16(0).U32(0);
    for (const Entry& e : entries) {
        w.U32(price)
            .U16(U(e.index))
            .U16(U(e.count))
            .U8(e.type)
            .U16(e.itemId)
            .U8(e.identified)
            .U8(e.damaged)
            .U8(e.refine);
        Cards(w, e);
        Options(w, e);
    }
    return w.WithLength();
}
/// 0x081B: item id, count sold, value.
inline Bytes BuyingStoreItemSold(uint16_t itemId, int16_t count, uint32_t value) {
    return Wire().U16(0x081b).U16(itemId).U16(U(count)).U32(value).bytes;
}
/// 0x0A28 (the vending shop opened): a result byte; 0x0812 (the buying store opened): result and
/// value; 0x081A (the buying store closed): result; 0x0824 (a sale to a buying store): result and
/// item id.
inline Bytes VendingOpenResult(uint8_t result) { return Wire().U16(0x0a28).U8(result).bytes; }
inline Bytes BuyingStoreOpenResult(uint16_t result, uint32_t value) {
    return Wire().U16(0x0812).U16(result).U32(value).bytes;
}
inline Bytes BuyingStoreClosed(uint16_t result) { return Wire().U16(0x081a).U16(result).bytes; }
inline Bytes BuyingStoreSellResult(uint16_t result, uint16_t itemId) {
    return Wire().U16(0x0824).U16(result).U16(itemId).bytes;
}

/// The packets of the item tests, for the fuzzer's seeds.
inline std::vector<Bytes> SeedPackets() {
    const Entry e = Distinct();
    return {
        EquipResultLook(5, 2, 7, 1),
        MyVendingList({e, e}, 500),
        BuyingStoreItemSold(501, 1, 900),
        VendingOpenResult(1),
        BuyingStoreOpenResult(2, 5000),
        BuyingStoreClosed(3),
        BuyingStoreSellResult(6, 501),
        AmmoEquipped(4),
        ItemBound(5),
        MvpItem(501),
        ItemTabFlag(4, 0),
        ItemDeleted(4, 2),
        PartyItemGet(2000002, e),
        Wire().U16(0x00f1).bytes,
        VendingSaleLog(3, 1),
        List(0x00a3, {E10(e)}),
        List(0x01ee, {E18(e)}),
        List(0x02e8, {E22b(e)}),
        List(0x0900, {E22(e)}),
        List(0x0991, {E24(e), E24(e)}),
        List(0x00a4, {Equip20(e)}),
        List(0x0295, {Equip24(e)}),
        List(0x02d0, {Equip28(e)}),
        List(0x0901, {E27(e)}),
        List(0x0992, {E31(e)}),
        List(0x0a0d, {E57(e)}),
        List(0x09d2, {E24(e)}, Title("Velmor storage")),
        List(0x0a11, {E57(e)}, Title(std::string(24, 'S'))),
        List(0x0906, {E27(e)}, ViewHead("Mira")),
        List(0x0a2d, {E57(e)}, ViewHead("Mira")),
        Get00A0(e, 0),
        Get029A(e, 3),
        Get02D4(e, 7),
        Get0990(e, 8),
        Get0A0C(e, 0),
        Get0A37(e, 0),
        DropResult(7, -5),
        VendingItemSold(7, 30000, 0xFFFFFFFF),
        NoTradeItems(std::vector<uint16_t>(300, 501)),
        GroundEntry(900, 501, 4, 12, 3),
        GroundDrop(901, 501, 5, 12, 1),
        GroundDrop2(902, 501, 6, 12, 1),
        GroundVanish(900),
        EquipAck(7, 2, 5, 0),
        TakeOffAck(7, 2, 0),
        CartInfo(3, 100, 12345, 80000),
        EquipResult(0x00aa, 7, 2, 1),
        EquipResult(0x08d0, 7, 2, 0),
        UnequipResult(0x00ac, 7, 2, 1),
        UnequipResult(0x08d1, 7, 0, 0),
        UseResult(2, 9, 1),
        UseResult2(2, 2000001, 9, 1),
        CardInsertResult(3, 2, 0),
        RefineResult(3, 3, 10),
        EmptyList(0x0221),
        Wire().U16(0x01fc).U16(30).Zeros(26).bytes,
        Wire().U16(0x0177).U16(10).U16(2).U16(3).U16(4).bytes,
        Wire().U16(0x0aa0).bytes,
        List(0x00a5, {E10(e), E10(e)}),
        List(0x0995, {E24(e)}, Title("Velmor storage")),
        List(0x0a10, {E57(e)}, Title(std::string(24, 'T'))),
        List(0x0993, {E24(e)}),
        List(0x0a0f, {E57(e)}),
        CartAdd21(e),
        CartAdd22(0x01c5, e),
        CartAdd47(0x0a0a, e),
        TakeOut(0x0125, 7, 0xFFFFFFFF),
        TakeOut(0x00f6, 7, 2),
        StorageAccess(1, 0),
        Wire().U16(0x00e7).U8(3).bytes,
        Wire().U16(0x01f5).U8(3).U32(150900).U16(42).bytes,
        Wire().U16(0x00ea).U16(0).U8(0).bytes,
        PartnerOffer(e, -1),
        PartnerOffer(e, 2, false),
        Wire().U16(0x00ec).U8(1).bytes,
        Wire().U16(0x00f0).U8(1).bytes,
        CashShopTab(30000, 8, {{501, 100}, {1201, 0xFFFFFFFF}}),
        Wire().U16(0x09c4).U16(501).U32(7).bytes,
        VendingGoods(1, {{3, 2}, {3, 1}}),
        VendingGoods(0, {{1, -1}}),
        VendingSale(3, 1),
        BuyingGoods(1, {{501, 3}}),
        BuyingSale(501, 1, 900),
        Wire().U16(0x09e6).U16(501).U16(0xFFFF).U32(1).U32(2).U32(3).U32(4).bytes,
        Wire()
            .U16(0x0a91)
            .U16(0)
            .U32(1)
            .U32(2)
            .U8(1)
            .U32(3)
            .U32(4)
            .U32(0)
            .U32(10)
            .U16(2)
            .U8(0)
            .U16(501)
            .WithLength(),
        Wire().U16(0x0a7e).U16(0).U8(20).U16(1).U16(2).WithLength(),
        Wire().U16(0x0a81).U8('e').U8(8).bytes,
        SwapPut(0x0a98, 3, 2, 0),
        SwapPut(0x0a9a, 3, 0x8000, 1),
        SwapList({{3, 2}, {9, 4}}),
        Wire().U16(0x0a9d).U16(0).bytes,
    };
}

} // namespace itemwire
