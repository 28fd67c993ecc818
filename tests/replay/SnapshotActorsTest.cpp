// The actors of a replay's snapshot come back through the map server's entry packets: a world of a
// standing and a sitting character and a walking monster, with a chat room and shop signs over
// them, written as block 14 and read back into an empty world through the pump's handlers; the
// ground items and skill units of their own blocks come back on their cells.
#include "../mode/game/GameModeFixture.h"
#include "../mode/game/ItemWire.h"
#include "../mode/game/SkillWire.h"
#include "actor/Item.h"
#include "actor/Pc.h"
#include "actor/Skill.h"
#include "mode/game/ModeMessages.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "mode/game/replay/ActorEntryPacket.h"
#include "mode/game/replay/ModeReplayBlocks.h"
#include "mode/game/replay/ModeReplayPlayback.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateClock.h"
#include "state/GameStateWindows.h"
#include "ui/controls/UISigns.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using modereplay::SActorEntry;

namespace {

// Checks that a scene can be written as replay state and rebuilt from it. The scenes are made by
// passing packet bytes to the zone packet table's handlers, so the tests and the playback fill the
// world by the same route. Two tests write an actor block straight from the world's list and read
// it back; two go through a recording that is opened again and applied by ReadReplaySnapshot. Each
// of these empties what it expects back between writing and reading, or old state would satisfy
// the checks. The replay manager and window state are shared beyond a test, so changed values are
// put back.
class SnapshotActorsTest : public GameModeTest {
  protected:
    // The packet type is the little-endian 16-bit number in the first two bytes: 0x34 0x12 gives
    // 0x1234. A failed ASSERT leaves only this helper, so the packet is not dispatched but the
    // calling test runs on.
    void Hand(const std::vector<uint8_t>& p) {
        const ZonePacketTable& table = ZonePacketTable::Get();
        ASSERT_EQ(table.KindOf(p[0] | p[1] << 8), ZonePacketTable::Kind::Handler);
        table.HandlerOf(p[0] | p[1] << 8)(*mode, p.data(), static_cast<uint16_t>(p.size()));
    }
    // Fields not set here keep the defaults of SActorEntry. The charId is id + 1, so Aldric's
    // charId 2000002 equals Mira's gameId; lookups in these tests go by gameId. The states used
    // give standing for 0, dead for 3 and sitting for 6.
    static SActorEntry Standing(uint32_t id, int x, int y, int state, const char* name) {
        SActorEntry e;
        e.gameId = id;
        e.charId = id + 1;
        e.job = 4008;
        e.head = 5;
        e.walkSpeed = 150;
        e.state = state;
        e.cellX = x;
        e.cellY = y;
        e.rotation = 90;
        e.level = 50;
        e.name = name;
        return e;
    }
    CGameActor* Find(uint32_t id) { return mode->m_world->FindActor(static_cast<int>(id)); }
    /// Records the scene from the start of a recording to its stop; the file's path.
    std::string Record() {
        // Writing a file into Replay makes the folder exist before the recording starts.
        folder.Write("Replay/.keep", "");
        CReplayFileList& list = *CReplayFileList::GetInstance();
        list.userDefinedName = 0;
        mode->SendMsg(modemsg::kStartReplayRecording, 0, 0, 0);
        CReplayMgr& replay = *CReplayMgr::GetInstance();
        // EXPECT is used because ASSERT needs a function returning void, and this one returns the
        // path. The state is 2 while recording and 1 once stopped.
        EXPECT_EQ(replay.GetState(), 2);
        mode->SendMsg(modemsg::kStopReplayRecording, 0, 0, 0);
        EXPECT_EQ(replay.GetState(), 1);
        // The list is a singleton, so the flag goes back to 1 for whatever runs next.
        list.userDefinedName = 1;
        return list.fileName;
    }
};

TEST_F(SnapshotActorsTest, EntriesMakeActorsOnceAndPlaceThem) {
    Enter();
    Hand(modereplay::BuildActorEntryPacket(Standing(2000001, 3, 3, 0, "Aldric"),
                                           modereplay::kStandEntryPacket));
    Hand(
        modereplay::BuildActorEntryPacket(Standing(2000002, 5, 3, 6, "Mira"), modereplay::kStandEntryPacket));
    SActorEntry monster;
    monster.objectType = 5;
    monster.gameId = 110001;
    monster.job = 1002;
    monster.walkSpeed = 200;
    monster.state = 1;
    // The walk starts at the present server tick and covers two cells, from (2, 12) to (2, 14), so
    // the monster is expected to be in ACTOR_MOVE right after the handler returns.
    monster.moveStartTime = g_clockState.GetServerTick();
    monster.posX = 2;
    monster.posY = 12;
    monster.destX = 2;
    monster.destY = 14;
    Hand(modereplay::BuildActorEntryPacket(monster, modereplay::kMoveEntryPacket));

    ASSERT_EQ(mode->m_world->m_actorList.size(), 3u);
    CGameActor* aldric = Find(2000001);
    CGameActor* mira = Find(2000002);
    CGameActor* poring = Find(110001);
    // Stops the test before the checks below dereference a missing actor.
    ASSERT_TRUE(aldric && mira && poring);
    EXPECT_NE(dynamic_cast<CPc*>(aldric), nullptr);
    EXPECT_EQ(dynamic_cast<CPc*>(poring), nullptr) << "a monster's job makes a non-player actor";
    EXPECT_EQ(std::make_pair(aldric->m_cell[0], aldric->m_cell[1]), std::make_pair(3, 3));
    EXPECT_EQ(aldric->m_stateId, ACTOR_STAND);
    EXPECT_EQ(mira->m_stateId, ACTOR_SIT);
    EXPECT_EQ(aldric->m_level, 50);
    EXPECT_EQ(poring->m_stateId, ACTOR_MOVE);
    EXPECT_EQ(mode->m_actorNames[2000002], "Mira");

    // The same actor again is updated where it stands, never made twice.
    Hand(modereplay::BuildActorEntryPacket(Standing(2000001, 4, 3, 3, "Aldric"),
                                           modereplay::kStandEntryPacket));
    EXPECT_EQ(mode->m_world->m_actorList.size(), 3u);
    // The same pointer shows that the actor was kept and not removed and made anew. Its cell x
    // goes from 3 to 4 and state 3 turns it to ACTOR_DEAD.
    EXPECT_EQ(Find(2000001), aldric);
    EXPECT_EQ(aldric->m_cell[0], 4);
    EXPECT_EQ(aldric->m_stateId, ACTOR_DEAD);

    // A progress bar goes to the player.
    Hand(modereplay::ProgressPacket(5));
    CPlayer* player = mode->m_world->m_player;
    // The packet carries seconds and the player keeps milliseconds, so 5 becomes a span of 5000.
    // The player is held apart from m_actorList, which still counts three.
    EXPECT_EQ(player->m_progressEnd - player->m_progressStart, 5000u);
    EXPECT_EQ(g_windowState.m_progressBarOn, 1);
    g_windowState.m_progressBarOn = 0;
}

TEST_F(SnapshotActorsTest, TheActorBlockPlaysBackIntoAnEmptyWorld) {
    Enter();
    Hand(modereplay::BuildActorEntryPacket(Standing(2000001, 3, 3, 0, "Aldric"),
                                           modereplay::kStandEntryPacket));
    Hand(
        modereplay::BuildActorEntryPacket(Standing(2000002, 5, 3, 6, "Mira"), modereplay::kStandEntryPacket));
    // Aldric keeps a chat room, Mira a shop and a buying store.
    ChatRoomTitleInfo room;
    room.title = "Velmor meets";
    room.type = 1;
    room.members = 2;
    room.limit = 20;
    room.roomId = 31;
    // Messages 32, 55 and 141 take a pointer cast to an integer, first to a struct and then to
    // texts. The compiler can't check that the pointer fits the message number.
    Find(2000001)->SendMsg(nullptr, 32, reinterpret_cast<intptr_t>(&room), 0, 0, 0);
    Find(2000002)->SendMsg(nullptr, 55, reinterpret_cast<intptr_t>("Mira's herbs"), 0, 0, 0);
    Find(2000002)->SendMsg(nullptr, 141, reinterpret_cast<intptr_t>("Buying arrows"), 0, 0, 0);
    // The writer gets names and cells through callbacks because both belong to the mode: names are
    // kept by game id, and actors hold world positions that WorldToCell turns into cells.
    const std::vector<uint8_t> block = modereplay::WriteActorBlock(
        mode->m_world->m_actorList, plat::TimeMs(),
        [this](uint32_t id) { return mode->m_actorNames[static_cast<int>(id)]; },
        [this](float x, float z, int* cx, int* cy) { mode->WorldToCell(x, z, cx, cy); });
    for (int id : {2000001, 2000002})
        mode->m_world->RemoveActor(id);
    // With the names cleared as well, a name found after the read must come from the block.
    mode->m_actorNames.clear();
    ASSERT_TRUE(mode->m_world->m_actorList.empty());

    // Each packet in the block goes to its handler just as Hand does it. The returned end equals
    // the block's size only if the read reached the last byte.
    const int end = modereplay::ReadPacketBlock(
        block, modereplay::kActorBegin, modereplay::kActorEnd, modereplay::ActorRecordTypes(),
        [this](const uint8_t* p, size_t n) {
            ZonePacketTable::Get().HandlerOf(p[0] | p[1] << 8)(*mode, p, static_cast<uint16_t>(n));
        });
    EXPECT_EQ(end, static_cast<int>(block.size()));
    ASSERT_EQ(mode->m_world->m_actorList.size(), 2u);
    ASSERT_TRUE(Find(2000002));
    EXPECT_EQ(Find(2000002)->m_stateId, ACTOR_SIT);
    EXPECT_EQ(std::make_pair(Find(2000001)->m_cell[0], Find(2000001)->m_cell[1]), std::make_pair(3, 3));
    EXPECT_EQ(mode->m_actorNames[2000001], "Aldric");
    // Overhead slot 1 holds the chat room sign, 2 the shop and 4 the buying store. The cast gives
    // null for an empty slot as well as for another window type.
    const auto* board = dynamic_cast<UIChatRoomTitle*>(Find(2000001)->m_overheadWnds[1]);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->m_roomTitle, "Velmor meets");
    EXPECT_EQ(std::make_tuple(board->m_roomType, board->m_members, board->m_limit, board->m_roomId),
              std::make_tuple(1, 2, 20, 31));
    EXPECT_EQ(mode->m_chatRoomOwners[31], 2000001);
    const auto* shop = dynamic_cast<UISignTitleBoard*>(Find(2000002)->m_overheadWnds[2]);
    const auto* store = dynamic_cast<UISignTitleBoard*>(Find(2000002)->m_overheadWnds[4]);
    ASSERT_TRUE(shop && store);
    EXPECT_EQ(shop->m_title, "Mira's herbs");
    EXPECT_EQ(store->m_title, "Buying arrows");
}

