// The quantity prompt's purposes as (purpose, source, holdings, typed) against count, target and
// limit message; stacks dragged between the inventory and storage through the window manager and
// a loopback map server; the storage's sorts, searches, categories, resizing and picture, and its
// three lists' balloons, descriptions, Alt moves, drops and close button.
#include "CountPrompt.h"
#include "ImageFiles.h"
#include "ItemListFixture.h"

#include "base/MsgFormat.h"
#include "data/tables/MapPropertyMgr.h"
#include "data/tables/MsgString.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateItems.h"
#include "state/GameStateMap.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/item/UICardWnd.h"
#include "ui/windows/item/UIItemDropCntWnd.h"
#include "ui/windows/item/UIItemWnd.h"
#include "ui/windows/storage/ItemStoreWnds.h"
#include "ui/windows/vending/UIMerchantItemWnd.h"

#include <list>
#include <tuple>

namespace itemwin {
namespace {

class ItemMove : public ItemListWinTest {
  protected:
    void SetUp() override {
        ItemListWinTest::SetUp();
        storagelist::SetSortOrder(0);
        CMapPropertyMgr::CreateInstance();
        CMapPropertyMgr::GetInstance()->SetProperty(g_mapState.m_mapType, 40, 1);
    }
    void TearDown() override {
        CMapPropertyMgr::DestroyInstance();
        ItemListWinTest::TearDown();
    }
    static void Store(const CItemRecord& r) { g_itemState.m_storageList.push_back(r); }
    /// The inventory at (0, 120) and the storage at (400, 100), connected, and a stack of `count`
    /// draughts (index 0x0203) dragged from the one onto the other, where the prompt asks.
    void DropDraughtsOnStorage(int count, UIItemWnd*& inventory, UIItemStoreWnd*& store) {
        Connect();
        Own(Stack(kDraught, 0, 0x0203, count));
        inventory = Make<UIItemWnd>(8);
        store = Make<UIItemStoreWnd>(33);
        ASSERT_NE(inventory, nullptr);
        ASSERT_NE(store, nullptr);
        inventory->Move(0, 120);
        store->Move(400, 100);
        inventory->OnLBtnDown(50, 25);
        ASSERT_EQ(mode->m_dragInfo.m_kind, 1);
        ASSERT_TRUE(g_windowMgr.DropAt(store->m_x + 100, store->m_y + 60, &mode->m_dragInfo));
    }
    /// A book (named "Velmor Chronicle") and draughts ("Healing Draught") with two options, both
    /// consumables, in that storage order.
    static void StoreTwo() {
        Store(Stack(kBook, 2, 30, 1));
        CItemRecord draughts = Stack(kDraught, 0, 31, 6);
        draughts.m_optionCount = 2;
        Store(draughts);
    }
    /// The storage with category 0's window and a search for "e" open.
    static UIItemStoreWnd* OpenStorageLists() {
        auto* store = Make<UIItemStoreWnd>(33);
        if (!store)
            return nullptr;
        store->m_categoryChecks[0]->SetCheck(1);
        store->m_searchEdit->SetText("e");
        store->SendMsg(nullptr, 6, 342, 0, 0, 0);
        return store;
    }
    static void Answer(const char* typed) { vel::test::AnswerCountPrompt(typed); }
    /// The map server's packet through its zone handler.
    void Receive(const Bytes& packet) {
        ZonePacketTable::Get().HandlerOf(packet[0] | packet[1] << 8)(*mode, packet.data(),
                                                                    static_cast<uint16_t>(packet.size()));
    }
};

// ---------------------------------------------------------------- the prompt's purposes

TEST_F(ItemMove, PurposesClipTypedValuesToWhatTheSourceHolds) {
    const struct {
        int purpose, source, amount, held;
        bool refused;
        int typed;
        bool moves;
        int count, note;
    } cases[] = {
        {0, 1, 3, 3, false, 2, true, 2, 0},  // the ground: up to the dragged count
        {0, 1, 3, 3, false, 5, false, 0, 0}, // more than dragged drops nothing
        {0, 1, 3, 3, false, 0, false, 0, 0}, //
        {1, 0, 1, 30000, false, 29999, true, 29999, 0},
        {1, 0, 1, 30000, false, 30000, true, 30000, 1}, // a chat line with the limit
        {1, 0, 1, 30000, false, 45000, true, 30000, 1},
        {2, 0, 5, 0, false, 4, false, 0, 0},      // nothing left on the sellable list
        {5, 1, 4, 0, false, 2, true, 4, 0},       // an entry of 0 keeps the dragged count
        {6, 6, 3, 3, false, 5, true, 3, 0},       // clipped to the storage's stack
        {6, 6, 3, 3, false, 0, false, 0, 0},      // below 1 moves nothing and tells no one
        {6, 6, 3, 3, true, 2, false, 0, 0},       // a refused source
        {7, 9, 3, 3, false, 0, true, 1, 0},       // below 1 is one piece here
        {7, 9, 3, 3, false, -4, true, 1, 0},      //
        {8, 1, 3, 3, false, 2, true, 2, 0},       //
        {12, 0, 9, 0, false, 50, true, 50, 0},    // as typed
        {12, 0, 9, 0, false, 0, false, 0, 0},     // the mended rule: no empty drag reaches the list
        {13, 1, 7, 7, false, 3, true, 3, 0},      //
        {14, 1, 3, 3, false, 2, false, 0, 0},     // only ends the drag
        {19, 0, 1, 100, false, 99, true, 99, 0},  //
        {19, 0, 1, 100, false, 100, false, 0, 2}, // the box, nothing moves
        {20, 0, 5, 5, false, 3, true, 3, 0},      //
        {20, 0, 0, 0, false, 3, true, 0, 0},      // a zero count stays 0 and the shop hears
        {21, 0, 1, 30000, false, 30001, true, 30000, 1},
        {22, 0, 9, 4, false, 9, true, 4, 0}, //
    };
    for (const auto& c : cases) {
        const SDropCntPurpose* p = FindDropCntPurpose(c.purpose);
        ASSERT_NE(p, nullptr) << c.purpose;
        CDragInfo drag;
        drag.m_kind = c.source;
        drag.m_index = 7;
        drag.m_amount = c.amount;
        const SDropCntOutcome out = DecideDropCount(*p, c.typed, drag, c.held, c.refused);
        EXPECT_EQ(out.move, c.moves) << "purpose " << c.purpose << ", typed " << c.typed;
        if (out.move) {
            EXPECT_EQ(out.count, c.count) << "purpose " << c.purpose << ", typed " << c.typed;
        }
        EXPECT_EQ(out.note, c.note) << "purpose " << c.purpose << ", typed " << c.typed;
    }
    EXPECT_EQ(FindDropCntPurpose(23), nullptr);
    EXPECT_EQ(FindDropCntPurpose(-1), nullptr);
}

TEST_F(ItemMove, SourcesTheStateHoldsDecideTheLimit) {
    Own(Stack(kDraught, 0, 2, 5));
    Store(Stack(kDraught, 0, 30, 8));
    g_itemState.m_cartList.push_back(Stack(kKnife, 5, 40, 2));
    // Two of the five draughts moved from the NPC's shop list to the sell list (purposes 2 and 16
    // take from the one, 4 and 15 back from the other).
    g_itemState.m_npcShopList.push_back(Stack(kDraught, 0, 2, 3));
    g_itemState.m_sellList.push_back(Stack(kDraught, 0, 2, 2));
    const struct {
        int purpose, source, index;
        bool vendingOpen;
        int held;
        bool refused;
    } cases[] = {
        {6, 6, 30, false, 8, false}, {6, 9, 40, false, 2, false}, {6, 9, 40, true, 0, true},
        {6, 1, 2, false, 0, true},   {7, 1, 2, false, 5, false},  {7, 9, 40, false, 2, false},
        {7, 6, 30, false, 0, true},  {7, 1, 99, false, 0, true},  {8, 6, 30, false, 8, false},
        {5, 1, 2, false, 5, false},  {5, 1, 99, false, 0, true},  {9, 1, 2, false, 0, true},
        {2, 3, 2, false, 3, false},  {16, 3, 2, false, 3, false}, {4, 5, 2, false, 2, false},
        {15, 5, 2, false, 2, false},
    };
    for (const auto& c : cases) {
        if (c.vendingOpen)
            g_windowMgr.MakeWindow(41);
        CDragInfo drag;
        drag.m_kind = c.source;
        drag.m_index = c.index;
        drag.m_amount = 3;
        bool refused = false;
        EXPECT_EQ(DropCntHeld(*FindDropCntPurpose(c.purpose), drag, &refused), c.held)
            << "purpose " << c.purpose << " from " << c.source;
        EXPECT_EQ(refused, c.refused) << "purpose " << c.purpose << " from " << c.source;
        g_windowMgr.DeleteWindow(41);
        g_windowMgr.ProcessInput();
    }
}

// ---------------------------------------------------------------- moves through the windows

TEST_F(ItemMove, AStackDroppedOnTheStorageAsksAndSendsTheCount) {
    UIItemWnd* inventory = nullptr;
    UIItemStoreWnd* store = nullptr;
    ASSERT_NO_FATAL_FAILURE(DropDraughtsOnStorage(3, inventory, store));
    // Frames pass with the button up while the prompt waits: the drag waits with it.
    g_mouse.m_button[0] = CMouse::BUTTON_UP;
    mode->DrawDragImage();
    EXPECT_EQ(mode->m_dragInfo.m_kind, 1);
    Answer("2");
    EXPECT_EQ(Sent(8), Wire().U16(0x0364).U16(0x0203).U32(2).bytes);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(15)->m_show, 0) << "the prompt hides after its answer";

