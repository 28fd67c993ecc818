// The menu icon bar driven by synthetic clicks through the window manager's input pass.
#include "ShopFixture.h"

#include "Packets.h"
#include "net/Connection.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateOptions.h"
#include "state/GameStatePlayer.h"
#include "ui/controls/SkinMgr.h"
#include "ui/windows/shop/UIMenuIconWnd.h"

#include <algorithm>

namespace {

// Makes window 307 through the window manager and checks what clicks, messages, the folded option,
// replay playback and Lua do to its icons. The fixture registers the window's factory and sets the
// option to unfolded, and Bar() then makes, shows and draws the bar. A test clicks a child, calls
// Settle() to run the input pass, and looks up the result by window id. The bar, the option in
// g_optionState and the replay header are shared state, so a test that needs a different start
// sets it before Bar() or before its first message.
class MenuIconTest : public ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        m_classes[307] = [] { return std::make_unique<UIMenuIconWnd>(); };
        g_optionState.m_bShowMenuIcon = 1;
    }
    UIMenuIconWnd* Bar() {
        auto* bar = dynamic_cast<UIMenuIconWnd*>(g_windowMgr.MakeWindow(307));
        EXPECT_NE(bar, nullptr);
        // EXPECT_NE records a failure but does not return, so this check keeps a null bar from
        // being used; the caller's ASSERT_NE then ends the test.
        if (bar) {
            bar->SetShow(1);
            bar->DrawTree(false);
        }
        return bar;
    }
    static bool Open(int id) { return g_windowMgr.GetWindow(id) != nullptr; }
    // Runs the input pass, then redraws the bar. The bar is looked up by id again, so a pass that
    // removed it does no harm here.
    static void Settle() {
        g_windowMgr.ProcessInput();
        if (UIWindow* bar = g_windowMgr.GetWindow(307))
            bar->DrawTree(false);
    }
    // Sets (on 1) or takes away (on 0) the badge of one icon by message, then draws, so the next
    // check or click meets the changed bar.
    static void Badge(UIMenuIconWnd* bar, int id, int on) {
        bar->SendMsg(nullptr, 6, UIMenuIconWnd::kBadgeMsg, id, on, 0);
        bar->DrawTree(false);
    }
};

TEST_F(MenuIconTest, IconsFillFiveColumnsAndTheBarSitsFourPixelsHigher) {
    UIMenuIconWnd* bar = Bar();
    ASSERT_NE(bar, nullptr);
    // The offset of 4 applies on creation (225 - 4 = 221) and again on each Move checked here (100
    // - 4 = 96).
    EXPECT_EQ(bar->m_y, 221) << "made at y 225";
    bar->Move(10, 100);
    EXPECT_EQ(bar->m_y, 96);
    EXPECT_EQ(bar->m_icons.size(), 20u) << "booking and the agency have no icon";
    EXPECT_EQ(bar->m_badgeIcons.size(), 5u);
    EXPECT_EQ(bar->m_icons.at(169)->m_x, 9);
    // Columns are 42 apart and rows 43 apart from (9, 23). Icon 338 is in column 2, row 1, so it
    // lies at (93, 66); 517 is in row 3, at y 152.
    EXPECT_EQ(bar->m_icons.at(338)->m_x, 9 + 42 * 2);
    EXPECT_EQ(bar->m_icons.at(338)->m_y, 23 + 43);
    EXPECT_EQ(bar->m_icons.at(517)->m_y, 23 + 43 * 3);
    EXPECT_EQ(bar->m_badgeIcons.at(171)->m_y, 17);
    EXPECT_EQ(bar->m_icons.at(171)->m_bitmapNames[0], UiFolderPrefix() + "menu_icon\\bt_item.bmp");
    EXPECT_EQ(bar->m_badgeIcons.at(171)->m_bitmapNames[2],
              UiFolderPrefix() + "menu_icon\\bt_item_new_press.bmp");
}

TEST_F(MenuIconTest, ADoramStatusIconUsesItsOwnPictures) {
    // The job has to be set before Bar(), because the picture names are read straight after the
    // bar is made.
    g_playerState.m_job = 4218;
    UIMenuIconWnd* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_icons.at(169)->m_bitmapNames[0], UiFolderPrefix() + "menu_icon\\bt_status_doram.bmp");
    EXPECT_EQ(bar->m_badgeIcons.at(169)->m_bitmapNames[0],
              UiFolderPrefix() + "menu_icon\\bt_status_doram_new.bmp");
}

