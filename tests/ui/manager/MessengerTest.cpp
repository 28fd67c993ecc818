// The messenger's sizes and scrolling, members dragged out of it into compact party panels, and
// the panels moved between slots.
#include "ManagerFixture.h"
#include "MouseGestures.h"
#include "MouseInput.h"
#include "PlaceWindow.h"

#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateParty.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIMessageBox.h"
#include "ui/windows/party/UIFriendOptionWnd.h"
#include "ui/windows/party/UIMessengerGroupWnd.h"
#include "ui/windows/party/UIMiniPartyWnd.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A valid record is marked by m_bValid = 1. GetRow answers an index past the end with a record
// whose m_bValid is 0, so leaving it unset here would make a real member look like an empty row.
CPartyMemberInfo Member(int accountId, const std::string& name, int role) {
    CPartyMemberInfo m;
    m.m_bValid = 1;
    m.m_accountId = accountId;
    m.m_strName = name;
    m.m_nRole = role;
    return m;
}

// Runs each test on a party of two, Wren (row 0, the player's own account) and Bryn (row 1), with
// no panel slots saved. The party, identity and mode objects are globals, so whatever a test
// leaves in them would reach the next one unless it is cleared here.
class Messenger : public ManagerTest {
  protected:
    void SetUp() override {
        ManagerTest::SetUp();
        g_partyState.m_partyList = {Member(2000001, "Wren", 0), Member(2000002, "Bryn", 1)};
        g_partyState.m_friendList.clear();
        g_partyState.ClearMiniPartySlots();
        g_identityState.m_accountId = 2000001;
        modeWas = g_modeMgr.m_mode;
        modeTypeWas = g_modeMgr.m_modeType;
        // The manager only gets the address of a fixture member. TearDown has to put the old mode
        // back before the fixture is destroyed, or g_modeMgr would point at a dead object.
        g_modeMgr.m_mode = &m_mode;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        g_partyWndLocked = 0;
    }
    void TearDown() override {
        g_modeMgr.m_mode = modeWas;
        g_modeMgr.m_modeType = modeTypeWas;
        g_partyState.m_partyList.clear();
        g_partyState.ClearMiniPartySlots();
        ManagerTest::TearDown();
    }
    /// A messenger at (300, 200) on the party tab, normal size.
    UIMessengerGroupWnd* Make() {
        auto* w = new UIMessengerGroupWnd();
        w->Create(273, 326);
        // The qualified call runs the base class's Move even if the messenger overrides it, so the
        // window lands at exactly (300, 200). The drop tests rely on that place.
        w->UIWindow::Move(300, 200);
        g_windowMgr.AddWindow(w);
        PlaceWindowUnderId(UIMessengerGroupWnd::kWindowId, w);
        return w;
    }
    // Maps account id to slot. The map sorts by account, so tests can compare the whole layout
    // without depending on the order in which the manager holds the panels.
    static std::map<int, int> PanelSlots() {
        std::map<int, int> slots;
        for (UIMiniPartyWnd* p : g_windowMgr.m_miniPartyWnds)
            slots[p->m_member.m_accountId] = p->m_slot;
        return slots;
    }

    CGameMode m_mode;
    CMode* modeWas = nullptr;
    int modeTypeWas = 0;
};

} // namespace

// The expected heights are all 58 pixels plus whole rows: 58 + 11 * 23 = 311, 58 + 12 * 34 = 466,
// 58 + 12 * 27 = 382. The least compact height of 179 leaves 121 for rows, which holds four of 27,
// so 58 + 108 = 166.
TEST_F(Messenger, SizesKeepWholeRowsOfTheTab) {
    struct Case {
        const char* what;
        int tab; // message 6 / 192 value: 1 friends, 2 party
        int compact;
        int requested;
        int width, height, rows;
    } cases[] = {
        {"friends at 326: eleven rows of 23, ten shown", 1, 0, 326, 273, 311, 10},
        {"party at 1000: twelve rows of 34", 2, 0, 1000, 273, 466, 12},
        {"compact party at 1000: twelve rows of 27", 2, 1, 1000, 243, 382, 12},
        {"compact party below its least height: 179 less the part row", 2, 1, 100, 243, 166, 4},
    };
    for (const Case& c : cases) {
        // Every case starts from a new window of normal size. The button press below is expected
        // to lead to the compact width, so a window kept from the case before would not do.
        UIMessengerGroupWnd* w = Make();
        if (c.compact) { // the size button
            ASSERT_NE(w->m_miniButton, nullptr);
            // This 179 is the button's control id, while the 179 in the last case's text is a
            // height.
            ASSERT_EQ(w->m_miniButton->m_id, 179);
            vel::test::ClickAt(w->m_miniButton, w->m_miniButton->m_w / 2, w->m_miniButton->m_h / 2);
            ASSERT_EQ(w->m_w, 243) << "the compact width";
        }
        w->SendMsg(nullptr, 6, 192, c.tab, 0, 0);
        // Message 14 with 7 asks for a new size. The width passed is 273 even for the compact
        // cases, which must still end at 243: the size mode decides the width and the request only
        // moves the height.
        w->SendMsg(nullptr, 14, 7, 273, c.requested, 0);
        EXPECT_EQ(w->m_w, c.width) << c.what;
        EXPECT_EQ(w->m_h, c.height) << c.what;
        EXPECT_EQ(w->m_visibleRows, c.rows) << c.what;
        g_windowMgr.RemoveWindow(w);
    }
}

