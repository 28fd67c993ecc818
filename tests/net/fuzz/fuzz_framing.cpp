// Feeds bytes into the receive queue as if the server had sent them, in pieces whose sizes come
// from the input, and frames everything that can be framed.
#include "net/Connection.h"
#include "net/PacketLengthTable.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<char> packet(65536);
    // One connection, its receive queue emptied and set back to its first size per input: the
    // receive path reads nothing else of it. A new connection per input spent most of the time
    // clearing the fresh pages of its three queues.
    static CConnection conn;
    conn.ResetQueues();
    size_t off = 0;
    // The first byte picks the piece size (0: all at once).
    const size_t piece = size > 0 ? data[0] : 0;
    if (size > 0)
        off = 1;
    while (off < size) {
        size_t n = piece == 0 ? size - off : std::min(piece, size - off);
        if (!conn.FeedReceived(data + off, static_cast<int>(n)))
            std::abort();
        off += n;
        uint16_t len = 0;
        while (conn.RecvPacket(packet.data(), &len)) {
            const int id = PeekPacketId(packet.data());
            const int kind = CPacketLengthTable::Lookup(id).first;
            // A handed-on packet is never shorter than its header; a variable one below its
            // fixed part goes on as the server sent it, and its length word says its size.
            if (len < 2 || (kind != 1 && len < 4))
                std::abort();
            if (kind != 1 && len != (static_cast<uint8_t>(packet[2]) | static_cast<uint8_t>(packet[3]) << 8))
                std::abort();
            if (kind == 1 && len != CConnection::GetPacketSize(id))
                std::abort();
        }
        // Whatever stays is less than one packet.
        if (conn.RecvQueue().Size() > 65535)
            std::abort();
    }
    return 0;
}
