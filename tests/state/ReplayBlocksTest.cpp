// The game state's replay blocks: written and read back, and readers that keep to their records.
#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "StateFixture.h"
#include "ui/windows/frame/StateRecord.h"

#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Rec(uint16_t id, const Bytes& payload = {}) {
    return MakeStateRecord(id, payload.data(), uint32_t(payload.size()));
}
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes ItemBytes(int itemId, int count) {
    CItemRecord item;
    item.SetItemId(itemId);
    item.m_count = count;
    Bytes b;
    item.WriteState(b);
    return b;
}

class ReplayBlocks : public StateTest {};

TEST_F(ReplayBlocks, EveryBlockReadsBackWhatWasWritten) {
    struct Case {
        const char* what;
        std::function<void()> fill;
        std::function<Bytes()> write;
        std::function<int(const Bytes&)> read;
        std::function<void()> check;
    };
    CGameState& g = g_gameState;
    const Case cases[] = {
        {"status", [&] { g.m_accountId = 2000001, g.m_charId = 150001, g.m_job = 4008, g.m_money = 123456; },
         [&] { return g.MakeStatusBlock(); }, [&](const Bytes& b) { return g.ReadStatusBlock(b); },
         [&] {
             EXPECT_EQ(g.m_accountId, 2000001u);
             EXPECT_EQ(g.m_charId, 150001);
             EXPECT_EQ(g.m_job, 4008);
             EXPECT_EQ(g.m_money, 123456);
         }},
        {"party",
         [&] {
             g.m_partyName = "Eastreach Wardens";
             CPartyMemberInfo m;
             m.m_bValid = 1, m.m_accountId = 7, m.m_charId = 8, m.m_strName = "Brenna",
             m.m_strMapName = "velmor";
             m.m_nRole = 1, m.m_bOffline = 0, m.m_color = 0xFF00FF;
             g.m_partyList = {m, m};
             m.m_strName = "Corwin";
             g.m_friendList = {m};
         },
         [&] { return g.MakePartyBlock(); }, [&](const Bytes& b) { return g.ReadPartyBlock(b); },
         [&] {
             EXPECT_EQ(g.m_partyName, "Eastreach Wardens");
             ASSERT_EQ(g.m_partyList.size(), 2u);
             EXPECT_EQ(g.m_partyList.front().m_strName, "Brenna");
             EXPECT_EQ(g.m_partyList.front().m_strMapName, "velmor");
             EXPECT_EQ(g.m_partyList.front().m_color, 0xFF00FFu);
             ASSERT_EQ(g.m_friendList.size(), 1u);
             EXPECT_EQ(g.m_friendList.front().m_strName, "Corwin");
         }},
        {"items",
         [&] {
             CItemRecord potion;
             potion.SetItemId(501);
             potion.m_count = 12;
             g.m_inventoryList = {potion, potion};
             g.m_cartList = {potion};
             g.m_equipSlots[3] = potion;
             g.m_exchangeOtherMoney = 900;
         },
         [&] { return g.MakeItemBlock(); }, [&](const Bytes& b) { return g.ReadItemBlock(b); },
         [&] {
             EXPECT_EQ(g.m_inventoryList.size(), 2u);
             EXPECT_EQ(g.m_cartList.size(), 1u);
             EXPECT_EQ(g.m_cartList.front().m_count, 12);
             EXPECT_EQ(g.m_equipSlots[3].m_count, 12);
             EXPECT_EQ(g.m_exchangeOtherMoney, 900);
         }},
        {"companions",
         [&] {
             g.m_homunName = "Pip";
             g.m_szPetName = std::string(40, 'p');
             g.m_spiritId = 33, g.m_spiritValues[3] = 44;
         },
         [&] { return g.MakeCompanionBlock(); }, [&](const Bytes& b) { return g.ReadCompanionBlock(b); },
         [&] {
             EXPECT_EQ(g.m_homunName, "Pip");
             EXPECT_EQ(g.m_szPetName, std::string(31, 'p')) << "a 32-byte field with its zero";
             EXPECT_EQ(g.m_spiritId, 33);
             EXPECT_EQ(g.m_spiritValues[3], 44);
         }},
        {"shortcuts", [&] { g.SetShortcut(1, 5004, 3, 35), g.SetExtraShortcut(0, 501, 2, 1); },
         [&] { return g.MakeShortcutBlock(); }, [&](const Bytes& b) { return g.ReadShortcutBlock(b); },
         [&] {
             EXPECT_EQ(g.GetShortcutSlot(35).id, 5004);
             EXPECT_EQ(g.GetShortcutSlot(37).id, 501);
         }},
    };
    for (const Case& c : cases) {
        vel::test::ResetGameState();
        c.fill();
        const Bytes block = c.write();
        vel::test::ResetGameState();
        g.m_partyList.clear(), g.m_friendList.clear();
        EXPECT_EQ(c.read(block), int(block.size())) << c.what;
        c.check();
        EXPECT_EQ(c.read({}), -1) << c.what;
        EXPECT_EQ(c.read(Rec(999)), -1) << c.what << ": another begin id";
    }
    EXPECT_TRUE(g.MakeReservedBlock().empty());
}

