// The chat-room window made by id through the window manager: its speakers, grip and place, the
// member menu by role, what a typed line becomes, the saved conversation and its state records.
#include "TalkFixture.h"

#include "mkclient/SystemWndData.h"

#include "platform/fs/Fs.h"
#include "state/GameStateCharacter.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIListBoxVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/dialogs/UIChatRoomWnd.h"
#include "ui/windows/frame/StateRecord.h"

#include <algorithm>
#include <set>

namespace talktest {
namespace {

// Messages to the window play the server's part: 34 hands over the room, 44 adds a member, 45
// removes one, 46 changes a role and 37 adds a line of talk. What the window asks of the game is
// read from mode.sent.
class ChatRoomWnd : public TalkWndTest {
  protected:
    void SetUp() override {
        TalkWndTest::SetUp();
        // The room's texts are the system windows' part of the generated table.
        std::map<int, std::string> texts = Texts();
        // emplace keeps an entry that is already there, so a text from Texts() wins over the
        // system windows' text with the same number.
        for (const auto& [id, text] : mkclient::SystemWndMessages())
            texts.emplace(id, text);
        folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(3600, texts));
        LoadMsgStringTable();
        real.insert({18, 28});
        // The player. The window looks this name up among the members to find the role, and leaves
        // it out as a speaker.
        g_characterState.m_charName = "Mira";
        serverType = g_serverType;
    }
    void TearDown() override {
        g_serverType = serverType;
        TalkWndTest::TearDown();
    }
    /// The room window with a room and its members (name, role).
    UIChatRoomWnd* Room(const std::vector<std::pair<std::string, int>>& members,
                        const char* title = "Velmor") {
        auto* w = Make<UIChatRoomWnd>(28);
        if (!w)
            return nullptr;
        // The message carries only the room's address, so the room lives in the fixture and not on
        // this function's stack. values[1] and values[2] become the "(1/20)" of the title line:
        // members present and the limit.
        room.title = title;
        room.password = "tova";
        room.values[0] = 1, room.values[1] = static_cast<int32_t>(members.size()), room.values[2] = 20,
        room.values[3] = 77;
        w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&room), 0, 0, 0);
        w->SendMsg(nullptr, 43, 0, 0, 0, 0);
        // Role 0 is the owner, 1 a plain member.
        for (const auto& [name, role] : members)
            w->SendMsg(nullptr, 44, reinterpret_cast<intptr_t>(name.c_str()), role, 0, 0);
        return w;
    }
    static void Select(UIChatRoomWnd* w, const std::string& name) {
        // Sets the selection without the mouse. A name that is not in the list, such as "",
        // selects nobody (-1).
        const auto& items = w->m_memberList->m_items;
        const auto it = std::find(items.begin(), items.end(), name);
        w->m_memberList->m_selected = it == items.end() ? -1 : static_cast<int32_t>(it - items.begin());
    }
    static std::vector<int32_t> Actions(const UIChatRoomWnd* w) {
        std::vector<int32_t> out;
        for (const auto& e : w->m_menuEntries)
            out.push_back(e.action);
        return out;
    }
    ModeChatRoomInfo room;
    int serverType = 0;
    // The windows write their place into their records when they go, at the latest in TearDown:
    // the records outlive them, as the manager's own do.
    UIRectInfo narrow, layout, restoredLayout;
};

