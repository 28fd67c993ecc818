// Soft textured layers round a character or a spot: puffs and rings of cloud, a curtain of
// falling water, a white swirl, a freezing patch, rising light, wedding sparkles, a twinkle over a
// healed character and a torch flame aimed at a target.
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include "effect/EffectPrim.h"
#include "effect/OwnerEffects.h"
#include "effect/VelEffect.h"

namespace skill_fx {

namespace {

using skill_fx::Fl;

// Fills three consecutive entries from x, y and z, so `first` must leave room for two more; the
// callers here use 0, 3 and 9.
void PutExtra(RingSlot& s, int first, const vector3d& v) {
    s.extra[first] = v.x;
    s.extra[first + 1] = v.y;
    s.extra[first + 2] = v.z;
}

} // namespace

// Follows on every call but launches on two ticks, 0 and 4, so one effect makes two overlapping
// primitives with the same layer settings.
bool ProcessCloudRing(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0 && e.m_frame != 4)
        return true;
    CEffectPrim* p = LaunchLayeredCp(e, 106, call.texts[0]);
    if (!p)
        return true;
    p->m_size = 4;
    p->AllSlotsOff();
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->StartSlot(k);
        s.height = 8;
        s.alpha = 0;
        s.radius = 8;
        s.arc = 360;
        s.pointHeight[0] = 10;
        // The four layers get tilts 0, 45, 90 and 135, and second point heights 0, 22, 44 and 66.
        s.tilt = static_cast<int16_t>(45 * k);
        s.pointHeight[1] = Fl(22 * k);
    }
    return true;
}

// The kind is cut to a byte before it is compared, so 257 would act as kind 1. It picks the alpha,
// the height steps and how far off the second stored point lies.
bool ProcessCloudPuffs(CVelEffect& e, const EffectCall& call) {
    const int kind = static_cast<uint8_t>(call.args[0]);
    CEffectPrim* p = LaunchOnFrameZero(e, 66, call);
    if (!p)
        return true;
    p->AllSlotsOff();
    const bool thick = kind == 1 || kind == 11;
    const bool thin = kind == 2 || kind == 12 || kind == 13;
    // A small puff beside the owner, or a large one far above it.
    const float r = kind == 10 ? 15.0f : 70.0f;
    const float h = kind == 10 ? 60.0f : 300.0f;
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->StartSlot(i);
        // Thin is tested first, so kinds 2, 12 and 13 get 30. Kind 11 is thick yet starts at 0,
        // while kind 1 is thick and gets 40.
        s.alpha = static_cast<int16_t>(thin ? 30 : kind == 10 ? 25 : kind == 11 ? 0 : 40);
        s.radius = 0;
        // The fourth layer repeats the first one's height but starts at tick 180. Thick kinds thus
        // get 4, 6, 8, 4, and thin ones 1, 1.5, 2, 1.
        if (i == 3) {
            s.height = thick ? 4.0f : thin ? 1.0f : 2.0f;
            s.tick = 180;
        } else {
            s.height = thick ? Fl(4 + 2 * i) : thin ? 1 + 0.5f * Fl(i) : Fl(2 + i);
        }
        s.pointHeight[0] = s.height;
        s.startAngle = static_cast<int16_t>(25 * i);
        PutExtra(s, 3, e.m_pos);
        // This overwrites the effect's own target, so nothing later may expect the caller's point
        // there. From (100, 0, 100), kind 10 stores (85, -60, 85); y grows downward, so that is 60
        // up.
        e.m_param = {e.m_pos.x - r, e.m_pos.y - h, e.m_pos.z - r};
        PutExtra(s, 9, e.m_param);
        s.pointFlag[0] = static_cast<uint8_t>(kind);
    }
    return true;
}

bool ProcessWaterCurtain(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    const int layerByte = call.args[0];
    const int mode = call.args[1];
    const int textures = call.args[2];
    // With a texture argument of 10 one image fills all three places; with other values there are
    // three different waterfall images.
    CEffectPrim* p =
        textures == 10
            ? LaunchLayered(e, 79,
                            {"effect\\alpha_down.tga", "effect\\alpha_down.tga", "effect\\alpha_down.tga"})
            : LaunchLayered(
                  e, 79, {"effect\\waterfall11.tga", "effect\\waterfall12.tga", "effect\\waterfall13.tga"});
    if (!p)
        return true;
    for (int i = 0; i < 4; ++i) {
        RingSlot& s = p->StartSlot(i);
        s.alpha = 120;
        s.pointFlag[0] = static_cast<uint8_t>(layerByte);
        // Radii run from 36 to 39, which nests the four layers instead of laying them on the same
        // surface.
        s.radius = Fl(36 + i);
        s.pointFlag[2] = 10;
        for (int j = 0; j < 20; ++j)
            s.pointHeight[j] = Fl(40 * j);
        // Gives -1, -0.75, -0.5 and -0.25, a different value for each layer.
        s.extra[2] = 0.25f * Fl(i) - 1;
        // Outer layers are lower: mode 0 gives 80, 67, 54, 41 and mode 1 gives 30, 24, 18, 12.
        // Another mode, apart from 10, leaves the height as the slot had it.
        if (mode == 0) {
            s.height = Fl(80 - 13 * i);
        } else if (mode == 1) {
            s.height = Fl(30 - 6 * i);
        } else if (mode == 10) {
            s.height = 0;
            // Replaces the 120 set above, so this branch has to stay after that line.
            s.alpha = 70;
        }
        s.pointFlag[1] = static_cast<uint8_t>(mode == 10 ? 10 : 1);
    }
    return true;
}

