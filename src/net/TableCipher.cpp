/*
 * Expands a byte S-box into four masked word tables; byte 0xAB becomes 0x2B8BA3A8 in table 0.
 */
#include "net/TableCipher.h"

TableCipherTables BuildTableCipherTables(const std::array<uint8_t, 256>& sbox) {
    TableCipherTables tables{};
    for (size_t t = 0; t < tables.size(); ++t)
        for (size_t x = 0; x < 256; ++x)
            tables[t][x] = uint32_t{sbox[x]} * 0x01010101u & kTableCipherMasks[t];
    return tables;
}