TEST_F(ChatRoomWnd, SpeakersComeFromTheMarkersOrTheColonAndFitTheirField) {
    // The two sentences tell that someone entered or left; the name stands between "(" and ")".
    const std::string joined = K(")님이 입장 하였습니다."), left = K(")님이 퇴장 하였습니다.");
    const std::string korean = K("가나다라마바사아자차카타"); // 24 bytes
    struct Case {
        std::string text, speaker;
    } cases[] = {
        {"(Bryn" + joined, "Bryn"},
        {"(Tova" + left, "Tova"},
        {"Aldric : well met", "Aldric"},
        {" : no name", ""},
        {std::string(23, 'n') + " : fits", std::string(23, 'n')},
        {std::string(24, 'n') + " : too far in", ""},
        {"Mira : my own line", ""},
        {"no speaker here", ""},
        // A name between the markers longer than the field loses its end, never half a character.
        {"(" + std::string(30, 'x') + joined, std::string(23, 'x')},
        {"(" + korean + left, K("가나다라마바사아자차카")},
    };
    // A name may take 23 bytes. Before a colon a longer one gives no speaker at all; between the
    // markers it is cut. Twelve two-byte characters are 24 bytes, so the twelfth is dropped whole
    // and 22 bytes stay.
    for (const Case& c : cases)
        EXPECT_EQ(UIChatRoomWnd::SpeakerOf(c.text), c.speaker) << c.text;

    UIChatRoomWnd* w = Room({{"Mira", 0}});
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>("Aldric : well met"), 0, 0, 0);
    ASSERT_EQ(w->m_history->Count(), 1);
    EXPECT_STREQ(w->m_history->GetExtraText(0), "Aldric");
    // A long line is wrapped to the width's bytes (35 at 280), each piece keeping the speaker.
    w->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>("Bryn : one two three four five six seven eight nine"),
               0, 0, 0);
    // The line is 51 bytes long, so at 35 a line it makes two pieces, and the count goes from 1 to
    // 3.
    EXPECT_EQ(w->m_history->Count(), 3);
    EXPECT_STREQ(w->m_history->GetExtraText(2), "Bryn");
    // The conversation is drawn on the room's own white, not see-through like the chat window's.
    UIChatHisBox2* history = w->m_history;
    history->OnDraw();
    std::set<uint32_t> colours;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < history->m_w - 16; ++x)
            colours.insert(history->m_dc->GetPixel(x, y) & 0xFFFFFF);
    EXPECT_TRUE(colours.count(0xFFFFFF)) << "the background";
    EXPECT_GT(colours.size(), 1u) << "and the first line's text";
    EXPECT_EQ(history->m_dc->GetPixel(history->m_w - 20, history->m_h - 2) & 0xFFFFFF, 0xFFFFFFu);
}

// The right-to-left rule needs both service 19 and the Arabic interface. With a colon, the speaker
// then starts at the " : " itself, which counts among the 23 bytes and leaves 20 for the name.
TEST_F(ChatRoomWnd, RightToLeftLinesTakeTheSpeakerFromAfterTheMarker) {
    const std::string joined = K(")님이 입장 하였습니다.");
    const int service = g_serviceType;
    const bool arabic = g_arabicInterface;
    struct Case {
        int service;
        bool arabic;
        std::string text, speaker;
    } cases[] = {
        {19, true, "(" + joined + "B", joined.substr(1) + "B"},
        {19, true, "well met : Aldric", " : Aldric"},
        {19, true, "well met : " + std::string(30, 'a'), " : " + std::string(20, 'a')},
        // Either alone keeps the left-to-right rule.
        {19, false, "Aldric : well met", "Aldric"},
        {0, true, "Aldric : well met", "Aldric"},
    };
    for (const Case& c : cases) {
        g_serviceType = c.service;
        g_arabicInterface = c.arabic;
        EXPECT_EQ(UIChatRoomWnd::SpeakerOf(c.text), c.speaker) << c.service << c.arabic << " " << c.text;
    }
    // Only EXPECT is used above, so a failed case cannot leave the test before the two globals are
    // put back.
    g_serviceType = service;
    g_arabicInterface = arabic;
}

