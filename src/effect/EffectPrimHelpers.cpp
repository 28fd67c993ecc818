/*
 * Moves effect primitives on by a tick and turns their quads into textured triangles for the
 * renderer. The stepping half updates alpha, animation frame, trail and ring heights from m_frame,
 * the key tables and the optional master. The drawing half settles a quad's look, projects its
 * corners, then writes two triangle records into m_tris and submits them. One caller-held index
 * runs through the drawing calls and counts the records used, so it has to carry over from quad to
 * quad. StepAlpha packs m_argb, and StepTrail takes the colour of the older trail records from it.
 */
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

#include "3dlib/Geometry.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "data/lua/LuaScript.h"
#include "res/ActRes.h"

#include <cmath>
#include <cstdlib>

namespace {

/// The Direct3D blend numbers the records carry.
constexpr uint32_t kBlendZero = 1, kBlendOne = 2, kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6;

/// The tint of a colour code of the coloured quads: red, green, blue, destination blend.
struct ColourCode {
    uint8_t red, green, blue;
    uint32_t dest;
};

// Codes 0 to 23 index the table directly; 40, 41 and 100 are handled apart, and any other code
// gives white with destination blend one.
ColourCode ColourOf(int code) {
    static constexpr ColourCode kCodes[] = {
        {255, 255, 255, kBlendInvSrcAlpha},
        {255, 175, 175, kBlendOne},
        {195, 195, 255, kBlendInvSrcAlpha},
        {255, 255, 255, kBlendInvSrcAlpha},
        {100, 100, 255, kBlendOne},
        {255, 255, 255, kBlendOne},
        {255, 100, 100, kBlendOne},
        {100, 255, 100, kBlendOne},
        {255, 255, 170, kBlendOne},
        {140, 210, 140, kBlendOne},
        {255, 89, 182, kBlendOne},
        {170, 170, 255, kBlendOne},
        {50, 50, 50, kBlendInvSrcAlpha},
        {255, 50, 255, kBlendInvSrcAlpha},
        {120, 120, 255, kBlendInvSrcAlpha},
        {10, 255, 10, kBlendOne},
        {20, 255, 20, kBlendOne},
        {0, 0, 255, kBlendOne},
        {255, 0, 0, kBlendOne},
        {0, 255, 0, kBlendOne},
        {255, 255, 0, kBlendOne},
        {255, 0, 255, kBlendOne},
        {0, 255, 255, kBlendOne},
        {41, 94, 188, kBlendInvSrcAlpha},
    };
    if (code >= 0 && code < static_cast<int>(std::size(kCodes)))
        return kCodes[code];
    if (code == 40)
        return {70, 70, 255, kBlendOne};
    if (code == 41)
        return {30, 30, 255, kBlendOne};
    if (code == 100)
        return {250, 250, 255, kBlendInvSrcAlpha};
    return {255, 255, 255, kBlendOne};
}

/// Alphas beyond a byte would flash dark as their low byte: they are held to 0..255.
uint32_t AlphaByte(int alpha) { return static_cast<uint32_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha); }

// The colour parts are masked to a byte but alpha is not, so alpha has to pass AlphaByte first.
// The mask lets a caller hand in a packed word merely shifted: 0x80FF4020 >> 16 is 0x80FF, of
// which the red byte FF is kept.
uint32_t Argb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | (red & 255) << 16 | (green & 255) << 8 | (blue & 255);
}

} // namespace

int PrimInt(float v) { return LuaNumberToInt(v); }

// The remainder of a negative number is negative in C++, hence the added turn: -30 stays -30,
// becomes 330, and the second remainder keeps it. For 400 the steps are 40, 400, 40.
int WrapDegrees(int a) { return ((a % 360) + 360) % 360; }

// Turns the points in place, first by pitch in the y-z plane, then by yaw in the x-z plane.
// Swapping the two turns would give another result, since the yaw works on the z that the pitch
// has made.
void RotatePoints4(vector3d p[4], int16_t yaw, int16_t pitch) {
    const float cp = GetCos(pitch), sp = GetSin(pitch), cy = GetCos(yaw), sy = GetSin(yaw);
    for (int i = 0; i < 4; ++i) {
        // The new z waits in a local because the y line below still needs the old one; the yaw
        // step does the same with x.
        const float z = p[i].z * cp - p[i].y * sp;
        p[i].y = p[i].z * sp + p[i].y * cp;
        p[i].z = z;
        const float x = p[i].x * cy - p[i].z * sy;
        p[i].z = p[i].x * sy + p[i].z * cy;
        p[i].x = x;
    }
}

