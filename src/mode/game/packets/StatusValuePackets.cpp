// The player's status values (speed, HP and SP, levels, experience, statistics, weight, money),
// the companions' values, party members' HP and places, the map's type and combat flags, and
// moves to another map or map server.
#include "actor/AbleToMakeEffect.h"
#include "actor/GameActor.h"
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "app/SoundMgr.h"
#include "data/tables/MapPropertyMgr.h"
#include "data/tables/MsgString.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/packets/NoticeStatePackets.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStatePosition.h"
#include "state/GameStateShops.h"
#include "state/GameStateSkills.h"
#include "state/GameStateWallet.h"
#include "state/GuildInfo.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/wait/UIWaitWnd.h"
#include "world/View.h"
#include "world/Weather.h"
#include "world/World.h"

#include <cstdint>
#include <string>

namespace {

// Takes packets that carry status values, looks up their handler in a table filled at the end, and
// passes the raw bytes to CGameMode methods that read fields at fixed offsets. The methods store
// what they read in global state objects, copy some of it to actors in the world, and refresh
// windows that may or may not be open. Handlers that report a change, such as weight or rank,
// compare with the stored value before overwriting it. Map type and map zone packets share the
// world's combat flags and the minimum effect switch. A map change either switches the game mode
// or rebuilds the world's objects in place.
constexpr uint32_t kChatYellow = 0xFFFF;
// Red is the low byte of these colours: 0xFFFF is red plus green, 0xFFFF00 is green plus blue.
constexpr uint32_t kChatCyan = 0xFFFF00;
constexpr int kWeightChannel = 7;

// Gives null both before a world exists and while the world has no player, so callers need one
// check for the two cases.
CGameActor* PlayerActor(CGameMode& mode) { return mode.m_world ? mode.m_world->m_player : nullptr; }

/// A percentage of a limit, in 64 bits (a value times 100 does not fit 32); a limit below 2 counts
/// as 1.
int64_t Percent(int64_t value, int64_t limit) { return value * 100 / (limit < 2 ? 1 : limit); }

// Reports a limit being crossed, not the state of being over it. With a threshold of 50, going
// from 1000 to 1300 of 2400 moves 41% to 54% and shows 3311 once; a further gain to 1400 (58%)
// shows nothing. Call it before the new weight is stored, since the old one is needed.
void WeightMessages(int oldWeight, int newWeight, int oldLimit, int newLimit, int threshold) {
    // Without a limit there is no meaningful percentage: Percent would count it as 1 and any
    // weight would seem far over.
    if (newLimit == 0)
        return;
    const int64_t before = Percent(oldWeight, oldLimit), now = Percent(newWeight, newLimit);
    if (now > before) {
        if (before < threshold && threshold <= now)
            ShowPacketChatMsg(3311, {threshold}, 0xFF, kWeightChannel);
        // Not an alternative to the check above: one jump from 40% to 95% shows both messages.
        // Percentages are whole numbers, so above 89 means 90 or more.
        if (before < 90 && now > 89)
            ShowPacketChatMsg(307, {}, 0xFF, kWeightChannel);
    } else if (now < before) {
        if (now < threshold && threshold <= before)
            ShowPacketChatMsg(308, {}, kChatCyan, kWeightChannel);
        if (now < 90 && 90 <= before)
            ShowPacketChatMsg(309, {}, kChatCyan, kWeightChannel);
    }
}

void Refresh() { g_equipState.RefreshWindows(); }

// Does nothing when the window is not open. Values must therefore be kept in the global state and
// not only sent here, or a window opened later could not show them.
void SendTo(int wnd, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) {
    if (UIWindow* w = g_windowMgr.GetWindow(wnd))
        w->SendMsg(nullptr, msg, a, b, c, d);
}

/// A sound of the player's own: positions are the listener's, who stands where the player does.
void PlayPlayerSound(const char* wave) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance())
        sound->PlayWave(wave, 0, 0, 0, 250, 40, 1.0f);
}