TEST_F(ChatRoomWnd, TheGripSnapsAndABadPlaceGivesWayToTheDefault) {
    UIChatRoomWnd* w = Room({{"Mira", 0}});
    ASSERT_NE(w, nullptr);
    // Sizes start at 280 x 120, grow by steps of 32 and are rounded down: 400 gives 280 + 3 * 32 =
    // 376, and 200 gives 120 + 2 * 32 = 184. The width stops at 504. The member list takes a fifth
    // of the width, 376 / 5 = 75.
    struct Case {
        int w, h, outW, outH, memberW;
    } cases[] = {{600, 100, 504, 120, 100}, {300, 140, 280, 120, 56}, {400, 200, 376, 184, 75}};
    for (const Case& c : cases) {
        w->SendMsg(nullptr, 14, 7, c.w, c.h, 0);
        EXPECT_EQ(w->m_w, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(w->m_h, c.outH) << c.w << "x" << c.h;
        EXPECT_EQ(w->m_memberList->m_w, c.memberW);
        EXPECT_EQ(w->m_memberList->m_x, c.outW - c.memberW - 1);
        EXPECT_EQ(w->m_history->m_w, c.outW - c.memberW - 3);
        EXPECT_EQ(w->m_edit->m_y, c.outH - 18);
    }
    // A stored width of 100 is under the smallest 280, so the whole place is refused. The window
    // writes its default back through the address it was given.
    narrow.x = 10, narrow.y = 10, narrow.w = 100, narrow.h = 200;
    w->SendMsg(nullptr, 53, reinterpret_cast<intptr_t>(&narrow), 0, 0, 0);
    EXPECT_EQ((std::vector<int>{narrow.x, narrow.y, narrow.w, narrow.h}),
              (std::vector<int>{500, 180, 280, 120}));
    EXPECT_EQ(w->m_x, 500);
    EXPECT_EQ(w->m_y, 180);
    // The title line counts the members; the title control shows it.
    EXPECT_EQ(w->m_titleText->m_fullText, K("공개 : ") + "Velmor (1/20)");
}

// The player's role, found under "Mira", and the selected member decide the entries together.
// Action 21 drops out on server type 3, and 0, 1 and 21 drop out when the owner selects himself.
TEST_F(ChatRoomWnd, TheMemberMenuFollowsThePlayersRole) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> members;
        const char* selected;
        int serverType;
        std::vector<int32_t> actions;
    } cases[] = {
        {"owner, nobody selected", {{"Mira", 0}, {"Bryn", 1}}, "", 0, {2, 11}},
        {"owner, a member", {{"Mira", 0}, {"Bryn", 1}}, "Bryn", 0, {0, 1, 3, 21, 2}},
        {"owner, no friends on the server", {{"Mira", 0}, {"Bryn", 1}}, "Bryn", 3, {0, 1, 3, 2}},
        {"owner, self", {{"Mira", 0}, {"Bryn", 1}}, "Mira", 0, {3, 2}},
        {"member, nobody selected", {{"Aldric", 0}, {"Mira", 1}}, "", 0, {11}},
        {"member, the owner", {{"Aldric", 0}, {"Mira", 1}}, "Aldric", 0, {3, 21}},
        {"not in the room", {{"Aldric", 0}}, "", 0, {}},
    };
    for (const Case& c : cases) {
        g_serverType = c.serverType;
        UIChatRoomWnd* w = Room(c.members);
        ASSERT_NE(w, nullptr);
        // The selection comes first, since message 49 builds the menu from it.
        Select(w, c.selected);
        w->SendMsg(nullptr, 49, 0, 0, 0, 0);
        EXPECT_EQ(Actions(w), c.actions) << c.what;
        EXPECT_EQ(IsOpen(18), !c.actions.empty()) << c.what;
        // Closes the menu as well, so that the next case cannot find window 18 already open.
        g_windowMgr.RemoveAllWindows();
    }
    // Expel and hand over name the selected member.
    g_serverType = 0;
    UIChatRoomWnd* w = Room({{"Mira", 0}, {"Bryn", 1}});
    Select(w, "Bryn");
    w->SendMsg(nullptr, 49, 0, 0, 0, 0);
    // Message 48 takes an index, not an action. For Bryn the entries are {0, 1, 3, 21, 2}, so 0
    // and 1 choose the first two, and each sends the mode one message with the name.
    w->SendMsg(nullptr, 48, 0, 0, 0, 0);
    w->SendMsg(nullptr, 48, 1, 0, 0, 0);
    ASSERT_EQ(mode.Of(47).size(), 1u);
    EXPECT_EQ(mode.Of(47)[0].textA, "Bryn");
    ASSERT_EQ(mode.Of(46).size(), 1u);
    EXPECT_EQ(mode.Of(46)[0].textA, "Bryn");
    // An index past the entries does nothing.
    mode.sent.clear();
    w->SendMsg(nullptr, 48, 9, 0, 0, 0);
    EXPECT_TRUE(mode.sent.empty());
}

