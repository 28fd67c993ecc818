/*
 * Collects one frame's primitives, sorts them into passes by flags, and sends them to the device
 * in a fixed order of render states. Code that draws borrows records and vertices from per-frame
 * pools and lists them through AddRP, AddVerticesRP or AddLightQuadRP. DrawScene then runs Flush
 * over the lists and ResetLists rewinds the pools, so borrowed memory lasts for one frame only.
 * Flip shows the result, and SetSize must have set the projection scales before points are
 * projected. The rest works on the back buffer directly: timed overlays, the noise effect,
 * screenshots and statistics text.
 */
#include "3dlib/Renderer.h"
#include "3dlib/SprTexCache.h"

#include "3dlib/3dDevice.h"
#include "3dlib/DC.h"
#include "3dlib/ScreenQuad.h"
#include "3dlib/TextDC.h"
#include "3dlib/Texture.h"
#include "platform/fs/Fs.h"
#include "platform/gfx/Jpeg.h"
#include "platform/process/Crash.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "res/BitmapRes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

using namespace plat::gfx;

CRenderer* g_renderer = nullptr;
// Fog start and end are fractions of the depth range 10 to 1500, not distances: 0 stands for depth
// 10 and 1 for depth 1500. FogVertices uses them as fractions, SendFogStates turns them back into
// depths.
float g_fogStart = 0.0f;
float g_fogEnd = 1.0f;
uint32_t g_fogColor = 0;
float g_fogDensity = 1.0f;
uint32_t g_fogMode = 3;
int g_rangeFog = 0;
int g_lightmapOption = 1;
int g_screenEffectValue = 0;
uint8_t g_screenEffectMode = 0;
float g_sprHeightScale = 0.0f;
// These two follow the screen height: SetSize divides kBaseZoom by height / 480, so they hold the
// plain base value only until the first SetSize.
float g_spriteTanFactor = kBaseZoom;
float g_spriteCotFactor = kBaseZoom;
float g_spriteDepthFactor = 9e-6f;
float g_spriteZoomFactor = 3.6e-5f;
COverlaySource g_overlaySource;
std::function<void()> g_flushDeletedEffects;

namespace {
// Vertices held from the start, so that a frame borrowing no more than this never makes
// BorrowVertices reallocate.
constexpr size_t kVertexReserve = 10240;

uint32_t StateValue(Blend b) { return static_cast<uint32_t>(b); }
uint32_t StateValue(TexOp o) { return static_cast<uint32_t>(o); }
uint32_t StateValue(Cull c) { return static_cast<uint32_t>(c); }
uint32_t StateValue(Filter f) { return static_cast<uint32_t>(f); }
uint32_t StateValue(Cmp c) { return static_cast<uint32_t>(c); }

// A null texture becomes a null surface, so binding it empties the texture stage.
Surface* DDS(CTexture* tex) { return tex ? tex->GetDDSurface() : nullptr; }

/// The fog of each vertex by its depth between the fog's start and end, in the alpha of its
/// specular colour.
template <class Vertex> void FogVertices(Vertex* v, int count) {
    // An empty range would divide by zero; the loop then skips the scaling and uses the plain
    // depth fraction.
    const float range = g_fogEnd - g_fogStart;
    for (int i = 0; i < count; ++i) {
        // The depth is 1 / rhw, and 10 to 1500 maps to 0 to 1. With start 0 and end 1, a vertex at
        // depth 755 gives d = 745 / 1490 = 0.5.
        float d = (1.0f / v[i].rhw - 10.0f) / 1490.0f;
        if (range != 0.0f)
            d = (d - g_fogStart) / range;
        d = std::clamp(d, 0.0f, 1.0f);
        // The alpha is the share of the vertex's own colour that is left: 255 is no fog, 0 is full
        // fog, and d = 0.5 gives 127. The assignment replaces the whole specular value, so its
        // colour bytes become 0.
        v[i].specular = static_cast<uint32_t>(static_cast<int>((1.0f - d) * 255.0f)) << 24;
    }
}
} // namespace

// Depth buffer value for the near plane 10 and the far plane 1500, the same planes as in
// SendFogStates. The factor is 1500 / 1490, so w = 10 gives 0 and w = 1500 gives 1500 / 1500 = 1.
float ComputeDepth(float rhw) {
    const float w = 1.0f / rhw;
    const float d = (w - 10.0f) * 1.0067114f;
    return d * rhw;
}

void RPQuad::Draw(Device* device) {
    if (!device || numVerts == 0)
        return;
    if (numIndices != 0)
        device->DrawIndexedPrimitive(static_cast<PrimitiveType>(primType), FVF_TLVERTEX, verts, numVerts,
                                     indices, numIndices);
    else
        device->DrawPrimitive(static_cast<PrimitiveType>(primType), FVF_TLVERTEX, verts, numVerts);
}

CRenderer::CRenderer() {
    m_vertBuf = std::make_unique<TLVertex[]>(kVertexReserve);
    m_vertCapacity = kVertexReserve;
    m_sprTexCache = std::make_unique<CSprTexCache>();
    m_sprTexCache->MakeSpares();
}

CRenderer::~CRenderer() {
    ClearSprTextures();
    FreeSpareTextures();
}

// ---------------------------------------------------------------- primitives and lists

RPQuad* CRenderer::BorrowRP() {
    bool reused;
    return m_quadPool.Borrow(reused);
}

RPVertices* CRenderer::BorrowVerticesRP() {
    bool reused;
    // A reused record still counts as indexed if its last use was, and DrawRecord would then draw
    // with the old indices. Only that count is cleared here; the borrower fills in the rest.
    RPVertices* rp = m_vertsPool.Borrow(reused);
    if (reused)
        rp->numIndices = 0;
    return rp;
}

RPLightQuad* CRenderer::BorrowLightQuadRP() {
    bool reused;
    return m_lightQuadPool.Borrow(reused);
}

// Hands out a run of count vertices from the frame's shared buffer; a negative count gives null.
// Growth moves the buffer, and only the verts of records in m_vertsPool are corrected for it. A
// pointer kept anywhere else is stale after a later call that grows the store.
TLVertex* CRenderer::BorrowVertices(int count) {
    if (count < 0)
        return nullptr;
    const size_t n = static_cast<size_t>(count);
    // Written as a subtraction of the used part from the capacity, which cannot overflow as a sum
    // could. With 10000 of 10240 used, a request for 500 grows the store to 20480.
    if (m_vertCapacity - m_vertSize < n) {
        // Doubling keeps a frame that borrows many small runs linear: growing by exactly what is
        // asked copied the whole store (and walked every record) once per borrow.
        const size_t newCap = std::max({m_vertSize + n, m_vertCapacity * 2, size_t{1024}});
        auto fresh = std::make_unique<TLVertex[]>(newCap);
        std::copy(m_vertBuf.get(), m_vertBuf.get() + m_vertSize, fresh.get());
        // Records borrowed this frame that point into the old buffer move with it.
        const auto oldBegin = reinterpret_cast<uintptr_t>(m_vertBuf.get());
        const auto oldEnd = reinterpret_cast<uintptr_t>(m_vertBuf.get() + m_vertSize);
        // Only records below the cursor are in use this frame; those above it hold pointers of
        // earlier frames that no list refers to.
        for (size_t i = 0; i < m_vertsPool.cursor; ++i) {
            RPVertices& rp = m_vertsPool.records[i];
            // The addresses are compared as integers because verts may point into another array,
            // where ordering raw pointers is not defined. Such outside vertices, like those
            // AddVerticesRP takes from a triangle, are left alone.
            const auto p = reinterpret_cast<uintptr_t>(rp.verts);
            if (p >= oldBegin && p < oldEnd)
                rp.verts = fresh.get() + (p - oldBegin) / sizeof(TLVertex);
        }
        // The old buffer is freed here, so the copy and the correction of the records have to come
        // first.
        m_vertBuf = std::move(fresh);
        m_vertCapacity = newCap;
    }
    TLVertex* out = m_vertBuf.get() + m_vertSize;
    m_vertSize += n;
    return out;
}

