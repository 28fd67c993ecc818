#pragma once
// What the test server's map port says for chat: Bryn's lines and answers to whispers, the
// player's own lines echoed, broadcasts, and Bryn's party, guild and clan.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace veltest {

/// Who the social commands speak of: the player, and Bryn, who stands beside the player.
struct SocialBryn {
    uint32_t accountId = 0;
    uint32_t charId = 0;
    uint32_t playerAccountId = 0;
    uint32_t playerCharId = 0;
    std::string playerName;
    std::string mapName;
};

/// The answer to a "~" chat command of this group ("~say TEXT", "~font N", "~broadcast TEXT",
/// "~party", "~guild", "~clan"); false when the word is none of its commands.
bool SocialCommand(const std::string& word, std::istream& rest, const SocialBryn& bryn,
                   std::vector<uint8_t>* out);
/// The answer to a guild request of the map port: the rights (0x014d), a guild page (0x014f: 0
/// information and relations, 1 titles and members, 2 positions, 4 expelled members) with the
/// page number for the log, an emblem (0x0151); false for other packets.
bool GuildRequest(const std::vector<uint8_t>& p, const SocialBryn& who, std::vector<uint8_t>* out,
                  std::string* log);
/// The answer to a chat-room request: a room made (0x00d5) opens with Bryn joining and greeting
/// it; leaving (0x00e3) takes the player out. False for other packets.
bool ChatRoomRequest(const std::vector<uint8_t>& p, const SocialBryn& who, std::vector<uint8_t>* out);
/// The player's public line ("Name : text") echoed back (0x008e).
std::vector<uint8_t> OwnChatEcho(const std::string& line);
/// The answer to a whisper (0x0096): delivered to Bryn, who answers; refused for anyone else.
std::vector<uint8_t> WhisperAnswer(const std::vector<uint8_t>& whisper, const SocialBryn& bryn);

} // namespace veltest
