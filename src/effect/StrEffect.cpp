/*
 * Plays the STR animation that belongs to an effect id and keeps it in place over an owner. Init
 * takes a particle, sets its looping and loads a file named by the fixed table or, for ids from
 * 1241 up, by the Lua script. Each Process call then copies the effect's position into the
 * particle, shifts it by the offsets for the id and advances the animation, and Render draws the
 * result. The methods share m_strParticle, which is null before Init succeeds and after
 * ReleaseParts, so they test it before use. PlaySound may replace the render flags that Init sets
 * and therefore has to run after it.
 */
#include "effect/StrEffect.h"

#include "actor/GameActor.h"
#include "data/lua/LuaScript.h"
#include "effect/EffectLua.h"
#include "effect/EffectMemoryMgr.h"
#include "effect/StrParticle.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "state/GameStateJobs.h"

#include <algorithm>
#include <cstdio>

namespace {
struct StrRow {
    int32_t id;
    const char* file; ///< UTF-8; "%d" takes rand() % 3 + 1
};
// Names are stored as UTF-8 and converted before loading. The folder in a name matters beyond
// finding the file: the particle also looks up its layer textures in that folder.
constexpr StrRow kStrFiles[] = {
    {141, "Pneuma%d.str"},
    {204, "빨간포션.str"},
    {205, "주홍포션.str"},
    {206, "노란포션.str"},
    {207, "하얀포션.str"},
    {208, "파란포션.str"},
    {209, "초록포션.str"},
    {210, "fruit.str"},
    {211, "fruit_.str"},
    {992, "술식전개3.str"},
    {993, "술식전개4.str"},
    {994, "술식전개2.str"},
    {995, "술식전개5.str"},
    {996, "jyumonjikiri.str"},
    {997, "setsudan.str"},
    {998, "red_cross.str"},
    {999, "ez_cure.str"},
    {1001, "허무의그림자.str"},
    {1008, "술식해방.str"},
    {1009, "불길한붉은달빛.str"},
    {1010, "초승달2.str"},
    {1011, "흐린달빛환상2.str"},
    {1012, "cloudh.str"},
    {1034, "moonstar.str"},
    {1035, "strangelights.str"},
    {1036, "superstar.str"},
    {1061, "RL_C_MAKER\\deffender.str"},
    {1062, "RL_HAMER_GOD\\hogg2.str"},
    {1063, "RL_MESS_SPIRAL\\S5.str"},
    {1064, "RL_FIRE_RAIN\\fire_rain.str"},
    {1066, "RL_BANISHING_BUSTER\\vanishing1.str"},
    {1067, "RL_SLUGSHOT\\slug.str"},
    {1068, "RL_d_tail\\dtdt.str"},
    {1074, "RL_EXPLOSION\\boom.str"},
    {1075, "RL_C_MAKER\\cm.str"},
    {1076, "RL_QUICK_DRAW\\qd2.str"},
    {1077, "RL_P_ALTER\\platinum.str"},
    {1078, "RL_STORM\\S_STORM.str"},
    {1079, "EFST_DECORATION_OF_MUSIC\\note_1.str"},
    {1083, "efst_flowersmoke\\flowersmoke.str"},
    {1084, "efst_fstone\\fstone.str"},
    {1085, "efst_qscaraba\\qscaraba.str"},
    {1086, "efst_ljosalfar\\ljosalfar.str"},
    {1087, "efst_happiness_star\\moonstar2.str"},
    {1089, "efst_maple_falls\\maple_falls.str"},
    {1090, "Arrows_Effect_finish\\pol.str"},
    {1091, "efst_magical_feather\\magical_feather.str"},
    {1092, "efst_mermaid_loging\\bubblebubble.str"},
    {1094, "ach_complete\\ppring3.str"},
    {1095, "efst_time_accessory\\time_accessory.str"},
    {1098, "su_freshshrimp\\su_freshshrimp.str"},
    {1101, "su_sv_stemspear\\su_sv_stemspear.str"},
    {1102, "su_tunabelly\\su_tunabelly.str"},
    {1103, "su_scratch\\su_scratch.str"},
    {1105, "su_bite\\su_bite.str"},
    {1107, "su_scaroftarou\\su_scaroftarou.str"},
    {1108, "su_arclousedash\\su_arclousedash.str"},
    {1109, "su_pickypeck\\su_pickypeck.str"},
    {1116, "su_bunchofshrimp\\su_bunchofshrimp.str"},
    {1119, "bite_scar\\bite_scar.str"},
    {1121, "wide_critical_wound\\wide_critical_wound.str"},
    {1123, "su_grooming\\su_grooming.str"},
    {1124, "su_chattering\\su_chattering.str"},
    {1126, "su_hiss\\su_hiss.str"},
    {1127, "su_powerofflock\\su_powerofflock.str"},
    {1129, "su_svg_spirit\\su_svg_spirit.str"},
    {1133, "RL_fire_dance\\firedance.str"},
    {1134, "RL_richs_coin_A\\reachs.str"},
    {1136, "RL_anti_material\\anti.str"},
    {1137, "RL_e_chain\\eternal.str"},
    {1138, "RL_heat_barrel\\htb.str"},
    {1139, "RL_h_mine\\mine.str"},
    {1141, "we_oneforever\\we_oneforever.str"},
    {1142, "we_cheerup\\we_cheerup.str"},
    {1161, "Quagmire\\Quagmire.str"},
    {1162, "lord_of_vermillion\\lord_of_vermillion.str"},
    {1163, "MeteorStorm\\meteor%d.str"},
    {1218, "solar_burst\\solar_burst.str"},
    {1219, "sj_document\\sj_document.str"},
    {1220, "falling_star\\falling_star.str"},
    {1221, "flash_kick\\flash_kick.str"},
    {1228, "soul_golem\\soul_golem.str"},
    {1229, "newmoon_kick\\newmoon_kick.str"},
    {1230, "fullmoon_kick\\fullmoon_kick.str"},
    {1238, "soul_curse\\soul_curse.str"},
    {1239, "prominence_kick\\prominence_kick.str"},
};

template <size_t N> bool In(const int32_t (&ids)[N], int32_t id) {
    return std::find(ids, ids + N, id) != ids + N;
}

// Ids listed here loop, live as long as their owner is present and are not drawn while the owner
// is hidden.
constexpr int32_t kHeadTop[] = {1012, 1034, 1035, 1036, 1075, 1079, 1083, 1084,
                                1085, 1086, 1087, 1089, 1091, 1092, 1095};
// These take the same offsets over the owner as the head-top ids, but gain neither looping nor
// hiding from this list.
constexpr int32_t kPlaced[] = {1061, 1068, 1090, 1094, 1098, 1102, 1103, 1105, 1107, 1108, 1109,
                               1116, 1119, 1123, 1124, 1127, 1133, 1134, 1136, 1138, 1139, 1141,
                               1142, 1218, 1219, 1220, 1221, 1228, 1229, 1230, 1238, 1239};
// Their end depends on the owner and not on the animation. The list differs from the looping ids:
// 141 is kept here without looping, while 1090 loops but ends by its particle's life.
constexpr int32_t kOwnerBound[] = {141, 998, 1119, 1136, 1139, 1221};
// First hat id. The script counts from zero, so id 1241 asks about hat 0 and id 1250 about hat 9;
// the tests for ids above 1240 further down use the same limit.
constexpr int32_t kHatBase = 1241;

/// A hat query of the main script, answered only when the script defines the function.
template <class Out> bool AskHat(const char* function, const char* signature, int32_t effectId, Out* out) {
    CLuaScript* lua = EffectLuaFunction(function);
    return lua && LuaCallFunction(lua, function, signature, effectId - kHatBase, out);
}
} // namespace

