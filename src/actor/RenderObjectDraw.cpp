// Sprite-layer drawing of render objects: clips to screen quads with depth and colour, the
// render-flag effects, the shadow and the layered mercenary body.
#include "actor/RenderObject.h"

#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "data/tables/ChampionMonsterMgr.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/Attr.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateJobs.h"
#include "state/GameStatePlayer.h"
#include "world/Ground.h"
#include "world/View.h"
#include "world/Weather.h"
#include "world/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// Turns the current animation frame of a sprite object into textured screen quads and queues them
// with the renderer. Render queues the shadow, then RenderBody projects the position once, fills a
// CSprDrawFrame and takes the frame's clips through RenderLayer (rectangle, depth, angle, colour)
// and RenderLayerEffects before AddSpriteQuad submits them. Flags that draw extra copies are data
// rows handled by DrawCopies, steered by phase counters kept on the object. RenderMercenaryBody
// reuses RenderLayer for up to eight sprite files joined at their attach points.
constexpr uint32_t kNoOverride = 0xFFFF0000u;

/// The view-space depth of a world point (the third column of the matrix product).
float ViewDepth(const vector3d& p, const CMatrix& m) {
    return m.m02 * p.x + m.m12 * p.y + m.m22 * p.z + m.t2;
}

float ScreenWidth() { return g_renderer ? static_cast<float>(g_renderer->GetWidth()) : 0.0f; }
float ScreenHeight() { return g_renderer ? static_cast<float>(g_renderer->GetHeight()) : 0.0f; }

/// 400 / camera distance: the pixel size of one unit of effect growth.
float GrowthUnit() {
    // Falls back to 0 without a mode, a view or a distance, which makes copies sit exactly on the
    // body instead of dividing by zero. At distance 200 one unit is 2 pixels.
    CGameMode* mode = CurrentGameMode();
    const float d = mode && mode->m_view ? mode->m_view->m_curDistance : 0.0f;
    return d != 0.0f ? 400.0f / d : 0.0f;
}

// The remainder of a negative int is negative in C++, so 360 is added before the second modulo:
// -30 becomes 330, a valid table index.
int SinTableDegrees(int degrees) { return ((degrees % 360) + 360) % 360; }

/// The sprite rectangle of a clip at a screen point; false when it lies off screen.
bool ClipRect(const CSprClip& clip, const CSprImage& image, float zx, float zy, float sx, float sy, int ox,
              int oy, CSprQuad& q) {
    // The clip offset is in sprite pixels and is scaled before the screen anchor is added.
    // Mirroring swaps left and right but covers the same area: width 40, cx -20, zx 2 and sx 100
    // give 60 to 141, or 140 to 61 when mirrored. Later code must therefore accept left > right.
    // The off-screen test sees the unrotated rectangle, and q is filled in even when the result is
    // false.
    const float w = static_cast<float>(image.FullWidth()), h = static_cast<float>(image.FullHeight());
    const float cx = static_cast<float>(clip.x + ox), cy = static_cast<float>(clip.y + oy);
    q.top = cy * zy + sy;
    q.bottom = (cy + h) * zy + sy + 1.0f;
    if (clip.flags & 1) {
        q.left = (cx + w) * zx + sx;
        q.right = cx * zx + sx + 1.0f;
    } else {
        q.left = cx * zx + sx;
        q.right = (cx + w) * zx + sx + 1.0f;
    }
    const float screenLeft = std::min(q.left, q.right), screenRight = std::max(q.left, q.right);
    return !(q.top >= ScreenHeight() || q.bottom <= 0.0f || screenLeft >= ScreenWidth() ||
             screenRight <= 0.0f);
}

/// A copy of a quad grown by g pixels on every side (x edges apart, respecting mirroring).
CSprQuad Grown(const CSprQuad& q, float g) {
    CSprQuad c = q;
    c.top -= g;
    c.bottom += g;
    if (c.left <= c.right) {
        c.left -= g;
        c.right += g;
    } else {
        c.left += g;
        c.right -= g;
    }
    return c;
}

// The clamp lets the effect formulas run below 0 or above 255 without spilling into the colour
// bits.
uint32_t WithAlpha(int alpha, uint32_t rgb) {
    return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | (rgb & 0xFFFFFF);
}

// ---------------------------------------------------------------- flag copies
// Every copy-drawing render flag is one row: which flags switch it on, when in the clip's drawing
// it runs, how many copies, how each copy is grown or shifted, its colour, depth change and list.
// One routine draws any row.

enum class Stage { BeforeBody, AfterBody };

struct CopyCtx {
    const CRenderObject& obj;
    const CSprQuad& quad;
    float unit; ///< growth unit (400 / camera distance)
};

// Function pointers keep a row plain data, so its lambdas cannot capture and must read state
// through CopyCtx. DrawCopies tests shift for null but calls the other functions unchecked, so a
// new row has to fill them in.
struct CopyEffect {
    // One matching bit is enough to switch the row on, which lets kDouble serve two flags.
    uint32_t flags;
    Stage stage;
    int copies;
    /// False: the row draws nothing this time.
    bool (*active)(const CopyCtx&);
    /// Growth of copy c (1-based) before the growth unit.
    float (*grow)(const CopyCtx&, int c);
    /// Shift of copy c in growth units (x, y), or null for none.
    void (*shift)(const CopyCtx&, int c, float* dx, float* dy);
    uint32_t (*colour)(const CopyCtx&, int c);
    /// Depth change from the copy's growth in pixels.
    float (*depth)(float g);
    /// The list of a copy given the body's list; 0 skips the copy.
    unsigned (*list)(unsigned bodyList);
};

