// The mode's own state: the map name, where actors stand, member marks, the ground marker, the
// target lock, the player gauge, camera shakes, the pending skill, walking and acting on targets,
// guild emblems.
#include "3dlib/Renderer.h"
#include "actor/Player.h"
#include "actor/RenderObject.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "mode/game/requests/ModeControl.h"
#include "mode/game/requests/RequestPackets.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSkills.h"
#include "state/StateTypes.h"
#include "ui/controls/UIGage.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/SignBoard.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

intptr_t PlaceMousePointerMark(CGameMode& mode, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    if (mode.m_mousePointer) {
        // The coordinates arrive as floats packed into integer arguments. The array lives on the
        // stack, so the mark has to read the point during the call; c is passed on untouched.
        const float point[2] = {ArgFloat(a), ArgFloat(b)};
        mode.m_mousePointer->SendMsg(nullptr, 1, reinterpret_cast<intptr_t>(point), c, 0, 0);
    }
    return 0;
}

intptr_t MousePointerMarkState(CGameMode& mode, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (mode.m_mousePointer)
        mode.m_mousePointer->SendMsg(nullptr, 2, a, 0, 0, 0);
    return 0;
}

// The result is an address inside the mode's state, not a copy. The caller must not free it, and
// should copy the text if it is needed after the map changes.
intptr_t CurrentMapName(CGameMode& mode, intptr_t, intptr_t, intptr_t, intptr_t) {
    return reinterpret_cast<intptr_t>(mode.m_mapName);
}

// Each id has one cell: a second message for the same actor overwrites the first, so moves need no
// ForgetActorCell in between.
intptr_t RememberActorCell(CGameMode& mode, intptr_t id, intptr_t x, intptr_t y, intptr_t) {
    mode.m_standingActorCells[static_cast<int>(id)] = {static_cast<int>(x), static_cast<int>(y)};
    return 0;
}

// Erasing an id that has no cell does nothing, so this may be sent for an actor that was never
// remembered.
intptr_t ForgetActorCell(CGameMode& mode, intptr_t id, intptr_t, intptr_t, intptr_t) {
    mode.m_standingActorCells.erase(static_cast<int>(id));
    return 0;
}

intptr_t SetHoldFlag(CGameMode& mode, intptr_t a, intptr_t, intptr_t, intptr_t) {
    mode.m_isTargetLocked = static_cast<int>(a);
    // Releasing the lock also forgets the character and monster last hovered, so neither lingers
    // as a target. Setting the lock leaves both ids alone.
    if (a == 0)
        mode.m_hoverCharId = mode.m_hoverMonsterId = 0;
    return 0;
}

// One message both opens and closes the gauge, and m_playerGage decides which. Closing only posts
// the destruction and does not reset the handle here, so the next toggle builds a new gauge only
// once the handle tests empty.
intptr_t TogglePlayerGauge(CGameMode& mode, intptr_t, intptr_t, intptr_t, intptr_t) {
    if (mode.m_playerGage) {
        mode.m_playerGage.PostDestroy();
        return 0;
    }
    auto* gauge = new UIPlayerGage;
    // The gauge is given the addresses of the player's values rather than the numbers, so later
    // changes need no message. g_playerState must outlive the gauge.
    gauge->SetHpSource(&g_playerState.m_hp, &g_playerState.m_maxHp);
    gauge->SetSpSource(&g_playerState.m_sp, &g_playerState.m_maxSp);
    gauge->Create(60, 9);
    // 30 is half the width of 60, which centres the gauge: with the player at x 400 it spans 370
    // to 430. The drop below the player is 12 scaled by view height and then by the player's pixel
    // ratio. Without a world or a player the gauge is not moved.
    if (const CPlayer* player = mode.m_world ? mode.m_world->m_player : nullptr)
        gauge->Move(player->m_screenX - 30,
                    player->m_screenY +
                        static_cast<int>(player->m_pixelRatio * static_cast<float>(ScaleByViewHeight(12))));
    g_windowMgr.PushWindow(gauge);
    mode.m_playerGage = gauge;
    return 0;
}

// The colour is looked up again with each position, so a changed party colour reaches the mark
// with the member's next message. An existing mark for the id is replaced.
intptr_t RememberPartyMemberMark(CGameMode& mode, intptr_t id, intptr_t x, intptr_t y, intptr_t) {
    CPartyMemberInfo member;
    g_partyState.FindPartyMemberById(member, static_cast<int>(id));
    mode.m_partyMarks[static_cast<int>(id)] = {static_cast<int32_t>(x), static_cast<int32_t>(y),
                                               static_cast<int32_t>(member.m_color)};
    return 0;
}