bool PlaybackRunning() { return g_replayPlaying != 0; }

// The table takes plain functions with one signature, so each entry gets a small wrapper that
// calls the method on the mode it is given.
#define ZONE_HANDLER(Name, Method)                                                                           \
    void Name(CGameMode& mode, const uint8_t* packet, uint16_t length) { mode.Method(packet, length); }
ZONE_HANDLER(StatusValue, OnStatusValue)
ZONE_HANDLER(LongValue, OnLongValue)
ZONE_HANDLER(HomunValue, OnHomunValue)
ZONE_HANDLER(MercInfo, OnMercInfo)
ZONE_HANDLER(MercValue, OnMercValue)
ZONE_HANDLER(MemberHp, OnMemberHp)
ZONE_HANDLER(MemberHpShort, OnMemberHpShort)
ZONE_HANDLER(PartyMemberPos, OnPartyMemberPos)
ZONE_HANDLER(GuildMemberPos, OnGuildMemberPos)
ZONE_HANDLER(MemberMapInfo, OnMemberMapInfo)
ZONE_HANDLER(ExpNotice, OnExpNotice)
ZONE_HANDLER(MvpExp, OnMvpExp)
ZONE_HANDLER(GuildMoneyResult, OnGuildMoneyResult)
ZONE_HANDLER(RankChange, OnRankChange)
ZONE_HANDLER(MapType, OnMapType)
ZONE_HANDLER(MapZone, OnMapZone)
ZONE_HANDLER(MapChange, OnMapChange)
ZONE_HANDLER(ServerMove_0092, OnServerMove_0092)
#undef ZONE_HANDLER

} // namespace

// Makes the pet react to an event, here 2 for the player's low HP and 6 for a base level gained.
// Hunger and intimacy are first reduced to levels; the hunger level then goes into both the
// emotion and the talk key. Two requests follow, the talk first and the emotion second.
void CGameMode::PetTalk(int action) {
    const int hunger = CGameStateCompanions::GetPetHungerLevel(g_companionState.m_petHunger);
    const int emotion = g_companionState.GetPetEmotion(hunger, CGameStateCompanions::GetPetIntimacyLevel(g_companionState.m_petIntimacy), action);
    SendMsg(modemsg::kRequest01A9, g_companionState.MakePetTalkKey(g_companionState.m_petJob, action, hunger), 0, 0);
    SendMsg(modemsg::kRequest01A9, emotion, 0, 0);
}

// Restarts auras and job state effects. A nonzero argument limits this to the player, as after a
// level gain; zero adds the other actors whose aura is shown.
void CGameMode::ResetActorEffects(int onlyPlayer) {
    if (!m_world)
        return;
    // An aura shown at the current level is not launched again: it goes first.
    const auto reset = [](CGameActor& actor) {
        actor.RemoveAuraEffects();
        actor.RefreshJobStateEffect();
    };
    if (m_world->m_player)
        reset(*m_world->m_player);
    if (onlyPlayer)
        return;
    // The player is in the condition because it was already reset above; without that test it
    // could be done twice.
    for (CGameActor* actor : m_world->m_actorList)
        if (actor && actor != m_world->m_player && actor->m_auraShown)
            reset(*actor);
}

