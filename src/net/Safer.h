#pragma once
/// SAFER K-64 and SK-64/SK-128: a 64-bit block cipher of up to 13 rounds built on the
/// exponent and logarithm tables of 45^i mod 257. Part of the network layer's cipher library;
/// the client itself does not use it.
#include <cstdint>

inline constexpr int kSaferBlockLength = 8;
inline constexpr int kSaferMaxRounds = 13;
/// The round count followed by 2 * rounds + 1 subkeys of 8 bytes.
inline constexpr int kSaferKeyLength = 1 + kSaferBlockLength * (1 + 2 * kSaferMaxRounds);

using SaferKey = uint8_t[kSaferKeyLength];

/// Builds the exponent and logarithm tables (also done on first use by the others).
void SaferInitModule();
/// Expands a key given as two 8-byte halves (equal halves for the 64-bit key); the round count
/// is capped at 13; `strengthened` selects the SK key schedule.
void SaferExpandUserKey(const uint8_t key1[8], const uint8_t key2[8], unsigned rounds, bool strengthened,
                        SaferKey key);
void SaferEncryptBlock(const uint8_t in[8], const SaferKey key, uint8_t out[8]);
void SaferDecryptBlock(const uint8_t in[8], const SaferKey key, uint8_t out[8]);
