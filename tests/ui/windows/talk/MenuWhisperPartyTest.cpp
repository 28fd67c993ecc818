// The pop-up menu's slots and separators, the whisper window's sizes, title, log files, commands,
// menu and code copy, and the party windows' forms, refusals, option changes and invitations.
#include "TalkFixture.h"

#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "platform/fs/Fs.h"
#include "platform/window/Window.h"
#include "state/GameStateParty.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/menu/UIMenuWnd.h"
#include "ui/windows/talk/UIPartyWnds.h"
#include "ui/windows/talk/UIWhisperWnd.h"

namespace talktest {
namespace {

// The ids 18, 53, 207 and 208 are the ones the tests here open through Make with their concrete
// classes: 18 is the pop-up menu, 53 and 207 are two uses of UIPartySettingWnd, and 208 is the
// invitation window. Whisper windows have no such id and are reached by name through Whisper.
class MenuWhisperParty : public TalkWndTest {
  protected:
    void SetUp() override {
        TalkWndTest::SetUp();
        real.insert({18, 53, 207, 208});
    }
    // Opens a whisper window through the manager and fetches it from m_whisperWnds, since the
    // message's own result is not used. Null comes back when no window is registered under the
    // name or it has another class. The strings travel as raw pointers, so they must live until
    // the call returns; a temporary's c_str() in the argument list does.
    UIWhisperWnd* Whisper(const char* name, const char* label = nullptr, const char* code = nullptr) {
        g_windowMgr.SendMsg(14, reinterpret_cast<intptr_t>(name), reinterpret_cast<intptr_t>(label),
                            reinterpret_cast<intptr_t>(code), 0);
        auto it = g_windowMgr.m_whisperWnds.find(name);
        return it == g_windowMgr.m_whisperWnds.end() ? nullptr : dynamic_cast<UIWhisperWnd*>(it->second);
    }
};

// The menu is divided into slots 7 pixels high. An item takes two of them and a separator one, so
// a slot's number has to be corrected for the separators above it before it names an item.
TEST_F(MenuWhisperParty, MenuSlotsCountItemsAndSkipSeparators) {
    auto* menu = Make<UIMenuWnd>(18);
    ASSERT_NE(menu, nullptr);
    menu->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>("Whisper"), 0, 0, 0);
    menu->SendMsg(nullptr, 72, 0, 0, 0, 0);
    menu->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>("Trade"), 0, 0, 0);
    menu->SendMsg(nullptr, 30, 0, 0, 0, 0);
    // Two items of 14 pixels and one separator of 7 make 35. The height is read after message 30,
    // which follows the last entry.
    EXPECT_EQ(menu->m_h, 35);
    // Slot is y / 7: 13 gives 1, 20 gives 2 and 34 gives 4. Item is (slot - separators before it)
    // / 2, so slots 3 and 4 both give (3 - 1) / 2 = (4 - 1) / 2 = 1. An item of -1 marks the
    // separator's row.
    struct Hit {
        int y, slot, item;
    } hits[] = {{0, 0, 0}, {13, 1, 0}, {14, 2, -1}, {20, 2, -1}, {21, 3, 1}, {34, 4, 1}};
    for (const Hit& h : hits) {
        EXPECT_EQ(menu->SlotAt(4, h.y), h.slot) << h.y;
        if (h.item >= 0)
            EXPECT_EQ(menu->ItemOfSlot(h.slot), h.item) << h.y;
        else
            EXPECT_TRUE(menu->IsSeparator(h.slot));
    }
    EXPECT_EQ(menu->CountSeparatorsBefore(0), 0);
    EXPECT_EQ(menu->CountSeparatorsBefore(4), 1);
    // A slot far past the last one still counts the single separator and must not read beyond the
    // entries.
    EXPECT_EQ(menu->CountSeparatorsBefore(99), 1);
    // A separator answers nothing and keeps the menu; an item with no window 331 goes to the mode.
    menu->OnLBtnUp(4, 16);
    // The release at y 16 falls in slot 2, the separator.
    EXPECT_TRUE(mode.sent.empty());
    ASSERT_TRUE(IsOpen(18));
    // At y 25 the release is in slot 3, which is item 1, "Trade". The mode must get the item's
    // index 1, not the slot's 3, or each separator would shift the commands below it.
    menu->OnLBtnUp(4, 25);
    ASSERT_EQ(mode.Of(24).size(), 1u);
    EXPECT_EQ(mode.Of(24)[0].a, 1);
    EXPECT_FALSE(IsOpen(18));
    // Another target that is gone: nothing is sent, and the menu still closes.
    menu = Make<UIMenuWnd>(18);
    menu->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>("Leave"), 0, 0, 0);
    menu->SendMsg(nullptr, 30, 0, 0, 0, 0);
    // Message 83 names window 59 as the one that should get the choice. It is not open here, and
    // the choice must not fall back to the mode as it did for the first menu.
    menu->SendMsg(nullptr, 83, 59, 0, 0, 0);
    mode.sent.clear();
    menu->OnLBtnUp(4, 3);
    EXPECT_TRUE(mode.sent.empty());
    EXPECT_FALSE(IsOpen(18));
}

