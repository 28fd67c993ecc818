// Chat rooms, failed skills, vending goods and purchases, markets, the buying store and the cash
// shop's results, from the loopback map server through the real pump.
#include "ModalAnswer.h"
#include "NpcWire.h"
#include "RealWindow.h"
#include "ResultWire.h"
#include "ZonePacketFixture.h"
#include "actor/GameActor.h"
#include "mode/game/chat/CmdSwitches.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UISigns.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/dialogs/UIChatRoomWnd.h"
#include "ui/windows/system/ChatRoomWnds.h"
#include "world/World.h"

namespace {

using namespace npcwire;

// Drives the real packet path with hand-built packets and checks what each leaves behind: printed
// lines, recorded window messages, shop state and chat-room tables. A test passes packets to
// Receive, then reads Texts(), the spy windows or the global state, so each comparison covers what
// arrived since the previous one. Window records pile up, which is why tests call ClearWindows or
// empty a record between cases. Most tests run on spy windows; the chat-room fixture derived from
// this one puts real windows in their place to follow a room from its opening to its end.
class SkillShopPacketsTest : public ZonePacketTest {
  protected:
    void TearDown() override {
        // The switch is a global, so a test that raised it would otherwise change which failure
        // lines the next test sees.
        g_cmdSwitches.showSkillFail = 0;
        ZonePacketTest::TearDown();
    }
    // Keeps the order of arrival. A window that does not exist gives an empty list, the same as
    // one that got nothing, so tests of absence ask the window manager instead.
    static std::vector<int> MsgIdsOf(int id) {
        std::vector<int> out;
        if (SpyWindow* w = WindowMgrSpy::Window(id))
            for (const SpyWindow::Msg& m : w->m_msgs)
                out.push_back(m.msg);
        return out;
    }
    /// How many times a window got message 34 from no sender (the spy keeps those apart as layout
    /// records; the chat-room window takes its settings by it).
    static int SettingsOf(int id) {
        int n = 0;
        if (SpyWindow* w = WindowMgrSpy::Window(id))
            for (const SpyWindow::Msg& m : w->m_layoutMsgs)
                n += m.msg == 34 ? 1 : 0;
        return n;
    }
    /// The actor in sight of the id (made when missing), its sign showing chat room `room`.
    CGameActor* RoomOwner(int id, int room) {
        // Looking the actor up first lets a second call with the same id change the sign of the
        // same actor, as the member-list test does when it goes from room 78 to room 77.
        CGameActor* owner = mode->m_world->FindActor(id);
        if (!owner) {
            owner = mode->CreateNpcActor(1002);
            owner->m_gid = id;
        }
        // The message carries a pointer to this local record, so it is valid only during the
        // SendMsg call.
        ChatRoomTitleInfo info;
        info.title = "Velmor Traders";
        info.roomId = room;
        info.limit = 20;
        owner->SendMsg(nullptr, 32, reinterpret_cast<intptr_t>(&info), 0, 0, 0);
        return owner;
    }
};

TEST_F(SkillShopPacketsTest, AFailedSkillShowsItsCausesLine) {
    // Each row is one packet plus the switch; an empty list means nothing may be printed. With
    // cause 0, skill 1 picks its lines by the parameter, while skill 999 speaks only with the
    // switch on. The last row's 0x80000000 would be negative as a signed number, so it catches a
    // signed "above zero" test.
    struct Case {
        const char* what;
        uint16_t skill;
        uint32_t parameter;
        uint8_t cause;
        int skillFailSwitch;
        std::vector<std::string> lines;
    } cases[] = {
        {"a plain cause", 5, 0, 1, 0, {Msg(202)}},
        {"a cause of the middle rows", 5, 0, 25, 0, {Msg(1864)}},
        {"the basic skill's seventh value", 1, 7, 0, 0, {Msg(383), Msg(1304)}},
        {"the basic skill past its values", 1, 9, 0, 0, {}},
        {"another skill without the switch", 999, 0, 0, 0, {}},
        {"another skill with the switch", 999, 0, 0, 1, {Msg(204)}},
        {"cause 4 without the switch", 5, 0, 4, 0, {}},
        {"cause 4 with the switch", 5, 0, 4, 1, {Msg(1460)}},
        {"a message named by the parameter", 5, 77, 86, 0, {Msg(77)}},
        {"cause 78 by its parameter", 5, 14, 78, 0, {Msg(1692)}},
        {"cause 78 of another parameter", 5, 15, 78, 0, {}},
        {"a cause without a line", 5, 0, 44, 0, {}},
        {"cause 85 without a parameter", 5, 0, 85, 0, {Msg(2552)}},
        {"cause 85 with one, unsigned", 5, 0x80000000u, 85, 0, {Msg(2553)}},
    };
    for (const Case& c : cases) {
        g_cmdSwitches.showSkillFail = c.skillFailSwitch;
        Receive({SkillFailed(c.skill, c.parameter, 0, c.cause)});
        EXPECT_EQ(Texts(), c.lines) << c.what;
    }
    // With the success flag only the player's pending action is cleared.
    mode->m_world->m_player->m_pendingAction = 3;
    // Cause 1 printed Msg(202) for this same skill in the first row, so the silence here comes
    // from the success flag alone.
    Receive({SkillFailed(5, 0, 1, 1)});
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(mode->m_world->m_player->m_pendingAction, 0);
}

TEST_F(SkillShopPacketsTest, AnotherRoomsMembersOnlyTakeTheOwnersSign) {
    Receive({ChatRoomChanged(700, 77, 20, 2, 1, "Velmor Traders")});
    EXPECT_EQ(mode->m_chatRoomOwners.at(77), 700);
    EXPECT_EQ(SettingsOf(28), 1);
    ClearWindows();
    // The owner table says actor 700 holds room 77, but its sign shows 78. The member list of 77
    // must then only take the sign down; windows were cleared above so that any room window opened
    // by it would show.
    CGameActor* owner = RoomOwner(700, 78);
    ASSERT_NE(owner->m_overheadWnds[1], nullptr);
    Receive({ChatRoomMembers(77, {{0, "Mira"}, {1, "Tova"}})});
    EXPECT_EQ(owner->m_overheadWnds[1], nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(28), nullptr);
    owner = RoomOwner(700, 77);
    Receive({ChatRoomMembers(77, {{0, "Mira"}, {1, "Tova"}})});
    // Now the sign and the list agree on room 77, so the window opens: one message 43, then a 44
    // for each of the two members.
    EXPECT_EQ(MsgIdsOf(28), (std::vector<int>{43, 44, 44}));
    EXPECT_EQ(SettingsOf(28), 1);
    // values[1] is the member count: 2 from the list, then 3 and 2 again as the packets below
    // carry the new total rather than a difference.
    EXPECT_EQ(mode->m_chatRoomInfo.values[1], 2);
    EXPECT_EQ(mode->m_chatRoomInfo.title, "Velmor Traders");
    // A member coming or going hands the window the room record with the new count, never the
    // count in the record's place.
    const auto lastRecord = [] { return WindowMgrSpy::Window(28)->m_layoutMsgs.back().a; };
    Receive({Wire().U16(0x00dc).U16(3).Text("Brann", 24).bytes});
    EXPECT_EQ(lastRecord(), reinterpret_cast<intptr_t>(&mode->m_chatRoomInfo));
    EXPECT_EQ(mode->m_chatRoomInfo.values[1], 3);
    Receive({Wire().U16(0x00dd).U16(2).Text("Brann", 24).U8(0).bytes});
    EXPECT_EQ(lastRecord(), reinterpret_cast<intptr_t>(&mode->m_chatRoomInfo));
    EXPECT_EQ(mode->m_chatRoomInfo.values[1], 2);
}

/// The chat-room windows as the client makes them: the set-up (27), the room (28) and the
/// change window (30).
class ChatRoomWindowsTest : public SkillShopPacketsTest {
  protected:
    void SetUp() override {
        SkillShopPacketsTest::SetUp();
        RegisterWindowClasses();
        // Just these three ids get a real window. Tests on this fixture therefore look at the
        // windows' own fields and presence, not at spy records.
        windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            return id == 27 || id == 28 || id == 30 ? MakeRealWindow(id) : nullptr;
        };
    }
    // Looks the window up afresh on each call, because a pointer kept across Receive could outlive
    // a window the packet closed.
    static UIChatRoomWnd* Room() { return dynamic_cast<UIChatRoomWnd*>(g_windowMgr.GetWindow(28)); }
};

