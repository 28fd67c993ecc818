// The guild window's pages through the window manager: tabs by the rights word, the saved place
// and page, the member page's menus, sorting and position changes, and the emblem registration.
#include "GuildFixture.h"
#include "ImageFiles.h"
#include "../../../mode/game/ChatWire.h"

#include "mode/game/packets/ZonePacketTable.h"

#include "app/ClientInfo.h"
#include "state/GameStateJobs.h"
#include "state/GameStateParty.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/windows/guild/UIGuildInfoManageWnd.h"
#include "ui/windows/guild/UIGuildMemberManageWnd.h"
#include "ui/windows/guild/UIGuildPrompts.h"

#include <zlib.h>

#include <algorithm>
#include <random>

using namespace guildtest;

namespace {

UIRectInfo& GuildRecord() { return g_windowMgr.m_rects[UIRectInfo::GUILD]; }

} // namespace

TEST_F(GuildWndTest, TabsOpenThePagesTheRightsWordAllows) {
    const struct {
        int mask, tab, page; // the page open after the click
    } cases[] = {
        {-1, 1, 61},   {-1, 4, 64},   {-1, 5, 65},
        {0x93, 2, 62}, {0x83, 4, 60},              // no 0x10: the tab does nothing
        {0x00, 3, 63},                             // skills need no right
        {0x00, 1, 60}, {0x01, 1, 61}, {-1, 0, 60}, // the page shown: nothing
    };
    for (const auto& c : cases) {
        g_windowMgr.DeleteWindow(59);
        OpenPages();
        GuildRecord() = UIRectInfo();
        g_guildInfo.m_nMenuMask = c.mask;
        UIWindow* first = g_windowMgr.MakeWindow(59);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(g_windowMgr.GetWindow(60), first) << "an unused record opens the information page";
        first->OnLBtnDown(66 * c.tab + 10, 30);
        EXPECT_EQ(OpenPages(), std::vector<int>{c.page}) << "mask " << c.mask << " tab " << c.tab;
    }
    // Past the six tabs a click does nothing.
    Page<UIGuildWnd>(60)->OnLBtnDown(398, 30);
    EXPECT_EQ(OpenPages(), std::vector<int>{60});
}

TEST_F(GuildWndTest, ReopensOnTheSavedPageAndPlaceOrResetsAnUnusableRecord) {
    UIWindow* info = g_windowMgr.MakeWindow(59);
    EXPECT_EQ(info->m_x, 0);
    EXPECT_EQ(info->m_y, 34) << "an empty record is reset to (0, 34)";
    info->Move(120, 200);
    info->OnLBtnDown(66 * 2 + 5, 20);
    ASSERT_EQ(OpenPages(), std::vector<int>{62});
    EXPECT_EQ(g_windowMgr.GetWindow(62)->m_x, 120) << "the next page takes the same place";
    EXPECT_TRUE(g_windowMgr.DeleteWindow(59));
    EXPECT_FALSE(g_windowMgr.DeleteWindow(59)) << "nothing open any more";
    OpenPages();
    EXPECT_EQ(GuildRecord().extra[0], 2);
    UIWindow* again = g_windowMgr.MakeWindow(59);
    EXPECT_EQ(g_windowMgr.GetWindow(62), again);
    EXPECT_EQ(again->m_x, 120);
    EXPECT_EQ(again->m_y, 200);

    // A smaller screen leaves the saved rectangle off it: page 0 at (0, 34).
    g_windowMgr.DeleteWindow(59);
    OpenPages();
    GuildRecord().x = 700;
    UIWindow* reset = g_windowMgr.MakeWindow(59);
    EXPECT_EQ(g_windowMgr.GetWindow(60), reset);
    EXPECT_EQ(reset->m_x, 0);
    EXPECT_EQ(reset->m_y, 34);
    const UIRectInfo& r = GuildRecord();
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h, r.extra[0]}), (std::vector<int>{0, 34, 400, 317, 0}));
}

