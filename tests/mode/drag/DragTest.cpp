// The drag between windows and the item requests, against a held connection whose bytes are read
// back, a window manager spy and the manual clock.
#include "mode/game/drag/DragRequests.h"
#include "PlaceWindow.h"

#include "GameStateFixture.h"
#include "ModalAnswer.h"
#include "MsgStrings.h"
#include "Packets.h"
#include "PakFixture.h"
#include "StandInSpies.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "state/GameStateEquip.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateItems.h"
#include "state/GameStateOptions.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using nettest::Wire;

namespace {

/// A window that keeps the drops it receives.
class DropSpyWindow : public SpyWindow {
  public:
    // Records what the drag hands over, with the coordinates exactly as passed in. A null info is
    // stored as kind -1, so a drop without drag data is recorded too.
    void OnDrop(int x, int y, const CDragInfo* info) override {
        drops.push_back({x, y, info ? info->m_kind : -1});
    }
    struct Drop {
        int x, y, kind;
    };
    std::vector<Drop> drops;
};

// The fixture is also the drag's host: SetUp passes *this to CDragRequests, so what the drag asks
// of the mode, and the messages it sends it, end up in the members below. A test sets those
// members first, then calls the drag.
class DragTest : public ::testing::Test, public DragModeHost {
  protected:
    // Some tests call TearDown and SetUp again between their table cases, so this must rebuild all
    // the state a case can change, including the plain members that gtest would otherwise renew
    // with a new fixture object.
    void SetUp() override {
        m_folder.emplace();
        // The table must be written before LoadMsgStringTable reads it. Its texts are numbered,
        // which lets the tests expect a message by number, such as "m690".
        m_folder->Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(kMsgStringCount - 1));
        LoadMsgStringTable();
        // Time stands still from here and moves only through Advance, so limits can be tested to
        // the millisecond. The start value also leaves room for the subtractions below: 100000 -
        // 10000 is still positive.
        plat::SetManualClock(true, 100000);
        vel::test::ResetGameState();
        g_identityState.m_accountId = 2000001;
        g_windowMgr = UIWindowMgr();
        spy.Install();
        spy.m_chatLines.clear();
        spy.m_messageBoxes.clear();
        spy.m_sent.clear();
        modeMsgs.clear();
        dead = npcTalking = false;
        option = bodyState = actionState = 0;
        spy.m_makeWindow = [](int) { return std::make_unique<DropSpyWindow>(); };
        // The connection is a singleton that outlives the test, so an earlier link and its queued
        // bytes are removed before connecting to this fixture's peer.
        CVelConnection& c = CVelConnection::GetInstance();
        c.Disconnect();
        c.ResetQueues();
        ASSERT_TRUE(c.Connect(nettest::Addr("127.0.0.1", peer.port)));
        // Blocking keeps the sent bytes in the hold queue, where TakeSent reads them. The queue
        // was just emptied, so m_taken starts at 0.
        c.SetBlock(true);
        m_taken = 0;
        fields = {};
        // The map's entry lets the first request go at once.
        fields.lastEquipReqTime = fields.lastUnequipReqTime = plat::TimeMs() - 2000;
        // Sets are swapped at most once in ten seconds, so the last swap is put exactly that far
        // back and the first one in a test is let through.
        g_equipState.m_lastSwapTime = plat::TimeMs() - 10000;
        // The drag works on the fixture's own fields: a test sees a request time change in fields
        // after a call. They are therefore reset in place before the drag is made, and must live
        // as long as it does.
        drag = std::make_unique<CDragRequests>(
            *this, SDragFields{fields.dragInfo, fields.lastEquipReqTime, fields.lastUnequipReqTime,
                               fields.usePending, fields.dropPending, fields.keep});
        drag->ResetDragInfo();
    }
    // The drag goes first, while the host and the globals it uses are still in place. The client
    // folder goes last, after the message table loaded from it has been reset.
    void TearDown() override {
        drag.reset();
        CVelConnection& c = CVelConnection::GetInstance();
        c.Disconnect();
        c.ResetQueues();
        c.SetBlock(false);
        g_windowMgr = UIWindowMgr();
        ResetMsgStringTable();
        vel::test::ResetGameState();
        plat::SetManualClock(false);
        m_folder.reset();
    }