intptr_t ForgetPartyMemberMark(CGameMode& mode, intptr_t id, intptr_t, intptr_t, intptr_t) {
    mode.m_partyMarks.erase(static_cast<int>(id));
    return 0;
}

intptr_t ForgetAllPartyMemberMarks(CGameMode& mode, intptr_t, intptr_t, intptr_t, intptr_t) {
    mode.m_partyMarks.clear();
    return 0;
}

intptr_t RememberGuildMemberMark(CGameMode& mode, intptr_t id, intptr_t x, intptr_t y, intptr_t) {
    // Guild marks share one fixed colour, so no member lookup is needed. The cast is required
    // because the value exceeds the signed 32-bit range and braces refuse a narrowing conversion.
    mode.m_guildMarks[static_cast<int>(id)] = {static_cast<int32_t>(x), static_cast<int32_t>(y),
                                               static_cast<int32_t>(0xFFFFA6D2u)};
    return 0;
}

intptr_t ForgetGuildMemberMark(CGameMode& mode, intptr_t id, intptr_t, intptr_t, intptr_t) {
    mode.m_guildMarks.erase(static_cast<int>(id));
    return 0;
}

intptr_t ForgetAllGuildMemberMarks(CGameMode& mode, intptr_t, intptr_t, intptr_t, intptr_t) {
    mode.m_guildMarks.clear();
    return 0;
}

// The range keeps its last value, so m_targetSkillRange means something only while a skill is
// pending.
intptr_t ClearPendingSkill(CGameMode& mode, intptr_t, intptr_t, intptr_t, intptr_t) {
    mode.m_targetMode = mode.m_targetSkillId = mode.m_targetSkillLevel = 0;
    mode.m_isSkillInTargetSet = 0;
    return 0;
}

// When one of the windows below is open the message is dropped whole, and a skill already pending
// stays as it was.
intptr_t SetPendingSkill(CGameMode& mode, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    // No skill waits for a target while a collection or a shop is being set up.
    for (int window : {196, 41, 174})
        if (g_windowMgr.GetWindow(window))
            return 0;
    mode.m_targetMode = static_cast<int32_t>(a);
    // With no skill given only the target mode changes; id, range, level and set flag keep their
    // earlier values.
    if (const auto* skill = reinterpret_cast<const CSkillInfo*>(b)) {
        mode.m_targetSkillId = skill->m_nId;
        mode.m_targetSkillRange = skill->m_nRange;
        // For a skill used per level the caller's choice counts: with c = 3 and a learned level of
        // 10, level 3 is pending. Other skills take the level in the skill record and ignore c.
        // The choice is not clamped here, only when it is stepped.
        mode.m_targetSkillLevel = IsLevelUseSkill(skill->m_nId) ? static_cast<int32_t>(c) : skill->m_nLevel;
        mode.m_isSkillInTargetSet = IsSkillInTargetSet(skill->m_nId) ? 1 : 0;
    }
    return 0;
}

// The level of a skill used per level steps within 1 and the level the player has.
void StepPendingLevel(CGameMode& mode, int step) {
    if (!IsLevelUseSkill(mode.m_targetSkillId))
        return;
    CSkillInfo skill;
    g_skillState.GetPlayerSkillInfo(skill, mode.m_targetSkillId);
    if (!skill.m_bValid)
        return;
    // At level 5 of 5 a step of +1 stays at 5, and at level 2 a step of -3 stops at 1. The inner
    // max keeps the upper bound from falling below 1, since std::clamp requires the low bound not
    // to exceed the high one.
    mode.m_targetSkillLevel = std::clamp(mode.m_targetSkillLevel + step, 1, std::max(1, skill.m_nLevel));
}

intptr_t RaisePendingSkillLevel(CGameMode& mode, intptr_t a, intptr_t, intptr_t, intptr_t) {
    StepPendingLevel(mode, static_cast<int>(a));
    return 0;
}

// Takes the number of levels as a positive amount and negates it, so both directions share the
// checks and limits of StepPendingLevel.
intptr_t LowerPendingSkillLevel(CGameMode& mode, intptr_t a, intptr_t, intptr_t, intptr_t) {
    StepPendingLevel(mode, -static_cast<int>(a));
    return 0;
}

// After ClearPendingSkill this answers 0, as does the level query below.
intptr_t PendingSkillMode(CGameMode& mode, intptr_t, intptr_t, intptr_t, intptr_t) {
    return mode.m_targetMode;
}

intptr_t PendingSkillLevel(CGameMode& mode, intptr_t, intptr_t, intptr_t, intptr_t) {
    return mode.m_targetSkillLevel;
}

