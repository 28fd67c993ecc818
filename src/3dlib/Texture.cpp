/*
 * Keeps pictures in surfaces and draws them: a CSurface is blitted to the back buffer, a CTexture
 * becomes a screen quad for the renderer. A texture's Update converts 32-bit ARGB pixels to its
 * own format, shrinking them where needed, and then UpdateMipmap renews the smaller levels.
 * CTexMgr owns the textures made by name, in a table guarded by m_lock, and loads each on its
 * first request. Time stamps and lock counts decide what UnloadUnused may delete, and ReloadAll
 * refills textures in place so that pointers to them stay good.
 */
#include "3dlib/Texture.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/ScreenQuad.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace plat::gfx;

int g_textureDetail = 1;

namespace {

// Full red and blue without green, packed for the format: 0xF81F in 5-6-5. It serves as the
// transparent colour key.
uint32_t Magenta(const PixelFormat& f) { return f.rMask | f.bMask; }

/// The device's format for a texture format code, found once.
std::optional<PixelFormat> FindTextureFormat(int code) {
    // The mutex lets several threads share the answers. With a device, a format it lacks is
    // remembered as well, so the list is not walked again for it.
    static std::mutex lock;
    static std::optional<PixelFormat> found[6];
    static bool searched[6] = {};
    if (code < 0 || code > 5)
        return std::nullopt;
    std::lock_guard<std::mutex> g(lock);
    if (!searched[code]) {
        Device* dev = g_3dDevice.GetD3DDevice();
        std::vector<PixelFormat> formats;
        // Without a device a fixed list answers, so textures can still be made.
        if (dev)
            formats = dev->TextureFormats();
        else
            formats = {kFormat1555, kFormat4444, kFormat565, kFormat8888, kFormatBumpDuDv};
        for (const auto& f : formats) {
            const bool alpha = (f.flags & PF_ALPHAPIXELS) != 0;
            bool match = false;
            switch (code) {
            case TF_A1R5G5B5:
                match = alpha && f.bits == 16 && f.aMask == 0x8000;
                break;
            case TF_A4R4G4B4:
                match = alpha && f.bits == 16 && f.aMask == 0xF000;
                break;
            case TF_R5G6B5:
                match = !alpha && f.bits == 16 && f.rMask == 0xF800;
                break;
            case TF_A8R8G8B8:
                match = alpha && f.bits == 32 && f.aMask == 0xFF000000u;
                break;
            case TF_BUMPDUDV:
                match = (f.flags & PF_BUMPDUDV) != 0;
                break;
            default:
                break;
            }
            // The first fitting entry wins, so the order of the device's list matters.
            if (match) {
                found[code] = f;
                break;
            }
        }
        // Without a device nothing is remembered: the real device may come later.
        searched[code] = dev != nullptr;
    }
    return found[code];
}

Surface* BackBuffer() { return g_3dDevice.GetBackSurface(); }

} // namespace

// ---------------------------------------------------------------- CSurface

CSurface::CSurface(int width, int height) {
    // Sides are rounded up to a multiple of 4 and negative ones count as 0: 5 becomes 8, 8 stays
    // 8.
    m_w = (std::max(width, 0) + 3) & ~3;
    m_h = (std::max(height, 0) + 3) & ~3;
    Surface* back = BackBuffer();
    // Uses the back buffer's format, since that is where DrawSurface copies to; kFormatX888 stands
    // in while there is no back buffer.
    const PixelFormat f = back ? back->Format() : kFormatX888;
    m_ddSurface = std::make_unique<Surface>(m_w, m_h, f);
    m_ddSurface->SetColorKey(Magenta(f));
}

CSurface::~CSurface() = default;