    // 0 on the inventory side moves nothing; a stack of one goes without asking.
    Store(Stack(kTunic, 4, 0x0305, 4));
    Store(Stack(kKnife, 5, 0x0306, 1));
    store->SendMsg(nullptr, 22, 2, 0, 0, 0);
    ASSERT_EQ(Listed(*store), (std::vector<int>{0x0305}));
    store->OnLBtnDown(50, 25);
    ASSERT_EQ(mode->m_dragInfo.m_kind, 6);
    ASSERT_TRUE(g_windowMgr.DropAt(inventory->m_x + 60, inventory->m_y + 30, &mode->m_dragInfo));
    Answer("0");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0);
    store->SendMsg(nullptr, 22, 3, 0, 0, 0);
    store->OnLBtnDown(50, 25);
    ASSERT_TRUE(g_windowMgr.DropAt(inventory->m_x + 60, inventory->m_y + 30, &mode->m_dragInfo));
    EXPECT_EQ(Sent(8), Wire().U16(0x0365).U16(0x0306).U32(1).bytes);
}

// A stack sent in a move request stays where it is until the server answers; it cannot be sent
// again meanwhile.
TEST_F(ItemMove, AStackSentToMoveWaitsForTheServersAnswer) {
    UIItemWnd* inventory = nullptr;
    UIItemStoreWnd* store = nullptr;
    ASSERT_NO_FATAL_FAILURE(DropDraughtsOnStorage(3, inventory, store));
    Answer("2");
    ASSERT_EQ(Sent(8), Wire().U16(0x0364).U16(0x0203).U32(2).bytes);
    inventory->OnLBtnDown(50, 25);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << "the draughts are on their way";
    Receive(Wire().U16(0x00af).U16(0x0203).U16(2).bytes); // two left the inventory
    inventory->OnLBtnDown(50, 25);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 1) << "the one left drags again";
    mode->m_dragInfo = {};

    // A stored stack taken out, and a cart stack put into the storage.
    Store(Stack(kTunic, 4, 0x0305, 1));
    g_itemState.m_cartList.push_back(Stack(kKnife, 5, 0x0410, 1));
    auto* cart = Make<UIMerchantItemWnd>(40);
    ASSERT_NE(cart, nullptr);
    cart->Move(0, 400);
    store->SendMsg(nullptr, 22, 2, 0, 0, 0);
    store->OnLBtnDown(50, 25);
    ASSERT_EQ(mode->m_dragInfo.m_kind, 6);
    ASSERT_TRUE(g_windowMgr.DropAt(inventory->m_x + 60, inventory->m_y + 30, &mode->m_dragInfo));
    ASSERT_EQ(Sent(8), Wire().U16(0x0365).U16(0x0305).U32(1).bytes);
    store->OnLBtnDown(50, 25);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << "the tunic is on its way";
    cart->OnLBtnDown(50, 25);
    ASSERT_EQ(mode->m_dragInfo.m_kind, 9);
    ASSERT_TRUE(g_windowMgr.DropAt(store->m_x + 100, store->m_y + 60, &mode->m_dragInfo));
    ASSERT_EQ(Sent(8), Wire().U16(0x0129).U16(0x0410).U32(1).bytes);
    cart->OnLBtnDown(50, 25);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << "the knife is on its way";
    // Refused: the mark goes and both drag again.
    Receive(Wire().U16(0x0aa7).U16(0x0305).U16(0).bytes);
    Receive(Wire().U16(0x0aa7).U16(0x0410).U16(0).bytes);
    store->OnLBtnDown(50, 25);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 6);
    mode->m_dragInfo = {};
    cart->OnLBtnDown(50, 25);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 9);
    mode->m_dragInfo = {};
}

