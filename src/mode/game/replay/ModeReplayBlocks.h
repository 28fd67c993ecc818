#pragma once
/// The game mode's replay state blocks (actors, ground items, skill units, status icons, names and
/// emblems, the NPC-dialogue flag) as bytes: the record layouts, their writers and their readers.
/// Readers hand packet-shaped records to a handler exactly as the pump hands received packets,
/// after checking each record against the packet length table; nothing here reaches the world.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace modereplay {

/// Block numbers of the replay file and their start and end records.
enum Block : int {
    kActorBlock = 14,
    kGroundItemBlock = 15,
    kSkillUnitBlock = 16,
    kStatusIconBlock = 17,
    kNameBlock = 21,
    kNpcTalkBlock = 22,
    // The window manager's: its manager values, the open windows' own records, and an empty one.
    kWindowMgrBlock = 18,
    kInterfaceBlock = 19,
    kEmptyWindowBlock = 20,
};
enum Record : uint16_t {
    kActorBegin = 10000,
    kActorEnd = 10001,
    kGroundItemBegin = 15000,
    kGroundItemEnd = 15001,
    kSkillUnitBegin = 17000,
    kSkillUnitEnd = 17001,
    kStatusIconBegin = 19000,
    kStatusIconEnd = 19001,
    kNameBegin = 13000,
    kNameEnd = 13001,
    kNpcTalkBegin = 14000,
    kNpcTalkEnd = 14001,
    kChatRoomRecord = 201,
    kShopTitleRecord = 202,
    kProgressRecord = 203,
    kActorTextRecord = 204,
    kSkillUnitRecord = 205,
    kSkillUnitExRecord = 206,
    kGroundItemRecord = 207,
    kMoveEntryRecord = 214,
    kStandEntryRecord = 217,
    kEmblemRecord = 13002,
    kNameRecords = 13003,
    kGuildIdRecord = 13004,
    kEmblemVersionRecord = 13005,
    kNpcTalkRecord = 14011,
    kStatusIconRecord = 19011,
};

/// A packet handed on from a block: its bytes (id first) and its length.
using PacketHandler = std::function<void(const uint8_t* packet, size_t length)>;

/// Walks a block of packet records between its start and end records: each record of a type in
/// `types` whose payload is a well-formed packet of an id that type allows (its length agrees
/// with the packet length table, a variable packet's own length word with the record) is handed
/// to the handler; any other record is skipped. −1 for an empty block or one that does not start
/// with its start record; else the offset after the end record, or the block's length without one.
int ReadPacketBlock(const std::vector<uint8_t>& block, uint16_t begin, uint16_t end,
                    std::span<const uint16_t> types, const PacketHandler& handler);
/// Whether a record of the type may carry this packet: its id belongs to the type, and its
/// length agrees with the packet length table (the replay never hands on a short packet).
bool IsRecordPacket(uint16_t type, const uint8_t* payload, size_t length);

/// Record types of each packet block.
std::span<const uint16_t> ActorRecordTypes();
std::span<const uint16_t> GroundItemRecordTypes();
std::span<const uint16_t> SkillUnitRecordTypes();

// ---- writers of the packet-shaped payloads
/// 0x00D7: a chat room shown over its owner; the title without a zero.
std::vector<uint8_t> ChatRoomPacket(uint32_t ownerId, uint32_t roomId, int limit, int count, int type,
                                    const std::string& title);
/// 0x0131 (shop title) or 0x0814 (actor text): at most 80 bytes of the text, the rest zero.
std::vector<uint8_t> ActorTextPacket(uint16_t id, uint32_t gameId, const std::string& text);
/// 0x02F0: the progress bar's run time in seconds.
std::vector<uint8_t> ProgressPacket(uint32_t seconds);
/// 0x011F: a skill unit on its cell.
std::vector<uint8_t> SkillUnitPacket(uint32_t unitId, uint32_t ownerId, int x, int y, int unitType);
/// 0x009D: an item on the ground.
std::vector<uint8_t> GroundItemPacket(uint32_t objectId, int itemId, int identified, int x, int y, int amount,
                                      int subX, int subY);