    /// Every byte sent since the last call.
    std::vector<uint8_t> TakeSent() {
        // Nothing takes bytes out of the held queue during a test, so m_taken marks how far
        // earlier calls have read. After one 6-byte drop request it is 6, and the next call
        // returns only what was queued after that.
        const CByteQueue& q = CVelConnection::GetInstance().HoldQueue();
        std::vector<uint8_t> out(q.Data() + m_taken, q.Data() + q.Size());
        m_taken = q.Size();
        return out;
    }
    static void Advance(uint32_t ms) { plat::SetManualClock(true, plat::TimeMs() + ms); }

    // An identified item of type 0 whose name is its item id in decimal, so id 501 is named "501".
    // Tests that need another type or a wear location change the record afterwards.
    static CItemRecord Item(int index, int itemId, int count) {
        CItemRecord r;
        r.m_index = index;
        r.m_itemName = std::to_string(itemId);
        r.m_count = count;
        r.m_isIdentified = 1;
        r.m_type = 0;
        return r;
    }
    static void Own(const CItemRecord& item) { g_itemState.AddInventoryItem(item, false); }
    /// A shown window of the id at (x, y), 100 x 100.
    static DropSpyWindow* Open(int id, int x = 5000, int y = 5000) {
        // The default position (5000, 5000) keeps a window away from the point (1, 1) that
        // ReleaseOverScene uses. A window placed over that point could take the drop instead of
        // the scene.
        UIWindow* w = g_windowMgr.MakeWindow(id);
        if (!w) {
            // Windows the factory makes only in the running game are registered by hand.
            w = new DropSpyWindow();
            PlaceWindowUnderId(id, w);
        }
        w->Move(x, y);
        w->Resize(100, 100);
        return dynamic_cast<DropSpyWindow*>(w);
    }
    /// A release over the scene (no window there).
    void ReleaseOverScene() { drag->Release(1, 1); }
    // Keeps only the message numbers, in the order sent; the arguments stay in modeMsgs.
    std::vector<int> ModeMessages() const {
        std::vector<int> out;
        for (const auto& m : modeMsgs)
            out.push_back(m[0]);
        return out;
    }

    // DragModeHost: the mode's messages reach the drag as the mode's handler would pass them.
    intptr_t SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) override {
        // The message is recorded before it is acted on. Messages 16 and 18 call back into the
        // drag while its own call is still running, so a release can drop the item or end the drag
        // before SendModeMsg returns. Other messages are only recorded.
        modeMsgs.push_back({message, static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
        if (message == 16)
            drag->DropOnGround(static_cast<int>(a), static_cast<int>(b));
        else if (message == 18)
            drag->EndDrag();
        return 0;
    }
    bool IsPlayerDead() const override { return dead; }
    bool IsNpcTalking() const override { return npcTalking; }
    int GetPlayerOption() const override { return option; }
    int GetPlayerBodyState() const override { return bodyState; }
    int GetPlayerActionState() const override { return actionState; }

  public:
    /// The mode's fields the drag works on.
    struct {
        CDragInfo dragInfo;
        uint32_t lastEquipReqTime = 0, lastUnequipReqTime = 0;
        int32_t usePending = 0, dropPending = 0;
        uint8_t keep = 0;
    } fields;
    std::unique_ptr<CDragRequests> drag;
    std::vector<std::array<int, 4>> modeMsgs;
    bool dead = false, npcTalking = false;
    int option = 0, bodyState = 0, actionState = 0;
    WindowMgrSpy spy;
    nettest::Peer peer;

  private:
    // Optional so that a repeated SetUp can make a new folder after TearDown has removed the last
    // one.
    std::optional<vel::test::ScopedClientFolder> m_folder;
    size_t m_taken = 0;
};

} // namespace