// One window takes all four sizes in turn, so a result has to follow from the requested size and
// not from the size before it.
TEST_F(MenuWhisperParty, WhisperWindowsSnapTheirSizeAndTitleTheirPartner) {
    // The label's temporary string lives until the end of this full expression, which is long
    // enough for Whisper to hand its pointer on.
    UIWhisperWnd* w = Whisper("Mira", K(102).c_str(), "ABC123");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title(), "With  Mira  (" + K(102) + ")  *^_^* [ABC123]");
    // Sizes between two steps go down: 300x200 becomes 280x184 and a height of 130 becomes 120.
    // Requests that are too small are raised, so 100x50 becomes 280x120, while 600x500 is brought
    // down to 504x376.
    struct Case {
        int w, h, outW, outH;
    } cases[] = {{600, 500, 504, 376}, {300, 200, 280, 184}, {300, 130, 280, 120}, {100, 50, 280, 120}};
    for (const Case& c : cases) {
        w->SendMsg(nullptr, 14, 7, c.w, c.h, 0);
        EXPECT_EQ(w->m_w, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(w->m_h, c.outH) << c.w << "x" << c.h;
        // The edit line keeps its distance of 18 from the bottom edge after the snap: at a height
        // of 376 it sits at y 358. Placing it from the requested height would put it outside the
        // window.
        EXPECT_EQ(w->m_edit->m_y, c.outH - 18);
    }
    UIWhisperWnd* second = Whisper("Tova");
    ASSERT_NE(second, nullptr);
    // Without a label and a code the title ends after the name, with no empty brackets and no
    // marker.
    EXPECT_EQ(second->Title(), "With  Tova");
    // A further window opens 17 pixels to the right of the one before, so it does not cover it
    // exactly.
    EXPECT_EQ(second->m_x - w->m_x, 17);
    EXPECT_EQ(Whisper("Mira"), w) << "one window per name";
    // Closing it writes the place back and forgets the name.
    g_windowMgr.PostDestroyWindow(second);
    // The map holds plain pointers, so the entry has to go together with the window; otherwise the
    // next whisper to Tova would find a destroyed one.
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.m_whisperWnds.count("Tova"), 0u);
}

// The expected names hold only if the folder has no such logs at the start, because SaveLog picks
// a name by what already exists there.
TEST_F(MenuWhisperParty, WhisperLogsGetFreeNamesInTheirFolder) {
    UIWhisperWnd* w = Whisper("Ald:ric");
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>("Ald:ric : well met"), 0x222222, 2, 0);
    // A colon may not stand in a Windows file name, so it is written as an underscore.
    EXPECT_EQ(w->SaveLog(), "Whisper\\Ald_ric.txt");
    // The first save has taken the plain name, so the second gets a three-digit number and leaves
    // the earlier log untouched.
    EXPECT_EQ(w->SaveLog(), "Whisper\\Ald_ric001.txt");
    EXPECT_TRUE(plat::fs::Exists("Whisper\\Ald_ric001.txt"));
    // A name of dots stays inside the folder too.
    UIWhisperWnd* dots = Whisper("..");
    ASSERT_NE(dots, nullptr);
    // The name is built from an underscore, the two dots and ".txt". The underscore keeps ".."
    // from being read as the parent folder.
    EXPECT_EQ(dots->SaveLog(), "Whisper\\_...txt");
}