bool Always(const CopyCtx&) { return true; }
float NoGrowth(const CopyCtx&, int) { return 0.0f; }
float NoDepth(float) { return 0.0f; }
// Quad depths are reciprocals of view distance, so a positive change brings a copy nearer. A copy
// grown by 10 pixels gains 6e-5.
float GrowthDepth(float g) { return g * 5e-6f + 1e-5f; }
unsigned Additive(unsigned) { return SPR_LIST_ADD; }

int Phase(const CopyCtx& x) { return x.obj.m_effectPhase; }

// Alpha climbs by 50 per phase to 250 at phase 5, stays full for 6 to 8, then drops to 175, 95 and
// 15. The index is capped at phase 11, and callers must keep p from going negative.
uint32_t FlashColour(int p) {
    if (p <= 5)
        return WithAlpha(50 * p, 0xFFFFFF);
    if (p <= 8)
        return 0xFFFFFFFFu;
    static constexpr int kFade[3] = {175, 95, 15};
    return WithAlpha(kFade[std::min(p, 11) - 9], 0xFFFFFF);
}

// Rises from 0 to 150 over phases 0 to 10, holds 160 up to 20, then falls by 5 per phase: 150 at
// 21 and 5 at 50.
int TintAlpha(int t) {
    if (t <= 10)
        return 15 * t;
    if (t <= 20)
        return 160;
    return 255 - 5 * t;
}

// The counter runs from 0 to 180 degrees, so growth swells from 5 units to 6.5 at 90 and returns
// to 5, which makes the wrap to 0 smooth. The negative depth change places the copy behind the
// body.
const CopyEffect kHalo{
    RF_HALO,
    Stage::BeforeBody,
    1,
    Always,
    [](const CopyCtx& x, int) { return GetSin(SinTableDegrees(x.obj.m_haloCounter)) * 1.5f + 5.0f; },
    nullptr,
    [](const CopyCtx& x, int) { return x.quad.colour; },
    [](float) { return -5e-5f; },
    Additive};

const CopyEffect kTrail{RF_TRAIL,
                        Stage::BeforeBody,
                        10,
                        Always,
                        [](const CopyCtx&, int c) { return 3.0f * static_cast<float>(c); },
                        nullptr,
                        [](const CopyCtx& x, int c) {
                            const int p = Phase(x);
                            // The outer copies are fainter. At phase 100 copy 1 gets 100 - 5 - 50
                            // = 45 and copy 10 clamps to 0. Past 130 the phase is subtracted
                            // instead, taking copy 1 from 104 at phase 131 down to 0 at 235.
                            const int e = p > 130 ? 245 - 10 * c - p : p - 5 * c - 50;
                            return WithAlpha(std::clamp(e, 0, 200), 0xFFFFFF);
                        },
                        GrowthDepth,
                        Additive};

const CopyEffect kDouble{RF_GREEN_DOUBLE | RF_BLUE_DOUBLE,
                         Stage::BeforeBody,
                         2,
                         Always,
                         [](const CopyCtx&, int c) { return static_cast<float>(c); },
                         nullptr,
                         [](const CopyCtx& x, int) {
                             // Blue wins when both flags are set.
                             const uint32_t rgb =
                                 (x.obj.m_renderFlags & RF_BLUE_DOUBLE) ? 0x3737FFu : 0x059B05u;
                             // The shift keeps just the low eight bits of m_haloAlpha, with no
                             // clamping as in WithAlpha, so 256 would come out as 0.
                             return (static_cast<uint32_t>(x.obj.m_haloAlpha) << 24) + rgb;
                         },
                         GrowthDepth,
                         Additive};