void CRenderer::ComputeFog(TLVertex* v, int count) const { FogVertices(v, count); }

void CRenderer::ComputeFog(TLVertex2* v, int count) const { FogVertices(v, count); }

// Puts a record into the one list its flags choose. Without RP_ALPHA the blend flags are ignored;
// with it RP_OWNBLEND wins over RP_ADDITIVE, and RP_ZWRITE over RP_NOZTEST. The list keeps the
// pointer, so record and vertices must stay valid until the frame is flushed.
void CRenderer::AddRP(RPVertices* rp, unsigned flags) {
    if (!rp)
        return;
    // Fog goes into the vertices now, so positions and rhw must be final before the record is
    // added.
    if (m_isVertexFog && rp->verts)
        ComputeFog(rp->verts, rp->numVerts);
    // Keys need two vertices; a record with fewer sorts by what it has.
    auto key2 = [rp]() {
        if (!rp->verts || rp->numVerts <= 0)
            return 0.0f;
        // The key is the mean rhw of the first two vertices: 0.02 and 0.01 give 0.015. A larger
        // rhw is nearer, so rising keys run from far to near.
        const float r0 = rp->verts[0].rhw, r1 = rp->numVerts > 1 ? rp->verts[1].rhw : r0;
        return (r0 - r1) * 0.5f + r1;
    };
    // Plain translucent records sort by their first vertex alone, unlike the other keyed lists.
    auto key1 = [rp]() { return (rp->verts && rp->numVerts > 0) ? rp->verts[0].rhw : 0.0f; };
    if (!(flags & RP_ALPHA)) {
        if (flags & RP_GROUND)
            m_rpGroundList.push_back(rp);
        else if (flags & RP_GROUNDLIGHT)
            m_rpGroundLightList.push_back(rp);
        else
            m_rpOpaqueList.push_back(rp);
    } else if (flags & RP_OWNBLEND) {
        if (flags & RP_OWNBLEND_EARLY)
            m_rpOwnBlendEarlyList.push_back(rp);
        else
            m_rpOwnBlendList.push_back(rp);
    } else if (flags & RP_ADDITIVE) {
        if (flags & RP_ZWRITE)
            m_rpAddZwriteList.emplace_back(key2(), rp);
        else if (flags & RP_NOZTEST)
            m_rpAddOverlayList.emplace_back(key2(), rp);
        else
            m_rpAddList.emplace_back(key2(), rp);
    } else {
        // The overlay list gets keys too, but Flush draws it in the order of adding, so later
        // interface quads cover earlier ones.
        if (flags & RP_ZWRITE)
            m_rpAlphaZwriteList.emplace_back(key2(), rp);
        else if (flags & RP_NOZTEST)
            m_rpOverlayList.emplace_back(key2(), rp);
        else
            m_rpAlphaList.emplace_back(key1(), rp);
    }
}

// Wraps a triangle in a pooled record. The vertices are not copied, so the triangle must outlive
// the frame's Flush. Its two blend modes matter only with RP_OWNBLEND, since the other passes set
// one blend for the whole list.
void CRenderer::AddVerticesRP(RPTriangle* tri, unsigned flags) {
    if (!tri)
        return;
    RPVertices* rp = BorrowVerticesRP();
    rp->verts = tri->verts;
    rp->numVerts = 3;
    rp->tex = tri->tex;
    rp->mtPreset = 0;
    rp->srcAlphaMode = tri->srcAlphaMode;
    rp->destAlphaMode = tri->destAlphaMode;
    AddRP(rp, flags);
}

// Kind chooses one of two lists and any other value drops the record. Fog is worked out for four
// vertices at most.
void CRenderer::AddLightQuadRP(RPLightQuad* rp, int kind) {
    if (!rp || (kind != 0 && kind != 1))
        return;
    if (m_isVertexFog && rp->verts)
        ComputeFog(rp->verts, std::min(rp->numVerts, 4));
    (kind == 0 ? m_rpLightQuadList : m_rpLightQuadList2).push_back(rp);
}

// Ends the life of everything borrowed this frame. The buffers and pooled records stay allocated
// for the next frame and are handed out again from the start, so no pointer to them may be kept
// across this call.
void CRenderer::ResetLists() {
    // Effects queued for deletion go now, so that none is freed while its primitives are listed.
    if (g_flushDeletedEffects)
        g_flushDeletedEffects();
    for (auto* l :
         {&m_rpOpaqueList, &m_rpGroundList, &m_rpGroundLightList, &m_rpOwnBlendList, &m_rpOwnBlendEarlyList})
        l->clear();
    for (auto* l : {&m_rpAlphaZwriteList, &m_rpAlphaList, &m_rpOverlayList, &m_rpAddZwriteList, &m_rpAddList,
                    &m_rpAddOverlayList})
        l->clear();
    m_rpLightQuadList.clear();
    m_rpLightQuadList2.clear();
    m_vertSize = 0;
    m_quadPool.cursor = 0;
    m_vertsPool.cursor = 0;
    m_lightQuadPool.cursor = 0;
}

// ---------------------------------------------------------------- frame drawing

void CRenderer::RS(RenderState s, uint32_t v) {
    // Without a device the state is dropped rather than remembered, here and in TS.
    if (m_device)
        m_device->SetRenderState(s, v);
}

void CRenderer::TS(int stage, StageState s, uint32_t v) {
    if (m_device)
        m_device->SetTextureStageState(stage, s, v);
}

void CRenderer::SetTexture0(CTexture* tex) {
    // Binding is skipped when the same CTexture is already bound. The check goes by the pointer,
    // so anything that binds to stage 0 past this method makes it wrong; Flush therefore clears
    // both the device's stages and the remembered pointers. A device is required, as only
    // DrawScene checks for one.
    if (tex != m_oldTexture) {
        m_device->SetTexture(0, DDS(tex));
        m_oldTexture = tex;
    }
}

void CRenderer::SetTexture1(CTexture* tex) {
    if (tex != m_oldLmapTexture) {
        m_device->SetTexture(1, DDS(tex));
        m_oldLmapTexture = tex;
    }
}