// Finds the angle by search: the cosine falls from 0 to 180 degrees, so the first degree whose
// cosine is not above x / len is the match, and the sign of z picks the half turn. For x = 1, z =
// -2 the ratio is 0.447, first reached at 64 degrees, and the result is 296.
void VectorToAngle(float x, float z, int16_t* angle) {
    const float len = std::sqrt(x * x + z * z);
    // A zero vector has no direction; skipping the division leaves it the fallback of 180.
    if (len > 0) {
        for (int d = 0; d <= 180; ++d)
            if (x / len >= GetCos(d)) {
                *angle = static_cast<int16_t>(z / len >= 0 ? d : 360 - d);
                return;
            }
    }
    *angle = 180;
}

// The loops over m_trail rely on this range of 1 to kTrailMax and do no check of their own; record
// 0 is in use even when the count is set to 0.
int CEffectPrim::TrailCount() const {
    return m_trailCount < 1 ? 1 : m_trailCount > kTrailMax ? kTrailMax : m_trailCount;
}

// Never 0, because WrapTexture and StepTextureFrame divide by it.
int CEffectPrim::TextureCount() const { return m_textures.empty() ? 1 : static_cast<int>(m_textures.size()); }

// Negative ticks wrap backwards: with 4 textures, tick -1 gives 3.
int CEffectPrim::WrapTexture(int tick) const {
    const int n = TextureCount();
    return ((tick % n) + n) % n;
}

// An index out of range and an empty slot both end at the default texture, so callers need not
// check the index they pass.
CTexture* CEffectPrim::TextureAt(int index) const {
    if (index >= 0 && index < static_cast<int>(m_textures.size()) && m_textures[static_cast<size_t>(index)])
        return m_textures[static_cast<size_t>(index)];
    return g_texMgr.GetDefaultTexture();
}

/// A trail record takes the primitive's current place, shape, alpha and colour (not its colour words).
static void TakeCurrent(const CEffectPrim& p, TrailRecord& r, uint32_t argb) {
    r.pos = p.m_pos;
    for (int k = 0; k < 4; ++k)
        r.corner[k] = p.m_corner[k];
    r.radius = p.m_radius;
    r.size = p.m_size;
    r.yaw = p.m_angleYaw;
    r.matrix = p.m_dirMatrix;
    r.alpha = p.m_alpha;
    r.argb = argb;
}

// Gives the records in use the same state, so the trail starts gathered on the primitive and
// spreads as StepTrail shifts it.
void CEffectPrim::InitParticles() {
    const uint32_t argb = Argb(AlphaByte(PrimInt(m_alpha)), static_cast<uint32_t>(m_red),
                               static_cast<uint32_t>(m_green), static_cast<uint32_t>(m_blue));
    for (int i = 0; i < TrailCount(); ++i) {
        TrailRecord& r = m_trail[static_cast<size_t>(i)];
        TakeCurrent(*this, r, argb);
        // StepTrail leaves these colour words alone, so they keep the values given here while argb
        // goes on changing.
        r.red = m_red;
        r.green = m_green;
        r.blue = m_blue;
    }
}