// Four full-size copies slide right, left, down and up while fading. At phase 10 an 80-pixel-high
// quad gives 10 * 80 * 0.05 = 40 units of shift and alpha 100; alpha reaches 0 at phase 30. The
// height comes from the integer edges stored by RenderLayer, so those must be set first.
const CopyEffect kGlow{
    RF_GLOW,
    Stage::BeforeBody,
    4,
    Always,
    NoGrowth,
    [](const CopyCtx& x, int c, float* dx, float* dy) {
        const float s =
            static_cast<float>(Phase(x)) * static_cast<float>(x.quad.intBottom - x.quad.intTop) * 0.05f;
        static constexpr float kDir[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        *dx = kDir[c - 1][0] * s;
        *dy = kDir[c - 1][1] * s;
    },
    [](const CopyCtx& x, int) { return WithAlpha(std::max(0, 150 - 5 * Phase(x)), 0xFFFFFF); },
    [](float) { return 0.1f; },
    [](unsigned) { return static_cast<unsigned>(SPR_LIST_GLOW); }};

/// The ripple's copy growth: k = 5, 10, 15, 20 ahead of the phase, wrapping at 20.
float RippleStep(const CopyCtx& x, int c) {
    // The phase contributes 0 to 19.9 and the copy number up to 20, so the sum stays below 40 and
    // one subtraction brings it under 20. Phase 150 with copy 2 gives 15 + 10 - 20 = 5.
    float q = static_cast<float>(x.obj.m_ripplePhase) * 0.1f + 5.0f * static_cast<float>(c);
    if (q >= 20.0f)
        q -= 20.0f;
    return q;
}

const CopyEffect kRipple{RF_RIPPLE,
                         Stage::BeforeBody,
                         4,
                         Always,
                         RippleStep,
                         nullptr,
                         [](const CopyCtx& x, int c) {
                             // Copies fade as they spread: alpha is 100 at no growth, 75 at 5
                             // units and close to 0 just before the wrap.
                             return WithAlpha(static_cast<int>(100.0f - 5.0f * RippleStep(x, c)), 0xFFFFFF);
                         },
                         [](float g) { return -(g * 5e-6f) - 1e-5f; },
                         [](unsigned body) { return body == SPR_LIST_ADD ? 0u : body; }};

const CopyEffect kFlash{RF_FLASH,
                        Stage::AfterBody,
                        1,
                        [](const CopyCtx& x) { return Phase(x) <= 11; },
                        NoGrowth,
                        nullptr,
                        [](const CopyCtx& x, int) { return FlashColour(std::max(0, Phase(x))); },
                        NoDepth,
                        Additive};

template <uint32_t Rgb> uint32_t TintColour(const CopyCtx& x, int) {
    return WithAlpha(TintAlpha(x.obj.m_tintPhase), Rgb);
}
// TintAlpha would give 0 or less from phase 51 on, so stopping at 50 loses nothing visible.
bool TintActive(const CopyCtx& x) { return x.obj.m_tintPhase <= 50; }

// The two copies share one rectangle and depth, so on the additive list the tint is added twice.
const CopyEffect kBlueLight{RF_BLUE_LIGHT, Stage::AfterBody,     2,       TintActive, NoGrowth,
                            nullptr,       TintColour<0x0505FF>, NoDepth, Additive};
const CopyEffect kRedLight{RF_RED_LIGHT, Stage::AfterBody,     2,       TintActive, NoGrowth,
                           nullptr,      TintColour<0xFF0505>, NoDepth, Additive};

/// Draws the copies of one row for a quad; nothing when its flags are off.
void DrawCopies(const CopyEffect& e, const CRenderObject& obj, const CSprQuad& quad, const uint32_t* palette,
                unsigned bodyList) {
    // The flag test comes first because the rows are offered to DrawCopies for a quad whether or
    // not their effect is on.
    if (!(obj.m_renderFlags & e.flags))
        return;
    const CopyCtx x{obj, quad, GrowthUnit()};
    if (!e.active(x))
        return;
    const unsigned list = e.list(bodyList);
    if (!list)
        return;
    for (int c = 1; c <= e.copies; ++c) {
        const float g = x.unit * e.grow(x, c);
        // The copy is made from the untouched source quad, so growth and depth changes do not
        // accumulate from one copy to the next.
        CSprQuad copy = Grown(quad, g);
        if (e.shift) {
            float dx = 0, dy = 0;
            e.shift(x, c, &dx, &dy);
            copy.left += x.unit * dx;
            copy.right += x.unit * dx;
            copy.top += x.unit * dy;
            copy.bottom += x.unit * dy;
        }
        copy.colour = e.colour(x, c);
        const float dz = e.depth(g);
        copy.topDepth += dz;
        copy.bottomDepth += dz;
        if (e.stage == Stage::BeforeBody)
            copy.angle = quad.angle;
        CRenderObject::AddSpriteQuad(copy, palette, list, 0, 0);
    }
}

/// The palette the current body draw uses for its copies.
thread_local const uint32_t* t_drawPalette = nullptr;

bool IsScreenTurned() { return g_playerState.IsScreenTimerMode2(); }

// Chooses the turned or the plain submission for a body or shadow quad; sx and sy are read just
// for the turned one.
void AddQuad(const CSprQuad& q, const uint32_t* palette, unsigned list, float sx, float sy) {
    if (IsScreenTurned())
        CRenderObject::AddSpriteQuadTurned(q, palette, list, sx, sy);
    else
        CRenderObject::AddSpriteQuad(q, palette, list, 0, 0);
}

// A resource of another type gives null from the cast, just as a null pointer does, so callers
// need one test for both cases.
template <class T> T* Res(const std::string& name) {
    return dynamic_cast<T*>(InstanceCResMgr().GetByString(name));
}

} // namespace

// ---------------------------------------------------------------- body

void CRenderObject::Render(const CMatrix& view) {
    if (!m_isVisible)
        return;
    // The shadow gets m_zoom without the champion or pulse scale that RenderBody applies, so it
    // keeps its size while the body shrinks or grows.
    RenderShadow(view, m_zoom);
    RenderBody(view, false);
}

// Returns a pointer into the palette or sprite resource, which the caller must not free. If the
// named palette exists but is not a CPaletteRes, the sprite's own palette is used as well.
const uint32_t* CRenderObject::BodyPalette(const CSprRes* spr) const {
    // A missing palette file draws the sprite's own colours, without a loader's box per frame.
    if (m_usePalName && !m_palName.empty() && InstanceCResMgr().IsExist(m_palName.c_str()))
        if (const auto* pal = Res<CPaletteRes>(m_palName))
            return pal->m_pal1555;
    return spr->m_pal;
}

void CRenderObject::ApplyPulseScale(float& ratio) const {
    // Gives 0.5 at phase 0 and 0 at phase 45 along a sine curve. Shrinking thus eases from 1.0 to
    // 0.5 and growing from 1.0 to 1.5, and the checks for phases above 44 hold the end value. With
    // both flags set the factors multiply, ending at 0.75.
    auto pulse = [](int phase) { return (GetSin(SinTableDegrees(4 * phase + 90)) + 1.0f) * 0.25f; };
    if (m_renderFlags & RF_SHRINK)
        ratio *= m_shrinkPhase > 44 ? 0.5f : pulse(m_shrinkPhase) + 0.5f;
    if (m_renderFlags & RF_GROW)
        ratio *= m_growPhase > 44 ? 1.5f : 1.5f - pulse(m_growPhase);
}