// Sets both texture stages from a table of 16 combinations. Mode 0 is the texture times the
// diffuse colour with the second stage off; mode 7 passes the first texture through and multiplies
// it by the second one's alpha. A mode outside 0 to 15 leaves the stages as they were.
void CRenderer::SetStageMode(int mode) {
    if (mode < 0 || mode > 15)
        return;
    struct Stage0 {
        TexOp colorOp;
        uint32_t c1;
        TexOp alphaOp;
        uint32_t a1;
    };
    struct Stage1 {
        bool used;
        TexOp colorOp;
        uint32_t c1;
    };
    // The complement flag inverts the texture colour, and the replicate flag uses the texture's
    // alpha for all colour channels.
    const uint32_t T = TA_TEXTURE, D = TA_DIFFUSE, nT = TA_TEXTURE | TA_COMPLEMENT,
                   Ta = TA_TEXTURE | TA_ALPHAREPLICATE;
    static const struct {
        Stage0 s0;
        Stage1 s1;
    } modes[16] = {
        {{TexOp::Modulate, T, TexOp::Modulate, T}, {false, TexOp::Disable, T}},
        {{TexOp::Modulate, T, TexOp::SelectArg1, T}, {false, TexOp::Disable, T}},
        {{TexOp::Modulate, T, TexOp::SelectArg1, T}, {false, TexOp::Disable, T}},
        {{TexOp::Add, T, TexOp::SelectArg2, T}, {false, TexOp::Disable, T}},
        {{TexOp::BlendTextureAlpha, T, TexOp::SelectArg2, T}, {false, TexOp::Disable, T}},
        {{TexOp::Modulate, T, TexOp::SelectArg2, T}, {true, TexOp::Modulate, T}},
        {{TexOp::Modulate, nT, TexOp::SelectArg2, T}, {true, TexOp::Modulate, nT}},
        {{TexOp::SelectArg1, T, TexOp::SelectArg1, T}, {true, TexOp::Modulate, Ta}},
        {{TexOp::Modulate, T, TexOp::SelectArg1, T}, {true, TexOp::Add, T}},
        {{TexOp::Modulate, T, TexOp::SelectArg2, T}, {true, TexOp::BlendTextureAlpha, T}},
        {{TexOp::Modulate, T, TexOp::SelectArg2, T}, {true, TexOp::BlendDiffuseAlpha, T}},
        {{TexOp::Modulate, T, TexOp::SelectArg2, T}, {true, TexOp::Add, T}},
        {{TexOp::Modulate, T, TexOp::SelectArg2, T}, {true, TexOp::Add, nT}},
        {{TexOp::Add, T, TexOp::SelectArg1, T}, {true, TexOp::Modulate, T}},
        {{TexOp::Modulate, T, TexOp::SelectArg2, T}, {true, TexOp::Modulate2x, T}},
        {{TexOp::Modulate, T, TexOp::SelectArg2, T}, {true, TexOp::AddSigned, T}},
    };
    const auto& m = modes[mode];
    TS(0, StageState::TexCoordIndex, 0);
    TS(0, StageState::ColorOp, StateValue(m.s0.colorOp));
    TS(0, StageState::ColorArg1, m.s0.c1);
    TS(0, StageState::ColorArg2, D);
    TS(0, StageState::AlphaOp, StateValue(m.s0.alphaOp));
    TS(0, StageState::AlphaArg1, m.s0.a1);
    TS(0, StageState::AlphaArg2, D);
    // The second stage combines its own texture with the result of the first. Its alpha is taken
    // from the second texture alone, so in these modes the first stage's alpha does not reach the
    // blend.
    if (m.s1.used) {
        TS(1, StageState::TexCoordIndex, 1);
        TS(1, StageState::ColorOp, StateValue(m.s1.colorOp));
        TS(1, StageState::ColorArg1, m.s1.c1);
        TS(1, StageState::ColorArg2, TA_CURRENT);
        TS(1, StageState::AlphaOp, StateValue(TexOp::SelectArg1));
        TS(1, StageState::AlphaArg1, T);
    } else {
        // Both operations are switched off, or a mode set by an earlier record would go on mixing
        // in a second texture.
        TS(1, StageState::ColorOp, StateValue(TexOp::Disable));
        TS(1, StageState::AlphaOp, StateValue(TexOp::Disable));
    }
}

void CRenderer::DrawRecord(RPVertices* rp) {
    // The texture is bound even for a record without vertices; only the draw call is skipped.
    SetTexture0(rp->tex);
    if (rp->numVerts == 0 || !rp->verts)
        return;
    const auto type = static_cast<PrimitiveType>(rp->primType);
    if (rp->numIndices != 0)
        m_device->DrawIndexedPrimitive(type, FVF_TLVERTEX, rp->verts, rp->numVerts, rp->indices,
                                       rp->numIndices);
    else
        m_device->DrawPrimitive(type, FVF_TLVERTEX, rp->verts, rp->numVerts);
}

// Draws a list in its present order. With ownBlend each record brings its stage mode and blend
// factors; afterwards only the stage mode goes back to 0. The factors stay those of the last
// record, so the caller must set them again before the next pass.
void CRenderer::DrawList(const std::vector<RPVertices*>& list, bool ownBlend) {
    for (RPVertices* rp : list) {
        if (!rp)
            continue;
        if (ownBlend) {
            SetStageMode(rp->mtPreset);
            RS(RenderState::SrcBlend, rp->srcAlphaMode);
            RS(RenderState::DestBlend, rp->destAlphaMode);
        }
        DrawRecord(rp);
    }
    if (ownBlend)
        SetStageMode(0);
}

void CRenderer::DrawKeyed(Keyed& list, bool sort) {
    // Equal keys keep the order the records were added in. Ordering them by address drew a
    // different picture from run to run: the pooled records live in blocks the heap hands out in
    // no fixed order, so two overlapping translucent triangles of one key swapped places.
    if (sort)
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, rp] : list)
        if (rp)
            DrawRecord(rp);
}

namespace {
/// Whether a screen quad's blend gives each texel as it is: drawn at full colour (modulated by
/// white), with a texture whose alpha is one bit or none, each texel is either opaque, which the
/// blend by its alpha writes unchanged, or of alpha 0, which the alpha test drops before any blend.
/// Such a quad is drawn as a copy of its texels, without reading the target. Only a quad that shows
/// its texels one to one, upright, counts: a stretched or turned one filters opaque and transparent
/// texels into alphas between.
bool CopiesTexels(const RPVertices& rp) {
    if (!rp.verts || rp.numVerts != 4 || rp.numIndices != 0 || rp.primType != 5 || !rp.tex)
        return false;
    const Surface* s = rp.tex->GetDDSurface();
    // The mask ANDed with itself minus one is 0 only when it has at most one bit: 0x8000 and 0
    // pass, while 0xFF000000 leaves 0xFE000000 and is refused, because it can hold alphas between.
    if (!s || (s->Format().aMask & (s->Format().aMask - 1)) != 0)
        return false;
    const TLVertex* v = rp.verts; // top-left, top-right, bottom-left, bottom-right
    // White at full alpha is the one diffuse colour that leaves the texel unchanged when the two
    // are multiplied.
    if (!std::all_of(v, v + 4, [](const TLVertex& q) { return q.diffuse == 0xFFFFFFFFu; }))
        return false;
    const float W = static_cast<float>(rp.tex->m_w), H = static_cast<float>(rp.tex->m_h);
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    // The corners must form an upright rectangle, and the texels spanned must equal the pixels
    // covered to within 0.001. A quad 64 pixels wide with u from 0 to 0.5 on a texture 128 wide
    // passes: 0.5 x 128 = 64.
    return v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x && v[0].u == v[2].u &&
           v[1].u == v[3].u && v[0].v == v[1].v && v[2].v == v[3].v &&
           same((v[1].u - v[0].u) * W, v[1].x - v[0].x) && same((v[2].v - v[0].v) * H, v[2].y - v[0].y);
}
} // namespace

