/*
 * Packs run-length coded sprite images into shared texture pages and hands back the page with the
 * image's texture coordinates. Find looks an image up; after a miss, Add picks an idle slot or
 * makes a page, and Take fills the slot through WriteImage. Add does not look for an existing
 * copy, so Find has to come first. The time stamps set by Find and Take decide when a slot may be
 * reused and when Expire drops a page. Spare textures circulate between m_spares and the pages,
 * told apart by their lock count.
 */
#include "3dlib/SprTexCache.h"

#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "platform/time/Time.h"
#include "res/SprRes.h"

#include <algorithm>
#include <cstring>

namespace {

// Elapsed time since a stamp, safe across the wrap of the millisecond clock.
bool IdleLongerThan(uint32_t now, uint32_t stamp, uint32_t ms) { return stamp == 0 || now - stamp > ms; }

// Up to 256 the side is 256; above that it is a multiple of 256 greater than d, so 257 and 300
// both give 512, and 512 gives 768.
int PageSize(int d) { return d >= 257 ? (d / 256 + 1) * 256 : 256; }

} // namespace

// The function is a local static, built at the first call, so it can be set or read during static
// initialisation too. Assigning through the returned reference installs it.
std::function<int()>& CSprTexCache::ServiceType() {
    static std::function<int()> fn;
    return fn;
}

CSprTexCache::CSprTexCache() = default;

CSprTexCache::~CSprTexCache() {
    // Clear comes first because Release puts locked textures back into m_spares, and FreeSpares
    // then deletes them.
    Clear();
    FreeSpares();
}

// Classes 0 to 3 stand for slots of 32, 64, 128 and 256, so a side of 100 falls in class 2. Class
// 4 is open-ended.
int CSprTexCache::SizeClass(int d) {
    if (d <= 32)
        return 0;
    if (d <= 64)
        return 1;
    if (d <= 128)
        return 2;
    if (d <= 256)
        return 3;
    return 4;
}

void CSprTexCache::MakeSpares() {
    while (m_spares.size() < static_cast<size_t>(kSpareCount)) {
        auto* tex = new CTexture(256, 256, TF_A1R5G5B5);
        // The lock count is the mark of a spare: Release returns a texture with a count above 0 to
        // the pool and deletes the others.
        tex->Lock();
        m_spares.push_back(tex);
    }
}

CTexture* CSprTexCache::Find(const CSprImage* image, const uint32_t* palette, float uv[4]) {
    if (!image)
        return nullptr;
    const uint32_t now = plat::TimeMs();
    for (auto& page : m_buckets[Bucket(image->m_width, image->m_height)])
        for (Slot& s : page->slots)
            if (s.image == image && s.palette == palette) {
                // Both stamps are renewed: the slot's keeps it from being reused, the page's keeps
                // the whole page from Expire.
                s.lastUse = page->lastUse = now;
                uv[0] = s.left;
                uv[1] = s.top;
                uv[2] = s.right;
                uv[3] = s.bottom;
                return page->texture;
            }
    return nullptr;
}

CTexture* CSprTexCache::Take(Page& page, Slot& slot, const CSprImage* image, const uint32_t* palette,
                             float uv[4]) {
    const uint32_t now = plat::TimeMs();
    slot.image = image;
    slot.palette = palette;
    // Coordinates against the page's own size (pages of large images differ from 256).
    const float m = static_cast<float>(page.texture->m_w), t = static_cast<float>(page.texture->m_h);
    // Left and top were fixed when the page was cut up, but right and bottom depend on the image
    // now in the slot. For x 64, width 50 and a page 256 wide, right is 114/256.
    slot.right = static_cast<float>(slot.x + image->m_width) / m;
    slot.bottom = static_cast<float>(slot.y + image->m_height) / t;
    if (ServiceType() && ServiceType()() == 10) {
        if (image->m_width >= 65)
            slot.right -= 0.005f;
        if (image->m_height >= 65)
            slot.bottom -= 0.005f;
    }
    WriteImage(page, slot, image, palette);
    slot.lastUse = page.lastUse = now;
    uv[0] = slot.left;
    uv[1] = slot.top;
    uv[2] = slot.right;
    uv[3] = slot.bottom;
    return page.texture;
}