bool CSurface::Update(int x, int y, int width, int height, const uint32_t* pixels, bool, int pitch) {
    if (!m_ddSurface || !pixels || width <= 0 || height <= 0)
        return false;
    const Rect r{x, y, x + width, y + height};
    // The lock serves as a bounds test here: a rectangle outside the surface is refused, and the
    // pixels are written one by one afterwards.
    if (!m_ddSurface->Lock(&r))
        return false;
    m_ddSurface->Unlock();
    // The pitch counts pixels, not bytes, and 0 means that the rows follow each other without a
    // gap.
    if (pitch == 0)
        pitch = width;
    const PixelFormat& f = m_ddSurface->Format();
    const uint32_t magenta = Magenta(f);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const uint32_t c = pixels[static_cast<size_t>(row) * pitch + col];
            if (f.bits == 32) {
                m_ddSurface->SetPixel(x + col, y + row, c);
            } else {
                const uint32_t p = g_3dDevice.PackChannels((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
                // Pixels that pack to the key colour are skipped, so what the surface held there
                // stays. The 32-bit branch writes them as they come.
                if (p != magenta)
                    m_ddSurface->SetPixel(x + col, y + row, p);
            }
        }
    m_ddSurface->Touch();
    return true;
}

void CSurface::ClearSurface(const Rect* rect, uint32_t colour) {
    if (!m_ddSurface)
        return;
    // Red is in the low byte here, unlike the ARGB pixels of Update: 0x000000FF clears to red.
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    const PixelFormat& f = m_ddSurface->Format();
    // PackChannels is used where the format equals the back buffer's; other formats are packed by
    // their own description.
    const uint32_t pixel = (BackBuffer() && f == BackBuffer()->Format())
                               ? g_3dDevice.PackChannels(r, g, b)
                               : PackARGB(f, 0xFF000000u | r << 16 | g << 8 | b);
    m_ddSurface->Fill(rect, pixel);
}

void CSurface::DrawSurface(int x, int y, int width, int height, uint32_t) {
    Surface* back = BackBuffer();
    if (!back || !m_ddSurface)
        return;
    Rect src{0, 0, std::min(width, m_w), std::min(height, m_h)};
    // A negative position cuts the source instead: x -10 with width 50 starts at source column 10
    // and draws 40 columns at x 0.
    if (x < 0) {
        src.left -= x;
        x = 0;
    }
    if (y < 0) {
        src.top -= y;
        y = 0;
    }
    // Cuts what would pass the right edge: on a back buffer 800 wide, x 780 leaves at most 20
    // columns. A picture wholly outside ends up empty and is dropped below.
    src.right = std::min(src.right, src.left + back->Width() - x);
    src.bottom = std::min(src.bottom, src.top + back->Height() - y);
    if (src.Empty())
        return;
    const Rect dst{x, y, x + src.Width(), y + src.Height()};
    back->Blt(&dst, *m_ddSurface, &src, true);
}

void CSurface::DrawSurfaceStretch(int, int, int width, int height) {
    Surface* back = BackBuffer();
    if (!back || !m_ddSurface)
        return;
    // The position is not used: the whole surface is scaled into a rectangle at the top-left
    // corner. Limiting its size to the back buffer scales the picture further and does not crop
    // it.
    const Rect dst{0, 0, std::min(width, back->Width()), std::min(height, back->Height())};
    back->Blt(&dst, *m_ddSurface, nullptr, false);
}

bool CSurfaceWallpaper::Update(int, int, int width, int height, const uint32_t* pixels, bool black,
                               int pitch) {
    if (!m_ddSurface || !pixels)
        return false;
    // The picture is first put in a surface of its own size and then stretched over the entire
    // wallpaper, whatever position was passed.
    CSurface temp(width, height);
    if (!temp.Update(0, 0, width, height, pixels, black, pitch))
        return false;
    // The temporary surface is rounded up to a multiple of 4, so the exact size is given to keep
    // the padding out of the stretch: a width of 1023 sits in 1024 columns.
    const Rect src{0, 0, width, height};
    return m_ddSurface->Blt(nullptr, *temp.GetDDSurface(), &src, false);
}

// ---------------------------------------------------------------- CTexture

CTexture::CTexture(int width, int height, int format) {
    m_pf = format;
    // BuildBumpMap makes its own surface from m_w and m_h, so Create is not needed.
    if (format == TF_BUMPDUDV) {
        m_w = width;
        m_h = height;
        BuildBumpMap();
        return;
    }
    Create(width, height, format);
    SetUpdateSize(width, height);
}

CTexture::CTexture(int width, int height, int format, std::unique_ptr<Surface> surface) {
    m_w = width;
    m_h = height;
    m_pf = format;
    // The texture takes ownership of the surface. The sizes are recorded as passed, except that
    // BuildBumpMap replaces them with the surface's own.
    m_ddSurface = std::move(surface);
    m_updateWidth = width;
    m_updateHeight = height;
    if (format == TF_BUMPDUDV)
        BuildBumpMap();
}

CTexture::~CTexture() {
    // The device and the renderer must not keep drawing with a surface that is gone.
    if (Device* dev = g_3dDevice.GetD3DDevice())
        for (int s = 0; s < 2; ++s)
            if (m_ddSurface && dev->GetTexture(s) == m_ddSurface.get())
                dev->SetTexture(s, nullptr);
    if (g_renderer) {
        if (g_renderer->m_oldTexture == this)
            g_renderer->m_oldTexture = nullptr;
        if (g_renderer->m_oldLmapTexture == this)
            g_renderer->m_oldLmapTexture = nullptr;
    }
}

bool CTexture::Create(int width, int height, int format) {
    m_w = width;
    m_h = height;
    m_pf = format;
    // The device may change the size, so from here on m_w and m_h can differ from what was asked.
    // SetUpdateSize records how much of the surface a picture fills.
    g_3dDevice.AdjustTextureSize(&m_w, &m_h);
    // The old surface goes first, so after a failure the texture has none, which callers detect
    // through GetDDSurface.
    m_ddSurface.reset();
    if (format != TF_A1R5G5B5 && format != TF_A4R4G4B4 && format != TF_R5G6B5 && format != TF_A8R8G8B8)
        plat::MessageBox("Error", "Create Texture::Unsupported pixelformat");
    const std::optional<PixelFormat> pf = FindTextureFormat(format);
    if (!pf) {
        plat::MessageBox(
            "Error", plat::codepage::K("비디오 시스템이 이 프로그램의 그래픽 계층을 실행할 수 없습니다."));
        return false;
    }
    auto surface = std::make_unique<Surface>(m_w, m_h, *pf);
    // This format has no alpha bit, so transparency has to come from a key colour.
    if (format == TF_R5G6B5)
        surface->SetColorKey(Magenta(*pf));
    if (g_mipmapDescFlags && m_w > 2) {
        // Counts the levels, the full-size one included, until the smaller side is down to 2. A
        // 256 by 256 texture gets 8, the last being 2 by 2; 256 by 64 gets 6, ending at 8 by 2.
        int count = 1;
        for (int p = 2; p < m_h;) {
            ++count;
            p = 1 << count;
            if (p >= m_w)
                break;
        }
        int w = m_w, h = m_h;
        for (int i = 1; i < count; ++i) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            surface->MipLevels().push_back(std::make_unique<Surface>(w, h, *pf));
            // The colour key of the texture holds for its levels too.
            surface->MipLevels().back()->SetColorKey(surface->ColorKey());
        }
    }
    m_ddSurface = std::move(surface);
    return true;
}

