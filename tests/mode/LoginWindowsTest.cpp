// The small windows the login screens open: the agreement, the slot pop-up menu and what its
// entries lead to (slot moves and the rename window), the unified-server character choice; the
// language switch of the connection list and the start of a replay.
#include "ImageFiles.h"
#include "LoginFixture.h"
#include "WindowPicture.h"

#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "platform/fs/Fs.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStatePosition.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/windows/system/UISecondPasswordWnd.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/input/Language.h"
#include "ui/windows/login/LoginShared.h"
#include "ui/windows/login/UILoginWnd.h"
#include "ui/windows/menu/UIMenuWnd.h"
#include "ui/windows/select/UIChangeNameWnd.h"
#include "ui/windows/select/UINewSelectCharWnd.h"
#include "ui/windows/select/UISelCharForUServerWnd.h"
#include "ui/windows/talk/NpcDialogWnds.h"

#include <algorithm>

namespace {

// Writes straight into the shared login state and keeps the total consistent: the creatable and
// usable counts both become the sum of the three kinds. SetSlots(6, 5, 3) gives 14, with normal
// slots 0-5, premium 6-10 and billing 11-13.
void SetSlots(int normal, int premium, int billing) {
    AccountValues& acc = g_loginState.m_account;
    acc.normalSlots = normal;
    acc.premiumSlots = premium;
    acc.billingSlots = billing;
    acc.creatableSlots = acc.usableSlots = normal + premium + billing;
}

} // namespace

// Adds a peer playing the server to the login fixture. Packets reach the client through Feed,
// which works without a connection, so a test calls Connect only when it also checks what the
// client sends, and then reads that with Sent.
class LoginWindows : public LoginTest {
  protected:
    /// A record with its slot-move and rename counts.
    static std::vector<uint8_t> RecordWithCounts(int charId, int slot, const std::string& name, int moves,
                                                 int renames) {
        std::vector<uint8_t> r = Record(charId, slot, name);
        // Both counts are stored as 32-bit little-endian values over the plain record: moves in
        // bytes 146-149, renames in 150-153. A move count of 2 becomes 02 00 00 00.
        for (int i = 0; i < 4; ++i) {
            r[146 + static_cast<size_t>(i)] = static_cast<uint8_t>(moves >> (8 * i));
            r[150 + static_cast<size_t>(i)] = static_cast<uint8_t>(renames >> (8 * i));
        }
        return r;
    }
    // An ASSERT that fails in here leaves only this helper. The test that called it runs on, and
    // its later Sent checks fail as well.
    void Connect() {
        ASSERT_TRUE(CVelConnection::GetInstance().Connect(nettest::Addr("127.0.0.1", m_peer.port)));
        ASSERT_TRUE(m_peer.Accept());
    }
    // Polls the client's connection before reading the peer's end. Pass the full length of the
    // expected packet, such as 8 for four 16-bit fields, as bytes beyond n are not compared.
    // Sent(1) with an empty result shows that nothing was sent.
    std::vector<uint8_t> Sent(size_t n) {
        CVelConnection::GetInstance().Poll();
        return m_peer.Read(n, 500);
    }
    UINewSelectCharWnd* Select() { return dynamic_cast<UINewSelectCharWnd*>(g_windowMgr.MakeWindow(277)); }
    // Null when no menu is open. The tests use this to tell that a right-click offered nothing or
    // that a choice closed the menu.
    UIMenuWnd* Menu() { return dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(18)); }
    /// Right-clicks the slot button at a page position.
    void RightClick(UINewSelectCharWnd* w, int position) {
        // The button pointer is the only argument that differs between positions, so the window
        // has to work out the slot from the sender.
        UIWindow* button = w->m_slotButtons[static_cast<size_t>(position)];
        w->SendMsg(button, 6, UINewSelectCharWnd::ID_SLOT, 203, 0, 0);
    }
    /// Clicks a menu item by its number (items are 14 pixels high).
    static void Choose(UIMenuWnd* menu, int item) { menu->OnLBtnUp(4, item * 14 + 3); }

    // The server's end of the connection. Googletest builds a new fixture for each test, so no
    // bytes are left over from the test before.
    nettest::Peer m_peer;
};

