/*
 * Turns the packets that bring actors into sight into changes of the world and messages to the
 * actors. A handler finds the packet's layout by its id, reads it into an ActorAppearance and
 * passes that to one of the Apply methods, which find or make the actor, send it a walk or stand
 * record and update names, member marks, companions, emblems and effects. The newer entry packets
 * share EntryTail for the closing steps, while the older appearance packets go through
 * ApplyActorEntry with its own order. A few further handlers pass chat-room boards, signs and a
 * progress bar to actors already in the world.
 */
#include "mode/game/replay/ActorEntryHandlers.h"

#include "actor/GameActor.h"
#include "actor/Pc.h"
#include "actor/Player.h"
#include "data/tables/ChampionMonsterMgr.h"
#include "mode/PacketView.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ActorEntryLayouts.h"
#include "mode/game/packets/PacketChat.h"
#include "mode/game/packets/PackedCells.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateClock.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateJobs.h"
#include "state/GameStateParty.h"
#include "state/GameStateSprites.h"
#include "state/GameStateWindows.h"
#include "ui/controls/UISigns.h"
#include "world/World.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

/// The actor's record of a walk (messages 5, 6, 122, 123): after the flag the actor reads the
/// shield, so the entry packets' record gains it there.
ACTOR_APPEAR_INFO MoveEntryInfo(const ActorAppearance& r, int sex) {
    // The packed path gives both ends of the walk; the end cell is what the member marks are later
    // moved to.
    const ACTOR_PATH_INFO path = UnpackPath(r.moveStartTime, r.path);
    // The order is the contract: the actor reads these slots by position, so a value added or
    // moved shifts all that follow. The weapon goes in whole and its upper half again as the
    // shield: 0x00020005 gives a shield of 2.
    const int32_t values[] = {static_cast<int32_t>(r.gameId),
                              r.job,
                              sex,
                              static_cast<int32_t>(r.moveStartTime),
                              path.startX,
                              path.startY,
                              path.startSubX,
                              path.startSubY,
                              path.endX,
                              path.endY,
                              r.speed,
                              r.head,
                              static_cast<int32_t>(r.weapon),
                              r.accessory1,
                              r.bodyState,
                              r.healthState,
                              static_cast<int32_t>(r.option),
                              r.flag,
                              static_cast<int32_t>(r.weapon >> 16),
                              r.accessory2,
                              r.accessory3,
                              r.headPalette,
                              r.bodyPalette,
                              r.headDir,
                              static_cast<int32_t>(r.guildId),
                              r.emblemVersion,
                              r.statusValue,
                              static_cast<int32_t>(r.effectState),
                              r.robe,
                              static_cast<int32_t>(r.charId),
                              r.bodyCostume};
    ACTOR_APPEAR_INFO info;
    // The copy checks no bound, so raw must have a slot for each value in the list.
    std::copy(std::begin(values), std::end(values), info.raw);
    return info;
}

/// The actor's record of a stand (messages 3, 4, 121, 124), starting zeroed.
ACTOR_APPEAR_INFO StandEntryInfo(const ActorAppearance& r, int sex, int state) {
    int x, y, dir;
    UnpackPosition(r.position, &x, &y, &dir);
    // Positional like the walk record, but with its own order: cell, direction and sizes come
    // before the look, and there is no shield slot. The emblem version appears twice, the first
    // time only for non-players, with 0 for kind 0.
    const int32_t values[] = {static_cast<int32_t>(r.gameId),
                              r.job,
                              sex,
                              x,
                              y,
                              dir,
                              r.speed,
                              r.xSize,
                              r.ySize,
                              r.head,
                              static_cast<int32_t>(r.weapon),
                              r.accessory1,
                              state,
                              r.bodyState,
                              r.healthState,
                              static_cast<int32_t>(r.option),
                              r.flag,
                              r.kind != 0 ? r.emblemVersion : 0,
                              r.accessory2,
                              r.accessory3,
                              r.headPalette,
                              r.bodyPalette,
                              r.headDir,
                              static_cast<int32_t>(r.guildId),
                              r.emblemVersion,
                              r.statusValue,
                              static_cast<int32_t>(r.effectState),
                              r.robe,
                              static_cast<int32_t>(r.charId),
                              r.bodyCostume};
    ACTOR_APPEAR_INFO info;
    std::copy(std::begin(values), std::end(values), info.raw);
    return info;
}

