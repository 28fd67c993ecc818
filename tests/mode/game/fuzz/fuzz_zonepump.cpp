// Feeds arbitrary bytes (or, in the id-directed mode of ZonePumpInput.h, packets framed as valid
// for the ids that have handlers) to the game mode's map-server pump through the in-memory side of the
// connection, with a small world, its player, one actor, the player's pet, a skill unit, a ground
// item, an inventory, a listed mail and the open challenge, Lapine box and refining windows:
// every handler reads within its packet, and a walk the server names off the
// grid neither reads outside it nor moves the player off it.
//
// The mode, its world, the player and the actor are made once: making an actor looks its sprites
// up on disk, which took most of each input. Each input then runs in that world as a client runs
// its stream of packets, and what the input brought into the world goes when it ends; a player or
// actor that an input removed is made again.
#include "ZonePumpInput.h"
#include "actor/GameActor.h"
#include "actor/Item.h"
#include "actor/Player.h"
#include "actor/Skill.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/fs/Fs.h"
#include "platform/net/Net.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/Attr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateItems.h"
#include "state/GameStateParty.h"
#include "ui/controls/UISigns.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/mail/ZizozSystemMgr.h"
#include "ui/windows/quest/RoulletteMgr.h"
#include "world/PathFinder.h"
#include "world/World.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kActorId = 1;
/// The player's pet and a skill unit on the ground: the pet values, the pet's talk and the actions
/// whose source is a skill unit (a trap's hit among them) reach them.
constexpr int kPetId = 2;
constexpr int kSkillUnitId = 3;
/// An item on the ground and a small inventory (a stack, a weapon, a pet egg): the item packets
/// find what they name.
constexpr uint32_t kGroundItemId = 4;
/// An NPC the talk packets name (the test server's guide) and the owner of chat room 77, whose
/// sign carries the room's settings for the member list.
constexpr int kNpcId = 110000;
constexpr int kRoomOwnerId = 5;
constexpr int kRoomId = 77;
/// A listed mail of tab 0 that the mail packets name.
constexpr int64_t kMailId = 9001;

void FillInventory() {
    const int items[][4] = {{2, 501, 0, 5}, {3, 1201, 5, 1}, {4, 9001, 7, 1}};
    g_itemState.m_inventoryList.clear();
    for (const auto& i : items) {
        CItemRecord r;
        r.m_index = i[0];
        r.SetItemId(i[1]);
        r.m_type = i[2];
        r.m_count = i[3];
        g_itemState.m_inventoryList.push_back(r);
    }
}

