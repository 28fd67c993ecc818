// The item-working windows reached from the loopback map server through the real pump: the
// refining window opened beside the inventory, filled and animated to its result; the Lapine
// boxes on a box table of the main script, made and closed; the merge window's request and result.
#include "FeatureWire.h"
#include "ItemWire.h"
#include "MainScript.h"
#include "ZonePacketFixture.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "platform/time/Time.h"
#include "state/GameStateData.h"
#include "state/GameStateItems.h"
#include "state/GameStateWallet.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/itemwork/CMergeItemWnd.h"
#include "ui/windows/itemwork/UILapineBoxWnd.h"
#include "ui/windows/itemwork/UILapineUpgradeBoxWnd.h"
#include "ui/windows/refining/UIRefiningWnd.h"

#include <functional>
#include <memory>
#include <optional>

namespace {

using nettest::Wire;

// Each test plays the server by handing packet bytes to Receive, drives the opened window through
// the calls that mouse and buttons would make, and compares what the client sent, read back with
// Sent. SetUp prepares the Lua box tables and the two held items behind the indices in the
// expected packets. Answers then arrive through Receive too, so the tests cover both the request
// and the way its window ends the wait. Windows have to be gone before the script and the base
// fixture are.
class ItemWorkPacketsTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        // These four ids get the real windows, since the tests read their fields and press their
        // buttons. Other ids get nullptr here, yet the first test still finds window 8, so a null
        // answer does not leave the manager without a window.
        windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            switch (id) {
            case UIRefiningWnd::kWindowId:
                return std::make_unique<UIRefiningWnd>();
            case UILapineBoxWnd::kWindowId:
                return std::make_unique<UILapineBoxWnd>();
            case UILapineUpgradeBoxWnd::kWindowId:
                return std::make_unique<UILapineUpgradeBoxWnd>();
            case CMergeItemWnd::kWindowId:
                return std::make_unique<CMergeItemWnd>();
            default:
                return nullptr;
            }
        };
        // The script is held before the next line reads its Lua state through g_dataState.
        mainScript.emplace();
        lua_State* L = g_dataState.m_luaScript->GetState();
        // luaL_dostring gives 0 on success, so a mistake in the script stops SetUp here. The
        // tables decide the rows: the first box lists two of item 501 and one of 1201, the upgrade
        // box lists 1201 alone, and the zero minimums let unrefined items without options qualify.
        ASSERT_EQ(luaL_dostring(L, R"(
            tblLapineDdukddakBox = {
              set_resource_item_list = function(id) add_ingredient(501, 2) add_ingredient(1201, 1) end,
              get_min_need_refine = function(id) return 0 end,
              get_need_item_count = function(id) return 2 end,
              get_need_source_string = function(id) return 'Two portions' end,
            }
            tblLapineUpgradeBox = {
              get_min_need_refine = function(id) return 0 end,
              get_min_need_option_num = function(id) return 0 end,
              set_resource_item_list = function(id) add_ingredient_lapine_upgrade_box(1201) end,
              get_need_source_string = function(id) return 'A blade' end,
            }
        )"),
                  0);
        // Index 2 holds five of item 501 and index 3 one of item 1201. Requests name items by
        // these indices, not by item id.
        Own(2, 501, 5);
        Own(3, 1201, 1);
        g_walletState.m_money = 5000;
    }
    void TearDown() override {
        // Removed windows wait for ProcessDeadWindows, so both calls come before the script is
        // released and the base fixture is torn down.
        g_windowMgr.RemoveAllWindows();
        g_windowMgr.ProcessDeadWindows();
        mainScript.reset();
        ZonePacketTest::TearDown();
    }
    // Appends without looking for an entry with the same index, so the caller must choose an
    // unused one.
    static void Own(int index, int itemId, int count) {
        CItemRecord r;
        r.m_index = index;
        r.SetItemId(itemId);
        r.m_count = count;
        r.m_isIdentified = 1;
        g_itemState.m_inventoryList.push_back(r);
    }
    // Gives null both when the window is not open and when it is of another class, so one
    // ASSERT_NE covers both.
    template <class W> static W* Win(int id) { return dynamic_cast<W*>(g_windowMgr.GetWindow(id)); }
    // Optional, so that the script can start after the base SetUp and end before the base
    // TearDown.
    std::optional<vel::test::HeldMainScript> mainScript;
};

