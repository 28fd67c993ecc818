#pragma once
/// The records a primitive fills as it steps and draws (its triangles, its trail): a fixed number
/// of places whose storage is made a block at a time, the first time a place in the block is
/// written. A primitive holds the records its kind uses, not the most any kind could use; a record
/// never moves once made, since the renderer keeps pointers to the triangles until the frame ends.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

template <class T, size_t Capacity> class PrimRecords {
  public:
    static constexpr size_t kFirstBlock = 8;

    /// The record at `i` (below `Capacity`), made with its block (default records) when new.
    T& operator[](size_t i) {
        const size_t b = BlockOf(i);
        if (!m_blocks[b])
            m_blocks[b] = std::make_unique<T[]>(BlockSize(b));
        return m_blocks[b][i - BlockStart(b)];
    }
    /// The record at `i`, or a default record where none was made yet.
    const T& operator[](size_t i) const {
        static const T kNone{};
        const size_t b = BlockOf(i);
        return m_blocks[b] ? m_blocks[b][i - BlockStart(b)] : kNone;
    }
    static constexpr size_t size() { return Capacity; }
    static constexpr bool empty() { return Capacity == 0; }
    /// Records made so far.
    size_t Made() const {
        size_t n = 0;
        for (size_t b = 0; b < kBlocks; ++b)
            n += m_blocks[b] ? BlockSize(b) : 0;
        return n;
    }
    /// True when `at` points into a record made here (the renderer's lists hold such pointers).
    bool Holds(const void* at) const {
        const auto a = reinterpret_cast<uintptr_t>(at);
        for (size_t b = 0; b < kBlocks; ++b)
            if (m_blocks[b]) {
                const auto first = reinterpret_cast<uintptr_t>(m_blocks[b].get());
                if (a >= first && a < first + BlockSize(b) * sizeof(T))
                    return true;
            }
        return false;
    }
    /// Every record made back to its default.
    void Reset() {
        for (size_t b = 0; b < kBlocks; ++b)
            if (m_blocks[b])
                for (size_t k = 0; k < BlockSize(b); ++k)
                    m_blocks[b][k] = T{};
    }

    /// Walks all places in order (records not made read as default ones).
    template <class Owner, class Ref> class Iterator {
      public:
        Iterator(Owner* records, size_t i) : m_records(records), m_i(i) {}
        Ref operator*() const { return (*m_records)[m_i]; }
        Iterator& operator++() {
            ++m_i;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_i != other.m_i; }

      private:
        Owner* m_records;
        size_t m_i;
    };
    Iterator<const PrimRecords, const T&> begin() const { return {this, 0}; }
    Iterator<const PrimRecords, const T&> end() const { return {this, Capacity}; }

  private:
    // Block 0 holds places 0..7; each block after it doubles the places before it (8..15,
    // 16..31, ...), so what is made stays within twice what is used.
    static constexpr size_t BlockOf(size_t i) {
        return i < kFirstBlock ? 0 : static_cast<size_t>(std::bit_width(i)) - std::bit_width(kFirstBlock) + 1;
    }
    static constexpr size_t BlockStart(size_t b) { return b == 0 ? 0 : kFirstBlock << (b - 1); }
    static constexpr size_t BlockSize(size_t b) {
        const size_t nominal = b == 0 ? kFirstBlock : kFirstBlock << (b - 1);
        return BlockStart(b) + nominal > Capacity ? Capacity - BlockStart(b) : nominal;
    }
    static constexpr size_t kBlocks = BlockOf(Capacity - 1) + 1;
    std::array<std::unique_ptr<T[]>, kBlocks> m_blocks;
};
