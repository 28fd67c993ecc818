// Other players' requests, the party's options and the manner points, from the loopback map
// server through the real pump: the question boxes they open or the refusals sent at once, and
// the chat lines they show.
#include "ChatWire.h"
#include "ZonePacketFixture.h"
#include "base/MsgFormat.h"
#include "mode/game/chat/CmdSwitches.h"
#include "state/GameStateParty.h"
#include "ui/ControlIds.h"
#include "ui/windows/talk/AcceptDialogs.h"

namespace {

using namespace chatwire;

// Each test hands packets to Receive, then reads what they left: chat lines, messages recorded by
// spy windows, bytes sent to the server, and global state such as g_partyState.
class SocialRequestPacketsTest : public ZonePacketTest {
  protected:
    void TearDown() override {
        // The switch is a global that outlives the fixture, so a test that turned trades off would
        // change the next one. Resetting it here works even when an assertion ends the test early.
        g_cmdSwitches.noTrade = 0;
        ZonePacketTest::TearDown();
    }
    /// "settings - option : value" as the party lines read.
    static std::string OptionLine(int option, int value) {
        // Both arguments are message ids, not packet values: pickup 1, for example, is expected as
        // message 290.
        return FormatMsgText("%s - %s : %s", {Msg(291), Msg(option), Msg(value)});
    }
    /// The messages an asked window got (message, first argument).
    static std::vector<std::pair<int, intptr_t>> Asked(int windowId) {
        // A window that was never made also gives an empty list, so a test that expects silence
        // has to make the window first.
        std::vector<std::pair<int, intptr_t>> out;
        if (SpyWindow* w = WindowMgrSpy::Window(windowId))
            for (const SpyWindow::Msg& m : w->m_msgs)
                out.emplace_back(m.msg, m.a);
        return out;
    }
};

TEST_F(SocialRequestPacketsTest, PartyOptionsShowALinePerKnownValue) {
    // Exp and share map 0 to message 287 and 1 to 288, while pickup maps 0 to 287 and 1 to 290.
    // Exp 2 has its own line, and other values add none, so {7, 0, 9} leaves only the pickup line.
    const struct {
        uint32_t exp;
        uint8_t pickup, share;
        std::vector<std::string> lines;
    } cases[] = {
        {1, 0, 1, {OptionLine(292, 288), OptionLine(293, 287), OptionLine(738, 288)}},
        {0, 1, 0, {OptionLine(292, 287), OptionLine(293, 290), OptionLine(738, 287)}},
        {2, 2, 2, {FormatMsgText("%s - %s : %s(%s)", {Msg(291), Msg(292), Msg(287), Msg(1535)})}},
        {7, 0, 9, {OptionLine(293, 287)}},
    };
    g_windowMgr.MakeWindow(53);
    for (const auto& c : cases) {
        Receive({PartyOptions(c.exp, c.pickup, c.share)});
        EXPECT_EQ(Texts(), c.lines) << c.exp << " " << int{c.pickup} << " " << int{c.share};
        // The raw value is stored even when no line is shown for it, as with exp 7.
        EXPECT_EQ(g_partyState.m_partyOption, static_cast<int>(c.exp));
        EXPECT_EQ(g_partyState.m_partyOptionFlags, (std::array<int, 2>{c.pickup, c.share}));
    }
    EXPECT_EQ(Asked(53).size(), std::size(cases)) << "the settings window redraws each time";

    const struct {
        uint32_t exp;
        // This packet carries exp alone, and here 2 shows message 373 by itself instead of the
        // longer line expected above.
        std::vector<std::string> lines;
    } expCases[] = {{0, {OptionLine(292, 287)}}, {1, {OptionLine(292, 288)}}, {2, {Msg(373)}}, {3, {}}};
    for (const auto& c : expCases) {
        Receive({PartyExpOption(c.exp)});
        EXPECT_EQ(Texts(), c.lines) << c.exp;
        EXPECT_EQ(g_partyState.m_partyOption, static_cast<int>(c.exp));
    }
}

TEST_F(SocialRequestPacketsTest, RequestsOpenTheirQuestionOrAreRefusedWhileTradesAreOff) {
    Receive({PartyInvite(0x00fe, 5, "Velmor Wanderers"), PersonRequest(0x01e2, 2000002, 150900, "Bryn"),
             StarPlaceRequest(2)});
    EXPECT_EQ(Asked(35), (std::vector<std::pair<int, intptr_t>>{{56, 5}}));
    EXPECT_EQ(g_partyState.m_partyName, "Velmor Wanderers");
    EXPECT_EQ(Asked(104), (std::vector<std::pair<int, intptr_t>>{{90, 150900}}));
    EXPECT_EQ(mode->m_requesterId, 2000002u);
    EXPECT_EQ(mode->m_requesterCharId, 150900u);
    EXPECT_EQ(Asked(119), (std::vector<std::pair<int, intptr_t>>{{91, 2}}));
    // The second request replaces the requester's ids kept from the first, so 150900 becomes
    // 150903.
    Receive({PersonRequest(0x01f6, 2000003, 150903, "Tova")});
    EXPECT_EQ(Asked(105), (std::vector<std::pair<int, intptr_t>>{{91, 150903}}));
    EXPECT_EQ(mode->m_requesterCharId, 150903u);

    Receive({PersonRequest(0x0207, 2000002, 150900, "Bryn")});
    EXPECT_EQ(Asked(109), (std::vector<std::pair<int, intptr_t>>{{95, 2000002}}));
    // The first question must be gone before the same request is repeated, or the null check below
    // would find the old window.
    g_windowMgr.DeleteWindow(109);
    g_windowMgr.ProcessDeadWindows();
    g_cmdSwitches.noTrade = 1;
    Receive({PersonRequest(0x0207, 2000002, 150900, "Bryn")});
    EXPECT_EQ(WindowMgrSpy::Window(109), nullptr);
    // The refusal repeats both ids of the request and ends in a zero: 2 + 4 + 4 + 4 = 14 bytes.
    EXPECT_EQ(Sent(14), Wire().U16(0x0208).U32(2000002).U32(150900).U32(0).bytes) << "refused at once";
}

// The invitation's question refused: the server hears it and the inviting party's name, kept
// while the question was open, goes.
TEST_F(SocialRequestPacketsTest, ARefusedInvitationForgetsTheInvitingPartysName) {
    // This test needs the real dialog, because its own cancel handling sends the reply and clears
    // the name. The hook is set before the packet arrives, since the packet opens the window.
    windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        return id == UIJoinPartyAcceptWnd::kWindowId ? std::make_unique<UIJoinPartyAcceptWnd>() : nullptr;
    };
    Receive({PartyInvite(0x02c6, 7, "Velmor Wanderers")});
    EXPECT_EQ(g_partyState.m_partyName, "Velmor Wanderers");
    UIWindow* question = g_windowMgr.GetWindow(UIJoinPartyAcceptWnd::kWindowId);
    ASSERT_NE(question, nullptr);
    question->SendMsg(nullptr, 6, kCtlCancel, 0, 0, 0);
    EXPECT_EQ(Sent(7), Wire().U16(0x02c7).U32(7).U8(0).bytes);
    EXPECT_EQ(g_partyState.m_partyName, "");
}

