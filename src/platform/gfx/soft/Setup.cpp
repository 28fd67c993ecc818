// The software device's set-up: a draw's states into a pipeline and its span loop, triangles
// culled and turned into attribute planes, and rows cut into spans.
//
// Triangles are scan-converted with pixel centres on whole coordinates and a top-left fill rule
// (a pixel is drawn when its centre lies on or right of the left edge and left of the right edge,
// on or below the top and above the bottom), so adjacent triangles never overlap or leave gaps.
// Attributes are planes over the triangle: depth and 1/w linear in screen space, texture
// coordinates divided by w per pixel (perspective-correct), colours linear (Gouraud).
#include "platform/gfx/GfxDecoded.h"
#include "platform/gfx/GfxPending.h"
#include "platform/gfx/soft/SoftDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::gfx::soft {

namespace {

/// The least whole number not below x, with x first held within [lo, hi] (not a number: lo). A
/// clip one beyond each side leaves a clipped range as it is, and the conversion stays defined
/// for coordinates past the range of int.
int CeilWithin(float x, int lo, int hi) {
    const float l = static_cast<float>(lo), h = static_cast<float>(hi);
    x = x > l ? x : l;
    x = x < h ? x : h;
    const int i = static_cast<int>(x); // towards zero
    return i + (static_cast<float>(i) < x ? 1 : 0);
}

/// A triangle's edges as the rows meet them: x on the long edge (top to bottom) and on the
/// short edge above or below the middle vertex, each slope divided out once.
struct EdgeWalk {
    const Vert *top, *mid, *bot;
    float kLong, kUpper, kLower;
    explicit EdgeWalk(const Tri& t) : top(&t.top), mid(&t.mid), bot(&t.bot) {
        kLong = Slope(t.top, t.bot);
        kUpper = Slope(t.top, t.mid);
        kLower = Slope(t.mid, t.bot);
    }
    static float Slope(const Vert& a, const Vert& b) { return b.y == a.y ? 0.0f : (b.x - a.x) / (b.y - a.y); }
    static float X(const Vert& a, const Vert& b, float k, float y) {
        return b.y == a.y ? a.x : a.x + (y - a.y) * k;
    }
    /// The pixels of row y inside the triangle and the clip, [x0, x1); false when none.
    [[gnu::always_inline]] bool Row(int y, const Rect& clip, int& x0, int& x1) const {
        const float fy = static_cast<float>(y);
        const float xLong = X(*top, *bot, kLong, fy);
        const float xShort = fy < mid->y ? X(*top, *mid, kUpper, fy) : X(*mid, *bot, kLower, fy);
        const float xl = std::min(xLong, xShort), xr = std::max(xLong, xShort);
        x0 = std::max(CeilWithin(xl, clip.left - 1, clip.right + 1), clip.left);
        x1 = std::min(CeilWithin(xr, clip.left - 1, clip.right + 1), clip.right); // exclusive
        return x0 < x1;
    }
};

bool SamePlace(const Vert& a, const Vert& b) { return a.x == b.x && a.y == b.y; }

/// A quad's two halves as the rows meet them where the quad is a screen-aligned rectangle cut
/// along a diagonal (a sprite, a window's bitmap, a glyph): each half lies between an upright
/// side, the same x on every row, and the diagonal, which EdgeWalk works out alike for both
/// halves (from its upper end, by the same slope). A row takes that one edge instead of the
/// halves' four and gives each half the pixels its EdgeWalk gives: rounding up and the clip's
/// limits keep the order of x, so the side's pixel limit is worked out once.
struct RectWalk {
    const Vert *upper = nullptr, *lower = nullptr;
    float k = 0.0f;
    /// Each half's side, rounded up within the clip as Row rounds it.
    int sideA = 0, sideB = 0;

