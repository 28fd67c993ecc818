// Status changes of an actor (message 110) and the aura, tint and effect messages of the same
// family: one row per status says what kind of reaction it has and with which effects; one
// interpreter performs the kinds, and the statuses with their own reaction have a numbered rule.
#include "actor/GameActor.h"

#include "3dlib/Renderer.h"
#include "actor/GameActorInternal.h"
#include "actor/Player.h"
#include "actor/StatusChange.h"
#include "effect/EffectMgr.h"
#include "effect/classes/QuadEffects.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLevels.h"
#include "state/GameStatePosition.h"
#include "ui/controls/UIGage.h"
#include "world/View.h"
#include "world/Weather.h"
#include "world/World.h"

#include <algorithm>
#include <string>

using namespace actor_detail;
using namespace status_change;

namespace status_change {

namespace {

// clang-format off
constexpr StatusRow kRows[] = {
    {2, SC_S_PRESET, {166}, 0xFFFF, 130},   {161, SC_S_PRESET, {166}, 0xFFFF, 130},
    {25, SC_S_PRESET, {166}, 0xFFFF, 128},  {188, SC_S_PRESET, {166}, 0xFFFF, 128},
    {29, SC_RULE, {}, 0, 0, 1},
    {31, SC_S_PRESET, {166}, 0xFFFF, 169},
    {34, SC_RULE, {}, 0, 0, 2},
    {68, SC_S_PRESET, {166}, 0xFFFF, 250},
    {86, SC_RULE, {203, 166}, 0xFFFE, 128, RULE_S_THEN_PRESET},
    {87, SC_S, {254, 1132}},                {235, SC_S, {254, 1132}},
    {95, SC_REMOVE, {453}},
    {97, SC_RULE, {655, 656}, 0, 0, 3},
    {103, SC_S, {367, 474}},
    {105, SC_S_ONCE, {369}},
    {107, SC_S, {368}},                     {464, SC_S, {368}},
    {110, SC_REMOVE, {375}},                {473, SC_REMOVE, {375}},
    {113, SC_S, {382}},
    {121, SC_RULE, {395, 396}, 0, 0, RULE_ONE_OFF_THEN_S},
    {122, SC_S, {396}},
    {123, SC_S, {394}},
    {133, SC_RULE, {442, 443}, 0, 0, 4},
    {134, SC_RULE, {426, 442}, 0, 0, RULE_WALL_BOUNCE},
    {149, SC_RULE, {424}, 0, 0, 5},         {1056, SC_RULE, {424}, 0, 0, 5},
    {1057, SC_RULE, {424}, 0, 0, 5},        {1058, SC_RULE, {424}, 0, 0, 5},
    {1059, SC_RULE, {424}, 0, 0, 5},
    {152, SC_RULE, {}, 0, 0, 6},
    {153, SC_S, {419}},
    {159, SC_ON_ONLY, {546}},
    {160, SC_RULE, {}, 0, 0, RULE_DARK_ONLY},
    {165, SC_S, {418, 544}},                {166, SC_S, {418, 544}},
    {167, SC_S, {418, 544}},                {232, SC_S, {418, 544}},
    {198, SC_S, {601}},
    {200, SC_S, {604}},                     {201, SC_S, {604}},
    {207, SC_S, {617}},
    {263, SC_S, {586}},
    {264, SC_RULE, {}, 0, 0, RULE_SCREEN_SHIFT},
    {277, SC_RULE, {456}, 0, 0, 7},         {278, SC_RULE, {456}, 0, 0, 7},
    {279, SC_RULE, {456}, 0, 0, 7},         {280, SC_RULE, {456}, 0, 0, 7},
    {281, SC_RULE, {456}, 0, 0, 7},
    {328, SC_S, {788}},
    {330, SC_S, {755}},
    {334, SC_S_PRESET, {792}, 0xFFFF, 792}, {869, SC_S_PRESET, {792}, 0xFFFF, 792},
    {339, SC_RULE, {}, 0, 0, 8},
    {350, SC_RULE, {833}, 0, 0, RULE_S_AIMED},
    {351, SC_S, {789}},
    {358, SC_S, {752}},
    {360, SC_RULE, {744}, 0, 0, RULE_S_GAUGE_FLAG},
    {363, SC_RULE, {}, 0, 0, 9},            {364, SC_RULE, {}, 0, 0, 9},
    {365, SC_RULE, {}, 0, 0, 9},            {366, SC_RULE, {}, 0, 0, 9},
    {367, SC_RULE, {}, 0, 0, 9},
    {379, SC_S, {744}},
    {394, SC_RULE, {809, 819}, 0, 0, RULE_S_WITH_COMPANION},
    {405, SC_ON_IF_ABSENT, {909}},
    {416, SC_RULE, {}, 0, 0, 10},           {417, SC_RULE, {}, 0, 0, 10},
    {422, SC_RULE, {823}, 0, 0, RULE_MANHOLE},
    {433, SC_S, {453}},
    {434, SC_ONE_OFF_THEN_EXACT, {879}},
    {435, SC_RULE, {}, 0, 0, RULE_MESSAGES_69_70},
    {437, SC_S, {940}},
    {439, SC_EXACT, {865}},                 {441, SC_EXACT, {867}},
    {451, SC_EXACT, {871}},                 {452, SC_EXACT, {873}},
    {453, SC_EXACT, {875}},
    {445, SC_S_PRESET_PC, {925}, 0xFFFF, 925},
    {606, SC_S, {963}},
    {613, SC_RULE, {}, 0, 0, 11},
    {621, SC_RULE, {}, 0, 0, 12},           {651, SC_RULE, {}, 0, 0, 12},
    {665, SC_RULE, {}, 0, 0, 12},
    {645, SC_M_CLASS, {998}},
    {571, SC_RULE, {}, 0, 0, RULE_EFFECT_MGR_STATUS},
    {646, SC_RULE, {394}, 0, 0, RULE_S_COLOURED},
    {655, SC_S, {963}},
    {656, SC_S, {1004}},
    {657, SC_S, {1003}},
    {659, SC_RULE, {1005, 963}, 0, 0, RULE_MANAGER_THEN_S},
    {660, SC_S, {544}},
    {672, SC_RULE, {}, 0, 0, RULE_FLAG_672},
    {673, SC_RULE, {}, 0, 0, 13},
    {674, SC_H, {1012}},  {718, SC_H, {1034}}, {719, SC_H, {1035}}, {728, SC_H, {1036}},
    {779, SC_H, {1079}},  {822, SC_H, {1083}}, {823, SC_H, {1084}}, {825, SC_H, {1085}},
    {826, SC_H, {1086}},  {849, SC_H, {1087}}, {857, SC_H, {1089}}, {863, SC_H, {1092}},
    {864, SC_H, {1091}},  {872, SC_H, {1095}},
    {675, SC_M_OFFSET, {1013}},
    {676, SC_S, {1019}},
    {696, SC_RULE, {}, 0, 0, RULE_PAIR_696},
    {710, SC_RULE, {}, 0, 0, RULE_TINT_710},
    {713, SC_S, {1037}},
    {716, SC_S, {1057}},
    {717, SC_S, {1048}},
    {722, SC_RULE, {1056}, 0, 0, RULE_ONE_OFF_THEN_MANAGER},
    {730, SC_S_THRICE, {1040}},
    {734, SC_S, {1049}},
    {735, SC_S, {404}},
    {736, SC_S, {1055}},
    {737, SC_S, {1054}},
    {754, SC_ONE_SHOT, {1076}},
    {755, SC_RULE, {1075, 1061}, 0, 0, 14},
    {756, SC_M, {1139}},  {760, SC_M, {1136}}, {859, SC_M, {1090}}, {896, SC_M, {1110}},
    {917, SC_M, {1119}},
    {757, SC_RULE, {1061, 1074}, 0, 0, RULE_ONE_OFF_THEN_ONE_SHOT},
    {856, SC_RULE, {}, 0, 0, 15},
    {893, SC_RULE, {}, 0, 0, 16},
    {895, SC_RULE, {}, 0, 0, RULE_HAT_BY_VALUE},
    {919, SC_M_IF_ABSENT, {1097}},
    {933, SC_RULE, {}, 0, 0, 17},
    {937, SC_M, {1096}},
    {982, SC_RULE, {}, 0, 0, RULE_DORAM_FLAG},
    {1014, SC_ON_ADD_OFF_ALL, {1148}},
    {1016, SC_M_OFFSET_IF_PRESENT, {1151}}, {1017, SC_M_OFFSET_IF_PRESENT, {1152}},
    {1018, SC_M_OFFSET_IF_PRESENT, {1153}}, {1019, SC_M_OFFSET_IF_PRESENT, {1154}},
    {1020, SC_M_OFFSET_IF_PRESENT, {1155}}, {1021, SC_M_OFFSET_IF_PRESENT, {1156}},
    {1022, SC_M_OFFSET_IF_PRESENT, {1157}}, {1023, SC_M_OFFSET_IF_PRESENT, {1158}},
    {1024, SC_M_OFFSET_IF_PRESENT, {1159}}, {1025, SC_M_OFFSET_IF_PRESENT, {1160}},
    {1038, SC_M_PRIME, {1215}}, {1039, SC_M_PRIME, {1217}}, {1040, SC_M_PRIME, {1214}},
    {1041, SC_M_PRIME, {1221}}, {1043, SC_M_PRIME, {1216}},
    {1050, SC_M_PRIME, {1201}, 0, 0, 0, "effect\\t_캐스팅.wav"},
    {1055, SC_M_PRIME, {1222}, 0, 0, 0, "effect\\t_바람방출.wav"},
};
// clang-format on

/// Display jobs of the special bodies mapped back to the base job: the first range is written
/// directly, the second through SetJob.
struct JobPair {
    // `from` is the display job while the special body lasts, `to` the job it goes back to: {4114,
    // 25} turns 4114 back into 25.
    int16_t from, to;
};
// clang-format off
constexpr JobPair kSpecialBodyDirect[] = {
    {4114, 25}, {4115, 24}, {4116, 1}, {4117, 4049}, {4118, 4011}, {4119, 5}, {4120, 4078}, {4121, 4019},
    {4122, 3}, {4123, 4047}, {4124, 0}, {4125, 15}, {4126, 4}, {4127, 4070}, {4128, 23}, {4129, 4057},
    {4130, 2}, {4131, 16}, {4132, 4067}, {4133, 4055}, {4134, 9}, {4135, 4017}, {4136, 4010}, {4137, 18},
    {4138, 10}, {4139, 4016}, {4140, 4059}, {4141, 6}, {4142, 17}, {4143, 4072}, {4144, 4018}, {4145, 12},
    {4146, 4013}, {4147, 20}, {4148, 4068}, {4149, 19}, {4150, 4012}, {4151, 4069}, {4152, 4021},
    {4153, 4020}, {4154, 11}, {4155, 4046}, {4156, 8}, {4157, 4009}, {4158, 4023}, {4159, 4024},
    {4160, 4025}, {4161, 4026}, {4162, 4027}, {4163, 4028}, {4164, 4034}, {4165, 4035}, {4166, 4038},
    {4167, 4039},
};
// The base jobs follow no fixed distance from the display jobs, and some numbers in this range are
// base jobs themselves (4192 goes back to 4190), so the pairs have to be looked up and can't be
// computed.
constexpr JobPair kSpecialBodyBySetJob[] = {
    {4168, 4040}, {4169, 4041}, {4170, 4042}, {4171, 4043}, {4172, 4045}, {4173, 4097}, {4174, 4099},
    {4175, 4101}, {4176, 4103}, {4177, 4104}, {4178, 4105}, {4179, 4106}, {4180, 4107}, {4181, 4029},
    {4182, 4108}, {4183, 4001}, {4184, 4002}, {4185, 4003}, {4186, 4004}, {4187, 4005}, {4188, 4006},
    {4189, 4007}, {4192, 4190}, {4193, 4191}, {4194, 4031}, {4195, 4032}, {4196, 4033}, {4197, 4058},
    {4198, 4056}, {4199, 7}, {4200, 4008}, {4201, 4066}, {4202, 4054}, {4203, 14}, {4204, 4015},
    {4205, 4100}, {4206, 4098}, {4207, 4030}, {4208, 4102}, {4209, 4096}, {4210, 4037}, {4213, 4211},
    {4214, 4212}, {4216, 4215}, {4219, 4218}, {4221, 4220}, {4230, 4222}, {4231, 4223}, {4232, 4224},
    {4233, 4225}, {4234, 4226}, {4235, 4227}, {4236, 4228}, {4237, 4229}, {4245, 4239}, {4246, 4240},
    {4247, 4241}, {4248, 4242},
};
// clang-format on

const char* const kPopUpTexts[] = {"FLEE UP!", "ATK UP!", "HP UP!", "SP UP!", "DEX UP!"};

} // namespace

// Walks the table from the top, so the first row of an id wins and a second row with the same id
// would never be reached. The rows are not sorted by id (571 stands after 645), which rules out a
// binary search unless they are reordered. The pointer goes into the constant table and stays
// valid.
const StatusRow* FindStatusRow(int status) {
    for (const StatusRow& r : kRows)
        if (r.status == status)
            return &r;
    return nullptr;
}

// Searches the direct pairs first, then the SetJob pairs: 4115 gives 24 with `bySetJob` false,
// 4168 gives 4040 with it true. For an unknown job the flag is also left true, so a caller must
// test the result before the flag. The test has to be for −1 or below 0, since 0 is a real answer
// (4124).
int SpecialBodyBaseJob(int displayJob, bool* bySetJob) {
    *bySetJob = false;
    for (const JobPair& p : kSpecialBodyDirect)
        if (p.from == displayJob)
            return p.to;
    *bySetJob = true;
    for (const JobPair& p : kSpecialBodyBySetJob)
        if (p.from == displayJob)
            return p.to;
    return -1;
}

} // namespace status_change

