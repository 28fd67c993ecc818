#pragma once
// The map server's NPC talk, shop, bank, ranking, quest and map-mark packets as the protocol lays
// them out, for the handlers' tests and the zone pump fuzzer's seeds.
#include "Packets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace npcwire {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;
using nettest::WithText;

/// 0x00b4: NPC id, text; 0x00b7: NPC id, menu items separated by ':'.
inline Bytes DialogText(uint32_t npc, const std::string& text) {
    return WithText(Wire().U16(0x00b4).U16(0).U32(npc), text);
}
inline Bytes Menu(uint32_t npc, const std::string& items) {
    return WithText(Wire().U16(0x00b7).U16(0).U32(npc), items);
}
/// The packets that carry only an NPC id: 0x00b5 next, 0x00b6 close, 0x00c4 shop choice, 0x0142
/// number input, 0x01d4 text input.
inline Bytes NpcOnly(uint16_t id, uint32_t npc) { return Wire().U16(id).U32(npc).bytes; }
/// 0x01b3 (picture of 64 bytes) and 0x0145 (16): the name as given, the position byte.
inline Bytes CutIn(bool wide, const std::string& picture, uint8_t position) {
    return Wire().U16(wide ? 0x01b3 : 0x0145).Text(picture, wide ? 64 : 16).U8(position).bytes;
}
/// 0x0294: book id, page.
inline Bytes OpenBook(uint32_t book, uint32_t page) { return Wire().U16(0x0294).U32(book).U32(page).bytes; }
/// 0x018c: monster id, level, size, HP, defence, race, magic defence, element, nine element values.
inline Bytes MonsterInfo(int16_t monster) {
    return Wire()
        .U16(0x018c)
        .U16(static_cast<uint16_t>(monster))
        .U16(12)
        .U16(1)
        .U32(420)
        .U16(8)
        .U16(2)
        .U16(5)
        .U16(21)
        .Zeros(9)
        .bytes;
}

/// An NPC shop's goods: price, second price, type, item id.
struct Goods {
    uint32_t price, secondPrice;
    uint8_t type;
    uint16_t itemId;
};
/// 0x00c6: the goods list.
inline Bytes ShopBuyList(const std::vector<Goods>& goods) {
    Wire w;
    w.U16(0x00c6).U16(0);
    for (const Goods& g : goods)
        w.U32(g.price).U32(g.secondPrice).U8(g.type).U16(g.itemId);
    return w.WithLength();
}
/// 0x00c7: the sell list, {inventory index, price, second price}.
struct SellEntry {
    int16_t index;
    uint32_t price, secondPrice;
};
inline Bytes ShopSellList(const std::vector<SellEntry>& entries) {
    Wire w;
    w.U16(0x00c7).U16(0);
    for (const SellEntry& e : entries)
        w.U16(static_cast<uint16_t>(e.index)).U32(e.price).U32(e.secondPrice);
    return w.WithLength();
}
/// 0x00ca, 0x00cb: a result byte.
inline Bytes ShopResult(bool buy, uint8_t result) {
    return Wire().U16(buy ? 0x00ca : 0x00cb).U8(result).bytes;
}

/// 0x09a6: balance low and high halves, result.
inline Bytes BankInfo(uint32_t low, uint32_t high, uint16_t result) {
    return Wire().U16(0x09a6).U32(low).U32(high).U16(result).bytes;
}
/// 0x09a8 deposit or 0x09aa withdrawal: result, balance halves, the character's money.
inline Bytes BankResult(bool deposit, uint16_t result, uint32_t low, uint32_t high, uint32_t money) {
    return Wire().U16(deposit ? 0x09a8 : 0x09aa).U16(result).U32(low).U32(high).U32(money).bytes;
}
/// 0x0a38: the kind of window to open.
inline Bytes OpenUi(uint8_t kind) { return Wire().U16(0x0a38).U8(kind).bytes; }
/// 0x097d: board type, ten names (24 bytes each, as given), ten points, the player's points.
inline Bytes RankingList(int16_t type, const std::vector<std::string>& names,
                         const std::vector<uint32_t>& points, uint32_t mine) {
    Wire w;
    w.U16(0x097d).U16(static_cast<uint16_t>(type));
    for (size_t i = 0; i < 10; ++i)
        w.Text(i < names.size() ? names[i] : "", 24);
    for (size_t i = 0; i < 10; ++i)
        w.U32(i < points.size() ? points[i] : 0);
    return w.U32(mine).bytes;
}
/// 0x097e: board type, points gained, new total.
inline Bytes RankingPoints(int16_t type, uint32_t gained, uint32_t total) {
    return Wire().U16(0x097e).U16(static_cast<uint16_t>(type)).U32(gained).U32(total).bytes;
}