// Each older record takes the place and shape its neighbour had, but alpha and size are worked out
// anew from the primitive's present values. With 4 records, alpha 200 and size 10, record 1 gets
// alpha 150 and size 8.75, record 3 alpha 50 and size 6.25: the size shrinks at half the rate of
// the alpha.
void CEffectPrim::StepTrail() {
    const int n = TrailCount();
    const auto low = [this](float alpha) {
        return Argb(AlphaByte(PrimInt(alpha)), m_argb >> 16, m_argb >> 8, m_argb);
    };
    // Runs from the oldest record down, so that each copies its neighbour before that one is
    // overwritten. Counting upwards would spread record 1's new state along the whole trail.
    for (int i = n - 1; i >= 1; --i) {
        TrailRecord& r = m_trail[static_cast<size_t>(i)];
        const TrailRecord& prev = m_trail[static_cast<size_t>(i - 1)];
        r.pos = prev.pos;
        for (int k = 0; k < 4; ++k)
            r.corner[k] = prev.corner[k];
        r.radius = prev.radius;
        r.yaw = prev.yaw;
        r.matrix = prev.matrix;
        const float fi = static_cast<float>(i), fn = static_cast<float>(n);
        r.alpha = m_alpha - m_alpha / fn * fi;
        r.argb = low(r.alpha);
        r.size = m_size - m_size / fn * fi * 0.5f;
    }
    // Record 0 comes last, once its former state has moved on to record 1.
    TakeCurrent(*this, m_trail[0],
                Argb(AlphaByte(PrimInt(m_alpha)), static_cast<uint32_t>(m_red),
                     static_cast<uint32_t>(m_green), static_cast<uint32_t>(m_blue)));
}

// The order matters: keys set alpha or speed, the bounce may turn the speed, the two fades may
// replace it, and only then is the speed added, the result held to its limits and packed into
// m_argb. A fade therefore wins over a key or bounce of the same tick.
void CEffectPrim::StepAlpha() {
    const int f = m_frame;
    const auto keyCount = static_cast<int64_t>(m_keyFrames.size());
    // A key table shorter than its flag claims reads nothing.
    const auto hasKey = [&](const std::vector<float>& values) {
        return m_keyIndex < keyCount && m_keyIndex < static_cast<int64_t>(values.size());
    };
    if (m_hasAlphaKeys) {
        // After the last key the index returns to 0, where it waits for a frame equal to the first
        // key's.
        if (m_keyIndex < 0 || m_keyIndex >= keyCount)
            m_keyIndex = 0;
        // The match is exact and one call takes at most one key, so keys need whole frame numbers
        // in rising order; a key that is never matched holds back those after it.
        if (hasKey(m_keyValues) && hasKey(m_keyValues2) &&
            static_cast<float>(f) == m_keyFrames[static_cast<size_t>(m_keyIndex)]) {
            m_alpha = m_keyValues[static_cast<size_t>(m_keyIndex)];
            m_maxAlpha = m_keyValues2[static_cast<size_t>(m_keyIndex)];
            ++m_keyIndex;
        }
    } else if (m_hasSpeedKeys) {
        // Speed keys share m_keyIndex and m_keyValues with the alpha keys and count only when the
        // alpha key flag is off.
        if (m_keyIndex < 0 || m_keyIndex >= keyCount)
            m_keyIndex = 0;
        if (hasKey(m_keyValues) && static_cast<float>(f) == m_keyFrames[static_cast<size_t>(m_keyIndex)]) {
            m_alphaSpeed = m_keyValues[static_cast<size_t>(m_keyIndex)];
            ++m_keyIndex;
        }
    }
    // Flag 0x80 makes alpha swing between its limits. With maximum 255, alpha 250 and speed 10,
    // this tick stops at 255, and the next one turns the speed and gives 245.
    if (m_flags & 0x80) {
        if ((m_alphaSpeed < 0 && m_alpha <= m_minAlpha) || (m_alphaSpeed >= 0 && m_alpha >= m_maxAlpha))
            m_alphaSpeed *= -1;
    }
    if (m_master && !m_fadeOutStarted) {
        // Widened to 64 bits so that extreme durations cannot overflow the subtraction.
        const int64_t masterLeft = static_cast<int64_t>(m_master->m_duration) - m_master->m_frame;
        // Starts once, when the primitive would outlast its master by more than one frame. With 10
        // frames left against the master's 3 and alpha 90, the speed becomes -30 and alpha reaches
        // 0 in three steps. The bounce flag has to go, or it could turn the fade round.
        if (static_cast<int64_t>(m_duration) - f > masterLeft + 1) {
            m_flags &= ~0x80u;
            m_fadeOutStarted = 1;
            // On the master's last frame there is no frame left to fade over: fade at once.
            m_alphaSpeed = masterLeft > 0 ? -(m_alpha / static_cast<float>(masterLeft)) : -m_alpha;
        }
    }
    // The primitive's own fade replaces whatever speed is set, a master fade included. Duration
    // 40, frame 30, alpha 200 and factor 1 give -20 a tick; factor 2 gives -40 and is done in half
    // the time.
    if (f == m_fadeOutFrame) {
        m_flags &= ~0x80u;
        const int64_t left = static_cast<int64_t>(m_duration) - f;
        m_alphaSpeed = left > 0 ? -(m_alpha / static_cast<float>(left) * m_fadeOutFactor) : -m_alpha;
    }
    m_alpha += m_alphaSpeed;
    // Checked before the maximum, so the maximum wins if the two limits ever cross.
    if (m_alpha < m_minAlpha)
        m_alpha = m_minAlpha;
    if (m_alpha > m_maxAlpha)
        m_alpha = m_maxAlpha;
    m_argb = Argb(AlphaByte(PrimInt(m_alpha)), static_cast<uint32_t>(m_red), static_cast<uint32_t>(m_green),
                  static_cast<uint32_t>(m_blue));
}

