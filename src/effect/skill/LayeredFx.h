#pragma once
/// The per-effect handlers of the newer effects that show one sprite animation, a floating
/// marker, sky sheets, band walls, glass walls, status symbols, arcs and orbiting spheres,
/// directed sprites and spirits, clouds and small lights. Each family lives in a file of its own;
/// the rows reach them through `SkillFxHandlers` under the names the rows call.
#include "effect/EffectDispatch.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class CEffectPrim;
class CVelEffect;
struct RingSlot;

namespace skill_fx {

// ---- what these families share (LayeredFxCommon.cpp) ----

/// Effects that live for ever count to just below their end and start over from frame 0.
constexpr int kEndless = 99999999;
/// A primitive of the kind at the effect with render flags 5, the effect's duration and the
/// textures (UTF-8 names), made the effect's current one; none without a scene.
CEffectPrim* LaunchLayered(CVelEffect& e, int kind, std::initializer_list<const char*> textures);
/// The same with one texture whose name is in the client's code page already.
CEffectPrim* LaunchLayeredCp(CVelEffect& e, int kind, const std::string& texture);
/// The textures "<stem>NN<ext>" (UTF-8 stem, NN two digits at least) for `count` numbers from
/// `first` on, `step` apart, in order, after those the primitive has already.
void AddTextureSeries(CEffectPrim& p, const char* stem, int count, const char* ext, int first = 1,
                      int step = 1);
/// The same series in place of the primitive's textures ("<stem>01<ext>" to "<stem>NN<ext>" by
/// default).
void TextureSeries(CEffectPrim& p, const char* stem, int count, const char* ext, int first = 1, int step = 1);
/// The owner's position into the effect's, then on frame 0 only the primitive as
/// `LaunchLayeredCp` makes it with the call's texture; none on other frames.
CEffectPrim* LaunchOnFrameZero(CVelEffect& e, int kind, const EffectCall& call);
/// A mark floating over the effect's place (the sprite point 6 units up), switched on at tick 0
/// in a random turn with a 45-degree opening; the kind's first flag 0.
void FloatingMark(const CVelEffect& e, RingSlot& s, float size, int16_t alpha);
/// A number from a launch value or message as a count, a byte or whole degrees: truncated, NaN 0,
/// held within `lo`..`hi`.
int Clamped(float v, int lo, int hi);
/// The exact id the launcher aimed the effect at, when it is the one `m_param` y holds roughly;
/// 0 when the effect only has the float (or a later point replaced it).
uint32_t ExactLinkId(const CVelEffect& e);

// ---- one sprite animation per effect (SpriteAnimations.cpp) ----
bool ProcessSpriteEffect(CVelEffect& e, const EffectCall& call);

// ---- floating markers (FloatingMarkers.cpp) ----
bool ProcessFloatingMarker(CVelEffect& e, const EffectCall& call);
bool ProcessAnimatedMarker(CVelEffect& e, const EffectCall& call);

// ---- fog, clouds, stars, snow and spark rings (SkyLayers.cpp) ----
bool ProcessSkyLayer(CVelEffect& e, const EffectCall& call);
bool ProcessSnowfall(CVelEffect& e, const EffectCall& call);
bool ProcessSparkRings(CVelEffect& e, const EffectCall& call);

// ---- band walls, ripples and portal rings (BandWalls.cpp) ----
bool ProcessRippleRings(CVelEffect& e, const EffectCall& call);
bool ProcessFireWallRing(CVelEffect& e, const EffectCall& call);
bool ProcessSpinningCrown(CVelEffect& e, const EffectCall& call);
bool ProcessWideningRings(CVelEffect& e, const EffectCall& call);
bool ProcessGroundAura(CVelEffect& e, const EffectCall& call);
bool ProcessClosedWall(CVelEffect& e, const EffectCall& call);
bool ProcessPortalRing(CVelEffect& e, const EffectCall& call);
bool ProcessTeleportColumn(CVelEffect& e, const EffectCall& call);
bool ProcessTiltedCrown(CVelEffect& e, const EffectCall& call);
bool ProcessShrinkingCrown(CVelEffect& e, const EffectCall& call);

// ---- glass walls and ice shards (GlassWalls.cpp); the older two-panel glass wall of SkillFx.h
// has the same name, so these live apart ----
namespace glass {
bool ProcessGlassWall(CVelEffect& e, const EffectCall& call);
bool ProcessRisingGlassWall(CVelEffect& e, const EffectCall& call);
bool ProcessStoneIceShards(CVelEffect& e, const EffectCall& call);
} // namespace glass

// ---- status symbols and lasting marks (StatusSymbols.cpp) ----
bool ProcessStatusSymbol(CVelEffect& e, const EffectCall& call);
bool ProcessSafetyMark(CVelEffect& e, const EffectCall& call);
bool ProcessGroundLines(CVelEffect& e, const EffectCall& call);
bool ProcessTurningMark(CVelEffect& e, const EffectCall& call);
bool ProcessPulseMark(CVelEffect& e, const EffectCall& call);
bool ProcessStormParticles(CVelEffect& e, const EffectCall& call);

// ---- lightning arcs, orbiting spheres and rising glows (ArcsAndSpheres.cpp) ----
bool ProcessElectricBolt(CVelEffect& e, const EffectCall& call);
bool ProcessElectricArcA(CVelEffect& e, const EffectCall& call);
bool ProcessElectricArcB(CVelEffect& e, const EffectCall& call);
bool ProcessElectricArcC(CVelEffect& e, const EffectCall& call);
bool ProcessOrbitSpheres(CVelEffect& e, const EffectCall& call);
bool ProcessRisingGlow(CVelEffect& e, const EffectCall& call);

// ---- directed sprites, spirits and sprite sparks (DirectedSprites.cpp) ----
bool ProcessDirectedSprite(CVelEffect& e, const EffectCall& call);
bool ProcessDemonstrationSprite(CVelEffect& e, const EffectCall& call);
bool ProcessSpiritFlight(CVelEffect& e, const EffectCall& call);
bool ProcessSparkArcs(CVelEffect& e, const EffectCall& call);
bool ProcessSparkBurst(CVelEffect& e, const EffectCall& call);

// ---- clouds, water curtains and small lights (CloudLayers.cpp) ----
bool ProcessCloudRing(CVelEffect& e, const EffectCall& call);
bool ProcessCloudPuffs(CVelEffect& e, const EffectCall& call);
bool ProcessWaterCurtain(CVelEffect& e, const EffectCall& call);
bool ProcessWhiteSwirl(CVelEffect& e, const EffectCall& call);
bool ProcessFreezePatch(CVelEffect& e, const EffectCall& call);
bool ProcessRisingLight(CVelEffect& e, const EffectCall& call);
bool ProcessWeddingSparkles(CVelEffect& e, const EffectCall& call);
bool ProcessHealTwinkle(CVelEffect& e, const EffectCall& call);
bool ProcessTorchFlame(CVelEffect& e, const EffectCall& call);

} // namespace skill_fx
