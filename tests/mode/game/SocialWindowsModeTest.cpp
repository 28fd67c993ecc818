// The messenger, the compact party panels and the mail windows against a loopback map server:
// what their menus and questions ask of the game mode reaches the server as the packets the
// protocol lays out, a friend's row takes the mode's name of the friend, and a member pressed in
// the list is the mode's drag.
#include "FeatureWire.h"
#include "RealWindow.h"
#include "ZonePacketFixture.h"

#include "app/Mouse.h"
#include "mode/game/GameMode.h"
#include "platform/time/Time.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateParty.h"
#include "ui/controls/UICheckBox.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/frame/UIMessageBox.h"
#include "ui/windows/mail/UIZizozComposeWnd.h"
#include "ui/windows/mail/UIZizozInboxWnd.h"
#include "ui/windows/mail/ZizozSystemMgr.h"
#include "ui/windows/party/UIMessengerGroupWnd.h"
#include "ui/windows/party/UIMiniPartyWnd.h"

#include <map>
#include <string>
#include <vector>

namespace {

using namespace featurewire;
using zonewire::CharNameResult;

CPartyMemberInfo SocialMember(int accountId, int charId, const std::string& name, int role) {
    CPartyMemberInfo m;
    m.m_bValid = 1;
    m.m_accountId = accountId;
    m.m_charId = charId;
    m.m_strName = name;
    m.m_nRole = role;
    return m;
}

class SocialWindows : public ZonePacketTest {
  protected:
    static constexpr int kYes = 164, kNo = 165;

    void SetUp() override {
        ZonePacketTest::SetUp();
        CZizozSystemMgr::DestroyInstance();
        ASSERT_TRUE(CZizozSystemMgr::CreateInstance());
        RegisterWindowClasses();
        windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id != 34 && id != 263 && id != 264)
                return nullptr;
            return MakeRealWindow(id);
        };
        g_characterState.m_charName = "Wren";
        g_partyState.m_partyList = {SocialMember(2000001, 150001, "Wren", 0),
                                   SocialMember(2000002, 150002, "Bryn", 1)};
        g_partyState.m_isPartyLeader = 1;
        g_partyState.ClearMiniPartySlots();
        g_partyWndLocked = 0;
        // Every question is answered as the test asks, and remembered.
        CGameMode::s_onFrame = [this](CGameMode&) {
            if (g_windowMgr.m_modal && g_windowMgr.m_modalResult == 0) {
                boxes.push_back(BoxText(g_windowMgr.m_modal));
                g_windowMgr.m_modalResult = answer;
            }
        };
    }
    void TearDown() override {
        CGameMode::s_onFrame = nullptr;
        g_partyState.ClearMiniPartySlots();
        CZizozSystemMgr::DestroyInstance();
        ZonePacketTest::TearDown();
    }
    static std::string BoxText(UIWindow* box) {
        auto* b = dynamic_cast<UIMessageBox*>(box);
        return b ? b->m_textFormat : "(not a message box)";
    }
    static UIMessengerGroupWnd* Messenger() {
        g_windowMgr.MakeWindow(UIMessengerGroupWnd::kWindowId);
        return dynamic_cast<UIMessengerGroupWnd*>(g_windowMgr.GetWindow(UIMessengerGroupWnd::kWindowId));
    }
    /// Opens the row's menu with a right click and chooses the line of an action code.
    static void Choose(UIMessengerGroupWnd* w, int row, int code) {
        w->OnRBtnUp(40, 17 + row * w->m_rowHeight + 5);
        for (size_t line = 0; line < w->m_menuEntries.size(); ++line)
            if (w->m_menuEntries[line].code == code) {
                w->SendMsg(nullptr, 48, static_cast<intptr_t>(line), 0, 0, 0);
                return;
            }
        ADD_FAILURE() << "no menu line of code " << code;
    }

    int answer = kYes;
    std::vector<std::string> boxes;
};

} // namespace

TEST_F(SocialWindows, TheMenusInviteAFriendAndExpelAMemberThroughTheMode) {
    CPartyMemberInfo aldric = SocialMember(2000009, 150009, "Aldric", 1);
    g_partyState.m_friendList = {aldric};
    UIMessengerGroupWnd* w = Messenger();
    ASSERT_NE(w, nullptr);
    // Party tab: Bryn is expelled after the question.
    answer = kNo;
    Choose(w, 1, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{Msg(363)});
    EXPECT_TRUE(Sent().empty()) << "No sends nothing";
    answer = kYes;
    Choose(w, 1, 0);
    EXPECT_EQ(Sent(), Wire().U16(0x0103).U32(2000002).Text("Bryn", 24).bytes);
    // Friend tab: the leader invites a friend who is not in the party.
    w->SendMsg(nullptr, 6, 192, 1, 0, 0);
    Choose(w, 0, 5);
    EXPECT_EQ(Sent(), Wire().U16(0x02c4).Text("Aldric", 24).bytes);
    // Not the leader: no expulsion line at all.
    g_partyState.m_isPartyLeader = 0;
    w->SendMsg(nullptr, 6, 192, 2, 0, 0);
    w->OnRBtnUp(40, 17 + w->m_rowHeight + 5);
    for (const auto& e : w->m_menuEntries)
        EXPECT_NE(e.code, 0);
}

