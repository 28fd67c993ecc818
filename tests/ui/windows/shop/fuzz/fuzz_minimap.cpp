// The mini map's two inputs from outside: a memo file (any bytes) and the marks' messages with
// values from the server. The first byte chooses: 0 reads the rest as the map's memo file; else the
// rest is a run of messages, each a message number (458 to 463 by a byte) and four 32-bit values.
// Nothing may crash; at most 20 notes are placed, each inside the window, and no mark list grows
// past 1,000.
#include "FuzzRequire.h"
#include "platform/fs/Fs.h"
#include "state/GameStateMap.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/shop/UIMiniMapWnd.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {


int32_t Value(const uint8_t*& p, const uint8_t* end) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && p < end; ++i, ++p)
        v |= static_cast<uint32_t>(*p) << (8 * i);
    return static_cast<int32_t>(v);
}

constexpr int kParked = -100;

/// The window is made once: making it looks up some thirty pictures in the client folder, which
/// took most of each input. What an input can change in it (mark lists, quest marks, the boss and
/// player marks, the notes) is put back before the next.
UIMiniMapWnd& MiniMap() {
    static UIMiniMapWnd* mini = [] {
        // Saving the notes syncs the file: in memory that costs nothing, on a disk most of a run.
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path dir =
            (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
            "velmeria-fuzz-minimap";
        std::filesystem::create_directories(dir / "memo");
        plat::fs::SetCurrentFolder(dir.string());
        g_mapState.m_curMapName = "fuzzmap";
        auto* w = new UIMiniMapWnd;
        w->Create(516, 559);
        return w;
    }();
    return *mini;
}

void Reset(UIMiniMapWnd& mini) {
    mini.SendMsg(nullptr, kMsgClearQuestMarks, 0, 0, 0, 0);
    for (auto& marks : mini.m_markPositions)
        marks.clear();
    mini.m_bossMark->Move(kParked, kParked);
    mini.m_playerMark->Move(kParked, kParked);
    for (UIBitmapButton* b : mini.m_memoButtons) {
        b->Move(kParked, kParked);
        b->SetToolTip("");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    UIMiniMapWnd& mini = MiniMap();
    Reset(mini);
    const uint8_t* p = data + 1;
    const uint8_t* end = data + size;
    if (data[0] == 0) {
        plat::fs::WriteFileAtomic("memo/$$fuzzmap.txt", p, static_cast<size_t>(end - p));
        const int placed = mini.LoadMemos();
        Require(placed >= 0 && placed <= UIMiniMapWnd::kMemoCount);
        for (UIBitmapButton* b : mini.m_memoButtons)
            if (b->m_x != kParked)
                Require(b->m_x > 0 && b->m_x <= mini.m_w && b->m_y > 0 && b->m_y <= mini.m_h);
        mini.SaveMemos();
        return 0;
    }
    while (p < end) {
        const int msg = 458 + *p++ % 6;
        const int32_t a = Value(p, end), b = Value(p, end), c = Value(p, end), d = Value(p, end);
        mini.SendMsg(nullptr, msg, a, b, c, d);
    }
    for (const auto& marks : mini.m_markPositions)
        Require(marks.size() <= 1000);
    mini.OnDraw();
    return 0;
}
