// mkreplay: writes the timedemo's reference recording, a replay of the demo map that mkclient
// writes: the player walks across the town of Velmor; a hundred monsters, guides and other
// characters come into sight, walk about and leave again; chat lines arrive; ten windows stand
// open. Everything arrives as the map server's packets, built from their layouts, so a packet
// whose handler has not been built yet waits in the file for it.
//
// Usage: mkreplay [--seconds N] [--actors N] <file>
//   --seconds: the length of the recording (60); --actors: how many actors come and go (100).
#include "Packets.h"
#include "common/DemoMap.h"
#include "common/ToolArgs.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "ui/windows/frame/StateRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kUsage[] = "usage: mkreplay [--seconds N] [--actors N] <file>\n"
                      "Writes the timedemo's replay of the demo map (mkclient's): the player walks\n"
                      "across the town, N actors (100) come, walk and go, chat lines arrive and ten\n"
                      "windows stand open, for N seconds (60).\n";

using nettest::Wire;

constexpr int kTownX = 96, kTownY = 96; // the demo map's start cell
constexpr uint32_t kServerTickBase = 500000;
constexpr int kWalkMsPerCell = 150;
constexpr uint32_t kFirstActorId = 110000000;

/// The windows a player keeps open: basic information, items, equipment, status, the zoomed
/// mini-map, the shortcut bar, the command list, the automatic messages and the level-up and
/// quest notices.
constexpr int kOpenWindows[] = {0, 8, 10, 11, 14, 36, 112, 116, 21, 143};
/// The interface snapshot's records: its start, one per window (by id) and its end.
constexpr uint16_t kSnapshotBegin = 20000, kSnapshotEnd = 20001, kSnapshotWindow = 20100;
constexpr int kInterfaceBlock = 19;

/// The tool's own numbers, the same on every machine.
class Dice {
  public:
    int Below(int n) {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((m_state >> 33) % static_cast<uint64_t>(n));
    }

  private:
    uint64_t m_state = 0x5eed;
};

/// Which cells of the demo map can be walked on, from its attribute file (a 14-byte head, then
/// 20 bytes a cell: four heights and the type, 0 for open ground).
class Cells {
  public:
    Cells() {
        for (const auto& [name, bytes] : maps::BuildScene(mkclient::DemoMapSpec()))
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".gat") == 0)
                m_gat = bytes;
        if (m_gat.size() >= 14) {
            m_width = static_cast<int>(Le32(6));
            m_height = static_cast<int>(Le32(10));
        }
    }
    bool Open(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return false;
        const size_t at =
            14 + (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 20 + 16;
        return at + 4 <= m_gat.size() && Le32(at) == 0;
    }

  private:
    uint32_t Le32(size_t at) const {
        return uint32_t(m_gat[at]) | uint32_t(m_gat[at + 1]) << 8 | uint32_t(m_gat[at + 2]) << 16 |
               uint32_t(m_gat[at + 3]) << 24;
    }
    std::vector<uint8_t> m_gat;
    int m_width = 0, m_height = 0;
};

struct Event {
    uint32_t time;
    int order; ///< keeps the order of events at the same time
    std::vector<uint8_t> packet;
};

/// Cell and facing in three bytes.
Wire& PackedPosition(Wire& w, int x, int y, int dir) {
    return w.U8(static_cast<uint32_t>(x) >> 2)
        .U8(((static_cast<uint32_t>(x) & 3) << 6) | (static_cast<uint32_t>(y) >> 4))
        .U8(((static_cast<uint32_t>(y) & 15) << 4) | (static_cast<uint32_t>(dir) & 15));
}

/// From one cell to another in six bytes, starting in the middle of the first cell.
Wire& PackedPath(Wire& w, int sx, int sy, int dx, int dy) {
    const auto ux = static_cast<uint32_t>(sx), uy = static_cast<uint32_t>(sy);
    const auto vx = static_cast<uint32_t>(dx), vy = static_cast<uint32_t>(dy);
    return w.U8(ux >> 2)
        .U8(((ux & 3) << 6) | (uy >> 4))
        .U8(((uy & 15) << 4) | (vx >> 6))
        .U8(((vx & 63) << 2) | (vy >> 8))
        .U8(vy & 0xff)
        .U8(0x88);
}

enum class Kind { Monster, Guide, Character };

