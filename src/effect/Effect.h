#pragma once
/// The base of the newer engine's effect classes: id, owner, target, position, tick counter, the
/// effect-tool parameters, frame-timed sound cues, and the manager's per-tick and per-frame step
/// for one effect (follow the owner, cull by distance from the player, play due cues, draw).
#include "3dlib/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "world/World.h"

#include <type_traits>
#include <utility>

struct RPVertices;
class CMatrix;
class CView;
class CGameMode;
class C3dGround;
class CVelEffect;

/// The actor class as the world hands it out (effects only read actors, by id, at each use).
using EffectActor = std::remove_pointer_t<decltype(std::declval<const CWorld&>().FindActor(0))>;

/// Where a render primitive goes: the renderer's lists by default, or a collector.
using RenderCallback = std::function<void(RPVertices* rp, unsigned flags)>;

/// One frame-timed cue: kind 0 plays the wave, kind 1 shakes the camera, others do nothing.
struct EffectSoundCue {
    int32_t kind = 0;
    int32_t frame = 0;
    float height = 0;
    std::string wave;
};

class CEffect {
  public:
    explicit CEffect(int32_t effectId);
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    // ---- the fourteen slots, in order ----
    virtual void SetRenderCallback(RenderCallback callback);
    virtual void Init() {}
    virtual bool UpdateCulling();
    virtual void Process() {}
    virtual void Render() {}
    virtual void ReleaseParts() {}
    virtual bool IsAlive() { return IsOwnerPresent(); }
    virtual void ApplyEmitterParams() {}
    virtual void SetColor(int32_t /*red*/, int32_t /*green*/, int32_t /*blue*/) {}
    virtual void OnParam(int32_t) {}
    virtual void SetEmitterValue(int32_t) {}
    virtual void SetTexture(std::string /*name*/) {}
    virtual void PlaySound() {}
    virtual ~CEffect();

    void SetOwner(int32_t ownerId) { m_ownerId = ownerId; }
    void SetTarget(int32_t targetId);
    bool IsOwnerPresent() const;
    bool IsTimeUp() const { return m_frame >= m_duration; }
    bool IsNearPlayer() const;
    void AddSoundCue(int32_t kind, const char* wave, int32_t frame, float height);
    void PlayDueSoundCues();
    void Tick(int32_t ownerId);
    void RenderIfShown();
    /// The manager's form: queued but left in its owner's list, which the manager's walk erases.
    bool QueueDeleteIfEnded();

    int32_t GetEffectId() const { return m_effectId; }
    void SetEffectId(int32_t id) { m_effectId = id; }
    int32_t GetOwnerId() const { return m_ownerId; }
    int32_t GetTargetId() const { return m_targetId; }
    const vector3d& GetTargetPos() const { return m_targetPos; }
    bool IsCulled() const { return m_bCulled; }
    void SetCulled(bool culled) { m_bCulled = culled; }
    void SetLevel(int32_t level) { m_level = level; }
    bool IsLoop() const { return m_bLoop; }
    bool IsForceRender() const { return m_bForceRender; }
    void SetForceRender(bool on) { m_bForceRender = on; }

    int32_t m_effectId;
    vector3d m_pos;
    vector3d m_targetPos;
    int32_t m_ownerId = 0;
    int32_t m_targetId = 0;
    int32_t m_frame = 0;
    int32_t m_duration = 60;
    int32_t m_param = 1;
    bool m_bCulled = false;
    float m_toolFloat16 = 0;
    float m_toolFloat42 = 0;
    int32_t m_toolInt17 = 0;
    float m_toolFloat18 = 0;
    int32_t m_toolInt19 = 0;
    int32_t m_toolInt20 = 0;
    float m_toolValues[21] = {};
    int32_t m_level = -1;
    std::vector<EffectSoundCue> m_soundCues;
    bool m_bLoop = false;
    bool m_bOutOfRange = false;
    bool m_bForceRender = false;
    /// In the manager's delete queue: no longer ticked or drawn, and never queued twice.
    bool m_queued = false;
    /// The manager's handle for a launched effect (0 before launch). A keeper that does not own
    /// the effect holds this and looks it up at each use: the manager frees effects on its own.
    uint32_t m_handle = 0;
};

/// The scene object of a game id: the world's player for the player's own account id, else the
/// world's actor of that id, else its ground skill object; none outside the game mode.
EffectActor* FindEffectActor(int32_t gameId);
/// The world's player position, or the origin without one.
vector3d GetPlayerPosition();

/// The running game mode and its parts, each none when absent.
CGameMode* EffectGameMode();
CWorld* EffectWorld();
CView* EffectView();
/// The camera's view matrix (identity without a camera) and its two angles in degrees.
const CMatrix& EffectViewMatrix();
float EffectCameraLatitude();
float EffectCameraRotation();

/// The ground height (y down) at a world point; 0 outside the map or without one.
float EffectGroundHeight(float x, float z);
/// The world's ground, none without one.
C3dGround* EffectGround();
/// The current map's file name, empty outside the game mode.
std::string EffectMapName();
/// The attribute cell of a world point; false outside the game mode.
bool EffectWorldToCell(float x, float z, int* cellX, int* cellY);
/// The world's player, none without one.
EffectActor* EffectPlayer();
/// Mode message 122: a camera shake (0 650 ms, 1 200 ms, 650 or more that many ms).
void EffectCameraShake(int a1);
/// A short hard shake: 200 ms with its own strength factors.
void EffectShortShake();
/// The actor a kind aims at by a float id: the player when the id equals the account id as a
/// float, else the world's actor of that id; none when missing.
EffectActor* FindEffectActorByFloatId(float id);
/// The same by an exact 32-bit id, for kinds that keep it beside the float (a float holds ids
/// above 2^24 only roughly, so the float form may find another actor or none).
EffectActor* FindEffectActorByExactId(uint32_t id);

/// What effects read of an actor; the actor classes are still partly stand-ins, so the reads
/// live here in one place.
bool IsEffectActorHidden(const EffectActor* actor);
bool IsEffectActorPc(const EffectActor* actor);
int EffectActorDisplayJob(const EffectActor* actor);
int32_t EffectActorBodyState(const EffectActor* actor);
int EffectActorMountHeightBonus(const EffectActor* actor);
