/*
 * Holds pixels in memory in a surface's own format and converts them to and from 0xAARRGGBB.
 * Locks, fills and blits first finish queued draws, then work on the raw bits and record the
 * rectangle they changed. Those rectangles let the decoded copies, one plain and one with the
 * colour key applied, be patched rather than decoded whole. Each copy remembers the version it was
 * made from, and the list of rectangles is emptied only when no copy in use still needs it.
 */
#include "platform/gfx/Gfx.h"
#include "platform/gfx/GfxPending.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace plat::gfx {
namespace {

// For a zero mask countr_zero gives 32, and shifting a 32-bit value by that is undefined, hence
// the 0.
int Shift(uint32_t mask) { return mask ? std::countr_zero(mask) : 0; }
// Counts set bits, which is the channel's width as long as the mask's bits are contiguous.
int Width(uint32_t mask) { return std::popcount(mask); }

uint32_t PackChannel(uint32_t c8, uint32_t mask) {
    if (!mask)
        return 0;
    int w = Width(mask);
    // A narrow channel keeps the high bits: 200 in five bits is 200 >> 3 = 25. A wide one is
    // padded with zeros below.
    uint32_t v = w >= 8 ? c8 << (w - 8) : c8 >> (8 - w);
    return (v << Shift(mask)) & mask;
}

uint32_t UnpackChannel(uint32_t pixel, uint32_t mask) {
    // A format without the channel (the bump maps' blue) reads it as 0; repeating no bits would
    // never reach eight.
    if (!mask)
        return 0;
    int w = Width(mask);
    uint32_t v = (pixel & mask) >> Shift(mask);
    if (w >= 8)
        return v >> (w - 8);
    // Repeat the bits so that the full channel maps to 255.
    uint32_t out = 0;
    int have = 0;
    while (have < 8) {
        // With five bits, 25 becomes 25 << 5 | 25 = 825 after two rounds; ten bits are then held,
        // and 825 >> 2 gives 206. The full value 31 gives 1023 >> 2 = 255.
        out = (out << w) | v;
        have += w;
    }
    return out >> (have - 8);
}

// Empty rectangles pass as long as their edges are in range and not reversed, so callers test for
// emptiness themselves.
bool Inside(const Rect& r, int w, int h) {
    return r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h && r.left <= r.right &&
           r.top <= r.bottom;
}

/// Every 16-bit pixel of a format as 0xAARRGGBB, worked out once per format: a texture's texels
/// are decoded by looking each up rather than taking its channels apart.
const uint32_t* DecodeTable16(const PixelFormat& f) {
    struct Table {
        PixelFormat format;
        std::unique_ptr<uint32_t[]> argb;
    };
    static std::mutex mutex;
    static std::vector<Table> tables;
    // Held while a table is built, so two threads asking for the same format cannot both add it.
    // The pointer returned stays good when the vector grows, since only the unique_ptr moves and
    // entries are never removed.
    std::lock_guard lock(mutex);
    for (const Table& t : tables)
        if (t.format == f)
            return t.argb.get();
    auto argb = std::make_unique<uint32_t[]>(65536);
    for (uint32_t p = 0; p < 65536; ++p)
        argb[p] = UnpackARGB(f, p);
    tables.push_back(Table{f, std::move(argb)});
    return tables.back().argb.get();
}

} // namespace

uint32_t PackARGB(const PixelFormat& f, uint32_t argb) {
    if (f.bits == 32 && f.rMask == 0xFF0000 && f.gMask == 0xFF00 && f.bMask == 0xFF)
        return f.aMask ? argb : (argb & 0xFFFFFF);
    return PackChannel(argb >> 24, f.aMask) | PackChannel((argb >> 16) & 0xFF, f.rMask) |
           PackChannel((argb >> 8) & 0xFF, f.gMask) | PackChannel(argb & 0xFF, f.bMask);
}

uint32_t UnpackARGB(const PixelFormat& f, uint32_t pixel) {
    if (f.bits == 32 && f.rMask == 0xFF0000 && f.gMask == 0xFF00 && f.bMask == 0xFF)
        return f.aMask ? pixel : (pixel | 0xFF000000u);
    // A missing alpha channel means opaque, unlike a missing colour, which reads as 0.
    uint32_t a = f.aMask ? UnpackChannel(pixel, f.aMask) : 0xFF;
    return a << 24 | UnpackChannel(pixel, f.rMask) << 16 | UnpackChannel(pixel, f.gMask) << 8 |
           UnpackChannel(pixel, f.bMask);
}

