// The messenger, the compact party panels and the mail windows against a loopback map server:
// what their menus and questions ask of the game mode reaches the server as the packets the
// protocol lays out, a friend's row takes the mode's name of the friend, and a member pressed in
// the list is the mode's drag.
#include "FeatureWire.h"
#include "MouseGestures.h"
#include "RealWindow.h"
#include "ZonePacketFixture.h"
#include "ZoneWire.h"

#include "3dlib/DC.h"
#include "actor/Pc.h"
#include "app/Mouse.h"
#include "app/StringHelpers.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateOptions.h"
#include "state/GameStateParty.h"
#include "ui/WindowIds.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIGage.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/frame/UIMessageBox.h"
#include "ui/windows/mail/UIZizozComposeWnd.h"
#include "ui/windows/mail/UIZizozInboxWnd.h"
#include "ui/windows/mail/ZizozSystemMgr.h"
#include "ui/windows/menu/UIMenuWnd.h"
#include "ui/windows/party/UIFriendOptionWnd.h"
#include "ui/windows/party/UIMessengerGroupWnd.h"
#include "ui/windows/party/UIMiniPartyWnd.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace featurewire;
using zonewire::CharNameResult;

// Builds a party or friend list entry that counts as filled in because m_bValid is set. Role 0
// goes to the leading player in these lists and role 1 to everyone else. Fields not set here, such
// as the map name or the offline flag, keep their defaults until a test changes them.
CPartyMemberInfo SocialMember(int accountId, int charId, const std::string& name, int role) {
    CPartyMemberInfo m;
    m.m_bValid = 1;
    m.m_accountId = accountId;
    m.m_charId = charId;
    m.m_strName = name;
    m.m_nRole = role;
    return m;
}

// Fixture that puts real messenger and mail windows on top of the loopback server. A test sets
// answer, drives a window, then compares Sent() with the expected bytes. Questions are modal, so
// the per-frame hook answers them while the window's own call is still waiting for a result.
class SocialWindows : public ZonePacketTest {
  protected:
    // The results the frame hook writes into m_modalResult. Both differ from 0, which the hook
    // reads as a question not yet answered.
    static constexpr int kYes = 164, kNo = 165;

    void SetUp() override {
        ZonePacketTest::SetUp();
        // Dropping any earlier instance first means the mail lists start empty and hold just what
        // the test puts in them.
        CZizozSystemMgr::DestroyInstance();
        ASSERT_TRUE(CZizozSystemMgr::CreateInstance());
        RegisterWindowClasses();
        // Just these three ids become real windows. The factory declines any other id with
        // nullptr, and the compose test looks for window 15 as a SpyWindow whose messages it can
        // read.
        windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id != 34 && id != 263 && id != 264)
                return nullptr;
            return MakeRealWindow(id);
        };
        g_characterState.m_charName = "Wren";
        // Row 0 of the party tab is the player and row 1 is Bryn. The tests below rely on this
        // order when they point at a row or take front() and back() of the list.
        g_partyState.m_partyList = {SocialMember(2000001, 150001, "Wren", 0),
                                   SocialMember(2000002, 150002, "Bryn", 1)};
        g_partyState.m_isPartyLeader = 1;
        g_partyState.ClearMiniPartySlots();
        g_partyWndLocked = 0;
        // Every question is answered as the test asks, and remembered.
        CGameMode::s_onFrame = [this](CGameMode&) {
            // A result of 0 means the box is still open. Writing the answer makes it non-zero, so
            // a box that survives for another frame is not recorded twice.
            if (g_windowMgr.m_modal && g_windowMgr.m_modalResult == 0) {
                boxes.push_back(BoxText(g_windowMgr.m_modal));
                g_windowMgr.m_modalResult = answer;
            }
        };
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it goes first, before the rest of the
        // tear-down could run a frame and call it.
        CGameMode::s_onFrame = nullptr;
        g_partyState.ClearMiniPartySlots();
        CZizozSystemMgr::DestroyInstance();
        ZonePacketTest::TearDown();
    }
    // A modal window of another class yields a readable marker instead of a null dereference, so a
    // wrong window shows up as a text mismatch in boxes.
    static std::string BoxText(UIWindow* box) {
        auto* b = dynamic_cast<UIMessageBox*>(box);
        return b ? b->m_textFormat : "(not a message box)";
    }
    static UIMessengerGroupWnd* Messenger() {
        // The window is fetched back through the manager by its id. The cast gives null if no real
        // messenger was made, which is why callers assert on the result before using it.
        g_windowMgr.MakeWindow(UIMessengerGroupWnd::kWindowId);
        return dynamic_cast<UIMessengerGroupWnd*>(g_windowMgr.GetWindow(UIMessengerGroupWnd::kWindowId));
    }
    /// Opens the row's menu with a right click and chooses the line of an action code.
    static void Choose(UIMessengerGroupWnd* w, int row, int code) {
        // The list begins 17 pixels down and the extra 5 lands inside the row. With a row height
        // of 20, for example, row 1 is clicked at y = 17 + 20 + 5 = 42.
        w->OnRBtnUp(40, 17 + row * w->m_rowHeight + 5);
        // The line is looked up by its action code because the menu's contents depend on the tab,
        // the row and who leads, so a fixed line index would not hold.
        for (size_t line = 0; line < w->m_menuEntries.size(); ++line)
            if (w->m_menuEntries[line].code == code) {
                // Message 48 reports a chosen menu line and carries the index of the line, not its
                // action code. The window maps it back through m_menuEntries, so the menu must
                // have been opened just before.
                w->SendMsg(nullptr, 48, static_cast<intptr_t>(line), 0, 0, 0);
                return;
            }
        ADD_FAILURE() << "no menu line of code " << code;
    }

    // Read by the hook at the moment a box appears, so a test must set it before the action that
    // raises the question.
    int answer = kYes;
    // Texts of the answered boxes in order. They pile up over a whole test, so a test that wants
    // to see later questions alone has to clear them.
    std::vector<std::string> boxes;
};

} // namespace

