// The mouse in the world: what is under the pointer, the cursor for it, and what a press does
// (talk, attack, pick up, walk, follow). Windows see the mouse first.
#include "actor/Npc.h"
#include "actor/Player.h"
#include "app/Mouse.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameCamera.h"
#include "mode/game/GameMode.h"
#include "mode/game/MacroReportPick.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/chat/ModeChat.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/Input.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateMap.h"
#include "state/GameStateOptions.h"
#include "state/GameStateParty.h"
#include "state/GameStateSkills.h"
#include "state/GameStateWallet.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/merchant/UIMerchantShopMakeWnd.h"
#include "world/ActorPickNode.h"
#include "world/World.h"

#include <algorithm>
#include <cstdlib>

// Turns the mouse and modifier keys of one frame into orders for the player and the companions.
// ProcessInput lets the windows answer first and passes their result through ProcessPick, for what
// lies under the pointer, and ProcessGroundClick, for the cell beneath. In that result 0 means
// nobody took the input, 1 that it is taken, 2 that something is there but the ground may still
// react, and -1 that a special mode took it. Remembered targets, the target lock and the repeat
// flags link one frame to the next; ProcessFollow works apart from this on the follow target.
int g_followTargetId = 0;
// Time of the last follow step; ProcessFollow acts again once more than a second has passed.
uint32_t g_followWalkTime = 0;
// Time at which the followed character was first missed; 0 while it is in sight.
uint32_t g_followLostTime = 0;
int g_isShiftHeld = 0;

// 0xFFFFFFFF leaves a time as it is, which keeps 0 free as a real value: it restarts the timer.
void CGameMode::SetFollowTimes(uint32_t walk, uint32_t lost) {
    if (walk != 0xFFFFFFFFu)
        g_followWalkTime = walk;
    if (lost != 0xFFFFFFFFu)
        g_followLostTime = lost;
}

namespace {

constexpr int kMsgSetUpShopHere = 2915;
// Message numbers understood by the player actor. A skill on an actor or a cell takes two
// messages, the skill and then kSkillLevel; kSkillOnUnit carries the level in its own record.
enum PlayerMsg {
    kAttack = 10,
    kStop = 15,
    kTurnToCell = 16,
    kWalkToCell = 17,
    kPickUp = 18,
    kSkillOnActor = 41,
    kSkillOnCell = 65,
    kSkillLevel = 90,
    kSkillOnUnit = 103
};
enum PickKind { kPickActor = 0, kPickItem = 1, kPickUnit = 2, kPickNone = 3, kPickCompanion = 4 };
constexpr int kStateDead = 3;
constexpr int kStateSit = 6;
constexpr int kWarpJob = 45;

// The top bit tells that the key is down at this moment; the other bits are masked out.
bool KeyHeld(int vk) { return (plat::AsyncKeyState(vk) & 0x8000) != 0; }

// The first table holds on every map, the ranges on guild war maps alone, both ends included. Type
// 0x98 is attackable everywhere, 0x95 in a guild war, 0x92 never.
bool IsAttackableUnitType(int type) {
    static constexpr int kAlways[] = {0x8D, 0x8F, 0x98, 0xDA, 0xDE, 0xE6};
    for (int t : kAlways)
        if (t == type)
            return true;
    if (!g_partyState.IsGuildWarMap())
        return false;
    static constexpr int kGuildWar[][2] = {{0x90, 0x91}, {0x93, 0x97},  {0x99, 0x99}, {0xBE, 0xC2},
                                           {0xCB, 0xCB}, {0xD2, 0xD9},  {0xE5, 0xE5}, {0xE7, 0xE9},
                                           {0xF0, 0xF0}, {0x108, 0x108}};
    for (const auto& r : kGuildWar)
        if (type >= r[0] && type <= r[1])
            return true;
    return false;
}

void SendToPlayer(CWorld* world, int message, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
    if (world && world->m_player)
        world->m_player->SendMsg(nullptr, message, a, b, c, 0);
}

} // namespace

// Holding Shift keeps a click from attacking monsters, unless a skill of the target set is being
// aimed or the no-shift option is on.
bool CGameMode::IsMonsterAttackable() const {
    if (!KeyHeld(plat::VK_SHIFT))
        return true;
    return (m_targetMode != 0 && m_isSkillInTargetSet) || g_optionState.m_isNoShift;
}

// The first rule that fits decides. A battle map, map property 8 or force makes everyone outside
// the online party a foe, even in a guild war; the guild test comes next, and property 7 last.
bool CGameMode::IsCharacterAttackable(const CGameActor& actor, int force) const {
    if (actor.m_stateId == kStateDead)
        return false;
    const bool battle = (m_world && m_world->m_isBattleMap) || g_mapState.GetMapProperty8() || force;
    const bool inParty = g_partyState.IsPartyMemberOnline(actor.m_gid, true);
    if (battle)
        return !inParty;
    // In a guild war everyone of another guild is a foe.
    if (g_partyState.IsGuildWarMap()) {
        // Guild ids are compared as they stand, so two characters who both have id 0 are not foes.
        const int ownGuild = m_world && m_world->m_player ? m_world->m_player->m_guildId : 0;
        return actor.m_guildId != ownGuild;
    }
    return g_mapState.GetMapProperty7() && !inParty;
}

