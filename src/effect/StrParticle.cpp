#include "effect/StrParticle.h"

#include "3dlib/Texture.h"
#include "base/Numbers.h"
#include "effect/Effect.h"
#include "res/EZeffect.h"
#include "res/ResMgr.h"
#include "state/GameStatePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
/// Key k of a layer, copied out of the file content (which keeps no alignment).
KAC_KEYFRAME Key(const CEZeffectLayer& layer, int k) {
    KAC_KEYFRAME key;
    std::memcpy(&key, reinterpret_cast<const unsigned char*>(layer.m_keys) + sizeof(KAC_KEYFRAME) * k,
                sizeof key);
    return key;
}

StrLayerState StateOf(const KAC_KEYFRAME& k) {
    StrLayerState s;
    s.x = k.x, s.y = k.y, s.u = k.u, s.v = k.v, s.us = k.us, s.vs = k.vs;
    s.u2 = k.u2, s.v2 = k.v2, s.us2 = k.us2, s.vs2 = k.vs2;
    for (int i = 0; i < 4; ++i) {
        s.ax[i] = k.ax[i];
        s.ay[i] = k.ay[i];
    }
    s.aniFrame = k.aniFrame, s.anitype = k.anitype, s.aniDelta = k.aniDelta, s.rz = k.rz;
    s.crR = k.crR, s.crG = k.crG, s.crB = k.crB, s.crA = k.crA;
    s.srcalpha = k.srcalpha, s.destalpha = k.destalpha, s.mtpreset = k.mtpreset;
    return s;
}

void AddStep(StrLayerState& s, const KAC_KEYFRAME& k) {
    s.x += k.x, s.y += k.y, s.u += k.u, s.v += k.v, s.us += k.us, s.vs += k.vs;
    s.u2 += k.u2, s.v2 += k.v2, s.us2 += k.us2, s.vs2 += k.vs2;
    for (int i = 0; i < 4; ++i) {
        s.ax[i] += k.ax[i];
        s.ay[i] += k.ay[i];
    }
    s.rz += k.rz;
    s.crR += k.crR, s.crG += k.crG, s.crB += k.crB, s.crA += k.crA;
}

// Keys and steps come from the file as any 32 bits and add up frame by frame: a float becomes an
// int through the clamping conversion, never a plain cast.
uint32_t Byte(float v) { return static_cast<uint32_t>(FloatToInt(v)) & 0xFFu; }

/// The folder part of a path ("RL_HAMER_GOD\\" of "RL_HAMER_GOD\\hogg2.str"), without a drive.
std::string FolderOf(const std::string& name) {
    const size_t slash = name.find_last_of("\\/");
    if (slash == std::string::npos)
        return {};
    std::string dir = name.substr(0, slash + 1);
    if (dir.size() >= 2 && dir[1] == ':')
        dir.erase(0, 2);
    return dir;
}
} // namespace

