/*
 * Builds the game mode's request packets as byte vectors: the builders lay out the fields and
 * SendRequest hands the result to the connection. Fixed starts a packet of constant size, Variable
 * one that carries its whole length at offset 2. List builders ask ListLength first and return an
 * empty vector when the list is too long, which SendRequest then refuses, so a caller can pass a
 * result straight on. Every offset is written out by hand, so a changed field means changing the
 * packet size and all later offsets with it.
 */
#include "mode/game/requests/RequestPackets.h"

#include "data/tables/ItemRecord.h"
#include "mode/LoginPackets.h"
#include "net/Connection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace gamereq {
namespace {

// The length is the whole packet, id included, and has to agree with the highest offset the caller
// writes.
PacketWriter Fixed(uint16_t id, size_t length) {
    PacketWriter w(length);
    w.U16(0, id);
    return w;
}

/// A list packet of head + n entries of `entry` bytes with its length at +2, or none when it would
/// be longer than the mode ever sends.
bool ListLength(size_t head, size_t n, size_t entry, size_t* out) {
    // Dividing the room left avoids the overflow that n * entry could have for a huge n. The head
    // must not exceed the limit, since the subtraction is unsigned.
    if (n > (kMaxListPacket - head) / entry)
        return false;
    *out = head + n * entry;
    return true;
}

// The length word counts the id and itself too: a packet with ten bytes after them stores 14.
PacketWriter Variable(uint16_t id, size_t length) {
    PacketWriter w(length);
    w.U16(0, id).U16(2, static_cast<uint32_t>(length));
    return w;
}

/// At most size - 1 bytes of the text, so the field always ends with a zero.
PacketWriter& Name(PacketWriter& w, size_t at, size_t size, const std::string& text) {
    // Cut at the first zero byte, so nothing behind an embedded zero goes out. The size must be at
    // least 1.
    return w.Text(at, size - 1, text.substr(0, strnlen(text.c_str(), text.size())));
}

} // namespace

std::vector<uint8_t> DropItem(int index, int count) {
    return Fixed(0x0363, 6).U16(2, index).U16(4, count).Get();
}
std::vector<uint8_t> EquipItem(int index, uint32_t location) {
    return Fixed(0x0998, 8).U16(2, index).U32(4, location).Get();
}
std::vector<uint8_t> TakeOffItem(int index) { return Fixed(0x00ab, 4).U16(2, index).Get(); }
std::vector<uint8_t> UseItem(int index, uint32_t accountId) {
    return Fixed(0x0439, 8).U16(2, index).U32(4, accountId).Get();
}
std::vector<uint8_t> SwapSetPut(int index, uint32_t location) {
    return Fixed(0x0a97, 8).U16(2, index).U32(4, location).Get();
}
std::vector<uint8_t> SwapSetTake(int index) { return Fixed(0x0a99, 4).U16(2, index).Get(); }
// The smallest request, an id with no fields.
std::vector<uint8_t> SwapSets() { return Fixed(0x0a9c, 2).Get(); }
std::vector<uint8_t> SwapSetRequest(int index) { return Fixed(0x0ace, 4).U16(2, index).Get(); }

std::vector<uint8_t> SelectTitle(uint32_t titleId) { return Fixed(0x0a2e, 6).U32(2, titleId).Get(); }