// Sets the cursor and carries out a press for whatever the pick area shows, then answers with the
// result code for the ground step. The player's own area is passed over and r comes back
// unchanged, so the ground under the player can still be clicked.
int CGameMode::ProcessHover(const CPickArea* pick, int r) {
    if (!pick || !m_world || pick->gameId == static_cast<int>(g_identityState.GetAccountId()))
        return r;
    const int left = g_mouse.GetLBtn(), right = g_mouse.GetRBtn();
    const bool leftHeld = left == CMouse::BUTTON_HELD;
    const bool anyHeld = leftHeld || right == CMouse::BUTTON_HELD;
    const bool pressed = left == CMouse::BUTTON_PRESSED || right == CMouse::BUTTON_PRESSED;
    const bool aiming = m_targetMode != 0;
    CGameActor* actor =
        pick->kind == kPickActor || pick->kind == kPickCompanion ? m_world->FindActor(pick->gameId) : nullptr;
    switch (pick->kind) {
    case kPickActor: {
        if (pick->job == kWarpJob) {
            SetCursorAction(7);
            // The 2 lets ProcessGroundClick run, so a click on a warp walks there.
            return 2;
        }
        const bool npc = CNpc::IsNpcActor(pick->gameId, pick->job) ||
                         (!CGameStateJobs::IsPcJob(pick->job) && CGameStateJobs::IsNpcJob(pick->job));
        if (npc) {
            SetCursorAction(1);
            // Talking needs the player standing or sitting; a walking player only turns nothing.
            if (pressed && m_world->m_player &&
                (m_world->m_player->m_stateId == 0 || m_world->m_player->m_stateId == kStateSit)) {
                int cx, cy;
                if (actor) {
                    WorldToCell(actor->m_pos.x, actor->m_pos.z, &cx, &cy);
                    // The player faces the actor before the talk request goes out; without a
                    // visible actor the request is still sent.
                    SendToPlayer(m_world, kTurnToCell, cx, cy);
                }
                // The packet is the id 0x0090 in little-endian order, four bytes of game id,
                // lowest first, and a closing 1. Game id 0x01020304 goes out as 04 03 02 01.
                uint8_t talk[7] = {0x90, 0x00};
                for (int i = 0; i < 4; ++i)
                    talk[2 + i] = static_cast<uint8_t>(static_cast<uint32_t>(pick->gameId) >> (8 * i));
                talk[6] = 1;
                CVelConnection::GetInstance().SendPacket(sizeof talk, talk);
            }
            // A held button gives 2, so a walk begun elsewhere goes on while the pointer crosses
            // the NPC; a fresh press gives 1 and does not walk.
            return leftHeld ? 2 : 1;
        }
        if (IsMonsterJob(pick->job)) {
            const bool attackable = IsMonsterAttackable();
            // After an attack has begun m_canRepeatWalk stays 0 until the button is released, and
            // the cursor is left alone for that time.
            if (m_canRepeatWalk)
                SetCursorAction(aiming ? 11 : attackable ? 5 : 0);
            if (!pressed && !anyHeld && !m_isTargetLocked)
                m_hoverMonsterId = pick->gameId;
            // Asked before the player's own attack: an Alt click that commands a companion must
            // not send the player in as well.
            if (pressed && CommandCompanionAt(pick->gameId, 0, 0))
                return 1;
            // The tests run from left to right: the companion skill is given on a press at an
            // attackable target, and the player attacks only if no companion took it.
            if (left == CMouse::BUTTON_PRESSED && attackable && !CommandCompanionSkill(pick->gameId))
                StartAttack(pick->gameId);
            return anyHeld ? 2 : 1;
        }
        const bool attackable = actor && IsCharacterAttackable(*actor, pick->extra);
        SetCursorAction(aiming ? (attackable ? 11 : 10) : attackable ? 5 : 0);
        // A foe always replaces the remembered character. Anyone else is remembered just when no
        // button is down, no target is locked and no character is remembered yet.
        if (attackable || (!pressed && !anyHeld && !m_isTargetLocked && !m_hoverCharId))
            m_hoverCharId = pick->gameId;
        if (right == CMouse::BUTTON_PRESSED)
            FollowCharacter(pick->gameId);
        if (left == CMouse::BUTTON_PRESSED && attackable && !CommandCompanionSkill(pick->gameId))
            StartAttack(pick->gameId);
        // A character who is no foe gives 0, so the click falls through to the ground and the
        // player can walk to that spot.
        return attackable ? 1 : 0;
    }
    case kPickItem:
        SetCursorAction(9);
        if (left == CMouse::BUTTON_PRESSED && !aiming)
            SendToPlayer(m_world, kPickUp, pick->gameId);
        return leftHeld ? 2 : 1;
    case kPickUnit: {
        const bool attackable = IsAttackableUnitType(pick->job);
        SetCursorAction(m_targetMode == 5 ? 10 : attackable ? 5 : 0);
        // Mode 5 may aim at a unit of any type. Outside it the type must be attackable and the
        // aimed skill must not be one of 215 to 218.
        if (pressed &&
            ((attackable && !(m_targetSkillId >= 215 && m_targetSkillId <= 218)) || m_targetMode == 5)) {
            // The aiming record as the four fields stand: mode, skill id, reach, level.
            const int32_t aim[4] = {m_targetMode, m_targetSkillId, m_targetSkillRange, m_targetSkillLevel};
            // The record lives on the stack: the receiver has to use or copy it before SendMsg
            // returns.
            SendToPlayer(m_world, kSkillOnUnit, pick->gameId, reinterpret_cast<intptr_t>(aim));
        }
        return leftHeld ? 2 : 1;
    }
    case kPickCompanion: {
        if (CGameStateJobs::IsHomunJob(pick->job)) {
            // A homunculus is a target for the skill aimed at it (231), or a foe's on a battle map.
            const bool battle = m_world->m_isBattleMap != 0;
            const bool own = g_companionState.IsMyHomunId(pick->gameId);
            const bool targetable = (aiming && m_targetSkillId == 231) || (battle && !own);
            SetCursorAction(targetable ? (aiming ? 11 : 5) : 0);
            if (!targetable)
                return 0;
            // A homunculus is remembered in the monster's slot; ProcessPick sends companions back
            // through this method instead of ClickMonster.
            m_hoverMonsterId = pick->gameId;
            if (left == CMouse::BUTTON_PRESSED) {
                RequestAttack(pick->gameId, 1);
                m_isRepeatAttack = 0;
                return 0;
            }
            return 1;
        }
        const bool attackable = actor && IsCharacterAttackable(*actor, pick->extra);
        SetCursorAction(attackable ? (aiming ? 11 : 5) : aiming ? 10 : 0);
        if (attackable) {
            m_hoverCharId = pick->gameId;
            // The player's own mercenary is not attacked, save by the special aiming of mode 4.
            if (left == CMouse::BUTTON_PRESSED &&
                (!g_companionState.IsMyMercId(pick->gameId) || m_targetMode == 4)) {
                RequestAttack(pick->gameId, 1);
                m_isRepeatAttack = 0;
            }
        }
        return attackable ? 1 : 0;
    }
    default:
        SetCursorAction(0);
        return 0;
    }
}

