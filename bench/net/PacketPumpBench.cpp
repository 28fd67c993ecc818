// The packet pump: many small packets framed out of the receive queue, as one frame's pump does.
#include "net/Connection.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
// A stream of small map-server packets: movement (fixed 10), actor updates (fixed 60), chat
// (variable) and item lists (variable).
std::vector<uint8_t> MakeStream(int packets) {
    std::vector<uint8_t> s;
    auto put16 = [&](int x) {
        s.push_back(static_cast<uint8_t>(x));
        s.push_back(static_cast<uint8_t>(x >> 8));
    };
    for (int i = 0; i < packets; ++i) {
        switch (i % 4) {
        case 0: // 0x0086 fixed 16
            put16(0x0086);
            s.insert(s.end(), 14, 1);
            break;
        case 1: // 0x007B fixed 60
            put16(0x007B);
            s.insert(s.end(), 58, 2);
            break;
        case 2: // 0x008D variable, minimum 8
            put16(0x008D);
            put16(40);
            s.insert(s.end(), 36, 3);
            break;
        default: // 0x00A4 variable, minimum 4
            put16(0x00A4);
            put16(100);
            s.insert(s.end(), 96, 4);
            break;
        }
    }
    return s;
}

void BM_PacketPump(benchmark::State& state) {
    const int packets = static_cast<int>(state.range(0));
    const std::vector<uint8_t> stream = MakeStream(packets);
    std::vector<char> buf(65536);
    CConnection conn;
    int64_t framed = 0;
    for (auto _ : state) {
        // Arrives in receive-sized pieces, framed after each, as successive polls would.
        size_t off = 0;
        while (off < stream.size()) {
            size_t n = std::min<size_t>(CConnection::kRecvChunk, stream.size() - off);
            conn.FeedReceived(stream.data() + off, static_cast<int>(n));
            off += n;
            uint16_t len = 0;
            while (conn.RecvPacket(buf.data(), &len))
                ++framed;
        }
    }
    state.SetItemsProcessed(framed);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_PacketPump)->Arg(1000)->Arg(100000);

void BM_Lookup(benchmark::State& state) {
    int id = 0x0064;
    int64_t sum = 0;
    for (auto _ : state) {
        sum += CConnection::GetPacketSize(id);
        id = id == 0x0B01 ? 0x0064 : id + 1;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lookup);
} // namespace
