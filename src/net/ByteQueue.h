#pragma once
/// A growable first-in first-out queue of bytes: the connection's send, receive and holding
/// queues. It compacts before it grows, grows by doubling, and shrinks only on Reset.
#include <cstdint>
#include <vector>

class CByteQueue {
  public:
    /// Largest storage a queue may reach; an append that would need more is refused.
    static constexpr int kMaxCapacity = 64 * 1024 * 1024;

    CByteQueue() = default;
    explicit CByteQueue(int initialSize) { Reset(initialSize); }
    ~CByteQueue() = default;

    /// Empties the queue and resizes its storage to n bytes.
    void Reset(int n);
    /// Number of held bytes.
    int Size() const { return m_writePos - m_readPos; }
    /// Size of the storage.
    int Capacity() const { return static_cast<int>(m_buffer.size()); }
    /// Appends n bytes; false (and nothing appended) when n is negative, src is null with n > 0,
    /// or the bytes cannot fit even in the largest storage allowed.
    bool Append(int n, const void* src);
    /// Copies the first n held bytes; false and nothing copied when fewer are held.
    bool Peek(int n, void* dst) const;
    /// As Peek, and takes the bytes off.
    bool Read(int n, void* dst);
    /// Takes the first n held bytes off without copying; false and nothing changed when fewer are held.
    bool Consume(int n);
    /// The held bytes, valid until the next change.
    const uint8_t* Data() const { return m_data ? m_data + m_readPos : nullptr; }

  private:
    uint8_t* m_data = nullptr;
    int m_readPos = 0;
    int m_writePos = 0;
    std::vector<uint8_t> m_buffer;
};