void CGameMode::FollowCharacter(int id) {
    // Shift + right press follows the character until a click or its long absence.
    if (!KeyHeld(plat::VK_SHIFT) || IsOverweight())
        return;
    SendMsg(modemsg::kSetHoldFlag, 1, 0, 0);
    g_followTargetId = id;
    m_canRepeatWalk = 0;
}

// The pointer rests on the remembered actor, so the input counts as taken. Alt is left to the
// companions: a monster is offered to them first, and the player does not attack while Alt is
// held.
void CGameMode::ClickRemembered(int* r, CGameActor* actor, bool attackable, bool monster) {
    const int id = actor->m_gid;
    const bool self = id == static_cast<int>(g_identityState.GetAccountId());
    SetCursorAction(self ? 0 : m_targetMode != 0 ? 11 : actor->m_actorKind == 7 ? 0 : 5);
    *r = 1;
    Chat().balloons.ShowNameBalloon(id);
    const int left = g_mouse.GetLBtn(), right = g_mouse.GetRBtn();
    const bool pressed = left == CMouse::BUTTON_PRESSED || right == CMouse::BUTTON_PRESSED;
    if (monster && pressed && CommandCompanionAt(id, 0, 0))
        return;
    if (left == CMouse::BUTTON_PRESSED && !KeyHeld(plat::VK_MENU) && attackable && !CommandCompanionSkill(id))
        StartAttack(id);
}

// Handles the frame for a remembered monster. When the pointer shows something else, that is
// handled as a new find, provided no earlier step has taken the input.
void CGameMode::ClickMonster(int* r, const CPickArea* pick, CGameActor* actor) {
    if (!pick || pick->gameId != actor->m_gid) {
        // The pointer left it (a locked target stays remembered): what is under it now answers.
        if (pick && *r == 0) {
            Chat().balloons.ShowNameBalloon(pick->gameId);
            *r = ProcessHover(pick, 0);
        }
        return;
    }
    ClickRemembered(r, actor, IsMonsterAttackable(), true);
}

// Works like ClickMonster, but the character is forgotten as soon as the pointer moves.
// m_lastMouseX and m_lastMouseY still hold the previous frame's position here.
void CGameMode::ClickCharacter(int* r, const CPickArea* pick, CGameActor* actor) {
    const bool moved = g_mouse.GetX() != m_lastMouseX || g_mouse.GetY() != m_lastMouseY;
    if (!pick || pick->gameId != actor->m_gid) {
        // Has to come before ProcessHover, which remembers a character who is no foe only while
        // this is 0.
        if (moved)
            m_hoverCharId = 0;
        if (pick && *r == 0) {
            Chat().balloons.ShowNameBalloon(pick->gameId);
            *r = ProcessHover(pick, 0);
        }
        return;
    }
    ClickRemembered(r, actor, IsCharacterAttackable(*actor, pick->extra), false);
    if (g_mouse.GetRBtn() == CMouse::BUTTON_PRESSED)
        FollowCharacter(actor->m_gid);
    if (moved)
        m_hoverCharId = 0;
}

