/*
 * Answers the packets of two shops from constants and the request's own fields. Nothing is stored
 * between calls, so a purchase leaves the next opening unchanged. A true result with empty output
 * means the packet was recognised but gets no reply.
 */
#include "CashShopCommands.h"

#include "Out.h"
#include "ServerBytes.h"

namespace veltest {

namespace {

// The opening and the purchase reply both send these, so the balances agree.
constexpr uint32_t kCash = 10000, kPoints = 500;

/// 0x08ca: one category's goods, item id and price.
std::vector<uint8_t> Goods(uint32_t category, const std::vector<std::pair<uint32_t, uint32_t>>& goods) {
    // Eight bytes come before the rows and each row takes six, so three goods make 26 bytes.
    Out o;
    o.U16(0x08ca).U16(0).U16(static_cast<uint32_t>(goods.size())).U16(category);
    for (const auto& [item, price] : goods)
        o.U16(item).U32(price);
    return o.Variable();
}

} // namespace

bool CashShopCommand(const std::string& word, std::vector<uint8_t>* out) {
    if (word != "~style")
        return false;
    *out = Out().U16(0x0a38).U8(1).b;
    return true;
}

bool CashShopRequest(const std::vector<uint8_t>& p, std::vector<uint8_t>* out, std::string* log) {
    const uint32_t id = U16At(p, 0);
    // Cleared up front so that the closing cases can return true without sending anything.
    out->clear();
    switch (id) {
    case 0x0844:
        Append(*out, Goods(0, {{501, 100}, {2301, 1200}, {5101, 2500}}));
        Append(*out, Goods(1, {{1201, 800}, {5102, 1500}, {7001, 300}}));
        Append(*out, Out().U16(0x0845).U32(kCash).U32(kPoints).b);
        *log = "map cash shop opened";
        return true;
    case 0x0848: {
        // A purchase without rows is answered with 0 instead of the value at offset 10.
        const uint32_t rows = U16At(p, 4);
        *log = "map cash purchase of " + std::to_string(rows) + " goods, points " + std::to_string(U32At(p, 6));
        *out = Out().U16(0x0849).U32(rows ? U32At(p, 10) : 0).U16(0).U32(kCash).U32(kPoints).b;
        return true;
    }
    case 0x084a:
        *log = "map cash shop closed";
        return true;
    case 0x0a46:
        *log = "map styling purchase";
        // Logs the six 16-bit values at offsets 2 to 12.
        for (size_t at = 2; at < 14; at += 2)
            *log += " " + std::to_string(U16At(p, at));
        *out = Out().U16(0x0a47).U8(0).b;
        return true;
    case 0x0a48:
        *log = "map styling shop closed";
        return true;
    default:
        return false;
    }
}

} // namespace veltest
