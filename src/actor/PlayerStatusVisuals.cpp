// The local player's status visuals: after the player actor is made anew (a map change) or its
// status words are reset, the effects that show its active statuses are launched again. One row
// per status says how; one interpreter performs the rows in the order of the status list.
#include "actor/Player.h"

#include "actor/GameActorInternal.h"
#include "effect/EffectMgr.h"
#include "effect/classes/QuadEffects.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSkills.h"
#include "world/Weather.h"

#include <initializer_list>

using namespace actor_detail;

/// How a status is shown again.
enum RestoreKind : uint8_t {
    RS_LAUNCH,        ///< launch each effect in turn
    RS_LASTING,       ///< launch effects[0], then preset (0xFFFF, effects[1]) on the new effect
    RS_LASTING_CLEAN, ///< remove every effects[0] first, then as RS_LASTING
    RS_REPLACE,       ///< remove every copy, then launch
    RS_REPLACE_SELF,  ///< the same, the removals sent with the player as sender
    RS_REPLACE_AIMED, ///< replace, then message 14 with (2.0, 0, 0) on the new effect
    RS_MANAGER,       ///< delete the manager effect, launch it at the player when its class exists
    RS_RENEWED,       ///< delete the manager effect when present, launch it at offset 0
    RS_NEW_MANAGER,   ///< launch manager effect status + effects[0] at offset 0
    RS_MSG110_VALUE,  ///< message 110 (status, 1, value)
    RS_MSG110_ZERO,   ///< message 110 (status, 1, 0)
    RS_MSG110_CART,   ///< message 110 (status, 1, the player's cart type)
    RS_DARKEN,        ///< darken the scene, then launch the effects
    RS_RULE,          ///< a rule of its own below
};

struct PlayerRestoreRow {
    int16_t first, last; ///< the status ids the row covers
    RestoreKind kind;
    int16_t effects[2];
    const char* wave = nullptr; ///< played at the listener after the launch
};

