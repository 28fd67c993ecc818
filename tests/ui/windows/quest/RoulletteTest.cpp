// The roulette: the running square on a set clock, the board's window and its buttons, over the
// generated client folder's pictures.
#include "QuestWndFixture.h"

#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/quest/RoulletteMgr.h"
#include "ui/windows/quest/UIRoulletteWnd.h"

#include <algorithm>
#include <utility>

namespace {

class Roullette : public QuestWndFixture {
  protected:
    void SetUp() override {
        QuestWndFixture::SetUp();
        CRoulletteMgr::DestroyInstance();
        ASSERT_TRUE(CRoulletteMgr::CreateInstance());
    }
    void TearDown() override {
        QuestWndFixture::TearDown();
        CRoulletteMgr::DestroyInstance();
    }
    static CRoulletteMgr& Mgr() { return *g_roulletteMgr; }
    /// A packet from the map server, through its handler.
    void Receive(const Bytes& packet) {
        ZonePacketTable::Get().HandlerOf(static_cast<uint16_t>(packet[0] | packet[1] << 8))(
            player, packet.data(), static_cast<uint16_t>(packet.size()));
    }
    CGameMode player;
    /// The whole board: item 501 on every slot, with the column plus one as its count.
    static void FillBoard() {
        for (int16_t row = 0; row < 7; ++row)
            for (int16_t column = 0; column <= 8 - row; ++column)
                Mgr().AddPrize({row, column, 501, static_cast<uint16_t>(column + 1)});
    }
    static UIRoulletteWnd* Open() {
        return dynamic_cast<UIRoulletteWnd*>(g_windowMgr.MakeWindow(UIRoulletteWnd::kWindowId));
    }
    /// The square's centre in the frame, less the 17 pixels it sits below a slot's named point.
    static std::pair<int, int> Centre() {
        const auto [ox, oy] = CRoulletteMgr::FrameOrigin();
        const auto& v = Mgr().m_highlight;
        return {static_cast<int>((v[0].x + v[1].x) / 2) - ox,
                static_cast<int>((v[0].y + v[2].y) / 2) - oy - 17};
    }
    /// A spin from the row's right end, drawn once a millisecond until it settles: every move of
    /// the square as (time since the start, the column it is on).
    static std::vector<std::pair<uint32_t, int>> Spin(int row, int column) {
        Mgr().m_row = row;
        Mgr().SetResult(static_cast<uint16_t>(column), false, false);
        const auto [ox, oy] = CRoulletteMgr::FrameOrigin();
        const uint32_t start = plat::TimeMs();
        Mgr().StartSpin(461, 341 - row * 40, ox, oy);
        std::vector<std::pair<uint32_t, int>> moves;
        int last = Centre().first;
        for (int ms = 0; ms < 60000 && Mgr().m_spinning; ++ms) {
            plat::AdvanceTime(1);
            Mgr().Draw();
            if (Centre().first != last) {
                last = Centre().first;
                moves.emplace_back(plat::TimeMs() - start, (last - 173) / 36 - row);
            }
        }
        return moves;
    }
};

TEST_F(Roullette, ASpinRunsSevenSlowingLapsAndStopsOnTheWonColumn) {
    const uint32_t laps[] = {35, 46, 61, 81, 108, 144, 192};
    struct Case {
        int row, column;
    } cases[] = {{0, 0}, {0, 8}, {6, 0}, {6, 2}, {3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.column);
        const std::vector<std::pair<uint32_t, int>> moves = Spin(c.row, c.column);
        ASSERT_FALSE(Mgr().m_spinning);
        const int steps = 8 - c.row;
        // Each lap: its steps leftwards at the lap's pace, then the jump back to the right end.
        size_t at = 0;
        uint32_t previous = 0;
        for (uint32_t pace : laps) {
            for (int s = 1; s <= steps; ++s, ++at) {
                ASSERT_LT(at, moves.size());
                EXPECT_EQ(moves[at].second, steps - s);
                EXPECT_EQ(moves[at].first - previous, pace);
                previous = moves[at].first;
            }
            ASSERT_LT(at, moves.size());
            EXPECT_EQ(moves[at].second, steps) << "back to the right end";
            EXPECT_EQ(moves[at].first - previous, pace) << "the jump waits one step";
            ++at;
        }
        // The last lap at 257 ms a step, ending on the won column.
        for (int s = 1; s <= steps - c.column; ++s, ++at) {
            ASSERT_LT(at, moves.size());
            EXPECT_EQ(moves[at].second, steps - s);
            EXPECT_EQ(moves[at].first - previous, 257u);
            previous = moves[at].first;
        }
        EXPECT_EQ(at, moves.size());
        EXPECT_EQ(Centre(), std::make_pair((c.row + c.column) * 36 + 173, 341 - c.row * 40));
        EXPECT_EQ(Mgr().m_resultShown, 1);
        Mgr().Reset();
    }
}

TEST_F(Roullette, TheSquareSitsSixPixelsLowerAtEightHundredBySixHundred) {
    auto bottom = [] {
        const auto [ox, oy] = CRoulletteMgr::FrameOrigin();
        Mgr().PlaceHighlight(173, 341, ox, oy);
        return static_cast<int>(Mgr().m_highlight[0].y) - oy;
    };
    const int usual = bottom();
    renderer.m_width = 800;
    renderer.m_height = 600;
    EXPECT_EQ(bottom(), usual + 6);
    EXPECT_EQ(usual, 341 + 18 + 17);
}

TEST_F(Roullette, SettingAPrizeKeepsTheLastRealIdAndTheFirstSlotOfAnItemWins) {
    Mgr().AddPrize({0, 0, 501, 2});
    Mgr().AddPrize({1, 0, 501, 5});
    Mgr().SetPrize(501);
    EXPECT_EQ(Mgr().m_prizeItem.m_count, 2);
    Mgr().SetPrize(0xFFFF);
    EXPECT_EQ(Mgr().m_prizeItem.GetItemId(), 0);
    EXPECT_EQ(Mgr().m_prizeItemId, 501u);
    // The same slot twice: the later entry is the result, the earlier the one hovered.
    Mgr().AddPrize({0, 3, 1201, 1});
    Mgr().AddPrize({0, 3, 2301, 1});
    Mgr().SetResult(3, true, false);
    EXPECT_EQ(Mgr().m_resultItem.GetItemId(), 2301);
    ASSERT_NE(Mgr().FindSlot(0, 3), nullptr);
    EXPECT_EQ(Mgr().FindSlot(0, 3)->GetItemId(), 1201);
}

TEST_F(Roullette, ASlotIsHitUpToItsRightEdgeAndNotOnePixelPast) {
    FillBoard();
    UIRoulletteWnd* w = Open();
    ASSERT_NE(w, nullptr);
    struct Case {
        int x, y, row, column, count;
    } cases[] = {{185, 350, 0, 0, 1}, {186, 350, 0, 0, 0}, {158, 344, 0, 0, 1}, {157, 344, 0, 0, 0},
                 {194, 370, 0, 1, 2}, {194, 371, 0, 0, 0}, {230, 310, 1, 1, 2}, {446, 104, 6, 2, 3}};
    for (const Case& c : cases) {
        const CItemRecord item = w->GetSlotItemAt(c.x, c.y);
        EXPECT_EQ(item.m_count, c.count) << c.x << "," << c.y;
        if (c.count) {
            EXPECT_EQ(w->m_hoverRow, c.row) << c.x << "," << c.y;
            EXPECT_EQ(w->m_hoverColumn, c.column) << c.x << "," << c.y;
        }
    }
}

TEST_F(Roullette, TheButtonsSendOneRequestEachAndClosingWaitsForTheSquare) {
    Connect();
    FillBoard();
    Mgr().m_coins = {3, 10, 0};
    UIRoulletteWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, UIRoulletteWnd::kStart, 0, 0, 0);
    w->SendMsg(nullptr, 6, UIRoulletteWnd::kStart, 0, 0, 0);
    EXPECT_EQ(Sent(), (Bytes{0x1f, 0x0a})) << "one spin until the server answers";
    w->SendMsg(nullptr, 6, UIRoulletteWnd::kPrize, 0, 0, 0);
    EXPECT_TRUE(Sent().empty()) << "no prize before a result";
    const auto [ox, oy] = CRoulletteMgr::FrameOrigin();
    Mgr().StartSpin(461, 341, ox, oy);
    w->SendMsg(nullptr, 6, UIRoulletteWnd::kClose, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(269), w);
    EXPECT_EQ(chat.lines, std::vector<std::string>{Msg(2640)});
    Mgr().m_spinning = 0;
    Mgr().m_resultShown = 1;
    w->SendMsg(nullptr, 6, UIRoulletteWnd::kPrize, 0, 0, 0);
    EXPECT_EQ(Sent(), (Bytes{0x21, 0x0a, 0x00}));
    // The close button tells the server and puts the square away.
    ClickAt(w, UIRoulletteWnd::kWidth - 10, 7);
    EXPECT_EQ(g_windowMgr.GetWindow(269), nullptr);
    EXPECT_EQ(Sent(), (Bytes{0x1d, 0x0a}));
    EXPECT_EQ(Mgr().m_highlight[0].x, 0);
    EXPECT_EQ(Mgr().m_resultShown, 1) << "the flag waits for the next result";
}

