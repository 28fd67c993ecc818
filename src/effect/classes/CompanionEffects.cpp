/*
 * Moves and draws pooled sprites around an effect's position. The standing kinds take their place
 * from m_pos on each tick, at a fixed offset or on a circle whose phase is kept in the sprite's
 * working values. The flying kinds are set up by Launch, advanced by Fly, drawn only while
 * InFlight holds, and report their own end through IsAlive. A sprite the pool refuses leaves a
 * smaller or empty set, which the other methods accept.
 */
#include "effect/classes/CompanionEffects.h"

#include "effect/classes/ClassCommon.h"
#include "mode/game/chat/CmdSwitches.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <cmath>

using namespace fx;

namespace {
/// A marked sprite wearing `spr` and `act`.
CSpriteParticle* NewSprite(const vector3d& at, int32_t renderFlags, int32_t effectId, int32_t index,
                           const char* spr, const char* act) {
    // The fx:: prefix is needed: inside this namespace the plain name finds the six-argument
    // function first, which hides the four-argument one.
    CSpriteParticle* p = fx::NewSprite(at, renderFlags, effectId, index);
    if (p)
        SetSprite(p, spr, act);
    return p;
}

// A flying sprite's working words 0..2 hold how far it has travelled from the effect.
float Travelled(const CSpriteParticle* p, int axis) { return SpriteWork(p, axis); }
void SetTravelled(CSpriteParticle* p, int axis, float v) { SetSpriteWork(p, axis, v); }

// ---- the flight shared by the spears and the spirit

void Launch(CSpriteParticle* p, const CEffect& e, int32_t index) {
    for (int axis = 0; axis < 3; ++axis)
        SetTravelled(p, axis, 0);
    // The heading is taken on the x/z plane, in degrees within one turn. A target along +x gives a
    // = 90 and f = 90; one along -x gives a = 270, so f is -90 and wraps to 270.
    const float dx = e.m_targetPos.x - e.m_pos.x, dz = e.m_targetPos.z - e.m_pos.z;
    float a = std::atan2(dx, -dz) / kPi * 180.0f;
    if (a < 0)
        a += 360.0f;
    float f = 180.0f - a;
    if (f < 0)
        f += 360.0f;
    p->SetWorkInt(2, static_cast<int32_t>(f));
    // One value is both the distance per tick and the animation's ticks per motion.
    p->m_frameDelay = std::sqrt(dx * dx + dz * dz) / static_cast<float>(kFlightTicks);
    // A negative age is a start delay: sprites 0 to 3 begin at 0, -4, -8 and -12, so each leaves
    // four ticks after the one before.
    p->m_age = -(kFlightTicks / 4) * index;
}

// Advances one sprite by a tick. The direction is worked out again from the current target
// position, while step length and heading stay as Launch set them, so a moving target bends the
// path without changing the speed.
void Fly(CSpriteParticle* p, CEffect& e) {
    // A waiting sprite only ages. The fade below goes by the effect's frame, not by this age, so a
    // later spear fades earlier in its own flight.
    if (p->m_age >= 0) {
        e.SetTarget(e.GetTargetId());
        p->m_angle = static_cast<float>(p->WorkInt(2)) - EffectCameraRotation();
        const vector3d d{e.m_targetPos.x - e.m_pos.x, e.m_targetPos.y - e.m_pos.y,
                         e.m_targetPos.z - e.m_pos.z};
        const float n = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A target on the owner's own spot gives no direction: the sprite holds its place.
        if (n > 0) {
            SetTravelled(p, 0, Travelled(p, 0) + d.x / n * p->m_frameDelay);
            SetTravelled(p, 1, Travelled(p, 1) + d.y / n * p->m_frameDelay);
            SetTravelled(p, 2, Travelled(p, 2) + d.z / n * p->m_frameDelay);
        }
        p->m_pos = {e.m_pos.x + Travelled(p, 0), e.m_pos.y - 10.0f, e.m_pos.z + Travelled(p, 2)};
        // Stops at 0: the draw keeps only the alpha's low byte and would show the sprite again.
        if (e.m_frame > 9)
            p->m_alpha = std::max(0, p->m_alpha - 40);
    }
    ++p->m_age;
}

// Age 0 is left out because the sprite has not taken its first step. The first moving Fly raises
// the age to 1, so ages 1 to 15 are drawn and 16 ends the flight.
bool InFlight(const CSpriteParticle* p) { return p->m_age > 0 && p->m_age < kFlightTicks; }
} // namespace

