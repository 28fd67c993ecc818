// Skill, pet and companion requests.
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemInfoMgr.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "data/tables/SkillQuery.h"
#include "data/tables/WordFilter.h"
#include "mode/game/GameMode.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "mode/game/replay/ModeReplayRecorders.h"
#include "mode/game/requests/RequestPackets.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateSkills.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

/// Skill ids that stand for other actions than a skill.
enum : int {
    kCaptureAim = 10000,
    kMarriageRequest = 20000,
    kAdoptRequest = 20001,
    kCollectionLook = 40000,
};
enum : int { kChangeCartSkill = 154, kVendingSkill = 41 };
/// Skills whose use the game state keeps a note of.
enum : int { kTakeSecondValueSkill = 2036, kRememberTargetSkill = 93 };
constexpr int kSkillChannel = 10;
constexpr uint32_t kMachineRidingBit = 1u << 22;
constexpr uint32_t kNoFoodColour = 0x1E1EF5;

bool Exists(int id) { return g_windowMgr.GetWindow(id) != nullptr; }
void ChatMsg(int msg) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(msg)), kRed, kSkillChannel, 0);
}

bool IsCompanionSkill(int skill) { return CGameStateSkills::IsHomunSkill(skill) || CGameStateSkills::IsMercSkill(skill); }

/// No skill of the player's own is cast from a mount; the companions' skills still are.
bool RefusedWhileMounted(const CGameMode& m, int skill) {
    if (IsCompanionSkill(skill) || !m.IsPlayerMounted())
        return false;
    ChatMsg(1886);
    return true;
}

/// 69: a = skill id, b = target id, c = level (0: the current one), d = non-zero skips the mount
/// check.
intptr_t SkillOnTarget(CGameMode& m, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (Exists(kWndCollectionSystem))
        return 0;
    const int skill = static_cast<int>(a);
    if (d == 0 && RefusedWhileMounted(m, skill))
        return 0;
    const auto target = static_cast<uint32_t>(b);
    modereplay::RecordModeMessage(*CReplayMgr::GetInstance(), modemsg::kSkillOnTarget, a, b, c);
    const bool self = target == g_identityState.GetAccountId();
    switch (skill) {
    case kCaptureAim:
        if (!self)
            if (UIWindow* w = g_windowMgr.MakeWindow(kWndPetTamingDeceive))
                w->SendMsg(nullptr, 80, 0, b, 0, 0);
        return 0;
    case kMarriageRequest:
        gamereq::SendRequest(gamereq::U32Request(0x01e5, target));
        return 0;
    case kAdoptRequest:
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>("[ (val1 == 20001) ]"), 0x6E96FF, 0, 0);
        gamereq::SendRequest(gamereq::U32Request(0x01f9, target));
        return 0;
    case kCollectionLook:
        if (!self)
            if (UIWindow* w = g_windowMgr.MakeWindow(kWndCollectionSystem))
                w->SendMsg(nullptr, 80, 0, b, 0, 0);
        return 0;
    default:
        break;
    }
    if (Exists(kWndMerchantShopMake) || Exists(kWndBuyingSetup))
        return 0;
    int level = static_cast<int>(c);
    if (level == 0) {
        CSkillInfo info;
        g_skillState.GetSkillInfo(info, skill);
        // A skill the player does not own but was granted goes at its granted level.
        if (info.m_nId != skill)
            g_skillState.FindGrantedSkill(info, skill);
        level = info.m_nId == skill ? info.m_nLevel : 0;
    }
    const CPlayer* player = m.m_world ? m.m_world->m_player : nullptr;
    if ((player && player->m_stateId == ACTOR_SIT && !IsCompanionSkill(skill)) || Exists(kWndChatRoom))
        return 0;
    const bool hasCart = player && player->m_cartType > 0;
    if (skill == kChangeCartSkill) {
        const int refusal = player && (player->m_option & kMachineRidingBit) ? 1462
                            : g_playerState.m_sp < 40                          ? 202
                            : !hasCart                                       ? 660
                                                                             : 0;
        if (refusal) {
            ChatMsg(refusal);
            return 0;
        }
        g_windowMgr.MakeWindow(kWndSelectCart);
    } else if (skill == kVendingSkill) {
        const int refusal = g_playerState.m_sp < 30 ? 202 : !hasCart ? 660 : 0;
        if (refusal) {
            ChatMsg(refusal);
            return 0;
        }
    }
    if (skill == kTakeSecondValueSkill)
        g_skillState.m_pendingSkillValues[0] = g_skillState.m_pendingSkillValues[1];
    else if (skill == kRememberTargetSkill)
        g_skillState.m_skillLastTargets[skill] = target;
    gamereq::SendRequest(gamereq::SkillOnTarget(level, skill, target));
    return 0;
}