// The record travels as a bare address and is a local of the caller, so it is valid only until
// SendMsg returns.
void Send(CGameActor* actor, int message, ACTOR_APPEAR_INFO& info, intptr_t second = 0) {
    actor->SendMsg(nullptr, message, reinterpret_cast<intptr_t>(&info), second, 0, 0);
}

/// A player character for kind 0, else the mode's actor of the job; appended to the world.
CGameActor* MakeActor(CGameMode& mode, int kind, int job) {
    // Only this branch can give null, so callers check the result. The player branch uses the
    // world directly, and callers must have made sure that there is one.
    if (kind != 0)
        return mode.CreateNpcActor(job);
    auto* pc = new CPc;
    mode.m_world->m_objectList.push_back(pc);
    mode.m_world->m_actorList.push_back(pc);
    return pc;
}

bool InMemberMarks(const CGameMode& mode, int id) {
    return mode.m_partyMarks.count(id) || mode.m_guildMarks.count(id);
}

// An id may be marked in the party and the guild at once, and both marks move. Looking it up with
// find keeps an unmarked id from gaining a mark.
void MoveMemberMarks(CGameMode& mode, int id, int x, int y) {
    for (auto* marks : {&mode.m_partyMarks, &mode.m_guildMarks})
        if (auto it = marks->find(id); it != marks->end()) {
            it->second.x = x;
            it->second.y = y;
        }
}

/// The name of the entry (kept only when not empty) under the character id too.
void TakeEntryNames(CGameMode& mode, const ActorAppearance& r, bool replace) {
    if (r.kind == 0 && r.charId != 0)
        mode.m_charNames[static_cast<int>(r.charId)] = r.name;
    // The check guards only the names by actor id; the character id above has already taken the
    // name, empty or not.
    if (r.name.empty())
        return;
    // The lookup creates an empty entry for a new id, which then counts as having no name. Walks
    // pass replace as false and only fill such gaps; stands and new entries overwrite.
    std::string& stored = mode.m_actorNames[static_cast<int>(r.gameId)];
    if (replace || stored.empty())
        stored = r.name;
}

/// A non-player keeps its sex only as a character of kinds 1 and 6 of the newer layouts.
int NpcSex(const ActorAppearance& r, int generation, int sex) {
    return generation >= 1 && (r.kind == 1 || r.kind == 6) && CGameStateJobs::IsPcJob(r.job) ? sex : 0;
}

void LaunchChampionEffects(CGameActor* actor, const ActorAppearance& r) {
    if (g_championMonsterMgr && g_championMonsterMgr->HasMonster(r.job))
        g_championMonsterMgr->LaunchEffects(r.job, actor, static_cast<int>(r.gameId));
}

/// A pet's act by its accessory, unless the actor shows a guild.
void DressPet(CGameActor* actor, int accessory) {
    if (accessory != 0 && actor->GetGuildId() == 0)
        actor->SetAct(g_spriteState.GetPetAccActName(accessory).c_str());
}

// False once the actor has an emblem window, so repeated entries for the same actor do not attach
// a second one.
bool ShowsEmblem(CGameActor* actor) {
    const int job = actor->GetDisplayJob();
    return g_partyState.IsGuildWarMap() && !actor->m_emblemWnd &&
           (CGameStateJobs::IsPcJob2(job) || CGameStateJobs::IsGuardianJob(job));
}

