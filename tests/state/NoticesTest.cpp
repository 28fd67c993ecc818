// Items put on and taken off, offered in an exchange, leaving the swap set and coming back from a
// mail: the lists, the chat notices and the windows told, each window a recording one under its id.
#include "MainScript.h"
#include "StateFixture.h"

#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "state/GameStateData.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateParty.h"
#include "state/GameStateShops.h"
#include "state/GameStateSkills.h"

namespace {

// The tests drive the global state objects directly and then look at what reached the recording
// windows. Told lists the values one window received with one message, and ChatLines lists the
// chat output, so the length of either is also the number of notices sent.
class Notices : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        // The quick-slot window (159) is placed by the script function "GetWindowInfo".
        vel::test::MainScript("function GetWindowInfo(id) return 100, 40, 0, 0 end");
        // The script has to be in place before this loop, because opening window 159 asks it for a
        // position. An id missing from this list makes Told throw, since it looks the window up
        // with at().
        for (int id : {8, 10, 31, 34, 36, 37, 50, 114, 126, 159, 264})
            spies[id] = OpenSpyWindow(id);
    }
    void TearDown() override {
        // The script sits in a global that outlives the fixture, so it is dropped here and no
        // later test finds it.
        g_dataState.m_luaScript.reset();
        StateTest::TearDown();
    }
    std::vector<int> Told(int id, int msg) const {
        std::vector<int> got;
        for (intptr_t a : Got(spies.at(id), msg))
            got.push_back(int(a));
        return got;
    }
    /// The chat lines: text and colour of message 1 on channel 6.
    std::vector<std::pair<std::string, uint32_t>> ChatLines() const {
        std::vector<std::pair<std::string, uint32_t>> lines;
        // The number of lines collected so far doubles as the index of the next text, which pairs
        // the nth message 1 with the nth recorded chat line. If a message had no text, at() would
        // throw instead of pairing wrongly.
        for (const auto& sent : windows.m_sent)
            if (sent.msg == 1)
                lines.emplace_back(windows.m_chatLines.at(lines.size()), uint32_t(sent.b));
        return lines;
    }
    std::map<int, SpyWindow*> spies;
};

TEST_F(Notices, EquippingMovesOnePieceOutOfTheInventory) {
    g_itemState.AddInventoryItem(Item(20, 1, 2301, 4), false);
    g_itemState.AddInventoryItem(Item(21, 30, 1750, 10), false);
    CItemRecord armour = Worn(20, 0x10, 2301);
    armour.m_valueA = 1;
    EXPECT_TRUE(g_equipState.OnItemEquipped(armour));
    CItemRecord ammo = Item(21, 30, 1750, 10);
    // Location 0x8000 takes the ammunition path: the stack of 30 stays in the inventory, while the
    // armour, a single piece, leaves it.
    ammo.m_wearLocation = 0x8000;
    EXPECT_TRUE(g_equipState.OnItemEquipped(ammo));
    EXPECT_FALSE(g_itemState.HasInventoryIndex(20));
    CItemRecord out;
    g_itemState.FindInventoryItemByIndex(out, 21);
    EXPECT_EQ(out.m_count, 30) << "ammunition stays in the inventory";
    // The slot number is the bit position of the wear location: 0x10 is bit 4, so the armour is
    // read from slot 4.
    g_equipState.GetEquipSlotItem(out, 4);
    EXPECT_EQ(out.m_index, 20);
    EXPECT_EQ(out.m_valueA, 2) << "the state field moves from 1 to 2";
    const auto lines = ChatLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, armour.GetDisplayName() + GetMsgString(170));
    EXPECT_EQ(lines[0].second, 0xC8FF00u);
    EXPECT_EQ(Told(50, 60).size(), 2u);
}