void CRenderer::DrawLightQuads() {
    // Grouping by the first texture and then by the second saves texture changes, since
    // SetTexture0 and SetTexture1 skip a texture that is still bound. The comparison reads both
    // records, so the list must not hold null; AddLightQuadRP keeps it out.
    std::sort(m_rpLightQuadList.begin(), m_rpLightQuadList.end(), [](RPLightQuad* a, RPLightQuad* b) {
        if (a->tex != b->tex)
            return std::less<CTexture*>()(a->tex, b->tex);
        return std::less<CTexture*>()(a->tex2, b->tex2);
    });
    for (RPLightQuad* rp : m_rpLightQuadList) {
        if (!rp || rp->numVerts <= 0 || !rp->verts)
            continue;
        SetTexture0(rp->tex);
        SetTexture1(rp->tex2);
        const auto type = static_cast<PrimitiveType>(rp->primType);
        if (rp->numIndices != 0)
            m_device->DrawIndexedPrimitive(type, FVF_TLVERTEX2, rp->verts, rp->numVerts, rp->indices,
                                           rp->numIndices);
        else
            m_device->DrawPrimitive(type, FVF_TLVERTEX2, rp->verts, rp->numVerts);
    }
}

static void SortByTexture(std::vector<RPVertices*>& list) {
    // Groups the records so that DrawRecord binds each texture once per run. Records sharing a
    // texture come out in no promised order, so a list whose drawing order matters needs DrawKeyed
    // instead.
    std::sort(list.begin(), list.end(), [](RPVertices* a, RPVertices* b) {
        return std::less<CTexture*>()(a ? a->tex : nullptr, b ? b->tex : nullptr);
    });
}

// Sends the fog settings once after SetFog has marked them changed; Flush calls it before it
// switches fog on. With fog off it only clears the mark.
void CRenderer::SendFogStates() {
    if (!m_isFoggy) {
        m_fogChanged = 0;
        return;
    }
    // Back from fractions to depths: a start of 0.2 becomes 0.2 x 1490 + 10 = 308.
    const float start = g_fogStart * 1490.0f + 10.0f, end = g_fogEnd * 1490.0f + 10.0f;
    // The vertices are already in screen space, so world and view are identity and the projection
    // only has to describe the depth range.
    Matrix4 identity;
    for (int i = 0; i < 4; ++i)
        identity.m[i][i] = 1.0f;
    m_device->SetTransform(TransformType::World, identity);
    m_device->SetTransform(TransformType::View, identity);
    Matrix4 proj;
    const float aspect = m_width > 0 ? static_cast<float>(m_height) / static_cast<float>(m_width) : 0.75f;
    // The angle is twice the 0.13089967 used in SetSize, and the planes are those of ComputeDepth.
    // These numbers must be changed together.
    MakeProjectionMatrix(&proj, 0.26179934f, aspect, 10.0f, 1500.0f);
    m_device->SetTransform(TransformType::Projection, proj);
    RS(RenderState::FogColor, g_fogColor);
    if (m_isVertexFog) {
        m_device->SetRenderStateF(RenderState::FogStart, start);
        m_device->SetRenderStateF(RenderState::FogEnd, end);
        m_device->SetRenderStateF(RenderState::FogDensity, g_fogDensity);
        RS(RenderState::FogTableMode, static_cast<uint32_t>(FogMode::None));
        // The mode and the range switch that the last SetFog chose.
        RS(RenderState::FogVertexMode, g_fogMode);
        RS(RenderState::RangeFogEnable, static_cast<uint32_t>(g_rangeFog));
    } else {
        // Table fog would draw with states never sent: no fog until the next SetFog, and the
        // flush's own fog switch must not put it back on.
        RS(RenderState::FogEnable, 0);
        m_isFoggy = 0;
    }
    m_fogChanged = 0;
}

