/*
 * Answers the cart, the guide's sales and the player's own vending shop, with m_cart as the shared
 * state. Command fills the cart for "~vend", and Request later looks up the offered indexes in it,
 * so a shop opened before any "~vend" gets a list without lines. Goods bought from the guide come
 * from the caller's Give function and do not touch the cart.
 */
#include "ShopCommands.h"

#include "ServerBytes.h"

#include <algorithm>

namespace veltest {

namespace {
constexpr int kMinSlots = 1, kMaxSlots = 20;
} // namespace

// Each "~vend" replaces the whole cart, then joins three packets in one answer: the status, the
// stacks and the slot grant.
bool ShopService::Command(const std::string& word, std::istream& args, std::vector<uint8_t>* out) {
    if (word != "~vend")
        return false;
    int slots = 5;
    // A failed read can leave 0 in slots, which the clamp would turn into 1, so the default is set
    // again. A number that was read is only clamped: 50 becomes 20.
    if (!(args >> slots))
        slots = 5;
    slots = std::clamp(slots, kMinSlots, kMaxSlots);
    // The cart holds draughts, feathers and a knife of the player's own.
    m_cart = {{2, 501, 0, 40}, {3, 7621, 3, 12}, {4, 1201, 5, 1}};
    // The stacks hold 40 + 12 + 1 = 53 pieces, so the sum is 530 and the packet carries 5300.
    int weight = 0;
    for (const Stack& s : m_cart)
        weight += s.count * 10;
    *out = Out().U16(0x121).U16(static_cast<uint32_t>(m_cart.size())).U16(100).U32(weight * 10).U32(80000).b;
    Out list;
    list.U16(0x993).U16(0);
    for (const Stack& s : m_cart) {
        // S24: index, id, type, count, wear state, cards, expiry, flags (identified).
        list.U16(s.index)
            .U16(s.itemId)
            .U8(s.type)
            .U16(static_cast<uint32_t>(s.count))
            .U32(0)
            .Zeros(8)
            .U32(0)
            .U8(1);
    }
    // Variable() writes the size of its whole buffer as the length, so the list is finished in its
    // own Out before it is joined to the others.
    Append(*out, list.Variable());
    Append(*out, Out().U16(0x12d).U16(static_cast<uint32_t>(slots)).b);
    return true;
}

bool ShopService::Request(const std::vector<uint8_t>& p, const Give& give, std::vector<uint8_t>* out,
                          std::string* log) {
    const uint32_t id = U16At(p, 0);
    const size_t length = std::min<size_t>(U16At(p, 2), p.size());
    if (id == 0xc8) {
        // {u16 count, u16 item id} from offset 4.
        *log = "map shop buy";
        *out = Out().U16(0xca).U8(0).b;
        for (size_t at = 4; at + 4 <= length; at += 4) {
            const int count = static_cast<int>(U16At(p, at));
            const uint16_t itemId = static_cast<uint16_t>(U16At(p, at + 2));
            *log += " " + std::to_string(itemId) + " x " + std::to_string(count);
            // A count of 0 is logged but gives nothing; the success answer is already in front of
            // the goods.
            if (count > 0 && give)
                Append(*out, give(itemId, count));
        }
        return true;
    }
    if (id == 0x1b2) {
        // 80 bytes of title at 4, the open flag at 84, then {u16 index, u16 count, u32 price}.
        const std::string title = TextAt(p, 4, 80);
        // A packet of 84 bytes or fewer has no flag and counts as closed, which is logged and
        // answered with nothing.
        const bool open = p.size() > 84 && p[84] != 0;
        *log = "map vending " + std::string(open ? "open \"" + title + "\"" : "closed");
        if (!open) {
            *out = {};
            return true;
        }
        Out list;
        list.U16(0x136).U16(0).U32(1);
        for (size_t at = 85; at + 8 <= length; at += 8) {
            const uint16_t index = static_cast<uint16_t>(U16At(p, at));
            const int count = static_cast<int>(U16At(p, at + 2));
            const uint32_t price = U32At(p, at + 4);
            *log +=
                " " + std::to_string(index) + " x " + std::to_string(count) + " at " + std::to_string(price);
            auto it = std::find_if(m_cart.begin(), m_cart.end(),
                                   [index](const Stack& s) { return s.index == index; });
            // An index the cart lacks is logged but not listed. For the rest the stack caps the
            // count: 60 asked of index 2 are listed as 40.
            if (it == m_cart.end())
                continue;
            // V47: price, index, count, type, id, identified, damaged, refine, cards, options.
            list.U32(price).U16(index).U16(static_cast<uint32_t>(std::min(count, it->count))).U8(it->type);
            list.U16(it->itemId).U8(1).U8(0).U8(0).Zeros(8).Zeros(25);
        }
        *out = list.Variable();
        Append(*out, Out().U16(0xa28).U8(0).b);
        return true;
    }
    return false;
}

} // namespace veltest
