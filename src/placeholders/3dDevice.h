#pragma once
/// Stand-in for the 3D device until the rendering layer lands: a black back buffer of the window's
/// client size, shown in the main window on every presentation.
#include "platform/Window.h"

#include <cstdint>
#include <vector>

namespace stand_in {
class CRenderer;

/// Screen width, height, colour depth and refresh rate asked of the device.
struct DisplayModeDesc {
    int width = 0, height = 0, bitsPerPixel = 0, refreshRate = 0;
};

class C3dDevice {
  public:
    /// flags bit 0: full screen.
    bool Init(plat::Window* window, const uint8_t* /*driverGuid*/, const uint8_t* /*deviceGuid*/,
              const DisplayModeDesc& mode, unsigned flags) {
        if (s_initFails || !window)
            return false;
        m_window = window;
        m_isFullScreen = (flags & 1) != 0;
        if (m_isFullScreen) {
            m_width = mode.width;
            m_height = mode.height;
        } else {
            window->GetClientSize(m_width, m_height);
        }
        m_backBuffer.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0xFF000000u);
        return true;
    }
    CRenderer* CreateRenderer();
    /// Deletes the renderer, then the device's own objects.
    void DestroyObjects();
    void ShowFrame() {
        if (m_window && !m_backBuffer.empty())
            m_window->Present(m_backBuffer.data(), m_width, m_height, m_width);
    }
    void FlipToGDISurface() {}
    void SaveFrame() { m_savedFrame = m_backBuffer; }
    void RestoreFrame() {
        if (m_savedFrame.size() == m_backBuffer.size())
            m_backBuffer = m_savedFrame;
    }
    bool IsFullScreen() const { return m_isFullScreen; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    plat::Window* m_window = nullptr;
    bool m_isFullScreen = false;
    int m_width = 0, m_height = 0;
    std::vector<uint32_t> m_backBuffer, m_savedFrame;
    inline static bool s_initFails = false;
};
inline C3dDevice g_3dDevice;
} // namespace stand_in
using stand_in::C3dDevice;
using stand_in::DisplayModeDesc;
using stand_in::g_3dDevice;
