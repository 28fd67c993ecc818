#pragma once
/// Tiger digest (64-byte blocks, 192-bit result) of the network layer's cipher library; the
/// client itself does not use it. Its four S-boxes are generated on first use.
#include <cstddef>
#include <cstdint>

/// Compresses one 64-byte block into the three-word state.
void TigerCompress(const uint8_t block[64], uint64_t state[3]);
/// Hashes a whole buffer (padding 0x01, zeros, 64-bit bit length); the result is the three
/// state words, each little-endian.
void TigerHash(const void* data, size_t length, uint8_t digest[24]);