TEST_F(MenuWhisperParty, WhisperLinesGoToThePartnerAndCommandsRun) {
    // The /ex command below writes to this singleton, so it has to exist before the command runs.
    ASSERT_TRUE(CWhisperBlockMgr::CreateInstance());
    UIWhisperWnd* w = Whisper("Bryn");
    ASSERT_NE(w, nullptr);
    w->m_edit->SetText("hello there");
    g_windowMgr.SendEnterToDialog();
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // The line is given both an Enter through the manager and the window's own button message 161,
    // so the check asks for at least one message 11 and not for an exact count.
    ASSERT_FALSE(mode.Of(11).empty());
    EXPECT_EQ(g_windowMgr.m_lastChatInput, "hello there");
    mode.sent.clear();
    w->m_edit->SetText("/ex Brann");
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    // The word after /ex is the name to block. The block list itself is asked, and the mode is
    // told separately with message 42.
    EXPECT_TRUE(CWhisperBlockMgr::GetInstance()->IsBlocked("Brann"));
    ASSERT_EQ(mode.Of(42).size(), 1u);
    EXPECT_EQ(mode.Of(42)[0].a, 18);
    // Link markup typed by hand is refused.
    mode.sent.clear();
    windows.m_chatLines.clear();
    w->m_edit->SetText("<ITEML>0000</ITEML>");
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_TRUE(mode.sent.empty());
    EXPECT_EQ(windows.m_chatLines, std::vector<std::string>{K(3042)});
    // The refused text is also taken out of the edit, so pressing again does not repeat the
    // refusal.
    EXPECT_STREQ(w->m_edit->GetText(), "");
    CWhisperBlockMgr::DestroyInstance();
}

TEST_F(MenuWhisperParty, PartyFormsFollowTheirHeightAndRefuseBadNames) {
    // An empty party list is what selects the options-only layout for window 53; with members in
    // the list the same id gets the leader's layout, as the next test shows.
    g_partyState.m_partyList.clear();
    auto* options = Make<UIPartySettingWnd>(53);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->m_layoutOffset, UIPartySettingWnd::kOptionsOnly);
    // The options-only layout has no experience buttons. Their pointers stay null, so code shared
    // by the layouts has to check them before use.
    EXPECT_EQ(options->m_expButtons[0], nullptr);
    // The 130-wide window keeps a record of its own size.
    UIRectInfo& record = g_windowMgr.m_rects[UIRectInfo::PARTYSETTING];
    EXPECT_EQ(record.w, 130);
    EXPECT_EQ(record.h, 180);
    options->Move(300, 300);
    g_windowMgr.DeleteWindow(53);
    // The place is kept when the window goes, so the old one must be fully gone before the id is
    // opened again and its position compared.
    g_windowMgr.ProcessDeadWindows();
    options = Make<UIPartySettingWnd>(53);
    EXPECT_EQ(options->m_x, 300) << "the place it was closed at";
    options->SendMsg(nullptr, 6, 161, 0, 0, 0);
    ASSERT_EQ(mode.Of(169).size(), 1u);

    // A refusal of 0 means the name is accepted; the other numbers pick the one chat line
    // expected. A '#', a closing link tag and an empty name are refused with three different
    // lines.
    struct Case {
        const char* name;
        int refusal;
    } cases[] = {{"Meadow#1", 2839}, {"a</ITEML>", 2812}, {"", 2073}, {"Meadow", 0}};
    for (const Case& c : cases) {
        mode.sent.clear();
        windows.m_chatLines.clear();
        auto* create = Make<UIPartySettingWnd>(207);
        ASSERT_NE(create, nullptr);
        EXPECT_EQ(create->m_layoutOffset, UIPartySettingWnd::kCreation);
        create->m_nameEdit->SetText(c.name);
        create->SendMsg(nullptr, 6, 161, 0, 0, 0);
        if (c.refusal) {
            EXPECT_EQ(windows.m_chatLines, std::vector<std::string>{K(c.refusal)}) << c.name;
            EXPECT_TRUE(mode.sent.empty());
        } else {
            // Order counts here: the creation request 284 goes out before 169, and an accepted
            // name closes the form.
            EXPECT_EQ(mode.Numbers(), (std::vector<int>{284, 169}));
            EXPECT_FALSE(IsOpen(207));
        }
        // Each case starts from a newly made form, so a name typed in the case before cannot carry
        // over.
        g_windowMgr.RemoveAllWindows();
    }
}

