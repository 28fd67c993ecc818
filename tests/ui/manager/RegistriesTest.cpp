// Whisper windows by partner, compact party placement, snapping and the browser limit.
#include "ManagerFixture.h"

#include "data/tables/TableHooks.h"
#include "platform/text/Codepage.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateOptions.h"
#include "state/GameStateParty.h"
#include "ui/controls/SnapMgr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/party/UIFriendOptionWnd.h"
#include "ui/windows/party/UIMiniPartyWnd.h"

#include <string>
#include <vector>

namespace {

// Records what the manager causes: the sounds it asks for and the whisper windows opened at its
// request. The windows belong to the manager once added, so the pointers kept here are not freed
// by the fixture.
class Registries : public ManagerTest {
  protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // The lambda holds this fixture's address, so the hook must be cleared before the fixture
        // goes, or a later sound would write into a dead object.
        GetTableHooks().playWave = [this](const char* wave) { m_sounds.emplace_back(wave); };
    }
    // The party, option and character states are globals that outlive a test, so the values
    // changed here are put back for the next one before the base fixture takes down the rest.
    void TearDown() override {
        GetTableHooks().playWave = nullptr;
        g_partyState.ClearFriendList();
        g_optionState.m_isShowWhisperWnd = g_optionState.m_isShowWhisperWnd_Friend = 1;
        g_optionState.m_isPlayWhisperOpenSound = 1;
        g_characterState.SetCharName("");
        ManagerTest::TearDown();
    }
    /// The manager's message 14 opens a whisper window (a spy) for a new partner.
    void OpenWhisperWindowsOnRequest() {
        // The answer is 1 only when a window was made. Another message, or a partner who has a
        // window already, gets 0, so a second request can't make a duplicate. The name travels as
        // a pointer inside the first argument.
        m_spy.m_sendMsgAnswer = [this](int msg, intptr_t a, intptr_t) -> intptr_t {
            if (msg != 14)
                return 0;
            const std::string name = reinterpret_cast<const char*>(a);
            if (g_windowMgr.m_whisperWnds.count(name))
                return 0;
            auto* w = new SpyWindow;
            g_windowMgr.AddWindow(w);
            // Registering under the partner's name is what makes the count above find the window
            // next time; adding it to the manager alone would not.
            g_windowMgr.RegisterWhisperWindow(name, w);
            m_whispers.push_back(w);
            return 1;
        };
    }
    std::vector<std::string> m_sounds;
    // In the order of opening, so index 0 is the first partner's window.
    std::vector<SpyWindow*> m_whispers;
};

} // namespace

// The rows build on one another: windows, sounds and names stay from row to row. Friend status
// picks which of the two window options applies, and a sound comes only with a newly opened window
// and the sound option on. Bryn's window opens silently, so the totals go to 2 windows but stay at
// 1 sound.
TEST_F(Registries, WhispersOpenWindowsByFriendStatusAndTheOptions) {
    CPartyMemberInfo friendEntry;
    friendEntry.m_strName = "Aldren";
    g_partyState.AddFriend(friendEntry);
    g_characterState.SetCharName("Myself");
    Open(1);
    OpenWhisperWindowsOnRequest();
    struct Case {
        const char* what;
        const char* name;
        int forFriends, forOthers, sound;
        bool inWindow;
        // Running totals after the row, not what the row itself adds. The names total counts the
        // stranger but neither the friend nor the player's own name.
        size_t windows, sounds, names;
    } cases[] = {
        {"a stranger, windows only for friends", "Bryn", 1, 0, 1, false, 0, 0, 0},
        {"a friend", "Aldren", 1, 0, 1, true, 1, 1, 0},
        {"the friend again: a line in the same window", "Aldren", 1, 0, 1, true, 1, 1, 0},
        {"a stranger, windows for others, no sound option", "Bryn", 0, 1, 0, true, 2, 1, 1},
        {"the stranger again: the name is not added twice", "Bryn", 0, 1, 0, true, 2, 1, 1},
        {"oneself", "Myself", 0, 1, 1, false, 3, 2, 1},
    };
    // The player sets the options with the friend option window's check boxes.
    UIFriendOptionWnd window;
    window.Create(UIFriendOptionWnd::kWidth, UIFriendOptionWnd::kHeight);
    UIFriendOptionWnd* options = &window;
    // A click toggles the box, so it is sent only when the state differs from the wanted one. The
    // assertion leaves just this lambda when the box is null; the test itself goes on.
    const auto choose = [](UICheckBox* box, int on) {
        ASSERT_NE(box, nullptr);
        if (box->m_state != on)
            box->OnLBtnDown(2, 2);
    };
    for (const Case& c : cases) {
        choose(options->m_friendCheck, c.forFriends);
        choose(options->m_strangerCheck, c.forOthers);
        choose(options->m_soundCheck, c.sound);
        EXPECT_EQ(g_windowMgr.OnWhisperReceived(c.name, "hello", 0xFF00, 77), c.inWindow) << c.what;
        EXPECT_EQ(m_whispers.size(), c.windows) << c.what;
        EXPECT_EQ(m_sounds.size(), c.sounds) << c.what;
        EXPECT_EQ(g_windowMgr.m_whisperNames.size(), c.names) << c.what;
    }
    EXPECT_EQ(m_sounds.at(0), plat::codepage::K("버튼소리.wav"));
    // The two messages are the friend's two rows. The assertion stops the test here if one is
    // missing, because the next lines index into the list.
    ASSERT_EQ(m_whispers[0]->m_msgs.size(), 2u);
    EXPECT_EQ(m_whispers[0]->m_msgs[0].msg, 37);
    EXPECT_STREQ(reinterpret_cast<const char*>(m_whispers[0]->m_msgs[0].a), "hello");
    // Two other windows were opened after this one, so it has to be raised to be last in
    // m_topLevel. The friend option has been off since the fourth row, yet a window that is open
    // still gets its line.
    g_windowMgr.OnWhisperReceived("Aldren", "again", 0xFF00, 77);
    EXPECT_EQ(g_windowMgr.m_topLevel.back(), m_whispers[0]) << "the window that got the line is on top";
}