std::vector<uint8_t> SkillUp(int skillId) { return Fixed(0x0112, 4).U16(2, skillId).Get(); }
std::vector<uint8_t> SkillOnTarget(int level, int skillId, uint32_t targetId) {
    return Fixed(0x0438, 10).U16(2, level).U16(4, skillId).U32(6, targetId).Get();
}
// The same head as SkillText: level, skill id and cell; here one value byte follows in place of
// the text.
std::vector<uint8_t> SkillOnCell(int level, int skillId, int x, int y, int value) {
    return Fixed(0x0af4, 11).U16(2, level).U16(4, skillId).U16(6, x).U16(8, y).U8(10, value).Get();
}
std::vector<uint8_t> SkillText(int level, int skillId, int x, int y, const std::string& text) {
    PacketWriter w = Fixed(0x0367, 90);
    w.U16(2, level).U16(4, skillId).U16(6, x).U16(8, y);
    // The field fills bytes 10 to 89, so at most 79 bytes of text are sent.
    return Name(w, 10, 80, text).Get();
}
std::vector<uint8_t> ActOnTarget(uint32_t targetId, int action) {
    return Fixed(0x0437, 7).U32(2, targetId).U8(6, action).Get();
}
// Packs ten bits of x, ten of y and four of direction into three bytes. For x 150, y 200,
// direction 4 they are 0x25, 0x8c, 0x84. Higher bits are dropped, so coordinates must lie within 0
// to 1023 and the direction within 0 to 15.
std::vector<uint8_t> Walk(int x, int y, int direction) {
    const auto ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
    return Fixed(0x035f, 5)
        .U8(2, (ux >> 2) & 0xff)
        .U8(3, ((ux << 6) | ((uy >> 4) & 0x3f)) & 0xff)
        .U8(4, ((uy << 4) | (static_cast<uint32_t>(direction) & 0x0f)) & 0xff)
        .Get();
}
std::vector<uint8_t> U32Request(uint16_t id, uint32_t value) { return Fixed(id, 6).U32(2, value).Get(); }
std::vector<uint8_t> PetCommand(int command) { return Fixed(0x01a1, 3).U8(2, command).Get(); }
// The kind tells whose feeding is switched: the two senders at the end of the file pass 2 for the
// pet and 3 for the homunculus.
std::vector<uint8_t> AutoFeedConfig(uint32_t kind, uint32_t on) {
    return Fixed(0x02d8, 10).U32(2, kind).U32(6, on).Get();
}

