// The mini map's two inputs from outside: a memo file (any bytes) and the marks' messages with
// values from the server. The first byte chooses: 0 reads the rest as the map's memo file; else the
// rest is a run of messages, each a message number (458 to 463 by a byte) and four 32-bit values.
// Nothing may crash; at most 20 notes are placed, each inside the window, and no mark list grows
// past 1,000.
#include "platform/fs/Fs.h"
#include "state/GameState.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/shop/UIMiniMapWnd.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

void Require(bool ok) {
    if (!ok)
        std::abort();
}

int32_t Value(const uint8_t*& p, const uint8_t* end) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && p < end; ++i, ++p)
        v |= static_cast<uint32_t>(*p) << (8 * i);
    return static_cast<int32_t>(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "velmeria-fuzz-minimap";
        std::filesystem::create_directories(dir / "memo");
        plat::fs::SetCurrentFolder(dir.string());
        g_gameState.m_curMapName = "fuzzmap";
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;
    UIMiniMapWnd mini;
    mini.Create(516, 559);
    const uint8_t* p = data + 1;
    const uint8_t* end = data + size;
    if (data[0] == 0) {
        plat::fs::WriteFileAtomic("memo/$$fuzzmap.txt", p, static_cast<size_t>(end - p));
        const int placed = mini.LoadMemos();
        Require(placed >= 0 && placed <= UIMiniMapWnd::kMemoCount);
        for (UIBitmapButton* b : mini.m_memoButtons)
            if (b->m_x != -100)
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
