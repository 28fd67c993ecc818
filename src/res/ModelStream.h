#pragma once
/// Bounded little-endian reading of map and model files held in memory: every read is checked
/// against the end of the data, a failed read makes the stream fail for good (later reads give
/// zeros), and counts of records are checked against what is left before anything is allocated.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window/MessageBox.h"

/// Records why a file was refused and says so on the debugger output; the resource manager then
/// reports the failed load.
inline bool FailResLoad(std::string& error, const char* fileName, const char* why) {
    error = why;
    plat::DebugOutput(std::string(fileName ? fileName : "") + ": " + why);
    return false;
}

/// Keeps a copy of a file's bytes for readers whose records point into it, with zeros after the end
/// as a file's content has them (a name filling its field ends there); answers the length copied.
inline size_t KeepFileBytes(std::vector<unsigned char>& content, const unsigned char* buffer, int size) {
    const size_t length = buffer && size > 0 ? static_cast<size_t>(size) : 0;
    content.assign(length + 8, 0);
    if (length)
        std::memcpy(content.data(), buffer, length);
    return length;
}

class CResStream {
  public:
    CResStream(const unsigned char* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

    bool Ok() const { return !m_failed; }
    size_t Pos() const { return m_pos; }
    size_t Remain() const { return m_failed ? 0 : m_size - m_pos; }
    const unsigned char* Data() const { return m_data; }

    /// The next n bytes in place, or null (and the stream fails) when fewer remain.
    const unsigned char* Take(size_t n) {
        if (m_failed || n > m_size - m_pos) {
            m_failed = true;
            return nullptr;
        }
        const unsigned char* p = m_data + m_pos;
        m_pos += n;
        return p;
    }
    bool Skip(size_t n) { return Take(n) != nullptr; }

    template <class T> T Get() {
        T v{};
        if (const unsigned char* p = Take(sizeof(T)))
            std::memcpy(&v, p, sizeof(T));
        return v;
    }
    int32_t I32() { return Get<int32_t>(); }
    uint32_t U32() { return Get<uint32_t>(); }
    uint16_t U16() { return Get<uint16_t>(); }
    uint8_t U8() { return Get<uint8_t>(); }
    float F32() { return Get<float>(); }
    void Floats(float* out, int n) {
        for (int i = 0; i < n; ++i)
            out[i] = F32();
    }
    template <class V> V Vec3() {
        V v;
        v.x = F32();
        v.y = F32();
        v.z = F32();
        return v;
    }

    /// A text in a fixed field: the bytes up to the first NUL, never past the field.
    std::string Name(size_t field) {
        const unsigned char* p = Take(field);
        if (!p)
            return std::string();
        const char* s = reinterpret_cast<const char*>(p);
        return std::string(s, strnlen(s, field));
    }

    /// True when count records of recordSize bytes (plus extra bytes) fit in what is left; a
    /// negative count never fits. Does not move the stream.
    bool Fits(int64_t count, size_t recordSize, size_t extra = 0) const {
        if (m_failed || count < 0)
            return false;
        const uint64_t need = static_cast<uint64_t>(count) * recordSize + extra;
        if (recordSize && static_cast<uint64_t>(count) > (UINT64_MAX - extra) / recordSize)
            return false;
        return need <= m_size - m_pos;
    }

    void Fail() { m_failed = true; }

  private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_failed = false;
};
