// Shows the game protocol's packet data.
//   velpackets               the packet length table as CSV: id,length,minimum,replay
//                            (length -1 for variable packets)
//   velpackets frame FILE    frames a raw received byte stream as the client would and lists
//                            each packet as offset,id,length,kind; what cannot be framed is
//                            reported at the end
#include "common/ToolArgs.h"
#include "net/Connection.h"
#include "net/PacketLengthTable.h"
#include "platform/fs/Fs.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
int PrintTable() {
    std::fputs(PacketLengthTableCsv().c_str(), stdout);
    return 0;
}

int Frame(const char* path) {
    std::vector<uint8_t> bytes;
    if (!plat::fs::ReadFile(path, bytes)) {
        std::fprintf(stderr, "velpackets: cannot read %s\n", path);
        return 1;
    }
    CConnection conn;
    if (!conn.FeedReceived(bytes.data(), static_cast<int>(bytes.size()))) {
        std::fprintf(stderr, "velpackets: %s is too large\n", path);
        return 1;
    }
    std::vector<char> packet(65536);
    std::printf("offset,id,length,kind\n");
    size_t offset = 0;
    for (;;) {
        const int before = conn.RecvQueue().Size();
        uint16_t len = 0;
        if (!conn.RecvPacket(packet.data(), &len)) {
            const int left = conn.RecvQueue().Size();
            if (left < before)
                std::fprintf(stderr, "broken length word at offset %zu: %d bytes dropped\n", offset, before);
            else if (left > 0)
                std::fprintf(stderr, "incomplete packet at offset %zu: %d bytes left\n", offset, left);
            return left < before ? 2 : 0;
        }
        const int id = PeekPacketId(packet.data());
        const int kind = CPacketLengthTable::Lookup(id).first;
        std::printf("%zu,0x%04X,%u,%s\n", offset, id, len,
                    kind == 1   ? "fixed"
                    : kind == 0 ? "variable"
                                : "unknown");
        offset += len;
    }
}
} // namespace

const char kUsage[] = "usage: velpackets [frame FILE]\n";

int main(int argc, char** argv) {
    if (auto rc = tool::CheckArgs("velpackets", kUsage, argc, argv))
        return *rc;
    if (argc == 1)
        return PrintTable();
    if (argc == 3 && std::strcmp(argv[1], "frame") == 0)
        return Frame(argv[2]);
    std::fputs(kUsage, stderr);
    return 2;
}
