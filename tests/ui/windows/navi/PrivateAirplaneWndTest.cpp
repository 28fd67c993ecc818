// The airship pay window over the navigation tables of the navigation fixture, with the service's
// tables loaded from a data file written here and item names from generated item tables: what it
// shows (golden images), the flight request an item button sends to a loopback map server, the
// notices of the server's refusals and of the navigation window's checks.
#include "NaviFixture.h"

#include "Packets.h"
#include "WindowPicture.h"

#include "Contents/PrivateAirplane/PrivateAirplaneMgr.h"
#include "data/tables/ItemTables.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "net/Connection.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/navi/UIPrivateAirplaneWnd.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vel::test;
using Bytes = std::vector<uint8_t>;

// Item numbers the tests look for on the buttons. The script also lists 7002, which gets no
// constant because its display name is empty and no button is expected for it.
constexpr int kTicket = 7001, kPass = 7003;

// Each test gets a freshly written script, item tables and service singleton on top of what
// NaviFixture prepares. TearDown undoes this before the base fixture's own teardown, so no global
// carries over into the next test.
class PrivateAirplane : public NaviFixture {
  protected:
    void SetUp() override {
        NaviFixture::SetUp();
        std::filesystem::create_directories("System");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before CreateInstance below needs it. Items are inserted as 7003, 7001, 7002
        // on purpose: the tests expect buttons in item number order, not script order. Only velmor
        // may be left from and only eastreach flown to, which the notice tests depend on.
        std::ofstream("System/PrivateAirplane_True.lub", std::ios::binary)
            << "function main()\n"
               "  InsertStartableMap('velmor')\n"
               "  InsertEndableMap('eastreach')\n"
               "  InsertNeedItem(7003, 'Wind Pass')\n"
               "  InsertNeedItem(7001, 'Airship Ticket')\n"
               "  InsertNeedItem(7002, 'nameless')\n"
               "  return true, 'good'\n"
               "end\n";
        ASSERT_TRUE(CPrivateAirplaneMgr::CreateInstance());
        std::filesystem::create_directories("data");
        const std::string res = "7001#airship_ticket#7002#airship_ticket#7003#airship_ticket#";
        // 7002 has a resource name but an empty display name between its two # signs. The script
        // does name it, so a missing button shows that the item table's name decides.
        const std::string names = "7001#Airship Ticket#7002##7003#Wind Pass#";
        // Both table variants get the same content, so a lookup gives the same result whichever of
        // the two it goes through.
        for (const char* f : {"data/EventIdNum2ItemResNameTable.txt", "data/EventNum2ItemResNameTable.txt"})
            std::ofstream(f, std::ios::binary) << res;
        for (const char* f : {"data/EventIdNum2ItemDisplayNameTable.txt", "data/EventNum2ItemDisplayNameTable.txt"})
            std::ofstream(f, std::ios::binary) << names;
        LoadItemTables();
    }
    void TearDown() override {
        // Tests store their window here by hand, so the pointer must be cleared or a later packet
        // handler would find a window from a finished test.
        g_privateAirplaneWnd = nullptr;
        CVelConnection::GetInstance().Disconnect();
        CVelConnection::GetInstance().ResetQueues();
        CPrivateAirplaneMgr::DestroyInstance();
        ClearItemTables();
        NaviFixture::TearDown();
    }
    /// The pay window made as the navigation window makes it.
    UIPrivateAirplaneWnd* OpenPay() {
        // Returns null when the navigation window doesn't open, so callers assert on the result
        // before using it.
        UINavigationV4Wnd* navi = Open();
        return navi ? navi->OpenPrivateAirplane() : nullptr;
    }
    /// The pay window alone, nothing standing against a flight.
    static UIPrivateAirplaneWnd* MakePay() {
        // The window is handed to the window manager, and no test deletes it. The position is
        // fixed because no navigation window places it here; 408 is the centred x, (1024 - 208) /
        // 2.
        auto* w = new UIPrivateAirplaneWnd();
        w->Create(UIPrivateAirplaneWnd::kWidth, UIPrivateAirplaneWnd::kHeight);
        w->Move(408, 329);
        g_windowMgr.AddWindow(w);
        return w;
    }
    // Top edges in button order, so comparing the list checks both the order and the spacing.
    static std::vector<int> ButtonRows(const UIPrivateAirplaneWnd& w) {
        std::vector<int> rows;
        for (const UIBasicButton* b : w.itemButtons)
            rows.push_back(b->m_y);
        return rows;
    }
    static ::testing::AssertionResult Matches(const char* name, UIWindow* w) {
        return golden::MatchesGolden(std::string("ui/windows/navi/golden/") + name + ".png",
                                     golden::ComposedPicture(*w), golden::UsedFontFiles());
    }
};

} // namespace

