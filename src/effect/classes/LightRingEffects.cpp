/*
 * Builds rings of light from bands of ribbon points and animates them tick by tick. The song ring
 * is built once in Init and afterwards only scaled and turned through its matrix, while the
 * healing rings get new edges for their points in each Process. CHealEffect looks up its id in a
 * schedule table that adds walls, cones and sparkles on set frames, and its step methods then age,
 * fade and reshape them. The fade frames belong to the effect, not to a ring, so the ring added
 * last decides for its whole group.
 */
#include "effect/classes/LightRingEffects.h"

#include "effect/EffectDuration.h"
#include "effect/classes/ClassCommon.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "state/GameStateTypes.h"

#include <algorithm>

using namespace fx;

namespace {
// Slots of a ring segment's working values; its height is `m_speed`, its start angle `m_angle`.
constexpr size_t kTilt = band_slot::kTilt, kArc = band_slot::kSpan, kHeightFactor = band_slot::kHeight;
// A sparkle's spin and rise.
constexpr size_t kSpin = 2, kRise = 3;

/// The angle of segment i of a ring: the arc shared out over 20 steps from the start angle.
int SegmentAngle(const CParticle* p, int i) { return BandAngle(p->WorkInt(kArc), i, p->m_angle); }

RibbonEdge SegmentEdge(const CParticle* p, int angle, float e) {
    return RingEdge(angle, p->m_size, p->WorkInt(kTilt), e);
}

/// A sparkle's smallest size, the tenths it may grow by, and its slowest rise.
struct SparkleLook {
    float size;
    int sizeSteps;
    float rise;
};
// Kinds without a case share kUsual. AddSparkles adds 0 to sizeSteps - 1 tenths, so kind 2 ranges
// from 0.4 to 4.3 and the rest from 2.0 to 2.9. The looks are static, which keeps the returned
// reference valid.
const SparkleLook& SparkleLookOf(int kind) {
    static constexpr SparkleLook kSmall{0.4f, 40, 0.4f}, kFast{2.0f, 10, 0.6f}, kSlow{2.0f, 10, 0.3f},
        kUsual{2.0f, 10, 0.4f};
    switch (kind) {
    case 1:
        return kFast;
    case 2:
        return kSmall;
    case 4:
        return kSlow;
    default:
        return kUsual;
    }
}
} // namespace

// ---------------------------------------------------------------- CFriggSongEffect

void CFriggSongEffect::Init() {
    // The length is that of effect id 1059, whatever id this effect itself runs under.
    m_duration = GetEffectDurationOf(1059);
    AddStandingRing(segments, band, m_pos, m_effectId, 0,
                    {"effect\\ring_blue.tga", 50, 50, 200, 50, 360, 90, 120.0f, 0, 2.5f, 0});
}

void CFriggSongEffect::Process() {
    for (CParticle* p : segments) {
        p->m_pos = m_pos;
        float h;
        // The ring stays almost flat for ages 0 to 19, then follows a sine in degrees that reaches
        // the full m_speed at age 110.
        if (p->m_age < 20) {
            h = 1.0f;
        } else if (p->m_age <= 140) {
            h = std::max(0.0f, Sin(p->m_age - 20) * p->m_speed);
        } else {
            // From age 141 the stored height itself is used up, by half a unit plus one percent a
            // tick: 120 becomes 118.3. The clamp keeps the ring from growing downwards.
            p->m_speed = std::max(0.0f, p->m_speed - 0.5f - p->m_speed * 0.01f);
            h = p->m_speed;
        }
        p->SetWorkFloat(kHeightFactor, h);
        CMatrix m;
        m.MakeYRotation(static_cast<float>(static_cast<int>(p->m_angle - static_cast<float>(p->m_age))) /
                        180.0f * kPi);
        // Only y is scaled, so the radius stays; h counts in percent with a tenth on top, and 100
        // gives a factor of 1.1.
        m.Scale(1, h / 100.0f * 1.1f, 1);
        p->m_matLocal = m;
        ++p->m_age;
    }
}

void CFriggSongEffect::Render() {
    for (CParticle* p : segments)
        DrawRibbonPoint(p);
}

void CFriggSongEffect::ReleaseParts() { ReleaseAll(segments); }

void CFriggSongEffect::PlaySound() {
    if (m_effectId == 715)
        AddSoundCue(0, "effect\\wm_frigg_song.wav", 0, 0);
}

// ---------------------------------------------------------------- CHealEffect