void CTexture::SetUpdateSize(int width, int height) {
    m_updateWidth = width;
    // Halves the size until it fits the surface: 1024 on a surface of 256 goes to 512 and then
    // 256. The test against 0 ends the loop for a surface without width.
    while (m_updateWidth > m_w && m_updateWidth > 0)
        m_updateWidth /= 2;
    m_updateHeight = height;
    while (m_updateHeight > m_h && m_updateHeight > 0)
        m_updateHeight /= 2;
}

bool CTexture::Update(int x, int y, int width, int height, const uint32_t* pixels, bool blackIsTransparent,
                      int pitch) {
    SetUpdateSize(width, height);
    m_blackIsTransparent = blackIsTransparent ? 1 : 0;
    if (!m_ddSurface || !pixels || width <= 0 || height <= 0 || x < 0 || y < 0)
        return false;
    if (pitch == 0)
        pitch = width;
    const int sw = m_ddSurface->Width(), sh = m_ddSurface->Height();
    // Finds the whole-number step by which the picture is thinned: 512 pixels on a surface of 256
    // give a step of 2. Pixels between the steps are dropped, not averaged.
    int sx = 1, sy = 1;
    while (sw < width / sx)
        ++sx;
    while (sh < height / sy)
        ++sy;
    // Position and size are divided by the same steps, so a partial update lands in the right
    // place of the shrunken picture.
    const Rect dst{x / sx, y / sy, x / sx + width / sx, y / sy + height / sy};
    // A rectangle that does not fit the surface is refused by the lock. The texels are written
    // through the lock, and its release tells the surface which rectangle changed.
    uint8_t* const bits = m_ddSurface->Lock(&dst);
    if (!bits)
        return false;
    const PixelFormat& f = m_ddSurface->Format();
    const int surfacePitch = m_ddSurface->Pitch();
    for (int row = 0; row < dst.Height(); ++row) {
        // Source rows are sy apart, while destination rows follow each other.
        const uint32_t* src = pixels + static_cast<size_t>(row) * sy * pitch;
        uint8_t* const line = bits + static_cast<size_t>(row) * surfacePitch;
        for (int col = 0; col < dst.Width(); ++col) {
            const uint32_t c = src[static_cast<size_t>(col) * sx];
            const uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            uint32_t out;
            switch (m_pf) {
            case TF_A1R5G5B5:
                // Alpha becomes a single bit, set from 128 up, and each channel keeps its top five
                // bits: 0xFF8040C0 becomes 0xC118.
                out = (a >= 128 ? 0x8000u : 0u) | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
                // Opaque magenta turns into a clear texel. With blackIsTransparent so does
                // near-black: the test follows the cut to five bits, so channels of 0 to 7 count
                // as black.
                if (out == 0xFC1F || (blackIsTransparent && (out & 0x7FFF) == 0))
                    out = 0;
                break;
            case TF_A4R4G4B4: {
                const uint32_t rgb = (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
                // The same rule with four bits a channel, where values of 0 to 15 count as black.
                // Alpha plays no part in this test.
                if (rgb == 0xF0F || (blackIsTransparent && rgb == 0))
                    out = 0;
                else
                    out = (a >> 4) << 12 | rgb;
                break;
            }
            case TF_R5G6B5:
                out = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
                // The texel is not written at all, so the destination keeps its earlier content.
                // Without the flag magenta is stored and matches the surface's colour key.
                if (blackIsTransparent && out == 0xF81F)
                    continue;
                break;
            case TF_A8R8G8B8:
                out = c;
                break;
            default:
                out = PackARGB(f, c);
                break;
            }
            switch (f.bits) {
            case 16: {
                const auto v = static_cast<uint16_t>(out);
                std::memcpy(line + static_cast<size_t>(col) * 2, &v, 2);
                break;
            }
            case 32:
                std::memcpy(line + static_cast<size_t>(col) * 4, &out, 4);
                break;
            case 8:
                line[col] = static_cast<uint8_t>(out);
                break;
            default:
                break;
            }
        }
    }
    m_ddSurface->Unlock();
    // The smaller levels are copied from this one, so they are renewed after its texels are
    // written and the lock is released.
    UpdateMipmap(Rect{0, 0, m_w, m_h});
    return true;
}

void CTexture::UpdateMipmap(const Rect& rect) {
    if (!m_ddSurface)
        return;
    Rect r = rect;
    const Surface* top = m_ddSurface.get();
    for (auto& level : m_ddSurface->MipLevels()) {
        // The rectangle is halved once a level, so 64..128 becomes 32..64 and then 16..32. One
        // that shrinks to nothing is skipped, as 4..5 does at 2..2.
        r = {r.left / 2, r.top / 2, r.right / 2, r.bottom / 2};
        const Rect clipped{r.left, r.top, std::min(r.right, level->Width()),
                           std::min(r.bottom, level->Height())};
        // Each level is scaled from the full-size texels, not from the level before it, so
        // rounding does not build up from level to level.
        const Rect src{rect.left, rect.top, std::min(rect.right, top->Width()),
                       std::min(rect.bottom, top->Height())};
        if (!clipped.Empty() && !src.Empty())
            level->Blt(&clipped, *top, &src, false);
    }
}

void CTexture::ClearSurface(const Rect* rect, uint32_t colour) { CSurface::ClearSurface(rect, colour); }

namespace {
// A screen quad showing the top-left `texW` × `texH` texels of `tex`, calibrated to the device's
// texel offsets.
void AddSurfaceQuad(CTexture* tex, int x, int y, int width, int height, int texW, int texH, uint32_t colour) {
    if (!g_renderer)
        return;
    // Coordinates are fractions of the whole surface, which may be larger than the part shown.
    // Both edges move by the same offset, so the quad still spans exactly texW by texH texels.
    const float W = static_cast<float>(tex->m_w), H = static_cast<float>(tex->m_h);
    const float u0 = g_texelOffsetU / W, u1 = (static_cast<float>(texW) + g_texelOffsetU) / W;
    const float v0 = g_texelOffsetV / H, v1 = (static_cast<float>(texH) + g_texelOffsetV) / H;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float fx1 = static_cast<float>(x + width), fy1 = static_cast<float>(y + height);
    const float xs[4] = {fx, fx1, fx, fx1}, ys[4] = {fy, fy, fy1, fy1};
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    RPQuad* rp = g_renderer->BorrowRP();
    FillScreenQuad(rp, xs, ys, 1e-5f, 0.99999f, us, vs, colour);
    // FillScreenQuad leaves the specular colour alone, so a borrowed record could still hold that
    // of its last use.
    for (TLVertex& v : rp->ownVerts)
        v.specular = 0xFFFFFFFF;
    rp->tex = tex;
    g_renderer->AddRP(rp, RP_ALPHA | RP_NOZTEST);
}
} // namespace

void CTexture::DrawSurface(int x, int y, int width, int height, uint32_t colour) {
    // The same size serves for screen and texels, so the picture is shown one to one.
    AddSurfaceQuad(this, x, y, width, height, width, height, colour);
}

void CTexture::DrawSurfaceStretch(int x, int y, int width, int height) {
    // The part filled by the last update is scaled to the given size.
    AddSurfaceQuad(this, x, y, width, height, m_updateWidth, m_updateHeight, 0xFFFFFFFF);
}

void CTexture::Lock() {
    // The count nests, so each Lock needs its own Unlock. While it is above 0, DestroyTexture and
    // UnloadUnused leave the texture alone; DestroyAll does not look at it.
    ++m_lockCnt;
    m_timeStamp = plat::TimeMs();
}

// The stamp is not renewed here, so the time to unloading runs from the last lock or lookup.
void CTexture::Unlock() { --m_lockCnt; }

bool CTexture::BltFrom(const Surface& surface, const Rect& rect) {
    // One rectangle serves for source and destination, so the texels keep their place and scale.
    return m_ddSurface && m_ddSurface->Blt(&rect, surface, &rect, false);
}

bool CTexture::CopyRect(const CTexture& source, int x, int y, int width, int height, int sourceX, int sourceY,
                        int sourceWidth, int sourceHeight) {
    if (!m_ddSurface || !source.m_ddSurface)
        return false;
    const Rect dst{x, y, x + width, y + height};
    const Rect src{sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight};
    if (!m_ddSurface->Blt(&dst, *source.m_ddSurface, &src, false))
        return false;
    UpdateMipmap(Rect{0, 0, m_w, m_h});
    return true;
}

void CTexture::BuildBumpMap() {
    Device* dev = g_3dDevice.GetD3DDevice();
    const uint32_t caps = dev ? dev->Desc().textureOpCaps : 0;
    // A missing capability is reported and the map is still built. Without a device caps is 0, so
    // both messages appear.
    if (!(caps & TEXOPCAPS_BUMPENVMAP))
        plat::MessageBox("notsuppot", "D3DTEXOPCAPS_BUMPENVMAP");
    if (!(caps & TEXOPCAPS_BUMPENVMAPLUMINANCE))
        plat::MessageBox("notsuppot", "D3DTEXOPCAPS_BUMPENVMAPLUMINANCE");
    // A surface passed to the constructor is kept and overwritten with the ripples.
    if (!m_ddSurface) {
        int w = std::max(m_w, 1), h = std::max(m_h, 1);
        g_3dDevice.AdjustTextureSize(&w, &h);
        m_ddSurface = std::make_unique<Surface>(w, h, kFormatBumpDuDv);
    }
    Surface& s = *m_ddSurface;
    // The sizes follow the surface, as the device may have changed the ones asked for.
    m_w = s.Width();
    m_h = s.Height();
    m_updateWidth = m_w;
    m_updateHeight = m_h;
    // Concentric ripples: the slope of a sine of the distance to the centre.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            // Moves the origin to the centre, so both axes run from -0.5 to just below 0.5.
            const float fx = static_cast<float>(x) / static_cast<float>(s.Width()) - 0.5f;
            const float fy = static_cast<float>(y) / static_cast<float>(s.Height()) - 0.5f;
            const float r = std::sqrt(fx * fx + fy * fy);
            // Dividing by r makes (fx, fy) a unit direction scaled by the cosine; the centre has
            // no direction and stays flat. At fx 0.25, fy 0 the cosine of 10 is -0.839, k is
            // -0.168 and du is -5.
            const float k = r > 0.0f ? std::cos(r * 40.0f) / r * 0.05f : 0.0f;
            const int du = std::clamp(static_cast<int>(fx * k * 127.0f), -128, 127);
            const int dv = std::clamp(static_cast<int>(fy * k * 127.0f), -128, 127);
            // The signed slopes are stored as two's complement bytes, du in the low one and dv
            // above it: du -5 with dv 0 gives 0x00FB.
            s.SetPixel(x, y, static_cast<uint32_t>(du & 0xFF) | static_cast<uint32_t>(dv & 0xFF) << 8);
        }
    s.Touch();
    m_texName = "WATERBUMPMAP";
}