/// A hunting entry of 0x09f9 (42 bytes): key, condition bits, monster id, lowest and highest
/// level, count hunted so far, monster name.
struct Hunt {
    uint32_t key = 0, conditions = 0, mob = 0;
    int16_t minLevel = 0, maxLevel = 0;
    uint16_t count = 0;
    std::string name;
};
/// 0x09f9 (143 bytes): quest id, active, two times, the hunting count as given, up to three entries.
inline Bytes QuestAdded(uint32_t quest, uint8_t active, uint32_t ends, int16_t count,
                        const std::vector<Hunt>& hunts) {
    Wire w;
    w.U16(0x09f9).U32(quest).U8(active).U32(0).U32(ends).U16(static_cast<uint16_t>(count));
    for (size_t i = 0; i < 3; ++i) {
        const Hunt h = i < hunts.size() ? hunts[i] : Hunt{};
        w.U32(h.key)
            .U32(h.conditions)
            .U32(h.mob)
            .U16(static_cast<uint16_t>(h.minLevel))
            .U16(static_cast<uint16_t>(h.maxLevel))
            .U16(h.count)
            .Text(h.name, 24);
    }
    return w.bytes;
}
/// 0x02b7: quest id, active; 0x02b4: quest id.
inline Bytes QuestActive(uint32_t quest, uint8_t active) {
    return Wire().U16(0x02b7).U32(quest).U8(active).bytes;
}
inline Bytes QuestRemoved(uint32_t quest) { return Wire().U16(0x02b4).U32(quest).bytes; }
/// A hunting count: quest id, monster id, goal, count.
struct HuntCount {
    uint32_t quest, monster;
    int16_t goal, count;
};
/// 0x09fa: two bytes not read, then the counts.
inline Bytes HuntCounts(const std::vector<HuntCount>& counts) {
    Wire w;
    w.U16(0x09fa).U16(0).U16(0);
    for (const HuntCount& c : counts)
        w.U32(c.quest).U32(c.monster).U16(static_cast<uint16_t>(c.goal)).U16(static_cast<uint16_t>(c.count));
    return w.WithLength();
}
/// 0x08fe: quest id, target, second counter, first counter.
inline Bytes HuntCountsOld(uint32_t quest, uint32_t target, uint16_t second, uint16_t first) {
    return Wire().U16(0x08fe).U16(0).U32(quest).U32(target).U16(second).U16(first).WithLength();
}
/// 0x0446: NPC id, x, y, icon, type.
inline Bytes QuestNpcMark(uint32_t npc, int16_t x, int16_t y, int16_t icon, int16_t type) {
    return Wire()
        .U16(0x0446)
        .U32(npc)
        .U16(static_cast<uint16_t>(x))
        .U16(static_cast<uint16_t>(y))
        .U16(static_cast<uint16_t>(icon))
        .U16(static_cast<uint16_t>(type))
        .bytes;
}
/// 0x0144: a value not read, kind, x, y, mark id, colour.
inline Bytes MinimapMark(uint32_t kind, uint32_t x, uint32_t y, uint8_t id, uint32_t colour) {
    return Wire().U16(0x0144).U32(0).U32(kind).U32(x).U32(y).U8(id).U32(colour).bytes;
}
/// 0x0192: cell x, y, type, sixteen bytes not read.
inline Bytes CellType(int16_t x, int16_t y, int16_t type) {
    return Wire()
        .U16(0x0192)
        .U16(static_cast<uint16_t>(x))
        .U16(static_cast<uint16_t>(y))
        .U16(static_cast<uint16_t>(type))
        .Zeros(16)
        .bytes;
}
/// 0x07fe: the music's name in 24 bytes (as given).
inline Bytes PlayBgm(const std::string& name) { return Wire().U16(0x07fe).Text(name, 24).bytes; }
/// 0x02cd: name (61 bytes), two limits; 0x02ce: result, second limit; 0x02cb: name, waiting
/// position; 0x02cc: waiting position.
inline Bytes DungeonInfo(const std::string& name, uint32_t first, uint32_t second) {
    return Wire().U16(0x02cd).Text(name, 61).U32(first).U32(second).bytes;
}
inline Bytes DungeonState(uint32_t result, uint32_t second) {
    return Wire().U16(0x02ce).U32(result).U32(second).bytes;
}
inline Bytes DungeonQueue(const std::string& name, int16_t position) {
    return Wire().U16(0x02cb).Text(name, 61).U16(static_cast<uint16_t>(position)).bytes;
}
inline Bytes DungeonQueuePos(int16_t position) {
    return Wire().U16(0x02cc).U16(static_cast<uint16_t>(position)).bytes;
}

