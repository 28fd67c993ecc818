/*
 * Turns particle state into textured quads and hands them to the renderer. A plain particle sends
 * its four corners through its local matrix, an optional camera turn and the view matrix, while a
 * sprite particle first advances its animation, then draws one quad for each usable layer of the
 * current motion. Both use `m_corner` as working storage: a draw rewrites its colours and texture
 * coordinates, then copies it into the render record. Nothing is drawn without `g_renderer`.
 * `Reset` restores drawing defaults but leaves position, render flags and the owner's working
 * slots alone.
 */
#include "effect/Particle.h"

#include "3dlib/Texture.h"
#include "effect/Effect.h"
#include "res/ActRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.141592f;
float Radians(float degrees) { return degrees / 180.0f * kPi; }

// Unlocks the held resource before looking up the new one, so the caller must overwrite its
// pointer with the result. A null name just lets go, and a resource of another type fails the cast
// and gives null without being locked.
template <class T> T* LoadLocked(T* held, const char* name) {
    if (held)
        held->Unlock();
    T* res = name ? dynamic_cast<T*>(InstanceCResMgr().Get(name)) : nullptr;
    if (res)
        res->Lock();
    return res;
}

/// A render part from the renderer set up for one quad of its own four vertices.
RPQuad* BorrowQuadRP() {
    // `g_renderer` is used untested, so callers check it first. They must also fill in the texture
    // and both blend modes, which are not set here.
    RPQuad* rp = g_renderer->BorrowRP();
    rp->verts = rp->ownVerts;
    rp->numVerts = 4;
    rp->numIndices = 0;
    rp->primType = 5;
    rp->mtPreset = 0;
    return rp;
}
} // namespace

void AddParticleRP(RPVertices* rp, unsigned flags) {
    if (g_renderer)
        g_renderer->AddRP(rp, flags);
}

TLVertex ProjectVertex(const CMatrix& m, const vector3d& p) {
    TLVertex v;
    if (g_renderer)
        g_renderer->ProjectVertex(p, m, &v);
    return v;
}

// ---------------------------------------------------------------- CParticle

CParticle::CParticle(const vector3d& pos, int32_t renderFlags)
    : m_effectId(0), m_kind(0), m_index(0), m_serial(0), m_renderFlags(renderFlags), m_pos(pos) {
    // The slots have no initializer of their own, and `Reset` does not touch them, so what the
    // owner stores there survives a later `Reset`.
    m_work.fill(0);
    Reset();
}

CParticle::~CParticle() = default;

void CParticle::ResetRP() {
    // The record points at vertices inside itself; a plain copy of it would still refer to this
    // particle's vertices.
    m_rp.verts = m_rp.ownVerts;
    m_rp.numVerts = 4;
    m_rp.tex = nullptr;
    m_rp.indices = nullptr;
    m_rp.numIndices = 0;
    m_rp.srcAlphaMode = 0;
    m_rp.destAlphaMode = 0;
    m_rp.mtPreset = 0;
    m_rp.primType = 5;
    for (TLVertex& v : m_rp.ownVerts)
        v = TLVertex{};
}

void CParticle::Reset() {
    m_red = m_green = m_blue = 255;
    m_alpha = 255;
    m_size = 1.0f;
    m_texture = nullptr;
    m_speed = 0;
    m_angle = 0;
    m_life = 0;
    m_age = 0;
    m_flags = 0;
    m_offset = {};
    m_srcBlend = 5;
    m_destBlend = 2;
    ResetRP();
    m_matLocal = CMatrix::Identity();
    m_depthBias = 0;
    for (float& f : m_cornerWork)
        f = 0;
    m_submit = AddParticleRP;
    SetDefaultCorners(m_corner);
}

void CParticle::SetColor(int16_t red, int16_t green, int16_t blue) {
    if (red != -1)
        m_red = red;
    if (green != -1)
        m_green = green;
    if (blue != -1)
        m_blue = blue;
}

void CParticle::SetTexture(const char* name) { m_texture = g_texMgr.GetTexture(name, false); }

// Writes positions only; colour and texture coordinates stay until the next draw. The corner order
// must match the `uv` table in `SetVertexColorUV`, which pairs the two by index.
void CParticle::SetDefaultCorners(TLVertex corners[4]) {
    static constexpr float kCorners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        corners[i].x = kCorners[i][0];
        corners[i].y = kCorners[i][1];
        corners[i].z = 1;
    }
}

