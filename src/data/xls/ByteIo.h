#pragma once
/// Little-endian field access for the compound-file and spreadsheet codecs.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

namespace xlsio {

inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

/// Reads fields at fixed offsets of a record's data; bytes the data does not hold read as 0, so
/// a record shorter than its layout never reads outside its data.
class FieldReader {
  public:
    explicit FieldReader(const std::vector<uint8_t>& d) : m_d(d) {}
    uint8_t U8(size_t off) const { return off < m_d.size() ? m_d[off] : 0; }
    uint16_t U16(size_t off) const { return static_cast<uint16_t>(U8(off) | (U8(off + 1) << 8)); }
    uint32_t U32(size_t off) const { return U16(off) | (static_cast<uint32_t>(U16(off + 2)) << 16); }
    uint64_t U64(size_t off) const { return U32(off) | (static_cast<uint64_t>(U32(off + 4)) << 32); }

  private:
    const std::vector<uint8_t>& m_d;
};

/// Writes fields at fixed offsets of a record's data; bytes past the data are not written.
class FieldWriter {
  public:
    explicit FieldWriter(std::vector<uint8_t>& d) : m_d(d) {}
    void U8(size_t off, uint8_t v) {
        if (off < m_d.size())
            m_d[off] = v;
    }
    void U16(size_t off, uint16_t v) {
        U8(off, static_cast<uint8_t>(v));
        U8(off + 1, static_cast<uint8_t>(v >> 8));
    }
    void U32(size_t off, uint32_t v) {
        U16(off, static_cast<uint16_t>(v));
        U16(off + 2, static_cast<uint16_t>(v >> 16));
    }
    void U64(size_t off, uint64_t v) {
        U32(off, static_cast<uint32_t>(v));
        U32(off + 4, static_cast<uint32_t>(v >> 32));
    }

  private:
    std::vector<uint8_t>& m_d;
};

/// One field at a fixed offset of a record's data: its width in bytes (1, 2, 4 or 8) and the
/// member that holds it. One table of these per record drives both its Read and its Write, so an
/// offset is written down once.
template <class R> struct Field {
    size_t offset;
    unsigned width;
    std::variant<uint8_t R::*, uint16_t R::*, uint32_t R::*, uint64_t R::*> member;
};

template <class R, size_t N> void ReadFields(const FieldReader& f, R& r, const Field<R> (&table)[N]) {
    for (const Field<R>& e : table) {
        const uint64_t v = e.width == 1   ? f.U8(e.offset)
                           : e.width == 2 ? f.U16(e.offset)
                           : e.width == 4 ? f.U32(e.offset)
                                          : f.U64(e.offset);
        std::visit([&](auto m) { r.*m = static_cast<std::remove_reference_t<decltype(r.*m)>>(v); }, e.member);
    }
}

template <class R, size_t N> void WriteFields(FieldWriter& f, const R& r, const Field<R> (&table)[N]) {
    for (const Field<R>& e : table) {
        const uint64_t v = std::visit([&](auto m) { return static_cast<uint64_t>(r.*m); }, e.member);
        switch (e.width) {
        case 1:
            f.U8(e.offset, static_cast<uint8_t>(v));
            break;
        case 2:
            f.U16(e.offset, static_cast<uint16_t>(v));
            break;
        case 4:
            f.U32(e.offset, static_cast<uint32_t>(v));
            break;
        default:
            f.U64(e.offset, v);
        }
    }
}

} // namespace xlsio