// The guild leaves the queue even when emblems are switched off, so a request that is not sent
// does not stay waiting.
intptr_t GuildEmblemRequest(CGameMode& mode, intptr_t a, intptr_t, intptr_t, intptr_t) {
    mode.m_emblemRequests.remove(static_cast<int>(a));
    if (g_cmdSwitches.guildEmblemOn)
        gamereq::SendRequest(gamereq::U32Request(0x0151, static_cast<uint32_t>(a)));
    return 0;
}

intptr_t CameraShake(CGameMode& mode, intptr_t a, intptr_t, intptr_t, intptr_t) {
    // The player's quake switch suppresses the shake itself; CameraShakeFactors does not look at
    // it and changes the view's factors regardless.
    if (mode.m_view && g_cmdSwitches.quake) {
        const auto duration = static_cast<uint32_t>(CModeControl::ShakeDuration(static_cast<int>(a)));
        mode.m_view->StartShake(1, duration, 1.0f, 0.24f, 0.2f);
    }
    return 0;
}

intptr_t CameraShakeFactors(CGameMode& mode, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    // The arguments are addresses of floats here, not packed floats as for the mouse pointer mark.
    // If one is null none is applied, so old and new factors never mix.
    if (mode.m_view && a && b && c) {
        mode.m_view->m_shakeSide = *reinterpret_cast<const float*>(a);
        mode.m_view->m_shakeDistance = *reinterpret_cast<const float*>(b);
        mode.m_view->m_shakeLatitude = *reinterpret_cast<const float*>(c);
    }
    return 0;
}

// Nothing is sent yet: the id waits until GuildEmblemRequest takes it out. Queuing the same guild
// twice adds two entries.
intptr_t QueueGuildEmblemRequest(CGameMode& mode, intptr_t guildId, intptr_t, intptr_t, intptr_t) {
    mode.m_emblemRequests.push_back(static_cast<int>(guildId));
    return 0;
}

intptr_t ActOnTarget(CGameMode& mode, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    // Attacks (0 and 7) are not made from a mount; sitting, standing and the rest still are.
    if ((a == 0 || a == 7) && mode.IsPlayerMounted()) {
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(1885)), 255, 0, 0);
        return 0;
    }
    // The order turns round here: the message carries the action first and the target second,
    // while the builder wants the target first.
    gamereq::SendRequest(gamereq::ActOnTarget(static_cast<uint32_t>(b), static_cast<int>(a)));
    return 0;
}

// The cell goes out as given, with no check of its range or whether it can be reached, and the
// mode's own state is not changed.
intptr_t Walk(CGameMode&, intptr_t x, intptr_t y, intptr_t, intptr_t) {
    gamereq::SendRequest(gamereq::Walk(static_cast<int>(x), static_cast<int>(y), 0));
    return 0;
}

} // namespace

// This group fills the table first, so a later group that sets one of these numbers replaces the
// case given here.
void RegisterCoreMessages(ModeMsgTable& table) {
    using namespace modemsg;
    table.Set(kPlaceMousePointerMark, PlaceMousePointerMark);
    table.Set(kMousePointerMarkState, MousePointerMarkState);
    table.Set(kCurrentMapName, CurrentMapName);
    table.Set(kRememberActorCell, RememberActorCell);
    table.Set(kForgetActorCell, ForgetActorCell);
    table.Set(kSetHoldFlag, SetHoldFlag);
    table.Set(kTogglePlayerGauge, TogglePlayerGauge);
    table.Set(kRememberPartyMemberMark, RememberPartyMemberMark);
    table.Set(kForgetPartyMemberMark, ForgetPartyMemberMark);
    table.Set(kForgetAllPartyMemberMarks, ForgetAllPartyMemberMarks);
    table.Set(kClearPendingSkill, ClearPendingSkill);
    table.Set(kSetPendingSkill, SetPendingSkill);
    table.Set(kRaisePendingSkillLevel, RaisePendingSkillLevel);
    table.Set(kLowerPendingSkillLevel, LowerPendingSkillLevel);
    table.Set(kPendingSkillMode, PendingSkillMode);
    table.Set(kPendingSkillLevel, PendingSkillLevel);
    table.Set(kGuildEmblemRequest, GuildEmblemRequest);
    table.Set(kCameraShake, CameraShake);
    table.Set(kQueueGuildEmblemRequest, QueueGuildEmblemRequest);
    table.Set(kCameraShakeFactors, CameraShakeFactors);
    table.Set(kActOnTarget, ActOnTarget);
    table.Set(kWalk, Walk);
    table.Set(kRememberGuildMemberMark, RememberGuildMemberMark);
    table.Set(kForgetGuildMemberMark, ForgetGuildMemberMark);
    table.Set(kForgetAllGuildMemberMarks, ForgetAllGuildMemberMarks);
}
