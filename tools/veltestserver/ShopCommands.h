#pragma once
// What the test server's map port says for the shops: the guide's goods bought, "~vend N" that
// fills the cart and lets the player set up a vending shop of N slots, and the shop opened.
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace veltest {

class ShopService {
  public:
    /// Gives the player `count` of an item: the item-obtained packet.
    using Give = std::function<std::vector<uint8_t>(uint16_t itemId, int count)>;

    /// "~vend N": the cart's status (0x0121), three stacks in the cart (0x0993) and the vending
    /// skill's grant of N slots (0x012d). False for any other word.
    bool Command(const std::string& word, std::istream& args, std::vector<uint8_t>* out);
    /// A purchase from the guide (0x00c8) answered with success (0x00ca 0) and the goods given; a
    /// vending shop opened (0x01b2) answered with its list (0x0136) and success (0x0a28 0). The
    /// log line names what was asked. False for other packets.
    bool Request(const std::vector<uint8_t>& p, const Give& give, std::vector<uint8_t>* out,
                 std::string* log);

  private:
    struct Stack {
        uint16_t index = 0, itemId = 0;
        uint8_t type = 0;
        int count = 0;
    };
    std::vector<Stack> m_cart;
};

} // namespace veltest