// Draws all passes in an order that matters: opaque and ground records fill the depth buffer
// first, translucent ones follow from far to near, and the overlays come last without a depth
// test. Passes rely on states left by earlier ones, so moving one means checking what it inherits.
// The device must exist.
void CRenderer::Flush() {
    // The device may have drawn with other textures since the last frame (a window rendered into
    // a texture, a texture freed and its address reused): start from none.
    m_device->SetTexture(0, nullptr);
    m_device->SetTexture(1, nullptr);
    m_oldTexture = nullptr;
    m_oldLmapTexture = nullptr;

    TS(0, StageState::MipFilter, StateValue(Filter::Linear));
    if (m_fogChanged)
        SendFogStates();
    TS(0, StageState::ColorOp, StateValue(TexOp::Modulate));
    TS(0, StageState::AlphaOp, StateValue(TexOp::Modulate));
    TS(1, StageState::ColorOp, StateValue(TexOp::Disable));
    TS(1, StageState::AlphaOp, StateValue(TexOp::Disable));

    RS(RenderState::FogEnable, m_isFoggy ? 1 : 0);
    // The passes without blending use the alpha reference 207; the blended ones lower it to 1
    // further down so that faint texels are kept.
    RS(RenderState::AlphaRef, 207);
    RS(RenderState::AlphaTestEnable, 1);
    RS(RenderState::AlphaBlendEnable, 0);
    RS(RenderState::ZEnable, 1);
    RS(RenderState::ZWriteEnable, 1);
    SortByTexture(m_rpOpaqueList);
    DrawList(m_rpOpaqueList, false);
    if (m_oldLmapTexture) {
        m_device->SetTexture(1, nullptr);
        m_oldLmapTexture = nullptr;
    }

    RS(RenderState::Ambient, 0xFFFFFFFF);
    RS(RenderState::CullMode, StateValue(Cull::CW));
    // The ground is drawn in one of three ways: without light, with ground and light texture in
    // one pass, or in two passes on devices without multitexturing.
    if (!g_lightmapOption) {
        SortByTexture(m_rpGroundList);
        DrawList(m_rpGroundList, false);
    } else if (g_isMultiTexture) {
        RS(RenderState::ColorKeyEnable, 0);
        // This operation gives the light texture's colour plus its alpha times the ground colour,
        // the same sum that the two-pass way gets from blending.
        TS(1, StageState::ColorOp, StateValue(TexOp::ModulateAlphaAddColor));
        DrawLightQuads();
        RS(RenderState::ColorKeyEnable, 1);
        TS(1, StageState::ColorOp, StateValue(TexOp::Disable));
    } else {
        SortByTexture(m_rpGroundList);
        DrawList(m_rpGroundList, false);
        RS(RenderState::ColorKeyEnable, 0);
        TS(0, StageState::ColorOp, StateValue(TexOp::SelectArg1));
        TS(0, StageState::AlphaOp, StateValue(TexOp::SelectArg1));
        RS(RenderState::AlphaBlendEnable, 1);
        RS(RenderState::AlphaRef, 1);
        // One and SrcAlpha give light colour + light alpha x what is on screen. A light of colour
        // 0.1 and alpha 0.5 over ground of 0.8 gives 0.1 + 0.4 = 0.5. The ground must therefore be
        // drawn before its light.
        RS(RenderState::SrcBlend, StateValue(Blend::One));
        RS(RenderState::DestBlend, StateValue(Blend::SrcAlpha));
        SortByTexture(m_rpGroundLightList);
        DrawList(m_rpGroundLightList, false);
        RS(RenderState::ColorKeyEnable, 1);
        // Stage 0 and the blend states go back to what the opaque pass used, so all three ways
        // leave the same state behind.
        TS(0, StageState::ColorOp, StateValue(TexOp::Modulate));
        TS(0, StageState::AlphaOp, StateValue(TexOp::Modulate));
        RS(RenderState::AlphaBlendEnable, 0);
        RS(RenderState::AlphaRef, 207);
    }

    RS(RenderState::ColorKeyEnable, 0);
    RS(RenderState::Ambient, 0);
    RS(RenderState::CullMode, StateValue(Cull::None));
    RS(RenderState::AlphaRef, 1);
    RS(RenderState::AlphaBlendEnable, 1);

    // Fog is read back from the device rather than from m_isFoggy, so the pass restores exactly
    // what was set, whatever SendFogStates decided.
    const uint32_t fog = m_device->GetRenderState(RenderState::FogEnable);
    const uint32_t zwrite = m_device->GetRenderState(RenderState::ZWriteEnable);
    RS(RenderState::FogEnable, 0);
    RS(RenderState::ZWriteEnable, 0);
    RS(RenderState::SrcBlend, StateValue(Blend::One));
    RS(RenderState::DestBlend, StateValue(Blend::One));
    DrawList(m_rpOwnBlendEarlyList, true);
    RS(RenderState::FogEnable, fog);
    RS(RenderState::ZWriteEnable, zwrite);

    // The own-blend records have left their factors behind, so the blend is set again here.
    RS(RenderState::SrcBlend, StateValue(Blend::SrcAlpha));
    RS(RenderState::DestBlend, StateValue(Blend::InvSrcAlpha));
    // Translucent records that write depth go first; whatever is drawn later behind them is then
    // hidden by the depth test.
    DrawKeyed(m_rpAlphaZwriteList, true);

    RS(RenderState::SrcBlend, StateValue(Blend::One));
    RS(RenderState::DestBlend, StateValue(Blend::One));
    DrawKeyed(m_rpAddZwriteList, true);

    // Depth writing stays off for the rest of the frame: the later layers are still hidden by
    // solid ones but do not hide each other. The next Flush turns it on again.
    RS(RenderState::ZWriteEnable, 0);
    RS(RenderState::SrcBlend, StateValue(Blend::SrcAlpha));
    RS(RenderState::DestBlend, StateValue(Blend::InvSrcAlpha));
    DrawKeyed(m_rpAlphaList, true);

    // Fog on an additive layer would add the fog colour to the picture once per layer, so it is
    // off from here on.
    RS(RenderState::FogEnable, 0);
    RS(RenderState::SrcBlend, StateValue(Blend::One));
    RS(RenderState::DestBlend, StateValue(Blend::One));
    DrawKeyed(m_rpAddList, true);
    DrawList(m_rpOwnBlendList, true);

    // Without the depth test, everything from here on covers the scene whatever its depth.
    RS(RenderState::ZEnable, 0);
    RS(RenderState::SrcBlend, StateValue(Blend::One));
    RS(RenderState::DestBlend, StateValue(Blend::One));
    DrawKeyed(m_rpAddOverlayList, true);

    // The interface's quads, by their alpha with the alpha test on. Only the blend is switched, so
    // copies and blends keep their order; a copy needs the test to drop the texels of alpha 0.
    RS(RenderState::SrcBlend, StateValue(Blend::SrcAlpha));
    RS(RenderState::DestBlend, StateValue(Blend::InvSrcAlpha));
    // A copy is right only if the alpha test drops alpha 0 and keeps 255. With GreaterEqual that
    // holds for any reference from 1 to 255; at 0, transparent texels would be written as well.
    const uint32_t ref = m_device->GetRenderState(RenderState::AlphaRef);
    const bool copies = g_copyOpaqueScreenQuads &&
                        m_device->GetRenderState(RenderState::AlphaTestEnable) != 0 &&
                        m_device->GetRenderState(RenderState::AlphaFunc) == StateValue(Cmp::GreaterEqual) &&
                        ref >= 1 && ref <= 255;
    // Remembers the state the device is in, so that blending is switched only where a copied quad
    // follows a blended one or the reverse.
    bool blending = true;
    g_copiedScreenQuads = 0;
    for (auto& [key, rp] : m_rpOverlayList) {
        if (!rp)
            continue;
        const bool blend = !copies || !CopiesTexels(*rp);
        g_copiedScreenQuads += blend ? 0 : 1;
        if (blend != blending) {
            RS(RenderState::AlphaBlendEnable, blend ? 1 : 0);
            blending = blend;
        }
        DrawRecord(rp);
    }
    if (!blending)
        RS(RenderState::AlphaBlendEnable, 1);

    RS(RenderState::SrcBlend, StateValue(Blend::SrcAlpha));
    RS(RenderState::DestBlend, StateValue(Blend::InvSrcAlpha));
    TS(0, StageState::MipFilter, StateValue(Filter::None));
}

// Draws and empties the frame's lists, and returns false when there is no device or the scene
// cannot begin. The lists are emptied in that case too, or the records would pile up and be drawn
// with a later frame.
bool CRenderer::DrawScene() {
    m_width = g_3dDevice.GetWidth();
    m_height = g_3dDevice.GetHeight();
    if (!m_device || !m_device->BeginScene()) {
        ResetLists();
        return false;
    }
    plat::crash::SetProgressMark("3dlib\\Renderer", 695);
    Flush();
    plat::crash::SetProgressMark("3dlib\\Renderer", 697);
    ResetLists();
    plat::crash::SetProgressMark("3dlib\\Renderer", 698);
    // A device with many rasterising threads draws the scene on them from here while this thread
    // goes on; whatever next reads or changes the frame waits for them.
    m_device->EndScene();
    plat::crash::SetProgressMark("3dlib\\Renderer", 700);
    return true;
}

void CRenderer::Flip(bool waitForVerticalBlank) {
    ++m_curFrame;
    const uint32_t now = plat::TimeMs();
    // Once a second has passed, the frames counted become the rate and counting starts anew. The
    // frame that closes the second is not counted itself.
    if (now - m_fpsStartTick >= 1000) {
        m_fpsStartTick = now;
        m_fps = m_fpsFrameCount;
        m_fpsFrameCount = 0;
    } else {
        ++m_fpsFrameCount;
    }
    if (Surface* back = g_3dDevice.GetBackSurface(); back && !back->IsLocked()) {
        // Only the address is read, not the pixels, which the device's threads may still be drawing.
        m_lpSurface = const_cast<uint8_t*>(std::as_const(*back).Bits());
        m_bpp = back->Format().bits;
        m_pitch = back->Pitch();
    }
    // The frame is shown once it is drawn: at once, or where this thread next waits for it.
    auto show = [waitForVerticalBlank] {
        if (g_3dDevice.ShowFrame(waitForVerticalBlank) != 0)
            g_3dDevice.RestoreFrame();
    };
    if (plat::gfx::Device* device = g_3dDevice.GetD3DDevice())
        device->WhenDrawn(show);
    else
        show();
}

