/*
 * Gives drawing code one interface, CDC, over two kinds of surface, so a caller need not know
 * where the pixels live. The two kinds do not answer alike: CDCSurface has empty bodies for
 * motions, tinted textures and brightness, so those calls draw nothing there, while CDCBitmap
 * declares its own versions. GDI work goes through GetDC, then the drawing, then ReleaseDC.
 * CDCBitmap adds a dirty flag and texture tiles to its memory pixels, and CDCSurface keeps an
 * owned surface apart from a borrowed one.
 */
#pragma once
/// Software drawing surfaces: a rectangle of pixels drawn with the client's own pixel code and
/// with GDI, then shown as texture tiles or copied into a texture. CDCBitmap keeps 32-bit pixels
/// in memory and does everything; CDCSurface wraps a device surface (text on the back buffer).
/// Every operation is clipped to the surface it draws into.
#include "platform/text/Gdi.h"

#include <cstdint>
#include <memory>
#include <vector>

// Pointers and references need no full types here. CDCSurface also holds a CSurface in a
// unique_ptr, whose deletion does need the full class, so ~CDCSurface has to stay out of line in a
// source file that includes it.
class CTexture;
class CSurface;
class CSprRes;
class CMotion;
namespace plat::gfx {
struct Rect;
class Surface;
} // namespace plat::gfx

/// The colour key of drawing surfaces: opaque magenta.
inline constexpr uint32_t kDCColorKey = 0xFFFF00FF;

class CDC {
  public:
    virtual ~CDC() = default;
    virtual void Resize(int width, int height) = 0;
    // The handle comes back through out and the result tells whether the call succeeded. Pair a
    // successful call with ReleaseDC even though the bitmap's version does nothing, since code
    // written against CDC cannot tell which kind it holds.
    virtual bool GetDC(plat::gdi::Dc** out) = 0;
    virtual void ReleaseDC(plat::gdi::Dc* dc) = 0;
    virtual void PutPixels(int x, int y, int w, int h, const uint32_t* pixels, uint8_t useKey) = 0;
    virtual void PutPixelsStretched(int x, int y, int srcW, int srcH, int dstW, int dstH,
                                    const uint32_t* pixels, int flag) = 0;
    virtual void CopyFrom(int x, int y, int w, int h, CDC* source) = 0;
    virtual void DrawMotion(int x, int y, const CSprRes* sprite, const CMotion* motion,
                            const uint32_t* palette) = 0;
    virtual void BlitTextureScaled(int x, int y, CTexture* texture, int srcX, int srcY, int srcW, int srcH,
                                   bool mirror, int scaleX, int scaleY) = 0;
    /// colour in GDI order with alpha on top (0xAABBGGRR); rect none = everything.
    virtual void ClearSurface(const plat::gfx::Rect* rect, uint32_t colour) = 0;
    virtual void DrawToScreen(int x, int y, int w, int h, uint32_t colour) = 0;
    virtual void DrawMotionTextured(int clipX, int clipY, int clipW, int clipH, const CSprRes* sprite,
                                    const CMotion* motion, int x, int y, float scale,
                                    const uint32_t* palette) = 0;
    virtual void DrawTextureTinted(int clipX, int clipY, int clipW, int clipH, CTexture* texture, int srcW,
                                   int srcH, float zoomX, float zoomY, uint32_t colour, bool mirror, int x,
                                   int y, int srcX, int srcY) = 0;
    virtual void AddBrightness(int x, int y, int w, int h, int delta) = 0;
};

class CDCBitmap : public CDC {
  public:
    /// Sides above this are refused (no pixels) rather than allocated.
    static constexpr int kMaxSide = 8192;

    CDCBitmap(int width, int height);
    ~CDCBitmap() override;
    // Not copyable: the pixel arrays have a single owner, and m_pixels and m_tiles are plain
    // pointers that two objects must not share.
    CDCBitmap(const CDCBitmap&) = delete;
    CDCBitmap& operator=(const CDCBitmap&) = delete;

    void CreateDIB(int width, int height);
    void UploadTiles();
    void CopyRect(int x, int y, int srcX, int srcY, int w, int h, const CDCBitmap* source);
    // Takes the address of the caller's pointer, so the call is able to put a different texture
    // there; do not rely on an older copy of that pointer afterwards.
    void UpdateTexture(CTexture** slot);