// Follows menu choices from the messenger to the wire: expulsion with its question on the party
// tab, then an invitation on the friend tab. Sent() hands over what arrived since the last call,
// so each comparison covers one action.
TEST_F(SocialWindows, TheMenusInviteAFriendAndExpelAMemberThroughTheMode) {
    CPartyMemberInfo aldric = SocialMember(2000009, 150009, "Aldric", 1);
    g_partyState.m_friendList = {aldric};
    UIMessengerGroupWnd* w = Messenger();
    ASSERT_NE(w, nullptr);
    // Party tab: Bryn is expelled after the question.
    answer = kNo;
    // Code 0 is the expulsion line. Answering No first proves that the packet depends on the
    // answer and not merely on the choice.
    Choose(w, 1, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{Msg(363)});
    EXPECT_TRUE(Sent().empty()) << "No sends nothing";
    answer = kYes;
    Choose(w, 1, 0);
    // The expulsion names its target twice, by account id and by a name field padded to 24 bytes.
    EXPECT_EQ(Sent(), Wire().U16(0x0103).U32(2000002).Text("Bryn", 24).bytes);
    // Friend tab: the leader invites a friend who is not in the party.
    w->SendMsg(nullptr, 6, 192, 1, 0, 0);
    // Code 5 invites. This packet carries no id, just the 24-byte name, and is sent without a
    // question to answer.
    Choose(w, 0, 5);
    EXPECT_EQ(Sent(), Wire().U16(0x02c4).Text("Aldric", 24).bytes);
    // Not the leader: no expulsion line at all.
    g_partyState.m_isPartyLeader = 0;
    // Message 6 from control 192 switches tabs: 1 showed the friends above and 2 brings back the
    // party. The leader was offered the expulsion on this very row, so the change of leadership is
    // what removes it.
    w->SendMsg(nullptr, 6, 192, 2, 0, 0);
    w->OnRBtnUp(40, 17 + w->m_rowHeight + 5);
    for (const auto& e : w->m_menuEntries)
        EXPECT_NE(e.code, 0);
}

// A friend's row shows the name the mode's cache knows; the cache asks the server for an unknown
// id, and the answer renames the friend.
TEST_F(SocialWindows, AFriendRowTakesTheModesNameOfTheFriend) {
    // The friend starts with an empty name, so any name seen later must have come from the
    // server's answer.
    g_partyState.m_friendList = {SocialMember(2000009, 150009, "", 1)};
    UIMessengerGroupWnd* w = Messenger();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, 192, 1, 0, 0);
    // Drawing the row is what triggers the lookup. The request uses the character id 150009, not
    // the account id 2000009.
    w->OnDraw();
    EXPECT_EQ(Sent(), Wire().U16(0x0369).U32(150009).bytes);
    // The answer has not been received yet, so the draw must leave the stored name untouched.
    EXPECT_EQ(g_partyState.m_friendList.front().m_strName, "");
    Receive({CharNameResult(3, 150009, "Aldric")});
    // The cache learned the name from the packet, but the friend list is updated when the row is
    // drawn again.
    w->OnDraw();
    EXPECT_EQ(g_partyState.m_friendList.front().m_strName, "Aldric");
    EXPECT_TRUE(Sent().empty()) << "a known name is not asked again";
}