// Slots fill a column downwards and then move right, 40 pixels a row and 154 a column. Slot 12
// with ten rows is column 1, row 2: x = 20 + 154 = 174, y = 230 + 2 * 40 = 310. With a menu icon
// window the first row starts at its bottom edge, so slot 1 stands at 100 + 40 = 140. When no row
// fits, a column still takes one entry, which puts slot 3 in column 3 and avoids a row count of
// zero.
TEST_F(Registries, CompactPartyWindowsStackInColumnsUnderTheMenu) {
    struct Case {
        const char* what;
        int screenH;
        int menuBottom; // 0: no menu icon window
        int slot, x, y;
    } cases[] = {
        {"first slot", 768, 0, 0, 20, 230},
        {"slot 12 of ten rows", 768, 0, 12, 174, 310},
        {"under the menu icon window", 768, 100, 1, 20, 140},
        {"a screen too short for any row", 100, 90, 3, 20 + 3 * 154, 90},
    };
    for (const Case& c : cases) {
        // A fresh manager keeps the menu and entries of one case out of the next. The spy and the
        // screen size have to be set again after it, before a window is made or placed.
        g_windowMgr = UIWindowMgr();
        m_spy.Install();
        g_windowMgr.SetScreenSize(1024, c.screenH);
        if (c.menuBottom) {
            UIWindow* menu = g_windowMgr.MakeWindow(307);
            // The qualified call moves the window without going through an override. Top
            // menuBottom - 10 and height 10 put the bottom edge exactly at menuBottom.
            menu->UIWindow::Move(0, c.menuBottom - 10);
            menu->m_h = 10;
        }
        auto* w = new UIMiniPartyWnd;
        // The slot must be set first, because adding the entry is what computes its position.
        w->m_slot = c.slot;
        g_windowMgr.AddMiniPartyWindow(w);
        EXPECT_EQ(w->m_x, c.x) << c.what;
        EXPECT_EQ(w->m_y, c.y) << c.what;
    }
}