// A slash line goes to the commands whoever is selected, and the player's own name counts as
// nobody. Refused lines send nothing; typed link tags are also wiped from the edit, while a line
// that is too long stays, so it can be shortened.
TEST_F(ChatRoomWnd, ATypedLineGoesToTheSelectedMemberOrThroughTheCommands) {
    struct Case {
        const char* what;
        const char* selected;
        std::string typed;
        int message; // 0: nothing sent
        bool emptied;
    } cases[] = {
        {"a member selected", "Bryn", "well met", 11, true},
        {"a slash line with a member selected", "Bryn", "/sit", 42, true},
        {"nobody selected", "", "well met", 42, true},
        {"the player selected", "Mira", "well met", 42, true},
        {"link tags typed by hand", "Bryn", "<ITEML>0000</ITEML>", 0, true},
        {"too long in tag form", "", std::string(300, 'a'), 0, false},
    };
    for (const Case& c : cases) {
        // Cleared before the room is made, so the exact match below also shows that opening a room
        // sends nothing.
        mode.sent.clear();
        windows.m_chatLines.clear();
        UIChatRoomWnd* w = Room({{"Mira", 0}, {"Bryn", 1}});
        ASSERT_NE(w, nullptr);
        Select(w, c.selected);
        // With a smaller limit the edit could cut the 300 characters itself before the window's
        // own length check saw them.
        w->m_edit->SetMaxLength(400);
        w->m_edit->SetText(c.typed.c_str());
        w->SendMsg(nullptr, 6, 161, 0, 0, 0);
        if (c.message == 0) {
            EXPECT_TRUE(mode.sent.empty()) << c.what;
        } else {
            ASSERT_EQ(mode.Numbers(), std::vector<int>{c.message}) << c.what;
            if (c.message == 11) {
                EXPECT_EQ(mode.sent[0].textA, "Bryn");
                EXPECT_EQ(g_windowMgr.m_lastChatInput, c.typed);
            } else if (c.typed[0] != '/') {
                EXPECT_EQ(mode.sent[0].a, 50) << "a plain line is the room's chat";
            }
        }
        EXPECT_EQ(std::string(w->m_edit->GetText()).empty(), c.emptied) << c.what;
        if (c.typed.find("<ITEML>") != std::string::npos) {
            EXPECT_EQ(windows.m_chatLines, std::vector<std::string>{K(3042)});
        }
        g_windowMgr.RemoveAllWindows();
    }
    // Close asks the mode to leave; the window waits for the server to close it.
    UIChatRoomWnd* w = Room({{"Mira", 0}});
    mode.sent.clear();
    w->SendMsg(nullptr, 6, 178, 0, 0, 0);
    EXPECT_EQ(mode.Numbers(), std::vector<int>{48});
    EXPECT_TRUE(IsOpen(28));
}

TEST_F(ChatRoomWnd, MembersJoinLeaveAndChangeRolesInNameOrder) {
    UIChatRoomWnd* w = Room({{"Mira", 0}, {"Tova", 1}, {"Bryn", 1}});
    ASSERT_NE(w, nullptr);
    // A name that is not in the room changes nothing, not even the order of the list.
    w->SendMsg(nullptr, 45, reinterpret_cast<intptr_t>("Brann"), 0, 0, 0);
    EXPECT_EQ(w->m_memberList->m_items, (std::vector<std::string>{"Mira", "Tova", "Bryn"}))
        << "arrival order";
    // After a real removal the list comes out in name order, like the sorted map m_members, and
    // the arrival order is lost.
    w->SendMsg(nullptr, 45, reinterpret_cast<intptr_t>("Tova"), 0, 0, 0);
    EXPECT_EQ(w->m_memberList->m_items, (std::vector<std::string>{"Bryn", "Mira"}));
    w->SendMsg(nullptr, 46, reinterpret_cast<intptr_t>("Bryn"), 0, 0, 0);
    w->SendMsg(nullptr, 46, reinterpret_cast<intptr_t>("Mira"), 1, 0, 0);
    // A role for an unknown name must not add a member.
    w->SendMsg(nullptr, 46, reinterpret_cast<intptr_t>("Brann"), 0, 0, 0);
    EXPECT_EQ(w->m_members, (std::map<std::string, int>{{"Bryn", 0}, {"Mira", 1}}));
}

TEST_F(ChatRoomWnd, TheConversationIsSavedUnderTheTitleWithoutItsSlash) {
    UIChatRoomWnd* w = Room({{"Mira", 0}}, "a/b");
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>("Bryn : well met"), 0, 0, 0);
    // The slash becomes "_", or it would name a folder. A second save does not overwrite the first
    // but takes a number, "001".
    EXPECT_EQ(w->SaveChatLog(), "Chat\\a_b.txt");
    EXPECT_EQ(w->SaveChatLog(), "Chat\\a_b001.txt");
    EXPECT_TRUE(plat::fs::Exists("Chat\\a_b001.txt"));
    EXPECT_EQ(windows.m_chatLines.back(), "Chat\\a_b001.txt is Saved.");
    // A title longer than a file name may be is cut.
    g_windowMgr.RemoveAllWindows();
    // The temporary title lives until Room() returns, by which time room.title holds its copy. The
    // file name keeps 64 of the 200 characters.
    w = Room({{"Mira", 0}}, std::string(200, 't').c_str());
    EXPECT_EQ(w->SaveChatLog(), "Chat\\" + std::string(64, 't') + ".txt");
}