// What the entry handlers keep of an entry comes back from the block: the flag, the sizes, the
// balloon style and the name mark of a monster; the status values of a character.
TEST_F(SnapshotActorsTest, TheActorBlockKeepsWhatTheEntryHandlersKept) {
    Enter();
    SActorEntry character = Standing(2000002, 5, 3, 0, "Mira");
    character.honor = 5;
    character.virtue = 7;
    Hand(modereplay::BuildActorEntryPacket(character, modereplay::kStandEntryPacket));
    SActorEntry monster;
    monster.objectType = 5;
    monster.gameId = 110001;
    monster.job = 1002;
    monster.walkSpeed = 200;
    monster.cellX = monster.cellY = 6;
    monster.level = 12;
    monster.pk = 1;
    monster.xSize = 3;
    monster.ySize = 4;
    monster.font = 2;
    monster.boss = 1;
    monster.name = "Velmor boar";
    Hand(modereplay::BuildActorEntryPacket(monster, modereplay::kStandEntryPacket));
    // The actors are looked up on every call because the first ones are removed before the second
    // call. The monster is dereferenced unchecked, so both must be asserted to exist first; -1
    // marks a character that is not a CPc.
    const auto kept = [this] {
        const CGameActor& m = *Find(110001);
        const auto* pc = dynamic_cast<const CPc*>(Find(2000002));
        return std::make_tuple(m.m_statusExtra, m.m_lookValues[0], m.m_lookValues[1], m.m_balloonStyle,
                               m.m_nameMark, pc ? pc->m_statusValueA : -1, pc ? pc->m_statusValueB : -1);
    };
    ASSERT_TRUE(Find(110001) && Find(2000002));
    const auto before = kept();
    // In order: pk 1, xSize 3, ySize 4, font 2 and boss 1 of the monster, then honor 5 and virtue
    // 7 of the character.
    EXPECT_EQ(before, std::make_tuple(1, 3, 4, int16_t{2}, uint8_t{1}, 5, 7));
    const std::vector<uint8_t> block = modereplay::WriteActorBlock(
        mode->m_world->m_actorList, plat::TimeMs(),
        [this](uint32_t id) { return mode->m_actorNames[static_cast<int>(id)]; },
        [this](float x, float z, int* cx, int* cy) { mode->WorldToCell(x, z, cx, cy); });
    for (int id : {2000002, 110001})
        mode->m_world->RemoveActor(id);
    ASSERT_TRUE(mode->m_world->m_actorList.empty());
    modereplay::ReadPacketBlock(block, modereplay::kActorBegin, modereplay::kActorEnd,
                                modereplay::ActorRecordTypes(), [this](const uint8_t* p, size_t n) {
                                    ZonePacketTable::Get().HandlerOf(p[0] | p[1] << 8)(
                                        *mode, p, static_cast<uint16_t>(n));
                                });
    ASSERT_TRUE(Find(110001) && Find(2000002));
    EXPECT_EQ(kept(), before);
}

} // namespace

