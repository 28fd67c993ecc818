/*
 * Connects the chat commands, chat sender, balloons, actor menu and status tooltip to the game
 * mode. Input calls come in through methods such as OpenActorMenu and FillTargetBalloon, which
 * gather plain data and pass it to the service concerned. The services call back through the host
 * interfaces, and those overrides read the mode, its world and the global game states. The world
 * and its player may be absent, so the lookups that go through them test for null and answer with
 * a neutral value.
 */
#include "mode/game/chat/ModeChat.h"

#include "actor/Item.h"
#include "actor/Pc.h"
#include "actor/Player.h"
#include "data/tables/ClanInfoMgr.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "state/GameStateChat.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GuildInfo.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIGage.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/ActorPickNode.h"
#include "world/World.h"

#include <algorithm>

// The services are declared before m_mode and so are constructed before it is bound. Their
// constructors may keep the host reference but must not call back through it.
CModeChat::CModeChat(CGameMode& mode) : m_mode(mode) {}

void CModeChat::OpenActorMenu(const CPickArea* pick, int flag) {
    if (!pick) {
        menu.OpenActorMenu(nullptr, flag);
        return;
    }
    // The record lives on the stack, so the pointer given to the menu is valid only during this
    // call. A null pick is passed on as null above, which lets the menu handle empty ground
    // itself.
    const MenuPick record{pick->gameId, pick->job, pick->kind};
    menu.OpenActorMenu(&record, flag);
}

void CModeChat::FillTargetBalloon(int id) {
    BalloonActor actor;
    // When the actor is gone, the stale mark stays as it was and the balloon is not refilled.
    if (!FindActor(id, &actor))
        return;
    balloons.m_targetBalloonStale = 0;
    balloons.FillTargetBalloon(actor);
}

void CModeChat::ShowCenterBalloon(const std::vector<std::string>& lines) {
    // Its time starts 15 s back: the notice expiry (20 s) takes it after 5.
    m_mode.m_noticeBalloonTime = plat::TimeMs() - 15000;
    auto* balloon = dynamic_cast<UITransBalloonText*>(m_mode.m_noticeBalloon.Get());
    if (balloon) {
        balloon->m_lines.clear();
        // Lines and their colours are cleared together, so a reused balloon starts empty and the
        // two lists stay matched.
        balloon->m_lineColors.clear();
    } else {
        // Created when the mode holds no balloon of this type; the window manager gets it for
        // display, and the mode keeps it so that the next call can reuse it.
        balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        g_windowMgr.AddWindow(balloon);
        m_mode.m_noticeBalloon = balloon;
    }
    for (const std::string& line : lines)
        balloon->AddLine(line.c_str());
    const int w = ScreenWidth(), h = ScreenHeight();
    // Runs after the lines are added, because it uses the balloon's current width. The 640 by 480
    // terms cancel to plain centring: on a 1024 by 768 screen a balloon 200 wide goes to x = 192 -
    // 100 + 320 = 412, so its middle is at 512, and to y = 144 + 100 = 244.
    balloon->Move((w - 640) / 2 - balloon->m_w / 2 + 320, (h - 480) / 2 + 100);
    balloon->m_textColor = 0xFFFF;
    balloon->m_shadowColor = 0;
}

void CModeChat::RefreshPlayerVitals() {
    if (UIPlayerGage* gauge = m_mode.m_playerGage.Get())
        gauge->Invalidate();
    const CPlayer* player = GetPlayer();
    // The messenger window is told even without a player, then with id 0; the mini party panel
    // below is updated only for a real one.
    if (UIWindow* group = g_windowMgr.GetWindow(kWndMessengerGroup))
        group->SendMsg(nullptr, 6, kWndMessengerGroup, player ? player->m_gid : 0, 0, 0);
    // The player's own mini party panel, when one is kept, shows the new gauge too.
    if (player)
        g_windowMgr.UpdateMiniPartyMember(player->m_gid, g_playerState.m_hp, g_playerState.m_maxHp);
}