CEZ2STREffect::CEZ2STREffect() : CEffect(-1) {}

CEZ2STREffect::~CEZ2STREffect() = default;

// A hat id counts without being listed, so new hats need no change to the table.
bool CEZ2STREffect::IsHeadTopEffect(int32_t effectId) {
    return effectId >= kHatBase || In(kHeadTop, effectId);
}

bool CEZ2STREffect::IsPlacedEffect(int32_t effectId) { return In(kPlaced, effectId); }

bool CEZ2STREffect::IsLoopingEffect(int32_t effectId) {
    return IsHeadTopEffect(effectId) || effectId == 998 || effectId == 1090 || effectId == 1119 ||
           effectId == 1136 || effectId == 1139 || effectId == 1221;
}

// Returns null for hat ids too, since the table ends at 1239; LoadStrForId relies on this to load
// from one source only.
const char* CEZ2STREffect::StrFileOf(int32_t effectId) {
    for (const StrRow& row : kStrFiles)
        if (row.id == effectId)
            return row.file;
    return nullptr;
}

// The particle keeps the callback, not the effect, so a call made before Init has created the
// particle is dropped.
void CEZ2STREffect::SetRenderCallback(RenderCallback callback) {
    if (m_strParticle)
        m_strParticle->m_submit = std::move(callback);
}