// Locks on to the target and attacks. Ctrl or the no-ctrl option makes the attack repeat; on a
// guild war map it is a single one whatever the keys.
void CGameMode::StartAttack(int targetId) {
    SendMsg(modemsg::kSetHoldFlag, 1, 0, 0);
    m_lastTargetId = m_hoverMonsterId = targetId;
    // Keeps the still held button from turning into a walk: ProcessGroundClick repeats walks only
    // while this is set, and releasing the button sets it again.
    m_canRepeatWalk = 0;
    if (!g_partyState.IsGuildWarMap() && (KeyHeld(plat::VK_CONTROL) || g_optionState.m_isNoCtrl)) {
        RequestAttack(targetId, 0);
        m_isRepeatAttack = 1;
    } else {
        RequestAttack(targetId, 1);
        m_isRepeatAttack = 0;
    }
}

void CGameMode::RequestAttack(int targetId, int once) {
    // Skills 10000 and 40000 go through at any weight.
    if (m_targetSkillId != 10000 && IsOverweight() && m_targetSkillId != 40000)
        return;
    // Mode 0 is a plain attack, modes 2 and 4 use the aimed skill on the actor. In the other modes
    // nothing is sent.
    if (m_targetMode == 0) {
        SendToPlayer(m_world, kAttack, targetId, once);
    } else if (m_targetMode == 2 || m_targetMode == 4) {
        SendToPlayer(m_world, kSkillOnActor, targetId, m_targetSkillId);
        SendToPlayer(m_world, kSkillLevel, m_targetSkillLevel);
    }
}

// The window's counterpart to a click in the world: it needs a fresh left press without Alt and a
// living player. Target 0 gets through in mode 4 alone.
void CGameMode::AttackFromWindow(int targetId) {
    if (m_isPlayerDead)
        return;
    bool allowed =
        !KeyHeld(plat::VK_SHIFT) || (m_targetMode != 0 && m_isSkillInTargetSet) || g_optionState.m_isNoShift;
    if (allowed) {
        const bool battle = (m_world && m_world->m_isBattleMap) || g_mapState.GetMapProperty8();
        const bool inParty = g_partyState.IsPartyMemberOnline(targetId, true);
        CGameActor* actor = m_world ? m_world->FindActor(targetId) : nullptr;
        allowed = battle ? inParty : (!actor || IsCharacterAttackable(*actor, 0));
    }
    if ((targetId == 0 && m_targetMode != 4) || g_mouse.GetLBtn() != CMouse::BUTTON_PRESSED || !allowed ||
        KeyHeld(plat::VK_MENU))
        return;
    SendMsg(modemsg::kSetHoldFlag, 1, 0, 0);
    m_canRepeatWalk = 0;
    // The same choice as in StartAttack with the branches swapped: a single attack in a guild war
    // or without Ctrl, a repeating one otherwise.
    if (g_partyState.IsGuildWarMap() || (!KeyHeld(plat::VK_CONTROL) && !g_optionState.m_isNoCtrl)) {
        RequestAttack(targetId, 1);
        m_isRepeatAttack = 0;
    } else {
        RequestAttack(targetId, 0);
        m_isRepeatAttack = 1;
    }
}

void CGameMode::OnPartyMemberClick(int accountId) { AttackFromWindow(accountId); }

// An index of -1 means there is nothing to drag and leaves the source as it was. While m_kind is
// not 0, ProcessGroundClick does not start a walk.
void CGameMode::SetDragSource(int kind, int index) {
    if (index == -1)
        return;
    m_dragInfo.m_kind = kind;
    m_dragInfo.m_index = index;
}

// Has a side effect: each time the answer is true the warning goes to the windows as well, so
// callers should ask only when an action depends on it.
bool CGameMode::IsOverweight() const {
    // In 64 bits: a large weight times 100 would wrap in 32 and read as light.
    const int64_t limit = std::max(g_walletState.m_maxWeight, 1);
    // The percentage is rounded down: 8999 of 10000 gives 89 and passes, 9000 gives 90 and is too
    // heavy. The lower bound of 1 on the limit avoids a division by zero.
    if (int64_t{g_walletState.m_weight} * 100 / limit < 90)
        return false;
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(307)), 0x0000FF, 0, 0);
    return true;
}

bool CGameMode::IsPlayerMounted() const {
    const CPlayer* player = m_world ? m_world->m_player : nullptr;
    return player && player->m_specialBodyState != 0;
}