uint32_t CParticle::PackedColor() const {
    // Tool data may give a negative component: only its low byte may reach the vertex, never the
    // neighbouring component or the alpha.
    auto byte = [](int32_t c) { return static_cast<uint32_t>(c) & 0xFFu; };
    // Alpha 255, red 255, green 128 and blue 0 give 0xFFFF8000. The cut wraps and does not clamp:
    // 256 becomes 0 and -1 becomes 255.
    return byte(m_alpha) << 24 | byte(m_red) << 16 | byte(m_green) << 8 | byte(m_blue);
}

void CParticle::SetVertexColorUV(TLVertex corners[4], float vTop, float vBottom, float uLeft,
                                 float uRight) const {
    const uint32_t colour = PackedColor();
    const float uv[4][2] = {{uLeft, vTop}, {uRight, vTop}, {uLeft, vBottom}, {uRight, vBottom}};
    for (int i = 0; i < 4; ++i) {
        corners[i].diffuse = colour;
        corners[i].u = uv[i][0];
        corners[i].v = uv[i][1];
    }
}

// Draws through the particle's own record, so a second call in the same frame would overwrite the
// vertices of the first.
void CParticle::Draw(bool noBillboard, float vTop, float vBottom, float uLeft, float uRight, uint8_t flag,
                     bool useDepth) {
    DrawTo(&m_rp, noBillboard, vTop, vBottom, uLeft, uRight, flag, useDepth);
}

void CParticle::DrawCopy(const CParticleDrawInfo& info) {
    if (!g_renderer)
        return;
    DrawTo(BorrowQuadRP(), info.noBillboard, info.vTop, info.vBottom, info.uLeft, info.uRight, info.flag,
           info.useDepth);
}

void CParticle::DrawTo(RPQuad* rp, bool noBillboard, float vTop, float vBottom, float uLeft, float uRight,
                       uint8_t /*flag*/, bool useDepth) {
    // A quad whose corners all lie at the origin is skipped. The default corners have z = 1, so
    // they pass this test.
    bool any = false;
    for (const TLVertex& c : m_corner)
        any = any || c.x != 0 || c.y != 0 || c.z != 0;
    if (!any || !g_renderer)
        return;
    SetVertexColorUV(m_corner, vTop, vBottom, uLeft, uRight);
    CMatrix m = m_matLocal;
    // Without the billboard turn `m_pos` is not added either, so `m_matLocal` must then carry the
    // placement itself.
    if (!noBillboard) {
        // Every particle of a frame turns by the same camera angle: its rotation is made once.
        static float s_angle = 0.0f;
        static CMatrix s_turn;
        if (const float angle = EffectCameraRotation(); angle != s_angle) {
            s_angle = angle;
            s_turn.MakeYRotation(Radians(angle));
        }
        // The copy gives `Multiply` a source separate from the matrix it writes. The local matrix
        // applies first, then the camera turn.
        m.Multiply(CMatrix(m), s_turn);
        m.Translate(m_pos);
    }
    CMatrix full;
    full.Multiply(m, EffectViewMatrix());
    for (int i = 0; i < 4; ++i) {
        TLVertex& v = rp->ownVerts[i];
        // The copy brings colour and texture coordinates along and must come before the
        // projection, whose screen position would otherwise be overwritten.
        v = m_corner[i];
        g_renderer->ProjectVertex({m_corner[i].x, m_corner[i].y, m_corner[i].z}, full, &v);
        // The bias goes in before `ComputeDepth` so that it shifts the depth too. With `useDepth`
        // off, z is 0 whatever the distance.
        v.rhw += m_depthBias;
        v.z = useDepth ? ComputeDepth(v.rhw) : 0.0f;
    }
    rp->tex = m_texture;
    rp->srcAlphaMode = static_cast<uint32_t>(m_srcBlend);
    rp->destAlphaMode = static_cast<uint32_t>(m_destBlend);
    g_renderer->AddRP(rp, static_cast<unsigned>(m_renderFlags));
}

// ---------------------------------------------------------------- CSpriteParticle

