// Animated sprite effects: hits, chimney smoke, torches, sparkles circling the owner with their
// shadows, the sight burst, thrown spears, the water ball and snowfall.
#include "effect/skill/SkillFx.h"

#include "3dlib/Geometry.h"
#include "actor/AbleToMakeEffect.h"
#include "actor/GameActor.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

namespace skill_fx {

namespace {

using skill_fx::Fl;

/// A sprite that lives as long as its effect.
CEffectPrim* LastingSprite(CVelEffect& e, int kind = 5) {
    // Launch can come back null, so callers test the result before touching it. Copying the
    // duration here means the sprite is not left to whatever life it was launched with.
    CEffectPrim* p = Launch(e, kind);
    if (p)
        p->m_duration = e.m_duration;
    return p;
}

// One row of settings for LaunchSparkle. The same struct describes a sparkle and its shadow, which
// differ mainly in height and sprite: y grows downward, so -20 hangs above the owner and 0 lies at
// its feet.
struct SparkleLook {
    int duration;
    float y;
    // Zero leaves the frame delay the primitive was launched with; ProcessEffect33's sparkle
    // relies on that.
    int frameDelay;
    float size, sizeSpeed, alpha, alphaSpeed;
    // Negative means "not set" and leaves the primitive's own fade-out frame. Zero counts as a
    // real frame, which is why the unset value is -1.
    int fadeOut;
    const char* sprite;
};

// Places one sprite at angle a, in degrees, on a circle of radius 15. A failed launch is dropped
// silently, so the circle just lacks that sparkle.
void LaunchSparkle(CVelEffect& e, int a, const SparkleLook& l) {
    CEffectPrim* p = Launch(e, 5);
    if (!p)
        return;
    p->m_duration = l.duration;
    // For a = 0 the offset is (0, y, -15), and for a = -90 it is (-15, y, 0).
    p->m_anchorOffset = {15 * GetSin(a), l.y, -15 * GetCos(a)};
    if (l.frameDelay > 0)
        p->m_frameDelay = l.frameDelay;
    p->m_size = l.size;
    p->m_sizeSpeed = l.sizeSpeed;
    p->m_alpha = l.alpha;
    p->m_alphaSpeed = l.alphaSpeed;
    if (l.fadeOut >= 0)
        p->m_fadeOutFrame = l.fadeOut;
    Sprite(*p, l.sprite);
}

/// Sparkles circling the owner, with their shadows on the ground unless `shadow` is none.
bool CirclingSparkles(CVelEffect& e, bool everyThird, const SparkleLook& sparkle, const SparkleLook* shadow) {
    // Runs before the frame test below, so the effect keeps up with its owner on the frames that
    // launch nothing too.
    Follow(e);
    if (!everyThird)
        ScreenPoint(e);
    const int f = e.m_frame;
    // Launches on frames 0, 3, 6 and so on with everyThird, otherwise on even frames.
    if (everyThird ? f % 3 != 0 : f % 2 != 0)
        return true;
    // The even-frame circle steps 10 degrees per launch, a full turn in 72 frames. The other steps
    // about 11.5 degrees per launch and needs about 94 frames.
    const int a = everyThird ? Whole(Fl(f) / 1.3f * -5) : f * -5;
    // Sparkle and shadow share the angle, which keeps the shadow straight below its sparkle.
    LaunchSparkle(e, a, sparkle);
    if (shadow)
        LaunchSparkle(e, a, *shadow);
    return true;
}

} // namespace

bool ProcessEffect53(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    if (CEffectPrim* p = LastingSprite(e)) {
        p->m_size = 1.5f;
        p->m_frameDelay = 2;
        // A plain assignment, so flags set during launch are replaced, whereas ProcessEffect622
        // adds its bit to them.
        p->m_flags = 0x200;
        p->m_loop = 0;
        Sprite(*p, "이팩트\\PoisonHit");
    }
    return true;
}

bool ProcessEffect47(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    if (CEffectPrim* p = LastingSprite(e)) {
        p->m_flags = 0x200;
        p->m_anchorOffset.y = -10;
        // Message 46 gives the torch's size and frame delay; neither goes below 1.
        p->m_size = e.m_auxPos.x < 1 ? 1.0f : e.m_auxPos.x;
        const int delay = Whole(e.m_auxPos.y);
        p->m_frameDelay = delay < 1 ? 1 : delay;
        Sprite(*p, "이팩트\\torch_01");
    }
    return true;
}

// Follow runs each frame, but the sound and the sprite belong to frame 0 alone; moving either
// above the frame test would repeat it every frame.
bool ProcessEffect622(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\EF_ThunderStorm.wav");
    if (CEffectPrim* p = LastingSprite(e)) {
        p->m_renderFlags |= 0x200;
        p->m_flags |= 0x200;
        p->m_anchorOffset.y = -4.5f;
        p->m_frameDelay = 2;
        p->m_size = 2.5f;
        Sprite(*p, "이팩트\\썬더스톰");
    }
    return true;
}

bool ProcessEffect44(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    // One to four puffs, all launched on frame 0, each with its own direction and speed.
    const int puffs = 1 + Rand() % 4;
    for (int i = 0; i < puffs; ++i) {
        CEffectPrim* p = LastingSprite(e);
        if (!p)
            break;
        // Pitch falls between 75 and 104 degrees, within 15 degrees of 90, while yaw covers the
        // whole circle, so the puffs spread in a narrow cone.
        const int pitch = 75 + Rand() % 30;
        const int yaw = Rand() % 360;
        p->m_dirMatrix = PitchYaw(pitch, yaw);
        p->m_anchorOffset.y = -9;
        p->m_rollSpeed = 0.75f;
        p->m_speed = Fl(3 + Rand() % 3) / 10;
        p->m_size = 1.5f;
        // Fading starts after two thirds of the life: a duration of 90 gives frame 60.
        p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
        Sprite(*p, "이팩트\\굴뚝연기");
    }
    return true;
}

bool ProcessEffect22(CVelEffect& e, const EffectCall&) {
    static const SparkleLook sparkle{20, -20, 3, 2.5f, -0.1f, 150, -3, -1, "이팩트\\Sight"};
    static const SparkleLook shadow{20, 0, 2, 1.5f, -0.06f, 120, -1, -1, "Shadow"};
    return CirclingSparkles(e, false, sparkle, &shadow);
}

// Same sparkle as ProcessEffect22 but at alpha 50 instead of 150, and the null shadow leaves the
// ground bare.
bool ProcessEffect601(CVelEffect& e, const EffectCall&) {
    static const SparkleLook sparkle{20, -20, 3, 2.5f, -0.1f, 50, -3, -1, "이팩트\\Sight"};
    return CirclingSparkles(e, false, sparkle, nullptr);
}

bool ProcessEffect33(CVelEffect& e, const EffectCall&) {
    static const SparkleLook sparkle{25, -10, 0, 3, -0.1f, 250, -3, 19, "이팩트\\particle2"};
    static const SparkleLook shadow{25, 0, 2, 1.5f, -0.06f, 150, -2.5f, 19, "Shadow"};
    return CirclingSparkles(e, true, sparkle, &shadow);
}

bool ProcessEffect62(CVelEffect& e, const EffectCall&) {
    Follow(e);
    ScreenPoint(e);
    const int f = e.m_frame;
    if (f == 0) {
        // The sight sparkles stop.
        if (e.m_owner)
            e.m_owner->SendMsg(&e, 109, 22, 0, 0, 0);
        Wave(e, "effect\\wizard_sightrasher.wav");
    }
    // Four waves, on frames 0, 5, 10 and 15. Each sends eight sparkles 45 degrees apart, every one
    // paired with a shadow, so a wave takes 16 primitives.
    if (f % 5 == 0 && f <= 15)
        for (int k = 0; k < 8; ++k) {
            const int a = k * -45;
            // The starting radius grows with the wave: 5, 6, 7, then 8.
            const float r = Fl(f / 5 + 5);
            const float s = GetSin(a), c = GetCos(a);
            for (int shadow = 0; shadow < 2; ++shadow) {
                CEffectPrim* p = Launch(e, 5);
                if (!p)
                    return true;
                // Subtracting f here, in the change frame and in the fade-out frame lines the
                // waves up. The wave of frame 10 gets 75, 25 and 55, which are effect frames 85,
                // 35 and 65 as for every other wave.
                p->m_duration = 85 - f;
                p->m_flags = 0x400;
                p->m_anchorOffset = {r * s, shadow ? 0.0f : Fl(f / 3 - 20), -r * c};
                p->m_velocity = {s, 0, -c};
                p->m_accel = {0, 0, 0};
                p->m_frameDelay = shadow ? 3 : 3 + Rand() % 2;
                // Later waves are smaller: sparkles start at 2.5, 2, 1.5 and 1, shadows shrink
                // from 1 to 0.5.
                p->m_size = shadow ? 1 - Fl(f) / 30 : 2.5f - Fl(f) / 10;
                p->m_alpha = Fl(150 - 2 * f);
                p->m_changeFrame = 35 - f;
                // Half the launch velocity in the same direction, taking over at the change frame.
                p->m_changeVelocity = {0.5f * s, 0, -0.5f * c};
                p->m_changeAccel = {-0.004f, 0, 0.004f};
                p->m_fadeOutFrame = 65 - f;
                Sprite(*p, shadow ? "Shadow" : "이팩트\\Sight");
            }
        }
    if (f == 10)
        if (CEffectPrim* p = Launch(e, 12)) {
            p->m_duration = 30;
            p->m_anglePitch = 90;
            p->m_radiusSpeed = 2.5f;
            // Over the 30 frames this takes off two thirds of the starting speed, from 2.5 to
            // about 0.83, so the ring slows but does not turn back.
            p->m_radiusAccel = 2.5f / 30 / -1.5f;
            p->m_maxSize = -10;
            p->m_alpha = 150;
            p->m_fadeOutFrame = 20;
            p->InitParticles();
            Textures(*p, {"effect\\ring_yellow.tga"});
        }
    return true;
}

// Throws four spears four frames apart along the same path, each with its own sound. The first is
// nearly opaque and the later ones fainter, so they read as a trail behind it.
bool ProcessEffect80(CVelEffect& e, const EffectCall&) {
    const int f = e.m_frame;
    if (f != 0 && f != 4 && f != 8 && f != 12)
        return true;
    Wave(e, "effect\\EF_FireBall.wav");
    CEffectPrim* p = Launch(e, 5);
    if (!p)
        return true;
    p->m_duration = 15;
    p->m_flags = 0x120;
    p->m_anchorOffset = {0, -15, 0};
    ThrowToPoint(e, *p);
    p->m_size = 1;
    p->m_frameDelay = 1;
    p->m_alpha = f == 0 ? 254 : f == 4 ? 180 : f == 8 ? 130 : 80;
    Sprite(*p, "이팩트\\창");
    return true;
}

bool ProcessEffect117(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    Wave(e, "effect\\wizard_waterball_chulung.wav");
    SpiralToPoint(e, 0, 0.75f, "이팩트\\Waterball");
    return true;
}

bool ProcessEffect162(CVelEffect& e, const EffectCall&) {
    // The snow falls round the player wherever the effect was launched.
    if (const EffectActor* player = EffectPlayer())
        e.m_pos = player->m_pos;
    // New flakes stop for the last 160 frames. With a duration of 1000, the last pair is launched
    // on frame 839.
    if (e.m_duration - e.m_frame <= 160)
        return true;
    for (int i = 0; i < 2; ++i) {
        CEffectPrim* p = Launch(e, 21);
        if (!p)
            break;
        p->m_anchor = e.m_pos;
        p->m_duration = 320;
        // The offset below reaches 1 to 300 units along z, and this random turn spreads the flakes
        // to all sides of the player.
        const CMatrix turn = Yaw(Rand() % 360);
        const float ground = EffectGroundHeight(e.m_pos.x, e.m_pos.z);
        p->m_anchorOffset = turn.Transform({0, ground - 100, Fl(Rand() % 300 - 300)});
        p->m_dirMatrix.MakeXRotation(DegToRad(90));
        p->m_speed = -0.5f;
        p->m_speedAccel = 0;
        p->m_size = Fl(25 + Rand() % 15) / 50;
        p->m_rollSpeed = 0;
        // Starts invisible and gains a tenth of the maximum alpha per step, so flakes don't pop
        // into view.
        p->m_alpha = 0;
        p->m_alphaSpeed = p->m_maxAlpha / 10;
        // The last 64 of the 320 frames, a fifth of the life, are the fade.
        p->m_fadeOutFrame = 320 - 64;
        Sprite(*p, "이팩트\\ef_snow");
    }
    return true;
}

} // namespace skill_fx