TEST_F(ChatRoomWindowsTest, ARoomThePlayerMadeClosesWhenTheServerEndsIt) {
    // The player fills in the set-up window and presses OK; the server makes the room.
    auto* setup = dynamic_cast<UIChatRoomMakeWnd*>(g_windowMgr.MakeWindow(27));
    ASSERT_NE(setup, nullptr);
    setup->m_titleEdit->SetText("Velmor Traders");
    setup->SendMsg(nullptr, kMsgControl, kCtlOk, 0, 0, 0);
    const std::vector<uint8_t> request = Sent();
    ASSERT_GE(request.size(), 2u);
    // The packet id is sent low byte first: 0xd5 then 0x00 reads as 0x00d5. The size check above
    // keeps the two reads in range.
    EXPECT_EQ(request[0] | request[1] << 8, 0x00d5);
    // The result comes before the room's record, and the record names the player's own id,
    // 2000001, as the owner. No member list is needed for the window to be there.
    Receive({resultwire::ChatRoomCreated(0), ChatRoomChanged(2000001, 77, 20, 1, 1, "Velmor Traders")});
    ASSERT_NE(Room(), nullptr);
    EXPECT_EQ(Room()->m_info.values[UIChatRoomWnd::kRoomId], 77);
    // Another room ending leaves it; its own ending closes it and the change window.
    g_windowMgr.MakeWindow(30);
    Receive({Wire().U16(0x00d8).U32(78).bytes});
    ASSERT_NE(Room(), nullptr);
    Receive({Wire().U16(0x00d8).U32(77).bytes});
    EXPECT_EQ(g_windowMgr.GetWindow(28), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(30), nullptr);
}