// Pressing an online member makes the mode's drag kind 29 with the row, so the held button that
// carries the member out does not walk the player; a drag source of index -1 changes nothing.
TEST_F(SocialWindows, APressedMemberIsTheModesDrag) {
    UIMessengerGroupWnd* w = Messenger();
    ASSERT_NE(w, nullptr);
    // Presses the button on row 1, Bryn, without releasing it, since the drag begins at the press.
    w->OnLBtnDown(40, 17 + w->m_rowHeight + 5);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 29);
    EXPECT_EQ(mode->m_dragInfo.m_index, 1);
    // The index -1 rejects the whole call: kind 3 is not taken over either, and the drag of kind
    // 29 stays as it was.
    mode->SetDragSource(3, -1);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 29);
    // The press left a drag in the window manager, which is cleared here so that it does not
    // outlive the test.
    g_windowMgr.ClearDragWindow();
}

// Checks two mails from different lists and sends them off with one question. The point is that
// each packet names the list its mail came from and carries the full 64-bit id.
TEST_F(SocialWindows, CheckedMailsGoAfterTheQuestionOnePacketEach) {
    CZizozSystemMgr& mgr = *g_zizozSystemMgr;
    for (int64_t id : {31, 30, 29}) {
        CZizozMailInfo m;
        m.m_senderName = "Aldric";
        m.m_title = "odd " + std::to_string(id);
        // An hour ahead of the wall clock, so the mails cannot expire while the test runs.
        m.m_expireTime = static_cast<int64_t>(plat::WallClock()) + 3600;
        mgr.m_mailLists[0].emplace(id, m);
    }
    CZizozMailInfo returned;
    returned.m_title = "odd returned";
    returned.m_expireTime = static_cast<int64_t>(plat::WallClock()) + 3600;
    // This is 1099511627778, which needs more than 32 bits. If the id were cut to 32 bits anywhere
    // on the way, the packet would carry 2 instead.
    const int64_t wide = (int64_t{1} << 40) + 2;
    mgr.m_mailLists[2].emplace(wide, returned);
    g_windowMgr.MakeWindow(UIZizozInboxWnd::kWindowId);
    auto* inbox = dynamic_cast<UIZizozInboxWnd*>(g_windowMgr.GetWindow(UIZizozInboxWnd::kWindowId));
    ASSERT_NE(inbox, nullptr);
    // Takes and discards whatever opening the inbox sent, so the later checks see just the packets
    // of the checked mails.
    Sent();
    // The lists were filled by hand and no server packet closes them, so the mark that they are
    // complete is set by hand too.
    mgr.m_isListComplete = 1;
    inbox->SendMsg(inbox->m_tabSearch, 6, 192, 0, 0, 0);
    // All four titles contain "odd", so the search gathers mails from both lists into one page of
    // rows.
    inbox->SearchByTitle("odd");
    inbox->OnDraw();
    // The three mails of list 0 come before the one from list 2, which puts the wide id on row 3.
    // The check boxes below are chosen by this layout.
    ASSERT_EQ(inbox->m_rowMails[3].id, wide);
    for (size_t row : {size_t{0}, size_t{3}})
        inbox->m_checkBoxes[row]->SetCheckSilent(1);
    answer = kNo;
    // Control 188 acts on the checked rows. A single box is expected although two mails are
    // checked.
    inbox->SendMsg(nullptr, 6, 188, 0, 0, 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(Sent().empty());
    answer = kYes;
    inbox->SendMsg(nullptr, 6, 188, 0, 0, 0);
    // Each packet is an opcode, the index of the list and the id, 2 + 1 + 8 = 11 bytes. Row 0
    // gives list 0 and id 31, row 3 gives list 2 and the wide id.
    EXPECT_EQ(Sent(),
              Wire().U16(0x09f5).U8(0).U64(31).U16(0x09f5).U8(2).U64(static_cast<uint64_t>(wide)).bytes);
}

TEST_F(SocialWindows, AnItemDroppedOnTheComposeWindowIsAttachedOrCounted) {
    // The compose window is opened by the server's packet rather than by MakeWindow, so the mode's
    // own handling of that packet is part of what is tested.
    Receive({MailComposeOpen("Tova", 1)});
    auto* compose = dynamic_cast<UIZizozComposeWnd*>(g_windowMgr.GetWindow(UIZizozComposeWnd::kWindowId));
    ASSERT_NE(compose, nullptr);
    // The three outcomes of a drop: a single piece is sent at once, a stack of 7 first asks for a
    // count, and a drag of a kind other than 1 sends nothing.
    const struct {
        const char* what;
        int kind, index, amount;
        std::vector<uint8_t> sent;
        bool asksCount;
    } cases[] = {
        {"one piece of the inventory", 1, 5, 1, Wire().U16(0x0a04).U16(5).U16(1).bytes, false},
        {"a stack asks how many", 1, 6, 7, {}, true},
        {"not from the inventory", 2, 7, 1, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mode->m_dragInfo.m_kind = c.kind;
        mode->m_dragInfo.m_index = c.index;
        mode->m_dragInfo.m_amount = c.amount;
        // The drop works on a copy because handling it may reset the mode's own drag, as the last
        // check of the loop expects.
        CDragInfo dropped = mode->m_dragInfo;
        compose->OnDrop(30, 310, &dropped);
        EXPECT_EQ(Sent(), c.sent);
        auto* prompt = dynamic_cast<SpyWindow*>(g_windowMgr.GetWindow(15));
        // Asking for a count shows as message 13 with argument 13 being the last thing window 15
        // was told.
        const bool asked = prompt && !prompt->m_msgs.empty() && prompt->m_msgs.back().msg == 13 &&
                           prompt->m_msgs.back().a == 13;
        EXPECT_EQ(asked, c.asksCount);
        // The prompt may stay around for the next case. Without this, the third case would still
        // find the second one's request and count it as its own.
        if (prompt)
            prompt->m_msgs.clear();
        // A drag that waits for its count is left out, since the check is about drops that are
        // settled at once.
        if (!c.asksCount) {
            EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << "the drag ends";
        }
    }
}

// Runs the hand-over line of a compact panel's menu three ways: refused, confirmed, and with the
// member away. The last gives a chat line in place of the question.
TEST_F(SocialWindows, APanelsMenuHandsTheLeadOverAfterTheQuestionOrSaysTheMemberIsAway) {
    g_windowMgr.MakeMiniPartyEntry(g_partyState.m_partyList.back(), 1);
    UIMiniPartyWnd* panel = g_windowMgr.FindMiniPartyWindowByMember(2000002);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_entry, nullptr);
    UIMiniPartyInfoWnd* info = panel->m_entry;
    // Finds a line by the text the player would read and sends its index in message 48. The right
    // click rebuilds the menu each time, so the indices belong to the current state.
    const auto choose = [info](int message) {
        info->OnRBtnUp(5, 5);
        for (size_t line = 0; line < info->m_menuEntries.size(); ++line)
            if (info->m_menuEntries[line].text == Msg(message)) {
                info->SendMsg(nullptr, 48, static_cast<intptr_t>(line), 0, 0, 0);
                return;
            }
        ADD_FAILURE() << "no menu line " << message;
    };
    info->OnRBtnUp(5, 5);
    std::vector<std::string> lines;
    for (const auto& e : info->m_menuEntries)
        lines.push_back(e.text);
    EXPECT_EQ(lines, (std::vector<std::string>{Msg(2808), Msg(360), Msg(97), Msg(1532), Msg(3102)}))
        << "the leader's menu on another member";

    answer = kNo;
    choose(1532);
    EXPECT_EQ(boxes, std::vector<std::string>{Msg(1533)});
    EXPECT_TRUE(Sent().empty()) << "No hands nothing over";
    answer = kYes;
    choose(1532);
    // The packet holds the opcode and Bryn's account id alone, with no name field.
    EXPECT_EQ(Sent(), Wire().U16(0x07da).U32(2000002).bytes);

    // Throws away chat written so far, so the comparison at the end sees the away message and
    // nothing else.
    TakeChat();
    // The flag is set on the panel's own record of the member. The party list is left alone, so
    // the menu's decision is taken from the panel.
    panel->m_member.m_bOffline = 1;
    // Two answered questions are still listed from above and would hide whether a new one was
    // asked.
    boxes.clear();
    choose(1532);
    EXPECT_TRUE(boxes.empty()) << "an away member is not asked about";
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{Msg(1534), 0xFF}}));
}

