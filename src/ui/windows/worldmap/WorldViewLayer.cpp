// The world map's layer drawn straight to the screen every frame: the world picture, search and
// route cells, the selected map, party faces, dungeon marks, the translucent boxes behind the
// preview and the party popup, the teleport service's arrows and sprite, and the airships.
#include "3dlib/Renderer.h"
#include "3dlib/ScreenQuad.h"
#include "3dlib/Texture.h"
#include "navi/NavigationMgr.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateMap.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.283184f;
constexpr float kHalfPi = 1.570796f;
constexpr int kLayerBold = 1;
/// A walk out of a rectangle ends within its size; this bounds it whatever the numbers.
constexpr int kMaxSteps = 8192;

CTexture* Picture(const char* file, bool blackIsTransparent, bool exactSize) {
    const std::string name = plat::codepage::K("유저인터페이스\\worldview_interface\\") + file;
    return g_texMgr.GetTexture(name.c_str(), blackIsTransparent, exactSize);
}

struct Vec {
    float x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, float k) { return {a.x * k, a.y * k}; }
float Length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y); }

/// The unit direction from a to b and the one a quarter turn on; false for equal points.
bool Directions(Vec a, Vec b, Vec& d, Vec& p) {
    const Vec v = b - a;
    const float length = Length(v);
    // The negated test refuses a length that is not a number along with 0.
    if (!(length > 0) || !std::isfinite(length))
        return false;
    d = v * (1.0f / length);
    // A rounded |d.x| a hair above 1 would give acos a NaN.
    float angle = std::acos(std::clamp(d.x, -1.0f, 1.0f));
    // acos covers only 0 to pi, so a direction with negative y is mirrored into the other half
    // turn. For d = (0, -1) the angle is 3/2 pi, and the quarter turn then gives p = (1, 0).
    if (d.y < 0)
        angle = kTwoPi - angle;
    angle += kHalfPi;
    p = {std::cos(angle), std::sin(angle)};
    return true;
}

// The bounds are strict, so a point on an edge is already outside and WalkOut stops there.
bool Inside(const SWorldMapNode& n, Vec v) {
    return static_cast<float>(n.x1) < v.x && v.x < static_cast<float>(n.x2) &&
           static_cast<float>(n.y1) < v.y && v.y < static_cast<float>(n.y2);
}

// Moves one step at a time while the point is inside; a point that starts outside comes back
// unchanged. With unit steps, the centre of a 40-pixel square leaves it sideways after about 20
// steps.
Vec WalkOut(Vec from, Vec step, const SWorldMapNode& rect) {
    for (int i = 0; i < kMaxSteps && Inside(rect, from); ++i)
        from = from + step;
    return from;
}

Vec Centre(const WorldViewRect& r) {
    return {static_cast<float>(r.left) + static_cast<float>(r.right - r.left) * 0.5f,
            static_cast<float>(r.top) + static_cast<float>(r.bottom - r.top) * 0.5f};
}

void Inset(const WorldViewRect& r, uint32_t colour, CTexture* texture) {
    // One pixel in from each side: a cell from 10 to 20 is filled from 11 with a width of 8.
    const int x = r.left + 1, y = r.top + 1, w = r.right - r.left - 2, h = r.bottom - r.top - 2;
    if (texture)
        DrawTextureRect(x, y, w, h, colour, texture);
    else
        DrawColorRect(x, y, w, h, colour);
}

} // namespace

void UIVmMapWnd::AddScreenQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                               CTexture* texture, uint32_t colour) {
    // The renderer's four-corner quad: depth 0.8, 1/w 1, the texture's whole face, flags 0x201.
    DrawQuad(x0, y0, x1, y1, x2, y2, x3, y3, texture ? texture : g_texMgr.GetDefaultTexture(), colour);
}

