// User route files: any bytes split into pieces and words, and every word list judged by the
// navigation manager against a small table of maps.
#include "navi/NavigationMgr.h"
#include "ui/windows/navi/NaviRouteFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool tables = [] {
        g_navigationMgr.AddMap(new CNavi_Map(0, "velmor", "Velmor Town", 200, 160, CNavi_Map::kOrdinaryMap));
        return true;
    }();
    (void)tables;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    g_navigationMgr.ClearResults();
    for (const auto& words : NaviRouteFile::Split(bytes)) {
        for (const auto& word : words)
            if (word.empty() || word.size() > NaviRouteFile::kPieceBytes)
                __builtin_trap();
        g_navigationMgr.AddRouteFileLine(words);
    }
    g_navigationMgr.GroupResultsSingly();
    return 0;
}