// Stores one value by its code. Cases that break reach the window refresh at the end; cases that
// return skip it because nothing a window shows has changed, as with an unchanged speed or an
// unknown code.
void CGameMode::OnStatusValue(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int code = static_cast<int>(p.U16(2));
    const int value = p.I32(4);
    CGameActor* player = PlayerActor(*this);
    switch (code) {
    case 0:
        if (g_positionState.m_moveSpeed == value)
            return;
        g_positionState.m_moveSpeed = value;
        if (player)
            player->m_moveSpeed = value;
        break;
    case 3:
        g_playerState.m_statusVars[3] = value;
        break;
    case 4:
        // A negative value is a loss and is shown as a positive number: -30 prints 30. It is
        // widened before the sign is turned because the lowest 32-bit value has no positive
        // counterpart in 32 bits.
        if (value < 0) {
            ShowPacketChatMsg(664, {-static_cast<int64_t>(value)}, kChatYellow);
            if (player)
                player->SendMsg(nullptr, 21, 34, 0, 0, 0);
        } else {
            ShowPacketChatMsg(665, {}, kChatYellow);
            if (player)
                player->SendMsg(nullptr, 118, 0, 0, 0, 0);
        }
        g_playerState.m_statusVars[4] = value;
        break;
    case 5:
        // The pet may speak when HP falls under a quarter: with a maximum of 1000, 249 gives 24
        // and passes, 250 gives 25 and does not. The first test also guards the division. The
        // order keeps the random roll, about one in two, and the interval check for moments when
        // the pet is really present.
        if (g_playerState.m_maxHp > 0 && static_cast<int64_t>(value) * 100 / g_playerState.m_maxHp < 25 &&
            m_world && m_world->FindActor(g_companionState.m_petActorId) && plat::Random() % 100 < 50 &&
            g_companionState.CheckTalkInterval())
            PetTalk(2);
        g_playerState.SetHp(value);
        break;
    case 6:
        g_playerState.SetMaxHp(value);
        // Sent with zeros for both HP arguments, unlike the same message in MemberHpTo, which
        // carries the member's figures.
        SendTo(kWndMessengerGroup, 6, kWndMessengerGroup, static_cast<intptr_t>(g_identityState.m_accountId), 0, 0);
        break;
    case 7:
        g_playerState.SetSp(value);
        break;
    case 8:
        g_playerState.SetMaxSp(value);
        break;
    case 9:
        g_playerState.m_statusVars[9] = value;
        SendTo(kWndStatus, 35);
        break;
    case 11: {
        // The level is stored before the effects are reset further down, so that anything they
        // read from it is already the new one.
        g_playerState.m_baseLevel = value;
        if (player)
            player->m_level = static_cast<int16_t>(value);
        PlayPlayerSound("levelup.wav");
        const int job = g_jobState.GetDisplayJob();
        // The effect follows the displayed job: 371 by default, 338 for the super novice group and
        // 4050 to 4052, 582 for three other ranges. Job 4047, for example, gets 582.
        int effect = 371;
        if (CGameStateJobs::IsAnySuperNoviceJob(job) || (job >= 4050 && job <= 4052))
            effect = 338;
        else if ((job >= 4046 && job <= 4049) || (job >= 4225 && job <= 4227) || (job >= 4238 && job <= 4244))
            effect = 582;
        if (player)
            player->LaunchEffect(effect, 0, 0, 0, 0);
        // During a replay the level notice is not opened, while the sound and effect still play.
        if (!PlaybackRunning())
            g_windowMgr.MakeWindow(kWndNotifyLevelUp);
        if (m_world && m_world->FindActor(g_companionState.m_petActorId))
            PetTalk(6);
        ResetActorEffects(1);
        SendTo(kWndMenuIcon, 6, 263, 169, 1);
        break;
    }
    case 12:
        g_playerState.m_statusVars[12] = value;
        g_skillState.RefreshSkillWindows();
        break;
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
        // Codes 13 to 18 map to indexes 0 to 5, so code 15 is stored at index 2.
        g_playerState.m_statusPointValues[code - 13] = value;
        break;
    case 24: {
        // The packet counts in tenths of the unit stored: 12345 becomes 1234, the fraction being
        // dropped.
        const int weight = value / 10;
        // The same limit is passed twice because just the weight changes here. The call must
        // precede the assignment below, or old and new would be equal and no message would appear.
        WeightMessages(g_walletState.m_weight, weight, g_walletState.m_maxWeight, g_walletState.m_maxWeight,
                       g_loginState.m_account.weightWarningPercent);
        g_walletState.m_weight = weight;
        break;
    }
    case 25: {
        const int limit = value / 10;
        // A changed limit shifts the percentage though the weight stays the same. This case
        // reports falls only: with weight 1000, a limit raised from 1900 to 2100 moves 52% to 47%
        // and shows 308. A limit of zero is stored without any message.
        if (limit != 0) {
            const int64_t before = Percent(g_walletState.m_weight, g_walletState.m_maxWeight), now = Percent(g_walletState.m_weight, limit);
            if (now < 50 && 50 <= before)
                ShowPacketChatMsg(308, {}, kChatCyan, kWeightChannel);
            if (now < 90 && 90 <= before)
                ShowPacketChatMsg(309, {}, kChatCyan, kWeightChannel);
        }
        g_walletState.m_maxWeight = limit;
        break;
    }
    case 55:
        g_playerState.m_jobLevel = value;
        // Job levels above 50 get their own effect: 50 still launches 158, 51 launches 337.
        if (player)
            player->LaunchEffect(value > 50 ? 337 : 158, 0, 0, 0, 0);
        if (!PlaybackRunning())
            g_windowMgr.MakeWindow(kWndNotifyJobLevelUp);
        SendTo(kWndMenuIcon, 6, 263, 173, 1);
        break;
    case 60:
        // This code stores nothing, it may just print a notice: -60 is silent, -61 shows it.
        if (value < -60)
            ShowPacketChatMsg(858, {}, kChatYellow);
        return;
    default:
        // These codes serve directly as indexes into m_statusVars, so the array must reach at
        // least index 54. The range check keeps any other code from the packet out of it.
        if (code >= 41 && code <= 54)
            g_playerState.m_statusVars[static_cast<size_t>(code)] = value;
        else
            return;
    }
    Refresh();
}

