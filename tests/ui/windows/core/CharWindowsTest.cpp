// The status, equipment and skill windows made by id: golden images of their pages, folding with
// a window snapped below, the raise buttons, the layout records, the equipment window's slot
// hits, drops, links and descriptions, and the skill windows' messages.
#include "CharWindowFixture.h"

#include "Golden.h"
#include "Packets.h"
#include "WindowPicture.h"

#include "net/Connection.h"
#include "platform/window/Input.h"
#include "platform/window/Window.h"
#include "state/GameStateAchievements.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStatePlayer.h"
#include "ui/controls/SnapMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIListBoxVariants.h"
#include "ui/controls/UITabControl.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/equip/UISwapEquipmentWnd.h"

namespace {

using namespace vel::test;

::testing::AssertionResult Matches(const std::string& name, UIWindow* w) {
    // The case name is also the image's file name, so renaming a case means renaming its golden
    // image.
    return golden::MatchesGolden("ui/windows/core/golden/" + name + ".png", golden::ComposedPicture(*w),
                                 golden::UsedFontFiles());
}

/// Holds Shift down (as the window's input would) for its lifetime.
class ShiftHeld {
  public:
    // Headless mode is set before the window is created. The key press arrives as a message, and
    // the loop runs until the queue is empty, so it has been handled before the constructor ends.
    ShiftHeld() {
        plat::SetHeadless(true);
        plat::WindowDesc d;
        d.proc = [](plat::Window*, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; };
        m_window = plat::Window::Create(d);
        m_window->InjectKey(plat::VK_SHIFT, true);
        plat::Message m;
        while (m_window->PeekMessage(m))
            m_window->Dispatch(m);
    }
    // Clears the key states instead of sending a key release, so no Shift is left over for later
    // code.
    ~ShiftHeld() { plat::ResetKeyStates(); }

  private:
    std::unique_ptr<plat::Window> m_window;
};

} // namespace

TEST_F(CharWindowTest, PagesMatchTheirGoldenImages) {
    // The script has to be in place before the windows ask for their texts. It names title 3 only,
    // so title 4, which the third equipment page also owns, adds no line to the list.
    Script("function GetSkillDescript(job, skill, tip) return 'Mend^000000\\nCloses the wounds of a "
           "friend.\\nSP cost grows with the level.' end\n"
           "function GetTitleString(id) if id == 3 then return 'Warden of Eastreach' end end");
    // A null prepare means the window is pictured just as it was made.
    struct Case {
        const char* name;
        int id;
        std::function<void(UIWindow*)> prepare;
    };
    const Case cases[] = {
        {"status", 11, nullptr},
        {"status_folded", 11, [](UIWindow* w) { w->SendMsg(nullptr, 6, 179, 0, 0, 0); }},
        {"equip_page0", 10, nullptr},
        {"equip_page1", 10, [](UIWindow* w) { static_cast<UIEquipWnd*>(w)->m_tabs->SelectTab(1); }},
        {"equip_page2", 10,
         [](UIWindow* w) {
             g_achievementState.m_vecTitleIds = {3, 4};
             g_achievementState.m_titleId = 3;
             static_cast<UIEquipWnd*>(w)->m_tabs->SelectTab(2);
         }},
        {"equip_swap_panel", 10,
         [](UIWindow* w) {
             // Opening the panel sets a global flag that survives the window, so an equipment
             // window with id 10 made after this one would open with the panel too. That is why
             // this case comes after the three plain pages.
             auto* e = static_cast<UIEquipWnd*>(w);
             e->SendMsg(e->m_setButton, 6, 485, 0, 0, 0);
         }},
        {"equip_inspected", 139, [](UIWindow*) {}},
        {"skill_description", 46, [](UIWindow* w) { w->SendMsg(nullptr, 61, 28, 0, 0, 0); }},
        {"skill_rename", 55, [](UIWindow* w) { w->SendMsg(nullptr, 68, 28, 0, 0, 0); }},
    };
    for (const Case& c : cases) {
        // The viewed character's name and items are filled in before the window is made. Knife and
        // hat go on without the tunic, so the picture differs from the character's own equipment.
        if (c.id == 139) {
            g_equipState.m_viewedCharName = "Brann";
            Wear(1201, 20, 0x0002, 1);
            Wear(2220, 21, 0x0100, 1);
        }
        UIWindow* w = g_windowMgr.MakeWindow(c.id);
        ASSERT_NE(w, nullptr) << c.name;
        // Calling an empty std::function would throw, hence the check.
        if (c.prepare)
            c.prepare(w);
        // A mismatch does not end the loop, so one run reports all the pictures that differ; only
        // a window that could not be made stops the test.
        EXPECT_TRUE(Matches(c.name, w)) << c.name;
        g_windowMgr.DeleteWindow(c.id);
        // The input pass lets the manager finish with the deleted window before the next case asks
        // for the same id.
        g_windowMgr.ProcessInput();
    }
}

