// The cash shop (its page of a tab, the cart's limit, the buy packet, the saved tab) and the book
// reader (pages, bookmarks, automatic reading), with the card and NPC pictures.
#include "ItemWinFixture.h"

#include "ModalAnswer.h"
#include "Sprites.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UITextViewer.h"
#include "ui/input/Language.h"
#include "ui/windows/item/UIBookWnd.h"
#include "ui/windows/item/UIItemCollectionWnd.h"
#include "ui/windows/item/UIPictureWnds.h"
#include "ui/windows/item/UInCashWnd.h"

namespace itemwin {
namespace {

// Goods go straight into g_shopState and the saved tab into the registry, without the window. Both
// belong before Open, or a tab switch must follow, because the window shows the goods of the tab
// it was last put on.
class Shop : public ItemWinTest {
  protected:
    /// n items of a tab, priced 100, 200, ...; on the limited tab the first has an unknown stock.
    static void FillTab(int tab, int n) {
        for (int i = 0; i < n; ++i) {
            // The kinds alternate, draught for even i and knife for odd, but the id is then
            // replaced, so tests name goods by 5000 + i. Item 8, for example, is 5008 at a price
            // of 900.
            CItemRecord r = Item(i % 2 ? kKnife : kDraught, 5);
            r.SetItemId(5000 + i);
            r.m_price = 100 * (i + 1);
            // Only index 8, the ninth item, gets the count -1, so a tab filled with fewer than
            // nine has 5 of everything.
            r.m_count = i == 8 ? -1 : 5;
            itemfield::ExpireTime(r) = static_cast<int32_t>(plat::TimeMs() + (30 * 3600 + 5 * 60 + 9) * 1000);
            g_shopState.AddCashShopItem(tab, r);
        }
    }
    static void Category(uint32_t tab) {
        plat::Registry key;
        ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, g_setupKey + "\\Orbcoin"));
        // The value is stored as an unsigned 32-bit number, so a negative tab goes in as its
        // wrapped form.
        key.SetDword("CASH_CATEGORY", tab);
    }
    // Message 120 brings the two balances. The defaults cover the largest cart of these tests,
    // which costs 3600. The result is null when the window could not be made, so callers assert on
    // it.
    UInCashWnd* Open(int cash = 5000, int free = 1000) {
        auto* w = Make<UInCashWnd>(184);
        if (w)
            w->SendMsg(nullptr, 120, cash, free, 0, 0);
        return w;
    }
};

TEST_F(Shop, TheSavedTabIsKeptWithinTheTen) {
    const struct {
        uint32_t stored;
        // The range is 0 to 9. The stored -3 must be read back as a signed number to end at 0;
        // taken as unsigned it would be a huge value and end at 9 like the 12.
        int tab;
    } cases[] = {{12, 9}, {static_cast<uint32_t>(-3), 0}, {4, 4}};
    for (const auto& c : cases) {
        Category(c.stored);
        UInCashWnd* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_tab, c.tab) << static_cast<int32_t>(c.stored);
        // The saved tab matters when a window opens, so each case needs the previous window gone
        // first.
        g_windowMgr.DeleteWindow(184);
        g_windowMgr.ProcessInput();
    }
}

// A page holds eight goods, so page two begins with 5008 and has three. They run down the left
// column first, which is why the right column is empty although three goods are shown.
TEST_F(Shop, PageTwoOfElevenItems) {
    FillTab(8, 11);
    Category(8);
    UInCashWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_pageCount, 2);
    w->SendMsg(nullptr, 6, 294, 0, 0, 0);
    EXPECT_EQ(w->m_page, 2);
    CItemRecord r;
    w->GetItemAt(r, 100, 60);
    EXPECT_EQ(r.GetItemId(), 5008);
    w->GetItemAt(r, 100, 56 + 106); // a row boundary belongs to the upper row
    EXPECT_EQ(r.GetItemId(), 5008);
    // The record still holds 5008 from the call before, so this also shows that a point without
    // goods clears it.
    w->GetItemAt(r, 300, 60);
    EXPECT_EQ(r.GetItemId(), 0) << "the right column of page two is empty";
}

