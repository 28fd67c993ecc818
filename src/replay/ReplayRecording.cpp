/*
 * Saves the client's state at the head of a recording and restores it at playback, both driven by
 * one table of blocks. StartRecording fills the header, opens the file through the file list, then
 * writes the state blocks and start packets; StopRecording and EndReplayAtExit finish the file.
 * ReadReplayBlocks goes the other way, in two phases sorted by readRank instead of table order.
 * The manager's state field ties them together: 2 while recording, 1 once stopped or when the file
 * could not be opened.
 */
#include "replay/ReplayRecording.h"

#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "navi/NavigationMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "replay/ReplayFileList.h"
#include "replay/ReplayMgr.h"
#include "state/GameState.h"

#include <algorithm>
#include <cstring>

using namespace replay;

namespace {
constexpr uint32_t kReplayChatColour = 0x62b0ff;

// Captures only the member pointer; g_gameState is looked up when the block is written, so the
// block shows the state at that moment.
template <class Make> std::function<std::vector<uint8_t>()> Writer(Make make) {
    return [make] { return (g_gameState.*make)(); };
}
template <class Read> std::function<int(const std::vector<uint8_t>&)> Reader(Read read) {
    return [read](const std::vector<uint8_t>& b) { return (g_gameState.*read)(b); };
}

/// Rows in the order a recording writes them; readRank gives the order of playback. Blocks 14 to
/// 22 belong to the game mode and the window manager, which add their writers and readers; block
/// 23 is the navigation manager's.
const std::vector<SReplayBlock>& Table() {
    // Moving a row changes the order in the file, while changing its readRank changes the order of
    // reading. Block 23 is written first but has rank 16, so it is read late; block 3 is written
    // second and is the one row of rank 0. A {} in place of a writer or reader tests as false, and
    // both loops then skip the row.
    static const std::vector<SReplayBlock> table = {
        {23, 8000, 8001, 16,
         [] {
             std::vector<uint8_t> block;
             g_navigationMgr.WriteStateRecords(block);
             return block;
         },
         [](const std::vector<uint8_t>& block) { return g_navigationMgr.ReadStateRecords(block); }},
        {3, 1000, 1001, 0, Writer(&CGameState::MakeStatusBlock), Reader(&CGameState::ReadStatusBlock)},
        {4, 2000, 2001, 3, Writer(&CGameState::MakeExtraStatusBlock),
         Reader(&CGameState::ReadExtraStatusBlock)},
        {6, 3500, 3501, 2, Writer(&CGameState::MakeQuestBlock), Reader(&CGameState::ReadQuestBlock)},
        {7, 4000, 4001, 6, Writer(&CGameState::MakePartyBlock), Reader(&CGameState::ReadPartyBlock)},
        {8, 4500, 4501, 4, Writer(&CGameState::MakeItemBlock), Reader(&CGameState::ReadItemBlock)},
        {9, 5000, 5001, 5, Writer(&CGameState::MakeCompanionBlock), Reader(&CGameState::ReadCompanionBlock)},
        {10, 5500, 5501, 7, Writer(&CGameState::MakeInstanceBlock), Reader(&CGameState::ReadInstanceBlock)},
        {11, 0, 0, 8, Writer(&CGameState::MakeReservedBlock), Reader(&CGameState::ReadReservedBlock)},
        {12, 6500, 6501, 9, Writer(&CGameState::MakeEntryQueueBlock),
         Reader(&CGameState::ReadEntryQueueBlock)},
        {13, 7000, 7001, 10, Writer(&CGameState::MakeShortcutBlock), Reader(&CGameState::ReadShortcutBlock)},
        {21, 0, 0, 11, {}, {}},
        {17, 0, 0, 1, {}, {}},
        {14, 0, 0, 12, {}, {}},
        {15, 0, 0, 13, {}, {}},
        {16, 0, 0, 14, {}, {}},
        {22, 0, 0, 15, {}, {}},
        {19, 0, 0, 17, {}, {}},
        {18, 0, 0, 18, {}, {}},
        {20, 0, 0, 19, {}, {}},
    };
    return table;
}
} // namespace

std::span<const SReplayBlock> ReplayBlocks() { return Table(); }

