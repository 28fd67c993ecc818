// The styling shop against a small catalogue: stepping through hair styles, the payment rows and
// what they let the player buy, the purchase packet, the accessory catalogue's grid and the
// favourites file.
#include "ShopFixture.h"

#include "ModalAnswer.h"
#include "MouseGestures.h"
#include "Packets.h"
#include "data/tables/ItemTables.h"
#include "platform/fs/Fs.h"
#include "state/GameStateItems.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateWallet.h"
#include "ui/controls/UICheckBox.h"
#include "ui/windows/shop/UIStylingShopWnd.h"

#include <algorithm>

namespace {

using nettest::Wire;

// One id ties three places together: the class entry added in SetUp, the window made in Open and
// the one deleted in TearDown. For an id without an entry in m_classes the fixture supplies a spy,
// and the cast in Open would then give null.
constexpr int kStyling = 281;

/// Tables of { goods, diru, item, alternative, doram }.
const char* const kCatalogue =
    "StylingShopTables = {\n"
    "  HeadPalette = { {1, 100, 0, 0, 1}, {2, 100, 0, 0, 1}, {3, 100, 0, 0, 1} },\n"
    "  HeadStyle = { {2, 200, 0, 0, 0}, {1, 200, 0, 0, 0}, {5, 300, 0, 0, 0} },\n"
    "  DoramHeadStyle = { {1, 200, 0, 0, 1}, {2, 200, 0, 0, 1} },\n"
    "  BodyPalette = { {0, 300, 0, 0, 0}, {2, 300, 0, 0, 0}, {1, 300, 0, 0, 0} },\n"
    "  DoramBodyPalette = { {0, 300, 0, 0, 1} },\n"
    "  TopAccessory = { {5101, 100, 0, 0, 1} },\n"
    "  MidAccessory = { },\n"
    "  BottomAccessory = { },\n"
    "}\n"
    "StylingShopColouring = { [2] = false }\n"
    "local function Entry(name, seq) local t = StylingShopTables[name] if t == nil then return nil end "
    "return t[seq] end\n"
    "function StylingShop_GetSizeInTable(name) local t = StylingShopTables[name] if t == nil then return 0 "
    "end "
    "return #t end\n"
    "function StylingShop_GetGoods(name, seq) local e = Entry(name, seq) if e == nil then return 0 end "
    "return e[1] end\n"
    "function StylingShop_GetPayment(name, seq) local e = Entry(name, seq) if e == nil then return 0, 0, 0 "
    "end "
    "return e[2], e[3], e[4] end\n"
    "function StylingShop_GetIsColoring(seq) return StylingShopColouring[seq] ~= false end\n"
    "function StylingShop_GetIsDoram(name, seq) local e = Entry(name, seq) return e ~= nil and e[5] == 1 "
    "end\n";

class StylingShopTest : public ShopTest {
  protected:
    void SetUp() override {
        // The base comes first because it resets the game state: player and wallet values set
        // before it would be lost.
        ShopTest::SetUp();
        // The base has already installed the hook that makes windows, but the hook searches
        // m_classes at each call, so an entry added now is still found.
        m_classes[kStyling] = [] { return std::make_unique<UIStylingShopWnd>(); };
        // A sequence number is a place in a table counted from 1, while the goods number is the
        // value worn. They differ on purpose: in HeadStyle, entry 1 is goods 2, entry 2 is goods 1
        // and entry 3 is goods 5, so mixing the two up makes a test fail.
        Script(kCatalogue);
        g_playerState.m_job = 0;
        g_playerState.m_nHairStyle = 2;
        g_playerState.m_nHairColor = 0;
        // Enough for a hair colour (100) and a hair style (200) together, but not for a clothes
        // colour (300) on top of them.
        g_walletState.m_money = 450;
        // The placeholder puts the savedata folder in place, where the favourites file is kept.
        m_folder.Write("savedata/.keep", "");
        ASSERT_TRUE(held.Connect(peer));
    }
    void TearDown() override {
        // The item descriptions are global, so entries made by one test would otherwise still be
        // there for the next.
        ClearItemTables();
        // The shop goes while the connection and the base's world still stand; the base then
        // replaces the whole window manager.
        g_windowMgr.DeleteWindow(kStyling);
        CVelConnection::GetInstance().Disconnect();
        ShopTest::TearDown();
    }
    // A function that returns a value cannot use ASSERT, so a wrong window is reported here but
    // the test goes on. Each caller therefore checks for null itself before using the shop.
    UIStylingShopWnd* Open() {
        auto* shop = dynamic_cast<UIStylingShopWnd*>(g_windowMgr.MakeWindow(kStyling));
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    // Searches the shop's pairs of button and page by the button's id and gives the page, or null
    // when no tab has that id. The pages exist whether shown or not, so a test can reach a hidden
    // one.
    static UIStylingshopTabParentWnd* Page(UIStylingShopWnd& shop, int id) {
        for (const auto& [button, page] : shop.m_tabs)
            if (button->m_id == id)
                return page;
        return nullptr;
    }
    // The result of the read is not looked at: bytes starts empty, so a file that could not be
    // read shows up as a difference in the caller's comparison.
    static std::string File() {
        std::vector<uint8_t> bytes;
        plat::fs::ReadFile(UIMyStyleWnd::kFileName, bytes);
        return std::string(bytes.begin(), bytes.end());
    }
    // The hair style is 5 whatever sequence is passed, so records from here differ by name, slot
    // and seq[1]. Tests that depend on the other sequences assign the whole of seq afterwards.
    static FavouriteRecord Record(const std::string& name, int slot, int headStyleSeq) {
        FavouriteRecord r;
        r.characterName = name;
        r.look.slotNum = slot;
        r.look.headStyle = 5;
        r.look.seq[1] = headStyleSeq;
        return r;
    }

    static UIStylingShopButton* Tab(UIStylingShopWnd& shop, int id) {
        for (const auto& [button, page] : shop.m_tabs)
            if (button->m_id == id)
                return button;
        return nullptr;
    }
    // Looks at direct children and not deeper, and returns the first with the id. A button that
    // sits inside a page's preview has to be searched for from that preview, not from the page or
    // the shop.
    static UIWindow* Child(UIWindow* w, int id) {
        for (UIWindow* c : w->Children())
            if (c->m_id == id)
                return c;
        return nullptr;
    }
    /// A click on a tab's button, pressed and released on it.
    static void ClickTab(UIStylingShopWnd& shop, int id) {
        UIStylingShopButton* tab = Tab(shop, id);
        // A failed ASSERT leaves this helper but not the test that called it, so the test's later
        // expectations still run.
        ASSERT_NE(tab, nullptr);
        vel::test::ClickAt(tab, 0, 0);
    }
    /// A 24 x 24 item picture "name" for an item id with a view id.
    void Headgear(int itemId, int view, const char* name) {
        ItemDescTable()[itemId].identifiedResName = name;
        ItemDescTable()[itemId].identifiedName = name;
        // The view id is what a look stores when the item is worn, not the item id: item 5102 with
        // view 18 gives topAcc 18.
        ItemDescTable()[itemId].classNum = view;
        // The file name has to match identifiedResName set above, since the icon is found through
        // that name.
        m_folder.Write(std::string("data/texture/유저인터페이스/item/") + name + ".bmp",
                       mkclient::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, 0x3C5AA0)));
    }