// The count comes before the item id in each entry. Three items make 4 + 3 * 4 = 16 bytes; an
// empty list still makes a bare four-byte packet.
std::vector<uint8_t> BuyList(std::span<const CItemRecord> items) {
    size_t n = 0;
    if (!ListLength(4, items.size(), 4, &n))
        return {};
    PacketWriter w = Variable(0x00c8, n);
    for (size_t i = 0; i < items.size(); ++i)
        w.U16(4 + 4 * i, items[i].m_count).U16(6 + 4 * i, items[i].GetItemId());
    return w.Get();
}
std::vector<uint8_t> SpecialShopBuyList(uint32_t a, std::span<const CItemRecord> items) {
    size_t n = 0;
    if (!ListLength(10, items.size(), 4, &n))
        return {};
    PacketWriter w = Variable(0x0288, n);
    // The entry count is stored as well, although the packet length already implies it.
    w.U32(4, a).U16(8, static_cast<uint32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        w.U16(10 + 4 * i, items[i].m_count).U16(12 + 4 * i, items[i].GetItemId());
    return w.Get();
}
// Names what is sold by m_index, not by item id as the buy lists do, and puts the count second.
std::vector<uint8_t> SellList(std::span<const CItemRecord> items) {
    size_t n = 0;
    if (!ListLength(4, items.size(), 4, &n))
        return {};
    PacketWriter w = Variable(0x00c9, n);
    for (size_t i = 0; i < items.size(); ++i)
        w.U16(4 + 4 * i, items[i].m_index).U16(6 + 4 * i, items[i].m_count);
    return w.Get();
}
// The head of 85 is id and length (4), title (80) and the open flag (1). When not open, the title
// is not written.
std::vector<uint8_t> VendingSetup(const std::string& title, bool open, std::span<const CItemRecord> items) {
    size_t n = 0;
    if (!ListLength(85, items.size(), 8, &n))
        return {};
    PacketWriter w = Variable(0x01b2, n);
    if (open)
        Name(w, 4, 80, title);
    // An open request without items is sent with the flag at 0.
    w.U8(84, open && !items.empty() ? 1 : 0);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].m_index != 0)
            w.U16(85 + 8 * i, items[i].m_index)
                .U16(87 + 8 * i, items[i].m_count)
                .U32(89 + 8 * i, items[i].m_price);
    return w.Get();
}
// Unlike VendingSetup, the flag stands before the title, and entries name items by id, since a
// buyer does not hold them yet.
std::vector<uint8_t> BuyingStoreSetup(const std::string& title, bool open, uint32_t priceLimit,
                                      std::span<const CItemRecord> items) {
    size_t n = 0;
    if (!ListLength(89, items.size(), 8, &n))
        return {};
    PacketWriter w = Variable(0x0811, n);
    w.U32(4, priceLimit).U8(8, open && !items.empty() ? 1 : 0);
    if (open)
        Name(w, 9, 80, title);
    for (size_t i = 0; i < items.size(); ++i)
        w.U16(89 + 8 * i, items[i].GetItemId())
            .U16(91 + 8 * i, items[i].m_count)
            .U32(93 + 8 * i, items[i].m_price);
    return w.Get();
}
std::vector<uint8_t> NewVendingSetup(const std::string& title, uint16_t value1, uint16_t value2,
                                     std::span<const CItemRecord> items) {
    size_t n = 0;
    if (!ListLength(88, items.size(), 8, &n))
        return {};
    PacketWriter w = Variable(0x0a7f, n);
    // The title fills bytes 4 to 83, so the two values follow at 84 and 86 and the entries at 88.
    Name(w, 4, 80, title).U16(84, value1).U16(86, value2);
    for (size_t i = 0; i < items.size(); ++i)
        w.U16(88 + 8 * i, items[i].m_index)
            .U16(90 + 8 * i, items[i].m_count)
            .U32(92 + 8 * i, items[i].m_price);
    return w.Get();
}
std::vector<uint8_t> NewBuyingStoreSetup(const std::string& title, uint32_t priceLimit, uint16_t value1,
                                         uint16_t value2, std::span<const CItemRecord> items) {
    size_t n = 0;
    if (!ListLength(96, items.size(), 8, &n))
        return {};
    PacketWriter w = Variable(0x0a92, n);
    // The second 32-bit field is always written as zero; the title follows it at 12.
    w.U32(4, priceLimit).U32(8, 0);
    Name(w, 12, 80, title).U16(92, value1).U16(94, value2);
    for (size_t i = 0; i < items.size(); ++i)
        w.U16(96 + 8 * i, items[i].GetItemId())
            .U16(98 + 8 * i, items[i].m_count)
            .U32(100 + 8 * i, items[i].m_price);
    return w.Get();
}
std::vector<uint8_t> VendingBuy(uint32_t shopId, uint32_t value, std::span<const CItemRecord> items) {
    size_t n = 0;
    // An empty purchase gives no packet, while BuyingStoreSell sends its bare 12-byte head for an
    // empty list.
    if (items.empty() || !ListLength(12, items.size(), 4, &n))
        return {};
    PacketWriter w = Variable(0x0801, n);
    w.U32(4, shopId).U32(8, value);
    for (size_t i = 0; i < items.size(); ++i)
        w.U16(12 + 4 * i, items[i].m_count).U16(14 + 4 * i, items[i].m_index);
    return w.Get();
}
std::vector<uint8_t> BuyingStoreSell(uint32_t storeId, uint32_t value, std::span<const CItemRecord> items) {
    size_t n = 0;
    if (!ListLength(12, items.size(), 6, &n))
        return {};
    PacketWriter w = Variable(0x0819, n);
    w.U32(4, storeId).U32(8, value);
    // Each six-byte entry carries both the index and the item id, then the count; the second entry
    // starts at 18.
    for (size_t i = 0; i < items.size(); ++i)
        w.U16(12 + 6 * i, items[i].m_index)
            .U16(14 + 6 * i, items[i].GetItemId())
            .U16(16 + 6 * i, items[i].m_count);
    return w.Get();
}
// Two packets share this layout: with the index an entry takes 8 bytes under 0x0aaa, without it 6
// under 0x09d6. The second entry so starts at 12 or at 10. Counts are 32 bits wide here, against
// 16 in the other shop lists.
std::vector<uint8_t> SpecialShopPurchase(bool withIndex, std::span<const CItemRecord> items) {
    const size_t entry = withIndex ? 8 : 6;
    size_t n = 0;
    if (items.empty() || !ListLength(4, items.size(), entry, &n))
        return {};
    PacketWriter w = Variable(withIndex ? 0x0aaa : 0x09d6, n);
    for (size_t i = 0; i < items.size(); ++i) {
        const size_t at = 4 + entry * i;
        w.U16(at, items[i].GetItemId()).U32(at + 2, static_cast<uint32_t>(items[i].m_count));
        if (withIndex)
            w.U16(at + 6, items[i].m_index);
    }
    return w.Get();
}
std::vector<uint8_t> MergeSellList(uint32_t a, std::span<const CItemRecord> items) {
    size_t n = 0;
    if (!ListLength(12, items.size(), 4, &n))
        return {};
    PacketWriter w = Variable(0x07e4, n);
    // The second field only tells whether there are items: 0 for an empty list, 1 for any other
    // number.
    w.U32(4, a).U32(8, items.empty() ? 0 : 1);
    for (size_t i = 0; i < items.size(); ++i)
        w.U16(12 + 4 * i, items[i].m_index).U16(14 + 4 * i, items[i].m_count);
    return w.Get();
}
std::vector<uint8_t> ItemMove(uint16_t id, int index, uint32_t count) {
    return Fixed(id, 8).U16(2, index).U32(4, count).Get();
}
// The value picks the packet: nonzero sends it with the kind in one byte, zero falls back to the
// shorter packet with the kind in 16 bits.
std::vector<uint8_t> CartChoice(int kind, uint32_t value) {
    if (value != 0)
        return Fixed(0x0980, 7).U32(2, value).U8(6, kind).Get();
    return Fixed(0x01af, 4).U16(2, kind).Get();
}

