// The map-server packets that fill a window's list or tell an open window a value: the making and
// pet-egg lists, the spell, warp and card choices, the cart choice, the cash balance, the store
// search, the collection, the bargain-sale tool and the storage, from the loopback map server.
#include "FeatureWire.h"
#include "ListWire.h"
#include "ZonePacketFixture.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "state/GameStateData.h"
#include "state/GameStateItems.h"

#include <lauxlib.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace listwire;
using featurewire::CartSelect;

/// A window that keeps the messages it is sent (with what a message pointed at: an item id for the
/// making lists, a text with a value for the egg, card and warp lists, the bytes of a choice list).
/// The layout message the window factory may hand a window it makes comes first, without a second
/// value, and is left out.
class ListWindow : public UIWindow {
  public:
    struct Msg {
        int msg;
        intptr_t a, b;
    };
    /// What message 31's (and 27's) first value points at.
    enum class Points { Id, Text, Nothing };
    explicit ListWindow(Points points) : m_points(points) {}
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        const bool layout = !m_started && (msg == 34 || msg == 53) && b == 0;
        m_started = true;
        if (!sender && !layout) {
            m_msgs.push_back({msg, a, b});
            if (msg == 31 && m_points == Points::Id && a)
                m_entries.emplace_back(std::to_string(*reinterpret_cast<const int32_t*>(a)), b);
            else if ((msg == 31 || msg == 27) && m_points == Points::Text && a)
                m_entries.emplace_back(reinterpret_cast<const char*>(a), b);
            else if (msg == 34 && a && b > 0 && b < 4096)
                m_data.assign(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(a) + b);
        }
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<int> Ids() const {
        std::vector<int> out;
        for (const Msg& m : m_msgs)
            out.push_back(m.msg);
        return out;
    }
    Points m_points;
    bool m_started = false;
    std::vector<Msg> m_msgs;
    std::vector<std::pair<std::string, intptr_t>> m_entries;
    std::vector<uint8_t> m_data;
};

using Entries = std::vector<std::pair<std::string, intptr_t>>;

class WindowListPacketsTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            switch (id) {
            case 94:
                return std::make_unique<ListWindow>(ListWindow::Points::Id);
            case 90:
            case 74:
            case 39:
                return std::make_unique<ListWindow>(ListWindow::Points::Text);
            case 99:
            case 95:
                return std::make_unique<ListWindow>(ListWindow::Points::Nothing);
            default:
                return nullptr;
            }
        };
        for (const auto& [index, itemId] : {std::pair{2, 9001}, {3, 4001}, {4, 9002}}) {
            CItemRecord r;
            r.m_index = index;
            r.SetItemId(itemId);
            r.m_count = 1;
            r.m_isIdentified = 1;
            g_itemState.m_inventoryList.push_back(r);
        }
    }
    static ListWindow* List(int id) { return dynamic_cast<ListWindow*>(g_windowMgr.GetWindow(id)); }
};

TEST_F(WindowListPacketsTest, MakingListsClearTheWindowAndAddEachItemId) {
    Bytes odd = ArrowMakeList({501, 502});
    odd.push_back(0x77); // half an entry is no entry
    odd[2] = static_cast<uint8_t>(odd.size());
    Receive({odd});
    ListWindow* w = List(94);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Ids(), (std::vector<int>{75, 31, 31, 34}));
    EXPECT_EQ(w->m_msgs.back().a, 2) << "the arrow list's kind";
    EXPECT_EQ(w->m_entries, (Entries{{"501", 0}, {"502", 0}}));

    w->m_msgs.clear();
    w->m_entries.clear();
    Receive({KindMakeList(5, {710, 711})});
    EXPECT_EQ(w->Ids(), (std::vector<int>{75, 34, 31, 31}));
    EXPECT_EQ(w->m_msgs[1].a, 5);
    EXPECT_EQ(w->m_entries, (Entries{{"710", 0}, {"711", 0}}));
}

TEST_F(WindowListPacketsTest, EggAndCardListsNameOnlyWhatTheInventoryHolds) {
    mode->m_chosenCardIndex = 3;
    Receive({PetEggList({2, 99, 4}), CardInsertList({4, 77})});
    ListWindow* eggs = List(90);
    ASSERT_NE(eggs, nullptr);
    EXPECT_EQ(eggs->Ids(), (std::vector<int>{75, 31, 31, 60}));
    EXPECT_EQ(eggs->m_entries, (Entries{{"9001", 2}, {"9002", 4}}));
    ListWindow* cards = List(74);
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->Ids(), (std::vector<int>{75, 77, 31, 60}));
    EXPECT_EQ(cards->m_msgs[1].a, 3) << "the card the request chose";
    EXPECT_EQ(cards->m_entries, (Entries{{"9002", 4}}));
}