// ---------------------------------------------------------------- the effect kinds

void CGameActor::LaunchManagerEffect(int effectId, bool atActor, int ownerId) {
    // Without an effect manager the launch is dropped silently, so callers needn't check for one.
    if (!g_effectMgr)
        return;
    // With `atActor` false the zero vector is passed in place of the actor's position; it is meant
    // as an offset from the owner, not as a point in the world.
    const vector3d p = atActor ? m_pos : vector3d{0, 0, 0};
    g_effectMgr->LaunchEffect(ownerId, effectId, p.x, p.y, p.z, 0, -1, false);
}

// Deletes by this actor's `m_gid`. An effect launched with owner 0, as SC_ONE_SHOT does, is not
// addressed by this call.
void CGameActor::DeleteManagerEffect(int effectId) {
    if (g_effectMgr)
        g_effectMgr->DeleteEffect(m_gid, effectId);
}

// False without a manager too, so a true result also tells the caller that `g_effectMgr` can be
// used.
bool CGameActor::HasManagerEffectClass(int effectId) const {
    return g_effectMgr && g_effectMgr->HasEffectClass(effectId);
}

// ---------------------------------------------------------------- message 110

void CGameActor::OnStatusChange(int status, intptr_t onValue, intptr_t value) {
    // Entry point for message 110: the row chooses the kind, and SC_RULE rows go on to
    // OnStatusRule. A status without a row is ignored here.
    const StatusRow* row = FindStatusRow(status);
    if (!row)
        return;
    // Two readings of the on value are in use: most kinds take any non-zero value as on, while
    // SC_EXACT and SC_ONE_OFF_THEN_EXACT want exactly 1. A value of 2 is therefore on for the
    // former and not for the latter.
    const bool on = onValue != 0;
    const int e0 = row->effects[0];
    // Launches the row's effects in order and returns the last one launched, which may be null. A
    // 0 in `effects` marks an unused place and is skipped.
    const auto launchAll = [this, row]() {
        CVelEffect* last = nullptr;
        for (int e : row->effects)
            if (e)
                last = LaunchEffect(e, 0, 0, 0, 0);
        return last;
    };
    const auto removeAll = [this, row]() {
        for (int e : row->effects)
            if (e)
                RemoveEveryEffect(e);
    };
    switch (row->kind) {
    case SC_S:
        // Removing first keeps a repeated "on" from stacking copies: status 87 sent twice still
        // ends with one 254 and one 1132.
        removeAll();
        if (on)
            launchAll();
        return;
    case SC_S_PRESET_PC:
        // For actors of other jobs neither the removal nor the launch is done, whether the status
        // goes on or off.
        if (!IsPlayerJob(GetDisplayJob()))
            return;
        [[fallthrough]];
    case SC_S_PRESET:
        removeAll();
        // The preset goes only to the effect that launchAll returned, the last one. The rows of
        // this kind have a single effect, so nothing is missed; a row with two would leave the
        // first without its preset.
        if (on)
            if (CVelEffect* e = launchAll())
                e->SendMsg(nullptr, 44, row->presetTag, row->preset, 0, 0);
        return;
    case SC_S_ONCE:
        // Takes away one copy, not all of them, so further copies launched by other statuses with
        // the same effect id stay.
        SendMsg(nullptr, EOM_REMOVE_ONE, e0, 0, 0, 0);
        if (on)
            LaunchEffect(e0, 0, 0, 0, 0);
        return;
    case SC_S_THRICE:
        RemoveEveryEffect(e0);
        if (on)
            for (int i = 0; i < 3; ++i)
                LaunchEffect(e0, 0, 0, 0, 0);
        return;
    case SC_REMOVE:
        RemoveEveryEffect(e0);
        return;
    case SC_ON_ONLY:
        if (on)
            LaunchEffect(e0, 0, 0, 0, 0);
        return;
    case SC_ON_IF_ABSENT:
        // A repeated "on" leaves the running effect alone instead of starting it again, and "off"
        // does nothing here.
        if (on && !HasEffect(e0))
            LaunchEffect(e0, 0, 0, 0, 0);
        return;
    case SC_ON_ADD_OFF_ALL:
        if (on)
            LaunchEffect(e0, 0, 0, 0, 0);
        else
            RemoveEveryEffect(e0);
        return;
    case SC_EXACT:
        // Any other value, 0 included, changes nothing, so this kind does not end its effect when
        // the status goes off.
        if (onValue == 1) {
            SendMsg(nullptr, EOM_REMOVE_ONE, e0, 0, 0, 0);
            LaunchEffect(e0, 0, 0, 0, 0);
        }
        return;
    case SC_ONE_OFF_THEN_EXACT:
        // Unlike SC_EXACT, the removal is done for every value, so going off takes the effect
        // away; only the launch depends on the 1.
        SendMsg(nullptr, EOM_REMOVE_ONE, e0, 0, 0, 0);
        if (onValue == 1)
            LaunchEffect(e0, 0, 0, 0, 0);
        return;
    case SC_M:
        DeleteManagerEffect(e0);
        if (on)
            LaunchManagerEffect(e0, true, m_gid);
        return;
    case SC_M_CLASS:
        // The delete does not depend on the class test: an old copy goes even when no new one can
        // be launched.
        DeleteManagerEffect(e0);
        if (on && HasManagerEffectClass(e0))
            LaunchManagerEffect(e0, true, m_gid);
        return;
    case SC_M_OFFSET:
        if (on)
            LaunchManagerEffect(e0, false, m_gid);
        else
            DeleteManagerEffect(e0);
        return;
    case SC_M_OFFSET_IF_PRESENT:
        // Nothing is deleted before the launch, so a repeated "on" launches again. The presence
        // test guards only the delete.
        if (on)
            LaunchManagerEffect(e0, false, m_gid);
        else if (g_effectMgr && g_effectMgr->HasOwnerEffect(m_gid, e0))
            DeleteManagerEffect(e0);
        return;
    case SC_M_IF_ABSENT:
        // The test for a missing manager stands before HasOwnerEffect so that it is never called
        // through null; LaunchManagerEffect then returns without doing anything.
        if (!on)
            DeleteManagerEffect(e0);
        else if (!g_effectMgr || !g_effectMgr->HasOwnerEffect(m_gid, e0))
            LaunchManagerEffect(e0, true, m_gid);
        return;
    case SC_M_PRIME:
        // Deleting the owner's present copy first makes a repeated "on" restart the effect.
        if (g_effectMgr && g_effectMgr->HasOwnerEffect(m_gid, e0))
            DeleteManagerEffect(e0);
        if (on) {
            LaunchManagerEffect(e0, false, m_gid);
            // Only rows with a `wave` have a sound. The name is kept as UTF-8 text in the table
            // and goes through the code page conversion before it is played.
            if (row->wave)
                PlayWaveAtActor(*this, plat::codepage::K(row->wave).c_str());
        }
        return;
    case SC_ONE_SHOT:
        // Runs on both "on" and "off", and with owner 0, so the effect is not tied to this actor
        // and is not ended by a later status change.
        LaunchManagerEffect(e0, true, 0);
        return;
    case SC_H:
        SetHatEffectOf(m_gid, e0, on);
        return;
    case SC_RULE:
        OnStatusRule(*row, status, onValue, value);
        return;
    }
}