namespace {

/// The record types of a block, in order.
std::vector<uint16_t> RecordTypes(const std::vector<uint8_t>& block) {
    std::vector<uint16_t> types;
    // A record is a 2-byte type, a 4-byte length and the payload, both numbers little-endian. The
    // loop needs a whole 6-byte header, so an empty block gives an empty list.
    for (size_t at = 0; at + 6 <= block.size();) {
        types.push_back(static_cast<uint16_t>(block[at] | block[at + 1] << 8));
        // The length leaves out the header: a payload of 10 bytes moves on by 16, and an empty one
        // still moves on by 6. The top byte is widened before the shift so that values from 128 up
        // don't reach an int's sign bit.
        at += 6 + (block[at + 2] | block[at + 3] << 8 | block[at + 4] << 16 | size_t(block[at + 5]) << 24);
    }
    return types;
}

} // namespace

TEST_F(SnapshotActorsTest, ARecordingKeepsTheModesAndTheWindowManagersBlocksForPlayback) {
    Enter();
    Hand(modereplay::BuildActorEntryPacket(Standing(2000001, 3, 3, 0, "Aldric"),
                                           modereplay::kStandEntryPacket));
    mode->m_nameRecords[2000001].name = "Aldric";
    mode->m_nameRecords[2000001].guildName = "Eastreach Watch";
    mode->m_isNpcTalking = 1;
    g_windowMgr.m_shopDropOption = 7;
    const std::string path = Record();
    CReplayMgr& replay = *CReplayMgr::GetInstance();

    ASSERT_TRUE(replay.Open(path.c_str(), replay::kOpenPlay));
    // The first and last types bracket the block, here 13000 and 13001, with the content records
    // between them. An empty block has just the pair, as 26000 and 26001 below.
    EXPECT_EQ(RecordTypes(replay.ReadStateBlock(modereplay::kNameBlock)),
              (std::vector<uint16_t>{13000, 13003, 13004, 13005, 13001}));
    EXPECT_EQ(RecordTypes(replay.ReadStateBlock(modereplay::kWindowMgrBlock)),
              (std::vector<uint16_t>{25000, 25010, 25001}));
    EXPECT_EQ(RecordTypes(replay.ReadStateBlock(modereplay::kInterfaceBlock)).front(), 20000);
    EXPECT_EQ(RecordTypes(replay.ReadStateBlock(modereplay::kEmptyWindowBlock)),
              (std::vector<uint16_t>{26000, 26001}));

    // Playback into an emptied mode brings everything back.
    mode->m_world->RemoveActor(2000001);
    mode->m_actorNames.clear();
    mode->m_nameRecords.clear();
    mode->m_isNpcTalking = 0;
    g_windowMgr.m_shopDropOption = 0;
    // The manager is put in state 6 before the snapshot is applied to the mode.
    replay.SetState(6);
    ReadReplaySnapshot(*mode, replay);
    ASSERT_NE(Find(2000001), nullptr);
    EXPECT_EQ(mode->m_actorNames[2000001], "Aldric");
    EXPECT_EQ(mode->m_nameRecords[2000001].guildName, "Eastreach Watch");
    EXPECT_EQ(mode->m_isNpcTalking, 1);
    EXPECT_EQ(g_windowMgr.m_shopDropOption, 7);
    // The replay and window managers outlive this test, so the file is closed and both get their
    // former values back.
    replay.Close();
    replay.SetState(1);
    g_windowMgr.m_shopDropOption = 0;
}