TEST_F(Messenger, AFortyFirstMemberHasARowButNoGaugeAndScrollingStopsAtTheEnd) {
    g_partyState.m_partyList.clear();
    for (int i = 0; i < 41; ++i)
        g_partyState.m_partyList.push_back(Member(3000 + i, "M" + std::to_string(i), i == 0 ? 0 : 1));
    UIMessengerGroupWnd* w = Make();
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    ASSERT_EQ(w->m_members.size(), 41u);
    // The furthest scroll position leaves the last page full, so it is the member count less the
    // rows shown. Asking for 100 from the top is cut to this value, and message 7 returns the
    // distance really moved.
    const int end = 41 - w->m_visibleRows;
    EXPECT_EQ(w->SendMsg(nullptr, 7, 100, 0, 0, 0), end) << "the change is the clamped one";
    EXPECT_EQ(w->SendMsg(nullptr, 7, 1, 0, 0, 0), 0) << "already at the end";
    w->OnDraw(); // the last rows, the 41st among them, draw without a gauge of their own
    EXPECT_EQ(w->GetRow(40).m_strName, "M40");
    // Index 41 is one past the last of 41 rows. GetRow must answer it with an invalid record and
    // not read beyond the list.
    EXPECT_EQ(w->GetRow(41).m_bValid, 0);
}

TEST_F(Messenger, AMemberDraggedOutBecomesAPanelWhereItIsDropped) {
    UIMessengerGroupWnd* w = Make();
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    // Press on Bryn's row (the second), then carry the image to the left edge.
    const int rowY = 17 + w->m_rowHeight + 10;
    w->OnLBtnDown(40, rowY);
    auto* image = dynamic_cast<UIDragMiniPartyWnd*>(g_windowMgr.m_dragWnd);
    ASSERT_NE(image, nullptr) << "an online member starts a drag";
    EXPECT_EQ(image->m_sourceRow, 1);
    EXPECT_EQ(image->m_grabY, 10);
    // Top of the panel column: 768 * 0.3 is 230.4, cut to 230. Slots are 40 pixels high, so the
    // mouse at 230 + 80 + 15 = 325 is 95 pixels down, and 95 / 40 gives slot 2.
    const int top = static_cast<int>(768 * 0.3);
    g_mouse.m_x = 60;
    g_mouse.m_y = top + 2 * 40 + 15;
    // The image takes its place from g_mouse less the point where it was grabbed, so the mouse has
    // to be set first: 60 - 40 = 20.
    image->OnProcess();
    EXPECT_EQ(image->m_x, 60 - 40);
    image->OnLBtnUp(40, 10);
    EXPECT_EQ(g_windowMgr.m_dragWnd, nullptr);
    EXPECT_EQ(PanelSlots(), (std::map<int, int>{{2000002, 2}}));
    MINI_PARTY_SLOT saved;
    g_partyState.FindMiniPartySlot(saved, 2000002);
    EXPECT_EQ(saved.m_nSlot, 2) << "the place is kept for the next time";
    // Bryn has a panel: pressing his row starts no second drag.
    w->OnLBtnDown(40, rowY);
    EXPECT_EQ(g_windowMgr.m_dragWnd, nullptr);
    // Wren dragged and let go over the messenger itself opens nothing.
    w->OnLBtnDown(40, 17 + 10);
    image = dynamic_cast<UIDragMiniPartyWnd*>(g_windowMgr.m_dragWnd);
    ASSERT_NE(image, nullptr);
    // This is the point in the first row where the press was made, now in screen coordinates:
    // (340, 227), inside the messenger at (300, 200). The one panel counted afterwards is still
    // Bryn's.
    g_mouse.m_x = w->m_x + 40;
    g_mouse.m_y = w->m_y + 27;
    image->OnProcess();
    image->OnLBtnUp(40, 10);
    EXPECT_EQ(PanelSlots().size(), 1u);
}