std::vector<uint8_t> ChatRoomSetup(uint16_t id, int limit, int type, const std::string& password,
                                   const std::string& title) {
    size_t n = 0;
    if (!ListLength(15, title.size(), 1, &n))
        return {};
    PacketWriter w = Variable(id, n);
    // The password may use all 8 bytes of its field, with none kept back for a zero.
    w.U16(4, limit).U8(6, type).Text(7, 8, password);
    // The title has no closing zero; its end follows from the packet length, so a 20-byte title
    // makes 35 bytes.
    w.Bytes(15, title.data(), title.size());
    return w.Get();
}
std::vector<uint8_t> ChatRoomJoin(uint32_t roomId, const char* password) {
    PacketWriter w = Fixed(0x00d9, 14);
    w.U32(2, roomId);
    if (password)
        w.Text(6, 8, std::string(password, strnlen(password, 8)));
    return w.Get();
}
std::vector<uint8_t> NameRequest(uint16_t id, const std::string& name) {
    PacketWriter w = Fixed(id, 26);
    return Name(w, 2, 24, name).Get();
}
std::vector<uint8_t> PartyInviteAnswer(uint32_t partyId, bool accept) {
    return Fixed(0x02c7, 7).U32(2, partyId).U8(6, accept ? 1 : 0).Get();
}
std::vector<uint8_t> PartyExpel(uint32_t accountId, const std::string& name) {
    PacketWriter w = Fixed(0x0103, 30);
    w.U32(2, accountId);
    return Name(w, 6, 24, name).Get();
}
std::vector<uint8_t> PartyRequest0198(int a, int b, int c) {
    // Any nonzero c goes out as 1, while a and b are sent as given.
    return Fixed(0x0198, 8).U16(2, a).U16(4, b).U16(6, c != 0 ? 1 : 0).Get();
}
std::vector<uint8_t> PartyCreate(const std::string& name, int b, int c) {
    PacketWriter w = Fixed(0x01e8, 28);
    return Name(w, 2, 24, name).U8(26, b).U8(27, c).Get();
}
std::vector<uint8_t> ChatBan(uint32_t accountId, int type, int minutes) {
    // Minutes are held within 0 to 30000: -5 becomes 0 and 40000 becomes 30000.
    return Fixed(0x0149, 9).U32(2, accountId).U8(6, type).U16(7, std::clamp(minutes, 0, 30000)).Get();
}
std::vector<uint8_t> RequestAnswer(uint16_t id, uint32_t requesterId, uint32_t requesterCharId,
                                   uint32_t answer) {
    return ThreeU32(id, requesterId, requesterCharId, answer);
}
std::vector<uint8_t> ThreeU32(uint16_t id, uint32_t a, uint32_t b, uint32_t c) {
    return Fixed(id, 14).U32(2, a).U32(6, b).U32(10, c).Get();
}