CTexture* CSprTexCache::Add(const CSprImage* image, const uint32_t* palette, float uv[4]) {
    if (!image || image->m_width <= 0 || image->m_height <= 0)
        return nullptr;
    const int w = image->m_width, h = image->m_height;
    auto& bucket = m_buckets[Bucket(w, h)];
    const uint32_t now = plat::TimeMs();
    for (auto& page : bucket) {
        // A slot smaller than the image (pages made for smaller images of the largest class)
        // cannot hold it.
        if (w > page->slotWidth || h > page->slotHeight)
            continue;
        // A slot that was never filled has stamp 0 and counts as idle. Reuse overwrites the old
        // image, so coordinates from an earlier call hold for no longer than kReuseMs without a
        // new Find.
        for (Slot& s : page->slots)
            if (IdleLongerThan(now, s.lastUse, kReuseMs))
                return Take(*page, s, image, palette, uv);
    }
    const int pw = PageSize(w), ph = PageSize(h);
    auto page = std::make_unique<Page>();
    if (pw == 256 && ph == 256) {
        // Spares are 256 by 256, so pages of another size get a texture of their own.
        if (!m_spares.empty()) {
            page->texture = m_spares.back();
            m_spares.pop_back();
        } else {
            page->texture = new CTexture(256, 256, TF_A1R5G5B5);
        }
    } else {
        page->texture = new CTexture(pw, ph, TF_A1R5G5B5);
    }
    if (!page->texture->GetDDSurface()) {
        Release(page);
        return nullptr;
    }
    // A spare may still hold sprites from its last page, and the slots not yet filled must be
    // clear.
    if (plat::gfx::Surface* s = page->texture->GetDDSurface())
        s->Fill(nullptr, 0);
    // The largest class takes the whole page along that axis, so images of 512 and more fit.
    page->slotWidth = 32 << SizeClass(w);
    page->slotHeight = 32 << SizeClass(h);
    // Class 4 gives 512 by the shift alone. An image 600 wide has a page 768 wide, and its slot
    // grows to 768.
    if (SizeClass(w) == 4)
        page->slotWidth = std::max(page->slotWidth, pw);
    if (SizeClass(h) == 4)
        page->slotHeight = std::max(page->slotHeight, ph);
    const int tw = page->texture->m_w, th = page->texture->m_h;
    // The real texture size counts here, as it can differ from the size asked for. Slots of 64 by
    // 32 on a 256 page make 4 columns and 8 rows; a slot larger than the texture still counts as
    // one.
    page->columns = std::max(tw / page->slotWidth, 1);
    page->rows = std::max(th / page->slotHeight, 1);
    page->slots.resize(static_cast<size_t>(page->columns) * page->rows);
    for (int r = 0; r < page->rows; ++r)
        for (int c = 0; c < page->columns; ++c) {
            Slot& s = page->slots[static_cast<size_t>(r) * page->columns + c];
            s.x = c * page->slotWidth;
            s.y = r * page->slotHeight;
            s.left = static_cast<float>(s.x) / static_cast<float>(tw);
            s.top = static_cast<float>(s.y) / static_cast<float>(th);
        }
    bucket.push_back(std::move(page));
    // The move left the local pointer empty, so the page is reached through the bucket.
    Page& p = *bucket.back();
    return Take(p, p.slots[0], image, palette, uv);
}