TEST_F(LoginWindows, TheAgreementAnswersWithItsButtons) {
    // A pending value of -1 means that the button asked for no new sub-state: it is the value the
    // loop sets before each click. Button 195 agrees and moves on to sub-state 2, while 178
    // disagrees and stops the client.
    struct Case {
        int button;
        int pending;
        bool quits;
    } cases[] = {{195, 2, false}, {178, -1, true}};
    for (const Case& c : cases) {
        // The flags and the pending sub-state are set again for each case, since the click before
        // has changed them. Without this the second case could pass or fail on what the first one
        // left.
        g_modeMgr.m_isRunning = 1;
        M().m_isLooping = 1;
        M().m_nextSubState = -1;
        M().OnChangeState(1);
        auto* w = dynamic_cast<UISayDialogWnd*>(g_windowMgr.GetWindow(16));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_w, 400);
        EXPECT_EQ(w->m_h, 300);
        ASSERT_EQ(w->m_buttons.size(), 2u);
        EXPECT_EQ(w->m_buttons[0]->m_id, 178);
        EXPECT_EQ(w->m_buttons[1]->m_id, 195);
        // Each new button goes left of the ones before it: agree stands left of disagree.
        EXPECT_GT(w->m_buttons[0]->m_x, w->m_buttons[1]->m_x);
        w->SendMsg(nullptr, 6, c.button, 0, 0, 0);
        EXPECT_EQ(M().m_nextSubState, c.pending) << c.button;
        EXPECT_EQ(g_modeMgr.m_isRunning == 0, c.quits) << c.button;
    }
}

TEST_F(LoginWindows, TheAgreementTextWrapsAtWholeCharacters) {
    const std::string ga = plat::codepage::K("가");
    // The case with this character counts in bytes: "abc" and two more make 5, one past the width
    // of 4. If the conversion gave another length, the case would no longer meet the edge.
    ASSERT_EQ(ga.size(), 2u);
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"abcdef", 4, {"abcd", "ef"}},
        // The viewer never splits a double-byte character: one that reaches over the edge stays
        // whole on its line.
        {"abc" + ga + "d", 4, {"abc" + ga, "d"}},
        {"", 58, {}},
    };
    for (const Case& c : cases) {
        auto* w = dynamic_cast<UISayDialogWnd*>(g_windowMgr.MakeWindow(16));
        ASSERT_NE(w, nullptr);
        // Message 26 carries the text's address and, in the fifth argument, the line width in
        // bytes. Empty text must give no lines at all, not one empty line.
        w->SendMsg(nullptr, 26, reinterpret_cast<intptr_t>(c.text.c_str()), 0, c.width, 0);
        EXPECT_EQ(w->m_textViewer->m_items, c.lines) << c.text;
        g_windowMgr.RemoveAllWindows();
    }
}

TEST_F(LoginWindows, TheMenuSizesItselfAndTellsTheModeWhichItemWasChosen) {
    auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.MakeWindow(18));
    ASSERT_NE(menu, nullptr);
    // Message 31 adds an item and message 30 then fits the window to the items, so it has to come
    // last. Two items of 14 pixels give the height of 28.
    menu->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>("first"), 0, 0, 0);
    menu->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>("second"), 0, 0, 0);
    menu->SendMsg(nullptr, 30, 0, 0, 0, 0);
    EXPECT_EQ(menu->m_h, 28);
    EXPECT_GE(menu->m_w, 26);
    // SlotAt returns two numbers for each item, one for its upper and one for its lower part: y 0
    // and 13 give 0 and 1 in the first item, 14 and 27 give 2 and 3 in the second. Left of the
    // menu, or at y 28 just below it, the answer is -1.
    struct Hit {
        int x, y, slot;
    } hits[] = {{2, 0, 0}, {2, 13, 1}, {2, 14, 2}, {2, 27, 3}, {-1, 5, -1}, {2, 28, -1}};
    for (const Hit& h : hits)
        EXPECT_EQ(menu->SlotAt(h.x, h.y), h.slot) << h.y;
    // Opened next to the right edge the menu hangs to the left of the point.
    menu->Move(640 - 10, 100);
    // The right edge stays 2 pixels left of the point. With a width of 26 the menu would stand at
    // 630 - 26 - 2 = 602.
    EXPECT_EQ(menu->m_x, 640 - 10 - menu->m_w - 2);
    // One mark for each menu item, in the items' order. The mode looks up the chosen item's number
    // here, so item 1 means '-' whatever the item's text says.
    M().m_slotMoveMarks = {'/', '-'};
    Feed(CharPage({Record(501, 0, "Nell")}));
    SetSlots(9, 0, 0);
    UINewSelectCharWnd* select = Select();
    ASSERT_NE(select, nullptr);
    menu = Menu();
    ASSERT_NE(menu, nullptr);
    Choose(menu, 1); // '-': the chosen slot becomes the source of a move
    EXPECT_EQ(select->m_moveSource, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(18), nullptr) << "a choice closes the menu";
}