TEST_F(ItemMove, APlayedBackOkMovesTheRecordedCountNotTheTypedOne) {
    UIItemWnd* inventory = nullptr;
    UIItemStoreWnd* store = nullptr;
    ASSERT_NO_FATAL_FAILURE(DropDraughtsOnStorage(5, inventory, store));
    auto* prompt = dynamic_cast<UIItemDropCntWnd*>(g_windowMgr.GetWindow(UIItemDropCntWnd::kWindowId));
    ASSERT_NE(prompt, nullptr);
    prompt->m_countEdit->SetText("4");
    g_replayPlaying = 1;
    // The recording's OK: marker 100, the value typed then (2) and its purpose (7, into storage).
    prompt->SendMsg(nullptr, 6, 161, 100, 2, 7);
    g_replayPlaying = 0;
    EXPECT_EQ(Sent(8), Wire().U16(0x0364).U16(0x0203).U32(2).bytes);
    EXPECT_EQ(prompt->m_show, 0);
}

TEST_F(ItemMove, AltRightClickMovesOneStackUntilTheServerAnswers) {
    Connect();
    Own(Stack(kDraught, 0, 0x0203, 3));
    UIItemWnd* inventory = Make<UIItemWnd>(8);
    ASSERT_NE(Make<UIItemStoreWnd>(33), nullptr);
    ASSERT_NE(inventory, nullptr);
    KeyHeld alt(plat::VK_MENU);
    inventory->OnRBtnDown(50, 25);
    EXPECT_EQ(Sent(8), Wire().U16(0x0364).U16(0x0203).U32(3).bytes);
    inventory->OnRBtnDown(50, 25);
    EXPECT_TRUE(Sent().empty()) << "one move in flight";
    mode->m_isStoreQueryReady = 1; // what the server's 0x07fa does
    inventory->OnRBtnDown(50, 25);
    EXPECT_EQ(Sent(8), Wire().U16(0x0364).U16(0x0203).U32(3).bytes);
}