std::vector<uint8_t> NpcContact(uint32_t actorId, int value) {
    return Fixed(0x0090, 7).U32(2, actorId).U8(6, value).Get();
}
std::vector<uint8_t> StatusUp(int status, int amount) {
    return Fixed(0x00bb, 5).U16(2, status).U8(4, amount).Get();
}
std::vector<uint8_t> NpcNumber(uint32_t npcId, uint32_t number) {
    return Fixed(0x0143, 10).U32(2, npcId).U32(6, number).Get();
}
std::vector<uint8_t> U16Request(uint16_t id, int value) { return Fixed(id, 4).U16(2, value).Get(); }
std::vector<uint8_t> MakeItem(int itemId, const std::string& text1, const std::string& text2,
                              const std::string& text3) {
    PacketWriter w = Fixed(0x018e, 10);
    w.U16(2, itemId);
    // With item id 0 the three numbers are not written. Otherwise each text is read as a decimal
    // number, and one that does not start with a number counts as 0.
    if (itemId != 0)
        w.U16(4, std::atoi(text1.c_str())).U16(6, std::atoi(text2.c_str())).U16(8, std::atoi(text3.c_str()));
    return w.Get();
}
std::vector<uint8_t> NpcText(uint32_t npcId, const std::string& text) {
    // The text goes without a closing zero and is cut at 361 bytes, so the packet has at most 369;
    // "hello" makes 13.
    const size_t n = std::min(strnlen(text.c_str(), text.size()), size_t{361});
    PacketWriter w = Variable(0x01d5, 8 + n);
    w.U32(4, npcId).Bytes(8, text.data(), n);
    return w.Get();
}
std::vector<uint8_t> Repair(const uint8_t* record, size_t recordSize) {
    PacketWriter w = Fixed(0x01fd, 15);
    if (!record) {
        // Without a record the index field is 0xFFFF and the remaining bytes are not written.
        w.U16(2, 0xFFFF);
        return w.Get();
    }
    uint8_t r[13] = {};
    // Copying into a zeroed buffer lets a shorter record go out padded with zeros and a longer one
    // lose its tail. The three writes below then place all 13 bytes in a row from offset 2.
    std::memcpy(r, record, std::min(recordSize, sizeof r));
    w.Bytes(2, r, 8).Bytes(10, r + 8, 4).U8(14, r[12]);
    return w.Get();
}
// The entry must point to seven readable bytes, copied as they are.
std::vector<uint8_t> ShortcutSlot(int slot, const uint8_t entry[7]) {
    return Fixed(0x02ba, 11).U16(2, slot).Bytes(4, entry, 7).Get();
}