TEST_F(Notices, TakingOffATwoSlotItemPutsItBackOnce) {
    // 0x300 has bits 8 and 9 set, so this one item fills slots 8 and 9. Taking it off must empty
    // both slots but give back one item.
    g_equipState.SetEquipItem(Worn(40, 0x300, 1201));
    // Extra slots are not numbered by bit position: location 0x4000 belongs to index 1 here.
    g_equipState.m_extraEquipSlots[1] = Worn(41, 0x4000, 2301);
    EXPECT_TRUE(g_equipState.OnItemUnequipped(0x300, 40));
    EXPECT_TRUE(g_equipState.OnExtraItemUnequipped(0x4000));
    CItemRecord out;
    g_itemState.FindInventoryItemByIndex(out, 40);
    EXPECT_EQ(out.m_count, 1);
    EXPECT_EQ(out.m_wearLocation, 0);
    g_itemState.FindInventoryItemByIndex(out, 41);
    EXPECT_EQ(out.m_count, 1);
    // Two removals give two entries. A third would mean that the item from slots 8 and 9 had been
    // returned once per slot.
    EXPECT_EQ(g_itemState.GetInventoryCount(), 2);
    for (int slot : {8, 9}) {
        g_equipState.GetEquipSlotItem(out, slot);
        EXPECT_EQ(out.m_count, 0) << slot;
    }
    g_equipState.GetExtraEquipSlotItem(out, 1);
    EXPECT_EQ(out.m_count, 0);
    const auto lines = ChatLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].second, 0xFFu);
    EXPECT_EQ(Told(8, 23).size(), 2u);
    EXPECT_EQ(Told(50, 60).size(), 2u);
}

TEST_F(Notices, TakingOffAnEmptyLocationAddsNoItem) {
    g_itemState.AddInventoryItem(Item(5, 10), false);
    // Nothing is worn at either location, yet both calls report success; the checks below make
    // sure that no empty record slips into the inventory under index 0.
    EXPECT_TRUE(g_equipState.OnItemUnequipped(0x2, 44));
    EXPECT_TRUE(g_equipState.OnExtraItemUnequipped(0x1000));
    EXPECT_EQ(g_itemState.GetInventoryCount(), 1);
    EXPECT_FALSE(g_itemState.HasInventoryIndex(0));
    EXPECT_TRUE(ChatLines().empty());
    EXPECT_EQ(Told(50, 60).size(), 2u) << "the parameter window still refreshes";
}

TEST_F(Notices, UnequippingAmmunitionNamesItOnlyWhenHeld) {
    g_itemState.AddInventoryItem(Item(21, 30, 1750, 10), false);
    g_equipState.SetAmmoIndex(21);
    g_equipState.OnItemUnequipped(0x8000, 21);
    EXPECT_EQ(g_equipState.m_ammoIndex, 0);
    // Index 77 is not in the inventory, so there is no item to name. Three removals in this test
    // therefore leave a single chat line, and the inventory keeps its one entry because ammunition
    // never left it.
    g_equipState.OnItemUnequipped(0x8000, 77);
    g_equipState.SetAmmoIndex(21);
    g_equipState.OnExtraItemUnequipped(0x8000);
    EXPECT_EQ(g_equipState.m_ammoIndex, 0);
    EXPECT_EQ(ChatLines().size(), 1u);
    EXPECT_EQ(g_itemState.GetInventoryCount(), 1);
}

TEST_F(Notices, AFullExchangeTakesNothing) {
    g_itemState.AddInventoryItem(Item(5, 10), false);
    EXPECT_TRUE(g_shopState.OnExchangeItemAdded(Item(5, 4)));
    CItemRecord out;
    g_itemState.FindInventoryItemByIndex(out, 5);
    EXPECT_EQ(out.m_count, 6);
    // Nine more items join the one already offered, which makes ten and fills the exchange.
    for (int i = 0; i < 9; ++i)
        g_shopState.AddExchangeItem(Item(100 + i, 1));
    // Earlier messages are dropped so that the last check sees just the refused offer, which must
    // leave the stack at 6 and window 31 untold.
    spies[31]->m_msgs.clear();
    EXPECT_FALSE(g_shopState.OnExchangeItemAdded(Item(5, 4)));
    g_itemState.FindInventoryItemByIndex(out, 5);
    EXPECT_EQ(out.m_count, 6);
    EXPECT_TRUE(spies[31]->m_msgs.empty());
}