TEST_F(CharWindowTest, StatusFoldsTwiceMovingTheWindowSnappedBelow) {
    auto* status = Make<UIStatusWnd>(11);
    ASSERT_NE(status, nullptr);
    status->Move(100, 100);
    UIWindow* below = g_windowMgr.MakeWindow(8);
    ASSERT_NE(below, nullptr);
    below->Resize(280, 60);
    // The status window stands at y 100 and is 120 high, so 220 puts this window flush against its
    // bottom edge.
    below->Move(100, 220);
    // Leaves the snap manager knowing these two windows alone, so nothing else can move or hold
    // them.
    g_snapMgr.RemoveAll();
    g_snapMgr.AddWindow(status);
    g_snapMgr.AddWindow(below);
    // Folding shrinks the status window to its 17-pixel strip, and the lower window follows to 100
    // + 17 = 117; unfolding brings it back to 220. The second round shows that no offset builds
    // up.
    for (const auto& [height, belowY] :
         {std::pair{17, 117}, std::pair{120, 220}, std::pair{17, 117}, std::pair{120, 220}}) {
        status->OnLBtnDblClk(40, 5);
        EXPECT_EQ(status->m_h, height);
        EXPECT_EQ(below->m_y, belowY);
    }
    status->OnLBtnDblClk(40, 30); // below the strip: nothing
    EXPECT_EQ(status->m_h, 120);
}

TEST_F(CharWindowTest, RaiseButtonsFollowCostAndPoints) {
    auto* status = Make<UIStatusWnd>(11);
    ASSERT_NE(status, nullptr);
    // A button stands at x 79 when its cost is above 0 and no more than the points, and is parked
    // at -261, left of the window, otherwise. With 4 points the cost of 4 still shows and 5 does
    // not; with 0 points even the cost of 0 stays hidden.
    struct Case {
        int points;
        int expectedX[6]; // costs 12, 14, 2, 4, 5, 0
    } cases[] = {
        {13, {79, -261, 79, 79, 79, -261}},
        {4, {-261, -261, 79, 79, -261, -261}},
        {0, {-261, -261, -261, -261, -261, -261}},
    };
    for (const Case& c : cases) {
        g_playerState.m_statusVars[9] = c.points;
        // The points were changed behind the window's back; this message makes it place the
        // buttons again.
        status->SendMsg(nullptr, 35, 0, 0, 0, 0);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(status->m_plusButtons[i]->m_x, c.expectedX[i]) << c.points << " points, stat " << i;
            EXPECT_EQ(status->m_plusButtons[i]->m_y, 23 + 16 * i);
        }
    }
    // The last case left no points and each button parked, so the points are restored before one
    // can be clicked.
    g_playerState.m_statusVars[9] = 13;
    status->SendMsg(nullptr, 35, 0, 0, 0, 0);
    m_mode.m_msgs.clear();
    Click(status, 79 + 3, 23 + 16 * 2 + 3); // the third button: stat 15
    ASSERT_EQ(m_mode.m_msgs.size(), 1u);
    EXPECT_EQ(m_mode.m_msgs[0].msg, 30);
    EXPECT_EQ(m_mode.m_msgs[0].a, 15);
    EXPECT_EQ(m_mode.m_msgs[0].b, 1);
    m_mode.m_msgs.clear();
    // Sends the button's id straight to the window, past the parked button, so it is the window's
    // own cost check that has to refuse.
    status->SendMsg(nullptr, 6, 183, 0, 0, 0); // 14 costs more than the 13 points
    EXPECT_TRUE(m_mode.m_msgs.empty());
}