    // Members are destroyed in reverse order, so held goes before the peer it was connected to.
    // Keep them in this order.
    nettest::Peer peer;
    nettest::HeldSends held;
};

// Checks stepping directly on the preview, without its buttons. A step takes a sequence number,
// moves it by one within the table and hands back the goods value found there.
TEST_F(StylingShopTest, StepsWrapBothWaysAndValueOneShowsAsZeroForMostJobs) {
    UIStylingShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    UIDisplayCharacter& preview = *Page(*shop, UIStylingShopWnd::kTabHair)->m_preview;
    EXPECT_EQ(preview.m_look.seq[1], 1) << "the player's hair style 2 is entry 1";
    struct Case {
        int job;
        bool next;
        int seq, wantSeq, wantValue;
    } cases[] = {
        {0, true, 3, 1, 2},    {0, false, 1, 3, 5}, {0, true, 1, 2, 0}, // goods 1 shows as 0
        {4001, true, 1, 2, 1}, {0, false, 3, 2, 0},
    };
    // HeadStyle has three entries with goods 2, 1 and 5. Next from 3 wraps to 1 and gives 2;
    // previous from 1 wraps to 3 and gives 5. Entry 2 holds goods 1, which reads as 0 for job 0
    // but stays 1 for job 4001.
    for (const Case& c : cases) {
        g_playerState.m_job = c.job;
        // The value starts at -1, which none of the cases expects, so a step that leaves it
        // unwritten is noticed.
        int32_t seq = c.seq, value = -1;
        if (c.next)
            preview.StepNext("HeadStyle", seq, value);
        else
            preview.StepPrevious("HeadStyle", seq, value);
        EXPECT_EQ(seq, c.wantSeq) << c.job << " " << c.seq << " " << c.next;
        EXPECT_EQ(value, c.wantValue) << c.job << " " << c.seq << " " << c.next;
    }
    // The script reports size 0 for a table it does not know. Wrapping inside an empty table has
    // no answer, so both arguments must come back as they went in, even a sequence that would be
    // out of range elsewhere.
    int32_t seq = 4, value = 9;
    preview.StepNext("NoSuchTable", seq, value);
    EXPECT_EQ(seq, 4) << "an empty table changes nothing";
    EXPECT_EQ(value, 9);
}