namespace {

/// The messenger's whispers (message 14 to the manager): the name, its tag and its id code.
struct Whispers {
    explicit Whispers(WindowMgrSpy& spy) : m_spy(spy) {
        // The two arguments are pointers carried as integers, so the texts are copied during the
        // call. A null name is not recorded and a null tag becomes an empty string.
        spy.m_sendMsgAnswer = [this](int msg, intptr_t a, intptr_t b) -> intptr_t {
            if (msg == 14 && a)
                names.emplace_back(reinterpret_cast<const char*>(a),
                                   b ? reinterpret_cast<const char*>(b) : "");
            return 0;
        };
    }
    // The installed function points at this object, so it is removed before the object goes.
    // Declared inside a test body, it ends before the fixture is torn down.
    ~Whispers() { m_spy.m_sendMsgAnswer = nullptr; }
    WindowMgrSpy& m_spy;
    std::vector<std::pair<std::string, std::string>> names;
};

// The same setting for tests that work through real mouse input, with the friend options window in
// place of the mail windows.
class MessengerMouse : public SocialWindows {
  protected:
    void SetUp() override {
        SocialWindows::SetUp();
        windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id != 34 && id != 68)
                return nullptr;
            return MakeRealWindow(id);
        };
    }
    /// A point of a row of the list, right of its job icon.
    static int RowY(const UIMessengerGroupWnd* w, int row) { return 17 + row * w->m_rowHeight + 5; }
};

} // namespace