// The current time is a parameter, so no clock is involved. Hours are not folded into days: 108309
// seconds give 30 hours, 5 minutes and 9 seconds, with minutes and seconds padded to two digits. A
// time already past gives zero instead of a negative remainder.
TEST_F(Shop, TimeLeftIsInHoursAndStopsAtZero) {
    const uint32_t now = 1000000;
    EXPECT_EQ(UInCashWnd::TimeLeft(static_cast<int32_t>(now + (30 * 3600 + 5 * 60 + 9) * 1000), now),
              "30:05:09");
    EXPECT_EQ(UInCashWnd::TimeLeft(static_cast<int32_t>(now - 5000), now), "0:00:00");
}

TEST_F(Shop, TheCartTakesEightAndAFullStockAddsNothing) {
    Connect();
    FillTab(0, 11);
    UInCashWnd* w = Open();
    ASSERT_NE(w, nullptr);
    const auto drag = [&](int itemId, int amount) {
        // Kind 6 marks goods dragged from the grid, with the item id as text in the name. The
        // amount is filled in beforehand, as if the quantity had been answered, and message 38
        // then delivers the drop.
        mode->m_dragInfo.m_kind = 6;
        mode->m_dragInfo.m_name = std::to_string(itemId);
        mode->m_dragInfo.m_amount = amount;
        w->SendMsg(nullptr, 38, 0, 0, 0, 0);
    };
    for (int i = 0; i < 8; ++i)
        drag(5000 + i, 1);
    EXPECT_EQ(g_itemState.GetPurchaseCount(), 8);
    // The prices 100 to 800 add up to 3600.
    EXPECT_EQ(w->m_total, 3600);
    // Item 5009 is on the tab and costs 1000, and 4600 would still be within the 5000 of cash, so
    // only the limit of eight can refuse it.
    drag(5009, 1);
    EXPECT_EQ(g_itemState.GetPurchaseCount(), 8) << "a ninth item is refused";
    EXPECT_EQ(w->m_total, 3600);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << "the drag ended";

    // A limited item with 5 in stock: 4, then 3 more give 5; then nothing more.
    w->SendMsg(nullptr, 6, 363, 0, 0, 0);
    // Adding appends to a tab, so it is emptied first to hold just the two goods that follow. The
    // message after that shows tab 8, and the drags then refer to its goods.
    g_shopState.ClearCashShopTab(8);
    FillTab(8, 2);
    w->SendMsg(nullptr, 6, 366 + 8, 0, 0, 0);
    drag(5000, 4);
    // 4 + 3 would be 7, so the cart is filled up to the stock of 5 and a box says so. The next
    // drag finds no room at all and gives the second box.
    drag(5000, 3);
    EXPECT_EQ(g_itemState.GetPurchaseItemCount("5000"), 5);
    drag(5000, 1);
    EXPECT_EQ(g_itemState.GetPurchaseItemCount("5000"), 5);
    EXPECT_EQ(w->m_total, 500);
    ASSERT_EQ(mode->m_boxes.size(), 2u);
    EXPECT_EQ(mode->m_boxes[0].substr(0, 24), "Only 5 are left: that ma");
}

TEST_F(Shop, BuyingSendsTheCartWithTheFreeCash) {
    FillTab(0, 3);
    ModalAnswerMode answer;
    // The confirmation box is answered with 164 each time, which lets the purchase go on; the mode
    // also records the text of the box.
    answer.m_answer = 164;
    ASSERT_TRUE(nettest::ConnectClient(peer));
    UInCashWnd* w = Open(1000, 500);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 2; ++i) {
        // A copy, so setting the count does not change the window's own list.
        CItemRecord r = *std::next(w->m_itemList.begin(), i);
        r.m_count = i + 1;
        g_itemState.AddPurchaseItem(r);
        // The entries bypass the window's drop handling, so its total has to be kept in step by
        // hand: 100 x 1 + 200 x 2 = 500.
        w->m_total += static_cast<int64_t>(r.m_price) * r.m_count;
    }
    ASSERT_EQ(w->m_total, 500);
    const struct {
        const char* typed;
        uint32_t f;
        const char* box;
    } cases[] = {{"", 0, "Buy for 500 C?"}, {"500", 500, "Buy for 0 C and 500 free C?"}};
    // An empty field counts as no free cash. With 500 typed, the free cash covers the whole total
    // and 0 C remains. The second case sends the same goods again, so buying leaves the cart
    // filled.
    for (const auto& c : cases) {
        answer.m_boxes.clear();
        w->m_freeCashEdit->SetText(c.typed);
        w->SendMsg(nullptr, 6, 201, 0, 0, 0);
        // The length 30 is a head of 10 bytes (id, length, number of entries, free cash) and two
        // entries of 10 bytes each (item id, count and a 16-bit zero).
        const Bytes expected =
            Wire().U16(0x0848).U16(30).U16(2).U32(c.f).U32(5000).U32(1).U16(0).U32(5001).U32(2).U16(0).bytes;
        EXPECT_EQ(Sent(expected.size()), expected) << c.typed;
        ASSERT_EQ(answer.m_boxes.size(), 1u);
        EXPECT_NE(answer.m_boxes[0].find(c.box), std::string::npos) << answer.m_boxes[0];
    }
    // Free cash that is no number, or more than the account has, buys nothing.
    for (const char* typed : {"12abc", "600", "99999999999"}) {
        // The account has 500 free, so 600 is too much. The last text does not fit in 32 bits and
        // must be refused rather than cut down to a smaller number.
        w->m_freeCashEdit->SetText(typed);
        w->SendMsg(nullptr, 6, 201, 0, 0, 0);
        EXPECT_TRUE(Sent().empty()) << typed;
    }
}

