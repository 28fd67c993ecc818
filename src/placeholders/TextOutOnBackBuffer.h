#pragma once
/// Stand-in for GDI text on the back buffer until text output lands: the calls are only recorded.
#include <cstdint>
#include <string>
#include <vector>

namespace stand_in {
struct BackBufferText {
    int x, y;
    std::string text;
    uint32_t colour;
};
inline std::vector<BackBufferText>& BackBufferTexts() {
    static std::vector<BackBufferText> texts;
    return texts;
}
inline void TextOutOnBackBuffer(int x, int y, const std::string& text, uint32_t colour) {
    BackBufferTexts().push_back({x, y, text, colour});
}
} // namespace stand_in
using stand_in::TextOutOnBackBuffer;