TEST_F(LoginWindows, TheSlotMenuMovesACharacterToAnotherSlot) {
    SetSlots(9, 0, 0);
    // Two moves and no renames, so the menu can offer the move but not the rename.
    Feed(CharPage({RecordWithCounts(601, 0, "Orla", 2, 0)}));
    Connect();
    UINewSelectCharWnd* w = Select();
    ASSERT_NE(w, nullptr);
    RightClick(w, 0);
    UIMenuWnd* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(M().m_slotMoveMarks, std::vector<int>{'-'}) << "no rename count: only the reservation";
    Choose(menu, 0);
    EXPECT_EQ(w->m_moveSource, 0);
    RightClick(w, 0);
    EXPECT_EQ(Menu(), nullptr) << "the move source itself offers nothing without a rename count";
    // Position 3 holds no character. With a move source already chosen, the menu offers it as the
    // target, marked '.'.
    RightClick(w, 3);
    menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(M().m_slotMoveMarks, std::vector<int>{'.'});
    // 164 is the "yes" of a message box and 161 its "no". The answer has to be set before the
    // click, because the box is asked and answered within Choose.
    boxAnswer = 164;
    Choose(menu, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"m2016"});
    // Source slot 0, target slot 3, then the 2 that the record was given as its move count: four
    // 16-bit fields, 8 bytes.
    EXPECT_EQ(Sent(8), nettest::Wire().U16(0x8d4).U16(0).U16(3).U16(2).bytes);
    // -1 means that no move is under way. If the source stayed set, the next right-click would
    // still offer a target.
    EXPECT_EQ(w->m_moveSource, -1);
}

TEST_F(LoginWindows, TheSlotMenuRenamesACharacterAndTheAnswerRenamesTheSlot) {
    SetSlots(9, 0, 0);
    Feed(CharPage({RecordWithCounts(701, 0, "Pell", 0, 1)}));
    Connect();
    UINewSelectCharWnd* w = Select();
    ASSERT_NE(w, nullptr);
    RightClick(w, 0);
    UIMenuWnd* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(M().m_slotMoveMarks, std::vector<int>{'/'});
    // With '/' as the only mark, item 0 is the rename. The same click meant a move in the test
    // before, so an item's number has no meaning without the marks.
    Choose(menu, 0);
    auto* rename = dynamic_cast<UIChangeNameWnd*>(g_windowMgr.GetWindow(128));
    ASSERT_NE(rename, nullptr);
    EXPECT_STREQ(rename->m_nameEdit->GetText(), "Pell");
    rename->m_nameEdit->SetText("Pellamy");
    boxAnswer = 164;
    // Message 0 goes the same way as the OK button: it checks the name, asks for confirmation and
    // sends the request.
    rename->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter
    EXPECT_EQ(boxes, std::vector<std::string>{"rename to 'Pellamy'?"});
    // The id and the new name are kept in the account state while the request is under way.
    EXPECT_EQ(g_loginState.m_account.renameCharId, 701);
    EXPECT_EQ(g_loginState.m_account.renameNewName, "Pellamy");
    // 2 bytes of packet number, 4 of character id and a name field of fixed width 24: 30 bytes
    // however short the name is.
    EXPECT_EQ(Sent(30), nettest::Wire().U16(0x8fc).U32(701).Text("Pellamy", 24).bytes);
    boxAnswer = 161;
    // The answer carries only a 0 for success, no name. The slot's new name therefore has to come
    // from what the client kept when it sent the request.
    Feed(nettest::Wire().U16(0x8fd).U32(0).bytes);
    EXPECT_EQ(M().FindCharBySlot(0)->GetName(), "Pellamy");
}

TEST_F(LoginWindows, TheRenameWindowRefusesBadNamesAndSendsNothing) {
    SetSlots(9, 0, 0);
    Feed(CharPage({Record(801, 0, "Quill")}));
    Connect();
    // The last column tells whether the refusal also empties the edit. A name that is too short or
    // has a space at either end stays there to be corrected, while one that is too long or holds
    // forbidden content is cleared. The last two cases show no box at all: the "[gm" mark at byte
    // 0 or 1, in either case of letters, drops the request silently.
    struct Case {
        std::string name;
        std::vector<std::string> boxes;
        bool cleared;
    } cases[] = {
        {"abc", {"m21"}, false},
        {" abcd", {"m199"}, false},
        {"abcd ", {"m199"}, false},
        {std::string(24, 'x'), {"m531"}, true},
        {"ab<ITEML>cd", {"m2812"}, true},
        {"ab\ncd", {"m3334"}, true},
        {plat::codepage::K("벨메리아"), {"m2018"}, true}, // service type 1 takes letters of the alphabet only
        {"[GM]Quill", {}, false},
        {"x[gmQuill", {}, false},
    };
    for (const Case& c : cases) {
        boxes.clear();
        // Each case gets a new window, so the text left by a refused name cannot reach the next
        // one.
        g_windowMgr.DeleteWindow(128);
        auto* w = dynamic_cast<UIChangeNameWnd*>(g_windowMgr.MakeWindow(128));
        ASSERT_NE(w, nullptr);
        w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(M().FindCharBySlot(0)), 0, 0, 0);
        w->m_nameEdit->SetText(c.name.c_str());
        // Here 161 is the id of the OK button. As a value of boxAnswer the same number means "no".
        w->SendMsg(nullptr, 6, 161, 0, 0, 0);
        EXPECT_EQ(boxes, c.boxes) << c.name;
        EXPECT_EQ(std::string(w->m_nameEdit->GetText()).empty(), c.cleared) << c.name;
        // 0 means that no rename has been noted. A refusal has to come before the request is
        // stored, not just before it is sent.
        EXPECT_EQ(g_loginState.m_account.renameCharId, 0) << c.name;
    }
    // Read once after the loop: a packet sent by any of the cases would show up here.
    EXPECT_TRUE(Sent(1).empty());
}