TEST_F(GuildWndTest, TheMemberMenuOffersWhatThePlayerMayDo) {
    const int me = kPlayerChar;
    const struct {
        const char* what;
        int master;   // the master's character
        int canExpel; // the player's position may expel
        int selected; // the member chosen, by index in the list below
        bool inParty; // the player leads a party without that member
        std::vector<int> entries;
    } cases[] = {
        {"master on an online member", me, 0, 1, false, {509, 2923, 2043, 2808}},
        {"master on an offline member", me, 0, 2, false, {509, 2923, 2808}},
        {"expel right on a member", 3002, 1, 2, false, {509, 2808}},
        {"expel right on the master", 3002, 1, 1, false, {2043, 2808}},
        {"no rights, in a party", 3002, 0, 1, true, {1330, 2043, 2808}},
        {"a member on itself", 3002, 0, 0, false, {508}},
        {"the master on itself", me, 0, 0, false, {}},
    };
    for (const auto& c : cases) {
        g_windowMgr.DeleteWindow(59);
        g_windowMgr.DeleteWindow(18);
        OpenPages();
        Guild({Member(1, "Aldric", 1, 40, 1, c.master == me ? 0 : 1), Member(2, "Bryn", 1, 38, 1, 1),
               Member(3, "Mira", 4, 51, 0, 2)},
              c.master);
        g_guildInfo.m_bCanExpel = c.canExpel;
        g_partyState.m_partyList.clear();
        if (c.inParty) {
            CPartyMemberInfo p;
            p.m_bValid = 1;
            p.m_strName = "Tova";
            g_partyState.m_partyList.push_back(p);
        }
        auto* page = dynamic_cast<UIGuildMemberManageWnd*>(g_windowMgr.MakeWindow(61));
        ASSERT_NE(page, nullptr);
        page->m_paging.selected = c.selected;
        page->SendMsg(nullptr, 49, 0, 0, 0, 0);
        std::vector<std::string> expected;
        for (int id : c.entries)
            expected.push_back(K(id));
        EXPECT_EQ(MenuTexts(), expected) << c.what;
    }
}

TEST_F(GuildWndTest, MenuChoicesActOnTheMemberOrSayItsNameIsComing) {
    Guild({Member(1, "Aldric", 1, 40, 1, 0), Member(2, "Bryn", 1, 38, 1, 1),
           Member(3, std::string("x<NAMELESS>"), 4, 51, 1, 2)},
          kPlayerChar);
    auto* page = dynamic_cast<UIGuildMemberManageWnd*>(g_windowMgr.MakeWindow(61));
    // A nameless member: only the red line, whatever the entry.
    page->m_members.back().m_strName = K(581) + "<NAMELESS>";
    page->m_paging.selected = 2;
    page->SendMsg(nullptr, 49, 0, 0, 0, 0);
    const size_t before = mode.sent.size();
    page->SendMsg(nullptr, 48, 0, 0, 0, 0);
    EXPECT_EQ(mode.sent.size(), before);
    ASSERT_FALSE(windows.m_sent.empty());
    EXPECT_EQ(windows.m_sent.back().msg, 1);
    EXPECT_EQ(windows.m_sent.back().text, K(3041));
    EXPECT_EQ(windows.m_sent.back().b, 0xFF);

    // Expel: the reason prompt learns whom.
    page->m_paging.selected = 1;
    page->SendMsg(nullptr, 49, 0, 0, 0, 0);
    page->SendMsg(nullptr, 48, 0, 0, 0, 0);
    auto* prompt = dynamic_cast<UIGuildBanReasonDescWnd*>(g_windowMgr.GetWindow(76));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->m_guildId, 77);
    EXPECT_EQ(prompt->m_accountId, 2002);
    EXPECT_EQ(prompt->m_characterId, 3002);

    // Mastership: asked with the name twice, then sent as position 0.
    page->SendMsg(nullptr, 49, 0, 0, 0, 0);
    page->SendMsg(nullptr, 48, 1, 0, 0, 0);
    ASSERT_EQ(mode.boxes.size(), 1u);
    EXPECT_NE(mode.boxes[0].find("Bryn"), mode.boxes[0].rfind("Bryn")) << mode.boxes[0];
    ASSERT_EQ(mode.Of(103).size(), 1u);
    EXPECT_EQ(page->m_members.begin()->m_strName, "Aldric");
    EXPECT_EQ(std::next(page->m_members.begin())->m_nPositionId, 0);
}

