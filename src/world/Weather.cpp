/*
 * Keeps a map's light and its weather effect going from frame to frame. A light read from a world
 * description arrives through the hook and resets the colours; FadeAmbient then moves the current
 * colour and blends it with the ambient one into m_result. Launches go to the current player, and
 * the owner's id is kept beside the raw effect pointer so that FadeAmbient can drop the pointer
 * once the world has lost the owner or the owner no longer lists the effect.
 */
#include "world/Weather.h"

#include "3dlib/Geometry.h"
#include "actor/Player.h"
#include "mode/game/GameMode.h"
#include "res/WorldScene.h"
#include "state/GameStateDisplay.h"
#include "world/World.h"

namespace {
constexpr int kWindingDown = 300;

void OnWorldLightRead(const float diffuse[3], const float ambient[3]) {
    g_weather.SetMapLight(diffuse, ambient);
}

/// The player of the current map, or none.
CAbleToMakeEffect* CurrentPlayer() {
    CGameMode* mode = CurrentGameMode();
    if (!mode || !mode->m_world)
        return nullptr;
    return mode->m_world->m_player;
}

/// The owner by its id among the current world's objects, or none once the world dropped it.
CAbleToMakeEffect* FindOwner(uint64_t id) {
    CGameMode* mode = CurrentGameMode();
    if (!id || !mode || !mode->m_world)
        return nullptr;
    for (CGameObject* o : mode->m_world->m_objectList)
        if (o->m_id == id)
            return dynamic_cast<CAbleToMakeEffect*>(o);
    return nullptr;
}
} // namespace

CWeather g_weather;
int g_playerBlindShown = 0;

CWeather::CWeather() { g_worldLightHook = &OnWorldLightRead; }

void CWeather::LoadList(const char* map, const char* weather) {
    m_entries.emplace_back(map ? map : "", weather ? weather : "");
}

// The diffuse colour becomes both the current value and the ceiling, so a new map light cancels a
// fade in progress.
void CWeather::SetMapLight(const float diffuse[3], const float ambient[3]) {
    for (int c = 0; c < 3; ++c) {
        m_current[c] = m_ceiling[c] = diffuse[c];
        m_base[c] = ambient[c];
    }
}

void CWeather::StartForMap(const std::string& mapFile) {
    if (!g_displayState.m_isEffectOn)
        return;
    // The search goes on after a match, so a map listed twice has both entries handled in order;
    // an unknown weather name does nothing.
    for (const auto& [map, weather] : m_entries) {
        if (map != mapFile)
            continue;
        if (weather == "snow")
            StartSnow();
        else if (weather == "sakura")
            StartSakura();
        else if (weather == "pokjuk")
            StartFireworks();
    }
}

void CWeather::Launch(int effectId) {
    if (m_currentEffect && m_currentEffect->m_duration - m_currentEffect->m_frame <= kWindingDown)
        return;
    CAbleToMakeEffect* owner = CurrentPlayer();
    m_effectOwner = owner ? owner->m_id : 0;
    if (effectId < 0)
        return;
    m_currentEffect = owner ? owner->LaunchEffect(effectId, 0, 0, 0, 0) : nullptr;
}

void CWeather::StartSnow() { Launch(162); }
void CWeather::StartSakura() { Launch(163); }

void CWeather::LaunchByKind(uint8_t kind) {
    static constexpr int kIds[16] = {229, 230, 233,  515,  516, 592, -1, 697,
                                     698, 945, 1045, 1115, -1,  -1,  -1, 1145};
    // A kind marked -1 or from 16 up launches nothing; the bound check keeps the table read in
    // range.
    Launch(kind < 16 ? kIds[kind] : -1);
}

void CWeather::StartFireworks() {
    CAbleToMakeEffect* owner = CurrentPlayer();
    m_effectOwner = owner ? owner->m_id : 0;
    if (!owner)
        return;
    owner->LaunchEffect(301, 0, 0, 0, 0);
    // These launches are not stored in m_currentEffect, so StopEffect does not shorten them.
    for (int i = 0; i < 160; ++i)
        owner->LaunchEffect(297, 0, 0, 0, 0);
}

void CWeather::StopEffect() {
    if (m_currentEffect)
        m_currentEffect->m_duration = m_currentEffect->m_frame + kWindingDown;
}

void CWeather::FadeAmbient() {
    if (m_dark == 1) {
        for (int c = 0; c < 2; ++c)
            if (m_current[c] > 0.5f)
                m_current[c] -= 0.005f;
    } else {
        for (int c = 0; c < 3; ++c)
            if (m_current[c] < 1.0f && m_current[c] < m_ceiling[c])
                m_current[c] += 0.005f;
    }
    if (m_currentEffect) {
        CAbleToMakeEffect* owner = FindOwner(m_effectOwner);
        if (!owner || !owner->IsEffectListed(m_currentEffect))
            m_currentEffect = nullptr;
    }
    // Inverts, multiplies and inverts back: base 0.4 and current 0.5 give 1 - 0.6 * 0.5 = 0.7.
    // With both in 0..1 the result is never darker than either.
    for (int c = 0; c < 3; ++c)
        m_result[c] = 1.0f - (1.0f - m_base[c]) * (1.0f - m_current[c]);
}

void CWeather::GetSunPosition(float out[3]) const {
    out[0] = GetCos(90) * 1000.0f;
    out[1] = -GetSin(90) * 1000.0f;
    out[2] = 0.0f;
}
