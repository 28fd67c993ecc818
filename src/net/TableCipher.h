#pragma once
/// The four round tables of the 128-bit table cipher of the network layer's cipher library: each
/// entry is a byte of the cipher's S-box repeated in all four bytes of a word and masked with the
/// table's mask. The S-box, the rounds and the key schedule are the cipher's own and stand
/// elsewhere; the client itself does not use the cipher.
#include <array>
#include <cstdint>

using TableCipherTables = std::array<std::array<uint32_t, 256>, 4>;

/// The masks of tables 0 to 3, in that order.
inline constexpr std::array<uint32_t, 4> kTableCipherMasks{0x3FCFF3FC, 0xFC3FCFF3, 0xF3FC3FCF, 0xCFF3FC3F};

/// The four tables from a byte S-box.
TableCipherTables BuildTableCipherTables(const std::array<uint8_t, 256>& sbox);
