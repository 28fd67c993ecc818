#pragma once
/// The display: output, front and back surfaces, depth buffer, the 3D device and the screen's
/// pixel format; opens them, presents frames and builds the renderer.
#include "platform/gfx/Gfx.h"

#include <cstdint>
#include <memory>

class CRenderer;
class CSurface;
class CDCBitmap;

enum : uint32_t {
    D3DDEV_OK = 0,
    D3DDEV_INIT_FAILED = 0x82000000,
    D3DDEV_NO_DIRECTDRAW = 0x82000001,
    D3DDEV_COOPLEVEL = 0x82000002,
    D3DDEV_NO_DIRECT3D = 0x82000003,
    D3DDEV_NO_DEVICE = 0x82000004,
    D3DDEV_NO_ZBUFFER = 0x82000005,
    D3DDEV_VIEWPORT = 0x82000006,
    D3DDEV_NO_PRIMARY = 0x82000007,
    D3DDEV_NO_CLIPPER = 0x82000008,
    D3DDEV_DISPLAYMODE = 0x82000009,
    D3DDEV_NO_BACKBUFFER = 0x8200000A,
    D3DDEV_STILL_REFERENCED = 0x8200000B,
    D3DDEV_NOT_INITIALIZED = 0x8200000E,
    D3DDEV_INVALID_ARGS = 0x80070057,
    D3DDEV_OUT_OF_MEMORY = 0x8007000E,
};

enum : unsigned {
    D3DDEVFLAG_FULLSCREEN = 0x1,
    D3DDEVFLAG_BACKBUFFER = 0x2,
    D3DDEVFLAG_STENCIL = 0x8,
    D3DDEVFLAG_KEEPFPU = 0x10,
};

class C3dDevice {
  public:
    C3dDevice();
    ~C3dDevice();

    uint32_t Init(plat::gfx::Output* window, const plat::gfx::Guid* driverGuid,
                  const plat::gfx::Guid* deviceGuid, const plat::gfx::DisplayMode* mode, unsigned flags);
    /// The same on the client's main window.
    uint32_t Init(plat::Window* window, const plat::gfx::Guid* driverGuid, const plat::gfx::Guid* deviceGuid,
                  const plat::gfx::DisplayMode* mode, unsigned flags);
    CRenderer* CreateRenderer();
    void DestroyRenderer(CRenderer* renderer);
    uint32_t Release();
    void Clear(uint32_t colour);
    void ClearZBuffer();
    uint32_t ShowFrame(bool waitForVerticalBlank);
    uint32_t RestoreAllSurfaces();
    void FlipToGDISurface();
    void SaveFrame();
    void RestoreFrame();
    CSurface* CreateWallpaper(int width, int height);
    /// A drawing surface of that size cleared to the colour key.
    std::unique_ptr<CDCBitmap> CreateDCBitmap(int width, int height);
    void AdjustTextureSize(int* width, int* height) const;
    void UpdateMipmapFlags();

    /// Render-target surfaces for windows drawn into textures: the device draws into the given
    /// surface (its own depth buffer when depth is on, none otherwise) until it is set back.
    bool SetRenderTarget(plat::gfx::Surface* target, bool depth);
    plat::gfx::Surface* GetRenderTarget() const;

    plat::gfx::Device* GetD3DDevice() const { return m_device.get(); }
    plat::gfx::Surface* GetBackSurface() const { return m_renderTarget; }
    plat::gfx::Surface* GetFrontSurface() const { return m_frontSurface.get(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsFullScreen() const { return m_isFullScreen != 0; }

    /// 8-bit channel into a screen pixel, and back.
    uint32_t PackChannels(int r, int g, int b) const;
    void UnpackChannels(uint32_t pixel, int& r, int& g, int& b) const;

    plat::gfx::Output* m_hwnd = nullptr;
    int m_width = 0, m_height = 0;
    plat::gfx::Rect m_rcScreen;
    plat::gfx::Rect m_rcViewport;
    int m_isFullScreen = 0;
    int m_desktopBitCount = 0;
    int m_dwRShiftL = 0, m_dwRShiftR = 8, m_dwGShiftL = 0, m_dwGShiftR = 8, m_dwBShiftL = 0, m_dwBShiftR = 8,
        m_dwAShiftL = 0, m_dwAShiftR = 8;
    int m_bitCount = 0;
    uint32_t m_dwRBitMask = 0, m_dwGBitMask = 0, m_dwBBitMask = 0, m_dwABitMask = 0;
    int m_dwMinTextureWidth = 1, m_dwMinTextureHeight = 1, m_dwMaxTextureWidth = 0, m_dwMaxTextureHeight = 0,
        m_dwMaxTextureAspectRatio = 0;
    uint8_t m_bSupportBltStretch = 0;
    uint8_t m_bIsSupportLargeTexture = 0;
    uint32_t m_dwColorKey = 0x0421;
    plat::gfx::DeviceDesc m_ddDeviceDesc;
    plat::gfx::PixelFormat m_zFormat;

  private:
    std::unique_ptr<plat::gfx::Output> m_windowOutput;
    std::unique_ptr<plat::gfx::Surface> m_frontSurface;
    std::unique_ptr<plat::gfx::Surface> m_backSurface;
    plat::gfx::Surface* m_renderTarget = nullptr;
    std::unique_ptr<plat::gfx::Surface> m_zBuffer;
    std::unique_ptr<plat::gfx::Surface> m_savedFrame;
    std::unique_ptr<plat::gfx::Device> m_device;
    bool m_haveDisplay = false;
    bool m_texelCalibration = true;
    /// The pictures (contents ids) of the back and front surfaces when the window was last given
    /// a frame, and its rectangle; 0 when none was.
    struct ShownFrame {
        uint64_t back = 0, front = 0;
        plat::gfx::Rect rect;
    } m_shownFrame;

    plat::gfx::Surface* m_altTarget = nullptr;
    std::unique_ptr<plat::gfx::Surface> m_altDepth;

    void CalibrateTexel(CRenderer* renderer);

  public:
    /// Tests that do not look at the texel offsets skip the calibration (it draws 65536 trials).
    void SetTexelCalibration(bool on) { m_texelCalibration = on; }
};

/// Palette entries (red, green, blue, unused) into 16-bit 1-5-5-5 values; magenta-like entries
/// become the colour key.
void ConvertPalette1555(uint32_t* out, const uint8_t* palette, int count);

extern C3dDevice g_3dDevice;
/// Sub-texel offsets at which a texture drawn pixel for pixel reproduces its texels.
extern float g_texelOffsetU;
extern float g_texelOffsetV;
/// The device can combine two textures (light maps in one pass).
extern int g_isMultiTexture;
/// Mip-map flag of texture creation (0 when trilinear filtering is off or unsupported): a texture
/// made while it is set carries its chain of smaller levels.
extern uint32_t g_mipmapDescFlags;
/// The registry's trilinear-filter setting.
extern uint32_t g_trilinearFilter;
