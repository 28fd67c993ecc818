// Sheets of fog and cloud and twinkling stars hanging in the air round the player, drifting
// snowflakes, and rings of sparks. Each launches one primitive whose four layers renew themselves.
#include "effect/skill/LayeredFx.h"
#include "effect/skill/SkillFx.h"

#include "actor/GameActor.h"
#include "effect/Effect.h"
#include "effect/EffectPrim.h"
#include "effect/VelEffect.h"

namespace skill_fx {

namespace {

/// Fog of kind 0 shows only round a player standing higher than this (y grows downward).
constexpr float kFogCeiling = -152;
constexpr const char* kWideStarMap = "ecl_fild01.rsw";

uint8_t SkyStyle(int kind) {
    switch (kind) {
    case 3:
        return 12;
    case 5:
    case 11:
        return 14;
    case 7:
    case 12:
        return 16;
    case 8:
    case 13:
        return 17;
    case 9:
        return 23;
    case 14:
        return 24;
    case 15:
        return 25;
    default:
        return 0;
    }
}

/// A distance of 25 up to `span` + 24, on either side at random.
float EitherSide(int span) {
    float v = static_cast<float>(Rand() % span + 25);
    if (Rand() % 2 == 0)
        v = -v;
    return v;
}

/// Where a sheet hangs: x and z from the player (absolute at the end), y absolute.
vector3d SheetPlace(int kind, const vector3d& player) {
    float x = 0, y = 0, z = 0;
    switch (kind) {
    case 0:
    case 2:
    case 5:
        y = static_cast<float>(Rand() % 10) + (kind == 0 ? -125.0f : kind == 5 ? 20.0f : 0.0f);
        x = static_cast<float>(Rand() % 300 - 150);
        z = static_cast<float>(Rand() % 300 - 150);
        break;
    case 3:
        // Fog follows the ground: 20 to 24 over it at the sheet's own spot.
        x = static_cast<float>(Rand() % 300 - 150);
        z = static_cast<float>(Rand() % 300 - 150);
        y = EffectGroundHeight(player.x + x, player.z + z) - 20 - static_cast<float>(Rand() % 5);
        break;
    case 9:
    case 15: {
        y = static_cast<float>(Rand() % 10 + 80);
        const int span = EffectMapName() == kWideStarMap ? 400 : 200;
        x = static_cast<float>(Rand() % span + 25);
        z = static_cast<float>(Rand() % span + 25);
        if (Rand() % 2 == 0)
            x = -x;
        if (Rand() % 2 == 0)
            z = -z;
        break;
    }
    default:
        y = static_cast<float>(Rand() % 10 + 40);
        x = EitherSide(200);
        z = EitherSide(200);
        break;
    }
    return {player.x + x, y, player.z + z};
}

} // namespace

bool ProcessSkyLayer(CVelEffect& e, const EffectCall& call) {
    // The sky hangs round the player wherever the effect was launched.
    const EffectActor* player = EffectPlayer();
    if (player)
        e.m_pos = player->m_pos;
    if (e.m_frame == kEndless - 1) {
        e.m_frame = 0;
        e.m_duration = kEndless;
    }
    if (e.m_frame != 0 || !player)
        return true;
    const int kind = static_cast<uint8_t>(call.args[0]);
    CEffectPrim* p = nullptr;
    if (kind == 9 || kind == 15) {
        p = LaunchLayered(e, 33, {});
        if (p)
            TextureSeries(*p, "effect\\star", 6, ".bmp");
    } else {
        static constexpr const char* kFog[3] = {"effect\\fog1.tga", "effect\\fog2.tga", "effect\\fog3.tga"};
        static constexpr const char* kCloud[3] = {"effect\\cloud4.tga", "effect\\cloud1.tga",
                                                  "effect\\cloud2.tga"};
        p = LaunchLayered(e, 33, {});
        if (p) {
            // Three entries, only the first filled.
            const int pick = Rand() % 3;
            Textures(*p, {kind == 3 ? kFog[pick] : kCloud[pick]});
            p->m_textures.resize(3, nullptr);
        }
    }
    if (!p)
        return true;
    const vector3d at = player->m_pos;
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.tick = 0;
        s.pointHeight[7] = static_cast<float>(kind);
        s.arc = 45;
        if (kind == 0) {
            s.pointHeight[6] = kFogCeiling;
            // Below the ceiling the sheets start past their fade-in and stay unseen.
            if (at.y > kFogCeiling)
                s.tick = 300;
        }
        s.alpha = 0;
        s.pointFlag[0] = 0;
        s.startAngle = static_cast<int16_t>(300 + Rand() % 200);
        const vector3d place = SheetPlace(kind, at);
        s.extra[0] = place.x;
        s.extra[1] = place.y;
        s.extra[2] = place.z;
        for (int i = 0; i < 4; ++i)
            s.pointHeight[i] = static_cast<float>(Rand() % 360);
        s.radius = static_cast<float>(kind == 3 ? 35 + Rand() % 10 : 30 + Rand() % 20);
        s.pointHeight[8] = static_cast<float>(Rand() % 360);
        s.pointFlag[2] = SkyStyle(kind);
    }
    return true;
}