void CGameMode::OnLongValue(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // Experience is 64 bits wide; the packet's 32-bit value is taken with its sign.
    const int code = p.U16(2);
    // A false result means there is nothing to show, and no window is touched.
    if (!ApplyLongValue(*this, code, p.I32(4)))
        return;
    Refresh();
    // Code 20 does not concern the experience bars, so they are left alone; the basic information
    // window is still redrawn below.
    if (code != 20)
        RefreshBasicInfoExpBars();
    if (UIWindow* info = g_windowMgr.GetWindow(WID_BASICINFO))
        info->Invalidate();
}

// Changes one field of the homunculus status. The information window is refreshed even for a code
// that is not handled, which then leaves the fields as they were.
void CGameMode::OnHomunValue(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    HomunStatus& h = g_companionState.m_homunStatus;
    const int value = p.I32(4);
    switch (p.U16(2)) {
    case 5:
        h.hp = value;
        break;
    case 7:
        h.sp = value;
        break;
    case 1:
        h.exp = value;
        break;
    default:
        break;
    }
    g_companionState.RefreshHomunInfoWnd();
}

// Replaces the whole mercenary record from one packet. Fields lie back to back from offset 2 to
// 79: the 24-byte name at 22 ends where the level begins at 46. The window is refreshed last, when
// the record is complete.
void CGameMode::OnMercInfo(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The list belongs to the previous mercenary, so it is emptied before the new one's data is
    // stored.
    g_skillState.m_mercSkillList.clear();
    g_companionState.m_mercId = static_cast<int>(p.U32(2));
    // Opens the way for OnMercValue, which ignores its packets until this is set.
    g_companionState.m_hasMerc = 1;
    MercStatus& m = g_companionState.m_mercStatus;
    // The packet has no job field here, so the job is taken from the actor if it is already in the
    // world; otherwise the stored job is left unchanged.
    if (m_world)
        if (CGameActor* actor = m_world->FindActor(g_companionState.m_mercId))
            m.job = actor->GetDisplayJob();
    g_companionState.m_mercName = p.Text(22, 24);
    // The slots with a value code (0x02a2) and those without; the last is the attack range the
    // mercenary's script asks for.
    m.values[0] = p.I16(6);
    m.values[1] = p.I16(8);
    m.values[2] = p.I16(10);
    m.values[3] = p.I16(12);
    m.values[4] = p.I16(14);
    m.values[5] = p.I16(16);
    m.values[6] = p.I16(18);
    m.values[7] = p.I16(20);
    m.level = p.I16(46);
    m.hp = static_cast<int>(p.U32(48));
    m.maxHp = static_cast<int>(p.U32(52));
    m.sp = static_cast<int>(p.U32(56));
    m.maxSp = static_cast<int>(p.U32(60));
    m.contractEnd = static_cast<int>(p.U32(64));
    m.faith = p.I16(68);
    m.summonCount = static_cast<int>(p.U32(70));
    m.killCount = static_cast<int>(p.U32(74));
    m.attackRange = p.I16(78);
    g_companionState.RefreshMercInfoWnd();
}