void CRenderObject::RenderBody(const CMatrix& view, bool allowMonsterSwap) {
    m_wasDrawn = 1;
    if (!g_renderer)
        return;
    CActRes* act = m_actRes;
    CSprRes* spr = m_sprRes;
    // The action and sprite files are replaced together, because a motion's clips index images of
    // the matching sprite. The job depends on the local calendar day. If either file cannot be
    // had, the check below ends the draw.
    if (g_monsterSwapEvent && allowMonsterSwap) {
        const char* name = g_jobState.GetJobName(MonsterSwapJob(plat::LocalTime().day));
        const std::string base = plat::codepage::K("몬스터\\") + (name ? name : "");
        act = Res<CActRes>(base + ".act");
        spr = Res<CSprRes>(base + ".spr");
    }
    float sx = 0, sy = 0, w1 = 0;
    g_renderer->ProjectPoint(m_pos, view, &sx, &sy, &w1);
    // Action and motion must be checked before GetMotion. The projected point is still recorded,
    // so the screen position keeps following the object when there is no frame to draw.
    if (!act || !spr || m_curAction < 0 || m_curMotion < 0 ||
        m_curMotion >= act->GetMotionCount(m_curAction)) {
        SetScreenPos(sx, sy);
        return;
    }
    const CMotion& motion = act->GetMotion(m_curAction, m_curMotion);
    CSprDrawFrame f;
    f.sx = sx;
    f.sy = sy;
    f.vz = ViewDepth(m_pos, view);
    float r = g_renderer->GetPixelRatio(w1);
    // The champion scale goes in before m_pixelRatio is taken, so it affects the sideways shift
    // and depth offset too. The pulse is applied afterwards and changes the drawn size alone.
    if (g_championMonsterMgr && g_championMonsterMgr->HasMonster(m_sprJob))
        r *= g_championMonsterMgr->GetScale(m_sprJob);
    m_pixelRatio = g_sprHeightScale != 0.0f ? r / g_sprHeightScale : r;
    f.xshift = g_renderer->GetXFactor() * static_cast<float>(m_xOffset) * m_zoom * m_pixelRatio;
    ApplyPulseScale(r);
    f.ratio = r;

    const uint32_t* palette = BodyPalette(spr);
    // RenderHalo, RenderGlow and RenderRipple take no palette argument and read this, so it has to
    // be set before the clip loop.
    t_drawPalette = palette;
    // The box starts inside out, with left and top at the far screen edges and right and bottom at
    // 0, so it contains no point until GrowPickBox widens it.
    float box[4] = {ScreenWidth(), ScreenHeight(), 0, 0};
    bool anyDrawn = false;
    for (size_t i = 0; i < motion.m_sprClips.size(); ++i) {
        const CSprClip& clip = motion.m_sprClips[i];
        // An index of -1 marks an empty slot. The loop index still advances, so a clip's layer
        // depth depends on its slot and not on how many clips were drawn.
        if (clip.sprIndex == -1)
            continue;
        const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex);
        if (!image)
            continue;
        CSprQuad quad;
        if (!RenderLayer(static_cast<int>(i), f, clip, *image, 0, 0, false, quad))
            continue;
        anyDrawn = true;
        // The box is grown before the effects run, so jitter and enlarged copies do not change the
        // clickable area. An object that is not pickable keeps the inside-out box.
        if (m_isPickable)
            GrowPickBox(box, quad);
        unsigned list = SPR_LIST_SPRITE;
        RenderLayerEffects(quad, f, list);
        if (m_sprJob == 565) {
            quad.topDepth -= 3e-7f;
            quad.bottomDepth -= 3e-7f;
        }
        // Order matters around this call: RenderLayerEffects has already queued the copies that go
        // before the body, while flash and tint copies follow and use the quad as jittered and
        // recoloured.
        AddQuad(quad, palette, list, sx, sy);
        RenderFlashCopies(quad, palette);
        RenderTintCopies(quad, palette);
    }
    if (anyDrawn)
        RegisterPickArea(CPickRect{box[0], box[1], box[2], box[3], w1}, sx, sy);
    else
        SetScreenPos(sx, sy);
    m_wasDrawn = 1;
}