TEST_F(CharWindowTest, LayoutRecordsAreKeptOrReset) {
    // kept tells whether the record's place survives; height is what the window must have
    // afterwards, whether or not the record was accepted.
    struct Case {
        const char* what;
        int id;
        UIRectInfo record;
        bool kept;
        int height;
    };
    // full is the height of the unfolded window, kept apart from h so that a record stored folded
    // at 17 still knows what to open to.
    auto rect = [](int x, int y, int w, int h, int full) {
        UIRectInfo r;
        r.x = x, r.y = y, r.w = w, r.h = h;
        r.extra[UIRectInfo::ORGHEIGHT] = full;
        return r;
    };
    // A record fails when the window would leave the screen (600 + 280 = 880, past 640), when the
    // height is neither the strip's 17 nor the full one (90 against 120), or when the width is not
    // 280.
    const Case cases[] = {
        {"status stored folded", 11, rect(40, 50, 280, 17, 120), true, 17},
        {"status stored open", 11, rect(40, 50, 280, 120, 120), true, 120},
        {"status off the screen", 11, rect(600, 50, 280, 120, 120), false, 120},
        {"status of a wrong height", 11, rect(40, 50, 280, 90, 120), false, 120},
        {"equipment stored folded", 10, rect(40, 50, 280, 17, 187), true, 17},
        {"equipment open", 10, rect(40, 50, 280, 187, 187), true, 187},
        {"equipment of a wrong width", 10, rect(40, 50, 300, 187, 187), false, 187},
        {"inspected equipment", 139, rect(40, 50, 280, 167, 167), true, 167},
    };
    for (const Case& c : cases) {
        // The window writes into the record through the pointer it is given, so it gets a copy.
        // The copy has to live until the window is closed at the end of the loop body.
        UIRectInfo record = c.record;
        UIWindow* w = g_windowMgr.MakeWindow(c.id);
        ASSERT_NE(w, nullptr) << c.what;
        w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&record), 0, 0, 0);
        EXPECT_EQ(w->m_h, c.height) << c.what;
        // A refused record is itself rewritten to the default place 185, 300. An equipment window
        // 187 high would end there at 487, below the 480 lines of the screen, which is why only x
        // is compared with the window.
        const std::pair<int, int> place = c.kept ? std::pair{40, 50} : std::pair{185, 300};
        EXPECT_EQ(std::make_pair(record.x, record.y), place) << c.what;
        EXPECT_EQ(w->m_x, record.x) << c.what; // the y may be pulled up onto the screen
        w->StoreInfo();
        EXPECT_EQ(record.h, w->m_h) << c.what;
        // The character's own and the inspected equipment share one kind of record, although their
        // full heights are 187 and 167.
        EXPECT_TRUE(UIRectInfo::Validate(c.id == 11 ? UIRectInfo::STATUS : UIRectInfo::EQUIP, record,
                                         g_windowMgr.RectContext()))
            << c.what << ": the saved record passes the check at the next start";
        g_windowMgr.DeleteWindow(c.id);
        g_windowMgr.ProcessInput();
    }
}

// The open panel makes the window 345 high, but the record must go on holding the plain 187.
// Otherwise the record would fail its check, and the place would be lost, once the panel flag is
// gone.
TEST_F(CharWindowTest, SwapPanelKeepsTheSavedPlaceAcrossReopening) {
    UIRectInfo record;
    record.x = 40, record.y = 50, record.w = 280, record.h = 187;
    record.extra[UIRectInfo::ORGHEIGHT] = 187;
    auto* equip = Make<UIEquipWnd>(10);
    ASSERT_NE(equip, nullptr);
    equip->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&record), 0, 0, 0);
    equip->SendMsg(equip->m_setButton, 6, 485, 0, 0, 0);
    ASSERT_EQ(equip->m_h, 345);
    ASSERT_EQ(g_equipSetPanelOpen, 1);
    // Every layout check of the manager sees the open panel: a record of the panel's height holds.
    UIRectInfo open = record;
    // The same 345 passes here only because the manager's context reports the panel as open.
    open.h = 345;
    EXPECT_TRUE(UIRectInfo::Validate(UIRectInfo::EQUIP, open, g_windowMgr.RectContext()));
    equip->StoreInfo();
    EXPECT_TRUE(UIRectInfo::Validate(UIRectInfo::EQUIP, record, g_windowMgr.RectContext()))
        << "the record without the panel passes even when the panel flag is gone";
    // Closes the window but leaves g_equipSetPanelOpen at 1, which the second half of the test
    // relies on.
    g_windowMgr.DeleteWindow(10);
    g_windowMgr.ProcessInput();

    equip = Make<UIEquipWnd>(10);
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(equip->m_h, 345) << "the panel opens again at once";
    // Applying the record to a window with an open panel must neither shrink the window to 187 nor
    // write 345 into the record.
    equip->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&record), 0, 0, 0);
    EXPECT_EQ(std::make_pair(record.x, record.y), std::make_pair(40, 50));
    EXPECT_EQ(equip->m_h, 345);
    EXPECT_EQ(record.h, 187);
    EXPECT_EQ(record.extra[UIRectInfo::ORGHEIGHT], 187);
    // The window writes its place into the record when it closes: it closes while the record
    // lives.
    g_windowMgr.DeleteWindow(10);
    g_windowMgr.ProcessInput();
}