// Updates single fields of the record filled by OnMercInfo. Value slots are not in code order: 41
// is slot 0, 49 slot 2, 53 slot 7 and 165 slot 6, and they must match the slots filled there.
void CGameMode::OnMercValue(const uint8_t* packet, uint16_t length) {
    if (!g_companionState.m_hasMerc)
        return;
    const PacketView p(packet, length);
    MercStatus& m = g_companionState.m_mercStatus;
    const int value = p.I32(4);
    switch (p.U16(2)) {
    case 5:
        m.hp = value;
        break;
    case 6:
        m.maxHp = value;
        break;
    case 7:
        m.sp = value;
        break;
    case 8:
        m.maxSp = value;
        break;
    case 41:
        m.values[0] = value;
        break;
    case 49:
        m.values[2] = value;
        break;
    case 165:
        m.values[6] = value;
        break;
    case 53:
        m.values[7] = value;
        break;
    case 189:
        m.killCount = value;
        break;
    case 190:
        m.faith = value;
        break;
    default:
        break;
    }
    g_companionState.RefreshMercInfoWnd();
}

namespace {
// Common end of both member HP handlers. The actor gets the values only when it is in the world;
// the messenger window and the small panel are told by id regardless, so a member out of sight
// still has a gauge.
void MemberHpTo(CGameMode& mode, uint32_t id, int hp, int maxHp) {
    if (mode.m_world)
        if (CGameActor* actor = mode.m_world->FindActor(static_cast<int>(id)))
            actor->SendMsg(nullptr, 34, hp, maxHp, 0, 0);
    SendTo(kWndMessengerGroup, 6, kWndMessengerGroup, static_cast<intptr_t>(id), hp, maxHp);
    // The member's own panel, when the player keeps one, shows the gauge too.
    g_windowMgr.UpdateMiniPartyMember(static_cast<int>(id), hp, maxHp);
}
} // namespace

void CGameMode::OnMemberHp(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    // Values for the player's own companions are dropped, so they do not enter the party displays.
    if (g_companionState.IsMyCompanionId(static_cast<int>(id)))
        return;
    MemberHpTo(*this, id, p.I32(6), p.I32(10));
}

void CGameMode::OnMemberHpShort(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    if (g_companionState.IsMyMercId(static_cast<int>(id)))
        return;
    // Same path as the long form, but HP and maximum are 16-bit fields two bytes apart, not 32-bit
    // ones four apart.
    MemberHpTo(*this, id, p.I16(6), p.I16(8));
}

void CGameMode::OnPartyMemberPos(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    SendMsg(modemsg::kRememberPartyMemberMark, static_cast<intptr_t>(p.U32(2)), p.I16(6), p.I16(8));
}

void CGameMode::OnGuildMemberPos(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    // The player's own position is skipped, so no guild mark is set for it.
    if (p.U32(2) == g_identityState.m_accountId)
        return;
    SendMsg(modemsg::kRememberGuildMemberMark, static_cast<intptr_t>(p.U32(2)), p.I16(6), p.I16(8));
}

