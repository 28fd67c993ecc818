/*
 * Hands out equal-sized blocks from a free list threaded through the unused blocks themselves.
 * Take cuts a new chunk only when the list is empty, and Give pushes a block onto the head, so the
 * block given back last is taken first. One mutex covers the list and the chunks.
 */
#include "base/BlockPool.h"

#include <algorithm>

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

/// A block holds the link of the free list, and the next block starts aligned as the first does.
size_t RoundUp(size_t size, size_t alignment) { return (size + alignment - 1) / alignment * alignment; }
} // namespace

// Sizes round up to a multiple of the alignment: 20 bytes at alignment 8 become (20 + 7) / 8 * 8 =
// 24.
BlockPool::BlockPool(size_t blockSize, size_t alignment, size_t blocksPerChunk)
    : m_blockSize(RoundUp(std::max(blockSize, sizeof(void*)), std::max(alignment, alignof(void*)))),
      m_blocksPerChunk(std::max<size_t>(blocksPerChunk, 1)) {}

void* BlockPool::Take() {
    if (!kPooled)
        return ::operator new(m_blockSize);
    const std::lock_guard lock(m_mutex);
    if (!m_free) {
        auto* chunk = static_cast<unsigned char*>(::operator new(m_blocksPerChunk * m_blockSize));
        m_chunks.push_back(chunk);
        // Linking from the last block down leaves the first on top, so a fresh chunk is handed out
        // in ascending addresses.
        for (size_t i = m_blocksPerChunk; i-- > 0;) {
            void* block = chunk + i * m_blockSize;
            *static_cast<void**>(block) = m_free;
            m_free = block;
        }
    }
    void* block = m_free;
    m_free = *static_cast<void**>(block);
    return block;
}

void BlockPool::Give(void* block) noexcept {
    if (!block)
        return;
    // Has to branch as Take does, since these blocks came singly from the heap.
    if (!kPooled) {
        ::operator delete(block);
        return;
    }
    const std::lock_guard lock(m_mutex);
    *static_cast<void**>(block) = m_free;
    m_free = block;
}