TEST_F(PrivateAirplane, ItemsGetARowEachAndAnUnnamedItemLeavesItsRowEmpty) {
    ChooseTarget("eastreach");
    ASSERT_EQ(g_navigationMgr.GetRouteTarget().GetMapRecord(), m_eastreach);
    UIPrivateAirplaneWnd* opened = OpenPay();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->m_w, 208);
    EXPECT_EQ(opened->m_h, 110);
    EXPECT_EQ(opened->m_x, (1024 - 208) / 2);
    // The window just opened went through the navigation window's checks, which can leave a notice
    // and disabled buttons. The rows and pictures are taken from a plain window instead.
    g_windowMgr.RemoveAllWindows();
    UIPrivateAirplaneWnd* w = MakePay();
    ASSERT_EQ(w->itemButtons.size(), 2u);
    // Rows are 26 apart: 7001 at 26, 7003 at 78. The gap at 52 is the row kept for unnamed 7002.
    EXPECT_EQ(ButtonRows(*w), (std::vector<int>{26, 78}));
    EXPECT_EQ(w->itemButtons[0]->m_userData, kTicket);
    EXPECT_EQ(w->itemButtons[1]->m_userData, kPass);
    EXPECT_EQ(w->itemButtons[0]->m_id, UIPrivateAirplaneWnd::kCtlItem);
    EXPECT_TRUE(Matches("airplane_items", w));
    // Three lines of notice sit at 76, 88 and 100.
    w->SendMsg(
        nullptr, kMsgAirplaneNotice,
        reinterpret_cast<intptr_t>("The airship waits at the Velmor tower until the wind from Eastreach "
                                   "turns, then leaves for the fields"),
        0, 0, 0);
    EXPECT_TRUE(Matches("airplane_notice", w));
}

TEST_F(PrivateAirplane, AnItemButtonAsksToFlyToTheTargetMapWithThatItem) {
    nettest::Peer peer;
    CVelConnection& conn = CVelConnection::GetInstance();
    ASSERT_TRUE(nettest::ConnectClient(peer));
    ChooseTarget("eastreach");
    ASSERT_EQ(g_navigationMgr.GetRouteTarget().GetMapRecord(), m_eastreach);
    UIPrivateAirplaneWnd* w = MakePay();
    ASSERT_EQ(w->itemButtons.size(), 2u);
    Click(w->itemButtons[1]);
    conn.Poll();
    // The request is 20 bytes: the id 0x0A49 low byte first, a 16 byte map name field, then the
    // item number. "eastreach.gat" is 13 characters, so the resize to 18 adds three zeros. 7003 is
    // 0x1B5B and goes out as 5B 1B.
    Bytes expected{0x49, 0x0A};
    const std::string map = "eastreach.gat";
    expected.insert(expected.end(), map.begin(), map.end());
    expected.resize(18, 0);
    expected.push_back(kPass & 0xFF);
    expected.push_back(kPass >> 8);
    EXPECT_EQ(peer.Read(20, 2000), expected);
    EXPECT_TRUE(w->noticeText.empty());

    // Disabled buttons send nothing; a later notice still shows.
    w->SendMsg(nullptr, kMsgDisable, 0, 0, 0, 0);
    Click(w->itemButtons[0]);
    conn.Poll();
    // Asking for a single byte is enough, since any packet at all would make the result non-empty.
    EXPECT_TRUE(peer.Read(1, 100).empty());
    w->SendMsg(nullptr, kMsgAirplaneNotice, reinterpret_cast<intptr_t>("later"), 0, 0, 0);
    EXPECT_EQ(w->noticeText, "later");
}