void CGameMode::OnMemberMapInfo(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int id = static_cast<int>(p.U32(6));
    // Both spellings are compared because the current name is stored without extension while the
    // packet may carry one. With "town" stored, "town.gat" and "town" both count as here; a member
    // is elsewhere only if neither matches.
    const bool elsewhere = MapNameWithoutExtension(p.Text(10, 16)) != g_mapState.m_curMapName &&
                           p.Text(10, 16) != g_mapState.m_curMapName;
    CGameActor* actor = m_world ? m_world->FindActor(id) : nullptr;
    if (elsewhere) {
        // The mark is dropped even if no actor with this id exists, since a mark can outlast the
        // actor.
        SendMsg(modemsg::kForgetGuildMemberMark, id, 0, 0);
        if (actor)
            actor->SetRelationFlag(0);
    } else if (actor) {
        actor->SetRelationFlag(1);
    }
}

void CGameMode::OnExpNotice(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int amount = p.I32(6);
    // Notices for another account, and those with an amount of zero, print nothing.
    if (p.U32(2) != g_identityState.m_accountId || amount == 0)
        return;
    const int kind = p.I16(10);
    std::string text;
    // Kinds 1 and 2 begin the line with the amount; the sign then picks the ending, so -200 takes
    // 1616 and 200 takes 1615. Another kind leaves just the ending.
    if (kind == 1)
        text = FormatPacketMsg(1613, {amount});
    else if (kind == 2)
        text = FormatPacketMsg(1614, {amount});
    text += GetMsgString(amount < 0 ? 1616 : 1615);
    ShowPacketChatLine(text, p.I16(12) == 1 ? 0xBE58BE : 0xFFFF, 17);
}

void CGameMode::OnMvpExp(const uint8_t*, uint16_t) {
    ShowPacketChatLine(std::string(GetMsgString(145)) + GetMsgString(146), kChatCyan, 0, true);
}

void CGameMode::OnGuildMoneyResult(const uint8_t* packet, uint16_t length) {
    switch (PacketView(packet, length).U8(2)) {
    case 1:
        // The packet brings a result code and no sum, so the sum comes from the deposit kept as
        // pending. It is set to zero afterwards so that a repeated success adds nothing.
        g_guildInfo.m_nMoney += g_partyState.m_guildDepositPending;
        g_partyState.m_guildDepositPending = 0;
        if (UIWindow* w = g_windowMgr.GetWindow(kWndGuildInfoManage))
            w->Invalidate();
        break;
    case 2:
        ShowPacketChatMsg(685, {}, 0x2323FA);
        break;
    case 3:
        ShowPacketChatMsg(686, {}, 0x2323FA);
        break;
    case 4:
        ShowPacketChatMsg(694, {}, 0x2323FA);
        break;
    default:
        break;
    }
}