/// 0x0110: skill id, parameter, success flag, cause.
inline Bytes SkillFailed(uint16_t skill, uint32_t parameter, uint8_t success, uint8_t cause) {
    return Wire().U16(0x0110).U16(skill).U32(parameter).U8(success).U8(cause).bytes;
}
/// 0x00df: owner, room id, limit, member count, type, title.
inline Bytes ChatRoomChanged(uint32_t owner, uint32_t room, int16_t limit, int16_t members, uint8_t type,
                             const std::string& title) {
    return WithText(Wire()
                        .U16(0x00df)
                        .U16(0)
                        .U32(owner)
                        .U32(room)
                        .U16(static_cast<uint16_t>(limit))
                        .U16(static_cast<uint16_t>(members))
                        .U8(type),
                    title);
}
/// 0x00db: room id, then {role, name} per member.
inline Bytes ChatRoomMembers(uint32_t room, const std::vector<std::pair<uint32_t, std::string>>& members) {
    Wire w;
    w.U16(0x00db).U16(0).U32(room);
    for (const auto& [role, name] : members)
        w.U32(role).Text(name, 24);
    return w.WithLength();
}
/// 0x01cd: seven skill ids.
inline Bytes AutoSpellList(const std::vector<uint32_t>& ids) {
    Wire w;
    w.U16(0x01cd);
    for (size_t i = 0; i < 7; ++i)
        w.U32(i < ids.size() ? ids[i] : 0);
    return w.bytes;
}
/// 0x012d: the slot count.
inline Bytes VendingSetup(int16_t slots) {
    return Wire().U16(0x012d).U16(static_cast<uint16_t>(slots)).bytes;
}
/// A goods entry of another player's shop: price, count, index, item id, option ids.
struct ShopGoods {
    uint32_t price;
    int16_t count, index;
    uint16_t itemId;
    std::vector<uint16_t> optionIds;
};
/// 0x0800 (or 0x0133): owner, shop value, 53-byte entries.
inline Bytes VendingItems(uint16_t id, uint32_t owner, const std::vector<ShopGoods>& goods) {
    Wire w;
    w.U16(id).U16(0).U32(owner).U32(7);
    for (const ShopGoods& g : goods) {
        w.U32(g.price)
            .U16(static_cast<uint16_t>(g.count))
            .U16(static_cast<uint16_t>(g.index))
            .U8(0)
            .U16(g.itemId);
        w.U8(1).U8(0).U8(0).Zeros(8);
        for (size_t i = 0; i < 5; ++i)
            w.U16(i < g.optionIds.size() ? g.optionIds[i] : 0).U16(i + 1).U8(0);
        w.U32(0).U16(0);
    }
    return w.WithLength();
}
/// 0x0135: goods index, stock, result.
inline Bytes VendingBuyFailed(int16_t index, int16_t stock, uint8_t result) {
    return Wire()
        .U16(0x0135)
        .U16(static_cast<uint16_t>(index))
        .U16(static_cast<uint16_t>(stock))
        .U8(result)
        .bytes;
}
/// 0x09d5: {item id, type, price, stock, weight} per entry.
struct MarketGoods {
    uint16_t itemId;
    uint32_t price, stock;
};
inline Bytes MarketList(const std::vector<MarketGoods>& goods) {
    Wire w;
    w.U16(0x09d5).U16(0);
    for (const MarketGoods& g : goods)
        w.U16(g.itemId).U8(0).U32(g.price).U32(g.stock).U16(100);
    return w.WithLength();
}
/// 0x09d7: result, then n entries {item id, count, price}.
inline Bytes MarketResult(uint8_t result, size_t n) {
    Wire w;
    w.U16(0x09d7).U16(0).U8(result);
    for (size_t i = 0; i < n; ++i)
        w.U16(501).U16(1).U32(50);
    return w.WithLength();
}
/// 0x0810: the buying store's item limit.
inline Bytes BuyingStoreSetup(uint8_t limit) { return Wire().U16(0x0810).U8(limit).bytes; }
/// 0x0849: a value not read, result, cash points, free points.
inline Bytes CashShopBuyResult(int16_t result, uint32_t cash, uint32_t free) {
    return Wire().U16(0x0849).U32(0).U16(static_cast<uint16_t>(result)).U32(cash).U32(free).bytes;
}

