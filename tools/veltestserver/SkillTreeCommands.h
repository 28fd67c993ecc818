#pragma once
// What the test server's map port says for the skill tree and the small server-driven windows:
// the demo character's skills and their raises, the memorial dungeon's states and the vending
// store search.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace veltest {

/// The demo character's skill list at entry (0x010f): Heal and the demo tree's learned skills,
/// and a skill no tree holds. Starts the raises over.
std::vector<uint8_t> EntrySkillList();
/// "~memorial" (each use the next state of the dungeon: waiting 0x02cb, ready to enter 0x02cd
/// with a deadline, running 0x02cd with the mission's end) and "~storesearch" (the search
/// window, 0x083a); false when the word is none of these.
bool SkillTreeCommand(const std::string& word, std::istream& rest, std::vector<uint8_t>* out);
/// A skill raise (0x0112) gets the skill's new level (0x010e) and the points left (0x00b0, 12)
/// while points remain; a store search (0x0835) gets one page of results (0x0836); false for
/// other packets.
bool SkillTreeRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out);

} // namespace veltest
