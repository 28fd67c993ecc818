/*
 * Implements two kinds of drawing target. CDCBitmap keeps 32-bit pixels in its own memory, where
 * fills, copies, sprites and scaled textures are drawn in software; drawing sets m_dirty, and
 * DrawToScreen then has UploadTiles pass changed areas on to 16-bit textures of at most 256 by
 * 256, which are what reaches the screen. CDCSurface works on a graphics surface directly, its own
 * or a borrowed one, and its GetDC holds that surface locked until ReleaseDC. CopyFrom works only
 * between two targets of the same kind. Both read texels through TexLock, which unlocks the
 * texture when it goes out of scope.
 */
#include "3dlib/DC.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "res/ActRes.h"
#include "res/SprRes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using plat::gfx::Rect;

namespace {

// Each 5-bit channel moves to the top of its 8-bit place with the low three bits zero, so 0x7FFF
// becomes 0xFFF8F8F8 and full white comes out as 248, not 255. Bit 15 is dropped and the result is
// opaque, so a caller that cares about transparency has to test that bit first.
uint32_t From1555(uint32_t p) {
    return 0xFF000000u | ((p >> 10) & 0x1F) << 19 | ((p >> 5) & 0x1F) << 11 | (p & 0x1F) << 3;
}

/// Truncation toward zero of a float that may lie outside the integers.
int Trunc(double v) {
    // The test is written as a negation so that NaN, which fails both comparisons, also lands here
    // and gives the lowest int. Converting such a value directly would be undefined behaviour.
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return v > 0 ? 2147483647 : -2147483647 - 1;
    return static_cast<int>(v);
}

/// Destination index ranges of a nearest-neighbour stretch along one axis: source pixel i covers
/// [first[i], last[i]). Shrinking keeps, for each destination pixel, the first source pixel that
/// lands on it.
void StretchAxis(int n, int dst, bool copyWhenOne, std::vector<int>& first, std::vector<int>& last) {
    first.assign(static_cast<size_t>(n), 0);
    last.assign(static_cast<size_t>(n), 0);
    // For example, 2 source pixels onto 5 give f = 2.5 and the ranges [0,2) and [2,5). 4 pixels
    // onto 2 give f = 0.5: pixels 0 and 2 get [0,1) and [1,2), while 1 and 3 keep the empty range
    // [0,0) and are dropped.
    const double f = static_cast<double>(dst) / n;
    if (f == 1.0 && copyWhenOne) {
        for (int i = 0; i < n; ++i) {
            first[static_cast<size_t>(i)] = i;
            last[static_cast<size_t>(i)] = i + 1;
        }
        return;
    }
    if (f < 1.0) {
        int next = 0;
        for (int i = 0; i < n; ++i) {
            const int d = static_cast<int>(i * f);
            if (d == next && d < dst) {
                first[static_cast<size_t>(i)] = d;
                last[static_cast<size_t>(i)] = d + 1;
                ++next;
            }
        }
        return;
    }
    // Each range ends where the next begins, since both are computed from the same product, so
    // enlarging leaves no gaps and no overlaps. Equal lengths with copyWhenOne off also come here
    // and get one pixel each.
    for (int i = 0; i < n; ++i) {
        first[static_cast<size_t>(i)] = std::min(static_cast<int>(i * f), dst);
        last[static_cast<size_t>(i)] = std::min(static_cast<int>((i + 1) * f), dst);
    }
}

/// A texture locked for reading: its 16-bit texels and their row length.
struct TexLock {
    plat::gfx::Surface* surface = nullptr;
    const uint16_t* texels = nullptr;
    int perRow = 0;
    int rows = 0;
    explicit TexLock(CTexture* tex) {
        // A failed lock leaves texels null and surface null, so the bool test is false and the
        // destructor unlocks nothing. Check the object before calling At, which reads surface.
        if (!tex || !tex->GetDDSurface())
            return;
        plat::gfx::Surface* s = tex->GetDDSurface();
        // The texels are read as uint16_t below, so a surface of another depth is refused before
        // it is locked.
        if (s->Format().bits != 16)
            return;
        uint8_t* p = s->Lock(nullptr);
        if (!p)
            return;
        surface = s;
        texels = reinterpret_cast<const uint16_t*>(p);
        // Pitch is in bytes, hence the halving. A row may be longer than the visible width, which
        // is why At tests x against both perRow and the surface width.
        perRow = s->Pitch() / 2;
        rows = s->Height();
    }
    ~TexLock() {
        if (surface)
            surface->Unlock();
    }
    explicit operator bool() const { return texels != nullptr; }
    /// Texel at (x, y) of the surface, or false outside it.
    bool At(int x, int y, uint32_t& t) const {
        if (x < 0 || y < 0 || x >= perRow || y >= rows || x >= surface->Width())
            return false;
        t = texels[static_cast<size_t>(y) * perRow + x];
        return true;
    }
};

} // namespace

// ---------------------------------------------------------------- CDCBitmap

CDCBitmap::CDCBitmap(int width, int height) { CreateDIB(width, height); }

CDCBitmap::~CDCBitmap() { FreeTiles(); }