/// 0x0287: cash points, free points, then goods as 0x00c6's.
inline Bytes CashShopList(uint32_t cash, uint32_t free, const std::vector<Goods>& goods) {
    Wire w;
    w.U16(0x0287).U16(0).U32(cash).U32(free);
    for (const Goods& g : goods)
        w.U32(g.price).U32(g.secondPrice).U8(g.type).U16(g.itemId);
    return w.WithLength();
}
/// 0x0289: cash points, free points, result.
inline Bytes CashBuyResult(uint32_t cash, uint32_t free, uint16_t result) {
    return Wire().U16(0x0289).U32(cash).U32(free).U16(result).bytes;
}
/// 0x09b2: item id, seconds the sale runs; 0x09b3: item id.
inline Bytes CashSaleStarted(uint16_t itemId, uint32_t seconds) {
    return Wire().U16(0x09b2).U16(itemId).U32(seconds).bytes;
}
inline Bytes CashSaleEnded(uint16_t itemId) { return Wire().U16(0x09b3).U16(itemId).bytes; }
/// A buying store's wanted item: price, count (16 bits on the wire: signed in 0x0818, unsigned in
/// 0x0813), type, item id.
struct Wanted {
    uint32_t price;
    int32_t count;
    uint8_t type;
    uint16_t itemId;
};
inline void PutWanted(Wire& w, const std::vector<Wanted>& wanted) {
    for (const Wanted& x : wanted)
        w.U32(x.price).U16(static_cast<uint16_t>(x.count)).U8(x.type).U16(x.itemId);
}
/// 0x0818: value A, value B, value C, then the wanted items.
inline Bytes BuyingStoreList(uint32_t a, uint32_t b, uint32_t c, const std::vector<Wanted>& wanted) {
    Wire w;
    w.U16(0x0818).U16(0).U32(a).U32(b).U32(c);
    PutWanted(w, wanted);
    return w.WithLength();
}
/// 0x0813: the player's own buying store opened: four bytes not read, the money limit, then the
/// wanted items.
inline Bytes BuyingStoreOpened(uint32_t limit, const std::vector<Wanted>& wanted) {
    Wire w;
    w.U16(0x0813).U16(0).U32(0).U32(limit);
    PutWanted(w, wanted);
    return w.WithLength();
}
/// 0x01a3 (pet) or 0x022f (homunculus): result, food item id.
inline Bytes FeedResult(bool pet, uint8_t result, uint16_t itemId) {
    return Wire().U16(pet ? 0x01a3 : 0x022f).U8(result).U16(itemId).bytes;
}