/// 0x09ff: an actor standing in sight (fixed part of 80 bytes, then its name).
std::vector<uint8_t> StandEntry(uint32_t id, Kind kind, int job, int x, int y, int dir,
                                const std::string& name) {
    const bool pc = kind == Kind::Character;
    Wire w;
    w.U16(0x09ff).U16(0);
    w.U8(kind == Kind::Monster ? 5 : kind == Kind::Guide ? 6 : 0); // object type
    w.U32(id).U32(pc ? id + 1 : 0);                                // game id, character id
    w.U16(kWalkMsPerCell).U16(0).U16(0).U32(0);                    // speed, body, health, option
    w.U16(static_cast<uint32_t>(job)).U16(pc ? 1 + id % 4 : 0);    // job, head style
    w.U32(0).U16(0).U16(0).U16(0).U16(0);                          // look values
    w.U16(pc ? id % 3 : 0);                                        // body palette
    w.U16(0).U16(0);                                               // head direction, robe
    w.U32(0).U16(0).U16(0).U32(0);                                 // guild, emblem, honour, virtue
    w.U8(0).U8(pc ? id % 2 : 0);                                   // PK flag, sex
    PackedPosition(w, x, y, dir);
    w.U8(5).U8(5).U8(0);                            // sizes, standing
    w.U16(pc ? 50 + id % 40 : 10).U16(0);           // level, font
    w.U32(0xffffffff).U32(0xffffffff).U8(0).U16(0); // no HP record, boss flag, body
    w.Text(name, name.size());
    return w.WithLength();
}

/// 0x0086: an actor starts to walk.
std::vector<uint8_t> ActorMove(uint32_t id, int sx, int sy, int dx, int dy, uint32_t tick) {
    Wire w;
    w.U16(0x0086).U32(id);
    PackedPath(w, sx, sy, dx, dy);
    return w.U32(tick).bytes;
}

/// 0x0087: the player starts to walk.
std::vector<uint8_t> PlayerMove(int sx, int sy, int dx, int dy, uint32_t tick) {
    Wire w;
    w.U16(0x0087).U32(tick);
    return PackedPath(w, sx, sy, dx, dy).bytes;
}

/// 0x0080: an actor leaves sight (reason 0).
std::vector<uint8_t> Vanish(uint32_t id) { return Wire().U16(0x0080).U32(id).U8(0).bytes; }

/// 0x008d: a line an actor says; 0x008e: the player's own line echoed.
std::vector<uint8_t> ActorChat(uint32_t id, const std::string& text) {
    return Wire().U16(0x008d).U16(0).U32(id).Text(text, text.size() + 1).WithLength();
}
std::vector<uint8_t> OwnChat(const std::string& text) {
    return Wire().U16(0x008e).U16(0).Text(text, text.size() + 1).WithLength();
}
/// 0x007f: the server's clock.
std::vector<uint8_t> ServerTick(uint32_t tick) { return Wire().U16(0x007f).U32(tick).bytes; }

int WalkMs(int sx, int sy, int dx, int dy) {
    const int cells = std::max(std::abs(dx - sx), std::abs(dy - sy));
    return cells * kWalkMsPerCell * 14 / 10; // diagonal steps take longer
}

/// Every packet of the recording, by time; empty when the map's cells do not allow the walk.
std::vector<Event> Script(int seconds, int actors) {
    const Cells cells;
    const uint32_t end = static_cast<uint32_t>(seconds) * 1000;
    std::vector<Event> events;
    int order = 0;
    auto at = [&](uint32_t t, std::vector<uint8_t> packet) {
        if (t < end)
            events.push_back({t, order++, std::move(packet)});
    };
    at(0, ServerTick(kServerTickBase));

    // The player's walk: round the town square and out to its east side, on open ground.
    const int route[][2] = {{96, 96}, {104, 96}, {104, 108}, {86, 110}, {84, 92}, {100, 86}, {112, 94}};
    for (const auto& cell : route)
        if (!cells.Open(cell[0], cell[1]))
            return {};
    uint32_t t = 500;
    for (size_t i = 1; i < std::size(route) && t < end; ++i) {
        const int sx = route[i - 1][0], sy = route[i - 1][1], dx = route[i][0], dy = route[i][1];
        at(t, PlayerMove(sx, sy, dx, dy, kServerTickBase + t));
        t += static_cast<uint32_t>(WalkMs(sx, sy, dx, dy)) + 1200;
    }

    // The actors: each comes into sight in the first quarter, walks about the town and leaves in
    // the last quarter.
    Dice dice;
    const char* const pcNames[] = {"Mira", "Tova", "Brann", "Bryn", "Aldric", "Edda", "Corwin", "Ilse"};
    const std::vector<std::string> lines = {"Anyone heading to Eastreach?",
                                            "Selling Healing Draught, cheap",
                                            "Party for the fields, two more",
                                            "Good morning, Velmor!",
                                            "Where is the inn?",
                                            "Thanks for the help"};
    for (int i = 0; i < actors; ++i) {
        const uint32_t id = kFirstActorId + static_cast<uint32_t>(i);
        const Kind kind = i % 10 < 5 ? Kind::Monster : i % 10 < 7 ? Kind::Guide : Kind::Character;
        const int job = kind == Kind::Monster ? (i % 2 ? 1031 : 1002) : kind == Kind::Guide ? 46 : 0;
        const std::string name = kind == Kind::Character
                                     ? std::string(pcNames[i % 8]) + " " + std::to_string(i)
                                 : kind == Kind::Guide ? "Velmor Guide " + std::to_string(i)
                                                       : "Slime";
        int x = 0, y = 0;
        do {
            x = kTownX - 14 + dice.Below(29);
            y = kTownY - 14 + dice.Below(29);
        } while (!cells.Open(x, y));
        const uint32_t enter = 300 + end / 4 * static_cast<uint32_t>(i) / static_cast<uint32_t>(actors);
        const uint32_t leave =
            end * 3 / 4 + end / 5 * static_cast<uint32_t>(i) / static_cast<uint32_t>(actors);
        at(enter, StandEntry(id, kind, job, x, y, dice.Below(8), name));
        for (uint32_t w = enter + 800 + static_cast<uint32_t>(dice.Below(1500)); w < leave;) {
            const int nx = std::clamp(x - 5 + dice.Below(11), kTownX - 16, kTownX + 16);
            const int ny = std::clamp(y - 5 + dice.Below(11), kTownY - 16, kTownY + 16);
            if (!cells.Open(nx, ny)) {
                w += 500;
                continue;
            }
            at(w, ActorMove(id, x, y, nx, ny, kServerTickBase + w));
            w += static_cast<uint32_t>(WalkMs(x, y, nx, ny) + 600 + dice.Below(2500));
            x = nx;
            y = ny;
        }
        at(leave, Vanish(id));
        if (kind == Kind::Character)
            for (uint32_t c = enter + 2000 + static_cast<uint32_t>(dice.Below(3000)); c < leave;
                 c += 6000 + static_cast<uint32_t>(dice.Below(6000)))
                at(c,
                   ActorChat(id, name + " : " + lines[static_cast<size_t>(dice.Below(int(lines.size())))]));
    }
    for (uint32_t c = 4000; c < end; c += 9000)
        at(c, OwnChat("Aldric : on my way round the square"));
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.time != b.time ? a.time < b.time : a.order < b.order;
    });
    return events;
}