// The tiles, their versions and the copy of the uploaded pixels describe one another and are
// dropped together. The next UploadTiles sees an empty list and a null copy, and builds all three
// anew.
void CDCBitmap::FreeTiles() {
    for (CTexture* t : m_tiles)
        delete t;
    m_tiles.clear();
    m_tileVersions.clear();
    m_uploaded.reset();
}

// The old pixels are lost and the new ones start as zero. When a side is not positive, exceeds
// kMaxSide or the memory cannot be had, m_pixels stays null although m_width and m_height keep the
// requested size, so drawing code must test m_pixels and not the size.
void CDCBitmap::CreateDIB(int width, int height) {
    m_width = static_cast<uint32_t>(std::max(width, 0));
    m_height = static_cast<uint32_t>(std::max(height, 0));
    m_dirty = 1;
    FreeTiles();
    m_dib.reset();
    m_pixels = nullptr;
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
        m_dib.reset(new (std::nothrow) uint32_t[static_cast<size_t>(width) * height]());
        m_pixels = m_dib.get();
    }
    plat::gdi::Target t;
    if (m_pixels) {
        t.bits = reinterpret_cast<uint8_t*>(m_pixels);
        t.width = width;
        t.height = height;
        t.pitch = width * 4;
    }
    // Done even without pixels: the empty target takes the DC off the memory that was just freed.
    m_memDC.SetTarget(t);
}

// Only grows: a request that fits in both directions keeps the bitmap and its picture. Otherwise
// the new bitmap has exactly the requested size and is blank, so the caller must draw everything
// again.
void CDCBitmap::Resize(int width, int height) {
    if (width > static_cast<int>(m_width) || height > static_cast<int>(m_height))
        CreateDIB(width, height);
}

bool CDCBitmap::GetDC(plat::gdi::Dc** out) {
    // Drawing through the DC writes straight into m_pixels without passing through this class, so
    // the bitmap is marked as changed beforehand. UploadTiles clears the mark, so ask for the DC
    // again before each new round of drawing instead of keeping the pointer.
    m_dirty = 1;
    if (out)
        *out = &m_memDC;
    return true;
}

void CDCBitmap::PutPixels(int x, int y, int w, int h, const uint32_t* pixels, uint8_t useKey) {
    if (!m_pixels || !pixels || w <= 0 || h <= 0)
        return;
    m_dirty = 1;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The sum is formed in 64 bits so that a large x plus w cannot overflow before it is cut to
    // the bitmap.
    const int x1 = std::min<int64_t>(static_cast<int64_t>(x) + w, m_width);
    const int y1 = std::min<int64_t>(static_cast<int64_t>(y) + h, m_height);
    for (int r = y0; r < y1; ++r) {
        // Skips the part of the source cut off at the top and left: with x = -3, x0 is 0 and
        // reading starts at column 3 of each source row. The source rows are w pixels apart,
        // whatever part is visible.
        const uint32_t* src = pixels + static_cast<size_t>(r - y) * w + (x0 - x);
        uint32_t* dst = m_pixels + static_cast<size_t>(r) * m_width;
        for (int c = x0; c < x1; ++c, ++src)
            if (!useKey || *src != kDCColorKey)
                dst[c] = *src;
    }
}

void CDCBitmap::PutPixelsStretched(int x, int y, int srcW, int srcH, int dstW, int dstH,
                                   const uint32_t* pixels, int) {
    // Besides empty input, this bounds the destination, because temp takes dstW times srcH pixels
    // whether or not they fall inside the bitmap.
    if (!m_pixels || !pixels || srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0 || dstW > kMaxSide * 4 ||
        dstH > kMaxSide * 4)
        return;
    m_dirty = 1;
    std::vector<int> first, last;
    std::vector<uint32_t> temp(static_cast<size_t>(dstW) * srcH, 0);
    // The stretch runs in two passes: columns first, into temp, which is dstW wide but still srcH
    // high, then rows from temp into the bitmap. Clipping happens only in the second pass.
    StretchAxis(srcW, dstW, true, first, last);
    for (int r = 0; r < srcH; ++r)
        for (int i = 0; i < srcW; ++i)
            for (int d = first[static_cast<size_t>(i)]; d < last[static_cast<size_t>(i)]; ++d)
                temp[static_cast<size_t>(r) * dstW + d] = pixels[static_cast<size_t>(r) * srcW + i];
    StretchAxis(srcH, dstH, false, first, last);
    for (int col = 0; col < dstW; ++col) {
        // As an unsigned number a negative column is larger than any width, so this one comparison
        // rejects both sides. The same trick is used for rows here and in the other drawing
        // methods.
        if (static_cast<uint32_t>(x + col) >= m_width)
            continue;
        for (int i = 0; i < srcH; ++i)
            for (int d = first[static_cast<size_t>(i)]; d < last[static_cast<size_t>(i)]; ++d)
                if (static_cast<uint32_t>(y + d) < m_height)
                    m_pixels[static_cast<size_t>(y + d) * m_width + (x + col)] =
                        temp[static_cast<size_t>(i) * dstW + col];
    }
}

