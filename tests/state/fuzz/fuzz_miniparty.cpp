// Feeds arbitrary bytes to the mini-party file reader as the saved file of a character whose name
// the input's first byte chooses; every place read back must belong to a line of that name.
#include "state/GameStateParty.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kNames[] = {"", "Name", "a", "Velmor Guard Captain Ara"};
    const std::string me = size ? kNames[data[0] % 4] : "";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<MINI_PARTY_SLOT> out;
    CGameStateParty::ParseMiniPartyInfo(bytes, me, out);
    size_t lines = 0;
    for (char c : bytes)
        lines += c == '}';
    if (out.size() > lines)
        __builtin_trap();
    for (const MINI_PARTY_SLOT& s : out)
        if (s.m_bValid != 1)
            __builtin_trap();
    return 0;
}