TEST_F(MenuIconTest, ClickingAnIconTogglesItsWindow) {
    UIMenuIconWnd* bar = Bar();
    ASSERT_NE(bar, nullptr);
    // The left number is the id the icon sends, the right one the window it toggles. They are
    // separate numberings: 171 stands for window 8.
    struct Case {
        int icon, window;
    } cases[] = {{169, 11},  {172, 10},  {171, 8},   {173, 37},  {350, 212}, {338, 321}, {196, 140},
                 {170, 155}, {376, 198}, {453, 263}, {450, 270}, {488, 315}, {347, 303}};
    for (const Case& c : cases) {
        ClickChild(bar->m_icons.at(c.icon));
        Settle();
        EXPECT_TRUE(Open(c.window)) << "icon " << c.icon << " opens " << c.window;
        // The opened stand-in lies wherever: hidden, it takes no clicks meant for the bar.
        if (UIWindow* opened = g_windowMgr.GetWindow(c.window))
            opened->SetShow(0);
        // The window hidden above still exists, so this second click has to close it: the toggle
        // goes by whether the window exists, not whether it is visible.
        ClickChild(bar->m_icons.at(c.icon));
        Settle();
        EXPECT_FALSE(Open(c.window)) << "icon " << c.icon << " closes " << c.window;
    }
}

TEST_F(MenuIconTest, OpeningFromTheBarClearsTheBadgeClosingKeepsIt) {
    UIMenuIconWnd* bar = Bar();
    ASSERT_NE(bar, nullptr);
    Badge(bar, 171, 1);
    Badge(bar, 171, 1);
    // m_badges is a plain list, which would accept the same id twice, so the second message must
    // be recognised as a repeat.
    EXPECT_EQ(std::count(bar->m_badges.begin(), bar->m_badges.end(), 171), 1) << "no duplicates";
    // An icon and its badged twin take turns: while one is shown the other is hidden, so a click
    // reaches just one of them.
    EXPECT_FALSE(bar->m_icons.at(171)->m_show);
    EXPECT_TRUE(bar->m_badgeIcons.at(171)->m_show);
    // The badged twin takes the click: the inventory opens and the badge goes.
    ClickChild(bar->m_badgeIcons.at(171));
    Settle();
    ASSERT_TRUE(Open(8));
    EXPECT_TRUE(bar->m_badges.empty());
    EXPECT_TRUE(bar->m_icons.at(171)->m_show);
    // Closing the inventory clears its badge (the inventory's own closing does).
    g_windowMgr.GetWindow(8)->SetShow(0);
    Badge(bar, 171, 1);
    ClickChild(bar->m_badgeIcons.at(171));
    Settle();
    EXPECT_FALSE(Open(8));
    EXPECT_TRUE(bar->m_badges.empty());
    // Closing from the bar leaves a badge that arrived meanwhile: the bar clears only on opening.
    Badge(bar, 450, 1);
    ClickChild(bar->m_badgeIcons.at(450));
    Settle();
    ASSERT_TRUE(Open(270));
    g_windowMgr.GetWindow(270)->SetShow(0);
    Badge(bar, 450, 1);
    ClickChild(bar->m_badgeIcons.at(450));
    Settle();
    EXPECT_FALSE(Open(270));
    // The badge set while window 270 was open survives the closing click; only the message with 0
    // below removes it.
    EXPECT_EQ(bar->m_badges, std::list<int>{450});
    Badge(bar, 450, 0);
    EXPECT_TRUE(bar->m_badges.empty());
}

TEST_F(MenuIconTest, RequestIconsSendTheirPackets) {
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(conn.Connect(nettest::Addr("127.0.0.1", peer.port)));
    ASSERT_TRUE(peer.Accept());
    // Four different bytes make a swapped or shortened account id show up in the comparison.
    g_identityState.m_accountId = 0x0A0B0C0D;
    UIMenuIconWnd* bar = Bar();
    ASSERT_NE(bar, nullptr);
    // The click order is the order of the expected bytes: 438 sends the bank request, 489 the
    // shop, 517 the attendance.
    for (int icon : {438, 489, 517}) {
        ClickChild(bar->m_icons.at(icon));
        Settle();
    }
    // Sends what the clicks queued; without it the peer could wait for bytes still held on this
    // side.
    conn.FlushSend();
    const std::vector<uint8_t> bank = nettest::Wire().U16(0x09AB).U32(0x0A0B0C0D).bytes;
    const std::vector<uint8_t> shop = nettest::Wire().U16(0x0844).bytes;
    const std::vector<uint8_t> attendance = nettest::Wire().U16(0x0A68).U8(5).bytes;
    std::vector<uint8_t> all = bank;
    all.insert(all.end(), shop.begin(), shop.end());
    all.insert(all.end(), attendance.begin(), attendance.end());
    // The three requests are 6, 2 and 3 bytes, so 11 bytes are compared at once, which checks
    // their order as well as their content.
    EXPECT_EQ(peer.Read(all.size()), all);
    // With the shop or the attendance window open, the icons close them and send nothing.
    g_windowMgr.MakeWindow(328);
    ClickChild(bar->m_icons.at(517));
    Settle();
    EXPECT_FALSE(Open(328));
    conn.FlushSend();
    EXPECT_TRUE(peer.Read(1, 50).empty());
    // The connection is a single shared instance, so it is closed here rather than left open for
    // the next test.
    conn.Disconnect();
}

