#pragma once
/// The sprite object every visible scene object builds on: its act and sprite resources, colour,
/// the motion clock that picks the drawn action and frame, scripted motion sequences, the sound
/// events of the act, and the drawing of its sprite clips into the scene (shadow, body, effects).
#include "3dlib/Matrix.h"
#include "world/GameObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CActRes;
class CSprRes;
class CSprImage;
struct CSprClip;

/// Values effects and skill uses keep on an object between launches, by key.
class CInstantVar {
  public:
    virtual ~CInstantVar() = default;
    /// The value under the key, 0 when none was stored.
    int64_t GetValue(int key) const {
        const auto it = m_values.find(key);
        return it == m_values.end() ? 0 : it->second;
    }
    std::map<int, int64_t> m_values;
};

/// One sprite clip on screen: edges in pixels (left > right when mirrored), reciprocal depths of
/// the bottom and top edges, colour (0xAARRGGBB), angle in degrees and the image.
struct CSprQuad {
    float top = 0, left = 0, bottom = 0, right = 0;
    float bottomDepth = 0, topDepth = 0;
    uint32_t colour = 0xFFFFFFFF;
    float angle = 0;
    const CSprImage* image = nullptr;
    /// The edges before the horizontal shift, as integers (the glow and jitter start from them).
    int intLeft = 0, intTop = 0, intRight = 0, intBottom = 0;
};

/// The rectangle a drawn object covers: x0, y0, x1, y1 and the reciprocal depth of its point.
struct CPickRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, depth = 0;
};

/// The working values of one body draw that every clip shares.
struct CSprDrawFrame {
    float sx = 0, sy = 0, vz = 0;
    float ratio = 0;  ///< the size factor after pulses
    float xshift = 0; ///< horizontal shift of every quad
};

/// Render flags (`m_renderFlags`) that drawing reads; the owners of the visuals set them per tick.
enum RenderFlag : uint32_t {
    RF_ADDITIVE = 0x1,
    RF_BLUE_DOUBLE = 0x2,
    RF_HALO = 0x8,
    RF_SHRINK = 0x10,
    RF_SQUASH = 0x20,
    RF_SPIN = 0x40,
    RF_HOP = 0x80,
    RF_FLASH = 0x100,
    RF_RIPPLE = 0x200,
    RF_GROW = 0x400,
    RF_TRAIL = 0x800,
    RF_GLOW = 0x1000,
    RF_JITTER = 0x2000,
    RF_BLUE_LIGHT = 0x4000,
    /// A player character leaves the large footprints while its render pulse is high enough.
    RF_FOOTPRINTS = 0x8000,
    RF_RED_LIGHT = 0x40000,
    RF_GREEN_DOUBLE = 0x80000,
    RF_TURN60 = 0x100000,
};

/// Render lists of sprite quads.
enum SprList : unsigned {
    SPR_LIST_ALPHA = 1,
    SPR_LIST_ADD = 5,
    SPR_LIST_SPRITE = 0x101,
    SPR_LIST_GLOW = 0x201
};

class CRenderObject : public CGameObject {
  public:
    CRenderObject();
    ~CRenderObject() override;

    // ---- the eight operations every render object adds (in this order) ----
    bool OnProcess() override { return false; }
    void Render(const CMatrix& view) override;
    /// Enters the drawn rectangle into the pick tree; the base only stores the screen point.
    virtual void RegisterPickArea(const CPickRect& rect, float screenX, float screenY);
    /// Grows a pick box (left, top, right, bottom) to hold a drawn quad, mirrored ones included.
    static void GrowPickBox(float (&box)[4], const CSprQuad& quad);
    virtual void SetScreenPos(float x, float y);
    virtual void SetAction(int action, int ignored, int playMode);
    virtual int ProcessMotion();
    /// One clip to one quad; false when the quad lies off screen. `layerTilt` picks the fixed
    /// depth factor 0.06 over the standing tilt.
    virtual bool RenderLayer(int index, const CSprDrawFrame& f, const CSprClip& clip, const CSprImage& image,
                             int ox, int oy, bool layerTilt, CSprQuad& quad);
    virtual void RenderGlow(const CSprQuad& quad, const CSprDrawFrame& f);
    virtual void RenderRipple(CSprQuad& quad, unsigned list);
    virtual void JitterRect(CSprQuad& quad, const CSprDrawFrame& f);

    // ---- resources ----
    void SetAct(const char* name);
    /// The motion delay, scaled to a replay's speed while one plays; a result not above 0 keeps
    /// the delay before.
    void SetMotionDelay(float delay);
    void SetSpr(const char* name);
    CActRes* GetAct() const { return m_actRes; }
    CSprRes* GetSpr() const { return m_sprRes; }
    std::string GetActName() const;
    std::string GetSprName() const;

    // ---- helpers ----
    /// Sets the components of `m_argb`; −1 keeps one.
    void SetArgb(int a, int r, int g, int b);
    void SetDirectionToward(float x, float z);
    float GetDistanceTo(float x, float z) const;
    float GetDistance3d(float x, float y, float z) const;
    static float GetAngle(float x1, float z1, float x2, float z2);
    int Get8DirCentered(float rotation, bool centred);
    /// 0..359: a rotation relative to the camera.
    int GetScreenAngle(float rotation) const;
    /// Another object's position for effects that fly between two; false (and the mirror point of
    /// this object through the player) when it is not found.
    bool FindAnchorPosition(int gameId, vector3d* out) const;
    /// The frame delay becomes the current action's delay times the factor (the playback speed
    /// tells every actor at once).
    void SetMotionSpeedFactor(float factor);
    /// Plays the ".wav" events of the motions passed since the last call.
    void ProcessActEvents();
    /// Milliseconds since `m_motionStartTime` in 24 ms units.
    float GetAnimTime() const;

