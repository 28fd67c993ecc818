// Animated sprites instead of textures: cherry petals and maple leaves falling over a wide area,
// a burst of petals thrown round the owner, a seal or stop sign over a held character, and a
// descending angel with wings and feathers.
#include "effect/skill/NewerFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/SkillFx.h"
#include "platform/text/Codepage.h"

#include <cstdio>

namespace newer_fx {

namespace {

using skill_fx::Follow;
using skill_fx::Rand;

// Values for the last argument of SetAction.
constexpr int kLoop = 0;
constexpr int kOnce = 1;

using skill_fx::Fl;

/// Where the sprite kinds 40, 124 and 51 stand.
void PutSpritePos(RingSlot& s, float x, float y, float z) {
    s.extra[6] = x;
    s.extra[7] = y;
    s.extra[8] = z;
}

// The sprite and its action file share one base name, which goes through the codepage conversion
// once before the extensions are added.
void SetSprite(CEffectPrim& p, const char* base) {
    const std::string name = plat::codepage::K(base);
    p.SetSpr((name + ".spr").c_str());
    p.SetAct((name + ".act").c_str());
}

// Layer 0 holds the one sprite; the other three must be off or they would count as sprites too.
void OnlyFirstLayer(CEffectPrim& p) {
    for (int k = 1; k < 4; ++k)
        p.m_ring[k].active = 0;
}

/// A falling sprite (kind 40) somewhere in the 300-unit square round the effect, 200 above it.
CEffectPrim* FallingSprite(CVelEffect& e, float speed, float scale) {
    // Only speed, scale and duration are set here. The caller still has to place the sprite with
    // SpreadOver and choose its images.
    CEffectPrim* p = skill_fx::Launch(e, 40);
    if (!p)
        return nullptr;
    p->m_duration = e.m_duration;
    RingSlot& s = p->m_ring[0];
    s.active = 1;
    s.height = speed;
    p->m_size = scale;
    return p;
}

// Four independent random angles from 0 to 359, so sprites launched together do not sway in step.
void SwingPhases(RingSlot& s) {
    for (int k = 0; k < 4; ++k)
        s.pointHeight[k] = Fl(Rand() % 360);
}

void SpreadOver(CVelEffect& e, RingSlot& s) {
    // Offsets run from -150 to 149. Drawing x and z in separate statements fixes the order of the
    // random numbers, which function arguments would leave open.
    const float x = e.m_pos.x + Fl(Rand() % 300 - 150);
    const float y = e.m_pos.y - 200;
    const float z = e.m_pos.z + Fl(Rand() % 300 - 150);
    PutSpritePos(s, x, y, z);
}

/// The angel's parts: sprite, render flags and how far above the owner it starts.
struct AngelPart {
    // The number a row passes in args[0], not an index into the table: part 10 is the sixth entry.
    int part;
    const char* sprite;
    uint32_t flags;
    // Subtracted from y, because smaller y is higher.
    float rise;
};
constexpr AngelPart kAngelParts[] = {
    {0, "이팩트\\천사", 5, 40},
    {1, "이팩트\\천사날개", 5, 40},
    {2, "이팩트\\깃털1", 5, 40},
    {3, "이팩트\\깃털2", 5, 40},
    {4, "이팩트\\깃털3", 5, 40},
    {10, "이팩트\\한복천사", 1 | 0x200, 30},
    {11, "이팩트\\한복천사(날개)", 5, 30},
};

/// The magic circle under a descending angel, its blades turned by `turn`.
void AngelCircle(CVelEffect& e, int turn) {
    CEffectPrim* p = LaunchOwned(e, 75, 5);
    if (!p)
        return;
    skill_fx::Textures(*p, {"effect\\ring_blue.tga"});
    p->m_size = 4.0f;
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->StartSlot(i);
        s.height = 2.0f;
        // Four blades a quarter turn apart: a turn of 45 puts them at 45, 135, 225 and 315,
        // between those of an unturned circle.
        s.startAngle = static_cast<int16_t>(90 * i + turn);
        s.alpha = 0;
        s.radius = 2.0f;
        s.pointHeight[0] = 1.0f;
        s.pointFlag[0] = 0;
    }
}

} // namespace

bool ProcessFallingPetals(CVelEffect& e, const EffectCall&) {
    // Has to come before m_frame is read, so that a restart launches petals again from frame 0.
    StartOverNearTheEnd(e);
    Follow(e);
    const int f = e.m_frame;
    // One petal on each even frame from 0 to 298, 150 in a round.
    if (f % 2 != 0 || f >= 300)
        return true;
    const float speed = Fl(2 + Rand() % 2) * 0.1f;
    const float scale = Fl(22 + Rand() % 6) / 100;
    CEffectPrim* p = FallingSprite(e, speed, scale);
    if (!p)
        return true;
    RingSlot& s = p->m_ring[0];
    SwingPhases(s);
    SpreadOver(e, s);
    // Petals carry 0 here and leaves 1, though both are the same primitive kind.
    s.pointFlag[0] = 0;
    p->m_alpha = 200;
    SetSprite(*p, "이팩트\\sakura01");
    p->SetAction(Rand() % 3, 1, kLoop);
    p->InitParticles();
    OnlyFirstLayer(*p);
    return true;
}