// The question about the mastership waits for an answer while frames run: a member list arriving
// meanwhile, in another order, must not hand the mastership to whoever took the asked member's row.
TEST_F(GuildWndTest, TheMastershipGoesToTheMemberAskedAboutWhenTheListChangesDuringTheQuestion) {
    Guild({Member(1, "Aldric", 1, 40, 1, 0), Member(2, "Bryn", 1, 38, 1, 1), Member(3, "Cael", 1, 30, 1, 2)},
          kPlayerChar);
    auto* page = dynamic_cast<UIGuildMemberManageWnd*>(g_windowMgr.MakeWindow(61));
    ASSERT_NE(page, nullptr);
    page->m_paging.selected = 1;
    ASSERT_EQ(std::next(page->m_members.begin(), 1)->m_charId, 3002);
    const struct {
        const char* what;
        std::vector<chatwire::CompactMember> list;
        bool sent;
    } cases[] = {
        {"reordered", {{2003, 3003, 1, 30, 0, 1, 2}, {2001, 3001, 1, 40, 0, 1, 0}, {2002, 3002, 1, 38, 0, 1, 1}}, true},
        {"the member left", {{2001, 3001, 1, 40, 0, 1, 0}}, false},
    };
    for (const auto& c : cases) {
        Guild({Member(1, "Aldric", 1, 40, 1, 0), Member(2, "Bryn", 1, 38, 1, 1), Member(3, "Cael", 1, 30, 1, 2)},
              kPlayerChar);
        page->SendMsg(nullptr, 60, 0, 0, 0, 0);
        page->m_paging.selected = 1;
        mode.sent.clear();
        g_guildInfo.m_mapMemberPositionChange.clear();
        const std::vector<uint8_t> packet = chatwire::GuildMemberListCompact(c.list);
        mode.duringBox = [&] {
            ZonePacketTable::Get().HandlerOf(0x0aa5)(mode, packet.data(), static_cast<uint16_t>(packet.size()));
        };
        page->SendMsg(nullptr, 49, 0, 0, 0, 0);
        page->SendMsg(nullptr, 48, 1, 0, 0, 0);
        mode.duringBox = nullptr;
        ASSERT_EQ(mode.Of(103).size(), c.sent ? 1u : 0u) << c.what;
        if (!c.sent) {
            EXPECT_TRUE(g_guildInfo.m_mapMemberPositionChange.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(g_guildInfo.m_mapMemberPositionChange.size(), 1u) << c.what;
        const GuildMemberPositionChange& change = g_guildInfo.m_mapMemberPositionChange.begin()->second;
        EXPECT_EQ(change.accountId, 2002) << c.what;
        EXPECT_EQ(change.charId, 3002) << c.what;
        EXPECT_EQ(change.positionId, 0) << c.what;
    }
}

// The client may be closed while the question waits: the frame that ends the game removes every
// window, the member page with them, and the quit answers the box as it returns.
TEST_F(GuildWndTest, AMemberPageRemovedDuringTheMastershipQuestionIsNotTouched) {
    Guild({Member(1, "Aldric", 1, 40, 1, 0), Member(2, "Bryn", 1, 38, 1, 1)}, kPlayerChar);
    auto* page = dynamic_cast<UIGuildMemberManageWnd*>(g_windowMgr.MakeWindow(61));
    ASSERT_NE(page, nullptr);
    page->m_paging.selected = 1;
    page->SendMsg(nullptr, 49, 0, 0, 0, 0);
    mode.sent.clear();
    g_guildInfo.m_mapMemberPositionChange.clear();
    mode.duringBox = [] {
        g_windowMgr.RemoveAllWindows();
        g_quitApp = 1;
    };
    page->SendMsg(nullptr, 48, 1, 0, 0, 0);
    mode.duringBox = nullptr;
    g_quitApp = 0;
    EXPECT_EQ(g_windowMgr.GetWindow(61), nullptr);
    EXPECT_TRUE(mode.Of(103).empty());
    EXPECT_TRUE(g_guildInfo.m_mapMemberPositionChange.empty());
}

TEST_F(GuildWndTest, QuittingDuringTheMastershipQuestionHandsNothingOver) {
    Guild({Member(1, "Aldric", 1, 40, 1, 0), Member(2, "Bryn", 1, 38, 1, 1)}, kPlayerChar);
    auto* page = dynamic_cast<UIGuildMemberManageWnd*>(g_windowMgr.MakeWindow(61));
    ASSERT_NE(page, nullptr);
    page->m_paging.selected = 1;
    page->SendMsg(nullptr, 49, 0, 0, 0, 0);
    mode.sent.clear();
    g_guildInfo.m_mapMemberPositionChange.clear();
    // The window is closed while the question waits; the page stays until the game ends.
    mode.duringBox = [] { g_quitApp = 1; };
    page->SendMsg(nullptr, 48, 1, 0, 0, 0);
    mode.duringBox = nullptr;
    g_quitApp = 0;
    EXPECT_EQ(g_windowMgr.GetWindow(61), page);
    EXPECT_TRUE(mode.Of(103).empty());
    EXPECT_TRUE(g_guildInfo.m_mapMemberPositionChange.empty());
}

TEST_F(GuildWndTest, PositionZeroAndTheMasterStayWhereTheyAre) {
    Guild({Member(1, "Aldric", 1, 40, 1, 0), Member(2, "Bryn", 1, 38, 1, 1)}, kPlayerChar);
    auto* page = dynamic_cast<UIGuildMemberManageWnd*>(g_windowMgr.MakeWindow(61));
    const struct {
        int member, position;
        int expected;
    } cases[] = {{1, 0, 1}, {0, 2, 0}, {1, 1, 1}, {1, 2, 2}};
    for (const auto& c : cases) {
        page->m_paging.selected = c.member;
        page->SendMsg(nullptr, 39, c.position, 0, 0, 0);
        EXPECT_EQ(std::next(page->m_members.begin(), c.member)->m_nPositionId, c.expected)
            << c.member << " to " << c.position;
    }
    ASSERT_EQ(page->m_pendingPositions.size(), 1u);
    EXPECT_EQ(page->m_okButton->m_x, 400 - 61) << "the master's OK shows with changes pending";
    // A refresh drops the pending changes.
    page->SendMsg(nullptr, 60, 0, 0, 0, 0);
    EXPECT_TRUE(page->m_pendingPositions.empty());
    EXPECT_EQ(page->m_okButton->m_x, -200);
}

TEST_F(GuildWndTest, SortsByColumnStablyAndOnlineFirst) {
    auto names = [](const std::list<CGuildMemberInfo>& list) {
        std::string s;
        for (const CGuildMemberInfo& m : list)
            s += m.m_strName + " ";
        return s;
    };
    // Equal jobs and equal levels among four members.
    const std::list<CGuildMemberInfo> start = {Member(1, "Cara", 1, 40, 0, 2), Member(2, "Anna", 1, 40, 1, 1),
                                               Member(3, "Bea", 2, 30, 0, 1), Member(4, "Dana", 2, 50, 1, 3)};
    const struct {
        int column, direction;
        const char* order;
    } cases[] = {
        {0, 1, "Anna Bea Cara Dana "}, {0, 2, "Dana Cara Bea Anna "},
        {3, 1, "Bea Cara Anna Dana "}, // equal levels keep their order
        {3, 2, "Dana Cara Anna Bea "}, {1, 1, "Anna Bea Cara Dana "},
    };
    for (const auto& c : cases) {
        std::list<CGuildMemberInfo> list = start;
        SortGuildMembers(list, c.column, c.direction);
        EXPECT_EQ(names(list), c.order) << c.column << "/" << c.direction;
    }
    // Equal job names: ascending keeps them, descending reverses them.
    std::list<CGuildMemberInfo> jobs = start;
    SortGuildMembers(jobs, 2, 1);
    const std::string up = names(jobs);
    SortGuildMembers(jobs, 2, 2);
    EXPECT_EQ(names(jobs), "Dana Bea Anna Cara ") << "after " << up;
    std::list<CGuildMemberInfo> online = start;
    SortGuildMembersOnlineFirst(online);
    EXPECT_EQ(names(online), "Anna Dana Cara Bea ");

    // Through the page: a title clicked twice turns the order round.
    Guild({start.begin(), start.end()}, 3001);
    auto* page = dynamic_cast<UIGuildMemberManageWnd*>(g_windowMgr.MakeWindow(61));
    page->OnLBtnDown(230, 55); // the level title
    EXPECT_EQ(page->m_sortColumn, 3);
    EXPECT_EQ(page->m_sortDirection[3], 1);
    page->OnLBtnDown(230, 55);
    EXPECT_EQ(page->m_sortDirection[3], 2);
    EXPECT_EQ(names(page->m_members), "Dana Cara Anna Bea ");
}

TEST_F(GuildWndTest, AnEmblemOf24By24IsSentCompressedAndOthersNot) {
    g_guildInfo.m_bIsMaster = 1;
    auto* page = dynamic_cast<UIGuildInfoManageWnd*>(g_windowMgr.MakeWindow(60));
    ASSERT_NE(page, nullptr);

    // No file: the caution box.
    page->SendMsg(nullptr, 6, UIGuildInfoManageWnd::kEditEmblem, 0, 0, 0);
    ASSERT_EQ(mode.boxes.size(), 1u);
    EXPECT_EQ(mode.boxes[0], "Caution|" + K(3037));

    std::mt19937 noise(7);
    std::vector<uint32_t> loud(24 * 24);
    for (uint32_t& p : loud)
        p = noise() & 0xFFFFFF;
    const std::vector<uint8_t> good = imagefiles::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, 0x3060C0));
    folder.Write("emblem/a_good.bmp", good);
    folder.Write("emblem/b_wide.bmp", imagefiles::Bmp24(25, 24, std::vector<uint32_t>(25 * 24, 0x3060C0)));
    // Noise with noise after it: a 24 x 24 picture whose file compresses past what a packet holds.
    std::vector<uint8_t> large = imagefiles::Bmp24(24, 24, loud);
    for (int i = 0; i < 600; ++i)
        large.push_back(static_cast<uint8_t>(noise()));
    folder.Write("emblem/c_noise.bmp", large);
    page->SendMsg(nullptr, 6, UIGuildInfoManageWnd::kEditEmblem, 0, 0, 0);
    SpyWindow* list = WindowMgrSpy::Window(26);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> offered;
    for (const SpyWindow::Msg& m : list->m_msgs)
        if (m.msg == 31)
            offered.emplace_back(reinterpret_cast<const char*>(m.a));
    EXPECT_EQ(offered, (std::vector<std::string>{"a_good.bmp", "b_wide.bmp", "c_noise.bmp"}));
    EXPECT_EQ(list->m_h, 48);

    for (int index : {1, 2, 7})
        page->SendMsg(nullptr, 39, index, 0, 0, 0);
    EXPECT_TRUE(mode.Of(102).empty()) << "too wide, too large compressed, or none";
    page->SendMsg(nullptr, 39, 0, 0, 0, 0);
    const auto sent = mode.Of(102);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].c, 77);
    std::vector<uint8_t> back(good.size() + 16);
    uLongf size = back.size();
    ASSERT_EQ(uncompress(back.data(), &size, sent[0].data.data(), sent[0].data.size()), Z_OK);
    back.resize(size);
    EXPECT_EQ(back, good) << "the whole file, compressed";
    EXPECT_EQ(mode.Of(108).back().a, 77) << "then the emblem is asked for again";
}