TEST_F(ItemMove, GuildStorageRefusalsEndTheDrag) {
    Connect();
    Own(Stack(kDraught, 0, 2, 3));
    UIItemWnd* inventory = Make<UIItemWnd>(8);
    auto* store = Make<UIItemStoreWnd>(33);
    ASSERT_NE(store, nullptr);
    g_itemState.m_storageRestricted = 1;
    for (const auto& [locked, permission, message] : {std::tuple{1, 5, 2498}, std::tuple{0, 0, 2501}}) {
        g_itemState.m_storageLocked = locked;
        g_itemState.m_storageRestrictValue = permission;
        windows.m_sent.clear();
        inventory->OnLBtnDown(50, 25);
        ASSERT_EQ(mode->m_dragInfo.m_kind, 1);
        store->OnDrop(60, 40, &mode->m_dragInfo);
        EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << message;
        ASSERT_FALSE(windows.m_sent.empty());
        EXPECT_EQ(windows.m_sent.back().text, GetMsgString(message));
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(ItemMove, TheGuildStoragesAccessAnswerDecidesWhatItsWindowRefuses) {
    Connect();
    Own(Stack(kDraught, 0, 2, 3));
    UIItemWnd* inventory = Make<UIItemWnd>(8);
    auto* store = Make<UIItemStoreWnd>(33);
    ASSERT_NE(store, nullptr);
    // 0x09bb: code 1 with permission 0 (may not put in), then code 3 (another member is using it).
    const struct {
        Bytes answer;
        int message;
    } cases[] = {{Wire().U16(0x09bb).U16(1).U16(0).bytes, 2501}, {Wire().U16(0x09bb).U16(3).U16(0).bytes, 2498}};
    for (const auto& c : cases) {
        Receive(c.answer);
        windows.m_sent.clear();
        inventory->OnLBtnDown(50, 25);
        ASSERT_EQ(mode->m_dragInfo.m_kind, 1);
        store->OnDrop(60, 40, &mode->m_dragInfo);
        EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << c.message;
        ASSERT_FALSE(windows.m_sent.empty());
        EXPECT_EQ(windows.m_sent.back().text, GetMsgString(c.message));
        EXPECT_TRUE(Sent().empty());
    }
    g_itemState.m_storageRestricted = 0;
    g_itemState.m_storageLocked = 0;
    g_itemState.m_storageRestrictValue = 0;
}

// ---------------------------------------------------------------- the storage's lists

TEST_F(ItemMove, StorageSortsAndCategoriesFollowTheChosenOrder) {
    Store(Stack(kTunic, 4, 30, 1));
    Store(Stack(kDraught, 0, 31, 1));
    Store(Stack(kKnife, 5, 32, 1));
    Store(Stack(kDraught, 2, 33, 4));
    Store(Stack(kHelm, 4, 34, 1));
    CItemRecord broken = Stack(kCard, 6, 35, 1);
    broken.m_itemName = "card"; // no number: no costume, no crash
    Store(broken);
    auto* store = Make<UIItemStoreWnd>(33);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(Listed(*store), (std::vector<int>{31, 33})) << "tab 0: consumables in storage order";
    store->SendMsg(nullptr, 22, 2, 0, 0, 0);
    EXPECT_EQ(Listed(*store), (std::vector<int>{30, 34}));
    store->SendMsg(nullptr, 22, 6, 0, 0, 0);
    EXPECT_EQ(Listed(*store), (std::vector<int>{35}));
    // "Plain Tunic" < "Tova's Cap" by bytes; descending reverses, equal names in reverse order.
    store->SendMsg(nullptr, 22, 2, 0, 0, 0);
    store->SendMsg(store->m_sortCombo, 39, 2, 0, 0, 0);
    EXPECT_EQ(Listed(*store), (std::vector<int>{34, 30}));
    store->SendMsg(nullptr, 22, 0, 0, 0, 0);
    EXPECT_EQ(Listed(*store), (std::vector<int>{33, 31}));
    // Ascending sorts the list as it stands: equal names keep their current order.
    store->SendMsg(store->m_sortCombo, 39, 1, 0, 0, 0);
    EXPECT_EQ(Listed(*store), (std::vector<int>{33, 31}));
    store->SendMsg(store->m_sortCombo, 39, 0, 0, 0, 0);
    EXPECT_EQ(Listed(*store), (std::vector<int>{31, 33}));
    EXPECT_EQ(storagelist::SortOrder(), 0);

    // A category box opens its window; closing that window by the manager unchecks the box.
    store->m_categoryChecks[1]->SetCheck(1);
    ASSERT_NE(g_windowMgr.GetWindow(147), nullptr);
    EXPECT_NE(store->m_layout->extra[0] & 2, 0);
    g_windowMgr.DeleteWindow(147);
    EXPECT_EQ(store->m_categoryChecks[1]->m_state, 0);
    EXPECT_FALSE(store->m_subWnds[1]);
}

// The sort order as a player picks it: the combo's button unfolds its list upward, a click on a
// line sorts the storage, shows the line's text and folds the list again.
TEST_F(ItemMove, TheSortComboUnfoldsAndAClickedLineSortsTheStorage) {
    Store(Stack(kTunic, 4, 30, 1));
    Store(Stack(kHelm, 4, 34, 1));
    auto* store = Make<UIItemStoreWnd>(33);
    ASSERT_NE(store, nullptr);
    store->Move(300, 100);
    store->SendMsg(nullptr, 22, 2, 0, 0, 0);
    ASSERT_EQ(Listed(*store), (std::vector<int>{30, 34}));
    UIItemStoreComboBoxWnd* combo = store->m_sortCombo;
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->m_button, nullptr);
    auto click = [](UIWindow* w, int x, int y) {
        w->LocalToScreen(&x, &y);
        g_mouse.m_x = x, g_mouse.m_y = y;
        for (int state : {CMouse::BUTTON_PRESSED, CMouse::BUTTON_RELEASED, CMouse::BUTTON_UP}) {
            g_mouse.m_button[0] = state;
            g_windowMgr.ProcessInput();
        }
    };
    const int foldedY = combo->m_y, foldedH = combo->m_h;
    click(combo->m_button, combo->m_button->m_w / 2, combo->m_button->m_h / 2);
    ASSERT_EQ(combo->m_unfolded, 1);
    EXPECT_EQ(combo->m_list->m_show, 1);
    EXPECT_EQ(combo->m_h, foldedH + combo->m_list->m_h);
    EXPECT_EQ(combo->m_y, foldedY - combo->m_list->m_h) << "the list opens above the box";
    ASSERT_EQ(combo->m_list->Count(), 3);

    UIComboBoxEx* list = combo->m_list;
    click(list, 10, 2 * list->m_lineHeight + list->m_lineHeight / 2);
    EXPECT_EQ(Listed(*store), (std::vector<int>{34, 30})) << "descending";
    EXPECT_EQ(storagelist::SortOrder(), 2);
    EXPECT_EQ(combo->GetText(), GetMsgString(3275));
    EXPECT_EQ(combo->m_unfolded, 0);
    EXPECT_EQ(combo->m_list->m_show, 0);
    EXPECT_EQ(combo->m_y, foldedY);

    // Unfolded again and drawn, then the first line brings the storage order back.
    click(combo->m_button, combo->m_button->m_w / 2, combo->m_button->m_h / 2);
    ASSERT_EQ(combo->m_unfolded, 1);
    list->OnDraw();
    combo->OnDraw();
    click(list, 10, list->m_lineHeight / 2);
    EXPECT_EQ(storagelist::SortOrder(), 0);
    EXPECT_EQ(Listed(*store), (std::vector<int>{30, 34}));
}

TEST_F(ItemMove, SearchesMatchBytesInStorageAndWholeCharactersInTheirWindow) {
    // "가나" is B0 A1 B3 AA: A1 B3 begins on the first character's trail byte.
    folder.Write("data/EventIdNum2ItemDisplayNameTable.txt", "501#" + K("가나") + "#1201#Knife#");
    LoadItemTables();
    Store(Stack(kDraught, 0, 30, 1));
    Store(Stack(kKnife, 5, 31, 1));
    const std::string trail = "\xA1\xB3";
    std::list<CItemRecord> bytes(g_itemState.m_storageList.begin(), g_itemState.m_storageList.end());
    EXPECT_TRUE(storagelist::Search(bytes, trail, false));
    EXPECT_EQ(bytes.size(), 1u);
    std::list<CItemRecord> whole(g_itemState.m_storageList.begin(), g_itemState.m_storageList.end());
    EXPECT_TRUE(storagelist::Search(whole, trail, true));
    EXPECT_TRUE(whole.empty());
    std::list<CItemRecord> lead(g_itemState.m_storageList.begin(), g_itemState.m_storageList.end());
    EXPECT_TRUE(storagelist::Search(lead, K("나"), true));
    EXPECT_EQ(lead.size(), 1u);
    std::list<CItemRecord> none;
    EXPECT_FALSE(storagelist::Search(none, "Knife", true));

    // The search window shows what matches; a search on a tab with nothing redraws it empty.
    auto* store = Make<UIItemStoreWnd>(33);
    ASSERT_NE(store, nullptr);
    store->m_searchEdit->SetText("Knife");
    store->SendMsg(nullptr, 6, 342, 0, 0, 0);
    auto* find = dynamic_cast<UIItemStoreFindWnd*>(g_windowMgr.GetWindow(153));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(Listed(*find), (std::vector<int>{31}));
    store->SendMsg(nullptr, 22, 6, 0, 0, 0);
    store->m_searchEdit->SetText("Knife");
    store->m_isDirty = 0;
    store->SendMsg(nullptr, 23, 342, 0, 0, 0);
    EXPECT_TRUE(store->m_itemList.empty());
    EXPECT_NE(store->m_isDirty, 0);
}

TEST_F(ItemMove, StorageAndCategoryWindowsSnapTheirHeights) {
    auto* store = Make<UIItemStoreWnd>(33);
    ASSERT_NE(store, nullptr);
    const struct {
        int asked, height;
    } cases[] = {{400, 458}, {500, 490}, {521, 490}, {522, 522}, {900, 522}}; // 768 x 7/10 = 537
    for (const auto& c : cases) {
        store->SendMsg(nullptr, 14, 3, 280, c.asked, 0);
        EXPECT_EQ(store->m_h, c.height) << c.asked;
        EXPECT_EQ(store->m_visibleRows, (c.height - 74) / 32);
    }
    store->m_categoryChecks[0]->SetCheck(1);
    auto* sub = dynamic_cast<UIItemStoreSubWnd*>(g_windowMgr.GetWindow(146));
    ASSERT_NE(sub, nullptr);
    const struct {
        int w, h, width, height;
    } sizes[] = {{400, 400, 300, 305}, {150, 191, 140, 145}, {150, 192, 140, 177}};
    for (const auto& s : sizes) {
        sub->SendMsg(nullptr, 14, 7, s.w, s.h, 0);
        EXPECT_EQ(std::make_pair(sub->m_w, sub->m_h), std::make_pair(s.width, s.height)) << s.w << "x" << s.h;
    }
}

TEST_F(ItemMove, StorageAtCapacityMatchesItsGoldenImage) {
    Store(Stack(kDraught, 0, 30, 20));
    Store(Stack(kDraught, 2, 31, 3));
    auto* store = Make<UIItemStoreWnd>(33);
    ASSERT_NE(store, nullptr);
    store->Move(100, 50);
    store->SendMsg(nullptr, 55, 600, 600, 0, 0);
    // The title: 70 x 15 at (16, 2), black with the white shadow one pixel right and down.
    ASSERT_NE(store->m_title, nullptr);
    EXPECT_EQ(std::make_tuple(store->m_title->m_x, store->m_title->m_y, store->m_title->m_w,
                              store->m_title->m_h, store->m_title->m_shadow, store->m_title->m_outline),
              std::make_tuple(16, 2, 70, 15, 1, 0));
    EXPECT_TRUE(Matches("storage_full", *store));
}

// ---------------------------------------------------------------- the cart

TEST_F(ItemMove, CartStacksGoToStorageAndBack) {
    Connect();
    g_itemState.m_cartList.push_back(Stack(kKnife, 5, 0x0410, 1));
    g_itemState.m_cartList.push_back(Stack(kDraught, 0, 0x0411, 6));
    Store(Stack(kTunic, 4, 0x0305, 1));
    auto* cart = Make<UIMerchantItemWnd>(40);
    auto* store = Make<UIItemStoreWnd>(33);
    ASSERT_NE(cart, nullptr);
    ASSERT_NE(store, nullptr);
    cart->Move(0, 300);
    store->Move(400, 100);
    EXPECT_EQ(Listed(*cart), (std::vector<int>{0x0410, 0x0411}));
    // Six draughts onto the storage: the prompt, 4, Enter.
    cart->OnLBtnDown(82, 25);
    ASSERT_EQ(mode->m_dragInfo.m_kind, 9);
    ASSERT_TRUE(g_windowMgr.DropAt(store->m_x + 100, store->m_y + 60, &mode->m_dragInfo));
    Answer("4");
    EXPECT_EQ(Sent(8), Wire().U16(0x0129).U16(0x0411).U32(4).bytes);
    // The tunic from storage into the cart, one piece without asking.
    store->SendMsg(nullptr, 22, 2, 0, 0, 0);
    store->OnLBtnDown(50, 25);
    ASSERT_EQ(mode->m_dragInfo.m_kind, 6);
    ASSERT_TRUE(g_windowMgr.DropAt(cart->m_x + 60, cart->m_y + 30, &mode->m_dragInfo));
    EXPECT_EQ(Sent(8), Wire().U16(0x0128).U16(0x0305).U32(1).bytes);
    // Alt and a right press move the same ways: a cart stack into the open storage, a stored stack
    // into the cart.
    {
        KeyHeld alt(plat::VK_MENU);
        mode->m_isStoreQueryReady = 1;
        cart->OnRBtnDown(82, 25);
        EXPECT_EQ(Sent(8), Wire().U16(0x0129).U16(0x0411).U32(6).bytes);
        mode->m_isStoreQueryReady = 1;
        store->OnRBtnDown(50, 25);
        EXPECT_EQ(Sent(8), Wire().U16(0x0128).U16(0x0305).U32(1).bytes);
    }
    // Pressing a cart item while the vending setup is open starts no drag.
    g_windowMgr.MakeWindow(41);
    cart->OnLBtnDown(50, 25);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0);
}