TEST_F(StylingShopTest, RowsArePaidInOrderUntilTheDiruRunsOut) {
    UIStylingShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    UIStylingshopTabParentWnd* hair = Page(*shop, UIStylingShopWnd::kTabHair);
    UIDisplayCharacter& preview = *hair->m_preview;
    UIShowInfoWnd& panel = *hair->m_panel;
    // Rows, ticks and the buy button are worked out while the panel draws. After each change to
    // the look or the wallet the panel must be drawn again before anything is checked.
    panel.OnDraw();
    EXPECT_TRUE(panel.m_rows.empty()) << "the player's own look";
    // A user value of 1 bars the buy button and 0 frees it.
    EXPECT_EQ(shop->m_buyButton->m_userData, 1) << "nothing to buy";
    // Hair colour 100, hair style 200 (entry 3 costs 300: take entry 2), clothes colour 300.
    preview.m_look.headPalette = 3;
    // The three parts use seq[0] for hair colour, seq[1] for hair style and seq[2] for clothes
    // colour, and appear as row kinds 1, 2 and 3. The price comes from the entry that seq names,
    // so entry 1 with palette 3 still costs 100.
    preview.m_look.seq[0] = 1;
    preview.m_look.headStyle = 1;
    preview.m_look.seq[1] = 2;
    preview.m_look.bodyPalette = 2;
    preview.m_look.seq[2] = 1;
    panel.OnDraw();
    EXPECT_EQ(panel.m_rows, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(panel.m_checks[0]->m_state, 1);
    EXPECT_EQ(panel.m_checks[1]->m_state, 1) << "100 + 200 = 300 of 450";
    EXPECT_EQ(panel.m_checks[2]->m_state, 0) << "600 > 450";
    EXPECT_EQ(panel.m_allPayable, 0);
    EXPECT_EQ(shop->m_buyButton->m_userData, 1);
    // Exactly the total, 100 + 200 + 300: having just enough counts as payable.
    g_walletState.m_money = 600;
    panel.OnDraw();
    EXPECT_EQ(panel.m_allPayable, 1);
    EXPECT_EQ(shop->m_buyButton->m_userData, 0);

    // Undoing the hair colour rebuilds the other rows in kind order.
    preview.m_look.headPalette = 0;
    // Here seq[0] is still 1. The row goes because the palette itself is back at the player's own
    // 0, so a row depends on the look differing and not on its sequence number.
    panel.OnDraw();
    EXPECT_EQ(panel.m_rows, (std::vector<int>{2, 3}));

    // Reading the held packets also empties them, so this discards whatever was sent before the
    // purchase.
    held.Sent();
    ModalAnswerMode answers;
    answers.m_answer = MB_RESULT_YES;
    // Message 6 with id 201 is the press of the buy button; the confirmation it raises gets the
    // answer set in answers.
    shop->SendMsg(nullptr, 6, 201, 0, 0, 0);
    // After the packet number come six sequence numbers. Hair colour is 0 although seq[0] still
    // holds 1, because it is no longer being changed; hair style is entry 2 and clothes colour
    // entry 1. The last three kinds were left alone.
    EXPECT_EQ(held.Sent(), Wire().U16(0x0a46).U16(0).U16(2).U16(1).U16(0).U16(0).U16(0).bytes);
    answers.m_answer = MB_RESULT_NO;
    shop->SendMsg(nullptr, 6, 201, 0, 0, 0);
    EXPECT_TRUE(held.Sent().empty()) << "answered no";
}

TEST_F(StylingShopTest, APayableRowIsWrittenInTheShopsReddishBrownAndAnUnpayableOneInGrey) {
    UIStylingShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    UIStylingshopTabParentWnd* hair = Page(*shop, UIStylingShopWnd::kTabHair);
    UIDisplayCharacter& preview = *hair->m_preview;
    UIShowInfoWnd& panel = *hair->m_panel;
    preview.m_look.headPalette = 3;
    preview.m_look.seq[0] = 1;
    preview.m_look.bodyPalette = 2;
    preview.m_look.seq[2] = 1;
    g_walletState.m_money = 150;
    panel.OnDraw();
    // Kinds 1 and 3 take the first two rows with no gap for kind 2, so the indices used below are
    // places in m_rows and not kinds.
    ASSERT_EQ(panel.m_rows, (std::vector<int>{1, 3}));
    // The panel is divided into six rows of equal height; a row's text starts that many row
    // heights below m_textY.
    const int rowHeight = panel.m_h / 6;
    // The pixels of a row's text line: the colours drawn there, as red-green-blue.
    const auto colours = [&](int row) {
        std::vector<uint32_t> seen;
        // The mask drops the top byte of the pixel, leaving red, green and blue to compare.
        for (int y = panel.m_textY + row * rowHeight; y < panel.m_textY + row * rowHeight + 12; ++y)
            for (int x = panel.m_textX; x < panel.m_w; ++x)
                seen.push_back(panel.m_dc->GetPixels()[y * panel.m_w + x] & 0xFFFFFF);
        return seen;
    };
    const auto has = [](const std::vector<uint32_t>& seen, uint32_t rgb) {
        // One pixel of the exact colour is enough, so the test does not depend on the shapes of
        // the letters.
        return std::find(seen.begin(), seen.end(), rgb) != seen.end();
    };
    const std::vector<uint32_t> paid = colours(0), unpaid = colours(1);
    EXPECT_TRUE(has(paid, 0x845A5A)) << "100 of 150: red 0x84, green and blue 0x5A";
    // The same colour with red and blue exchanged: it must be absent, which shows that the
    // channels are in the right order.
    EXPECT_FALSE(has(paid, 0x5A5A84));
    EXPECT_TRUE(has(unpaid, 0xBFBFBF)) << "400 of 150";
}

TEST_F(StylingShopTest, ADoramPlayerMayNotColourAStyleThatRefusesIt) {
    // The job is set before the shop opens, so that its pages are built for this player.
    g_playerState.m_job = 4218;
    UIStylingShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    auto* hair = dynamic_cast<UIBasicStylingWnd*>(Page(*shop, UIStylingShopWnd::kTabHair));
    ASSERT_NE(hair, nullptr);
    ASSERT_EQ(hair->m_colourButtons.size(), 3u);
    ModalAnswerMode answers;
    answers.m_answer = MB_RESULT_OK;
    // The script marks style entry 2 as not to be coloured. Entry 1 is not listed, and the script
    // treats anything other than an explicit false as allowed.
    hair->m_preview->m_look.seq[1] = 2;
    // The third colour button stands for palette entry 3. When refused it raises one box and
    // leaves the palette at 0; with style entry 1 the same press sets both the palette and seq[0]
    // to 3.
    hair->SendMsg(hair->m_colourButtons[2], 6, 472, 0, 0, 0);
    EXPECT_EQ(answers.m_boxes.size(), 1u);
    EXPECT_EQ(hair->m_preview->m_look.headPalette, 0);
    hair->m_preview->m_look.seq[1] = 1;
    hair->SendMsg(hair->m_colourButtons[2], 6, 472, 0, 0, 0);
    EXPECT_EQ(hair->m_preview->m_look.headPalette, 3);
    EXPECT_EQ(hair->m_preview->m_look.seq[0], 3);
}

TEST_F(StylingShopTest, TheCatalogueKeepsAtLeastOneColumn) {
    // With 31 pixels to an icon and its gap, width 40 gives 40 / 31 - 1 = 0 and width 20 gives 0 -
    // 1 = -1. Both have to be raised to 1, or the layout would divide by zero or by a negative
    // number.
    struct Case {
        int width, columns;
    } cases[] = {{217, 6}, {40, 1}, {20, 1}};
    std::string script = kCatalogue;
    // Assigned after the catalogue's own text, so it replaces that TopAccessory. Seven entries are
    // one more than the widest case fits in a row, and sharing one item means a single picture
    // will do.
    script += "StylingShopTables.TopAccessory = { {5101, 1, 0, 0, 1}, {5101, 1, 0, 0, 1}, {5101, 1, 0, 0, 1},\n"
              "  {5101, 1, 0, 0, 1}, {5101, 1, 0, 0, 1}, {5101, 1, 0, 0, 1}, {5101, 1, 0, 0, 1} }\n";
    Script(script.c_str());
    // A 24 x 24 icon: 217 / (24 + 7) - 1 = 6 columns.
    ItemDescTable()[5101].identifiedResName = "testcap";
    m_folder.Write("data/texture/유저인터페이스/item/testcap.bmp",
                   mkclient::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, 0x3C5AA0)));
    for (const Case& c : cases) {
        UIAccessoryShowCase showCase(c.width, 204);
        showCase.Create(c.width, 204);
        ASSERT_EQ(showCase.m_icons.size(), 7u) << c.width;
        const int w = showCase.m_icons[0]->m_w, h = showCase.m_icons[0]->m_h;
        // The expected column counts hold for 24 pixel icons, so the width is confirmed before the
        // positions are compared.
        ASSERT_EQ(w, 24);
        // The seventh icon shows where a row breaks. At width 217 it is column 0 of row 1: x =
        // 6.51 + 2.5, cut to 9, and y = 31 + 6.12, cut to 37. With one column it is in row 6, at y
        // = 186 + 6.12, cut to 192.
        const int col6 = (6 % c.columns), row6 = 6 / c.columns;
        EXPECT_EQ(showCase.m_contentPos.at(showCase.m_icons[6]).first,
                  static_cast<int>(col6 * (w + 7) + c.width * 0.03 + 2.5))
            << c.width;
        EXPECT_EQ(showCase.m_contentPos.at(showCase.m_icons[6]).second, static_cast<int>(row6 * (h + 7) + 204 * 0.03))
            << c.width;
    }
}

