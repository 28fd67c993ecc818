#pragma once
// What the test server's map port says for the cash shop and the styling shop: the goods lists
// and balances when the shop is asked for, a purchase taken, and the styling shop opened, its
// purchase taken.
#include <cstdint>
#include <string>
#include <vector>

namespace veltest {

/// "~style" opens the styling shop (0x0a38 type 1); false for other words.
bool CashShopCommand(const std::string& word, std::vector<uint8_t>* out);
/// The cash shop asked for (0x0844): goods of categories 0 and 1, three each (0x08ca), then the
/// shop with 10,000 cash and 500 points (0x0845); a cash purchase (0x0848) taken (0x0849 result
/// 0, balances unchanged); a styling purchase (0x0a46) taken (0x0a47 result 0); closing either
/// shop (0x084a, 0x0a48) gets no answer. `log` gets one line per packet; false for other packets.
bool CashShopRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out, std::string* log);

} // namespace veltest