// Computes afresh each frame how far the cursor is drawn toward the middle of the thing under it.
// The offset stays 0 when a window or anything else has taken the input.
void CGameMode::UpdateCursorSnap(const CPickArea* pick, int r) {
    m_cursorOffsetX = m_cursorOffsetY = 0;
    if (r != 0)
        return;
    g_optionState.UpdateDerivedFlag(m_targetMode);
    if (!pick)
        return;
    const bool homunculus = pick->kind == kPickCompanion && pick->job >= 6001 && pick->job <= 6052;
    const bool snap =
        (m_targetSkillId == 231 && homunculus) ||
        (g_optionState.m_isMonsterSnapActive && pick->kind == kPickActor && IsMonsterJob(pick->job)) ||
        (g_optionState.m_isItemSnap && pick->kind == kPickItem);
    if (!snap)
        return;
    // The middle of the area minus the pointer: left 100, right 140 and the mouse at 110 give -20
    // + 140 - 110 = 10.
    m_cursorOffsetX = (pick->left - pick->right) * 0.5f + pick->right - static_cast<float>(g_mouse.GetX());
    m_cursorOffsetY = (pick->top - pick->bottom) * 0.5f + pick->bottom - static_cast<float>(g_mouse.GetY());
}

// Slot 0 is the homunculus, any other the mercenary. The answer is null when there is none (id
// -1), when it is out of sight or when its actor lacks the AI of that slot.
CGameActor* CGameMode::CompanionWithAI(int slot) const {
    const int id = slot == 0 ? g_companionState.m_homunId : g_companionState.m_mercId;
    CGameActor* companion = id != -1 && m_world ? m_world->FindActor(id) : nullptr;
    if (!companion || !(slot == 0 ? companion->HasHomunAI() : companion->HasMercenaryAI()))
        return nullptr;
    return companion;
}

// With a target id this orders an attack, with 0 a move to the cell. True means that the click is
// used up and the caller must not act on it for the player.
bool CGameMode::CommandCompanionAt(int targetId, int cellX, int cellY) {
    if (!KeyHeld(plat::VK_MENU) || !m_world)
        return false;
    // The right button commands the homunculus, the left the mercenary.
    int slot = -1;
    if (g_mouse.GetRBtn() == CMouse::BUTTON_PRESSED)
        slot = 0;
    else if (g_mouse.GetLBtn() == CMouse::BUTTON_PRESSED)
        slot = 1;
    CGameActor* companion = slot >= 0 ? CompanionWithAI(slot) : nullptr;
    if (!companion)
        return false;
    // A command given at once is the companion's current one; a pending one waits in its second
    // block (the script reads both).
    const bool shift = KeyHeld(plat::VK_SHIFT);
    if (targetId) {
        const int32_t attack[6] = {3, 0, 0, 0, 0, targetId};
        // The first Alt click marks the target and leaves the attack pending; a second one on the
        // same target, or Shift with the first, makes it the current command.
        if (shift || m_world->IsInIdList(targetId)) {
            companion->SetInfoBlockA(attack, slot);
        } else {
            m_world->AddToIdList(targetId);
            SetCursorAction(11);
            companion->SetInfoBlockB(attack, slot);
        }
        return true;
    }
    // Command 1 carries the cell in the second and third fields, while an attack (3) or a skill
    // (7) has its target in the last.
    const int32_t move[6] = {1, cellX, cellY, 0, 0, 0};
    if (shift)
        companion->SetInfoBlockA(move, slot);
    else
        companion->SetInfoBlockB(move, slot);
    return true;
}

// Takes the aimed skill only if it belongs to a companion that is present; on false the caller
// goes on with the player's own attack. Keys and buttons are not looked at here, so callers test
// for the press first.
bool CGameMode::CommandCompanionSkill(int targetId) {
    const int slot = CGameStateSkills::IsHomunSkill(m_targetSkillId)  ? 0
                     : CGameStateSkills::IsMercSkill(m_targetSkillId) ? 1
                                                                      : -1;
    CGameActor* companion = slot >= 0 ? CompanionWithAI(slot) : nullptr;
    if (!companion)
        return false;
    const int32_t skill[6] = {7, 0, 0, m_targetSkillLevel, m_targetSkillId, targetId};
    companion->SetInfoBlockA(skill, slot);
    return true;
}