    /// Whether the pair a, b is such a rectangle (then w walks it).
    static bool Make(const Tri& a, const Tri& b, const Rect& clip, RectWalk& w) {
        const Vert* av[3] = {&a.top, &a.mid, &a.bot};
        const Vert* bv[3] = {&b.top, &b.mid, &b.bot};
        for (const Vert* v : av)
            if (!std::isfinite(v->x) || !std::isfinite(v->y))
                return false;
        // The corner of each half that the other lacks, and the two they share (a's copies).
        const Vert *aOwn = nullptr, *bOwn = nullptr, *shared[2] = {};
        int common = 0;
        for (const Vert* u : av) {
            bool inB = false;
            for (const Vert* v : bv)
                inB = inB || SamePlace(*u, *v);
            if (!inB)
                aOwn = u;
            else if (common < 2)
                shared[common++] = u;
        }
        for (const Vert* v : bv) {
            bool inA = false;
            for (const Vert* u : av)
                inA = inA || SamePlace(*u, *v);
            if (!inA)
                bOwn = v;
        }
        if (common != 2 || !aOwn || !bOwn || !std::isfinite(bOwn->x) || !std::isfinite(bOwn->y))
            return false;
        const Vert &s0 = *shared[0], &s1 = *shared[1];
        if (s0.x == s1.x || s0.y == s1.y)
            return false;
        // Each own corner is upright over one shared corner and level with the other.
        auto corner = [&](const Vert& o) {
            return (o.x == s0.x && o.y == s1.y) || (o.x == s1.x && o.y == s0.y);
        };
        if (!corner(*aOwn) || !corner(*bOwn))
            return false;
        w.upper = s0.y < s1.y ? &s0 : &s1;
        w.lower = s0.y < s1.y ? &s1 : &s0;
        w.k = EdgeWalk::Slope(*w.upper, *w.lower);
        w.sideA = CeilWithin(aOwn->x, clip.left - 1, clip.right + 1);
        w.sideB = CeilWithin(bOwn->x, clip.left - 1, clip.right + 1);
        return true;
    }
    /// Row y of both halves as EdgeWalk::Row gives them ([a0, a1) and [b0, b1)).
    [[gnu::always_inline]] void Row(int y, const Rect& clip, int& a0, int& a1, int& b0, int& b1) const {
        const float xd = EdgeWalk::X(*upper, *lower, k, static_cast<float>(y));
        const int d = CeilWithin(xd, clip.left - 1, clip.right + 1);
        a0 = std::max(std::min(sideA, d), clip.left);
        a1 = std::min(std::max(sideA, d), clip.right);
        b0 = std::max(std::min(sideB, d), clip.left);
        b1 = std::min(std::max(sideB, d), clip.right);
    }
};

/// A vertex's attributes as the planes carry them (texture coordinates times 1/w).
void Attributes(const Pipeline& p, const Vert& v, float (&a)[A_Count]) {
    const float w = p.perspective ? v.rhw : 1.0f;
    a[A_Z] = v.z;
    a[A_W] = w;
    a[A_U0] = v.u[0] * w;
    a[A_V0] = v.v[0] * w;
    a[A_U1] = v.u[1] * w;
    a[A_V1] = v.v[1] * w;
    a[A_R] = static_cast<float>((v.diffuse >> 16) & 0xFF);
    a[A_G] = static_cast<float>((v.diffuse >> 8) & 0xFF);
    a[A_B] = static_cast<float>(v.diffuse & 0xFF);
    a[A_A] = static_cast<float>(v.diffuse >> 24);
    a[A_F] = static_cast<float>(v.specular >> 24);
}

/// Whether a pixel centre of the clip lies inside the triangle (for the counts).
bool CoversPixel(const Pipeline& p, const Tri& t) {
    const EdgeWalk walk(t);
    int x0, x1;
    for (int y = t.yStart; y < t.yEnd; ++y)
        if (walk.Row(y, p.clip, x0, x1))
            return true;
    return false;
}

/// The mip level of a triangle: the level of detail is log2 of the texels a screen pixel steps
/// over along the screen axis that steps over more (the triangle's texture coordinates taken
/// as linear on the screen). Point mip filtering takes the nearest level, linear mip filtering
/// the level below and the next one, weighted by the fraction in 256ths.
void ChooseMipLevel(const Sampler& sm, float du1, float du2, float dv1, float dv2, float dx1, float dx2,
                    float dy1, float dy2, float area, int& level, int& weight) {
    const float dudx = (du1 * dy2 - du2 * dy1) / area, dvdx = (dv1 * dy2 - dv2 * dy1) / area;
    const float dudy = (du2 * dx1 - du1 * dx2) / area, dvdy = (dv2 * dx1 - dv1 * dx2) / area;
    const float rho2 = std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy);
    level = 0;
    weight = 0;
    if (!(rho2 > 1.0f))
        return; // magnified or one to one (and not a number): the texture itself
    const float lod = std::min(0.5f * std::log2(rho2), static_cast<float>(sm.mipCount));
    if (sm.mipFilter == Filter::Point) {
        level = static_cast<int>(lod + 0.5f);
        return;
    }
    level = static_cast<int>(lod);
    weight = static_cast<int>((lod - static_cast<float>(level)) * 256.0f + 0.5f);
    if (weight == 256) {
        ++level;
        weight = 0;
    }
    if (level >= sm.mipCount) {
        level = sm.mipCount;
        weight = 0;
    }
}