bool CRenderObject::RenderLayer(int index, const CSprDrawFrame& f, const CSprClip& clip,
                                const CSprImage& image, int ox, int oy, bool layerTilt, CSprQuad& quad) {
    // The clip, perspective and object zooms multiply: 1, 1.5 and 2 make one sprite pixel 3 screen
    // pixels.
    const float zx = clip.zoomx * f.ratio * m_zoom, zy = clip.zoomy * f.ratio * m_zoom;
    if (!ClipRect(clip, image, zx, zy, f.sx, f.sy, ox, oy, quad))
        return false;
    quad.image = &image;

    if (m_renderFlags & RF_HOP) {
        const int p = m_effectPhase;
        // Lift as a fraction of the quad's height: a quarter sine up to 0.3 at phase 18, held
        // until 20, then 0.2, 0.1 and 0 at phases 21 to 23. At phase 6 a 100-pixel quad rises by
        // 15. Later phases leave it in place.
        float b = 0.0f;
        if (p <= 18)
            b = GetSin(SinTableDegrees(5 * p)) * 0.3f;
        else if (p <= 20)
            b = 0.3f;
        else if (p <= 23)
            b = static_cast<float>(23 - p) * 0.1f;
        const float d = (quad.bottom - quad.top) * b;
        quad.top -= d;
        quad.bottom -= d;
    }
    if (m_renderFlags & RF_SQUASH) {
        const int p = m_effectPhase;
        // Remaining height: 100% at phase 0, down 20% per phase to 40% at 3, then a trembling 35
        // to 40% until 33, and full height again afterwards.
        float b = 1.0f;
        if (p <= 3)
            b = static_cast<float>(100 - 20 * p) * 0.01f;
        else if (p <= 33)
            b = 0.4f - static_cast<float>(plat::Random() % 6) * 0.01f;
        // Moving just the top edge keeps the bottom where it was. This and the hop come before the
        // depth step, so depths match the edges as drawn.
        quad.top = quad.top + (quad.bottom - quad.top) * (1.0f - b);
    }

    const float D = g_spriteDepthFactor;
    // The index separates overlapping clips of one motion by one step of D, and m_depthBias moves
    // the whole object by such steps.
    const float L = static_cast<float>(m_depthBias + 3 + index);
    const float E = m_pixelRatio * g_spriteZoomFactor;
    // Estimates view distance at an edge from its pixel offset to the anchor and takes the
    // reciprocal. A lying sprite uses the opposite sign and the cotangent factor, the same form as
    // the shadow, so it is treated as flat on the ground instead of upright.
    auto edgeDepth = [&](float edge) {
        const float dy = edge - f.sy;
        if (m_isLying)
            return 1.0f / (f.vz - dy * g_spriteCotFactor) + L * D + E;
        return 1.0f / (dy * (layerTilt ? 0.06f : g_spriteTanFactor) + f.vz) + L * D + E;
    };
    // Both edges get a value near 0.1 that ignores distance from the camera. With no bias, clip 0
    // is 20 steps of D below 0.1, and the index still orders the clips.
    if (m_isOnTop) {
        quad.bottomDepth = quad.topDepth =
            static_cast<float>(index) * D + 0.1f - 20.0f * D + static_cast<float>(m_depthBias) * D;
    } else {
        quad.bottomDepth = edgeDepth(quad.bottom);
        quad.topDepth = edgeDepth(quad.top);
    }
    // The integer edges are stored before xshift is added; JitterRect relies on this and adds the
    // shift itself.
    quad.intLeft = static_cast<int>(quad.left);
    quad.intTop = static_cast<int>(quad.top);
    quad.intRight = static_cast<int>(quad.right);
    quad.intBottom = static_cast<int>(quad.bottom);
    quad.left += f.xshift;
    quad.right += f.xshift;
    quad.angle = static_cast<float>(clip.angle + m_angleOffset);

    // Factors of 1 leave the colour unchanged when ground light is off or the ground has no cell
    // light.
    float kr = 1.0f, kg = 1.0f, kb = 1.0f;
    CGameMode* mode = CurrentGameMode();
    C3dGround* ground = mode && mode->m_world ? mode->m_world->m_ground : nullptr;
    if (g_weather.m_groundLight && ground && ground->HasCellLight()) {
        int ax = 0, ay = 0;
        // A non-null ground implies a non-null mode, so mode needs no second check.
        mode->WorldToCell(m_pos.x, m_pos.z, &ax, &ay);
        ground->GetCellLight(ax, ay, &kr, &kg, &kb);
    }
    // This one value counts as no override, so opaque pure red cannot be set this way. A real
    // override replaces the alpha too and skips ground light and the clip's colour.
    if (m_isOverrideColor && m_overrideColor != kNoOverride) {
        quad.colour = m_overrideColor;
    } else {
        const uint32_t a = m_argb >> 24, r = (m_argb >> 16) & 0xFF, g = (m_argb >> 8) & 0xFF,
                       b = m_argb & 0xFF;
        // Object and clip channels multiply as fractions of 255: alpha 200 with clip alpha 128
        // gives 100. A ground light factor above 1 can push a colour past 255, hence the cap
        // before packing, which stops it from spilling into the next channel.
        const uint32_t alpha = clip.a * a / 255;
        const auto red = static_cast<uint32_t>(static_cast<float>(r) * kr * clip.r / 255.0f);
        const auto green = static_cast<uint32_t>(static_cast<float>(g) * kg * clip.g / 255.0f);
        const auto blue = static_cast<uint32_t>(static_cast<float>(b) * kb * clip.b / 255.0f);
        quad.colour =
            (alpha << 24) | (std::min(red, 255u) << 16) | (std::min(green, 255u) << 8) | std::min(blue, 255u);
    }
    if (m_renderFlags & RF_SPIN) {
        const int p = m_effectPhase;
        if (p <= 36) {
            // Replaces the clip's own angle with one eased turn: 0 at phase 0, 180 at 18 and 360,
            // wrapped to 0, at 36. After that the sprite is held upright.
            float a = 180.0f - GetCos(SinTableDegrees(5 * p)) * 180.0f;
            if (a >= 360.0f)
                a -= 360.0f;
            quad.angle = a;
        } else {
            quad.angle = 0.0f;
        }
    }
    return true;
}

void CRenderObject::RenderLayerEffects(CSprQuad& quad, const CSprDrawFrame& f, unsigned& list) {
    // The list follows the colour RenderLayer produced, and the additive flag overrides it.
    // Recolouring further down does not change the choice.
    if ((quad.colour >> 24) < 255)
        list = SPR_LIST_ALPHA;
    if (m_renderFlags & RF_ADDITIVE)
        list = SPR_LIST_ADD;
    RenderHalo(quad);
    DrawCopies(kTrail, *this, quad, t_drawPalette, list);
    DrawCopies(kDouble, *this, quad, t_drawPalette, list);
    RenderGlow(quad, f);
    RenderRipple(quad, list);
    // Jitter, the 60-degree turn and the blue recolouring come after the copies above, which
    // therefore keep the steady shape.
    JitterRect(quad, f);
    if (m_renderFlags & RF_TURN60) {
        // The fraction is dropped and the sum wrapped once: 320 becomes 380, then 20.
        float a = static_cast<float>(static_cast<int>(quad.angle) + 60);
        if (a > 359.0f)
            a -= 360.0f;
        quad.angle = a;
    }
    // Coming last, this overrides the ripple's white with blue at alpha 100. The green flag leaves
    // the body colour alone.
    if (m_renderFlags & RF_BLUE_DOUBLE)
        quad.colour = 0x643737FFu;
}

void CRenderObject::RenderHalo(const CSprQuad& quad) {
    if (!(m_renderFlags & RF_HALO))
        return;
    // Advances once per drawn clip rather than once per frame, so a body with three clips pulses
    // three times as fast as one with a single clip.
    if (++m_haloCounter > 180)
        m_haloCounter = 0;
    DrawCopies(kHalo, *this, quad, t_drawPalette, SPR_LIST_ADD);
}