    void Resize(int width, int height) override;
    bool GetDC(plat::gdi::Dc** out) override;
    void ReleaseDC(plat::gdi::Dc*) override {}
    void PutPixels(int x, int y, int w, int h, const uint32_t* pixels, uint8_t useKey) override;
    void PutPixelsStretched(int x, int y, int srcW, int srcH, int dstW, int dstH, const uint32_t* pixels,
                            int flag) override;
    void CopyFrom(int x, int y, int w, int h, CDC* source) override;
    void DrawMotion(int x, int y, const CSprRes* sprite, const CMotion* motion,
                    const uint32_t* palette) override;
    void BlitTextureScaled(int x, int y, CTexture* texture, int srcX, int srcY, int srcW, int srcH,
                           bool mirror, int scaleX, int scaleY) override;
    void ClearSurface(const plat::gfx::Rect* rect, uint32_t colour) override;
    void DrawToScreen(int x, int y, int w, int h, uint32_t colour) override;
    void DrawMotionTextured(int clipX, int clipY, int clipW, int clipH, const CSprRes* sprite,
                            const CMotion* motion, int x, int y, float scale,
                            const uint32_t* palette) override;
    void DrawTextureTinted(int clipX, int clipY, int clipW, int clipH, CTexture* texture, int srcW, int srcH,
                           float zoomX, float zoomY, uint32_t colour, bool mirror, int x, int y, int srcX,
                           int srcY) override;
    void AddBrightness(int x, int y, int w, int h, int delta) override;

    int GetWidth() const { return static_cast<int>(m_width); }
    int GetHeight() const { return static_cast<int>(m_height); }
    uint32_t* GetPixels() const { return m_pixels; }
    // Rows follow each other without padding, m_width pixels apiece: at width 256, pixel (3, 2) is
    // index 2 * 256 + 3 = 515. Nothing is checked, so the caller must keep x and y inside the
    // surface and be sure that pixels exist.
    uint32_t GetPixel(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    bool IsDirty() const { return m_dirty != 0; }
    const std::vector<CTexture*>& GetTiles() const { return m_tiles; }

    // Public, yet m_width is also the row stride in GetPixel; assigning a side directly does not
    // resize the pixel storage.
    uint32_t m_width = 0;
    uint32_t m_height = 0;

  private:
    void FreeTiles();

    plat::gdi::Dc m_memDC;
    std::unique_ptr<uint32_t[]> m_dib;
    // Non-owning pointer that GetPixels and GetPixel read through; it starts as null.
    uint32_t* m_pixels = nullptr;
    uint8_t m_dirty = 0;
    // Destroying this vector releases no texture, because it holds plain pointers.
    std::vector<CTexture*> m_tiles;
    /// Each tile's surface version after its last upload, and the pixels it was given then.
    std::vector<uint64_t> m_tileVersions;
    std::unique_ptr<uint32_t[]> m_uploaded;
};

class CDCSurface : public CDC {
  public:
    CDCSurface(int width, int height);
    /// Wraps a surface the caller hands over (destruction releases it).
    CDCSurface(int width, int height, std::unique_ptr<CSurface> surface);
    /// Draws into a device surface that stays its owner's (the back buffer).
    explicit CDCSurface(plat::gfx::Surface* borrowed);
    ~CDCSurface() override;

    void Resize(int width, int height) override;
    bool GetDC(plat::gdi::Dc** out) override;
    void ReleaseDC(plat::gdi::Dc* dc) override;
    void PutPixels(int x, int y, int w, int h, const uint32_t* pixels, uint8_t useKey) override;
    void PutPixelsStretched(int x, int y, int srcW, int srcH, int dstW, int dstH, const uint32_t* pixels,
                            int flag) override;
    void CopyFrom(int x, int y, int w, int h, CDC* source) override;
    void DrawMotion(int, int, const CSprRes*, const CMotion*, const uint32_t*) override {}
    void BlitTextureScaled(int x, int y, CTexture* texture, int srcX, int srcY, int srcW, int srcH,
                           bool mirror, int scaleX, int scaleY) override;
    void ClearSurface(const plat::gfx::Rect* rect, uint32_t colour) override;
    void DrawToScreen(int x, int y, int w, int h, uint32_t colour) override;
    void DrawMotionTextured(int, int, int, int, const CSprRes*, const CMotion*, int, int, float,
                            const uint32_t*) override {}
    void DrawTextureTinted(int, int, int, int, CTexture*, int, int, float, float, uint32_t, bool, int, int,
                           int, int) override {}
    void AddBrightness(int, int, int, int, int) override {}

    // Hands out the owned surface without giving up ownership. A borrowed one sits in m_borrowed
    // and is not returned here.
    CSurface* GetSurface() const { return m_surface.get(); }

  private:
    plat::gfx::Surface* DDSurface() const;

    std::unique_ptr<CSurface> m_surface;
    // Not owned, so the surface must outlive its use through this object.
    plat::gfx::Surface* m_borrowed = nullptr;
    plat::gdi::Dc m_dc;
    bool m_dcOut = false;
};
