// The windows the map server opens: the vending-store search (its search rules and packets at a
// loopback server, paging, the result codes, opening and closing) with the results packet that
// fills it, and the memorial dungeon's notice (states, place, hiding, destroying, picture).
#include "SkillTreeFixture.h"
#include "app/StringHelpers.h"

#include "data/tables/ItemTables.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateShops.h"
#include "state/GameStateWindows.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextButton.h"
#include "ui/windows/served/CUICollectionSystemWnd.h"
#include "ui/windows/served/UIMemorialDunWnd.h"
#include "ui/windows/served/UISerachStoreInfoWnd.h"

#include <cstring>
#include <filesystem>

namespace skilltest {
namespace {

/// One 131-byte result of 0x0836 as the packet lays it out.
Wire& ResultEntry(Wire& w, uint32_t store, uint32_t account, const std::string& shop, uint16_t item,
                  uint32_t price, uint16_t count) {
    // These fields take 98 bytes: 4 + 4 + 80 + 2 + 1 + 4 + 2 + 1. The last one is the refining
    // level, 3. The shop name is padded to its fixed 80 bytes, which keeps every later field at a
    // fixed offset.
    w.U32(store).U32(account).Text(shop, 80).U16(item).U8(0).U32(price).U16(count).U8(3);
    // Four card slots of two bytes each, with only the first one filled.
    w.U16(4001).U16(0).U16(0).U16(0);
    // Five options of five bytes: id, value and a parameter byte. The empty second option lies
    // between two used ones on purpose for the reader, which must skip it and still keep 7 before
    // 9. With the four slots before them this brings the entry to 98 + 8 + 25 = 131 bytes.
    w.U16(7).U16(20).U8(1).U16(0).U16(0).U8(0).U16(9).U16(30).U8(2).Zeros(10);
    return w;
}

/// 0x0836 with n results numbered from `first`.
Bytes Results(bool firstBatch, bool more, int left, int first, int n) {
    Wire w;
    // The second field is the packet length, left at 0 until WithLength fills it in once the size
    // is known. The header takes 7 bytes, so n results make 7 + 131 * n.
    w.U16(0x0836).U16(0).U8(firstBatch ? 1 : 0).U8(more ? 1 : 0).U8(static_cast<uint32_t>(left));
    // Store, account, name and price all carry the running number, so a test can tell from any of
    // them which record it has. Number 1 is store 7001, account 2001 and price 101.
    for (int i = 0; i < n; ++i)
        ResultEntry(w, 7000 + static_cast<uint32_t>(first + i), 2000 + static_cast<uint32_t>(first + i),
                    "Shop " + std::to_string(first + i), 501, 100 + static_cast<uint32_t>(first + i), 5);
    return w.WithLength();
}

// Gives the skill tree fixture the message texts, items and window classes that the served windows
// need. Tests feed server packets straight into the zone handlers, then look at the shared shop or
// window state, at the window's fields and, once ConnectTree has run, at the bytes that Sent reads
// on the server side.
class ServedTest : public SkillTreeTest {
  protected:
    void SetUp() override {
        SkillTreeTest::SetUp();
        // Message texts by their number. The tests compare status lines with these exact words, so
        // a change here has to be made there too.
        std::map<int, std::string> texts = {
            {1053, "Prev"}, {1054, "Next"}, {1060, "Item"}, {1102, "Searching..."},
            {1336, "Memorial Dungeon"}, {1337, "%s waiting"}, {1338, "%s ready"}, {1339, "%s running"},
            {1342, "Place : ^ff0000%d^000000"}, {1260, "%m/%d %H:%M"},
            {1343, "Enter by ^ff0000%s^000000 or the dungeon is removed."}, {1344, "Mission ends : "},
            {1778, "Sell"}, {1779, "Buy"}, {1780, "Store Search"}, {1781, "Shop"}, {1782, "Qty"},
            {1783, "Price"}, {1784, "Too many results."}, {1785, "Open this shop?"}, {1788, "Partial"},
            {1797, "No sale information."}, {1798, "No more searches."}, {1799, "No such item."},
            {1800, "Not yet."}, {1801, "Card name"}, {1802, "Searches left : %d"}, {1803, "No shop found."},
            {1804, "Bad price range."}, {1809, "Type an item name."}, {1812, "No such card."},
            {3270, "Destroy"}};
        // The table is emptied before the file is written and loaded, so that the texts come from
        // this file.
        ResetMsgStringTable();
        folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(3533, texts));
        LoadMsgStringTable();
        // Twenty herbs beside the fixture's items; the card's prefix is "Lucky".
        std::string res = "501#healing_draught#1201#knife#2301#plain_tunic#4001#card#", names =
            "501#Healing Draught#1201#Knife#2301#Plain Tunic#4001#Mossling Card#";
        // The herbs share one resource name but have numbered display names, Herb 1 to Herb 20,
        // with ids 601 to 620. A partial search for Herb therefore finds exactly twenty items.
        for (int i = 1; i <= 20; ++i) {
            res += std::to_string(600 + i) + "#herb#";
            names += std::to_string(600 + i) + "#Herb " + std::to_string(i) + "#";
        }
        folder.Write("data/EventIdNum2ItemResNameTable.txt", res);
        folder.Write("data/EventIdNum2ItemDisplayNameTable.txt", names);
        LoadItemTables();
        // The window maker set up before is kept and called for every other id, so the fixture's
        // own windows still work. It is captured by copy because this local is gone when windows
        // are made later.
        auto make = windows.m_makeWindow;
        windows.m_makeWindow = [make](int id) -> std::unique_ptr<UIWindow> {
            if (id == UIMemorialDunWnd::kWindowId)
                return std::unique_ptr<UIWindow>(FindWindowClass("UIMemorialDunWnd")(0));
            if (id == CUICollectionSystemWnd::kWindowId)
                return std::unique_ptr<UIWindow>(FindWindowClass("CUICollectionSystemWnd")(0));
            if (id == UISerachStoreInfoWnd::kWindowId)
                return std::unique_ptr<UIWindow>(FindWindowClass("UISerachStoreInfoWnd")(0));
            return make(id);
        };
        // Replaces the window rectangle function of the scripts: id 181 has a rectangle and any
        // other id gets four zeros.
        Lua("WindowInfo = { [181] = { 450, 400, 287, 184 } }\n"
            "function GetWindowInfo(id) local w = WindowInfo[id] if w == nil then return 0, 0, 0, 0 end "
            "return w[1], w[2], w[3], w[4] end\n");
    }
    UISerachStoreInfoWnd* OpenSearch() {
        return dynamic_cast<UISerachStoreInfoWnd*>(g_windowMgr.MakeWindow(UISerachStoreInfoWnd::kWindowId));
    }
    // Calls the handler registered for 0x0836 directly, so no connection is needed to receive
    // results. The size is passed in 16 bits; the largest batch used here, 25 results, has 3282
    // bytes.
    void Feed(const Bytes& packet) {
        ZonePacketTable::Get().HandlerOf(0x0836)(*tree, packet.data(), static_cast<uint16_t>(packet.size()));
    }
    // Replaces the whole text in one go instead of sending keys, so what the case before left in
    // the field is gone.
    static void Type(UIEditCtrl* e, const std::string& text) { e->SetText(text.c_str()); }
};

TEST_F(ServedTest, SearchRulesDecideWhatIsSent) {
    ConnectTree();
    UISerachStoreInfoWnd* w = OpenSearch();
    ASSERT_NE(w, nullptr);
    // Builds the packet a search must send. The fixed part has 15 bytes, 2 + 2 + 1 + 4 + 4 + 1 +
    // 1, and each id adds two, so twenty herbs give 55. The upper price comes before the lower
    // one, and item ids come before card ids.
    auto search = [](int type, uint32_t upper, uint32_t lower, std::vector<uint16_t> items,
                     std::vector<uint16_t> cards) {
        Wire p;
        p.U16(0x0835).U16(static_cast<uint32_t>(15 + 2 * (items.size() + cards.size()))).U8(type);
        p.U32(upper).U32(lower).U8(static_cast<uint32_t>(items.size())).U8(static_cast<uint32_t>(cards.size()));
        for (uint16_t id : items)
            p.U16(id);
        for (uint16_t id : cards)
            p.U16(id);
        return p.bytes;
    };
    std::vector<uint16_t> herbs;
    for (uint16_t id = 601; id <= 620; ++id)
        herbs.push_back(id);
    struct Case {
        // Without the partial mark the name must match in full, so Healing finds nothing. The card
        // is looked up by its prefix, Lucky. Twenty herbs alone are accepted, but with the one
        // matching card added there are 21 ids and the search is refused.
        const char *item, *card;
        bool partial;
        // An empty price is sent as 0 and does not count against the other bound, so a lower 10
        // with no upper passes. A price is plain digits without a leading zero, 0 itself excepted,
        // and at most 2147483647; one more is refused, as is an upper price below the lower.
        const char *lower, *upper;
        // Empty when the search must be refused; then the status line holds the reason and the
        // window does not become busy.
        Bytes sent;
        const char* status;
    } cases[] = {
        {"Healing Draught", "", false, "", "", search(0, 0, 0, {501}, {}), ""},
        {"", "", false, "", "", {}, "Type an item name."},
        {"Healing", "", false, "", "", {}, "No such item."},
        {"Knife", "Nothing", false, "", "", {}, "No such card."},
        {"Herb", "", true, "", "", search(0, 0, 0, herbs, {}), ""},
        {"Herb", "Lucky", true, "", "", {}, "Too many results."},
        {"Knife", "Lucky", false, "10", "", search(0, 0, 10, {1201}, {4001}), ""},
        {"Knife", "", false, "0100", "", {}, "Bad price range."},
        {"Knife", "", false, "12a", "", {}, "Bad price range."},
        {"Knife", "", false, "-5", "", {}, "Bad price range."},
        {"Knife", "", false, " 5", "", {}, "Bad price range."},
        {"Knife", "", false, "", "99999999999999999999", {}, "Bad price range."},
        {"Knife", "", false, "", "2147483648", {}, "Bad price range."},
        {"Knife", "", false, "10", "5", {}, "Bad price range."},
        {"Knife", "", false, "0", "2147483647", search(0, 2147483647u, 0, {1201}, {}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + "|" + c.card + "|" + c.lower + "|" + c.upper);
        // An accepted search leaves the window waiting for its answer. Without this reset a
        // refused case after it would still find m_busy at 1.
        w->SendMsg(nullptr, 60, 1, 161, 0, 0); // not busy
        w->m_partialCheck->SetCheck(c.partial ? 1 : 0);
        Type(w->m_itemEdit, c.item);
        Type(w->m_cardEdit, c.card);
        Type(w->m_lowerEdit, c.lower);
        Type(w->m_upperEdit, c.upper);
        w->SendMsg(nullptr, 6, 342, 0, 0, 0);
        // For a refused search one byte is asked for and none may come, which shows that nothing
        // was sent at all.
        EXPECT_EQ(Sent(c.sent.empty() ? 1 : c.sent.size()), c.sent);
        EXPECT_EQ(w->m_status, c.status);
        EXPECT_EQ(w->m_busy, c.sent.empty() ? 0 : 1);
    }
    // The buying stores are searched with type 1.
    w->SendMsg(nullptr, 60, 1, 161, 0, 0);
    // The second radio button switches to the buying stores. The only difference in the packet is
    // its fifth byte, the type, and 17 bytes are the fixed 15 and one item id.
    w->SendMsg(w->m_radio[1], 6, 192, 1, 0, 0);
    Type(w->m_itemEdit, "Knife");
    Type(w->m_cardEdit, "");
    Type(w->m_lowerEdit, "");
    Type(w->m_upperEdit, "");
    w->SendMsg(nullptr, 6, 342, 0, 0, 0);
    EXPECT_EQ(Sent(17), search(1, 0, 0, {1201}, {}));
}

// The find button follows the item field on every draw, also while a search waits for its
// answer: a search the server never answers does not lock the window.
TEST_F(ServedTest, TheFindButtonFollowsTheItemFieldOnEveryDraw) {
    ConnectTree();
    UISerachStoreInfoWnd* w = OpenSearch();
    ASSERT_NE(w, nullptr);
    // The buttons are brought up to date by drawing, so OnDraw has to run before each look at
    // them. With an empty item field both the find button and the card field are disabled.
    w->OnDraw();
    EXPECT_EQ(w->m_findButton->m_disabled, 1);
    EXPECT_EQ(w->m_cardEdit->m_disabled, 1);
    Type(w->m_itemEdit, "Knife");
    w->OnDraw();
    EXPECT_EQ(w->m_findButton->m_disabled, 0);
    EXPECT_EQ(w->m_cardEdit->m_disabled, 0);
    w->SendMsg(nullptr, 6, 342, 0, 0, 0);
    EXPECT_EQ(Sent(17).size(), 17u);
    EXPECT_EQ(w->m_busy, 1);
    // Sending the search disables the button at once. The next draw enables it again because the
    // item field still has text, although m_busy stays 1.
    EXPECT_EQ(w->m_findButton->m_disabled, 1);
    w->OnDraw();
    EXPECT_EQ(w->m_busy, 1);
    EXPECT_EQ(w->m_findButton->m_disabled, 0);
    EXPECT_EQ(w->m_findButton->m_show, 1);
}

// A hover on a row moves the highlight there and redraws, over the count and price columns too.
TEST_F(ServedTest, AHoverOnARowRedrawsTheHighlight) {
    ConnectTree();
    UISerachStoreInfoWnd* w = OpenSearch();
    ASSERT_NE(w, nullptr);
    Feed(Results(true, false, 3, 0, 3));
    // The x values spread over the columns; y is the same for each. Rows start at 100 and are 25
    // high, so 135 lies in row 1.
    for (const int x : {30, 100, 200, 345, 400}) {
        SCOPED_TRACE(x);
        // Selection and dirty mark are cleared for every x, so the checks can only be met by this
        // very hover.
        w->m_selectedRow = -1;
        w->m_isDirty = 0;
        w->OnMouseHover(x, 100 + 25 + 10);
        EXPECT_EQ(w->m_selectedRow, 1);
        EXPECT_EQ(w->m_isDirty, 1);
    }
    // Past the last result nothing is hit and nothing is redrawn.
    w->m_isDirty = 0;
    // y 285 is row 7, and there are only three results.
    w->OnMouseHover(400, 100 + 25 * 7 + 10);
    EXPECT_EQ(w->m_isDirty, 0);
}

TEST_F(ServedTest, ResultsPageByTenAndAskForMoreAfterTheLast) {
    ConnectTree();
    UISerachStoreInfoWnd* w = OpenSearch();
    ASSERT_NE(w, nullptr);
    // 25 results fill pages 1 and 2 and half of page 3. The more mark is set, which tells the
    // window that the server has another batch.
    Feed(Results(true, true, 4, 0, 25));
    ASSERT_EQ(g_shopState.m_storeSearchResults.size(), 25u);
    EXPECT_EQ(g_shopState.m_storeSearchLeft, 4);
    EXPECT_FALSE(w->m_prevButton->m_show);
    EXPECT_TRUE(w->m_nextButton->m_show);
    // Pages 2 and 3 are already here, so turning to them must not send anything.
    for (int page : {2, 3}) {
        w->SendMsg(w->m_nextButton, 98, 294, 0, 0, 0);
        EXPECT_EQ(w->m_page, page);
        EXPECT_TRUE(w->m_prevButton->m_show);
        EXPECT_TRUE(Sent(1).empty());
    }
    // Past the last received page the server is asked for the next batch.
    w->SendMsg(w->m_nextButton, 98, 294, 0, 0, 0);
    EXPECT_EQ(w->m_page, 4);
    // The request is the bare two-byte packet number. The page number has already moved to 4
    // before the answer arrives.
    EXPECT_EQ(Sent(2), Wire().U16(0x0838).bytes);
    // Not marked as a first batch, so its 4 results are added to the 25. The more mark is now off
    // and the current page is the last, so the next button goes away.
    Feed(Results(false, false, 3, 25, 4));
    EXPECT_EQ(g_shopState.m_storeSearchResults.size(), 29u);
    EXPECT_FALSE(w->m_nextButton->m_show);
    w->SendMsg(w->m_prevButton, 98, 293, 0, 0, 0);
    EXPECT_EQ(w->m_page, 3);
    // A first batch starts over on page 1.
    Feed(Results(true, false, 2, 100, 3));
    EXPECT_EQ(w->m_page, 1);
    ASSERT_EQ(g_shopState.m_storeSearchResults.size(), 3u);
    EXPECT_EQ(g_shopState.m_storeSearchResults[0].m_storeId, 7100u);
    // A row past the end holds nothing: no selection drawn, nothing opened.
    EXPECT_EQ(w->HitRow(100, 100 + 25 * 7 + 5), nullptr);
    EXPECT_EQ(w->m_selectedRow, 7);
}

TEST_F(ServedTest, TheResultsPacketFillsRecords) {
    Bytes packet = Results(true, true, 9, 0, 1);
    // A name that fills its 80 bytes keeps its end inside the field.
    std::memset(packet.data() + 7 + 8, 'N', 80);
    packet.push_back(0xEE); // a short tail is not a result
    Feed(packet);
    ASSERT_EQ(g_shopState.m_storeSearchResults.size(), 1u);
    // A reference into the result list. It is not used after the next Feed, which adds to the list
    // and may move its records.
    const CStoreSearchResult& r = g_shopState.m_storeSearchResults[0];
    EXPECT_EQ(r.m_storeId, 7000u);
    EXPECT_EQ(r.m_accountId, 2000u);
    EXPECT_EQ(std::strlen(r.m_shopName), 79u);
    EXPECT_EQ(r.m_price, 100u);
    EXPECT_EQ(r.m_count, 5u);
    // The item name holds the id as text, not the display name.
    EXPECT_EQ(r.m_item.m_itemName, "501");
    EXPECT_EQ(r.m_item.m_isIdentified, 1);
    EXPECT_EQ(r.m_item.m_refiningLevel, 3);
    EXPECT_EQ(r.m_item.m_slot[0], 4001);
    // Options with id 0 are left out; the others keep their order.
    ASSERT_EQ(r.m_item.m_optionCount, 2);
    EXPECT_EQ(r.m_item.m_options[0].id, 7);
    EXPECT_EQ(r.m_item.m_options[1].id, 9);
    EXPECT_EQ(r.m_item.m_options[1].param, 2);
    EXPECT_EQ(g_shopState.m_storeSearchMore, 1);
    EXPECT_EQ(g_shopState.m_storeSearchLeft, 9);
    // Without the first-batch mark the results are added to.
    Feed(Results(false, false, 8, 1, 2));
    // One result from the first packet and two from this one; the earlier one must not be dropped.
    EXPECT_EQ(g_shopState.m_storeSearchResults.size(), 3u);
}

TEST_F(ServedTest, ResultCodesShowTheirMessagesAndEndTheSearch) {
    UISerachStoreInfoWnd* w = OpenSearch();
    ASSERT_NE(w, nullptr);
    tree->m_answer = 161;
    // Code 0 also drops the results. Codes 1 and 2 only set a status line, 3 and 4 show a box and
    // leave the window busy, 364 returns to page 1, and 161 does nothing but end the waiting.
    struct Case {
        int code;
        const char* status;
        bool box;
        int busyAfter;
        size_t results;
        int page;
    } cases[] = {{0, "No shop found.", false, 0, 0, 1},     {1, "Too many results.", false, 0, 12, 2},
                 {2, "No more searches.", false, 0, 12, 2}, {3, "", true, 1, 12, 2},
                 {4, "", true, 1, 12, 2},                   {364, "", false, 0, 12, 1},
                 {161, "", false, 0, 12, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case starts again from twelve results on page 2 with a search running. The page is
        // set after Feed, because a first batch puts the window back on page 1.
        Feed(Results(true, false, 3, 0, 12));
        w->m_page = 2;
        w->m_busy = 1;
        w->m_status.clear();
        tree->m_boxes.clear();
        tree->m_last = nullptr;
        g_shopState.m_storeSearchAccountId = 2003;
        w->SendMsg(nullptr, 60, 1, c.code, 0, 0);
        EXPECT_EQ(w->m_status, c.status);
        EXPECT_EQ(tree->m_boxes.size(), c.box ? 1u : 0u);
        for (const std::string& box : tree->m_boxes)
            EXPECT_NE(box.find("|" + std::string(BoxTitle()) + "|"), std::string::npos) << box;
        EXPECT_EQ(w->m_busy, c.busyAfter);
        EXPECT_EQ(g_shopState.m_storeSearchResults.size(), c.results);
        EXPECT_EQ(w->m_page, c.page);
        // Only code 4 forgets the account of the shop that was to be opened; the other codes leave
        // 2003 in place.
        EXPECT_EQ(g_shopState.m_storeSearchAccountId, c.code == 4 ? -1 : 2003);
    }
}

TEST_F(ServedTest, ADoubleClickOnAShopAsksThenOpensItAndCloseEndsTheSearch) {
    ConnectTree();
    UISerachStoreInfoWnd* w = OpenSearch();
    ASSERT_NE(w, nullptr);
    Feed(Results(true, false, 3, 0, 3));
    // With this mark set, a double click asks in a box before it opens the shop.
    g_shopState.m_storeSearchConfirmOpen = 1;
    const int rowY = 100 + 25 + 10; // the second row
    // 165 is the answer that declines and 164, set further down, the one that accepts.
    tree->m_answer = 165;
    w->OnLBtnDblClk(100, rowY);
    EXPECT_TRUE(Sent(1).empty());
    ASSERT_EQ(tree->m_boxes.size(), 1u);
    EXPECT_NE(tree->m_boxes[0].find("|" + std::string(BoxTitle()) + "|"), std::string::npos);
    w->OnLBtnDblClk(200, rowY); // the item's column opens nothing
    tree->m_answer = 164;
    // Repeated with the accepting answer, so that the silence of this column cannot come from a
    // declined box.
    w->OnLBtnDblClk(200, rowY);
    EXPECT_TRUE(Sent(1).empty());
    g_shopState.m_storeSearchMarkX = 5;
    w->OnLBtnDblClk(100, rowY);
    // Row 1 is account 2001 and store 7001. The account goes first here, the other way round than
    // in the result entry, followed by the item id.
    EXPECT_EQ(Sent(12), Wire().U16(0x083C).U32(2001).U32(7001).U16(501).bytes);
    EXPECT_EQ(g_shopState.m_storeSearchAccountId, 2001);
    // The mark of an earlier shop, set to 5 just before, is cleared by opening a new one.
    EXPECT_EQ(g_shopState.m_storeSearchMarkX, -1);

    // Closing tells the server with a bare 0x083B and also clears the shared results and account,
    // so a window opened later starts empty.
    w->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_EQ(Sent(2), Wire().U16(0x083B).bytes);
    EXPECT_TRUE(g_shopState.m_storeSearchResults.empty());
    EXPECT_EQ(g_shopState.m_storeSearchAccountId, -1);
    EXPECT_EQ(g_windowMgr.GetWindow(UISerachStoreInfoWnd::kWindowId), nullptr);
}

TEST_F(ServedTest, TheSearchComesBackAfterAMapChangeUnlessThePlayerClosedIt) {
    ConnectTree();
    const Bytes open = Wire().U16(0x083A).U16(1).U8(5).bytes;
    const auto receiveOpen = [&] {
        ZonePacketTable::Get().HandlerOf(0x083A)(*tree, open.data(), static_cast<uint16_t>(open.size()));
    };
    const auto search = [] { return g_windowMgr.GetWindow(UISerachStoreInfoWnd::kWindowId); };
    // Both cases go through the same map change; the difference is only whether the player's close
    // command, control 178, came before it.
    struct Case {
        const char* what;
        bool closed;
    } cases[] = {{"left open", false}, {"closed by the player", true}};
    for (const Case& c : cases) {
        receiveOpen();
        ASSERT_NE(search(), nullptr) << c.what;
        if (c.closed) {
            search()->SendMsg(nullptr, 6, 178, 0, 0, 0);
        }
        // The map change takes the window away in both cases, and dead windows are then cleared
        // out so that the lookup finds none. Only ApplyMapSettings may bring the search back.
        g_windowMgr.RemoveWindowsOnMapChange();
        g_windowMgr.ProcessDeadWindows();
        ASSERT_EQ(search(), nullptr) << c.what;
        tree->ApplyMapSettings();
        EXPECT_EQ(search() != nullptr, !c.closed) << c.what;
        if (search()) {
            // The window that came back is removed, so the next case starts without one.
            g_windowMgr.DeleteWindow(UISerachStoreInfoWnd::kWindowId);
            g_windowMgr.ProcessDeadWindows();
        }
    }
}

TEST_F(ServedTest, PictureOfTheSearchWithResults) {
    UISerachStoreInfoWnd* w = OpenSearch();
    ASSERT_NE(w, nullptr);
    w->Move(0, 0);
    Feed(Results(true, true, 4, 0, 12));
    Type(w->m_itemEdit, "Healing Draught");
    // y 155 is row 2, so the highlight in the picture lies on the third result.
    w->OnMouseHover(100, 100 + 25 * 2 + 5);
    w->Invalidate();
    EXPECT_TRUE(Golden("store_search", *w, "served"));
}

// ---------------------------------------------------------------- the memorial dungeon

class MemorialTest : public ServedTest {
  protected:
    // Fills the shared dungeon state first, since the window is made from it, and sends message 60
    // so the window takes the state up. The result is null when no window could be made, so
    // callers assert on it.
    static UIMemorialDunWnd* Dungeon(int state) {
        g_windowState.m_instanceName = "Lantern Crypt";
        g_windowState.m_memorialState = state;
        g_windowState.m_memorialWaitPos = 3;
        g_windowState.m_memorialLimits[0] = 1700003600;
        g_windowState.m_memorialLimits[1] = 1700000600;
        auto* w = dynamic_cast<UIMemorialDunWnd*>(g_windowMgr.MakeWindow(UIMemorialDunWnd::kWindowId));
        if (w)
            w->SendMsg(nullptr, 60, 0, 0, 0, 0);
        return w;
    }
};

TEST_F(MemorialTest, PlacesThatDoNotFitFallBackAndAreRemembered) {
    // Each axis falls back on its own: 900 turns into 0 while y stays 20, and 700 turns into 310
    // while x stays 10. The largest places that pass are 824 and 618; one pixel more on both gives
    // 0, 310.
    struct Case {
        int x, y, placedX, placedY;
    } cases[] = {{10, 20, 10, 20}, {900, 20, 0, 20}, {10, 700, 10, 310}, {824, 618, 824, 618}, {825, 619, 0, 310}};
    UIMemorialDunWnd* w = Dungeon(0);
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        w->Move(c.x, c.y);
        EXPECT_EQ(std::make_pair(g_windowState.m_memorialPosX, g_windowState.m_memorialPosY),
                  std::make_pair(c.placedX, c.placedY))
            << c.x << "," << c.y;
    }
    // No dungeon, no window.
    g_windowMgr.DeleteWindow(UIMemorialDunWnd::kWindowId);
    // The instance name is what says that there is a dungeon. The window was deleted before this,
    // so the null comes from the empty name and not from a window that is already open.
    g_windowState.m_instanceName.clear();
    EXPECT_EQ(g_windowMgr.MakeWindow(UIMemorialDunWnd::kWindowId), nullptr);
}

TEST_F(MemorialTest, AMapChangeKeepsThePlaceTheWindowWasMovedTo) {
    g_windowMgr.MakeWindow(1); // the chat stays over a map change; the rest goes
    UIMemorialDunWnd* w = Dungeon(0);
    ASSERT_NE(w, nullptr);
    // Moving writes the place into the shared window state, which outlives the window. The one
    // made after the map change reads it from there.
    w->Move(40, 50);
    g_windowMgr.RemoveWindowsOnMapChange();
    EXPECT_EQ(g_windowMgr.GetWindow(UIMemorialDunWnd::kWindowId), nullptr);
    w = Dungeon(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(40, 50));
}

TEST_F(MemorialTest, ClosingHidesAndTheDestroyButtonNeedsPermission) {
    // The destroy button needs both state 1 and the permission; either one alone is not enough.
    // Closing keeps the shown mark at 1 in states 0 and 1, and clears it in state 2.
    struct Case {
        int state, allowed;
        bool button;
        int shownAfterClose;
    } cases[] = {{0, 1, false, 1}, {1, 0, false, 1}, {1, 1, true, 1}, {2, 1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        g_windowMgr.DeleteWindow(UIMemorialDunWnd::kWindowId);
        // Set before the window is made and refreshed, because the button is placed from it.
        g_windowState.m_memorialDestroyAllowed = c.allowed;
        UIMemorialDunWnd* w = Dungeon(c.state);
        ASSERT_NE(w, nullptr);
        // A button that is not offered is parked left of the window, at a negative x.
        EXPECT_EQ(w->m_destroyButton->m_x >= 0, c.button);
        tree->m_raised.clear();
        w->SendMsg(nullptr, 6, 178, 0, 0, 0);
        // Closing only hides this window; it is not deleted, so the pointer is still good here.
        EXPECT_EQ(w->m_show, 0);
        EXPECT_EQ(g_windowState.m_memorialWndShown, c.shownAfterClose);
    }
}

TEST_F(MemorialTest, PictureOfAReadyDungeon) {
    // The wall clock is fixed so that the picture does not change from run to run. The two limits
    // in Dungeon lie one hour and ten minutes after this moment.
    plat::SetManualWallClock(1700000000);
    g_windowState.m_memorialDestroyAllowed = 1;
    UIMemorialDunWnd* w = Dungeon(1);
    ASSERT_NE(w, nullptr);
    w->Move(0, 0);
    EXPECT_TRUE(Golden("memorial_ready", *w, "served"));
}

// ---------------------------------------------------------------- the collection slot machine

TEST_F(ServedTest, TheSlotMachineStopsAtTheAnswersFrameAndClosesTwoSecondsLater) {
    // The frame named in the answer is where the machine stops, as long as the action has it. Its
    // last frame is 7, so 12 ends there, and without a sprite there is just frame 0.
    struct Case {
        const char* what;
        bool withSprite;
        int answer;
        int stopFrame;
    } cases[] = {{"a win", true, 7, 7},
                 {"a miss", true, 3, 3},
                 {"a frame the action lacks: the last one", true, 12, 7},
                 {"no sprite: its only frame", false, 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the loaded sprites, so that each case sees the files as they are on disk now and
        // not what the case before had loaded.
        InstanceCResMgr().UnloadAll();
        for (const mkclient::UiFile& f : mkclient::CollectionSpriteFiles())
            if (c.withSprite)
                folder.Write(f.path, f.content);
            else
                std::filesystem::remove(folder.Path() + "/" + f.path);
        g_windowMgr.DeleteWindow(CUICollectionSystemWnd::kWindowId);
        tree->m_modeMsgs.clear();
        auto* w = dynamic_cast<CUICollectionSystemWnd*>(g_windowMgr.MakeWindow(CUICollectionSystemWnd::kWindowId));
        ASSERT_NE(w, nullptr);
        // The window stands 98 left of and 128 above the middle of a 1024 by 768 screen, at 414,
        // 256.
        EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(512 - 98, 384 - 128));
        // Spinning before the answer: never stopping.
        for (int i = 0; i < 40; ++i) {
            w->OnDraw();
            plat::AdvanceTime(16);
            w->OnProcess();
        }
        EXPECT_EQ(w->m_stopped, 0);
        // Message 80 with 0 hands over the value 42, which the click then sends with command 281.
        // The second click must not send it again, so the list holds a single entry.
        w->SendMsg(nullptr, 80, 0, 42, 0, 0);
        w->OnLBtnDown(10, 10);
        w->OnLBtnDown(10, 10);
        EXPECT_EQ(tree->m_modeMsgs, (std::vector<std::pair<int, intptr_t>>{{281, 42}}));
        // Message 80 with 1 brings the answer. The spin starts over from frame 0 and from now on
        // runs towards the stopping frame.
        w->SendMsg(nullptr, 80, 1, c.answer, 0, 0);
        EXPECT_EQ(w->m_frame, 0);
        int steps = 0;
        // The limit of 50 passes keeps a machine that never stops from hanging the test; the
        // ASSERT after the loop reports it instead.
        while (!w->m_stopped && steps++ < 50) {
            w->OnDraw();
            plat::AdvanceTime(201);
            w->OnProcess();
        }
        ASSERT_EQ(w->m_stopped, 1);
        EXPECT_EQ(w->m_frame, c.stopFrame);
        // Exactly 2000 ms after the stop the window must still be there, and one millisecond more
        // closes it. After that w points to a closed window and is not used again.
        plat::AdvanceTime(2000);
        w->OnProcess();
        ASSERT_EQ(g_windowMgr.GetWindow(CUICollectionSystemWnd::kWindowId), w);
        plat::AdvanceTime(1);
        w->OnProcess();
        EXPECT_EQ(g_windowMgr.GetWindow(CUICollectionSystemWnd::kWindowId), nullptr);
    }
}

} // namespace
} // namespace skilltest