TEST_F(ChatRoomWindowsTest, ARoomThePlayerJoinedClosesWhenTheServerEndsIt) {
    Receive({ChatRoomChanged(700, 77, 20, 2, 1, "Velmor Traders")});
    // The sign has to show room 77 before the member list arrives; with another room's sign the
    // list would only remove it.
    RoomOwner(700, 77);
    Receive({ChatRoomMembers(77, {{0, "Mira"}, {1, "Aldric"}})});
    ASSERT_NE(Room(), nullptr);
    Receive({Wire().U16(0x00d8).U32(77).bytes});
    EXPECT_EQ(g_windowMgr.GetWindow(28), nullptr);
}

TEST_F(SkillShopPacketsTest, TheAutoSpellChoiceNeedsASkill) {
    Receive({AutoSpellList({})});
    EXPECT_EQ(g_windowMgr.GetWindow(99), nullptr);
    // Zero entries are skipped: of 0, 14, 0 and 19 only 14 and 19 reach the window, hence two
    // messages 31. A list with no skill at all opens no window.
    Receive({AutoSpellList({0, 14, 0, 19})});
    EXPECT_EQ(MsgIdsOf(99), (std::vector<int>{31, 31}));
}

TEST_F(SkillShopPacketsTest, VendingSetUpClampsItsSlotsAndWaitsForAChatRoom) {
    struct Case {
        int16_t slots;
        int kept;
    } cases[] = {{0, 3}, {20, 13}, {8, 8}};
    for (const Case& c : cases) {
        ClearWindows();
        Receive({VendingSetup(c.slots)});
        EXPECT_EQ(g_shopState.m_vendingSlots, c.kept) << c.slots;
        EXPECT_NE(g_windowMgr.GetWindow(41), nullptr) << c.slots;
    }
    // Window 41 is still open from the last case, so it must go before the refusal below can be
    // told by its absence.
    ClearWindows();
    g_windowMgr.MakeWindow(28);
    std::vector<std::string> boxes;
    // The box is answered from the frame hook because it runs while Receive is still busy; code
    // after Receive would come too late. The hook holds a reference to the local boxes, so it is
    // removed right after use.
    CGameMode::s_onFrame = [&](CGameMode&) {
        if (g_windowMgr.m_modal) {
            boxes.push_back(ModalAnswerMode::Summary(g_windowMgr.m_modal));
            g_windowMgr.m_modalResult = 1;
        }
    };
    Receive({VendingSetup(5)});
    CGameMode::s_onFrame = nullptr;
    EXPECT_EQ(g_windowMgr.GetWindow(41), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find('|')), Msg(587));
    ClearWindows();
    mode->m_dragInfo.m_kind = 1;
    Receive({VendingSetup(9)});
    // The refused set-up had already stored its 5 slots. During a drag the packet is ignored
    // altogether, so 9 does not replace them.
    EXPECT_EQ(g_shopState.m_vendingSlots, 5);
    EXPECT_EQ(g_windowMgr.GetWindow(41), nullptr);
    mode->m_dragInfo.m_kind = 0;
}