/// 67: a = skill id.
intptr_t RaiseSkillLevel(CGameMode& m, intptr_t a, intptr_t, intptr_t, intptr_t) {
    m.m_isSkillUpPending = 1;
    gamereq::SendRequest(gamereq::SkillUp(static_cast<int>(a)));
    return 0;
}

/// 70: a = record {skill id, x, y, level}; b = the path to the cell, or none.
intptr_t SkillOnCell(CGameMode& m, intptr_t a, intptr_t b, intptr_t, intptr_t) {
    const auto* record = reinterpret_cast<const int32_t*>(a);
    if (!record || RefusedWhileMounted(m, record[0]))
        return 0;
    int level = record[3];
    if (level == 0) {
        CSkillInfo info;
        g_skillState.GetPlayerSkillInfo(info, record[0]);
        level = info.m_nLevel;
    }
    // The callers hand a found path here, never a byte: the server is told only whether one came.
    gamereq::SendRequest(gamereq::SkillOnCell(level, record[0], record[1], record[2], b != 0 ? 1 : 0));
    return 0;
}

/// 131: a = the ground skill's record with its text; a banned word keeps it from the server.
intptr_t SkillWithText(CGameMode&, intptr_t a, intptr_t, intptr_t, intptr_t) {
    const auto* record = reinterpret_cast<const gamereq::SSkillTextRecord*>(a);
    if (!record)
        return 0;
    const std::string text(record->text, strnlen(record->text, sizeof record->text));
    if (g_wordFilter.HasBannedWord(text.c_str())) {
        g_windowMgr.SendMsg(3, 0, 0, 0, 0);
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(50)), kRed, 0, 0);
        return 0;
    }
    int level = record->level;
    if (level == 0) {
        CSkillInfo info;
        g_skillState.GetPlayerSkillInfo(info, record->skillId);
        level = info.m_nLevel;
    }
    gamereq::SendRequest(gamereq::SkillText(level, record->skillId, record->x, record->y, text));
    return 0;
}

/// 113: a = the skill's slot record, b = level, c = non-zero skips the mount check.
intptr_t SkillFromSlot(CGameMode& m, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    const auto* skill = reinterpret_cast<const CSkillInfo*>(a);
    if (g_replayPlaying || !skill)
        return 0;
    if (c == 0 && RefusedWhileMounted(m, skill->m_nId))
        return 0;
    m.SendMsg(modemsg::kClearPendingSkill, 0, 0, 0);
    // The record's type is how the skill picks its target.
    switch (skill->m_nType) {
    case 4: {
        const int id = skill->m_nId;
        const intptr_t target = CGameStateSkills::IsHomunSkill(id) ? g_companionState.m_homunId
                                : CGameStateSkills::IsMercSkill(id)
                                    ? g_companionState.m_mercId
                                    : static_cast<intptr_t>(g_identityState.GetAccountId());
        m.SendMsg(modemsg::kSkillOnTarget, id, target, b, c);
        m.SendMsg(modemsg::kSetPendingSkill, 0, 0, 0);
        break;
    }
    case 1:
    case 2:
    case 8:
    case 16:
    case 32: {
        constexpr std::pair<int, int> kModes[] = {{1, 2}, {2, 1}, {8, 3}, {16, 4}, {32, 5}};
        for (const auto& [kind, targetMode] : kModes)
            if (kind == skill->m_nType)
                m.SendMsg(modemsg::kSetPendingSkill, targetMode, a, b);
        break;
    }
    default:
        break;
    }
    return 0;
}

