#pragma once
/// FEAL-8: a 64-bit block cipher with a 64-bit key and sixteen 16-bit round subkeys. Part of
/// the network layer's cipher library; the client itself does not use it.
#include <cstdint>

struct FealKey {
    uint16_t k[16]; ///< round subkeys K0..K15, first byte in the high half
};

/// The round subkeys from an 8-byte key (the FEAL key function fK).
void FealSetKey(FealKey* key, const uint8_t userKey[8]);
void FealEncrypt(const FealKey* key, const uint8_t in[8], uint8_t out[8]);
void FealDecrypt(const FealKey* key, const uint8_t in[8], uint8_t out[8]);

/// Four bytes as a little-endian word (byte 0 lowest) and back.
uint32_t FealLoadWord(const uint8_t* b);
void FealStoreWord(uint32_t w, uint8_t* b);
