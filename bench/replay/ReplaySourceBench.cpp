// The zone pump's packet source: a frame of 1,000 packets of 30 bytes taken from the connection,
// with recording off and on; the ratio of the two is measured in the same run.
#include "net/Connection.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "replay/ReplayPacketSource.h"
#include "replay/ReplayRecording.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {
constexpr int kPackets = 1000;
constexpr int kLength = 30; // 0x95: a recordable packet of fixed length 30

std::vector<uint8_t> Frame() {
    std::vector<uint8_t> s;
    for (int i = 0; i < kPackets; ++i) {
        s.push_back(0x95);
        s.push_back(0x00);
        s.insert(s.end(), kLength - 2, static_cast<uint8_t>(i));
    }
    return s;
}

/// A recorder writing into a temporary folder for the benchmark's life.
struct Recorder {
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velreplay_bench_" + std::to_string(::getpid()));
    CReplayMgr mgr;
    CReplayFileList list;
    explicit Recorder(bool on) {
        std::filesystem::create_directories(dir / "Replay");
        std::filesystem::current_path(dir);
        if (!on)
            return;
        list.userDefinedName = 0;
        SReplayStartInfo info;
        info.charName = "Aldric";
        StartRecording(mgr, list, info, {});
    }
    ~Recorder() {
        mgr.Close();
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
};

/// One frame through the source: the bytes arrive, the pump takes every packet.
int64_t PumpFrame(CVelConnection& conn, CReplayPacketSource& source, const std::vector<uint8_t>& frame,
                  std::vector<uint8_t>& buf) {
    conn.FeedReceived(frame.data(), static_cast<int>(frame.size()));
    source.BeginPump();
    int64_t n = 0;
    uint16_t len = 0;
    while (source.Next(buf.data(), &len))
        ++n;
    return n;
}

void BM_ReplaySource(benchmark::State& state) {
    Recorder rec(state.range(0) != 0);
    CVelConnection conn;
    CReplayPacketSource source(conn, rec.mgr);
    const std::vector<uint8_t> frame = Frame();
    std::vector<uint8_t> buf(65535);
    int64_t packets = 0;
    for (auto _ : state)
        packets += PumpFrame(conn, source, frame, buf);
    state.SetItemsProcessed(packets);
    state.SetLabel(state.range(0) ? "recording" : "not recording");
}
BENCHMARK(BM_ReplaySource)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// Recording on over recording off, frames alternating within one run (counter "on/off").
void BM_ReplayRecordingRatio(benchmark::State& state) {
    Recorder off(false);
    CVelConnection offConn;
    CReplayPacketSource offSource(offConn, off.mgr);
    Recorder on(true);
    CVelConnection onConn;
    CReplayPacketSource onSource(onConn, on.mgr);
    const std::vector<uint8_t> frame = Frame();
    std::vector<uint8_t> buf(65535);
    using Clock = std::chrono::steady_clock;
    Clock::duration offTime{}, onTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(PumpFrame(offConn, offSource, frame, buf));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(PumpFrame(onConn, onSource, frame, buf));
        auto t2 = Clock::now();
        offTime += t1 - t0;
        onTime += t2 - t1;
    }
    const double offNs = std::chrono::duration<double, std::nano>(offTime).count();
    const double onNs = std::chrono::duration<double, std::nano>(onTime).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["off_ns_per_packet"] = offNs / frames / kPackets;
    state.counters["on_ns_per_packet"] = onNs / frames / kPackets;
    state.counters["on/off"] = offNs > 0 ? onNs / offNs : 0;
}
BENCHMARK(BM_ReplayRecordingRatio)->Unit(benchmark::kMicrosecond);

} // namespace
