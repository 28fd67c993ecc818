#pragma once
/// What a ground-targeted skill or a trap leaves on the map cells: an object without a sprite
/// whose look is the effects it launches and keeps alive, its trap model, sounds and a balloon.
#include "actor/GameActor.h"

#include <cstdint>
#include <vector>

class C3dPlacedModel;
class CTexture;

/// The set-up record of message 45.
struct SKILL_UNIT_SETUP {
    int32_t id = 0;
    int32_t ownerId = 0;
    int32_t job = 0;
    int32_t cellX = 0, cellY = 0;
    int32_t visible = 0; ///< the low byte is read
    int32_t range = 0;
    int32_t variant = 0;
};

/// The damage relay record of message 37.
struct SKILL_UNIT_HIT {
    int32_t skillId = 0;
    int32_t damage = 0;
    int32_t targetId = 0;
    int32_t sourceCellX = 0, sourceCellY = 0;
    int32_t secondValue = 0;
    int32_t count = 0;
    float motionValue = 0;
};

class CSkill : public CGameActor {
  public:
    explicit CSkill(int skillId = 0);
    ~CSkill() override;

    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    void Render(const CMatrix& view) override;
    void RegisterPickArea(const CPickRect& rect, float screenX, float screenY) override;

    /// Places the trap model of the current job when the object is revealed.
    void MakeTrapModel();
    /// The model file of a skill-unit job, null for jobs without one.
    static const char* TrapModelName(int job);
    /// The largest area radius a scattered field covers, in cells.
    static constexpr int kMaxScatterRange = 20;

    int32_t m_ownerId = 0;
    uint32_t m_tickCount = 36000;
    int32_t m_skillId = 0;
    C3dPlacedModel* m_trapModel = nullptr;
    CVelEffect* m_keptEffect = nullptr;
    int32_t m_triggerEffect = -1;
    uint8_t m_hasMgrEffect = 0;
    int32_t m_range = 0;

  protected:
    void SetUp(const SKILL_UNIT_SETUP& r);
    void ChangeJob(int job);
    void RelayDamage(const SKILL_UNIT_HIT& r);
    void ShowBalloon(const char* text);
    /// Steps 2 to 4 of the release: the model, the kept effect and the manager effect.
    void ReleaseAttachments();
    void PlayWaveHere(const char* name);
    void ScatterField(int effectId);
};

/// One letter of a graffiti painting: its cell in the font (−1: none) and where it goes.
struct GraffitiGlyph {
    int cell;
    int x, y, width;
    bool operator==(const GraffitiGlyph&) const = default;
};

/// Text painted on the ground cells around a centre cell, turned as the player faced.
class CGraffiSkill : public CSkill {
  public:
    CGraffiSkill() : CSkill(0) {}
    ~CGraffiSkill() override;

    bool OnProcess() override { return true; }
    void Render(const CMatrix& view) override;
    /// Lays the letters of `m_text` out into the canvas.
    virtual void SetText();
    virtual void ReleaseCanvas();
    /// 22 sets the id, 117 the text (p1) and the centre cell (p2, p3); others go to the actor.
    virtual void SendGraffitiMsg(int x, int message, intptr_t p1, intptr_t p2, intptr_t p3);

    /// The letters of a text as the painting lays them out, with the pen position after the last.
    static std::vector<GraffitiGlyph> LayOut(const char* text, int* penX, int* penY);

    int32_t m_cellX = 0, m_cellY = 0;
    CTexture* m_canvas = nullptr;
    CTexture* m_font = nullptr;
    char m_text[256] = {};
    int32_t m_penX = 0, m_penY = 0;
    float m_angle = 0;
};
