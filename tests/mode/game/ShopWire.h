#pragma once
// Packets of the shops' handlers in the protocol's layouts: the cash-point shop's goods and
// purchase results with their balances, and the placed vending set-up naming cart stacks.
#include "Packets.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace shopwire {

using nettest::Wire;
using Bytes = std::vector<uint8_t>;

/// 0x0287: cash points at 4, free points at 8, then 11-byte goods {price, second price, type, id}.
inline Bytes CashGoods(uint32_t cash, uint32_t freeCash) {
    return Wire().U16(0x0287).U16(0).U32(cash).U32(freeCash).U32(300).U32(300).U8(0).U16(501).WithLength();
}
/// 0x0289: cash points at 2, free points at 6, result at 10.
inline Bytes CashResult(uint32_t cash, uint32_t freeCash, uint16_t result) {
    return Wire().U16(0x0289).U32(cash).U32(freeCash).U16(result).bytes;
}
/// 0x0a7e: the slot count at 4, then the cart indexes from 5.
inline Bytes PlacedVendingSetup(uint8_t slots, std::initializer_list<uint16_t> indexes) {
    Wire w;
    w.U16(0x0a7e).U16(0).U8(slots);
    for (uint16_t i : indexes)
        w.U16(i);
    return w.WithLength();
}

inline std::vector<Bytes> SeedPackets() {
    return {CashGoods(5000, 700), CashResult(4700, 0, 0), CashResult(1, 2, 6), PlacedVendingSetup(5, {2, 4}),
            PlacedVendingSetup(3, {})};
}

} // namespace shopwire