void CRenderObject::RenderGlow(const CSprQuad& quad, const CSprDrawFrame&) {
    DrawCopies(kGlow, *this, quad, t_drawPalette, SPR_LIST_GLOW);
}

void CRenderObject::RenderRipple(CSprQuad& quad, unsigned list) {
    if (!(m_renderFlags & RF_RIPPLE))
        return;
    // Steps per drawn clip as well. Staying within 0 to 199 is what lets RippleStep wrap with a
    // single subtraction.
    if (++m_ripplePhase > 199)
        m_ripplePhase = 0;
    DrawCopies(kRipple, *this, quad, t_drawPalette, list);
    // White at alpha 150 replaces the body colour after the copies are queued, even when an
    // additive body made kRipple skip them.
    quad.colour = 0x96FFFFFFu;
}

void CRenderObject::JitterRect(CSprQuad& quad, const CSprDrawFrame& f) {
    if (!(m_renderFlags & RF_JITTER))
        return;
    // The four edges move independently by up to 10 units, so the size shakes along with the
    // position. Starting from the stored integer edges discards earlier changes to the rectangle,
    // so xshift must be added again.
    const float unit = GrowthUnit();
    float j[4];
    for (float& v : j)
        v = unit * static_cast<float>(plat::Random() % 21 - 10);
    quad.top = static_cast<float>(quad.intTop) + j[0];
    quad.bottom = static_cast<float>(quad.intBottom) + j[1];
    quad.left = static_cast<float>(quad.intLeft) + f.xshift + j[2];
    quad.right = static_cast<float>(quad.intRight) + f.xshift + j[3];
}

void CRenderObject::RenderFlashCopies(const CSprQuad& quad, const uint32_t* palette) {
    DrawCopies(kFlash, *this, quad, palette, SPR_LIST_ADD);
}

void CRenderObject::RenderTintCopies(const CSprQuad& quad, const uint32_t* palette) {
    DrawCopies(kBlueLight, *this, quad, palette, SPR_LIST_ADD);
    DrawCopies(kRedLight, *this, quad, palette, SPR_LIST_ADD);
}

// ---------------------------------------------------------------- quads

void CRenderObject::AddSpriteQuad(const CSprQuad& q, const uint32_t* palette, unsigned list, float shiftX,
                                  float shiftY) {
    if (!g_renderer || !q.image)
        return;
    // An image with its own texture may fill just part of it: 60 used pixels of 64 end at u =
    // 0.9375. The palette is not consulted in that case.
    float uv[4] = {0, 0, 1, 1};
    CTexture* tex = q.image->m_tex;
    if (tex) {
        if (tex->m_w > 0 && tex->m_h > 0) {
            uv[2] = static_cast<float>(tex->m_updateWidth) / static_cast<float>(tex->m_w);
            uv[3] = static_cast<float>(tex->m_updateHeight) / static_cast<float>(tex->m_h);
        }
    } else {
        // The texture is looked up by image and palette together and created when the lookup
        // fails; either call can set uv to the part of the texture to use.
        tex = g_renderer->FindSprTexture(q.image, palette, uv);
        if (!tex)
            tex = g_renderer->AddSprTexture(q.image, palette, uv);
    }
    if (!tex)
        return;
    // Borrowed after the last early return, so a borrowed packet does reach AddRP.
    RPQuad* rp = g_renderer->BorrowRP();
    // Corners run top left, top right, bottom left, bottom right. The u values keep that order, so
    // a quad with left > right shows its image mirrored.
    const float xs[4] = {q.left, q.right, q.left, q.right};
    const float ys[4] = {q.top, q.top, q.bottom, q.bottom};
    const float us[4] = {uv[0], uv[2], uv[0], uv[2]};
    const float vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    // The shift moves the centre of rotation, not the quad itself, so it has no effect at angle 0.
    const float cx = (q.left + q.right) * 0.5f + shiftX, cy = (q.top + q.bottom) * 0.5f + shiftY;
    const float rad = q.angle * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    for (int k = 0; k < 4; ++k) {
        TLVertex& v = rp->ownVerts[k];
        float x = xs[k], y = ys[k];
        if (q.angle != 0.0f) {
            // Screen y points down, so positive angles turn clockwise.
            const float dx = x - cx, dy = y - cy;
            x = cx + dx * c - dy * s;
            y = cy + dx * s + dy * c;
        }
        v.x = x + 0.5f;
        v.y = y + 0.5f;
        // Depth belongs to the original top or bottom corner and stays with it through the
        // rotation.
        v.rhw = k < 2 ? q.topDepth : q.bottomDepth;
        v.z = ComputeDepth(v.rhw);
        v.diffuse = q.colour;
        v.specular = 0xFF000000;
        v.u = us[k];
        v.v = vs[k];
    }
    rp->tex = tex;
    rp->srcAlphaMode = 5;
    // Just the additive list changes the destination mode; SPR_LIST_GLOW is blended like the
    // ordinary lists.
    rp->destAlphaMode = list == SPR_LIST_ADD ? 2 : 6;
    g_renderer->AddRP(rp, list);
}

void CRenderObject::AddSpriteQuadTurned(CSprQuad q, const uint32_t* palette, unsigned list, float sx,
                                        float sy) {
    q.angle = 180.0f;
    AddSpriteQuad(q, palette, list, (sx - q.right) + (sx - q.left), (sy - q.bottom) + (sy - q.top));
}

// ---------------------------------------------------------------- shadow