TEST_F(LoginWindows, TheRenameWindowRenamesItsOwnCharacterWhenTheListChangesMeanwhile) {
    SetSlots(9, 0, 0);
    Feed(CharPage({Record(801, 0, "Quill")}));
    Connect();
    auto* w = dynamic_cast<UIChangeNameWnd*>(g_windowMgr.MakeWindow(128));
    ASSERT_NE(w, nullptr);
    // This points at the mode's own record, which is overwritten in place below. The window
    // therefore has to take the id when message 34 arrives: reading it through the pointer at OK
    // would rename 802 instead of 801.
    CHARACTER_INFO* slot = M().FindCharBySlot(0);
    w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(slot), 0, 0, 0);
    // The list is read again while the window is open: another character now holds the slot.
    slot->Set(CHARACTER_INFO::GID, 802);
    slot->SetText(CHARACTER_INFO::NAME, "Rook");
    w->m_nameEdit->SetText("Quillon");
    boxAnswer = 164;
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_EQ(g_loginState.m_account.renameCharId, 801);
    EXPECT_EQ(Sent(30), nettest::Wire().U16(0x8fc).U32(801).Text("Quillon", 24).bytes);
}

TEST_F(LoginWindows, TheUnifiedServerChoiceKeepsAtMostNineCharacters) {
    std::vector<std::vector<uint8_t>> records;
    for (int slot = 0; slot < 10; ++slot)
        records.push_back(Record(900 + slot, slot, "Keeper" + std::to_string(slot)));
    // The ten characters arrive in pages of three, three and four, and the mode has to add them up
    // rather than keep the last page.
    Feed(CharPage({records.begin(), records.begin() + 3}));
    Feed(CharPage({records.begin() + 3, records.begin() + 6}));
    Feed(CharPage({records.begin() + 6, records.end()}));
    ASSERT_EQ(M().m_numChar, 10);
    g_charCount = 10;
    g_identityState.m_accountId = 2000007;
    Connect();
    auto* w = dynamic_cast<UISelCharForUServerWnd*>(g_windowMgr.MakeWindow(127));
    ASSERT_NE(w, nullptr);
    // Six columns of 81 pixels and a margin of 27 on either side: 6 * 81 + 54 = 540.
    EXPECT_EQ(w->m_w, 540);
    ASSERT_EQ(w->m_checkBoxes.size(), 10u);
    // With six places in a row, box 7 is in column 1 of row 1, at (144, 226).
    EXPECT_EQ(w->m_checkBoxes[7]->m_x, 63 + 81 * 1);
    EXPECT_EQ(w->m_checkBoxes[7]->m_y, 77 + 149 * 1);
    // OK with nothing ticked.
    boxAnswer = 164;
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // The confirmation m1211 comes first. Only after the "yes" is the empty choice refused, with
    // m1217.
    EXPECT_EQ(boxes, std::vector<std::string>({"m1211", "m1217"}));
    boxes.clear();
    // SetCheck reports to the window as a click would, so the limit is applied box by box: nine
    // are accepted, and the tenth brings m1212 and is taken back.
    for (UICheckBox* box : w->m_checkBoxes)
        box->SetCheck(1);
    EXPECT_EQ(boxes, std::vector<std::string>{"m1212"});
    EXPECT_EQ(w->m_checkedCount, 9);
    EXPECT_EQ(w->m_checkBoxes[9]->m_state, 0) << "the tenth box is unticked again";
    // "No" keeps everything; "yes" sends the nine ids in slot order.
    boxes.clear();
    boxAnswer = 161;
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"m1211"});
    EXPECT_TRUE(Sent(1).empty());
    boxAnswer = 164;
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    nettest::Wire expected;
    // Account id, number of kept characters, then their ids: 2 + 4 + 4 + 9 * 4 = 46 bytes.
    expected.U16(0x28c).U32(2000007).U32(9);
    for (int slot = 0; slot < 9; ++slot)
        expected.U32(static_cast<uint32_t>(900 + slot));
    EXPECT_EQ(Sent(46), expected.bytes);
}

