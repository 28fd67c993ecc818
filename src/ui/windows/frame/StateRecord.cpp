/*
 * Writes and reads streams of records, each a 6-byte little-endian header (type, then payload
 * length) followed by its payload. The Make functions build one record, and AppendStateRecord
 * joins records without any separator. CStateRecordReader::Next finds each record from the length
 * of the one before, so one wrong length misplaces all that follow.
 */
#include "ui/windows/frame/StateRecord.h"

#include <cstring>

std::vector<uint8_t> MakeStateRecord(uint16_t type, const void* data, uint32_t n) {
    std::vector<uint8_t> record(SStateRecordHeader::kSize + size_t(n), 0);
    record[0] = static_cast<uint8_t>(type);
    record[1] = static_cast<uint8_t>(type >> 8);
    for (int i = 0; i < 4; ++i)
        record[2 + i] = static_cast<uint8_t>(n >> (8 * i));
    if (n != 0 && data)
        std::memcpy(record.data() + SStateRecordHeader::kSize, data, n);
    return record;
}

std::vector<uint8_t> MakeStateRecordFromVector(uint16_t type, const std::vector<uint8_t>& bytes) {
    return MakeStateRecord(type, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void AppendStateRecord(std::vector<uint8_t>& destination, const std::vector<uint8_t>& source) {
    destination.insert(destination.end(), source.begin(), source.end());
}

bool CStateRecordReader::Next(SStateRecordHeader& header, const uint8_t*& payload) {
    if (m_overrun || m_offset >= m_size)
        return false;
    const size_t left = m_size - m_offset;
    if (left < SStateRecordHeader::kSize) {
        m_overrun = true;
        return false;
    }
    const uint8_t* p = m_data + m_offset;
    const uint16_t type = static_cast<uint16_t>(p[0] | (p[1] << 8));
    const uint32_t length =
        uint32_t(p[2]) | uint32_t(p[3]) << 8 | uint32_t(p[4]) << 16 | uint32_t(p[5]) << 24;
    // Compared by subtraction because adding the header size to length could wrap in 32 bits. With
    // 10 bytes left, a length of 4 fits and 5 is an overrun.
    if (length > left - SStateRecordHeader::kSize) {
        m_overrun = true;
        return false;
    }
    header.type = type;
    header.length = length;
    payload = p + SStateRecordHeader::kSize;
    m_offset += SStateRecordHeader::kSize + length;
    return true;
}