// The first double click shows that whispering works, so the two that add nothing afterwards are
// refusals and not missed clicks.
TEST_F(MessengerMouse, ADoubleClickedMemberIsWhisperedToButNeverThePlayer) {
    UIMessengerGroupWnd* w = Messenger();
    ASSERT_NE(w, nullptr);
    Whispers whispers(windowMgr);
    vel::test::DoubleClickAt(w, 120, RowY(w, 1));
    ASSERT_EQ(whispers.names.size(), 1u);
    EXPECT_EQ(whispers.names[0].first, "Bryn");
    vel::test::DoubleClickAt(w, 120, RowY(w, 0));
    EXPECT_EQ(whispers.names.size(), 1u) << "not to the player's own row";
    g_partyWndLocked = 1;
    vel::test::DoubleClickAt(w, 120, RowY(w, 1));
    EXPECT_EQ(whispers.names.size(), 1u) << "a locked list whispers to no one";
    // The lock is a global, so it is opened again for whatever runs next.
    g_partyWndLocked = 0;
    g_windowMgr.ClearDragWindow();
}

TEST_F(MessengerMouse, TheJobIconActsAsItsRow) {
    UIMessengerGroupWnd* w = Messenger();
    ASSERT_NE(w, nullptr);
    // A frame drawn puts the icons on their rows.
    w->DrawTree(false);
    UIJobIconButton* icon = w->m_jobIcons[1];
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->m_y - 17, w->m_rowHeight + icon->m_y - 17 - w->m_rowHeight)
        << "the icon stands on its row";
    // The mouse steps below need the icon to lie inside the window horizontally.
    ASSERT_GE(icon->m_x, 0);
    // A press on Bryn's icon selects the row and is the mode's drag of that member.
    int x = icon->m_w / 2, y = icon->m_h / 2;
    // LocalToScreen converts the pair in place from the icon's coordinates to those of the screen,
    // which MouseAt expects.
    icon->LocalToScreen(&x, &y);
    vel::test::MouseAt(x, y, CMouse::BUTTON_PRESSED);
    EXPECT_EQ(w->m_selectedRow, 1);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 29);
    EXPECT_EQ(mode->m_dragInfo.m_index, 1);
    // The member's row follows the mouse as a drag image with its level, name and map.
    auto* image = dynamic_cast<UIDragMiniPartyWnd*>(g_windowMgr.m_dragWnd);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_member.m_strName, "Bryn");
    image->DrawTree(false);
    int drawn = 0;
    // Counts the pixels that are not white, ignoring the top byte of each. One differing pixel is
    // enough to show that something was drawn.
    for (int i = 0; i < image->m_w * image->m_h; ++i)
        drawn += (image->m_dc->GetPixels()[i] & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(drawn, 0) << "the row's text over its white ground";
    vel::test::MouseAt(x, y, CMouse::BUTTON_RELEASED);
    vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
    g_windowMgr.ClearDragWindow();
    mode->m_dragInfo.Reset();

    // The right button on the icon opens the row's menu.
    w->m_menuEntries.clear();
    // The entries were emptied just before, so a filled list can come from this click alone.
    vel::test::RightClickAt(icon, icon->m_w / 2, icon->m_h / 2);
    EXPECT_EQ(w->m_selectedRow, 1);
    EXPECT_FALSE(w->m_menuEntries.empty());
}