/// Whether a pixel whose colour comes out with alpha 0 leaves the target and the depth buffer
/// unchanged in the specialised loop of these states, though the loop writes it: it is blended
/// in by a source factor of 0 and a target factor of 255 (or the target's alpha), which gives each
/// channel back (255 * d / 255 is d), and must come out as it was read. A target without alpha
/// reads as alpha 255 and keeps nothing of what is written beyond its colour (the fourth byte of
/// its 32-bit pixels and the top bit of its 5-5-5 ones are never read), so every such pixel does;
/// on a target with alpha, a 32-bit pixel does (its alpha is 255 * a / 255 again), a 1-5-5-5 one
/// does not (its alpha bit is set on writing), and the target-alpha blend changes the colour
/// unless the target's alpha is 255. A depth write would change the depth buffer.
bool ClearLeavesTarget(const Pipeline& p, FastBlend blend, FastDepth depth) {
    if (depth == FZ_TestWrite)
        return false;
    if (blend == FB_Alpha || blend == FB_AlphaAdd)
        return !p.targetAlpha || p.target == TargetKind::X8888;
    if (blend == FB_AlphaAddDest)
        return !p.targetAlpha;
    return false;
}

/// Whether a pixel whose first-stage texels (all those its filter reads) have alpha 0 leaves
/// the target and the depth buffer unchanged in the specialised loop of these states.
bool SkipsTransparent(const Pipeline& p, FastBlend blend, FastDepth depth) {
    // The pixel's alpha is then 0 all the way (a second stage and fog keep it), unless the stage
    // gives the diffuse alpha.
    const bool alphaOfTexel = p.stage0Alpha == 0 || p.stage0Alpha == 1;
    // Keyed sampling and an alpha test from 1 up drop the pixel before it writes anything.
    if (p.samplers[0].keyed || (alphaOfTexel && p.alphaAtLeast > 0))
        return true;
    return alphaOfTexel && ClearLeavesTarget(p, blend, depth);
}

} // namespace

/// Picks a specialised span loop when the draw's states are those the client's frames use:
/// a 32-bit or 16-bit target, stage 0 modulating a texture by the diffuse colour, optionally
/// stage 1 adding a light map (modulate alpha, add colour), an alpha test of "greater or equal",
/// no blending, additive, alpha or alpha-additive blending, and a less-or-equal depth test.
void SoftDevice::ChooseFastSpan(Pipeline& p, int stage0Alpha) const {
    p.fast = nullptr;
    p.skipTransparent = false;
    p.loop = kGeneralLoop;
    const FastTable* table = SpecialisedSpans();
    if (!table || p.target == TargetKind::Other || stage0Alpha < 0)
        return;
    if (!p.hasTexture[0]) {
        // A modulating stage without a texture passes the diffuse colour on: the loops read a
        // single white texel, which leaves every channel as it is (255 * c / 255 is c). Where the
        // stage takes the texture's alpha the loops would read 255, not the diffuse alpha that
        // draw gets, so that one stays with the general loop.
        if (p.stageCount != 1 || stage0Alpha == 1)
            return;
        static constexpr uint32_t kWhiteTexel = 0xFFFFFFFFu;
        Sampler& sm = p.samplers[0];
        sm = Sampler{};
        sm.texels = &kWhiteTexel;
        sm.width = sm.height = 1;
        sm.magFilter = sm.minFilter = Filter::Point;
        sm.addressU = sm.addressV = Address::Wrap;
    }
    int stages = 1;
    if (p.stageCount == 2) {
        const StageSetup& st = p.stages[1];
        if (!p.hasTexture[1] || st.colorOp != TexOp::ModulateAlphaAddColor || st.colorArg1 != TA_TEXTURE ||
            st.colorArg2 != TA_CURRENT || st.alphaOp != TexOp::Disable)
            return;
        stages = 2;
    }
    if (p.alphaTest && p.alphaFunc != Cmp::GreaterEqual && p.alphaFunc != Cmp::Always)
        return;
    p.alphaAtLeast = p.alphaTest && p.alphaFunc == Cmp::GreaterEqual ? p.alphaRef : 0;
    FastBlend blend = FB_None;
    if (p.blend) {
        const Blend dst = DestOf(p.src, p.dst);
        const Blend src = p.src == Blend::BothSrcAlpha      ? Blend::SrcAlpha
                          : p.src == Blend::BothInvSrcAlpha ? Blend::InvSrcAlpha
                                                            : p.src;
        if (src == Blend::One && dst == Blend::One)
            blend = FB_Add;
        else if (src == Blend::SrcAlpha && dst == Blend::InvSrcAlpha)
            blend = FB_Alpha;
        else if (src == Blend::SrcAlpha && dst == Blend::One)
            blend = FB_AlphaAdd;
        else if (src == Blend::SrcAlpha && dst == Blend::DestAlpha)
            blend = FB_AlphaAddDest;
        else if (!(src == Blend::One && dst == Blend::Zero))
            return;
    }
    FastDepth depth = FZ_None;
    if (p.zTest) {
        // The loops assume the depth buffer covers the whole target.
        if (p.zFunc != Cmp::LessEqual || p.depthW < m_target->Width() || p.depthH < m_target->Height())
            return;
        depth = p.zWrite ? FZ_TestWrite : FZ_Test;
    }
    p.stage0Alpha = stage0Alpha;
    p.alphaOr = m_target->Format().aMask ? 0u : 0xFF000000u;
    p.skipTransparent = p.hasTexture[0] && SkipsTransparent(p, blend, depth);
    p.fast = (*table)[stages - 1][p.fog ? 1 : 0][blend][depth];
    p.loop = LoopIndex(stages, p.fog, blend, depth);
}