// ---------------------------------------------------------------- CRootTwistEffect

void CRootTwistEffect::Init() {
    if (CSpriteParticle* p =
            NewSprite(m_pos, 257, m_effectId, 0, "이팩트\\su_sv_roottwist\\su_sv_roottwist.spr",
                      "이팩트\\su_sv_roottwist\\su_sv_roottwist.act")) {
        p->m_flags |= 0x200;
        p->m_frameDelay = 8.0f;
        p->m_depthBias = 0.00015f;
        particles.push_back(p);
    }
    m_duration = 9999;
}

void CRootTwistEffect::PlaySound() {
    if (m_effectId == 1110)
        AddSoundCue(0, "effect\\su_roottwist.wav", 0, 0);
}

void CRootTwistEffect::Process() {
    for (CSpriteParticle* p : particles) {
        p->m_pos = {m_pos.x, m_pos.y + 3.0f, m_pos.z};
        ++p->m_age;
    }
}

void CRootTwistEffect::Render() { DrawSprites(particles); }

void CRootTwistEffect::ReleaseParts() { ReleaseAll(particles); }

// ---------------------------------------------------------------- CSpriteMableEffect

void CSpriteMableEffect::Init() {
    static const char* const kFiles[3][2] = {
        {"이팩트\\su_spritemable\\su_spritemable_green.spr",
         "이팩트\\su_spritemable\\su_spritemable_green.act"},
        {"이팩트\\su_spritemable\\su_spritemable_red.spr", "이팩트\\su_spritemable\\su_spritemable_red.act"},
        {"이팩트\\su_spritemable\\su_spritemable_blue.spr",
         "이팩트\\su_spritemable\\su_spritemable_blue.act"},
    };
    for (int i = 0; i < 3; ++i) {
        CSpriteParticle* p = NewSprite(m_pos, 1, m_effectId, i, kFiles[i][0], kFiles[i][1]);
        if (!p)
            continue;
        p->m_size = 0.3f;
        p->m_alpha = 200;
        // The constant is a third of a turn in radians, so the marbles start at 0, 120 and 240
        // degrees. The phase goes by i, so a refused sprite leaves a gap instead of shifting the
        // others.
        p->SetWorkFloat(3, static_cast<float>(i) * 2.0943947f);
        p->SetWorkFloat(4, 0);
        p->m_loopMode = 3;
        particles.push_back(p);
    }
    m_duration = 9999;
}

void CSpriteMableEffect::Process() {
    for (CSpriteParticle* p : particles) {
        // A circle takes about 314 ticks and a bob about 126. Neither phase is wrapped; the degree
        // form below is reduced by the remainder instead.
        const float orbit = p->WorkFloat(3) + 0.02f, bob = p->WorkFloat(4) + 0.05f;
        p->SetWorkFloat(3, orbit);
        p->SetWorkFloat(4, bob);
        p->m_pos = {m_pos.x + std::sin(orbit) * 6.0f, m_pos.y + std::sin(bob) * 3.0f - 6.0f,
                    m_pos.z + std::cos(orbit) * 6.0f};
        int d = static_cast<int>(static_cast<float>(static_cast<int>(orbit / kPi * 180.0f) % 360) -
                                 EffectCameraRotation());
        if (d < 0)
            d += 360;
        ++p->m_age;
        // One of twelve direction frames.
        p->m_motion = (d - 75) / 30;
        // Division truncates toward zero, so small angles give -1 or -2 and move to the end of the
        // cycle: d = 0 gives -75 / 30 = -2, then 10, while d = 120 gives 1.
        if (p->m_motion < 0)
            p->m_motion += 12;
    }
}