TEST_F(PrivateAirplane, TheServersRefusalsShowTheirReason) {
    ChooseTarget("eastreach");
    ASSERT_EQ(g_navigationMgr.GetRouteTarget().GetMapRecord(), m_eastreach);
    UIPrivateAirplaneWnd* w = MakePay();
    // The lambda below calls the looked-up handler without checking it, so a missing registration
    // has to stop the test here.
    ASSERT_NE(ZonePacketTable::Get().HandlerOf(0x0A4A), nullptr);
    CGameMode game;
    // Builds the answer with the code as four bytes, low byte first; going through uint32_t keeps
    // the shifts well defined for -1. The buffer always holds all six bytes and only the stated
    // length varies, so a handler that ignored the length would still read code 3 and fail the
    // short packet check.
    const auto answer = [&game](int32_t code, size_t length = 6) {
        const uint32_t u = static_cast<uint32_t>(code);
        const Bytes p{0x4A, 0x0A, static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                      static_cast<uint8_t>(u >> 24)};
        ZonePacketTable::Get().HandlerOf(0x0A4A)(game, p.data(), static_cast<uint16_t>(length));
    };
    answer(3); // no open window recorded: nothing
    EXPECT_TRUE(w->noticeText.empty());
    // From here on the handler can find the window; the same answer had no effect before.
    g_privateAirplaneWnd = w;
    answer(3, 4); // cut short: nothing
    EXPECT_TRUE(w->noticeText.empty());
    const struct {
        int code;
        const char* text;
    } cases[] = {{1, "잠시 후 다시 시도해주세요."}, {2, "아이템이 부족합니다."}, {3, "이동 불가능한 맵입니다"},
                 {4, "출발 가능한 맵이 아닙니다."}, {5, "아이템을 사용할 수 없습니다."}};
    for (const auto& c : cases) {
        answer(c.code);
        EXPECT_EQ(w->noticeText, plat::codepage::K(c.text)) << c.code;
    }
    // The notice must stay as the loop above left it, at the text for code 5, so an ignored code
    // neither clears nor replaces it.
    for (int code : {6, -1, 0x100, 0}) { // unknown codes, and acceptance outside a modal run
        answer(code);
        EXPECT_EQ(w->noticeText, plat::codepage::K(cases[4].text)) << code;
        EXPECT_EQ(g_windowMgr.m_modalResult, 0) << code;
    }
}

TEST_F(PrivateAirplane, TheNavigationWindowNamesWhatStandsAgainstAFlight) {
    // Outside the game the start map is no startable map; an NPC target lands somewhere on its map.
    const struct {
        const char* search;
        NaviSearchResult target;
        const char* notice;
        bool enabled;
    } cases[] = {
        {"eastreach", NaviSearchResult(1, m_eastreach), "출발 가능한 맵이 아닙니다.", false},
        {"velmor", NaviSearchResult(1, m_velmor), "이동 불가능한 맵입니다", false},
        {"Mira", NaviSearchResult(2, m_mira), "이동 불가능한 맵입니다", false},
    };
    // The start map is unsuitable in all three cases, yet velmor and Mira expect the destination
    // notice. The destination is therefore reported ahead of the start map, and the start notice
    // appears only once the target is acceptable, as with eastreach.
    for (const auto& c : cases) {
        ChooseTarget(c.search);
        ASSERT_EQ(g_navigationMgr.GetRouteTarget().kind, c.target.kind) << c.search;
        ASSERT_EQ(g_navigationMgr.GetRouteTarget().record, c.target.record) << c.search;
        UIPrivateAirplaneWnd* w = OpenPay();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->noticeText, plat::codepage::K(c.notice)) << c.notice;
        for (const UIBasicButton* b : w->itemButtons) {
            EXPECT_EQ(b->m_disabled != 0, !c.enabled);
        }
        // Clears both windows so the next case opens its own pay window and can't pass on the
        // notice of this one.
        g_windowMgr.RemoveAllWindows();
    }
}

TEST_F(PrivateAirplane, CloseAndAcceptanceEndOnlyAModalRun) {
    UIPrivateAirplaneWnd* w = MakePay();
    // The acceptance handler reaches the window through this pointer; without it the modal half of
    // the acceptance case would never get its result.
    g_privateAirplaneWnd = w;
    CGameMode game;
    const Bytes accepted{0x4A, 0x0A, 0, 0, 0, 0};
    const auto accept = [&] { ZonePacketTable::Get().HandlerOf(0x0A4A)(game, accepted.data(), 6); };
    const auto close = [w] { w->SendMsg(nullptr, 6, kCtlClose, 0, 0, 0); };
    // Each way of ending runs twice, first with no modal window, where the result must stay 0,
    // then with this window as the modal one, where both give 165. The reset at the top of the
    // loop matters for the second pass, which would otherwise start with the modal window and
    // result of the first.
    for (const auto& end : {std::function<void()>(accept), std::function<void()>(close)}) {
        g_windowMgr.m_modal = nullptr;
        g_windowMgr.m_modalResult = 0;
        end();
        EXPECT_EQ(g_windowMgr.m_modalResult, 0);
        g_windowMgr.m_modal = w;
        end();
        EXPECT_EQ(g_windowMgr.m_modalResult, 165);
    }
    // The window manager is global, so the hand-set modal state is taken back before teardown.
    g_windowMgr.m_modal = nullptr;
    g_windowMgr.m_modalResult = 0;
}