// Moves on one motion on each frame divisible by the delay, frame 0 included; other frames change
// nothing and return true. False means that a run without looping has passed its last motion.
bool CEffectPrim::StepActFrame() {
    // A delay of 0 would divide by zero in the remainder, so it counts as 1.
    const int delay = m_frameDelay == 0 ? 1 : m_frameDelay;
    if (m_frame % delay != 0)
        return true;
    ++m_curMotion;
    const CActRes* act = GetAct();
    const int count = act ? act->GetMotionCount(m_curAction) : 1;
    if (m_loop) {
        m_curMotion %= count < 1 ? 1 : count;
        return true;
    }
    if (m_curMotion >= count) {
        // Flag 0x800 holds the last motion instead of reporting the end.
        if (m_flags & 0x800) {
            m_curMotion = count - 1;
            return true;
        }
        return false;
    }
    return true;
}

// Follows the same delay rule as StepActFrame, but has no flag to hold the last texture, and tests
// for the end on frames without a move too.
bool CEffectPrim::StepTextureFrame() {
    const int delay = m_frameDelay == 0 ? 1 : m_frameDelay;
    if (m_frame % delay == 0)
        ++m_curMotion;
    if (m_loop) {
        m_curMotion %= TextureCount();
        return true;
    }
    return m_curMotion < TextureCount();
}

// Works channel by channel: -1 in the master's table leaves the caller's value, so a master can
// replace red alone and keep green and blue.
void CEffectPrim::GetOverrideColor(uint8_t* red, uint8_t* green, uint8_t* blue) const {
    if (!m_master)
        return;
    uint8_t* out[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i)
        if (m_master->m_overrideColor[i] != -1)
            *out[i] = static_cast<uint8_t>(m_master->m_overrideColor[i]);
}

void CEffectPrim::FollowMaster() {
    if (m_master)
        m_pos = m_master->m_pos;
}

void CEffectPrim::StepCamera() {
    m_ring[0].param = static_cast<int16_t>(360 - PrimInt(EffectCameraRotation()));
    // This is 90 minus the latitude plus a full turn, which keeps it from going negative: latitude
    // 100 gives 350, and latitude -45 gives 495, brought back to 135.
    int pitch = 450 - PrimInt(EffectCameraLatitude());
    if (pitch >= 360)
        pitch -= 360;
    m_ring[1].param = static_cast<int16_t>(pitch);
}

// Splits the quad along its 0-2 diagonal into two records. It does not check for room itself;
// callers make sure that both records fit. The adjust step runs per triangle on copied corners,
// before the record is submitted, and learns from the corner list which quad corner each vertex
// came from.
template <class Adjust>
void CEffectPrim::SubmitQuadRecords(int* index, const TLVertex corner[4], const QuadLook& look,
                                    Adjust adjust) {
    static constexpr int kCorners[2][3] = {{0, 1, 2}, {3, 2, 0}};
    for (const auto& corners : kCorners) {
        TriangleRecord& t = m_tris[static_cast<size_t>(*index)];
        for (int k = 0; k < 3; ++k)
            t.verts[k] = corner[corners[k]];
        adjust(t, corners);
        t.tex = look.texture;
        t.srcAlphaMode = look.srcBlend;
        t.destAlphaMode = look.destBlend;
        g_renderer->AddVerticesRP(&t, static_cast<unsigned>(m_renderFlags));
        // Moving on per triangle gives each its own record, so a later quad does not overwrite one
        // already submitted.
        ++*index;
    }
}

