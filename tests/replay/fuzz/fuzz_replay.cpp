// A replay file of arbitrary bytes: its header, index and state blocks are read, the game
// state's block readers run over each block and over the raw input (the entry-queue block with
// its two windows open), and every record is played.
#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "replay/ReplayMgr.h"
#include "state/GameState.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {
/// The manager with two queues, and the queue and waiting windows, made once.
void OpenEntryQueueWindows() {
    static const bool opened = [] {
        RegisterWindowClasses();
        CEntryQueueMgr::CreateInstance();
        for (int32_t id : {1, 2}) {
            auto q = std::make_unique<EntryQueueInfo>();
            std::memset(q.get(), 0, sizeof *q);
            q->id = id;
            std::snprintf(q->displayName, sizeof q->displayName, "Velmor Arena %d", static_cast<int>(id));
            g_entryQueueList.emplace(id, std::move(q));
        }
        g_windowMgr.MakeWindow(kWndEntryQueue);
        g_windowMgr.MakeWindow(kWndEntryQueueStandBy);
        return true;
    }();
    (void)opened;
}
void ReadBlocks(const std::vector<uint8_t>& b) {
    OpenEntryQueueWindows();
    g_gameState.ReadEntryQueueBlock(b);
    g_gameState.ReadStatusBlock(b);
    g_gameState.ReadExtraStatusBlock(b);
    g_gameState.ReadPartyBlock(b);
    g_gameState.ReadItemBlock(b);
    g_gameState.ReadCompanionBlock(b);
    g_gameState.ReadInstanceBlock(b);
    g_gameState.ReadShortcutBlock(b);
    std::list<CPartyMemberInfo> members;
    CGameState::ReadMemberList(members, b);
    ItemList list;
    CGameState::ReadItemList(list, b);
    ItemSlots slots;
    CGameState::ReadItemSlots(slots, b);
}
void ClearLists() {
    for (ItemList* l :
         {&g_itemState.m_inventoryList, &g_itemState.m_npcShopList, &g_itemState.m_purchaseList,
          &g_itemState.m_unusedList, &g_itemState.m_sellList, &g_itemState.m_storageList,
          &g_itemState.m_cartList, &g_itemState.m_shopItemList, &g_itemState.m_shopCandidateList,
          &g_itemState.m_myShopList, &g_itemState.m_shopBuyList, &g_itemState.m_shopSetupList,
          &g_itemState.m_shopBuyRequestList})
        l->clear();
    g_partyState.m_partyList.clear(); // the list readers append
    g_partyState.m_friendList.clear();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The replay manager reads a file: it goes into the working folder, which scripts/test puts
    // in memory, so that writing it does not cost most of each run.
    static const std::string path = "fuzz_replay_" + std::to_string(::getpid()) + ".vrf";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const std::vector<uint8_t> raw(data, data + size);
    ReadBlocks(raw);
    CReplayMgr m;
    m.ParseHeaderBlock(raw);
    if (m.Open(path.c_str(), replay::kOpenPlay)) {
        // A type the file has no block of reads as empty, which every reader refuses at once:
        // the readers run on the blocks there are.
        for (int type = 0; type <= 25; ++type)
            if (const std::vector<uint8_t> block = m.ReadStateBlock(type); !block.empty())
                ReadBlocks(block);
        m.RewindToRecords();
        m.SetState(7);
        m.clock = 0xFFFFFFFFu;
        static std::vector<uint8_t> buf(65535);
        uint16_t id = 0, length = 0;
        while (m.ReadRecord(buf.data(), &id, &length)) {
        }
        m.SetState(1);
    }
    ClearLists();
    return 0;
}