TEST_F(Roullette, TheButtonsShowByRowCoinsAndResult) {
    struct Case {
        int row;
        std::array<int32_t, 3> coins;
        bool shown, stay;
        bool startShown, prizeShown;
        int offset;
    } cases[] = {
        {0, {3, 10, 0}, false, false, true, false, 2}, {0, {10, 9, 0}, false, false, true, false, 4},
        {0, {0, 0, 1}, false, false, true, false, 0},  {0, {9, 9, 0}, false, false, false, false, 0},
        {6, {10, 10, 1}, true, false, false, true, 0}, {2, {0, 0, 0}, true, false, true, true, 1},
        {2, {0, 0, 0}, true, true, true, true, 0},
    };
    for (const Case& c : cases) {
        g_windowMgr.DeleteWindow(269);
        Mgr().m_row = c.row;
        Mgr().m_coins = c.coins;
        Mgr().m_resultShown = c.shown;
        Mgr().m_stay = c.stay;
        UIRoulletteWnd* w = Open();
        ASSERT_NE(w, nullptr);
        w->UpdateButtons();
        EXPECT_EQ(w->m_start->m_x == 339, c.startShown) << c.row << " " << c.coins[0];
        EXPECT_EQ(w->m_prize->m_x == 203, c.prizeShown) << c.row << " " << c.coins[0];
        EXPECT_EQ(w->GetNextStageOffset(), c.offset) << c.row << " " << c.coins[0];
    }
}

