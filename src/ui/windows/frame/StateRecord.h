#pragma once
/// State records: a 16-bit type, a 32-bit payload length and the payload, concatenated into
/// streams. Windows report their state in them for the interface snapshot; the game mode and the
/// replay use them for their own blocks. Every reader walks a stream with CStateRecordReader.
#include <cstddef>
#include <cstdint>
#include <vector>

/// A record header as read from a stream (6 bytes there: type, then length, little-endian).
struct SStateRecordHeader {
    static constexpr size_t kSize = 6;
    uint16_t type = 0;
    uint32_t length = 0;
    ~SStateRecordHeader() {
        type = 0;
        length = 0;
    }
};

/// A record of n payload bytes copied from data (not read when n is 0).
std::vector<uint8_t> MakeStateRecord(uint16_t type, const void* data, uint32_t n);
/// A record whose payload is the whole byte vector.
std::vector<uint8_t> MakeStateRecordFromVector(uint16_t type, const std::vector<uint8_t>& bytes);
/// Appends every byte of source (one record or a run of them) to destination.
void AppendStateRecord(std::vector<uint8_t>& destination, const std::vector<uint8_t>& source);

/// Walks a record stream. A header or payload that runs past the bytes left ends the walk and
/// marks the stream as overrun; nothing past the end is ever read.
class CStateRecordReader {
  public:
    CStateRecordReader(const void* data, size_t size)
        : m_data(static_cast<const uint8_t*>(data)), m_size(data ? size : 0) {}
    explicit CStateRecordReader(const std::vector<uint8_t>& stream)
        : CStateRecordReader(stream.data(), stream.size()) {}

    /// The next record: its header and payload (payload valid as long as the stream is). False
    /// at the end of the stream or at an overrun.
    bool Next(SStateRecordHeader& header, const uint8_t*& payload);
    /// True when the walk ended at a record that did not fit.
    bool Overrun() const { return m_overrun; }
    /// Offset of the next record.
    size_t Offset() const { return m_offset; }

  private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
    bool m_overrun = false;
};