void CDCBitmap::CopyFrom(int x, int y, int w, int h, CDC* source) {
    // The cast gives null for a null source or for another kind of CDC, and then nothing is
    // copied.
    auto* src = dynamic_cast<CDCBitmap*>(source);
    if (static_cast<uint32_t>(x) >= m_width || static_cast<uint32_t>(y) >= m_height || !src || !m_pixels ||
        !src->m_pixels)
        return;
    m_dirty = 1;
    // The source is always read from its top left corner, so its full width and height are the
    // limits there, while the destination allows only what remains to the right of x and below y.
    // Colour key pixels are left out of the copy.
    w = std::min({w, static_cast<int>(m_width) - x, static_cast<int>(src->m_width)});
    h = std::min({h, static_cast<int>(m_height) - y, static_cast<int>(src->m_height)});
    for (int r = 0; r < h; ++r) {
        const uint32_t* s = src->m_pixels + static_cast<size_t>(r) * src->m_width;
        uint32_t* d = m_pixels + static_cast<size_t>(y + r) * m_width + x;
        for (int c = 0; c < w; ++c)
            if (s[c] != kDCColorKey)
                d[c] = s[c];
    }
}

// Unlike CopyFrom this copies colour key pixels too and can start anywhere in the source. Every
// row and column is checked against both bitmaps, so negative or oversized positions just lose the
// pixels that fall outside.
void CDCBitmap::CopyRect(int x, int y, int srcX, int srcY, int w, int h, const CDCBitmap* source) {
    if (!m_pixels)
        return;
    m_dirty = 1;
    if (!source || !source->m_pixels)
        return;
    for (int r = 0; r < h; ++r) {
        const int dy = y + r, sy = srcY + r;
        if (static_cast<uint32_t>(dy) >= m_height || static_cast<uint32_t>(sy) >= source->m_height)
            continue;
        for (int c = 0; c < w; ++c) {
            const int dx = x + c, sx = srcX + c;
            if (static_cast<uint32_t>(dx) < m_width && static_cast<uint32_t>(sx) < source->m_width)
                m_pixels[static_cast<size_t>(dy) * m_width + dx] =
                    source->m_pixels[static_cast<size_t>(sy) * source->m_width + sx];
        }
    }
}

// Draws the run-length coded palette images of a motion, each centred on (x, y); later clips cover
// earlier ones. The clip's offset, zoom and tint are not applied here, DrawMotionTextured does
// that.
void CDCBitmap::DrawMotion(int x, int y, const CSprRes* sprite, const CMotion* motion,
                           const uint32_t* palette) {
    if (!m_pixels || !sprite || !motion || !palette)
        return;
    m_dirty = 1;
    for (int i = 0; i < motion->m_numClips; ++i) {
        const CSprClip& clip = motion->GetClip(i);
        if (clip.sprIndex == -1)
            continue;
        const CSprImage* img = sprite->GetImage(clip.clipType, clip.sprIndex);
        // True-colour images have no run-length bytes; DrawMotionTextured draws them.
        if (!img || !img->m_spr || img->m_width <= 0 || img->m_height <= 0)
            continue;
        const int iw = img->m_width, ih = img->m_height;
        const int left = x - iw / 2, top = y - ih / 2;
        const int x0 = std::max(left, 0), x1 = std::min(left + iw, static_cast<int>(m_width));
        const int y0 = std::max(top, 0), y1 = std::min(top + ih, static_cast<int>(m_height));
        if (x0 >= x1 || y0 >= y1)
            continue;
        const bool mirror = clip.flags != 0;
        const uint8_t* rle = img->m_spr.get();
        const uint32_t size = img->m_sprSize;
        // The stream holds a palette index per pixel, row after row, except that a zero byte is
        // followed by a count of transparent pixels. The bytes 5, 0, 3, 7 thus mean index 5, three
        // transparent pixels and index 7. Runs may cross row ends, so the stream can only be read
        // in order and clipped pixels have to be stepped over, not jumped to.
        uint32_t src = 0;
        unsigned pending = 0;
        bool ended = false;
        // The next index of the stream; a stream that ends early gives transparent pixels.
        auto next = [&]() -> uint8_t {
            if (pending > 0) {
                --pending;
                return 0;
            }
            if (src >= size) {
                ended = true;
                return 0;
            }
            const uint8_t b = rle[src++];
            if (b != 0)
                return b;
            // The zero returned now is the first pixel of the run, so only count - 1 remain
            // pending. A count of 0, or a stream that ends right after the zero byte, is taken as
            // a single transparent pixel.
            const uint8_t c = src < size ? rle[src++] : 1;
            pending = c > 0 ? c - 1u : 0u;
            return 0;
        };
        auto skip = [&](int64_t n) {
            while (n > 0 && !ended) {
                // Takes a transparent run in one step, and only as much of it as is being skipped;
                // the rest stays pending for the visible pixels that follow.
                if (pending > 0) {
                    const int64_t k = std::min<int64_t>(n, pending);
                    pending -= static_cast<unsigned>(k);
                    n -= k;
                } else {
                    next();
                    --n;
                }
            }
        };
        // Passes the rows above the bitmap and the hidden left part of the first visible row.
        skip(static_cast<int64_t>(iw) * (y0 - top) + (x0 - left));
        for (int r = y0; r < y1 && !ended; ++r) {
            uint32_t* row = m_pixels + static_cast<size_t>(r) * m_width;
            for (int k = 0; k < x1 - x0; ++k) {
                const uint8_t idx = next();
                const int col = mirror ? x1 - 1 - k : x0 + k;
                if (idx != 0)
                    row[col] = From1555(palette[idx]);
            }
            // The right part hidden on this row and the left part hidden on the next are adjacent
            // in the stream, so one skip covers both. An image 10 wide with left = -3 skips 3 at
            // first, then draws 7 and skips 3 on each row.
            skip(iw - (x1 - x0));
        }
    }
}