// ---- the book -----------------------------------------------------------------------------------

class Book : public ItemWinTest {
  protected:
    // The name "1" leads to the file WriteBook writes, which must therefore exist first. Mode 264
    // opens the book for reading and 265 for automatic reading. Page 0 names no page and leaves
    // the choice to the bookmark, or to page 1 without a usable one.
    UIBookWnd* Open(int mode, int page = 0) {
        auto* w = Make<UIBookWnd>(106);
        if (w)
            w->SendMsg(nullptr, 94, reinterpret_cast<intptr_t>("1"), mode, page, 0);
        return w;
    }
    // Every fifth line is blank, so six lines give 1 to 4, a blank one and 6. The head goes in
    // front unchanged and needs its own line break to be a separate line.
    void WriteBook(int lines, const std::string& head = "") {
        std::string text = head;
        for (int i = 1; i <= lines; ++i)
            text += (i % 5 == 0 ? std::string() : "Line " + std::to_string(i)) + "\r\n";
        folder.Write("data/book/1.txt", text);
    }
};

TEST_F(Book, TheDescriptionOfAnOwnedBookOpensItWithItsReadButton) {
    WriteBook(19);
    Connect();
    const CItemRecord owned = Item(1, 2, true, 7);
    Own(owned);
    // What the inventory's right button sends the description window.
    auto* description = Make<UIItemCollectionWnd>(12);
    ASSERT_NE(description, nullptr);
    // The message carries a pointer, so the record has to outlive the call.
    description->SendMsg(nullptr, 24, reinterpret_cast<intptr_t>(&owned), 0, 0, 0);
    ASSERT_NE(description->m_readButton, nullptr);
    EXPECT_EQ(description->m_readButton->m_y, 6) << "a book shows its read buttons";
    vel::test::ClickAt(description->m_readButton, 0, 0);
    // Window 106 was not made by the test: the click on the read button opened it.
    auto* book = dynamic_cast<UIBookWnd*>(g_windowMgr.GetWindow(106));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->m_title, "Velmor Chronicle");
    EXPECT_EQ(book->m_pageCount, 1);

    // The book moves by its title strip only.
    auto carry = [book](int x, int y) {
        // Both points are copies in window coordinates and become screen coordinates here. The
        // move happens between the press and the held pass, so a drag that took hold shifts the
        // book by exactly 30, 20.
        book->LocalToScreen(&x, &y);
        vel::test::MouseAt(x, y, CMouse::BUTTON_PRESSED);
        vel::test::MouseAt(x + 30, y + 20, CMouse::BUTTON_HELD);
        vel::test::MouseAt(x + 30, y + 20, CMouse::BUTTON_RELEASED);
        vel::test::MouseAt(x + 30, y + 20, CMouse::BUTTON_UP);
    };
    const int left = book->m_x, top = book->m_y;
    carry(book->m_w - 8, 40);
    EXPECT_EQ(std::make_pair(book->m_x, book->m_y), std::make_pair(left, top)) << "a press on the page";
    // The first carry left the book where it was, so left and top are still the right base for
    // this one.
    carry(60, 8);
    EXPECT_EQ(std::make_pair(book->m_x, book->m_y), std::make_pair(left + 30, top + 20)) << "the title strip";
}