TEST_F(LoginWindows, TheUnifiedListShowsAFigurePerCharacterAndABalloonUnderTheMouse) {
    // 0x028b: the billing block, then thirteen records aligned to the packet's end.
    g_windowMgr.SetScreenSize(1024, 768);
    nettest::Wire list;
    list.U16(0x28b).U16(0).Zeros(20);
    // The fourth record gets a name of 23 wide letters, the longest that fits a 24-byte field with
    // its end mark. The balloon has to grow for it further down.
    for (int i = 0; i < 13; ++i)
        list.Raw(Record(300 + i, i, i == 3 ? std::string(23, 'W') : "Keeper" + std::to_string(i)));
    Feed(list.WithLength());
    ASSERT_EQ(g_loginState.m_account.unifiedCharCount, 13);
    auto* w = dynamic_cast<UISelCharForUServerWnd*>(g_windowMgr.GetWindow(127));
    // The packet may already have opened the window. It is made here only if it is not there yet.
    if (!w)
        w = dynamic_cast<UISelCharForUServerWnd*>(g_windowMgr.MakeWindow(127));
    ASSERT_NE(w, nullptr);
    // Nine columns now: 9 * 81 + 54 = 783.
    EXPECT_EQ(w->m_w, 783);
    EXPECT_EQ(w->m_slotsPerRow, 9);
    // A 0 in m_empty marks a place that is taken.
    EXPECT_EQ(std::count(w->m_empty.begin(), w->m_empty.end(), 0), 13);
    // Place 12 is column 3 of the second row when a row holds nine: 12 = 9 + 3, which gives (311,
    // 340).
    EXPECT_EQ(std::make_pair(w->m_figures[12].x, w->m_figures[12].y), std::make_pair(68 + 81 * 3, 191 + 149));
    // The window paints its background and the figures only (this folder has neither): the
    // names are the balloon's, never written under the figures.
    w->OnDraw();
    const vel::test::golden::Image own = vel::test::golden::WindowPixels(*w);
    // Every pixel equals the first one, so nothing was written over the plain background.
    EXPECT_EQ(std::count(own.pixels.begin(), own.pixels.end(), own.pixels.front()),
              static_cast<std::ptrdiff_t>(own.pixels.size()));

    // Over the first figure: the table of its values, 140 wide, right of the pointer.
    w->Move(0, 0);
    // The window stands at (0, 0), so its own coordinates are also the screen's. The balloon's x
    // of 100 below is the pointer's 80 plus 20.
    w->OnMouseMove(80, 150);
    ASSERT_NE(w->m_balloon, nullptr);
    // Twelve rows of two cells, stored one after the other: labels at even indices, values at odd
    // ones.
    ASSERT_EQ(w->m_balloon->m_lines.size(), 24u);
    EXPECT_EQ(w->m_balloon->m_lines[0], "Name");
    EXPECT_EQ(w->m_balloon->m_lines[1], "Keeper0");
    EXPECT_EQ(w->m_balloon->m_lines[5], "12");   // base level
    EXPECT_EQ(w->m_balloon->m_lines[7], "1234"); // experience
    EXPECT_EQ(w->m_balloon->m_lines[9], "140");  // HP
    EXPECT_EQ(w->m_balloon->m_lines[11], "40");  // SP
    EXPECT_EQ(w->m_balloon->m_lines[13], "9");  // STR
    EXPECT_EQ(w->m_balloon->m_lines[23], "4");  // LUK
    EXPECT_EQ(std::make_tuple(w->m_balloon->m_x, w->m_balloon->m_y, w->m_balloon->m_w), std::make_tuple(100, 150, 140));
    EXPECT_EQ(w->m_balloon->m_textColor, 0xFFFFFFu);
    // A long name widens it; near the screen's corner it stays on the screen but for 3 pixels.
    const int W = g_windowMgr.m_screenWidth, H = g_windowMgr.m_screenHeight;
    // The qualified call runs the base class's Move and passes by an override in the window's own
    // class. The window has to reach over the screen's edge here, as only 300 of its 783 pixels
    // fit.
    w->UIWindow::Move(W - 300, H - 200);
    // Five pixels into column 3, the character with the long name. On the screen that is W - 25,
    // which leaves no room for the balloon on the pointer's right.
    w->OnMouseMove(27 + 81 * 3 + 5, 150);
    ASSERT_NE(w->m_balloon, nullptr);
    EXPECT_GT(w->m_balloon->m_w, 140);
    EXPECT_EQ(w->m_balloon->m_x, W - w->m_balloon->m_w + 3);
    EXPECT_EQ(w->m_balloon->m_y, H - 200 + 3);
    // Off every figure the balloon goes.
    w->OnMouseMove(5, 5);
    EXPECT_EQ(w->m_balloon, nullptr);
}