// Performs the rows of kind SC_RULE. `row.rule` picks the case, `status` tells apart statuses that
// share one, and `value` carries the extra number some rules need, such as a job, a cart type or a
// hat index. The rule numbers must agree with those in the table; an unknown one is ignored.
void CGameActor::OnStatusRule(const StatusRow& row, int status, intptr_t onValue, intptr_t value) {
    const bool on = onValue != 0;
    const int e0 = row.effects[0], e1 = row.effects[1];
    const bool player = IsLocalPlayer();
    switch (row.rule) {
    case 1: // held pose
        if (on) {
            m_isStateLocked = 1;
            SetAction(GetActionSetKind() >= 1 ? 32 : GetPcBaseAction(3), 4, 1);
            m_isMotionHeld = 1;
        } else {
            // Going off undoes the lock and writes the idle values straight into the fields before
            // SetState(0, 1) is called; the motion hold is released last.
            m_isStateLocked = 0;
            m_stateId = 0;
            m_isLying = 0;
            m_isPickable = 1;
            SetState(0, 1);
            m_isMotionHeld = 0;
        }
        return;
    case 2: // the world upside down
        // The screen effect and the camera are shared by the whole view, so only the local
        // player's own status may touch them.
        if (!player)
            return;
        g_screenEffectValue = on ? 10000 : 0;
        if (on)
            g_screenEffectMode = 2;
        // Flipping the view's up vector from +1 to −1 on y turns the picture over; "off" must put
        // +1 back. There may be no game mode or view at this moment, hence both tests.
        if (CGameMode* mode = Mode(); mode && mode->m_view)
            mode->m_view->m_up = vector3d{0, on ? -1.0f : 1.0f, 0};
        return;
    case RULE_SCREEN_SHIFT:
        // Writes the same two globals as rule 2, so whichever status comes later decides the
        // screen effect. It does so for "on" and "off" alike.
        if (player) {
            g_screenEffectValue = 1;
            g_screenEffectMode = 1;
        }
        return;
    case 3:
        if (on) {
            if (!HasEffect(e0))
                LaunchEffect(e0, 0, 0, 0, 0);
        } else {
            // Trades each running copy of the first effect for one of the second: three copies of
            // 655 become three launches of 656. The guard ends the loop after 10000 rounds should
            // the effect still be reported as present after its removal.
            for (int guard = 0; guard < 10000 && HasEffect(e0); ++guard) {
                SendMsg(nullptr, EOM_REMOVE_ONE, e0, 0, 0, 0);
                LaunchEffect(e1, 0, 0, 0, 0);
            }
        }
        return;
    case 4:
        // The test must come before the removal, because the closing effect is shown only if there
        // was something to close. The on value plays no part.
        if (HasEffect(e0))
            LaunchEffect(e1, 0, 0, 0, 0);
        SendMsg(nullptr, EOM_REMOVE_ONE, e0, 0, 0, 0);
        return;
    case RULE_WALL_BOUNCE:
        // Also independent of the on value: each message gives the sound and the bounce effect and
        // takes away one copy of 442, the effect that rule 4 closes as well.
        PlayWaveAtActor(*this, plat::codepage::K("effect\\T_벽튕김.wav").c_str());
        LaunchEffect(e0, 0, 0, 0, 0);
        if (HasEffect(e1))
            SendMsg(nullptr, EOM_REMOVE_ONE, e1, 0, 0, 0);
        return;
    case 5:
        // Darkness belongs to the local player's screen, but the removal of the effect below
        // applies to every actor. This rule never launches 424 itself.
        if (player) {
            if (on)
                g_weather.SetDark();
            else
                g_weather.ClearDark();
        }
        if (!on)
            RemoveEveryEffect(e0);
        return;
    case RULE_DARK_ONLY:
        if (player) {
            if (on)
                g_weather.SetDark();
            else
                g_weather.ClearDark();
        }
        return;
    case 6: {
        // The range keeps the effect id within 475 to 484: value 2 gives 475, value 11 gives 484.
        // Values outside it leave the current effect as it is.
        if (!player || value < 2 || value > 11)
            return;
        const int e = static_cast<int>(value) + 473;
        // Must be asked before the loop below removes the old level: the opening effect 487 and
        // the sound come only when the requested level is not already showing.
        if (!HasEffect(e)) {
            LaunchEffect(487, 0, 0, 0, 0);
            if (g_actorWavePlayer)
                g_actorWavePlayer("effect\\_blind.wav", 0, -100.0f, 0);
        }
        // Clears one copy of each level so that a change, say from 478 to 480, doesn't leave both
        // running.
        for (int id = 475; id <= 484; ++id)
            if (HasEffect(id))
                SendMsg(nullptr, EOM_REMOVE_ONE, id, 0, 0, 0);
        LaunchEffect(e, 0, 0, 0, 0);
        return;
    }
    case 7:
        // The status id picks the text: 277 is entry 0, 279 is entry 2, "HP UP!". The array has
        // five entries, so this rule can serve only statuses 277 to 281. The text goes by pointer,
        // cast to an integer parameter.
        SendMsg(nullptr, 7, reinterpret_cast<intptr_t>(kPopUpTexts[status - 277]), 0, 0, 0);
        LaunchEffect(e0, 0, 0, 0, 0);
        return;
    case 8:
        // A bad value is refused before the removals, so it leaves the effect shown so far. For
        // any on value other than 1, `value` is not looked at.
        if (onValue == 1 && (value < 1 || value > 10))
            return;
        // The ten effects 758 to 767 exclude each other: all are removed, then value 1 to 10 picks
        // one, for example 3 gives 760.
        for (int id = 758; id <= 767; ++id)
            SendMsg(nullptr, EOM_REMOVE_ONE, id, 0, 0, 0);
        if (onValue == 1)
            LaunchEffect(757 + static_cast<int>(value), 0, 0, 0, 0);
        return;
    case 9:
        // Statuses 363 to 367 become slots 0 to 4.
        SetSphereSlot(status - 363, static_cast<int>(onValue), static_cast<int>(value));
        return;
    case 10: {
        const uint32_t rgb = on ? 0x404040u : 0xFFFFFFu;
        m_isMotionHeld = on ? 1 : 0;
        m_isColorLocked = on ? 1 : 0;
        // Only the colour is replaced; the alpha in the top byte is kept, so 0x80FFFFFF becomes
        // 0x80404040. "Off" writes full white and does not restore an earlier tint.
        m_argb = (m_argb & 0xFF000000u) | rgb;
        return;
    }
    case 11:
        if (on) {
            SetSpecialBodyState(1);
            // A sitting actor keeps its state; any other is put to state 0.
            if (m_stateId != ACTOR_SIT)
                SetState(0, 1);
        } else {
            SetSpecialBodyState(0);
            bool bySetJob = false;
            const int job = SpecialBodyBaseJob(GetDisplayJob(), &bySetJob);
            // A result of −1 means the display job is not one of the special bodies, and the job
            // is then left alone. 0 is a valid base job, so the test must include it.
            if (job >= 0) {
                if (bySetJob)
                    SetJob(job);
                else
                    m_job = job;
            }
            SetSprJob(GetDisplayJob());
            // Comes after the job has been put back, so that what RefreshJobStateEffect works out
            // rests on the restored job.
            RemoveAuraEffects();
            RefreshJobStateEffect();
        }
        SetSprJob(GetDisplayJob());
        SetBodyPalette(m_usePalName);
        SetRobe(0, 1);
        return;
    case 12: {
        // Three statuses share the rule with a slot each: 621 has 0, 651 has 1 and 665 has 2. A
        // new status added to this rule would fall into slot 2.
        const int slot = status == 621 ? 0 : status == 651 ? 1 : 2;
        if (on) {
            SetTransformJob(static_cast<int>(value), slot);
        } else {
            // −1 stands for no job in the slot. A dead actor then gets its action set anew, since
            // the transformation no longer supplies its body.
            SetTransformJob(-1, slot);
            if (m_stateId == ACTOR_DEAD)
                SetAction(GetPcBaseAction(3), 4, 1);
        }
        return;
    }
    case 13:
        if (!on) {
            m_cartType = 0;
            SendMsg(nullptr, 52, 0, 0, 0, 0);
        } else if (value != m_cartType) {
            m_cartType = static_cast<int32_t>(value);
            // With option bit 1, 2 or 6 set, the new type is only remembered and no message is
            // sent. Otherwise 52 goes before 51, the same message 52 that "off" sends alone.
            if (!(m_option & ((1u << 1) | (1u << 2) | (1u << 6)))) {
                SendMsg(nullptr, 52, 0, 0, 0, 0);
                SendMsg(nullptr, 51, 0, 0, 0, 0);
            }
        }
        return;
    case 14:
        SendMsg(this, EOM_REMOVE_ONE, e0, 0, 0, 0);
        if (!on)
            return;
        // The second effect of the row is an extra for members of the special group and comes
        // before the main one. Each is launched only if the manager has a class for it.
        if (g_helperState.IsInSpecialGroup(m_gid) && HasManagerEffectClass(e1))
            LaunchManagerEffect(e1, true, m_gid);
        if (HasManagerEffectClass(e0))
            LaunchManagerEffect(e0, true, m_gid);
        return;
    case 15:
        if (player)
            g_positionState.m_status856Value = static_cast<int>(value);
        // `value` is taken as it comes, without a look at the on value. The flag has to be stored
        // before the sprite, the imf and the palettes are refreshed below.
        m_transformFlag = static_cast<int32_t>(value);
        SetSprJob(GetDisplayJob());
        UpdateImf();
        UpdateHeadPalette();
        UpdateBodyPalette();
        return;
    case 16:
        if (on)
            SetState(47, 1);
        else if (!m_isPoseHeld)
            SetState(0, 1);
        return;
    case 17:
        if (on) {
            SetState(48, 1);
            m_isMotionHeld = 1;
            m_isPoseHeld = 1;
        } else {
            m_stateId = 0;
            m_isLying = 0;
            m_isPickable = 1;
            SetState(0, 1);
            m_isMotionHeld = 0;
            m_isPoseHeld = 0;
        }
        return;
    case RULE_S_THEN_PRESET:
        // Each effect is removed and launched in turn, and only the second gets the preset; the
        // first runs with its defaults.
        RemoveEveryEffect(e0);
        if (on)
            LaunchEffect(e0, 0, 0, 0, 0);
        RemoveEveryEffect(e1);
        if (on)
            if (CVelEffect* e = LaunchEffect(e1, 0, 0, 0, 0))
                e->SendMsg(nullptr, 44, row.presetTag, row.preset, 0, 0);
        return;
    case RULE_ONE_OFF_THEN_S:
        SendMsg(nullptr, EOM_REMOVE_ONE, e0, 0, 0, 0);
        RemoveEveryEffect(e1);
        if (on)
            LaunchEffect(e1, 0, 0, 0, 0);
        return;
    case RULE_S_AIMED:
        RemoveEveryEffect(e0);
        if (on)
            if (CVelEffect* e = LaunchEffect(e0, 0, 0, 0, 0)) {
                // The array lives only until the end of this block, so the pointer is good for the
                // length of the call and no longer.
                const float triple[3] = {2.0f, 0, 0};
                e->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(triple), 0, 0, 0);
            }
        return;
    case RULE_S_GAUGE_FLAG:
        RemoveEveryEffect(e0);
        if (on)
            LaunchEffect(e0, 0, 0, 0, 0);
        // The cast gives null for no gauge as well as for a gauge of another type, and both are
        // passed over. The flag is the reverse of the status: on writes 0, off writes 1.
        if (auto* gauge = dynamic_cast<UIMonsterGage*>(m_hpGauge))
            gauge->SetFlag(on ? 0 : 1);
        return;
    case RULE_S_COLOURED:
        RemoveEveryEffect(e0);
        if (on)
            if (CVelEffect* e = LaunchEffect(e0, 0, 0, 0, 0))
                e->SetColor(180, 180, -1);
        return;
    case RULE_EFFECT_MGR_STATUS:
        if (g_effectMgr)
            g_effectMgr->OnStatus(this, on, static_cast<int32_t>(value));
        return;
    case RULE_S_WITH_COMPANION:
        // Every copy of the first effect takes one copy of the companion with it. Only the first
        // is launched below. The guard bounds the loop as in rule 3.
        for (int guard = 0; guard < 10000 && HasEffect(e0); ++guard) {
            SendMsg(nullptr, EOM_REMOVE_ONE, e0, 0, 0, 0);
            SendMsg(nullptr, EOM_REMOVE_ONE, e1, 0, 0, 0);
        }
        if (on)
            LaunchEffect(e0, 0, 0, 0, 0);
        return;
    case RULE_MANHOLE:
        RemoveEveryEffect(e0);
        if (on) {
            if (g_actorWavePlayer)
                g_actorWavePlayer("effect\\manhole.wav", 0, 0, 0);
            // The sound is played for any actor, while monsters get no effect.
            if (!IsMonster(GetDisplayJob()))
                LaunchEffect(e0, 0, 0, 0, 0);
        }
        return;
    case RULE_MESSAGES_69_70:
        SendMsg(nullptr, onValue == 1 ? 69 : 70, 0, 0, 0, 0);
        return;
    case RULE_MANAGER_THEN_S:
        DeleteManagerEffect(e0);
        // Calls the manager directly because LaunchManagerEffect doesn't return the effect, which
        // is needed here to set the orb count. The cast lets a null or an effect of another class
        // pass without a count.
        if (on && HasManagerEffectClass(e0) && g_effectMgr)
            if (auto* orbs = dynamic_cast<CEnergyOrbEffect*>(
                    g_effectMgr->LaunchEffect(m_gid, e0, m_pos.x, m_pos.y, m_pos.z, 0, -1, false)))
                orbs->SetOrbCount(10);
        RemoveEveryEffect(e1);
        if (on)
            LaunchEffect(e1, 0, 0, 0, 0);
        return;
    case RULE_FLAG_672:
        m_status672Flag = on ? 1 : 0;
        return;
    case RULE_PAIR_696:
        // Both fields follow `value`, not the on value: 0 clears the flag, anything else sets it.
        m_status696Pair.flag = value == 0 ? 0 : 1;
        m_status696Pair.value = static_cast<int32_t>(value);
        return;
    case RULE_TINT_710:
        if (on)
            SendMsg(nullptr, 127, 50, 150, 255, 0);
        return;
    case RULE_ONE_OFF_THEN_MANAGER:
        SendMsg(this, EOM_REMOVE_ONE, e0, 0, 0, 0);
        if (on && HasManagerEffectClass(e0))
            LaunchManagerEffect(e0, true, m_gid);
        return;
    case RULE_ONE_OFF_THEN_ONE_SHOT:
        if (on) {
            SendMsg(nullptr, EOM_REMOVE_ONE, e0, 0, 0, 0);
            LaunchManagerEffect(e1, true, 0);
        }
        return;
    // The range is tested on the wide integer before it is narrowed, so the sum with
    // kHatEffectBase can't overflow or go past kMaxEffectId.
    case RULE_HAT_BY_VALUE:
        // The hat index comes from the server: only indices that give an effect id are taken.
        if (value >= 0 && value <= kMaxEffectId - kHatEffectBase)
            SetHatEffectOf(m_gid, kHatEffectBase + static_cast<int>(value), on);
        return;
    case RULE_DORAM_FLAG:
        // For other jobs the flag keeps its old value, even when the status goes off.
        if (CGameStateJobs::IsDoramJob(GetDisplayJob()))
            m_doramStatusFlag = on ? 1 : 0;
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------- aura, tint and effect messages

namespace {

/// The "/aura" switch (simplified aura; the graphics settings' aura box and the saved options set
/// it too) decides how an aura shows: simplified, only its second effect, the rising lights; in
/// full, also the first, the rings. The two forms are two aura levels, so that an actor showing
/// one form takes the other when the switch changes; level 0 is no aura shown.
int AuraOptionLevel() { return g_displayState.m_isAuraSimple ? 2 : 1; }
bool AuraShowsFirstEffect() { return g_displayState.m_isAuraSimple == 0; }

} // namespace

// Shows the aura for message 125, 146 or 147: finds the effect pair for the job, lets the script
// table replace its members, then launches one or both through the manager.
void CGameActor::ShowAura(int message) {
    m_auraShown = 1;
    const int auraOption = AuraOptionLevel();
    // Only the form of the aura is compared, not the message: once a level is stored, another aura
    // message changes nothing until the switch changes or the level is reset.
    if (auraOption == m_auraLevel)
        return;
    // Leaves before `m_auraLevel` is written, so a later message can still show the aura once
    // these option bits are gone.
    if (m_option & ((1u << 6) | (1u << 1) | (1u << 2)))
        return;
    const int job = GetDisplayJob();
    // The scripts' aura pairs: a member above 0 replaces the built-in effect.
    const auto& auras = g_levelState.m_levelAuraTable;
    int pair[2] = {0, 0};
    const auto replace = [&pair, &auras](CGameStateLevels::LevelAuraKey first) {
        // Each member is replaced on its own. With the built-in pair 200 and 976, a script pair of
        // 300 and 0 gives 300 and 976.
        for (int i : {0, 1})
            if (const int with = auras[static_cast<size_t>(first + i)]; with > 0)
                pair[i] = with;
    };
    if (message == 125) {
        if (IsMonster(job) || (job >= 1324 && job <= 1363) || (job >= 1938 && job <= 1955) || job == 1732)
            return;
        m_auraLevel = static_cast<uint8_t>(auraOption);
        pair[0] = 200;
        pair[1] = 976;
        // The default entry is applied first and the job's own entry after it, so the more
        // particular one wins wherever it is above 0.
        replace(CGameStateLevels::kDefault99LvAura);
        if (CGameStateJobs::IsBabyJob(job))
            replace(CGameStateLevels::kBaby99LvAura);
        else if (job > 4000 || CGameStateJobs::IsSuperNoviceJob(job))
            replace(CGameStateLevels::kSecondHigh99LvAura);
        else if (CGameStateJobs::IsHomunJob(job))
            replace(CGameStateLevels::kHomun99LvAura);
        else if (job >= 1638)
            return;
    } else {
        m_auraLevel = static_cast<uint8_t>(auraOption);
        if (CGameStateJobs::IsHomunJob(job)) {
            pair[0] = 978;
            pair[1] = 979;
            replace(CGameStateLevels::kHomun99LvAura);
        } else if (message == 146) {
            pair[0] = 1022;
            pair[1] = 1023;
            replace(CGameStateLevels::kDefault150LvAura);
        } else {
            pair[0] = 978;
            pair[1] = 979;
            replace(CGameStateLevels::kHomunMaxLvAura);
        }
    }
    if (AuraShowsFirstEffect())
        LaunchManagerEffect(pair[0], true, m_gid);
    LaunchManagerEffect(pair[1], true, m_gid);
}

// Returns true when the message belongs to this family and has been dealt with, false to let the
// caller go on. For 110, `p1` is the status, `p2` the on value and `p3` the extra value.
bool CGameActor::OnStatusFamilyMsg(int message, intptr_t p1, intptr_t p2, intptr_t p3) {
    switch (message) {
    case 110:
        OnStatusChange(static_cast<int>(p1), p2, p3);
        return true;
    case 125:
    case 146:
    case 147:
        ShowAura(message);
        return true;
    case 127: {
        m_isColorLocked = 1;
        // The colour is saved only while all four saved bytes are 0, which stands for "nothing
        // saved". A second tint on top of the first therefore keeps the original colour. The bytes
        // go from alpha down: 0xFF204060 is saved as FF, 20, 40, 60.
        if (!m_savedArgb[0] && !m_savedArgb[1] && !m_savedArgb[2] && !m_savedArgb[3])
            for (int i = 0; i < 4; ++i)
                m_savedArgb[i] = static_cast<uint8_t>(m_argb >> (24 - 8 * i));
        const uint8_t rgb[3] = {static_cast<uint8_t>(p1), static_cast<uint8_t>(p2), static_cast<uint8_t>(p3)};
        m_targetArgb[0] = 0xFF;
        for (int i = 0; i < 3; ++i)
            m_targetArgb[i + 1] = rgb[i];
        // Alpha is forced to full, in the target as well as here: parameters 50, 150 and 255 give
        // 0xFF3296FF.
        m_argb =
            0xFF000000u | static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
        return true;
    }
    // Ends the tint's hold: with the saved bytes back at 0, the next message 127 saves the colour
    // afresh.
    case 128:
        for (uint8_t& c : m_savedArgb)
            c = 0;
        m_isColorLocked = 0;
        return true;
    case 139:
        LaunchEffect(790, 0, 0, 0, 0);
        return true;
    case 140:
        SendMsg(nullptr, EOM_REMOVE_ONE, 790, 0, 0, 0);
        return true;
    default:
        return false;
    }
}
