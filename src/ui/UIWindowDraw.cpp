// Composition of window trees, the quads of texture windows and the bitmap drawing primitives.
#include "ui/UIWindow.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/ScreenQuad.h"
#include "3dlib/Texture.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/SprRes.h"
#include "ui/UIRedrawCount.h"

#include <algorithm>
#include <cmath>

using plat::gfx::Rect;

namespace {

// Builds window pictures in two ways: plain windows draw into their own bitmaps, which are copied
// into the parent's bitmap, while texture windows have their quads and their children's quads
// rendered into one texture. DrawTree redraws dirty windows from the top down and reports changes
// back up; GetScreenQuad gives the quad that shows a window's picture. Sprite quads take a
// separate path: they are queued per window and handed to the renderer by FlushRenderItems. The
// bitmap primitives work on m_dc and do nothing without one.
constexpr float kQuadZ = 1e-6f;
constexpr float kQuadRhw = 0.999999f;

// Corners go in the order top left, top right, bottom left, bottom right. The four arrays must
// agree on it, and QueueSpriteRender builds its own arrays in the same order.
void FillAxisQuad(RPQuad& q, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                  uint32_t colour) {
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    FillScreenQuad(&q, xs, ys, kQuadZ, kQuadRhw, us, vs, colour);
}

/// 0xAABBGGRR (red low) into the bitmap's 0xAARRGGBB and back: the same swap of red and blue.
Rect Clamped(int l, int t, int r, int b, int w, int h) {
    // A box wholly outside comes out inverted: l 120 and r 130 in a width of 100 give left 120 and
    // right 100. Callers therefore test Empty() before drawing.
    return Rect{std::max(l, 0), std::max(t, 0), std::min(r, w), std::min(b, h)};
}

/// Copies a child's bitmap into its parent's at (x, y), skipping colour-key pixels, cut at all four
/// edges of the parent (a child partly left of or above its parent shows its visible part).
void BlitKeyed(CDCBitmap& dst, int x, int y, const CDCBitmap& src) {
    uint32_t* d = dst.GetPixels();
    const uint32_t* s = src.GetPixels();
    if (!d || !s)
        return;
    const int dw = dst.GetWidth(), dh = dst.GetHeight(), sw = src.GetWidth(), sh = src.GetHeight();
    // The child's rows that land inside the parent. With y -3, a child 10 high and a parent 20
    // high, child rows 3 to 9 go to parent rows 0 to 6.
    const int r0 = std::max(0, -y), r1 = std::min(sh, dh - y);
    const int c0 = std::max(0, -x), c1 = std::min(sw, dw - x);
    if (r0 >= r1 || c0 >= c1)
        return;
    for (int r = r0; r < r1; ++r) {
        const uint32_t* sr = s + static_cast<size_t>(r) * sw;
        uint32_t* dr = d + static_cast<size_t>(y + r) * dw + x;
        for (int c = c0; c < c1; ++c)
            if (sr[c] != kDCColorKey)
                dr[c] = sr[c];
    }
    dst.GetDC(nullptr); // marks the bitmap changed for its screen tiles
}

} // namespace

// ---------------------------------------------------------------- quads

void UIRPData::AddColorQuad(int x, int y, int w, int h, uint32_t colour) {
    auto q = std::make_unique<RPQuad>();
    FillAxisQuad(*q, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                 static_cast<float>(y + h), 0, 0, 0, 0, colour);
    // Without a texture, RenderQuadsToTexture takes the vertex colour alone, so the zero texture
    // coordinates have no effect.
    q->tex = nullptr;
    m_quads.push_back(std::move(q));
}

void UIRPData::SetColorQuad(int w, int h, uint32_t colour) {
    m_quads.clear();
    AddColorQuad(0, 0, w, h, colour);
}