TEST_F(LoginWindows, TheBalloonGoesWithTheUnifiedListWhenItsChoiceIsConfirmed) {
    Feed(CharPage({Record(900, 0, "Keeper0"), Record(901, 1, "Keeper1")}));
    g_charCount = 2;
    g_identityState.m_accountId = 2000007;
    Connect();
    auto* w = dynamic_cast<UISelCharForUServerWnd*>(g_windowMgr.MakeWindow(127));
    ASSERT_NE(w, nullptr);
    w->Move(0, 0);
    w->OnMouseMove(80, 150);
    // Counts the balloons among the manager's windows by their type. The list's own m_balloon
    // cannot be asked at the end, when the list itself is gone.
    const auto balloons = [] {
        return std::count_if(g_windowMgr.m_topLevel.begin(), g_windowMgr.m_topLevel.end(),
                             [](UIWindow* t) { return dynamic_cast<UICharInfoBalloonText*>(t) != nullptr; });
    };
    ASSERT_EQ(balloons(), 1) << "over the first figure";
    // The mouse still rests on the figure when OK confirms the choice and the list closes.
    w->m_checkBoxes[0]->SetCheck(1);
    boxAnswer = 164;
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // Closed windows are cleared away in this call and not inside SendMsg. The second pass gives
    // its turn to a window that is marked dead only during the first.
    g_windowMgr.ProcessDeadWindows();
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(127), nullptr);
    EXPECT_EQ(balloons(), 0);
}

TEST_F(LoginWindows, TheSecondPasswordStateOpensTheKeypadWhoseKeysAnswerTheServer) {
    Connect();
    // 0x08b9: the keypad's seed, the account value, state 1 (enter the password).
    Feed(nettest::Wire().U16(0x08b9).U32(20261213).U32(0x01020304).U16(1).bytes);
    // The packet only asks for the sub-state. The mode has to run some passes before the keypad
    // exists.
    ASSERT_TRUE(RunUntil([] { return g_windowMgr.GetWindow(199) != nullptr; }));
    auto* pad = dynamic_cast<UISecondPasswordInputWnd*>(g_windowMgr.GetWindow(199));
    ASSERT_NE(pad, nullptr);
    // The keys are shuffled: m_keyOrder[d] tells which button carries the digit d. If
    // m_keyOrder[1] were 6, button 276 would enter a 1. Pressing 270 + d directly would give other
    // digits.
    for (int position : {1, 2, 3, 4})
        pad->SendMsg(nullptr, 6, 270 + pad->m_keyOrder[position], 0, 0, 0);
    pad->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // The account value goes back as it came in 0x08b9, followed by the four digits as characters
    // without an end mark: 2 + 4 + 4 = 10 bytes.
    EXPECT_EQ(Sent(10), nettest::Wire().U16(0x08B8).U32(0x01020304).Raw({'1', '2', '3', '4'}).bytes);
    // The account state is global, so what the keypad's packet stored there is cleared for the
    // tests that follow.
    g_loginState.m_account = AccountValues{};
}

TEST_F(LoginWindows, ACharacterWhoseSlotTheGridLacksTakesAFreePlace) {
    // Thirteen characters, one of them numbered 20: places 0-11 by number, the last one in 12.
    g_windowMgr.SetScreenSize(1024, 768);
    g_identityState.m_accountId = 2000007;
    nettest::Wire list;
    list.U16(0x28b).U16(0).Zeros(20);
    for (int i = 0; i < 12; ++i)
        list.Raw(Record(300 + i, i, "Keeper" + std::to_string(i)));
    list.Raw(Record(320, 20, "Wanderer"));
    Feed(list.WithLength());
    Connect();
    auto* w = dynamic_cast<UISelCharForUServerWnd*>(g_windowMgr.GetWindow(127));
    if (!w)
        w = dynamic_cast<UISelCharForUServerWnd*>(g_windowMgr.MakeWindow(127));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::count(w->m_empty.begin(), w->m_empty.end(), 0), 13);
    // The place remembers the character's real slot number, which differs from the place's own
    // index here.
    EXPECT_EQ(w->m_slotOfPlace[12], 20);
    EXPECT_EQ(std::make_pair(w->m_checkBoxes[12]->m_x, w->m_checkBoxes[12]->m_y),
              std::make_pair(63 + 81 * 3, 77 + 149));
    w->Move(0, 0);
    // Column 3 of the second row, which is place 12: the balloon has to find the character by
    // place and not by its slot 20.
    w->OnMouseMove(27 + 81 * 3 + 5, 300);
    ASSERT_NE(w->m_balloon, nullptr);
    EXPECT_EQ(w->m_balloon->m_lines[1], "Wanderer");
    // Kept with the first: the two ids in the places' order.
    w->m_checkBoxes[0]->SetCheck(1);
    w->m_checkBoxes[12]->SetCheck(1);
    boxAnswer = 164;
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // The packet always has room for nine ids. Two are used, so the other seven are zeros: 7 * 4 =
    // 28 bytes, and the length stays 46.
    EXPECT_EQ(Sent(46), nettest::Wire().U16(0x28c).U32(2000007).U32(2).U32(300).U32(320).Zeros(28).bytes);
}