// The cases build on each other and must stay in this order. Wren's drop is 45 pixels below the
// top, so 45 / 40 gives slot 1. That makes Bryn fall back to 0, and with 0 and 1 taken Tova gets
// 2.
TEST_F(Messenger, DropsBeyondTheColumnOrOnATakenSlotTakeTheFirstFreeOne) {
    g_partyState.m_partyList.push_back(Member(2000003, "Tova", 1));
    UIMessengerGroupWnd* w = Make();
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    const int top = static_cast<int>(768 * 0.3);
    struct Case {
        const char* what;
        int row, x, y;
        int slot;
    } cases[] = {
        {"Wren onto slot 1", 0, 40, top + 45, 1},
        {"Bryn onto Wren's slot: the first free one", 1, 40, top + 45, 0},
        {"Tova right of the column: the first free one", 2, 600, top + 45, 2},
    };
    for (const Case& c : cases) {
        // Tova's x of 600 lies beyond the messenger's right edge at 300 + 273 = 573, so her drop
        // is judged as one beside the column and not as one inside the window.
        w->DropPartyMember(c.x, c.y, c.row);
        EXPECT_EQ(PanelSlots()[w->GetRow(c.row).m_accountId], c.slot) << c.what;
    }
    // Inside the messenger nothing opens.
    g_partyState.ClearMiniPartySlots();
    const size_t before = g_windowMgr.m_miniPartyWnds.size();
    w->DropPartyMember(w->m_x + 10, w->m_y + 10, 0);
    EXPECT_EQ(g_windowMgr.m_miniPartyWnds.size(), before);
}

TEST_F(Messenger, APanelDroppedOnATakenSlotPushesTheChain) {
    UIMessengerGroupWnd* w = Make();
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    g_partyState.m_partyList.push_back(Member(2000003, "Tova", 1));
    // The party list has grown since the last message 23, so it is sent again before GetRow(2) is
    // asked for Tova.
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    w->OpenMiniPartyWnd(0, w->GetRow(0));
    w->OpenMiniPartyWnd(1, w->GetRow(1));
    w->OpenMiniPartyWnd(3, w->GetRow(2));
    UIMiniPartyWnd* tova = g_windowMgr.FindMiniPartyWindowByMember(2000003);
    ASSERT_NE(tova, nullptr);
    // Tova's panel dropped on slot 0: Wren moves to 1 and Bryn on to 2.
    const int top = static_cast<int>(768 * 0.3);
    // OnLBtnUp takes window coordinates, so subtracting the panel's place aims at the screen point
    // (10, 235). The push stops at the first free slot: 2 is empty, so Bryn ends there and Tova's
    // old slot 3 stays empty.
    tova->OnLBtnUp(10 - tova->m_x, top + 5 - tova->m_y);
    EXPECT_EQ(PanelSlots(), (std::map<int, int>{{2000001, 1}, {2000002, 2}, {2000003, 0}}));
    MINI_PARTY_SLOT saved;
    g_partyState.FindMiniPartySlot(saved, 2000002);
    EXPECT_EQ(saved.m_nSlot, 2) << "each move is kept";
    EXPECT_EQ(tova->m_x, 20);
    EXPECT_EQ(tova->m_y, top) << "the panels snap to their slots";
}