// A w or h below the used size shows just the left or top part of the picture, and a larger one
// stretches it. With 100 used pixels in a texture 128 wide, leaving the texel offset aside, w 50
// ends at u 50/128, while w 200 ends at 100/128 and doubles the picture's width.
void UIRPData::AddTextureQuad(int x, int y, const char* textureName, uint32_t colour, int w, int h) {
    if (!textureName)
        return;
    CTexture* tex = g_texMgr.GetTexture(textureName, false);
    // The cache answers a missing image with its empty default texture: that is no texture here.
    if (!tex || tex == g_texMgr.GetDefaultTexture() || tex->m_missingImage || tex->m_w <= 0 || tex->m_h <= 0)
        return;
    const int usedW = tex->m_updateWidth, usedH = tex->m_updateHeight;
    if (w == 0)
        w = usedW;
    if (h == 0)
        h = usedH;
    const float W = static_cast<float>(tex->m_w), H = static_cast<float>(tex->m_h);
    auto q = std::make_unique<RPQuad>();
    FillAxisQuad(*q, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                 static_cast<float>(y + h), g_texelOffsetU / W, g_texelOffsetV / H,
                 (static_cast<float>(std::min(w, usedW)) + g_texelOffsetU) / W,
                 (static_cast<float>(std::min(h, usedH)) + g_texelOffsetV) / H, colour);
    q->tex = tex;
    m_quads.push_back(std::move(q));
}

// Unlike AddTextureQuad, this spreads the whole used area over w by h, so a small size shrinks the
// picture instead of cutting it, and a zero size is not replaced.
void UIRPData::AddTextureQuadTex(int x, int y, CTexture* tex, uint32_t colour, int w, int h) {
    if (!tex || tex->m_w <= 0 || tex->m_h <= 0)
        return;
    const float W = static_cast<float>(tex->m_w), H = static_cast<float>(tex->m_h);
    auto q = std::make_unique<RPQuad>();
    FillAxisQuad(*q, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                 static_cast<float>(y + h), g_texelOffsetU / W, g_texelOffsetV / H,
                 (static_cast<float>(tex->m_updateWidth) + g_texelOffsetU) / W,
                 (static_cast<float>(tex->m_updateHeight) + g_texelOffsetV) / H, colour);
    q->tex = tex;
    m_quads.push_back(std::move(q));
}

// ---------------------------------------------------------------- composition

bool UIWindow::DrawTree(bool changed) {
    // The window's own drawing comes first because children are copied on top of it. It may have
    // painted over their pixels, so changed is set and shown children are copied again even when
    // they are not dirty.
    if (m_isDirty == 1) {
        OnDraw();
        CountRedraw(this);
        m_isDirty = 0;
        changed = true;
    }
    bool childChanged = false;
    for (UIWindow* c : m_children)
        if (c->m_show == 1 && c->DrawTree(changed))
            childChanged = true;
    const bool any = changed || childChanged;

    if (!m_isTextureWindow) {
        if (!m_parent || !any)
            return false;
        // Under a texture window nothing is copied here: returning true makes that parent render
        // again, and it fetches this window through GetScreenQuad.
        if (!m_parent->m_isTextureWindow && m_parent->m_dc && m_dc)
            BlitKeyed(*m_parent->m_dc, m_x, m_y, *m_dc);
        return true;
    }
    if (!any)
        return false;
    // Plain pointers in drawing order: the window's own quads, then the children's over them in
    // list order. m_quads and childQuads own them and must stay unchanged until the rendering
    // below is done.
    std::vector<RPQuad*> quads;
    for (const auto& q : m_quads)
        quads.push_back(q.get());
    // Children's screen quads are re-filled per child: copy each before asking the next.
    std::vector<std::unique_ptr<RPQuad>> childQuads;
    for (UIWindow* c : m_children) {
        if (c->m_show != 1)
            continue;
        if (RPQuad* q = c->GetScreenQuad()) {
            auto copy = std::make_unique<RPQuad>();
            std::copy(std::begin(q->ownVerts), std::end(q->ownVerts), copy->ownVerts);
            copy->tex = q->tex;
            quads.push_back(copy.get());
            childQuads.push_back(std::move(copy));
        }
    }
    RenderQuadsToTexture(m_w, m_h, quads, &m_texture);
    return m_parent != nullptr;
}