// Enlarges by whole factors: each visible texel becomes a block of scaleX by scaleY pixels.
// 1-5-5-5 texels are either copied or left out, 4-4-4-4 texels are blended by their alpha.
void CDCBitmap::BlitTextureScaled(int x, int y, CTexture* texture, int srcX, int srcY, int srcW, int srcH,
                                  bool mirror, int scaleX, int scaleY) {
    if (!m_pixels || !texture || scaleX <= 0 || scaleY <= 0)
        return;
    TexLock lock(texture);
    if (!lock)
        return;
    m_dirty = 1;
    const int fmt = texture->m_pf;
    for (int r = 0; r < srcH; ++r)
        for (int c = 0; c < srcW; ++c) {
            uint32_t t;
            if (!lock.At(srcX + c, srcY + r, t))
                continue;
            // Mirroring changes only where the block lands: of 4 columns, source column 0 goes to
            // place 3.
            const int placed = mirror ? srcW - 1 - c : c;
            uint32_t out = 0;
            float a = 1.0f;
            bool blend = false;
            if (fmt == TF_A4R4G4B4) {
                const uint32_t A = t >> 12;
                if (A == 0)
                    continue;
                // The factor is a rounded 1/15. Only alpha 15 passes 0.97, since 14 gives about
                // 0.933, and it is set to exactly 1 so that nothing of the destination shows
                // through.
                a = static_cast<float>(A) * 0.06666667f;
                if (a > 0.97f)
                    a = 1.0f;
                out = ((t >> 8) & 0xF) * 16 << 16 | ((t >> 4) & 0xF) * 16 << 8 | (t & 0xF) * 16;
                blend = true;
            } else if (fmt == TF_A1R5G5B5) {
                if (!(t & 0x8000))
                    continue;
                out = From1555(t);
            } else {
                return;
            }
            for (int by = 0; by < scaleY; ++by) {
                const int py = y + r * scaleY + by;
                if (static_cast<uint32_t>(py) >= m_height)
                    continue;
                for (int bx = 0; bx < scaleX; ++bx) {
                    const int px = x + placed * scaleX + bx;
                    if (static_cast<uint32_t>(px) >= m_width)
                        continue;
                    uint32_t& d = m_pixels[static_cast<size_t>(py) * m_width + px];
                    if (!blend) {
                        d = out;
                        continue;
                    }
                    // The destination's top byte is kept and the three colour channels are mixed.
                    // With alpha 8, a is about 0.533, so a destination of 100 and a texel channel
                    // of 240 give 46.7 + 128, cut to 174.
                    uint32_t res = d & 0xFF000000u;
                    for (int sh = 0; sh <= 16; sh += 8) {
                        const float dv = static_cast<float>((d >> sh) & 0xFF),
                                    sv = static_cast<float>((out >> sh) & 0xFF);
                        res |= static_cast<uint32_t>(static_cast<int>(dv * (1.0f - a) + sv * a)) << sh;
                    }
                    d = res;
                }
            }
        }
}

void CDCBitmap::ClearSurface(const Rect* rect, uint32_t colour) {
    if (!m_pixels)
        return;
    m_dirty = 1;
    // The caller passes red in the lowest byte, as a GDI colour does, while the pixels hold blue
    // there, so the two bytes change places: 0x00112233 is stored as 0x00332211. The top byte goes
    // through unchanged.
    const uint32_t c = (colour & 0xFF00FF00u) | (colour & 0xFF) << 16 | (colour >> 16 & 0xFF);
    const int l = rect ? std::max(rect->left, 0) : 0, t = rect ? std::max(rect->top, 0) : 0;
    const int r = rect ? std::min(rect->right, static_cast<int>(m_width)) : static_cast<int>(m_width),
              b = rect ? std::min(rect->bottom, static_cast<int>(m_height)) : static_cast<int>(m_height);
    if (l >= r || t >= b)
        return;
    // One row is filled pixel by pixel and copied to the others: a window's background is a
    // quarter of a million pixels, filled on every draw.
    uint32_t* const first = m_pixels + static_cast<size_t>(t) * m_width + l;
    const size_t width = static_cast<size_t>(r - l);
    std::fill_n(first, width, c);
    for (int yy = t + 1; yy < b; ++yy)
        std::memcpy(first + static_cast<size_t>(yy - t) * m_width, first, width * sizeof *first);
}

