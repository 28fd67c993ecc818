#pragma once
// The map server's packets of the newer features as the protocol lays them out (mail, notices and
// state values, roulette, captcha and macro checks, achievements and quests, item changes, item
// boxes), for the handlers' tests and the zone pump fuzzer's seeds.
#include "Packets.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace featurewire {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;

// ---- mail

/// One mail of a list: id, read flag, type flags, sender, remaining seconds, title.
struct MailEntry {
    uint64_t id = 0;
    uint8_t read = 0;
    uint8_t flags = 0;
    std::string sender;
    uint32_t seconds = 0;
    std::string title;
    /// The title length written when it is not the title's own (a negative one included).
    std::optional<int> titleLength;
    uint8_t tab = 0; ///< 0x0ac2 only
};
inline int16_t TitleLength(const MailEntry& e) {
    return static_cast<int16_t>(e.titleLength.value_or(static_cast<int>(e.title.size())));
}
inline Wire& PutTitle(Wire& w, const MailEntry& e) {
    for (char c : e.title)
        w.U8(static_cast<uint8_t>(c));
    return w;
}
/// 0x0ac2: list-complete flag, then entries {tab, id, read, flags, sender (24), seconds, title length,
/// title}.
inline Bytes MailList(uint8_t complete, const std::vector<MailEntry>& entries) {
    Wire w;
    w.U16(0x0ac2).U16(0).U8(complete);
    for (const MailEntry& e : entries) {
        w.U8(e.tab).U64(e.id).U8(e.read).U8(e.flags).Text(e.sender, 24).U32(e.seconds);
        w.U16(static_cast<uint16_t>(TitleLength(e)));
        PutTitle(w, e);
    }
    return w.WithLength();
}
/// 0x09f0 and 0x0a7d: tab, entry count, list-end flag, then entries {id, read, flags, sender (24),
/// 4 bytes, seconds, title length, title}.
inline Bytes MailTabList(uint16_t id, uint8_t tab, uint8_t count, uint8_t end,
                         const std::vector<MailEntry>& entries) {
    Wire w;
    w.U16(id).U16(0).U8(tab).U8(count).U8(end);
    for (const MailEntry& e : entries) {
        w.U64(e.id).U8(e.read).U8(e.flags).Text(e.sender, 24).Zeros(4).U32(e.seconds);
        w.U16(static_cast<uint16_t>(TitleLength(e)));
        PutTitle(w, e);
    }
    return w.WithLength();
}
/// 0x09f6: tab, mail id.
inline Bytes MailDeleted(uint8_t tab, uint64_t id) { return Wire().U16(0x09f6).U8(tab).U64(id).bytes; }
/// 0x09f4 (items) and 0x09f2 (money): mail id, tab, result.
inline Bytes MailTaken(uint16_t id, uint64_t mailId, uint8_t tab, uint8_t result) {
    return Wire().U16(id).U64(mailId).U8(tab).U8(result).bytes;
}
/// An attached item (49 bytes).
struct Attachment {
    uint16_t amount = 1;
    uint16_t itemId = 0;
    uint8_t identified = 1;
    uint8_t damaged = 0;
    uint8_t refine = 0;
    uint16_t cards[4] = {};
    uint32_t location = 0;
    uint8_t type = 0;
    /// Five option slots {id, value, parameter}.
    struct Option {
        uint16_t id = 0, value = 0;
        uint8_t param = 0;
    } options[5];
};
inline Wire& PutOptions(Wire& w, const Attachment::Option (&options)[5]) {
    for (const auto& o : options)
        w.U16(o.id).U16(o.value).U8(o.param);
    return w;
}
inline Wire& PutAttachment(Wire& w, const Attachment& a) {
    w.U16(a.amount).U16(a.itemId).U8(a.identified).U8(a.damaged).U8(a.refine);
    for (uint16_t c : a.cards)
        w.U16(c);
    w.U32(a.location).U8(a.type).U16(0).U16(0);
    return PutOptions(w, a.options);
}
/// 0x09eb: tab, mail id, body length, money, attachment count, body, attachments. `bodyLength`
/// -1 writes the body's own length.
inline Bytes MailContents(uint8_t tab, uint64_t id, const std::string& body, int64_t money, uint8_t count,
                          const std::vector<Attachment>& items, int bodyLength = -1) {
    Wire w;
    w.U16(0x09eb).U16(0).U8(tab).U64(id);
    w.U16(static_cast<uint16_t>(bodyLength < 0 ? static_cast<int>(body.size()) : bodyLength));
    w.U64(static_cast<uint64_t>(money)).U8(count);
    for (char c : body)
        w.U8(static_cast<uint8_t>(c));
    for (const Attachment& a : items)
        PutAttachment(w, a);
    return w.WithLength();
}
/// 0x09ed: send result.
inline Bytes MailSendResult(uint8_t result) { return Wire().U16(0x09ed).U8(result).bytes; }
/// 0x0a12: recipient name, result.
inline Bytes MailComposeOpen(const std::string& name, uint8_t result) {
    return Wire().U16(0x0a12).Text(name, 24).U8(result).bytes;
}
/// 0x0a51: character id, job, level, name.
inline Bytes MailRecipient(uint32_t charId, uint16_t job, uint16_t level, const std::string& name) {
    return Wire().U16(0x0a51).U32(charId).U16(job).U16(level).Text(name, 24).bytes;
}
/// 0x0a07: result, inventory index, amount, weight.
inline Bytes MailAttachResult(uint8_t result, uint16_t index, uint16_t amount, uint16_t weight) {
    return Wire().U16(0x0a07).U8(result).U16(index).U16(amount).U16(weight).bytes;
}
/// 0x09e7: new-mail flag.
inline Bytes NewMail(uint8_t flag) { return Wire().U16(0x09e7).U8(flag).bytes; }