/// The amount a ground item's label ends with: from four characters before its end leftwards to
/// the nearest space, at most five digits. 0 for a label too short to hold one.
int LabelAmount(const std::string& label);

/// An empty record of the type appended to the block.
void AppendEmptyRecord(std::vector<uint8_t>& block, uint16_t type);
void AppendRecord(std::vector<uint8_t>& block, uint16_t type, const std::vector<uint8_t>& payload);
void AppendU32Record(std::vector<uint8_t>& block, uint16_t type, uint32_t value);

// ---- status icons (block 17)
/// One entry of the player's status-icon list as the block holds it (20 bytes).
struct SStatusIconEntry {
    int32_t id = 0;
    int32_t time = 0; ///< end time in ms, or 0 / 999999 for none
    int32_t values[3] = {};
};
/// The block of the list: each time value made relative to now unless it is 0 or 999999.
std::vector<uint8_t> WriteStatusIconBlock(std::span<const SStatusIconEntry> icons, uint32_t now);
/// The timer call a restored icon makes: (icon id, fourth value, time − fifth, fourth − fifth).
using StatusTimerFn = std::function<void(int id, int value4, int remaining, int duration)>;
/// Empties the list and refills it from the block; −1 for a missing block.
int ReadStatusIconBlock(const std::vector<uint8_t>& block, std::vector<SStatusIconEntry>& icons,
                        const StatusTimerFn& addTimer);

// ---- names and emblems (block 21)
/// The name cache entry of one account (the name-and-titles reply).
struct SCharInfoRecord {
    std::string name, partyName, guildName, guildPosition, text5, text6;
    int value = 0;
};
using NameRecords = std::map<uint32_t, SCharInfoRecord>;
/// The cache as record 13003's payload; empty for an empty cache.
std::vector<uint8_t> WriteCharInfoSnapshot(const NameRecords& records);
/// Empties the cache and refills it from a 13003 payload; stops at the first entry that runs past
/// the payload. The number of entries now held.
int ReadNameRecords(const uint8_t* payload, size_t length, NameRecords& records);
/// The emblem folder of the client folder.
constexpr const char* kEmblemFolder = "_tmpEmblem";
/// Record 13002 of an emblem file of the emblem folder, once per file name; false for a guild id
/// below 1, a name already written or a file that cannot be read (the record then unchanged).
bool LoadEmblemForSnapshot(std::vector<uint8_t>& record, std::vector<std::string>& written, int guildId,
                           const std::string& fileName);
/// Whether a recorded emblem name may name a file of the emblem folder: not empty, no separator,
/// no "..", no control character, and short enough for the path.
bool IsEmblemFileName(std::string_view name);
/// Writes a recorded emblem into the emblem folder unless a file of that name is there. False
/// for an empty record or a refused name.
bool StoreEmblemFile(const uint8_t* payload, size_t length);

/// What block 21 restores besides the name cache and the emblem files.
struct SNameBlockResult {
    int end = -1;
    bool hasGuild = false; ///< a 13005 record came
    uint32_t guildId = 0, emblemVersion = 0;
};
/// Block 21: the cache, the emblem of the player's guild (empty: none), the player's guild id and
/// emblem version, then the emblems of the actors' guilds.
std::vector<uint8_t> WriteNameBlock(const NameRecords& records, const std::vector<uint8_t>& playerEmblem,
                                    uint32_t guildId, uint32_t emblemVersion,
                                    const std::vector<std::vector<uint8_t>>& actorEmblems);
SNameBlockResult ReadNameBlock(const std::vector<uint8_t>& block, NameRecords& records);

// ---- the NPC-dialogue flag (block 22)
std::vector<uint8_t> WriteNpcTalkBlock(int isNpcTalking);
/// −1 for a missing block; the flag is changed only by a 14011 record of four bytes.
int ReadNpcTalkBlock(const std::vector<uint8_t>& block, int& isNpcTalking);

} // namespace modereplay
