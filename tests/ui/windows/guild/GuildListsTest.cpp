// The guild pages and prompts as the mouse reaches them: the summary and expelled lists (opened as
// the last page used, selected by a click, scrolled by the wheel), the positions page's rows and
// rights boxes, the information page's relation menu, and the helper dragged with its name prompt.
#include "GuildFixture.h"
#include "MouseGestures.h"

#include "mode/game/ModeMessages.h"
#include "state/GameStateSkills.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/guild/UIGuildInfoManageWnd.h"
#include "ui/windows/guild/UIGuildListPages.h"
#include "ui/windows/guild/UIGuildPositionManageWnd.h"
#include "ui/windows/guild/UIGuildPrompts.h"
#include "ui/windows/guild/UIGuildSkillWnd.h"

#include "3dlib/DC.h"

using namespace guildtest;
using namespace vel::test;

namespace {

constexpr int kRowHeight = 19;
/// The first pixel line of a list row, where the page's selection is filled.
int RowTop(int row) { return 65 + kRowHeight * row; }

uint32_t Pixel(UIWindow* w, int x, int y) { return w->m_dc->GetPixels()[y * w->m_w + x] & 0xFFFFFF; }

UIWindow* ChildWithId(UIWindow* w, int id) {
    for (UIWindow* c : w->Children())
        if (c->m_id == id)
            return c;
    return nullptr;
}

CGuildRankingInfo Ranked(int rank) {
    CGuildRankingInfo g;
    g.m_strName = "Guild " + std::to_string(rank);
    g.m_nLevel = 50 - rank;
    g.m_nMemberCount = 10 + rank;
    g.m_nMaxMembers = 56;
    g.m_nRank = rank;
    return g;
}

class GuildListsTest : public GuildWndTest {
  protected:
    /// Window id 59 as the menu key makes it, with the guild record remembering page `page`.
    UIWindow* OpenOnSavedPage(int page) {
        UIRectInfo& r = g_windowMgr.m_rects[UIRectInfo::GUILD];
        r.x = 40, r.y = 60, r.w = 400, r.h = 317;
        r.extra[0] = page;
        return g_windowMgr.MakeWindow(59);
    }
    /// The names the page's row texts show, top to bottom, where they stand on the page.
    template <size_t N> static std::vector<std::string> ShownNames(UIStaticText* const (&texts)[N]) {
        std::vector<std::string> names;
        for (UIStaticText* t : texts)
            if (t->m_x >= 0)
                names.push_back(t->m_fullText);
        return names;
    }
};

} // namespace

TEST_F(GuildListsTest, TheSummaryPageOpensAsTheLastPageUsedAndAsksForTheGuildList) {
    g_guildInfo.m_strMasterName = "Aldric";
    for (int rank = 1; rank <= 15; ++rank)
        g_guildInfo.m_listRanking.push_back(Ranked(rank));
    UIWindow* opened = OpenOnSavedPage(6);
    auto* page = Page<UIGuildTotalInfoWnd>(66);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(opened, page);
    EXPECT_EQ(std::make_pair(page->m_x, page->m_y), std::make_pair(40, 60));
    const auto asks = mode.Of(modemsg::kGuildPage);
    ASSERT_EQ(asks.size(), 1u) << "the master is known: only the guild list";
    EXPECT_EQ(asks[0].a, 5);

    page->DrawTree(false);
    std::vector<std::string> first;
    for (int rank = 1; rank <= 12; ++rank)
        first.push_back("Guild " + std::to_string(rank));
    EXPECT_EQ(ShownNames(page->m_nameText), first);
    EXPECT_EQ(page->m_nameText[2]->m_y, 68 + 2 * kRowHeight);
    const uint32_t plain = Pixel(page, 10, RowTop(4) + 1);

    // A click selects the row under it; the row's band takes the selection's colour.
    ClickAt(page, 200, RowTop(4) + 5);
    EXPECT_EQ(page->m_paging.selected, 4);
    page->DrawTree(false);
    EXPECT_NE(Pixel(page, 10, RowTop(4) + 1), plain);
    EXPECT_EQ(Pixel(page, 10, RowTop(5) + 1), plain);
    // Below the rows nothing is selected.
    ClickAt(page, 200, RowTop(12) + 5);
    EXPECT_EQ(page->m_paging.selected, -1);

    // Fifteen guilds in twelve rows: the wheel moves three rows, no further than the last.
    WheelAt(page, 200, RowTop(2), -120);
    EXPECT_EQ(page->m_paging.scrollPos, 3);
    WheelAt(page, 200, RowTop(2), -120);
    EXPECT_EQ(page->m_paging.scrollPos, 3);
    page->DrawTree(false);
    EXPECT_EQ(ShownNames(page->m_nameText).front(), "Guild 4");
    ClickAt(page, 200, RowTop(0) + 5);
    EXPECT_EQ(page->m_paging.selected, 3) << "counted from the first row shown";

    // A longer list after a refresh scrolls as far as it reaches.
    for (int rank = 16; rank <= 20; ++rank)
        g_guildInfo.m_listRanking.push_back(Ranked(rank));
    page->SendMsg(nullptr, 60, 0, 0, 0, 0);
    WheelAt(page, 200, RowTop(2), -120);
    WheelAt(page, 200, RowTop(2), -120);
    EXPECT_EQ(page->m_paging.scrollPos, 8);
    page->DrawTree(false);
    EXPECT_EQ(ShownNames(page->m_nameText).back(), "Guild 20");
}