// ---- notices and state values

/// 0x0acb: kind, 64-bit value.
inline Bytes LongStatus(uint16_t kind, int64_t value) {
    return Wire().U16(0x0acb).U16(kind).U64(static_cast<uint64_t>(value)).bytes;
}
/// 0x0acc: account id, amount, kind, colour kind.
inline Bytes GainNotice(uint32_t account, int64_t amount, uint16_t kind, uint16_t colourKind) {
    return Wire().U16(0x0acc).U32(account).U64(static_cast<uint64_t>(amount)).U16(kind).U16(colourKind).bytes;
}
/// One rate entry: group, then the values of line 1, line 3, line 2.
struct RateEntry {
    uint8_t group = 0;
    int32_t line1 = 0, line3 = 0, line2 = 0;
};
/// 0x097b (or 0x08cb): base values of line 1, line 3, line 2, then the entries.
inline Bytes RateInfo(int32_t base1, int32_t base3, int32_t base2, const std::vector<RateEntry>& entries,
                      uint16_t id = 0x097b) {
    Wire w;
    w.U16(id).U16(0).U32(static_cast<uint32_t>(base1)).U32(static_cast<uint32_t>(base3));
    w.U32(static_cast<uint32_t>(base2));
    for (const RateEntry& e : entries)
        w.U8(e.group)
            .U32(static_cast<uint32_t>(e.line1))
            .U32(static_cast<uint32_t>(e.line3))
            .U32(static_cast<uint32_t>(e.line2));
    return w.WithLength();
}
/// 0x0a95, 0x0aa8, 0x0adc: two, three or four option bytes.
inline Bytes ConfigOptions(const std::vector<uint8_t>& options) {
    const uint16_t id = options.size() >= 4 ? 0x0adc : options.size() == 3 ? 0x0aa8 : 0x0a95;
    Wire w;
    w.U16(id);
    for (uint8_t o : options)
        w.U8(o);
    return w.bytes;
}
/// 0x0a6f: message id, colour, argument text (to the end).
inline Bytes FormattedMessage(uint16_t msgId, uint32_t colour, const std::string& text) {
    Wire w;
    w.U16(0x0a6f).U16(0).U16(msgId).U32(colour);
    for (char c : text)
        w.U8(static_cast<uint8_t>(c));
    return w.WithLength();
}
/// 0x08e2: kind, encoded flags, a byte, target name (16), x, y, a 16-bit value.
inline Bytes NavigationStart(uint8_t kind, uint8_t flags, uint8_t b, const std::string& name, uint16_t x,
                             uint16_t y, uint16_t value) {
    return Wire().U16(0x08e2).U8(kind).U8(flags).U8(b).Text(name, 16).U16(x).U16(y).U16(value).bytes;
}
/// 0x0ade: value.
inline Bytes LimitValue(int32_t value) { return Wire().U16(0x0ade).U32(static_cast<uint32_t>(value)).bytes; }
/// 0x0af5: flag; 0x08b6: flag; 0x0a47: result.
inline Bytes ByteOnly(uint16_t id, uint8_t value) { return Wire().U16(id).U8(value).bytes; }
/// 0x096b: state, then a byte not read.
inline Bytes FlagReset(uint8_t state) { return Wire().U16(0x096b).U8(state).Zeros(1).bytes; }
/// 0x0a3a: mark id, duration, a 32-bit value.
inline Bytes TimedMark(uint16_t markId, uint32_t duration, uint32_t value) {
    return Wire().U16(0x0a3a).U16(markId).U32(duration).U32(value).bytes;
}
/// 0x0abf: 16-byte names.
inline Bytes WarpList(const std::vector<std::string>& names) {
    Wire w;
    w.U16(0x0abf).U16(0);
    for (const std::string& n : names)
        w.Text(n, 16);
    return w.WithLength();
}
/// 0x0a15: flag, signed byte, two values.
inline Bytes Mileage(uint8_t flag, int8_t b, uint32_t first, uint32_t second) {
    return Wire().U16(0x0a15).U8(flag).U8(static_cast<uint8_t>(b)).U32(first).U32(second).bytes;
}
/// 0x097f: a 32-bit value, data.
inline Bytes CartSelect(uint32_t value, const std::vector<uint8_t>& data) {
    return Wire().U16(0x097f).U16(0).U32(value).Raw(data).WithLength();
}

