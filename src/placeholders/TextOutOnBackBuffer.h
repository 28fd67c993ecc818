#pragma once
/// Stand-in for GDI text on the back buffer until text output lands: nothing is drawn; a test may
/// hook the calls.
#include <cstdint>
#include <functional>
#include <string>

namespace stand_in {
struct BackBufferText {
    int x, y;
    std::string text;
    uint32_t colour;
};
/// Set by tests; empty in the client.
inline std::function<void(const BackBufferText&)>& BackBufferTextHook() {
    static std::function<void(const BackBufferText&)> hook;
    return hook;
}
inline void TextOutOnBackBuffer(int x, int y, const std::string& text, uint32_t colour) {
    if (auto& hook = BackBufferTextHook())
        hook({x, y, text, colour});
}
} // namespace stand_in
using stand_in::TextOutOnBackBuffer;