void CGameMode::OnRankChange(const uint8_t* packet, uint16_t length) {
    // A combat map is one the map type or zone marked: its zone option (guild war and the like)
    // or its flag A.
    if (!m_world || !(g_displayState.m_isMinEffect || m_world->m_isPvpMap))
        return;
    const PacketView p(packet, length);
    const uint32_t id = p.U32(2);
    const int rank = p.I32(6), points = p.I32(10);
    CGameActor* actor = nullptr;
    if (id == g_identityState.m_accountId) {
        actor = m_world->m_player;
        const int old = g_positionState.m_pkRank[0];
        // A message appears only when the boundary between 10 and 11 is crossed: 12 to 8 gives
        // 582, 8 to 12 gives 583, 12 to 11 none. The sound plays at any change of rank.
        if (old != rank) {
            int msg = 0;
            if (old > 10 && rank <= 10)
                msg = 582;
            else if (old <= 10 && rank > 10)
                msg = 583;
            if (msg)
                ShowPacketChatMsg(msg, {g_characterState.GetCharName(), rank}, kChatYellow);
            PlayPlayerSound("effect\\number_change.wav");
        }
        // Points are stored even if the rank stayed the same. The old rank had to be read before
        // this.
        g_positionState.m_pkRank[1] = points;
        g_positionState.m_pkRank[0] = rank;
    } else {
        actor = m_world->FindActor(static_cast<int>(id));
        // Another actor that is absent or has any of these three option bits set gets no rank
        // display.
        if (!actor || (actor->m_option & (0x04 | 0x02 | 0x40)))
            return;
    }
    // Applies to the player too, whose actor may be null. The stored rank and points are already
    // updated by then; only the display is skipped.
    if (!actor || (IsAdminAid(id) && !g_loginState.IsAdminAccount(7)))
        return;
    actor->SendMsg(nullptr, 114, points, rank, 0, 0);
    actor->SendMsg(nullptr, 109, 159, 0, 0, 0);
    // Ranks up to 10 get effect 159, which is then told the rank to show. Launching can yield no
    // effect, hence the check.
    if (rank < 11)
        if (CVelEffect* effect = actor->LaunchEffect(159, 0, 0, 0, 0))
            effect->SendMsg(actor, 44, rank, 0, 0, 0);
}

void CGameMode::OnMapType(const uint8_t* packet, uint16_t length) {
    const int type = static_cast<int>(PacketView(packet, length).U16(2));
    g_mapState.m_mapType = type;
    // Starts again from the player's own setting. The lines below can only raise it to 1, so this
    // must come first or it would undo them.
    g_displayState.m_isMinEffect = g_cmdSwitches.minEffectLevel;
    const CMapPropertyMgr* props = CMapPropertyMgr::GetInstance();
    auto prop = [&](int n) { return props ? props->GetProperty(type, n) : 0; };
    if (m_world) {
        // Types 5 and 6 mark player combat and skip the rest; 11 and 12 mark nothing. Other types
        // can set several flags: 19 sets battle and player combat, and guild war as well if
        // property 9 is set for it.
        if (type == 5 || type == 6) {
            m_world->m_isPvpMap = 1;
        } else if (type != 11 && type != 12) {
            if (prop(9) || type == 8 || type == 18) {
                m_world->m_isGuildWarMap = 1;
                g_displayState.m_isMinEffect = 1;
            }
            if (type == 19) {
                m_world->m_isBattleMap = 1;
                m_world->m_isPvpMap = 1;
            }
        }
    }
    // Outside the branches above, so it applies to every type, including 5, 6, 11 and 12, and even
    // without a world.
    if (prop(15))
        g_displayState.m_isMinEffect = 1;
    // The state effects come back at most a few times a stay (one count with the status code).
    if (g_statusChangeCount <= 2) {
        if (m_world && m_world->m_player)
            m_world->m_player->RestoreStatusEffects();
        ++g_statusChangeCount;
    }
}

void CGameMode::OnMapZone(const uint8_t* packet, uint16_t length) {
    const int kind = static_cast<int>(PacketView(packet, length).U16(2));
    // Resets the switch as OnMapType does, then applies the zone and the property again. The
    // property is looked up by the stored map type, so the result depends on the last type packet.
    g_displayState.m_isMinEffect = g_cmdSwitches.minEffectLevel;
    if (m_world) {
        if (kind == 1 || kind == 5)
            m_world->m_isPvpMap = 1;
        else if (kind == 2)
            m_world->m_mapPropertyFlag = 1;
        else if (kind == 3) {
            m_world->m_isGuildWarMap = 1;
            g_displayState.m_isMinEffect = 1;
        }
    }
    if (kind == 4)
        ShowPacketChatMsg(855, {}, 0x9B9BFF);
    CMapPropertyMgr* props = CMapPropertyMgr::GetInstance();
    if (props && props->GetProperty(g_mapState.m_mapType, 15))
        g_displayState.m_isMinEffect = 1;
    // The lookup just above must stay ahead of this, as it needs the properties still in place.
    if (g_serviceType != 0 && props)
        props->Clear();
}