TEST_F(GuildWndTest, TheMemberPageSelectsByEitherButtonScrollsByTheWheelAndListsThePositions) {
    /// The position list as the page fills it: its lines, its first choice and whom it answers.
    struct PositionList : UIWindow {
        intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
            if (msg == 31)
                lines.emplace_back(msg, reinterpret_cast<const char*>(a));
            else if (msg == 40 || msg == 83)
                lines.emplace_back(msg, std::to_string(a));
            return UIWindow::SendMsg(sender, msg, a, b, c, d);
        }
        std::vector<std::pair<int, std::string>> lines;
    };
    auto make = windows.m_makeWindow;
    windows.m_makeWindow = [make](int id) -> std::unique_ptr<UIWindow> {
        if (id == 26)
            return std::make_unique<PositionList>();
        return make(id);
    };
    std::vector<CGuildMemberInfo> members = {Member(1, "Aldric", 1, 40, 1, 0)};
    for (int i = 2; i <= 8; ++i)
        members.push_back(Member(i, "Member" + std::to_string(i), 1, 30 + i, 1, i % 2 + 1));
    Guild(members, kPlayerChar);
    auto* page = dynamic_cast<UIGuildMemberManageWnd*>(g_windowMgr.MakeWindow(61));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->m_paging.scrollable, 1) << "eight members in fewer rows";

    // The wheel steps by up to three rows, no further than the last row.
    const int rows = page->m_paging.visibleRows, last = 8 - rows, step = std::min(rows - 1, 3);
    const int wheel[][2] = {{-120, std::min(step, last)},
                            {-120, std::min(2 * step, last)},
                            {120, std::max(std::min(2 * step, last) - step, 0)},
                            {120, 0},
                            {-120, std::min(step, last)}};
    for (const auto& [delta, scrollPos] : wheel) {
        page->OnWheel(delta);
        EXPECT_EQ(page->m_paging.scrollPos, scrollPos) << delta;
    }

    // The right button selects the row under it (counted from the first shown) and its release
    // opens the member's menu; outside the rows nothing is selected.
    const int first = page->m_paging.scrollPos;
    page->OnRBtnDown(100, 66 + 4);
    EXPECT_EQ(page->m_paging.selected, first);
    page->OnRBtnUp(100, 66 + 4);
    const std::vector<std::string> menu = {K(509), K(2923), K(2043), K(2808)};
    EXPECT_EQ(MenuTexts(), menu);
    page->OnRBtnDown(100, 300);
    EXPECT_EQ(page->m_paging.selected, -1);

    // A row's position button lists the guild's positions and answers to this page.
    page->SendMsg(nullptr, 106, 0, 0, 0, 0);
    ASSERT_NE(page->m_positionButton[1], nullptr);
    page->SendMsg(page->m_positionButton[1], 6, 250, 0, 0, 0);
    EXPECT_EQ(page->m_paging.selected, 1 + page->m_paging.scrollPos);
    auto* list = dynamic_cast<PositionList*>(g_windowMgr.GetWindow(26));
    ASSERT_NE(list, nullptr);
    const std::vector<std::pair<int, std::string>> expected = {
        {31, "Master"}, {31, "Lamplighter"}, {31, "Wick Keeper"}, {40, "0"}, {83, "61"}};
    EXPECT_EQ(list->lines, expected);
    EXPECT_EQ(std::make_pair(list->m_w, list->m_h), std::make_pair(150, 48));
}