// The depth buffer is cleared either way; the flag only adds filling the picture with opaque
// black.
void CRenderer::Clear(bool clearColour) {
    if (clearColour)
        g_3dDevice.Clear(0xFF000000);
    else
        g_3dDevice.ClearZBuffer();
}

void CRenderer::ClearToBackground() { g_3dDevice.Clear(m_bgColor); }

// The switch takes effect at once, but the other fog settings wait for the next Flush. If the
// device has no vertex fog, that Flush turns fog off again through SendFogStates.
void CRenderer::SetFog(bool on) {
    m_isVertexFog = g_3dDevice.m_ddDeviceDesc.vertexFog ? 1 : 0;
    m_isFoggy = on ? 1 : 0;
    RS(RenderState::FogEnable, on ? 1 : 0);
    m_fogChanged = 1;
    g_rangeFog = 1;
    g_fogMode = 3;
}

void CRenderer::SaveFrame() { g_3dDevice.SaveFrame(); }
void CRenderer::RestoreFrame() { g_3dDevice.RestoreFrame(); }

void CRenderer::SetDirectionalLight(const vector3d& direction, uint32_t diffuse, uint32_t ambient) {
    if (!m_device)
        return;
    Light l;
    l.type = 3;
    // Colours are 0xRRGGBB, each byte scaled to 0 to 1: 0x80 gives 128 / 255, about 0.5. The top
    // byte is ignored and alpha is always 1.
    auto fill = [](float* out, uint32_t c) {
        out[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
        out[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
        out[2] = static_cast<float>(c & 0xFF) / 255.0f;
        out[3] = 1.0f;
    };
    fill(l.diffuse, diffuse);
    fill(l.ambient, ambient);
    // The device wants the direction in which the light travels, so the argument is the direction
    // towards the light.
    l.direction[0] = -direction.x;
    l.direction[1] = -direction.y;
    l.direction[2] = -direction.z;
    m_device->SetLight(0, l);
    m_device->LightEnable(0, true);
}

// ---------------------------------------------------------------- overlays

void CRenderer::DrawOverlays() {
    DrawAgeRating();
    DrawBattleScores();
    DrawNoise();
}

// Shows the rating image at each full hour when the service type is 0, which a missing callback
// also counts as. Phase 0 waits, phase 1 fades in and phase 2 fades out. The fade moves one step
// per call, so its speed follows the frame rate.
void CRenderer::DrawAgeRating() {
    const int service = g_overlaySource.serviceType ? g_overlaySource.serviceType() : 0;
    if (service != 0)
        return;
    const plat::DateTime t = plat::LocalTime();
    // It starts only if a call falls in the first second of the hour. Phase 1 lasts until second
    // 10, so a fade-out that ends early cannot start the cycle again in the same hour.
    if (t.minute == 0 && t.second == 0 && m_ratingPhase == 0) {
        m_ratingPhase = 1;
        m_ratingAlpha = 0;
    }
    if (m_ratingPhase == 1 && (t.second >= 10 || t.minute != 0))
        m_ratingPhase = 2;
    if (m_ratingPhase == 0)
        return;
    if (m_ratingPhase == 1) {
        m_ratingAlpha = std::min(m_ratingAlpha + 1, 220);
    } else if (--m_ratingAlpha <= 0) {
        m_ratingAlpha = 0;
        m_ratingPhase = 0;
        return;
    }
    if (!g_overlaySource.drawRotatedTexture)
        return;
    static const std::string name = plat::codepage::K("유저인터페이스\\T_GameGrade.tga");
    CTexture* tex = g_texMgr.GetTexture(name.c_str(), false);
    // The right edge stays 140 pixels from the screen's right. On a screen 1024 wide, an image 256
    // wide spans 628 to 884.
    const plat::gfx::Rect rc{m_width - tex->m_updateWidth - 140, 45, m_width - 140, tex->m_updateHeight + 45};
    const float whole[4] = {0, 0, 1, 1};
    // The alpha goes into the top byte over white: 220 gives 0xDCFFFFFF.
    g_overlaySource.drawRotatedTexture(
        rc, 0.0f, 0.0999f, static_cast<uint32_t>(m_ratingAlpha) * 0x1000000u + 0xFFFFFF, tex, whole);
}

void CRenderer::DrawBattleScores() {
    if (!g_overlaySource.isBattleMap || !g_overlaySource.isBattleMap() || !g_overlaySource.teamScores)
        return;
    // Both start at -1, so a callback that leaves either one unset, or reports a negative score,
    // draws nothing.
    int scores[2] = {-1, -1};
    g_overlaySource.teamScores(scores[0], scores[1]);
    if (scores[0] < 0 || scores[1] < 0)
        return;
    if (g_overlaySource.drawRotatedTexture) {
        static const std::string lion = plat::codepage::K("effect\\사자(A).bmp");
        static const std::string eagle = plat::codepage::K("effect\\독수리(B).bmp");
        const float whole[4] = {0, 0, 1, 1};
        g_overlaySource.drawRotatedTexture({m_width - 280, 26, m_width - 232, 74}, 0.0f, 0.0999f, 0xFFFFFFFF,
                                           g_texMgr.GetTexture(lion.c_str(), false), whole);
        g_overlaySource.drawRotatedTexture({m_width - 280, 84, m_width - 232, 132}, 0.0f, 0.0999f, 0xFFFFFFFF,
                                           g_texMgr.GetTexture(eagle.c_str(), false), whole);
    }
    if (!g_overlaySource.drawActMotion)
        return;
    static const std::string act = plat::codepage::K("이팩트\\RankFont.act");
    static const std::string spr = plat::codepage::K("이팩트\\RankFont.spr");
    // A score of 100 or more shows its last two digits, a leading 0 included ("05" for 105).
    const bool twoDigits = scores[0] >= 10 || scores[1] >= 10;
    // Digits are drawn from right to left, with the digit itself as the motion number. Their
    // heights 50 and 108 are the middles of the two icons above, 26 to 74 and 84 to 132.
    for (int team = 0; team < 2; ++team) {
        const int s = scores[team] % 100;
        const int digits = scores[team] >= 10 ? 2 : 1;
        for (int i = 0; i < digits; ++i) {
            const int digit = i == 0 ? s % 10 : s / 10;
            // If either score has two digits, both shift right by 32 so that the units line up. On
            // a width of 1024, scores 12 and 5 put both units at 849 and the ten at 817.
            const int x = m_width - 207 - 32 * i + (twoDigits ? 32 : 0);
            g_overlaySource.drawActMotion(x, team == 0 ? 50 : 108, act.c_str(), spr.c_str(), digit);
        }
    }
}

// Distorts the finished picture by repeating rows, in steps that g_screenEffectValue counts down.
// A missing effectsOn callback counts as on, and mode 2 draws nothing here.
void CRenderer::DrawNoise() {
    if ((g_overlaySource.effectsOn && !g_overlaySource.effectsOn()) || g_screenEffectValue <= 0 ||
        g_screenEffectMode == 2)
        return;
    Surface* back = g_3dDevice.GetBackSurface();
    if (!back)
        return;
    uint8_t* bits = back->Lock();
    if (!bits)
        return;
    const int pitch = back->Pitch(), rows = back->Height();
    std::vector<uint8_t> row(static_cast<size_t>(pitch));
    if (m_noiseStep < 2)
        m_noiseStep = 2;
    // The steps 2, 4, ... 16 give row distances of 2, 4, 6, 8, 10, 8, 6, 4, so the distortion
    // grows and shrinks again. The lower limit of 2 also keeps the remainder below from dividing
    // by zero.
    const int period = m_noiseStep <= 10 ? m_noiseStep : 20 - m_noiseStep;
    // Going from the bottom up, each kept row is saved and then overwrites the rows above it until
    // the next kept one. The bottom row is always saved, so the buffer is filled before its first
    // use.
    for (int y = rows - 1; y >= 0; --y) {
        uint8_t* line = bits + static_cast<size_t>(y) * pitch;
        if (y == rows - 1 || y % period == 0) {
            std::memcpy(row.data(), line, static_cast<size_t>(pitch));
        } else if (g_screenEffectMode == 0) {
            std::memcpy(line, row.data(), static_cast<size_t>(pitch));
        } else {
            // The copied row is moved right by a random multiple of 16 bytes, and the pixels left
            // of it stay as they were. The limit to the pitch keeps the copy length from going
            // below 0 on a narrow surface.
            const int shift = std::min(pitch, 16 * (plat::Random() % 8));
            std::memcpy(line + shift, row.data(), static_cast<size_t>(pitch - shift));
        }
    }
    m_noiseStep = static_cast<int16_t>(m_noiseStep + 2);
    // One pass through the steps takes 8 calls and uses up one unit, so an effect value of 3 lasts
    // 24 calls.
    if (m_noiseStep > 16) {
        m_noiseStep = 2;
        g_screenEffectValue = std::max(0, g_screenEffectValue - 1);
    }
    back->Unlock();
}

// ---------------------------------------------------------------- screenshots

bool CRenderer::CaptureBGR(std::vector<uint8_t>& out, int& width, int& height, CBitmapRes* overlay,
                           int rowAlign) {
    // Reads the back buffer into rows of blue, green, red, top row first, and lays the overlay
    // into the bottom right corner. On failure it returns false before width, height or out are
    // touched.
    Surface* back = g_3dDevice.GetBackSurface();
    if (!back || !back->Lock())
        return false;
    back->Unlock();
    width = back->Width();
    height = back->Height();
    // Rounds the row up to a multiple of rowAlign, which must be above 0: 101 pixels are 303 bytes
    // and become 304. Callers work out the same stride again, so both must change together.
    const int stride = (width * 3 + rowAlign - 1) / rowAlign * rowAlign;
    out.assign(static_cast<size_t>(stride) * height, 0);
    const bool wide = back->Format().bits == 32;
    for (int y = 0; y < height; ++y) {
        uint8_t* dst = out.data() + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = back->GetPixel(x, y);
            int r, g, b;
            if (wide) {
                r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            } else {
                g_3dDevice.UnpackChannels(p, r, g, b);
            }
            dst[x * 3] = static_cast<uint8_t>(b);
            dst[x * 3 + 1] = static_cast<uint8_t>(g);
            dst[x * 3 + 2] = static_cast<uint8_t>(r);
        }
    }
    if (overlay && overlay->GetData()) {
        const int ow = overlay->GetWidth(), oh = overlay->GetHeight();
        const uint32_t keyScreen = g_3dDevice.PackChannels(255, 0, 255);
        for (int oy = 0; oy < oh; ++oy) {
            // An overlay larger than the screen starts at a negative row or column, and those
            // parts are skipped: its top and left are cut off.
            const int y = height - oh + oy;
            if (y < 0 || y >= height)
                continue;
            for (int ox = 0; ox < ow; ++ox) {
                const int x = width - ow + ox;
                if (x < 0 || x >= width)
                    continue;
                const uint32_t c = overlay->GetData()[static_cast<size_t>(oy) * ow + ox];
                int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                if (wide) {
                    if ((c & 0xFFFFFF) == 0xFF00FF)
                        continue;
                } else {
                    // On screens of fewer bits the key is compared after packing, so colours that
                    // round to magenta are transparent too. Unpacking again gives the colour as
                    // the screen itself would show it.
                    const uint32_t p = g_3dDevice.PackChannels(r, g, b);
                    if (p == keyScreen)
                        continue;
                    g_3dDevice.UnpackChannels(p, r, g, b);
                }
                uint8_t* dst = out.data() + static_cast<size_t>(y) * stride + x * 3;
                dst[0] = static_cast<uint8_t>(b);
                dst[1] = static_cast<uint8_t>(g);
                dst[2] = static_cast<uint8_t>(r);
            }
        }
    }
    return true;
}

bool CRenderer::SaveScreenShotJpg(const char* fileName, CBitmapRes* overlay) {
    std::vector<uint8_t> bgr;
    int w, h;
    if (!fileName || !CaptureBGR(bgr, w, h, overlay, 4))
        return false;
    std::vector<uint8_t> jpeg;
    // The stride has to match the alignment of 4 passed to CaptureBGR.
    if (!plat::jpeg::EncodeBGR(bgr.data(), w, h, (w * 3 + 3) / 4 * 4, jpeg))
        return false;
    return plat::fs::WriteFileAtomic(fileName, jpeg.data(), jpeg.size());
}

bool CRenderer::SaveScreenAreaJpg(const char* fileName, const plat::gfx::Rect& rect) {
    std::vector<uint8_t> bgr;
    int w, h;
    if (!fileName || !CaptureBGR(bgr, w, h, nullptr, 4))
        return false;
    // The rectangle is clipped to the screen; an empty one writes nothing.
    const plat::gfx::Rect r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, w),
                            std::min(rect.bottom, h)};
    if (r.Empty())
        return false;
    // The cut-out needs its own stride: an area 50 pixels wide has rows of 150 bytes, padded to
    // 152.
    const int stride = (w * 3 + 3) / 4 * 4, aw = r.Width(), ah = r.Height(), astride = (aw * 3 + 3) / 4 * 4;
    std::vector<uint8_t> area(static_cast<size_t>(astride) * ah, 0);
    for (int y = 0; y < ah; ++y)
        std::memcpy(area.data() + static_cast<size_t>(y) * astride,
                    bgr.data() + static_cast<size_t>(r.top + y) * stride + r.left * 3,
                    static_cast<size_t>(aw) * 3);
    std::vector<uint8_t> jpeg;
    if (!plat::jpeg::EncodeBGR(area.data(), aw, ah, astride, jpeg))
        return false;
    return plat::fs::WriteFileAtomic(fileName, jpeg.data(), jpeg.size());
}