TEST_F(Messenger, APanelDraggedOntoTheSlotAboveItTakesItAndLeavesNoGap) {
    UIMessengerGroupWnd* w = Make();
    g_partyState.m_partyList.push_back(Member(2000003, "Tova", 1));
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    w->OpenMiniPartyWnd(0, w->GetRow(0));
    // Rows follow the party list, so row 2 is Tova and row 1 is Bryn. They are opened crosswise to
    // put Tova between the other two.
    w->OpenMiniPartyWnd(1, w->GetRow(2));
    w->OpenMiniPartyWnd(2, w->GetRow(1));
    ASSERT_EQ(PanelSlots(), (std::map<int, int>{{2000001, 0}, {2000002, 2}, {2000003, 1}}));
    UIMiniPartyWnd* tova = g_windowMgr.FindMiniPartyWindowByMember(2000003);
    ASSERT_NE(tova, nullptr);
    // Carried by the mouse one slot up and let go there.
    vel::test::DragAt(tova, 5, 5, 5, 5 - 40);
    EXPECT_EQ(PanelSlots(), (std::map<int, int>{{2000001, 1}, {2000002, 2}, {2000003, 0}}));
    MINI_PARTY_SLOT saved;
    g_partyState.FindMiniPartySlot(saved, 2000002);
    EXPECT_EQ(saved.m_nSlot, 2) << "the panel below keeps its saved slot";
}

TEST_F(Messenger, APanelMovedByTheMouseStaysOpaque) {
    UIMessengerGroupWnd* w = Make();
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    w->OpenMiniPartyWnd(0, w->GetRow(0));
    UIMiniPartyWnd* panel = g_windowMgr.FindMiniPartyWindowByMember(w->GetRow(0).m_accountId);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->m_targetAlpha, 255);
    // The alpha is checked while the button is held as well as after the release, so a panel that
    // fades only during the move fails too.
    panel->OnLBtnDown(5, 5);
    EXPECT_EQ(g_windowMgr.GetCapture(), panel) << "the press starts the move";
    EXPECT_EQ(panel->m_targetAlpha, 255);
    panel->OnLBtnUp(5, 5);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    EXPECT_EQ(panel->m_targetAlpha, 255) << "no translucent panel left behind";
}