TEST_F(CharWindowTest, EquipmentSlotsAreHitWhereTheyAreDrawn) {
    auto* equip = Make<UIEquipWnd>(10);
    ASSERT_NE(equip, nullptr);
    // Pairs of points one pixel apart pin the slots' edges: x 6 hits and 5 misses on the left, 274
    // hits and 275 misses on the right, and slot 15 reaches from 116 to 138. Rows are 26 apart, so
    // the second one starts at 37 + 26 = 63. A miss gives -1.
    struct Case {
        int x, y, slot;
    } cases[] = {{6, 37, 8},    {5, 37, -1},   {274, 165, 7}, {275, 165, -1}, {29, 63, 0}, {251, 37, 9},
                 {116, 65, 15}, {115, 65, -1}, {138, 87, 15}, {139, 87, -1},  {6, 36, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(equip->HitTestSlotIndex(c.x, c.y), c.slot) << c.x << "," << c.y;
}

TEST_F(CharWindowTest, DropsEquipOutsideATradeAndDescriptionsOpenOnRightClicks) {
    auto* equip = Make<UIEquipWnd>(10);
    ASSERT_NE(equip, nullptr);
    // The item lies in the inventory unworn; the drag names it by its index 30, and the window
    // looks up the rest.
    CItemRecord loose = Item(1201, 30, 0x0002);
    g_itemState.AddInventoryItem(loose, false);
    CDragInfo drag;
    drag.m_kind = 1;
    drag.m_index = 30;
    equip->OnDrop(19, 18, &drag);
    // Message 19 asks for the item to be worn, with its index and the location taken from the
    // record; 18 has to come after it.
    ASSERT_EQ(m_mode.Ids(), (std::vector<int>{19, 18}));
    EXPECT_EQ(m_mode.m_msgs[0].a, 30);
    EXPECT_EQ(m_mode.m_msgs[0].b, 0x0002);

    m_mode.m_msgs.clear();
    // Window 31 merely being open is what marks a trade.
    g_windowMgr.MakeWindow(31);
    equip->OnDrop(19, 18, &drag);
    const std::vector<int> ids = m_mode.Ids();
    // Only message 19 is ruled out, since the drop may still send others; the inspected window
    // below must send nothing at all.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 19), 0) << "no equipping during a trade";

    // The inspected window takes no drops but opens descriptions.
    Wear(2301, 40, 0x0010, 1);
    auto* viewed = Make<UIEquipWnd>(139);
    ASSERT_NE(viewed, nullptr);
    m_mode.m_msgs.clear();
    viewed->OnDrop(19, 18, &drag);
    EXPECT_TRUE(m_mode.m_msgs.empty());
    viewed->OnRBtnDown(8, 63 + 26); // slot 1: empty, nothing opens
    EXPECT_EQ(WindowMgrSpy::Window(12), nullptr);
    viewed->OnRBtnDown(252, 63); // slot 4, the armour
    SpyWindow* description = WindowMgrSpy::Window(12);
    ASSERT_NE(description, nullptr);
    // back() on an empty vector is undefined, so the test stops here if the description got no
    // message.
    ASSERT_FALSE(description->m_msgs.empty());
    EXPECT_EQ(description->m_msgs.back().msg, 24);
}

TEST_F(CharWindowTest, ShiftClickLinksTheItemIntoTheFocusedWhisperInput) {
    auto* equip = Make<UIEquipWnd>(10);
    ASSERT_NE(equip, nullptr);
    UIWindow* host = g_windowMgr.MakeWindow(91);
    auto* whisper = new UIChatEditCtrl();
    whisper->Create(200, 16);
    // The link goes to the focused input that has this id, so both the id and the focus are set
    // before the click.
    whisper->m_id = 467;
    host->AddChild(whisper);
    g_windowMgr.SetFocus(whisper);
    {
        // Shift is held only inside these braces, so the second press below happens without it.
        ShiftHeld shift;
        equip->OnLBtnDown(252, 63); // the armour in slot 4
    }
    EXPECT_NE(std::string(whisper->GetText()), "");
    const std::string before = whisper->GetText();
    equip->OnLBtnDown(252, 63); // without Shift: a drag, no link
    EXPECT_EQ(std::string(whisper->GetText()), before);
}

TEST_F(CharWindowTest, DoubleClickedTitleIsSentToTheServer) {
    Script("function GetTitleString(id) local t = { [3] = 'Warden of Eastreach', [9] = 'Ashgrove Guide' } "
           "return t[id] end");
    // The list starts with an entry of key 0, then holds the titles that have a text, so title 9
    // ends up in row 2.
    g_achievementState.m_vecTitleIds = {3, 5, 9}; // 5 has no text: no line
    nettest::Peer peer;
    nettest::HeldSends held;
    ASSERT_TRUE(held.Connect(peer));
    // Declared last and so destroyed first: the connection is closed while the peer and the held
    // sends still exist, even when an ASSERT leaves the test early.
    struct Hangup {
        ~Hangup() { CVelConnection::GetInstance().Disconnect(); }
    } hangup;
    auto* equip = Make<UIEquipWnd>(10);
    ASSERT_NE(equip, nullptr);
    equip->m_tabs->SelectTab(2);
    UIListBoxTitle* list = equip->m_titleList;
    ASSERT_EQ(list->m_keys, (std::vector<int32_t>{0, 3, 9}));
    // Two and a half line heights down is the middle of row 2. The single click selects the row,
    // and the double click then sends it.
    list->OnLBtnDown(10, 2 * list->m_lineHeight + list->m_lineHeight / 2);
    ASSERT_EQ(list->m_selected, 2);
    list->OnLBtnDblClk(10, 2 * list->m_lineHeight + list->m_lineHeight / 2);
    // The packet carries the title's id 9, not its row 2: a 16-bit header followed by a 32-bit id.
    EXPECT_EQ(held.Sent(), nettest::Wire().U16(0x0a2e).U32(9).bytes);
}

TEST_F(CharWindowTest, SkillWindowsAnswerTheirMessages) {
    // Sixty lines are more than the screen can hold, which forces the window to limit its height.
    Script("function GetSkillDescript(job, skill, tip) local t = '' for i = 1, 60 do t = t .. 'line ' .. i "
           ".. '\\n' end return t end");
    auto* describe = Make<UISkillDescribeWnd>(46);
    ASSERT_NE(describe, nullptr);
    EXPECT_EQ(describe->SendMsg(nullptr, 61, 28, 0, 0, 0), 0);
    EXPECT_EQ(describe->SendMsg(nullptr, 61, 28, 0, 0, 0), -1) << "the skill already shown";
    EXPECT_LE(describe->m_h, kScreenH) << "sixty lines stop at the screen's height";
    EXPECT_EQ(describe->m_textViewer->m_h, describe->m_h - 6);
    EXPECT_EQ(describe->m_closeButton->m_x, describe->m_w - 14);
    // Another skill is used because 28 is already shown and would be answered with -1. The last
    // argument, 1, asks for the tooltip form.
    describe->SendMsg(nullptr, 61, 29, 0, 0, 1);
    EXPECT_EQ(describe->m_closeButton->m_x, -100) << "as a tooltip it has no close button";

    auto* rename = Make<UISkillNameChangeWnd>(55);
    ASSERT_NE(rename, nullptr);
    // Confirming closes the window even when there is nothing to send, so the old pointer is dead
    // afterwards and the next try makes a new window.
    rename->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_TRUE(m_mode.m_msgs.empty()) << "no skill: nothing sent";
    EXPECT_EQ(g_windowMgr.GetWindow(55), nullptr);
    rename = Make<UISkillNameChangeWnd>(55);
    // Message 68 gives the window its skill; without it a typed name would have nothing to belong
    // to.
    rename->SendMsg(nullptr, 68, 28, 0, 0, 0);
    rename->m_edit->SetText("");
    rename->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_TRUE(m_mode.m_msgs.empty()) << "an empty field: nothing sent";
    rename = Make<UISkillNameChangeWnd>(55);
    rename->SendMsg(nullptr, 68, 28, 0, 0, 0);
    rename->m_edit->SetText("Quick Mend");
    rename->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // Of the three tries only this one, with both a skill and a name, reaches the mode, and its
    // first argument is the skill 28.
    ASSERT_EQ(m_mode.Ids(), std::vector<int>{98});
    EXPECT_EQ(m_mode.m_msgs[0].a, 28);
}
