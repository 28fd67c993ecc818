// Feeds arbitrary bytes to the readers of the start-up files the user's folder holds: the chat-ban
// log, the map-type matrix, the map-position groups and the camera records. The input's first byte
// chooses the reader; the rest is the file.
#include "state/GameState.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        std::vector<ProhibitionLogEntry> out;
        CGameStateChat::ParseProhibitionLog(bytes, out);
        for (const ProhibitionLogEntry& e : out)
            if (e.targetName.size() > 31 || e.ownName.size() > 31)
                __builtin_trap();
        break;
    }
    case 1: {
        std::vector<std::array<int, 3>> out;
        CGameStateMap::ParseMapInfoTable(bytes, out);
        for (const auto& v : out)
            if (v[0] < 0 || v[0] >= 30 || v[1] < 0 || v[1] >= 27)
                __builtin_trap();
        break;
    }
    case 2: {
        static CGameState* state = new CGameState();
        state->ParseMapPosTable(bytes);
        if (state->m_mapPosGroups.size() > bytes.size())
            __builtin_trap();
        break;
    }
    default: {
        std::vector<CGameStateMap::MapValues> out;
        CGameStateMap::ParseRecordTable(bytes, 10, out);
        for (const auto& v : out)
            if (v.values.size() != 9)
                __builtin_trap();
        break;
    }
    }
    return 0;
}