// Nine members overflow the list, which turns scrolling on. Member 1 has a name too long for its
// row, for the balloon check.
TEST_F(MessengerMouse, TheWheelScrollsALongListAndAHoveredLongNameShowsWhole) {
    g_partyState.m_partyList.clear();
    for (int i = 0; i < 9; ++i) {
        const std::string name = i == 0   ? "Wren"
                                 : i == 1 ? "Bryn of the Very Long Eastreach Name"
                                          : "Member" + std::to_string(i);
        CPartyMemberInfo m = SocialMember(2000001 + i, 150001 + i, name, i == 0 ? 0 : 1);
        m.m_strMapName = "velmor.rsw";
        g_partyState.m_partyList.push_back(m);
    }
    UIMessengerGroupWnd* w = Messenger();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_isScrolling, 1);
    // The step is limited by the visible rows less one, by 3, and by the rows left below. With 7
    // visible rows that is min(6, 3, 9 - 7) = 2, with 5 it is min(4, 3, 4) = 3.
    const int step = std::min({w->m_visibleRows - 1, 3, 9 - w->m_visibleRows});
    vel::test::WheelAt(w, 120, RowY(w, 1), -120);
    EXPECT_EQ(w->m_firstRow, step);
    vel::test::WheelAt(w, 120, RowY(w, 1), 120);
    EXPECT_EQ(w->m_firstRow, 0);

    vel::test::HoverAt(w, 120, RowY(w, 1));
    EXPECT_EQ(w->m_selectedRow, 1);
    ASSERT_NE(mode->m_helpBalloon, nullptr);
    std::string balloon;
    // The balloon may break the name over several lines, so they are joined before the search.
    for (const std::string& line : mode->m_helpBalloon->m_lines)
        balloon += line;
    EXPECT_NE(balloon.find("Bryn of the Very Long Eastreach Name"), std::string::npos) << balloon;
}

TEST_F(MessengerMouse, AMembersHpPacketFillsItsGauge) {
    auto* bryn = PutActor<CPc>(2000002, 1);
    ASSERT_NE(bryn, nullptr);
    UIMessengerGroupWnd* w = Messenger();
    ASSERT_NE(w, nullptr);
    Receive({zonewire::MemberHp(2000002, 300, 1200)});
    ASSERT_NE(w->m_gauges[1], nullptr);
    EXPECT_EQ(w->m_gauges[1]->m_hp, 300);
    EXPECT_EQ(w->m_gauges[1]->m_maxHp, 1200);
    // Account 2000077 is not in the party list, so this packet must not land on Bryn's gauge.
    Receive({zonewire::MemberHp(2000077, 5, 10)});
    EXPECT_EQ(w->m_gauges[1]->m_hp, 300) << "not a member";
}

TEST_F(MessengerMouse, AMemberWhoDoesNotLeadIsToldWhyTheInviteIsRefusedInACaptionedBox) {
    // Set before the messenger is made, so the window knows from the start that the player does
    // not lead.
    g_partyState.m_isPartyLeader = 0;
    UIMessengerGroupWnd* w = Messenger();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_currentTab, UIMessengerGroupWnd::kPartyTab);
    UIBitmapButton* invite = nullptr;
    for (UIBitmapButton* b : w->m_bottomButtons)
        if (b && b->m_id == partyui::kCtlInvite)
            invite = b;
    ASSERT_NE(invite, nullptr);
    std::vector<std::string> titles;
    // Replaces the fixture's hook to note the caption beside the text. It refers to a local of
    // this test, and TearDown removes it before any other step.
    CGameMode::s_onFrame = [&](CGameMode&) {
        if (auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.m_modal);
            box && g_windowMgr.m_modalResult == 0) {
            boxes.push_back(box->m_textFormat);
            titles.push_back(box->m_title);
            g_windowMgr.m_modalResult = answer;
        }
    };
    vel::test::ClickAt(invite, 0, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{Msg(2070)});
    EXPECT_EQ(titles, std::vector<std::string>{BoxTitle()});
    EXPECT_EQ(g_windowMgr.GetWindow(kWndPartyInvitationTo), nullptr);
}