void CModeChat::UpdateStatusIconTooltip(int x, int y) {
    // Rebuilt from the mode's records on each call, so the tooltip works on a copy. The separate
    // id list goes along with it, since it gives the order of the icons.
    std::vector<modereplay::SStatusIconEntry> icons;
    for (const PlayerStatusRecord& r : CGameMode::s_statusRecords)
        icons.push_back({r.type, r.endTime, {r.value, r.totalTime, r.remaining}});
    tooltip.UpdateStatusIconTooltip(x, y, icons, CGameMode::s_statusIds);
}

intptr_t CModeChat::SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) {
    return m_mode.SendMsg(message, a, b, c);
}

bool CModeChat::HasPlayerStatus(int statusId) const {
    const auto& ids = CGameMode::s_statusIds;
    return std::find(ids.begin(), ids.end(), statusId) != ids.end();
}

int CModeChat::GetPlayerActionState() const {
    const CPlayer* player = m_mode.m_world ? m_mode.m_world->m_player : nullptr;
    // -1 stands for no player, so callers need no null test of their own.
    return player ? player->m_stateId : -1;
}

int CModeChat::GetPlayerGuildId() const {
    const CPlayer* player = m_mode.m_world ? m_mode.m_world->m_player : nullptr;
    // This id comes from the player's actor, whereas MyGuildId reads the guild information; the
    // two are separate sources.
    return player ? player->m_guildId : 0;
}

bool CModeChat::HasPartyMembers() const { return !g_partyState.m_partyList.empty(); }
// Returned by reference, like the name below, so what a service writes lands directly in the
// mode's own fields.
int32_t& CModeChat::WhisperBlockRequested() { return m_mode.m_whisperBlockRequested; }
std::string& CModeChat::WhisperBlockName() { return m_mode.m_whisperBlockName; }
uint32_t* CModeChat::HeadShakeTimes() { return m_mode.m_headShakeTimes; }
// The clan manager pointer may be null, which counts as not being a member.
bool CModeChat::IsClanMember() const { return g_clanInfoMgr && g_clanInfoMgr->isMember; }

CPlayer* CModeChat::GetPlayer() { return m_mode.m_world ? m_mode.m_world->m_player : nullptr; }
CView* CModeChat::GetView() { return m_mode.m_view; }
std::string CModeChat::GetMapName() const { return m_mode.GetMapName(); }

void CModeChat::WorldToCell(float x, float z, int* cellX, int* cellY) const {
    m_mode.WorldToCell(x, z, cellX, cellY);
}

int CModeChat::FindActorIdByName(const std::string& name) { return m_mode.FindActorIdByName(name); }

UIWindow* CModeChat::GetStateInfoBalloon() { return tooltip.m_stateInfoBalloon.Get(); }

// Fills the balloon's snapshot of an actor. It uses FindActorOrPlayer, while the menu's overload
// uses FindActor. When nothing is found it returns false and leaves `out` untouched, so callers
// must test the result before reading it.
bool CModeChat::FindActor(int id, BalloonActor* out) {
    CGameActor* actor = m_mode.m_world ? m_mode.m_world->FindActorOrPlayer(id) : nullptr;
    if (!actor)
        return false;
    out->id = id;
    out->job = actor->GetDisplayJob();
    out->objectType = actor->m_actorKind;
    out->level = actor->m_level;
    // The mark the entry packets give beside the name is the balloon's boss flag.
    out->isBoss = actor->m_nameMark;
    out->option = actor->m_option;
    out->guildId = actor->GetGuildId();
    out->emblemVersion = actor->GetEmblemVersion();
    // The clan mark shows only while the actor belongs to a clan.
    out->clanEmblem = actor->m_clanId != 0 ? actor->m_clanEmblemId : 0;
    out->isPlayerCharacter = actor->m_isPc != 0;
    // Screen position and scale are copied as they stand now, so the snapshot must be filled again
    // for the balloon to follow a moving actor.
    out->screenX = actor->m_screenX;
    out->screenY = actor->m_screenY;
    out->scale = actor->m_pixelRatio;
    return true;
}