void UIVmMapWnd::DrawWorldView() {
    g_worldViewData.DrawCurrentWorld(0, kTitleHeight, m_w, m_h - kTitleHeight);
    DrawSearchResults();
    DrawRouteSteps();
    DrawSelectedMap();
    DrawPartyFaces();
    DrawDungeonMarks();
    DrawHoverBackdrops();

    const uint32_t now = plat::TimeMs();
    // Without a previous frame the time step would be a huge jump, so the first one is 0.
    if (m_firstFrame) {
        m_lastFrameTime = now;
        m_firstFrame = 0;
    }
    const float dt = static_cast<float>(now - m_lastFrameTime) / 1000.0f;
    m_lastFrameTime = now;

    m_teleportService.Update(*this, dt);
    m_teleportService.Draw(*this);
    // Track decides from the hovered map, which may be null, whether the route is shown; a route
    // it turns down is neither advanced nor drawn.
    for (CFlyingShipRouteInfo* route : {&m_routeA, &m_routeB})
        if (route->Track(m_hoveredMap.get())) {
            route->Advance(*this, dt);
            route->Draw(*this);
        }
}

void UIVmMapWnd::DrawSearchResults() {
    const CWorldViewData& data = g_worldViewData;
    for (int i = 0; i < data.GetSearchResult2Count(); ++i) {
        int kind = 0;
        const WorldViewRect* r = data.GetSearchResult2Rect(kind, i, true);
        // The call fills in kind, which indexes the colour and picture tables, so a value outside
        // 0 to 15 is passed over.
        if (!r || kind < 0 || kind > 15)
            continue;
        Inset(*r, data.m_searchIconColor[kind], nullptr);
        Inset(*r, 0xFFFFFFFF, g_texMgr.GetTexture(data.m_searchIconBitmap[kind].c_str(), false, false));
    }
}

void UIVmMapWnd::DrawRouteSteps() {
    const CWorldViewData& data = g_worldViewData;
    const int n = data.GetSearchResultCount();
    const CNavi_Map* destination = g_navigationMgr.GetDestinationMap();
    for (int i = 0; i < n; ++i) {
        const WorldViewRect* r = data.GetSearchResultRect(i, true);
        if (!r)
            continue;
        Inset(*r, data.m_runColor, nullptr);
        // A step after the first is joined to the centre of the one before; if that one has no
        // rectangle, the link is left out.
        if (i > 0)
            if (const WorldViewRect* previous = data.GetSearchResultRect(i - 1, true)) {
                const Vec a = Centre(*previous), b = Centre(*r);
                DrawThickLine(a.x, a.y, b.x, b.y, 5, Picture("wv_Airf2.bmp", false, false), 0x99FFFFFF);
            }
        const CWorldViewMapRef* entry = data.GetSearchResult(i, true);
        // The flag stands only on the last step, and only when that step is the navigation's
        // destination map, whose name comes without the .rsw ending.
        if (i == n - 1 && destination && entry && entry->mapName == destination->GetName() + ".rsw") {
            CTexture* flag = Picture("wv_End.bmp", false, false);
            const int W = flag->m_updateWidth, H = flag->m_updateHeight;
            const float x =
                static_cast<float>(r->left + 1) + static_cast<float>(r->right - r->left - 2) * 0.5f;
            const float y =
                static_cast<float>(r->top + 1) + static_cast<float>(r->bottom - r->top - 2) * 0.5f;
            // Puts the flag's bottom right corner on the cell's centre: a cell from 10 to 30 and a
            // 16-pixel flag give 20 - 16 = 4.
            DrawTextureRect(static_cast<int>(x - static_cast<float>(W)),
                            static_cast<int>(y - static_cast<float>(H)), W, H, 0xCCFFFFFF, flag);
        }
    }
}

void UIVmMapWnd::DrawSelectedMap() {
    const CWorldViewMapRef& selected = g_worldViewData.m_currentMap;
    if (selected.mapName.empty() || selected.world != g_worldViewData.m_currentWorld)
        return;
    const WorldViewRect& r = selected.mapRect;
    DrawTextureRect(r.left, r.top, r.right - r.left, r.bottom - r.top, 0xEEFFFFFF,
                    Picture("wv_Select.bmp", false, false));
}

void UIVmMapWnd::DrawPartyFaces() {
    // Half the face's side: size class 2 gives 12, a 24-pixel square around the map's centre.
    const int s = 2 * g_worldViewData.m_sizeClass + 8;
    const std::string current = WorldMapCurrentMapName();
    for (const CWorldViewMapRef& mark : m_partyMarks) {
        if (mark.world != g_worldViewData.m_currentWorld)
            continue;
        const Vec c = Centre(mark.mapRect);
        CTexture* face = Picture(mark.mapName == current ? "wv_face1.bmp" : "wv_face.bmp", false, false);
        DrawTextureRect(static_cast<int>(c.x - static_cast<float>(s)),
                        static_cast<int>(c.y - static_cast<float>(s)), 2 * s, 2 * s, 0xEEFFFFFF, face);
    }
}

