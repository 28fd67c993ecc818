#pragma once
/// The drawable parts of the newer effect engine: a textured quad facing the camera
/// (`CParticle`) and an animated sprite (`CSpriteParticle`). Particles come from the typed pools
/// of the effect memory manager and are moved, coloured and drawn by the effect that holds them.
#include "3dlib/Matrix.h"
#include "3dlib/Renderer.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

class CActRes;
class CSprRes;
class CTexture;

/// The seven values of a particle draw, in the order `CParticle::Draw` takes them.
struct CParticleDrawInfo {
    bool noBillboard = false;
    float vTop = 0, vBottom = 1, uLeft = 0, uRight = 1;
    uint8_t flag = 0;
    bool useDepth = true;
};

/// `CRenderer::AddRP` on the one renderer (nothing without one).
void AddParticleRP(RPVertices* rp, unsigned flags);
/// A cleared vertex (specular 0xFF000000) holding the projection of the point.
TLVertex ProjectVertex(const CMatrix& m, const vector3d& p);

class CParticle {
  public:
    static constexpr size_t kWorkSlots = 30;

    CParticle(const vector3d& pos, int32_t renderFlags);
    virtual ~CParticle();
    CParticle(const CParticle&) = delete;
    CParticle& operator=(const CParticle&) = delete;

    void Reset();
    /// Each component that is not -1 is set.
    void SetColor(int16_t red, int16_t green, int16_t blue);
    void SetTexture(const char* name);
    void SetTexture(const std::string& name) { SetTexture(name.c_str()); }
    static void SetDefaultCorners(TLVertex corners[4]);
    /// The particle colour, each component cut to its 8 bits, and the texture rectangle.
    void SetVertexColorUV(TLVertex corners[4], float vTop, float vBottom, float uLeft, float uRight) const;
    void Draw(bool noBillboard, float vTop, float vBottom, float uLeft, float uRight, uint8_t flag,
              bool useDepth);
    void Draw(const CParticleDrawInfo& info) {
        Draw(info.noBillboard, info.vTop, info.vBottom, info.uLeft, info.uRight, info.flag, info.useDepth);
    }
    /// The same draw into a record of the frame's own, for a particle drawn more than once a
    /// frame with other corners or colours (the renderer keeps the record, not its contents).
    void DrawCopy(const CParticleDrawInfo& info);
    /// The 32-bit ARGB of the particle's colour.
    uint32_t PackedColor() const;

    // The owner's working slots hold integers, floats or bytes of its own choosing; slots past
    // the end read as 0 and are not written.
    int32_t WorkInt(size_t slot) const {
        return slot < kWorkSlots ? std::bit_cast<int32_t>(m_work[slot]) : 0;
    }
    float WorkFloat(size_t slot) const {
        return slot < kWorkSlots ? std::bit_cast<float>(m_work[slot]) : 0.0f;
    }
    void SetWorkInt(size_t slot, int32_t v) {
        if (slot < kWorkSlots)
            m_work[slot] = std::bit_cast<uint32_t>(v);
    }
    void SetWorkFloat(size_t slot, float v) {
        if (slot < kWorkSlots)
            m_work[slot] = std::bit_cast<uint32_t>(v);
    }
    /// Byte `index` (0..3) of a slot, as it lies in memory.
    uint8_t WorkByte(size_t slot, size_t index) const {
        if (slot >= kWorkSlots || index > 3)
            return 0;
        uint8_t b[4];
        std::memcpy(b, &m_work[slot], 4);
        return b[index];
    }
    void SetWorkByte(size_t slot, size_t index, uint8_t v) {
        if (slot >= kWorkSlots || index > 3)
            return;
        std::memcpy(reinterpret_cast<uint8_t*>(&m_work[slot]) + index, &v, 1);
    }

    int32_t m_effectId;
    int32_t m_kind;
    int32_t m_index;
    int32_t m_serial;
    CTexture* m_texture = nullptr;
    int32_t m_renderFlags;
    float m_size = 1.0f;
    vector3d m_pos;
    vector3d m_velocity;
    int16_t m_red = 255, m_green = 255, m_blue = 255;
    int32_t m_alpha = 255;

  private:
    std::array<uint32_t, kWorkSlots> m_work;

  public:
    float m_speed = 0;
    float m_angle = 0;
    float m_life = 0;
    vector3d m_offset;
    vector3d m_pos2;
    int32_t m_age = 0;
    uint32_t m_flags = 0;
    RPQuad m_rp;
    CMatrix m_matWork;
    CMatrix m_matLocal;
    TLVertex m_corner[4];
    float m_cornerWork[12] = {};
    int32_t m_srcBlend = 5;
    int32_t m_destBlend = 2;
    int32_t m_poolType = 0;
    float m_depthBias = 0;
    std::function<void(RPVertices*, unsigned)> m_submit;

  private:
    void ResetRP();
    void DrawTo(RPQuad* rp, bool noBillboard, float vTop, float vBottom, float uLeft, float uRight, uint8_t flag,
                bool useDepth);
};

class CSpriteParticle : public CParticle {
  public:
    CSpriteParticle(const vector3d& pos, int32_t renderFlags);
    ~CSpriteParticle() override;

    /// Besides the defaults, lets go of the sprite and action it held.
    void Reset();
    void SetAct(const char* name);
    void SetSpr(const char* name);
    void SetVertexColorUV(float vTop, float vBottom, float uLeft, float uRight) {
        CParticle::SetVertexColorUV(m_corner, vTop, vBottom, uLeft, uRight);
    }
    void Draw();
    /// The motion step of one logic tick at the owner's age `age`; false when the particle ended
    /// (loop mode 1).
    bool StepMotion(int32_t age);
    /// The motion steps of the ticks the owner counted (by `m_age`) since the last drawn frame:
    /// a frame drawn without a new tick only redraws the current motion.
    bool StepDueMotion();

    uint32_t m_spriteWork[5] = {};
    float m_frameDelay = 0;
    CSprRes* m_spr = nullptr;
    CActRes* m_act = nullptr;
    int32_t m_action = 0;
    int32_t m_motion = 0;
    int32_t m_loopMode = 0;
    /// The owner's age at the last motion step, valid once `m_motionStepped` is set.
    int32_t m_motionStepAge = 0;
    bool m_motionStepped = false;
};
