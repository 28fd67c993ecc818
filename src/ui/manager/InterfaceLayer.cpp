// Composition of the interface layer from window tiles.
#include "ui/manager/InterfaceLayer.h"

#include "3dlib/3dDevice.h"
#include "3dlib/DC.h"
#include "3dlib/Renderer.h"
#include "3dlib/ScreenQuad.h"
#include "3dlib/Texture.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <cstring>

using plat::gfx::Rect;

UIInterfaceLayer g_interfaceLayer;

namespace {

constexpr int kTile = 256;
/// Beyond this many changed rectangles in a frame, their bounding box is composed instead.
constexpr size_t kMaxDirty = 24;
/// The alpha bit of the 1-5-5-5 format the window tiles use.
constexpr uint16_t kOpaque = 0x8000;

Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool IsLayerFormat(const plat::gfx::PixelFormat& f) {
    return f.bits == 16 && f.aMask == kOpaque && f.rMask == 0x7C00 && f.gMask == 0x03E0 && f.bMask == 0x001F;
}

/// The area of rects as rectangles that do not overlap: bands between the rectangles' top and
/// bottom edges, each band's spans merged, and a span that goes on unchanged from the band above
/// joined to its rectangle.
std::vector<Rect> UnionRects(const std::vector<Rect>& rects) {
    std::vector<int> edges;
    edges.reserve(rects.size() * 2);
    for (const Rect& r : rects) {
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Rect> out, open, next;
    std::vector<std::pair<int, int>> spans;
    for (size_t b = 0; b + 1 < edges.size(); ++b) {
        const int top = edges[b], bottom = edges[b + 1];
        spans.clear();
        for (const Rect& r : rects)
            if (r.top <= top && r.bottom >= bottom)
                spans.emplace_back(r.left, r.right);
        std::sort(spans.begin(), spans.end());
        next.clear();
        for (size_t i = 0; i < spans.size();) {
            int left = spans[i].first, right = spans[i].second;
            for (++i; i < spans.size() && spans[i].first <= right; ++i)
                right = std::max(right, spans[i].second);
            const auto same = std::find_if(open.begin(), open.end(), [&](const Rect& o) {
                return o.left == left && o.right == right && o.bottom == top;
            });
            if (same != open.end()) {
                next.push_back(Rect{left, same->top, right, bottom});
                same->right = same->left; // taken on
            } else {
                next.push_back(Rect{left, top, right, bottom});
            }
        }
        for (const Rect& o : open)
            if (!o.Empty())
                out.push_back(o);
        open.swap(next);
    }
    for (const Rect& o : open)
        out.push_back(o);
    return out;
}

/// Shows the layer's texels of r at the same place on the screen, as a window tile's quad shows its
/// own: same depth, colours and calibration, so that every pixel comes out the same.
void QueueLayerQuad(CTexture* tex, const Rect& r) {
    const float W = static_cast<float>(tex->m_w), H = static_cast<float>(tex->m_h);
    const float x0 = static_cast<float>(r.left), y0 = static_cast<float>(r.top);
    const float x1 = static_cast<float>(r.right), y1 = static_cast<float>(r.bottom);
    const float u0 = (x0 + g_texelOffsetU) / W, u1 = (x1 + g_texelOffsetU) / W;
    const float v0 = (y0 + g_texelOffsetV) / H, v1 = (y1 + g_texelOffsetV) / H;
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    RPQuad* rp = g_renderer->BorrowRP();
    FillScreenQuad(rp, xs, ys, 1e-5f, 0.99999f, us, vs, 0xFFFFFFFFu);
    for (TLVertex& v : rp->ownVerts)
        v.specular = 0xFFFFFFFF;
    rp->tex = tex;
    g_renderer->AddRP(rp, RP_ALPHA | RP_NOZTEST);
}

} // namespace

bool UIInterfaceLayer::CanCompose(UIWindow* w, uint32_t fade) {
    if (!m_enabled || fade != 0xFFFFFFFFu || w->m_isTextureWindow || !w->m_dc || w->m_w <= 0 || w->m_h <= 0)
        return false;
    CDCBitmap& dc = *w->m_dc;
    if (dc.GetWidth() != w->m_w || dc.GetHeight() != w->m_h)
        return false;
    dc.UploadTiles();
    const std::vector<CTexture*>& tiles = dc.GetTiles();
    const size_t across = static_cast<size_t>((w->m_w + kTile - 1) / kTile);
    const size_t down = static_cast<size_t>((w->m_h + kTile - 1) / kTile);
    if (tiles.size() != across * down)
        return false;
    for (const CTexture* t : tiles) {
        const plat::gfx::Surface* s = t ? t->GetDDSurface() : nullptr;
        if (!s || !IsLayerFormat(s->Format()) || s->ColorKey().has_value())
            return false;
    }
    return true;
}

uint64_t UIInterfaceLayer::TileStamp(const UIWindow* w) {
    uint64_t stamp = 0;
    for (const CTexture* t : w->m_dc->GetTiles()) {
        const plat::gfx::Surface* s = t->GetDDSurface();
        stamp += s->Version() * 0x9E3779B97F4A7C15ull + reinterpret_cast<uintptr_t>(s);
    }
    return stamp;
}

void UIInterfaceLayer::Reset() {
    delete m_texture;
    m_texture = nullptr;
    m_entries.clear();
    m_dirty.clear();
}

void UIInterfaceLayer::Draw(const std::vector<UIWindow*>& members, int screenW, int screenH) {
    m_composedPixels = 0;
    m_shownPixels = 0;
    if (!g_renderer || screenW <= 0 || screenH <= 0)
        return;
    if (m_texture && (m_texture->m_updateWidth != screenW || m_texture->m_updateHeight != screenH))
        Reset();
    const Rect screen{0, 0, screenW, screenH};
    if (!m_texture) {
        m_texture = new CTexture(screenW, screenH, TF_A1R5G5B5);
        plat::gfx::Surface* s = m_texture->GetDDSurface();
        if (!s || !IsLayerFormat(s->Format()) || s->Width() < screenW || s->Height() < screenH) {
            // No layer on this device: every window draws its own quads.
            Reset();
            m_enabled = false;
            return;
        }
        s->Fill(nullptr, 0);
        m_entries.clear();
    }

    // What changed since the last frame: a window in the layer now and not then (or in another
    // place, size or order), and a window whose tiles were drawn again.
    std::vector<Entry> now;
    now.reserve(members.size());
    for (const UIWindow* w : members)
        now.push_back(
            Entry{w, w->m_serial, Rect{w->m_x, w->m_y, w->m_x + w->m_w, w->m_y + w->m_h}, TileStamp(w)});
    m_dirty.clear();
    auto dirty = [&](const Rect& r) {
        const Rect c = Intersect(r, screen);
        if (!c.Empty())
            m_dirty.push_back(c);
    };
    const size_t common = std::min(now.size(), m_entries.size());
    size_t i = 0;
    for (; i < common; ++i) {
        const Entry &a = m_entries[i], &b = now[i];
        if (a.window != b.window || a.serial != b.serial)
            break;
        if (a.rect != b.rect) {
            dirty(a.rect);
            dirty(b.rect);
        } else if (a.tiles != b.tiles) {
            dirty(b.rect);
        }
    }
    // From the first difference in the order on, both the old and the new places are composed.
    for (size_t k = i; k < m_entries.size(); ++k)
        dirty(m_entries[k].rect);
    for (size_t k = i; k < now.size(); ++k)
        dirty(now[k].rect);
    m_entries = std::move(now);

    if (m_dirty.size() > kMaxDirty) {
        Rect all{};
        for (const Rect& r : m_dirty)
            all = Union(all, r);
        m_dirty.assign(1, all);
    }
    for (const Rect& r : m_dirty)
        Compose(r, members);

    // The screen shows the windows' area and nothing else: their union, cut into rectangles.
    std::vector<Rect> rects;
    rects.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        if (const Rect c = Intersect(e.rect, screen); !c.Empty())
            rects.push_back(c);
    for (const Rect& r : UnionRects(rects)) {
        QueueLayerQuad(m_texture, r);
        m_shownPixels += static_cast<int64_t>(r.Width()) * r.Height();
    }
}

void UIInterfaceLayer::Compose(const Rect& area, const std::vector<UIWindow*>& members) {
    plat::gfx::Surface& layer = *m_texture->GetDDSurface();
    uint8_t* base = layer.Lock(&area);
    if (!base)
        return;
    const int pitch = layer.Pitch();
    const int width = area.Width();
    for (int y = 0; y < area.Height(); ++y)
        std::memset(base + static_cast<size_t>(y) * pitch, 0, static_cast<size_t>(width) * 2);
    for (const UIWindow* w : members) {
        const Rect part = Intersect(area, Rect{w->m_x, w->m_y, w->m_x + w->m_w, w->m_y + w->m_h});
        if (part.Empty())
            continue;
        const std::vector<CTexture*>& tiles = w->m_dc->GetTiles();
        const int across = (w->m_w + kTile - 1) / kTile;
        // Window-local rows and columns of the part, walked tile by tile.
        const int l0 = part.left - w->m_x, l1 = part.right - w->m_x;
        const int t0 = part.top - w->m_y, t1 = part.bottom - w->m_y;
        for (int ty = t0 / kTile * kTile; ty < t1; ty += kTile)
            for (int tx = l0 / kTile * kTile; tx < l1; tx += kTile) {
                const plat::gfx::Surface& tile =
                    *tiles[static_cast<size_t>(ty / kTile) * across + static_cast<size_t>(tx / kTile)]
                         ->GetDDSurface();
                const uint8_t* src = tile.Bits();
                const int r0 = std::max(t0, ty), r1 = std::min(t1, ty + kTile);
                const int c0 = std::max(l0, tx), c1 = std::min(l1, tx + kTile);
                for (int r = r0; r < r1; ++r) {
                    const auto* s =
                        reinterpret_cast<const uint16_t*>(src + static_cast<size_t>(r - ty) * tile.Pitch());
                    auto* d = reinterpret_cast<uint16_t*>(base +
                                                          static_cast<size_t>(w->m_y + r - area.top) * pitch);
                    const int shift = w->m_x - area.left;
                    for (int c = c0; c < c1; ++c)
                        if (s[c - tx] & kOpaque)
                            d[c + shift] = s[c - tx];
                }
            }
        m_composedPixels += static_cast<int64_t>(part.Width()) * part.Height();
    }
    layer.Unlock();
}
