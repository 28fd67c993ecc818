/*
 * Turns flat shapes into four-cornered RPQuad records for the renderer. Each drawing path borrows
 * a record, has FillScreenQuad write the corners, sets the texture and passes the record to AddRP.
 * DrawTextureRectF goes through DrawRect and DrawThickLine through DrawQuad, while the others
 * handle the record themselves. Without a renderer nothing is queued.
 */
#include "3dlib/ScreenQuad.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"

#include <algorithm>
#include <cmath>

bool g_copyOpaqueScreenQuads = true;
int g_copiedScreenQuads = 0;

void FillScreenQuad(RPQuad* rp, const float xs[4], const float ys[4], float z, float rhw, const float us[4],
                    const float vs[4], uint32_t colour) {
    for (int i = 0; i < 4; ++i) {
        TLVertex& v = rp->ownVerts[i];
        v.x = xs[i];
        v.y = ys[i];
        v.z = z;
        v.rhw = rhw;
        v.diffuse = colour;
        v.u = us[i];
        v.v = vs[i];
    }
    rp->verts = rp->ownVerts;
    // Four corners in strip order need no index list: 0, 1, 2 make one triangle and 1, 2, 3 the
    // other.
    rp->numVerts = 4;
    rp->numIndices = 0;
    rp->primType = 5;
}

namespace {

constexpr float kZ = 1e-6f;
constexpr float kRhw = 0.999999f;

void DrawRect(float x, float y, float w, float h, uint32_t colour, CTexture* tex, const float us[4],
          const float vs[4]) {
    if (!g_renderer)
        return;
    RPQuad* rp = g_renderer->BorrowRP();
    const float xs[4] = {x, x + w, x, x + w}, ys[4] = {y, y, y + h, y + h};
    FillScreenQuad(rp, xs, ys, kZ, kRhw, us, vs, colour);
    rp->tex = tex;
    g_renderer->AddRP(rp, RP_ALPHA | RP_NOZTEST);
}

} // namespace

void DrawColorRect(int x, int y, int w, int h, uint32_t colour) {
    // The top byte is alpha, so a colour below this bound would blend to nothing: 0x00FFFFFF is
    // skipped, 0x01FFFFFF is drawn.
    if (colour < 0x01000000u)
        return;
    const float zero[4] = {0, 0, 0, 0};
    const float xf = static_cast<float>(x), yf = static_cast<float>(y);
    const float x1 = static_cast<float>(x + w), y1 = static_cast<float>(y + h);
    if (!g_renderer)
        return;
    RPQuad* rp = g_renderer->BorrowRP();
    const float xs[4] = {xf, x1, xf, x1}, ys[4] = {yf, yf, y1, y1};
    FillScreenQuad(rp, xs, ys, kZ, kRhw, zero, zero, colour);
    // All four corners carry coordinate (0, 0), so the texture cannot vary across the rectangle.
    rp->tex = g_texMgr.GetDefaultTexture();
    g_renderer->AddRP(rp, RP_ALPHA | RP_NOZTEST);
}

void DrawTextureRect(int x, int y, int w, int h, uint32_t colour, CTexture* texture) {
    if (colour < 0x01000000u || !g_renderer)
        return;
    const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
    const float xf = static_cast<float>(x), yf = static_cast<float>(y);
    const float x1 = static_cast<float>(x + w), y1 = static_cast<float>(y + h);
    RPQuad* rp = g_renderer->BorrowRP();
    const float xs[4] = {xf, x1, xf, x1}, ys[4] = {yf, yf, y1, y1};
    FillScreenQuad(rp, xs, ys, kZ, kRhw, us, vs, colour);
    rp->tex = texture ? texture : g_texMgr.GetDefaultTexture();
    g_renderer->AddRP(rp, RP_ALPHA | RP_NOZTEST);
}

void DrawTextureRectF(float x, float y, float w, float h, uint32_t colour, CTexture* texture) {
    if (colour < 0x01000000u)
        return;
    CTexture* t = texture ? texture : g_texMgr.GetDefaultTexture();
    const float W = static_cast<float>(t->m_w), H = static_cast<float>(t->m_h);
    const float ou = g_texelOffsetU, ov = g_texelOffsetV;
    // The range covers the filled part of the texture, not its whole surface. With 100 of 256
    // texels filled and an offset of 0.5, it runs from 0.5/256 to 100.5/256.
    const float l = ou / W, r = (static_cast<float>(t->m_updateWidth) + ou) / W;
    const float top = ov / H, bottom = (static_cast<float>(t->m_updateHeight) + ov) / H;
    const float us[4] = {l, r, l, r}, vs[4] = {top, top, bottom, bottom};
    DrawRect(x, y, w, h, colour, t, us, vs);
}

void DrawQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
              CTexture* texture, uint32_t colour) {
    if (!g_renderer)
        return;
    RPQuad* rp = g_renderer->BorrowRP();
    const float xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
    const float us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
    FillScreenQuad(rp, xs, ys, 0.8f, 1.0f, us, vs, colour);
    rp->destAlphaMode = 2;
    rp->mtPreset = 4;
    rp->tex = texture;
    g_renderer->AddRP(rp, RP_ALPHA | RP_NOZTEST);
}

void DrawThickLine(float x0, float y0, float x1, float y1, int halfWidth, CTexture* texture,
                   uint32_t colour) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float len = SqrtF(dx * dx + dy * dy);
    // Equal end points have no direction, and the divisions by len below need it nonzero.
    if (len == 0.0f)
        return;
    // Rounding can push the ratio just past 1, where acos has no result. As acos covers half a
    // turn, a negative dy is mirrored: straight towards negative y, 1.5708 becomes 4.7124.
    float a = std::acos(std::clamp(dx / len, -1.0f, 1.0f));
    if (dy / len < 0.0f)
        a = 6.283184f - a;
    // A quarter turn makes the direction perpendicular. A line towards positive x with halfWidth 4
    // gives r near 0 and s near 4, so it is 8 thick in all.
    a += 1.570796f;
    const float r = CosF(a) * static_cast<float>(halfWidth), s = SinF(a) * static_cast<float>(halfWidth);
    DrawQuad(x0 - r, y0 - s, x0 + r, y0 + s, x1 - r, y1 - s, x1 + r, y1 + s, texture, colour);
}