TEST_F(SkillShopPacketsTest, VendingGoodsMergeByIndexAndKeepTheirUsedOptions) {
    // Both entries have index 5, so they become one record with count 2 + 3 = 5 and the price
    // still 100. The zero options are dropped and the rest close up: 5, 0, 7, 0, 0 leaves 5 and 7
    // in the first two places, and the second entry's empty options do not wipe them.
    Receive({VendingItems(0x0800, 2000002, {{100, 2, 5, 501, {5, 0, 7, 0, 0}}, {100, 3, 5, 501, {}}})});
    ASSERT_EQ(g_shopState.GetShopItemCount(), 1);
    CItemRecord r;
    g_shopState.GetShopItemAt(r, 0);
    EXPECT_EQ(r.m_count, 5);
    EXPECT_EQ(r.m_price, 100);
    EXPECT_EQ(r.m_optionCount, 2);
    EXPECT_EQ(r.m_options[0].id, 5);
    EXPECT_EQ(r.m_options[1].id, 7);
    EXPECT_EQ(MsgIdsOf(44), (std::vector<int>{23, 28}));
    // A list shorter than its head lists nothing.
    Receive({Wire().U16(0x0133).U16(8).U32(2000002).bytes});
    EXPECT_EQ(g_shopState.GetShopItemCount(), 0);
}

TEST_F(SkillShopPacketsTest, AFailedPurchaseNamesTheGoodsItAsked) {
    CItemRecord goods;
    goods.m_index = 4;
    goods.SetItemId(501);
    goods.m_count = 1;
    g_shopState.AddShopBuyItem(goods);
    // The failure packet gives only an index, so the goods must stand in the request list for the
    // handler to find them.
    g_shopState.CopyShopBuyListToRequest();
    Receive({VendingBuyFailed(4, 3, 4)});
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(240)});
    // Neither prints: the first has result 3, and the second names index 9, which was not asked
    // for.
    Receive({VendingBuyFailed(4, 3, 3), VendingBuyFailed(9, 3, 4)});
    EXPECT_TRUE(Texts().empty());
    // Result 7 prints its line even though index 9 is not in the request.
    Receive({VendingBuyFailed(9, 0, 7)});
    EXPECT_EQ(Texts(), std::vector<std::string>{Msg(1797)});
}

TEST_F(SkillShopPacketsTest, MarketsListTheirStockAndSizeTheirResult) {
    Receive({MarketList({{501, 50, 0}, {502, 80, 12}, {1201, 900, 1}})});
    // The entry for 501 has a last value of 0, its stock, and is left out; the other two remain.
    EXPECT_EQ(g_itemState.GetNpcShopCount(), 2);
    struct Case {
        size_t entries;
        intptr_t height;
    } cases[] = {{1, 120}, {2, 120}, {5, 216}};
    // One and two entries share the smallest height, 120; five need 216. The flag starts false, so
    // a window that never gets message 36 fails too.
    for (const Case& c : cases) {
        ClearWindows();
        Receive({MarketResult(1, c.entries)});
        SpyWindow* result = WindowMgrSpy::Window(256);
        ASSERT_NE(result, nullptr);
        bool sized = false;
        for (const SpyWindow::Msg& m : result->m_msgs)
            if (m.msg == 36)
                sized = m.a == c.height;
        EXPECT_TRUE(sized) << c.entries;
    }
}

TEST_F(SkillShopPacketsTest, BuyingStoreLimitsAndCashResults) {
    struct Limit {
        uint8_t sent;
        int kept;
    } limits[] = {{0, 2}, {9, 5}, {3, 3}};
    // 0 is raised to 2 and 9 is cut to 5, while 3 passes unchanged.
    for (const Limit& l : limits) {
        Receive({BuyingStoreSetup(l.sent)});
        EXPECT_EQ(g_shopState.m_buyingSlots, l.kept) << int(l.sent);
    }
    // The shop window must be open beforehand, since the new balances are seen as message 122 sent
    // to it.
    g_windowMgr.MakeWindow(318);
    struct Result {
        int16_t result;
        std::vector<std::string> lines;
        bool balances;
    } results[] = {{0, {}, true}, {8, {Msg(1814)}, true}, {3, {Msg(57)}, false}, {-2, {Msg(57)}, false}};
    for (const Result& r : results) {
        // Without this, result 8 would find the 122 of result 0 as well as its own. Results 0 and
        // 8 refresh the balances, 8 with a line besides; 3 and -2 print Msg(57) only.
        WindowMgrSpy::Window(318)->m_msgs.clear();
        Receive({CashShopBuyResult(r.result, 100, 20)});
        EXPECT_EQ(Texts(), r.lines) << r.result;
        EXPECT_EQ(MsgIdsOf(318) == std::vector<int>{122}, r.balances) << r.result;
    }
}

} // namespace