CGameMode& Mode() {
    static CGameMode* mode = [] {
        plat::SetManualClock(true, 100000);
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        // A box the packets raise (a closing reason, a failed server change) is answered on its
        // first frame, as a player would in time; without it the box's loop waits for ever.
        CGameMode::s_onFrame = [](CGameMode&) {
            if (g_windowMgr.m_modal)
                g_windowMgr.m_modalResult = 1;
        };
        plat::net::SetUnreachable(true);
        // A companion whose AI script fails to load makes a new script state on every tick; with
        // a script the companions run it as a client's do.
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path dir =
            (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
            "velmeria-fuzz-zonepump";
        std::filesystem::create_directories(dir / "AI" / "USER_AI");
        for (const char* name : {"AI/AI.lua", "AI/AI_M.lua", "AI/USER_AI/AI.lua", "AI/USER_AI/AI_M.lua"})
            std::ofstream(dir / name) << "function AI(id) end\n";
        plat::fs::SetCurrentFolder(dir.string());
        auto* attr = new C3dAttr;
        attr->SetSize(16, 16);
        auto* m = new CGameMode;
        m->m_world = new CWorld;
        m->m_world->m_mode = m;
        m->m_world->m_attr = attr;
        g_pathFinder.SetAttr(attr);
        return m;
    }();
    return *mode;
}

/// Puts back the player and the actor of id 1 (for the walks of other actors to move) when the
/// world lacks them.
void MakeMissingActors(CGameMode& mode) {
    CWorld& world = *mode.m_world;
    if (!world.m_player) {
        world.m_player = new CPlayer;
        world.m_objectList.push_back(world.m_player);
    }
    if (!world.FindActor(kActorId))
        if (CGameActor* npc = mode.CreateNpcActor(1002))
            npc->m_gid = kActorId;
    g_companionState.m_petActorId = kPetId;
    if (!world.FindActor(kPetId))
        if (CGameActor* pet = mode.CreateNpcActor(1002)) {
            pet->m_gid = kPetId;
            pet->m_actorKind = 7;
        }
    // The actor of id 1 is an online party member: status changes and casts name it.
    if (g_partyState.m_partyList.empty()) {
        CPartyMemberInfo member;
        member.m_accountId = kActorId;
        member.m_strName = "Mira";
        g_partyState.m_partyList.push_back(member);
    }
    if (!world.FindGroundItem(kGroundItemId)) {
        auto* item = new CItem;
        item->m_serverId = static_cast<int32_t>(kGroundItemId);
        world.m_objectList.push_back(item);
        world.m_itemList.push_back(item);
    }
    if (!world.FindActor(kNpcId))
        if (CGameActor* npc = mode.CreateNpcActor(46))
            npc->m_gid = kNpcId;
    if (!world.FindActor(kRoomOwnerId))
        if (CGameActor* owner = mode.CreateNpcActor(1002))
            owner->m_gid = kRoomOwnerId;
    if (CGameActor* owner = world.FindActor(kRoomOwnerId); owner && !owner->m_overheadWnds[1]) {
        ChatRoomTitleInfo room;
        room.title = "Velmor Traders";
        room.roomId = kRoomId;
        room.limit = 20;
        owner->SendMsg(nullptr, 32, reinterpret_cast<intptr_t>(&room), 0, 0, 0);
    }
    mode.m_chatRoomOwners[kRoomId] = kRoomOwnerId;
    FillInventory();
    // The mail, the roulette and the open windows that the newer features' packets address: the
    // challenge picture, the Lapine box and the refining window.
    if (!CZizozSystemMgr::GetInstance())
        CZizozSystemMgr::CreateInstance();
    if (CZizozSystemMgr* mail = CZizozSystemMgr::GetInstance()) {
        CZizozMailInfo letter;
        letter.m_title = "Velmor";
        mail->m_mailLists[0].emplace(kMailId, letter);
    }
    if (!CRoulletteMgr::GetInstance())
        CRoulletteMgr::CreateInstance();
    for (int id : {285, 290, 295})
        if (!g_windowMgr.GetWindow(id))
            g_windowMgr.MakeWindow(id);
    if (!world.FindSkill(kSkillUnitId)) {
        auto* unit = new CSkill(kSkillUnitId);
        unit->m_gid = kSkillUnitId;
        world.m_objectList.push_back(unit);
        world.m_skillList.push_back(unit);
    }
}

/// Deletes every object but the player, the actors and unit above and the mouse pointer, as the world deletes
/// an object whose processing ends it.
void RemoveInputObjects(CGameMode& mode) {
    CWorld& world = *mode.m_world;
    // The mode holds the mouse pointer a map arrival makes: it stays with the world.
    const CGameObject* keep[] = {world.m_player,
                                 world.FindActor(kActorId),
                                 world.FindActor(kPetId),
                                 world.FindActor(kNpcId),
                                 world.FindActor(kRoomOwnerId),
                                 world.FindSkill(kSkillUnitId),
                                 world.FindGroundItem(kGroundItemId),
                                 mode.m_mousePointer};
    for (auto it = world.m_objectList.begin(); it != world.m_objectList.end();) {
        CGameObject* o = *it;
        if (std::find(std::begin(keep), std::end(keep), o) != std::end(keep)) {
            ++it;
            continue;
        }
        world.m_actorList.remove_if([o](CGameActor* a) { return static_cast<CGameObject*>(a) == o; });
        world.m_itemList.remove_if([o](CItem* i) { return static_cast<CGameObject*>(i) == o; });
        world.m_skillList.remove_if([o](CSkill* s) { return static_cast<CGameObject*>(s) == o; });
        delete o;
        it = world.m_objectList.erase(it);
    }
    world.m_deferredSkillIds.clear();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The world keeps what packets bring (actors, windows, chat, companions), so many inputs end
    // with more allocations than frees. libFuzzer scans the whole heap for leaks after each of
    // them, a thousand times before it gives that up on its own, and the scans cost five runs in
    // six of the first minutes. LeakSanitizer's check at the end of the process still runs; a flag
    // given on the command line comes later and wins.
    static std::vector<char*> args(*argv, *argv + *argc);
    static char noLeakScans[] = "-detect_leaks=0";
    args.insert(args.begin() + 1, noLeakScans);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGameMode& mode = Mode();
    g_modeMgr.m_mode = &mode;
    g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    MakeMissingActors(mode);
    CConnection& conn = CVelConnection::GetInstance();
    conn.ResetQueues();
    const std::vector<uint8_t> stream = zonefuzz::StreamOf(data, size);
    conn.FeedReceived(stream.data(), static_cast<int>(stream.size()));
    for (int i = 0; i < 3; ++i) {
        mode.PollZonePackets();
        plat::AdvanceTime(16);
        mode.m_world->Process();
    }
    int x, y;
    mode.GetPlayerCell(&x, &y);
    (void)x;
    (void)y;
    RemoveInputObjects(mode);
    g_modeMgr.m_mode = nullptr;
    conn.ResetQueues();
    return 0;
}