TEST_F(Book, PagesCountNineteenLinesAndTurn) {
    // The page count is the number of lines divided by 19, rounded up: 38 lines fill two pages and
    // the 39th starts a third.
    const struct { int lines, pages; } cases[] = {{19, 1}, {20, 2}, {38, 2}, {39, 3}};
    for (const auto& c : cases) {
        WriteBook(c.lines);
        // A fresh manager has neither the screen size nor the fixture's windows, so both are set
        // up again before the book is opened.
        g_windowMgr = UIWindowMgr();
        g_windowMgr.SetScreenSize(1024, 768);
        windows.Install();
        UIBookWnd* w = Open(264);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_pageCount, c.pages) << c.lines;
    }
    // The book of the last case, with 39 lines on three pages, is still open and serves the page
    // turning below.
    UIBookWnd* w = dynamic_cast<UIBookWnd*>(g_windowMgr.GetWindow(106));
    EXPECT_EQ(w->m_title, "Velmor Chronicle");
    EXPECT_EQ(w->m_page, 1);
    w->SendMsg(nullptr, 6, 332, 0, 0, 0);
    w->SendMsg(nullptr, 21, 0, 0, 0, 0);
    w->SendMsg(nullptr, 21, 0, 0, 0, 0);
    EXPECT_EQ(w->m_page, 3) << "the last page stays";
    EXPECT_EQ(w->m_textViewer->Count(), 1);
    w->SendMsg(nullptr, 20, 0, 0, 0, 0);
    EXPECT_EQ(w->m_page, 2);
}

TEST_F(Book, ABookmarkPastAShortenedBookOpensPageOne) {
    // Sixty lines make four pages, so page 4 is the last one.
    WriteBook(60);
    UIBookWnd* w = Open(264, 4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_page, 4);
    w->SendMsg(nullptr, 6, 178, 0, 0, 0); // closing keeps the page
    g_windowMgr.ProcessInput();
    // Twenty lines make two pages, so the kept page 4 no longer exists.
    WriteBook(20);
    w = Open(264, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_page, 1);
    // Opening on page 1 does not overwrite the bookmark, which is looked up by the book's title
    // and not by its file name.
    EXPECT_EQ(w->ReadBookmark("Velmor Chronicle"), 4);
    // A page from the server beyond the book, or below 1, opens page 1 too.
    w->SendMsg(nullptr, 92, 9, 0, 0, 0);
    EXPECT_EQ(w->m_page, 1);
    w->SendMsg(nullptr, 92, -2, 0, 0, 0);
    EXPECT_EQ(w->m_page, 1);
}

TEST_F(Book, ReadingAloudShowsALineEveryFourSecondsAndSkipsBlankOnes) {
    WriteBook(6);
    UIBookWnd* w = Open(265, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_show, 0) << "the window hides while it reads";
    // The first line appears at once; the four seconds are counted from there.
    w->OnProcess();
    ASSERT_EQ(windows.m_chatLines.size(), 1u);
    EXPECT_EQ(windows.m_chatLines[0], "Line 1");
    w->SendMsg(nullptr, 6, 332, 0, 0, 0);
    EXPECT_EQ(w->m_page, 1) << "the page buttons do nothing while reading";
    for (int step = 0; step < 3; ++step) {
        plat::AdvanceTime(3999);
        w->OnProcess();
        EXPECT_EQ(windows.m_chatLines.size(), static_cast<size_t>(1 + step));
        plat::AdvanceTime(1);
        w->OnProcess();
    }
    // Line 5 is blank: the same step shows line 6.
    plat::AdvanceTime(4000);
    w->OnProcess();
    EXPECT_EQ(windows.m_chatLines,
              (std::vector<std::string>{"Line 1", "Line 2", "Line 3", "Line 4", "Line 6"}));
    // The last line also gets its four seconds before the reader finds the end of the text.
    plat::AdvanceTime(4000);
    w->OnProcess();
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(106), nullptr) << "the end of the text closes the book";
}