// Members 100, 101 and 103 start at slots 0, 1 and 3, so the gap at 2 is the first free slot. The
// first reorder moves 100 to 1, where 101 already stands, and stops. The second starts at slot 1
// and carries on until no place is shared: 101 goes to 2, 100 to 3 and 103 to 4.
TEST_F(Registries, FreeSlotsAndReorderingShiftAChain) {
    // The entries are the party's: refreshing the party rebuilds them from its members.
    g_partyState.m_partyList.clear();
    for (int slot : {0, 1, 3}) {
        CPartyMemberInfo m;
        m.m_bValid = 1;
        m.m_accountId = 100 + slot;
        g_partyState.m_partyList.push_back(m);
    }
    // The window, its member and the party's kept place must agree on account and slot, since a
    // rebuild works from the party's data and not from these windows.
    for (int slot : {0, 1, 3}) {
        auto* w = new UIMiniPartyWnd;
        w->m_slot = slot;
        w->m_member.m_accountId = 100 + slot;
        g_windowMgr.AddMiniPartyWindow(w);
        g_partyState.AddMiniPartySlot(100 + slot, slot);
    }
    EXPECT_EQ(g_windowMgr.FindFreeMiniPartySlot(), 2);
    // Starts at -1 so that a written slot 0 can be told from an untouched variable.
    int out = -1;
    g_windowMgr.ReorderMiniParty("newcomer", &out, 0, 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(g_windowMgr.FindMiniPartyWindowByMember(100)->m_slot, 1) << "room made at slot 0";
    EXPECT_EQ(g_windowMgr.FindMiniPartyWindowByMember(101)->m_slot, 1)
        << "a call with member 0 stops after one";
    // The out pointer may be null when the caller does not need the slot.
    g_windowMgr.ReorderMiniParty("", nullptr, 1, 999);
    EXPECT_EQ(g_windowMgr.FindMiniPartyWindowByMember(101)->m_slot, 2);
    EXPECT_EQ(g_windowMgr.FindMiniPartyWindowByMember(100)->m_slot, 3)
        << "pushed on by the one that followed";
    EXPECT_EQ(g_windowMgr.FindMiniPartyWindowByMember(103)->m_slot, 4) << "the chain shifts on";

    // Taken before the removal, because the lookup no longer finds the entry afterwards. The
    // pointer must not be followed once ProcessInput has run.
    UIMiniPartyWnd* removed = g_windowMgr.FindMiniPartyWindowByMember(103);
    g_windowMgr.RemoveMiniPartyWindow(103);
    // The party's rebuild leaves it out at once; the window itself goes in the next input pass.
    EXPECT_EQ(g_windowMgr.FindMiniPartyWindowByMember(103), nullptr);
    EXPECT_TRUE(Posted(removed));
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.FindMiniPartyWindowByMember(103), nullptr);
    std::vector<std::pair<int, int>> left;
    for (const UIMiniPartyWnd* w : g_windowMgr.m_miniPartyWnds)
        left.emplace_back(w->m_member.m_accountId, w->m_slot);
    // The party was given places 0 and 1 for these two at the start, so 3 and 2 here mean the
    // rebuild used the places left by the reordering. The order of the list is that of the party,
    // not of the slots.
    EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{100, 3}, {101, 2}})) << "the places the chain gave them";
    // The fixture's TearDown clears neither the party list nor the kept places, so the test does
    // it.
    g_partyState.m_partyList.clear();
    g_partyState.ClearMiniPartySlots();
}

// The offset is what must be added to the position to reach the edge, so its sign points towards
// it. At x = 915 the frame's right edge is 1015, 9 short of 1024, which gives +9; at x = 11 the
// left edge is too far away and the offset is 0.
TEST_F(Registries, FramesSnapToTheScreenEdgeWithinTenPixels) {
    struct Case {
        int x, y;
        int dx, dy;
    } cases[] = {
        {7, 300, -7, 0},
        {11, 300, 0, 0},
        {500, 5, 0, -5},
        {1024 - 100 - 9, 300, 9, 0},
    };
    for (const Case& c : cases) {
        UIFrameWnd f;
        f.m_w = 100;
        f.m_h = 80;
        f.UIWindow::Move(c.x, c.y);
        // Set to 1 so that an expected 0 must have been written by the call.
        int dx = 1, dy = 1;
        g_windowMgr.GetScreenSnapOffset(&f, &dx, &dy, 0);
        EXPECT_EQ(dx, c.dx) << c.x << "," << c.y;
        EXPECT_EQ(dy, c.dy) << c.x << "," << c.y;
    }
    // A neighbour's edge attracts as the screen's does; with snapping off none is stored.
    UIFrameWnd fixed, moving;
    fixed.m_w = moving.m_w = 100;
    fixed.m_h = moving.m_h = 80;
    fixed.UIWindow::Move(300, 300);
    g_windowMgr.UpdateSnapRect(&fixed);
    // The neighbour's right edge is at 300 + 100 = 400, so 406 is pulled back by 6; its top is at
    // 300, so 305 is pulled up by 5. Only the neighbour was given to UpdateSnapRect, so the moving
    // frame can't snap to itself.
    moving.UIWindow::Move(406, 305);
    int dx = 0, dy = 0;
    g_windowMgr.GetScreenSnapOffset(&moving, &dx, &dy, 0);
    EXPECT_EQ(dx, -6);
    EXPECT_EQ(dy, -5);
    g_windowMgr.RemoveSnapRect(&fixed);
    // The switch is off only while the rectangle is offered and on again for the query, so the 0
    // below comes from the missing rectangle and not from snapping being disabled. dx still holds
    // -6 from before, which shows that it is overwritten.
    g_snapEnabled = 0;
    g_windowMgr.UpdateSnapRect(&fixed);
    g_snapEnabled = 1;
    g_windowMgr.GetScreenSnapOffset(&moving, &dx, &dy, 0);
    EXPECT_EQ(dx, 0);
    EXPECT_TRUE(g_windowMgr.m_snapRects.empty());
}