TEST_F(GuildListsTest, TheExpelledPageListsNamesWithoutTheirMarkAndScrollsItsRows) {
    for (int i = 0; i < 13; ++i) {
        CGuildListRecord r;
        r.m_strName = "Exile" + std::to_string(i) + (i == 0 ? "<NAMELESS>" : "");
        r.m_strReason = "reason " + std::to_string(i);
        g_guildInfo.m_listBanished.push_back(r);
    }
    UIWindow* opened = OpenOnSavedPage(4);
    auto* page = Page<UIGuildBanishedMemberWnd>(64);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(opened, page);
    const auto asks = mode.Of(modemsg::kGuildPage);
    ASSERT_EQ(asks.size(), 2u) << "no master known yet: the basic information first";
    EXPECT_EQ(asks[0].a, 0);
    EXPECT_EQ(asks[1].a, 4);
    EXPECT_EQ(g_guildInfo.m_bBanishedRequested, 1);

    page->DrawTree(false);
    ASSERT_EQ(ShownNames(page->m_nameText).size(), 11u);
    EXPECT_EQ(page->m_nameText[0]->m_fullText, "Exile0");
    EXPECT_EQ(page->m_reasonText[1]->m_fullText, "reason 1");
    EXPECT_EQ(page->m_reasonText[1]->m_x, 91);

    WheelAt(page, 88, RowTop(1), -120);
    EXPECT_EQ(page->m_paging.scrollPos, 2) << "thirteen in eleven rows";
    WheelAt(page, 88, RowTop(1), 120);
    EXPECT_EQ(page->m_paging.scrollPos, 0);
    ClickAt(page, 88, RowTop(10) + 5);
    EXPECT_EQ(page->m_paging.selected, 10);
    ClickAt(page, 88, RowTop(11) + 5);
    EXPECT_EQ(page->m_paging.selected, -1) << "below the last row";
}

TEST_F(GuildListsTest, PositionRowsAreSelectedByEitherButtonAndTheirRightsBoxesKeepTheEdits) {
    g_guildInfo.m_bIsMaster = 1;
    for (int id = 0; id < 14; ++id) {
        CGuildPositionInfo p;
        p.m_nPositionId = p.m_nRanking = id;
        p.m_strTitle = "Rank " + std::to_string(id);
        g_guildInfo.m_listPosition.push_back(p);
    }
    g_windowMgr.MakeWindow(62);
    auto* page = Page<UIGuildPositionManageWnd>(62);
    ASSERT_NE(page, nullptr);
    page->DrawTree(false);

    ClickAt(page, 200, RowTop(3) + 5);
    EXPECT_EQ(page->m_paging.selected, 3);
    RightClickAt(page, 200, RowTop(6) + 5);
    EXPECT_EQ(page->m_paging.selected, 6);
    RightClickAt(page, 200, 300);
    EXPECT_EQ(page->m_paging.selected, -1);

    // The expel and storage rights of a row are edits of that row's position, kept until OK.
    ClickAt(page->m_punishRightBox[1], 6, 6);
    ClickAt(page->m_storageRightBox[2], 6, 6);
    ASSERT_EQ(page->m_pendingPositions.count(1), 1u);
    EXPECT_EQ(page->m_pendingPositions.at(1).m_bExpel, 1);
    EXPECT_EQ(page->m_pendingPositions.at(1).m_bStorage, 0);
    ASSERT_EQ(page->m_pendingPositions.count(2), 1u);
    EXPECT_EQ(page->m_pendingPositions.at(2).m_bStorage, 1);
    EXPECT_EQ(page->m_okButton->m_x, 400 - 61) << "an edit shows OK";

    // Fourteen positions in eleven rows: the wheel scrolls, and the boxes then edit the rows shown.
    WheelAt(page, 200, RowTop(1), -120);
    EXPECT_EQ(page->m_paging.scrollPos, 3);
    page->DrawTree(false);
    ClickAt(page->m_storageRightBox[0], 6, 6);
    ASSERT_EQ(page->m_pendingPositions.count(3), 1u);
    EXPECT_EQ(page->m_pendingPositions.at(3).m_bStorage, 1);
    ClickAt(page, 200, RowTop(0) + 5);
    EXPECT_EQ(page->m_paging.selected, 3);
}