CSpriteParticle::CSpriteParticle(const vector3d& pos, int32_t renderFlags) : CParticle(pos, renderFlags) {
    Reset();
}

CSpriteParticle::~CSpriteParticle() {
    if (m_spr)
        m_spr->Unlock();
    if (m_act)
        m_act->Unlock();
}

// Not virtual: a call through a `CParticle` pointer runs only the base version and leaves the
// sprite and action locked.
void CSpriteParticle::Reset() {
    CParticle::Reset();
    // The resources stay locked while held: a particle handed out again must let them go, or
    // they could never be unloaded.
    if (m_spr)
        m_spr->Unlock();
    if (m_act)
        m_act->Unlock();
    for (int i = 0; i < 4; ++i)
        m_spriteWork[i] = 0;
    m_frameDelay = 0;
    // The pointers must be cleared after the unlock, or the next setter, `Reset` or the destructor
    // would unlock the same resource again.
    m_spr = nullptr;
    m_act = nullptr;
    m_action = 0;
    m_motion = 0;
    m_loopMode = 0;
    m_motionStepAge = 0;
    m_motionStepped = false;
}

void CSpriteParticle::SetAct(const char* name) { m_act = LoadLocked(m_act, name); }

void CSpriteParticle::SetSpr(const char* name) { m_spr = LoadLocked(m_spr, name); }

bool CSpriteParticle::StepDueMotion() {
    // The first draw, or an owner that set its age back, steps once at the age it shows.
    if (!m_motionStepped || m_age < m_motionStepAge) {
        m_motionStepped = true;
        m_motionStepAge = m_age;
        return StepMotion(m_age);
    }
    // One step per tick counted since; a long stall catches up at most a second's worth.
    const int64_t due = std::min<int64_t>(int64_t{m_age} - m_motionStepAge, 60);
    m_motionStepAge = m_age;
    for (int64_t a = int64_t{m_age} - due + 1; a <= m_age; ++a)
        if (!StepMotion(static_cast<int32_t>(a)))
            return false;
    return true;
}

// Mode 3 freezes the motion. Otherwise the delay is cut to a whole number: 4.9 acts as 4 and
// advances at ages 4, 8 and 12, while 0.5 acts as 0 and advances on every step. `m_act` must be
// set, which `Draw` checks beforehand.
bool CSpriteParticle::StepMotion(int32_t age) {
    if (m_loopMode == 3)
        return true;
    const int d = static_cast<int>(m_frameDelay);
    if (d == 0 || (age >= d && age % d == 0))
        ++m_motion;
    const int count = m_act->GetMotionCount(m_action);
    if (m_motion < count)
        return true;
    // Past the last motion, mode 0 starts over, mode 1 ends the particle, and mode 2 holds the
    // last motion. Other modes leave the index beyond the end, where `Draw` shows nothing.
    switch (m_loopMode) {
    case 0:
        m_motion = 0;
        return true;
    case 1:
        m_life = -1;
        return false;
    case 2:
        m_motion = count - 1;
        return true;
    default:
        return true;
    }
}