bool ProcessWhiteSwirl(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = LaunchOnFrameZero(e, 114, call);
    if (!p)
        return true;
    p->m_size = 5;
    p->AllSlotsOff();
    // This slot is taken directly and switched on by hand, so it must come after all slots are
    // turned off. Fields not set here keep the values they had.
    RingSlot& s = p->m_ring[0];
    s.active = 1;
    s.radius = 1.6f;
    s.tilt = static_cast<int16_t>(Rand() % 360);
    s.startAngle = static_cast<int16_t>(Rand() % 360);
    s.alpha = 0;
    s.pointHeight[0] = -12;
    s.pointFlag[0] = static_cast<uint8_t>(Rand() % 31);
    return true;
}

bool ProcessFreezePatch(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = LaunchOnFrameZero(e, 131, call);
    if (!p)
        return true;
    p->m_size = 0;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    s.radius = 24;
    s.alpha = 0;
    s.pointFlag[0] = 0;
    s.pointFlag[4] = 1;
    // Clears the whole array, so a nonzero point height would have to be set after this loop.
    for (float& h : s.pointHeight)
        h = 0;
    return true;
}

bool ProcessRisingLight(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = LaunchOnFrameZero(e, 129, call);
    if (!p)
        return true;
    p->AllSlotsOff();
    // Three layers are started, with heights 3, 3.5 and 4 and start angles 0, 25 and 50; the slots
    // not started stay off.
    for (int i = 0; i < 3; ++i) {
        RingSlot& s = p->StartSlot(i);
        s.alpha = 30;
        s.radius = 0;
        s.height = 3 + 0.5f * Fl(i);
        s.pointHeight[0] = s.height;
        s.startAngle = static_cast<int16_t>(25 * i);
        PutExtra(s, 3, e.m_pos);
        // The light rises to a point 40 over the effect, which the effect keeps as its target.
        e.m_param = {e.m_pos.x, e.m_pos.y - 40, e.m_pos.z};
        PutExtra(s, 9, e.m_param);
        s.pointFlag[0] = static_cast<uint8_t>(call.args[0]);
    }
    return true;
}

bool ProcessWeddingSparkles(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchLayeredCp(e, 78, call.texts[0]);
    if (!p)
        return true;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->StartSlot(k);
        s.height = 0.3f + 0.01f * Fl(Rand() % 31);
        s.startAngle = static_cast<int16_t>(Rand() % 360);
        s.tilt = static_cast<int16_t>(45 * k);
        s.alpha = 0;
        for (int j = 0; j < 3; ++j)
            s.pointHeight[j] = Fl(Rand() % 360);
        s.extra[0] = Fl(Rand() % 101 - 50);
        // Gives -110 to -159, so the sparkles start high overhead, within 50 units to either side
        // in x and z.
        s.extra[1] = -Fl(Rand() % 50) - 110;
        s.extra[2] = Fl(Rand() % 101 - 50);
        s.radius = 0.25f + 0.01f * Fl(Rand() % 26);
        s.arc = 0;
    }
    return true;
}

bool ProcessHealTwinkle(CVelEffect& e, const EffectCall&) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    // The sound comes before the launch, so it is heard even when no primitive could be made.
    Wave(e, "_heal_effect.wav", 150);
    CEffectPrim* p = LaunchLayered(e, 58, {"effect\\pikapika2.bmp"});
    if (!p)
        return true;
    p->m_size = 0;
    RingSlot& s = p->StartSlot();
    s.radius = 10;
    s.alpha = 0;
    PutExtra(s, 0, {e.m_pos.x, e.m_pos.y - 12, e.m_pos.z});
    s.pointHeight[6] = 0.02f;
    s.arc = static_cast<int16_t>(Rand() % 360);
    s.pointFlag[0] = 0;
    s.pointFlag[2] = 1;
    s.pointHeight[8] = Fl(Rand() % 360);
    // Turns the other three layers off one by one, leaving the first slot, filled above,
    // untouched.
    for (int k = 1; k < 4; ++k)
        p->m_ring[k].active = 0;
    return true;
}

bool ProcessTorchFlame(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    // Launched with an empty texture list; the series of 13 flame images is loaded afterwards, and
    // only if there is a primitive.
    CEffectPrim* p = LaunchLayered(e, 133, {});
    if (p)
        TextureSeries(*p, "effect\\torch_red", 13, ".bmp");
    if (!p)
        return true;
    p->AllSlotsOff();
    RingSlot& s = p->StartSlot();
    s.radius = 12;
    s.extra[7] = e.m_pos.y - 12;
    s.pointFlag[2] = 4;
    s.pointHeight[10] = 0;
    s.arc = 135;
    s.pointHeight[8] = 0;
    s.alpha = 0;
    p->m_offset = e.m_param;
    int16_t heading = 0;
    // The angle is taken from the target to the effect, and the half turn below reverses it to
    // face the target. A heading of 270 becomes 450, then 90.
    VectorToAngle(e.m_pos.x - e.m_param.x, e.m_pos.z - e.m_param.z, &heading);
    s.tilt = static_cast<int16_t>((heading + 180) % 360);
    s.extra[0] = e.m_param.x;
    // The stored point mixes two sources: x and z of the target, but the height 12 above the
    // effect. It reads `extra[7]`, which must be set first.
    s.extra[1] = s.extra[7];
    s.extra[2] = e.m_param.z;
    s.startAngle = static_cast<int16_t>(Rand() % 360);
    s.pointFlag[0] = 0;
    s.pointFlag[4] = static_cast<uint8_t>(call.args[0]);
    return true;
}

} // namespace skill_fx
