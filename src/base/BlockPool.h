#pragma once
/// Blocks of one size taken from a free list and given back to it, for objects made and freed by
/// the dozen in a frame (effect primitives, the nodes of the world's object list): once warm, they
/// cost no trip to the heap. In the address checker's builds every block comes from the heap, so
/// that a use after it went back is still found.
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

class BlockPool {
  public:
    /// Blocks of at least `blockSize` bytes, each at a multiple of `alignment` (a power of two no
    /// larger than the heap's own).
    BlockPool(size_t blockSize, size_t alignment, size_t blocksPerChunk);
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    void* Take();
    void Give(void* block) noexcept;

  private:
    std::mutex m_mutex;
    const size_t m_blockSize, m_blocksPerChunk;
    /// Given-back blocks, linked through their first bytes, and the chunks they were cut from.
    void* m_free = nullptr;
    std::vector<void*> m_chunks;
};

/// The pool of blocks of a size and alignment, made at first use and never destroyed: blocks may
/// still be given back by other static destructors.
template <size_t kSize, size_t kAlignment, size_t kBlocksPerChunk> BlockPool& PoolOfSize() {
    static_assert(kAlignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static BlockPool* pool = new BlockPool(kSize, kAlignment, kBlocksPerChunk);
    return *pool;
}

/// An allocator whose single objects (a list's nodes) come from the pool of their size.
template <class T> struct PooledNodes {
    using value_type = T;
    PooledNodes() = default;
    template <class U> PooledNodes(const PooledNodes<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n != 1)
            return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(PoolOfSize<sizeof(T), alignof(T), 64>().Take());
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n != 1)
            ::operator delete(p);
        else
            PoolOfSize<sizeof(T), alignof(T), 64>().Give(p);
    }
    template <class U> bool operator==(const PooledNodes<U>&) const noexcept { return true; }
};