namespace {

enum : int16_t {
    RULE_DARKNESS = 1,
    RULE_DANCE_MARKS,
    RULE_339,
    RULE_MANHOLE_MARK,
    RULE_613,
    RULE_659,
    RULE_722,
    RULE_HAT,
    RULE_933,
    RULE_982,
};

// clang-format off
constexpr PlayerRestoreRow kRestoreRows[] = {
    {2, 2, RS_LASTING, {166, 130}},         {161, 161, RS_LASTING, {166, 130}},
    {25, 25, RS_LASTING, {166, 128}},       {188, 188, RS_LASTING, {166, 128}},
    {31, 31, RS_LASTING, {166, 169}},
    {68, 68, RS_LASTING, {166, 250}},
    {86, 86, RS_LAUNCH, {203}},
    {87, 87, RS_LAUNCH, {254, 1132}},       {235, 235, RS_LAUNCH, {254, 1132}},
    {97, 97, RS_LAUNCH, {655}},
    {103, 103, RS_LAUNCH, {474}},
    {105, 105, RS_LAUNCH, {369}},
    {107, 107, RS_LAUNCH, {368}},           {464, 464, RS_LAUNCH, {368}},
    {110, 110, RS_LAUNCH, {375}},           {473, 473, RS_LAUNCH, {375}},
    {113, 113, RS_LAUNCH, {382}},
    {123, 123, RS_LAUNCH, {394}},
    {149, 149, RS_DARKEN, {424}},
    {152, 152, RS_RULE, {RULE_DARKNESS}},
    {153, 153, RS_LAUNCH, {419}},
    {160, 160, RS_DARKEN, {}},
    {165, 167, RS_LAUNCH, {418, 544}},      {232, 232, RS_LAUNCH, {418, 544}},
    {207, 207, RS_LASTING, {617, 617}},
    {263, 263, RS_LAUNCH, {586}},
    {266, 266, RS_LAUNCH, {673}},
    {328, 328, RS_LAUNCH, {788}},
    {330, 330, RS_LAUNCH, {755}},
    {334, 334, RS_LASTING_CLEAN, {792, 792}}, {869, 869, RS_LASTING_CLEAN, {792, 792}},
    {339, 339, RS_RULE, {RULE_339}},
    {350, 350, RS_REPLACE_AIMED, {833}},
    {351, 351, RS_LAUNCH, {789}},
    {360, 360, RS_LAUNCH, {744}},           {379, 379, RS_LAUNCH, {744}},
    {363, 367, RS_RULE, {RULE_DANCE_MARKS}},
    {394, 394, RS_LAUNCH, {809}},
    {422, 422, RS_RULE, {RULE_MANHOLE_MARK}},
    {437, 437, RS_LAUNCH, {940}},
    {445, 445, RS_LASTING_CLEAN, {925, 925}},
    {571, 571, RS_MSG110_VALUE, {}},
    {613, 613, RS_RULE, {RULE_613}},
    {648, 649, RS_MSG110_ZERO, {}},
    {656, 656, RS_REPLACE, {1004}},
    {657, 657, RS_REPLACE_SELF, {1003}},
    {659, 659, RS_RULE, {RULE_659}},
    {673, 673, RS_MSG110_CART, {}},
    {674, 674, RS_MSG110_ZERO, {}},         {718, 719, RS_MSG110_ZERO, {}},
    {728, 728, RS_MSG110_ZERO, {}},         {779, 779, RS_MSG110_ZERO, {}},
    {822, 823, RS_MSG110_ZERO, {}},         {825, 826, RS_MSG110_ZERO, {}},
    {849, 849, RS_MSG110_ZERO, {}},         {857, 857, RS_MSG110_ZERO, {}},
    {863, 864, RS_MSG110_ZERO, {}},         {872, 872, RS_MSG110_ZERO, {}},
    {675, 675, RS_MANAGER, {1013}},
    {716, 716, RS_REPLACE, {1057}},
    {717, 717, RS_REPLACE, {1048}},
    {722, 722, RS_RULE, {RULE_722}},
    {735, 735, RS_REPLACE, {404}},
    {736, 736, RS_REPLACE, {1055}},
    {737, 737, RS_REPLACE, {1054}},
    {760, 760, RS_MANAGER, {1136}},
    {895, 895, RS_RULE, {RULE_HAT}},
    {896, 896, RS_MANAGER, {1110}},
    {917, 917, RS_MANAGER, {1119}},
    {919, 919, RS_MANAGER, {1097}},
    {933, 933, RS_RULE, {RULE_933}},
    {937, 937, RS_MANAGER, {1096}},
    {982, 982, RS_RULE, {RULE_982}},
    {1014, 1014, RS_LAUNCH, {1148}},
    {1016, 1025, RS_NEW_MANAGER, {135}},
    {1038, 1038, RS_RENEWED, {1215}},
    {1039, 1039, RS_RENEWED, {1217}},
    {1040, 1040, RS_RENEWED, {1214}},
    {1041, 1041, RS_RENEWED, {1221}},
    {1043, 1043, RS_RENEWED, {1216}},
    {1050, 1050, RS_RENEWED, {1201}, "effect\\t_캐스팅.wav"},
    {1055, 1055, RS_RENEWED, {1222}, "effect\\t_바람방출.wav"},
    {1056, 1059, RS_DARKEN, {424}},
};
// clang-format on

const PlayerRestoreRow* FindRestoreRow(int status) {
    for (const PlayerRestoreRow& r : kRestoreRows)
        if (status >= r.first && status <= r.last)
            return &r;
    return nullptr;
}

/// Sounds of the restoration play at the listener.
void PlayAtListener(const char* name, float y = 0) {
    if (g_actorWavePlayer)
        g_actorWavePlayer(plat::codepage::K(name).c_str(), 0, y, 0);
}

int PlayerSkillLevel(int skillId) {
    CSkillInfo info;
    g_skillState.GetPlayerSkillInfo(info, skillId);
    return info.m_nLevel;
}

} // namespace

void CPlayer::RestoreStatusEffects() { RestoreStatusEffects(CGameMode::s_statusRecords); }

void CPlayer::RestoreStatusEffects(const std::vector<PlayerStatusRecord>& statuses) {
    g_weather.ClearDark();
    bool danceMarked = false;
    for (int e : {735, 736, 737, 738})
        danceMarked |= HasEffect(e);
    // The list may be the one a handler is still filling: walk a copy.
    const std::vector<PlayerStatusRecord> list = statuses;
    for (const PlayerStatusRecord& record : list) {
        const PlayerRestoreRow* row = FindRestoreRow(record.type);
        if (!row)
            continue;
        if (!RestoreStatus(*row, record.type, record.value, danceMarked))
            return;
    }
    RefreshJobState();
}

void CPlayer::RefreshJobState() {
    m_level = static_cast<int16_t>(g_playerState.m_baseLevel);
    RefreshJobStateEffect();
}