void CEffectPrim::FillQuadRecords(int* index, const vector3d p[4], const CMatrix& view, uint32_t colour,
                                  uint32_t srcBlend, uint32_t destBlend, CTexture* texture,
                                  const float uv[4][2], uint8_t depthMode) {
    // Two records are written per quad, so the test asks for room for both before anything is
    // projected.
    if (!g_renderer || *index < 0 || *index >= kTriangleMax - 2)
        return;
    TLVertex projected[4];
    for (int c = 0; c < 4; ++c)
        g_renderer->ProjectVertex(p[c], view, &projected[c]);
    const TLVertex* const corner[4] = {&projected[0], &projected[1], &projected[2], &projected[3]};
    FillProjectedRecords(index, corner, view, {colour, srcBlend, destBlend, texture}, uv, depthMode);
}

// Depth mode 0 keeps the projected depth, 2 pulls the quad slightly nearer, 1 puts it at the
// front, and 3 does that as well after squaring it up around the primitive's screen position.
void CEffectPrim::FillProjectedRecords(int* index, const TLVertex* const corner[4], const CMatrix& view,
                                       const QuadLook& look, const float uv[4][2], uint8_t depthMode) {
    if (!g_renderer || *index < 0 || *index >= kTriangleMax - 2)
        return;
    float centreX = 0;
    if (depthMode == 3) {
        float y = 0, rhw = 0;
        g_renderer->ProjectPoint(m_pos, view, &centreX, &y, &rhw);
    }
    // The two triangles share two corners; colour and u, v go onto copies of the projected ones.
    TLVertex projected[4];
    for (int c = 0; c < 4; ++c) {
        projected[c] = *corner[c];
        projected[c].diffuse = look.colour;
        projected[c].u = uv[c][0];
        projected[c].v = uv[c][1];
    }
    SubmitQuadRecords(index, projected, look, [&](TriangleRecord& t, const int(&corners)[3]) {
        if (depthMode == 2) {
            for (TLVertex& v : t.verts) {
                // In AddFacingCopies rhw is one over the view depth, so a larger value means
                // nearer; z is derived again to agree with it.
                v.rhw += 0.000045f;
                v.z = ComputeDepth(v.rhw);
            }
        } else if (depthMode == 1 || depthMode == 3) {
            if (depthMode == 3) {
                // Vertices 0 and 1 are quad corners 0 and 1 in the first triangle and 3 and 2 in
                // the second, so both measure a horizontal edge.
                const float half = std::fabs(t.verts[0].x - t.verts[1].x) / 2;
                // Scaled from a screen 480 high: at height 960 and zoom 1 the lift is -60, which
                // is upwards on screen.
                const float lift = static_cast<float>(-30 * g_renderer->GetHeight() / 480) * m_zoom;
                for (int k = 0; k < 3; ++k) {
                    const int c = corners[k];
                    // The quad corner decides the side, because the vertex order differs between
                    // the triangles. With centre 320 and an edge of 40, corners 0 and 3 go to 340,
                    // corners 1 and 2 to 300.
                    t.verts[k].x = c == 0 || c == 3 ? centreX + half : centreX - half;
                    t.verts[k].y += lift;
                }
            }
            for (TLVertex& v : t.verts) {
                // Almost 0 is the near end of the depth range, and an equal rhw on all vertices
                // turns off perspective in the texture.
                v.z = 1e-9f;
                v.rhw = 1.0f;
            }
        }
    });
}