void CReplayMgr::WriteStartPackets() {
    // These two are repeated from kept copies of received packets and are left out when no copy
    // exists. The packets after them are built from the current state and need no copy.
    for (int id : {0x99b, 0x1d6}) {
        const std::vector<uint8_t>& kept = packetCopies[static_cast<size_t>(id)].data;
        if (!kept.empty())
            WriteRecordVector(kept, kStampNone, 0);
    }
    for (int id : {0x10f, 0x235, 0x29d})
        WriteRecordVector(g_skillState.BuildSkillListPacket(id), kStampNone, 0);
    WriteRecordVector(g_gameState.BuildStatus673Packet(), kStampNone, 0);
}

int StartRecording(CReplayMgr& mgr, CReplayFileList& list, const SReplayStartInfo& info,
                   std::span<const SReplayBlock> blocks) {
    mgr.ResetHeader();
    const plat::DateTime now = plat::LocalTime();
    const uint32_t date = uint32_t(now.year) | uint32_t(now.month) << 16 | uint32_t(now.day) << 24;
    // Both values are packed with the smallest unit in the top byte. 13:45:30 becomes 0x1E2D0D00:
    // second 30, minute 45, hour 13 and an unused low byte.
    const uint32_t time = uint32_t(now.hour) << 8 | uint32_t(now.minute) << 16 | uint32_t(now.second) << 24;
    char name[64] = {};
    std::memcpy(name, info.charName.data(), std::min(info.charName.size(), sizeof name - 1));
    // One byte longer than the source, so a map name that fills all 20 bytes still ends in a zero.
    // The character name is cut to 63 bytes for the same reason.
    char mapName[sizeof info.mapName + 1] = {};
    std::memcpy(mapName, info.mapName, sizeof info.mapName);
    mgr.SetRecordInfo(date, time, name, mapName, info.mapType, info.cellX, info.cellY, info.direction,
                      info.serviceType, info.serverType, info.sex);
    list.SetReplayMgr(&mgr);
    const int result =
        list.OpenSelected(kOpenRecord, static_cast<int>(strnlen(list.fileName, sizeof list.fileName)), 0);
    if (result != 1) {
        mgr.SetState(1);
        if (result == -2)
            g_windowMgr.ShowMessageBox(GetMsgString(1989), 0, 1, 0, 0, BoxTitle(), 280, 120, 0);
        return result;
    }
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(1990)), kReplayChatColour, 0, 0);
    // Packets are recorded from the next BeginPump on, since a pump already running keeps its
    // older snapshot of the state.
    mgr.SetState(2);
    for (const SReplayBlock& b : blocks)
        if (b.write)
            mgr.WriteStateBlockVector(b.type, b.write(), kBlockAppend);
    mgr.UpdateFileHeader(kUpdateStart);
    mgr.MarkRecordsStart();
    // The start packets are ordinary records, so they follow MarkRecordsStart; the clock is
    // started after them, and they carry kStampNone.
    mgr.WriteStartPackets();
    mgr.StartClock();
    return result;
}

uint32_t StopRecording(CReplayMgr& mgr) {
    if (mgr.state != 2)
        return 0;
    mgr.SetState(1);
    mgr.SetPlayLength();
    // Read before Close, so the result does not depend on what closing does to the manager.
    const uint32_t playTime = mgr.GetPlayTime();
    mgr.Close();
    return playTime;
}

void EndReplayAtExit(CReplayMgr& mgr) {
    // StopRecording acts on state 2 alone, so without this change a recording in state 3 would be
    // closed without its play length.
    if (mgr.state == 3)
        mgr.state = 2; // the new map never came: the recording ends where it stands
    StopRecording(mgr);
    // Needed when StopRecording returned early. After a recording it is the second Close in a row,
    // so Close has to accept that.
    mgr.Close();
}

std::string SavedRecordingLine(const CReplayFileList& list) {
    return plat::codepage::FromUtf8(plat::fs::CurrentFolder()) + "\\" + list.fileName + GetMsgString(1991);
}

void ReadReplayBlocks(CReplayMgr& mgr, std::span<const SReplayBlock> blocks, bool loginPhase) {
    std::vector<const SReplayBlock*> order;
    for (const SReplayBlock& b : blocks)
        if (b.read && (b.readRank == 0) == loginPhase)
            order.push_back(&b);
    // The sort is stable, so rows of equal rank would keep their table order.
    std::stable_sort(order.begin(), order.end(),
                     [](const SReplayBlock* a, const SReplayBlock* b) { return a->readRank < b->readRank; });
    // The reader's result is ignored: a missing block does not keep the later ones from being
    // read.
    for (const SReplayBlock* b : order)
        b->read(mgr.ReadStateBlock(b->type));
}
