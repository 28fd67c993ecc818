/*
 * Serves the special shop from one fixed table: "~market" lists each row of kGoods, and a purchase
 * is priced from those same rows. Both functions return false for input that is not theirs and
 * true once it is, even when the answer is empty. No state is kept between calls, so a purchase
 * leaves the listed stock as it was.
 */
#include "MarketCommands.h"

#include "Out.h"
#include "ServerBytes.h"

#include <algorithm>

namespace veltest {

namespace {

struct MarketGoods {
    uint16_t itemId;
    uint8_t type;
    int32_t price;
    uint32_t stock;
    uint16_t weight; ///< in tenths, as the wire has it
};
constexpr MarketGoods kGoods[] = {
    {501, 0, 40, 200, 70}, {7621, 3, 250, 30, 10}, {1201, 5, 900, 2, 600}, {2301, 4, 1200, 3, 100}};

int32_t PriceOf(uint16_t itemId) {
    for (const MarketGoods& g : kGoods)
        if (g.itemId == itemId)
            return g.price;
    // An id outside kGoods costs 0, and its line still goes into the receipt.
    return 0;
}

} // namespace

bool MarketCommand(const std::string& word, std::vector<uint8_t>* out) {
    if (word != "~market")
        return false;
    // 13 bytes a line: item id, type, price, stock, weight.
    Out list;
    list.U16(0x09d5).U16(0);
    for (const MarketGoods& g : kGoods)
        list.U16(g.itemId).U8(g.type).U32(static_cast<uint32_t>(g.price)).U32(g.stock).U16(g.weight);
    *out = list.Variable();
    return true;
}

bool MarketRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out, std::string* log) {
    const uint32_t id = U16At(p, 0);
    if (id == 0x09d8) {
        *log = "map market closed";
        *out = {};
        return true;
    }
    if (id != 0x09d6)
        return false;
    // {u16 item id, u32 count} from offset 4; the receipt has 8-byte lines {id, count, price}.
    const size_t length = std::min<size_t>(U16At(p, 2), p.size());
    *log = "map market buy";
    Out receipt;
    receipt.U16(0x09d7).U16(0).U8(1);
    // Reads whole 6-byte lines only: a length of 16 gives lines at 4 and 10.
    for (size_t at = 4; at + 6 <= length; at += 6) {
        const auto itemId = static_cast<uint16_t>(U16At(p, at));
        const uint32_t count = U32At(p, at + 2);
        *log += " " + std::to_string(itemId) + " x " + std::to_string(count);
        // The receipt's count is 16 bits wide, so 70000 goes out as 65535 while the log keeps
        // 70000.
        receipt.U16(itemId).U16(std::min<uint32_t>(count, 0xFFFF)).U32(static_cast<uint32_t>(PriceOf(itemId)));
    }
    *out = receipt.Variable();
    return true;
}

} // namespace veltest