bool SoftDevice::BuildPipeline(Pipeline& p) {
    if (!m_target || m_target->IsLocked())
        return false;
    const PixelFormat& f = m_target->Format();
    if (f == kFormat565)
        p.target = TargetKind::R565;
    else if (f == kFormat555 || f == kFormat1555)
        p.target = TargetKind::R555;
    else if (f.bits == 32 && f.rMask == 0xFF0000 && f.gMask == 0xFF00 && f.bMask == 0xFF)
        p.target = TargetKind::X8888;
    else
        p.target = TargetKind::Other;
    p.targetAlpha = f.aMask != 0;
    p.clip = ClipRect();
    p.colorBits = m_target->Bits();
    p.colorPitch = m_target->Pitch();
    p.zTest = RS(RenderState::ZEnable) != 0 && m_depth != nullptr;
    p.zWrite = p.zTest && RS(RenderState::ZWriteEnable) != 0;
    p.zFunc = static_cast<Cmp>(RS(RenderState::ZFunc));
    if (p.zTest) {
        p.depthBits = m_depth->Bits();
        p.depthPitch = m_depth->Pitch();
        p.depthW = m_depth->Width();
        p.depthH = m_depth->Height();
    }
    p.alphaTest = RS(RenderState::AlphaTestEnable) != 0;
    p.alphaFunc = static_cast<Cmp>(RS(RenderState::AlphaFunc));
    p.alphaRef = static_cast<int>(RS(RenderState::AlphaRef) & 0xFF);
    p.blend = RS(RenderState::AlphaBlendEnable) != 0;
    p.src = static_cast<Blend>(RS(RenderState::SrcBlend));
    p.dst = static_cast<Blend>(RS(RenderState::DestBlend));
    p.colorKey = RS(RenderState::ColorKeyEnable) != 0;
    p.fog = RS(RenderState::FogEnable) != 0;
    p.fogColor = FromARGB(RS(RenderState::FogColor));
    p.perspective = RS(RenderState::TexturePerspective) != 0;
    p.cull = static_cast<Cull>(RS(RenderState::CullMode));
    p.stageCount = 0;
    for (int s = 0; s < 2; ++s) {
        auto op = static_cast<TexOp>(TS(s, StageState::ColorOp));
        // A later stage without a texture ends the cascade as if disabled.
        if (op == TexOp::Disable || (s > 0 && !m_tex[s]))
            break;
        StageSetup& st = p.stages[s];
        st.colorOp = op;
        st.colorArg1 = TS(s, StageState::ColorArg1);
        st.colorArg2 = TS(s, StageState::ColorArg2);
        st.alphaOp = static_cast<TexOp>(TS(s, StageState::AlphaOp));
        st.alphaArg1 = TS(s, StageState::AlphaArg1);
        st.alphaArg2 = TS(s, StageState::AlphaArg2);
        Sampler& sm = p.samplers[s];
        Surface* t = m_tex[s];
        p.hasTexture[s] = t != nullptr && t->Width() > 0 && t->Height() > 0;
        if (p.hasTexture[s]) {
            sm.keyed = p.colorKey && t->ColorKey().has_value();
            // Queued draws still read the texture's decoded texels as they were.
            if (!t->DecodedIsCurrent(sm.keyed))
                Flush();
            sm.texels = t->DecodedARGB(sm.keyed);
            sm.alphaRows = detail::DecodedAlphaRows(*t, sm.keyed);
            sm.width = t->Width();
            sm.height = t->Height();
            sm.mipFilter = static_cast<Filter>(TS(s, StageState::MipFilter));
            sm.mipCount = 0;
            if (sm.mipFilter == Filter::Point || sm.mipFilter == Filter::Linear) {
                for (const auto& level : t->MipLevels()) {
                    if (sm.mipCount == kMaxMipLevels || level->Width() <= 0 || level->Height() <= 0)
                        break;
                    if (!level->DecodedIsCurrent(sm.keyed))
                        Flush();
                    sm.mipTexels[sm.mipCount] = level->DecodedARGB(sm.keyed);
                    sm.mipWidth[sm.mipCount] = level->Width();
                    sm.mipHeight[sm.mipCount] = level->Height();
                    ++sm.mipCount;
                }
            }
        }
        sm.magFilter = static_cast<Filter>(TS(s, StageState::MagFilter));
        sm.minFilter = static_cast<Filter>(TS(s, StageState::MinFilter));
        sm.addressU = static_cast<Address>(TS(s, StageState::AddressU));
        sm.addressV = static_cast<Address>(TS(s, StageState::AddressV));
        sm.border = TS(s, StageState::BorderColor);
        sm.coordSet = TS(s, StageState::TexCoordIndex) & 1;
        p.stageCount = s + 1;
    }
    int stage0Alpha = -1;
    if (p.stageCount >= 1) {
        const StageSetup& st = p.stages[0];
        const bool td = (st.colorArg1 == TA_TEXTURE && st.colorArg2 == TA_DIFFUSE) ||
                        (st.colorArg1 == TA_DIFFUSE && st.colorArg2 == TA_TEXTURE);
        const bool atd = (st.alphaArg1 == TA_TEXTURE && st.alphaArg2 == TA_DIFFUSE) ||
                         (st.alphaArg1 == TA_DIFFUSE && st.alphaArg2 == TA_TEXTURE);
        if (st.colorOp == TexOp::Modulate && td) {
            if (st.alphaOp == TexOp::Modulate && atd)
                stage0Alpha = 0;
            else if (st.alphaOp == TexOp::SelectArg1 && st.alphaArg1 == TA_TEXTURE)
                stage0Alpha = 1;
            else if (st.alphaOp == TexOp::SelectArg1 && st.alphaArg1 == TA_DIFFUSE)
                stage0Alpha = 2;
            else if (st.alphaOp == TexOp::SelectArg2 && st.alphaArg2 == TA_TEXTURE)
                stage0Alpha = 1;
            else if (st.alphaOp == TexOp::SelectArg2 && st.alphaArg2 == TA_DIFFUSE)
                stage0Alpha = 2;
        }
    }
    if (p.stageCount == 1)
        p.fastAlpha = stage0Alpha;
    ChooseFastSpan(p, stage0Alpha);
    return true;
}

