#pragma once
// The test server's item working: the Lapine synthesis and upgrade boxes, the item merge and the
// refining window's material lists ("~lapine", "~upgrade", "~merge"; "~refine" is the item
// service's), with the answers to their requests.
#include <cstdint>
#include <string>
#include <vector>

namespace veltest {

/// The demo boxes: the synthesis box takes two portions (Healing Draughts by two, a Knife), the
/// upgrade box a Knife.
constexpr uint16_t kLapineBoxItem = 12600, kLapineUpgradeItem = 12601;

/// "~lapine", "~upgrade" or "~merge"; false for any other word.
bool ItemWorkCommand(const std::string& word, std::vector<uint8_t>* out);
/// The answer to a box, merge or refining request in `out` and a line for the log; false when
/// the packet is none of them.
bool ItemWorkRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out, std::string* logLine);
/// 0x0AA2: the materials offered for the inventory item (a Healing Draught and the Plain Tunic,
/// both held from the start).
std::vector<uint8_t> RefineMaterials(int index);

} // namespace veltest