void BuildStrLayerQuad(RPQuad& rp, const StrLayerState& s, CTexture* tex, float anchorX, float anchorY,
                       float ownerScreenY, float scale, float rhw, bool mirrored) {
    rp.verts = rp.ownVerts;
    rp.numVerts = 4;
    rp.numIndices = 0;
    rp.primType = 5;
    float cx[4], cy[4], u[4], v[4];
    if (s.ax[1] <= s.ax[0]) {
        const float x[4] = {s.ax[2], s.ax[1], s.ax[3], s.ax[0]}, uu[4] = {s.u + s.us, s.u + s.us, s.u, s.u};
        std::memcpy(cx, x, sizeof cx), std::memcpy(u, uu, sizeof u);
    } else {
        const float x[4] = {s.ax[3], s.ax[0], s.ax[2], s.ax[1]}, uu[4] = {s.u, s.u, s.u + s.us, s.u + s.us};
        std::memcpy(cx, x, sizeof cx), std::memcpy(u, uu, sizeof u);
    }
    if (s.ay[2] <= s.ay[1]) {
        const float y[4] = {s.ay[0], s.ay[3], s.ay[1], s.ay[2]}, vv[4] = {s.v, s.v + s.vs, s.v, s.v + s.vs};
        std::memcpy(cy, y, sizeof cy), std::memcpy(v, vv, sizeof v);
    } else {
        const float y[4] = {s.ay[3], s.ay[0], s.ay[2], s.ay[1]}, vv[4] = {s.v + s.vs, s.v, s.v + s.vs, s.v};
        std::memcpy(cy, y, sizeof cy), std::memcpy(v, vv, sizeof v);
    }
    const float a = s.rz / 2.8444444f / 180.0f * 3.141592f;
    const float ca = std::cos(a), sa = std::sin(a);
    const float uScale =
        tex && tex->m_w ? static_cast<float>(tex->m_updateWidth) / static_cast<float>(tex->m_w) : 1.0f;
    const float vScale =
        tex && tex->m_h ? static_cast<float>(tex->m_updateHeight) / static_cast<float>(tex->m_h) : 1.0f;
    const uint32_t colour = Byte(s.crA) << 24 | Byte(s.crR) << 16 | Byte(s.crG) << 8 | Byte(s.crB);
    for (int k = 0; k < 4; ++k) {
        TLVertex& out = rp.ownVerts[k];
        out.x = ((s.x - 320.0f) + cx[k] * ca - cy[k] * sa) * scale + anchorX;
        const float e = ((s.y - 240.0f) + cy[k] * ca + cx[k] * sa) * scale;
        out.y = mirrored ? anchorY - e + (ownerScreenY - anchorY) * 2.0f : e + anchorY;
        out.u = u[k] * uScale;
        out.v = v[k] * vScale;
        out.diffuse = colour;
        out.specular = 0xFFFFFFFFu;
        out.z = 0.00003102122f;
        out.rhw = rhw;
    }
    rp.tex = tex;
    rp.srcAlphaMode = static_cast<uint32_t>(s.srcalpha);
    rp.destAlphaMode = static_cast<uint32_t>(s.destalpha);
    rp.mtPreset = s.mtpreset;
}

CEZ2STRParticle::CEZ2STRParticle(const vector3d& pos, int32_t renderFlags) : CParticle(pos, renderFlags) {
    Reset();
}

CEZ2STRParticle::~CEZ2STRParticle() { UnlockHeld(); }

void CEZ2STRParticle::UnlockHeld() {
    if (m_locked)
        m_locked->Unlock();
    m_locked = nullptr;
}

void CEZ2STRParticle::Reset() {
    CParticle::Reset();
    // A particle handed out again must let go of the animation its last user played, or the
    // resource could never be unloaded.
    UnlockHeld();
    m_str = nullptr;
    m_anim = nullptr;
    m_finishedLayers = 0;
    m_frame = 0;
    m_loop = false;
    for (int32_t& k : m_keyIndex)
        k = 0;
}

int32_t CEZ2STRParticle::LayerCount() const {
    if (!m_anim)
        return 0;
    const int32_t n = m_anim->m_layerCount;
    return n < 0 ? 0 : (n > CEZeffectRes::kMaxLayers ? CEZeffectRes::kMaxLayers : n);
}

void CEZ2STRParticle::Load(const char* name) {
    UnlockHeld();
    m_str = name ? dynamic_cast<CEZeffectRes*>(InstanceCResMgr().Get(name)) : nullptr;
    m_strName = name ? name : "";
    m_strDir = FolderOf(m_strName);
    Restart();
}

void CEZ2STRParticle::Restart() {
    if (!m_str)
        return;
    m_finishedLayers = 0;
    m_frame = 0;
    if (m_locked != m_str) {
        UnlockHeld();
        m_str->Lock();
        m_locked = m_str;
    }
    m_anim = m_str;
    const int32_t layers = LayerCount();
    m_layersToFinish = layers;
    if (layers > 0 && m_anim->m_aniLayer[0].m_keyCnt <= 0)
        --m_layersToFinish;
    for (int32_t& k : m_keyIndex)
        k = 0;
}

void StepStrTextureIndex(StrLayerState& s, int32_t aniType, float keyTexture, float delay, int n,
                         int sinceKey) {
    float& t = s.aniFrame;
    switch (aniType) {
    case 1:
        t += keyTexture;
        break;
    case 2:
        t += delay;
        if (t >= static_cast<float>(n))
            t = static_cast<float>(n - 1);
        break;
    case 3:
        // Without textures there is nothing to wrap into: the index stays.
        if (n <= 0)
            break;
        t += delay;
        if (t >= static_cast<float>(n))
            t = std::fmod(t, static_cast<float>(n));
        break;
    case 4:
        if (n <= 0)
            break;
        t -= delay;
        if (t < 0) {
            t = std::fmod(t, static_cast<float>(n));
            if (t < 0)
                t += static_cast<float>(n);
        }
        break;
    case 5: {
        // One texture has no second to turn back at: the index stays.
        const int m = n - 1;
        if (m <= 0)
            break;
        // Up to the last texture and back, a period of 2m steps; a step before the key (a negative
        // delay) runs the same way backwards, so the index stays inside the textures.
        const int64_t period = 2 * int64_t{m};
        int64_t phase = FloatToInt(static_cast<float>(sinceKey) * delay + t) % period;
        if (phase < 0)
            phase += period;
        t = static_cast<float>(phase <= m ? phase : period - phase);
        break;
    }
    default:
        break;
    }
}