bool SoftDevice::Draw(PrimitiveType type, uint32_t fvf, const void* vertices, int vertexCount,
                      const uint16_t* indices, int indexCount) {
    if (!vertices || vertexCount <= 0 || indexCount <= 0)
        return vertexCount == 0 || indexCount == 0;
    size_t stride;
    if (fvf == FVF_TLVERTEX)
        stride = 32;
    else if (fvf == FVF_TLVERTEX2)
        stride = 40;
    else
        return false;
    if (type != PrimitiveType::TriangleList && type != PrimitiveType::TriangleStrip &&
        type != PrimitiveType::TriangleFan)
        return false;
    std::lock_guard lock(m_batchMutex);
    // The queue and the target may still be the last scene's tiles'.
    WaitForTiles();
    // Draws into frames never shown would queue up for ever.
    if (m_pool && m_tris.size() >= kMaxQueuedTris)
        Flush();
    Pipeline p;
    if (!BuildPipeline(p))
        return false;
    // With rasterising threads the triangles are queued and drawn together later.
    const bool queue = m_pool != nullptr;
    const auto pipe = static_cast<uint32_t>(m_pipes.size());
    if (queue) {
        m_pipes.push_back(p);
        NoteQueuedTextures();
        if (m_keepStillFrames)
            NoteDraw(p, type, stride, vertices, vertexCount, indices, indexCount);
    }
    const uint8_t* base = static_cast<const uint8_t*>(vertices);
    auto fetch = [&](int i, Vert& v) -> bool {
        int idx = indices ? indices[i] : i;
        if (idx < 0 || idx >= vertexCount)
            return false;
        const uint8_t* s = base + stride * static_cast<size_t>(idx);
        std::memcpy(&v.x, s, 16);
        std::memcpy(&v.diffuse, s + 16, 4);
        std::memcpy(&v.specular, s + 20, 4);
        std::memcpy(&v.u[0], s + 24, 4);
        std::memcpy(&v.v[0], s + 28, 4);
        if (stride == 40) {
            std::memcpy(&v.u[1], s + 32, 4);
            std::memcpy(&v.v[1], s + 36, 4);
        } else {
            v.u[1] = v.u[0];
            v.v[1] = v.v[0];
        }
        return true;
    };
    bool badIndex = false;
    int triangles = 0;
    switch (type) {
    case PrimitiveType::TriangleList:
        triangles = indexCount / 3;
        break;
    default:
        triangles = indexCount - 2;
        break;
    }
    // A triangle waits for the next: the two halves of a quad are scan-converted together.
    Tri waiting;
    bool isWaiting = false;
    const bool counting = g_rasterCounting.load(std::memory_order_relaxed);
    auto emit = [&](Tri& first, Tri* second) {
        if (!second)
            first.pairNext = Tri::Alone;
        if (counting) {
            CountReach(p.loop, CoversPixel(p, first));
            if (second)
                CountReach(p.loop, CoversPixel(p, *second));
        }
        if (queue) {
            const auto item = static_cast<uint32_t>(m_tris.size());
            first.pipe = pipe;
            m_tris.push_back(first);
            if (second) {
                second->pipe = pipe;
                m_tris.push_back(*second);
            }
            // The columns its pixels may take: a pixel left of the leftmost corner or right of
            // the rightmost is never inside, and one more each side takes up the rounding of
            // the edges.
            float xMin = std::min({first.top.x, first.mid.x, first.bot.x});
            float xMax = std::max({first.top.x, first.mid.x, first.bot.x});
            if (second) {
                xMin = std::min({xMin, second->top.x, second->mid.x, second->bot.x});
                xMax = std::max({xMax, second->top.x, second->mid.x, second->bot.x});
            }
            const Rect area{std::max(CeilWithin(xMin, p.clip.left - 1, p.clip.right + 1) - 1, p.clip.left),
                            second ? std::min(first.yStart, second->yStart) : first.yStart,
                            std::min(CeilWithin(xMax, p.clip.left - 1, p.clip.right + 1) + 1, p.clip.right),
                            second ? std::max(first.yEnd, second->yEnd) : first.yEnd};
            Bin(item, area);
        } else {
            Rows(p, first, second, p.clip.top, p.clip.bottom);
        }
    };
    Vert a, b, c;
    for (int t = 0; t < triangles; ++t) {
        int i0, i1, i2;
        if (type == PrimitiveType::TriangleList) {
            i0 = 3 * t, i1 = 3 * t + 1, i2 = 3 * t + 2;
        } else if (type == PrimitiveType::TriangleStrip) {
            // Odd triangles of a strip are turned round so all keep the winding of the first.
            if (t & 1)
                i0 = t + 1, i1 = t, i2 = t + 2;
            else
                i0 = t, i1 = t + 1, i2 = t + 2;
        } else {
            i0 = 0, i1 = t + 1, i2 = t + 2;
        }
        if (!fetch(i0, a) || !fetch(i1, b) || !fetch(i2, c)) {
            badIndex = true;
            break;
        }
        Tri tri;
        if (!SetUp(p, a, b, c, tri))
            continue;
        const Tri::Pairing pairing = isWaiting ? Pairs(p, waiting, tri) : Tri::Alone;
        if (pairing != Tri::Alone) {
            waiting.pairNext = pairing;
            emit(waiting, &tri);
            isWaiting = false;
            continue;
        }
        if (isWaiting)
            emit(waiting, nullptr);
        waiting = tri;
        isWaiting = true;
    }
    if (isWaiting)
        emit(waiting, nullptr);
    // Triangles before a bad index are drawn (or queued, and then counted as pending) all the same.
    if (queue && !m_tris.empty() && !m_pending) {
        m_pending = true;
        detail::g_pendingDevices.fetch_add(1, std::memory_order_acq_rel);
    }
    m_target->Touch();
    return !badIndex;
}