// ---- roulette

/// 0x0a1a: result, a 32-bit value, row, result index, prize id, three counters.
inline Bytes RouletteOpen(uint8_t result, uint32_t value, uint8_t row, uint8_t index, uint16_t prize,
                          uint32_t c1 = 0, uint32_t c2 = 0, uint32_t c3 = 0) {
    return Wire()
        .U16(0x0a1a)
        .U8(result)
        .U32(value)
        .U8(row)
        .U8(index)
        .U16(prize)
        .U32(c1)
        .U32(c2)
        .U32(c3)
        .bytes;
}
/// One prize slot of 0x0a1c: row, index, item id, amount.
struct RouletteSlot {
    uint16_t row = 0, index = 0;
    uint32_t itemId = 0;
    uint16_t amount = 0;
};
/// 0x0a1c: four bytes, then the slots (12 bytes each).
inline Bytes RouletteItems(const std::vector<RouletteSlot>& slots) {
    Wire w;
    w.U16(0x0a1c).U16(0).Zeros(4);
    for (const RouletteSlot& s : slots)
        w.U16(s.row).U16(s.index).U32(s.itemId).U16(s.amount).Zeros(2);
    return w.WithLength();
}
/// 0x0a20: result, row, result index, prize id, three counters.
inline Bytes RouletteSpin(uint8_t result, uint16_t row, int16_t index, uint16_t prize) {
    return Wire()
        .U16(0x0a20)
        .U8(result)
        .U16(row)
        .U16(static_cast<uint16_t>(index))
        .U16(prize)
        .Zeros(12)
        .bytes;
}
/// 0x0a1e: result; 0x0a22: result, prize id; 0x0a33: counter, value.
inline Bytes RouletteClose(uint8_t result) { return Wire().U16(0x0a1e).U8(result).bytes; }
inline Bytes RoulettePrize(uint8_t result, uint16_t prize) {
    return Wire().U16(0x0a22).U8(result).U16(prize).bytes;
}
inline Bytes RouletteCounter(uint8_t which, uint32_t value) {
    return Wire().U16(0x0a33).U8(which).U32(value).bytes;
}

// ---- captcha and macro checks