// ---------------------------------------------------------------- CTexMgr

CTexMgr::CTexMgr() {
    // No surface is made here. The sizes of 1 let code that divides by them, such as
    // DrawTextureRectF, use this texture like any other.
    m_defaultTexture.m_w = 1;
    m_defaultTexture.m_h = 1;
    m_defaultTexture.m_pf = TF_A1R5G5B5;
    m_defaultTexture.m_updateWidth = 1;
    m_defaultTexture.m_updateHeight = 1;
}

CTexMgr::~CTexMgr() { DestroyAll(); }

void CTexMgr::SetImageSource(ImageSource source) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    m_source = std::move(source);
}

CBitmapRes* CTexMgr::GetImage(const char* name) {
    ImageSource s;
    {
        // The source is copied under the lock and called after its release, so a slow load does
        // not hold up lookups by other threads.
        std::lock_guard<std::recursive_mutex> g(m_lock);
        s = m_source;
    }
    if (s.get)
        return s.get(name);
    // By default images come through the resource manager, which takes them back afterwards.
    return dynamic_cast<CBitmapRes*>(InstanceCResMgr().Get(name));
}

void CTexMgr::ReleaseImage(CBitmapRes* image) {
    ImageSource s;
    {
        std::lock_guard<std::recursive_mutex> g(m_lock);
        s = m_source;
    }
    if (!image)
        return;
    // Follows the same choice as GetImage, so an image goes back the way it came. A source without
    // a release function gets no call and has to manage its images itself.
    if (s.get) {
        if (s.release)
            s.release(image);
        return;
    }
    InstanceCResMgr().Unload(image);
}

