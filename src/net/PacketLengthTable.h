#pragma once
/// The packet length table: for every packet id of the game protocol its fixed length, or the
/// mark that a 16-bit total length follows the id together with the packet's minimum length, and
/// whether the replay recorder keeps packets of that id. Framing and senders both read it.
#include <cstdint>
#include <span>
#include <string>
#include <utility>

/// One row of the table as it is compiled in.
struct PacketLengthRow {
    int id;
    int length;  ///< fixed length in bytes, or -1 for a variable packet
    int minimum; ///< the fixed length, or the length of a variable packet with an empty body
    int replay;  ///< 1 when the replay recorder keeps packets of this id
};

/// Read-only after it is built on first use.
class CPacketLengthTable {
  public:
    /// (1, length) for a fixed packet, (0, minimum) for a variable one, (-1, 4) for an unknown id.
    static std::pair<int, int> Lookup(int id);
    /// The replay flag of the id; 0 for an unknown id.
    static int IsRecorded(int id);
    /// Every row in ascending id order, for tools that show the table.
    static std::span<const PacketLengthRow> Rows();
};

/// The table as CSV for tools: a header "id,length,minimum,replay", then one row per id
/// (id as 0xNNNN, length -1 for a variable packet).
std::string PacketLengthTableCsv();

/// True when the id is a known packet of fixed length.
bool IsFixedPacket(int id);

/// The packet id: the little-endian 16-bit word at the start of a packet.
inline uint16_t PeekPacketId(const void* buffer) {
    const auto* b = static_cast<const uint8_t*>(buffer);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