TEST_F(LoginWindows, TheArabicServiceChoosesItsLanguageWithTheConnectionEntry) {
    CLanguage language;
    CLanguage* const saved = g_language;
    // The global points at a local object until the end of the test and has to be set back before
    // that object goes. The loop uses only EXPECT, so a failed check cannot skip the restoring.
    g_language = &language;
    struct Case {
        int serviceType;
        int entry;
        bool arabic;
        std::string folder;
        int languageId;
    } cases[] = {
        {19, 1, true, "uae\\", 1},
        {19, 0, false, "english\\", 9},
        {19, 2, false, "english\\", 9},
        {1, 1, false, "german\\", 7}, // other services leave the language alone
    };
    for (const Case& c : cases) {
        g_serviceType = c.serviceType;
        g_arabicInterface = false;
        // Both values start as neither Arabic nor English, so a case that sets the language can be
        // told from one that leaves it alone.
        language.SetLanguageFolder("german\\");
        language.SetUserLanguageId(7);
        M().SendMsg(CLoginMode::MSG_SELECT_CONNECTION, c.entry, 0, 0);
        EXPECT_EQ(g_arabicInterface, c.arabic) << c.serviceType << " " << c.entry;
        EXPECT_EQ(language.GetLanguageFolder(), c.folder);
        EXPECT_EQ(language.GetUserLanguageId(), c.languageId);
        EXPECT_EQ(M().m_nextSubState, 3);
    }
    g_language = saved;
    g_arabicInterface = false;
}

TEST_F(LoginWindows, AReplayStartsOnTheMapAndPlaceOfItsHeader) {
    CReplayMgr* replay = CReplayMgr::GetInstance();
    ASSERT_NE(replay, nullptr);
    // The replay manager is a single shared object. The test changes its header in place and puts
    // this copy back at the end.
    const SReplayHeader saved = replay->header;
    SReplayHeader& h = replay->header;
    std::memcpy(h.charName, "Aldric", 7);
    std::memset(h.mapName, 0, sizeof h.mapName);
    // The name fills the whole field, so the reader has to stop at the field's size. Reading on to
    // a zero byte would run into the fields behind it.
    std::memcpy(h.mapName, "eastreach_field1", 16); // all 16 bytes, no terminator
    h.mapType = 5;
    h.cellX = 150;
    h.cellY = 120;
    h.direction = 3;
    M().OnChangeState(28);
    EXPECT_EQ(g_characterState.GetCharName(), "Aldric");
    EXPECT_EQ(g_mapState.m_curMapName, "eastreach_field1");
    EXPECT_EQ(g_mapState.m_mapType, 5);
    EXPECT_EQ(g_positionState.m_playerPosX, 150);
    EXPECT_EQ(g_positionState.m_playerPosY, 120);
    EXPECT_EQ(g_positionState.m_playerDir, 3);
    EXPECT_EQ(g_modeMgr.m_nextModeType, CModeMgr::MODE_GAME);
    // The map state keeps the bare name, and only the world handed to the next mode gets the
    // ".rsw" ending.
    EXPECT_EQ(g_modeMgr.m_nextWorldName, "eastreach_field1.rsw");
    replay->SetState(1);
    replay->header = saved;
}

TEST_F(LoginWindows, PremiumAndBillingSlotsAreLabelledOnEveryRow) {
    // Slots 0-5 normal, 6-10 premium, 11-13 billing, 14 normal again (past the ranges).
    SetSlots(6, 5, 3);
    UINewSelectCharWnd* w = Select();
    ASSERT_NE(w, nullptr);
    w->OnDraw();
    // Red text pixels (colour value 255) in the label box of a page position.
    auto redPixels = [&](int position) {
        // Five slots to a row, 163 pixels apart, with rows 195 apart. Position 6 is column 1 of
        // row 1, so its label box starts at (299, 245).
        const int column = position % 5, row = position / 5;
        const int x0 = column * 163 + 136, y0 = row * 195 + 50;
        int count = 0;
        for (int y = y0; y < y0 + 30; ++y)
            for (int x = x0; x < x0 + 60 && x < w->m_w; ++x) {
                const uint32_t p = w->m_dc->GetPixel(x, y);
                // The pixel holds red in bits 16-23, whereas the text colour 255 has it in the
                // lowest byte. Comparing the two numbers directly would look for blue.
                const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // The limits are loose so that the blended edges of the letters count as red too.
                count += r > 0x80 && g < 0x40 && b < 0x40;
            }
        return count;
    };
    struct Case {
        // The positions stand at the borders of the ranges: 6 and 10 are the first and last
        // premium slots, 11 and 13 the first and last billing ones, 14 the first past them all.
        int position;
        bool labelled;
    } cases[] = {{0, false}, {3, false}, {6, true}, {10, true}, {11, true}, {13, true}, {14, false}};
    for (const Case& c : cases)
        EXPECT_EQ(redPixels(c.position) > 20, c.labelled) << c.position;
}