TEST_F(ChatRoomWnd, TheManagersLogMessageSavesTheRoomsConversation) {
    g_windowMgr.SendMsg(7, 0, 0, 0, 0);
    EXPECT_FALSE(plat::fs::IsDirectory("Chat")) << "no room: nothing";
    UIChatRoomWnd* w = Room({{"Mira", 0}}, "tavern");
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>("Bryn : well met"), 0, 0, 0);
    // With a room open, the manager's message saves just as SaveChatLog() does, chat line
    // included.
    g_windowMgr.SendMsg(7, 0, 0, 0, 0);
    EXPECT_TRUE(plat::fs::Exists("Chat\\tavern.txt"));
    EXPECT_EQ(windows.m_chatLines.back(), "Chat\\tavern.txt is Saved.");
}

TEST_F(ChatRoomWnd, StateRecordsRestoreTheRoomAndStopAtTheirBytes) {
    // One step of 32 above the smallest size each way, so that the snapping leaves it alone.
    layout.x = 300, layout.y = 200, layout.w = 312, layout.h = 152;
    UIChatRoomWnd* w = Room({{"Mira", 0}, {"Bryn", 1}, {"Tova", 1}});
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 53, reinterpret_cast<intptr_t>(&layout), 0, 0, 0);
    const std::vector<uint8_t> records = w->GetStateRecords();
    // The first window is gone and the mode's room is blank before the second is made, so what the
    // second shows can only come from the records.
    g_windowMgr.RemoveAllWindows();
    g_windowMgr.ProcessDeadWindows();

    mode.m_chatRoomInfo = ModeChatRoomInfo();
    auto* fresh = Make<UIChatRoomWnd>(28);
    ASSERT_NE(fresh, nullptr);
    fresh->SendMsg(nullptr, 53, reinterpret_cast<intptr_t>(&restoredLayout), 0, 0, 0);
    fresh->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(records.data()),
                   static_cast<intptr_t>(records.size()), 0, 0);
    EXPECT_EQ(fresh->m_info.title, "Velmor");
    EXPECT_EQ(fresh->m_info.password, "tova");
    EXPECT_EQ((std::vector<int32_t>(fresh->m_info.values, fresh->m_info.values + 4)),
              (std::vector<int32_t>{1, 3, 20, 77}));
    EXPECT_EQ(mode.m_chatRoomInfo.title, "Velmor") << "the mode's record too";
    EXPECT_EQ(mode.m_chatRoomInfo.values[3], 77);
    EXPECT_EQ(fresh->m_members, (std::map<std::string, int>{{"Bryn", 1}, {"Mira", 0}, {"Tova", 1}}));
    EXPECT_EQ((std::vector<int>{restoredLayout.x, restoredLayout.y, restoredLayout.w, restoredLayout.h}),
              (std::vector<int>{300, 200, 312, 152}));
    // A restored window gives the same bytes again, so nothing is lost or added on the way.
    EXPECT_EQ(fresh->GetStateRecords(), records);

    // Every cut of the bytes restores what fits and reads nothing past them.
    for (size_t n = 0; n < records.size(); n += 3) {
        auto* cut = Make<UIChatRoomWnd>(28);
        ASSERT_NE(cut, nullptr);
        const std::vector<uint8_t> part(records.begin(), records.begin() + static_cast<ptrdiff_t>(n));
        cut->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(part.data()),
                     static_cast<intptr_t>(part.size()), 0, 0);
    }
    // A title past the restore buffer is cut to 259 bytes; a block not opened by its start record
    // is passed over.
    std::vector<uint8_t> longTitle;
    const std::string title(400, 'v');
    AppendStateRecord(longTitle, MakeStateRecord(UIChatRoomWnd::kRecStart, nullptr, 0));
    AppendStateRecord(longTitle, MakeStateRecord(UIChatRoomWnd::kRecTitle, title.data(), 400));
    auto* restored = Make<UIChatRoomWnd>(28);
    restored->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(longTitle.data()),
                      static_cast<intptr_t>(longTitle.size()), 0, 0);
    EXPECT_EQ(restored->m_info.title, std::string(259, 'v'));
    // A record without data is 6 bytes, so this drops the start record and leaves the title one.
    const std::vector<uint8_t> headless(longTitle.begin() + 6, longTitle.end());
    // Cleared first, so that an empty title afterwards proves the block was skipped.
    restored->m_info.title.clear();
    restored->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(headless.data()),
                      static_cast<intptr_t>(headless.size()), 0, 0);
    EXPECT_EQ(restored->m_info.title, "");
}

} // namespace

