// The pick lists, the cart selection and the taming slot machine: rows and scrolling, choices by
// click, double click and through a replay, the answers the server receives, the carts a level
// allows and the reels closing two seconds after they stand.
#include "ItemWinFixture.h"

#include "ModalAnswer.h"
#include "Packets.h"
#include "Sprites.h"
#include "mode/game/GameMode.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateItems.h"
#include "state/GameStatePlayer.h"
#include "ui/windows/item/UICartTamingWnds.h"
#include "ui/windows/item/UIItemIdentifyWnd.h"

namespace itemwin {
namespace {

class PickList : public ItemWinTest {
  protected:
    UIItemIdentifyWnd* Identify(int entries) {
        auto* w = Make<UIItemIdentifyWnd>(73);
        if (!w)
            return nullptr;
        w->SendMsg(nullptr, 75, 0, 0, 0, 0);
        for (int i = 0; i < entries; ++i) {
            Own(Item(kKnife, 5, false, 10 + i));
            w->SendMsg(nullptr, 31, 0, 10 + i, 0, 0);
        }
        return w;
    }
    /// A press, or a double click, on the list's row `row` through the window manager.
    static void Row(UIWindow* w, int row, int state = CMouse::BUTTON_PRESSED) {
        Mouse(w->m_x + 50, w->m_y + 34 + 32 * row + 10, state);
        Mouse(w->m_x + 50, w->m_y + 34 + 32 * row + 10, CMouse::BUTTON_RELEASED);
    }
};

TEST_F(PickList, FiveEntriesInFourRowsScrollAndAnswer) {
    Connect();
    UIItemIdentifyWnd* w = Identify(5);
    ASSERT_NE(w, nullptr);
    Own(Item(kKnife, 5, false, 99));
    w->SendMsg(nullptr, 31, 0, 98, 0, 0); // an index the inventory does not hold adds no row
    EXPECT_EQ(w->m_rows.size(), 5u);
    EXPECT_EQ(w->m_scrollable, 1);
    w->OnWheel(-120);
    EXPECT_EQ(w->m_firstRow, 1) << "three rows asked, clamped to the one there is";
    // OK without a choice sends nothing and keeps the list.
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_NE(g_windowMgr.GetWindow(73), nullptr);
    // A press in the title strip drags and does not choose.
    Mouse(w->m_x + 50, w->m_y + 8, CMouse::BUTTON_PRESSED);
    Mouse(w->m_x + 50, w->m_y + 8, CMouse::BUTTON_RELEASED);
    EXPECT_EQ(w->m_selected, -1);
    // Row 1 on screen is entry 2 once the list scrolled by one; a double click confirms it.
    Row(w, 1, CMouse::BUTTON_DOUBLECLICK);
    EXPECT_EQ(Sent(4), Wire().U16(0x0178).U16(12).bytes);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(73), nullptr);

    // Cancel answers -1.
    w = Identify(2);
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, 162, 0, 0, 0);
    EXPECT_EQ(Sent(4), Wire().U16(0x0178).U16(0xFFFF).bytes);
}

TEST_F(PickList, SpellKindsChooseTheAnswer) {
    Connect();
    const struct {
        int kind;
        Bytes chosen, cancelled;
    } cases[] = {
        {0, Wire().U16(0x01ce).U32(28).bytes, Wire().U16(0x01ce).U32(0).bytes},
        {3, Wire().U16(0x0443).U32(3).U16(28).bytes, Wire().U16(0x0443).U32(3).U16(0).bytes},
    };
    for (const auto& c : cases) {
        for (bool cancel : {false, true}) {
            auto* w = Make<UISpellListWnd>(99);
            ASSERT_NE(w, nullptr);
            w->SendMsg(nullptr, 27, c.kind, 0, 0, 0);
            w->SendMsg(nullptr, 31, 1, 0, 0, 0);
            w->SendMsg(nullptr, 31, 28, 0, 0, 0);
            if (!cancel) {
                Row(w, 1);
                ASSERT_EQ(w->m_selected, 1);
            }
            w->SendMsg(nullptr, 6, cancel ? 162 : 161, 0, 0, 0);
            const Bytes& expected = cancel ? c.cancelled : c.chosen;
            EXPECT_EQ(Sent(expected.size()), expected) << c.kind << (cancel ? " cancelled" : "");
            g_windowMgr.ProcessInput();
        }
    }
}