// The table owns the result, so callers must not delete it. The name alone is the key: the flags
// take effect when the texture is made, and later requests get it as it is.
CTexture* CTexMgr::GetTexture(const char* name, bool blackIsTransparent, bool exactSize) {
    if (!name)
        return &m_defaultTexture;
    // Names are cut at 255 bytes, so longer ones that agree up to there share a texture.
    const size_t length = strnlen(name, 255);
    {
        std::lock_guard<std::recursive_mutex> g(m_lock);
        // Effects ask for their pictures again every tick: the name is looked up through a buffer
        // kept between calls, so a hit allocates nothing.
        static thread_local std::string probe;
        probe.assign(name, length);
        auto it = m_texTable.find(probe);
        if (it != m_texTable.end() && it->second) {
            // A lookup counts as a use and restarts the time to unloading.
            it->second->m_timeStamp = plat::TimeMs();
            return it->second;
        }
    }
    const std::string key(name, length);
    CTexture* tex = nullptr;
    if (CBitmapRes* image = GetImage(name)) {
        // An image with alpha gets four bits of it; the others get one bit and finer colours.
        if (image->GetData())
            tex = CreateScaledTexture(image->GetWidth(), image->GetHeight(), image->GetData(),
                                      image->m_isAlpha ? TF_A4R4G4B4 : TF_A1R5G5B5, blackIsTransparent,
                                      exactSize);
        ReleaseImage(image);
    }
    if (!tex) {
        // A missing image: a tiny transparent texture kept under the name, so the file is not
        // searched for again until the texture is unloaded.
        const int side = 1 / std::max(g_textureDetail, 1);
        const uint32_t clear = 0;
        tex = new CTexture(side, side, TF_A1R5G5B5);
        if (tex->GetDDSurface())
            tex->Update(0, 0, 1, 1, &clear, false, 0);
        tex->m_exactSize = 0;
        tex->m_missingImage = 1;
    }
    if (!tex)
        return &m_defaultTexture;
    tex->m_texName = key;
    tex->m_timeStamp = plat::TimeMs();
    std::lock_guard<std::recursive_mutex> g(m_lock);
    // Another thread may have made the same texture meanwhile: keep the first.
    auto [it, inserted] = m_texTable.emplace(key, tex);
    // On a clash emplace leaves the table unchanged, so the new texture has no owner and is
    // deleted here.
    if (!inserted) {
        delete tex;
        it->second->m_timeStamp = plat::TimeMs();
    }
    return it->second;
}

