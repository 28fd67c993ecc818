#pragma once
/// The keyless byte transforms of resource archives: the block transform (one DES round with a
/// zero key, halves not exchanged), the mixed and header transforms of entries, the nibble
/// exchange of version-1 names. Each has its inverse for the archive writer.
#include <cstddef>
#include <cstdint>

namespace pak {

/// Applies the block transform to 8 bytes in place; it is its own inverse.
void BlockTransform(uint8_t* block);

/// Cycle of the mixed transform for an entry of the given compressed size.
uint32_t MixedCycle(uint32_t compressedSize);

/// Reading direction: unscrambles `size` stored bytes from src into dst (not overlapping).
/// Bytes of a last partial block are copied unchanged.
void UnscrambleMixed(const uint8_t* src, uint8_t* dst, size_t size, uint32_t compressedSize);
void UnscrambleHeader(const uint8_t* src, uint8_t* dst, size_t size);
/// Writing direction: the inverse of the two above.
void ScrambleMixed(const uint8_t* src, uint8_t* dst, size_t size, uint32_t compressedSize);
void ScrambleHeader(const uint8_t* src, uint8_t* dst, size_t size);

inline uint8_t SwapNibbles(uint8_t b) { return static_cast<uint8_t>((b >> 4) | (b << 4)); }

/// The pieces of the block transform, exposed to check them against the published cipher.
uint64_t InitialPermutation(uint64_t block);
uint64_t FinalPermutation(uint64_t block);
uint32_t RoundFunction(uint32_t right);

} // namespace pak