bool ProcessFallingLeaves(CVelEffect& e, const EffectCall&) {
    StartOverNearTheEnd(e);
    Follow(e);
    const int f = e.m_frame;
    // A round is 100 leaves, on the even frames from 0 to 198.
    if (f % 2 != 0 || f >= 200)
        return true;
    // Speeds run from 0.06 to 0.15, slower than the petals' 0.2 or 0.3.
    const float speed = Fl(2 + Rand() % 4) * 0.03f;
    const float scale = Fl(35 + Rand() % 6) / 100;
    CEffectPrim* p = FallingSprite(e, speed, scale);
    if (!p)
        return true;
    RingSlot& s = p->m_ring[0];
    SpreadOver(e, s);
    SwingPhases(s);
    s.pointFlag[0] = 1;
    p->m_alpha = 200;
    SetSprite(*p, "이팩트\\단풍");
    p->SetAction(0, 1, kLoop);
    p->InitParticles();
    OnlyFirstLayer(*p);
    return true;
}

bool ProcessPetalBurst(CVelEffect& e, const EffectCall&) {
    Follow(e);
    const int f = e.m_frame;
    // Four frames in a row each play one of three numbered sounds, picked at random.
    if (f >= 12 && f <= 15) {
        char wave[64];
        std::snprintf(wave, sizeof wave, "effect\\EF_FireArrow%d.wav", 1 + Rand() % 3);
        skill_fx::Wave(e, wave);
    }
    // One petal per frame from 0 to 19, twenty in all.
    if (f > 19)
        return true;
    CEffectPrim* p = skill_fx::Launch(e, 124);
    if (!p)
        return true;
    p->m_duration = e.m_duration;
    RingSlot& s = p->m_ring[0];
    s.active = 1;
    s.height = Fl(2 + Rand() % 3) * 0.15f;
    p->m_size = Fl(22 + Rand() % 6) / 70;
    const int a = Rand() % 360;
    // Starts on a circle of radius 8 round the effect, at the effect's own height.
    PutSpritePos(s, GetCos(a) * 8 + e.m_pos.x, e.m_pos.y, GetSin(a) * 8 + e.m_pos.z);
    SwingPhases(s);
    OnlyFirstLayer(*p);
    p->m_alpha = 250;
    SetSprite(*p, "이팩트\\sakura01");
    p->SetAction(Rand() % 3, 1, kLoop);
    p->InitParticles();
    return true;
}

bool ProcessSeal(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = skill_fx::Launch(e, 51);
    if (!p)
        return true;
    p->m_duration = e.m_duration;
    // Adds to the flags that Launch left, unlike the angel parts, which replace them.
    p->m_renderFlags |= 0x200;
    // An argument of 2 picks the confinement; any other value gives the stop sign, which stands 7
    // units higher.
    const bool confine = call.args[0] == 2;
    RingSlot& s = p->StartSlot();
    s.height = 0;
    p->m_size = 1.0f;
    PutSpritePos(s, e.m_pos.x, confine ? e.m_pos.y : e.m_pos.y - 7, e.m_pos.z);
    s.pointFlag[4] = 1;
    if (confine) {
        // The confinement plays once and holds its last picture.
        p->m_alpha = 100;
        SetSprite(*p, "이팩트\\cconfine");
        p->m_frameDelay = 12;
        p->m_loop = 0;
        p->m_flags = 0x800;
    } else {
        p->m_alpha = 200;
        SetSprite(*p, "이팩트\\스톱");
        p->m_frameDelay = 4;
        p->SetAction(0, 1, kLoop);
    }
    p->InitParticles();
    OnlyFirstLayer(*p);
    return true;
}

bool ProcessAngel(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    const int part = call.args[0];
    const int f = e.m_frame;
    // The wings come again every third frame up to frame 18: seven in all.
    const bool wings = part == 1 || part == 11;
    if (f == 0 || (wings && f <= 18 && f % 3 == 0)) {
        // A part number without a table entry leaves this null, and nothing is launched for it.
        const AngelPart* look = nullptr;
        for (const AngelPart& a : kAngelParts)
            if (a.part == part)
                look = &a;
        CEffectPrim* p = look ? skill_fx::Launch(e, 85) : nullptr;
        if (p) {
            p->m_duration = e.m_duration;
            RingSlot& s = p->StartSlot();
            p->m_size = 1.0f;
            PutLayerPos(s, e.m_pos.x, e.m_pos.y - look->rise, e.m_pos.z);
            s.pointFlag[0] = static_cast<uint8_t>(part);
            // Records the launch frame, which tells the wing copies apart; it is at most 18 and
            // fits the byte.
            s.pointFlag[1] = static_cast<uint8_t>(f);
            p->m_alpha = 0;
            SetSprite(*p, look->sprite);
            // Replaces the flags set at launch, so the table entry alone decides them.
            p->m_renderFlags = look->flags;
            p->SetAction(0, 1, kOnce);
            p->InitParticles();
            // Set after SetAction and InitParticles, so these values stand whatever those calls
            // leave in the fields.
            p->m_loop = 1;
            p->m_curAction = 0;
            p->m_ring[1].active = 0;
            p->m_ring[2].active = 0;
            p->m_ring[3].active = 0;
        }
    }
    // Only the two body parts draw the circle, so a wing or feather effect running beside them
    // does not double it. Frames 65 and 66 lay two circles 45 degrees apart, which together show
    // eight evenly spaced blades; an effect that ends earlier shows none.
    if (part == 0 || part == 10) {
        if (f == 65)
            AngelCircle(e, 0);
        else if (f == 66)
            AngelCircle(e, 45);
    }
    return true;
}

} // namespace newer_fx
