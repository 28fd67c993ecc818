// The positions page's edits, the guild name prompts and the reasons, the helper's toggles, and
// the clan window, through the window manager.
#include "GuildFixture.h"
#include "ImageFiles.h"

#include "data/tables/ClanInfoMgr.h"
#include "data/tables/WordFilter.h"
#include "res/BitmapRes.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/clan/UIClanWnd.h"
#include "ui/windows/guild/UIGuildListPages.h"
#include "ui/windows/guild/UIGuildPositionManageWnd.h"
#include "ui/windows/guild/UIGuildPrompts.h"

using namespace guildtest;

namespace {

// Builds a row whose id is also its ranking, so in these tests a position's id, its rank and its
// row on the page are the same number. The title "Rank N" lets a check tell the list's own text
// from an edited one.
CGuildPositionInfo Position(int id, int share) {
    CGuildPositionInfo p;
    p.m_nPositionId = id;
    p.m_nRanking = id;
    p.m_strTitle = "Rank " + std::to_string(id);
    p.m_nTaxPercent = share;
    return p;
}

} // namespace

// Each edit is made as the control would report it: the text is set first, then message 6 goes to
// the page with the edit as sender and kShareEdit as the control. The page parses the text, clamps
// it into 0 to 50 and keeps the result in m_pendingPositions; g_guildInfo.m_listPosition is not
// what the checks read.
TEST_F(GuildWndTest, SharesAboveFiftyOrBelowZeroAreClampedWithARedLine) {
    g_guildInfo.m_bIsMaster = 1;
    g_guildInfo.m_listPosition = {Position(0, 0), Position(1, 5), Position(2, 10)};
    auto* page = dynamic_cast<UIGuildPositionManageWnd*>(g_windowMgr.MakeWindow(62));
    ASSERT_NE(page, nullptr);
    // The limits belong to the range: "51" is stored as 50 with a line in the chat, while "50" is
    // stored as typed and stays silent. Rows 1 and 2 are both edited twice, and a later edit
    // replaces the share in the same pending entry.
    const struct {
        int row;
        const char* typed;
        int stored;
        bool warned;
    } cases[] = {{1, "51", 50, true}, {2, "-5", 0, true}, {1, "50", 50, false}, {2, "7", 7, false}};
    for (const auto& c : cases) {
        // The chat lines gather over the cases, so they are cleared for the count to belong to
        // this one alone.
        windows.m_chatLines.clear();
        page->m_shareEdit[c.row]->SetText(c.typed);
        page->SendMsg(page->m_shareEdit[c.row], 6, UIGuildPositionManageWnd::kShareEdit, 0, 0, 0);
        EXPECT_EQ(page->m_pendingPositions.at(c.row).m_nTaxPercent, c.stored) << c.typed;
        EXPECT_EQ(windows.m_chatLines.size(), c.warned ? 1u : 0u) << c.typed;
    }
    // The message's "% " begins no conversion: it stands as the table has it.
    windows.m_chatLines.clear();
    page->m_shareEdit[1]->SetText("99");
    page->SendMsg(page->m_shareEdit[1], 6, UIGuildPositionManageWnd::kShareEdit, 0, 0, 0);
    ASSERT_EQ(windows.m_chatLines.size(), 1u);
    EXPECT_EQ(windows.m_chatLines[0], GetMsgString(3486));

    // A right checked and unchecked stays pending; OK sends once and hides itself.
    page->m_joinRightBox[0]->OnLBtnDown(1, 1);
    // The second press takes the right back, but row 0 keeps its pending entry. With rows 1 and 2
    // from the share edits that makes three.
    page->m_joinRightBox[0]->OnLBtnDown(1, 1);
    EXPECT_EQ(page->m_pendingPositions.size(), 3u);
    // The OK button stands at x 339 while edits are pending and is parked at -200, off the page,
    // when there are none.
    EXPECT_EQ(page->m_okButton->m_x, 400 - 61);
    // A refresh keeps what was edited.
    page->SendMsg(nullptr, 60, 0, 0, 0, 0);
    EXPECT_EQ(page->m_pendingPositions.size(), 3u);
    // Control 161 is OK. One message 104 goes to the game mode, the three pending entries are
    // found in m_mapPositionChange afterwards, and the pending map is empty, which hides the
    // button again.
    page->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_EQ(mode.Of(104).size(), 1u);
    EXPECT_EQ(g_guildInfo.m_mapPositionChange.size(), 3u);
    EXPECT_TRUE(page->m_pendingPositions.empty());
    EXPECT_EQ(page->m_okButton->m_x, -200);
}