TEST_F(MenuIconTest, FoldedOnlyTheTopStripIsLive) {
    // Set before Bar(), so the bar is made folded, over the 1 from SetUp.
    g_optionState.m_bShowMenuIcon = 0;
    UIMenuIconWnd* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->m_menuButton->m_show);
    EXPECT_FALSE(bar->m_closeButton->m_show);
    EXPECT_FALSE(bar->m_icons.at(169)->m_show);
    const int strip = bar->m_menuNewButton->m_h;
    // This is the last column and the last row of the strip; one row lower, at y + strip, the hit
    // test must already find nothing.
    EXPECT_EQ(bar->HitTest(bar->m_x + bar->m_w - 1, bar->m_y + strip - 1), bar->m_menuButton)
        << "the strip spans the bar's width";
    EXPECT_EQ(bar->HitTest(bar->m_x + 20, bar->m_y + strip), nullptr);
    EXPECT_EQ(bar->HitTest(bar->m_x + 20, bar->m_y + 60), nullptr) << "the folded icons take no clicks";
    // While folded, a badge on an icon that cannot be seen is announced by the strip itself, which
    // changes to its other button.
    Badge(bar, 453, 1);
    EXPECT_TRUE(bar->m_menuNewButton->m_show);
    EXPECT_FALSE(bar->m_menuButton->m_show);
    EXPECT_EQ(bar->HitTest(bar->m_x + 5, bar->m_y + 2), bar->m_menuNewButton);
    // A click on the strip unfolds the bar.
    ClickAt(bar, 5, 2);
    Settle();
    EXPECT_EQ(g_optionState.m_bShowMenuIcon, 1);
    EXPECT_TRUE(bar->m_closeButton->m_show);
    EXPECT_TRUE(bar->m_badgeIcons.at(453)->m_show);
    // Message 60 folds it again.
    bar->SendMsg(nullptr, 60, 0, 0, 0, 0);
    EXPECT_EQ(g_optionState.m_bShowMenuIcon, 0);
}

TEST_F(MenuIconTest, PlaybackBlocksClicksTheReplayDoesNotCarry) {
    UIMenuIconWnd* bar = Bar();
    ASSERT_NE(bar, nullptr);
    CReplayMgr* replay = CReplayMgr::GetInstance();
    // The replay manager is shared, so the options start from zero here and are zeroed again at
    // the end.
    std::fill(std::begin(replay->header.options), std::end(replay->header.options), 0);
    g_replayPlaying = 1;
    bar->SendMsg(nullptr, 6, 350, 0, 0, 0);
    EXPECT_FALSE(Open(212)) << "the guild icon does nothing";
    bar->SendMsg(nullptr, 6, 169, 0, 0, 0);
    EXPECT_FALSE(Open(11)) << "no saved status window";
    // Option 8 is the one the status icon depends on: the same message that did nothing above now
    // opens window 11.
    replay->header.options[8] = 1;
    bar->SendMsg(nullptr, 6, 169, 0, 0, 0);
    EXPECT_TRUE(Open(11));
    bar->SendMsg(nullptr, 6, UIMenuIconWnd::kCloseButton, 0, 0, 0);
    EXPECT_EQ(g_optionState.m_bShowMenuIcon, 0) << "folding stays allowed";
    std::fill(std::begin(replay->header.options), std::end(replay->header.options), 0);
}

TEST_F(MenuIconTest, TooltipsNameTheKeyFromLua) {
    // The function is asked with a window id, and the answer goes in brackets after the name. Icon
    // 338 asks about 134 although it opens 321, and icon 347 asks about 331 although it opens 303.
    Script("function GetBeHaviorOfWindow(id)\n"
           "  if id == 134 then return 'Alt + U' end\n"
           "  if id == 10 then return '' end\n"
           "  return 'key ' .. id\n"
           "end\n");
    UIMenuIconWnd* bar = Bar();
    ASSERT_NE(bar, nullptr);
    struct Case {
        int icon;
        const char* tip;
    } cases[] = {
        {338, "m1317 (Alt + U)"}, // the quest icon asks about window 134
        {172, "m104"},            // an empty answer: the name alone
        {170, "m265 (Esc)"},      // the options always name Esc
        {347, "m3128 (key 331)"},
    };
    for (const Case& c : cases) {
        // The mouse move is what fills in the tooltip text, so it has to come before the
        // comparison.
        bar->m_icons.at(c.icon)->OnMouseMove(1, 1);
        EXPECT_EQ(bar->m_icons.at(c.icon)->m_toolTip, c.tip) << c.icon;
    }
}

} // namespace