// The quad belongs to the window and is filled anew on each call, so its content holds until the
// next one. A plain window updates m_texture from its bitmap first; a texture window relies on
// DrawTree having rendered it.
RPQuad* UIWindow::GetScreenQuad() {
    if (!m_isTextureWindow && m_dc) {
        // A resized window's picture no longer fits the texture made for its old size.
        if (m_texture && (m_texture->m_updateWidth != m_w || m_texture->m_updateHeight != m_h)) {
            delete m_texture;
            m_texture = nullptr;
        }
        m_dc->UpdateTexture(&m_texture);
    }
    if (!m_screenQuad)
        m_screenQuad = std::make_unique<RPQuad>();
    RPQuad& q = *m_screenQuad;
    q.tex = m_texture;
    const float W = m_texture && m_texture->m_w > 0 ? static_cast<float>(m_texture->m_w) : 1.0f;
    const float H = m_texture && m_texture->m_h > 0 ? static_cast<float>(m_texture->m_h) : 1.0f;
    FillAxisQuad(q, static_cast<float>(m_x), static_cast<float>(m_y), static_cast<float>(m_x + m_w),
                 static_cast<float>(m_y + m_h), g_texelOffsetU / W, g_texelOffsetV / H,
                 (static_cast<float>(m_w) + g_texelOffsetU) / W,
                 (static_cast<float>(m_h) + g_texelOffsetV) / H, 0xFFFFFFFFu);
    // Every corner gets the fade colour in place of the white passed above.
    for (TLVertex& v : q.ownVerts)
        v.diffuse = GetFadeColor();
    return &q;
}

// Draws the quads in list order on a transparent surface and copies the result into *texture,
// which is created when null and replaced when its used size differs. Since the old texture may be
// deleted, no other pointer to it may be kept across a call. The device must already have a render
// target to return to.
bool RenderQuadsToTexture(int width, int height, const std::vector<RPQuad*>& quads, CTexture** texture) {
    using namespace plat::gfx;
    if (!texture || width <= 0 || height <= 0)
        return false;
    if (*texture && ((*texture)->m_updateWidth != width || (*texture)->m_updateHeight != height)) {
        delete *texture;
        *texture = nullptr;
    }
    if (!*texture) {
        *texture = g_texMgr.CreateTexture(width, height, TF_A8R8G8B8);
        if (!*texture || !(*texture)->GetDDSurface()) {
            delete *texture;
            *texture = nullptr;
            return false;
        }
    }
    Device* dev = g_3dDevice.GetD3DDevice();
    Surface* previous = g_3dDevice.GetRenderTarget();
    if (!dev || !previous)
        return false;
    // This surface lives on the stack, so the device must be pointed back at the previous target
    // before the function returns.
    Surface target(width, height, kFormat8888);
    if (!g_3dDevice.SetRenderTarget(&target, false))
        return false;

    // The states this drawing needs, put back afterwards.
    const RenderState rs[] = {
        RenderState::ZEnable,   RenderState::ZWriteEnable, RenderState::AlphaBlendEnable,
        RenderState::SrcBlend,  RenderState::DestBlend,    RenderState::AlphaTestEnable,
        RenderState::FogEnable, RenderState::CullMode,     RenderState::ColorKeyEnable};
    // Values are saved and restored by index. A state that is set below but missing from these
    // lists would leak into later drawing.
    uint32_t savedRs[std::size(rs)];
    for (size_t i = 0; i < std::size(rs); ++i)
        savedRs[i] = dev->GetRenderState(rs[i]);
    const StageState ss[] = {StageState::ColorOp,   StageState::ColorArg1, StageState::ColorArg2,
                             StageState::AlphaOp,   StageState::AlphaArg1, StageState::AlphaArg2,
                             StageState::MagFilter, StageState::MinFilter};
    uint32_t savedSs[std::size(ss)];
    for (size_t i = 0; i < std::size(ss); ++i)
        savedSs[i] = dev->GetTextureStageState(0, ss[i]);
    Surface* savedTex = dev->GetTexture(0);

    dev->SetRenderState(RenderState::ZEnable, 0);
    dev->SetRenderState(RenderState::ZWriteEnable, 0);
    dev->SetRenderState(RenderState::AlphaBlendEnable, 1);
    dev->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    dev->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    dev->SetRenderState(RenderState::AlphaTestEnable, 0);
    dev->SetRenderState(RenderState::FogEnable, 0);
    dev->SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
    dev->SetRenderState(RenderState::ColorKeyEnable, 0);
    dev->SetTextureStageState(0, StageState::MagFilter, static_cast<uint32_t>(Filter::Point));
    dev->SetTextureStageState(0, StageState::MinFilter, static_cast<uint32_t>(Filter::Point));
    // Clearing to zero alpha first leaves the places no quad covers transparent in the finished
    // texture.
    dev->Clear(nullptr, 0, CLEAR_TARGET, 0x00000000u, 1.0f, 0);
    if (dev->BeginScene()) {
        for (RPQuad* q : quads) {
            if (!q)
                continue;
            Surface* s = q->tex ? q->tex->GetDDSurface() : nullptr;
            dev->SetTexture(0, s);
            // Texels are multiplied by the vertex colour, in alpha too. The operation is chosen
            // per quad because textured and plain quads can alternate in the list.
            const uint32_t op = static_cast<uint32_t>(s ? TexOp::Modulate : TexOp::SelectArg2);
            dev->SetTextureStageState(0, StageState::ColorOp, op);
            dev->SetTextureStageState(0, StageState::ColorArg1, TA_TEXTURE);
            dev->SetTextureStageState(0, StageState::ColorArg2, TA_DIFFUSE);
            dev->SetTextureStageState(0, StageState::AlphaOp, op);
            dev->SetTextureStageState(0, StageState::AlphaArg1, TA_TEXTURE);
            dev->SetTextureStageState(0, StageState::AlphaArg2, TA_DIFFUSE);
            q->Draw(dev);
        }
        dev->EndScene();
        (*texture)->BltFrom(target, Rect{0, 0, width, height});
    }

    dev->SetTexture(0, savedTex);
    for (size_t i = 0; i < std::size(ss); ++i)
        dev->SetTextureStageState(0, ss[i], savedSs[i]);
    for (size_t i = 0; i < std::size(rs); ++i)
        dev->SetRenderState(rs[i], savedRs[i]);
    if (previous == g_3dDevice.GetBackSurface())
        g_3dDevice.SetRenderTarget(nullptr, false);
    else
        g_3dDevice.SetRenderTarget(previous, false);
    return true;
}