bool SoftDevice::SetUp(const Pipeline& p, const Vert& v0, const Vert& v1, const Vert& v2, Tri& tri) {
    const bool counting = g_rasterCounting.load(std::memory_order_relaxed);
    const float area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
    if (area == 0.0f || !std::isfinite(area)) {
        if (counting)
            CountTriangle(TriangleFate::Degenerate);
        return false;
    }
    // Screen y points down, so a positive area is a clockwise triangle.
    if ((p.cull == Cull::CW && area > 0.0f) || (p.cull == Cull::CCW && area < 0.0f)) {
        if (counting)
            CountTriangle(TriangleFate::BackFacing);
        return false;
    }

    const Vert* vs[3] = {&v0, &v1, &v2};
    float attr[3][A_Count];
    for (int i = 0; i < 3; ++i)
        Attributes(p, *vs[i], attr[i]);
    Plane& pl = tri.pl;
    const float dy1 = v1.y - v0.y, dy2 = v2.y - v0.y, dx1 = v1.x - v0.x, dx2 = v2.x - v0.x;
    for (int k = 0; k < A_Count; ++k) {
        const float d1 = attr[1][k] - attr[0][k], d2 = attr[2][k] - attr[0][k];
        pl.dx[k] = (d1 * dy2 - d2 * dy1) / area;
        pl.dy[k] = (d2 * dx1 - d1 * dx2) / area;
        pl.a0[k] = attr[0][k];
    }
    pl.x0 = v0.x;
    pl.y0 = v0.y;
    // Minification when a screen pixel covers more than one texel of a stage's texture.
    for (int s = 0; s < p.stageCount; ++s) {
        if (!p.hasTexture[s])
            continue;
        const int set = p.samplers[s].coordSet;
        const float du1 = (v1.u[set] - v0.u[set]) * p.samplers[s].width;
        const float du2 = (v2.u[set] - v0.u[set]) * p.samplers[s].width;
        const float dv1 = (v1.v[set] - v0.v[set]) * p.samplers[s].height;
        const float dv2 = (v2.v[set] - v0.v[set]) * p.samplers[s].height;
        const float texArea = std::fabs(du1 * dv2 - du2 * dv1);
        pl.minify[s] = texArea > std::fabs(area) * 1.0001f;
        if (p.samplers[s].mipCount > 0)
            ChooseMipLevel(p.samplers[s], du1, du2, dv1, dv2, dx1, dx2, dy1, dy2, area, pl.mipLevel[s],
                           pl.mipWeight[s]);
    }

    // Sort by y for the edge walk.
    if (vs[1]->y < vs[0]->y)
        std::swap(vs[0], vs[1]);
    if (vs[2]->y < vs[1]->y)
        std::swap(vs[1], vs[2]);
    if (vs[1]->y < vs[0]->y)
        std::swap(vs[0], vs[1]);
    tri.top = *vs[0];
    tri.mid = *vs[1];
    tri.bot = *vs[2];
    tri.yStart = std::max(CeilWithin(tri.top.y, p.clip.top - 1, p.clip.bottom + 1), p.clip.top);
    tri.yEnd = std::min(CeilWithin(tri.bot.y, p.clip.top - 1, p.clip.bottom + 1), p.clip.bottom); // exclusive
    if (counting)
        CountTriangle(tri.yStart < tri.yEnd ? TriangleFate::SetUp : TriangleFate::Offscreen);
    return tri.yStart < tri.yEnd;
}