TEST_F(Book, GoldenInRedAndAShortHeader) {
    WriteBook(8, "%FF0000\r\n");
    UIBookWnd* w = Open(264);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_lineCount, 8) << "the header line is not shown";
    EXPECT_EQ(w->m_textColour[0], 255);
    // The header now has a single digit and no line break. The missing digits count as zeros, so F
    // is read like F00000 and gives a red of 0xF0.
    folder.Write("data/book/1.txt", "%F");
    g_windowMgr.DeleteWindow(106);
    g_windowMgr.ProcessInput();
    w = Open(264);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ((std::vector<int>{w->m_textColour[0], w->m_textColour[1], w->m_textColour[2]}),
              (std::vector<int>{0xF0, 0, 0}));
    // For the chat, each colour mark, a caret with six hex digits, is cut out and the words around
    // it stay as they are.
    EXPECT_EQ(BookLineForChat("^ff0000Red^000000 and plain"), "Red and plain");
}

TEST_F(Book, ALanguageWithItsOwnCopyOfTheBookIsReadFromItsFolder) {
    WriteBook(20);
    std::string localized;
    for (int i = 1; i <= 40; ++i)
        localized += "Zeile " + std::to_string(i) + "\r\n";
    folder.Write("data/lang/book/1.txt", localized);
    CLanguage language;
    language.SetLanguageFolder("lang\\");
    // The global points at a local object, so it must be reset before this test returns.
    g_language = &language;
    g_serviceType = 1;
    UIBookWnd* w = Open(264);
    // Both globals are put back before the first assertion, because a failing ASSERT leaves the
    // test at once and would keep them set for later tests.
    g_serviceType = 0;
    g_language = nullptr;
    ASSERT_NE(w, nullptr);
    // Forty lines are 19 + 19 + 2, three pages; the plain copy's twenty would make two.
    EXPECT_EQ(w->m_pageCount, 3) << "the language's forty lines, not the twenty of the plain copy";
    ASSERT_FALSE(w->m_lines.empty());
    EXPECT_EQ(w->m_lines[0], "Zeile 1");
}

// ---- the pictures -------------------------------------------------------------------------------

TEST_F(Book, PicturesOfACardAndAnNpc) {
    // One layer 40 x 100 at (-20, -60) lands at ((75 - 40) / 2, (125 - 100) / 2).
    vel::test::SprFile spr;
    vel::test::SprTrueImage image;
    image.width = 40;
    image.height = 100;
    image.argb.assign(40 * 100, 0xFFC04040u);
    spr.trueColour.push_back(image);
    folder.Write("data/sprite/npc/bryn.spr", spr.Bytes());
    // The offset -20, -60 is deliberately not centred, so the place checked below shows that the
    // picture is centred by its bounds and not by its origin.
    folder.Write("data/sprite/npc/bryn.act", vel::test::OneTrueClipAct(-20, -60, 40, 100).Bytes());
    auto* npc = Make<UIMonsterDisplayWnd>(201);
    ASSERT_NE(npc, nullptr);
    npc->SendMsg(nullptr, 62, reinterpret_cast<intptr_t>("bryn"), 0, 0, 0);
    // The message only asks for a redraw: the picture is there once the window is drawn.
    const vel::test::golden::Image picture = vel::test::golden::ComposedPicture(*npc);
    const auto at = [&](int x, int y) { return picture.pixels[static_cast<size_t>(y * picture.width + x)]; };
    // In the 75 x 125 picture the layer starts at 17, 12 and covers x 17 to 56 and y 12 to 111.
    // These two points are its opposite corners, and the four in the loop lie one pixel outside
    // each edge.
    EXPECT_EQ(at(17, 12) & 0xFFFFFF, 0xC04040u);
    EXPECT_EQ(at(56, 111) & 0xFFFFFF, 0xC04040u);
    for (const auto& [x, y] : {std::pair{16, 12}, std::pair{17, 11}, std::pair{57, 111}, std::pair{56, 112}})
        EXPECT_NE(at(x, y) & 0xFFFFFF, 0xC04040u) << x << "," << y;
    // Its close button shuts it.
    for (UIWindow* child : npc->m_children)
        if (child->m_id == 178) {
            vel::test::ClickAt(child, child->m_w / 2, child->m_h / 2);
            // The click asks the window to close, so its list of children is not walked any
            // further.
            break;
        }
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(201), nullptr);

    auto* card = Make<UICardItemIllustWnd>(47);
    ASSERT_NE(card, nullptr);
    card->SendMsg(nullptr, 62, reinterpret_cast<intptr_t>("4001"), 1, 0, 0);
    EXPECT_NE(card->m_bitmapPath.find("cardBmp\\mossling.bmp"), std::string::npos);
    // This message differs in nothing from the first one; repeating the card that is shown works
    // as a switch.
    card->SendMsg(nullptr, 62, reinterpret_cast<intptr_t>("4001"), 1, 0, 0);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(47), nullptr) << "the same card again closes it";
}

} // namespace
} // namespace itemwin