// Follows the edits through two drawings: the first must show the pending values, the one after a
// refresh the values of the list again.
TEST_F(GuildWndTest, EditedPositionsStayShownUntilTheServersListReplacesThem) {
    g_guildInfo.m_bIsMaster = 1;
    g_guildInfo.m_listPosition = {Position(0, 0), Position(1, 5), Position(2, 10)};
    auto* page = dynamic_cast<UIGuildPositionManageWnd*>(g_windowMgr.MakeWindow(62));
    ASSERT_NE(page, nullptr);
    page->m_titleEdit[1]->SetText("Scout");
    page->SendMsg(page->m_titleEdit[1], 6, UIGuildPositionManageWnd::kTitleEdit, 0, 0, 0);
    // 75 is over the limit, so both the edit box and the pending entry must end at 50, not at what
    // was typed.
    page->m_shareEdit[1]->SetText("75");
    page->SendMsg(page->m_shareEdit[1], 6, UIGuildPositionManageWnd::kShareEdit, 0, 0, 0);
    // Only a right of row 2 changes. Its pending entry must still carry the title "Rank 2", since
    // the row is drawn from it.
    page->m_joinRightBox[2]->OnLBtnDown(1, 1);
    page->OnDraw();
    // Each row shows what was entered, the share as clamped, and both edits of row 1 are kept.
    EXPECT_STREQ(page->m_titleEdit[1]->GetText(), "Scout");
    EXPECT_STREQ(page->m_shareEdit[1]->GetText(), "50");
    EXPECT_EQ(page->m_joinRightBox[2]->m_state, 1);
    EXPECT_STREQ(page->m_titleEdit[2]->GetText(), "Rank 2");
    ASSERT_EQ(page->m_pendingPositions.count(1), 1u);
    EXPECT_EQ(page->m_pendingPositions.at(1).m_strTitle, "Scout");
    EXPECT_EQ(page->m_pendingPositions.at(1).m_nTaxPercent, 50);
    // The server's list is shown again after a refresh; the edits stay pending for OK.
    page->SendMsg(nullptr, 60, 0, 0, 0, 0);
    page->OnDraw();
    EXPECT_STREQ(page->m_titleEdit[1]->GetText(), "Rank 1");
    EXPECT_STREQ(page->m_shareEdit[1]->GetText(), "5");
    // One entry is row 1 with its title and share together, the other is row 2 with its right.
    EXPECT_EQ(page->m_pendingPositions.size(), 2u);
}

TEST_F(GuildWndTest, TheMasterSendsTheNoticeUnlessAWordOfItIsBanned) {
    // The filter reads its words from a file, so the file has to be in the test's folder before
    // Load is called.
    folder.Write("data/manner.txt", "grumble#\r\n");
    ASSERT_TRUE(g_wordFilter.Load("manner.txt"));
    const struct {
        bool master;
        const char* subject;
        const char* body;
        // Two flags are needed because a member who is not the master gets neither result: nothing
        // is sent and no box appears.
        bool sent, refused;
    } cases[] = {
        {true, "Lanterns lit", "We gather at the gate.", true, false},
        {true, "Lanterns lit", "No grumble today.", false, true},
        {true, "A grumble", "We gather at the gate.", false, true},
        {false, "Lanterns lit", "We gather at the gate.", false, false},
    };
    for (const auto& c : cases) {
        g_guildInfo.m_bIsMaster = c.master ? 1 : 0;
        auto* page = dynamic_cast<UIGuildNoticeWnd*>(g_windowMgr.MakeWindow(65));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_sendButton->m_x, c.master ? 400 - 46 : -200) << c.body;
        page->m_subjectEdit->SetText(c.subject);
        page->m_bodyEdit->SetText(c.body);
        mode.sent.clear();
        mode.boxes.clear();
        // The message goes straight to the page, also when the button is parked at -200. The
        // member's case therefore shows that the handler itself checks for the master.
        page->SendMsg(page->m_sendButton, 6, UIGuildNoticeWnd::kSend, 0, 0, 0);
        const auto notices = mode.Of(118);
        ASSERT_EQ(notices.size(), c.sent ? 1u : 0u) << c.body;
        if (c.sent) {
            EXPECT_EQ(notices[0].a, 77);
            EXPECT_EQ(notices[0].text, c.subject);
            // The body travels as bytes without a closing zero; one more byte would make this
            // comparison fail.
            EXPECT_EQ(std::string(notices[0].data.begin(), notices[0].data.end()), c.body);
        }
        ASSERT_EQ(mode.boxes.size(), c.refused ? 1u : 0u) << c.body;
        if (c.refused) {
            EXPECT_NE(mode.boxes[0].find(GetMsgString(14)), std::string::npos);
        }
        // Closing only queues a window, so the dead ones are processed before the next case makes
        // its page under another master flag.
        g_windowMgr.DeleteWindow(59);
        g_windowMgr.ProcessDeadWindows();
    }
    // The filter is global, and its banned word would otherwise reach the tests that follow.
    g_wordFilter.Clear();
}