inline Wire& PutKey(Wire& w, const std::string& key) { return w.Text(key, 4); }
/// 0x0a58: image size, key; 0x0a6a: result, image size, key.
inline Bytes MacroImageBegin(uint16_t size, const std::string& key) {
    Wire w;
    w.U16(0x0a58).U16(size);
    return PutKey(w, key).bytes;
}
inline Bytes PreviewBegin(uint32_t result, uint16_t size, const std::string& key) {
    Wire w;
    w.U16(0x0a6a).U32(result).U16(size);
    return PutKey(w, key).bytes;
}
/// 0x0a59 (macro check) and 0x0a6b (preview): key, image bytes.
inline Bytes ImageChunk(uint16_t id, const std::string& key, const std::vector<uint8_t>& data) {
    Wire w;
    w.U16(id).U16(0);
    return PutKey(w, key).Raw(data).WithLength();
}
/// 0x0a53: key, result.
inline Bytes UploadReply(const std::string& key, uint32_t result) {
    Wire w;
    w.U16(0x0a53);
    return PutKey(w, key).U32(result).bytes;
}
/// 0x0a5b: count, time; 0x0a5d: verdict; 0x0a57: result.
inline Bytes MacroRestart(uint8_t count, uint32_t time) {
    return Wire().U16(0x0a5b).U8(count).U32(time).bytes;
}
inline Bytes U32Only(uint16_t id, uint32_t v) { return Wire().U16(id).U32(v).bytes; }
/// 0x0a6d: actor ids.
inline Bytes ReportTargets(const std::vector<uint32_t>& ids) {
    Wire w;
    w.U16(0x0a6d).U16(0);
    for (uint32_t id : ids)
        w.U32(id);
    return w.WithLength();
}

// ---- achievements, quests, attendance

struct Achievement {
    uint32_t id = 0;
    uint8_t completed = 0;
    uint32_t counters[10] = {};
    uint32_t time = 0;
    uint8_t rewarded = 0;
};
inline Wire& PutAchievement(Wire& w, const Achievement& a) {
    w.U32(a.id).U8(a.completed);
    for (uint32_t c : a.counters)
        w.U32(c);
    return w.U32(a.time).U8(a.rewarded);
}
/// 0x0a24: points, level, level points, next, the record.
inline Bytes AchievementUpdate(const Achievement& a, uint32_t points = 5, uint16_t level = 1) {
    Wire w;
    w.U16(0x0a24).U32(points).U16(level).U32(5).U32(100);
    return PutAchievement(w, a).bytes;
}
/// 0x0a23: count (as given), points, level, level points, next, the records.
inline Bytes AchievementList(uint32_t count, const std::vector<Achievement>& records) {
    Wire w;
    w.U16(0x0a23).U16(0).U32(count).U32(30).U16(2).U32(10).U32(200);
    for (const Achievement& a : records)
        PutAchievement(w, a);
    return w.WithLength();
}
/// 0x0a26: result, achievement id.
inline Bytes AchievementReward(uint8_t result, uint32_t id) {
    return Wire().U16(0x0a26).U8(result).U32(id).bytes;
}
/// One quest of 0x09f8 with its hunts (the count written may differ from the hunts given).
struct QuestHunt {
    uint32_t mob = 0;
    uint16_t current = 0, required = 0;
    std::string name;
    uint32_t key = 0, conditions = 0;
    int16_t minLevel = 0, maxLevel = 0;
};
struct Quest {
    uint32_t id = 0;
    uint8_t active = 1;
    int32_t ends = 0;
    int16_t huntCount = 0;
    std::vector<QuestHunt> hunts;
};
/// 0x09f8: quest count, quests; a hunt entry is key, condition bits, monster id, lowest and highest
/// level, hunted and required counts, monster name.
inline Bytes QuestList(uint32_t count, const std::vector<Quest>& quests) {
    Wire w;
    w.U16(0x09f8).U16(0).U32(count);
    for (const Quest& q : quests) {
        w.U32(q.id)
            .U8(q.active)
            .Zeros(4)
            .U32(static_cast<uint32_t>(q.ends))
            .U16(static_cast<uint16_t>(q.huntCount));
        for (const QuestHunt& h : q.hunts)
            w.U32(h.key)
                .U32(h.conditions)
                .U32(h.mob)
                .U16(static_cast<uint16_t>(h.minLevel))
                .U16(static_cast<uint16_t>(h.maxLevel))
                .U16(h.current)
                .U16(h.required)
                .Text(h.name, 24);
    }
    return w.WithLength();
}
/// 0x0ae2: kind, value; 0x0af0: result, day.
inline Bytes OpenUi(uint8_t kind, uint32_t value) { return Wire().U16(0x0ae2).U8(kind).U32(value).bytes; }
inline Bytes Attendance(uint32_t result, uint32_t day) {
    return Wire().U16(0x0af0).U32(result).U32(day).bytes;
}