TEST_F(ItemWorkPacketsTest, TheRefiningWindowOpensBesideTheInventoryIsFilledAndEndsInSuccess) {
    Receive({Wire().U16(0x0aa0).bytes});
    auto* refining = Win<UIRefiningWnd>(UIRefiningWnd::kWindowId);
    ASSERT_NE(refining, nullptr);
    UIWindow* inventory = g_windowMgr.GetWindow(8);
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->m_x, refining->m_x + 264);
    EXPECT_EQ(inventory->m_y + inventory->m_h, refining->m_y + 346) << "bottom edges aligned";

    // SetUp gave the player 501 but no 985, and the window still lists both materials.
    Receive({featurewire::RefineInfo(3, 0, {501, 985})});
    EXPECT_EQ(refining->m_state, 1);
    EXPECT_EQ(refining->m_item.m_index, 3);
    EXPECT_EQ(refining->m_materials.size(), 2u);
    EXPECT_FALSE(refining->m_item.m_extraName.empty()) << "the item line";

    refining->OnLBtnUp(20, 70); // the draught
    // Message 6 with a button's id is a button press. The request is seven bytes: packet id, item
    // index 3, material 501 and a zero byte.
    refining->SendMsg(nullptr, 6, UIRefiningWnd::kRefine, 0, 0, 0);
    EXPECT_EQ(Sent(7), Wire().U16(0x0aa3).U16(3).U16(501).U8(0).bytes);
    Receive({itemwire::RefineResult(0, 3, 1), featurewire::RefineInfo(3, 0, {501, 985})});
    EXPECT_EQ(refining->m_state, 2);
    // The result shows only after the animation, which runs on the clock. Thirty steps of 101 ms
    // allow about three seconds, and the bound makes a stuck animation fail the next check instead
    // of hanging.
    for (int i = 0; i < 30 && refining->m_state == 2; ++i) {
        plat::AdvanceTime(101);
        refining->OnProcess();
    }
    EXPECT_EQ(refining->m_state, 3) << "success";
    EXPECT_EQ(refining->m_item.m_index, 3) << "the item stays for another refine";
    bool told = false;
    for (const auto& [text, colour] : TakeChat())
        told = told || text == Msg(498);
    EXPECT_TRUE(told);
}

// The return button pressed while a second refine is out clears the chosen material: the result
// that then comes offers no material again and asks for a new choice.
TEST_F(ItemWorkPacketsTest, AResultAfterReturnWithNoMaterialChosenAsksForANewChoice) {
    Receive({Wire().U16(0x0aa0).bytes, featurewire::RefineInfo(3, 0, {501, 985})});
    auto* refining = Win<UIRefiningWnd>(UIRefiningWnd::kWindowId);
    ASSERT_NE(refining, nullptr);
    const auto runToTheEnd = [&] {
        for (int i = 0; i < 30 && refining->m_state == 2; ++i) {
            plat::AdvanceTime(101);
            refining->OnProcess();
        }
    };
    refining->OnLBtnUp(20, 70);
    refining->SendMsg(nullptr, 6, UIRefiningWnd::kRefine, 0, 0, 0);
    EXPECT_EQ(Sent(7).size(), 7u);
    Receive({itemwire::RefineResult(0, 3, 1), featurewire::RefineInfo(3, 0, {501, 985})});
    runToTheEnd();
    ASSERT_EQ(refining->m_state, 3);
    // Refining again needs no new click on a material: the request repeats 501 from the first
    // choice.
    refining->SendMsg(nullptr, 6, UIRefiningWnd::kAgain, 0, 0, 0);
    EXPECT_EQ(Sent(7), Wire().U16(0x0aa3).U16(3).U16(501).U8(0).bytes);
    // The request just sent is still unanswered here, so the result below meets a window without a
    // selection.
    refining->SendMsg(nullptr, 6, UIRefiningWnd::kReturn, 0, 0, 0);
    EXPECT_EQ(refining->m_selected, -1);
    Receive({itemwire::RefineResult(0, 3, 2), featurewire::RefineInfo(3, 0, {501, 985})});
    runToTheEnd();
    EXPECT_EQ(refining->m_state, 3);
    EXPECT_EQ(refining->m_selected, -1) << "no material to offer again";
    EXPECT_TRUE(refining->m_btnAgain->m_disabled);
    EXPECT_EQ(refining->m_requestPending, 0);
}