void CRenderObject::RenderShadow(const CMatrix& view, float scale) {
    if (m_sprJob == 565 || !m_isShadowOn || m_shadowZoom == 0.0f || scale == 0.0f || !g_renderer)
        return;
    CGameMode* mode = CurrentGameMode();
    const C3dAttr* attr = mode && mode->m_world ? mode->m_world->m_attr : nullptr;
    // Uses the terrain height under the object, so the shadow stays on the ground when the object
    // is above it. Without terrain data the object's own height serves.
    const vector3d ground{m_pos.x, attr ? attr->GetHeight(m_pos.x, m_pos.z) : m_pos.y, m_pos.z};
    float sx = 0, sy = 0, w1 = 0;
    g_renderer->ProjectPoint(ground, view, &sx, &sy, &w1);
    const float vz = ViewDepth(ground, view);
    const float r = g_renderer->GetPixelRatio(w1);
    CActRes* act = Res<CActRes>("shadow.act");
    CSprRes* spr = Res<CSprRes>("shadow.spr");
    // The motion count is checked first because GetMotion(0, 0) needs a first frame to exist. The
    // shadow is drawn from that frame's first clip.
    if (!act || !spr || act->GetMotionCount(0) < 1 || act->GetMotion(0, 0).m_sprClips.empty())
        return;
    const CSprClip& clip = act->GetMotion(0, 0).m_sprClips[0];
    if (clip.sprIndex == -1)
        return;
    const CSprImage* image = spr->GetImage(clip.clipType, clip.sprIndex);
    if (!image)
        return;
    const float k = scale * m_shadowZoom;
    CSprQuad q;
    if (!ClipRect(clip, *image, clip.zoomx * r * k, clip.zoomy * r * k, sx, sy, 0, 0, q))
        return;
    q.image = image;
    q.left += static_cast<float>(m_xOffset);
    q.right += static_cast<float>(m_xOffset);
    q.colour = (uint32_t(clip.a) << 24) | (uint32_t(clip.r) << 16) | (uint32_t(clip.g) << 8) | clip.b;
    // The same flat-on-the-ground depth as for a lying sprite; the added 1e-5 brings the shadow
    // slightly nearer than the ground point itself.
    q.bottomDepth = 1.0f / (vz - (q.bottom - sy) * g_spriteCotFactor) + 1e-5f;
    q.topDepth = 1.0f / (vz - (q.top - sy) * g_spriteCotFactor) + 1e-5f;
    q.angle = static_cast<float>(clip.angle);
    AddQuad(q, spr->m_pal, SPR_LIST_SPRITE, sx, sy);
}

// ---------------------------------------------------------------- mercenaries

namespace {

struct MercLayer {
    std::string act, spr;
};

// Indexed by job - 6017, so the order is tied to the job ids 6017 to 6046: job 6036 takes entry
// 19. The first ten belong to the bow jobs.
const char* const kMercAccessory[30] = {
    "여\\여_털모자",        "여\\여_골든헤드기어", "여\\여_대형금방울",   "여\\여_엘리스모자",
    "여\\여_가부키가면",    "여\\여_여왕의투구",   "여\\여_지르타스가면", "여\\여_실버티아라",
    "여\\여_고양이모자",    "여\\여_예쁜리본",     "남\\남_간호모",       "남\\남_검은눈가리개",
    "남\\남_고블린가면4호", "남\\남_양모자",       "남\\남_귀찮은너구리", "남\\남_돈잃은자의마음",
    "남\\남_마리오넷모자",  "남\\남_라이온마스크", "남\\남_클로스헬멧",   "남\\남_로드카호의뿔",
    "남\\남_반창고",        "남\\남_분노입",       "남\\남_코끼리모자",   "남\\남_야구모자",
    "남\\남_장례건",        "남\\남_부용",         "남\\남_타이거마스크", "남\\남_초승달투구",
    "남\\남_엔젤링모자",    "남\\남_태양신의모자"};

/// Accessories of layers 5-7 for the three jobs that have them (null: none).
const char* MercExtra(int job, int layer) {
    static const char* const k6026[3] = {"여\\여_꽃잎", "여\\여_요정의귀", "여\\여_미스틱로즈"};
    static const char* const k6036[3] = {"남\\남_토스트", "남\\남_요정의귀", "남\\남_타키우스눈가리개"};
    static const char* const k6046[3] = {nullptr, "남\\남_요정의귀", "남\\남_사이클롭스아이"};
    // The layer must be 5, 6 or 7, since it is turned into an index without a check. Job 6046 has
    // a row but no layer 5.
    const char* const* row = job == 6026 ? k6026 : job == 6036 ? k6036 : job == 6046 ? k6046 : nullptr;
    return row ? row[layer - 5] : nullptr;
}

MercLayer Pair(const std::string& utf8Base) {
    // Resource names use the legacy code page, so the UTF-8 path is converted before the plain
    // ASCII extensions are added.
    const std::string base = plat::codepage::K(utf8Base.c_str());
    return {base + ".act", base + ".spr"};
}

/// The layer files of a mercenary job; empty names for layers it does not have.
std::array<MercLayer, 8> MercLayers(int job) {
    std::array<MercLayer, 8> layers;
    // Ten jobs per weapon: 6017 to 6026 bow, 6027 to 6036 spear, and the rest sword. Layer 0 stays
    // empty because the caller fills it with the object's own files.
    const bool bow = job <= 6026, spear = job >= 6027 && job <= 6036;
    char head[64];
    // Picks one of 23 heads from the job id: 6017 leaves 14 and uses head 15, while 6026 divides
    // evenly and uses head 1.
    std::snprintf(head, sizeof head, bow ? "인간족\\머리통\\여\\%d_여" : "인간족\\머리통\\남\\%d_남",
                  job % 23 + 1);
    layers[1] = Pair(head);
    layers[2] = Pair(bow     ? "인간족\\용병\\활용병_활"
                     : spear ? "인간족\\용병\\창용병_창"
                             : "인간족\\용병\\검용병_검");
    if (!bow)
        layers[3] = Pair(spear ? "인간족\\용병\\창용병_창_검광" : "인간족\\용병\\검용병_검_검광");
    // In bounds because RenderMercenaryBody turns away jobs outside 6017 to 6046 before calling
    // here.
    layers[4] = Pair(std::string("악세사리\\") + kMercAccessory[job - 6017]);
    for (int n = 5; n < 8; ++n)
        if (const char* extra = MercExtra(job, n))
            layers[n] = Pair(std::string("악세사리\\") + extra);
    return layers;
}

/// a − b of the first attach points when both have one with the same attribute, else (0, 0).
void AttachOffset(const CMotion* a, const CMotion* b, int* ox, int* oy) {
    *ox = *oy = 0;
    if (!a || !b || a->m_attachInfo.empty() || b->m_attachInfo.empty())
        return;
    // Adding the result to b's clip positions puts its attach point on a's. Points at y = -60 and
    // y = -5 give -55, in sprite pixels that ClipRect scales later.
    const CAttachPoint &pa = a->m_attachInfo[0], &pb = b->m_attachInfo[0];
    if (pa.attr != pb.attr)
        return;
    *ox = pa.x - pb.x;
    *oy = pa.y - pb.y;
}

// Returns null for a missing file or a frame out of range, so a layer with fewer motions is
// skipped for that frame.
const CMotion* MotionOf(const CActRes* act, int action, int motion) {
    if (!act || action < 0 || motion < 0 || motion >= act->GetMotionCount(action))
        return nullptr;
    return &act->GetMotion(action, motion);
}

} // namespace