TEST_F(StylingShopTest, FavouritesRecordsRoundTripAndOthersLooksAreKept) {
    FavouriteRecord mine = Record("Mira", 1, 3);
    mine.look.headPalette = 2;
    mine.look.seq = {1, 3, 2, 0, 0, 0};
    const std::string file = UIMyStyleWnd::FormatRecord(Record("Miranda", 0, 2)) + UIMyStyleWnd::FormatRecord(mine) +
                             UIMyStyleWnd::FormatRecord(Record("Tova", 3, 1));
    std::vector<FavouriteRecord> read;
    // Returning false lets the scan go on to the next record, which is how all three are
    // collected.
    UIMyStyleWnd::ParseFavourites(file, [&](const FavouriteRecord& r) {
        read.push_back(r);
        return false;
    });
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].characterName, "Mira");
    EXPECT_EQ(read[1].look.slotNum, 1);
    EXPECT_EQ(read[1].look.headPalette, 2);
    EXPECT_EQ(read[1].look.seq, mine.look.seq);
    // Comparing the text again also covers the written fields that are not checked one by one
    // above.
    EXPECT_EQ(UIMyStyleWnd::FormatRecord(read[1]), UIMyStyleWnd::FormatRecord(mine));

    // "Mira" lies inside "Miranda": only her own record is hers.
    m_folder.Write("savedata/LikeListInfoFile.lua", file);
    {
        // The file has to be in place before this, since the favourites page fills its slots from
        // it.
        UIStylingShopWnd* shop = Open();
        ASSERT_NE(shop, nullptr);
        auto* favourites = dynamic_cast<UIMyStyleWnd*>(Page(*shop, UIStylingShopWnd::kTabFavourite));
        ASSERT_NE(favourites, nullptr);
        // Miranda's record is for slot 0. Matching the name as a part of hers, and not as a whole,
        // would fill this slot.
        EXPECT_EQ(favourites->m_slots[0], nullptr);
        ASSERT_NE(favourites->m_slots[1], nullptr);
        EXPECT_EQ(favourites->m_slots[1]->m_preview->m_look.seq, mine.look.seq);
        EXPECT_EQ(favourites->m_slots[2], nullptr);
        // The shop must be closed and cleared away before the file is compared. The pointers above
        // are dead after this, which the inner block keeps from being used.
        g_windowMgr.DeleteWindow(kStyling);
        g_windowMgr.ProcessDeadWindows();
    }
    // Others first, in their order; then this character's slots.
    EXPECT_EQ(File(), UIMyStyleWnd::FormatRecord(Record("Miranda", 0, 2)) +
                          UIMyStyleWnd::FormatRecord(Record("Tova", 3, 1)) + UIMyStyleWnd::FormatRecord(mine));
}