TEST_F(ItemWorkPacketsTest, TheSynthesisBoxIsMadeFromTheBoxTableAndClosedByTheServer) {
    Receive({featurewire::U16Only(0x0a4e, 12600)});
    auto* box = Win<UILapineBoxWnd>(UILapineBoxWnd::kWindowId);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->m_list->m_rows.size(), 2u);
    // The loop walks a copy of the rows, so it stays valid even if a double click changes the
    // list.
    for (lapine::Row* row : std::vector<lapine::Row*>(box->m_list->m_rows))
        row->OnLBtnDblClk(5, 5);
    // The make button's state is refreshed in OnProcess, as the check after the refusal below
    // shows, so it runs before the press.
    box->OnProcess();
    box->SendMsg(nullptr, 6, UILapineBoxWnd::kMake, 0, 0, 0);
    // Fourteen bytes: id, length, box 12600, then an index and count for each ingredient, two from
    // index 2 and one from index 3.
    EXPECT_EQ(Sent(14), Wire().U16(0x0a4f).U16(14).U16(12600).U16(2).U16(2).U16(3).U16(1).bytes);

    // A result other than zero ends the wait and leaves the window open with a notice, so the
    // player can try again.
    Receive({featurewire::U16Only(0x0a50, 7)});
    EXPECT_EQ(box->m_waiting, 0);
    EXPECT_EQ(box->m_noticeText, Msg(2897));
    box->OnProcess();
    EXPECT_FALSE(box->m_makeButton->m_disabled);

    Receive({featurewire::U16Only(0x0a50, 0)});
    EXPECT_EQ(g_windowMgr.GetWindow(UILapineBoxWnd::kWindowId), nullptr);
    // The closing packet is looked for after the dead windows are processed, not straight after
    // the window leaves the manager.
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(Sent(2), Wire().U16(0x0a70).bytes);
}

TEST_F(ItemWorkPacketsTest, TheUpgradeBoxWaitsForAnAnswerAndCloses) {
    Receive({featurewire::U16Only(0x0ab4, 12601)});
    auto* box = Win<UILapineUpgradeBoxWnd>(UILapineUpgradeBoxWnd::kWindowId);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->m_list->m_rows.size(), 1u);
    box->m_list->m_rows[0]->OnLBtnDblClk(5, 5);
    box->SendMsg(nullptr, 6, UILapineUpgradeBoxWnd::kMake, 0, 0, 0);
    // This request has no length field and no count: the box id is followed by the index of the
    // one chosen item.
    EXPECT_EQ(Sent(6), Wire().U16(0x0ab6).U16(12601).U16(3).bytes);
    Receive({featurewire::U16Only(0x0ab7, 1)});
    EXPECT_EQ(box->m_waiting, 0);
    Receive({featurewire::U16Only(0x0ab7, 0)});
    EXPECT_EQ(g_windowMgr.GetWindow(UILapineUpgradeBoxWnd::kWindowId), nullptr);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(Sent(2), Wire().U16(0x0ab5).bytes);
}

TEST_F(ItemWorkPacketsTest, TheMergeRequestAndItsResultJoinTheStacks) {
    // A second stack of 501 beside the five at index 2, so the merged stack must hold 5 + 3 = 8.
    Own(4, 501, 3);
    Receive({featurewire::MergeList({2, 4})});
    auto* merge = Win<CMergeItemWnd>(CMergeItemWnd::kWindowId);
    ASSERT_NE(merge, nullptr);
    // The two clicks pick the stacks at index 2 and index 4, and the request lists them in that
    // order after its length of 8.
    merge->OnLBtnDown(25, 32);
    merge->OnLBtnDown(60, 32);
    merge->SendMsg(nullptr, 6, CMergeItemWnd::kOk, 0, 0, 0);
    EXPECT_EQ(Sent(8), Wire().U16(0x096e).U16(8).U16(2).U16(4).bytes);
    Receive({featurewire::MergeResult(2, 8, 0)});
    EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{Msg(2171), 0x64FFFF}}));
    EXPECT_EQ(g_windowMgr.GetWindow(CMergeItemWnd::kWindowId), nullptr);
    CItemRecord merged;
    g_itemState.FindInventoryItemByIndex(merged, 2);
    EXPECT_EQ(merged.m_count, 8);
}

} // namespace