std::vector<uint8_t> GuildData(const uint8_t* data, int length) {
    // The negative test has to come before the casts to size_t, where -1 would turn into a huge
    // length. Null data is accepted only with length 0.
    if (length < 0 || length > static_cast<int>(kMaxListPacket) - 4 || (length > 0 && !data))
        return {};
    PacketWriter w = Variable(0x0153, 4 + static_cast<size_t>(length));
    if (length > 0)
        w.Bytes(4, data, static_cast<size_t>(length));
    return w.Get();
}
std::vector<uint8_t> GuildMemberPositions(std::span<const SPositionChange> changes) {
    size_t n = 0;
    if (!ListLength(4, changes.size(), 12, &n))
        return {};
    PacketWriter w = Variable(0x0155, n);
    for (size_t i = 0; i < changes.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            w.U32(4 + 12 * i + 4 * k, changes[i].values[k]);
    return w.Get();
}
std::vector<uint8_t> GuildPositions(std::span<const SGuildPositionEdit> edits) {
    size_t n = 0;
    if (!ListLength(4, edits.size(), 40, &n))
        return {};
    PacketWriter w = Variable(0x0161, n);
    for (size_t i = 0; i < edits.size(); ++i) {
        const SGuildPositionEdit& e = edits[i];
        const size_t at = 4 + 40 * i;
        // Each right has its own hexadecimal digit: invite and storage without expel give 0x101.
        const uint32_t rights = (e.invite ? 1u : 0u) | (e.expel ? 0x10u : 0u) | (e.storage ? 0x100u : 0u);
        w.U32(at, e.positionId).U32(at + 4, rights).U32(at + 8, e.value).U32(at + 12, e.secondValue);
        // Four 32-bit fields and this 24-byte title make up the 40 bytes of an entry.
        Name(w, at + 16, 24, e.title);
    }
    return w.Get();
}
// Writes the tag and then the text into one zero-terminated field of a finished packet. With size
// 40, a 4-byte tag and a 50-byte text, 35 bytes of text fit and the last byte stays zero. A long
// tag takes room from the text, down to none.
void PutTaggedText(std::vector<uint8_t>& out, size_t at, size_t size, const std::string& text,
                   const std::string& tag) {
    if (at >= out.size() || size == 0)
        return;
    // Keeps the field inside the packet when it would reach past the end; the size stays at least
    // 1, which the size - 1 below needs.
    size = std::min(size, out.size() - at);
    std::memset(out.data() + at, 0, size);
    const size_t t = std::min(tag.size(), size - 1);
    std::memcpy(out.data() + at, tag.data(), t);
    const size_t n = std::min(strnlen(text.c_str(), text.size()), size - 1 - t);
    std::memcpy(out.data() + at + t, text.data(), n);
}
std::vector<uint8_t> GuildNameConfirm(const std::string& name, const std::string& tag) {
    std::vector<uint8_t> out = Fixed(0x015d, 42).Get();
    // The field runs from 2 to the end of the 42-byte packet.
    PutTaggedText(out, 2, 40, name, tag);
    return out;
}
std::vector<uint8_t> GuildLeave(uint32_t guildId, uint32_t accountId, uint32_t charId,
                                const std::string& text, const std::string& tag) {
    std::vector<uint8_t> out = Fixed(0x0159, 54).U32(2, guildId).U32(6, accountId).U32(10, charId).Get();
    PutTaggedText(out, 14, 40, text, tag);
    return out;
}
// The same layout as GuildLeave under another id; the array must hold three ids.
std::vector<uint8_t> GuildExpel(const uint32_t ids[3], const std::string& text, const std::string& tag) {
    std::vector<uint8_t> out = Fixed(0x015b, 54).U32(2, ids[0]).U32(6, ids[1]).U32(10, ids[2]).Get();
    PutTaggedText(out, 14, 40, text, tag);
    return out;
}
std::vector<uint8_t> GuildCreate(uint32_t charId, const std::string& name) {
    PacketWriter w = Fixed(0x0165, 30);
    w.U32(2, charId);
    return Name(w, 6, 24, name).Get();
}
std::vector<uint8_t> GuildNotice(uint32_t a, const std::string& subject, const std::string& notice,
                                 const std::string& tag) {
    std::vector<uint8_t> out = Fixed(0x016e, 186).U32(2, a).Get();
    PutTaggedText(out, 6, 60, subject, tag);
    // Subject and notice each carry the tag, which counts against their 60 and 120 bytes.
    PutTaggedText(out, 66, 120, notice, tag);
    return out;
}
std::vector<uint8_t> SendMail(const SMailDraft& mail, const std::string& ownName) {
    const size_t t = strnlen(mail.title.c_str(), mail.title.size());
    const size_t d = strnlen(mail.body.c_str(), mail.body.size());
    // The 2 stands for the closing zeros of title and body. Testing before the packet is built
    // keeps its length within the list limit.
    if (t + d + 2 > kMaxListPacket - 68)
        return {};
    PacketWriter w = Variable(0x0a6e, 68 + t + 1 + d + 1);
    Name(w, 4, 24, mail.recipient);
    Name(w, 28, 24, ownName);
    // Widened to 64 bits with its sign kept, then sent as two 32-bit halves, the low one first.
    const auto money = static_cast<uint64_t>(static_cast<int64_t>(mail.money));
    w.U32(52, static_cast<uint32_t>(money)).U32(56, static_cast<uint32_t>(money >> 32));
    // Both lengths count the closing zero: a title of 5 bytes and a body of 10 store 6 and 11, in
    // a packet of 68 + 6 + 11 = 85 bytes.
    w.U16(60, static_cast<uint32_t>(t + 1)).U16(62, static_cast<uint32_t>(d + 1)).U32(64, mail.id);
    w.Bytes(68, mail.title.data(), t).Bytes(68 + t + 1, mail.body.data(), d);
    return w.Get();
}
// The 64-bit mail id is split as the money in SendMail is, low half first.
std::vector<uint8_t> MailRequest(uint16_t id, int kind, uint64_t mailId) {
    return Fixed(id, 11)
        .U8(2, kind)
        .U32(3, static_cast<uint32_t>(mailId))
        .U32(7, static_cast<uint32_t>(mailId >> 32))
        .Get();
}
std::vector<uint8_t> TwoU16(uint16_t id, int a, int b) { return Fixed(id, 6).U16(2, a).U16(4, b).Get(); }
std::vector<uint8_t> MailText(uint32_t a, const char* text) {
    PacketWriter w = Fixed(0x0273, 30);
    w.U32(2, a);
    if (text)
        w.Bytes(6, text, strnlen(text, 24));
    return w.Get();
}

bool SendRequest(const std::vector<uint8_t>& packet) {
    // Stops the empty vector a builder returns for a refused list; anything shorter than an id is
    // no packet.
    if (packet.size() < 2)
        return false;
    // The connection works on a copy, so the caller's packet stays as built.
    std::vector<uint8_t> copy = packet;
    return CVelConnection::GetInstance().SendPacket(static_cast<int>(copy.size()), copy.data());
}

} // namespace gamereq

void SendPetAutoFeedConfig(uint32_t on) { gamereq::SendRequest(gamereq::AutoFeedConfig(2, on)); }
void SendHomunAutoFeedConfig(uint32_t on) { gamereq::SendRequest(gamereq::AutoFeedConfig(3, on)); }
