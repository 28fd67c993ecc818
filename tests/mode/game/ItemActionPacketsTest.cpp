// The answers to the player's item actions and the refining window they drive, from the loopback
// map server in the protocol's layouts.
#include "FeatureWire.h"
#include "ItemPacketFixture.h"
#include "ItemWire.h"
#include "ModalAnswer.h"
#include "TestActor.h"
#include "actor/Player.h"
#include "effect/EffectMgr.h"
#include "mode/game/packets/ItemEntryForms.h"
#include "platform/time/Time.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateParty.h"
#include "state/GameStateShops.h"
#include "state/GameStateWallet.h"
#include "ui/windows/refining/UIRefiningWnd.h"
#include "world/World.h"

#include <tuple>

namespace {

using namespace itemwire;

class ItemActionPacketsTest : public ItemPacketTest {
  protected:
    // The base fixture is set up first, and the inventory is filled on top of it.
    void SetUp() override {
        ItemPacketTest::SetUp();
        FillInventory();
    }
    /// A stack of 5 draughts at 4, a knife at 5, a card at 6.
    static void FillInventory() {
        // Own appends without looking for the index, so a refill without this clear would leave
        // two entries at 4, 5 and 6.
        g_itemState.m_inventoryList.clear();
        Own(4, 501, 0, 5, 0);
        Own(5, 1201, 5, 1, 2);
        Own(6, 4001, 6, 1, 0);
    }
};

// Each row gives the packets, the chat lines they must cause and the draughts left of the five. A
// remaining count above what is held is refused: 9 or 70 against 5 leaves 5.
TEST_F(ItemActionPacketsTest, AnswersChangeTheInventoryAsTheirResultsSay) {
    struct Case {
        const char* what;
        std::vector<Bytes> packets;
        std::vector<std::string> lines;
        int draughts; ///< left at index 4
    } cases[] = {
        {"0x00AA result 2", {EquipResult(0x00aa, 5, 2, 2)}, {"m372"}, 5},
        {"0x00AA result 5", {EquipResult(0x00aa, 5, 2, 5)}, {}, 5},
        {"0x08D0 result 1", {EquipResult(0x08d0, 5, 2, 1)}, {"m1953"}, 5},
        {"0x08D1 result 0 at no location", {UnequipResult(0x08d1, 5, 0, 0)}, {}, 5},
        {"0x00A8 keeps what remains", {UseResult(4, 3, 1)}, {}, 3},
        {"0x00A8 failed", {UseResult(4, 3, 0)}, {}, 5},
        {"0x00A8 remaining above the count", {UseResult(4, 9, 1)}, {}, 5},
        {"0x01C8 of the player", {UseResult2(4, 2000001, 2, 1)}, {}, 2},
        {"0x01C8 of the player, failed", {UseResult2(4, 2000001, 2, 0)}, {}, 5},
        {"0x01C8 remaining above the count", {UseResult2(4, 2000001, 70, 1)}, {}, 5},
        {"0x01C8 of another player", {UseResult2(4, 2000077, 0, 1)}, {}, 5},
        {"0x01C8 for the last one", {UseResult2(4, 2000001, 0, 1)}, {}, 0},
    };
    for (const Case& c : cases) {
        // Rows that use draughts up would otherwise lower the starting count of the rows after
        // them.
        FillInventory();
        mode->m_isItemUseReplyPending = 1;
        Receive({c.packets});
        EXPECT_EQ(Lines(), c.lines) << c.what;
        EXPECT_EQ(Inv(4).m_count, c.draughts) << c.what;
        // The first byte is the low half of the little-endian packet id, so this picks the 0x01C8
        // and 0x00A8 rows and skips the equip answers.
        if (c.packets[0][0] == 0xc8 || c.packets[0][0] == 0xa8) {
            // An answer about the player's own use ends the wait even when it failed or its count
            // was refused; another player's use leaves the wait standing.
            EXPECT_EQ(mode->m_isItemUseReplyPending,
                      c.what == std::string("0x01C8 of another player") ? 1 : 0)
                << c.what;
        }
    }
}

// What a character used shows on that character: the player's own use and another player's alike;
// the same item again replaces its effect instead of piling a second one on.
TEST_F(ItemActionPacketsTest, AUsedItemsEffectShowsOnTheCharacterThatUsedIt) {
    // The index is fixed at 4, where the player holds draughts, so a use by somebody else names an
    // index that the player owns too.
    const auto use = [](uint16_t item, uint32_t user, uint16_t remaining, uint8_t success) {
        return Wire().U16(0x01c8).U16(4).U16(item).U32(user).U16(remaining).U8(success).bytes;
    };
    // Only entries that still have an owner count as showing; the ids come in list order, which
    // the expectations rely on.
    const auto effects = [](const CAbleToMakeEffect& a) {
        std::vector<int> ids;
        for (const CVelEffect* e : a.m_effectList)
            if (e && e->m_owner)
                ids.push_back(e->m_effectId);
        return ids;
    };
    auto* other = PutActor<vel::test::TestActor>(2000077, 7);
    CPlayer* player = mode->m_world->m_player;
    ASSERT_NE(player, nullptr);

    Receive({use(502, 2000077, 0, 1), use(502, 2000077, 0, 1)});
    EXPECT_EQ(effects(*other), std::vector<int>{205});
    EXPECT_EQ(Inv(4).m_count, 5) << "another's use takes nothing of the player's";
    // A different item's effect joins the list beside 205, unlike the repeated 502 above, which
    // left a single entry.
    Receive({use(12202, 2000077, 0, 1)});
    EXPECT_EQ(effects(*other), (std::vector<int>{205, 593})) << "a colour group's effect";
    // Item 12563 has no effect to show, and user 2000099 has no actor placed by this test, so
    // neither packet changes the list.
    Receive({use(12563, 2000077, 0, 1), use(502, 2000099, 0, 1)});
    EXPECT_EQ(effects(*other), (std::vector<int>{205, 593}));
    EXPECT_TRUE(Lines().empty()) << "the announced item speaks for the player only";

    // The player already wears what entering the map gave it.
    std::vector<int> worn = effects(*player);
    Receive({use(501, 2000001, 4, 0)});
    EXPECT_EQ(effects(*player), worn) << "a failed use shows nothing";
    Receive({use(501, 2000001, 4, 1)});
    // Item 501 shows effect 204, which lands behind whatever the player wore before; the remaining
    // count of 4 is then taken over as well.
    worn.push_back(204);
    EXPECT_EQ(effects(*player), worn);
    EXPECT_EQ(Inv(4).m_count, 4);
    // The item that stayed silent for the other player brings its chat line when the player uses
    // it, still without an effect.
    Receive({use(12563, 2000001, 3, 1)});
    EXPECT_EQ(Lines(), std::vector<std::string>{"m1795"});
    EXPECT_EQ(effects(*player), worn);
}

TEST_F(ItemActionPacketsTest, WearingAndTakingOffMoveTheItemBetweenInventoryAndSlots) {
    // When nothing matches, the record keeps its fresh state and the index reads 0, which the
    // check for index 44 uses.
    const auto worn = [](int index, int location) {
        CItemRecord r;
        g_equipState.FindOwnedItem(r, index, location);
        return std::make_pair(r.m_index, r.m_wearLocation);
    };
    // In this answer 1 means success; index 5 moves to location 2.
    Receive({EquipResultLook(5, 2, 7, 1)});
    EXPECT_TRUE(Inv(5).m_itemName.empty()) << "out of the inventory";
    EXPECT_EQ(worn(5, 2), std::make_pair(5, 2));
    Lines();
    // A refused take-off leaves it worn; an accepted one brings it back.
    mode->m_lastUnequipReqTime = 0;
    Receive({UnequipResult(0x00ac, 5, 2, 0)});
    EXPECT_EQ(worn(5, 2), std::make_pair(5, 2));
    // The exact comparison works only while the test clock stands still between the handler and
    // this line.
    EXPECT_EQ(mode->m_lastUnequipReqTime, plat::TimeMs() - 2000) << "the next request may go at once";
    Receive({UnequipResult(0x00ac, 5, 2, 1)});
    EXPECT_EQ(Inv(5).m_count, 1);
    EXPECT_EQ(Inv(5).m_wearLocation, 0);
    // An index that is not held equips nothing.
    Receive({EquipResultLook(44, 2, 7, 1)});
    EXPECT_EQ(worn(44, 2).first, 0);

    mode->m_lastEquipReqTime = 0;
    // Index 4 holds draughts, and still becomes the ammunition index: the answer is taken as the
    // server gives it.
    Receive({AmmoEquipped(4)});
    EXPECT_EQ(g_equipState.m_ammoIndex, 4);
    EXPECT_EQ(mode->m_lastEquipReqTime, plat::TimeMs() - 2000);
}

TEST_F(ItemActionPacketsTest, FlagsBindingsAndDeletionsOfHeldItems) {
    // The flag is inverted on the way in: 0 on the wire sets the record's extra flag to 1, and 1
    // clears it. Index 44 is not held and is passed over.
    Receive({ItemTabFlag(4, 0), ItemTabFlag(44, 0)});
    EXPECT_EQ(itemfield::ExtraFlag(Inv(4)), 1);
    Receive({ItemTabFlag(4, 1)});
    EXPECT_EQ(itemfield::ExtraFlag(Inv(4)), 0);

    Receive({ItemBound(44)});
    EXPECT_TRUE(Lines().empty()) << "nothing held at that index";
    Receive({ItemBound(5)});
    const auto bound = TakeChat();
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0], std::make_pair(Msg(1328), 0x6EFFFFu));

    // A deletion takes the count, ends a trade and lets the next drop and store move go.
    mode->m_isExchanging = 1;
    mode->m_isItemDropPending = 1;
    mode->m_isStoreQueryReady = 0;
    // Two of the five draughts go, and all three flags set above must turn over in the same
    // packet.
    Receive({ItemDeleted(4, 2)});
    EXPECT_EQ(Inv(4).m_count, 3);
    EXPECT_EQ(std::make_tuple(mode->m_isExchanging, mode->m_isItemDropPending, mode->m_isStoreQueryReady),
              std::make_tuple(0, 0, 1));
    // The pet's egg gone, the pet is gone; a mail being written loses its draft.
    g_companionState.m_petJob = 1002;
    // Index 6 is the card of the filled inventory. The pet state goes by the index alone, so
    // deleting that entry counts as losing the egg.
    g_companionState.m_petEggIndex = 6;
    g_windowMgr.MakeWindow(264);
    Receive({ItemDeleted(6, 1)});
    EXPECT_EQ(g_companionState.m_petJob, -1);
    EXPECT_EQ(g_windowMgr.GetWindow(264), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"m2734"});
    // A trade cancelled by the server.
    mode->m_isExchanging = 1;
    Receive({Wire().U16(0x00f1).bytes});
    EXPECT_EQ(mode->m_isExchanging, 0);
}