void CEZ2STREffect::Init() {
    CEZ2STRParticle* particle = NewSTRParticle(m_pos, 1);
    if (!particle)
        return;
    // The particle's own flag is what makes its Update restart after the last layer; without it
    // the particle sets its life to -1 and IsAlive ends the effect.
    if (IsLoopingEffect(m_effectId)) {
        m_bLoop = true;
        particle->m_loop = true;
    }
    CParticle::SetDefaultCorners(particle->m_corner);
    m_strParticle = particle;
    LoadStrForId(particle, m_effectId);
    particle->m_renderFlags = 5;
}

void CEZ2STREffect::LoadStrForId(CEZ2STRParticle* particle, int32_t effectId) {
    if (!particle)
        return;
    if (const char* file = StrFileOf(effectId)) {
        std::string name = plat::codepage::K(file);
        // Only the first "%d" is filled, with 1 to 3: a random 7 gives 7 % 3 + 1 = 2, so id 1163
        // loads meteor2.str.
        if (const size_t at = name.find("%d"); at != std::string::npos)
            name.replace(at, 2, std::to_string(plat::Random() % 3 + 1));
        particle->Load(name.c_str());
    }
    if (effectId >= kHatBase) {
        const char* answer = nullptr;
        // A missing function, a null answer and an empty name all leave the particle without a
        // file.
        if (AskHat("GetHatEfResName", "d>s", effectId, &answer) && answer && *answer) {
            const std::string name = answer;
            particle->Load(name.c_str());
        }
    }
}

void CEZ2STREffect::Process() {
    if (!m_strParticle)
        return;
    // Copied afresh on each call because PlaceOverOwner writes the shifted point back into the
    // particle; otherwise the offset would add up frame after frame.
    m_strParticle->m_pos = m_pos;
    const bool placed = PlaceOverOwner(m_strParticle);
    // Comes after the placement because Update projects the particle's position to the screen
    // anchor. An effect that was not placed has its anchor raised by 80 on the screen instead.
    m_strParticle->Update(0, placed ? 0.0f : -80.0f, 0);
    ++m_strParticle->m_age;
}

// Moves the particle in view space and transforms it back, so the shift runs along the screen's
// axes however the camera is turned. False means that nothing was moved and tells Process to use
// its fixed rise.
bool CEZ2STREffect::PlaceOverOwner(CEZ2STRParticle* particle) {
    if (!IsHeadTopEffect(m_effectId) && !IsPlacedEffect(m_effectId))
        return false;
    const EffectActor* owner = FindEffectActor(m_ownerId);
    if (!owner)
        return false;
    const float h = GetStrHorizontalOffset(m_effectId, particle->m_strName);
    const int v = GetStrHeightOffset(m_effectId, owner);
    // Both offsets must be negative to give up the placement. Id 1228 over an adult with no body
    // state or mount bonus has v = 18 - 16 - 7 = -5 but h = 0, so it is still placed, 5 lower.
    if (h < 0 && v < 0)
        return false;
    const CMatrix& view = EffectViewMatrix();
    vector3d p = view.Transform(particle->m_pos);
    p.x += h;
    p.y -= static_cast<float>(v);
    CMatrix inverse;
    inverse.Invert(view);
    particle->m_pos = inverse.Transform(p);
    return true;
}