void CDCBitmap::UploadTiles() {
    if (!m_dirty || !m_pixels)
        return;
    // Tiles are numbered row by row, and those at the right and bottom edges are smaller. A bitmap
    // of 600 by 300 gets 6: widths 256, 256 and 88, in rows 256 and 44 high. DrawToScreen relies
    // on this order.
    if (m_tiles.empty()) {
        for (uint32_t ty = 0; ty < m_height; ty += 256)
            for (uint32_t tx = 0; tx < m_width; tx += 256)
                m_tiles.push_back(g_texMgr.CreateTexture(static_cast<int>(std::min(m_width - tx, 256u)),
                                                         static_cast<int>(std::min(m_height - ty, 256u)),
                                                         TF_A1R5G5B5));
        m_tileVersions.assign(m_tiles.size(), 0);
    }
    const size_t n = static_cast<size_t>(m_width) * m_height;
    // The top byte may be zero, as in a new bitmap or after a ClearSurface whose colour had none.
    // It is filled before the comparison below, so that it cannot make an unchanged tile look
    // different.
    for (size_t i = 0; i < n; ++i)
        m_pixels[i] |= 0xFF000000u;
    // Windows repaint every frame whose picture stays the same (a frame the manager invalidates
    // each pass, a redraw of every window): a tile whose pixels are those it was last given, and
    // whose texture nobody else has written since, is not converted, uploaded and decoded again.
    const bool haveUploaded = m_uploaded != nullptr;
    // haveUploaded was taken before this allocation because the new memory is not initialised and
    // must not be compared yet. If the allocation fails, every tile is uploaded in full and the
    // next upload tries again.
    if (!haveUploaded)
        m_uploaded.reset(new (std::nothrow) uint32_t[n]);
    size_t k = 0;
    for (uint32_t ty = 0; ty < m_height; ty += 256)
        for (uint32_t tx = 0; tx < m_width; tx += 256, ++k) {
            if (k >= m_tiles.size() || !m_tiles[k])
                continue;
            CTexture* tile = m_tiles[k];
            const uint32_t tw = std::min(m_width - tx, 256u), th = std::min(m_height - ty, 256u);
            const plat::gfx::Surface* surface = tile->GetDDSurface();
            if (haveUploaded && m_uploaded && surface && surface->Version() == m_tileVersions[k]) {
                bool same = true;
                for (uint32_t r = 0; r < th && same; ++r) {
                    const size_t at = static_cast<size_t>(ty + r) * m_width + tx;
                    same = std::memcmp(m_pixels + at, m_uploaded.get() + at, tw * sizeof(uint32_t)) == 0;
                }
                if (same)
                    continue;
            }
            // The tile's rows lie m_width pixels apart in the bitmap, not tw, so the row length is
            // passed along.
            tile->Update(0, 0, static_cast<int>(tw), static_cast<int>(th),
                         m_pixels + static_cast<size_t>(ty) * m_width + tx, false, static_cast<int>(m_width));
            // Read after Update, so that this write counts as known and only a later one by
            // somebody else makes the versions differ.
            m_tileVersions[k] = surface ? surface->Version() : 0;
            if (m_uploaded)
                for (uint32_t r = 0; r < th; ++r) {
                    const size_t at = static_cast<size_t>(ty + r) * m_width + tx;
                    std::memcpy(m_uploaded.get() + at, m_pixels + at, tw * sizeof(uint32_t));
                }
        }
    m_dirty = 0;
}

// The tile number k is counted from w and h, not from the bitmap's size, so w has to span as many
// columns of 256 as the bitmap does. For a bitmap 600 wide that means a w from 513 to 768.
void CDCBitmap::DrawToScreen(int x, int y, int w, int h, uint32_t colour) {
    UploadTiles();
    if (m_tiles.empty())
        return;
    size_t k = 0;
    for (int ty = 0; ty < h; ty += 256)
        for (int tx = 0; tx < w; tx += 256, ++k)
            if (k < m_tiles.size() && m_tiles[k])
                m_tiles[k]->DrawSurface(x + tx, y + ty, std::min(w - tx, 256), std::min(h - ty, 256), colour);
}

// Puts the whole bitmap into one texture instead of tiles. An empty slot receives a new texture, a
// filled one is updated in place. m_dirty is not touched, so a later DrawToScreen still uploads
// its tiles.
void CDCBitmap::UpdateTexture(CTexture** slot) {
    if (!slot || !m_pixels)
        return;
    const size_t n = static_cast<size_t>(m_width) * m_height;
    for (size_t i = 0; i < n; ++i)
        m_pixels[i] |= 0xFF000000u;
    if (*slot)
        (*slot)->Update(0, 0, static_cast<int>(m_width), static_cast<int>(m_height), m_pixels, false, 0);
    else
        *slot = g_texMgr.CreateScaledTexture(static_cast<int>(m_width), static_cast<int>(m_height), m_pixels,
                                             TF_A1R5G5B5, false, true);
}