/// 86: a = skill id, b = the actor that used it, c = the target id (334, 335) or a value.
intptr_t SkillShout(CGameMode& m, intptr_t a, intptr_t b, intptr_t c, intptr_t) {
    m.m_lastSkillShoutTime = plat::TimeMs();
    auto* actor = reinterpret_cast<CGameActor*>(b);
    if (!actor)
        return 0;
    const int skill = static_cast<int>(a);
    const bool monster = CGameStateSkills::IsMonsterActor(actor->GetDisplayJob());
    const bool silent = a < 0 || c < 0 || skill == 389 || skill == 2290 || skill == 2342;
    if (silent && !monster)
        return 0;
    std::string text;
    switch (skill) {
    case 334:
    case 335:
        text = m.GetActorName(static_cast<int>(c)) + " !!  " + GetMsgString(759);
        break;
    case 336:
        text = m.m_partnerName + " !!  " + GetSkillName(skill);
        if (g_serviceType == 0)
            text += plat::codepage::K(" ♡");
        break;
    case 318:
    case 326:
    case 492:
        return 0;
    default:
        // No monster carries a call-out switch of its own, so monsters keep quiet here.
        if (monster)
            return 0;
        text = std::string(GetSkillName(skill)) + " !!";
        break;
    }
    actor->SendMsg(nullptr, 7, reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0);
    return 0;
}

/// 190: the homunculus, when its AI runs, is told to stand by.
intptr_t HomunculusStandby(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    const int id = g_companionState.m_homunId;
    CGameActor* actor = m.m_world && id != -1 ? m.m_world->FindActor(id) : nullptr;
    if (actor && actor->HasHomunAI()) {
        const int32_t standBy[6] = {9, 0, 0, 0, 0, 0};
        actor->SetInfoBlockA(standBy, 0);
    }
    return 0;
}

/// 150: a = the pet command; c = 1 when it feeds the pet, which needs the pet's food at hand.
intptr_t PetCommand(CGameMode&, intptr_t a, intptr_t, intptr_t c, intptr_t) {
    if (c == 1) {
        const int food = g_companionState.GetPetFood(g_companionState.m_petJob);
        CItemRecord item;
        g_itemState.FindInventoryItemById(item, food, false);
        if (item.m_count <= 0) {
            const std::string text = FormatMsgText(GetMsgString(591), {FindItemDesc(food).identifiedName});
            for (int message : {1, 19})
                g_windowMgr.SendMsg(message, reinterpret_cast<intptr_t>(text.c_str()), kNoFoodColour, 0, 0);
            return 0;
        }
    }
    gamereq::SendRequest(gamereq::PetCommand(static_cast<int>(a)));
    return 0;
}

} // namespace

void RegisterRequestSkillMessages(ModeMsgTable& table) {
    table.Set(modemsg::kPetCommand, PetCommand);
    table.Set(modemsg::kSkillFromSlot, SkillFromSlot);
    table.Set(modemsg::kRaiseSkillLevel, RaiseSkillLevel);
    table.Set(modemsg::kSkillOnTarget, SkillOnTarget);
    table.Set(modemsg::kSkillOnCell, SkillOnCell);
    table.Set(modemsg::kTrapText, SkillWithText);
    table.Set(modemsg::kSkillShout, SkillShout);
    table.Set(modemsg::kHomunculusStandby, HomunculusStandby);
}
