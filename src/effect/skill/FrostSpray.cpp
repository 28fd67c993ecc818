// Frost round a character: ice spheres circling it, frost rings launched twice, a column of
// freezing sticks, and a spray whose size, heading and colour the server sends.
#include "effect/skill/NewerFx.h"

#include "3dlib/Geometry.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"
#include "effect/skill/SprayDrops.h"

#include <algorithm>
#include <climits>

namespace newer_fx {

namespace {

using skill_fx::Rand;

using skill_fx::Fl;

/// Spheres a launch may ask for: more would crowd the circle and the scene.
constexpr int kMostSpheres = 5;

/// The spray's smallest size, in tenths: a scale of one.
constexpr float kLeastSpraySize = 10;

void IceSphere(CVelEffect& e, int j, int n) {
    CEffectPrim* p = skill_fx::LaunchLayered(e, 145, {"effect\\thunder_center.bmp", "effect\\freeze_a.bmp"});
    if (!p)
        return;
    RingSlot& o = p->m_ring[0];
    o.active = 1;
    for (int i = 0; i < 6; ++i)
        o.pointHeight[i] = Fl(Rand() % 360);
    o.pointHeight[6] = Fl(360 * j / n);
    o.pointHeight[7] = -15;
    o.radius = 1;
    o.pointHeight[10] = 0;
    o.pointFlag[0] = 1;
    o.pointHeight[8] = Fl(Rand() % 360);
    o.alpha = 0;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        s.tick = -20 * k;
        s.arc = static_cast<int16_t>(Rand() % 360);
        s.height = 3;
        s.startAngle = static_cast<int16_t>(Rand() % 360);
        s.tilt = 200;
    }
}

} // namespace

bool LaunchIceSpheres(CVelEffect& e, const EffectCall&) {
    skill_fx::Follow(e);
    if (e.m_frame != 0)
        return true;
    // The count is the launch's first parameter: none for nothing, a negative or odd value.
    const int n = skill_fx::Clamped(e.m_param.x, 0, kMostSpheres);
    for (int j = 0; j < n; ++j)
        IceSphere(e, j, n);
    return true;
}

bool LaunchFrostRings(CVelEffect& e, const EffectCall& call) {
    skill_fx::Follow(e);
    if (e.m_frame != 0 && e.m_frame != 10)
        return true;
    CEffectPrim* p = skill_fx::LaunchLayeredCp(e, 132, call.texts[0]);
    if (!p)
        return true;
    p->m_size = 1.0f;
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        s.tick = -20 * k;
        s.arc = static_cast<int16_t>(Rand() % 360);
        s.height = 10;
        s.startAngle = static_cast<int16_t>(Rand() % 360);
        s.alpha = 100;
        s.pointHeight[4] = 10;
        s.pointHeight[3] = Fl(k);
        s.pointHeight[5] = Fl(call.args[0]);
    }
    return true;
}

bool LaunchFreezingSticks(CVelEffect& e, const EffectCall& call) {
    CEffectPrim* p = skill_fx::LaunchOnFrameZero(e, 141, call);
    if (!p)
        return true;
    p->m_size = 0;
    p->AllSlotsOff();
    for (int k = 0; k < 4; ++k) {
        RingSlot& s = p->m_ring[k];
        s.active = 1;
        s.tick = -10 * k;
        s.radius = 20;
        s.pointFlag[2] = 2;
        // Each stick starts ten units lower than the one before it.
        s.extra[3 + 4] = e.m_pos.y - Fl(30 - 10 * k);
        s.arc = 215;
        s.pointHeight[8] = 0;
        s.alpha = 255;
        s.extra[0] = e.m_pos.x;
        s.extra[2] = e.m_pos.z;
        s.startAngle = 0;
        s.pointFlag[0] = 0;
        s.pointFlag[4] = static_cast<uint8_t>(std::clamp(call.args[0], 0, 255));
    }
    return true;
}

bool LaunchShapedSpray(CVelEffect& e, const EffectCall&) {
    if (e.m_frame != 0)
        return true;
    skill_fx::Follow(e);
    bool big = false;
    CEffectPrim* p = LaunchSprayCloud(e, 150, &big);
    if (!p)
        return true;
    vector3d& shape = e.m_auxPos;
    for (RingSlot& s : p->m_ring) {
        const int heading = skill_fx::Whole(shape.y) % 360;
        s.arc = static_cast<int16_t>(heading);
        // Too small (or no number at all) is raised on the effect itself, so later sprays of the
        // effect agree.
        if (!(shape.x >= kLeastSpraySize))
            shape.x = kLeastSpraySize;
        s.tilt = static_cast<int16_t>(skill_fx::Clamped(shape.x, 10, SHRT_MAX));
        const float scale = static_cast<float>(s.tilt) / 10;
        // Three two-digit colour groups; anything before them is dropped, a negative code is none.
        const int code = skill_fx::Clamped(shape.z, 0, INT_MAX) % 1000000;
        s.pointFlag[10] = static_cast<uint8_t>(code / 10000);
        s.pointFlag[11] = static_cast<uint8_t>(code / 100 % 100);
        s.pointFlag[12] = static_cast<uint8_t>(code % 100);
        s.active = 1;
        s.height = 0.05f;
        s.radius = SprayDropSize(big) * scale;
        const float c = GetCos(heading), sn = GetSin(heading);
        for (const DropSlot& d : kFourDrops) {
            DropPlace at = SprayDrop(s, d, 45);
            at.x *= scale;
            at.y *= scale;
            at.z *= scale;
            PutDrop(s, d, {at.x * c - at.z * sn, at.y, at.x * sn + at.z * c});
        }
        s.pointFlag[0] = 2;
    }
    return true;
}

} // namespace newer_fx