// Decides which actor the frame's input concerns. A remembered monster comes first, then a
// remembered character, then whatever is under the pointer; keeping this order holds on to a
// target when areas overlap.
int CGameMode::ProcessPick(int r, const CPickArea* pick) {
    if (MacroReportTakesActor(*this, pick))
        return -1;
    // The slot machine takes the player's clicks while it spins: the map's objects stay as they are.
    if (g_windowMgr.GetWindow(kWndCollectionSystem))
        return r;
    // Mode 1 aims at a cell, so actors are passed over and the press reaches ProcessGroundClick.
    if (m_targetMode == 1)
        return r;
    const int left = g_mouse.GetLBtn();
    if (m_isTargetLocked) {
        SetCursorAction(5);
        if (m_isRepeatAttack) {
            if (left == CMouse::BUTTON_PRESSED) {
                SendMsg(modemsg::kSetHoldFlag, 0, 0, 0);
            } else {
                SetCursorAction(0);
                if (pick)
                    r = 0;
            }
        } else {
            // The button is still down from a single attack: answering 1 keeps the ground step
            // from walking.
            if (left == CMouse::BUTTON_HELD)
                return 1;
            if (!pick && !m_hoverMonsterId && !m_hoverCharId)
                m_isTargetLocked = 0;
        }
    }
    if (!m_isTargetLocked && !pick) {
        const bool moved = g_mouse.GetX() != m_lastMouseX || g_mouse.GetY() != m_lastMouseY;
        // With nothing under the pointer the targets are forgotten once it moves, but not during a
        // press or a repeating attack.
        if (!m_isRepeatAttack && left != CMouse::BUTTON_PRESSED && moved)
            m_hoverCharId = m_hoverMonsterId = 0;
        return r;
    }
    CGameActor* remembered = nullptr;
    if (!m_isRepeatAttack && m_hoverMonsterId) {
        if (pick && pick->kind == kPickNone) {
            SetCursorAction(0);
            r = 0;
        } else if (pick && pick->kind == kPickCompanion) {
            SetCursorAction(0);
            Chat().balloons.ShowNameBalloon(pick->gameId);
            r = ProcessHover(pick, r);
        } else if ((remembered = m_world ? m_world->FindActor(m_hoverMonsterId) : nullptr)) {
            ClickMonster(&r, pick, remembered);
        } else {
            // The actor has left sight, so its id must not hold up the search in later frames.
            m_hoverMonsterId = 0;
        }
    } else if (!m_isRepeatAttack && m_hoverCharId) {
        if ((remembered = m_world ? m_world->FindActor(m_hoverCharId) : nullptr)) {
            if (remembered->m_stateId == kStateDead)
                m_isRepeatAttack = 0;
            ClickCharacter(&r, pick, remembered);
        } else {
            m_hoverCharId = 0;
        }
    } else if (pick && r == 0) {
        Chat().balloons.ShowNameBalloon(pick->gameId);
        r = ProcessHover(pick, 0);
    }
    if (left == CMouse::BUTTON_RELEASED && !m_isRepeatAttack)
        m_hoverMonsterId = 0;
    return r;
}

namespace {
/// The shop set-up window (vending first) while the user picks the cell of its placed shop.
UIMerchantShopMakeWnd* ShopWindowChoosingPlace() {
    for (int id : {UIMerchantShopMakeWnd::kVendingWindowId, UIMerchantShopMakeWnd::kBuyingWindowId}) {
        // The cast gives null for a window that is not open as well as for one of another type.
        auto* shop = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(id));
        if (shop && shop->m_choosingPlace)
            return shop;
    }
    return nullptr;
}

/// The shop set-up window (vending first) that holds a picked cell and no longer picks one.
UIMerchantShopMakeWnd* ShopWindowWithPlace() {
    for (int id : {UIMerchantShopMakeWnd::kVendingWindowId, UIMerchantShopMakeWnd::kBuyingWindowId}) {
        auto* shop = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(id));
        if (shop && !shop->m_choosingPlace && shop->HasPlace())
            return shop;
    }
    return nullptr;
}
} // namespace

// No cell is given while a window is still choosing one. A negative cell is written to x and y
// before the answer false, so they count only on true.
bool CGameMode::GetShopPlaceCell(int* x, int* y) const {
    if (ShopWindowChoosingPlace())
        return false;
    const UIMerchantShopMakeWnd* placed = ShopWindowWithPlace();
    if (!placed)
        return false;
    placed->GetPlace(x, y);
    return *x >= 0 && *y >= 0;
}

