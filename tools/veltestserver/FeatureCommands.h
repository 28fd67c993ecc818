#pragma once
// What the test server's map port says for the newer features: a new mail and the mailbox's
// lists, a completed achievement, the rate notice, the roulette and the attendance check.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace veltest {

/// The answer to a "~" chat command of this group ("~mail", "~achieve", "~rate", "~warplist",
/// "~roulette", "~attend"); false when the word is none of its commands.
bool FeatureCommand(const std::string& word, std::istream& rest, std::vector<uint8_t>* out);
/// The answer to a request of the map port: the mailbox's open and refresh requests (0x0ac0,
/// 0x0ac1) get the lists of two mails (0x0ac2); the roulette's prize list, spin and take requests
/// their replies (0x0a1c, 0x0a20, 0x0a22), its close nothing (an empty answer); the attendance
/// request and check (0x0a68, 0x0aef) the window (0x0ae2) and a successful check (0x0af0); false
/// for other packets.
bool FeatureRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out);

} // namespace veltest