TEST_F(Notices, SwapSetRemovalsClearTheSlots) {
    // 0x22 has bits 1 and 5 set, so the piece sits in swap slots 1 and 5, and one removal has to
    // clear both.
    g_equipState.SetSwapEquipItem(Worn(60, 0x22));
    g_equipState.SetSwapExtraEquipItem(Worn(61, 0x2000));
    g_itemState.AddInventoryItem(Item(62, 50, 1750, 10), false);
    CItemRecord ammo = Item(62, 50, 1750, 10);
    ammo.m_wearLocation = 0x8000;
    g_equipState.SetSwapEquipItem(ammo);
    EXPECT_EQ(g_equipState.m_swapAmmoIndex, 62);
    // Filling the swap set may already have sent messages, so the record is emptied before the
    // removals are judged.
    spies[10]->m_msgs.clear();
    g_equipState.OnSwapItemRemoved(Worn(60, 0x22));
    g_equipState.OnSwapExtraItemRemoved(Worn(61, 0x2000));
    g_equipState.OnSwapItemRemoved(ammo);
    CItemRecord out;
    for (int slot : {1, 5}) {
        g_equipState.GetSwapEquipSlotItem(out, slot);
        EXPECT_EQ(out.m_count, 0) << slot;
    }
    g_equipState.GetSwapExtraEquipSlotItem(out, 2);
    EXPECT_EQ(out.m_count, 0);
    EXPECT_EQ(g_equipState.m_swapAmmoIndex, 0);
    EXPECT_EQ(ChatLines().size(), 1u) << "only the owned ammunition is named";
    // The swap page hears of it through the equipment window's panel, not as a window refresh.
    EXPECT_TRUE(Told(10, 60).empty());
}

TEST_F(Notices, ReturnedAttachmentsNeverGoBelowZero) {
    g_shopState.AddAttachment(Item(9, 5));
    g_shopState.AddAttachment(Item(10, 2));
    spies[264]->m_msgs.clear();
    struct Step {
        int index, count;
        int attached, inInventory; // of index 9 afterwards
    } steps[] = {{9, 3, 2, 3}, {11, 1, 2, 3}, {9, 7, 0, 10}, {9, 1, 0, 10}};
    // Index 9 starts with 5 attached. Returning 3 leaves 2 and puts 3 in the inventory; index 11
    // is unknown and changes nothing; returning 7 stops the attachment at 0 but adds the full 7,
    // giving 10; a further 1 finds nothing attached and adds nothing.
    for (const Step& s : steps) {
        g_shopState.OnAttachmentReturned(s.index, s.count);
        EXPECT_EQ(g_shopState.m_attachments[0].m_count, s.attached) << s.index << " x " << s.count;
        CItemRecord out;
        g_itemState.FindInventoryItemByIndex(out, 9);
        EXPECT_EQ(out.m_count, s.inInventory) << s.index << " x " << s.count;
    }
    EXPECT_EQ(Told(264, 23).size(), 4u) << "the mail window is refreshed every time";
    // The used-up entry for index 9 still stands at position 0 but no longer counts, so the 2
    // pieces of index 10 are the one attachment left.
    EXPECT_EQ(g_shopState.CountAttachments(), 1);
}

TEST_F(Notices, RefreshRequestsReachTheirWindows) {
    g_partyState.RefreshFriendWindow();
    g_skillState.RefreshHomunSkillWindows();
    g_skillState.RefreshMercSkillWindows();
    g_skillState.RefreshSkillWindows();
    // The four calls overlap on window 36, which is told three times. Window 8 is open but must
    // hear nothing, which shows that the requests are not sent to all windows.
    for (auto [id, times] : {std::pair{34, 1}, {114, 1}, {126, 1}, {36, 3}, {37, 1}, {159, 1}, {8, 0}})
        EXPECT_EQ(Told(id, 23).size(), size_t(times)) << id;
}

} // namespace