TEST_F(StylingShopTest, ALaterRecordForATakenSlotReplacesTheEarlierOne) {
    FavouriteRecord first = Record("Mira", 0, 1), second = Record("Mira", 0, 3);
    // Sets the remaining sequences to 0 so that the hair style is the one part chosen.
    second.look.seq = {0, 3, 0, 0, 0, 0};
    m_folder.Write("savedata/LikeListInfoFile.lua",
                   UIMyStyleWnd::FormatRecord(first) + UIMyStyleWnd::FormatRecord(second));
    UIStylingShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    auto* favourites = dynamic_cast<UIMyStyleWnd*>(Page(*shop, UIStylingShopWnd::kTabFavourite));
    ASSERT_NE(favourites, nullptr);
    ASSERT_NE(favourites->m_slots[0], nullptr);
    EXPECT_EQ(favourites->m_slots[0]->m_preview->m_look.seq[1], 3);
    // Checking the slot pointer alone would miss a first window that was replaced there but stayed
    // among the page's children. Counting the children of the slot type shows that it was removed
    // as well.
    int slotWindows = 0;
    for (UIWindow* child : favourites->Children())
        slotWindows += dynamic_cast<UISlotOfMyStyleWnd*>(child) != nullptr;
    EXPECT_EQ(slotWindows, 1);
}

TEST_F(StylingShopTest, AFavouriteBoughtLeavesOnlyWhenTheServerTakesIt) {
    FavouriteRecord look = Record("Mira", 0, 3);
    look.look.seq = {0, 3, 0, 0, 0, 0};
    m_folder.Write("savedata/LikeListInfoFile.lua", UIMyStyleWnd::FormatRecord(look));
    UIStylingShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    auto* favourites = dynamic_cast<UIMyStyleWnd*>(Page(*shop, UIStylingShopWnd::kTabFavourite));
    ASSERT_NE(favourites, nullptr);
    ASSERT_NE(favourites->m_slots[0], nullptr);
    // Whether the look can be paid for is worked out on drawing, so the panel is drawn before
    // buying. Hair style entry 3 costs 300, within the 450 held.
    favourites->m_slots[0]->m_panel->OnDraw();
    held.Sent();
    // Chosen directly, without a click, to test the purchase apart from the mouse handling.
    favourites->m_selected = 0;
    favourites->BuySelected();
    EXPECT_EQ(held.Sent(), Wire().U16(0x0a46).U16(0).U16(3).U16(0).U16(0).U16(0).U16(0).bytes);
    EXPECT_NE(favourites->m_slots[0], nullptr) << "sent, not yet taken";
    // Plays the part of the server's acceptance. The slot has to survive until this point so that
    // a purchase the server turns down does not lose the stored look.
    StylingShopPurchaseAccepted();
    EXPECT_EQ(favourites->m_slots[0], nullptr);
}

} // namespace