// The quads are borrowed from the renderer, so the list is emptied without deleting them. Without
// a renderer they are dropped undrawn.
void UIWindow::FlushRenderItems() {
    if (g_renderer)
        for (RPQuad* q : m_renderItems)
            g_renderer->AddRP(q, RP_ALPHA | RP_NOZTEST);
    m_renderItems.clear();
}

// Queues one image with its anchor at (x, y), counted from the window's corner. The clip's offset
// and size are both zoomed and scaled, while stretch moves just the right and bottom edges.
void UIWindow::QueueSpriteRender(int x, int y, const CSprImage* image, const CSprClip& clip, float scale,
                                 float angle, uint32_t colour, const uint32_t* palette, float stretch) {
    if (!image || !g_renderer || image->m_width <= 0 || image->m_height <= 0)
        return;
    const float X = static_cast<float>(x + m_x), Y = static_cast<float>(y + m_y);
    const float W = image->m_width, H = image->m_height;
    // A half-size image is shown at twice its stored size. With W 32, clip.x 4 and factors of 1,
    // left is 4 and right is 2 * 32 + 4 - 1 = 67.
    const float kx = image->m_isHalfW ? 1.0f : 0.0f, ky = image->m_isHalfH ? 1.0f : 0.0f;
    const float cx = static_cast<float>(clip.x), cy = static_cast<float>(clip.y);
    float left = cx * scale * clip.zoomx, top = cy * scale * clip.zoomy;
    float right = ((kx + 1) * W + cx - 1) * scale * clip.zoomx * stretch;
    const float bottom = ((ky + 1) * H + cy - 1) * scale * clip.zoomy * stretch;

    CTexture* tex = nullptr;
    float uv[4] = {0, 0, 0, 0};
    // An image with its own texture starts at that texture's corner and covers W by H texels.
    // Otherwise the renderer's lookup is tried first, and the image is added just when the lookup
    // finds nothing; both calls are given uv for the coordinates.
    if (clip.clipType == 1 && image->m_tex) {
        tex = image->m_tex;
        uv[2] = tex->m_w > 0 ? W / static_cast<float>(tex->m_w) : 0;
        uv[3] = tex->m_h > 0 ? H / static_cast<float>(tex->m_h) : 0;
    } else {
        tex = g_renderer->FindSprTexture(image, palette, uv);
        if (!tex)
            tex = g_renderer->AddSprTexture(image, palette, uv);
    }
    if (!tex)
        return;
    float xs[4], ys[4];
    const int whole = static_cast<int>(angle);
    if (angle == 0.0f) {
        // Swapping the x edges while the texture coordinates stay put mirrors the image without
        // moving the area it covers.
        if (clip.flags & 1)
            std::swap(left, right);
        const float l = X + left, r = X + right, t = Y + top, b = Y + bottom;
        const float ax[4] = {l, r, l, r}, ay[4] = {t, t, b, b};
        std::copy(ax, ax + 4, xs);
        std::copy(ay, ay + 4, ys);
    } else {
        // Turns the corners around the anchor, not around the image's middle. With cosine 0 and
        // sine 1, the corner (10, 0) lands at (X, Y + 10), which is clockwise with y running
        // downward.
        const float c = GetCos(whole), n = GetSin(whole);
        const float px[4] = {left, right, left, right}, py[4] = {top, top, bottom, bottom};
        for (int i = 0; i < 4; ++i) {
            xs[i] = X + c * px[i] - n * py[i];
            ys[i] = Y + n * px[i] + c * py[i];
        }
    }
    for (int i = 0; i < 4; ++i) {
        xs[i] += 0.5f;
        ys[i] += 0.5f;
    }
    const float us[4] = {uv[0], uv[2], uv[0], uv[2]}, vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    RPQuad* q = g_renderer->BorrowRP();
    FillScreenQuad(q, xs, ys, kQuadZ, kQuadRhw, us, vs, colour);
    q->tex = tex;
    m_renderItems.push_back(q);
}