TEST_F(ItemMove, CartSnapsAndDrawsItsLimitsInRed) {
    auto* cart = Make<UIMerchantItemWnd>(40);
    ASSERT_NE(cart, nullptr);
    const struct {
        int w, h, width, height;
    } cases[] = {{300, 120, 280, 120}, {330, 120, 312, 120}, {200, 120, 248, 120}, {280, 100, 280, 120},
                 {280, 250, 280, 216}, {280, 151, 280, 120}, {280, 152, 280, 152}};
    for (const auto& c : cases) {
        cart->SendMsg(nullptr, 14, 7, c.w, c.h, 0);
        EXPECT_EQ(std::make_pair(cart->m_w, cart->m_h), std::make_pair(c.width, c.height))
            << c.w << "x" << c.h;
    }
    cart->SendMsg(nullptr, 14, 7, 280, 152, 0);
    g_itemState.m_cartValues = {100, 100, 512, 8000};
    g_itemState.m_cartList.push_back(Stack(kKnife, 5, 0x0410, 1));
    g_itemState.m_cartList.push_back(Stack(kDraught, 0, 0x0411, 6));
    cart->SendMsg(nullptr, 23, 0, 0, 0, 0);
    cart->SendMsg(nullptr, 55, 0, 0, 0, 0);
    cart->Move(100, 100);
    EXPECT_TRUE(Matches("cart_full", *cart));
}