void UIVmMapWnd::DrawDungeonMarks() {
    const CWorldViewWorld* world = g_worldViewData.GetCurrentWorld();
    if (!world)
        return;
    const CWorldViewData& data = g_worldViewData;
    CTexture* position = Picture("wv_dunPos.bmp", false, true);
    CTexture* select = Picture("wv_dunSelect.bmp", false, true);
    for (const auto& area : world->areas) {
        if (area->id >= 100)
            continue;
        // An area with maps is marked at its first map, and its own rectangle becomes a second
        // mark joined to it by a line; without maps its own rectangle is the only mark.
        const WorldViewRect& box = area->maps.empty() ? area->rect : area->maps.front()->rect;
        const WorldViewRect* hovered = m_hoveredMap ? &m_hoveredMap->mapRect : nullptr;
        // The hovered map is recognised by equal rectangles, not by name, so marks that share a
        // rectangle light up together.
        const bool selected = hovered && hovered->left == box.left && hovered->top == box.top &&
                              hovered->right == box.right && hovered->bottom == box.bottom;
        const WorldViewRect& own = area->rect;
        if (!area->maps.empty()) {
            const Vec a = Centre(box);
            Vec b = Centre(own);
            b.y += 1;
            DrawThickLine(a.x, a.y, b.x, b.y, 1, g_texMgr.GetDefaultTexture(),
                          selected ? (data.m_dungeonSelectColor | 0xFF000000) : data.m_dungeonLineColor);
            DrawTextureRect(own.left, own.top, own.right - own.left, own.bottom - own.top,
                            selected ? 0xFFFFFFFF : data.m_dungeonMarkerColor, position);
        }
        DrawTextureRect(box.left, box.top, box.right - box.left, box.bottom - box.top,
                        selected ? 0xFFFFFFFF : data.m_dungeonMarkerColor, select);
    }
}

void UIVmMapWnd::DrawHoverBackdrops() {
    // The tint needs the hovered map and the preview's rectangle, the dark box also a preview
    // texture; the party popup's box below depends on none of them.
    if (m_hoveredMap && m_previewRect) {
        const WorldViewRect& r = m_hoveredMap->mapRect;
        DrawColorRect(r.left, r.top, r.right - r.left, r.bottom - r.top, g_worldViewData.m_selectBoxColor);
        if (m_previewTexture) {
            DrawColorRect(m_previewRect->left, m_previewRect->top, kPreviewSide, kPreviewSide, 0x88000000);
            m_previewTexture->DrawSurface(m_previewRect->left, m_previewRect->top, kPreviewSide, kPreviewSide,
                                          0xFFFFFFFF);
        }
    }
    if (m_partyPopupRect)
        DrawColorRect(m_partyPopupRect->x, m_partyPopupRect->y, m_partyPopupRect->w, m_partyPopupRect->h,
                      0x66000000);
}

// ---------------------------------------------------------------- arrows, labels, sprite

void UIVmMapWnd::DrawGrowingArrow(float sx, float sy, float tx, float ty, const SWorldMapNode& source,
                                  const SWorldMapNode& target, float t, CTexture* body, float u,
                                  CTexture* head, float f, uint32_t colour) {
    // f is the grown share of the way from the source's edge to the target's, t the shaft's width
    // and u the head's size.
    const Vec S{sx, sy}, D{tx, ty};
    Vec d{}, p{};
    // A destination drawn at the source's own centre has no direction: no arrow.
    if (!Directions(S, D, d, p))
        return;
    const Vec back = d * -1.0f;
    // E is where the line leaves the source and N where it meets the target, found by walking back
    // from the target's centre. The second side, t away, is walked separately because it may cross
    // the edges at other points.
    const Vec E = WalkOut(S, d, source);
    const Vec N = WalkOut(D, back, target);
    const Vec E2 = WalkOut(S + p * t, d, source);
    const Vec T = E + (N - E) * f;
    const Vec N2 = WalkOut(D + p * t, back, target);
    // While growing, the end is cut square; once full, the second side ends on the target's edge
    // and no head is drawn.
    const Vec far = f >= 1.0f ? N2 : T + p * t;
    AddScreenQuad(E.x, E.y, E2.x, E2.y, T.x, T.y, far.x, far.y, body, colour);
    if (f < 1.0f)
        DrawArrowHead(T.x, T.y, d.x, d.y, p.x, p.y, t, u, head, colour);
}

