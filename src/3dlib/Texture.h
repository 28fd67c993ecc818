#pragma once
/// Off-screen surfaces and textures, and the texture manager that hands textures out by image
/// file name and throws away the ones nobody used for 15 seconds.
#include "platform/gfx/Gfx.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CBitmapRes;

/// An off-screen surface with one small drawing interface.
class CSurface {
  public:
    CSurface() = default;
    /// A system-memory surface in the screen's format, sizes rounded up to multiples of 4, keyed
    /// by magenta.
    CSurface(int width, int height);
    virtual ~CSurface();
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    /// pixels: 0xAARRGGBB rows; pitch in pixels, 0 = width.
    virtual bool Update(int x, int y, int width, int height, const uint32_t* pixels, bool blackIsTransparent,
                        int pitch);
    /// A GDI colour (red in the low byte); rect none = the whole surface.
    virtual void ClearSurface(const plat::gfx::Rect* rect, uint32_t colour);
    virtual void DrawSurface(int x, int y, int width, int height, uint32_t colour);
    virtual void DrawSurfaceStretch(int x, int y, int width, int height);

    plat::gfx::Surface* GetDDSurface() const { return m_ddSurface.get(); }

    int m_w = 0;
    int m_h = 0;

  protected:
    std::unique_ptr<plat::gfx::Surface> m_ddSurface;
};

/// A screen-sized background for when a texture of that size is impossible.
class CSurfaceWallpaper : public CSurface {
  public:
    CSurfaceWallpaper(int width, int height) : CSurface(width, height) {}
    bool Update(int x, int y, int width, int height, const uint32_t* pixels, bool blackIsTransparent,
                int pitch) override;
};

/// Texture format codes.
enum TexFormat {
    TF_A1R5G5B5 = 0,
    TF_A4R4G4B4 = 1,
    TF_R5G6B5 = 2,
    TF_NONE = 3,
    TF_A8R8G8B8 = 4,
    TF_BUMPDUDV = 5
};

class CTexture : public CSurface {
  public:
    /// An empty texture (no surface).
    CTexture() = default;
    CTexture(int width, int height, int format);
    CTexture(int width, int height, int format, std::unique_ptr<plat::gfx::Surface> surface);
    ~CTexture() override;

    bool Create(int width, int height, int format);
    bool Update(int x, int y, int width, int height, const uint32_t* pixels, bool blackIsTransparent,
                int pitch) override;
    void ClearSurface(const plat::gfx::Rect* rect, uint32_t colour) override;
    void DrawSurface(int x, int y, int width, int height, uint32_t colour) override;
    void DrawSurfaceStretch(int x, int y, int width, int height) override;

    void Lock();
    void Unlock();
    bool BltFrom(const plat::gfx::Surface& surface, const plat::gfx::Rect& rect);
    bool CopyRect(const CTexture& source, int x, int y, int width, int height, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight);
    /// Refreshes the attached mip levels from the top level.
    void UpdateMipmap(const plat::gfx::Rect& rect);

    int m_pf = TF_A1R5G5B5;
    int m_blackIsTransparent = 0;
    int m_updateWidth = 0;
    int m_updateHeight = 0;
    std::string m_texName;
    std::atomic<int> m_lockCnt{0};
    std::atomic<uint32_t> m_timeStamp{0};
    uint8_t m_exactSize = 0;
    /// Stands in for an image that could not be loaded (tiny and transparent).
    uint8_t m_missingImage = 0;

  private:
    void BuildBumpMap();
    /// The size an upload covers: the image's, halved until it fits the texture.
    void SetUpdateSize(int width, int height);
};

/// Textures by image file name.
class CTexMgr {
  public:
    CTexMgr();
    ~CTexMgr();

    /// Never none: a missing image gives a tiny transparent texture kept under its name.
    CTexture* GetTexture(const char* name, bool blackIsTransparent, bool exactSize = false);
    CTexture* CreateTexture(int width, int height, int format,
                            std::unique_ptr<plat::gfx::Surface> surface = nullptr);
    CTexture* CreateScaledTexture(int width, int height, const uint32_t* pixels, int format,
                                  bool blackIsTransparent, bool exactSize);
    void DestroyTexture(CTexture* tex);
    void UnloadUnused();
    void ReloadAll();
    void DestroyAll();
    CTexture* GetDefaultTexture() { return &m_defaultTexture; }
    size_t Count() const;

    /// How images are found: through the resource manager unless a source is set here (tests).
    /// The source hands out an image and takes it back when the texture is made.
    struct ImageSource {
        std::function<CBitmapRes*(const char* name)> get;
        std::function<void(CBitmapRes*)> release;
    };
    void SetImageSource(ImageSource source);

  private:
    CBitmapRes* GetImage(const char* name);
    void ReleaseImage(CBitmapRes* image);

    // The model loader thread asks for textures while the main thread runs; the lock guards the
    // name map only and is never held while an image loads (the loader holds the resource
    // manager's lock, which an image load takes).
    mutable std::recursive_mutex m_lock;
    std::map<std::string, CTexture*> m_texTable;
    CTexture m_defaultTexture;
    ImageSource m_source;
};

/// Texture detail divisor: 1, 2 or 4.
extern int g_textureDetail;
/// Idle time after which unlocked textures and resources are unloaded.
inline constexpr uint32_t kUnloadExpireTime = 15000;

extern CTexMgr g_texMgr;