/// What every actor entry packet ends with.
void EntryTail(CGameMode& mode, CGameActor* actor, const ActorAppearance& r, bool standing) {
    // Runs after the appear message, for known and new actors alike.
    const int id = static_cast<int>(r.gameId);
    int gaugeFlag = 0;
    // The mark is taken only while the actor has none, so the flag sent with the HP below is 1 on
    // that one entry and 0 on later ones.
    if (r.nameMark != 0 && actor->m_nameMark == 0) {
        actor->m_nameMark = static_cast<uint8_t>(r.nameMark);
        gaugeFlag = 1;
    }
    actor->m_level = static_cast<int16_t>(r.level);
    actor->m_balloonStyle = static_cast<int16_t>(r.balloonStyle);
    // The branches exclude each other: a pet never reaches the emblem check, and a homunculus or
    // mercenary skips it only when it is the player's own.
    if (r.kind == 7) {
        if (g_companionState.IsMyPetId(id))
            g_companionState.m_petAccessory = r.accessory1;
        DressPet(actor, r.accessory1);
    } else if (r.kind == 8 && g_companionState.IsMyHomunId(id)) {
        g_companionState.m_isHomunPresent = 1;
    } else if (r.kind == 9 && g_companionState.IsMyMercId(id)) {
        g_companionState.m_isMercPresent = 1;
    } else if (ShowsEmblem(actor)) {
        mode.AttachEmblemWnd(actor, static_cast<int>(r.guildId), r.emblemVersion);
    }
    // The kind comes from the actor, not from the packet: an actor already known keeps the kind it
    // had, even if this entry names another.
    const int kind = actor->m_actorKind;
    if (kind == 0 || kind == 5 || kind == 8 || kind == 9 || kind == 10)
        actor->SendMsg(nullptr, 145, static_cast<intptr_t>(r.hp), static_cast<intptr_t>(r.maxHp), gaugeFlag,
                       0);
    // Accessory 2 of 1 and accessory 3 of -1 give 0x0001FFFF, which is 131071. Without the mask
    // the sign bits of accessory 3 would overwrite the upper half. A guild the actor already has
    // is kept.
    if (standing && r.kind != 0) {
        // Accessories 2 and 3 of a non-player carry a guild id, the low half unsigned.
        const uint32_t guild =
            (static_cast<uint32_t>(r.accessory2) << 16) | (static_cast<uint32_t>(r.accessory3) & 0xFFFF);
        if (guild != 0 && actor->GetGuildId() == 0)
            actor->SetGuildEmblem(static_cast<int>(guild), r.emblemVersion);
    }
    mode.ApplyEffectState(id, r.option, r.level, r.effectState);
}

// Serves both stand and new entries. Standing ones send state 0 instead of the packet's, and when
// the actor has to be made they add a second argument, 2 for players and 1 for others, where new
// entries send 0.
void StandOrNew(CGameMode& mode, const ActorAppearance& r, int generation, bool nameCarried, bool standing) {
    if (!mode.m_world)
        return;
    // Generation 0 stores a carried name even when it is empty; later generations never replace a
    // known name by actor id with an empty one.
    if (generation == 0) {
        if (nameCarried)
            mode.m_actorNames[static_cast<int>(r.gameId)] = r.name;
    } else {
        TakeEntryNames(mode, r, true);
    }
    const int id = static_cast<int>(r.gameId);
    int sex = CGameMode::GetJobSex(r.job, r.sex);
    CGameActor* actor = mode.m_world->FindActor(id);
    // A known actor is updated in place: its kind stays, its sex is the one GetJobSex gave, and
    // the champion effects are not launched again.
    if (actor) {
        ACTOR_APPEAR_INFO info = StandEntryInfo(r, sex, standing ? 0 : r.state);
        Send(actor, r.kind == 0 ? 124 : 3, info);
    } else {
        actor = MakeActor(mode, r.kind, r.job);
        if (!actor)
            return;
        // Set before EntryTail, which decides by it whether to send the HP.
        actor->m_actorKind = static_cast<uint8_t>(r.kind);
        if (r.kind == 0) {
            if (InMemberMarks(mode, id))
                actor->SetRelationFlag(1);
            ACTOR_APPEAR_INFO info = StandEntryInfo(r, sex, standing ? 0 : r.state);
            Send(actor, 121, info, standing ? 2 : 0);
        } else {
            sex = NpcSex(r, generation, sex);
            ACTOR_APPEAR_INFO info = StandEntryInfo(r, sex, standing ? 0 : r.state);
            Send(actor, 4, info, standing ? 1 : 0);
        }
        LaunchChampionEffects(actor, r);
    }
    // True for new entries as well, since both forms use the stand record; accessories 2 and 3 of
    // a non-player are therefore read as a guild id in either case.
    EntryTail(mode, actor, r, true);
}