// Spreads count frames evenly over a repeating period. With period 1000 and 4 frames, now 2600
// leaves 600, and 600 * 0.004 = 2.4 gives frame 2. A period or count below 1 gives 0, so the
// caller must make sure that frame 0 exists.
int SpriteFrameIndex(uint32_t now, int period, int count) {
    if (period < 1 || count < 1)
        return 0;
    const double at = static_cast<double>(now % static_cast<uint32_t>(period));
    return std::clamp(static_cast<int>(at * (static_cast<double>(count) / period)), 0, count - 1);
}

// ---------------------------------------------------------------- bitmap drawing

void UIWindow::ClearBitmap(uint32_t colour) {
    if (m_dc)
        m_dc->ClearSurface(nullptr, colour);
}

void UIWindow::FillRect(uint32_t colour, const Rect& rect) {
    // The bitmap clips at its edges.
    if (m_dc)
        m_dc->ClearSurface(&rect, colour);
}

// Cuts the box to m_w by m_h first. DrawBox, DrawRoundBox and FillRoundBox paint through this
// method, so their boxes may stick out of the window.
void UIWindow::FillBox(int x, int y, int w, int h, uint32_t colour) {
    if (!m_dc)
        return;
    const Rect r = Clamped(x, y, x + w, y + h, m_w, m_h);
    if (!r.Empty())
        m_dc->ClearSurface(&r, colour);
}

void UIWindow::DrawBox(int x, int y, int w, int h, uint32_t colour) {
    FillBox(x, y, w, 1, colour);
    FillBox(x, y, 1, h, colour);
    FillBox(x + w - 1, y, 1, h, colour);
    FillBox(x, y + h - 1, w, 1, colour);
}