// Draws one quad shape at many centres, working out look and turned corners once for all copies.
// Copies beyond the room in m_tris are dropped.
void CEffectPrim::AddFacingCopies(int* index, const vector3d p[4], const vector3d* centres, int count,
                                  int alpha, const CMatrix& view, int blend, int texture, uint8_t red,
                                  uint8_t green, uint8_t blue) {
    if (!g_renderer || *index < 0)
        return;
    const QuadLook look =
        QuadLookOf(FacingAlpha(alpha), static_cast<int16_t>(blend), FacingTexture(texture), red, green, blue);
    // A copy's corner is its centre plus the corner in view space: the view's turn of the corners
    // is the same for every copy.
    vector3d turned[4];
    for (int k = 0; k < 4; ++k)
        turned[k] = {view.m00 * p[k].x + view.m10 * p[k].y + view.m20 * p[k].z,
                     view.m01 * p[k].x + view.m11 * p[k].y + view.m21 * p[k].z,
                     view.m02 * p[k].x + view.m12 * p[k].y + view.m22 * p[k].z};
    static constexpr float kWhole[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float hpc = g_renderer->m_hpc, vpc = g_renderer->m_vpc;
    const auto cx = static_cast<float>(g_renderer->m_centerX), cy = static_cast<float>(g_renderer->m_centerY);
    for (int i = 0; i < count && *index < kTriangleMax - 2; ++i) {
        const vector3d& c = centres[i];
        const vector3d at{view.m00 * c.x + view.m10 * c.y + view.m20 * c.z + view.t0,
                          view.m01 * c.x + view.m11 * c.y + view.m21 * c.z + view.t1,
                          view.m02 * c.x + view.m12 * c.y + view.m22 * c.z + view.t2};
        TLVertex corner[4];
        for (int k = 0; k < 4; ++k) {
            // Perspective division, shared by x, y and depth. A view x of 2 at depth 10 with hpc
            // 500 and centre 320 lands at 2 * 0.1 * 500 + 320 = 420.
            const float r = 1.0f / (at.z + turned[k].z);
            TLVertex& v = corner[k];
            v.x = (at.x + turned[k].x) * r * hpc + cx;
            v.y = (at.y + turned[k].y) * r * vpc + cy;
            v.rhw = r;
            v.z = ComputeDepth(r);
            v.diffuse = look.colour;
            v.u = kWhole[k][0];
            v.v = kWhole[k][1];
        }
        SubmitQuadRecords(index, corner, look, [](TriangleRecord&, const int(&)[3]) {});
    }
}

// Mode 10 copies the texture opaquely and mode 99 is plain alpha blending; neither heeds the
// master's blend. For other modes the master's value, unless -1, replaces the destination, which
// is otherwise one for mode 0 and inverse source alpha for the rest.
CEffectPrim::QuadLook CEffectPrim::QuadLookOf(int16_t alpha, int16_t blendMode, int8_t textureIndex,
                                              uint8_t red, uint8_t green, uint8_t blue) const {
    GetOverrideColor(&red, &green, &blue);
    const int32_t override = m_master ? m_master->m_overrideBlend : -1;
    uint32_t src = kBlendSrcAlpha, dest = kBlendInvSrcAlpha;
    if (blendMode == 10) {
        src = kBlendOne;
        dest = kBlendZero;
    } else if (blendMode != 99) {
        dest = blendMode == 0 ? kBlendOne : kBlendInvSrcAlpha;
        if (override != -1)
            dest = static_cast<uint32_t>(override);
    }
    return {Argb(AlphaByte(alpha), red, green, blue), src, dest, TextureAt(textureIndex)};
}

void CEffectPrim::AddQuad(int* index, int16_t alpha, vector3d p0, vector3d p1, vector3d p2, vector3d p3,
                          const CMatrix& view, int16_t blendMode, int8_t textureIndex, uint8_t absolute,
                          uint8_t red, uint8_t green, uint8_t blue, float vBottom, float vTop, float uLeft,
                          float uRight, uint8_t depthMode) {
    if (*index >= kTriangleMax - 2)
        return;
    const QuadLook look = QuadLookOf(alpha, blendMode, textureIndex, red, green, blue);
    vector3d p[4] = {p0, p1, p2, p3};
    // Points not marked absolute are offsets from the primitive's position.
    if (!absolute)
        for (vector3d& q : p)
            q = q + m_pos;
    // Corners run top left, top right, bottom right, bottom left in the texture; points in another
    // order would show it twisted.
    const float uv[4][2] = {{uLeft, vTop}, {uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}};
    FillQuadRecords(index, p, view, look.colour, look.srcBlend, look.destBlend, look.texture, uv, depthMode);
}

// For corners the caller has projected already, so m_pos is not added; the view serves only to
// project the centre in depth mode 3.
void CEffectPrim::AddProjectedQuad(int* index, int16_t alpha, const TLVertex* const corner[4],
                                   const CMatrix& view, int16_t blendMode, int8_t textureIndex, uint8_t red,
                                   uint8_t green, uint8_t blue, float vBottom, float vTop, float uLeft,
                                   float uRight, uint8_t depthMode) {
    if (*index >= kTriangleMax - 2)
        return;
    const QuadLook look = QuadLookOf(alpha, blendMode, textureIndex, red, green, blue);
    const float uv[4][2] = {{uLeft, vTop}, {uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}};
    FillProjectedRecords(index, corner, view, look, uv, depthMode);
}

void CEffectPrim::AddColoredQuad(int* index, int segment, int16_t alpha, int16_t, const vector3d& p0,
                                 const vector3d& p1, const vector3d& p2, const vector3d& p3,
                                 const CMatrix& view, int8_t textureIndex) {
    if (*index >= kTriangleMax - 2)
        return;
    // m_size holds a colour code here, not a length.
    const int code = PrimInt(m_size);
    ColourCode c = ColourOf(code);
    if (code == 3)
        alpha = 80;
    const float vTop = code == 100 ? 0.9f : 1.0f;
    GetOverrideColor(&c.red, &c.green, &c.blue);
    if (m_master && m_master->m_overrideBlend != -1)
        c.dest = static_cast<uint32_t>(m_master->m_overrideBlend);
    float uLeft, uRight;
    if (segment < 100) {
        // Segments below 100 each take one of 21 equal strips: segment 5 runs from 5/21 to 6/21,
        // about 0.238 to 0.286. From 100 on they take fixed tenths near the middle of the texture.
        uLeft = static_cast<float>(segment) / 21.0f;
        uRight = static_cast<float>(segment + 1) / 21.0f;
    } else if (segment == 100) {
        uLeft = 0.35f, uRight = 0.45f;
    } else if (segment == 101) {
        uLeft = 0.45f, uRight = 0.55f;
    } else {
        uLeft = 0.55f, uRight = 0.65f;
    }
    const vector3d p[4] = {p0 + m_pos, p1 + m_pos, p2 + m_pos, p3 + m_pos};
    const float uv[4][2] = {{uLeft, vTop}, {uRight, vTop}, {uRight, 0}, {uLeft, 0}};
    FillQuadRecords(index, p, view, Argb(AlphaByte(alpha), c.red, c.green, c.blue), kBlendSrcAlpha, c.dest,
                    TextureAt(textureIndex), uv, 0);
}

// Raises 21 points, 9 degrees apart, towards a half-sine arch. At height 20, point 10 has a full
// height of 20 and stands at 10 when c is 30. Past 90 the heights are left as they stand, apart
// from the limits below.
void CEffectPrim::RiseArch(RingSlot& slot, int c) {
    for (int i = 0; i <= 20; ++i) {
        if (slot.pointFlag[i] != 0)
            continue;
        const float full = slot.height * GetSin(9 * i);
        if (c <= 90)
            slot.pointHeight[i] = full * GetSin(c);
        // A point above its full height, as when the slot's height drops after c passed 90, is set
        // to it and flagged, and later calls skip it.
        if (slot.pointHeight[i] > full) {
            slot.pointHeight[i] = full;
            slot.pointFlag[i] = 1;
        }
        if (slot.pointHeight[i] < 0)
            slot.pointHeight[i] = 0;
    }
}

// Adds a swell to a flat or arched ring. The sine of 9 * i is zero at both ends, so those stay
// still while the middle moves most: with h 10 and q 0.5, point 10 swings between 5 and 15.
void CEffectPrim::Wave(RingSlot& slot, float q, int phase, bool arch) {
    const float h = slot.height, s = GetSin(WrapDegrees(phase));
    for (int i = 0; i <= 20; ++i) {
        const float s9 = GetSin(9 * i);
        slot.pointHeight[i] = (arch ? h * s9 : h) + q * h * s9 * s;
    }
}

void CEffectPrim::Turn(RingSlot& slot, int n) {
    slot.startAngle = static_cast<int16_t>(slot.startAngle + n);
    // One turn off is enough for steps of 0 to 360 from a start in 0..359: 350 plus 20 gives 10.
    if (slot.startAngle >= 360)
        slot.startAngle = static_cast<int16_t>(slot.startAngle - 360);
}
