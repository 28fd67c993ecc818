#pragma once
/// The player of a key-framed STR animation: one particle whose layers (textured quads around a
/// screen anchor) follow their key frames one frame per logic tick and are drawn as screen quads.
#include "effect/Particle.h"

#include <cstdint>
#include <string>

class CEZeffectRes;
class CTexture;
struct RPQuad;

/// One layer's current values, in the order of a key frame's values.
struct StrLayerState {
    float x = 0, y = 0;
    float u = 0, v = 0, us = 0, vs = 0;
    float u2 = 0, v2 = 0, us2 = 0, vs2 = 0;
    float ax[4] = {}, ay[4] = {};
    float aniFrame = 0;
    int32_t anitype = 0;
    float aniDelta = 0;
    float rz = 0;
    float crR = 0, crG = 0, crB = 0, crA = 0;
    int32_t srcalpha = 0, destalpha = 0, mtpreset = 0;
};

/// The texture index step of a delta key (animation types 1 to 5) over a layer of `n` textures;
/// `sinceKey` is the frame less the key's frame.
void StepStrTextureIndex(StrLayerState& s, int32_t aniType, float keyTexture, float delay, int n,
                         int sinceKey);
/// The texture a layer's running index shows: the first for an index below it or not a number;
/// an index past the int range stops at its end (no layer has that many textures).
int StrTextureIndex(float aniFrame);
/// One frame of every layer: each follows its key frames to `frame`, marks itself in `visible`
/// when it is to be drawn, and counts into `finishedLayers` when it passes its last key. The
/// skill effects and the STR particles share this one step.
void StepStrLayers(const CEZeffectRes& anim, int32_t layers, int32_t frame, int32_t* keyIndex,
                   StrLayerState* state, uint8_t* visible, int32_t& finishedLayers);
/// The screen quad of one layer: corners turned by the layer's angle and scaled by the owner's
/// depth around the anchor (the owner's screen point plus the animation's offset), texture
/// coordinates mirrored with mirrored corners; with `mirrored` (the screen timer's second mode)
/// the layer is flipped about the owner's screen row.
void BuildStrLayerQuad(RPQuad& rp, const StrLayerState& s, CTexture* tex, float anchorX, float anchorY,
                       float ownerScreenY, float scale, float rhw, bool mirrored);

class CEZ2STRParticle : public CParticle {
  public:
    static constexpr int kMaxLayers = 128;

    CEZ2STRParticle(const vector3d& pos, int32_t renderFlags);
    ~CEZ2STRParticle() override;

    /// Besides the defaults, lets go of the animation it held.
    void Reset();
    void Load(const char* name);
    void Restart();
    /// One STR frame; false when there is nothing to play or the animation has just ended.
    bool Update(float dx, float dy, float dz);
    void Draw(const CMatrix& view);

    bool HasAnimation() const { return m_str != nullptr; }
    int32_t LayerCount() const;
    const StrLayerState& LayerState(int layer) const { return m_layerState[layer]; }
    bool IsLayerActive(int layer) const { return layer >= 0 && layer < kMaxLayers && m_layerActive[layer]; }
    int32_t KeyIndex(int layer) const { return m_keyIndex[layer]; }

    CEZeffectRes* m_str = nullptr;
    /// The animation data: the resource itself, whose layers it holds.
    const CEZeffectRes* m_anim = nullptr;
    StrLayerState m_layerState[kMaxLayers];
    int32_t m_finishedLayers = 0;
    int32_t m_layersToFinish = 0;
    uint8_t m_layerActive[kMaxLayers] = {};
    int32_t m_keyIndex[kMaxLayers] = {};
    vector3d m_anchor;
    int32_t m_frame = 0;
    bool m_loop = false;
    std::string m_strName;
    std::string m_strDir;

  private:
    void UnlockHeld();
    /// The resource this particle holds a lock on (one lock, however often it restarts).
    CEZeffectRes* m_locked = nullptr;
};