void CEZ2STREffect::Render() {
    if (!m_strParticle)
        return;
    // Only head-top effects vanish with a hidden owner; if the owner is not found, the animation
    // is still drawn.
    if (IsHeadTopEffect(m_effectId))
        if (const EffectActor* owner = FindEffectActor(m_ownerId); owner && IsEffectActorHidden(owner))
            return;
    m_strParticle->Draw(EffectViewMatrix());
}

// Clearing the pointer keeps a second call from releasing the particle twice and turns later
// Process and Render calls into no-ops.
void CEZ2STREffect::ReleaseParts() {
    if (m_strParticle)
        ReleaseParticle(m_strParticle);
    m_strParticle = nullptr;
}

bool CEZ2STREffect::IsAlive() {
    // Tested before the particle, so these ids stay alive with their owner even when no file was
    // loaded.
    if (IsHeadTopEffect(m_effectId) || In(kOwnerBound, m_effectId))
        return IsOwnerPresent();
    // Nothing to play (no particle, or a file that did not load) would otherwise never end.
    if (!m_strParticle || !m_strParticle->HasAnimation())
        return false;
    const CEZ2STRParticle& p = *m_strParticle;
    // Life counts in units of 60 Process calls, and 0 means no limit: a life of 2 ends once the
    // age reaches 120. The -1 set by a finished animation gives -60, which no age from 0 up is
    // below, so the same test ends it.
    return p.m_life == 0 || p.m_life * 60.0f > static_cast<float>(p.m_age);
}

void CEZ2STREffect::PlaySound() {
    // The null test keeps a missing name away from the conversion. The converted name is a
    // temporary that lives until AddSoundCue returns.
    auto cue = [this](const char* wave, int32_t frame, float height = 0) {
        AddSoundCue(0, wave ? plat::codepage::K(wave).c_str() : nullptr, frame, height);
    };
    switch (m_effectId) {
    case 204:
    case 205:
    case 206:
    case 207:
    case 210:
        cue("_heal_effect.wav", 0);
        return;
    case 208:
    case 209:
    case 211:
        cue("effect\\흡기.wav", 0);
        return;
    case 1062:
        cue("effect\\RL_HAMMER_OF_GOD.wav", 0);
        return;
    case 1101:
        cue("effect\\su_stemspear.wav", 0);
        return;
    case 1102:
        cue("effect\\su_tunabelly.wav", 0);
        return;
    case 1103:
        cue("effect\\su_scratch.wav", 0);
        return;
    case 1107:
        cue("effect\\su_scaroftarou.wav", 0);
        return;
    case 1109:
        cue("effect\\su_pickypeck.wav", 0);
        return;
    case 1116:
        cue("effect\\su_brunchofshrimp.wav", 0);
        return;
    case 1123:
        cue("effect\\su_grooming.wav", 0);
        return;
    case 1124:
        cue("effect\\su_chattering.wav", 0);
        return;
    case 1126:
        cue("effect\\su_hiss.wav", 0);
        return;
    case 1127:
        cue("effect\\su_powerofflock.wav", 0);
        return;
    case 1129:
        cue("effect\\su_svg_spirit.wav", 0);
        return;
    case 1161:
        // Sounds for about one effect in twelve.
        if (plat::Random() % 12 == 0)
            cue("effect\\wizard_quagmire.wav", 0, -100.0f);
        return;
    case 1162:
        cue("effect\\wizard_meteo.wav", 0);
        cue("effect\\hunter_blastmine.wav", 0);
        cue("effect\\hunter_blastmine.wav", 10);
        for (int f : {20, 50, 80, 100, 130, 140, 180, 200})
            cue("effect\\wizard_meteo.wav", f);
        for (int f : {50, 100, 150, 200, 250})
            AddSoundCue(1, nullptr, f, 0);
        return;
    case 1163:
        cue("effect\\wizard_meteor.wav", 0);
        AddSoundCue(1, nullptr, 40, 0);
        return;
    default:
        break;
    }
    // Reached only by ids without a case above, as each case returns. A yes from the script turns
    // the flags 5 from Init into 13, which adds the bit 8.
    if (m_effectId >= kHatBase) {
        bool before = false;
        if (AskHat("IsRenderBeforeCharacter", "d>b", m_effectId, &before) && before && m_strParticle)
            m_strParticle->m_renderFlags = 13;
    }
}