// With two members in the party both the leader and a plain member get the leader's layout; who
// may change the options is decided when OK is pressed.
TEST_F(MenuWhisperParty, OnlyTheLeaderChangesTheOptions) {
    CPartyMemberInfo leader, member;
    leader.m_accountId = 1;
    member.m_accountId = 2;
    g_partyState.m_partyList = {leader, member};
    // A leader who changes nothing sends nothing, a leader with a change sends 260 once, and a
    // member's change is answered by a chat line alone.
    struct Case {
        int isLeader;
        bool changed;
        std::vector<int> sent;
    } cases[] = {{1, false, {}}, {1, true, {260}}, {0, true, {}}};
    for (const Case& c : cases) {
        mode.sent.clear();
        windows.m_chatLines.clear();
        g_partyState.m_isPartyLeader = c.isLeader;
        auto* w = Make<UIPartySettingWnd>(53);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_layoutOffset, UIPartySettingWnd::kLeaderSettings);
        // Message 192 with the second pickup button as its sender stands for a click on that radio
        // button. It alters the window's choice, and nothing goes to the mode until the OK 161
        // that follows.
        if (c.changed)
            w->SendMsg(w->m_pickupButtons[1], 6, 192, 0, 0, 0);
        w->SendMsg(nullptr, 6, 161, 0, 0, 0);
        EXPECT_EQ(mode.Numbers(), c.sent) << c.isLeader << c.changed;
        if (!c.isLeader && c.changed) {
            EXPECT_EQ(windows.m_chatLines, std::vector<std::string>{K(294)});
        }
        g_windowMgr.RemoveAllWindows();
    }
    // The party state is global, so it is put back for the tests that run after this one.
    g_partyState.m_partyList.clear();
    g_partyState.m_isPartyLeader = 0;
}

TEST_F(MenuWhisperParty, TheWhisperMenuOffersTheLogAndAskingAStrangerForFriendshipBesideThePointer) {
    CPartyMemberInfo friendRow;
    friendRow.m_strName = "Bryn";
    // Command 11 is offered in all three cases. Command 21 needs both a partner who is not in the
    // friend list and a server type other than 3; with type 0, "Bryn" in the list is enough to
    // remove it.
    struct Case {
        bool isFriend;
        int serverType;
        std::vector<int32_t> commands;
    } cases[] = {{false, 0, {11, 21}}, {true, 0, {11}}, {false, 3, {11}}};
    // The server type is a global that the cases overwrite, so its value is kept here and restored
    // after the loop.
    const int serverWas = g_serverType;
    for (const Case& c : cases) {
        g_partyState.m_friendList.clear();
        if (c.isFriend)
            g_partyState.m_friendList.push_back(friendRow);
        g_serverType = c.serverType;
        mode.sent.clear();
        UIWhisperWnd* w = Whisper("Bryn");
        ASSERT_NE(w, nullptr);
        g_mouse.m_x = 40;
        g_mouse.m_y = 30;
        w->OnRBtnUp(10, 40);
        std::vector<int32_t> commands;
        for (const UIWhisperWnd::MenuEntry& e : w->m_menuEntries)
            commands.push_back(e.code);
        EXPECT_EQ(commands, c.commands) << c.isFriend << " " << c.serverType;
        EXPECT_EQ(mode.Of(101).size(), 1u) << "the mode keeps the partner for the answer";
        UIWindow* menu = g_windowMgr.GetWindow(18);
        ASSERT_NE(menu, nullptr);
        // The menu's corner lies one pixel right of and below the pointer: 40,30 gives 41,31. The
        // position handed to OnRBtnUp, 10,40, does not decide the place.
        EXPECT_EQ(std::make_pair(menu->m_x, menu->m_y), std::make_pair(41, 31));
        g_windowMgr.RemoveAllWindows();
        // Whisper returns an existing window for a known name, so the old one has to be gone
        // before the next case asks for Bryn.
        g_windowMgr.ProcessDeadWindows();
    }
    g_serverType = serverWas;
    g_partyState.m_friendList.clear();

    // Near the screen's corner the menu stays on the screen.
    UIWhisperWnd* w = Whisper("Bryn");
    ASSERT_NE(w, nullptr);
    g_mouse.m_x = g_mouse.m_y = 100000;
    w->OnRBtnUp(10, 40);
    UIWindow* menu = g_windowMgr.GetWindow(18);
    ASSERT_NE(menu, nullptr);
    const int screenW = g_renderer ? g_renderer->GetWidth() : 640, screenH = g_renderer ? g_renderer->GetHeight() : 480;
    // The pointer is far beyond both edges, so the menu's right and bottom edges must meet the
    // screen's, at 640 and 480 when there is no renderer.
    EXPECT_EQ(std::make_pair(menu->m_x + menu->m_w, menu->m_y + menu->m_h), std::make_pair(screenW, screenH));
    g_mouse.m_x = g_mouse.m_y = -10000;
}