int StrTextureIndex(float aniFrame) { return aniFrame < 0 ? 0 : FloatToInt(aniFrame); }

void StepStrLayers(const CEZeffectRes& anim, int32_t layers, int32_t frame, int32_t* keyIndex,
                   StrLayerState* state, uint8_t* visible, int32_t& finishedLayers) {
    for (int i = 0; i < layers; ++i) {
        visible[i] = 0;
        const CEZeffectLayer& layer = anim.m_aniLayer[i];
        const int keys = layer.m_keyCnt;
        if (keys <= 0 || !layer.m_keys || keyIndex[i] == -1)
            continue;
        KAC_KEYFRAME k = Key(layer, keyIndex[i]);
        // A key frame comes from the file as any 32-bit value: the distance is taken in 64 bits.
        const int64_t d = int64_t{frame} - k.iFrame;
        if (d < 0)
            continue;
        // A layer finishes only by reaching its last key from the one before: a layer of one key,
        // or one whose last key steps, holds (or keeps stepping) for as long as the animation runs.
        if (d > 0 && keyIndex[i] + 1 < keys && Key(layer, keyIndex[i] + 1).iFrame == frame) {
            k = Key(layer, ++keyIndex[i]);
            if (keyIndex[i] >= keys - 1) {
                keyIndex[i] = -1;
                ++finishedLayers;
            }
        }
        StrLayerState& s = state[i];
        if (k.type == 0) {
            s = StateOf(k);
            if (keyIndex[i] != -1 && keyIndex[i] + 1 < keys && Key(layer, keyIndex[i] + 1).iFrame == k.iFrame)
                ++keyIndex[i];
        } else {
            AddStep(s, k);
            // The distance is at least 0 here; a key frame far below the frame counts as the longest one.
            const int elapsed = static_cast<int>(std::min<int64_t>(d, std::numeric_limits<int>::max()));
            StepStrTextureIndex(s, k.anitype, k.aniFrame, k.aniDelta, layer.m_texCnt, elapsed);
        }
        visible[i] = 1;
    }
}

bool CEZ2STRParticle::Update(float dx, float dy, float dz) {
    if (!m_str)
        return false;
    if (m_finishedLayers >= m_layersToFinish) {
        if (!m_loop) {
            m_life = -1;
            return false;
        }
        Restart();
    }
    const TLVertex a = ProjectVertex(EffectViewMatrix(), m_pos);
    m_anchor = {a.x + dx, a.y + dy, a.z + dz};
    StepStrLayers(*m_anim, LayerCount(), m_frame, m_keyIndex, m_layerState, m_layerActive, m_finishedLayers);
    // A layer waiting for a key past every frame never ends a pass: the count stops at the top.
    if (m_frame < std::numeric_limits<int32_t>::max())
        ++m_frame;
    return true;
}

void CEZ2STRParticle::Draw(const CMatrix& view) {
    if (!m_str || !g_renderer)
        return;
    float sx = 0, sy = 0, rhw = 0;
    g_renderer->ProjectPoint(m_pos, view, &sx, &sy, &rhw);
    const float scale = g_renderer->GetPixelRatio(rhw);
    const bool mirrored = g_playerState.IsScreenTimerMode2();
    const int32_t layers = LayerCount();
    for (int i = 1; i < layers; ++i) {
        if (!m_layerActive[i])
            continue;
        const StrLayerState& s = m_layerState[i];
        const int index = StrTextureIndex(s.aniFrame);
        CTexture* tex = m_strDir.empty() ? m_str->GetLayerTexture(i, index)
                                         : m_str->GetLayerTextureIn(i, index, m_strDir.c_str());
        RPQuad* rp = g_renderer->BorrowRP();
        BuildStrLayerQuad(*rp, s, tex, m_anchor.x, m_anchor.y, sy, scale, rhw, mirrored);
        if (m_submit)
            m_submit(rp, static_cast<unsigned>(m_renderFlags));
    }
}