// ---- the older appearance packets

bool IsNpcJob(int job) {
    // Job 1002 is inside the second range, while 1000 and 4001 are in none and count only if they
    // are companion jobs.
    return (job >= 45 && job <= 999) || (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999) ||
           CGameStateJobs::IsCompanionJob(job);
}

} // namespace

// The walking counterpart of StandOrNew: it sends 123 to a known actor and 122 to one it makes,
// and ends in EntryTail without the guild id of non-players.
void CGameMode::ApplyMoveEntry(const ActorAppearance& r, int generation, bool nameCarried) {
    if (!m_world)
        return;
    // While a replay plays, a nameless entry of the newer generations is dropped whole: no actor
    // is made and a known one does not move.
    if (generation >= 1 && g_replayPlaying && r.name.empty())
        return;
    // A walk only fills a missing name; one already stored stays, unlike with a stand entry.
    if (generation == 0) {
        const auto it = m_actorNames.find(static_cast<int>(r.gameId));
        if (nameCarried && (it == m_actorNames.end() || it->second.empty()))
            m_actorNames[static_cast<int>(r.gameId)] = r.name;
    } else {
        TakeEntryNames(*this, r, false);
    }
    const int id = static_cast<int>(r.gameId);
    int sex = GetJobSex(r.job, r.sex);
    // Comes before the messages, because the record they carry holds a start time on the server's
    // clock.
    g_clockState.SyncServerTick(r.moveStartTime);
    CGameActor* actor = m_world->FindActor(id);
    if (actor) {
        ACTOR_APPEAR_INFO info = MoveEntryInfo(r, sex);
        // The marks go to the end of the walk before the actor gets there.
        if (actor->m_relationFlag)
            MoveMemberMarks(*this, id, info.walk.endX, info.walk.endY);
        Send(actor, 123, info);
    } else {
        actor = MakeActor(*this, r.kind, r.job);
        if (!actor)
            return;
        actor->m_actorKind = static_cast<uint8_t>(r.kind);
        if (r.kind == 0) {
            if (InMemberMarks(*this, id))
                actor->SetRelationFlag(1);
        } else {
            // Applied to new actors only, and before the record is built, as the record carries
            // the sex.
            sex = NpcSex(r, generation, sex);
        }
        LaunchChampionEffects(actor, r);
        ACTOR_APPEAR_INFO info = MoveEntryInfo(r, sex);
        Send(actor, 122, info);
    }
    EntryTail(*this, actor, r, false);
}

void CGameMode::ApplyStandEntry(const ActorAppearance& r, int generation, bool nameCarried) {
    StandOrNew(*this, r, generation, nameCarried, true);
}

void CGameMode::ApplyNewEntry(const ActorAppearance& r, int generation, bool nameCarried) {
    StandOrNew(*this, r, generation, nameCarried, false);
}