// Windows 213 and 215 are one class in two modes. Mode 0 sends message 112 and stays open, mode 1
// sends 106 and closes. An empty name or one with an item tag sends nothing, leaves a line in the
// chat and keeps the prompt open for another try.
TEST_F(GuildWndTest, GuildNamesReachTheGameModeOnlyWithoutItemTags) {
    const std::string tagged = "Lan<ITEML>000</ITEML>";
    const struct {
        int window;
        std::string name;
        int message; // 0: a red line instead
        int chatMsg;
        bool stays;
    } cases[] = {
        {213, "", 0, 2080, true},
        {213, tagged, 0, 2812, true},
        {213, std::string(23, 'L'), 112, 0, true},
        {213, "Eastreach Lanterns", 112, 0, true},
        {215, "</ITEML>", 0, 2812, true},
        {215, "Eastreach Lanterns", 106, 0, false},
    };
    for (const auto& c : cases) {
        mode.sent.clear();
        windows.m_chatLines.clear();
        auto* prompt = dynamic_cast<UICreateGuildWnd*>(g_windowMgr.MakeWindow(c.window));
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->m_mode, c.window == 213 ? 0 : 1);
        prompt->m_nameEdit->SetText(c.name.c_str());
        prompt->SendMsg(nullptr, 6, 161, 0, 0, 0);
        if (c.message) {
            ASSERT_EQ(mode.sent.size(), 1u) << c.name;
            EXPECT_EQ(mode.sent[0].msg, c.message);
            EXPECT_EQ(mode.sent[0].text, c.name);
        } else {
            EXPECT_TRUE(mode.sent.empty()) << c.name;
            ASSERT_EQ(windows.m_chatLines.size(), 1u) << c.name;
            EXPECT_EQ(windows.m_chatLines[0], GetMsgString(c.chatMsg));
        }
        // A prompt that closed itself is still in the queue until this call, so looking for the
        // window earlier would tell nothing.
        g_windowMgr.ProcessDeadWindows();
        EXPECT_EQ(g_windowMgr.GetWindow(c.window) != nullptr, c.stays) << c.name;
        g_windowMgr.DeleteWindow(c.window);
        g_windowMgr.ProcessDeadWindows();
    }
}

TEST_F(GuildWndTest, TheReasonsGoOutWithTheMemberToExpel) {
    auto* leave = dynamic_cast<UIGuildLeaveReasonDescWnd*>(g_windowMgr.MakeWindow(75));
    ASSERT_NE(leave, nullptr);
    leave->m_reasonEdit->SetText("moving on");
    leave->SendMsg(nullptr, 6, 161, 0, 0, 0);
    ASSERT_EQ(mode.Of(110).size(), 1u);
    EXPECT_EQ(mode.Of(110)[0].text, "moving on");

    auto* ban = dynamic_cast<UIGuildBanReasonDescWnd*>(g_windowMgr.MakeWindow(76));
    // Message 34 carries the address of this array as an integer, so the array has to be alive
    // when the message is handled. It must come before OK, which sends the request.
    const int ids[3] = {77, 2002, 3002};
    ban->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(ids), 0, 0, 0);
    ban->SendMsg(nullptr, 6, 161, 0, 0, 0);
    ASSERT_EQ(mode.Of(111).size(), 1u);
    // An empty reason does not hold the request back.
    EXPECT_EQ(mode.Of(111)[0].text, "");
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(75), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(76), nullptr);
}