// ---- item changes

/// 0x0a3f: location, card slot, card id, action.
inline Bytes EquipCard(int16_t location, int16_t slot, int16_t card, uint8_t action) {
    return Wire()
        .U16(0x0a3f)
        .U16(static_cast<uint16_t>(location))
        .U16(static_cast<uint16_t>(slot))
        .U16(static_cast<uint16_t>(card))
        .U8(action)
        .bytes;
}
/// 0x0ab9: index, refine, four cards, five options.
inline Bytes ItemUpgraded(uint16_t index, uint16_t refine, const uint16_t (&cards)[4],
                          const Attachment::Option (&options)[5]) {
    Wire w;
    w.U16(0x0ab9).U16(index).U16(refine);
    for (uint16_t c : cards)
        w.U16(c);
    return PutOptions(w, options).bytes;
}
/// 0x0a05: result, the item put aside, weight, a byte, location.
inline Bytes MailItemAttached(uint8_t result, uint16_t index, uint16_t amount, uint16_t itemId,
                              uint16_t weight) {
    Wire w;
    w.U16(0x0a05).U8(result).U16(index).U16(amount).U16(itemId).U8(0).U8(1).U8(0).U8(0).Zeros(8);
    Attachment::Option none[5];
    return PutOptions(w, none).U16(weight).U8(0).U32(0).bytes;
}
/// 0x0a96: item id, type, amount, identified, damaged, refine, cards, options, location, a value.
inline Bytes TradeItemAdded(uint16_t itemId, int32_t amount) {
    Wire w;
    w.U16(0x0a96).U16(itemId).U8(0).U32(static_cast<uint32_t>(amount)).U8(1).U8(0).U8(0).Zeros(8);
    Attachment::Option none[5];
    return PutOptions(w, none).U32(0).U16(0).bytes;
}
/// One special-shop entry of 0x0aa9.
struct ShopGood {
    uint16_t itemId = 0;
    uint32_t price = 0;
    int32_t amount = 0;
    int16_t weight = 0;
    uint16_t index = 0;
};
inline Bytes SpecialShopList(const std::vector<ShopGood>& goods) {
    Wire w;
    w.U16(0x0aa9).U16(0);
    for (const ShopGood& g : goods)
        w.U16(g.itemId)
            .U8(0)
            .U32(g.price)
            .U32(static_cast<uint32_t>(g.amount))
            .U16(static_cast<uint16_t>(g.weight))
            .U8(0)
            .Zeros(8)
            .U16(g.index);
    return w.WithLength();
}
/// 0x0aab: flag, entries {item id, amount, price, refine, cards, index}.
inline Bytes SpecialShopResult(uint8_t flag, const std::vector<uint16_t>& itemIds) {
    Wire w;
    w.U16(0x0aab).U16(0).U8(flag);
    for (uint16_t id : itemIds)
        w.U16(id).U16(1).U32(100).U8(0).Zeros(8).U16(2);
    return w.WithLength();
}
/// 0x0ada: name, item id, a number, kind.
inline Bytes ItemAnnounce(const std::string& name, uint16_t itemId, uint8_t number, uint8_t kind) {
    return Wire().U16(0x0ada).Text(name, 24).U16(itemId).U8(number).U8(kind).bytes;
}
/// 0x0a31: package id, entries {item id, a value, count}.
struct PackageEntry {
    uint16_t itemId = 0, value = 0;
    int32_t count = 0;
};
inline Bytes PackageTest(uint16_t packageId, const std::vector<PackageEntry>& entries) {
    Wire w;
    w.U16(0x0a31).U16(0).U16(packageId);
    for (const PackageEntry& e : entries)
        w.U16(e.itemId).U16(e.value).U32(static_cast<uint32_t>(e.count));
    return w.WithLength();
}