TEST_F(GuildListsTest, TheMasterEndsARelationFromTheRightButtonsMenu) {
    g_guildInfo.m_listRelation = {
        {501, 0, "Ashgrove Wardens"}, {502, 0, "Velmor Watch"}, {601, 1, "Grey Hands"}};
    const struct {
        bool master;
        int x, y;         // the right click on the page
        int menuLines;    // the menu's lines
        intptr_t guildId; // the relation ended by the menu's first line; 0: none
        intptr_t kind;
    } cases[] = {
        {true, 240, 157 + 16 + 4, 1, 502, 0}, // the second ally
        {true, 240, 231 + 4, 1, 601, 1},      // the enemy
        {true, 240, 231 + 16 + 4, 0, 0, 0},   // below the only enemy: selected, no menu
        {false, 240, 157 + 4, 0, 0, 0},       // not the master: an empty menu is not shown
        {true, 150, 157 + 4, 0, 0, 0},        // left of the lists
    };
    for (const auto& c : cases) {
        g_windowMgr.DeleteWindow(59);
        g_windowMgr.DeleteWindow(18);
        g_windowMgr.ProcessDeadWindows();
        g_guildInfo.m_bIsMaster = c.master ? 1 : 0;
        g_windowMgr.MakeWindow(60);
        auto* page = Page<UIGuildInfoManageWnd>(60);
        ASSERT_NE(page, nullptr);
        mode.sent.clear();
        RightClickAt(page, c.x, c.y);
        ASSERT_EQ(MenuTexts().size(), static_cast<size_t>(c.menuLines)) << c.y;
        if (c.menuLines) {
            EXPECT_EQ(MenuTexts()[0], K(351));
        }
        // The menu answers with the line chosen.
        page->SendMsg(WindowMgrSpy::Window(18), 48, 0, 0, 0, 0);
        const auto ended = mode.Of(modemsg::kGuildRequest0183);
        if (!c.guildId) {
            EXPECT_TRUE(ended.empty()) << c.y;
            continue;
        }
        ASSERT_EQ(ended.size(), 1u) << c.y;
        EXPECT_EQ(ended[0].a, c.guildId);
        EXPECT_EQ(ended[0].b, c.kind);
    }
}

