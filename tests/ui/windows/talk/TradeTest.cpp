// The trade window: the money field's comma groups and refusals, the offer it makes, the locks
// and the exchange button, the rows the items take, the items dropped on it and described, and
// the window restored from its records.
#include "TalkFixture.h"

#include "data/tables/ItemTables.h"
#include "state/GameStateEquip.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/windows/talk/UIExchangeWnd.h"

namespace talktest {
namespace {

// Drives the trade window through typed money, button messages, drops and right clicks, and checks
// what it changes in itself and what it sends to the recording game mode. A window is opened with
// a partner already set, and its item rows come from the global exchange slots, so tests that need
// items fill those slots before opening. The mode also answers modal boxes, which lets a refusal
// or a question finish inside a single call. Wallet, shop and slot state outlives a test, so the
// tests that change it put it back.
class Trade : public TalkWndTest {
  protected:
    UIExchangeWnd* Open() {
        auto* w = Make<UIExchangeWnd>(31);
        // Message 50 carries the partner's name, id and level, which the restore test later finds
        // in m_partnerName, m_partnerId and m_partnerLevel.
        if (w)
            Text(w, 50, "Bryn", 150900, 42);
        return w;
    }
    /// Types into the money field and lets a frame pass.
    static void Type(UIExchangeWnd* w, const char* text) {
        w->m_moneyEdit->SetText(text);
        // SetText only changes the field; the check, the comma grouping and any message box come
        // with the frame's OnProcess.
        w->OnProcess();
    }
    static CItemRecord Item(int id, int count) {
        CItemRecord r;
        r.SetItemId(id);
        r.m_count = count;
        r.m_isIdentified = 1;
        return r;
    }
};

TEST_F(Trade, TheMoneyFieldTakesCommaGroupsAndRefusesLetters) {
    UIExchangeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    Type(w, "1234567");
    EXPECT_STREQ(w->m_moneyEdit->GetText(), "1,234,567");
    // The accepted text is kept here, and it is what the refused "12a" below falls back to.
    EXPECT_EQ(w->m_lastMoneyText, "1,234,567");
    EXPECT_TRUE(mode.boxes.empty());
    Type(w, "12a");
    ASSERT_EQ(mode.boxes.size(), 1u);
    EXPECT_EQ(mode.boxes[0], K(602));
    EXPECT_STREQ(w->m_moneyEdit->GetText(), "1,234,567") << "the last valid text comes back";
    // Above a thousand million the player is asked; yes cuts the amount.
    Type(w, "2000000000");
    // Boxes add up over the test, so this is the second one. The mode answers it with its default
    // 164, which counts as the yes that cuts 2,000,000,000 to 1,000,000,000.
    ASSERT_EQ(mode.boxes.size(), 2u);
    EXPECT_EQ(mode.boxes[1], K(2467));
    EXPECT_STREQ(w->m_moneyEdit->GetText(), "1,000,000,000");
}

TEST_F(Trade, OkOffersTheMoneyHeldAtMostAndLocks) {
    struct Case {
        const char* typed;
        int money, offered;
        // Each entry is a message number with its first two arguments. In 51 the first is the item
        // index, 0 for money, and the second the amount: "1,000" with 5000 held gives {51, 0,
        // 1000}, then 52 closes the offer. "9999999999" does not fit 32 bits and still comes out
        // as the 5000 held.
        std::vector<std::vector<intptr_t>> sent;
    } cases[] = {
        {"0", 5000, 0, {{51, 0, 0}, {52, 0, 0}}},
        {"1,000", 5000, 0, {{51, 0, 1000}, {52, 0, 0}}},
        {"9999999999", 5000, 0, {{51, 0, 5000}, {52, 0, 0}}},
        // The sum with the money offered already never passes the largest 32-bit amount.
        {"2147483647", 2147483647, 2000000000, {{51, 0, 2147483647}, {52, 0, 0}}},
        {"12a", 5000, 0, {}},
    };
    for (const Case& c : cases) {
        mode.sent.clear();
        g_walletState.m_money = c.money;
        g_shopState.m_exchangeMoney = c.offered;
        UIExchangeWnd* w = Open();
        // No OnProcess runs before OK, so the OK handler itself has to cope with the raw text,
        // whether it has commas, too many digits or letters.
        w->m_moneyEdit->SetText(c.typed);
        w->SendMsg(nullptr, 6, 161, 0, 0, 0);
        std::vector<std::vector<intptr_t>> sent;
        for (const auto& s : mode.sent)
            sent.push_back({s.msg, s.a, s.b});
        EXPECT_EQ(sent, c.sent) << c.typed;
        // A second OK must leave the message count as it was: two for an accepted offer, and still
        // none for the refused "12a".
        w->SendMsg(nullptr, 6, 161, 0, 0, 0);
        EXPECT_EQ(mode.sent.size(), c.sent.size()) << "OK acts once";
        g_windowMgr.RemoveAllWindows();
    }
    g_walletState.m_money = 0;
    g_shopState.m_exchangeMoney = 0;
}

TEST_F(Trade, TheExchangeButtonShowsOnlyWhileBothSidesAreLocked) {
    UIExchangeWnd* w = Open();
    const int row = w->m_h - 23;
    EXPECT_EQ(w->m_okButton->m_y, row);
    // A button that is not on offer is parked below the window's bottom edge, so a y greater than
    // m_h means hidden throughout this test.
    EXPECT_GT(w->m_tradeButton->m_y, w->m_h);
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // OK only sends the offer; the lock itself arrives with this message. With one side locked
    // neither button shows, and message 52 for the other side brings out the exchange button.
    w->SendMsg(nullptr, 51, 0, 0, 0, 0);
    EXPECT_EQ(w->m_moneyEdit, nullptr) << "the money field goes with the lock";
    EXPECT_GT(w->m_okButton->m_y, w->m_h);
    EXPECT_GT(w->m_tradeButton->m_y, w->m_h);
    w->SendMsg(nullptr, 52, 0, 0, 0, 0);
    EXPECT_EQ(w->m_tradeButton->m_y, row);
    EXPECT_EQ(w->m_tradeButton->m_x, 260);
    // This click goes through the manager's input pass at the button's screen position, so it also
    // proves that the button can be reached where it was moved.
    Click(w->m_tradeButton);
    ASSERT_FALSE(mode.Of(54).empty());
    EXPECT_GT(w->m_tradeButton->m_y, w->m_h);
    w->SendMsg(nullptr, 6, 203, 0, 0, 0);
    // The single 51 is the offer made by OK at the start. Message 203 arrives with m_moneyEdit
    // null and must not read it.
    EXPECT_EQ(mode.Of(51).size(), 1u) << "the money field is gone: 203 offers nothing";
}

TEST_F(Trade, HiddenEggsTakeNoRowAndTheHitTestSkipsThemToo) {
    ItemDescTable()[501].identifiedName = "Healing Draught";
    ItemDescTable()[9001].identifiedName = "Pup Egg";
    ItemDescTable()[1201].identifiedName = "Velmor Blade";
    CItemRecord egg = Item(9001, 1);
    egg.m_isDamaged = 1;
    g_equipState.m_exchangeSlots[0] = Item(501, 3);
    g_equipState.m_exchangeSlots[1] = egg;
    g_equipState.m_exchangeSlots[2] = Item(1201, 1);
    UIExchangeWnd* w = Open();
    // The egg stays in the item list although it has no row, so list index and row number differ
    // from here on: the blade is index 2 but sits in the second row.
    ASSERT_EQ(w->m_ownItems.size(), 3u);
    // Rows are 30 pixels apart. The y values 25, 52 and 82 fall in the first, second and third
    // row, and the third is empty because the egg was skipped.
    EXPECT_EQ(w->HitTestItem(40, 20 + 5).GetItemId(), 501);
    EXPECT_EQ(w->HitTestItem(40, 17 + 30 + 5).GetItemId(), 1201) << "the second row is the blade";
    EXPECT_EQ(w->HitTestItem(40, 17 + 60 + 5).GetItemId(), 0);
    EXPECT_EQ(w->HitTestItem(300, 25).GetItemId(), 0) << "the partner offers nothing";
    for (CItemRecord& slot : g_equipState.m_exchangeSlots)
        slot = CItemRecord();
    ClearItemTables();
}

TEST_F(Trade, TheRecordsRestoreTheLocks) {
    UIExchangeWnd* w = Open();
    // The flags are set directly, so the records are tested without the messages that normally
    // lead to a lock.
    w->m_selfLocked = 1;
    w->m_okSent = 1;
    const std::vector<uint8_t> records = w->GetStateRecords();
    g_windowMgr.RemoveAllWindows();
    // The new window gets no message 50, so the partner's name, id and level checked below can
    // only come from the records.
    auto* again = Make<UIExchangeWnd>(31);
    again->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(records.data()),
                   static_cast<intptr_t>(records.size()), 0, 0);
    EXPECT_EQ(again->m_partnerName, "Bryn");
    EXPECT_EQ(again->m_partnerId, 150900);
    EXPECT_EQ(again->m_partnerLevel, 42);
    EXPECT_EQ(again->m_selfLocked, 1);
    EXPECT_EQ(again->m_okSent, 1);
    // A restored lock has to remove the money field and hide OK just as a live one does.
    EXPECT_EQ(again->m_moneyEdit, nullptr);
    EXPECT_GT(again->m_okButton->m_y, again->m_h);
}

TEST_F(Trade, ADroppedInventoryItemIsPutUpAtOnceAsOnePieceOrWithTheCountAsked) {
    struct Case {
        const char* what;
        int locked, kind, amount;
        // The message numbers expected straight after the drop. A single piece is offered with 51,
        // and 18 follows; a stack sends nothing until its count is known; a locked window or
        // another drag kind gets 18 alone.
        std::vector<int> sent;
        bool asked;
    } cases[] = {
        {"one piece", 0, 1, 1, {51, 18}, false},
        {"a stack", 0, 1, 4, {}, true},
        {"after OK", 1, 1, 1, {18}, false},
        {"from the storage", 0, 6, 1, {18}, false},
    };
    for (const Case& c : cases) {
        UIExchangeWnd* w = Open();
        ASSERT_NE(w, nullptr);
        w->m_selfLocked = c.locked;
        mode.sent.clear();
        mode.m_dragInfo = CDragInfo();
        mode.m_dragInfo.m_kind = c.kind;
        mode.m_dragInfo.m_index = 7;
        mode.m_dragInfo.m_amount = c.amount;
        w->OnDrop(40, 40, &mode.m_dragInfo);
        EXPECT_EQ(mode.Numbers(), c.sent) << c.what;
        if (!c.sent.empty() && c.sent[0] == 51) {
            EXPECT_EQ(std::make_pair(mode.sent[0].a, mode.sent[0].b), std::make_pair(intptr_t{7}, intptr_t{1}));
        }
        // Id 15 is not among the fixture's real windows, so the count prompt is a spy that records
        // who sent it messages.
        auto* prompt = Get<SpyWindow>(15);
        EXPECT_EQ(prompt != nullptr && prompt->m_show == 1, c.asked) << c.what;
        if (c.asked) {
            ASSERT_FALSE(prompt->m_msgs.empty());
            EXPECT_EQ(prompt->m_msgs.back().sender, w) << "the count comes back to the trade window";
        }
        g_windowMgr.RemoveAllWindows();
        // Removed windows are cleared out here, so that a prompt left by the stack case is not
        // found by the case after it.
        g_windowMgr.ProcessDeadWindows();
    }
}

TEST_F(Trade, TheRightButtonDescribesTheOwnRowUnderThePointer) {
    ItemDescTable()[501].identifiedName = "Healing Draught";
    g_equipState.m_exchangeSlots[0] = Item(501, 3);
    UIExchangeWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // With one item in the list, y 55 lies in the empty second row and y 25 in the first, so only
    // the second press may open window 12.
    w->OnRBtnDown(40, 25 + 30);
    EXPECT_EQ(Get<SpyWindow>(12), nullptr) << "no row there";
    w->OnRBtnDown(40, 25);
    auto* description = Get<SpyWindow>(12);
    ASSERT_NE(description, nullptr);
    ASSERT_FALSE(description->m_msgs.empty());
    EXPECT_EQ(description->m_msgs.back().msg, 24);
    g_equipState.m_exchangeSlots[0] = CItemRecord();
    ClearItemTables();
}

} // namespace
} // namespace talktest