TEST_F(StylingShopTest, TabsLatchOnlyWhenReleasedOnThemAndThePreviewsButtonsStepTheLook) {
    UIStylingShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    UIStylingShopButton* accessories = Tab(*shop, UIStylingShopWnd::kTabAccessory);
    ASSERT_NE(accessories, nullptr);
    // Pressed, carried off and released elsewhere: no switch, and the mouse is let go.
    int x = 0, y = 0;
    // Turns the button's own corner into screen coordinates, which the mouse helper takes.
    accessories->LocalToScreen(&x, &y);
    vel::test::MouseAt(x, y, CMouse::BUTTON_PRESSED);
    vel::test::MouseAt(x, y, CMouse::BUTTON_HELD);
    vel::test::MouseAt(x + 200, y + 200, CMouse::BUTTON_HELD);
    vel::test::MouseAt(x + 200, y + 200, CMouse::BUTTON_RELEASED);
    vel::test::MouseAt(x + 200, y + 200, CMouse::BUTTON_UP);
    EXPECT_EQ(Page(*shop, UIStylingShopWnd::kTabHair)->m_show, 1);
    EXPECT_EQ(Page(*shop, UIStylingShopWnd::kTabAccessory)->m_show, 0);
    // The button holds the mouse while pressed. If it kept it after a release elsewhere, later
    // clicks would go to it and not to the window under the pointer.
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    ClickTab(*shop, UIStylingShopWnd::kTabAccessory);
    EXPECT_EQ(Page(*shop, UIStylingShopWnd::kTabAccessory)->m_show, 1);
    // State 2 is the latched look of the tab whose page is showing.
    EXPECT_EQ(accessories->m_state, 2);
    EXPECT_EQ(Page(*shop, UIStylingShopWnd::kTabHair)->m_show, 0);
    // The 2nd costume tab switches nothing.
    ClickTab(*shop, UIStylingShopWnd::kTab2ndCostume);
    EXPECT_EQ(Page(*shop, UIStylingShopWnd::kTabAccessory)->m_show, 1);
    EXPECT_EQ(Page(*shop, UIStylingShopWnd::kTab2ndCostume)->m_show, 0);
    ClickTab(*shop, UIStylingShopWnd::kTabHair);

    // The hair page's preview: next and previous style, clothes colour, turning and back to the player.
    UIDisplayCharacter& preview = *Page(*shop, UIStylingShopWnd::kTabHair)->m_preview;
    // The clicks build on one another. Styles go from entry 1 to 2 (goods 1, shown as 0), to 3
    // (goods 5) and back to 2; clothes colour moves to entry 2, goods 2. Direction goes 0, 1, 0
    // and then wraps to 7. The last button restores the player's style 2 and clothes 0 but leaves
    // the direction at 7.
    const struct {
        int button;
        int headStyle, bodyPalette, direction;
    } steps[] = {{428, 0, 0, 0}, {428, 5, 0, 0}, {427, 0, 0, 0}, {332, 0, 2, 0},
                 {204, 0, 2, 1}, {203, 0, 2, 0}, {203, 0, 2, 7}, {162, 2, 0, 7}};
    for (const auto& step : steps) {
        UIWindow* b = Child(&preview, step.button);
        ASSERT_NE(b, nullptr) << step.button;
        // All three parts are compared after each click, so a button that also disturbs another
        // part is caught.
        vel::test::ClickAt(b, 0, 0);
        EXPECT_EQ(preview.m_look.headStyle, step.headStyle) << step.button;
        EXPECT_EQ(preview.m_look.bodyPalette, step.bodyPalette) << step.button;
        EXPECT_EQ(preview.m_look.direction, step.direction) << step.button;
    }
}

