#pragma once
// What the test server's map port says for the special shop: "~market" lists goods with a stock
// and a weight; the purchase is answered with the receipt of what was bought.
#include <cstdint>
#include <string>
#include <vector>

namespace veltest {

/// "~market": the goods list (0x09d5). False for any other word.
bool MarketCommand(const std::string& word, std::vector<uint8_t>* out);
/// A purchase (0x09d6) answered with success and each line bought at the listed price (0x09d7);
/// the shop closed (0x09d8) is only logged. False for other packets.
bool MarketRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out, std::string* log);

} // namespace veltest