/// The packets of the tests, as the fuzzer's seeds.
inline std::vector<Bytes> SeedPackets() {
    return {DialogText(110000, "Welcome to Velmor."), NpcOnly(0x00b5, 110000), Menu(110000, "a::b:"),
            NpcOnly(0x00c4, 110000), NpcOnly(0x00b6, 110000), NpcOnly(0x0142, 110000), NpcOnly(0x01d4, 0),
            CutIn(true, "velmor_guide", 255), CutIn(false, "0123456789abcdef", 2), OpenBook(7, 1),
            MonsterInfo(1002), ShopBuyList({{50, 50, 0, 501}, {800, 800, 5, 1201}}),
            ShopSellList({{2, 10, 10}, {99, 1, 1}}), ShopResult(true, 9), ShopResult(false, 1),
            BankInfo(1, 0, 0), BankResult(true, 0, 1, 0, 500), BankResult(false, 3, 0, 0, 0), OpenUi(0),
            RankingList(7, {"Brann", std::string(24, 'x')}, {980, 870}, 12), RankingPoints(1, 5, 20),
            QuestAdded(1001, 1, 0, 20, {{1004, 0, 1004, 0, 0, 0, "Velmor Boar"}}), QuestActive(1001, 0),
            HuntCounts({{1001, 1004, 20, 20}, {1001, 9, 1, 1}}), HuntCountsOld(1001, 1004, 1, 2),
            QuestRemoved(1001), QuestNpcMark(110000, 20, 30, 9999, 2), MinimapMark(1, 10, 12, 3, 0x0000FF),
            CellType(300, 2, 1), PlayBgm("../velmor"), DungeonInfo("Velmor Cellar", 600, 0),
            DungeonState(4, 0), DungeonQueue("Velmor Cellar", 3), DungeonQueuePos(-1),
            SkillFailed(1, 7, 0, 0), SkillFailed(5, 0x01F50003, 0, 71), SkillFailed(5, 77, 0, 86),
            ChatRoomChanged(5, 77, 20, 2, 1, "Velmor Traders"),
            ChatRoomMembers(77, {{0, "Mira"}, {1, "Tova"}}), Wire().U16(0x00d8).U32(77).bytes,
            Wire().U16(0x00d6).U8(0).bytes, AutoSpellList({0, 14, 0, 19}), VendingSetup(20),
            VendingItems(0x0800, 2000002, {{100, 2, 5, 501, {5, 0, 7, 0, 0}}, {100, 3, 5, 501, {}}}),
            VendingItems(0x0133, 2000002, {{100, 2, 6, 1201, {}}}),
            Wire().U16(0x0136).U16(0).U32(0).WithLength(), VendingBuyFailed(4, 3, 4),
            MarketList({{501, 50, 0}, {502, 80, 12}}), MarketResult(0, 5), BuyingStoreSetup(9),
            CashShopBuyResult(8, 100, 20), CashShopList(300, 40, {{50, 50, 0, 501}}),
            CashBuyResult(280, 40, 0), CashBuyResult(1, 1, 3), CashSaleStarted(501, 90), CashSaleEnded(501),
            BuyingStoreList(7, 8, 120000, {{40, 3, 0, 501}, {40, 2, 0, 501}}),
            BuyingStoreOpened(90000, {{40, 40000, 0, 501}, {900, 1, 4, 1201}}), FeedResult(false, 1, 501),
            FeedResult(true, 0, 501), Wire().U16(0x0a2b).U32(100).U32(20).U32(0).bytes,
            Wire().U16(0x0845).U32(100).U32(20).bytes,
            Wire().U16(0x0836).U16(0).U8(1).U8(1).U8(3).Zeros(131).WithLength(),
            // two results, the second with a name that fills its field and two options, and a tail
            Wire()
                .U16(0x0836)
                .U16(0)
                .U8(0)
                .U8(1)
                .U8(2)
                .U32(7001)
                .U32(2001)
                .Text("Tova's Remedies", 80)
                .U16(501)
                .U8(0)
                .U32(50)
                .U16(40)
                .U8(0)
                .Zeros(8)
                .Zeros(25)
                .U32(7002)
                .U32(2002)
                .Text(std::string(80, 'N'), 80)
                .U16(1201)
                .U8(5)
                .U32(1800)
                .U16(2)
                .U8(4)
                .U16(4001)
                .Zeros(6)
                .U16(7)
                .U16(20)
                .U8(1)
                .Zeros(5)
                .U16(9)
                .U16(30)
                .U8(2)
                .Zeros(10)
                .U8(0xEE)
                .WithLength(),
            Wire().U16(0x025a).U16(0).U16(2).U16(501).U16(1201).WithLength(),
            Wire().U16(0x01a6).U16(0).U16(2).U16(99).WithLength(),
            Wire().U16(0x0805).U16(0).U8(1).Zeros(48).WithLength(), Wire().U16(0x09fc).U32(3).bytes};
}

} // namespace npcwire