// ---- item boxes

/// 0x0a4e, 0x0a50, 0x0ab4, 0x0ab7: one 16-bit value.
inline Bytes U16Only(uint16_t id, uint16_t v) { return Wire().U16(id).U16(v).bytes; }
/// 0x096d: inventory indexes.
inline Bytes MergeList(const std::vector<uint16_t>& indexes) {
    Wire w;
    w.U16(0x096d).U16(0);
    for (uint16_t i : indexes)
        w.U16(i);
    return w.WithLength();
}
/// 0x096f: index, amount, result.
inline Bytes MergeResult(uint16_t index, uint16_t amount, uint8_t result) {
    return Wire().U16(0x096f).U16(index).U16(amount).U8(result).bytes;
}
/// 0x0aa2: index, a byte, materials {item id, chance, cost}.
inline Bytes RefineInfo(int16_t index, uint8_t value, const std::vector<uint16_t>& materialIds) {
    Wire w;
    w.U16(0x0aa2).U16(0).U16(static_cast<uint16_t>(index)).U8(value);
    for (uint16_t id : materialIds)
        w.U16(id).U8(50).U32(1000);
    return w.WithLength();
}

/// The packets of the handlers' tests, for the fuzzer's seeds.
// ---- the guild storage log

/// One entry of the log: log id, item id, amount, action (1 a deposit), refine level, identified,
/// item type, cards, character name (24), date text (24), marked.
struct StorageLogEntry {
    uint32_t logId = 0;
    uint16_t itemId = 0;
    int32_t amount = 0;
    uint8_t action = 0;
    uint32_t refine = 0;
    uint8_t identified = 1;
    int16_t type = 0;
    uint16_t cards[4] = {};
    std::string name;
    std::string date;
    uint8_t marked = 0;
};
/// 0x09da: result (0 a part, 1 the last part, others none), entry count (the entries' own unless
/// given), entries of 83 bytes.
inline Bytes StorageLog(uint16_t result, const std::vector<StorageLogEntry>& entries,
                        std::optional<int16_t> count = std::nullopt) {
    Wire w;
    w.U16(0x09da).U16(0).U16(result).U16(static_cast<uint16_t>(count.value_or(static_cast<int16_t>(entries.size()))));
    for (const StorageLogEntry& e : entries) {
        w.U32(e.logId).U16(e.itemId).U32(static_cast<uint32_t>(e.amount)).U8(e.action).U32(e.refine).Zeros(8);
        w.U8(e.identified).U16(static_cast<uint16_t>(e.type));
        for (uint16_t card : e.cards)
            w.U16(card);
        w.Text(e.name, 24).Text(e.date, 24).U8(e.marked);
    }
    return w.WithLength();
}