Tri::Pairing SoftDevice::Pairs(const Pipeline& p, const Tri& a, const Tri& b) {
    for (int s = 0; s < 2; ++s)
        if (a.pl.minify[s] != b.pl.minify[s] || a.pl.mipLevel[s] != b.pl.mipLevel[s] ||
            a.pl.mipWeight[s] != b.pl.mipWeight[s])
            return Tri::Alone;
    // Two corners in common, and the other two on either side of the edge they make.
    const Vert* av[3] = {&a.top, &a.mid, &a.bot};
    const Vert* bv[3] = {&b.top, &b.mid, &b.bot};
    const Vert *shared[2] = {}, *aOwn = nullptr, *bOwn = nullptr;
    int common = 0;
    for (const Vert* v : bv) {
        bool found = false;
        for (const Vert* u : av)
            found = found || SamePlace(*u, *v);
        if (!found)
            bOwn = v;
        else if (common < 2)
            shared[common++] = v;
        else
            return Tri::Alone;
    }
    if (common != 2 || !bOwn)
        return Tri::Alone;
    for (const Vert* u : av)
        if (!SamePlace(*u, *shared[0]) && !SamePlace(*u, *shared[1]))
            aOwn = u;
    if (!aOwn)
        return Tri::Alone;
    auto side = [&](const Vert& v) {
        return (shared[1]->x - shared[0]->x) * (v.y - shared[0]->y) -
               (shared[1]->y - shared[0]->y) * (v.x - shared[0]->x);
    };
    const float sa = side(*aOwn), sb = side(*bOwn);
    if (!((sa > 0.0f && sb < 0.0f) || (sa < 0.0f && sb > 0.0f)))
        return Tri::Alone;
    // Every corner of b on a's planes, to the rounding of the planes themselves: then a's planes
    // serve both.
    float attr[4][A_Count];
    Attributes(p, a.top, attr[0]);
    Attributes(p, a.mid, attr[1]);
    Attributes(p, a.bot, attr[2]);
    for (const Vert* v : bv) {
        Attributes(p, *v, attr[3]);
        const float fx = v->x - a.pl.x0, fy = v->y - a.pl.y0;
        for (int k = 0; k < A_Count; ++k) {
            float scale = 1.0f;
            for (const auto& c : attr)
                scale = std::max(scale, std::fabs(c[k]));
            const float onPlane = a.pl.a0[k] + a.pl.dx[k] * fx + a.pl.dy[k] * fy;
            if (!(std::fabs(onPlane - attr[3][k]) <= scale * 4e-6f))
                return Tri::TwoPlanes;
        }
    }
    return Tri::OnePlane;
}