TEST_F(Roullette, TheBoardShowsItsPrizesCoinsAndTheWonSlot) {
    FillBoard();
    Mgr().m_coins = {3, 10, 0};
    Mgr().m_row = 0;
    Mgr().SetPrize(501);
    Mgr().SetResult(3, true, false);
    UIRoulletteWnd* w = Open();
    ASSERT_NE(w, nullptr);
    const auto [ox, oy] = CRoulletteMgr::FrameOrigin();
    EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(ox, oy)) << "on the square's frame";
    EXPECT_TRUE(Matches("roullette_board", w));
}

// The square runs and is drawn only by the window manager's frame pass while the board is open,
// from the server's spin answer to the won slot.
TEST_F(Roullette, TheFramePassRunsTheSquareOnTheOpenBoard) {
    using nettest::Wire;
    Connect();
    // Opened at row 2 with no result yet; the board asks for its prizes, and their list opens it.
    Receive(Wire().U16(0x0a1a).U8(0).U32(77).U8(2).U8(255).U16(501).U32(3).U32(10).U32(0).bytes);
    EXPECT_EQ(Sent(), (Bytes{0x1b, 0x0a}));
    Wire items;
    items.U16(0x0a1c).U16(0).Zeros(4);
    for (uint16_t row = 0; row < 7; ++row)
        for (uint16_t column = 0; column <= 8 - row; ++column)
            items.U16(row).U16(column).U32(501).U16(column + 1).Zeros(2);
    Receive(items.WithLength());
    auto* w = dynamic_cast<UIRoulletteWnd*>(g_windowMgr.GetWindow(UIRoulletteWnd::kWindowId));
    ASSERT_NE(w, nullptr);
    // One frame, its input pass then its draw pass: whether the draw listed the square.
    auto frame = [this] {
        renderer.ResetLists();
        g_windowMgr.ProcessInput();
        g_windowMgr.RenderAll();
        return std::any_of(renderer.m_rpOverlayList.begin(), renderer.m_rpOverlayList.end(),
                           [](const auto& e) { return e.second->verts == Mgr().m_highlight.data(); });
    };
    EXPECT_TRUE(frame());
    // The server's answer: column 4 of row 2.
    Receive(Wire().U16(0x0a20).U8(0).U16(2).U16(4).U16(501).U32(2).U32(10).U32(0).bytes);
    ASSERT_EQ(Mgr().m_spinning, 1);
    const std::pair<int, int> right = Centre();
    EXPECT_EQ(right, std::make_pair((2 + 6) * 36 + 173, 341 - 80)) << "from the row's right end";
    int moves = 0, frames = 0;
    std::pair<int, int> last = right;
    for (; frames < 60000 && Mgr().m_spinning; ++frames) {
        plat::AdvanceTime(1);
        ASSERT_TRUE(frame()) << "frame " << frames;
        if (Centre() != last) {
            last = Centre();
            ++moves;
        }
    }
    EXPECT_EQ(Mgr().m_spinning, 0);
    EXPECT_EQ(moves, 7 * (6 + 1) + (6 - 4)) << "seven laps and their jumps back, then the last steps";
    EXPECT_EQ(Centre(), std::make_pair((2 + 4) * 36 + 173, 341 - 80));
    EXPECT_EQ(Mgr().m_resultShown, 1);
    EXPECT_EQ(w->m_ready, 1);
    // No frame pass, no step: the clock alone moves nothing.
    Receive(Wire().U16(0x0a20).U8(0).U16(2).U16(1).U16(501).U32(1).U32(10).U32(0).bytes);
    plat::AdvanceTime(5000);
    EXPECT_EQ(Centre(), right);
    // The server closes the board: the pass draws no square.
    Receive(Wire().U16(0x0a1e).U8(0).bytes);
    EXPECT_EQ(g_windowMgr.GetWindow(UIRoulletteWnd::kWindowId), nullptr);
    EXPECT_FALSE(frame());
}

} // namespace