TEST_F(LoginWindows, TheRenameWindowDrawsItsPicture) {
    // A picture of the window's size in a colour of its own, written where the client reads it.
    const imagefiles::Bytes bmp = imagefiles::Bmp24(40, 30, std::vector<uint32_t>(40 * 30, 0x4080C0));
    std::filesystem::create_directories(std::filesystem::u8path("data/texture/유저인터페이스/login_interface"));
    std::ofstream(std::filesystem::u8path("data/texture/유저인터페이스/login_interface/change_name.bmp"),
                  std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    // The picture was written with a plain stream, past the client's file layer, which has to be
    // told that the folder changed before the window looks for it.
    plat::fs::NoteFolderChange();
    SetSlots(9, 0, 0);
    Feed(CharPage({Record(801, 0, "Quill")}));
    auto* w = dynamic_cast<UIChangeNameWnd*>(g_windowMgr.MakeWindow(128));
    ASSERT_NE(w, nullptr);
    const vel::test::golden::Image picture = vel::test::golden::ComposedPicture(*w);
    // A pixel is found at y * width + x. This one is (2, 2) and the next is (39, 29), the
    // picture's last pixel, so both ends of it are covered.
    EXPECT_EQ(picture.pixels[static_cast<size_t>(2 * picture.width + 2)] & 0xFFFFFF, 0x4080C0u) << "from (0, 0)";
    EXPECT_EQ(picture.pixels[static_cast<size_t>(29 * picture.width + 39)] & 0xFFFFFF, 0x4080C0u);
}

// The help balloon is a window of the manager's: a sub-state change that removes every window
// takes the balloon of a tooltip shown just before, and the mode must not keep it.
TEST_F(LoginWindows, ATooltipShownJustBeforeASubStateChangeGoesWithTheWindows) {
    g_serviceType = 0; // a service whose login window has the request button and its tooltip
    auto* login = dynamic_cast<UILoginWnd*>(g_windowMgr.MakeWindow(3));
    ASSERT_NE(login, nullptr);
    // Both fields are filled so that the click on Connect below starts a login.
    login->m_accountEdit->SetText("velmor");
    login->m_passwordEdit->SetText("draught77");
    // Coordinates of -1 mean that the button was not found, which the two ASSERT_GE checks after
    // the loop catch.
    struct Point {
        int x = -1, y = -1;
    } request, connect;
    for (UIWindow* child : login->Children()) {
        auto* button = dynamic_cast<UIButton*>(child);
        // The request button is known by its tooltip, message 314, and Connect by its id. Other
        // children are passed over.
        if (!button || (button->m_toolTip != GetMsgString(314) && button->m_id != login_wnd::kCtlConnect))
            continue;
        Point& p = button->m_id == login_wnd::kCtlConnect ? connect : request;
        // The middle of the button in its own coordinates, which LocalToScreen then turns in place
        // into the screen position the mouse needs.
        p = {button->m_w / 2, button->m_h / 2};
        button->LocalToScreen(&p.x, &p.y);
    }
    ASSERT_GE(request.x, 0);
    ASSERT_GE(connect.x, 0);
    // One pass of the mode with the mouse at a point. A click takes two calls, one with the button
    // down and one with it up.
    auto frame = [&](const Point& p, bool down) {
        g_mouse.m_liveX = p.x;
        g_mouse.m_liveY = p.y;
        g_mouse.m_isDown[0] = down ? 1 : 0;
        M().RunOnePass();
    };
    frame(request, false);
    frame(request, false);
    ASSERT_NE(M().m_helpBalloon, nullptr) << "the pointer rests on the request button";
    // Within the balloon's 100 ms the user clicks Connect: the login starts (sub-state 4).
    frame(connect, true);
    frame(connect, false);
    frame(connect, false);
    EXPECT_EQ(M().m_subState, 4);
    EXPECT_EQ(M().m_helpBalloon, nullptr);
    // The number of windows after the change is the upper limit for the passes that follow: the
    // old balloon must not come back.
    const size_t windows = g_windowMgr.m_topLevel.size();
    // Goes past the balloon's 100 ms. A mode that still held the removed balloon would now try to
    // end it, and the three passes give it the chance.
    plat::AdvanceTime(150);
    for (int i = 0; i < 3; ++i)
        frame(connect, false);
    EXPECT_EQ(M().m_helpBalloon, nullptr);
    EXPECT_LE(g_windowMgr.m_topLevel.size(), windows);
    // A tooltip afterwards makes a balloon of its own, a top-level window of the manager.
    ASSERT_EQ(M().ShowHelpBalloon("Velmor", 10, 10, 0xFFFFFFu, 0), 1);
    // The new balloon has to be in the manager's own list, so that the next removal of all windows
    // takes it along as well.
    EXPECT_NE(std::find(g_windowMgr.m_topLevel.begin(), g_windowMgr.m_topLevel.end(), M().m_helpBalloon),
              g_windowMgr.m_topLevel.end());
}