void UIVmMapWnd::DrawArrowHead(float tx, float ty, float dx, float dy, float px, float py, float t, float u,
                               CTexture* head, uint32_t colour) {
    const Vec d{dx, dy}, p{px, py};
    // B is the middle of the shaft's width, pulled back by t so that the head overlaps the shaft.
    // With T = (100, 50), d = (1, 0), p = (0, 1), t = 4 and u = 10, B is (96, 52), the base runs
    // from y 47 to 57 and the tip is (106, 52).
    const Vec B = Vec{tx, ty} + p * (t / 2) - d * t;
    const Vec l = B - p * (u / 2), r = B + p * (u / 2), tip = B + d * u;
    AddScreenQuad(B.x, B.y, l.x, l.y, r.x, r.y, tip.x, tip.y, head, colour);
}

void UIVmMapWnd::DrawDedirSprite(int x, int y) {
    const float s = 0.2f * static_cast<float>(g_worldViewData.m_sizeClass) + 0.5f;
    CResMgr& res = InstanceCResMgr();
    const char* sprName = "npc\\4_f_dedir6.spr";
    const char* actName = "npc\\4_f_dedir6.act";
    // An early return in this method leaves m_spriteHole as it was.
    if (!res.IsExist(sprName) || !res.IsExist(actName))
        return;
    auto* spr = dynamic_cast<CSprRes*>(res.Get(sprName));
    auto* act = dynamic_cast<CActRes*>(res.Get(actName));
    if (!spr || !act || !g_renderer)
        return;
    const int n = act->GetMotionCount(0);
    if (n <= 0)
        return;
    // An act of more than 4,000 motions would make the step 0.
    const int step = std::max(4000 / n, 1);
    // The motions share a loop of four seconds: with 8 of them the step is 500 ms, and 1700 ms
    // shows motion 3. The upper bound matters when the division leaves a rest: 3 motions give a
    // step of 1333, and 3999 / 1333 would be 3.
    const int m = std::min(static_cast<int>(plat::TimeMs() % 4000) / step, n - 1);
    const CSprClip& first = act->GetMotion(0, 0).GetClip(0);
    const CSprImage* lift = spr->GetImage(first.clipType, first.sprIndex);
    const CSprClip& clip = act->GetMotion(0, m).GetClip(0);
    const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex);
    if (!lift || !image || image->m_width <= 0 || image->m_height <= 0)
        return;
    // Measured on the first motion's image so that the sprite does not jump as the motions change.
    // A sprite that would rise too high is pushed down: y = 50, a height of 100 and s = 0.5 give e
    // = -23, so the bottom moves to 73.
    const float e = static_cast<float>(y) - (static_cast<float>(lift->FullHeight()) * s + 23.0f);
    const float shift = e < 1.0f ? e : 0.0f;

    CTexture* tex = nullptr;
    float uv[4] = {0, 0, 0, 0};
    const float W = image->FullWidth(), H = image->FullHeight();
    // This kind of image brings its own texture; otherwise the texture is looked up by image and
    // palette, and added when the lookup finds none.
    if (clip.clipType == 1 && image->m_tex) {
        tex = image->m_tex;
        uv[2] = tex->m_w > 0 ? W / static_cast<float>(tex->m_w) : 0;
        uv[3] = tex->m_h > 0 ? H / static_cast<float>(tex->m_h) : 0;
    } else {
        tex = g_renderer->FindSprTexture(image, spr->m_pal, uv);
        if (!tex)
            tex = g_renderer->AddSprTexture(image, spr->m_pal, uv);
    }
    if (!tex)
        return;
    const float half = std::trunc(W * s * 0.5f), height = std::trunc(H * s);
    const float left = static_cast<float>(x) - half, right = static_cast<float>(x) + half;
    const float top = static_cast<float>(y) - height - shift, bottom = static_cast<float>(y) - shift;
    RPQuad* rp = g_renderer->BorrowRP();
    const float xs[4] = {left, right, left, right}, ys[4] = {top, top, bottom, bottom};
    const float us[4] = {uv[0], uv[2], uv[0], uv[2]}, vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    FillScreenQuad(rp, xs, ys, 0.8f, 1.0f, us, vs, 0xFFFFFFFF);
    rp->tex = tex;
    g_renderer->AddRP(rp, RP_ALPHA | RP_NOZTEST);
    m_spriteHole[0] = static_cast<int>(left);
    m_spriteHole[1] = static_cast<int>(top);
    m_spriteHole[2] = static_cast<int>(right);
    m_spriteHole[3] = static_cast<int>(bottom);
}