TEST_F(PickList, CardMakingAndEggListsAnswerWithTheirOwnRequests) {
    Connect();
    Own(Item(kTunic, 5, true, 21));
    Own(Item(kCard, 6, true, 7));
    Own(Item(kDraught, 7, true, 30));
    const int32_t arrows[] = {1751, 1752};
    const struct {
        const char* what;
        int window;
        int kind; // the making kind (window 94); the card's index (window 74)
        bool cancel;
        Bytes sent;
    } cases[] = {
        {"card into the tunic", 74, 7, false, Wire().U16(0x017c).U16(7).U16(21).bytes},
        {"card cancelled", 74, 7, true, Wire().U16(0x017c).U16(0xFFFF).U16(0xFFFF).bytes},
        {"arrows", 94, 2, false, Wire().U16(0x01ae).U16(1752).bytes},
        {"arrows cancelled", 94, 2, true, Wire().U16(0x01ae).U16(0xFFFF).bytes},
        {"other goods", 94, 5, false, Wire().U16(0x025b).U16(5).U16(1752).bytes},
        {"other goods cancelled", 94, 5, true, Wire().U16(0x025b).U16(5).U16(0xFFFF).bytes},
        // Closing the egg list always tells the server "no egg" as well (the window manager's
        // step for window 90); the list itself answers only OK.
        {"egg", 90, 0, false, Wire().U16(0x01a7).U16(30).U16(0x01a7).U16(0xFFFF).bytes},
        {"egg cancelled", 90, 0, true, Wire().U16(0x01a7).U16(0xFFFF).bytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* w = Make<UIItemIdentifyWnd>(c.window);
        ASSERT_NE(w, nullptr);
        w->SendMsg(nullptr, 75, 0, 0, 0, 0);
        if (c.window == 74) {
            w->SendMsg(nullptr, 77, c.kind, 0, 0, 0);
            w->SendMsg(nullptr, 31, 0, 21, 0, 0);
        } else if (c.window == 94) {
            for (const int32_t& id : arrows)
                w->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(&id), 0, 0, 0);
            w->SendMsg(nullptr, 34, c.kind, 0, 0, 0);
        } else {
            w->SendMsg(nullptr, 31, 0, 30, 0, 0);
        }
        if (!c.cancel)
            Row(w, c.window == 94 ? 1 : 0);
        w->SendMsg(nullptr, 6, c.cancel ? 162 : 161, 0, 0, 0);
        EXPECT_EQ(Sent(c.sent.size()), c.sent);
        g_windowMgr.ProcessInput();
        EXPECT_EQ(g_windowMgr.GetWindow(c.window), nullptr) << "answered once and closed";
    }
    // The hatched egg is marked as the one whose pet is out.
    CItemRecord egg;
    g_itemState.FindInventoryItemByIndex(egg, 30);
    EXPECT_EQ(egg.m_isDamaged, 1);
    EXPECT_EQ(g_companionState.m_petEggIndex, 30);
}

TEST_F(PickList, APlaybackChoiceNamingNoRowDoesNothing) {
    Connect();
    UIItemIdentifyWnd* w = Identify(2);
    ASSERT_NE(w, nullptr);
    g_replayPlaying = 1;
    Row(w, 0);
    EXPECT_EQ(w->m_selected, -1) << "clicks do not choose during playback";
    w->SendMsg(nullptr, 6, 161, 0, 7, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(w->m_selected, -1);
    w->SendMsg(nullptr, 6, 161, 0, 1, 0);
    g_replayPlaying = 0;
    EXPECT_EQ(Sent(4), Wire().U16(0x0178).U16(11).bytes);
}

TEST_F(PickList, StateRecordsRestoreTheList) {
    Connect();
    UIItemIdentifyWnd* w = Identify(3);
    ASSERT_NE(w, nullptr);
    const std::vector<uint8_t> records = w->GetStateRecords();
    const Bytes list = Wire().U16(0x0177).U16(10).U16(10).U16(11).U16(12).bytes;
    Bytes expected = Wire().U16(22300).U32(0).bytes;
    expected = Wire().Raw(expected).U16(22303).U32(10).Raw(list).U16(22301).U32(0).bytes;
    EXPECT_EQ(records, expected);
    g_windowMgr.DeleteWindow(73);
    g_windowMgr.ProcessInput();
    // Message 123 plays the copied list to the list packet's handler, which makes a new list.
    auto* again = Make<UIItemIdentifyWnd>(73);
    ASSERT_NE(again, nullptr);
    std::vector<uint8_t> copy = records;
    again->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(copy.data()), static_cast<intptr_t>(copy.size()),
                   0, 0);
    EXPECT_EQ(again->m_rows.size(), 3u);
    // A copy whose length field claims more than its record holds is not played.
    copy[6 + 6 + 2] = 200;
    again->SendMsg(nullptr, 75, 0, 0, 0, 0);
    again->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(copy.data()), static_cast<intptr_t>(copy.size()),
                   0, 0);
    EXPECT_TRUE(again->m_rows.empty());
}