// ---------------------------------------------------------------- placement over the owner

float GetStrHorizontalOffset(int32_t effectId, const std::string& strName) {
    float h = 0;
    switch (effectId) {
    case 1035:
    case 1036:
        h = 5;
        break;
    case 1086:
        h = 8;
        break;
    case 1219:
        h = 0.5f;
        break;
    case 1229:
    case 1230:
        h = 1;
        break;
    default:
        break;
    }
    // A hat id has no case above but may play one of these files, so the name decides as well. It
    // assigns and does not add: id 1035 with strangelights.str stays at 5 and does not become 10.
    if (strName.find("strangelights") != std::string::npos)
        h = 5;
    else if (strName.find("superstar") != std::string::npos)
        h = 5;
    else if (strName.find("ljosalfar") != std::string::npos)
        h = 8;
    // The script's value comes on top: a hat playing ljosalfar with an answer of -3 ends at 8 - 3
    // = 5. This is the one way for the result to become negative.
    if (effectId > 1240) {
        double extra = 0;
        if (AskHat("GetHatEfPosX", "d>l", effectId, &extra))
            h += static_cast<float>(extra);
    }
    return h;
}

// A set body state takes precedence over the mount bonus, and the two never add up: a baby job
// with it gives 16 + 5 = 21. ignoreRiding skips both.
int GetActorHeadHeight(const EffectActor* owner, bool ignoreRiding) {
    const bool baby = CGameStateJobs::IsBabyJob(EffectActorDisplayJob(owner));
    const int base = baby ? 16 : 18;
    if (ignoreRiding)
        return base;
    if (EffectActorBodyState(owner))
        return base + 5;
    return base + EffectActorMountHeightBonus(owner);
}

int GetStrHeightOffset(int32_t effectId, const EffectActor* owner) {
    bool ignore = false;
    // Asked before the head height, which needs the answer; other ids keep false and count the
    // mount.
    if (effectId > 1240)
        AskHat("IsIgnoredRidingState", "d>b", effectId, &ignore);
    int v = GetActorHeadHeight(owner, ignore);
    struct Shift {
        int delta;
        std::initializer_list<int32_t> ids;
    };
    static const Shift kShifts[] = {
        {5, {1035, 1119}},
        {-8,
         {1068, 1083, 1090, 1098, 1102, 1103, 1105, 1107, 1108, 1109, 1116, 1123, 1134, 1136, 1138, 1139}},
        {-7, {1084}},
        {-5, {1085, 1089, 1091, 1095}},
        {8, {1124, 1127}},
        {-6, {1061, 1133, 1142, 1218, 1221, 1229, 1230, 1238}},
        {-4, {1141, 1219}},
        {-16, {1228}},
        {-10, {1220, 1239}},
    };
    // The loop does not stop at a match, so an id entered in two rows would get both shifts; at
    // present each id stands in one row.
    for (const Shift& s : kShifts)
        if (std::find(s.ids.begin(), s.ids.end(), effectId) != s.ids.end())
            v += s.delta;
    if (effectId > 1240) {
        int extra = 0;
        if (AskHat("GetHatEfPos", "d>d", effectId, &extra))
            v += extra;
    }
    // The 7 comes off for all ids: 1124 over an adult with no body state or mount bonus gives 18 +
    // 8 - 7 = 19. The result may be negative, which places the effect lower.
    return v - 7;
}