TEST_F(GuildWndTest, TheHelperTogglesItsPromptAndHelpAndOkClosesAll) {
    UIWindow* helper = g_windowMgr.MakeWindow(212);
    ASSERT_NE(dynamic_cast<UIGuildHelperWnd*>(helper), nullptr);
    const UIRectInfo& saved = g_windowMgr.m_rects[UIRectInfo::GUILDHELPER];
    EXPECT_EQ(helper->m_x, 230) << "a record of width 0 is reset";
    EXPECT_EQ(saved.w, 200);
    helper->SendMsg(nullptr, 6, UIGuildHelperWnd::kCreate, 0, 0, 0);
    UIWindow* prompt = g_windowMgr.GetWindow(213);
    ASSERT_NE(prompt, nullptr);
    // The prompt opens to the right of the helper with a gap of 2 pixels.
    EXPECT_EQ(prompt->m_x, helper->m_x + helper->m_w + 2);
    helper->SendMsg(nullptr, 6, UIGuildHelperWnd::kCreate, 0, 0, 0);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(213), nullptr) << "pressed twice: closed again";
    // A third press opens the prompt again, so that OK has the helper, the prompt and the help to
    // close.
    helper->SendMsg(nullptr, 6, UIGuildHelperWnd::kCreate, 0, 0, 0);
    helper->SendMsg(nullptr, 6, UIGuildHelperWnd::kHelp, 0, 0, 0);
    EXPECT_NE(g_windowMgr.GetWindow(214), nullptr);
    helper->SendMsg(nullptr, 6, 161, 0, 0, 0);
    g_windowMgr.ProcessDeadWindows();
    for (int id : {212, 213, 214})
        EXPECT_EQ(g_windowMgr.GetWindow(id), nullptr) << id;
}

TEST_F(GuildWndTest, TheClanWindowLoadsItsEmblemOnlyInAClan) {
    CClanInfoMgr::CreateInstance();
    // This local name hides the fixture's folder, which is why the writes below go through
    // this->folder.
    const std::string folder = std::string(mkclient::UiFolder()) + "clan_system/";
    // The clan's number is written with two digits in the file name. Only 3 and 1 get a file, so
    // clan 9 further down finds none of its own.
    this->folder.Write(folder + "clan_emblem03.bmp",
                       imagefiles::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, 0x3040C0)));
    this->folder.Write(folder + "clan_emblem01.bmp",
                       imagefiles::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, 0x30C040)));
    g_clanInfoMgr->isMember = false;
    auto* out = dynamic_cast<UIClanInfoManageWnd*>(g_windowMgr.MakeWindow(237));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Emblem(), nullptr);
    EXPECT_EQ(out->m_x, 0);
    EXPECT_EQ(out->m_y, 34) << "an unused record brings it to (0, 34)";
    g_clanInfoMgr->isMember = true;
    g_clanInfoMgr->clanId = 3;
    // Message 60 makes the open window read the clan's data again; changing the manager's fields
    // alone is not relied on here.
    out->SendMsg(nullptr, 60, 0, 0, 0, 0);
    ASSERT_NE(out->Emblem(), nullptr);
    EXPECT_EQ(out->Emblem()->GetWidth(), 24);
    g_clanInfoMgr->clanId = 9;
    out->SendMsg(nullptr, 60, 0, 0, 0, 0);
    EXPECT_NE(out->Emblem(), nullptr) << "emblem 1 stands in";
    out->SendMsg(nullptr, 6, 178, 0, 0, 0);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(237), nullptr);
    // The window is already gone at this point, so nothing on the screen outlives the clan data it
    // reads.
    CClanInfoMgr::DestroyInstance();
}