TEST_F(SnapshotActorsTest, ARecordingKeepsGroundItemsAndSkillUnitsOnTheirCells) {
    Enter();
    Hand(itemwire::GroundEntry(4001, 501, 5, 6, 3));
    Hand(skillwire::SkillUnit3(3000010, 2000002, 7, 8, 45));
    // Both must exist before the recording, or finding them after playback would prove nothing
    // about the snapshot.
    ASSERT_NE(mode->m_world->FindGroundItem(4001), nullptr);
    ASSERT_NE(mode->m_world->FindSkill(3000010), nullptr);
    const std::string path = Record();
    CReplayMgr& replay = *CReplayMgr::GetInstance();

    // Playback into a world without them puts both back where they were.
    ASSERT_TRUE(replay.Open(path.c_str(), replay::kOpenPlay));
    mode->m_world->RemoveGroundItem(4001);
    mode->m_world->RemoveSkill(3000010);
    replay.SetState(6);
    ReadReplaySnapshot(*mode, replay);
    // Positions are compared as cells, with the world's z giving the cell's y. Starting from -1
    // keeps a result that was never filled in from matching an expected cell.
    const auto cellOf = [this](const vector3d& pos) {
        int x = -1, y = -1;
        mode->WorldToCell(pos.x, pos.z, &x, &y);
        return std::make_pair(x, y);
    };
    const CItem* item = mode->m_world->FindGroundItem(4001);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(cellOf(item->m_pos), std::make_pair(5, 6));
    const CSkill* unit = mode->m_world->FindSkill(3000010);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(cellOf(unit->m_pos), std::make_pair(7, 8));
    replay.Close();
    replay.SetState(1);
}
