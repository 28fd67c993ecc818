// The answers to the player's item actions and the refining window they drive, from the loopback
// map server in the protocol's layouts.
#include "ItemPacketFixture.h"
#include "ItemWire.h"
#include "ModalAnswer.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "state/GameStateItems.h"
#include "ui/windows/refining/UIRefiningWnd.h"

namespace {

using namespace itemwire;

class ItemActionPacketsTest : public ItemPacketTest {
  protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        FillInventory();
    }
    /// A stack of 5 draughts at 4, a knife at 5, a card at 6.
    static void FillInventory() {
        g_itemState.m_inventoryList.clear();
        Own(4, 501, 0, 5, 0);
        Own(5, 1201, 5, 1, 2);
        Own(6, 4001, 6, 1, 0);
    }
};

TEST_F(ItemActionPacketsTest, AnswersChangeTheInventoryAsTheirResultsSay) {
    struct Case {
        const char* what;
        std::vector<Bytes> packets;
        std::vector<std::string> lines;
        int draughts; ///< left at index 4
    } cases[] = {
        {"0x00AA result 2", {EquipResult(0x00aa, 5, 2, 2)}, {"m372"}, 5},
        {"0x00AA result 5", {EquipResult(0x00aa, 5, 2, 5)}, {}, 5},
        {"0x08D0 result 1", {EquipResult(0x08d0, 5, 2, 1)}, {"m1953"}, 5},
        {"0x08D1 result 0 at no location", {UnequipResult(0x08d1, 5, 0, 0)}, {}, 5},
        {"0x00A8 keeps what remains", {UseResult(4, 3, 1)}, {}, 3},
        {"0x00A8 failed", {UseResult(4, 3, 0)}, {}, 5},
        {"0x00A8 remaining above the count", {UseResult(4, 9, 1)}, {}, 5},
        {"0x01C8 of the player", {UseResult2(4, 2000001, 2, 1)}, {}, 2},
        {"0x01C8 of the player, failed", {UseResult2(4, 2000001, 2, 0)}, {}, 5},
        {"0x01C8 remaining above the count", {UseResult2(4, 2000001, 70, 1)}, {}, 5},
        {"0x01C8 of another player", {UseResult2(4, 2000077, 0, 1)}, {}, 5},
        {"0x01C8 for the last one", {UseResult2(4, 2000001, 0, 1)}, {}, 0},
    };
    for (const Case& c : cases) {
        FillInventory();
        mode->m_isItemUseReplyPending = 1;
        Receive({c.packets});
        EXPECT_EQ(Lines(), c.lines) << c.what;
        EXPECT_EQ(Inv(4).m_count, c.draughts) << c.what;
        if (c.packets[0][0] == 0xc8 || c.packets[0][0] == 0xa8) {
            EXPECT_EQ(mode->m_isItemUseReplyPending,
                      c.what == std::string("0x01C8 of another player") ? 1 : 0)
                << c.what;
        }
    }
}

TEST_F(ItemActionPacketsTest, ACardGoesIntoTheFirstFreeSlotOrIsUsedUpWhenNoneIsFree) {
    Receive({CardInsertResult(5, 6, 0)});
    EXPECT_EQ(Inv(5).m_slot[0], 4001);
    EXPECT_TRUE(Inv(6).m_itemName.empty());

    Own(7, 4001, 6, 2, 0);
    CItemRecord full = Inv(5);
    for (int& s : full.m_slot)
        s = 4002;
    g_itemState.UpdateInventoryItem(full, false);
    Receive({CardInsertResult(5, 7, 0)});
    EXPECT_EQ(Inv(7).m_count, 1);
    for (int s : Inv(5).m_slot)
        EXPECT_EQ(s, 4002);
}

TEST_F(ItemActionPacketsTest, ARefineResultDrivesTheOpenRefiningWindowElseTheChat) {
    Receive({RefineResult(0, 5, 7)});
    EXPECT_EQ(Inv(5).m_refiningLevel, 7);
    EXPECT_EQ(Lines(), std::vector<std::string>{"m498"});

    windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        if (id == UIRefiningWnd::kWindowId)
            return std::make_unique<UIRefiningWnd>();
        return nullptr;
    };
    Receive({Wire().U16(0x0aa0).bytes});
    auto* refining = dynamic_cast<UIRefiningWnd*>(g_windowMgr.GetWindow(UIRefiningWnd::kWindowId));
    ASSERT_NE(refining, nullptr);
    struct Row {
        uint16_t result;
        int state, pending;
    } rows[] = {{0, 2, 3}, {1, 2, 4}, {2, 2, 5}, {3, 2, 6}};
    for (const Row& r : rows) {
        refining->m_state = 0;
        Receive({RefineResult(r.result, 5, 8)});
        EXPECT_EQ(refining->m_state, r.state);
        EXPECT_EQ(refining->m_pendingResult, r.pending);
    }
    refining->m_state = 0;
    Receive({RefineResult(4, 5, 8)});
    EXPECT_EQ(refining->m_state, 0);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ItemActionPacketsTest, EmptyCandidateListsSayThereIsNothingToOffer) {
    for (uint16_t id : {0x0221, 0x01fc, 0x018d}) {
        std::vector<std::string> boxes;
        CGameMode::s_onFrame = [&](CGameMode&) {
            if (g_windowMgr.m_modal) {
                boxes.push_back(ModalAnswerMode::Summary(g_windowMgr.m_modal));
                g_windowMgr.m_modalResult = 1;
            }
        };
        Receive({EmptyList(id)});
        CGameMode::s_onFrame = nullptr;
        ASSERT_EQ(boxes.size(), 1u) << std::hex << id;
        EXPECT_EQ(boxes[0].substr(0, boxes[0].find('|')), "m424");
    }
}

TEST_F(ItemActionPacketsTest, ARepairEntryReachesTheWindowWhole) {
    Wire w;
    w.U16(0x01fc).U16(0);
    for (uint8_t i = 0; i < 13; ++i)
        w.U8(static_cast<uint32_t>(0x40 + i));
    Receive({w.WithLength()});
    SpyWindow* repair = WindowMgrSpy::Window(107);
    ASSERT_NE(repair, nullptr);
    ASSERT_EQ(repair->m_msgs.size(), 1u);
    EXPECT_EQ(repair->m_msgs[0].msg, 31);
}

} // namespace