TEST_F(ItemActionPacketsTest, ItemsOthersGotAreAnnounced) {
    Receive({MvpItem(501)});
    // The expected name is built from a record of the same item, marked identified, so the test
    // does not depend on the item's name.
    CItemRecord draught;
    draught.SetItemId(501);
    draught.m_isIdentified = 1;
    EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{
                              {"m143" + draught.GetDisplayName() + "m144", 0xFFFF00}}));
    Entry e;
    e.itemId = 501;
    e.identified = 1;
    // Only a member of the player's party, and never the player.
    CPartyMemberInfo bryn;
    bryn.m_bValid = 1;
    bryn.m_accountId = 2000002;
    bryn.m_strName = "Bryn";
    g_partyState.AddPartyMember(bryn);
    // The first account is in no party with the player and the second is the player, so both stay
    // silent.
    Receive({PartyItemGet(2000077, e), PartyItemGet(2000001, e)});
    EXPECT_TRUE(Lines().empty());
    Receive({PartyItemGet(2000002, e)});
    EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{"m1276", 0xFFFF00}}));
}

TEST_F(ItemActionPacketsTest, AnItemPutAsideForAMailLeavesTheInventoryForTheDraft) {
    using featurewire::MailAttachResult;
    using featurewire::MailItemAttached;
    // Results 1 to 4 each have their own line; 5 stands for a result without one, written as an
    // empty string.
    struct Case {
        uint8_t result;
        std::string line;
    } refusals[] = {{1, "m2630"}, {2, "m2629"}, {3, "m2697"}, {4, "m2699"}, {5, ""}};
    // The weights these answers carry are the mail's, never the player's.
    g_walletState.m_weight = 350;
    for (const Case& c : refusals) {
        Receive({MailItemAttached(c.result, 4, 2, 501, 900)});
        EXPECT_EQ(Lines(), c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
    }
    EXPECT_EQ(Inv(4).m_count, 5);
    // Here 0 means success: two of the five draughts move to the draft, three stay, and 900
    // becomes the attachment weight.
    Receive({MailItemAttached(0, 4, 2, 501, 900)});
    EXPECT_EQ(Lines(), std::vector<std::string>{"m2594"});
    EXPECT_EQ(Inv(4).m_count, 3);
    EXPECT_EQ(g_shopState.m_attachmentWeight, 900);
    EXPECT_EQ(g_walletState.m_weight, 350);
    const CItemRecord& slot = g_shopState.m_attachments[0];
    EXPECT_EQ(std::make_tuple(slot.m_index, slot.m_count, slot.GetItemId()), std::make_tuple(4, 2, 501));

    // The amount changed in the draft: the slot takes it and the inventory keeps the rest of the
    // five; a refusal asks for room.
    struct Change {
        uint16_t amount;
        int slot, held;
    } changes[] = {{3, 3, 2}, {1, 1, 4}, {2, 2, 3}};
    // The slot and the inventory add up to five after each change. Going from 2 to 3 takes one
    // more draught, and going from 3 to 1 gives two back.
    for (const Change& c : changes) {
        // The result is read the other way round from MailItemAttached: 1 accepts and 0 refuses.
        Receive({MailAttachResult(1, 4, c.amount, 800)});
        EXPECT_EQ(g_shopState.m_attachments[0].m_count, c.slot) << c.amount;
        EXPECT_EQ(Inv(4).m_count, c.held) << c.amount;
    }
    EXPECT_EQ(g_shopState.m_attachmentWeight, 800);
    // A refusal must not take over the weight it carries, so 800 stays and 700 is dropped.
    Receive({MailAttachResult(0, 4, 1, 700)});
    EXPECT_EQ(Lines(), std::vector<std::string>{"m2602"});
    EXPECT_EQ(g_shopState.m_attachmentWeight, 800);
    EXPECT_EQ(g_walletState.m_weight, 350);
}

TEST_F(ItemActionPacketsTest, ACardGoesIntoTheFirstFreeSlotOrIsUsedUpWhenNoneIsFree) {
    // The arguments are the equipment's index, the card's index and the result, where 0 is
    // success. The only card is used up, so entry 6 disappears.
    Receive({CardInsertResult(5, 6, 0)});
    EXPECT_EQ(Inv(5).m_slot[0], 4001);
    EXPECT_TRUE(Inv(6).m_itemName.empty());

    Own(7, 4001, 6, 2, 0);
    CItemRecord full = Inv(5);
    for (int& s : full.m_slot)
        s = 4002;
    // Inv returns a copy, so the filled slots reach the inventory only through this update.
    g_itemState.UpdateInventoryItem(full, false);
    // With all slots at 4002 the card finds no place, yet one of the two cards is still spent.
    Receive({CardInsertResult(5, 7, 0)});
    EXPECT_EQ(Inv(7).m_count, 1);
    for (int s : Inv(5).m_slot)
        EXPECT_EQ(s, 4002);
}

TEST_F(ItemActionPacketsTest, ARefineResultDrivesTheOpenRefiningWindowElseTheChat) {
    // No refining window is open yet, so the result goes to the chat and the new level 7 is
    // written to the item.
    Receive({RefineResult(0, 5, 7)});
    EXPECT_EQ(Inv(5).m_refiningLevel, 7);
    EXPECT_EQ(Lines(), std::vector<std::string>{"m498"});

    // The real window class is needed here, because the test reads its state and pending result.
    windowMgr.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        if (id == UIRefiningWnd::kWindowId)
            return std::make_unique<UIRefiningWnd>();
        return nullptr;
    };
    Receive({Wire().U16(0x0aa0).bytes});
    auto* refining = dynamic_cast<UIRefiningWnd*>(g_windowMgr.GetWindow(UIRefiningWnd::kWindowId));
    ASSERT_NE(refining, nullptr);
    struct Row {
        uint16_t result;
        int state, pending;
    } rows[] = {{0, 2, 3}, {1, 2, 4}, {2, 2, 5}, {3, 2, 6}};
    // Each known result moves the window to state 2 and leaves a pending value of the result plus
    // 3, so result 2 gives 5.
    for (const Row& r : rows) {
        refining->m_state = 0;
        Receive({RefineResult(r.result, 5, 8)});
        EXPECT_EQ(refining->m_state, r.state);
        EXPECT_EQ(refining->m_pendingResult, r.pending);
    }
    refining->m_state = 0;
    // Result 4 is unknown to the window and leaves state 0. The chat check after it also covers
    // the four known results, which must not have written a line while the window was open.
    Receive({RefineResult(4, 5, 8)});
    EXPECT_EQ(refining->m_state, 0);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ItemActionPacketsTest, EmptyCandidateListsSayThereIsNothingToOffer) {
    for (uint16_t id : {0x0221, 0x01fc, 0x018d}) {
        std::vector<std::string> boxes;
        // The message box runs while Receive is still working, so it has to be answered from the
        // frame hook. Setting the modal result ends it and lets Receive return.
        CGameMode::s_onFrame = [&](CGameMode&) {
            if (g_windowMgr.m_modal) {
                boxes.push_back(ModalAnswerMode::Summary(g_windowMgr.m_modal));
                g_windowMgr.m_modalResult = 1;
            }
        };
        Receive({EmptyList(id)});
        // The hook captures boxes by reference, and boxes ends with this loop pass, so the hook
        // must not outlive it.
        CGameMode::s_onFrame = nullptr;
        ASSERT_EQ(boxes.size(), 1u) << std::hex << id;
        // Only the part before the first bar is compared, which is the box's text.
        EXPECT_EQ(boxes[0].substr(0, boxes[0].find('|')), "m424");
    }
}

TEST_F(ItemActionPacketsTest, ARepairEntryReachesTheWindowWhole) {
    Wire w;
    // The length is written as 0 first and filled in by WithLength: 2 + 2 + 13 makes 17 bytes, one
    // entry.
    w.U16(0x01fc).U16(0);
    for (uint8_t i = 0; i < 13; ++i)
        w.U8(static_cast<uint32_t>(0x40 + i));
    Receive({w.WithLength()});
    SpyWindow* repair = WindowMgrSpy::Window(107);
    ASSERT_NE(repair, nullptr);
    // One entry must give one message, so an entry split in two or dropped fails here.
    ASSERT_EQ(repair->m_msgs.size(), 1u);
    EXPECT_EQ(repair->m_msgs[0].msg, 31);
}

} // namespace
