#pragma once
/// One drawable part of a skill effect: a scene object of one of 172 numbered kinds that steps
/// itself once per logic tick and draws its kind's geometry into its own triangle records every
/// frame. Every kind shares this one class; the kind table (EffectPrimKinds.h) picks the step and
/// the drawing, and each family of kinds lives in a file of its own.
#include "3dlib/Matrix.h"
#include "3dlib/Renderer.h"
#include "actor/RenderObject.h"
#include "effect/PrimRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class CAbleToMakeEffect;
class CVelEffect;
class CTexture;

/// The four work slots of a primitive: ring walls keep a wall each here, other kinds their own
/// state under the same names.
struct RingSlot {
    uint8_t active = 0;
    int16_t alpha = 0;
    int16_t param = 0;
    int16_t arc = 0;
    float height = 0;
    int32_t tick = 0;
    int16_t startAngle = 0;
    float pointHeight[21] = {};
    uint8_t pointFlag[21] = {};
    int16_t tilt = 0;
    float radius = 0;
    float extra[12] = {};
};

/// A slot's alpha raised by a step, up to a limit.
inline void RaiseAlpha(RingSlot& slot, int by, int limit) {
    slot.alpha = static_cast<int16_t>(slot.alpha + by > limit ? limit : slot.alpha + by);
}
/// A slot's alpha lowered by a step, not below 0.
inline void LowerAlpha(RingSlot& slot, int by) {
    slot.alpha = static_cast<int16_t>(slot.alpha - by < 0 ? 0 : slot.alpha - by);
}

/// A primitive's textures: most kinds use one to a few, held in place; a longer list (a series
/// of animation frames) moves to the heap. The parts of a vector's interface the kinds use.
class PrimTextureList {
  public:
    static constexpr size_t kInPlace = 8;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    CTexture* const* begin() const { return Data(); }
    CTexture* const* end() const { return Data() + m_size; }
    CTexture*& operator[](size_t i) { return Data()[i]; }
    CTexture* operator[](size_t i) const { return Data()[i]; }
    void clear() {
        m_size = 0;
        m_onHeap = false;
        m_heap.clear();
    }
    /// Nothing to reserve in place; the heap grows as a vector does.
    void reserve(size_t) {}
    void resize(size_t n, CTexture* fill = nullptr) {
        if (!m_onHeap && n <= kInPlace) {
            for (size_t i = m_size; i < n; ++i)
                m_inPlace[i] = fill;
        } else {
            if (!m_onHeap)
                m_heap.assign(m_inPlace.begin(), m_inPlace.begin() + static_cast<std::ptrdiff_t>(m_size));
            m_onHeap = true;
            m_heap.resize(n, fill);
        }
        m_size = n;
    }
    void push_back(CTexture* t) { resize(m_size + 1, t); }
    void assign(size_t n, CTexture* t) {
        clear();
        resize(n, t);
    }
    PrimTextureList& operator=(std::initializer_list<CTexture*> list) {
        clear();
        for (CTexture* t : list)
            push_back(t);
        return *this;
    }

  private:
    CTexture* const* Data() const { return m_onHeap ? m_heap.data() : m_inPlace.data(); }
    CTexture** Data() { return m_onHeap ? m_heap.data() : m_inPlace.data(); }

    std::array<CTexture*, kInPlace> m_inPlace{};
    std::vector<CTexture*> m_heap;
    size_t m_size = 0;
    bool m_onHeap = false;
};

/// One sample of a primitive's trail.
struct TrailRecord {
    vector3d pos;
    vector3d corner[4];
    float radius = 0;
    float size = 0;
    float yaw = 0;
    CMatrix matrix;
    int red = 0, green = 0, blue = 0;
    float alpha = 0;
    uint32_t argb = 0;
};

/// How one sprite of an act-sprite primitive is drawn over the shared clip rectangle: the caller's
/// depth bias and slope, growth, screen offset, render flags and colour rule.
struct SpriteClipStyle {
    float depthBias = 0.0001f;
    /// Depth lean per screen pixel above the point (sprites lean back like an actor's).
    float slope = 0.16f;
    /// Pixels added on every side of the rectangle.
    float grow = 0;
    float offsetX = 0, offsetY = 0;
    uint32_t renderFlags = 1;
    /// The clip's own colour instead of the caller's.
    bool clipColour = false;
    /// With the clip's colour: its alpha times this, or `alpha` when that is not -1, and each of
    /// red, green, blue that is not -1 in place of the clip's.
    float alphaScale = 1.0f;
    int alpha = -1, red = -1, green = -1, blue = -1;
    /// With the clip's colour: the master's override components over the clip's.
    bool masterTint = false;
    /// The colour without the clip's.
    uint32_t colour = 0xFFFFFFFFu;
    /// A second sprite drawn after each clip's (a glow), with its own style.
    const SpriteClipStyle* then = nullptr;
};

