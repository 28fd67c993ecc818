#pragma once
/// The game mode's requests that carry more than copied arguments: lists, texts with their own
/// bounds, packed positions and the mail. Each is assembled field by field in a zeroed buffer at
/// its wire offsets (little-endian). A builder that refuses its input answers an empty vector.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CItemRecord;

namespace gamereq {

/// The longest list packet the mode sends; a longer one is refused whole.
constexpr size_t kMaxListPacket = 2048;

// ---- items and the swap set
std::vector<uint8_t> DropItem(int index, int count);           // 0x0363
std::vector<uint8_t> EquipItem(int index, uint32_t location);  // 0x0998
std::vector<uint8_t> TakeOffItem(int index);                   // 0x00ab
std::vector<uint8_t> UseItem(int index, uint32_t accountId);   // 0x0439
std::vector<uint8_t> SwapSetPut(int index, uint32_t location); // 0x0a97
std::vector<uint8_t> SwapSetTake(int index);                   // 0x0a99
std::vector<uint8_t> SwapSets();                               // 0x0a9c
std::vector<uint8_t> SwapSetRequest(int index);                // 0x0ace

// ---- titles
std::vector<uint8_t> SelectTitle(uint32_t titleId); // 0x0a2e

// ---- skills, pets and companions
std::vector<uint8_t> SkillUp(int skillId);                                         // 0x0112
std::vector<uint8_t> SkillOnTarget(int level, int skillId, uint32_t targetId);     // 0x0438
std::vector<uint8_t> SkillOnCell(int level, int skillId, int x, int y, int value); // 0x0af4
/// 0x0367: the text at most 79 characters and a zero.
std::vector<uint8_t> SkillText(int level, int skillId, int x, int y, const std::string& text);
/// What a ground skill that carries a text hands the mode: the skill's four request values, then
/// the typed text, zero-terminated within its field.
struct SSkillTextRecord {
    int32_t skillId = 0, x = 0, y = 0, level = 0;
    char text[80] = {};
};
std::vector<uint8_t> ActOnTarget(uint32_t targetId, int action); // 0x0437
/// 0x035f: x, y and direction packed into three bytes.
std::vector<uint8_t> Walk(int x, int y, int direction);
std::vector<uint8_t> U32Request(uint16_t id, uint32_t value); // id, u32
std::vector<uint8_t> PetCommand(int command);                 // 0x01a1
/// 0x02d8: whether the server feeds a companion by itself (kind 2 the pet, 3 the homunculus).
std::vector<uint8_t> AutoFeedConfig(uint32_t kind, uint32_t on);

// ---- trade, shops, cart and storage (lists of the game state)
/// 0x00c8 {count, item id} or 0x0288 {a, n, then the same}; 0x00c9 {index, count}.
std::vector<uint8_t> BuyList(std::span<const CItemRecord> items);
std::vector<uint8_t> SpecialShopBuyList(uint32_t a, std::span<const CItemRecord> items);
std::vector<uint8_t> SellList(std::span<const CItemRecord> items);
/// 0x01b2: the title (79 characters) when open, entries with a non-zero index; flag 0 for none.
std::vector<uint8_t> VendingSetup(const std::string& title, bool open, std::span<const CItemRecord> items);
/// 0x0811: price limit, open flag, title, entries {item id, count, price}.
std::vector<uint8_t> BuyingStoreSetup(const std::string& title, bool open, uint32_t priceLimit,
                                      std::span<const CItemRecord> items);
/// 0x0a7f: the title, the set-up window's two values, entries {index, count, price}.
std::vector<uint8_t> NewVendingSetup(const std::string& title, uint16_t value1, uint16_t value2,
                                     std::span<const CItemRecord> items);
/// 0x0a92: price limit, 0, the title, the window's two values, entries {item id, count, price}.
std::vector<uint8_t> NewBuyingStoreSetup(const std::string& title, uint32_t priceLimit, uint16_t value1,
                                         uint16_t value2, std::span<const CItemRecord> items);
/// 0x0801 {count, index}; sent only with entries.
std::vector<uint8_t> VendingBuy(uint32_t shopId, uint32_t value, std::span<const CItemRecord> items);
/// 0x0819 {index, item id, count}.
std::vector<uint8_t> BuyingStoreSell(uint32_t storeId, uint32_t value, std::span<const CItemRecord> items);
/// 0x09d6 {item id, u32 count} or 0x0aaa {item id, u32 count, index}.
std::vector<uint8_t> SpecialShopPurchase(bool withIndex, std::span<const CItemRecord> items);
/// 0x07e4 {index, count}; an empty list gives the 12-byte packet of message 266.
std::vector<uint8_t> MergeSellList(uint32_t a, std::span<const CItemRecord> items);
std::vector<uint8_t> ItemMove(uint16_t id, int index, uint32_t count); // 8-byte index/count moves
std::vector<uint8_t> CartChoice(int kind, uint32_t value);             // 0x0980 or 0x01af

// ---- chat rooms, party, friends
/// 0x00d5 or 0x00de: limit, type, 8-byte password, the title without a zero.
std::vector<uint8_t> ChatRoomSetup(uint16_t id, int limit, int type, const std::string& password,
                                   const std::string& title);
std::vector<uint8_t> ChatRoomJoin(uint32_t roomId, const char* password); // 0x00d9
/// A 24-byte name field alone after the id (0x02c4, 0x0213, 0x0212, 0x0916, 0x0a08).
std::vector<uint8_t> NameRequest(uint16_t id, const std::string& name);
std::vector<uint8_t> PartyInviteAnswer(uint32_t partyId, bool accept);        // 0x02c7
std::vector<uint8_t> PartyExpel(uint32_t accountId, const std::string& name); // 0x0103
std::vector<uint8_t> PartyRequest0198(int a, int b, int c);                   // 0x0198
std::vector<uint8_t> PartyCreate(const std::string& name, int b, int c);      // 0x01e8
/// 0x0149: the minutes clamped to 0..30000.
std::vector<uint8_t> ChatBan(uint32_t accountId, int type, int minutes);
std::vector<uint8_t> RequestAnswer(uint16_t id, uint32_t requesterId, uint32_t requesterCharId,
                                   uint32_t answer);                            // 0x01e3, 0x01f7
std::vector<uint8_t> ThreeU32(uint16_t id, uint32_t a, uint32_t b, uint32_t c); // 0x0208, 0x0168

// ---- NPC, status and item services
std::vector<uint8_t> NpcContact(uint32_t actorId, int value);    // 0x0090
std::vector<uint8_t> StatusUp(int status, int amount);           // 0x00bb
std::vector<uint8_t> NpcNumber(uint32_t npcId, uint32_t number); // 0x0143
std::vector<uint8_t> U16Request(uint16_t id, int value);         // id, u16
/// 0x018e: the item id and three numbers parsed from id texts (all 0 for item id 0).
std::vector<uint8_t> MakeItem(int itemId, const std::string& text1, const std::string& text2,
                              const std::string& text3);
/// 0x01d5: the text of at most 361 bytes after the NPC id, no zero.
std::vector<uint8_t> NpcText(uint32_t npcId, const std::string& text);
/// 0x01fd: the repair record's first eight bytes, its third u32 and its thirteenth byte; for
/// none (-1) the index word reads 0xFFFF and the rest is 0.
std::vector<uint8_t> Repair(const uint8_t* record, size_t recordSize);
/// 0x02ba: the slot and the game state's seven bytes of its shortcut entry.
std::vector<uint8_t> ShortcutSlot(int slot, const uint8_t entry[7]);

// ---- guild and mail
/// 0x0153 with the data; refused above 2044 bytes.
std::vector<uint8_t> GuildData(const uint8_t* data, int length);
struct SPositionChange {
    uint32_t values[3] = {};
};
std::vector<uint8_t> GuildMemberPositions(std::span<const SPositionChange> changes); // 0x0155
struct SGuildPositionEdit {
    uint32_t positionId = 0;
    bool invite = false, expel = false, storage = false; ///< rights bits 0, 4 and 8
    uint32_t value = 0, secondValue = 0;
    std::string title;
};
std::vector<uint8_t> GuildPositions(std::span<const SGuildPositionEdit> edits); // 0x0161
/// A text of `size` bytes with the charset tag first when tags are on: the text then at most
/// size - 1 - tag bytes; the last byte always zero.
void PutTaggedText(std::vector<uint8_t>& out, size_t at, size_t size, const std::string& text,
                   const std::string& tag);
std::vector<uint8_t> GuildNameConfirm(const std::string& name, const std::string& tag); // 0x015d
std::vector<uint8_t> GuildLeave(uint32_t guildId, uint32_t accountId, uint32_t charId,
                                const std::string& text,
                                const std::string& tag); // 0x0159
std::vector<uint8_t> GuildExpel(const uint32_t ids[3], const std::string& text,
                                const std::string& tag);                    // 0x015b
std::vector<uint8_t> GuildCreate(uint32_t charId, const std::string& name); // 0x0165
std::vector<uint8_t> GuildNotice(uint32_t a, const std::string& subject, const std::string& notice,
                                 const std::string& tag); // 0x016e
struct SMailDraft {
    std::string recipient, title, body;
    int32_t money = 0;
    uint32_t id = 0;
};
/// 0x0a6e; refused above 2048 bytes.
std::vector<uint8_t> SendMail(const SMailDraft& mail, const std::string& ownName);
/// 0x09ea or 0x09f5: the kind and the whole 64-bit mail id.
std::vector<uint8_t> MailRequest(uint16_t id, int kind, uint64_t mailId);
std::vector<uint8_t> TwoU16(uint16_t id, int a, int b); // 0x0a04, 0x025b, 0x0a06
/// 0x0273: the id and at most 24 bytes of the text, zero-filled after its end.
std::vector<uint8_t> MailText(uint32_t a, const char* text);

/// Sends a built packet on the map connection; false for an empty (refused) packet.
bool SendRequest(const std::vector<uint8_t>& packet);

} // namespace gamereq

/// The server feeds the pet (0x02d8 kind 2) or the homunculus (kind 3) by itself, or stops.
void SendPetAutoFeedConfig(uint32_t on);
void SendHomunAutoFeedConfig(uint32_t on);