TEST_F(ItemMove, CardsDroppedOnTheCardBoardFillItsSlots) {
    Connect();
    Own(Stack(kCard, 6, 5, 1));
    Own(Stack(kKnife, 5, 6, 1));
    UICardWnd board;
    board.Create(680, 150);
    auto drop = [&](int index, int x, int y) {
        CItemRecord item;
        g_itemState.FindInventoryItemByIndex(item, index);
        mode->BeginDragItem(1, item, 1, -1);
        board.OnDrop(x, y, &mode->m_dragInfo);
        EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << "every drop ends the drag";
    };
    drop(5, 150, 60);
    drop(6, 240, 60); // not a card
    drop(5, 5, 5);    // outside every slot: slot 0
    EXPECT_EQ(board.m_cardSlots,
              (std::map<int, int>{{0, kCard}, {1, kCard}, {2, -1}, {3, -1}, {4, -1}, {5, -1}}));
    // A card dragged out of a slot and dropped back on the board stays where it was.
    board.OnLBtnDown(150, 60);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 25);
    EXPECT_EQ(mode->m_dragInfo.m_extra, 1);
    board.OnDrop(300, 60, &mode->m_dragInfo);
    EXPECT_EQ(board.m_cardSlots.at(1), kCard);
    // Drawn: a filled slot shows the card's picture inside its frame, an empty one its group's fill.
    const imagefiles::Bytes picture =
        imagefiles::Bmp24(75, 100, std::vector<uint32_t>(static_cast<size_t>(75 * 100), 0x3060A0));
    folder.Write("data/texture/유저인터페이스/cardBmp/mossling.bmp",
                 std::string(picture.begin(), picture.end()));
    board.OnDraw();
    EXPECT_EQ(board.m_dc->GetPixel(134 + 30, 37 + 50) & 0xFFFFFF, 0x3060A0u) << "slot 1's card";
    EXPECT_EQ(board.m_dc->GetPixel(219 + 30, 37 + 50) & 0xFFFFFF, 0xF0F0FFu) << "slot 2 is empty";
    EXPECT_EQ(board.m_dc->GetPixel(219, 37 + 50) & 0xFFFFFF, 0xC0C0C0u) << "its frame";
    board.SendMsg(nullptr, 6, 340, 0, 0, 0);
    for (const auto& [slot, card] : board.m_cardSlots)
        EXPECT_EQ(card, -1) << slot;
}