TEST_F(MenuWhisperParty, ADoubleClickOnTheWhisperTitleCopiesThePartnersCode) {
    // The copy needs a code and a click on the title: y 8 lies on the title and y 40 below it. The
    // third case uses the same window as the first.
    struct Case {
        const char* name;
        const char* code;
        int y;
        bool copied;
    } cases[] = {{"Mira", "ABC123", 8, true}, {"Tova", nullptr, 8, false}, {"Mira", "ABC123", 40, false}};
    for (const Case& c : cases) {
        // Resetting the clipboard keeps the code copied by the first case from passing for a copy
        // in a later one.
        plat::SetClipboardText("");
        windows.m_chatLines.clear();
        UIWhisperWnd* w = Whisper(c.name, nullptr, c.code);
        ASSERT_NE(w, nullptr);
        w->OnLBtnDblClk(20, c.y);
        EXPECT_EQ(plat::GetClipboardText(), c.copied ? c.code : "") << c.name << " at " << c.y;
        EXPECT_EQ(windows.m_chatLines,
                  c.copied ? std::vector<std::string>{"C-Code copied to clipboard"} : std::vector<std::string>{})
            << c.name << " at " << c.y;
    }
}

TEST_F(MenuWhisperParty, ThePartysNewOptionsReachTheRadioButtonsOrCloseTheOptionsOnlyWindow) {
    g_partyState.m_partyList.clear();
    ASSERT_NE(Make<UIPartySettingWnd>(53), nullptr);
    // Message 60 tells the window that the party's options have changed. It reads them from
    // g_partyState, so the message carries no values.
    g_windowMgr.GetWindow(53)->SendMsg(nullptr, 60, 0, 0, 0, 0);
    EXPECT_FALSE(IsOpen(53)) << "without a party the options window closes";

    CPartyMemberInfo leader, member;
    leader.m_accountId = 1;
    member.m_accountId = 2;
    g_partyState.m_partyList = {leader, member};
    g_partyState.m_isPartyLeader = 1;
    auto* w = Make<UIPartySettingWnd>(53);
    ASSERT_NE(w, nullptr);
    // An option of 1 lights the second experience button; 0 and 2 both light the first. The pickup
    // and distribution flags are shown as they are.
    struct Case {
        int option, pickup, distribution;
        int experience; // what the window shows: a shared experience of 2 as 0
    } cases[] = {{1, 0, 1, 1}, {0, 1, 0, 0}, {2, 1, 1, 0}};
    for (const Case& c : cases) {
        g_partyState.m_partyOption = c.option;
        g_partyState.m_partyOptionFlags[0] = c.pickup;
        g_partyState.m_partyOptionFlags[1] = c.distribution;
        w->SendMsg(nullptr, 60, 0, 0, 0, 0);
        // The three button arrays are viewed through one pointer type so that a single loop can
        // check them. In each pair the button whose index equals the chosen value has state 1 and
        // the other 0: option 2 with flags 1 and 1 lights buttons 0, 1 and 1.
        const struct {
            UIRadioBtn* const* buttons;
            int chosen;
        } groups[] = {{w->m_expButtons, c.experience}, {w->m_pickupButtons, c.pickup},
                      {w->m_distributionButtons, c.distribution}};
        for (const auto& g : groups)
            for (int i = 0; i < 2; ++i) {
                ASSERT_NE(g.buttons[i], nullptr);
                EXPECT_EQ(g.buttons[i]->m_state, g.chosen == i ? 1 : 0) << c.option << c.pickup << c.distribution;
            }
    }
    g_partyState.m_partyList.clear();
    g_partyState.m_isPartyLeader = 0;
    g_partyState.m_partyOption = 0;
    g_partyState.m_partyOptionFlags[0] = g_partyState.m_partyOptionFlags[1] = 0;
}

// Both cases use the same window, so the second works only because an answer, refused or sent,
// leaves it open for another name. Cancel, 162, is what closes it.
TEST_F(MenuWhisperParty, AnInvitationSendsTheTypedNameOrAsksForOne) {
    auto* w = Make<UIPartyInvitationToWnd>(208);
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* typed;
        std::vector<std::string> chat;
        std::vector<std::string> invited;
    } cases[] = {{"", {K(2072)}, {}}, {"Tova", {}, {"Tova"}}};
    for (const Case& c : cases) {
        mode.sent.clear();
        windows.m_chatLines.clear();
        w->m_inviteEdit->SetText(c.typed);
        w->SendMsg(nullptr, 6, 161, 0, 0, 0);
        std::vector<std::string> invited;
        // Message 59 carries the invited name as text. An empty edit must add nothing here and one
        // line to the chat.
        for (const RecordingGameMode::Sent& s : mode.Of(59))
            invited.push_back(s.textA);
        EXPECT_EQ(invited, c.invited) << c.typed;
        EXPECT_EQ(windows.m_chatLines, c.chat) << c.typed;
        EXPECT_TRUE(IsOpen(208)) << "the window stays open";
    }
    w->SendMsg(nullptr, 6, 162, 0, 0, 0);
    EXPECT_FALSE(IsOpen(208));
}

} // namespace
} // namespace talktest