bool ProcessSnowfall(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchLayered(
        e, 134,
        {"effect\\E9_snow.tga", "effect\\E9_snow01.tga", "effect\\E9_snow02.tga", "effect\\E9_snow03.tga"});
    if (!p)
        return true;
    p->m_size = 0;
    p->m_offset = e.m_param;
    int16_t heading = 0;
    VectorToAngle(e.m_pos.x - e.m_param.x, e.m_pos.z - e.m_param.z, &heading);
    for (RingSlot& s : p->m_ring) {
        s.active = 1;
        s.tick = 0;
        s.radius = 2.5f + 0.08f * static_cast<float>(Rand() % 21);
        s.extra[7] = e.m_pos.y - 12;
        s.pointFlag[2] = static_cast<uint8_t>(Rand() % 4);
        s.pointHeight[10] = 0;
        s.arc = static_cast<int16_t>(Rand() % 360);
        s.pointHeight[8] = 0;
        s.alpha = 0;
        s.tilt = static_cast<int16_t>((heading + 160 + Rand() % 41) % 360);
        s.extra[0] = e.m_param.x;
        s.extra[1] = s.extra[7];
        s.extra[2] = e.m_param.z;
        s.startAngle = static_cast<int16_t>(Rand() % 360);
        s.pointFlag[0] = 3;
        s.pointFlag[4] = static_cast<uint8_t>(call.args[0]);
        s.pointFlag[5] = static_cast<uint8_t>(60 - Rand() % 21);
    }
    return true;
}

bool ProcessSparkRings(CVelEffect& e, const EffectCall& call) {
    Follow(e);
    if (e.m_frame != 0)
        return true;
    CEffectPrim* p = LaunchLayered(e, 99,
                                   {"effect\\super1.bmp", "effect\\super2.bmp", "effect\\super3.bmp",
                                    "effect\\super4.bmp", "effect\\super5.bmp"});
    if (!p)
        return true;
    p->AllSlotsOff();
    // There are four layer records; a larger count fills those four.
    const int layers = call.args[0] < 0 ? 0 : call.args[0] > 4 ? 4 : call.args[0];
    // Where rings 0 to 3 keep their heights among the layer's position and extra words.
    constexpr int kHeightWord[4] = {7, 1, 10, 4};
    for (int k = 0; k < layers; ++k) {
        RingSlot& s = p->StartSlot(k);
        s.radius = 2;
        for (int r = 0; r < 4; ++r) {
            s.pointHeight[4 * r] = 10;
            s.pointHeight[4 * r + 1] = static_cast<float>(40 * (r + 1));
            s.pointHeight[4 * r + 2] = static_cast<float>(Rand() % 5);
            s.pointHeight[4 * r + 3] = static_cast<float>(Rand() % 360);
            s.extra[kHeightWord[r]] = -static_cast<float>(Rand() % 10);
        }
        s.pointFlag[4] = static_cast<uint8_t>(call.args[1]);
    }
    return true;
}

} // namespace skill_fx