// The card and making lists save their rows for the replay snapshot and come back from them: the
// card list through its list packet, the making list with its kind, so the restored list still
// answers with the request of its kind.
TEST_F(PickList, CardAndMakingListsComeBackFromTheirStateRecords) {
    Connect();
    Own(Item(kTunic, 5, true, 21));
    Own(Item(kTunic, 5, true, 22));
    Own(Item(kCard, 6, true, 7));
    const int32_t goods[] = {1751, 1752};
    // Whatever closing a list tells the server is not what this test looks at.
    const auto drain = [this] {
        CVelConnection::GetInstance().Poll();
        peer.Read(1 << 16, 100);
    };
    const struct {
        const char* what;
        int window;
        int kind;
        Bytes records;
        Bytes answer; // OK on the second row of the restored list
    } cases[] = {
        {"card list", 74, 7,
         Wire()
             .U16(22350).U32(0)
             .U16(22353).U32(8).U16(0x017b).U16(8).U16(21).U16(22)
             .U16(22351).U32(0)
             .bytes,
         {}},
        {"arrows", 94, 2,
         Wire()
             .U16(22100).U32(0)
             .U16(22103).U32(4).U32(1751)
             .U16(22103).U32(4).U32(1752)
             .U16(22102).U32(2).U16(2)
             .U16(22101).U32(0)
             .bytes,
         Wire().U16(0x01ae).U16(1752).bytes},
        {"other goods", 94, 5,
         Wire()
             .U16(22100).U32(0)
             .U16(22103).U32(4).U32(1751)
             .U16(22103).U32(4).U32(1752)
             .U16(22102).U32(2).U16(5)
             .U16(22101).U32(0)
             .bytes,
         Wire().U16(0x025b).U16(5).U16(1752).bytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* w = Make<UIItemIdentifyWnd>(c.window);
        ASSERT_NE(w, nullptr);
        w->SendMsg(nullptr, 75, 0, 0, 0, 0);
        if (c.window == 74) {
            w->SendMsg(nullptr, 77, c.kind, 0, 0, 0);
            w->SendMsg(nullptr, 31, 0, 21, 0, 0);
            w->SendMsg(nullptr, 31, 0, 22, 0, 0);
        } else {
            for (const int32_t& id : goods)
                w->SendMsg(nullptr, 31, reinterpret_cast<intptr_t>(&id), 0, 0, 0);
            w->SendMsg(nullptr, 34, c.kind, 0, 0, 0);
        }
        const std::vector<uint8_t> records = w->GetStateRecords();
        EXPECT_EQ(records, c.records);
        g_windowMgr.DeleteWindow(c.window);
        g_windowMgr.ProcessInput();
        drain();

        auto* again = Make<UIItemIdentifyWnd>(c.window);
        ASSERT_NE(again, nullptr);
        again->SendMsg(nullptr, 75, 0, 0, 0, 0);
        std::vector<uint8_t> copy = records;
        again->SendMsg(nullptr, 123, reinterpret_cast<intptr_t>(copy.data()),
                       static_cast<intptr_t>(copy.size()), 0, 0);
        ASSERT_EQ(again->m_rows.size(), 2u);
        EXPECT_EQ(again->GetStateRecords(), c.records) << "the restored list saves the same records";
        if (!c.answer.empty()) {
            Row(again, 1);
            again->SendMsg(nullptr, 6, 161, 0, 0, 0);
            EXPECT_EQ(Sent(c.answer.size()), c.answer);
        }
        g_windowMgr.DeleteWindow(c.window);
        g_windowMgr.ProcessInput();
        drain();
    }
}

TEST_F(PickList, CartsFollowTheLevelOrTheServer) {
    Connect();
    const struct {
        int level, buttons, height;
    } cases[] = {{40, 1, 98}, {41, 2, 98}, {100, 5, 98}, {131, 9, 196}};
    for (const auto& c : cases) {
        g_playerState.m_baseLevel = c.level;
        auto* w = Make<UISelectCartWnd>(95);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_count, c.buttons) << c.level;
        int carts = 0;
        for (UIWindow* child : w->Children())
            carts += child->m_id >= 9000 ? 1 : 0;
        EXPECT_EQ(carts, c.buttons) << c.level;
        EXPECT_EQ(w->m_h, c.height) << c.level;
        g_windowMgr.DeleteWindow(95);
        g_windowMgr.ProcessInput();
    }
    g_playerState.m_baseLevel = 50;
    auto* w = Make<UISelectCartWnd>(95);
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, 9001, 0, 0, 0);
    EXPECT_EQ(Sent(4), Wire().U16(0x01af).U16(2).bytes);
    g_windowMgr.ProcessInput();

    // A server list: bytes 0 and 13 name no design and are skipped; seven carts make two rows.
    w = Make<UISelectCartWnd>(95);
    ASSERT_NE(w, nullptr);
    const uint8_t designs[] = {1, 0, 2, 3, 13, 4, 5, 6, 12};
    w->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(designs), sizeof designs, 77, 0);
    int carts = 0;
    for (UIWindow* child : w->Children())
        carts += child->m_id >= 9000 ? 1 : 0;
    EXPECT_EQ(carts, 7);
    EXPECT_EQ(w->m_h, 196);
    w->SendMsg(nullptr, 6, 9011, 0, 0, 0);
    EXPECT_EQ(Sent(7), Wire().U16(0x0980).U32(77).U8(12).bytes)
        << "beyond the level's count with a server value";
}

