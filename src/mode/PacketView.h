#pragma once
/// A bounded view of one received packet: every read inside the packet gives its bytes, every read
/// past its end gives 0 (the length table's minimum can be below what a handler reads).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class PacketView {
  public:
    PacketView(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Size() const { return m_size; }
    const uint8_t* Data() const { return m_data; }
    uint32_t U8(size_t at) const { return at < m_size ? m_data[at] : 0; }
    uint32_t U16(size_t at) const { return U8(at) | (U8(at + 1) << 8); }
    uint32_t U32(size_t at) const { return U16(at) | (U16(at + 2) << 16); }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
    int16_t I16(size_t at) const { return static_cast<int16_t>(U16(at)); }
    /// A text field up to its first zero, never past the field nor the packet.
    std::string Text(size_t at, size_t field) const {
        if (at >= m_size)
            return std::string();
        const size_t n = field < m_size - at ? field : m_size - at;
        const char* p = reinterpret_cast<const char*>(m_data + at);
        return std::string(p, strnlen(p, n));
    }
    /// Copies n bytes from `at`; the part past the packet is zero.
    void Copy(size_t at, void* out, size_t n) const {
        std::memset(out, 0, n);
        if (at < m_size)
            std::memcpy(out, m_data + at, n < m_size - at ? n : m_size - at);
    }

  private:
    const uint8_t* m_data;
    size_t m_size;
};
