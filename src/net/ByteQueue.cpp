/*
 * Held bytes lie between a read and a write position in one vector. Reading only moves the read
 * position; the space in front is reclaimed when an append lacks room at the end.
 */
#include "net/ByteQueue.h"

#include <cstring>
#include <new>

void CByteQueue::Reset(int n) {
    if (n < 0)
        n = 0;
    m_readPos = 0;
    m_writePos = 0;
    m_buffer.assign(static_cast<size_t>(n), 0);
    m_buffer.shrink_to_fit();
    m_data = m_buffer.empty() ? nullptr : m_buffer.data();
}

bool CByteQueue::Append(int n, const void* src) {
    if (n < 0 || (n > 0 && !src))
        return false;
    if (n == 0)
        return true;
    const int held = Size();
    // Subtracting avoids the integer overflow that held + n could cause.
    if (n > kMaxCapacity - held)
        return false;
    const int needed = held + n;
    // With capacity 100, read position 30 and 60 bytes held, appending 30 needs 90: more than the
    // 70 from the read position on, but a slide to the front suffices.
    if (needed > Capacity() - m_readPos) {
        if (needed > Capacity()) {
            // Doubling once may still be too small for a long append (a released holding queue):
            // keep doubling until the bytes fit.
            size_t size = m_buffer.empty() ? 1 : m_buffer.size();
            while (size < static_cast<size_t>(needed))
                size *= 2;
            if (size > static_cast<size_t>(kMaxCapacity))
                size = kMaxCapacity;
            try {
                m_buffer.resize(size);
            } catch (const std::bad_alloc&) {
                // A failed resize leaves the held bytes and positions as they were.
                return false;
            }
            // Resizing may move the storage, so the cached pointer is renewed before use.
            m_data = m_buffer.data();
        }
        if (held > 0 && m_readPos > 0)
            std::memmove(m_data, m_data + m_readPos, static_cast<size_t>(held));
        m_readPos = 0;
        m_writePos = held;
    }
    std::memcpy(m_data + m_writePos, src, static_cast<size_t>(n));
    m_writePos += n;
    return true;
}

bool CByteQueue::Peek(int n, void* dst) const {
    if (n < 0 || n > Size())
        return false;
    if (n > 0)
        std::memcpy(dst, m_data + m_readPos, static_cast<size_t>(n));
    return true;
}

bool CByteQueue::Read(int n, void* dst) {
    if (!Peek(n, dst))
        return false;
    m_readPos += n;
    return true;
}

bool CByteQueue::Consume(int n) {
    if (n < 0 || n > Size())
        return false;
    m_readPos += n;
    return true;
}