void UIWindow::DrawRoundBox(int x, int y, int w, int h, uint32_t colour) {
    if (!m_dc)
        return;
    auto fill = [&](int l, int t, int r, int b) { FillBox(l, t, r - l, b - t, colour); };
    fill(x + 3, y, x + w - 3, y + 1);
    fill(x + 3, y + h - 1, x + w - 3, y + h);
    fill(x, y + 3, x + 1, y + h - 3);
    fill(x + w - 1, y + 3, x + w, y + h - 3);
    // The straight sides above stop 3 pixels short of the corners. At the top left, pixels x + 1
    // and x + 2 on row y + 1 and pixel x + 1 on row y + 2 close the gap; the other corners mirror
    // this.
    fill(x + 1, y + 1, x + 3, y + 2);
    fill(x + 1, y + 2, x + 2, y + 3);
    fill(x + 1, y + h - 2, x + 3, y + h - 1);
    fill(x + 1, y + h - 3, x + 2, y + h - 2);
    fill(x + w - 3, y + 1, x + w - 1, y + 2);
    fill(x + w - 2, y + 2, x + w - 1, y + 3);
    fill(x + w - 3, y + h - 2, x + w - 1, y + h - 1);
    fill(x + w - 2, y + h - 3, x + w - 1, y + h - 2);
}

// The inner fill stays one pixel inside the box, so the three pixels at both ends of the outer
// rows and columns, which the outline leaves out, keep their old content.
void UIWindow::FillRoundBox(int x, int y, int w, int h, uint32_t colour) {
    FillBox(x + 1, y + 1, w - 2, h - 2, colour);
    DrawRoundBox(x, y, w, h, colour);
}