// Compares names without extension to choose a path. A different name switches the game mode,
// which loads the new world; the same name, as in a move within the map, keeps the mode and
// rebuilds the objects. The position is stored first, before either path starts.
void CGameMode::ChangeMap(const std::string& mapFileName, int x, int y) {
    g_positionState.m_playerPosX = x;
    g_positionState.m_playerPosY = y;
    const std::string name = MapNameWithoutExtension(mapFileName);
    if (CReplayMgr* replay = CReplayMgr::GetInstance()) {
        // A replay in state 2 moves to 3 and its control window is notified before it is deleted;
        // one in state 7 moves to 8. Other states are left alone.
        if (replay->GetState() == 2) {
            replay->SetState(3);
            SendTo(kWndReplayRECControl, 87);
            g_windowMgr.DeleteWindow(kWndReplayRECControl);
        } else if (replay->GetState() == 7) {
            replay->SetState(8);
        }
    }
    if (name != g_mapState.m_curMapName) {
        // Stored after the comparison above, which needs the old name. The bare name is kept, and
        // the extension is added just for the switch.
        g_mapState.m_curMapName = name;
        g_modeMgr.Switch(CModeMgr::MODE_GAME, (name + ".rsw").c_str());
        if (auto* wait = dynamic_cast<UIWaitWnd*>(g_windowMgr.MakeWindow(kWndWait)))
            wait->SetMessage(GetMsgString(121));
        g_windowMgr.m_modalResult = MB_RESULT_CANCEL;
        g_shopState.ClearStoreSearchResults();
    } else {
        ResetWorldObjects();
        ApplyMapSettings();
        FadeOut(false);
    }
    // Done on both paths. Returning comes before clearing, since afterwards there would be nothing
    // left to return.
    g_shopState.ReturnAttachments();
    g_shopState.ClearAttachments();
}

void CGameMode::OnMapChange(const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    ChangeMap(p.Text(2, 16), p.I16(18), p.I16(20));
}

// Rebuilds the objects without loading the map again. The order is fixed: the old player goes with
// the others, a new one is created, and the view follows it last, because it cannot follow a
// player that does not exist yet.
void CGameMode::ResetWorldObjects() {
    if (!m_world)
        return;
    // The weather effect lives on the old player, which ClearObjects deletes: forget it before
    // it goes, since stopping it afterwards would write into the freed effect.
    g_weather.ForgetEffect();
    g_weather.ClearDark();
    m_world->ClearObjects();
    m_world->CreatePlayer();
    m_world->CreateMapEffectsAndSounds();
    CreateMousePointer();
    if (m_view && m_world->m_player)
        m_view->FollowPlayer();
}

// Connects packet numbers to the wrappers above. The two member HP packets have separate entries
// because their field widths differ.
void RegisterStatusValuePacketHandlers(ZonePacketTable& table) {
    table.Set(0x00b0, StatusValue);
    table.Set(0x00b1, LongValue);
    table.Set(0x07db, HomunValue);
    table.Set(0x029b, MercInfo);
    table.Set(0x02a2, MercValue);
    table.Set(0x080e, MemberHp);
    table.Set(0x0106, MemberHpShort);
    table.Set(0x0107, PartyMemberPos);
    table.Set(0x01eb, GuildMemberPos);
    table.Set(0x01ec, MemberMapInfo);
    table.Set(0x07f6, ExpNotice);
    table.Set(0x010b, MvpExp);
    table.Set(0x01b8, GuildMoneyResult);
    table.Set(0x019a, RankChange);
    table.Set(0x01d6, MapType);
    table.Set(0x0199, MapZone);
    table.Set(0x0091, MapChange);
    table.Set(0x0092, ServerMove_0092);
}
