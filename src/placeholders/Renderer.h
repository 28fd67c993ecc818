#pragma once
/// Stand-in for the renderer until the rendering layer lands: a frame is the background colour
/// presented through the device.
#include "placeholders/3dDevice.h"

#include <algorithm>
#include <string>
#include <vector>

namespace stand_in {
class CRenderer {
  public:
    int GetWidth() const { return g_3dDevice.m_width; }
    int GetHeight() const { return g_3dDevice.m_height; }
    /// The back buffer becomes the background colour.
    void ClearToBackground() {
        std::fill(g_3dDevice.m_backBuffer.begin(), g_3dDevice.m_backBuffer.end(), m_backgroundColor);
    }
    /// The stand-in draws at once, so the scene has nothing left to draw.
    bool DrawScene() { return true; }
    void Flip(int /*wait*/) {
        ++m_flips;
        g_3dDevice.ShowFrame();
    }
    void ClearSprTextures() {}
    /// Text straight onto the back buffer (the stand-in only records it).
    void TextOutOnBackBuffer(int x, int y, const std::string& text, uint32_t colour) {
        m_texts.push_back({x, y, text, colour});
    }
    /// Writes the back buffer as a JPEG file with a logo (the stand-in only records the name).
    bool SaveScreenJpg(const std::string& fileName, const char* /*logo*/) {
        m_savedScreens.push_back(fileName);
        return true;
    }
    struct Text {
        int x, y;
        std::string text;
        uint32_t colour;
    };
    std::vector<Text> m_texts;
    std::vector<std::string> m_savedScreens;
    uint32_t m_backgroundColor = 0xFF000000u;
    int m_flips = 0;
};
inline CRenderer* g_renderer = nullptr;

inline CRenderer* C3dDevice::CreateRenderer() {
    if (!g_renderer)
        g_renderer = new CRenderer;
    return g_renderer;
}
inline void C3dDevice::DestroyObjects() {
    delete g_renderer;
    g_renderer = nullptr;
    m_backBuffer.clear();
    m_savedFrame.clear();
    m_window = nullptr;
}

} // namespace stand_in
using stand_in::CRenderer;
using stand_in::g_renderer;