void CRenderObject::RenderMercenaryBody(const CMatrix& view, int job) {
    // Besides filtering, this range check protects the accessory table lookup in MercLayers.
    if (!g_renderer || job < 6017 || job > 6046)
        return;
    float sx = 0, sy = 0, w1 = 0;
    g_renderer->ProjectPoint(m_pos, view, &sx, &sy, &w1);
    CSprDrawFrame f;
    f.sx = sx;
    f.sy = sy;
    f.vz = ViewDepth(m_pos, view);
    f.ratio = g_renderer->GetPixelRatio(w1);
    m_pixelRatio = g_sprHeightScale != 0.0f ? f.ratio / g_sprHeightScale : f.ratio;
    f.xshift = g_renderer->GetXFactor() * static_cast<float>(m_xOffset) * m_zoom * m_pixelRatio;

    const std::array<MercLayer, 8> files = MercLayers(job);
    // The remaining entries start as null, which is how layers without files are recognised later.
    CActRes* acts[8] = {m_actRes};
    CSprRes* sprs[8] = {m_sprRes};
    for (int n = 1; n < 8; ++n)
        if (!files[n].act.empty()) {
            acts[n] = Res<CActRes>(files[n].act);
            sprs[n] = Res<CSprRes>(files[n].spr);
        }
    // In actions 0 to 7 body, head and accessories hold frame 0 while weapon layers 2 and 3 keep
    // playing m_curMotion. From action 8 on, the layers share the current motion.
    const int restMotion = m_curAction < 8 ? 0 : m_curMotion;
    auto motionOfLayer = [&](int n) {
        const bool own = n == 2 || n == 3;
        return MotionOf(acts[n], m_curAction, own ? m_curMotion : restMotion);
    };
    int headX = 0, headY = 0;
    AttachOffset(motionOfLayer(0), motionOfLayer(1), &headX, &headY);
    for (int n = 0; n < 8; ++n) {
        const CMotion* motion = motionOfLayer(n);
        if (!motion || !sprs[n])
            continue;
        int ox = 0, oy = 0;
        if (n == 1) {
            ox = headX;
            oy = headY;
        } else if (n >= 4) {
            // Chains accessory to head to body. With attach heights of -60 on the body, -5 on the
            // head and -10 on the accessory, the head moves by -55 and the accessory by 5 - 55 =
            // -50, so both points land on -60. Weapon layers keep offset 0.
            AttachOffset(motionOfLayer(1), motion, &ox, &oy);
            ox += headX;
            oy += headY;
        }
        // The box is reset for each layer, so a layer that draws something registers a pick area
        // of its own.
        float box[4] = {ScreenWidth(), ScreenHeight(), 0, 0};
        bool anyDrawn = false;
        for (size_t i = 0; i < motion->m_sprClips.size(); ++i) {
            const CSprClip& clip = motion->m_sprClips[i];
            if (clip.sprIndex == -1)
                continue;
            const CSprImage* image = sprs[n]->GetImage(clip.clipType, clip.sprIndex);
            CSprQuad quad;
            if (!image || !RenderLayer(static_cast<int>(i), f, clip, *image, ox, oy, false, quad))
                continue;
            anyDrawn = true;
            GrowPickBox(box, quad);
            unsigned list = (quad.colour >> 24) < 255 ? SPR_LIST_ALPHA : SPR_LIST_SPRITE;
            if (n >= 4) {
                list = SPR_LIST_ALPHA;
                // Clip indexes restart in each file and cannot order the files, so accessories are
                // lifted explicitly: 1e-4 for layer 4 up to 2.2e-4 for layer 7.
                const float raise = static_cast<float>(n - 4) * 4e-5f + 1e-4f;
                quad.topDepth += raise;
                quad.bottomDepth += raise;
            }
            // Limits the halo to body and head, so weapons and accessories neither glow nor
            // advance its counter.
            if (n <= 1)
                RenderHalo(quad);
            AddQuad(quad, sprs[n]->m_pal, list, sx, sy);
        }
        if (anyDrawn)
            RegisterPickArea(CPickRect{box[0], box[1], box[2], box[3], w1}, sx, sy);
        else
            SetScreenPos(sx, sy);
    }
    m_wasDrawn = 1;
}