// The result is not entered in the table, so it belongs to the caller. A size of 0 or less gives
// null.
CTexture* CTexMgr::CreateTexture(int width, int height, int format, std::unique_ptr<Surface> surface) {
    if (width <= 0 || height <= 0)
        return nullptr;
    if (surface)
        return new CTexture(width, height, format, std::move(surface));
    return new CTexture(width, height, format);
}

CTexture* CTexMgr::CreateScaledTexture(int width, int height, const uint32_t* pixels, int format,
                                       bool blackIsTransparent, bool exactSize) {
    const int detail = std::max(g_textureDetail, 1);
    // With detail 2 a picture 256 wide gets a texture asked for at 128. Update still receives the
    // full picture and thins it to the surface.
    const int w = exactSize ? width : width / detail, h = exactSize ? height : height / detail;
    if (w <= 0 || h <= 0)
        return nullptr;
    auto* tex = new CTexture(w, h, format);
    tex->Update(0, 0, width, height, pixels, blackIsTransparent, 0);
    tex->m_exactSize = exactSize ? 1 : 0;
    return tex;
}

void CTexMgr::DestroyTexture(CTexture* tex) {
    // The default texture is a member of the manager, not a heap object, so it must not reach the
    // delete below.
    if (!tex || tex == &m_defaultTexture || tex->m_lockCnt > 0)
        return;
    std::lock_guard<std::recursive_mutex> g(m_lock);
    auto it = m_texTable.find(tex->m_texName);
    if (it == m_texTable.end())
        return;
    delete it->second;
    m_texTable.erase(it);
}