/// The windows of the storage and the x of their icon column.
struct StorageList {
    int window;
    int iconX;
};
constexpr StorageList kLists[] = {{33, 50}, {146, 30}, {153, 30}};

TEST_F(ItemMove, EachStorageListNamesItsRowsDescribesThemAndMovesThemWithAlt) {
    Connect();
    StoreTwo();
    UIItemStoreWnd* store = OpenStorageLists();
    ASSERT_NE(store, nullptr);
    const std::string book = g_itemState.m_storageList.front().GetDisplayName();
    const std::string draughts = g_itemState.m_storageList.back().GetDisplayName();
    for (const StorageList& l : kLists) {
        auto* w = dynamic_cast<UIItemBaseWnd*>(g_windowMgr.GetWindow(l.window));
        ASSERT_NE(w, nullptr) << l.window;
        ASSERT_EQ(Listed(*w), (std::vector<int>{30, 31})) << l.window;
        Balloon();
        w->OnMouseHover(l.iconX, 25);
        EXPECT_EQ(Balloon(), book) << l.window;
        w->OnMouseHover(l.iconX, 25 + 32);
        EXPECT_EQ(Balloon(), FormatMsgText(GetMsgString(2600), {draughts, 2}))
            << l.window << ": with its options";
        w->OnMouseHover(l.iconX + 40, 25);
        EXPECT_EQ(Balloon(), "") << l.window << ": only the icon column";
        w->OnRBtnDown(l.iconX, 25 + 32);
        EXPECT_EQ(Described(), std::to_string(kDraught)) << l.window;
        w->OnRBtnDown(l.iconX, 25 + 64);
        EXPECT_EQ(Described(), "") << l.window << ": no row";
    }

    // With Alt: to the inventory while it is open, else to the cart; one move until the server
    // answers.
    const struct {
        int open;
        uint16_t packet;
    } targets[] = {{8, 0x0365}, {40, 0x0128}};
    for (const auto& t : targets) {
        ASSERT_NE(g_windowMgr.MakeWindow(t.open), nullptr) << t.open;
        for (const StorageList& l : kLists) {
            UIWindow* w = g_windowMgr.GetWindow(l.window);
            mode->m_isStoreQueryReady = 1;
            {
                KeyHeld alt(plat::VK_MENU);
                w->OnRBtnDown(l.iconX, 25 + 32);
                w->OnRBtnDown(l.iconX, 25);
            }
            EXPECT_EQ(Sent(8), Wire().U16(t.packet).U16(31).U32(6).bytes) << l.window << " to " << t.open;
            EXPECT_TRUE(Sent().empty()) << l.window << ": the second waits for the server";
            EXPECT_EQ(Described(), "") << l.window;
        }
        g_windowMgr.DeleteWindow(t.open);
        g_windowMgr.ProcessDeadWindows();
    }
}