void CSpriteParticle::Draw() {
    if (!m_spr || !m_act || !g_renderer)
        return;
    if (!StepDueMotion())
        return;
    // Also catches an action without motions, for which loop mode 2 leaves the index at -1.
    if (m_motion < 0 || m_motion >= m_act->GetMotionCount(m_action))
        return;
    const CMatrix& view = EffectViewMatrix();
    float sx = 0, sy = 0, rhw = 0;
    g_renderer->ProjectPoint(m_pos, view, &sx, &sy, &rhw);
    const float ratio = g_renderer->GetPixelRatio(rhw);

    CMatrix particle;
    particle.MakeScale(m_size, m_size, 1);
    CMatrix r;
    r.MakeZRotation(Radians(m_angle));
    particle.Multiply(CMatrix(particle), r);
    particle.RotateX(Radians(EffectCameraLatitude()));
    particle.RotateY(Radians(EffectCameraRotation()));
    particle.Translate(m_pos);
    // The local matrix comes last here, whereas `DrawTo` starts from it, so a turn or scale in it
    // also moves the particle's position.
    particle.Multiply(CMatrix(particle), m_matLocal);

    const CMotion& motion = m_act->GetMotion(m_action, m_motion);
    for (int i = 0; i < static_cast<int>(motion.m_sprClips.size()); ++i) {
        const CSprClip& clip = motion.m_sprClips[static_cast<size_t>(i)];
        if (clip.sprIndex == -1)
            continue;
        const CSprImage* image = m_spr->GetImage(clip.clipType, clip.sprIndex);
        if (!image)
            continue;
        float uv[4] = {0, 0, 1, 1};
        CTexture* tex = image->m_tex;
        if (tex) {
            // Only the filled part of the texture is shown: 48 used of 64 wide gives a right edge
            // of 0.75. A zero size gives 0 instead of a division by zero.
            uv[2] = tex->m_w ? static_cast<float>(tex->m_updateWidth) / static_cast<float>(tex->m_w) : 0.0f;
            uv[3] = tex->m_h ? static_cast<float>(tex->m_updateHeight) / static_cast<float>(tex->m_h) : 0.0f;
        } else {
            tex = g_renderer->FindSprTexture(image, m_spr->m_pal, uv);
            if (!tex)
                tex = g_renderer->AddSprTexture(image, m_spr->m_pal, uv);
        }
        const bool mirrored = clip.flags & 1;
        // Corners with y = 1 take `uv[3]` and those with y = -1 take `uv[1]`. Mirroring swaps the
        // left and right edges, not the geometry.
        SetVertexColorUV(uv[3], uv[1], mirrored ? uv[2] : uv[0], mirrored ? uv[0] : uv[2]);
        RPQuad* rp = BorrowQuadRP();
        rp->tex = tex;
        // Must follow `SetVertexColorUV`, whose colour it replaces with the layer's own. The two
        // alphas multiply as fractions: 128 and 128 give 64.
        if (m_flags & 0x200) {
            const auto a =
                static_cast<uint32_t>(static_cast<int>(static_cast<float>(m_alpha) * 0.003921569f *
                                                       static_cast<float>(clip.a) * 0.003921569f * 255.0f)) &
                0xFFu;
            const uint32_t c = a << 24 | uint32_t{clip.r} << 16 | uint32_t{clip.g} << 8 | clip.b;
            for (TLVertex& corner : m_corner)
                corner.diffuse = c;
        }
        // The corners run from -1 to 1, so scaling by half the size yields the full size.
        const float hw = static_cast<float>(image->m_width) * 0.5f,
                    hh = static_cast<float>(image->m_height) * 0.5f;
        const float scaleX = clip.zoomx * ratio / (g_renderer->m_hpc * rhw);
        const float scaleY = clip.zoomy * ratio / (g_renderer->m_vpc * rhw);
        CMatrix layer;
        layer.MakeScale(scaleX * hw, scaleY * hh, 1);
        CMatrix turn;
        turn.MakeZRotation(Radians(static_cast<float>(clip.angle)));
        layer.Multiply(CMatrix(layer), turn);
        // `clip.x` and `clip.y` place the layer's edge, and adding half the size gives its centre:
        // x = -20 with width 40 centres it on the particle.
        layer.Translate(
            {(static_cast<float>(clip.x) + hw) * scaleX, (static_cast<float>(clip.y) + hh) * scaleY, 0});
        CMatrix full;
        full.Multiply(layer, particle);
        full.Multiply(CMatrix(full), view);
        // Layers share one plane, so each index adds a little to keep their depths apart: layer 3
        // gets 0.00003. Layer 0 without a depth bias keeps the projected depth.
        const float bias = static_cast<float>(i) * 0.00001f + m_depthBias;
        for (int k = 0; k < 4; ++k) {
            TLVertex& v = rp->ownVerts[k];
            v = m_corner[k];
            g_renderer->ProjectVertex({m_corner[k].x, m_corner[k].y, m_corner[k].z}, full, &v);
            if (bias != 0.0f) {
                v.rhw += bias;
                v.z = ComputeDepth(v.rhw);
            }
        }
        rp->srcAlphaMode = 5;
        // The whole flag value is compared, not a bit. The particle's own `m_srcBlend` and
        // `m_destBlend` have no effect on sprites.
        rp->destAlphaMode = m_renderFlags == 5 ? 2 : 6;
        g_renderer->AddRP(rp, static_cast<unsigned>(m_renderFlags));
    }
}