/// The renderer's effect triangle under the name the primitives use.
using TriangleRecord = RPTriangle;

/// Float to int as the primitives truncate for tables, alphas and indices: toward zero, NaN 0,
/// out of range the nearest limit.
int PrimInt(float v);
/// A whole-degree angle brought into 0..359.
int WrapDegrees(int a);

/// An alpha as the camera-facing quads hand it on: held to 16 bits.
inline int16_t FacingAlpha(int alpha) {
    return static_cast<int16_t>(alpha < -32768 ? -32768 : alpha > 32767 ? 32767 : alpha);
}
/// A texture index as the camera-facing quads hand it on: the index rule of the texture list, a
/// byte beyond it draws the empty texture.
inline int8_t FacingTexture(int texture) {
    return static_cast<int8_t>(texture >= 0 && texture < 128 ? texture : -1);
}

/// Rotates four points by a pitch about x, then a yaw about y (whole degrees).
void RotatePoints4(vector3d p[4], int16_t yaw, int16_t pitch);
/// Whole-degree angle of a ground vector from the cosine table.
void VectorToAngle(float x, float z, int16_t* angle);

class CEffectPrim : public CRenderObject {
  public:
    static constexpr int kKindCount = 172;
    static constexpr int kTrailMax = 50;
    static constexpr int kTriangleMax = 512;

    CEffectPrim();
    ~CEffectPrim() override;
    /// Primitives come from a pool that a deleted one goes back to: a launch lays tens of them
    /// at once, and a heap allocation each was a large share of the launch.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;