namespace {
struct WallKind {
    const char* texture;
    int16_t red, green, blue;
    int height;      ///< 0: h0 of the call (kind 3); -1: drawn per segment (kinds 4, 7, 8)
    bool fixedStart; ///< 0 and 180, else a random angle per band
    float sizeBase, sizePerBand;
    bool randomSize; ///< kind 3: (rand() % 100) x 0.005 more
    int fadeFrame;
};
// A row's position is the kind that AddWallRing takes, so reordering rows would change what
// kHealSchedules starts.
constexpr WallKind kWallKinds[] = {
    {"effect\\ring_white.tga", 140, 210, 140, 60, true, 4.6f, 0.4f, false, 60},
    {"effect\\ring_white.tga", 140, 210, 140, 60, true, 4.6f, 0.4f, false, 40},
    {"effect\\alpha_down.tga", 140, 210, 140, 90, true, 4.2f, 0.1f, false, 40},
    {"effect\\alpha_down.tga", 255, 255, 255, 0, false, 4.5f, 0.2f, true, 30},
    {"effect\\alpha_down.tga", 140, 210, 140, -1, false, 4.6f, 0.2f, false, 60},
    {"effect\\ring_blue.tga", 100, 100, 255, 60, true, 4.6f, 0.4f, false, 40},
    {"effect\\ring_white.tga", 115, 25, 115, 60, true, 4.6f, 0.4f, false, 60},
    {"effect\\alpha_down.tga", 0, 255, 255, -1, false, 4.6f, 0.2f, false, 60},
    {"effect\\alpha_down.tga", 255, 255, 0, -1, false, 4.6f, 0.2f, false, 60},
};

struct ConeKind {
    int kind;
    const char* texture;
    int16_t red, green, blue;
    float height, sizeBase, sizePerBand;
    int tilt[2];
    int fadeFrame;
};
constexpr ConeKind kConeKinds[] = {
    {0, "effect\\ring_white.tga", 140, 210, 140, 12, 5.0f, 0.2f, {50, 48}, 60},
    {1, "effect\\ring_white.tga", 140, 210, 140, 18, 5.0f, 0.2f, {50, 48}, 40},
    {2, "effect\\alpha_down.tga", 140, 210, 140, 10, 5.3f, 0.1f, {46, 44}, 30},
    {5, "effect\\ring_blue.tga", 100, 100, 255, 18, 5.0f, 0.2f, {50, 48}, 40},
};

/// The rings and sparkles of one id: which kinds start on schedule frames 0 and 1, and the
/// kinds of sparkles with their rule.
struct HealSchedule {
    int32_t id;
    int wall0, cone0, wall1, cone1; ///< -1: none
    int sparkleKind;                ///< -1: none
    int sparkleUntil;               ///< sparkles while the frame is below this, every sixth frame
    int extraSparkleKind;           ///< also when frame mod 9 is 2 (325)
};
constexpr HealSchedule kHealSchedules[] = {
    {253, 5, 5, -1, -1, -1, 0, -1},   {312, 4, -1, -1, -1, 4, 51, -1},  {313, 0, 0, -1, -1, 0, 51, -1},
    {320, 3, -1, -1, -1, 3, 26, -1},  {325, 1, 1, 2, 2, 1, 51, 2},      {1113, 6, -1, -1, -1, 6, 51, -1},
    {1143, 7, -1, -1, -1, 7, 51, -1}, {1144, 8, -1, -1, -1, 8, 51, -1},
};

} // namespace

void CHealEffect::PlaySound() {
    if (m_effectId == 253) {
        static const std::string wave = plat::codepage::K("effect\\흡기.wav");
        AddSoundCue(0, wave.c_str(), 0, 0);
    } else if (m_effectId == 312 || m_effectId == 313 || m_effectId == 320 || m_effectId == 325) {
        AddSoundCue(0, "_heal_effect.wav", 0, 0);
    }
}