bool CPlayer::RestoreStatus(const PlayerRestoreRow& row, int s, int v, bool danceMarked) {
    const int e0 = row.effects[0], e1 = row.effects[1];
    switch (row.kind) {
    case RS_LAUNCH:
        for (int e : row.effects)
            if (e)
                LaunchEffect(e, 0, 0, 0, 0);
        return true;
    case RS_LASTING_CLEAN:
        RemoveEveryEffect(e0);
        [[fallthrough]];
    case RS_LASTING:
        if (CVelEffect* e = LaunchEffect(e0, 0, 0, 0, 0))
            e->SendMsg(nullptr, 44, 0xFFFF, e1, 0, 0);
        return true;
    case RS_REPLACE:
        RemoveEveryEffect(e0);
        LaunchEffect(e0, 0, 0, 0, 0);
        return true;
    case RS_REPLACE_SELF:
        RemoveEveryEffect(e0, this);
        LaunchEffect(e0, 0, 0, 0, 0);
        return true;
    case RS_REPLACE_AIMED:
        RemoveEveryEffect(e0);
        if (CVelEffect* e = LaunchEffect(e0, 0, 0, 0, 0)) {
            const float aim[3] = {2.0f, 0, 0};
            e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(aim), 0, 0, 0);
        }
        return true;
    case RS_MANAGER:
        DeleteManagerEffect(e0);
        if (HasManagerEffectClass(e0))
            LaunchManagerEffect(e0, true, m_gid);
        return true;
    case RS_RENEWED:
        if (g_effectMgr && g_effectMgr->HasOwnerEffect(m_gid, e0))
            DeleteManagerEffect(e0);
        LaunchManagerEffect(e0, false, m_gid);
        if (row.wave)
            PlayAtListener(row.wave);
        return true;
    case RS_NEW_MANAGER:
        LaunchManagerEffect(s + e0, false, m_gid);
        return true;
    case RS_MSG110_VALUE:
        SendMsg(this, 110, s, 1, v, 0);
        return true;
    case RS_MSG110_ZERO:
        SendMsg(this, 110, s, 1, 0, 0);
        return true;
    case RS_MSG110_CART:
        SendMsg(this, 110, s, 1, g_equipState.m_equipWndFlag, 0);
        return true;
    case RS_DARKEN:
        g_weather.SetDark();
        if (e0)
            LaunchEffect(e0, 0, 0, 0, 0);
        return true;
    case RS_RULE:
        break;
    }
    switch (e0) {
    case RULE_DARKNESS: {
        const int level = PlayerSkillLevel(441);
        if (level <= 0)
            return true;
        const int e = PlayerSkillLevel(2589) >= 1 ? 479 : 474 + level;
        if (!HasEffect(e)) {
            LaunchEffect(487, 0, 0, 0, 0);
            PlayAtListener("effect\\_blind.wav", -100.0f);
        }
        for (int id = 475; id <= 484; ++id)
            if (HasEffect(id))
                SendMsg(nullptr, EOM_REMOVE_ONE, id, 0, 0, 0);
        LaunchEffect(e, 0, 0, 0, 0);
        return true;
    }
    case RULE_DANCE_MARKS:
        if (danceMarked) {
            // A mark already shown stands for the whole list: the rest is left as it is.
            RefreshJobState();
            return false;
        }
        if (v >= 0 && v <= 3)
            if (CVelEffect* e = LaunchEffect(735 + v, 0, 0, 0, 0)) {
                const float aim[3] = {1.0f, 0, 0};
                e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(aim), 0, 0, 0);
            }
        return true;
    case RULE_339:
        if (v >= 0 && v <= 9)
            LaunchEffect(757 + v, 0, 0, 0, 0);
        return true;
    case RULE_MANHOLE_MARK:
        PlayAtListener("effect\\manhole.wav");
        LaunchEffect(823, 0, 0, 0, 0);
        return true;
    case RULE_613:
        SetSpecialBodyState(1);
        SetSprJob(GetDisplayJob());
        SetBodyPalette(m_usePalName);
        return true;
    case RULE_659:
        DeleteManagerEffect(1005);
        if (HasManagerEffectClass(1005) && g_effectMgr)
            if (auto* orbs = dynamic_cast<CEnergyOrbEffect*>(
                    g_effectMgr->LaunchEffect(m_gid, 1005, 0, 0, 0, 0, -1, false)))
                orbs->SetOrbCount(10);
        RemoveEveryEffect(963);
        LaunchEffect(963, 0, 0, 0, 0);
        return true;
    case RULE_722:
        SendMsg(this, EOM_REMOVE_ONE, 1056, 0, 0, 0);
        if (HasManagerEffectClass(1056))
            LaunchManagerEffect(1056, true, m_gid);
        return true;
    case RULE_HAT:
        // The hat index comes from the server: only indices that give an effect id are taken.
        if (v >= 0 && v <= kMaxEffectId - kHatEffectBase)
            SetHatEffect(kHatEffectBase + v, true);
        return true;
    case RULE_933:
        SetState(48, 1);
        m_isMotionHeld = 1;
        return true;
    case RULE_982:
        m_doramArrow = 1;
        return true;
    default:
        return true;
    }
}