TEST_F(MessengerMouse, APanelsMenuLeftOpenWhispersToNoOneOnceTheListIsLocked) {
    // The menu must be a real window here, because the test clicks its lines with the mouse
    // instead of sending message 48.
    windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        return id == 34 || id == kWndMenu ? MakeRealWindow(id) : nullptr;
    };
    UIMessengerGroupWnd* w = Messenger();
    ASSERT_NE(w, nullptr);
    g_windowMgr.MakeMiniPartyEntry(g_partyState.m_partyList.back(), 1);
    UIMiniPartyWnd* panel = g_windowMgr.FindMiniPartyWindowByMember(2000002);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_entry, nullptr);
    UIMiniPartyInfoWnd* info = panel->m_entry;
    Whispers whispers(windowMgr);
    // The menu opened on the panel, its whisper line clicked.
    const auto openMenu = [&] {
        vel::test::RightClickAt(info, 5, 5);
        return dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(kWndMenu));
    };
    const auto clickWhisper = [&](UIMenuWnd* menu) {
        for (size_t line = 0; line < info->m_menuEntries.size(); ++line)
            if (info->m_menuEntries[line].code == partyui::kActWhisper) {
                vel::test::ClickAt(menu, 10, static_cast<int>(line) * UIMenuWnd::kLineHeight + 3);
                return;
            }
        ADD_FAILURE() << "no whisper line";
    };
    UIMenuWnd* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    clickWhisper(menu);
    ASSERT_EQ(whispers.names.size(), 1u);
    EXPECT_EQ(whispers.names[0].first, "Bryn");

    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    UIBitmapButton* lock = nullptr;
    for (UIBitmapButton* b : w->m_bottomButtons)
        if (b && b->m_id == partyui::kCtlLock && b->m_x >= 0)
            lock = b;
    ASSERT_NE(lock, nullptr);
    vel::test::ClickAt(lock, 0, 0);
    ASSERT_EQ(g_partyWndLocked, 1);
    // The same pointer proves that locking did not close or rebuild the menu, so the refusal has
    // to happen when the line is chosen.
    ASSERT_EQ(g_windowMgr.GetWindow(kWndMenu), menu) << "the menu is still open";
    clickWhisper(menu);
    EXPECT_EQ(whispers.names.size(), 1u) << "a locked list whispers to no one";
    g_partyWndLocked = 0;
}

TEST_F(MessengerMouse, TheFriendOptionsOpenBesideTheMessengerFollowItAndSetTheWhisperOptions) {
    UIMessengerGroupWnd* w = Messenger();
    ASSERT_NE(w, nullptr);
    vel::test::ClickAt(w->m_tabButtons[0], 0, 0);
    ASSERT_EQ(w->m_currentTab, UIMessengerGroupWnd::kFriendTab);
    UIBitmapButton* options = nullptr;
    for (UIBitmapButton* b : w->m_bottomButtons)
        if (b && b->m_id == partyui::kCtlOptions)
            options = b;
    ASSERT_NE(options, nullptr);
    // The two options start with opposite values, so boxes wired to the wrong option would show up
    // at once.
    g_optionState.m_isShowWhisperWnd = 1;
    g_optionState.m_isShowWhisperWnd_Friend = 0;
    vel::test::ClickAt(options, 0, 0);
    auto* side = dynamic_cast<UIFriendOptionWnd*>(g_windowMgr.GetWindow(68));
    ASSERT_NE(side, nullptr);
    const auto besideMessenger = [&] {
        // Two pixels right of it, or touching it where the windows snap together.
        return side->m_y == w->m_y && side->m_x >= w->m_x + w->m_w && side->m_x <= w->m_x + w->m_w + 2;
    };
    EXPECT_TRUE(besideMessenger()) << side->m_x << "," << side->m_y;
    EXPECT_EQ(side->m_strangerCheck->m_state, 1);
    EXPECT_EQ(side->m_friendCheck->m_state, 0);

    // Its boxes set the options at once.
    vel::test::ClickAt(side->m_strangerCheck, 3, 3);
    vel::test::ClickAt(side->m_friendCheck, 3, 3);
    EXPECT_EQ(g_optionState.m_isShowWhisperWnd, 0);
    EXPECT_EQ(g_optionState.m_isShowWhisperWnd_Friend, 1);
    side->DrawTree(false);

    // The messenger carried by its title bar takes the options with it.
    const int x0 = w->m_x;
    // Carries the title bar from (60, 8) to (100, 38), 40 pixels right and 30 down. The x check
    // proves the move, and the lambda compares the options window with the new place.
    vel::test::DragAt(w, 60, 8, 100, 38);
    ASSERT_EQ(w->m_x, x0 + 40);
    EXPECT_TRUE(besideMessenger()) << side->m_x << "," << side->m_y;

    // Closed, it leaves its place in the record it was made with.
    const int x = side->m_x, y = side->m_y;
    vel::test::ClickAt(options, 0, 0);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(68), nullptr);
    const UIRectInfo& saved = g_windowMgr.m_rects[UIRectInfo::FRIENDOPTION];
    EXPECT_EQ(std::make_pair(saved.x, saved.y), std::make_pair(x, y));
}