void CDCBitmap::DrawMotionTextured(int clipX, int clipY, int clipW, int clipH, const CSprRes* sprite,
                                   const CMotion* motion, int x, int y, float scale,
                                   const uint32_t* palette) {
    if (!sprite || !motion)
        return;
    if (!palette)
        palette = sprite->m_pal;
    for (int i = 0; i < motion->m_numClips; ++i) {
        const CSprClip& clip = motion->GetClip(i);
        if (clip.sprIndex == -1)
            continue;
        const CSprImage* img = sprite->GetImage(clip.clipType, clip.sprIndex);
        if (!img)
            continue;
        const float zx = clip.zoomx * scale, zy = clip.zoomy * scale;
        CTexture* tex = nullptr;
        float uv[4] = {0, 0, 0, 0};
        // Palette images are looked up in the renderer by image and palette, and added only when
        // not found; uv then tells where on the shared page the image lies. Other images carry
        // their own texture, and uv stays at zero.
        if (clip.clipType == 0) {
            if (!g_renderer)
                continue;
            tex = g_renderer->FindSprTexture(img, palette, uv);
            if (!tex)
                tex = g_renderer->AddSprTexture(img, palette, uv);
        } else {
            tex = img->m_tex;
        }
        if (!tex)
            continue;
        const uint32_t colour = static_cast<uint32_t>(clip.a) << 24 | static_cast<uint32_t>(clip.r) << 16 |
                                static_cast<uint32_t>(clip.g) << 8 | clip.b;
        // Texture coordinates back to texels of the page (pages of large images are wider than 256).
        const int srcX = Trunc(uv[0] * static_cast<float>(tex->m_w));
        const int srcY = Trunc(uv[1] * static_cast<float>(tex->m_h));
        // The clip's offset is scaled along with its size: clip.x = 10 at zoom 1.5 and scale 2
        // moves the image 30 pixels from x. Trunc keeps results outside the int range from being
        // undefined.
        DrawTextureTinted(clipX, clipY, clipW, clipH, tex, img->m_width, img->m_height, zx, zy, colour,
                          clip.flags != 0, Trunc(clip.x * zx + x), Trunc(clip.y * zy + y), srcX, srcY);
    }
}

// Draws a texture area at any positive zoom by taking the nearest lower texel. x and y count from
// the corner of the clip rectangle, which must lie wholly inside the bitmap or nothing is drawn.
// Writing the zoom tests as negations also rejects NaN, and a colour of 0 draws nothing.
void CDCBitmap::DrawTextureTinted(int clipX, int clipY, int clipW, int clipH, CTexture* texture, int srcW,
                                  int srcH, float zoomX, float zoomY, uint32_t colour, bool mirror, int x,
                                  int y, int srcX, int srcY) {
    if (!m_pixels || !texture || clipX < 0 || clipY < 0 || clipW < 0 || clipH < 0 ||
        static_cast<int64_t>(clipX) + clipW > m_width || static_cast<int64_t>(clipY) + clipH > m_height ||
        !(zoomX > 0) || !(zoomY > 0) || colour == 0 || srcW <= 0 || srcH <= 0)
        return;
    const int fmt = texture->m_pf;
    if (fmt != TF_A4R4G4B4 && fmt != TF_A1R5G5B5)
        return;
    TexLock lock(texture);
    if (!lock)
        return;
    m_dirty = 1;
    // The tint channels are multiplied by the alpha once, ahead of the loops, so that a pixel
    // needs only destination * k + texel * tint. With colour 0x80FF0000, k is about 0.498 and tr
    // about 0.502: a destination red of 100 and a texel of 248 give 174.
    const float a = static_cast<float>(colour >> 24) / 255.0f, k = 1.0f - a;
    const float tr = static_cast<float>((colour >> 16) & 0xFF) * a / 255.0f;
    const float tg = static_cast<float>((colour >> 8) & 0xFF) * a / 255.0f;
    const float tb = static_cast<float>(colour & 0xFF) * a / 255.0f;
    const int p = lock.perRow;
    const int64_t origin = static_cast<int64_t>(srcY) * p + srcX;
    // Texel positions in the loop count from origin, so two bounds apply: limit for the rows of
    // the source area and surfaceTexels for the whole locked surface.
    const int64_t limit = static_cast<int64_t>(p) * srcH;
    const int64_t surfaceTexels = static_cast<int64_t>(p) * lock.rows;
    const int dw = Trunc(srcW * zoomX), dh = Trunc(srcH * zoomY);
    const float ix = 1.0f / zoomX, iy = 1.0f / zoomY;
    // Visible columns and their texel offsets are the same for every row: found once.
    // In 64 bits: a position near the ends of the int range from a damaged action file must not
    // wrap into a range of rows or columns far outside the bitmap.
    const int64_t x64 = x, y64 = y;
    // With x = -5, dw = 30 and clipW = 20 the columns run from 5 to 24, which land on 0 to 19 of
    // the clip.
    const int64_t firstColumn = std::max<int64_t>(0, -x64), endColumn = std::min<int64_t>(dw, clipW - x64);
    if (firstColumn >= endColumn)
        return;
    // Both now lie within 0..dw.
    const int i0 = static_cast<int>(firstColumn), i1 = static_cast<int>(endColumn);
    std::vector<int64_t> colOffset(static_cast<size_t>(i1 - i0));
    // Dividing by the zoom leads back to the source: at zoom 0.5 the columns 0, 1, 2 read texels
    // 0, 2, 4. Mirrored, an image 10 wide starts from texel 9 and goes down.
    for (int i = i0; i < i1; ++i)
        colOffset[static_cast<size_t>(i - i0)] =
            mirror ? static_cast<int64_t>(srcW) - 1 - Trunc(i * ix) : Trunc(i * ix);
    // An opaque white tint leaves the texel's colour as it is.
    const bool plain = colour == 0xFFFFFFFFu;
    // Only the visible rows are walked: a clip zoomed a million times (a damaged action file) would
    // otherwise spend seconds on rows outside the clip.
    const int64_t j0 = std::max<int64_t>(0, -y64), j1 = std::min<int64_t>(dh, clipH - y64);
    if (j0 >= j1)
        return;
    for (int j = static_cast<int>(j0); j < j1; ++j) {
        const int py = y + j;
        const int64_t rowBase = static_cast<int64_t>(Trunc(j * iy)) * p;
        uint32_t* row = m_pixels + static_cast<size_t>(clipY + py) * m_width + clipX;
        for (int i = i0; i < i1; ++i) {
            const int64_t s = rowBase + colOffset[static_cast<size_t>(i - i0)];
            // Rounding of j * iy, or an area that does not fit its page, can point past the
            // texels, so each position is checked before the read.
            if (s < 0 || s >= limit || origin + s < 0 || origin + s >= surfaceTexels)
                continue;
            const uint32_t t = lock.texels[origin + s];
            uint32_t R, G, B;
            if (fmt == TF_A4R4G4B4) {
                // For this format the texel's alpha only decides whether the pixel is drawn. The
                // strength of the blend comes from the tint alone, unlike in BlitTextureScaled.
                if ((t >> 12) == 0)
                    continue;
                R = ((t >> 8) & 0xF) * 16;
                G = ((t >> 4) & 0xF) * 16;
                B = (t & 0xF) * 16;
            } else {
                if (!(t & 0x8000))
                    continue;
                R = ((t >> 10) & 0x1F) * 8;
                G = ((t >> 5) & 0x1F) * 8;
                B = (t & 0x1F) * 8;
            }
            uint32_t& d = row[x + i];
            if (plain) {
                d = 0xFF000000u | R << 16 | G << 8 | B;
                continue;
            }
            const uint32_t r2 =
                static_cast<uint32_t>(static_cast<float>((d >> 16) & 0xFF) * k + static_cast<float>(R) * tr);
            const uint32_t g2 =
                static_cast<uint32_t>(static_cast<float>((d >> 8) & 0xFF) * k + static_cast<float>(G) * tg);
            const uint32_t b2 =
                static_cast<uint32_t>(static_cast<float>(d & 0xFF) * k + static_cast<float>(B) * tb);
            d = 0xFF000000u | std::min(r2, 255u) << 16 | std::min(g2, 255u) << 8 | std::min(b2, 255u);
        }
    }
}

