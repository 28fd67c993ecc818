#pragma once
/// The per-effect handlers of the older skill effects that build their pictures from primitives:
/// cast circles and ground rings, strikes, sprites, magic circles, hit sparks, bolts, debris,
/// walls, auras, the screen-space effects with the status icon column, and the small launchers
/// beside them. One file per family; `SkillFxHandlers` lists them by the names the rows call.
#include "effect/EffectDispatch.h"

#include "3dlib/Matrix.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class CEffectPrim;
class CVelEffect;

/// The handlers of these families by name.
const std::vector<EffectHandlerEntry>& SkillFxHandlers();

namespace skill_fx {

// ---- what every family uses (SkillFxCommon.cpp) ----

/// A primitive of the kind at the effect, made its current one; none (and nothing launched)
/// without a world, a camera or a player.
CEffectPrim* Launch(CVelEffect& e, int kind, float dx = 0, float dy = 0, float dz = 0);
/// The primitive's textures by their names (UTF-8 as written here), in order.
void Textures(CEffectPrim& p, std::initializer_list<const char*> names);
/// One texture whose name is in the client's code page already (a row's text argument).
void TextureCp(CEffectPrim& p, const std::string& name);
/// The act-sprite pair "<base>.spr" and "<base>.act" (UTF-8), then the trail records set up.
void Sprite(CEffectPrim& p, const char* base);
/// The owner's position into the effect's.
void Follow(CVelEffect& e);
/// The owner's screen point into x and y of the effect's `m_strPos`.
void ScreenPoint(CVelEffect& e);
/// 180 less the owner's rotation, whole degrees, plus 360 when negative (its facing angle).
int FacingAngle(const CVelEffect& e);
/// The owner's rotation in whole degrees (0 without an owner).
int OwnerRotation(const CVelEffect& e);
/// Rotation about x by `pitch`, then about y by `yaw` (whole degrees).
CMatrix PitchYaw(int pitch, int yaw);
/// Rotation about y by `yaw`, then about x by `pitch`.
CMatrix YawPitch(int yaw, int pitch);
/// Rotation about y alone.
CMatrix Yaw(int yaw);
/// A float as the handlers take it for whole degrees: truncated, NaN 0, held within int.
int Whole(float v);
/// One random number of the shared source (0 to 32767).
int Rand();
/// An int as a float, for the many int-to-float conversions of the effect formulas.
inline float Fl(int v) { return static_cast<float>(v); }
/// The wave at the effect.
void Wave(CVelEffect& e, const char* name, float height = 0);
/// Turns the primitive toward the effect's point and sends it there over its life.
void ThrowToPoint(CVelEffect& e, CEffectPrim& p);
/// A sprite spiralling from the effect to its point over 40 ticks at the phase `roll`, with a
/// trail of 12 copies (the sprite base as `Sprite` takes it).
CEffectPrim* SpiralToPoint(CVelEffect& e, float roll, float size, const char* sprite);

// ---- cast circles and ground rings (CastCircles.cpp, GroundRings.cpp, GroundCircles.cpp) ----
bool ProcessBeginSpellYellow3(CVelEffect& e, const EffectCall& call);
bool ProcessBeginSpellBlue(CVelEffect& e, const EffectCall& call);
bool ProcessBeginSpellYellow(CVelEffect& e, const EffectCall& call);
bool ProcessBeginSpellGreen(CVelEffect& e, const EffectCall& call);
bool ProcessBeginSpellYellow2(CVelEffect& e, const EffectCall& call);
bool ProcessBeginSpellWhite(CVelEffect& e, const EffectCall& call);
bool ProcessBeginSpellViolet(CVelEffect& e, const EffectCall& call);
bool ProcessGroundRing(CVelEffect& e, const EffectCall& call);
bool ProcessCircleWhiteYellow(CVelEffect& e, const EffectCall& call);
bool ProcessCircleBlue(CVelEffect& e, const EffectCall& call);
bool ProcessCircleTextured(CVelEffect& e, const EffectCall& call);
bool ProcessCircleBlack(CVelEffect& e, const EffectCall& call);
bool ProcessSpinRings(CVelEffect& e, const EffectCall& call);
bool ProcessWideSpinRings(CVelEffect& e, const EffectCall& call);
bool ProcessMagicDisc(CVelEffect& e, const EffectCall& call);
bool ProcessMoteColumn(CVelEffect& e, const EffectCall& call);
bool ProcessSwirlMotes(CVelEffect& e, const EffectCall& call);

// ---- chat line, cloak, STR only, white circle (Launchers.cpp) ----
bool RequestChatLine(CVelEffect& e, const EffectCall& call);
bool RunShadowCloak(CVelEffect& e, const EffectCall& call);
bool RunStrOnly(CVelEffect& e, const EffectCall& call);
bool ProcessCircleWhite(CVelEffect& e, const EffectCall& call);

// ---- strikes and bursts (StrikeBursts.cpp) ----
bool ProcessBash(CVelEffect& e, const EffectCall& call);
bool ProcessBigExplosion(CVelEffect& e, const EffectCall& call);
bool ProcessCartRevolution(CVelEffect& e, const EffectCall& call);
bool ProcessColdBolt(CVelEffect& e, const EffectCall& call);
bool ProcessBlitzBeat(CVelEffect& e, const EffectCall& call);

// ---- ground rings, walls and markers (GroundWalls.cpp) ----
bool ProcessGlassWall(CVelEffect& e, const EffectCall& call);
bool ProcessMagnumBreak(CVelEffect& e, const EffectCall& call);
bool ProcessFireRing(CVelEffect& e, const EffectCall& call);
bool ProcessLockOn(CVelEffect& e, const EffectCall& call);
bool ProcessFlasher(CVelEffect& e, const EffectCall& call);
bool ProcessFireIvy(CVelEffect& e, const EffectCall& call);
bool ProcessStackedRings(CVelEffect& e, const EffectCall& call);
bool ProcessKingsGrace(CVelEffect& e, const EffectCall& call);

// ---- hit sparks and explosion puffs (HitSparks.cpp) ----
bool ProcessHit1(CVelEffect& e, const EffectCall& call);
bool ProcessHit2(CVelEffect& e, const EffectCall& call);
bool ProcessHit3(CVelEffect& e, const EffectCall& call);
bool ProcessHit4(CVelEffect& e, const EffectCall& call);
bool ProcessHit5(CVelEffect& e, const EffectCall& call);
bool ProcessHit6(CVelEffect& e, const EffectCall& call);
bool ProcessHitDark(CVelEffect& e, const EffectCall& call);
bool ProcessNapalmBeat(CVelEffect& e, const EffectCall& call);

// ---- auras and rising particles (Auras.cpp) ----
bool ProcessHealLight(CVelEffect& e, const EffectCall& call);
bool ProcessHeal(CVelEffect& e, const EffectCall& call);
bool ProcessIncAgility(CVelEffect& e, const EffectCall& call);
bool ProcessIncAgiDex(CVelEffect& e, const EffectCall& call);
bool ProcessParticleDrift(CVelEffect& e, const EffectCall& call);
bool ProcessAdrenalineRush(CVelEffect& e, const EffectCall& call);

// ---- sprite and particle effects (SpriteParticles.cpp) ----
bool ProcessAquaBenedicta(CVelEffect& e, const EffectCall& call);
bool ProcessAspersio(CVelEffect& e, const EffectCall& call);
bool ProcessChristmas(CVelEffect& e, const EffectCall& call);
bool ProcessBlessing(CVelEffect& e, const EffectCall& call);
bool ProcessParticleArc(CVelEffect& e, const EffectCall& call);
bool ProcessCoins(CVelEffect& e, const EffectCall& call);
bool ProcessParticleFountain(CVelEffect& e, const EffectCall& call);

// ---- magic circles (MagicCircles.cpp) ----
bool ProcessGreenCircle(CVelEffect& e, const EffectCall& call);
bool ProcessVioletCircle(CVelEffect& e, const EffectCall& call);
bool ProcessRingPair(CVelEffect& e, const EffectCall& call);

// ---- bolts and fire balls (Bolts.cpp) ----
bool ProcessFireArrow(CVelEffect& e, const EffectCall& call);
bool ProcessIceArrow(CVelEffect& e, const EffectCall& call);
bool ProcessFireBall(CVelEffect& e, const EffectCall& call);
bool ProcessFireBallVolley(CVelEffect& e, const EffectCall& call);
/// A ball's colour in a fire ball volley.
struct BallColour {
    int red, green, blue;
};
/// Three fire balls flying from the effect to its point, each a trail of one ball a tick over four
/// ticks (from ticks 0, 6 and 12) fading 200, 160, 120, 80; the second leaves 5 degrees to one
/// side of the line, the third 5 to the other. The fire sound at tick 5, at full volume wherever
/// the effect is. Render flags other than 0 replace the primitives' own.
void FireBallVolley(CVelEffect& e, const BallColour (&colours)[3], uint32_t renderFlags);

// ---- ice and stone debris (Debris.cpp) ----
bool ProcessFrostDiverHit(CVelEffect& e, const EffectCall& call);
bool ProcessFrostDiver(CVelEffect& e, const EffectCall& call);
bool ProcessStoneLine(CVelEffect& e, const EffectCall& call);
bool ProcessIceWall(CVelEffect& e, const EffectCall& call);
bool ProcessStoneTrio(CVelEffect& e, const EffectCall& call);
bool ProcessEarthSpike(CVelEffect& e, const EffectCall& call);

// ---- rings, cylinders and discs (RingCylinders.cpp) ----
bool ProcessEffect8(CVelEffect& e, const EffectCall& call);
bool ProcessEffect34(CVelEffect& e, const EffectCall& call);
bool ProcessEffect35(CVelEffect& e, const EffectCall& call);
bool ProcessEffect36(CVelEffect& e, const EffectCall& call);
bool ProcessEffect48(CVelEffect& e, const EffectCall& call);
bool ProcessEffect61(CVelEffect& e, const EffectCall& call);
bool ProcessEffect122(CVelEffect& e, const EffectCall& call);
bool ProcessEffect140(CVelEffect& e, const EffectCall& call);
bool ProcessEffect942(CVelEffect& e, const EffectCall& call);

// ---- sprite effects (SpriteEffects.cpp) ----
bool ProcessEffect22(CVelEffect& e, const EffectCall& call);
bool ProcessEffect33(CVelEffect& e, const EffectCall& call);
bool ProcessEffect44(CVelEffect& e, const EffectCall& call);
bool ProcessEffect47(CVelEffect& e, const EffectCall& call);
bool ProcessEffect53(CVelEffect& e, const EffectCall& call);
bool ProcessEffect62(CVelEffect& e, const EffectCall& call);
bool ProcessEffect80(CVelEffect& e, const EffectCall& call);
bool ProcessEffect117(CVelEffect& e, const EffectCall& call);
bool ProcessEffect162(CVelEffect& e, const EffectCall& call);
bool ProcessEffect601(CVelEffect& e, const EffectCall& call);
bool ProcessEffect622(CVelEffect& e, const EffectCall& call);

// ---- particle bursts and magic bolts (ParticleBolts.cpp) ----
bool ProcessEffect15(CVelEffect& e, const EffectCall& call);
bool ProcessEffect18(CVelEffect& e, const EffectCall& call);
bool ProcessEffect72(CVelEffect& e, const EffectCall& call);
bool ProcessEffect81(CVelEffect& e, const EffectCall& call);
bool ProcessEffect100(CVelEffect& e, const EffectCall& call);
bool ProcessEffect171(CVelEffect& e, const EffectCall& call);

// ---- textured quads (TexturedQuads.cpp) ----
bool ProcessEffect89(CVelEffect& e, const EffectCall& call);
bool ProcessEffect93(CVelEffect& e, const EffectCall& call);
bool ProcessEffect94(CVelEffect& e, const EffectCall& call);
bool ProcessEffect116(CVelEffect& e, const EffectCall& call);
bool ProcessEffect159(CVelEffect& e, const EffectCall& call);
bool ProcessEffect160(CVelEffect& e, const EffectCall& call);

// ---- screen-space effects and the status icon column (ScreenEffects.cpp) ----
bool ProcessEffect40(CVelEffect& e, const EffectCall& call);
bool ProcessEffect46(CVelEffect& e, const EffectCall& call);
bool ProcessEffect82(CVelEffect& e, const EffectCall& call);
bool ProcessEffect121(CVelEffect& e, const EffectCall& call);
bool ProcessEffect128(CVelEffect& e, const EffectCall& call);
bool ProcessEffect164(CVelEffect& e, const EffectCall& call);
bool ProcessEffect215(CVelEffect& e, const EffectCall& call);

/// Where the status icons go on a screen of the size: down a column from the top right, a new
/// column 45 pixels further left when one reaches the bottom.
class StatusIconColumn {
  public:
    StatusIconColumn(int screenWidth, int screenHeight)
        : m_screenHeight(screenHeight), m_x(screenWidth - 32) {}
    /// The next icon's centre.
    void Next(int* x, int* y);

  private:
    int m_screenHeight;
    int m_x;
    int m_rows = 0;
};

} // namespace skill_fx