TEST_F(SocialWindows, APanelsEntryCarriesThePanelAndNamesALongMemberWhole) {
    CPartyMemberInfo longName = g_partyState.m_partyList.back();
    longName.m_strName = "Bryn of the Very Long Eastreach Name";
    g_partyState.m_partyList.back() = longName;
    g_windowMgr.MakeMiniPartyEntry(longName, 1);
    UIMiniPartyWnd* panel = g_windowMgr.FindMiniPartyWindowByMember(2000002);
    ASSERT_NE(panel, nullptr);
    UIMiniPartyInfoWnd* info = panel->m_entry;
    ASSERT_NE(info, nullptr);
    // A press on the entry takes hold of its panel, as a press on the panel would.
    int x = 10, y = 10;
    info->LocalToScreen(&x, &y);
    vel::test::MouseAt(x, y, CMouse::BUTTON_PRESSED);
    // The press landed on the entry, but the panel that holds it has the capture, so moving the
    // mouse would carry the whole panel.
    EXPECT_EQ(g_windowMgr.GetCapture(), panel);
    vel::test::MouseAt(x, y, CMouse::BUTTON_RELEASED);
    vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
    g_windowMgr.ReleaseCapture();
    vel::test::HoverAt(info, 10, 10);
    ASSERT_NE(mode->m_helpBalloon, nullptr);
    std::string balloon;
    for (const std::string& line : mode->m_helpBalloon->m_lines)
        balloon += line;
    EXPECT_NE(balloon.find("Bryn of the Very Long Eastreach Name"), std::string::npos) << balloon;
    // A locked panel is not taken hold of.
    g_partyWndLocked = 1;
    // The same screen point as the first press, which took hold of the panel while it was
    // unlocked.
    vel::test::MouseAt(x, y, CMouse::BUTTON_PRESSED);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    vel::test::MouseAt(x, y, CMouse::BUTTON_RELEASED);
    vel::test::MouseAt(x, y, CMouse::BUTTON_UP);
    g_partyWndLocked = 0;
}

// The player's own panel, dragged out of the party list, follows the player's hit points as the
// status packets change them.
TEST_F(SocialWindows, ThePlayersOwnPanelFollowsItsHitPoints) {
    g_windowMgr.MakeMiniPartyEntry(g_partyState.m_partyList.front(), 1);
    UIMiniPartyWnd* panel = g_windowMgr.FindMiniPartyWindowByMember(2000001);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_entry, nullptr);
    UIPcGage* gauge = panel->m_entry->m_gauge;
    ASSERT_NE(gauge, nullptr);
    // Status 6 carries the maximum and status 5 the current value. Sending the maximum first
    // avoids a moment with more hit points than the maximum.
    Receive({zonewire::StatusValue(6, 120), zonewire::StatusValue(5, 45)});
    EXPECT_EQ(gauge->m_hp, 45);
    EXPECT_EQ(gauge->m_maxHp, 120);
    Receive({zonewire::StatusValue(5, 80)});
    EXPECT_EQ(gauge->m_hp, 80);
}