Surface::Surface(int width, int height, const PixelFormat& format)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_format(format) {
    // Rows follow one another without padding, and calloc makes each pixel start as 0.
    m_pitch = m_width * std::max(1, format.bits / 8);
    // One byte at least, so that an empty surface still has a valid (never read) address.
    m_bits.reset(static_cast<uint8_t*>(std::calloc(std::max<size_t>(1, static_cast<size_t>(m_pitch) * m_height), 1)));
    if (!m_bits)
        throw std::bad_alloc();
}

// Queued draws may still use these bits, so they are finished before the memory goes.
Surface::~Surface() { detail::FinishPendingDraws(*this); }

uint64_t Surface::NextVersion() {
    static std::atomic<uint64_t> s_last{0};
    // One counter serves all surfaces, so no two calls get the same number; the first is 1.
    // Relaxed order is enough because nothing else is published through it.
    return s_last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Gives the address of the rectangle's top left pixel, or null when the surface is already locked
// or the rectangle reaches outside it. Rows are still m_pitch bytes apart, however narrow the
// rectangle. A null rect locks the whole surface.
uint8_t* Surface::Lock(const Rect* rect, Access access) {
    detail::FinishPendingDraws(*this);
    if (m_locked)
        return nullptr;
    Rect r = rect ? *rect : Rect{0, 0, m_width, m_height};
    if (!Inside(r, m_width, m_height))
        return nullptr;
    m_locked = true;
    m_lockedReadOnly = access == Access::ReadOnly;
    m_lockRect = r;
    return m_bits.get() + static_cast<size_t>(r.top) * m_pitch +
           static_cast<size_t>(r.left) * m_format.BytesPerPixel();
}

void Surface::Unlock() {
    if (m_locked) {
        m_locked = false;
        // Reported here rather than in Lock, because the caller writes through the pointer until
        // now. A read-only lock reports nothing.
        if (!m_lockedReadOnly)
            Changed(m_lockRect);
    }
}

namespace {
Rect Bounds(const Rect& a, const Rect& b) {
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}
int64_t Area(const Rect& r) { return static_cast<int64_t>(r.Width()) * r.Height(); }
} // namespace

// Adds r to the short list of changed rectangles, which together must cover every change since
// m_changedBase. They may cover more than changed, which costs only extra decoding, but never
// less.
void Surface::Include(const Rect& r) {
    if (r.Empty())
        return;
    int kept = 0;
    for (int i = 0; i < m_changedCount; ++i) {
        // Returning here loses nothing even if earlier entries were dropped in this loop: those
        // lay inside r, and r lies inside this one.
        if (Bounds(m_changed[i], r) == m_changed[i])
            return; // inside a rectangle already there
        if (!(Bounds(m_changed[i], r) == r))
            m_changed[kept++] = m_changed[i]; // those inside r go
    }
    m_changedCount = kept;
    if (m_changedCount < kChangedRects) {
        m_changed[m_changedCount++] = r;
        return;
    }
    // The list is full, so r is merged where the area grows least. For r = {10,0,12,2}, merging
    // with {8,0,10,2} adds 4 and with {0,0,2,2} adds 20, so the first is widened.
    int best = 0;
    int64_t growth = INT64_MAX;
    for (int i = 0; i < m_changedCount; ++i) {
        const int64_t g = Area(Bounds(m_changed[i], r)) - Area(m_changed[i]);
        if (g < growth)
            growth = g, best = i;
    }
    m_changed[best] = Bounds(m_changed[best], r);
}

void Surface::SetColorKey(std::optional<uint32_t> key) {
    detail::FinishPendingDraws(*this);
    // The keyed copy depends on the key as well as on the pixels, so a new key makes it stale
    // though no pixel changed.
    m_colorKey = key;
    Touch();
}

uint32_t Surface::GetPixel(int x, int y) const {
    detail::FinishPendingDraws(*this);
    return PixelAt(m_bits.get() + static_cast<size_t>(y) * m_pitch, m_format.bits, x);
}

// Takes the start of a row and leaves queued draws alone, which DecodedARGB relies on. Depths
// other than 8, 16 and 32 read as 0.
uint32_t Surface::PixelAt(const uint8_t* p, int bits, int x) {
    switch (bits) {
    case 16: {
        uint16_t v;
        std::memcpy(&v, p + x * 2, 2);
        return v;
    }
    case 32: {
        uint32_t v;
        std::memcpy(&v, p + x * 4, 4);
        return v;
    }
    case 8:
        return p[x];
    default:
        return 0;
    }
}

void Surface::SetPixel(int x, int y, uint32_t pixel) {
    detail::FinishPendingDraws(*this);
    Include(Rect{x, y, x + 1, y + 1});
    PutPixel(x, y, pixel);
}

// Neither finishes draws nor records the change; Blt and Fill do both once for their whole
// rectangle instead of at each pixel.
void Surface::PutPixel(int x, int y, uint32_t pixel) {
    uint8_t* p = m_bits.get() + static_cast<size_t>(y) * m_pitch;
    switch (m_format.bits) {
    case 16: {
        uint16_t v = static_cast<uint16_t>(pixel);
        std::memcpy(p + x * 2, &v, 2);
        break;
    }
    case 32:
        std::memcpy(p + x * 4, &pixel, 4);
        break;
    case 8:
        p[x] = static_cast<uint8_t>(pixel);
        break;
    default:
        break;
    }
}

// Copies with optional stretching, colour key and format conversion. Fails if either surface is
// locked or a rectangle reaches outside its surface; an empty rectangle succeeds and changes
// nothing.
bool Surface::Blt(const Rect* dst, const Surface& src, const Rect* srcRect, bool useSrcKey) {
    detail::FinishPendingDraws(*this);
    detail::FinishPendingDraws(src);
    if (m_locked || src.m_locked)
        return false;
    Rect d = dst ? *dst : Rect{0, 0, m_width, m_height};
    Rect s = srcRect ? *srcRect : Rect{0, 0, src.m_width, src.m_height};
    if (!Inside(d, m_width, m_height) || !Inside(s, src.m_width, src.m_height))
        return false;
    if (d.Empty() || s.Empty())
        return true;
    const bool keyed = useSrcKey && src.m_colorKey.has_value();
    const uint32_t key = keyed ? *src.m_colorKey : 0;
    const bool sameFormat = src.m_format == m_format;
    const bool stretch = d.Width() != s.Width() || d.Height() != s.Height();
    const int bpp = m_format.BytesPerPixel();
    // Whole rows can be copied only when no pixel needs a decision or conversion. Blits within one
    // surface are kept out because memcpy does not allow overlap.
    if (sameFormat && !stretch && !keyed && &src != this) {
        for (int y = 0; y < d.Height(); ++y)
            std::memcpy(m_bits.get() + static_cast<size_t>(d.top + y) * m_pitch + d.left * bpp,
                        src.m_bits.get() + static_cast<size_t>(s.top + y) * src.m_pitch + s.left * bpp,
                        static_cast<size_t>(d.Width()) * bpp);
        Changed(d);
        return true;
    }
    // A blit of a surface onto itself reads from a copy so that overlapping rectangles work.
    std::unique_ptr<Surface> copy;
    const Surface* from = &src;
    if (&src == this) {
        copy = std::make_unique<Surface>(m_width, m_height, m_format);
        std::memcpy(copy->m_bits.get(), m_bits.get(), static_cast<size_t>(m_pitch) * m_height);
        from = copy.get();
    }
    for (int y = 0; y < d.Height(); ++y) {
        // Takes the nearest source row, rounding down: two rows stretched to four are read as 0,
        // 0, 1, 1. The product is 64-bit so that large sizes do not overflow.
        int sy = s.top + static_cast<int>(static_cast<int64_t>(y) * s.Height() / d.Height());
        for (int x = 0; x < d.Width(); ++x) {
            int sx = s.left + static_cast<int>(static_cast<int64_t>(x) * s.Width() / d.Width());
            uint32_t p = from->GetPixel(sx, sy);
            // The key is compared in the source's format, before conversion; a match leaves the
            // destination pixel as it was.
            if (keyed && p == key)
                continue;
            PutPixel(d.left + x, d.top + y, sameFormat ? p : PackARGB(m_format, UnpackARGB(src.m_format, p)));
        }
    }
    Changed(d);
    return true;
}

// The pixel is already in this surface's format and is stored without conversion.
bool Surface::Fill(const Rect* dst, uint32_t pixel) {
    detail::FinishPendingDraws(*this);
    if (m_locked)
        return false;
    Rect d = dst ? *dst : Rect{0, 0, m_width, m_height};
    if (!Inside(d, m_width, m_height))
        return false;
    for (int y = d.top; y < d.bottom; ++y) {
        if (m_format.bits == 32) {
            uint32_t* row = reinterpret_cast<uint32_t*>(m_bits.get() + static_cast<size_t>(y) * m_pitch);
            std::fill(row + d.left, row + d.right, pixel);
        } else {
            for (int x = d.left; x < d.right; ++x)
                PutPixel(x, y, pixel);
        }
    }
    Changed(d);
    return true;
}

const uint32_t* Surface::DecodedARGB(bool keyed) const {
    // Without a colour key both requests share the plain copy.
    keyed = keyed && m_colorKey.has_value();
    const int k = keyed ? 1 : 0;
    auto& cache = m_decoded[k];
    if (m_decodedVersion[k] != m_version) {
        // Threads drawing a scene may be reading the texels decoded before.
        detail::FinishPendingDraws(*this);
        // Patching needs a copy of the right size that was decoded no earlier than m_changedBase,
        // since the list says nothing of changes before that. Otherwise the whole surface is
        // decoded as one rectangle.
        const size_t n = static_cast<size_t>(m_width) * m_height;
        // After the texels, each row's first and last texel of alpha (GfxDecoded.h).
        const bool partial =
            cache.size() == n + 2 * static_cast<size_t>(m_height) && m_decodedVersion[k] >= m_changedBase;
        if (!partial)
            cache.resize(n + 2 * static_cast<size_t>(m_height));
        // Each changed rectangle on its own, in turn: each finds the rows' ends as the one before
        // left them.
        const Rect whole{0, 0, m_width, m_height};
        const Rect* rects = partial ? m_changed : &whole;
        const int rectCount = partial ? m_changedCount : 1;
        for (int ri = 0; ri < rectCount; ++ri) {
            const Rect r = rects[ri];
            // A row's alpha ends, worked out from the changed texels while they are at hand and from
            // the row's ends before the change, which hold outside the changed columns.
            auto alphaEnds = [&](int y) {
                const uint32_t* texels = cache.data() + static_cast<size_t>(y) * m_width;
                auto opaque = [&](int x) { return (texels[x] >> 24) != 0; };
                int cf = r.left, cl = r.right - 1;
                while (cf < r.right && !opaque(cf))
                    ++cf;
                while (cl > cf && !opaque(cl))
                    --cl;
                const bool inChange = cf < r.right;
                uint32_t* extent = cache.data() + n + 2 * static_cast<size_t>(y);
                // A full decode has no earlier ends to trust, so it starts from those of a row
                // without alpha.
                const int oldFirst = partial ? static_cast<int32_t>(extent[0]) : m_width,
                          oldLast = partial ? static_cast<int32_t>(extent[1]) : -1;
                // Texels are searched outside the change only if the old end lay within it and the
                // change now has no alpha. Say a row's alpha ran from 2 to 5 and columns 4 and 5
                // were cleared: first stays 2, while last is sought leftwards from 3 and found
                // there.
                int first, last;
                if (oldFirst < r.left)
                    first = oldFirst;
                else if (inChange)
                    first = cf;
                else if (oldFirst >= r.right) // m_width when the row had none
                    first = oldFirst;
                else
                    for (first = r.right; first < m_width && !opaque(first);)
                        ++first;
                if (oldLast >= r.right)
                    last = oldLast;
                else if (inChange)
                    last = cl;
                else if (oldLast < r.left) // -1 when the row had none
                    last = oldLast;
                else
                    for (last = r.left - 1; last >= 0 && !opaque(last);)
                        --last;
                // A row without alpha is always stored as m_width and -1, which the tests above
                // count on at the next change.
                if (first >= m_width)
                    last = -1;
                extent[0] = static_cast<uint32_t>(first);
                extent[1] = static_cast<uint32_t>(last);
            };
            const uint32_t key = keyed ? *m_colorKey : 0;
            if (m_format.bits == 16) {
                // Fetched once for each rectangle, because the lookup takes a lock.
                const uint32_t* table = DecodeTable16(m_format);
                for (int y = r.top; y < r.bottom; ++y) {
                    const uint8_t* row = m_bits.get() + static_cast<size_t>(y) * m_pitch;
                    uint32_t* out = cache.data() + static_cast<size_t>(y) * m_width;
                    for (int x = r.left; x < r.right; ++x) {
                        uint16_t p;
                        std::memcpy(&p, row + 2 * x, 2);
                        // A keyed texel becomes 0, alpha included, so it also falls outside the
                        // row's alpha ends.
                        out[x] = (keyed && p == key) ? 0u : table[p];
                    }
                    alphaEnds(y);
                }
            } else {
                for (int y = r.top; y < r.bottom; ++y) {
                    for (int x = r.left; x < r.right; ++x) {
                        // Not GetPixel: the device decodes while it queues draws, which must not finish them.
                        uint32_t p =
                            PixelAt(m_bits.get() + static_cast<size_t>(y) * m_pitch, m_format.bits, x);
                        cache[static_cast<size_t>(y) * m_width + x] =
                            (keyed && p == key) ? 0u : UnpackARGB(m_format, p);
                    }
                    alphaEnds(y);
                }
            }
        }
        m_decodedVersion[k] = m_version;
        // Once every decoded copy in use is current, changes are gathered afresh.
        const int other = 1 - k;
        // If the other copy is in use but older, the rectangles stay for it to be patched from.
        // One never decoded is empty and does not hold them back.
        if (m_decodedVersion[other] == m_version || m_decoded[other].empty()) {
            m_changedBase = m_version;
            m_changedCount = 0;
        }
    }
    return cache.data();
}

} // namespace plat::gfx