// A friend's row shows the name the mode's cache knows; the cache asks the server for an unknown
// id, and the answer renames the friend.
TEST_F(SocialWindows, AFriendRowTakesTheModesNameOfTheFriend) {
    g_partyState.m_friendList = {SocialMember(2000009, 150009, "", 1)};
    UIMessengerGroupWnd* w = Messenger();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, 192, 1, 0, 0);
    w->OnDraw();
    EXPECT_EQ(Sent(), Wire().U16(0x0369).U32(150009).bytes);
    EXPECT_EQ(g_partyState.m_friendList.front().m_strName, "");
    Receive({CharNameResult(3, 150009, "Aldric")});
    w->OnDraw();
    EXPECT_EQ(g_partyState.m_friendList.front().m_strName, "Aldric");
    EXPECT_TRUE(Sent().empty()) << "a known name is not asked again";
}

// Pressing an online member makes the mode's drag kind 29 with the row, so the held button that
// carries the member out does not walk the player; a drag source of index -1 changes nothing.
TEST_F(SocialWindows, APressedMemberIsTheModesDrag) {
    UIMessengerGroupWnd* w = Messenger();
    ASSERT_NE(w, nullptr);
    w->OnLBtnDown(40, 17 + w->m_rowHeight + 5);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 29);
    EXPECT_EQ(mode->m_dragInfo.m_index, 1);
    mode->SetDragSource(3, -1);
    EXPECT_EQ(mode->m_dragInfo.m_kind, 29);
    g_windowMgr.ClearDragWindow();
}

TEST_F(SocialWindows, CheckedMailsGoAfterTheQuestionOnePacketEach) {
    CZizozSystemMgr& mgr = *g_zizozSystemMgr;
    for (int64_t id : {31, 30, 29}) {
        CZizozMailInfo m;
        m.m_senderName = "Aldric";
        m.m_title = "odd " + std::to_string(id);
        m.m_expireTime = static_cast<int64_t>(plat::WallClock()) + 3600;
        mgr.m_mailLists[0].emplace(id, m);
    }
    CZizozMailInfo returned;
    returned.m_title = "odd returned";
    returned.m_expireTime = static_cast<int64_t>(plat::WallClock()) + 3600;
    const int64_t wide = (int64_t{1} << 40) + 2;
    mgr.m_mailLists[2].emplace(wide, returned);
    g_windowMgr.MakeWindow(UIZizozInboxWnd::kWindowId);
    auto* inbox = dynamic_cast<UIZizozInboxWnd*>(g_windowMgr.GetWindow(UIZizozInboxWnd::kWindowId));
    ASSERT_NE(inbox, nullptr);
    Sent();
    mgr.m_isListComplete = 1;
    inbox->SendMsg(inbox->m_tabSearch, 6, 192, 0, 0, 0);
    inbox->SearchByTitle("odd");
    inbox->OnDraw();
    ASSERT_EQ(inbox->m_rowMails[3].id, wide);
    for (size_t row : {size_t{0}, size_t{3}})
        inbox->m_checkBoxes[row]->SetCheckSilent(1);
    answer = kNo;
    inbox->SendMsg(nullptr, 6, 188, 0, 0, 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(Sent().empty());
    answer = kYes;
    inbox->SendMsg(nullptr, 6, 188, 0, 0, 0);
    EXPECT_EQ(Sent(),
              Wire().U16(0x09f5).U8(0).U64(31).U16(0x09f5).U8(2).U64(static_cast<uint64_t>(wide)).bytes);
}

TEST_F(SocialWindows, AnItemDroppedOnTheComposeWindowIsAttachedOrCounted) {
    Receive({MailComposeOpen("Tova", 1)});
    auto* compose = dynamic_cast<UIZizozComposeWnd*>(g_windowMgr.GetWindow(UIZizozComposeWnd::kWindowId));
    ASSERT_NE(compose, nullptr);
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
        CDragInfo dropped = mode->m_dragInfo;
        compose->OnDrop(30, 310, &dropped);
        EXPECT_EQ(Sent(), c.sent);
        auto* prompt = dynamic_cast<SpyWindow*>(g_windowMgr.GetWindow(15));
        const bool asked = prompt && !prompt->m_msgs.empty() && prompt->m_msgs.back().msg == 13 &&
                           prompt->m_msgs.back().a == 13;
        EXPECT_EQ(asked, c.asksCount);
        if (prompt)
            prompt->m_msgs.clear();
        if (!c.asksCount) {
            EXPECT_EQ(mode->m_dragInfo.m_kind, 0) << "the drag ends";
        }
    }
}

TEST_F(SocialWindows, APanelsMenuHandsTheLeadOverAfterTheQuestionOrSaysTheMemberIsAway) {
    g_windowMgr.MakeMiniPartyEntry(g_partyState.m_partyList.back(), 1);
    UIMiniPartyWnd* panel = g_windowMgr.FindMiniPartyWindowByMember(2000002);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_entry, nullptr);
    UIMiniPartyInfoWnd* info = panel->m_entry;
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
    EXPECT_EQ(Sent(), Wire().U16(0x07da).U32(2000002).bytes);

    TakeChat();
    panel->m_member.m_bOffline = 1;
    boxes.clear();
    choose(1532);
    EXPECT_TRUE(boxes.empty()) << "an away member is not asked about";
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{Msg(1534), 0xFF}}));
}