// A start left of or above the bitmap refuses the whole call, while an excess on the right or
// below is cut off. Pixels equal to the colour key stay as they are, so the transparent parts keep
// their marker.
void CDCBitmap::AddBrightness(int x, int y, int w, int h, int delta) {
    if (!m_pixels || x < 0 || y < 0 || x > static_cast<int>(m_width) || y > static_cast<int>(m_height) ||
        w <= 0 || h <= 0)
        return;
    m_dirty = 1;
    const int x1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(x) + w, m_width));
    const int y1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(y) + h, m_height));
    auto add = [delta](uint32_t v) {
        // Channels stop at the ends of their range instead of wrapping: 250 + 10 gives 255 and 5 -
        // 10 gives 0.
        return static_cast<uint32_t>(std::clamp(static_cast<int>(v) + delta, 0, 255));
    };
    for (int r = y; r < y1; ++r)
        for (int c = x; c < x1; ++c) {
            uint32_t& p = m_pixels[static_cast<size_t>(r) * m_width + c];
            if (p == kDCColorKey)
                continue;
            p = 0xFF000000u | add((p >> 16) & 0xFF) << 16 | add((p >> 8) & 0xFF) << 8 | add(p & 0xFF);
        }
}

// ---------------------------------------------------------------- CDCSurface

CDCSurface::CDCSurface(int width, int height) : m_surface(std::make_unique<CSurface>(width, height)) {}

// Takes over a finished surface. Its size comes with it, so the two numbers are not used.
CDCSurface::CDCSurface(int, int, std::unique_ptr<CSurface> surface) : m_surface(std::move(surface)) {}

// The surface is not owned and must outlive this object, whose destructor may still unlock it. No
// CSurface is made here, so PutPixels, PutPixelsStretched, ClearSurface and DrawToScreen, which
// need one, draw nothing; GetDC, CopyFrom and BlitTextureScaled go through DDSurface and do work.
CDCSurface::CDCSurface(plat::gfx::Surface* borrowed) : m_borrowed(borrowed) {}

plat::gfx::Surface* CDCSurface::DDSurface() const {
    if (m_borrowed)
        return m_borrowed;
    return m_surface ? m_surface->GetDDSurface() : nullptr;
}

CDCSurface::~CDCSurface() {
    // A DC still handed out means the surface is still locked. The members are destroyed after
    // this body, so the surface can be unlocked here.
    if (m_dcOut)
        ReleaseDC(&m_dc);
}

// Grows only, and a new surface replaces the old one without copying its picture. Release the DC
// first: ReleaseDC unlocks whatever surface is current at that time, not the one that was locked.
void CDCSurface::Resize(int width, int height) {
    if (!m_surface || width > m_surface->m_w || height > m_surface->m_h)
        m_surface = std::make_unique<CSurface>(width, height);
}