TEST_F(StylingShopTest, AFavouriteIsStoredSelectedTurnedAndBroughtBackToTheHairPage) {
    UIStylingShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    ModalAnswerMode answers;
    answers.m_answer = MB_RESULT_OK;
    UIDisplayCharacter& hair = *Page(*shop, UIStylingShopWnd::kTabHair)->m_preview;
    // Two steps from the player's entry 1 reach entry 3, whose goods are 5.
    vel::test::ClickAt(Child(&hair, 428), 0, 0);
    vel::test::ClickAt(Child(&hair, 428), 0, 0);
    ASSERT_EQ(hair.m_look.headStyle, 5);
    UIWindow* favourite = Child(&hair, 333);
    ASSERT_NE(favourite, nullptr);
    vel::test::ClickAt(favourite, 0, 0);
    ASSERT_EQ(answers.m_boxes.size(), 1u);
    // The recorded box carries more after a bar character, so the message is compared up to the
    // first one.
    EXPECT_EQ(answers.m_boxes[0].substr(0, answers.m_boxes[0].find('|')), GetMsgString(2819));
    auto* favourites = dynamic_cast<UIMyStyleWnd*>(Page(*shop, UIStylingShopWnd::kTabFavourite));
    ASSERT_NE(favourites, nullptr);
    ASSERT_NE(favourites->m_slots[0], nullptr);
    EXPECT_EQ(favourites->m_slots[0]->m_preview->m_look.headStyle, 5);
    EXPECT_EQ(favourites->m_slots[0]->m_preview->m_look.seq, hair.m_look.seq);

    // Back to the player's look before leaving the hair page.
    vel::test::ClickAt(Child(&hair, 162), 0, 0);
    // With the hair page back at 2, finding 5 there later proves that it came from the favourite.
    ASSERT_EQ(hair.m_look.headStyle, 2);

    // On the favourites page: a click selects the slot under it, the buy button follows its panel.
    ClickTab(*shop, UIStylingShopWnd::kTabFavourite);
    ASSERT_EQ(favourites->m_show, 1);
    g_walletState.m_money = 0;
    // The slots lie side by side: x = 20 falls in slot 0 and the middle of the page in slot 1.
    vel::test::ClickAt(favourites, 20, 150);
    EXPECT_EQ(favourites->m_selected, 0);
    EXPECT_NE(favourites->m_slots[0]->m_preview->m_shadowBitmap.find("shadow_chr_on"), std::string::npos);
    shop->DrawTree(false);
    EXPECT_EQ(shop->m_buyButton->m_userData, 1) << "300 Diru not held";
    g_walletState.m_money = 1000;
    // The panel was already drawn with an empty wallet. Marking it for drawing makes the next pass
    // work out the payment again with 1000 Diru.
    favourites->m_slots[0]->m_panel->Invalidate();
    shop->DrawTree(false);
    EXPECT_EQ(shop->m_buyButton->m_userData, 0);
    vel::test::ClickAt(favourites, favourites->m_w / 2, 150);
    // Slot 1 holds nothing at this point, yet it can be selected. Code that uses m_selected must
    // allow for a null slot.
    EXPECT_EQ(favourites->m_selected, 1);
    EXPECT_NE(favourites->m_slots[0]->m_preview->m_shadowBitmap.find("shadow_chr_off"), std::string::npos);
    favourites->m_slots[0]->m_panel->Invalidate();
    shop->DrawTree(false);
    EXPECT_EQ(shop->m_buyButton->m_userData, 1) << "an empty slot selected";

    // The slot's turn buttons turn only its own look.
    vel::test::ClickAt(favourites->m_turnLeftButtons[0], 0, 0);
    EXPECT_EQ(favourites->m_slots[0]->m_preview->m_look.direction, 1);

    // A double click on the selected look brings it to the hair page.
    vel::test::DoubleClickAt(favourites, 20, 150);
    EXPECT_EQ(Page(*shop, UIStylingShopWnd::kTabHair)->m_show, 1);
    EXPECT_EQ(favourites->m_show, 0);
    EXPECT_EQ(hair.m_look.headStyle, 5);

    // With the three slots full the button says so.
    ClickTab(*shop, UIStylingShopWnd::kTabHair);
    // The hair page shows entry 3 again after the double click. One step back gives entry 2 and
    // the next entry 1, two looks that differ from the stored one and fill the remaining two
    // slots.
    vel::test::ClickAt(Child(&hair, 427), 0, 0);
    answers.m_boxes.clear();
    vel::test::ClickAt(favourite, 0, 0);
    vel::test::ClickAt(Child(&hair, 427), 0, 0);
    vel::test::ClickAt(favourite, 0, 0);
    EXPECT_EQ(answers.m_boxes.size(), 2u);
    ASSERT_TRUE(shop->AreFavouriteSlotsFull());
    // Another clothes colour: a look none of the slots holds.
    vel::test::ClickAt(Child(&hair, 332), 0, 0);
    // Drawing lets the button take in that the slots are full and the look is new, before it is
    // clicked and its tip is read.
    shop->DrawTree(false);
    vel::test::ClickAt(favourite, 0, 0);
    // Still the two boxes from the stored looks: the refusal is told by the tip and raises no box.
    EXPECT_EQ(answers.m_boxes.size(), 2u);
    EXPECT_EQ(dynamic_cast<UIBitmapButton*>(favourite)->m_toolTip, GetMsgString(2817));
}