// Handles the cell under the pointer: placing a shop, a skill on the ground, a companion's move,
// and last the player's own walk. Each earlier use ends the method, so one click does not do two
// of them.
int CGameMode::ProcessGroundClick(int r) {
    // The tint is taken away first and set again below if a shop is still waiting for its place.
    if (m_mouseCellColour == kShopPlaceTint)
        m_mouseCellColour = 0xFFFFFFFFu;
    if (MacroReportTakesCell(*this))
        return -1;
    if (UIMerchantShopMakeWnd* shop = ShopWindowChoosingPlace()) {
        m_mouseCellColour = kShopPlaceTint;
        // The press picks the shop's cell instead of walking; the user confirms it first.
        int x, y;
        if (g_mouse.GetLBtn() == CMouse::BUTTON_PRESSED && GetCellUnderCursor(&x, &y)) {
            shop->SetSuspended(0);
            shop->SetPlace(x, y);
            const int answer = g_windowMgr.ShowMessageBox(GetMsgString(kMsgSetUpShopHere), 2, 1, 0, 0,
                                                          BoxTitle(), 280, 120, 0);
            if (answer == MB_RESULT_YES)
                shop->SendPlacedOpenRequest();
            else
                shop->SetSuspended(1);
        }
        return -1;
    }
    // These modes do not aim at a cell, so a click that misses its target must not make the player
    // walk.
    if (m_targetMode == 2 || m_targetMode == 3 || m_targetMode == 4)
        return r;
    int x, y;
    if (!GetCellUnderCursor(&x, &y))
        return r;
    const int left = g_mouse.GetLBtn();
    if (m_targetMode == 1 && left == CMouse::BUTTON_PRESSED && (r == 0 || r == 2)) {
        SendToPlayer(m_world, kSkillOnCell, m_targetSkillId, x, y);
        SendToPlayer(m_world, kSkillLevel, m_targetSkillLevel);
        return 1;
    }
    // Comes before the Ctrl and move-block tests: those hold back the player's walk, not a
    // companion's.
    if ((g_mouse.GetLBtn() == CMouse::BUTTON_PRESSED || g_mouse.GetRBtn() == CMouse::BUTTON_PRESSED) &&
        CommandCompanionAt(0, x, y))
        return 1;
    if (KeyHeld(plat::VK_CONTROL) || m_isMoveBlocked || (r != 0 && r != 2) || m_dragInfo.m_kind != 0)
        return r;
    // The cell marker shows by its colour whether the cell under the pointer can be entered.
    if (g_cellMarkerSwitch) {
        // Types 1 and 5 are the ones IsBlockedCell refuses; a cell off the grid reads as 1.
        const int type = GetCellType(x, y);
        m_mouseCellColour = type == 1 ? 0xFEFF0000u : type == 5 ? 0xFEFFFF00u : 0x6600FFAAu;
    }
    CPlayer* player = m_world ? m_world->m_player : nullptr;
    if (!player)
        return r;
    const uint32_t now = plat::TimeMs();
    if (player->m_keepWalking == 0 && left == CMouse::BUTTON_HELD) {
        // A held button asks again after more than 600 ms: a request at 1000 is followed by the
        // next at 1601 or later. With m_keepWalking set, holding sends nothing further.
        if (!(now - m_lastMoveReqTime > 600 && m_canRepeatWalk))
            return r;
    } else if (left != CMouse::BUTTON_PRESSED || g_mouse.GetRBtn() == CMouse::BUTTON_HELD) {
        return r;
    }
    // A walk ends whatever window drag was left pending (the drag window of the party lists).
    g_windowMgr.ClearDragWindow();
    // Set before it is known whether a way exists, so a button held over an unreachable spot does
    // not start a path search every frame.
    m_lastMoveReqTime = now;
    // With Shift held, in a chat room or sitting, the player turns toward the cell and stays put.
    if (KeyHeld(plat::VK_SHIFT) || g_windowMgr.GetWindow(kWndChatRoom) || player->m_stateId == kStateSit) {
        SendToPlayer(m_world, kTurnToCell, x, y);
        return r;
    }
    // If the cell itself cannot be reached, x and y are replaced by a free cell on the line back
    // to the player.
    if (!CanWalkTo(x, y) && !FindWalkableCellToward(&x, &y))
        return r;
    g_windowMgr.DeleteWindow(kWndMenu);
    SendToPlayer(m_world, kWalkToCell, x, y);
    return r;
}

// The followed character goes before the locked target. If the chosen actor is out of sight the
// mark is left as it is.
void CGameMode::UpdateTargetMarker() {
    int id = g_followTargetId;
    if (!id) {
        if (!m_isTargetLocked) {
            SendMsg(modemsg::kMousePointerMarkState, 0, 0, 0);
            return;
        }
        id = m_lastTargetId;
    }
    CGameActor* actor = m_world ? m_world->FindActor(id) : nullptr;
    if (!actor)
        return;
    Chat().FillTargetBalloon(id);
    if (actor->GetDisplayJob() == kWarpJob) {
        SendMsg(modemsg::kMousePointerMarkState, 0, 0, 0);
        return;
    }
    float x = actor->m_pos.x, z = actor->m_pos.z;
    SendMsg(modemsg::kPlaceMousePointerMark, FloatArg(x), FloatArg(z), 0);
}

