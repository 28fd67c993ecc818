// Any text as an effect row's calls: the parse ends, and gives either calls or a fault, never both.
#include "effect/EffectDispatch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16))
        return 0;
    std::string fault;
    const auto calls = ParseEffectCalls(std::string_view(reinterpret_cast<const char*>(data), size), &fault);
    if (!fault.empty() && !calls.empty())
        std::abort();
    return 0;
}