TEST_F(PickList, TamingClosesTwoSecondsAfterTheReelsStand) {
    ModalAnswerMode mode;
    auto* w = Make<UIPetTamingDeceiveWnd>(91);
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 80, 0, 1002, 0, 0);
    g_replayPlaying = 1;
    w->OnLBtnDown(10, 10);
    g_replayPlaying = 0;
    EXPECT_EQ(w->m_clicked, 0);
    w->OnLBtnDown(10, 10);
    w->OnLBtnDown(10, 10);
    ASSERT_EQ(mode.m_messages.size(), 1u) << "one click only";
    EXPECT_EQ(mode.m_messages[0], std::make_pair(149, intptr_t{1002}));
    // The reels run to frame 7 of the stopping action and stand there.
    for (int frame = 0; frame < 20; ++frame) {
        w->OnDraw();
        w->OnProcess();
        plat::AdvanceTime(16);
    }
    EXPECT_EQ(w->m_tick, 7);
    const uint32_t stood = w->m_stopTime;
    ASSERT_NE(stood, 0xFFFFFFFFu);
    plat::AdvanceTime(stood + 1999 - plat::TimeMs());
    w->OnProcess();
    g_windowMgr.ProcessInput();
    EXPECT_NE(g_windowMgr.GetWindow(91), nullptr);
    plat::AdvanceTime(1);
    w->OnProcess();
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetWindow(91), nullptr);
}

TEST_F(PickList, TheCaptureResultSlowsTheReelsOntoItsFrameAndTheyCloseTwoSecondsAfterTheFirstStop) {
    // 0x01a0: a caught monster stops the reels on frame 7, a miss on frame 3.
    const struct {
        uint8_t result;
        int frame;
    } cases[] = {{1, 7}, {0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        ModalAnswerMode mode;
        auto* w = Make<UIPetTamingDeceiveWnd>(91);
        ASSERT_NE(w, nullptr);
        w->SendMsg(nullptr, 80, 0, 1002, 0, 0);
        const auto step = [w] {
            w->OnDraw();
            w->OnProcess();
            plat::AdvanceTime(16);
            return w->m_tick / w->m_divisor;
        };
        // Spinning: the eight frames of action 0, one a drawing, round and round at full speed.
        for (int i = 0; i < 20; ++i)
            step();
        EXPECT_EQ(w->m_tick, 20 % 8);
        EXPECT_EQ(w->m_divisor, 1);
        // The click runs the stopping action to frame 7 at full speed, where the reels stand.
        w->OnLBtnDown(10, 10);
        for (int i = 0; i < 10; ++i)
            step();
        ASSERT_EQ(w->m_tick, 7);
        const uint32_t stood = w->m_stopTime;
        ASSERT_NE(stood, 0xFFFFFFFFu);
        // The answer: frames now take seven drawings each, and the reels stand on its frame.
        const std::vector<uint8_t> answer = nettest::Wire().U16(0x01a0).U8(c.result).bytes;
        CGameMode game;
        ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(0x01a0);
        ASSERT_NE(handler, nullptr);
        handler(game, answer.data(), static_cast<uint16_t>(answer.size()));
        EXPECT_EQ(w->m_divisor, 7);
        std::vector<int> shown;
        for (int i = 0; i < 7 * c.frame - 7 + 10; ++i)
            shown.push_back(step());
        std::vector<int> expected;
        for (int tick = 8; tick <= 7 * c.frame; ++tick)
            expected.push_back(tick / 7);
        expected.resize(shown.size(), c.frame);
        EXPECT_EQ(shown, expected);
        // Two seconds after the first stop, not after the answer's.
        EXPECT_EQ(w->m_stopTime, stood);
        plat::AdvanceTime(stood + 1999 - plat::TimeMs());
        w->OnProcess();
        g_windowMgr.ProcessInput();
        ASSERT_NE(g_windowMgr.GetWindow(91), nullptr);
        plat::AdvanceTime(1);
        w->OnProcess();
        g_windowMgr.ProcessInput();
        EXPECT_EQ(g_windowMgr.GetWindow(91), nullptr);
    }
}

} // namespace
} // namespace itemwin
