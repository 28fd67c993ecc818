#pragma once
// The test server's packet writer: fields appended little-endian, a variable packet's length
// written last.
#include <cstdint>
#include <string>
#include <vector>

namespace veltest {

class Out {
  public:
    Out& U8(uint32_t v) { return Put(v, 1); }
    Out& U16(uint32_t v) { return Put(v, 2); }
    Out& U32(uint32_t v) { return Put(v, 4); }
    Out& Text(const std::string& t, size_t n) {
        for (size_t i = 0; i < n; ++i)
            b.push_back(i < t.size() ? static_cast<uint8_t>(t[i]) : 0);
        return *this;
    }
    Out& Zeros(size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
    Out& Raw(const std::vector<uint8_t>& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    /// The total length at bytes 2-3.
    std::vector<uint8_t> Variable() {
        b[2] = static_cast<uint8_t>(b.size());
        b[3] = static_cast<uint8_t>(b.size() >> 8);
        return b;
    }
    std::vector<uint8_t> b;

  private:
    Out& Put(uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
};

} // namespace veltest