void CHealEffect::AddWallRing(int kind) {
    if (kind < 0 || kind >= static_cast<int>(std::size(kWallKinds)))
        return;
    const WallKind& k = kWallKinds[kind];
    // Drawn for every valid kind although only height 0 uses it, as is the start angle below for
    // fixed starts. Skipping a draw would shift the results of later Rand calls.
    const int h0 = Rand() % 20 + 40;
    wallFadeFrame = k.fadeFrame;
    for (int r = 0; r < 2; ++r) {
        const int randomStart = Rand() % 360;
        const float size = k.randomSize ? static_cast<float>(Rand() % 100) * 0.005f + k.sizeBase +
                                              k.sizePerBand * static_cast<float>(r)
                                        : k.sizePerBand * static_cast<float>(r) + k.sizeBase;
        // 21 points close the 20 steps: over an arc of 360 they stand 18 degrees apart, and point
        // 20 falls on point 0 again.
        for (int i = 0; i <= 20; ++i) {
            CParticle* p = NewBandPoint(m_pos, m_effectId, i, r,
                                        {k.texture, 0, k.red, k.green, k.blue, 360, 90, 0,
                                         static_cast<float>(k.fixedStart ? r * 180 : randomStart), size, 0});
            if (!p)
                continue;
            // The height comes last: the kinds that draw one draw it for every point.
            p->m_speed = k.height > 0    ? static_cast<float>(k.height)
                         : k.height == 0 ? static_cast<float>(h0)
                                         : static_cast<float>(r * (Rand() % 20) + 40);
            walls.push_back(p);
        }
    }
}

void CHealEffect::AddConeRing(int kind) {
    const ConeKind* k = nullptr;
    for (const ConeKind& c : kConeKinds)
        if (c.kind == kind)
            k = &c;
    if (!k)
        return;
    // This also governs cones already added: for id 325 kind 1 sets 40 on frame 0 and kind 2
    // replaces it with 30 on frame 1, so both start to fade at age 30.
    coneFadeFrame = k->fadeFrame;
    for (int r = 0; r < 2; ++r) {
        const int start = Rand() % 360;
        for (int i = 0; i <= 20; ++i) {
            CParticle* p = NewBandPoint(m_pos, m_effectId, i, r,
                                        {k->texture, 0, k->red, k->green, k->blue, 360, k->tilt[r], k->height,
                                         static_cast<float>(start),
                                         k->sizePerBand * static_cast<float>(r) + k->sizeBase, 0});
            if (p)
                cones.push_back(p);
        }
    }
}

void CHealEffect::AddSparkles(int kind) {
    for (int i = 0; i < 4; ++i) {
        CParticle* p = NewQuad(m_pos, 5, m_effectId, i, 0, 1);
        if (!p)
            continue;
        p->SetTexture("effect\\pok1.tga");
        p->m_alpha = 0;
        p->m_angle = 0;
        p->SetWorkInt(kSpin, 0);
        const float ox = static_cast<float>(Rand() % 13 - 6);
        const float oz = static_cast<float>(Rand() % 13 - 6);
        p->m_offset = {ox, 0, oz};
        p->SetColor(220, 250, 220);
        const SparkleLook& look = SparkleLookOf(kind);
        // The size is drawn before the rise: the random source's order is part of the look.
        const float size = look.size + 0.1f * static_cast<float>(Rand() % look.sizeSteps);
        const float rise = look.rise + 0.01f * static_cast<float>(Rand() % 40);
        p->m_size = size;
        p->SetWorkFloat(kRise, rise);
        if (kind == 7)
            p->SetColor(0, 255, 255);
        else if (kind == 8)
            p->SetColor(255, 255, 0);
        sparkles.push_back(p);
    }
}

// Relies on scheduleFrame advancing once per tick after this call. The ids in the table differ, so
// at most one row acts, and an id without a row adds nothing.
void CHealEffect::RunSchedule() {
    for (const HealSchedule& s : kHealSchedules) {
        if (s.id != m_effectId)
            continue;
        const int f = scheduleFrame;
        if (f == 0) {
            AddWallRing(s.wall0);
            AddConeRing(s.cone0);
        } else if (f == 1) {
            AddWallRing(s.wall1);
            AddConeRing(s.cone1);
        }
        if (s.sparkleKind >= 0 && f < s.sparkleUntil && f % 6 == 0)
            AddSparkles(s.sparkleKind);
        // For id 325 this falls on frames 2, 11, 20, 29, 38 and 47, which never meet the multiples
        // of 6 above.
        if (s.extraSparkleKind >= 0 && f < s.sparkleUntil && f % 9 == 2)
            AddSparkles(s.extraSparkleKind);
    }
}