void UIVmMapWnd::DrawMapLabel(const SWorldMapNode& node, bool skipHovered) {
    if (skipHovered && m_hoveredMap) {
        const WorldViewRect& h = m_hoveredMap->mapRect;
        if (h.left == node.x1 && h.top == node.y1 && h.right == node.x2 && h.bottom == node.y2)
            return;
    }
    DrawRoundBox(node.x1, node.y1, static_cast<int>(node.w), static_cast<int>(node.h), 0xFFFFFF);
    DrawColorRect(node.x1, node.y1, static_cast<int>(node.w), static_cast<int>(node.h), 0x66000000);
    const std::string name = g_mapState.GetMapDisplayName(node.name.c_str());
    TextOutOutlined(node.x1 + 2, node.y1 + 5, name.c_str(), 0, 0x00D2FF, 0, 0, 12, kLayerBold);
}

void UIVmMapWnd::DrawAirshipLeg(float ax, float ay, float bx, float by, float e, float f, CTexture* dash,
                                float g, CTexture* ship, float h, uint32_t colour, float m) {
    const Vec A{ax, ay}, B{bx, by};
    Vec d{}, p{};
    // Two stops at one centre: a leg of no length has nothing to fly along.
    if (!Directions(A, B, d, p))
        return;
    // h is the flown share of the leg, so r is the distance covered and C the point reached on the
    // straight line.
    const float r = Length(B - A) * h;
    const Vec C = A + d * r;
    Vec P0 = A - p * m;
    Vec P1 = P0 + d * e;
    if (Length(P1 - A) < r) {
        uint32_t dashColour = 0x33FFFFFF;
        for (int i = 0; i < kMaxSteps && Length(P1 - A) < r; ++i) {
            // Only dashes that start within 100 pixels of C are drawn, and the alpha grows by 0x33
            // from one to the next, so the trail strengthens towards the ship.
            if (Length(C - P0) < 100) {
                const Vec a = P0 + p * f, b = P1 + p * f;
                AddScreenQuad(P0.x, P0.y, a.x, a.y, P1.x, P1.y, b.x, b.y, dash, dashColour);
                dashColour += 0x33000000;
            }
            // Leaves a gap of half a dash: with e = 10, dashes begin at 0, 15 and 30.
            P0 = P1 + d * (e / 2);
            P1 = P0 + d * e;
        }
    }
    // P1 is now the end of the first dash that no longer fits within r, so the ship advances by
    // whole dash steps. From h = 1 on, only the trail is drawn.
    if (h < 1.0f)
        DrawOrientedSprite(P1.x, P1.y, d.x, d.y, p.x, p.y, f, g, ship, colour);
}

void UIVmMapWnd::DrawOrientedSprite(float x, float y, float dx, float dy, float px, float py, float f,
                                    float g, CTexture* texture, uint32_t colour) {
    const Vec d{dx, dy}, p{px, py};
    // B is the middle of the square's rear edge, and the side is 2g: with B = (0, 0), d = (1, 0)
    // and g = 8 it covers x 0 to 16 and y -8 to 8.
    const Vec B = Vec{x, y} + p * (f / 2) - d * f;
    const Vec a = B + d * (2 * g) + p * g, b = B + d * (2 * g) - p * g, c = B + p * g, e = B - p * g;
    AddScreenQuad(a.x, a.y, b.x, b.y, c.x, c.y, e.x, e.y, texture, colour);
}