bool CModeChat::FindActor(int id, MenuActor* out) {
    CGameActor* actor = m_mode.m_world ? m_mode.m_world->FindActor(id) : nullptr;
    if (!actor)
        return false;
    out->guildId = actor->GetGuildId();
    out->objectType = actor->m_actorKind;
    out->job = actor->GetDisplayJob();
    // The cast both tells whether the actor is a character and gives access to its character id;
    // for other actors the id is 0. The balloon's overload goes by the m_isPc field instead.
    const auto* pc = dynamic_cast<const CPc*>(actor);
    out->isPlayerCharacter = pc != nullptr;
    out->charId = pc ? static_cast<uint32_t>(pc->m_charId) : 0;
    // A character runs a stall while it carries a shop sign (vending or buying store); the sign
    // goes when the shop closes.
    out->isStreetStall = actor->m_overheadWnds[2] != nullptr || actor->m_overheadWnds[4] != nullptr;
    return true;
}

bool CModeChat::FindGroundItem(int id, std::string* name, int* x, int* y) {
    // The three outputs are written only when the item is found.
    CItem* item = m_mode.m_world ? m_mode.m_world->FindGroundItem(static_cast<uint32_t>(id)) : nullptr;
    if (!item)
        return false;
    *name = item->m_label;
    *x = item->m_screenX;
    *y = item->m_screenY;
    return true;
}

CNameCaches& CModeChat::Names() { return m_mode; }

bool CModeChat::IsBattleWorld() const { return m_mode.m_world && m_mode.m_world->m_isPvpMap; }
bool CModeChat::IsWarWorld() const { return m_mode.m_world && m_mode.m_world->m_isGuildWarMap; }

void CModeChat::RunChatCommand(int code, const std::string& arg) {
    // The command handler takes three arguments, so the one given here fills the first and the
    // others stay empty.
    const std::string args[3] = {arg, {}, {}};
    commands.ProcessChatCommand(code, args);
}

bool CModeChat::IsNpcTalking() const { return m_mode.m_isNpcTalking != 0; }

// The window's existence is the state itself; no separate flag has to be kept in step.
bool CModeChat::IsMailComposeOpen() const { return g_windowMgr.GetWindow(kWndZizozCompose) != nullptr; }

uint32_t CModeChat::PlayerOption() const {
    const CPlayer* player = m_mode.m_world ? m_mode.m_world->m_player : nullptr;
    // Without a player the option bits read as 0, that is, none set.
    return player ? player->m_option : 0;
}

int CModeChat::MyGuildId() const { return g_guildInfo.m_nGuildId; }
bool CModeChat::MayInviteToGuild() const { return g_guildInfo.m_bCanInvite != 0; }
bool CModeChat::IsGuildMaster() const { return g_guildInfo.m_bIsMaster != 0; }
bool CModeChat::CanAdopt(int id) const { return g_helperState.CanOfferToActor(id); }
bool CModeChat::IsIgnoredName(const std::string& name) const { return g_windowMgr.IsNameInIgnoreList(name); }
int CModeChat::GetChatBanCount(int id) const { return g_chatState.CountChatBanEntries(id); }

void CModeChat::ApplyMapFog(int on) { m_mode.ApplyMapFog(on); }
void CModeChat::ResetActorEffects(bool onlyPlayer) { m_mode.ResetActorEffects(onlyPlayer ? 1 : 0); }

void CModeChat::CompanionStandBy(bool mercenary) {
    CWorld* world = m_mode.m_world;
    if (!world)
        return;
    // An id of -1 means there is no such companion, and the actor search is skipped.
    const int id = mercenary ? g_companionState.m_mercId : g_companionState.m_homunId;
    CGameActor* actor = id == -1 ? nullptr : world->FindActor(id);
    // The actor must also have the matching AI before it gets the order, so an id that leads to
    // some other actor is ignored. The order is a block of six values of which only the first, 9,
    // is set; the last argument tells mercenary (1) from homunculus (0).
    if (actor && (mercenary ? actor->HasMercenaryAI() : actor->HasHomunAI())) {
        const int32_t standBy[6] = {9, 0, 0, 0, 0, 0};
        actor->SetInfoBlockA(standBy, mercenary ? 1 : 0);
    }
    // Only the homunculus's marks are its own to clear.
    if (!mercenary)
        world->ClearIdList();
}