    // ---- drawing ----
    void RenderBody(const CMatrix& view, bool allowMonsterSwap);
    void RenderShadow(const CMatrix& view, float scale);
    void ApplyPulseScale(float& ratio) const;
    /// The flag copies of one drawn clip and the changes they make to its quad and list.
    void RenderLayerEffects(CSprQuad& quad, const CSprDrawFrame& f, unsigned& list);
    void RenderHalo(const CSprQuad& quad);
    void RenderFlashCopies(const CSprQuad& quad, const uint32_t* palette);
    void RenderTintCopies(const CSprQuad& quad, const uint32_t* palette);
    void RenderMercenaryBody(const CMatrix& view, int job);
    /// A quad to a render primitive turned about (quad centre + shift).
    static void AddSpriteQuad(const CSprQuad& quad, const uint32_t* palette, unsigned list, float shiftX,
                              float shiftY);
    /// The same turned by 180 degrees about the screen point (the mirrored screen mode).
    static void AddSpriteQuadTurned(CSprQuad quad, const uint32_t* palette, unsigned list, float sx,
                                    float sy);

    vector3d m_pos;
    std::string m_palName;
    int32_t m_baseAction = 0;
    int32_t m_curAction = 0;
    int32_t m_curMotion = 0;
    int32_t m_eventAction = 0;
    int32_t m_eventMotion = 0;
    int32_t m_usePalName = 0;
    float m_rotation = 0;
    float m_zoom = 1.0f;
    float m_shadowZoom = 1.0f;
    float m_motionDelay = 1.0f;
    float m_pixelRatio = 1.0f;
    float m_repeatCount = 1.0f;
    float m_motionSpeed = 1.0f;
    float m_attackMotionSpeed = 1.0f;
    int32_t m_playMode = 0;
    int32_t m_stateId = 0;
    int32_t m_oldStateId = 0;
    int32_t m_xOffset = 0;
    int32_t m_angleOffset = 0;
    int32_t m_depthBias = 0;
    uint32_t m_overrideColor = 0xFFFF0000u;
    uint32_t m_overrideColorTime = 0;
    uint32_t m_motionStartTime = 0;
    uint8_t m_savedArgb[4] = {};  ///< A, R, G, B
    uint8_t m_targetArgb[4] = {}; ///< A, R, G, B
    uint32_t m_argb = 0xFFFFFFFFu;
    uint8_t m_isLying = 0;
    uint8_t m_isMotionFinished = 0;
    uint8_t m_isMotionHeld = 0;
    uint8_t m_isOverrideColor = 0;
    uint8_t m_isVisible = 1;
    uint8_t m_isShown = 1;
    uint8_t m_isOnTop = 0;
    uint8_t m_isColorLocked = 0;
    uint8_t m_isShadowOn = 0;
    uint8_t m_isPickable = 0;
    int32_t m_isPc = 0;
    int32_t m_screenX = 0, m_screenY = 0;
    uint8_t m_seqAction = 0, m_seqMotion = 0;
    uint8_t m_seqActions[5] = {};
    uint8_t m_seqMotions[5] = {};
    uint8_t m_seqLast = 0;
    uint8_t m_seqFrameDiv = 10;
    uint8_t m_seqEndAction = 0, m_seqEndMotion = 0;
    uint8_t m_seqStep = 0;
    int32_t m_seqKindC = 0;
    int32_t m_seqLoop = 0;
    int32_t m_seqTimed = 0;
    int32_t m_seqDone = 0;
    int32_t m_seqKindA = 0;
    uint32_t m_seqFrame = 1;
    uint32_t m_seqEndTime = 0;
    uint32_t m_renderFlags = 0;
    uint8_t m_wasDrawn = 1;
    uint8_t m_flashToggle = 0;
    uint8_t m_haloCounter = 0;
    uint8_t m_ripplePhase = 0;
    uint8_t m_shrinkPhase = 0;
    uint8_t m_growPhase = 0;
    uint8_t m_haloAlpha = 0;
    int16_t m_effectPhase = 0;
    uint8_t m_tintPhase = 0;
    /// Raised by the effect that sets RF_FOOTPRINTS; the large footprints wait until it passes 7.
    uint8_t m_renderPulse = 0;
    int16_t m_hoverPhase = 0;
    uint8_t m_hoverHeight = 0;
    int16_t m_chatFont = 0;
    CSprRes* m_sprRes = nullptr;
    CActRes* m_actRes = nullptr;
    int32_t m_sprJob = 0;
    int32_t m_gid = 0;
    uint8_t m_isPoseHeld = 0;
    /// Made on first use (InstantVar()): most objects never ask, and an effect's launch makes tens
    /// of objects at once.
    std::unique_ptr<CInstantVar> m_instantVar;
    CInstantVar& InstantVar() {
        if (!m_instantVar)
            m_instantVar = std::make_unique<CInstantVar>();
        return *m_instantVar;
    }

  private:
    void FireActEvent(int action, int motion);
    /// The palette clips are drawn with: the named one while `m_usePalName`, else the sprite's.
    const uint32_t* BodyPalette(const CSprRes* spr) const;
};

/// The ground cursor: a looping marker on the clicked cell, red for an attack target.
class CMousePointer : public CRenderObject {
  public:
    CMousePointer();
    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    int32_t m_showFrames = 0;
};

/// The monster-swap event flag the map-server handlers set; drawn monsters then show one of three
/// sprites by the day of the month.
extern int g_monsterSwapEvent;
/// The sprite of the monster swap on a day of the month.
int MonsterSwapJob(int dayOfMonth);
/// The sprite a new render object shows until it is given another ("NPC\" + job 46's name).
std::string DefaultSpriteBase();