TEST_F(SocialRequestPacketsTest, AFriendRemovedRedrawsTheFriendListOnlyWhenItWasAFriend) {
    CPartyMemberInfo bryn;
    bryn.m_bValid = 1;
    bryn.m_accountId = 2000002;
    bryn.m_charId = 150900;
    bryn.m_strName = "Bryn";
    g_partyState.AddFriend(bryn);
    // The window exists before the first removal, so an empty list below means it was not told to
    // redraw.
    g_windowMgr.MakeWindow(34);
    Receive({FriendRemoved(2000003, 150903)});
    EXPECT_TRUE(Asked(34).empty());
    EXPECT_EQ(g_partyState.m_friendList.size(), 1u);
    Receive({FriendRemoved(2000002, 150900)});
    EXPECT_TRUE(g_partyState.m_friendList.empty());
    // A single message shows that only the matching removal reached the window.
    EXPECT_EQ(Asked(34), (std::vector<std::pair<int, intptr_t>>{{23, 0}}));
}

TEST_F(SocialRequestPacketsTest, MannerPointsShowTheirResultOrTheSender) {
    // Each expected line pairs its text with its colour; an empty list means that the packet must
    // show nothing.
    const struct {
        std::vector<uint8_t> packet;
        std::vector<std::pair<std::string, uint32_t>> lines;
    } cases[] = {
        {MannerPointResult(0), {{Msg(854), 0xFFFF00}}},
        {MannerPointResult(3), {{Msg(830), 0x00FFFF}}},
        {MannerPointResult(4), {{Msg(833), 0x00FFFF}}},
        {MannerPointResult(1), {}},
        {MannerPointReceived(0, "Tova"), {{Msg(387), 0xFFFF00}}},
        {MannerPointReceived(1, "Tova"), {}},
    };
    for (const auto& c : cases) {
        Receive({c.packet});
        EXPECT_EQ(TakeChat(), c.lines) << std::hex << int{c.packet[0]} << " " << int{c.packet[2]};
    }
}

} // namespace
