// Effects drawn flat on the screen: flash rings and light rays round a character, a sand storm
// over the view, and the column of status icons at the right edge of the screen.
#include "effect/skill/SkillFx.h"

#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "actor/AbleToMakeEffect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"
#include "mode/game/GameMode.h"
#include "state/GameStateSprites.h"

#include <algorithm>
#include <array>

namespace skill_fx {

namespace {

// Goes in the active field of the icon's slot 0, next to the status id in startAngle, so an icon
// can be told from other primitives of kind 0.
constexpr uint8_t kStatusIconState = 'b';
constexpr int kIconGroups = 6;
/// The shown-id list has room for 100 ids and remembers 99 of them.
constexpr size_t kShownIds = 99;

void LaunchStatusIcon(CVelEffect& e, int status, const char* icon, int x, int y) {
    CEffectPrim* p = Launch(e, 0);
    if (!p)
        return;
    p->m_flags = 0x4;
    p->m_curMotion = 0;
    // One tick more than the frame at which ProcessEffect164 rewinds, so icons do not run out
    // before they are laid out again.
    p->m_duration = 99999999;
    p->m_width = 16;
    p->m_height = 16;
    p->m_anchorOffset = {static_cast<float>(x), static_cast<float>(y), 0};
    p->m_ring[0].active = kStatusIconState;
    p->m_ring[0].startAngle = static_cast<int16_t>(status);
    p->m_textures = {g_texMgr.GetTexture(icon, false), g_texMgr.GetTexture("effect\\white02.bmp", false)};
}

// Walks the whole record list once for each group, so icons are ordered by group first and by
// record order within a group.
void BuildStatusIcons(CVelEffect& e) {
    if (!g_renderer)
        return;
    std::array<int, kShownIds + 1> shown{};
    size_t shownCount = 0;
    StatusIconColumn column(g_renderer->GetWidth(), g_renderer->GetHeight());
    for (int group = 0; group < kIconGroups; ++group)
        for (const PlayerStatusRecord& r : CGameMode::s_statusRecords) {
            const char* icon = g_spriteState.GetStatusIconFileName(r.type, group);
            if (!icon || !*icon)
                continue;
            // Two statuses share the one slot.
            const int id = r.type == 42 ? 12 : r.type;
            // The list of shown ids spans all groups, so a status with icons in two groups appears
            // once, with the icon of the lower group. Types 12 and 42 both search for 12, and
            // whichever comes first takes the place.
            if (std::find(shown.begin(), shown.begin() + static_cast<long>(shownCount), id) !=
                shown.begin() + static_cast<long>(shownCount))
                continue;
            int x = 0, y = 0;
            // A place is taken only after both tests have passed, so skipped records leave no gap
            // in the column.
            column.Next(&x, &y);
            LaunchStatusIcon(e, id, icon, x, y);
            // Keeps the write inside the array. Once 99 ids are held, further icons are still
            // launched but their ids are not remembered.
            if (shownCount < kShownIds)
                shown[shownCount++] = id;
        }
}

} // namespace

void StatusIconColumn::Next(int* x, int* y) {
    // Tests the y of the last icon placed, not of the next. At height 600 the limit is 550: the
    // twelfth icon still follows one at 535 and lands at 570, then the thirteenth opens a new
    // column at 185.
    if (m_rows * 35 + 150 >= m_screenHeight - 50) {
        m_x -= 45;
        m_rows = 0;
    }
    ++m_rows;
    *x = m_x;
    *y = 150 + 35 * m_rows;
}

namespace {

using skill_fx::Fl;

/// A flash ring round the owner's screen point.
struct FlashRing {
    int duration;
    float offsetY;
    // A filled ring uses `radius`; an unfilled one ignores it and gets a fixed arc angle and
    // maximum size of 10.
    bool filled;
    float radius, radiusSpeed, radiusAccel;
    // Without the ramp `maxAlpha` is ignored and the primitive keeps the alpha it was launched
    // with.
    bool ramp;
    float maxAlpha;
    int fadeOut;
    const char* texture;
};

void LaunchFlashRing(CVelEffect& e, const FlashRing& r) {
    CEffectPrim* p = Launch(e, 4);
    if (!p)
        return;
    p->m_duration = r.duration;
    p->m_anchorOffset.y = r.offsetY;
    if (r.filled) {
        p->m_flags |= 0x1;
        p->m_radius = r.radius;
    } else {
        p->m_arcAngle = 10;
        p->m_maxSize = 10;
    }
    p->m_radiusSpeed = r.radiusSpeed;
    p->m_radiusAccel = r.radiusAccel;
    if (r.ramp) {
        p->m_alpha = 0;
        p->m_maxAlpha = r.maxAlpha;
        // A sixth of the peak per step: a peak of 170 gives about 28.3.
        p->m_alphaSpeed = r.maxAlpha / 6;
    }
    p->m_fadeOutFrame = r.fadeOut;
    Textures(*p, {r.texture});
}

/// A burst of light rays turning round the owner's screen point and slowing to a stop.
struct RayBurst {
    int count, duration;
    // Each base and range pair gives base + Rand() % range, so the range must not be 0 and base +
    // range itself is not reached. Arc and height speed are in tenths: 15 and 25 give arcs of 1.5
    // to 3.9.
    int arcBase, arcRange;
    int heightBase, heightRange;
    int heightSpeedBase, heightSpeedRange;
    bool collapsing;
    float maxAlpha;
    bool fades;
};

void LaunchRays(CVelEffect& e, const RayBurst& b) {
    for (int i = 0; i < b.count; ++i) {
        CEffectPrim* p = Launch(e, 3);
        if (!p)
            return;
        p->m_duration = b.duration;
        p->m_anchorOffset.y = -40;
        p->m_angleYaw = Fl(Rand() % 360);
        p->m_spinSpeed = Fl(10 + Rand() % 60) / 10;
        // Opposes the spin and spreads two thirds of it over the ray's life: speed 6 over 40 ticks
        // gives -0.1. The duration must not be 0.
        p->m_spinAccel = p->m_spinSpeed / Fl(b.duration) / -1.5f;
        p->m_arcAngle = Fl(b.arcBase + Rand() % b.arcRange) / 10;
        p->m_height = Fl(b.heightBase + Rand() % b.heightRange);
        p->m_heightSpeed = Fl(b.heightSpeedBase + Rand() % b.heightSpeedRange) / 10;
        if (b.collapsing)
            p->m_heightSpeed = -p->m_heightSpeed;
        p->m_alpha = 0;
        p->m_maxAlpha = b.maxAlpha;
        p->m_alphaSpeed = b.maxAlpha / 10;
        // Fading covers the last third, in whole ticks: a life of 40 fades from 27, one of 20 from
        // 14.
        if (b.fades)
            p->m_fadeOutFrame = b.duration - b.duration / 3;
        Textures(*p, {"EFFECT\\alpha_center.tga"});
    }
}

/// The stone curse's closing ring, of the given life.
FlashRing StoneCurseRing(int duration) {
    // The deceleration is chosen so that growth at 7 turns into shrinking, and the radius is back
    // at its start after duration + 40 ticks. For a life of 40 it is -0.175, which uses up the
    // speed just as the ring ends.
    return {
        duration, -20, false, 0, 7, 7.0f / Fl(duration + 40) * -2, false, 0, 0, "effect\\alpha_center.tga"};
}

} // namespace

bool ProcessEffect40(CVelEffect& e, const EffectCall&) {
    ScreenPoint(e);
    if (e.m_frame == 30) {
        Wave(e, "effect\\EF_Signum.wav");
        Wave(e, "effect\\EF_Bash.wav");
        LaunchFlashRing(e, {40, -40, true, 100, 0, 0, true, 170, 40 - 40 / 3, "effect\\alpha_down.tga"});
        LaunchRays(e, {20, 35, 15, 25, 30, 60, 95, 35, false, 200, false});
    }
    // The STR animation is stepped on every call and its result is the handler's own, unlike the
    // other handlers here, which return true.
    return e.StepStrAnimation(0, -80, 0);
}

bool ProcessEffect46(CVelEffect& e, const EffectCall&) {
    ScreenPoint(e);
    // One grain on each even frame from 0 to 58, thirty in all. The screen point above is
    // refreshed on the other frames too.
    if (e.m_frame % 2 != 0 || e.m_frame >= 60)
        return true;
    CEffectPrim* p = Launch(e, 0);
    if (!p)
        return true;
    p->m_flags = 0x8;
    // Lives end up to 99 ticks before the effect's own, so the grains do not vanish together.
    p->m_duration = e.m_duration - Rand() % 100;
    p->m_speed = Fl(260 + Rand() % 300) / 100;
    p->m_angleYaw = Fl(130 + Rand() % 15);
    p->m_width = 30;
    p->m_height = 30;
    // Offsets from the screen point: x runs from -500 to 139 and y from -240 to -191, so the
    // grains start mostly to the left and well above it.
    const int x = Rand() % 640 - 500;
    const int y = Rand() % 50 - 240;
    p->m_anchorOffset = {Fl(x), Fl(y), 0};
    p->m_period = 10 + Rand() % 10;
    p->m_alpha = 128;
    p->m_fadeOutFrame = p->m_duration - p->m_duration / 3;
    Textures(*p, {"effect\\sand1.bmp"});
    // Status icons are kind 0 as well and keep their mark in this field; the grains clear it.
    p->m_ring[0].active = 0;
    return true;
}

bool ProcessEffect82(CVelEffect& e, const EffectCall&) {
    ScreenPoint(e);
    Follow(e);
    const int f = e.m_frame;
    if (f == 0) {
        // The radius shrinks by 18.5 a tick, so 370 reaches nothing exactly at the end of the 20
        // ticks.
        LaunchFlashRing(e, {20, -40, true, 370, -370.0f / 20, 0, true, 130, 10, "effect\\alpha_down.tga"});
        LaunchRays(e, {5, 20, 5, 25, 350, 30, 150, 30, true, 150, true});
    }
    if (f == 37)
        Wave(e, "effect\\EF_Bash.wav");
    if (f == 50)
        if (CEffectPrim* p = Launch(e, 15)) {
            p->m_duration = 30;
            p->m_angleRoll = 90;
            p->m_widthSpeed = 1.5f;
            p->m_widthAccel = 0.15f;
            p->m_heightSpeed = 1.5f;
            p->m_heightAccel = 0.15f;
            p->m_anchorOffset.y = -7;
            p->m_alpha = 150;
            p->m_fadeOutFrame = 20;
            // From tick 15 the growth slows to a stop.
            p->m_changeFrame = 15;
            p->m_changeWidthSpeed = p->m_changeHeightSpeed = 0.5f;
            // Speed 0.5 falling by 1/30 a tick is used up in 15 ticks, from the change at tick 15
            // to the end at 30.
            p->m_changeWidthAccel = p->m_changeHeightAccel = -1.0f / 30;
            p->InitParticles();
            Textures(*p, {"effect\\ring_liner.tga"});
        }
    return true;
}

bool ProcessEffect121(CVelEffect& e, const EffectCall&) {
    ScreenPoint(e);
    if (e.m_frame == 0) {
        Wave(e, "effect\\EF_StoneCurse.wav");
        LaunchFlashRing(e, StoneCurseRing(e.m_duration));
    }
    return true;
}

bool ProcessEffect128(CVelEffect& e, const EffectCall&) {
    ScreenPoint(e);
    if (e.m_frame == 0) {
        // The effect is kept far longer than its ring, which gets a life of 40 of its own instead
        // of the effect's duration.
        e.m_duration = 9999;
        Wave(e, "effect\\black_overthrust.wav");
        Wave(e, "effect\\EF_StoneCurse.wav");
        LaunchFlashRing(e, StoneCurseRing(40));
    }
    return true;
}

bool ProcessEffect215(CVelEffect& e, const EffectCall&) {
    ScreenPoint(e);
    if (e.m_frame == 0)
        LaunchRays(e, {20, 40, 5, 25, 20, 40, 20, 30, false, 200, true});
    // Sent once, five ticks before the rays end. The owner may be absent by then, hence the test.
    if (e.m_frame == 35 && e.m_owner)
        e.m_owner->SendMsg(&e, 63, 0, 0, 0, 0);
    return true;
}

bool ProcessEffect164(CVelEffect& e, const EffectCall&) {
    // Rewinding to 0 makes the test below lay the icons out again in this same call.
    if (e.m_frame == 99999998)
        e.m_frame = 0;
    // A level other than 0 is the request to rebuild. It is cleared at once so that one request
    // causes one rebuild, and the old icons must go before the new ones are built below.
    if (e.m_level != 0) {
        // A rebuild: every icon goes and frame 0 lays them out again.
        e.m_level = 0;
        e.m_frame = 0;
        e.HandleMsg(&e, 25, 100, 0);
    }
    if (e.m_frame == 0)
        BuildStatusIcons(e);
    return true;
}

} // namespace skill_fx