// The member list as a player uses it: a press selects the line under the mouse, a right click
// selects and opens the member menu for that member, a name too wide for the list shows whole in
// the help balloon, and the selected line is drawn in its bar colour.
TEST_F(ChatRoomWnd, TheMouseSelectsAMemberAndARightClickOpensItsMenu) {
    g_serverType = 0;
    const std::string longName = "Aldricsonofthenorthernreach";
    UIChatRoomWnd* w = Room({{"Mira", 0}, {"Bryn", 1}, {longName, 1}});
    ASSERT_NE(w, nullptr);
    UIMemberListBox* list = w->m_memberList;
    ASSERT_EQ(list->m_items, (std::vector<std::string>{"Mira", "Bryn", longName}));
    ASSERT_GT(list->GetTextWidth(longName.c_str(), 0), list->m_w)
        << "the fixture needs a name wider than the list";
    auto at = [&](int line, int* x, int* y) {
        *x = 4;
        *y = line * list->m_lineHeight + list->m_lineHeight / 2;
        list->LocalToScreen(x, y);
    };
    // One call is one frame: it sets the mouse and both buttons, then lets the manager act on
    // them. A click therefore takes two calls, press and release.
    auto mouse = [](int x, int y, int left, int right) {
        g_mouse.m_x = x, g_mouse.m_y = y;
        g_mouse.m_button[0] = left, g_mouse.m_button[1] = right;
        g_windowMgr.ProcessInput();
    };
    constexpr int P = CMouse::BUTTON_PRESSED, R = CMouse::BUTTON_RELEASED, U = CMouse::BUTTON_UP;
    int x = 0, y = 0;
    at(1, &x, &y);
    mouse(x, y, U, P);
    EXPECT_EQ(list->m_selected, 1) << "the right press selects";
    EXPECT_FALSE(IsOpen(18)) << "the menu waits for the release";
    mouse(x, y, U, R);
    EXPECT_TRUE(IsOpen(18));
    EXPECT_EQ(Actions(w), (std::vector<int32_t>{0, 1, 3, 21, 2})) << "the owner's menu for a member";
    // An idle frame ends the right click before the left one starts.
    mouse(x, y, U, U);

    at(0, &x, &y);
    mouse(x, y, P, U);
    mouse(x, y, R, U);
    EXPECT_EQ(list->m_selected, 0);
    list->OnDraw();
    // The pixel lies two from the right edge, clear of the short names, so it shows the bar and
    // not text.
    EXPECT_EQ(list->m_dc->GetPixel(list->m_w - 2, list->m_lineHeight / 2) & 0xFFFFFF, 0x32C8C8u)
        << "the selected line's bar";
    EXPECT_EQ(list->m_dc->GetPixel(list->m_w - 2, list->m_lineHeight + list->m_lineHeight / 2) & 0xFFFFFF,
              0xFFFFFFu)
        << "the others on the list's own background";
    // Below the last line nothing is selected.
    at(5, &x, &y);
    mouse(x, y, P, U);
    mouse(x, y, R, U);
    EXPECT_EQ(list->m_selected, -1);

    // Resting on the long name shows it whole; on a short one nothing.
    at(1, &x, &y);
    // Two frames at one spot: the first moves the mouse there, the second finds it resting.
    mouse(x, y, U, U);
    mouse(x, y, U, U);
    EXPECT_EQ(mode.m_helpBalloon, nullptr);
    at(2, &x, &y);
    mouse(x, y, U, U);
    mouse(x, y, U, U);
    ASSERT_NE(mode.m_helpBalloon, nullptr);
    std::string shown;
    // The balloon may break the name over several lines, so they are joined before comparing.
    for (const std::string& line : mode.m_helpBalloon->m_lines)
        shown += line;
    EXPECT_EQ(shown, longName);
}

} // namespace talktest