TEST_F(GuildWndTest, TheMembersResortedByPositionAreTheGuildsListInTheirNewOrder) {
    Guild({Member(1, "Aldric", 1, 40, 1, 0), Member(2, "Bryn", 1, 38, 1, 2), Member(3, "Cora", 1, 36, 0, 1),
           Member(4, "Dain", 1, 34, 0, 2)},
          kPlayerChar);
    auto* page = dynamic_cast<UIGuildMemberManageWnd*>(g_windowMgr.MakeWindow(61));
    ASSERT_NE(page, nullptr);
    const auto names = [] {
        std::vector<std::string> out;
        for (const CGuildMemberInfo& m : g_guildInfo.m_listMember)
            out.push_back(m.m_strName);
        return out;
    };
    const struct {
        int sortColumn; // sorted by before the refresh (-1: never sorted)
        std::vector<std::string> order;
    } cases[] = {
        {-1, {"Aldric", "Cora", "Bryn", "Dain"}}, // ascending, the equal keep their order
        {1, {"Bryn", "Dain", "Cora", "Aldric"}},  // by position already (now descending): the same
                                                  // direction
        {0, {"Aldric", "Cora", "Bryn", "Dain"}},  // by name before: ascending by position
    };
    for (const auto& c : cases) {
        if (c.sortColumn >= 0)
            page->OnLBtnDown(c.sortColumn == 0 ? 10 : 110, 55);
        page->SendMsg(nullptr, 106, 0, 0, 0, 0);
        EXPECT_EQ(names(), c.order) << c.sortColumn;
        EXPECT_EQ(page->m_sortColumn, 1);
    }
}