    void Init(CVelEffect* master, int kind, float dx, float dy, float dz);
    bool OnProcess() override;
    void Render(const CMatrix& view) override;
    virtual void HandleMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3);

    // ---- shared helpers ----
    void InitParticles();
    void StepTrail();
    void StepAlpha();
    bool StepActFrame();
    /// The texture animation's frame advance; false when a non-looping list ran out.
    bool StepTextureFrame();
    void AddQuad(int* index, int16_t alpha, vector3d p0, vector3d p1, vector3d p2, vector3d p3,
                 const CMatrix& view, int16_t blendMode, int8_t textureIndex, uint8_t absolute, uint8_t red,
                 uint8_t green, uint8_t blue, float vBottom, float vTop, float uLeft, float uRight,
                 uint8_t depthMode);
    /// `AddQuad` of absolute corners that are projected already (a walk that shares corners
    /// between quads projects each once).
    void AddProjectedQuad(int* index, int16_t alpha, const TLVertex* const corner[4], const CMatrix& view,
                          int16_t blendMode, int8_t textureIndex, uint8_t red, uint8_t green, uint8_t blue,
                          float vBottom, float vTop, float uLeft, float uRight, uint8_t depthMode);
    void AddColoredQuad(int* index, int segment, int16_t alpha, int16_t ignored, const vector3d& p0,
                        const vector3d& p1, const vector3d& p2, const vector3d& p3, const CMatrix& view,
                        int8_t textureIndex);
    void GetOverrideColor(uint8_t* red, uint8_t* green, uint8_t* blue) const;
    /// Takes the master's position, as most kinds do first in their step.
    void FollowMaster();
    /// Slot 0's and slot 1's `param` take the camera's heading and pitch for camera-facing kinds.
    void StepCamera();
    /// The opening step of the kinds that animate slot 0 alone: the camera step, the master's
    /// position (unless `followMaster` is false) and slot 0's tick counted on; false when slot 0 is
    /// not active, and then its tick stays.
    bool StepSlotZero(bool followMaster = true);
    /// `m_trailCount` within 1..50.
    int TrailCount() const;
    /// Trail record `i` as the last step left it (a default record before any step wrote it).
    const TrailRecord& TrailAt(int i) const { return m_trail[static_cast<size_t>(i)]; }
    /// Texture entries, at least 1 (a modulo by it never divides by zero).
    int TextureCount() const;
    /// A tick as a texture index: its remainder by the texture count, never negative.
    int WrapTexture(int tick) const;
    /// The texture at an index; the empty texture outside the list.
    CTexture* TextureAt(int index) const;
    /// The one ring walk of the wall kinds: for each point of a slot's arc, `point(i, angle)` gives
    /// the foot and top; a segment joins each point to the one before. `divisions` points split the
    /// arc; a closed arc of 360 closes on its first point; the point index stops at `lastPoint`. A
    /// step of 0 (an arc below `divisions`) walks nothing. With `openEnd` the walk stops before
    /// the arc's end instead of on it.
    template <class Point, class Segment>
    static void WalkRing(const RingSlot& slot, int divisions, int lastPoint, Point point, Segment segment,
                         bool openEnd = false);
    /// The rising arch of the wall kinds: a slot's points rise over 90 ticks to H·sin(9i).
    static void RiseArch(RingSlot& slot, int c);
    /// The veil wave of the wall kinds: H + q·H·sin(9i)·sin(p), or an arch with `arch` set.
    static void Wave(RingSlot& slot, float q, int phase, bool arch);
    /// Runs `step(slot, k)` on each slot whose `active` is 1, slot `first` to slot 3 in order.
    template <class Step> void ForActiveSlots(Step step, int first = 0) {
        for (int k = first; k < 4; ++k)
            if (m_ring[k].active == 1)
                step(m_ring[k], k);
    }
    /// Turns slot `k` on from its first tick and gives it back for the rest of its set-up.
    RingSlot& StartSlot(int k = 0) {
        RingSlot& s = m_ring[k];
        s.active = 1;
        s.tick = 0;
        return s;
    }
    /// All four slots off.
    void AllSlotsOff() {
        for (RingSlot& s : m_ring)
            s.active = 0;
    }
    /// Counts on the tick of each slot whose `active` is 1 and runs `step(slot, tick)` on those whose
    /// tick is now above 0 (a launcher staggers slots by starting their ticks below 0).
    template <class Step> void StepStartedSlots(Step step) {
        for (RingSlot& s : m_ring)
            if (s.active == 1 && ++s.tick > 0)
                step(s, s.tick);
    }
    /// Turns a slot's start angle by n and takes 360 off once it reached 360.
    static void Turn(RingSlot& slot, int n);
    /// The hovering mote's step: its pulse goes on by 5 and its turn by 1 degree; it stands over
    /// the primitive 6 below it and bobs 3 up and down with the turn.
    void Hover(RingSlot& s);

    // ---- camera-facing squares, halos, orbs and motes ----
    /// Corners of a camera-facing square: at `angles` round the centre at distance `r` in the
    /// ground plane, moved by `shift`, then turned to the camera by slot 0's and slot 1's `param`.
    void FacingCorners(vector3d p[4], float r, const int angles[4], const vector3d& shift = {}) const;
    /// One facing quad to `AddQuad`: corners in order (0, 1, 2, 3) or, with `swapped`, (1, 0, 3, 2);
    /// the whole texture; blend 0 additive, 1 alpha, 10 opaque.
    void AddFacingQuad(int* index, int alpha, const vector3d p[4], bool swapped, const CMatrix& view,
                       int blend, int texture, bool absolute, uint8_t red, uint8_t green, uint8_t blue,
                       uint8_t depthMode = 0);
    /// Copies of one camera-facing square at `count` centres (world points), each drawn as
    /// `AddFacingQuad` draws it in order (0, 1, 2, 3) with absolute corners: the corners go
    /// through the view's turn once, and each copy through the view by its centre alone.
    void AddFacingCopies(int* index, const vector3d p[4], const vector3d* centres, int count, int alpha,
                         const CMatrix& view, int blend, int texture, uint8_t red, uint8_t green,
                         uint8_t blue);
    /// The wander of an angle toward its target: up by `up` (at most 359) while the target is above,
    /// else down by `down` (at least 0); passing the target draws a new one beyond it.
    static void Wander(float& current, float& target, float up, float down);
    /// Slots 1 to 3 take the state of the slot before, each only from slot 0's tick `minTick[k]` on,
    /// their alpha the source's less `d1` (slot 1) or `d2` (slots 2 and 3), not below 0.
    void EchoShift(int d1, int d2, bool onlyActiveTargets = false, float radiusGain = 0);

    bool StepOrb();
    void RenderOrb(const CMatrix& view);
    bool StepHalo();
    bool StepSoftHalo();
    bool StepGrowingHalo();
    void RenderLayeredHalo(const CMatrix& view);
    void RenderBlueHalo(const CMatrix& view);
    bool StepRisingSparkles();
    bool StepDriftingMotes();
    bool StepWanderingMotes();
    bool StepLoopingSparkles();
    bool StepSprays();
    bool StepSwellingLight();
    bool StepBobbingMote();
    bool StepShard();
    bool StepStraightFlyer();
    bool StepTurningFlyer();
    bool StepLobbed();
    void RenderSpriteQuads(const CMatrix& view);
    /// The billboard of the sparkle, orb and glow kinds at a point relative to the primitive: a
    /// 45-degree square of size `size`, additive unless said, texture 0; false (nothing sent) when
    /// `aboveOnly` and its corner height lies below the ground. `cornerHeight` receives that height. `blend`
    /// and `depthMode` as `AddFacingQuad` takes them.
    bool AddBillboard(int* index, const vector3d& at, float size, int alpha, const CMatrix& view, uint8_t red,
                      uint8_t green, uint8_t blue, bool aboveOnly, float* cornerHeight = nullptr,
                      int blend = 0, uint8_t depthMode = 0);
    bool StepCirclingWisps();
    bool StepRisingSparkle();
    bool StepSparkleTrio();
    bool StepSparkleBurst();
    bool StepTwinklingMotes();
    void RenderCirclingWisps(const CMatrix& view);
    void RenderRisingSparkle(const CMatrix& view);
    void RenderSparkleTrio(const CMatrix& view);
    void RenderTwinklingMotes(const CMatrix& view);
    bool StepHangingGlyph();
    bool StepFixedLight();
    bool StepFlipBook();
    bool StepOneShotFlipBooks();
    void RenderFacingTiles(const CMatrix& view);
    bool StepSparks();
    void RenderSparks(const CMatrix& view);
    void RenderLayeredSparks(const CMatrix& view);
    bool StepRisingMotes();
    bool StepSlowMotes();
    void RenderMotes(const CMatrix& view);
    bool StepWanderingOrb();
    bool StepBladedOrb();
    bool StepRisingMoteSlots();
    bool StepHomingStreaks();
    void RenderWanderingOrb(const CMatrix& view);
    void RenderBladedOrb(const CMatrix& view);
    void RenderRisingMotes(const CMatrix& view);
    void RenderHomingStreaks(const CMatrix& view);
    bool StepFlickerSpark();
    bool StepFallingSparkles();
    bool StepGrowingBar();
    bool StepDiamond();
    bool StepSpiralColumns();
    bool StepSeedingSpiral();
    void RenderFlickerSpark(const CMatrix& view);
    void RenderFallingSparkles(const CMatrix& view);
    void RenderGrowingBar(const CMatrix& view);
    void RenderDiamond(const CMatrix& view);
    void RenderSpiralColumns(const CMatrix& view);
    void RenderScaledSpiral(const CMatrix& view, int* index, float sizeFactor, const RingSlot& slot,
                            int blend, uint8_t red, uint8_t green, uint8_t blue);
    void RenderSeedingSpiral(const CMatrix& view);
    /// The primitive's frame count when a drawing last launched an effect: drawings that launch do
    /// so at most once per logic tick, whatever the frame rate.
    int32_t m_lastLaunchFrame = -1;
    /// True when no drawing launched an effect since the last logic tick.
    bool MayLaunchThisFrame() const { return m_lastLaunchFrame != m_frame; }
    /// Effect `id` launched on `on` (none: nothing) and handed `at`, and `second` when given, by
    /// message 14.
    static void LaunchAtPoint(CAbleToMakeEffect* on, int id, const vector3d& at,
                              const vector3d* second = nullptr);
    /// The corner angles of a camera-facing square whose first corner lies at `arc`: steps of 90
    /// (shape 0), 60, 120, 60 (shape 1) or 130, 50, 130 (shape 2) degrees back from it, each in
    /// 0..359; any other shape collapses all four corners onto the first.
    static void ShapeAngles(float shape, int arc, int angles[4]);

    // ---- lines of squares, glow orbs, hopping billboards and effect spawners ----
    bool StepVolley();
    bool StepGrowingRow();
    void RenderVolley(const CMatrix& view);
    void RenderGrowingRow(const CMatrix& view);
    bool StepGlowOrbs();
    void RenderGlowOrbs(const CMatrix& view);
    bool StepHoppingSquare();
    bool StepBurstSpark();
    bool StepCirclingHalo();
    bool StepTileSheet();
    void RenderHoppingSquare(const CMatrix& view);
    void RenderBurstSpark(const CMatrix& view);
    void RenderHalo(const CMatrix& view);
    void RenderTileSheet(const CMatrix& view);
    bool StepSpawnPath();
    bool StepFeedingGlow();
    void SpawnAlongPath(const CMatrix& view);
    void RenderFeedingGlow(const CMatrix& view);

    // ---- screen-space kinds ----
    bool StepScreenSprite();
    bool StepScreenOrbit();
    bool StepScreenWedge();
    bool StepScreenRing();
    void RenderScreenQuad(const CMatrix& view);
    void RenderScreenKite(const CMatrix& view);
    void RenderScreenWedge(const CMatrix& view);
    void RenderScreenRing(const CMatrix& view);

    // ---- minor kinds ----
    bool StepInvisibleMover();
    bool StepRainStreak();
    void RenderRainStreak(const CMatrix& view);

    // ---- act-sprite trails ----
    bool StepMovingSprite();
    bool StepFixedSprite();
    bool StepBouncingSprite();
    bool StepOrbitSprite();
    bool StepSpiralSprite();
    bool StepAttachedSprite();
    bool StepPlacedSprite();
    bool StepCirclingSprite();
    bool StepRisingSprite();
    bool StepFallingSprite();
    bool StepDriftingSprite();
    void RenderTrailSprites(const CMatrix& view);
    /// Every clip of the current motion at a point: the one sprite drawing of the act kinds.
    void DrawSpriteClips(const CMatrix& view, const vector3d& at, float size, const SpriteClipStyle& style);
    /// The velocity of the moving kinds: the local (0, 0, speed) through `m_dirMatrix`.
    vector3d DirectionVelocity(float speed) const;
    /// The key tables' entry of this tick: true (and the key's two values) when the current key
    /// falls on `m_frame`; the index starts over when it left the table.
    bool TakeKey(float* first, float* second);

    // ---- sprite copies, afterimages and ghosts ----
    bool StepSpriteCopies();
    void RenderSpriteTrailCopies(const CMatrix& view);
    bool StepAfterimages();
    bool StepGhosts();
    bool StepTintedTrail();
    void RenderAfterimages(const CMatrix& view);
    void RenderGhostCopies(const CMatrix& view);
    void RenderTintedTrail(const CMatrix& view);

    // ---- tile shield, needle, rays and dark frame ----
    bool StepTileShield();
    void RenderTileShield(const CMatrix& view);
    bool StepNeedle();
    bool StepRays();
    bool StepDarkFrame();
    void RenderNeedle(const CMatrix& view);
    void RenderRays(const CMatrix& view);
    void RenderDarkFrame(const CMatrix& view);

    // ---- flying squares with echoes ----
    bool StepStraightSquare();
    bool StepHomingSquare();
    bool StepAnimatedSquares();
    void RenderFlyingSquares(const CMatrix& view);
    void RenderRollingSquare(const CMatrix& view);
    void RenderAnimatedSquares(const CMatrix& view);
    /// Every third tick of slot 0 the echoes take the slot before's place, spin and 0.8 of its alpha.
    void ShiftSquareEchoes();
    /// All four slots fade by 5, each ending at 0, while slot 0 turns a degree to its side.
    void FadeAllSquares(bool positive);

    // ---- sphere shell and turning box ----
    bool StepSphereShell();
    bool StepTurningBox();
    void RenderSphereShell(const CMatrix& view);
    void RenderTurningBox(const CMatrix& view);

    // ---- plates, wedges, needles, kites and flowing streams ----
    bool StepTurningPlate();
    bool StepFadingPlate();
    bool StepWedgePairs();
    bool StepCentreShape();
    bool StepChevronStream();
    void RenderTurningPlate(const CMatrix& view);
    void RenderFadingPlate(const CMatrix& view);
    void RenderWedgePairs(const CMatrix& view);
    void RenderCentreNeedle(const CMatrix& view);
    void RenderKite(const CMatrix& view);
    void RenderChevronStream(const CMatrix& view);
    void RenderDashStreams(const CMatrix& view);

    // ---- rings, tubes and spheres ----
    bool StepRing3d();
    bool StepTube();
    bool StepSphere();
    void RenderRing3d(const CMatrix& view);
    void RenderTube(const CMatrix& view);
    void RenderSphere(const CMatrix& view);
    /// One textured triangle into the next record with render flags; false when the records ran out.
    /// The blend is source alpha over the given destination (inverse source alpha unless said).
    bool SubmitTriangle(int* index, const vector3d p[3], const float uv[3][2], const CMatrix& view,
                        uint32_t colour, CTexture* texture, uint32_t flags, uint32_t destBlend = 6);
    /// The same with corners projected already.
    bool SubmitProjected(int* index, const TLVertex* const corner[3], const float uv[3][2], uint32_t colour,
                         CTexture* texture, uint32_t flags, uint32_t destBlend = 6);

    // ---- pyramids and spiral ribbons ----
    bool StepPyramid();
    bool StepPulsedPyramid();
    void RenderPyramid(const CMatrix& view);
    bool StepRibbon();
    void RenderRibbon(const CMatrix& view);

    // ---- flying billboards ----
    /// The one flight step of kinds 15, 16 and 22; `launchAnchor` keeps the anchor of the launch
    /// (kind 22) and with it the change rule that also takes the acceleration.
    bool StepFlight(bool launchAnchor);
    bool StepBillboard();
    bool StepScreenRectMover();
    void RenderBillboard(const CMatrix& view);
    void RenderCrossQuads(const CMatrix& view);
    void RenderScreenRect(const CMatrix& view);

    // ---- ground decal ----
    bool StepGroundDecal();
    void RenderGroundDecal(const CMatrix& view);

    // ---- ring walls and rising rings ----
    bool StepCastCircle();
    bool StepCastCirclePulse();
    bool StepBreathingArch();
    bool StepShrinkingArch();
    bool StepGrowingArch();
    bool StepLateWall();
    bool StepRingModes();
    void RenderRingWall(const CMatrix& view);
    /// The ring wall of every active slot, its texture the first or, with `textureByTick`, the
    /// slot's tick modulo the texture count.
    void RenderWallSlots(const CMatrix& view, bool textureByTick);

    // ---- pulsing and rippling walls ----
    bool StepPulsingArch();
    bool StepBreathingRadius();
    bool StepSpreadingFunnel();
    bool StepRisingVeil();
    bool StepColourVeil();
    bool StepRisingBand();
    bool StepRipples();
    bool StepVortex();
    bool StepShockRing();

    // ---- coarse ring bands ----
    bool StepFastVeil();
    bool StepRestartVeil();
    bool StepLeaningBand();
    void RenderRingBand(const CMatrix& view);
    void RenderLeaningBand(const CMatrix& view);

    // ---- repeated ring wall and owner-side arcs ----
    bool StepRepeatedRing();
    bool StepOwnerFunnel();
    bool StepOwnerDome();
    void RenderRepeatedRing(const CMatrix& view);
    void RenderOwnerFunnel(const CMatrix& view);
    void RenderOwnerDome(const CMatrix& view);

    // ---- rainbow ----
    bool StepRainbow();
    void RenderRainbow(const CMatrix& view);
    void AddSegmentQuad(int* index, int segment, int16_t alpha, int16_t ignored, const vector3d& p0,
                        const vector3d& p1, const vector3d& p2, const vector3d& p3, const CMatrix& view,
                        uint8_t blend, uint8_t red, uint8_t green, uint8_t blue);

    // ---- breathing, veiled, drifting and spotted walls ----
    bool StepBreathingRing();
    bool StepHangingVeil();
    bool StepGroundVeil();
    bool StepDriftingRing();
    bool StepSpots();
    void RenderBreathingRing(const CMatrix& view);
    void RenderHangingVeil(const CMatrix& view);
    void RenderGroundVeil(const CMatrix& view);
    void RenderDriftingRing(const CMatrix& view);
    void RenderSpots(const CMatrix& view);

    // ---- tube trails and beams ----
    bool StepArcTrail();
    bool StepBounceTrail();
    bool StepActorBeam();
    bool StepDirectedBeam();
    void RenderArcTrail(const CMatrix& view);
    void RenderBounceTrail(const CMatrix& view);
    void RenderActorBeam(const CMatrix& view);
    void RenderDirectedBeam(const CMatrix& view);

    // ---- electric bolts and the webbed bolt ----
    bool StepArcBolt();
    bool StepWaveBolt();
    void RenderArcBolt(const CMatrix& view);
    void RenderWaveBolt(const CMatrix& view);
    /// Both bolts: the wave bolt (102) with `wave` set, the arch (101) without.
    void RenderBolts(const CMatrix& view, bool wave);
    bool StepWebbedBolt();
    void RenderWebbedBolt(const CMatrix& view);

    // ---- light walls, feather fans, road and sign ----
    bool StepFenceWalls();
    bool StepTurnedWalls();
    void RenderFenceWalls(const CMatrix& view);
    void RenderTurnedWalls(const CMatrix& view);
    bool StepFeatherFans();
    void RenderFeatherFans(const CMatrix& view);
    bool StepScrollingRoad();
    bool StepSignBox();
    void RenderScrollingRoad(const CMatrix& view);
    void RenderSignBox(const CMatrix& view);

    // ---- ring bands and spike rings ----
    bool StepSlantedCollar();
    bool StepGrowingArc();
    bool StepSpinningBand();
    bool StepWobblingBand();
    bool StepSpikeRing();
    void RenderSlantedCollar(const CMatrix& view);
    void RenderGrowingArc(const CMatrix& view);
    void RenderTiltedBand(const CMatrix& view);
    void RenderSpikeRing(const CMatrix& view);

    // ---- square columns and flowing pillars ----
    bool StepSquareColumn();
    bool StepFlowingPillar();
    void RenderSquareColumn(const CMatrix& view);
    void RenderFlowingPillar(const CMatrix& view);

    // ---- upright squares, walls and boxes ----
    bool StepStandingSquares();
    bool StepBlueDiamond();
    bool StepWaveWall();
    bool StepOpenBox();
    bool StepTumblingSquares();
    void RenderStandingSquares(const CMatrix& view);
    void RenderBlueDiamond(const CMatrix& view);
    void RenderWaveWall(const CMatrix& view);
    void RenderOpenBox(const CMatrix& view);
    void RenderTumblingSquares(const CMatrix& view);

    // ---- ground squares ----
    bool StepGlyphSquare();
    bool StepBreathingSquares();
    bool StepTurningSquares();
    bool StepFadingSquare();
    bool StepGrowingSquares();
    bool StepEndingSquares();
    void RenderGroundSquares(const CMatrix& view);

    // ---- ground bands ----
    bool StepGroundBand();
    bool StepSlidingBand();
    void RenderGroundBand(const CMatrix& view);
    void RenderSlidingBand(const CMatrix& view);

    // ---- prisms and funnels ----
    bool StepPrism();
    bool StepFunnel();
    void RenderPrism(const CMatrix& view);
    void RenderFunnel(const CMatrix& view);
    /// The prism (66) or, with `funnel`, the funnel (129).
    void RenderPrismBand(const CMatrix& view, bool funnel);

    // ---- radial bursts ----
    bool StepRadialBlades();
    bool StepFlungSquares();
    bool StepOutwardPlates();
    bool StepPulsingRays();
    void RenderRadialBlades(const CMatrix& view);
    void RenderFlungSquares(const CMatrix& view);
    void RenderOutwardPlates(const CMatrix& view);
    void RenderPulsingRays(const CMatrix& view);

    // ---- fields (m_argb and m_renderFlags are the render object's) ----
    int32_t m_changeApplied = 0;
    int32_t m_variant = 0;
    CVelEffect* m_master = nullptr;
    /// The primitive's textures (owned by the texture cache); their count is the list's size.
    PrimTextureList m_textures;
    int32_t m_reachedTarget = 0;
    int32_t m_hasSpeedKeys = 0;
    int32_t m_hasAlphaKeys = 0;
    int32_t m_hasRadiusKeys = 0;
    int32_t m_fadeOutStarted = 0;
    CMatrix m_dirMatrix;
    CMatrix m_matrix2;
    int32_t m_heightFlipPeriod = 0;
    int32_t m_kind = 0;
    int32_t m_period = 0;
    int32_t m_keyIndex = 0;
    uint32_t m_flags = 0;
    int32_t m_frame = 0;
    int32_t m_duration = 100;
    int32_t m_frameDelay = 4;
    int32_t m_moveStartFrame = -1;
    int32_t m_fadeOutFrame = -1;
    int32_t m_trailCount = 1;
    int32_t m_colorStepCounter = 0;
    int32_t m_changeFrame = -1;
    int32_t m_playBounceSound = 0;
    int32_t m_colorStepPeriod = 0;
    int32_t m_red = 255, m_green = 255, m_blue = 255;
    int32_t m_redSpeed = 0, m_greenSpeed = 0, m_blueSpeed = 0;
    uint8_t m_loop = 1;
    std::vector<float> m_keyFrames, m_keyValues, m_keyValues2;
    float m_arcAngle = 36.0f;
    vector3d m_spinAxis;
    float m_changeSpeed = 0.0001f, m_changeSpeedAccel = 0.0001f;
    vector3d m_changeVelocity, m_changeAccel;
    float m_speed = 0, m_speedAccel = 0;
    float m_changeWidthAccel = 0.0001f, m_changeWidthSpeed = 0.0001f;
    float m_changeHeightSpeed = 0.0001f, m_changeHeightAccel = 0.0001f;
    float m_maxAlpha = 255.0f, m_minAlpha = 0;
    float m_texV0 = 0, m_texV1 = 1.0f;
    float m_speed2 = 0, m_speed2Accel = 0;
    float m_maxSize = 0, m_topRadius = 0, m_maxSizeSpeed = 0, m_topRadiusSpeed = 0, m_maxSizeAccel = 0,
          m_topRadiusAccel = 0;
    float m_angleYaw = 0, m_anglePitch = 0, m_angleRoll = 0;
    float m_size = 1.0f, m_sizeSpeed = 0, m_sizeAccel = 0;
    float m_alpha = 255.0f, m_alphaSpeed = 0, m_fadeOutFactor = 1.0f;
    float m_spinSpeed = 0, m_pitchSpeed = 0, m_rollSpeed = 0, m_spinAccel = 0, m_pitchAccel = 0,
          m_rollAccel = 0;
    float m_radius = 0, m_radiusSpeed = 0, m_radiusAccel = 0;
    float m_width = 0, m_widthSpeed = 0, m_widthAccel = 0, m_height = 0, m_heightSpeed = 0, m_heightAccel = 0;
    float m_maxHeight = 100.0f;
    vector3d m_velocity, m_anchor, m_offset, m_anchorOffset, m_wander, m_accel;
    vector3d m_corner[4];
    RingSlot m_ring[4];
    /// The exact game id of the object a link joins, beside the rough float id of its slot 0; 0
    /// when only the float came.
    uint32_t m_linkId = 0;
    /// The trail (`TrailCount()` records used) and the triangles a drawing fills: storage for
    /// what the kind writes, made as it first writes it.
    PrimRecords<TrailRecord, kTrailMax> m_trail;
    PrimRecords<TriangleRecord, kTriangleMax> m_tris;

  private:
    /// Screen-space triangles: z and rhw of the plane in front of the scene, render flags 1.
    void SubmitScreenTriangle(int index, CTexture* texture);
    /// The master's screen point (its `m_strPos`), the origin without one.
    vector3d ScreenOrigin() const;
    /// The owner's rotation + 180 in whole degrees below 360; false when the master has no owner.
    bool OwnerBackAngle(int* angle) const;
    /// The cast circle (kind 23) or, with `pulse`, its variant whose slot 3 pulses once risen (25).
    void StepCastRing(bool pulse);
    /// What `AddQuad` makes of its colour, blend and texture arguments.
    struct QuadLook {
        uint32_t colour;
        uint32_t srcBlend, destBlend;
        CTexture* texture;
    };
    QuadLook QuadLookOf(int16_t alpha, int16_t blendMode, int8_t textureIndex, uint8_t red, uint8_t green,
                        uint8_t blue) const;
    /// The two records (0, 1, 2) and (3, 2, 0) of a quad whose corners are projected and coloured,
    /// each set by `adjust(record, its three corner numbers)` before it goes to the renderer.
    template <class Adjust>
    void SubmitQuadRecords(int* index, const TLVertex corner[4], const QuadLook& look, Adjust adjust);
    /// Two records of a quad: (p0, p1, p2) and (p3, p2, p0), each corner with its own u and v.
    void FillQuadRecords(int* index, const vector3d p[4], const CMatrix& view, uint32_t colour,
                         uint32_t srcBlend, uint32_t destBlend, CTexture* texture, const float uv[4][2],
                         uint8_t depthMode);
    /// The same with the corners projected already: colour and u, v go onto copies of them.
    void FillProjectedRecords(int* index, const TLVertex* const corner[4], const CMatrix& view,
                              const QuadLook& look, const float uv[4][2], uint8_t depthMode);
};

template <class Point, class Segment>
void CEffectPrim::WalkRing(const RingSlot& slot, int divisions, int lastPoint, Point point, Segment segment,
                           bool openEnd) {
    if (slot.arc < 0)
        return;
    const int step = slot.arc / divisions;
    if (step <= 0)
        return;
    vector3d prevFoot, prevTop;
    int i = 0;
    for (int acc = 0; openEnd ? acc < slot.arc : acc <= slot.arc; acc += step) {
        int a = (slot.startAngle + acc) % 360;
        if (slot.arc == 360 && i == lastPoint)
            a = slot.startAngle;
        vector3d foot, top;
        point(i, WrapDegrees(a), &foot, &top);
        if (i > 0)
            segment(i - 1, prevFoot, foot, top, prevTop);
        prevFoot = foot;
        prevTop = top;
        if (i < lastPoint)
            ++i;
    }
}
