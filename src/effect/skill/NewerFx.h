#pragma once
/// The per-effect handlers of the newer skill effects that lay flat pictures, walls of light and
/// sprites round a character: glyphs and skill icons, shock waves and slashes, magic circles,
/// spokes and footprints, heal columns, sparkles, light arcs, ring walls, ripples and cloud
/// wreaths, petals and angels. One file per family; `AddNewerFxHandlers` lists them by the names
/// the rows call.
#include "effect/EffectDispatch.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class CEffectPrim;
class CVelEffect;
struct RingSlot;

/// Appends these families' handlers, by the names the rows call, to a handler list.
void AddNewerFxHandlers(std::vector<EffectHandlerEntry>& handlers);

namespace newer_fx {

// ---- what the families share (NewerFxCommon.cpp) ----

/// A primitive of the kind at the effect with the render flags and the effect's duration; none
/// where there is no scene to put it in.
CEffectPrim* LaunchOwned(CVelEffect& e, int kind, uint32_t renderFlags);
/// A whole number as a 16-bit layer word: truncated, NaN 0, held within the word's range.
int16_t Short(float v);
/// Effects that live for ever count to just below their end and start over, doing their frame-0
/// work again.
void StartOverNearTheEnd(CVelEffect& e);
/// The layer's position (x, y, z).
void PutLayerPos(RingSlot& s, float x, float y, float z);

/// The sparkle quads (kind 59) launched as one burst at the effect: render flags 5, the effect's
/// duration, the textures, size 0, and in each of the four layers the words every burst shares
/// (on, no spin, turn or alpha, pulse and twinkle state 0); `layer(slot)` then fills what differs,
/// layer by layer, drawing its random numbers in its own order.
CEffectPrim* SparkleBurst(CVelEffect& e, std::initializer_list<const char*> textures,
                          const std::function<void(RingSlot&)>& layer);

// ---- glyphs, letters and skill icons (Glyphs.cpp) ----
/// The texture of a skill's icon: "item\<identifier>.bmp" under the interface folder; none (the
/// empty texture) for a skill without a usable identifier.
std::string SkillIconName(int skillId);
bool ProcessGlyph(CVelEffect& e, const EffectCall& call);
bool ProcessSoulLetters(CVelEffect& e, const EffectCall& call);
bool ProcessAsuraSigils(CVelEffect& e, const EffectCall& call);

// ---- shock waves, slashes and blasts (ShockWaves.cpp) ----
bool ProcessEmpShock(CVelEffect& e, const EffectCall& call);
bool ProcessEmpPulse(CVelEffect& e, const EffectCall& call);
bool ProcessSlashFan(CVelEffect& e, const EffectCall& call);
bool ProcessStreaks(CVelEffect& e, const EffectCall& call);
bool ProcessShockwave(CVelEffect& e, const EffectCall& call);
bool ProcessLateFlash(CVelEffect& e, const EffectCall& call);
bool ProcessBlastPicture(CVelEffect& e, const EffectCall& call);
bool ProcessSwordGlow(CVelEffect& e, const EffectCall& call);
bool ProcessTargetMark(CVelEffect& e, const EffectCall& call);

// ---- magic circles, light spokes and footprints (CirclesFootprints.cpp) ----
bool ProcessLevelCircle(CVelEffect& e, const EffectCall& call);
bool ProcessLightSpokes(CVelEffect& e, const EffectCall& call);
bool ProcessColumnRings(CVelEffect& e, const EffectCall& call);
bool ProcessCrossWalls(CVelEffect& e, const EffectCall& call);
bool ProcessTwinColumns(CVelEffect& e, const EffectCall& call);
bool ProcessTiltedRings(CVelEffect& e, const EffectCall& call);
bool ProcessFootprint(CVelEffect& e, const EffectCall& call);

// ---- heal columns (HealColumns.cpp) ----
bool ProcessHeal(CVelEffect& e, const EffectCall& call);
bool ProcessHealLite(CVelEffect& e, const EffectCall& call);

// ---- sparkle bursts (SparkleBursts.cpp) ----
bool ProcessThunderSparks(CVelEffect& e, const EffectCall& call);
bool ProcessTargetSparkles(CVelEffect& e, const EffectCall& call);
bool ProcessRisingSparkles(CVelEffect& e, const EffectCall& call);
bool ProcessPlayerMotes(CVelEffect& e, const EffectCall& call);

// ---- heal glow, rising sparkles and light pillars (SoftLights.cpp) ----
bool ProcessHealGlow(CVelEffect& e, const EffectCall& call);
bool ProcessHealSparkles(CVelEffect& e, const EffectCall& call);
bool ProcessSnowSparkles(CVelEffect& e, const EffectCall& call);
bool ProcessLightPillars(CVelEffect& e, const EffectCall& call);

// ---- flying notes, note marks and lines (NotesLines.cpp) ----
bool ProcessNoteFlight(CVelEffect& e, const EffectCall& call);
bool ProcessNoteFan(CVelEffect& e, const EffectCall& call);
bool ProcessNoteMark(CVelEffect& e, const EffectCall& call);
bool ProcessPointingLine(CVelEffect& e, const EffectCall& call);
bool ProcessLineBurst(CVelEffect& e, const EffectCall& call);
bool ProcessThrownLines(CVelEffect& e, const EffectCall& call);

// ---- radial shockwaves (RadialShockwaves.cpp) ----
bool ProcessShockwaveA(CVelEffect& e, const EffectCall& call);
bool ProcessShockwaveB(CVelEffect& e, const EffectCall& call);
bool ProcessShockwaveC(CVelEffect& e, const EffectCall& call);
bool ProcessShockwaveD(CVelEffect& e, const EffectCall& call);
bool ProcessDoubleShockwave(CVelEffect& e, const EffectCall& call);

// ---- rising and sinking glow motes (GlowMotes.cpp) ----
bool ProcessRisingMotes(CVelEffect& e, const EffectCall& call);
bool ProcessSinkingMotes(CVelEffect& e, const EffectCall& call);

// ---- streak volleys, dust streaks, target sparks and rising flecks (Streaks.cpp) ----
bool ProcessStreakVolleyA(CVelEffect& e, const EffectCall& call);
bool ProcessStreakVolleyB(CVelEffect& e, const EffectCall& call);
bool ProcessDustStreaksA(CVelEffect& e, const EffectCall& call);
bool ProcessDustStreaksB(CVelEffect& e, const EffectCall& call);
bool ProcessDustStreaksC(CVelEffect& e, const EffectCall& call);
bool ProcessTargetSparks(CVelEffect& e, const EffectCall& call);
bool ProcessRisingFlecks(CVelEffect& e, const EffectCall& call);

// ---- circles, light spheres, pillars, glows and marks (CirclesMarks.cpp) ----
bool ProcessDoubleCircle(CVelEffect& e, const EffectCall& call);
bool ProcessLightSphere(CVelEffect& e, const EffectCall& call);
bool ProcessLightPillar(CVelEffect& e, const EffectCall& call);
bool ProcessTreeMark(CVelEffect& e, const EffectCall& call);
bool ProcessElectricRings(CVelEffect& e, const EffectCall& call);
bool ProcessRisingGlow(CVelEffect& e, const EffectCall& call);
bool ProcessOverheadMark(CVelEffect& e, const EffectCall& call);
bool ProcessFallingPieces(CVelEffect& e, const EffectCall& call);

// ---- light arcs and flecks (LightArcs.cpp) ----
bool ProcessLightArcs(CVelEffect& e, const EffectCall& call);
bool ProcessLateLightArcs(CVelEffect& e, const EffectCall& call);
bool ProcessAimedLightArcs(CVelEffect& e, const EffectCall& call);
bool ProcessLoopingLightArcs(CVelEffect& e, const EffectCall& call);
bool ProcessLightFlecks(CVelEffect& e, const EffectCall& call);
bool ProcessBackLight(CVelEffect& e, const EffectCall& call);

// ---- standing ring walls (RingWalls.cpp) ----
bool ProcessOpenRings(CVelEffect& e, const EffectCall& call);
bool ProcessWideOpenRings(CVelEffect& e, const EffectCall& call);
bool ProcessRisingWalls(CVelEffect& e, const EffectCall& call);
bool ProcessRaisedWalls(CVelEffect& e, const EffectCall& call);
bool ProcessSpellColumn(CVelEffect& e, const EffectCall& call);

// ---- ripple rings, light columns and cloud wreaths (RipplesWreaths.cpp) ----
bool ProcessPowerCircle(CVelEffect& e, const EffectCall& call);
bool ProcessTallPowerCircle(CVelEffect& e, const EffectCall& call);
bool ProcessPortalRipples(CVelEffect& e, const EffectCall& call);
bool ProcessRepeatingRipples(CVelEffect& e, const EffectCall& call);
bool ProcessCloudWreath(CVelEffect& e, const EffectCall& call);

// ---- petals, leaves, seals and angels (PetalsAngels.cpp) ----
bool ProcessFallingPetals(CVelEffect& e, const EffectCall& call);
bool ProcessFallingLeaves(CVelEffect& e, const EffectCall& call);
bool ProcessPetalBurst(CVelEffect& e, const EffectCall& call);
bool ProcessSeal(CVelEffect& e, const EffectCall& call);
bool ProcessAngel(CVelEffect& e, const EffectCall& call);

// ---- circle bursts, guards, sparks, wings, ground marks, pulse rings, half disc (GuardGroundMarks.cpp) ----
bool ProcessGreenCircles(CVelEffect& e, const EffectCall& call);
bool ProcessBlueCircles(CVelEffect& e, const EffectCall& call);
bool ProcessSlowBlueCircles(CVelEffect& e, const EffectCall& call);
bool ProcessGuard(CVelEffect& e, const EffectCall& call);
bool ProcessRisingSparks(CVelEffect& e, const EffectCall& call);
bool ProcessWings(CVelEffect& e, const EffectCall& call);
bool ProcessGroundMark(CVelEffect& e, const EffectCall& call);
bool ProcessPulseRings(CVelEffect& e, const EffectCall& call);
bool ProcessFacingHalfDisc(CVelEffect& e, const EffectCall& call);
// ---- links, light bolts, light motes and sprays (LinksMotes.cpp); wind blasts, energy releases
// and thrown rings (WindBlasts.cpp) ----
bool ProcessSoulLink(CVelEffect& e, const EffectCall& call);
bool ProcessSoulLinkSlow(CVelEffect& e, const EffectCall& call);
bool ProcessCloudLink(CVelEffect& e, const EffectCall& call);
bool ProcessLightBolts(CVelEffect& e, const EffectCall& call);
bool ProcessLightMotes(CVelEffect& e, const EffectCall& call);
bool ProcessLightSpray(CVelEffect& e, const EffectCall& call);
bool ProcessTargetSpray(CVelEffect& e, const EffectCall& call);
bool ProcessSwirlSparks(CVelEffect& e, const EffectCall& call);
bool ProcessSoulLight(CVelEffect& e, const EffectCall& call);
bool ProcessWindBand(CVelEffect& e, const EffectCall& call);
bool ProcessWindFan(CVelEffect& e, const EffectCall& call);
bool ProcessWindSpiral(CVelEffect& e, const EffectCall& call);
bool ProcessEnergyRelease(CVelEffect& e, const EffectCall& call);
bool ProcessKickWind(CVelEffect& e, const EffectCall& call);
bool ProcessThrownRings(CVelEffect& e, const EffectCall& call);
bool ProcessThrownRingsFading(CVelEffect& e, const EffectCall& call);
// ---- thrown objects, slashes and storms (ThrowsSlashesStorms.cpp) ----
bool ProcessFlungItems(CVelEffect& e, const EffectCall& call);
bool ProcessFlungCoins(CVelEffect& e, const EffectCall& call);
bool ProcessBoomerang(CVelEffect& e, const EffectCall& call);
bool ProcessShot(CVelEffect& e, const EffectCall& call);
bool ProcessIvyShot(CVelEffect& e, const EffectCall& call);
bool ProcessIvyShotLoud(CVelEffect& e, const EffectCall& call);
bool ProcessSonicWave(CVelEffect& e, const EffectCall& call);
bool ProcessFallingItem(CVelEffect& e, const EffectCall& call);
bool ProcessGlints(CVelEffect& e, const EffectCall& call);
bool ProcessStorm(CVelEffect& e, const EffectCall& call);
bool ProcessIvyBurst(CVelEffect& e, const EffectCall& call);
bool ProcessIvyRing(CVelEffect& e, const EffectCall& call);
/// The fan of eight purple slashes, thrown on the first frame; the slash fan of the shock waves
/// above (two ground bands at frame 40) has the same name, so this one lives apart.
namespace thrown {
bool ProcessSlashFan(CVelEffect& e, const EffectCall& call);
} // namespace thrown
// ---- teleport light, thrown items, item rain, rocket punches and fire ball volleys
// (ItemThrows.cpp, RocketPunches.cpp) ----
bool LaunchTeleportLight(CVelEffect& e, const EffectCall& call);
bool LaunchThrownItem(CVelEffect& e, const EffectCall& call);
bool LaunchItemRain(CVelEffect& e, const EffectCall& call);
bool LaunchRocketPunch(CVelEffect& e, const EffectCall& call);
bool LaunchGreenRocketPunch(CVelEffect& e, const EffectCall& call);
bool LaunchFireballVolley(CVelEffect& e, const EffectCall& call);
bool LaunchPaleFireballVolley(CVelEffect& e, const EffectCall& call);

// ---- valentine marks, magic marks, character marks, mavka and monster images (SpriteImages.cpp) ----
bool LaunchValentineSprite(CVelEffect& e, const EffectCall& call);
bool LaunchMagicMarkSprites(CVelEffect& e, const EffectCall& call);
bool LaunchCharacterSprite(CVelEffect& e, const EffectCall& call);
bool LaunchMavkaSprites(CVelEffect& e, const EffectCall& call);
bool LaunchMonsterImages(CVelEffect& e, const EffectCall& call);
// ---- ground rings, rising rings, flash rings, ring pulses, the tetra vortex (RingsVortex.cpp);
// bubble rings, water sheets and columns (WaterColumns.cpp) ----
bool LaunchGroundRings(CVelEffect& e, const EffectCall& call);
bool LaunchSlowGroundRings(CVelEffect& e, const EffectCall& call);
bool LaunchRisingRings(CVelEffect& e, const EffectCall& call);
bool LaunchAimedRisingRings(CVelEffect& e, const EffectCall& call);
bool LaunchFlashRings(CVelEffect& e, const EffectCall& call);
bool LaunchRingPulse(CVelEffect& e, const EffectCall& call);
bool LaunchTetraVortex(CVelEffect& e, const EffectCall& call);
bool LaunchBubbleRing(CVelEffect& e, const EffectCall& call);
bool LaunchBubbleRingB(CVelEffect& e, const EffectCall& call);
bool LaunchBubbleBurstRing(CVelEffect& e, const EffectCall& call);
bool LaunchBubbleSpiral(CVelEffect& e, const EffectCall& call);
bool LaunchWaterSheet(CVelEffect& e, const EffectCall& call);
bool LaunchWaterColumn(CVelEffect& e, const EffectCall& call);
bool LaunchTwoImageColumn(CVelEffect& e, const EffectCall& call);
// ---- waterfalls, the lasting aura and white light beams (Waterfalls.cpp); ice spheres, frost
// rings, freezing sticks and the shaped spray (FrostSpray.cpp) ----
bool LaunchWaterfall(CVelEffect& e, const EffectCall& call);
bool LaunchWaterSpray(CVelEffect& e, const EffectCall& call);
bool RunLastingAura(CVelEffect& e, const EffectCall& call);
bool LaunchWhiteLightBeams(CVelEffect& e, const EffectCall& call);
bool LaunchIceSpheres(CVelEffect& e, const EffectCall& call);
bool LaunchFrostRings(CVelEffect& e, const EffectCall& call);
bool LaunchFreezingSticks(CVelEffect& e, const EffectCall& call);
bool LaunchShapedSpray(CVelEffect& e, const EffectCall& call);

} // namespace newer_fx