void SoftDevice::Rows(const Pipeline& p, const Tri& t, const Tri* pair, int yLo, int yHi, int xLo, int xHi) {
    const Rect& clip = p.clip;
    const EdgeWalk first(t), second(pair ? *pair : t);
    RectWalk rect;
    const bool isRect = pair && RectWalk::Make(t, *pair, clip, rect);
    const bool onePlane = pair && t.pairNext == Tri::OnePlane;
    const int yStart = std::max(pair ? std::min(t.yStart, pair->yStart) : t.yStart, yLo);
    const int yEnd = std::min(pair ? std::max(t.yEnd, pair->yEnd) : t.yEnd, yHi);
    // Spans go to the loops in batches, which work out what a triangle's spans share once. Where
    // a quad's halves meet on a row they make one span: on the first triangle's planes when the
    // two share them, else split between the two (in one batch with the first on the left, in
    // another with the second on the left). Rows where they do not meet keep a span each; the
    // first's spans are always drawn before the second's.
    constexpr int kBatch = 64;
    Span spans[kBatch], pairSpans[kBatch], firstLeft[kBatch], secondLeft[kBatch];
    int count = 0, pairCount = 0, firstLeftCount = 0, secondLeftCount = 0;
    auto flush = [&] {
        if (count > 0)
            DrawSpans(p, t.pl, nullptr, spans, count);
        if (firstLeftCount > 0)
            DrawSpans(p, t.pl, &pair->pl, firstLeft, firstLeftCount);
        if (secondLeftCount > 0)
            DrawSpans(p, pair->pl, &t.pl, secondLeft, secondLeftCount);
        if (pairCount > 0)
            DrawSpans(p, pair->pl, nullptr, pairSpans, pairCount);
        count = pairCount = firstLeftCount = secondLeftCount = 0;
    };
    // Spans are cut to the tile's columns as they are made (Span: each keeps its pixels' indices),
    // and those wholly outside them are left out.
    auto meets = [&](int x0, int x1) { return x0 < xHi && x1 > xLo; };
    for (int y = yStart; y < yEnd; ++y) {
        int a0 = 0, a1 = 0, b0 = 0, b1 = 0;
        bool inFirst, inSecond;
        if (isRect) {
            rect.Row(y, clip, a0, a1, b0, b1);
            inFirst = y >= t.yStart && y < t.yEnd && a0 < a1;
            inSecond = y >= pair->yStart && y < pair->yEnd && b0 < b1;
        } else {
            inFirst = y >= t.yStart && y < t.yEnd && first.Row(y, clip, a0, a1);
            inSecond = pair && y >= pair->yStart && y < pair->yEnd && second.Row(y, clip, b0, b1);
        }
        if (inFirst && inSecond && (a1 == b0 || b1 == a0)) {
            if (onePlane) {
                const int x0 = std::min(a0, b0), x1 = std::max(a1, b1);
                if (meets(x0, x1))
                    spans[count++] = Span{y, x0, x1, x1, xLo, xHi};
            } else if (a1 == b0) {
                if (meets(a0, b1))
                    firstLeft[firstLeftCount++] = Span{y, a0, b1, b0, xLo, xHi};
            } else if (meets(b0, a1)) {
                secondLeft[secondLeftCount++] = Span{y, b0, a1, a0, xLo, xHi};
            }
        } else {
            if (inFirst && meets(a0, a1))
                spans[count++] = Span{y, a0, a1, a1, xLo, xHi};
            if (inSecond && meets(b0, b1))
                pairSpans[pairCount++] = Span{y, b0, b1, b1, xLo, xHi};
        }
        if (count == kBatch || pairCount == kBatch || firstLeftCount == kBatch || secondLeftCount == kBatch)
            flush();
    }
    flush();
}

} // namespace plat::gfx::soft