void UIWindow::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour) {
    if (!m_dc)
        return;
    plat::gdi::Dc* dc = nullptr;
    if (!m_dc->GetDC(&dc) || !dc)
        return;
    const plat::Point pts[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    const uint32_t previous = dc->SetBrushColor(colour);
    dc->Polygon(pts, 3);
    dc->SetBrushColor(previous);
    m_dc->ReleaseDC(dc);
}

void UIWindow::DrawBitmap(int x, int y, CBitmapRes* bitmap, bool colourKey) {
    if (!m_dc || !bitmap || !bitmap->GetData())
        return;
    m_dc->PutPixels(x, y, bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetData(), colourKey ? 1 : 0);
}

// Scales the whole bitmap to w by h. A bitmap 64 wide shown 32 wide reads source column 10 * 64 /
// 32 = 20 for column 10; as i stays below w, the result stays below sw.
void UIWindow::DrawBitmapPart(int x, int y, int w, int h, CBitmapRes* bitmap, bool colourKey) {
    if (!m_dc || !bitmap || !bitmap->GetData() || w <= 0 || h <= 0)
        return;
    const int sw = bitmap->GetWidth(), sh = bitmap->GetHeight();
    if (sw <= 0 || sh <= 0)
        return;
    const uint32_t* src = bitmap->GetData();
    uint32_t* dst = m_dc->GetPixels();
    const int bw = m_dc->GetWidth(), bh = m_dc->GetHeight();
    // Nearest pixel; only the part inside the bitmap is visited.
    const int j0 = std::max(0, -y), j1 = std::min(h, bh - y);
    const int i0 = std::max(0, -x), i1 = std::min(w, bw - x);
    for (int j = j0; j < j1; ++j) {
        const int64_t sy = static_cast<int64_t>(j) * sh / h;
        for (int i = i0; i < i1; ++i) {
            const int64_t sx = static_cast<int64_t>(i) * sw / w;
            const uint32_t p = src[sy * sw + sx];
            if (colourKey && p == kDCColorKey)
                continue;
            dst[static_cast<size_t>(y + j) * bw + (x + i)] = p;
        }
    }
    if (j0 < j1 && i0 < i1)
        m_dc->GetDC(nullptr); // marks the bitmap changed for its screen tiles
}

// The bitmap keeps its tinted copy between calls, so tint counts just when a copy is made. Pass
// rebuild to show the same bitmap in another tint.
void UIWindow::DrawBitmapTinted(int tint, int x, int y, CBitmapRes* bitmap, bool colourKey, bool rebuild) {
    if (!m_dc || !bitmap)
        return;
    if (rebuild)
        bitmap->FreeTintedCopy();
    if (!bitmap->GetTintedData() && !bitmap->MakeTintedCopy(tint))
        return;
    m_dc->PutPixels(x, y, bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetTintedData(),
                    colourKey ? 1 : 0);
}

// Draws the motion of action 0 that is due now. Fit and position come from the first motion alone,
// so the picture keeps its scale and place while the motions change.
void UIWindow::DrawSpriteToBitmap(CSprRes* sprite, CActRes* action, int x, int y, int w, int h, int period,
                                  bool scaleFlag, CBitmapRes* backdrop) {
    if (!m_dc || !sprite || !action || action->GetAction(0).empty() || w <= 0 || h <= 0)
        return;
    // Fit the first motion: the bounding box of its clips with images.
    const CMotion& first = action->GetAction(0).front();
    bool any = false;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < static_cast<int>(first.m_sprClips.size()) && i < first.m_numClips; ++i) {
        const CSprClip& c = first.m_sprClips[static_cast<size_t>(i)];
        const CSprImage* img = c.sprIndex < 0 ? nullptr : sprite->GetImage(c.clipType, c.sprIndex);
        if (!img)
            continue;
        const int l = static_cast<int>(static_cast<float>(c.x) * c.zoomx);
        const int t = static_cast<int>(static_cast<float>(c.y) * c.zoomy);
        const int r = l + static_cast<int>(static_cast<float>(img->FullWidth()) * c.zoomx);
        const int b = t + static_cast<int>(static_cast<float>(img->FullHeight()) * c.zoomy);
        // The first clip sets the box outright; growing it from the zeros would pull the origin in
        // even where no image lies.
        if (!any) {
            minX = l, minY = t, maxX = r, maxY = b;
            any = true;
        } else {
            minX = std::min(minX, l), minY = std::min(minY, t);
            maxX = std::max(maxX, r), maxY = std::max(maxY, b);
        }
    }
    const int bw = maxX - minX, bh = maxY - minY;
    if (!any || bw <= 0 || bh <= 0)
        return;
    float scale = 1.0f;
    bool byHeight = false, byWidth = false;
    // A box taller than wide is fitted by height, any other by width, and it is never enlarged. A
    // 40 by 80 box in a space of 60 by 40 gets scale 0.5, becomes 20 by 40 and is centred with 20
    // pixels on both sides.
    if (bw < bh) {
        if (bh > h) {
            scale = static_cast<float>(h) / static_cast<float>(bh);
            byHeight = true;
        }
    } else if (bw > w) {
        scale = static_cast<float>(w) / static_cast<float>(bw);
        byWidth = true;
    }
    float offX = -static_cast<float>(minX) * scale, offY = -static_cast<float>(minY) * scale;
    if (!byWidth)
        offX += (static_cast<float>(w) - static_cast<float>(bw) * scale) / 2;
    if (!byHeight)
        offY += (static_cast<float>(h) - static_cast<float>(bh) * scale) / 2;
    if (!scaleFlag)
        scale = 1.0f;
    const int ox = static_cast<int>(offX), oy = static_cast<int>(offY);
    // The backdrop is centred on the sprite's origin, not on the box, and goes in first so that
    // the sprite lies over it.
    if (backdrop && backdrop->GetData())
        m_dc->PutPixels(x + ox - backdrop->GetWidth() / 2, y + oy - backdrop->GetHeight() / 2,
                        backdrop->GetWidth(), backdrop->GetHeight(), backdrop->GetData(), 1);

    const int index = SpriteFrameIndex(plat::TimeMs(), period, static_cast<int>(action->GetAction(0).size()));
    // The box must lie in the bitmap for the drawing below; cut it there.
    const Rect box = Clamped(x, y, x + w, y + h, m_dc->GetWidth(), m_dc->GetHeight());
    if (box.Empty())
        return;
    // The origin is passed relative to the cut box, so it stays on the same bitmap pixel. With x
    // -10 and ox 30, box.left is 0 and the call gets 30 - 10 = 20, which is column -10 + 30.
    m_dc->DrawMotionTextured(box.left, box.top, box.Width(), box.Height(), sprite,
                             &action->GetAction(0)[static_cast<size_t>(index)], ox - (box.left - x),
                             oy - (box.top - y), scale, nullptr);
}