inline std::vector<Bytes> SeedPackets() {
    MailEntry a{.id = 9001, .flags = 4, .sender = "Aldric", .seconds = 86400, .title = "Healing Draught"};
    MailEntry b{.id = 9002, .sender = "Tova", .seconds = 3600, .title = "Velmor", .tab = 1};
    MailEntry bad{.id = 9003, .sender = "Brann", .title = "x", .titleLength = -5};
    Attachment item;
    item.itemId = 501;
    item.amount = 3;
    item.options[1] = {7, 20, 1};
    item.options[3] = {9, 40, 0};
    return {
        MailList(1, {a, b, bad}),
        StorageLog(0, {{.logId = 1, .itemId = 501, .amount = 3, .action = 1, .name = "Tova", .date = "2026-12-01 10:00"}}),
        StorageLog(1, {{.logId = 2, .itemId = 502, .amount = -1, .name = "Brann", .date = "2026-12-02", .marked = 1}},
                   40),
        StorageLog(2, {}),
        MailTabList(0x09f0, 0, 3, 1, {a, b}),
        MailTabList(0x0a7d, 1, 1, 0, {b}),
        MailDeleted(1, 9002),
        MailTaken(0x09f4, 9001, 0, 0),
        MailTaken(0x09f2, 9001, 0, 2),
        MailContents(0, 9001, "Come to Velmor.", 500, 7, {item, item}),
        MailContents(0, 9001, "short", 0, 1, {}, 4000),
        MailSendResult(3),
        MailComposeOpen("Mira", 1),
        MailRecipient(150002, 4, 55, "Bryn"),
        MailAttachResult(1, 2, 1, 120),
        NewMail(1),
        LongStatus(1, 0x1'0000'0005LL),
        LongStatus(20, -7),
        GainNotice(2000001, -300, 1, 1),
        RateInfo(100000, 200000, 50000, {{0, 1000, 2000, 3000}, {2, 4, 5, 6}, {3, 7, 8, 9}, {1, 1, 1, 1}}),
        RateInfo(1, 2, 3, {{0, 1, 1, 1}}, 0x08cb),
        ConfigOptions({1, 1, 0, 1}),
        ConfigOptions({0, 2, 1}),
        ConfigOptions({1, 0}),
        FormattedMessage(2962, 0xFFFF, "Aldric"),
        NavigationStart(1, 105, 0, "demo", 10, 12, 0),
        LimitValue(-1),
        ByteOnly(0x0af5, 1),
        FlagReset(3),
        ByteOnly(0x08b6, 1),
        ByteOnly(0x0a47, 0),
        TimedMark(7, 5000, 1),
        WarpList({"Velmor", "", "Eastreach"}),
        Mileage(1, -3, 100, 200),
        CartSelect(5, {1, 2, 3}),
        RouletteOpen(0, 7, 1, 3, 501),
        RouletteOpen(0, 7, 1, 255, 501),
        RouletteItems({{0, 0, 501, 2}, {1, 4, 502, 1}}),
        RouletteSpin(3, 2, -1, 501),
        RouletteClose(0),
        RoulettePrize(0, 501),
        RouletteCounter(2, 9),
        MacroImageBegin(8, "KEY1"),
        ImageChunk(0x0a59, "KEY1", {1, 2, 3, 4, 5, 6, 7, 8, 9}),
        PreviewBegin(0, 4, "KEY2"),
        ImageChunk(0x0a6b, "KEY2", {1, 2}),
        UploadReply("KEY3", 0),
        MacroRestart(3, 60),
        U32Only(0x0a5d, 2),
        U32Only(0x0a57, 1),
        ReportTargets({1, 2}),
        AchievementUpdate({.id = 1001, .completed = 1}),
        AchievementList(9, {{.id = 1001, .completed = 1, .rewarded = 1}}),
        AchievementReward(0, 2001),
        QuestList(3, {{.id = 7001, .ends = -5, .huntCount = 5, .hunts = {{1002, 1, 5, "Boar"}}}}),
        OpenUi(7, 3),
        Attendance(0, 3),
        EquipCard(0x10, 5, 4001, 1),
        ItemUpgraded(2, 7, {1, 2, 3, 4}, {{0, 0, 0}, {7, 1, 0}, {0, 0, 0}, {9, 2, 0}, {0, 0, 0}}),
        MailItemAttached(0, 2, 1, 501, 120),
        TradeItemAdded(0, -20),
        SpecialShopList({{501, 10, 3, 15, 2}, {502, 10, 0, 15, 3}}),
        SpecialShopResult(0, {501, 502, 503}),
        ItemAnnounce("Aldric", 501, 3, 1),
        U16Only(0x0a4e, 12345),
        U16Only(0x0a50, 5),
        U16Only(0x0ab4, 12346),
        U16Only(0x0ab7, 1),
        MergeList({}),
        MergeList({2, 3}),
        MergeResult(2, 5, 0),
        RefineInfo(3, 1, {984, 985}),
        U16Only(0x0a4e, 12600),
        U16Only(0x0a50, 7),
        U16Only(0x0a50, 0),
        U16Only(0x0ab4, 12601),
        U16Only(0x0ab7, 0),
        MergeList({2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}),
        MergeResult(2, 8, 2),
        RefineInfo(-1, 0, {}),
        RefineInfo(3, 0, {501, 985}),
    };
}

} // namespace featurewire