namespace itemwin {
namespace {

/// The cash shop under the mouse of the window manager's input passes.
class ShopMouse : public Shop {
  protected:
    /// The screen point of a window point.
    static std::pair<int, int> At(const UIWindow* w, int x, int y) {
        w->LocalToScreen(&x, &y);
        return {x, y};
    }
    static void Pass(std::pair<int, int> p, int left, int right = CMouse::BUTTON_UP, int wheel = 0) {
        // The wheel is set for a single pass and cleared after it, or the next pass would scroll
        // again.
        g_mouse.m_wheel = wheel;
        vel::test::MouseAt(p.first, p.second, left, right);
        g_mouse.m_wheel = 0;
    }
    /// A grid item put into the cart as the count prompt's answer does.
    void ToCart(UInCashWnd* w, int itemId) {
        mode->m_dragInfo.m_kind = 6;
        mode->m_dragInfo.m_name = std::to_string(itemId);
        mode->m_dragInfo.m_amount = 1;
        w->SendMsg(nullptr, 38, 0, 0, 0, 0);
    }
    /// The middle of a cart row, and of a grid cell of the left column.
    static std::pair<int, int> CartRow(const UInCashWnd* w, int row) {
        // The row is counted on screen, not in the cart: with m_cartFirstRow at 2, row 0 is the
        // third entry.
        return At(w, 520, w->m_gridTop + row * w->m_rowHeight + 10);
    }
    static std::pair<int, int> GridCell(const UInCashWnd* w, int row) {
        return At(w, 150, w->m_gridTop + row * w->m_rowHeight + 10);
    }
    /// n goods of a tab as the server's list gives them (inventory index -1), priced 100, 200, ...
    static void ListTab(int tab, int n) {
        for (int i = 0; i < n; ++i) {
            // Unlike FillTab, all goods are draughts here and no count or expiry time is set.
            CItemRecord r = Item(kDraught, 4, true, -1);
            r.SetItemId(5000 + i);
            r.m_price = 100 * (i + 1);
            g_shopState.AddCashShopItem(tab, r);
        }
    }
};

TEST_F(ShopMouse, CartRowsScrollWithTheWheelAndLeaveByADoubleClickOrADragBack) {
    Connect();
    ListTab(0, 11);
    UInCashWnd* w = Open();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 5; ++i)
        ToCart(w, 5000 + i);
    ASSERT_EQ(g_itemState.GetPurchaseCount(), 5);
    ASSERT_EQ(w->m_total, 1500);

    // Three rows are visible, so the view follows the newest entry to first row 5 - 3 = 2.
    EXPECT_EQ(w->m_cartFirstRow, 2) << "five entries show their last three";
    Pass(CartRow(w, 0), CMouse::BUTTON_UP, CMouse::BUTTON_UP, 1);
    EXPECT_EQ(w->m_cartFirstRow, 1) << "a notch away from the user shows the row above";
    Pass(CartRow(w, 0), CMouse::BUTTON_UP, CMouse::BUTTON_UP, -1);
    EXPECT_EQ(w->m_cartFirstRow, 2);

    // A double click takes the row's entry out of the cart: the top row shows the third entry.
    Pass(CartRow(w, 0), CMouse::BUTTON_DOUBLECLICK);
    Pass(CartRow(w, 0), CMouse::BUTTON_UP);
    EXPECT_EQ(g_itemState.GetPurchaseCount(), 4);
    // The entry removed was 5002 at 300, which takes the total from 1500 to 1200.
    EXPECT_EQ(w->m_total, 1200);
    EXPECT_EQ(g_itemState.GetPurchaseItemCount("5002"), 0);
    EXPECT_EQ(w->m_cartFirstRow, 1) << "four entries scroll by one row";