// One input pass. The mouse state has to be read first, since everything after it works on that
// reading, and the pointer's position is stored last.
void CGameMode::ProcessInput() {
    g_mouse.ReadState();
    int r = g_windowMgr.ProcessInput();
    g_windowMgr.ProcessWindows();
    UpdateBalloons();
    UpdateHelpBalloon();
    ProcessCameraDrag();
    // Takes the windows' raw answer: a 2 still counts as lying over a window for the wheel, and
    // only afterwards becomes 0 for the world.
    ProcessWheel(r);
    ProcessTimedRequests();
    // Ids marked for the companion go once their actor has left sight.
    if (m_world)
        m_world->PruneIdList();
    if (r == 2)
        r = 0;
    if (m_targetMode != 0) {
        const int wheel = g_mouse.GetWheel();
        // Skipped when ProcessWheel has already spent this step on a shortcut slot; the flag is
        // cleared below for the next one.
        if (!g_isWheelUsed && wheel > 0)
            SendMsg(modemsg::kRaisePendingSkillLevel, 1, 0, 0);
        else if (!g_isWheelUsed && wheel < 0)
            SendMsg(modemsg::kLowerPendingSkillLevel, 1, 0, 0);
        g_isWheelUsed = 0;
    }
    const int left = g_mouse.GetLBtn();
    // Releasing the button ends what the press began: the player gets the stop message, a dragged
    // thing is dropped at the pointer, and holding may walk again.
    if (left == CMouse::BUTTON_RELEASED) {
        SendToPlayer(m_world, kStop);
        SendMsg(modemsg::kReleaseDraggedThing, g_mouse.GetX(), g_mouse.GetY(), 0);
        g_windowMgr.DeleteWindow(kWndMenu);
        m_canRepeatWalk = 1;
    }
    g_isShiftHeld = KeyHeld(plat::VK_SHIFT) ? 1 : 0;
    // A failed world load leaves no player and no grid: the world takes no input.
    const bool haveWorld = m_world && m_world->m_player && m_world->m_attr;
    const CPickArea* pick = haveWorld ? g_actorPickNode.Find(static_cast<float>(g_mouse.GetX()),
                                                             static_cast<float>(g_mouse.GetY()))
                                      : nullptr;
    if (!g_windowMgr.GetWindow(kWndExchange))
        Chat().OpenActorMenu(pick, r);
    UpdateCursorSnap(pick, r);
    MarkModelsHidingPlayer();
    // The pointer's shop tint lasts while a shop's set-up window waits for its cell, also on frames
    // whose ground step does not run (a window over the map holds the ground's input): the choice
    // ending meanwhile takes it away at once.
    if (m_mouseCellColour == kShopPlaceTint && !ShopWindowChoosingPlace())
        m_mouseCellColour = 0xFFFFFFFFu;
    // A dead player, a talk with an NPC and the exchange and store windows shut the world off from
    // clicks; the camera and the windows have been served above.
    const bool allowed = haveWorld && !m_isPlayerDead && !m_isNpcTalking &&
                         !g_windowMgr.GetWindow(kWndExchange) && !g_windowMgr.GetWindow(kWndItemStore);
    if (allowed) {
        r = ProcessPick(r, pick);
        r = ProcessGroundClick(r);
        UpdateTargetMarker();
        // A press that nothing in the world claimed with 1 takes the focus away from the windows.
        if (r != 1 && left == CMouse::BUTTON_PRESSED) {
            g_windowMgr.SetFocus(nullptr);
            // Back in the world, the navigation's result panel folds out of the way.
            g_windowMgr.CollapseNavigationWindow();
        }
    } else if (r == 0 && pick) {
        // Names are still shown while clicks in the world are not accepted.
        Chat().balloons.ShowNameBalloon(pick->gameId);
    }
    const uint32_t now = plat::TimeMs();
    if (left == CMouse::BUTTON_PRESSED) {
        // Has to follow the pick and ground steps, which still read the aimed skill and its mode.
        SendMsg(modemsg::kClearPendingSkill, 0, 0, 0);
        // A press lifts the move block once it is more than five seconds old.
        if (now - m_moveBlockTime > 5000)
            m_isMoveBlocked = 0;
        m_lastMoveReqTime = now;
    }
    if (!g_replayPlaying && g_cmdSwitches.stateInfo)
        Chat().UpdateStatusIconTooltip(g_mouse.GetX(), g_mouse.GetY());
    // Chooses the cursor for a pointer that nothing has claimed: the aiming one in a target mode,
    // otherwise one that tells whether the cell can be entered.
    if (m_targetMode != 0 && r == 0) {
        SetCursorAction(10);
    } else if (r == 0 && g_mouse.GetRBtn() != CMouse::BUTTON_HELD && haveWorld) {
        int x, y;
        if (GetCellUnderCursor(&x, &y))
            SetCursorAction(IsBlockedCell(x, y) ? 13 : 0);
    }
    // Last on purpose: the camera drag and the tests for a moved pointer compare with the previous
    // frame's position.
    m_lastMouseX = g_mouse.GetX();
    m_lastMouseY = g_mouse.GetY();
}

// Walks after the followed character, at most once a second. Any state of the left button other
// than up ends it.
void CGameMode::ProcessFollow() {
    if (!g_followTargetId)
        return;
    if (g_mouse.GetLBtn() != CMouse::BUTTON_UP) {
        g_followTargetId = 0;
        g_followWalkTime = g_followLostTime = 0;
        return;
    }
    const uint32_t now = plat::TimeMs();
    CGameActor* target = m_world ? m_world->FindActor(g_followTargetId) : nullptr;
    if (!target) {
        // The first miss starts the clock. Lost at 5000, the character is given up after 15000; if
        // it comes back into sight before that, the time returns to 0.
        if (!g_followLostTime)
            g_followLostTime = now;
        else if (now - g_followLostTime > 10000) {
            g_followTargetId = 0;
            g_followWalkTime = g_followLostTime = 0;
        }
        return;
    }
    g_followLostTime = 0;
    if (!(now - g_followWalkTime > 1000))
        return;
    // Set before the path is looked for, so a failed search also waits a second before the next
    // try.
    g_followWalkTime = now;
    int x, y;
    WorldToCell(target->m_pos.x, target->m_pos.z, &x, &y);
    // m_world needs no test here: without a world no target would have been found above.
    const CPlayer* player = m_world->m_player;
    // As with a ground click, a player who sits or is in a chat room just turns toward the
    // character.
    if (!g_windowMgr.GetWindow(kWndChatRoom) && player && player->m_stateId != kStateSit) {
        if (!CanWalkTo(x, y) && !FindWalkableCellToward(&x, &y))
            return;
        g_windowMgr.DeleteWindow(kWndMenu);
        SendToPlayer(m_world, kWalkToCell, x, y);
    } else {
        SendToPlayer(m_world, kTurnToCell, x, y);
    }
}