// Handles the older packets, whose layouts may lack a kind or a name; hasKind and hasName say
// which fields can be used. Without a world it does nothing, and the name is not stored either.
void CGameMode::ApplyActorEntry(const ActorAppearance& r, EntryForm form, bool hasKind, bool hasName) {
    if (!m_world)
        return;
    const bool walking = form == EntryForm::Moving;
    const int id = static_cast<int>(r.gameId);
    int sex = GetJobSex(r.job, r.sex);
    if (walking)
        g_clockState.SyncServerTick(r.moveStartTime);
    // A layout without a kind field tells a pet by its head value, 30.
    const bool pet = hasKind ? r.kind == 7 : r.head == 30;
    const auto emblem = [&](CGameActor* actor) {
        if (!pet && ShowsEmblem(actor))
            AttachEmblemWnd(actor, static_cast<int>(r.guildId), r.emblemVersion);
    };
    // Player characters read the packed look of messages 121-124; the other actors place
    // themselves by the standing and walking messages of every entry.
    const auto message = [walking](CGameActor* actor, bool known) {
        // The choice follows the class of the actor, not the kind in the packet, so a known actor
        // gets the messages its class reads. A standing player gets 124 when known and 121 when
        // new; any other actor gets 3 and 4.
        if (dynamic_cast<CPc*>(actor))
            return walking ? (known ? 123 : 122) : (known ? 124 : 121);
        return walking ? (known ? 123 : 122) : (known ? 3 : 4);
    };
    CGameActor* actor = m_world->FindActor(id);
    if (actor) {
        ACTOR_APPEAR_INFO info = walking ? MoveEntryInfo(r, sex) : StandEntryInfo(r, sex, r.state);
        Send(actor, message(actor, true), info);
        if (pet) {
            if (g_companionState.IsMyPetId(id))
                g_companionState.m_petAccessory = r.accessory1;
            DressPet(actor, r.accessory1);
        }
        emblem(actor);
        // The marks follow the record just sent: to the end of the walk, or to the cell of a
        // stand.
        if (actor->m_relationFlag) {
            int x = info.walk.endX, y = info.walk.endY;
            if (!walking)
                x = info.stand.cellX, y = info.stand.cellY;
            MoveMemberMarks(*this, id, x, y);
        }
    } else {
        // Without a kind field only the job decides. Kind 9 counts as a non-player whatever its
        // job; anything else becomes a player character.
        const bool npc = IsNpcJob(r.job) || (hasKind && r.kind == 9);
        if (npc) {
            actor = CreateNpcActor(r.job);
            sex = 0;
            // Reached only when the actor is made, so an entry for a companion already in the
            // world leaves these flags alone.
            if (g_companionState.IsMyHomunId(id))
                g_companionState.m_isHomunPresent = 1;
            if (g_companionState.IsMyMercId(id))
                g_companionState.m_isMercPresent = 1;
        } else {
            actor = MakeActor(*this, 0, r.job);
        }
        if (!actor)
            return;
        if (pet) {
            if (g_companionState.IsMyPetId(id))
                g_companionState.m_petAccessory = r.accessory1;
            // Unlike DressPet, this does not ask for the actor's guild. The act is set before the
            // appear message, whereas a known pet is dressed after it.
            if (r.accessory1 != 0)
                actor->SetAct(g_spriteState.GetPetAccActName(r.accessory1).c_str());
        }
        // Without a kind field the actor keeps the kind it was made with.
        if (hasKind)
            actor->m_actorKind = static_cast<uint8_t>(r.kind);
        ACTOR_APPEAR_INFO info = walking ? MoveEntryInfo(r, sex) : StandEntryInfo(r, sex, r.state);
        Send(actor, message(actor, false), info);
        emblem(actor);
        if (InMemberMarks(*this, id))
            actor->SetRelationFlag(1);
    }
    ApplyEffectState(id, r.option, r.level, r.effectState);
    // Stored last, and even when empty; an entry without a name field leaves the known name in
    // place.
    if (hasName)
        m_actorNames[id] = r.name;
}