TEST_F(GuildListsTest, TheHelpersNamePromptFollowsItsTitleBarAndFadesWhileItIsHeld) {
    // A record past the screen's right edge is put back at (230, 0).
    g_windowMgr.m_rects[UIRectInfo::GUILDHELPER] = UIRectInfo();
    UIRectInfo& saved = g_windowMgr.m_rects[UIRectInfo::GUILDHELPER];
    saved.x = kScreenW - 100, saved.y = 20, saved.w = 200, saved.h = 150;
    UIWindow* helper = g_windowMgr.MakeWindow(212);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(std::make_pair(helper->m_x, helper->m_y), std::make_pair(230, 0));
    auto* create = ChildWithId(helper, UIGuildHelperWnd::kCreate);
    ASSERT_NE(create, nullptr);
    ClickAt(create, 4, 4);
    UIWindow* prompt = g_windowMgr.GetWindow(213);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->m_x, helper->m_x + helper->m_w + 2);
    helper->DrawTree(false);
    prompt->DrawTree(false);

    int x = 60, y = 8;
    helper->LocalToScreen(&x, &y);
    MouseAt(x, y, CMouse::BUTTON_PRESSED);
    EXPECT_EQ(prompt->m_targetAlpha, 128);
    MouseAt(x + 40, y + 100, CMouse::BUTTON_HELD);
    EXPECT_EQ(std::make_pair(helper->m_x, helper->m_y), std::make_pair(270, 100));
    EXPECT_EQ(std::make_pair(prompt->m_x, prompt->m_y), std::make_pair(270 + helper->m_w + 2, 100));
    MouseAt(x + 40, y + 100, CMouse::BUTTON_RELEASED);
    EXPECT_EQ(prompt->m_targetAlpha, 255);
    MouseAt(x + 40, y + 100, CMouse::BUTTON_UP);

    // The foundation help opens from its button and closes from its own.
    auto* help = ChildWithId(helper, UIGuildHelperWnd::kHelp);
    ASSERT_NE(help, nullptr);
    ClickAt(help, 4, 4);
    auto* tip = dynamic_cast<UIGuildTipWnd*>(g_windowMgr.GetWindow(214));
    ASSERT_NE(tip, nullptr);
    tip->DrawTree(false);
    ClickAt(tip->m_closeButton, 4, 4);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(214), nullptr);
}

TEST_F(GuildListsTest, TheSkillsPageScrollsByTheWheel) {
    for (int i = 0; i < 10; ++i) {
        CSkillInfo s;
        s.m_bValid = 1;
        s.m_nId = 10000 + i;
        s.m_nLevel = 1;
        s.m_pszIdName = "guild_oath";
        g_skillState.m_guildSkillList.push_back(s);
    }
    g_windowMgr.MakeWindow(63);
    auto* page = Page<UIGuildSkillWnd>(63);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->m_paging.visibleRows, 7);
    WheelAt(page, 200, 100, -120);
    EXPECT_EQ(page->m_paging.scrollPos, 3);
    WheelAt(page, 200, 100, 120);
    EXPECT_EQ(page->m_paging.scrollPos, 0);
}

TEST_F(GuildListsTest, TheNoticePageCountsTheBodysCharactersUnderIt) {
    g_guildInfo.m_bIsMaster = 1;
    g_guildInfo.m_strMasterName = "Aldric";
    g_windowMgr.MakeWindow(65);
    auto* page = Page<UIGuildNoticeWnd>(65);
    ASSERT_NE(page, nullptr);
    // The count's place, right-aligned at (width - 7, 266).
    const auto countPixels = [page] {
        page->InvalidateAll();
        page->DrawTree(false);
        std::vector<uint32_t> pixels;
        for (int y = 264; y < 280; ++y)
            for (int x = page->m_w - 90; x < page->m_w - 6; ++x)
                pixels.push_back(page->m_dc->GetPixels()[y * page->m_w + x] & 0xFFFFFF);
        return pixels;
    };
    const std::vector<uint32_t> empty = countPixels();
    page->m_bodyEdit->SetText("We gather at the gate.");
    EXPECT_NE(countPixels(), empty);
    page->m_bodyEdit->SetText("");
    EXPECT_EQ(countPixels(), empty);
}

TEST_F(GuildListsTest, TheLeavingReasonPromptDrawsItsBoxAndSendsTheReason) {
    UIWindow* prompt = g_windowMgr.MakeWindow(75);
    ASSERT_NE(dynamic_cast<UIGuildLeaveReasonDescWnd*>(prompt), nullptr);
    prompt->DrawTree(false);
    // The box's ground differs from the colour key around the prompt's controls.
    EXPECT_NE(Pixel(prompt, 5, prompt->m_h - 5), 0xFF00FFu);
    UIWindow* ok = ChildWithId(prompt, 161);
    ASSERT_NE(ok, nullptr);
    static_cast<UIGuildLeaveReasonDescWnd*>(prompt)->m_reasonEdit->SetText("moving on");
    ClickAt(ok, 1, 1);
    ASSERT_EQ(mode.Of(modemsg::kGuildRequest0159).size(), 1u);
    EXPECT_EQ(mode.Of(modemsg::kGuildRequest0159)[0].text, "moving on");
}