TEST_F(WindowListPacketsTest, SpellAndWarpChoices) {
    Receive({SpellChoiceList(7, {})});
    EXPECT_EQ(List(99), nullptr) << "no spell, no window";
    Receive({SpellChoiceList(7, {17, 18})});
    ListWindow* spells = List(99);
    ASSERT_NE(spells, nullptr);
    EXPECT_EQ(spells->Ids(), (std::vector<int>{27, 31, 31}));
    EXPECT_EQ(spells->m_msgs[0].a, 7);
    EXPECT_EQ(std::make_pair(spells->m_msgs[1].a, spells->m_msgs[2].a), std::make_pair(intptr_t{17}, intptr_t{18}));

    // Empty names are left out; a name filling its 16 bytes is whole.
    Receive({SkillWarpList(27, {"velmor.gat", "", std::string(16, 'e')})});
    ListWindow* warps = List(39);
    ASSERT_NE(warps, nullptr);
    EXPECT_EQ(warps->Ids(), (std::vector<int>{59, 27, 27, 27}));
    EXPECT_EQ(warps->m_msgs[0].a, 27);
    EXPECT_EQ(warps->m_entries, (Entries{{"velmor.gat", 0}, {std::string(16, 'e'), 0}, {"cancel", 0}}));
    Receive({SkillWarpList(27, {})});
    EXPECT_EQ(List(39)->m_entries, (Entries{{"cancel", 0}})) << "made again, only the way out";
}

TEST_F(WindowListPacketsTest, TheCartChoiceTakesItsDataAndNoDataOpensNothing) {
    Receive({CartSelect(3, {})});
    EXPECT_EQ(List(95), nullptr);
    Receive({CartSelect(3, {9, 8, 7})});
    ListWindow* carts = List(95);
    ASSERT_NE(carts, nullptr);
    ASSERT_EQ(carts->Ids(), std::vector<int>{34});
    EXPECT_EQ(carts->m_data, (std::vector<uint8_t>{9, 8, 7}));
}

TEST_F(WindowListPacketsTest, OpenWindowsAloneHearTheBalanceTheSearchAndTheCollection) {
    // None of these windows is made by its packet.
    Receive({CashPoints(300, 40), StoreSearchFailed(3), CollectionState(1)});
    for (int id : {318, 181, 196})
        EXPECT_EQ(g_windowMgr.GetWindow(id), nullptr) << id;
    // The store search's window takes its size from the data script, as at start-up.
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    ASSERT_EQ(luaL_dostring(lua->GetState(), "function GetWindowInfo(id) return 100, 40, 0, 0 end"), 0);
    lua_settop(lua->GetState(), 0);
    g_dataState.m_luaScript = std::move(lua);
    GetDataHooks().mainScript = [] { return g_dataState.m_luaScript.get(); };
    for (int id : {318, 181, 196})
        ASSERT_NE(g_windowMgr.MakeWindow(id), nullptr) << id;
    GetDataHooks().mainScript = nullptr;
    g_dataState.m_luaScript.reset();
    Receive({CashPoints(300, 40), StoreSearchFailed(3), CollectionState(1), CollectionState(0)});
    EXPECT_EQ(MsgsOf(318), (std::vector<std::tuple<int, intptr_t, intptr_t>>{{122, 300, 40}}));
    EXPECT_EQ(MsgsOf(181), (std::vector<std::tuple<int, intptr_t, intptr_t>>{{60, 1, 3}}));
    EXPECT_EQ(MsgsOf(196), (std::vector<std::tuple<int, intptr_t, intptr_t>>{{80, 1, 7}, {80, 1, 3}}));
}

TEST_F(WindowListPacketsTest, TheBargainSaleToolTogglesAndHearsItsResults) {
    Receive({BargainResult(2)});
    EXPECT_EQ(g_windowMgr.GetWindow(252), nullptr);
    Receive({BargainTool()});
    ASSERT_NE(g_windowMgr.GetWindow(252), nullptr);
    Receive({BargainResult(2), BargainState(1), BargainItem(0, 501, 20), BargainItem(1, 501, 20)});
    EXPECT_EQ(MsgsOf(252), (std::vector<std::tuple<int, intptr_t, intptr_t>>{
                               {64, 1, 2}, {64, 2, 1}, {64, 0, 501}, {64, 0, 0}}));
    Receive({BargainTool()});
    EXPECT_EQ(g_windowMgr.GetWindow(252), nullptr) << "toggled away";
    Receive({BargainTool(), BargainToolClose()});
    EXPECT_EQ(g_windowMgr.GetWindow(252), nullptr);
}

TEST_F(WindowListPacketsTest, StorageRemovalsTellTheWindowAndClosingEmptiesTheStorage) {
    for (const auto& [index, count] : {std::pair{1, 5}, {2, 1}}) {
        CItemRecord r;
        r.m_index = index;
        r.SetItemId(501);
        r.m_count = count;
        g_itemState.AddStorageItem(r, false);
    }
    g_windowMgr.MakeWindow(33);
    SpyWindow* storage = WindowMgrSpy::Window(33);
    ASSERT_NE(storage, nullptr);
    storage->m_msgs.clear();
    mode->m_isStoreQueryReady = 0;
    // A count past what an int holds takes the whole stack.
    Receive({StorageRemove(1, 2)});
    EXPECT_EQ(g_itemState.GetStorageItemCount(1), 3);
    EXPECT_EQ(mode->m_isStoreQueryReady, 1) << "the next move may go";
    EXPECT_EQ(MsgsOf(33), (std::vector<std::tuple<int, intptr_t, intptr_t>>{{23, 0, 0}}));
    Receive({StorageRemove(1, 0xFFFFFFFF)});
    EXPECT_EQ(g_itemState.GetStorageItemCount(1), 0);
    EXPECT_EQ(g_itemState.GetStorageCount(), 1);
    Receive({StorageClosed()});
    EXPECT_EQ(g_windowMgr.GetWindow(33), nullptr);
    EXPECT_EQ(g_itemState.GetStorageCount(), 0);
}

} // namespace