namespace {

// The method is a template argument, so each instance is a plain function that fits
// ZonePacketHandler, which has no room for extra data. The layout is therefore looked up again
// from the id. The name counts as carried once the packet reaches past its offset: at offset 60, a
// packet of 60 bytes has none and one of 61 has.
template <void (CGameMode::*Apply)(const ActorAppearance&, int, bool)>
void EntryPacket(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const EntryLayout* layout = FindEntryLayout(static_cast<uint16_t>(p.U16(0)));
    if (!layout)
        return;
    (mode.*Apply)(ReadActorAppearance(*layout, p), layout->generation, length > layout->nameAt);
}

void AppearancePacket(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const EntryLayout* layout = FindEntryLayout(static_cast<uint16_t>(p.U16(0)));
    if (!layout)
        return;
    // An entry that ends before its name field (the 67-byte walking entry, a variable one at its
    // least) carries no name: the one the mode knows stays.
    mode.ApplyActorEntry(ReadActorAppearance(*layout, p), layout->form, layout->kind.width != 0,
                         layout->nameAt != 0 && length > layout->nameAt);
}

// The actor entry packets by their handlers' names.
constexpr auto OnMoveEntry = EntryPacket<&CGameMode::ApplyMoveEntry>;
constexpr auto OnStandEntry = EntryPacket<&CGameMode::ApplyStandEntry>;
constexpr auto OnNewEntry = EntryPacket<&CGameMode::ApplyNewEntry>;

} // namespace

// Registers an id for each layout, so a new layout row needs no change here. The Entry family is
// split by form into the three Apply methods; all others share AppearancePacket, which passes the
// form on.
void RegisterActorEntryPacketHandlers(ZonePacketTable& table) {
    size_t n = 0;
    const EntryLayout* layouts = EntryLayouts(&n);
    for (size_t i = 0; i < n; ++i) {
        const EntryLayout& l = layouts[i];
        ZonePacketHandler handler = AppearancePacket;
        if (l.family == EntryFamily::Entry)
            handler = l.form == EntryForm::Moving     ? OnMoveEntry
                      : l.form == EntryForm::Standing ? OnStandEntry
                                                      : OnNewEntry;
        table.Set(l.id, handler);
    }
}

// The title has no length of its own: it runs from byte 17 to the end of the packet, so 30 bytes
// leave 13 for it. A packet of 17 bytes or fewer leaves it as ChatRoomTitleInfo starts it.
void OnChatRoomDisplay(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    const int owner = static_cast<int>(p.U32(4));
    ChatRoomTitleInfo room;
    room.roomId = static_cast<int>(p.U32(8));
    room.limit = static_cast<int>(p.U16(12));
    room.members = static_cast<int>(p.U16(14));
    room.type = static_cast<int>(p.U8(16));
    // The board shows at most 60 bytes of the title, cut at a whole character as the room's own
    // window cuts it.
    if (length > 17)
        room.title = BoundPacketText(std::string_view(reinterpret_cast<const char*>(packet + 17), length - 17u), 60);
    // Recorded even when the owner is not in the world; only the board itself needs the actor.
    mode.m_chatRoomOwners[room.roomId] = owner;
    if (CGameActor* actor = mode.m_world ? mode.m_world->FindActor(owner) : nullptr)
        actor->SendMsg(nullptr, 32, reinterpret_cast<intptr_t>(&room), 0, 0, 0);
}

namespace {
// The actor id is at byte 2 and up to 80 bytes of text start at 6. The actor gets a pointer into a
// local string, valid only during the call. Without a world or the actor, nothing happens.
void ActorSign(CGameMode& mode, const uint8_t* packet, uint16_t length, int message) {
    const PacketView p(packet, length);
    const std::string title = p.Text(6, 80);
    if (CGameActor* actor = mode.m_world ? mode.m_world->FindActor(static_cast<int>(p.U32(2))) : nullptr)
        actor->SendMsg(nullptr, message, reinterpret_cast<intptr_t>(title.c_str()), 0, 0, 0);
}
} // namespace

void OnVendingShopTitle(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    ActorSign(mode, packet, length, 55);
}
void OnActorText(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    ActorSign(mode, packet, length, 141);
}

// The value at byte 6 is multiplied by 1000 for the player's message, so 5 is sent as 5000.
// Without a player the function returns early, and the progress bar flag stays as it was.
void OnProgressBar(CGameMode& mode, const uint8_t* packet, uint16_t length) {
    const PacketView p(packet, length);
    if (!mode.m_world || !mode.m_world->m_player)
        return;
    mode.m_world->m_player->SendMsg(nullptr, 82, static_cast<intptr_t>(p.U32(6)) * 1000, 0, 0, 0);
    g_windowState.m_progressBarOn = 1;
}