// A saved record counts only if it has the window's own size, 213 x 90, and lies wholly on the
// screen. Touching the right edge is allowed: 811 + 213 = 1024 passes and 812 + 213 = 1025 does
// not. The 280 x 120 record would fit the screen but has the wrong size.
TEST(FriendOptions, TheirOwnSizeIsAUsablePlace) {
    struct Case {
        UIRectInfo record;
        bool usable;
    } cases[] = {
        {{10, 20, 213, 90, {}}, true},        {{10, 20, 280, 120, {}}, false},
        {{1024 - 213, 0, 213, 90, {}}, true}, {{1024 - 212, 0, 213, 90, {}}, false},
        {{-1, 0, 213, 90, {}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIFriendOptionWnd::IsUsableRecord(c.record, 1024, 768), c.usable)
            << c.record.x << "," << c.record.w << "x" << c.record.h;
}

// The panels' grip: dragged narrower, every panel takes the smaller display mode (by the width
// reached), and panels made later take the mode chosen last.
TEST_F(Messenger, ThePanelGripNarrowsEveryPanel) {
    // The chosen mode is static and outlives the windows, so it is reset here and again at the end
    // to keep this test's choice out of others.
    UIMiniPartyWnd::s_chosenMode = 0;
    UIMessengerGroupWnd* w = Make();
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    w->OpenMiniPartyWnd(0, w->GetRow(0));
    w->OpenMiniPartyWnd(1, w->GetRow(1));
    UIMiniPartyWnd* wren = g_windowMgr.FindMiniPartyWindowByMember(2000001);
    ASSERT_NE(wren, nullptr);
    ASSERT_NE(wren->m_grip, nullptr);
    EXPECT_EQ(std::make_pair(wren->m_grip->m_x, wren->m_grip->m_y), std::make_pair(174 - 35, 25));
    // The grip itself: pressed and pulled 80 pixels left.
    wren->m_grip->OnLBtnDown(2, 2);
    // The pull asks for 174 - 80 = 94 pixels, which lies between the widths 64 and 101 and gives
    // mode 1.
    wren->m_grip->OnMouseMove(2 - 80, 2);
    wren->m_grip->OnLBtnUp(2 - 80, 2);
    EXPECT_EQ(wren->m_displayMode, 1);
    const struct {
        int width;
        int mode;
        int panelWidth, gripX;
        const char* background;
    } cases[] = {
        {64, 2, 64, 64 - 35, "img_partymini_bg_maxmini.tga"},
        {300, 2, 64, 64 - 35, "img_partymini_bg_maxmini.tga"}, // wider than a panel: unchanged
        {101, 1, 101, 101 - 23, "img_partymini_bg_mini.tga"},
        {174, 0, 174, 174 - 35, "img_partymini_bg.tga"},
        {80, 1, 101, 101 - 23, "img_partymini_bg_mini.tga"},
    };
    // The order matters: 300 comes right after 64 to show that mode 2 is kept, and 80 comes last,
    // so mode 1 is the choice the later panel inherits. The width is not rounded to the nearest:
    // 80 is closer to 64 than to 101 but still gives 101.
    for (const auto& c : cases) {
        wren->SendMsg(wren->m_grip, 14, 7, c.width, 52, 0);
        for (UIMiniPartyWnd* p : g_windowMgr.m_miniPartyWnds) {
            EXPECT_EQ(p->m_displayMode, c.mode) << c.width;
            EXPECT_EQ(p->m_w, c.panelWidth) << c.width;
            EXPECT_EQ(p->m_entry->m_w, c.panelWidth) << c.width;
            EXPECT_EQ(p->m_grip->m_x, c.gripX) << c.width;
            EXPECT_NE(p->m_backgroundName.find(c.background), std::string::npos) << c.width;
        }
    }
    // A panel made after the choice is as narrow as the others.
    g_partyState.m_partyList.push_back(Member(2000003, "Tova", 1));
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    w->OpenMiniPartyWnd(2, w->GetRow(2));
    EXPECT_EQ(g_windowMgr.FindMiniPartyWindowByMember(2000003)->m_displayMode, 1);
    UIMiniPartyWnd::s_chosenMode = 0;
}

namespace {
/// A game mode whose frames answer an open question box with OK and keep its text.
struct NoticeAnsweringMode : CGameMode {
    void OnUpdate() override {
        // A result of 0 means that the box is still unanswered. Setting it to 1 ends the wait, and
        // the check for 0 keeps a text from being noted again once its box is answered.
        if (auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.m_modal);
            box && g_windowMgr.m_modalResult == 0) {
            texts.push_back(box->m_textFormat);
            g_windowMgr.m_modalResult = 1;
        }
    }
    std::vector<std::string> texts;
};
} // namespace

// The last slot of the grid cannot be pushed on: a panel dropped there while it is taken gets the
// notice, and nothing moves; the slot before it is free to take.
TEST_F(Messenger, ThePanelOnTheLastSlotStaysAndANoticeSaysSo) {
    g_partyState.m_partyList.push_back(Member(2000003, "Tova", 1));
    UIMessengerGroupWnd* w = Make();
    w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    NoticeAnsweringMode answering;
    g_modeMgr.m_mode = &answering;
    // 1024 x 768 without the menu icon bar: the grid's top at 230, ten rows, five columns.
    const int top = 230, rows = 10, last = rows * 5 - 1;
    w->OpenMiniPartyWnd(last, w->GetRow(1));
    w->OpenMiniPartyWnd(0, w->GetRow(2));
    UIMiniPartyWnd* tova = g_windowMgr.FindMiniPartyWindowByMember(2000003);
    ASSERT_NE(tova, nullptr);
    // Column 4 starts at 20 + 4 * 154 = 636 and row 9 at 230 + 9 * 40 = 590. Ten pixels into each
    // gives the point (646, 600). The second drop is 40 pixels higher, in slot 48.
    const int lastX = 20 + 4 * 154 + 10, lastY = top + 9 * 40 + 10;
    tova->OnLBtnUp(lastX - tova->m_x, lastY - tova->m_y);
    EXPECT_EQ(answering.texts, std::vector<std::string>{GetMsgString(3145)});
    EXPECT_EQ(PanelSlots(), (std::map<int, int>{{2000002, last}, {2000003, 0}}));
    tova->OnLBtnUp(lastX - tova->m_x, lastY - 40 - tova->m_y);
    EXPECT_EQ(PanelSlots(), (std::map<int, int>{{2000002, last}, {2000003, last - 1}}));
    EXPECT_EQ(answering.texts.size(), 1u);
    // The answering mode is a local object, so the manager is pointed back at the fixture's mode
    // before it goes out of scope.
    g_modeMgr.m_mode = &m_mode;
}

TEST_F(Messenger, ADoubleClickOnAJobIconGivesTheMouseBackOnRelease) {
    UIMessengerGroupWnd* w = Make();
    UIJobIconButton* icon = w->m_jobIcons[0];
    ASSERT_NE(icon, nullptr);
    // The double click stands in for a press, so a single release must both free the capture and
    // take the icon out of its pressed state.
    icon->OnLBtnDblClk(5, 5);
    icon->OnLBtnUp(5, 5);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    EXPECT_NE(icon->m_state, 2) << "the icon no longer looks pressed";
}