TEST_F(StylingShopTest, TheCatalogueDressesTheAccessoryPreviewAndPaysInItemsHeld) {
    std::string script = kCatalogue;
    script += "StylingShopTables.TopAccessory = { {5101, 0, 501, 0, 1}, {5102, 0, 502, 607, 1} }\n"
              "StylingShopTables.MidAccessory = { {5103, 100, 0, 0, 1} }\n"
              "StylingShopTables.BottomAccessory = { {5104, 100, 0, 0, 1} }\n";
    // The cap costs item 501 and has no alternative; the hat costs item 502 or, in its place, item
    // 607. Neither asks for Diru, so the wallet cannot decide these rows.
    Script(script.c_str());
    Headgear(5101, 17, "testcap");
    Headgear(5102, 18, "testhat");
    Headgear(5103, 19, "testmask");
    Headgear(5104, 20, "testpipe");
    ItemDescTable()[501].identifiedName = "Healing Draught";
    ItemDescTable()[607].identifiedName = "Ember Feather";
    // One piece of item 607, the hat's alternative, is all the player is given; items 501 and 502
    // stay missing.
    CItemRecord feather;
    feather.SetItemId(607);
    feather.m_index = 7;
    feather.m_count = 1;
    g_itemState.m_inventoryList.push_back(feather);
    UIStylingShopWnd* shop = Open();
    ASSERT_NE(shop, nullptr);
    ClickTab(*shop, UIStylingShopWnd::kTabAccessory);
    auto* page = dynamic_cast<UIAccessoryCusWnd*>(Page(*shop, UIStylingShopWnd::kTabAccessory));
    ASSERT_NE(page, nullptr);
    // The icons follow the tables in order: two upper headgears, then the middle one, then the
    // lower one.
    ASSERT_EQ(page->m_showCase->m_icons.size(), 4u);
    page->DrawTree(false);
    UIAccBitmapButton* cap = page->m_showCase->m_icons[0];
    UIAccBitmapButton* hat = page->m_showCase->m_icons[1];
    UIDisplayCharacter& preview = *page->m_preview;

    // A pick puts the headgear on with its catalogue entry; the same pick takes it off.
    vel::test::ClickAt(hat, 5, 5);
    EXPECT_EQ(preview.m_look.topAcc, 18);
    EXPECT_EQ(preview.m_look.seq[UIDisplayCharacter::kTopSeq], 2);
    // Picking another upper headgear replaces the one worn without taking it off first, and the
    // sequence number follows it from 2 to 1.
    vel::test::ClickAt(cap, 5, 5);
    EXPECT_EQ(preview.m_look.topAcc, 17);
    EXPECT_EQ(preview.m_look.seq[UIDisplayCharacter::kTopSeq], 1);
    vel::test::ClickAt(cap, 5, 5);
    EXPECT_EQ(preview.m_look.topAcc, 0);
    EXPECT_EQ(preview.m_look.seq[UIDisplayCharacter::kTopSeq], 0);

    // The cap costs a draught the player does not hold; the hat a feather in place of its own price.
    vel::test::ClickAt(cap, 5, 5);
    page->DrawTree(false);
    UIShowInfoWnd& panel = *page->m_panel;
    ASSERT_EQ(panel.m_rows, std::vector<int>{4});
    EXPECT_EQ(panel.m_checks[0]->m_state, 0);
    EXPECT_EQ(panel.m_allPayable, 0);
    EXPECT_EQ(panel.m_checks[0]->m_toolTip, GetMsgString(2814));
    vel::test::ClickAt(hat, 5, 5);
    page->DrawTree(false);
    // The row kind is 4 for both, because the hat takes the cap's place. Holding the alternative
    // changes the tip from message 2814 to 2815 but does not make the row payable.
    ASSERT_EQ(panel.m_rows, std::vector<int>{4});
    EXPECT_EQ(panel.m_allPayable, 0) << "its own price is not held";
    EXPECT_EQ(panel.m_checks[0]->m_toolTip, GetMsgString(2815)) << "the feather stands in";
    // A row's box redraws the panel.
    vel::test::ClickAt(panel.m_checks[0], 2, 2);

    // The middle and lower headgears are put on and taken off the same way.
    UIAccBitmapButton* mask = page->m_showCase->m_icons[2];
    UIAccBitmapButton* pipe = page->m_showCase->m_icons[3];
    vel::test::ClickAt(mask, 5, 5);
    vel::test::ClickAt(pipe, 5, 5);
    EXPECT_EQ(preview.m_look.midAcc, 19);
    // The sequence counts within each headgear's own table, so mask and pipe are both 1 although
    // they are icons 2 and 3 in the grid.
    EXPECT_EQ(preview.m_look.seq[UIDisplayCharacter::kMidSeq], 1);
    EXPECT_EQ(preview.m_look.bottomAcc, 20);
    EXPECT_EQ(preview.m_look.seq[UIDisplayCharacter::kBottomSeq], 1);
    vel::test::ClickAt(mask, 5, 5);
    vel::test::ClickAt(pipe, 5, 5);
    EXPECT_EQ(preview.m_look.midAcc, 0);
    EXPECT_EQ(preview.m_look.seq[UIDisplayCharacter::kMidSeq], 0);
    EXPECT_EQ(preview.m_look.bottomAcc, 0);
    EXPECT_EQ(preview.m_look.seq[UIDisplayCharacter::kBottomSeq], 0);

    // The right button describes the goods.
    vel::test::RightClickAt(hat, 5, 5);
    // Window 12 has no entry in m_classes, so a spy stands there and keeps the messages it
    // receives.
    SpyWindow* description = WindowMgrSpy::Window(12);
    ASSERT_NE(description, nullptr);
    ASSERT_FALSE(description->m_msgs.empty());
    EXPECT_EQ(description->m_msgs.back().msg, 24);
    // The inventory is global, so the feather is taken out again before the next test.
    g_itemState.m_inventoryList.clear();
}
