#pragma once
// What the test server's map port says for the smith's windows: the crafting list with some
// additives to put in, the repair and weapon-refine lists of the entry inventory's knife and
// tunic, two headgears to try on, and the answers to crafting, repair, weapon-refine and swap-set
// requests.
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace veltest {

/// Gives the player items: the item-obtained packet.
using SmithGive = std::function<std::vector<uint8_t>(uint16_t itemId, int count)>;

/// "~craft" (0x018d after two kinds of additives), "~repair" (0x01fc), "~weaponrefine" (0x0221),
/// "~tryon" (a cap and a crown as items obtained); false for other words.
bool SmithCommand(const std::string& word, const SmithGive& give, std::vector<uint8_t>* out);
/// Crafting (0x018e: 0x018f success), repair (0x01fd: 0x01fe), weapon refine (0x0222: 0x0223),
/// swap-set additions (0x0a97: 0x0a98), removals (0x0a99: 0x0a9a) and swaps (0x0a9c: 0x0a9d),
/// each with a log line; false for other packets.
bool SmithRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out, std::string* log);

} // namespace veltest