TEST_F(ItemMove, AStorageCategoryWindowTakesInventoryStacksAndTheSearchWindowOnlyEndsTheDrag) {
    Connect();
    StoreTwo();
    Own(Stack(kDraught, 0, 0x0203, 3));
    Own(Stack(kDraught, 0, 0x0204, 1));
    auto* inventory = Make<UIItemWnd>(8);
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(OpenStorageLists(), nullptr);
    UIWindow* category = g_windowMgr.GetWindow(146);
    UIWindow* found = g_windowMgr.GetWindow(153);
    ASSERT_NE(category, nullptr);
    ASSERT_NE(found, nullptr);

    inventory->OnLBtnDown(82, 25); // one draught: stored at once
    ASSERT_EQ(mode->m_dragInfo.m_kind, 1);
    category->OnDrop(60, 40, &mode->m_dragInfo);
    EXPECT_EQ(Sent(8), Wire().U16(0x0364).U16(0x0204).U32(1).bytes);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0);

    inventory->OnLBtnDown(50, 25); // three draughts: the count is asked
    category->OnDrop(60, 40, &mode->m_dragInfo);
    Answer("2");
    EXPECT_EQ(Sent(8), Wire().U16(0x0364).U16(0x0203).U32(2).bytes);

    inventory->OnLBtnDown(50, 25);
    found->OnDrop(60, 40, &mode->m_dragInfo);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0);
    EXPECT_TRUE(Sent().empty());

    // A row pressed in a category window is dragged out of the storage with its whole count.
    category->OnLBtnDown(30, 25 + 32);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 6);
    EXPECT_EQ(mode->m_dragInfo.m_index, 31);
    EXPECT_EQ(mode->m_dragInfo.m_amount, 6);
}

TEST_F(ItemMove, TheChosenOrderReachesTheStoragesCategoryAndSearchWindows) {
    StoreTwo();
    UIItemStoreWnd* store = OpenStorageLists();
    ASSERT_NE(store, nullptr);
    // "Healing Draught" sorts before "Velmor Chronicle".
    const struct {
        int order;
        std::vector<int> listed;
    } cases[] = {{1, {31, 30}}, {2, {30, 31}}, {0, {30, 31}}, {1, {31, 30}}, {0, {30, 31}}};
    for (const auto& c : cases) {
        store->SendMsg(store->m_sortCombo, 39, c.order, 0, 0, 0);
        for (int id : {33, 146, 153}) {
            auto* w = dynamic_cast<UIItemBaseWnd*>(g_windowMgr.GetWindow(id));
            ASSERT_NE(w, nullptr) << id;
            EXPECT_EQ(Listed(*w), c.listed) << "order " << c.order << ", window " << id;
        }
    }
}

// Escape closes the search window as the window opened last, behind the storage's back: a later
// sort must reach only the windows still open.
TEST_F(ItemMove, ASortAfterEscapeClosedTheSearchWindowReachesOnlyTheOpenWindows) {
    StoreTwo();
    UIItemStoreWnd* store = OpenStorageLists();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(g_windowMgr.GetWindow(153), nullptr);
    ASSERT_FALSE(g_windowMgr.m_recentWindowIds.empty());
    ASSERT_EQ(g_windowMgr.m_recentWindowIds.front(), 153);
    g_windowMgr.OnKeyDown(27, 0x010001, 1);
    g_windowMgr.ProcessDeadWindows();
    ASSERT_EQ(g_windowMgr.GetWindow(153), nullptr);
    ASSERT_NE(g_windowMgr.GetWindow(33), nullptr);

    store->SendMsg(store->m_sortCombo, 39, 1, 0, 0, 0);
    for (int id : {33, 146}) {
        auto* w = dynamic_cast<UIItemBaseWnd*>(g_windowMgr.GetWindow(id));
        ASSERT_NE(w, nullptr) << id;
        EXPECT_EQ(Listed(*w), (std::vector<int>{31, 30})) << id;
    }
}

TEST_F(ItemMove, TheStoragesCloseButtonClosesItsWindowsAndAsksTheServerKeepingTheOpenCategories) {
    Connect();
    StoreTwo();
    UIItemStoreWnd* store = OpenStorageLists();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(store->m_layout, nullptr);
    const std::vector<uint8_t> records = store->GetStateRecords();
    EXPECT_EQ(records, Wire().U16(20900).U32(0).U16(20901).U32(0).bytes);
    store->m_itemList.clear();
    store->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(records.data()),
                   static_cast<intptr_t>(records.size()), 0, 0);
    EXPECT_EQ(Listed(*store), (std::vector<int>{30, 31})) << "restored, the list is made again";

    store->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(146), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(153), nullptr);
    EXPECT_EQ(Sent(2), Wire().U16(0x0193).bytes);
    EXPECT_NE(store->m_layout->extra[0] & 1, 0) << "the next storage opens category 0 again";
}

} // namespace
} // namespace itemwin