// Where the service has its own job texts, the member page names the first jobs by them: the male
// and female lines differ, and the two jobs of one sex only keep their plain names for the other.
TEST_F(GuildWndTest, TheMemberPageNamesJobsByTheServicesOwnTexts) {
    struct Member_ {
        const char* name;
        int job, sex;
        int msg; // -1: the job's plain name
    } members[] = {{"Bryn", 18, 0, 968}, {"Cora", 19, 1, 963}, {"Dain", 19, 0, -1}, {"Eska", 20, 0, 969},
                   {"Finn", 20, 1, -1}};
    const int serviceWas = g_serviceType;
    for (int service : {5, 6, 12, 1}) {
        SCOPED_TRACE(testing::Message() << "service " << service);
        g_serviceType = service;
        g_jobState.InitJobNames();
        std::vector<CGuildMemberInfo> list;
        int id = 1;
        for (const Member_& m : members) {
            CGuildMemberInfo info = Member(id++, m.name, m.job, 40, 1, 1);
            info.m_nSex = m.sex;
            list.push_back(info);
        }
        Guild(list, kPlayerChar);
        g_windowMgr.DeleteWindow(61);
        g_windowMgr.ProcessDeadWindows();
        auto* page = dynamic_cast<UIGuildMemberManageWnd*>(g_windowMgr.MakeWindow(61));
        ASSERT_NE(page, nullptr);
        ASSERT_GE(page->m_paging.visibleRows, 5);
        page->OnDraw();
        for (const Member_& m : members) {
            int row = 0;
            while (row < 6 && (!page->m_nameText[row] || page->m_nameText[row]->m_fullText != m.name))
                ++row;
            ASSERT_LT(row, 6) << m.name;
            const std::string plain = g_jobState.GetJobName(m.job);
            const std::string expected = service != 1 && m.msg >= 0 ? std::string(GetMsgString(m.msg)) : plain;
            EXPECT_EQ(page->m_jobText[row]->m_fullText, expected) << m.name;
        }
    }
    g_serviceType = serviceWas;
    g_jobState.InitJobNames();
}