std::vector<uint8_t> InterfaceBlock() {
    std::vector<uint8_t> block;
    AppendStateRecord(block, MakeStateRecord(kSnapshotBegin, nullptr, 0));
    for (int id : kOpenWindows)
        AppendStateRecord(block, MakeStateRecord(static_cast<uint16_t>(kSnapshotWindow + id), nullptr, 0));
    AppendStateRecord(block, MakeStateRecord(kSnapshotEnd, nullptr, 0));
    return block;
}

bool ParseCount(const char* text, int low, int high, int& out) {
    char* rest = nullptr;
    const long v = std::strtol(text, &rest, 10);
    if (!rest || *rest != 0 || rest == text || v < low || v > high)
        return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (auto code = tool::CheckArgs("mkreplay", kUsage, argc, argv, {{"--seconds", 1}, {"--actors", 1}}))
        return *code;
    int seconds = 60, actors = 100;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const bool isSeconds = std::strcmp(argv[i], "--seconds") == 0;
        if (isSeconds || std::strcmp(argv[i], "--actors") == 0) {
            if (i + 1 >= argc || !ParseCount(argv[i + 1], isSeconds ? 1 : 0, isSeconds ? 3600 : 5000,
                                             isSeconds ? seconds : actors)) {
                std::fprintf(stderr, "mkreplay: %s takes a count\n%s", argv[i], kUsage);
                return 2;
            }
            ++i;
        } else if (file.empty()) {
            file = argv[i];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (file.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    const std::vector<Event> events = Script(seconds, actors);
    if (events.empty()) {
        std::fputs("mkreplay: the demo map's cells do not allow the player's walk\n", stderr);
        return 1;
    }
    // The recorder stamps each packet with the clock: the tool moves it to each packet's time.
    plat::SetManualClock(true, 0);
    CReplayMgr mgr;
    mgr.ResetHeader();
    const uint32_t date = 2026u | 6u << 16 | 21u << 24;
    const uint32_t time = 10u << 8 | 30u << 16;
    mgr.SetRecordInfo(date, time, "Aldric", "demo", 0, kTownX, kTownY, 0, 0, 0, 1);
    if (!mgr.Open(plat::codepage::FromUtf8(file).c_str(), replay::kOpenRecord)) {
        std::fprintf(stderr, "mkreplay: cannot write %s\n", file.c_str());
        return 1;
    }
    bool ok = mgr.WriteStateBlockVector(kInterfaceBlock, InterfaceBlock(), replay::kBlockAppend);
    ok = ok && mgr.UpdateFileHeader(replay::kUpdateStart) == 1;
    mgr.MarkRecordsStart();
    mgr.StartClock();
    for (const Event& e : events) {
        plat::SetTime(e.time);
        ok = ok && mgr.WriteRecordVector(e.packet, replay::kStampNow, 0);
    }
    plat::SetTime(static_cast<uint32_t>(seconds) * 1000);
    mgr.SetPlayLength();
    mgr.Close();
    if (!ok) {
        std::fprintf(stderr, "mkreplay: cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("mkreplay: %s: %d s, %zu packets, %d actors, %zu windows\n", file.c_str(), seconds,
                events.size(), actors, std::size(kOpenWindows));
    return 0;
}
