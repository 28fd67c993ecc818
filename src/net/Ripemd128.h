#pragma once
/// RIPEMD-128 digest (64-byte blocks, 128-bit result) of the network layer's cipher library;
/// the client itself does not use it.
#include <cstddef>
#include <cstdint>

struct Ripemd128Context {
    uint32_t state[4];
    uint32_t count[2]; ///< bits hashed so far, low word first
    uint8_t buffer[64];
    uint32_t used; ///< bytes waiting in buffer
};

void Ripemd128Init(Ripemd128Context* ctx);
/// Compresses one 64-byte block into the state.
void Ripemd128Compress(uint32_t state[4], const uint8_t block[64]);
void Ripemd128Update(Ripemd128Context* ctx, const void* data, size_t length);
/// Pads (0x80, zeros, 64-bit little-endian bit length) and writes the 16-byte digest.
void Ripemd128Final(Ripemd128Context* ctx, uint8_t digest[16]);