void CHealEffect::StepSegment(CParticle* p, int32_t fadeFrame, bool wall) {
    p->m_pos = m_pos;
    const int age = p->m_age;
    // A negative fade frame means no fading. From alpha 0, the 16 ticks of ages 0 to 15 reach 80,
    // well under the cap; with a fade frame of 60, losing 2 a tick uses that up at age 99.
    if (fadeFrame < 0 || age < fadeFrame) {
        if (age <= 15)
            p->m_alpha = std::min(p->m_alpha + 5, 180);
    } else {
        p->m_alpha = std::max(p->m_alpha - 2, 0);
    }
    const int i = p->m_index;
    const float height = p->m_speed;
    // Neighbouring points are 34 degrees apart in the wave. Wall points of serial 0 move on by 4
    // degrees a tick and those of serial 1 by 3, so the bands drift against each other; cones move
    // by 2.
    const int wave = wall ? ((4 - p->m_serial) * age + 34 * i) % 360 : ((age + 17 * i) * 2) % 360;
    // The edge swings between half and full height, 30 to 60 for a height of 60. Up to age 90 the
    // sine of the age lets it grow from nothing.
    float e = height * 0.25f * Sin(wave) + height * 0.75f;
    if (age <= 90)
        e *= Sin(age);
    e = std::max(e, 0.0f);
    (wall ? wallBand : coneBand).Join(p, i, SegmentEdge(p, SegmentAngle(p, i), e));
    ++p->m_age;
}

void CHealEffect::StepSparkle(CParticle* p) {
    p->m_pos = m_pos;
    const int spin = p->WorkInt(kSpin);
    p->SetWorkInt(kSpin, spin - 5 < 0 ? spin + 355 : spin - 5);
    const int age = p->m_age;
    if (age <= 10) {
        // The 3 taken off below applies here too, so alpha climbs by 12 a tick to 132 at age 10
        // and then sinks to 0 at age 54.
        p->m_alpha += 15;
    } else if (m_effectId != 312) {
        // The four sparkles of a burst change picture for two ticks in turn: index 3 at ages 14
        // and 15, index 0 at 35 and 36.
        const int flash = 35 - 7 * p->m_index;
        p->SetTexture(age == flash || age == flash + 1 ? "effect\\pok3.tga" : "effect\\pok1.tga");
    }
    p->m_alpha = std::max(p->m_alpha - 3, 0);
    p->m_offset.y -= p->WorkFloat(kRise);

    if (CGameMode* mode = EffectGameMode(); mode && mode->GetMapName() == "ecl_fild01.rsw")
        p->m_alpha = std::min(p->m_alpha, 100);
    const int s = p->WorkInt(kSpin);
    // 450 is a quarter turn plus a full one, which keeps the angle positive: a latitude of 50
    // gives 40.
    const int a = (450 - static_cast<int>(EffectCameraLatitude())) % 360;
    const int b = 360 - static_cast<int>(EffectCameraRotation());
    vector3d corner[4];
    // The corners start 90 degrees apart on a circle of radius m_size in the x-z plane, then are
    // tipped about x by a and turned about y by b to follow the camera.
    for (int k = 0; k < 4; ++k) {
        const int angle = (s + 90 * k) % 360;
        float x = Cos(angle) * p->m_size, y = 0, z = Sin(angle) * p->m_size;
        const float y1 = Cos(a) * y + Sin(a) * z;
        const float z1 = Cos(a) * z - Sin(a) * y;
        const float x2 = Cos(b) * x - Sin(b) * z1;
        const float z2 = Sin(b) * x + Cos(b) * z1;
        corner[k] = {x2 + p->m_offset.x, y1 + p->m_offset.y, z2 + p->m_offset.z};
    }
    // The corners were computed around the rim, but m_corner is filled row by row, so its entries
    // 0 and 3 are opposite corners.
    static constexpr int kOrder[4] = {3, 0, 2, 1};
    for (int c = 0; c < 4; ++c) {
        p->m_corner[c].x = corner[kOrder[c]].x;
        p->m_corner[c].y = corner[kOrder[c]].y;
        p->m_corner[c].z = corner[kOrder[c]].z;
    }
    ++p->m_age;
}

void CHealEffect::Process() {
    // Adding parts before stepping takes a new part through its age 0 in the same tick, before
    // Render first draws it.
    RunSchedule();
    ++scheduleFrame;
    for (CParticle* p : walls)
        StepSegment(p, wallFadeFrame, true);
    for (CParticle* p : cones)
        StepSegment(p, coneFadeFrame, false);
    for (CParticle* p : sparkles)
        StepSparkle(p);
}

void CHealEffect::Render() {
    DrawRibbon(walls);
    DrawRibbon(cones);
    DrawFullQuads(sparkles);
}

void CHealEffect::ReleaseParts() {
    ReleaseAll(walls);
    ReleaseAll(cones);
    ReleaseAll(sparkles);
}