void CSprTexCache::WriteImage(Page& page, const Slot& slot, const CSprImage* image, const uint32_t* palette) {
    plat::gfx::Surface* surface = page.texture->GetDDSurface();
    if (!surface)
        return;
    const int sw = std::min(page.slotWidth, surface->Width() - slot.x);
    const int sh = std::min(page.slotHeight, surface->Height() - slot.y);
    // Only the slot is locked: the page's decoded texels are brought up to date by that alone.
    const plat::gfx::Rect slotRect{slot.x, slot.y, slot.x + sw, slot.y + sh};
    uint8_t* bits = sw > 0 && sh > 0 ? surface->Lock(&slotRect) : nullptr;
    if (!bits)
        return;
    // The locked pointer starts at the slot's corner, so rows are counted from the slot, not from
    // the page.
    const int pitch = surface->Pitch();
    const int w = std::min<int>(image->m_width, sw), h = std::min<int>(image->m_height, sh);
    const uint8_t* rle = image->m_spr.get();
    const uint32_t rleSize = rle ? image->m_sprSize : 0;
    uint32_t src = 0;
    unsigned pending = 0;
    // One pixel of the stream: the decoding stops at the end of the bytes, leaving the rest clear.
    auto next = [&]() -> uint16_t {
        // The pending count lives outside the row loop, so a clear run may go on into the next
        // row.
        if (pending > 0) {
            --pending;
            return 0;
        }
        if (src >= rleSize)
            return 0;
        const uint8_t b = rle[src++];
        if (b != 0)
            return palette ? static_cast<uint16_t>(palette[b]) : 0;
        // A zero byte opens a clear run and the next byte is its length: 5, 0, 3, 7 gives
        // palette[5], three clear pixels and palette[7]. A missing length counts as 1, and a
        // length of 0 also yields one pixel.
        const uint8_t c = src < rleSize ? rle[src++] : 1;
        pending = c > 0 ? c - 1u : 0u;
        return 0;
    };
    for (int r = 0; r < sh; ++r) {
        auto* row = reinterpret_cast<uint16_t*>(bits + static_cast<size_t>(r) * pitch);
        int c = 0;
        if (r < h) {
            for (; c < w; ++c)
                row[c] = next();
            // Pixels of a wider image beyond the slot are still taken from the stream.
            for (int skip = w; skip < image->m_width; ++skip)
                next();
        }
        // Clears what lies right of the image and, where r >= h, the whole row, so that no earlier
        // occupant of the slot shows.
        for (; c < sw; ++c)
            row[c] = 0;
    }
    surface->Unlock();
    page.texture->UpdateMipmap({slot.x, slot.y, slot.x + sw, slot.y + sh});
}

// Leaves the pointer null, which is what Expire's erase step removes from the bucket.
void CSprTexCache::Release(std::unique_ptr<Page>& page) {
    if (page->texture) {
        if (page->texture->m_lockCnt > 0)
            m_spares.push_back(page->texture);
        else
            delete page->texture;
    }
    page.reset();
}

void CSprTexCache::Expire() {
    const uint32_t now = plat::TimeMs();
    for (auto& bucket : m_buckets) {
        // The unsigned difference holds across the clock's wrap: from 0xFFFFFF00 to 0x100 is 512
        // ms.
        for (auto& page : bucket)
            if (now - page->lastUse > kExpireMs)
                Release(page);
        bucket.erase(std::remove(bucket.begin(), bucket.end(), nullptr), bucket.end());
    }
}

void CSprTexCache::Clear() {
    for (auto& bucket : m_buckets) {
        for (auto& page : bucket)
            Release(page);
        bucket.clear();
    }
}

void CSprTexCache::FreeSpares() {
    for (CTexture* t : m_spares) {
        // Takes back the lock that MakeSpares placed. Spares in use by a page are not in this list
        // and come back to it through Release.
        t->Unlock();
        delete t;
    }
    m_spares.clear();
}

// ---------------------------------------------------------------- the renderer's operations

CTexture* CRenderer::FindSprTexture(const CSprImage* image, const uint32_t* palette, float uv[4]) {
    return m_sprTexCache->Find(image, palette, uv);
}

CTexture* CRenderer::AddSprTexture(const CSprImage* image, const uint32_t* palette, float uv[4]) {
    return m_sprTexCache->Add(image, palette, uv);
}

void CRenderer::ExpireSprTextures() { m_sprTexCache->Expire(); }
void CRenderer::ClearSprTextures() { m_sprTexCache->Clear(); }
void CRenderer::FreeSpareTextures() { m_sprTexCache->FreeSpares(); }