void CTexMgr::UnloadUnused() {
    const uint32_t now = plat::TimeMs();
    std::lock_guard<std::recursive_mutex> g(m_lock);
    for (auto it = m_texTable.begin(); it != m_texTable.end();) {
        CTexture* t = it->second;
        // The signed difference makes a young texture negative and also works across the clock's
        // wrap. With a limit of 100 and an age of 40 it is -60, which as an unsigned number would
        // look long overdue.
        if (t && t->m_lockCnt == 0 && static_cast<int32_t>(now - kUnloadExpireTime - t->m_timeStamp) > 0) {
            delete t;
            it = m_texTable.erase(it);
        } else {
            ++it;
        }
    }
}

void CTexMgr::ReloadAll() {
    // The pointers are collected under the lock and used after it, so loading does not block
    // lookups. None of these textures may be destroyed until the loop is done.
    std::vector<CTexture*> textures;
    {
        std::lock_guard<std::recursive_mutex> g(m_lock);
        for (auto& [name, tex] : m_texTable)
            textures.push_back(tex);
    }
    const int detail = std::max(g_textureDetail, 1);
    for (CTexture* tex : textures) {
        CBitmapRes* image = GetImage(tex->m_texName.c_str());
        // A name without an image, such as that of a placeholder, keeps the surface it has.
        if (!image)
            continue;
        if (image->GetData()) {
            const int w = tex->m_exactSize ? image->GetWidth() : image->GetWidth() / detail;
            const int h = tex->m_exactSize ? image->GetHeight() : image->GetHeight() / detail;
            // Create replaces the surface inside the same object, so pointers held elsewhere stay
            // valid. The lower bound of 1 keeps a picture narrower than the detail divisor from
            // asking for size 0.
            tex->Create(std::max(w, 1), std::max(h, 1), tex->m_pf);
            tex->Update(0, 0, image->GetWidth(), image->GetHeight(), image->GetData(), false, 0);
        }
        ReleaseImage(image);
    }
}

void CTexMgr::DestroyAll() {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    // Locked textures go too, so after this no pointer from GetTexture may be used except that to
    // the default texture.
    for (auto& [name, tex] : m_texTable)
        delete tex;
    m_texTable.clear();
}

size_t CTexMgr::Count() const {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    return m_texTable.size();
}
