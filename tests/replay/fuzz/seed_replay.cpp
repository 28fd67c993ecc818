// Writes seed replay files for the replay fuzzer: a short recording made by the recorder itself,
// with the game state's blocks.
#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "replay/ReplayMgr.h"
#include "replay/ReplayRecording.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateWindows.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "recording.vrf").string();
    CReplayMgr m;
    // The record info is set before the file is opened for recording.
    m.SetRecordInfo(0x0C0C07EA, 0x0F1E0A00, "Aldric", "velmor", 0, 150, 120, 4, 0, 1, 1);
    if (!m.Open(path.c_str(), replay::kOpenRecord))
        return 1;
    m.SetState(2);
    // Every block the game state writes, from a record with a little in each.
    g_identityState.m_accountId = 2000001, g_playerState.m_baseExp = 5000, g_playerState.m_statusText = "Velmor";
    g_partyState.m_partyName = "Eastreach Wardens";
    CPartyMemberInfo member;
    member.m_strName = "Brenna";
    member.m_strMapName = "velmor";
    g_partyState.m_partyList = {member};
    CItemRecord draught;
    draught.SetItemId(501);
    draught.m_count = 3;
    g_itemState.m_inventoryList = {draught};
    g_equipState.m_equipSlots[2] = draught;
    g_companionState.m_homunName = "Pip", g_companionState.m_homunId = 70001;
    g_windowState.m_instanceName = "Velmor Crypt", g_windowState.m_memorialState = 1;
    g_playerState.m_statBonuses[0] = 4;
    // The queue's details are filled in only when the manager could be created, because
    // g_entryQueueMgr is used through its pointer here.
    if (CEntryQueueMgr::CreateInstance()) {
        auto queue = std::make_unique<EntryQueueInfo>();
        // Fields not set below stay zero, so the seed has no stray values.
        std::memset(queue.get(), 0, sizeof *queue);
        queue->id = 2;
        g_entryQueueList.emplace(2, std::move(queue));
        // The move has emptied the local pointer, so the address is fetched from the list. The
        // list owns the queue and the manager only points at it.
        g_entryQueueMgr->selectedQueue = g_entryQueueList[2].get();
        g_entryQueueMgr->isApplied = true;
        g_entryQueueMgr->SetQueueName("velmor_arena");
        g_entryQueueMgr->SetNoticeName("Mira's team");
    }
    // Block kinds without a writer are skipped, as calling an empty one would fail.
    for (const SReplayBlock& b : ReplayBlocks())
        if (b.write)
            m.WriteStateBlockVector(b.type, b.write(), replay::kBlockAppend);
    m.UpdateFileHeader(replay::kUpdateStart);
    // The start of the records is marked once the state blocks are written, and the clock starts
    // before the first record is stamped.
    m.MarkRecordsStart();
    m.StartClock();
    const uint8_t walk[11] = {0x73, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The third and fourth bytes hold 12, low byte first, which is both the array's size and the
    // length given to WriteRecord.
    const uint8_t chat[12] = {0x8d, 0, 12, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0};
    m.WriteRecord(11, walk, replay::kStampNow, 0);
    m.WriteRecord(12, chat, replay::kStampPlus, 40);
    m.SetState(1);
    m.SetPlayLength();
    m.Close();
    // The manager still points into g_entryQueueList, so it is destroyed while that list is alive.
    CEntryQueueMgr::DestroyInstance();
    return 0;
}