TEST_F(ReplayBlocks, RecordsLongerThanTheirMemberTakeOnlyItsWidth) {
    CGameState& g = g_gameState;
    g.m_job = 5;
    const Bytes block =
        Join({Rec(1000), Rec(1014, {1, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE}), Rec(1011, {2}), Rec(1050, {9})});
    EXPECT_EQ(g.ReadStatusBlock(block), int(block.size())) << "no end record: read to the end";
    EXPECT_EQ(g.m_job, 1);
    EXPECT_EQ(g.m_charId, 2) << "a short payload sets the low bytes";

    const Bytes shortcuts = Join({Rec(7000), Rec(7100, Bytes(300, 7)), Rec(7001)});
    g.ReadShortcutBlock(shortcuts);
    EXPECT_EQ(g.GetShortcutSlot(35).kind, 7);
    EXPECT_EQ(g.GetShortcutSlot(36).kind, 0) << "the regular slots' bytes only";
}

TEST_F(ReplayBlocks, ListsStopAtAnElementThatDoesNotParse) {
    const Bytes one = ItemBytes(501, 1);
    ItemList list(1);
    EXPECT_EQ(CGameState::ReadItemList(list, Join({one, one, Bytes{1, 2, 3, 4, 5, 6, 7}, one})),
              int(2 * one.size()));
    EXPECT_EQ(list.size(), 3u) << "appended after what the list held";
    EXPECT_EQ(CGameState::ReadItemList(list, {}), 0);

    Bytes twelve;
    for (int i = 0; i < 12; ++i) {
        const Bytes b = ItemBytes(600 + i, i);
        twelve.insert(twelve.end(), b.begin(), b.end());
    }
    ItemSlots slots;
    EXPECT_EQ(CGameState::ReadItemSlots(slots, twelve), int(10 * one.size()));
    EXPECT_EQ(slots[9].m_count, 9);

    CPartyMemberInfo m;
    m.m_strName = std::string(400, 'x');
    Bytes member;
    CGameState::MakePartyMemberStateRecords(member, m);
    std::list<CPartyMemberInfo> members;
    EXPECT_EQ(CGameState::ReadMemberList(members, Join({member, Bytes(6, 0)})), int(member.size()));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members.front().m_strName.size(), 259u) << "names kept to the reader's buffer";
}

TEST_F(ReplayBlocks, TheStatus673PacketOnlyWhileItsValueIsSet) {
    CGameState& g = g_gameState;
    g.m_equipWndFlag = 0;
    EXPECT_TRUE(g.BuildStatus673Packet().empty());
    g.m_accountId = 0x01020304;
    g.m_equipWndFlag = 6;
    const Bytes want = {0x83, 0x09, 0xA1, 0x02, 4, 3, 2, 1, 1, 0x0F, 0x27, 0, 0, 0x0F, 0x27,
                        0,    0,    6,    0,    0, 0, 0, 0, 0, 0,    0,    0, 0, 0};
    EXPECT_EQ(g.BuildStatus673Packet(), want);
}

TEST_F(ReplayBlocks, TheEntryQueueAndQuestBlocksGoThroughTheirManagers) {
    CGameState& g = g_gameState;
    EXPECT_TRUE(g.MakeQuestBlock().empty()) << "no manager: the block is left out";
    ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
    EXPECT_EQ(g.MakeQuestBlock(), Join({Rec(3500), Rec(3510, {0, 0, 0, 0}), Rec(3501)}))
        << "an empty ongoing list";
    EXPECT_EQ(g.ReadQuestBlock(g.MakeQuestBlock()), 22);
    CRenewQuestMgr::DestroyInstance();

    EXPECT_TRUE(g.MakeEntryQueueBlock().empty()) << "no manager: the block is left out";
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    CEntryQueueMgr* q = CEntryQueueMgr::GetInstance();
    for (int32_t id : {5, 9}) {
        auto e = std::make_unique<EntryQueueInfo>();
        std::memset(e.get(), 0, sizeof *e);
        e->id = id;
        g_entryQueueList.emplace(id, std::move(e));
    }
    q->selectedQueue = g_entryQueueList[9].get();
    q->isApplied = true;
    std::memcpy(q->queueName, "Velmor Arena", 12);
    const Bytes block = g.MakeEntryQueueBlock();
    EXPECT_EQ(block,
              Join({Rec(6500), Rec(6511, {9, 0, 0, 0}), Rec(6512, {1}),
                    Rec(6513, {'V', 'e', 'l', 'm', 'o', 'r', ' ', 'A', 'r', 'e', 'n', 'a'}), Rec(6501)}))
        << "an empty notice name is left out";
    q->selectedQueue = nullptr;
    q->isApplied = false;
    std::memset(q->queueName, 0, sizeof q->queueName);
    EXPECT_EQ(g.ReadEntryQueueBlock(block), int(block.size()));
    ASSERT_NE(q->selectedQueue, nullptr);
    EXPECT_EQ(q->selectedQueue->id, 9);
    EXPECT_TRUE(q->isApplied);
    EXPECT_STREQ(q->queueName, "Velmor Arena");

    g.ReadEntryQueueBlock(Join({Rec(6500), Rec(6511, {7, 0, 0, 0}), Rec(6514, Bytes(40, 'n')), Rec(6501)}));
    EXPECT_EQ(q->selectedQueue->id, 9) << "a queue the table does not hold leaves the selection";
    EXPECT_EQ(std::string(q->noticeName), std::string(23, 'n'));
    g_entryQueueList.clear();
    CEntryQueueMgr::DestroyInstance();
}

} // namespace