    // A cart row dragged back onto the goods leaves the cart.
    Pass(CartRow(w, 0), CMouse::BUTTON_PRESSED);
    // A drag out of the cart has kind 4, one from the goods kind 6; the kind tells the window
    // which way the item is going.
    EXPECT_EQ(mode->m_dragInfo.m_kind, 4);
    Pass(CartRow(w, 0), CMouse::BUTTON_UP);
    const auto grid = GridCell(w, 1);
    // The release above happened over the cart, so the drop on the goods is delivered here by
    // hand. Row 0 now shows the second entry, 5001 at 200, which brings the total to 1000.
    ASSERT_TRUE(g_windowMgr.DropAt(grid.first, grid.second, &mode->m_dragInfo));
    EXPECT_EQ(g_itemState.GetPurchaseCount(), 3);
    EXPECT_EQ(g_itemState.GetPurchaseItemCount("5001"), 0);
    EXPECT_EQ(w->m_total, 1000);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << "the drop ended the drag";
}

TEST_F(ShopMouse, GoodsAreDescribedByTheRightButtonAndDraggedTowardsTheCart) {
    Connect();
    ListTab(0, 3);
    UInCashWnd* w = Open();
    ASSERT_NE(w, nullptr);
    Pass(GridCell(w, 0), CMouse::BUTTON_UP, CMouse::BUTTON_PRESSED);
    Pass(GridCell(w, 0), CMouse::BUTTON_UP, CMouse::BUTTON_RELEASED);
    EXPECT_NE(g_windowMgr.GetWindow(12), nullptr) << "the item description";

    Pass(GridCell(w, 0), CMouse::BUTTON_PRESSED);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 6);
    EXPECT_EQ(mode->m_dragInfo.m_name, "5000");
    // The button goes up over the grid and the drag information stays, so DropAt can hand it to
    // the cart.
    Pass(GridCell(w, 0), CMouse::BUTTON_UP);
    const auto cart = CartRow(w, 0);
    ASSERT_TRUE(g_windowMgr.DropAt(cart.first, cart.second, &mode->m_dragInfo));
    // Over the cart the quantity prompt asks how many; nothing is in the cart before its answer.
    UIWindow* prompt = g_windowMgr.GetWindow(15);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->m_show, 1);
    EXPECT_EQ(g_itemState.GetPurchaseCount(), 0);
}

TEST_F(ShopMouse, TheSearchButtonGathersTheNamedGoodsOnTheSearchTab) {
    Connect();
    // Two tabs hold the same knife and a third holds something else, so the result shows both the
    // matching and the removal of duplicates.
    g_shopState.AddCashShopItem(1, Item(kKnife, 4, true, -1));
    g_shopState.AddCashShopItem(2, Item(kKnife, 4, true, -1)); // the same item on another tab: listed once
    g_shopState.AddCashShopItem(3, Item(kDraught, 4, true, -1));
    UInCashWnd* w = Open();
    ASSERT_NE(w, nullptr);
    UIWindow* search = nullptr;
    for (UIWindow* child : w->m_children)
        if (child->m_id == 342)
            search = child;
    ASSERT_NE(search, nullptr);
    // The point is worked out once and used for both clicks, which holds as long as the shop does
    // not move.
    int x = search->m_w / 2, y = search->m_h / 2;
    search->LocalToScreen(&x, &y);
    auto click = [&] {
        vel::test::MouseAt(x, y, CMouse::BUTTON_PRESSED);
        vel::test::MouseAt(x, y, CMouse::BUTTON_RELEASED);
        vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
    };
    // Part of the name is enough to find the item.
    w->m_searchEdit->SetText("Knif");
    click();
    EXPECT_EQ(g_shopState.GetCashShopTabCount(9), 1);
    EXPECT_EQ(w->m_tab, 9) << "the search tab is shown";
    EXPECT_STREQ(w->m_searchEdit->GetText(), "") << "the search text is emptied";

    // Emptied so that the count below covers the second search alone.
    mode->m_boxes.clear();
    w->m_searchEdit->SetText("Ogre");
    click();
    // A search without a hit also clears the knife the earlier search left on the tab.
    EXPECT_EQ(g_shopState.GetCashShopTabCount(9), 0);
    EXPECT_EQ(mode->m_boxes.size(), 1u) << "nothing found is said in a box";
}

} // namespace
} // namespace itemwin
