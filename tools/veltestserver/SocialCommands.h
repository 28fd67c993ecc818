#pragma once
// What the test server's map port says for chat: Bryn's lines and answers to whispers, the
// player's own lines echoed, broadcasts, and Bryn's party, guild and clan.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace veltest {

/// Bryn, who stands beside the player: account id, character id, name.
struct SocialBryn {
    uint32_t accountId = 0;
    uint32_t charId = 0;
};

/// The answer to a "~" chat command of this group ("~say TEXT", "~broadcast TEXT"); false when the
/// word is none of its commands.
bool SocialCommand(const std::string& word, std::istream& rest, const SocialBryn& bryn,
                   std::vector<uint8_t>* out);
/// The player's public line ("Name : text") echoed back (0x008e).
std::vector<uint8_t> OwnChatEcho(const std::string& line);
/// The answer to a whisper (0x0096): delivered to Bryn, who answers; refused for anyone else.
std::vector<uint8_t> WhisperAnswer(const std::vector<uint8_t>& whisper, const SocialBryn& bryn);

} // namespace veltest