void CSpriteMableEffect::Render() {
    // The switch gates drawing only; Process keeps the marbles moving, so they reappear further
    // along their circle.
    if (g_cmdSwitches.mable)
        DrawSprites(particles);
}

void CSpriteMableEffect::ReleaseParts() { ReleaseAll(particles); }

// ---------------------------------------------------------------- CTunaPartyEffect

void CTunaPartyEffect::Init() {
    if (CSpriteParticle* p = NewSprite(m_pos, 257, m_effectId, 1, "이팩트\\su_tunaparty\\su_tunaparty.spr",
                                       "이팩트\\su_tunaparty\\su_tunaparty.act")) {
        p->SetWorkFloat(3, 0);
        p->m_loopMode = 3;
        particles.push_back(p);
    }
    m_duration = 9999;
}

void CTunaPartyEffect::Process() {
    for (CSpriteParticle* p : particles) {
        const float orbit = p->WorkFloat(3) + 0.05f;
        p->SetWorkFloat(3, orbit);
        p->m_pos = {m_pos.x + std::sin(orbit) * 10.0f, m_pos.y - 10.0f, m_pos.z + std::cos(orbit) * 10.0f};
        int deg = static_cast<int>(orbit / kPi * 180.0f);
        if (deg > 360)
            deg -= deg / 360 * 360;
        float r = static_cast<float>(deg) - EffectCameraRotation();
        if (r < 0)
            r += 360.0f;
        ++p->m_age;
        // One of eight direction frames, facing the way it swims.
        p->m_motion = static_cast<int32_t>((r - 157.5f) / 45.0f);
        // For r = 90 the quotient is -1.5, cut to -1, which becomes 7.
        if (p->m_motion < 0)
            p->m_motion += 8;
    }
}

void CTunaPartyEffect::Render() { DrawSprites(particles); }

void CTunaPartyEffect::ReleaseParts() { ReleaseAll(particles); }

// ---------------------------------------------------------------- CStemSpearEffect

void CStemSpearEffect::Init() {
    m_duration = kFlightTicks;
    for (int i = 0; i < 4; ++i) {
        CSpriteParticle* p = NewSprite(m_pos, 257, m_effectId, i, "이팩트\\sv_stemspear\\sv_stemspear.spr",
                                       "이팩트\\sv_stemspear\\sv_stemspear.act");
        if (!p)
            continue;
        Launch(p, *this, i);
        particles.push_back(p);
    }
}

void CStemSpearEffect::Process() {
    for (CSpriteParticle* p : particles)
        Fly(p, *this);
}

void CStemSpearEffect::Render() {
    for (CSpriteParticle* p : particles)
        if (InFlight(p))
            p->Draw();
}

void CStemSpearEffect::ReleaseParts() { ReleaseAll(particles); }

// Goes by the sprites' own ages because the last spear starts at -12 and needs 28 ticks, more than
// the 16 in m_duration. With no sprites it is false at once.
bool CStemSpearEffect::IsAlive() {
    return std::any_of(particles.begin(), particles.end(),
                       [](const CSpriteParticle* p) { return p->m_age < kFlightTicks; });
}

// ---------------------------------------------------------------- CSvgSpiritEffect

void CSvgSpiritEffect::Init() {
    m_duration = kFlightTicks;
    // Releasing first lets Init run again without losing the sprite already held; ReleaseOne
    // accepts null.
    ReleaseOne(particle);
    particle = NewSprite(m_pos, 257, m_effectId, 0, "몬스터\\svg_spirit.spr", "몬스터\\svg_spirit.act");
    if (particle)
        Launch(particle, *this, 0);
}

void CSvgSpiritEffect::Process() {
    if (particle)
        Fly(particle, *this);
}

void CSvgSpiritEffect::Render() {
    if (particle && InFlight(particle))
        particle->Draw();
}

void CSvgSpiritEffect::ReleaseParts() { ReleaseOne(particle); }

bool CSvgSpiritEffect::IsAlive() { return particle && particle->m_age < kFlightTicks; }