bool CRenderer::SaveScreenShotBmp(const char* path, CBitmapRes* overlay) {
    std::vector<uint8_t> bgr;
    int w, h;
    if (!path || !CaptureBGR(bgr, w, h, overlay, 4))
        return false;
    const int stride = (w * 3 + 3) / 4 * 4;
    const uint32_t imageBytes = static_cast<uint32_t>(stride) * static_cast<uint32_t>(h);
    // 54 bytes of header, 14 for the file and 40 for the image, come before the pixels. Fields not
    // written below stay 0, which for the compression field means plain pixels.
    std::vector<uint8_t> file(54 + static_cast<size_t>(imageBytes), 0);
    // Writes the low byte first whatever the machine's byte order, as the format requires.
    auto put16 = [&](size_t at, uint32_t v) {
        file[at] = static_cast<uint8_t>(v);
        file[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    put16(0, 0x4D42);
    put32(2, 54 + imageBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    put16(26, 1);
    put16(28, 24);
    // A positive height in the header means the bottom row comes first, so the rows are copied in
    // reverse. They are already padded to 4 bytes, as the format wants.
    for (int y = 0; y < h; ++y)
        std::memcpy(file.data() + 54 + static_cast<size_t>(y) * stride,
                    bgr.data() + static_cast<size_t>(h - 1 - y) * stride, static_cast<size_t>(stride));
    return plat::fs::WriteFileAtomic(path, file.data(), file.size());
}

// ---------------------------------------------------------------- projection

void CRenderer::SetSize(int width, int height) {
    m_width = width;
    m_height = height;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    m_aspectRatio = width > 0 ? h / w : 0.0f;
    // The scales turn x / w and y / w into pixels for a half angle of 0.13089967. At 1024 x 768
    // both come to about 2917, so a unit is equally long across and down. A width of 0 gives an
    // aspect of 0 and so a horizontal scale of 0.
    m_hpc = static_cast<float>(width / 2) / std::tan(0.13089967f) * m_aspectRatio;
    m_vpc = static_cast<float>(height / 2) / std::tan(0.13089967f);
    // This angle and the one above add up to a right angle, so its tangent is 1 divided by the
    // other's, about 7.6.
    m_hratio = std::tan(1.4398963f) * m_aspectRatio;
    m_vratio = std::tan(1.4398963f);
    m_xFactor = w / 640.0f;
    m_yFactor = h / 480.0f;
    m_centerX = m_halfWidth = width / 2;
    m_centerY = m_halfHeight = height / 2;
    g_sprHeightScale = h * 1.34f / 768.0f;
    g_spriteTanFactor = g_spriteCotFactor = m_yFactor != 0.0f ? kBaseZoom / m_yFactor : kBaseZoom;
}

// Transforms the point by m, as a row vector, and divides by the depth w. With a scale of 2917, a
// point 100 to the side at depth 1000 lands 291.7 pixels from the centre. A w of 0 gives an
// infinite rhw, and a point behind the camera gives a negative one, so callers must test rhw.
void CRenderer::ProjectPoint(const vector3d& p, const CMatrix& m, float* x, float* y, float* rhw) const {
    const float w = m.m02 * p.x + m.m12 * p.y + m.m22 * p.z + m.t2;
    const float r = 1.0f / w;
    *rhw = r;
    *x = (m.m00 * p.x + m.m10 * p.y + m.m20 * p.z + m.t0) * r * m_hpc + static_cast<float>(m_centerX);
    *y = (m.m01 * p.x + m.m11 * p.y + m.m21 * p.z + m.t1) * r * m_vpc + static_cast<float>(m_centerY);
}

void CRenderer::ProjectPointForSize(const vector3d& p, const CMatrix& m, float* x, float* y, float* rhw,
                                    float width, float height) const {
    // Only the centre comes from the given size; the scales are still those SetSize worked out for
    // the screen. A w of 0 lands in the middle with rhw 0.
    const float w = m.m02 * p.x + m.m12 * p.y + m.m22 * p.z + m.t2;
    // A preview's camera may stand on the point itself: no infinite position out of it.
    const float r = w != 0.0f ? 1.0f / w : 0.0f;
    *rhw = r;
    *x = (m.m00 * p.x + m.m10 * p.y + m.m20 * p.z + m.t0) * r * m_hpc + width * 0.5f;
    *y = (m.m01 * p.x + m.m11 * p.y + m.m21 * p.z + m.t1) * r * m_vpc + height * 0.5f;
}

void CRenderer::ProjectVertex(const vector3d& p, const CMatrix& m, TLVertex* out) const {
    ProjectPoint(p, m, &out->x, &out->y, &out->rhw);
    out->z = ComputeDepth(out->rhw);
}

void CRenderer::UnprojectRay(float screenX, float screenY, const vector3d& eye, const CMatrix& m,
                             ray3d* out) const {
    // Reverses ProjectPoint: the pixel's offset from the centre, divided by the scale, gives the
    // view direction (a, b, 1). m must lead from view space to the world here, the reverse of the
    // matrix ProjectPoint takes. The middle of the screen gives the third row of m. SetSize must
    // have set a size that is not 0.
    const float hw = static_cast<float>(m_halfWidth), hh = static_cast<float>(m_halfHeight);
    const float a = hw * (screenX / hw - 1.0f) / m_hpc;
    const float b = -(hh * (1.0f - screenY / hh) / m_vpc);
    vector3d d{m.m00 * a + m.m10 * b + m.m20, m.m01 * a + m.m11 * b + m.m21, m.m02 * a + m.m12 * b + m.m22};
    // The direction is brought to length 1; one of length 0 is left as it is rather than divided
    // by 0.
    const float len = SqrtF(Vector3Dot(d, d));
    if (len != 0.0f)
        d = d * (1.0f / len);
    out->origin = eye;
    out->dir = d;
}

void TextOutOnBackBuffer(int x, int y, const std::string& text, uint32_t colour) {
    Surface* back = g_3dDevice.GetBackSurface();
    if (!back || text.empty())
        return;
    CDCSurface surface(back);
    CTextDC dc(&surface);
    dc.SetFont(0, 12, 0);
    // Only the lower 24 bits are the text colour; a top byte is dropped.
    dc.SetTextColor(colour & 0xFFFFFF);
    dc.TextOutTagged(x, y, text.data(), static_cast<int>(text.size()));
}

plat::Size GetTextExtentOnBackBuffer(const char* text, int length, int fontId, int height, int style) {
    // Without text or a back buffer the size stays as constructed. A length of 0 or less means the
    // whole string up to its end.
    plat::Size size;
    if (!text || !*text)
        return size;
    if (length <= 0)
        length = static_cast<int>(std::strlen(text));
    Surface* back = g_3dDevice.GetBackSurface();
    if (!back)
        return size;
    CDCSurface surface(back);
    CTextDC dc(&surface);
    dc.SetFont(fontId, height, style);
    dc.GetTextExtentTagged(text, length, &size);
    return size;
}

void CRenderer::DrawStats() {
    char line[64];
    std::snprintf(line, sizeof line, "Total : %d - %d", 0, 0);
    TextOutOnBackBuffer(0, 0, line, 0);
    const int spares = static_cast<int>(m_sprTexCache ? m_sprTexCache->SpareCount() : 0);
    std::snprintf(line, sizeof line, "Unused : %d - %d", spares, spares * 131072);
    TextOutOnBackBuffer(0, 16, line, 0);
    const uint32_t elapsed = plat::TimeMs() - m_fpsStartTick;
    // No time since the sample yet gives 0 rather than a division by zero.
    const double fps = elapsed ? m_fpsFrameCount * 1000.0 / elapsed : 0.0;
    // Halving both the count and the time keeps the rate while older frames lose weight: 90 frames
    // in 1500 ms become 45 in 750 ms, still 60 a second. Only an even count is halved, so no frame
    // is lost to rounding. Flip uses the same two values for its own sample.
    if (elapsed > 1000 && m_fpsFrameCount % 2 == 0) {
        m_fpsFrameCount /= 2;
        m_fpsStartTick += elapsed / 2;
    }
    std::snprintf(line, sizeof line, "%.01f fps", fps);
    TextOutOnBackBuffer(m_width - 40, m_height - 14, line, 0xFFFF);
}