TEST_F(DragTest, AnItemReleasedOverTheSceneDropsOrAsksOrExplains) {
    struct Case {
        const char* what;
        int amount;
        bool inventoryOpen, dropLock;
        int blockingWindow; // 0: none
        std::vector<uint8_t> sent;
        std::vector<std::string> chat;
        bool prompt;
    };
    const Case cases[] = {
        {"one piece drops at once", 1, true, false, 0, Wire().U16(0x0363).U16(7).U16(1).bytes, {}, false},
        {"a stack asks for the amount", 5, true, false, 0, {}, {}, true},
        {"inventory closed", 1, false, false, 0, {}, {"m690"}, false},
        {"drop lock", 1, true, true, 0, {}, {}, false},
        {"trade open", 1, true, false, 31, {}, {}, false},
        {"equipment window open", 1, true, false, 10, {}, {"m189"}, false},
        {"mail compose open", 1, true, false, 264, {}, {"m2736"}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // gtest has already run SetUp for the first case and will run TearDown after the last, so
        // tearing down first keeps the pairs matched.
        TearDown();
        SetUp();
        Own(Item(7, 501, 5));
        if (k.inventoryOpen)
            Open(8);
        if (k.blockingWindow)
            Open(k.blockingWindow);
        // Set after SetUp, which resets the game state and would clear the lock.
        g_optionState.m_bLockItemDropFromItemWnd = static_cast<uint8_t>(k.dropLock);
        CItemRecord item = Item(7, 501, 5);
        drag->BeginDragItem(1, item, k.amount, -1);
        ReleaseOverScene();
        EXPECT_EQ(TakeSent(), k.sent);
        EXPECT_EQ(spy.m_chatLines, k.chat);
        auto* prompt = dynamic_cast<DropSpyWindow*>(g_windowMgr.GetWindow(15));
        // The prompt counts as asked only if window 15 exists, is shown and got message 13 last.
        // The order of the tests guards against a null window and an empty message list.
        EXPECT_EQ(prompt && prompt->m_show && !prompt->m_msgs.empty() && prompt->m_msgs.back().msg == 13,
                  k.prompt);
        // The drag is over unless the amount is still being asked for.
        EXPECT_EQ(drag->m_dragInfo.m_kind, k.prompt ? 1 : 0);
    }
}

TEST_F(DragTest, TheQuantityPromptDropsTheAmountGiven) {
    Own(Item(7, 501, 5));
    Open(8);
    drag->BeginDragItem(1, Item(7, 501, 5), 5, -1);
    ReleaseOverScene();
    // Three of the stack of five are confirmed, so the request carries 3 and not the dragged
    // amount, and the drag that was kept open for the prompt ends.
    drag->ConfirmAmount(3);
    EXPECT_EQ(TakeSent(), Wire().U16(0x0363).U16(7).U16(3).bytes);
    EXPECT_EQ(drag->m_dragInfo.m_kind, 0);
}

TEST_F(DragTest, ASecondReleaseBeforeTheAnswerSendsNothing) {
    Own(Item(7, 501, 5));
    Open(8);
    drag->BeginDragItem(1, Item(7, 501, 5), 1, -1);
    ReleaseOverScene();
    EXPECT_EQ(TakeSent(), Wire().U16(0x0363).U16(7).U16(1).bytes);
    // Half a second later the second release is still refused, yet its drag ends. The last release
    // below goes out with no further advance of the clock, so it is the pending flag and not the
    // elapsed time that holds a drop back.
    Advance(500);
    drag->BeginDragItem(1, Item(7, 501, 5), 1, -1);
    ReleaseOverScene();
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(drag->m_dragInfo.m_kind, 0);
    // The server's answer clears the pending drop.
    drag->m_isItemDropPending = 0;
    drag->BeginDragItem(1, Item(7, 501, 5), 1, -1);
    ReleaseOverScene();
    EXPECT_EQ(TakeSent(), Wire().U16(0x0363).U16(7).U16(1).bytes);
}

TEST_F(DragTest, AReleaseWithinTwoSecondsOfAnEquipCancelsTheDrag) {
    Own(Item(7, 501, 5));
    Own(Item(9, 2301, 1));
    Open(8);
    drag->Equip(9, 16);
    EXPECT_EQ(TakeSent(), Wire().U16(0x0998).U16(9).U32(16).bytes);
    // One millisecond short of the two seconds that Equip's request time starts.
    Advance(1999);
    drag->BeginDragItem(1, Item(7, 501, 5), 1, -1);
    ReleaseOverScene();
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(drag->m_dragInfo.m_kind, 0);
    EXPECT_TRUE(ModeMessages().empty()) << "cancelled without ending through the mode";
}

TEST_F(DragTest, EquippedAmmunitionMustBeTakenOffFirst) {
    Own(Item(7, 1750, 500));
    g_equipState.m_ammoIndex = 7;
    Open(8);
    ModalAnswerMode modal;
    // The answer is set before the release because the box is answered while ReleaseOverScene is
    // still running.
    modal.m_answer = 161;
    drag->BeginDragItem(1, Item(7, 1750, 500), 500, -1);
    ReleaseOverScene();
    EXPECT_TRUE(TakeSent().empty());
    // The box may be caught by the window manager spy or by the modal mode, so the two lists are
    // counted together and must hold exactly one.
    ASSERT_EQ(spy.m_messageBoxes.size() + modal.m_boxes.size(), 1u);
    const std::string box = modal.m_boxes.empty() ? spy.m_messageBoxes[0] : modal.m_boxes[0];
    EXPECT_EQ(box.substr(0, 5), "m657|");
    EXPECT_EQ(ModeMessages(), std::vector<int>{18});
    UIWindow* prompt = g_windowMgr.GetWindow(15);
    EXPECT_TRUE(!prompt || !prompt->m_show);
}

TEST_F(DragTest, ADropOnAWindowReachesItAtItsOwnCoordinatesAndIsRememberedBySerial) {
    DropSpyWindow* target = Open(44, 100, 200);
    Own(Item(7, 501, 5));
    drag->BeginDragItem(1, Item(7, 501, 5), 5, -1);
    // The window stands at (100, 200), so a release at (130, 210) must reach it as (30, 10).
    drag->Release(130, 210);
    ASSERT_EQ(target->drops.size(), 1u);
    EXPECT_EQ(target->drops[0].x, 30);
    EXPECT_EQ(target->drops[0].y, 10);
    EXPECT_EQ(target->drops[0].kind, 1);
    EXPECT_EQ(drag->m_dragInfo.GetDropWindow(), target);
    EXPECT_TRUE(TakeSent().empty());
    // Deleting only marks the window until ProcessDeadWindows runs. After that the drag must find
    // no window, rather than keep a pointer to a destroyed one.
    g_windowMgr.DeleteWindow(44);
    g_windowMgr.ProcessDeadWindows();
    EXPECT_EQ(drag->m_dragInfo.GetDropWindow(), nullptr);
}

TEST_F(DragTest, ASkillReleasedOverTheSceneGoesBackToItsShortcutWindow) {
    DropSpyWindow* quick = Open(159);
    ASSERT_NE(quick, nullptr);
    drag->BeginDragSkill(16, 28, "VM_MENDING", 10, 3);
    EXPECT_EQ(drag->m_dragInfo.m_isSkill, 1);
    EXPECT_EQ(drag->m_dragInfo.m_skillName, "VM_MENDING");
    ReleaseOverScene();
    ASSERT_EQ(quick->drops.size(), 1u);
    EXPECT_EQ(quick->drops[0].kind, 16);
    DropSpyWindow* bar = Open(36);
    // The drag's kind picks the window it returns to: kind 16 went to window 159, kind 7 goes to
    // window 36. The count for the first window must therefore stay at 1.
    drag->BeginDragSkill(7, 28, "VM_MENDING", 10, 3);
    ReleaseOverScene();
    EXPECT_EQ(bar->drops.size(), 1u);
    EXPECT_EQ(quick->drops.size(), 1u);
    // An item of a shortcut slot is not dropped from there.
    Own(Item(7, 501, 5));
    drag->BeginDragItem(7, Item(7, 501, 5), 1, -1);
    ReleaseOverScene();
    EXPECT_EQ(spy.m_chatLines, std::vector<std::string>{"m1696"});
    EXPECT_TRUE(TakeSent().empty());
    // One message 18 for each of the three releases: both skills and the refused item end through
    // the mode.
    EXPECT_EQ(ModeMessages(), (std::vector<int>{18, 18, 18}));
}

TEST_F(DragTest, EquipTakeOffAndUseAreRefusedDuringATrade) {
    Own(Item(9, 2301, 1));
    Open(31);
    drag->Equip(9, 16);
    // TakeOff also reports the refusal through its result; Equip and UseItem show it only by the
    // chat line and the absence of a packet.
    EXPECT_FALSE(drag->TakeOff(4, false));
    drag->UseItem(9);
    EXPECT_EQ(spy.m_chatLines, (std::vector<std::string>{"m1699", "m1699", "m1699"}));
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(DragTest, EquippingTwiceWithinTwoSecondsSendsOnePacket) {
    Own(Item(9, 2301, 1));
    drag->Equip(9, 16);
    Advance(1999);
    drag->Equip(9, 16);
    EXPECT_EQ(TakeSent(), Wire().U16(0x0998).U16(9).U32(16).bytes);
    // 1999 + 1 ms makes exactly two seconds since the request that was sent, and at that point an
    // equip goes out again.
    Advance(1);
    drag->EquipDirect(9, 16);
    EXPECT_EQ(TakeSent(), Wire().U16(0x0998).U16(9).U32(16).bytes);
}

TEST_F(DragTest, AnItemThatBindsOnEquipAsksFirst) {
    CItemRecord item = Item(9, 2301, 1);
    // This value alone turns the request into a question: window 138 gets message 91 with the
    // inventory index and the wear location, which is what is needed to send the equip once it is
    // confirmed.
    item.m_valueA = 1;
    Own(item);
    drag->Equip(9, 16);
    EXPECT_TRUE(TakeSent().empty());
    auto* ask = dynamic_cast<DropSpyWindow*>(g_windowMgr.GetWindow(138));
    ASSERT_NE(ask, nullptr);
    ASSERT_FALSE(ask->m_msgs.empty());
    EXPECT_EQ(ask->m_msgs.back().msg, 91);
    EXPECT_EQ(ask->m_msgs.back().a, 9);
    EXPECT_EQ(ask->m_msgs.back().b, 16);
}

TEST_F(DragTest, UsingAnItemFollowsThePlayersState) {
    struct Case {
        const char* what;
        int itemId, option, bodyState, actionState;
        bool dead, sent;
        std::vector<std::string> chat;
    };
    // The cases work in pairs: item 601 passes when standing and is refused in action state 6,
    // while 501 passes in that same state. Option 2 is bit 1 set. Only the sitting refusal writes
    // a chat line.
    const Case cases[] = {
        {"plain", 601, 0, 0, 0, false, true, {}},
        {"dead", 501, 0, 0, 0, true, false, {}},
        {"option bit 1", 501, 2, 0, 0, false, false, {}},
        {"stone curse lets only one item through", 501, 0, 1, 0, false, false, {}},
        {"the one item", 12725, 0, 4, 0, false, true, {}},
        {"sitting refuses a wing", 601, 0, 0, 6, false, false, {"m663"}},
        {"sitting lets a potion through", 501, 0, 0, 6, false, true, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        Own(Item(9, k.itemId, 3));
        option = k.option;
        bodyState = k.bodyState;
        actionState = k.actionState;
        dead = k.dead;
        drag->UseItem(9);
        EXPECT_EQ(TakeSent(), k.sent ? Wire().U16(0x0439).U16(9).U32(2000001).bytes : std::vector<uint8_t>{});
        EXPECT_EQ(spy.m_chatLines, k.chat);
        // The pending flag must be set only when a packet went out; a refused use that set it
        // would block later ones with no answer coming to clear it.
        EXPECT_EQ(drag->m_isItemUseReplyPending, k.sent ? 1 : 0);
    }
    // A use awaiting its answer holds the next one back.
    drag->UseItem(9);
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(DragTest, SwappingTheSetsWaitsTenSeconds) {
    drag->SwapSets();
    EXPECT_EQ(TakeSent(), Wire().U16(0x0a9c).bytes);
    // Both kinds of swap request share one wait: 2.5 seconds after the first swap each is refused
    // with its own chat line. The refusals do not restart the wait, since 2500 + 7500 ms after the
    // sent swap the next request passes.
    Advance(2500);
    drag->SwapSets();
    CItemRecord item = Item(4, 2301, 1);
    drag->RequestSwapSet(item);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(spy.m_chatLines, (std::vector<std::string>{"8m3230", "8m3230"}));
    Advance(7500);
    drag->RequestSwapSet(item);
    EXPECT_EQ(TakeSent(), Wire().U16(0x0ace).U16(4).bytes);
}

TEST_F(DragTest, ADraggedItemCarriesItsRecord) {
    CItemRecord item = Item(12, 1201, 1);
    item.m_location = 2;
    item.m_wearLocation = 34;
    item.m_type = 4;
    item.m_refiningLevel = 7;
    item.m_slot[0] = 4001;
    item.m_slot[3] = 4004;
    item.m_optionCount = 1;
    item.m_options[0] = {0x0102, 0x0304, 9};
    drag->BeginDragItem(2, item, 1, 17);
    const CDragInfo& d = drag->m_dragInfo;
    EXPECT_EQ(d.m_kind, 2);
    EXPECT_EQ(d.m_index, 12);
    EXPECT_EQ(d.m_name, "1201");
    EXPECT_EQ(d.m_location, 2);
    EXPECT_EQ(d.m_location2, 34);
    EXPECT_EQ(d.m_itemType, 4);
    EXPECT_EQ(d.m_refine, 7);
    EXPECT_EQ(d.m_extra, 17);
    EXPECT_EQ(d.m_cards[0], 4001);
    EXPECT_EQ(d.m_cards[3], 4004);
    EXPECT_EQ(d.m_optionCount, 1);
    // An option is packed into five bytes, low byte first: 0x0102 gives 2, 1, then 0x0304 gives 4,
    // 3, and the last byte is 9.
    EXPECT_EQ(std::vector<uint8_t>(d.m_options[0], d.m_options[0] + 5),
              (std::vector<uint8_t>{2, 1, 4, 3, 9}));
    // Without an inventory index nothing is dragged.
    drag->BeginDragItem(1, Item(0, 501, 1), 1, 5);
    EXPECT_EQ(drag->m_dragInfo.m_kind, 0);
    // The refused call passed 5 and the drag before it held 17; neither may remain, so the whole
    // drag info is back at its empty state.
    EXPECT_EQ(drag->m_dragInfo.m_extra, -1);
}

TEST_F(DragTest, AnItemGoesIntoTheSwapSetUnlessItAlreadyStandsThere) {
    CItemRecord blade = Item(9, 1201, 1);
    blade.m_type = 4;
    CItemRecord arrows = Item(12, 1750, 300);
    arrows.m_type = 10;
    CItemRecord cracked = Item(14, 1202, 1);
    cracked.m_type = 4;
    cracked.m_isDamaged = 1;
    for (const CItemRecord& item : {blade, arrows, cracked})
        Own(item);
    const auto put = [](int index, int location) {
        return Wire()
            .U16(0x0a97)
            .U16(static_cast<uint32_t>(index))
            .U32(static_cast<uint32_t>(location))
            .bytes;
    };

    drag->PutIntoSwapSet(9, 2);
    EXPECT_EQ(TakeSent(), put(9, 2));
    // The request stamps the same time that Equip uses, so a swap set change also starts the equip
    // wait.
    EXPECT_EQ(fields.lastEquipReqTime, plat::TimeMs());
    CItemRecord held = blade;
    // The set's copy must carry the location asked for, as the repeat is refused because this item
    // already stands at location 2.
    held.m_wearLocation = 2;
    g_equipState.SetSwapEquipItem(held);
    drag->PutIntoSwapSet(9, 2);
    EXPECT_TRUE(TakeSent().empty()) << "the set already holds it there";

    drag->PutIntoSwapSet(12, 0x8000);
    // The clock has not moved since the blade's request, so this also shows that putting items
    // into the set is not itself held back by the two-second wait.
    EXPECT_EQ(TakeSent(), put(12, 0x8000));
    // Ammunition is recognised by its inventory index in the set, not by a worn record as the
    // blade is.
    g_equipState.SetSwapAmmoIndex(12);
    drag->PutIntoSwapSet(12, 0x8000);
    EXPECT_TRUE(TakeSent().empty()) << "already the set's ammunition";

    drag->PutIntoSwapSet(14, 2);
    drag->PutIntoSwapSet(44, 2);
    EXPECT_TRUE(TakeSent().empty()) << "a damaged item, an item not owned";

    Open(31);
    // Location 16 is one the blade does not hold in the set, so the open trade is what refuses it
    // here.
    drag->PutIntoSwapSet(9, 16);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(spy.m_chatLines, std::vector<std::string>{"m3001"}) << "not during a trade";
}