bool CDCSurface::GetDC(plat::gdi::Dc** out) {
    plat::gfx::Surface* s = DDSurface();
    // One DC at a time: a second call fails until ReleaseDC, so each lock has exactly one unlock.
    if (!s || m_dcOut)
        return false;
    uint8_t* bits = s->Lock(nullptr);
    if (!bits)
        return false;
    plat::gdi::Target t;
    t.bits = bits;
    t.width = s->Width();
    t.height = s->Height();
    t.pitch = s->Pitch();
    // The masks go along because the surface may have another pixel layout than the bitmap's fixed
    // 32 bits.
    t.bitsPerPixel = s->Format().bits;
    t.rMask = s->Format().rMask;
    t.gMask = s->Format().gMask;
    t.bMask = s->Format().bMask;
    m_dc.SetTarget(t);
    m_dcOut = true;
    if (out)
        *out = &m_dc;
    return true;
}

// Does nothing when no DC is out, so calling it twice is harmless. The DC is emptied before the
// unlock, as the locked address must not be used afterwards; Touch follows because the drawing
// went through that raw address.
void CDCSurface::ReleaseDC(plat::gdi::Dc*) {
    if (!m_dcOut)
        return;
    m_dcOut = false;
    m_dc.SetTarget({});
    if (plat::gfx::Surface* s = DDSurface()) {
        s->Unlock();
        s->Touch();
    }
}

void CDCSurface::PutPixels(int x, int y, int w, int h, const uint32_t* pixels, uint8_t useKey) {
    if (m_surface && m_surface->GetDDSurface())
        m_surface->Update(x, y, w, h, pixels, useKey != 0, 0);
}

void CDCSurface::PutPixelsStretched(int x, int y, int srcW, int srcH, int, int, const uint32_t* pixels,
                                    int flag) {
    if (m_surface && m_surface->GetDDSurface())
        m_surface->Update(x, y, srcW, srcH, pixels, flag != 0, 0);
}

void CDCSurface::CopyFrom(int x, int y, int w, int h, CDC* source) {
    auto* src = dynamic_cast<CDCSurface*>(source);
    plat::gfx::Surface* d = DDSurface();
    plat::gfx::Surface* s = src ? src->DDSurface() : nullptr;
    if (!d || !s)
        return;
    // The source is read from its top left corner, and the size is cut to what both surfaces can
    // hold. A negative x or y is refused below, not clipped.
    w = std::min({w, s->Width(), d->Width() - x});
    h = std::min({h, s->Height(), d->Height() - y});
    if (x < 0 || y < 0 || w <= 0 || h <= 0)
        return;
    const Rect sr{0, 0, w, h}, dr{x, y, x + w, y + h};
    d->Blt(&dr, *s, &sr, true);
}

// The same enlarging by whole factors as in CDCBitmap, but for 1-5-5-5 textures only: texels
// without the top bit are left out and the others replace the destination with no blending.
void CDCSurface::BlitTextureScaled(int x, int y, CTexture* texture, int srcX, int srcY, int srcW, int srcH,
                                   bool mirror, int scaleX, int scaleY) {
    plat::gfx::Surface* d = DDSurface();
    if (!d || !texture || texture->m_pf != TF_A1R5G5B5 || scaleX <= 0 || scaleY <= 0)
        return;
    TexLock lock(texture);
    if (!lock)
        return;
    for (int r = 0; r < srcH; ++r)
        for (int c = 0; c < srcW; ++c) {
            uint32_t t;
            if (!lock.At(srcX + c, srcY + r, t) || !(t & 0x8000))
                continue;
            // The shifts take each 5-bit channel to the top of a byte in one step: 0x7C00 >> 7 and
            // 0x03E0 >> 2 are both 0xF8.
            const int R = static_cast<int>((t >> 7) & 0xF8), G = static_cast<int>((t >> 2) & 0xF8),
                      B = static_cast<int>((t & 0x1F) << 3);
            // A 16-bit destination is packed with the screen's channel layout held by g_3dDevice,
            // one of another depth with the format of the surface itself.
            const uint32_t pixel = d->Format().bits == 16
                                       ? g_3dDevice.PackChannels(R, G, B)
                                       : plat::gfx::PackARGB(d->Format(), 0xFF000000u | R << 16 | G << 8 | B);
            const int placed = mirror ? srcW - 1 - c : c;
            for (int by = 0; by < scaleY; ++by)
                for (int bx = 0; bx < scaleX; ++bx) {
                    const int px = x + placed * scaleX + bx, py = y + r * scaleY + by;
                    if (px >= 0 && py >= 0 && px < d->Width() && py < d->Height())
                        d->SetPixel(px, py, pixel);
                }
        }
    // Called once after the loops, so that the surface is marked a single time for the whole
    // image.
    d->Touch();
}

void CDCSurface::ClearSurface(const Rect* rect, uint32_t colour) {
    if (m_surface && m_surface->GetDDSurface())
        m_surface->ClearSurface(rect, colour);
}

void CDCSurface::DrawToScreen(int x, int y, int w, int h, uint32_t colour) {
    if (m_surface && m_surface->GetDDSurface())
        m_surface->DrawSurface(x, y, w, h, colour);
}
