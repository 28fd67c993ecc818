// Feeds arbitrary bytes to the name replies of the map server: the first byte picks the reply,
// the rest is the packet as framed. Every reply reads within its bytes, and a name never holds
// more than its field.
#include "mode/game/names/NameCaches.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    CNameCaches names;
    const uint8_t* packet = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 3) {
    case 0:
        names.OnActorName(packet, length);
        break;
    case 1:
        names.OnActorNameFull(packet, length);
        break;
    default:
        names.OnCharName(packet, length);
        break;
    }
    for (const auto& [id, name] : names.m_actorNames)
        if (name.size() > 24)
            std::abort();
    for (const auto& [id, name] : names.m_charNames)
        if (name.size() > 24)
            std::abort();
    return 0;
}
