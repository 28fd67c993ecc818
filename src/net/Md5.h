#pragma once
/// MD5 message digest for the salted password login: the digest of the server's salt and the
/// password is sent instead of the password.
#include <cstdint>

struct Md5Context {
    uint32_t count[2];  ///< bits hashed so far, modulo 2^64, low word first
    uint32_t state[4];  ///< chaining variables A, B, C, D
    uint8_t buffer[64]; ///< input not yet processed
};

void Md5Init(Md5Context* context);
/// Hashes length bytes; a length of 0 or below does nothing.
void Md5Update(Md5Context* context, const void* data, int32_t length);
/// Pads, hashes the bit count and writes the 16-byte digest; the context is not cleared.
void Md5Final(Md5Context* context, uint8_t digest[16]);
/// Processes one 64-byte block.
void Md5Transform(Md5Context* context, const uint8_t* block);
