// The small operations that complete the game state: actors of the current world, id predicates,
// list accessors, per-actor and per-kind values, hot-key slots, skill level-up reports and the
// item-type groups.
#include "SocialFixture.h"

#include "actor/Player.h"
#include "actor/Skill.h"
#include "app/ClientInfo.h"
#include "state/GameStateData.h"
#include "state/GameStateEquip.h"
#include "state/GameStateHelpers.h"
#include "state/GameStateItems.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLogin.h"
#include "state/GameStateOptions.h"
#include "state/GameStatePlayer.h"
#include "state/GameStatePosition.h"
#include "state/GameStateShops.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "world/World.h"

namespace {

// Adds nothing to the social fixture; it gives these tests their own suite name.
class ActorLookups : public SocialTest {};

// The same search gives null before the game mode is entered and finds the actor by m_gid
// afterwards, because the actor list belongs to the world of that mode.
TEST_F(ActorLookups, ActorsAreFoundOnlyInTheGameModesWorld) {
    EXPECT_EQ(g_helperState.FindActor(7), nullptr) << "outside the game mode";
    CWorld& world = EnterGameMode();
    CSkill a; // any concrete actor of the world
    a.m_gid = 7;
    world.m_actorList.push_back(&a);
    EXPECT_EQ(g_helperState.FindActor(7), &a);
    EXPECT_EQ(g_helperState.FindActor(8), nullptr);
}

TEST_F(ActorLookups, PredicatesOfIdsAndValues) {
    // 291 and 303 are accepted while 290 and 304 are not, which fixes both edges of the range.
    for (int id : {291, 297, 303})
        EXPECT_TRUE(CGameStateSkills::IsHiddenNameSkill(id)) << id;
    for (int id : {290, 304, 10000})
        EXPECT_FALSE(CGameStateSkills::IsHiddenNameSkill(id)) << id;
    for (int action : {0, 4})
        EXPECT_TRUE(CGameStateJobs::IsAttackAction(action)) << action;
    for (int action : {1, 2, 8, 10})
        EXPECT_FALSE(CGameStateJobs::IsAttackAction(action)) << action;
    // On failure the caller's buffer must stay as it was, so it is filled with a known word first.
    char name[8] = "keep";
    EXPECT_FALSE(CGameStateHelpers::GetFixedNpcName(46, name));
    EXPECT_STREQ(name, "keep");
    for (int level : {0, 1, 6, 8})
        EXPECT_FALSE(g_loginState.IsAdminAccount(level)) << level;
    CGameMode::s_statusIds = {580, 29};
    EXPECT_TRUE(g_playerState.HasStatus(580));
    EXPECT_FALSE(g_playerState.IsStatusActive(107));
    // Bit 6 is 0x40, and the bits already set have to survive: 0x01 | 0x40 = 0x41.
    int options = 0x01;
    EXPECT_EQ(*CGameStatePlayer::SetOptionBit6(&options), 0x41);
}

// Each string has one digit per type, so the position of a 1 is the type number. Types 0 to 19
// each fall into exactly one of the three groups, and 20 into none; a type moved between groups
// must change two strings.
TEST_F(ActorLookups, ItemTypeGroupsOfTheListFilters) {
    std::string usable, equip, etc;
    for (int t = 0; t <= 20; ++t) {
        usable += CGameStateItems::IsUsableItemType(t) ? '1' : '0';
        equip += CGameStateItems::IsEquipItemType(t) ? '1' : '0';
        etc += CGameStateItems::IsEtcItemType(t) ? '1' : '0';
    }
    //        types 0         1         2
    //              012345678901234567890
    EXPECT_EQ(usable, "111000000000000000100");
    EXPECT_EQ(equip, "000011001101111100000");
    EXPECT_EQ(etc, "000100110010000011010");
}

TEST_F(ActorLookups, ListAccessorsAndExchangeSlots) {
    g_itemState.m_shopSetupList = {Item(3, 1), Item(5, 2)};
    // The setters take a position in the list, while FindShopSetupItem takes the item's m_index.
    // Position 1 is therefore the item found as 5 below, and position 0 the one found as 3.
    g_shopState.SetShopSetupItemCount(1, 9);
    g_shopState.SetShopSetupItemPrice(0, 500);
    g_shopState.SetShopSetupItemPrice(7, 1); // past the end: nothing
    CItemRecord out;
    g_shopState.FindShopSetupItem(out, 5);
    EXPECT_EQ(out.m_count, 9);
    g_shopState.FindShopSetupItem(out, 3);
    // The price of 500 is expected in both price fields, which makes the sum 1000.
    EXPECT_EQ(out.m_price + out.m_realPrice, 1000);
    g_shopState.FindShopSetupItem(out, 4);
    EXPECT_EQ(out.m_index, 0) << "the cleared record";

    g_itemState.m_storageList = {Item(2, 4, 501), Item(6, 1, 1201)};
    // The count is looked up by m_index and gives 0 when nothing matches. GetStorageItemAt takes a
    // position instead: 1 is the second record, with index 6, and 2 is past the end and clears the
    // output.
    EXPECT_EQ(g_itemState.GetStorageItemCount(2), 4);
    EXPECT_EQ(g_itemState.GetStorageItemCount(3), 0);
    g_itemState.GetStorageItemAt(out, 1);
    EXPECT_EQ(out.m_index, 6);
    g_itemState.GetStorageItemAt(out, 2);
    EXPECT_EQ(out.m_index, 0);

    g_itemState.m_purchaseList = {Item(0, 1, 501), Item(0, 2, 5011)};
    g_itemState.FindPurchaseItem(out, "5011");
    EXPECT_EQ(out.m_count, 2);
    g_itemState.FindPurchaseItem(out, "50");
    EXPECT_EQ(out.m_count, 0) << "the whole id text must be equal";

    // Fills all ten slots but number 4, so the next item can only land there, and the one after
    // that finds no room.
    for (int i = 0; i < 10; ++i)
        g_equipState.m_exchangeOtherSlots[size_t(i)] = i == 4 ? CItemRecord() : Item(100 + i, 1);
    g_shopState.AddExchangeOtherItem(Item(77, 3));
    EXPECT_EQ(g_equipState.m_exchangeOtherSlots[4].m_index, 77);
    g_shopState.AddExchangeOtherItem(Item(78, 3)); // all ten occupied: nothing changes
    EXPECT_EQ(g_shopState.CountExchangeOtherItems(), 10);
    g_shopState.SetExchangeOtherMoney(300);
    EXPECT_EQ(g_shopState.m_exchangeOtherMoney, 300);

    g_equipState.m_swapExtraEquipSlots[2] = Item(12, 1);
    EXPECT_TRUE(g_equipState.IsInSwapSet(12));
    // Index 0 is what a cleared record carries, so it must not count as a member of the set.
    EXPECT_FALSE(g_equipState.IsInSwapSet(0));
    EXPECT_FALSE(g_equipState.IsInSwapSet(13));
}

// Both edges are checked: -1 and the table's size, the first index past its end, give an empty
// text instead of an access outside the table.
TEST_F(ActorLookups, ResourceNamesOutsideTheirTableAreEmpty) {
    g_jobState.InitJobSpriteNames();
    ASSERT_FALSE(g_jobState.m_jobWeaponFolders.empty());
    EXPECT_EQ(g_jobState.GetResourceNameAt(0), g_jobState.m_jobWeaponFolders[0]);
    EXPECT_EQ(g_jobState.GetResourceNameAt(-1), "");
    EXPECT_EQ(g_jobState.GetResourceNameAt(static_cast<int>(g_jobState.m_jobWeaponFolders.size())), "");
}

TEST_F(ActorLookups, ASkillListPacketStopsAtWhatItsLengthCanSay) {
    // 4 + 37 x 1771 = 65531 is the longest image a 16-bit length describes.
    std::list<CSkillInfo> list(1772);
    std::vector<uint8_t> packet;
    CGameStateSkills::BuildSkillListPacket(packet, 0x10f, list);
    // One more entry would make 65531 + 37 = 65568 bytes, above the 65535 that 16 bits can hold,
    // so the last of the 1772 skills is left out. The length stands in bytes 2 and 3, low byte
    // first.
    ASSERT_EQ(packet.size(), 65531u);
    EXPECT_EQ(packet[2] | (packet[3] << 8), 65531);
}

// Valid tabs are 0 to 9, so 10 and -1 are the nearest values outside. Item 501 shows that a valid
// tab without the item also gives null.
TEST_F(ActorLookups, CashShopTabsOutsideTheTenFindNothing) {
    g_shopState.AddCashShopItem(3, Item(0, 1, 12210));
    ASSERT_NE(g_shopState.FindCashShopItem(3, 12210), nullptr);
    EXPECT_EQ(g_shopState.FindCashShopItem(3, 501), nullptr);
    EXPECT_EQ(g_shopState.FindCashShopItem(10, 12210), nullptr);
    EXPECT_EQ(g_shopState.FindCashShopItem(-1, 12210), nullptr);
}

TEST_F(ActorLookups, ValuesSlotsAndSex) {
    // Setting id 7 a second time replaces its value instead of adding an entry, so two entries
    // remain after three calls.
    g_helperState.SetActorValue(7, 1);
    g_helperState.SetActorValue(8, 2);
    g_helperState.SetActorValue(7, 3);
    EXPECT_EQ(g_helperState.GetActorValue(7), 3);
    EXPECT_EQ(g_helperState.m_actorValues.size(), 2u);
    // The value comes first and the kind second. Kind 2 is the last of the three places, and kind
    // 3 lies past the array and changes nothing.
    g_playerState.SetKindValue(5, 2);
    g_playerState.SetKindValue(6, 3);
    EXPECT_EQ(g_playerState.m_kindValues, (std::array<int, 3>{0, 0, 5}));
    // Any sex other than 0 or 1 must not be stored as it is: 3 ends up as 1, in the field and in
    // its copy.
    g_playerState.SetSex(3);
    EXPECT_EQ(g_playerState.m_sex, 1);
    EXPECT_EQ(g_playerState.m_sexCopy, 1);
    g_positionState.SetStartPosition(40, 50, 6);
    EXPECT_EQ(g_positionState.m_playerPosX + g_positionState.m_playerPosY + g_positionState.m_playerDir, 96);
    // A row holds 9 slots and the index wraps at 36. Offset 1 with slot 5 gives 9 + 5 = 14; offset
    // 3 with slot 10 gives 27 + 10 = 37, which wraps to 1; offset 2 with slot 17 gives 35, the
    // last index.
    struct Case {
        int offset, slot, index;
    } cases[] = {{0, 5, 5}, {1, 5, 14}, {3, 10, 1}, {2, 17, 35}};
    for (const Case& c : cases) {
        g_shortcutState.m_nShortcutRowOffset = c.offset;
        EXPECT_EQ(g_shortcutState.ShortcutSlotIndex(c.slot), c.index) << c.offset << "/" << c.slot;
    }
    // The shortcut state is global, so the row offset is put back for whatever runs next.
    g_shortcutState.m_nShortcutRowOffset = 0;
}

TEST_F(ActorLookups, HotKeySlotsSkipTheHiddenIdsOfTheInterfaceList) {
    Scripts("function GetOriginalHotKeyListSize(l) return 46 end\n");
    for (int i = 0; i < 46; ++i) {
        const int slot = g_optionState.MapHotKeySlot(1, i);
        if (slot == -1)
            continue;
        // A slot is the interface id less 100, so the hidden id 130 would appear as slot 30.
        for (int hidden : {130, 133, 134, 136, 143, 145})
            EXPECT_NE(slot + 100, hidden) << i;
    }
    // The script reports 46 entries, but the skipped ids use up some of them, so the last visible
    // one comes before position 45.
    EXPECT_EQ(g_optionState.MapHotKeySlot(1, 45), -1) << "past the list";
    g_dataState.m_luaScript.reset();
    EXPECT_EQ(g_optionState.MapHotKeySlot(0, 0), -1) << "no list without the scripts";
}

// The record says level 3 rises to 5. A report of 4 moves the old level to 4 and still shows 5. A
// report of 5 or 3 ends the record and is shown as it is. A report of 2 is shown too, but leaves
// the record alone.
TEST_F(ActorLookups, ReportedSkillLevelsAgainstTheLevelUpRecords) {
    struct Case {
        int reported;
        int oldAfter, shown;
        bool forgotten;
    } cases[] = {
        {4, 4, 5, false},
        {5, 3, 5, true},
        {3, 3, 3, true},
        {2, 3, 2, false},
    };
    for (const Case& c : cases) {
        g_skillState.m_skillLevelUps = {{28, SkillLevelUp{3, 5}}};
        g_skillState.m_skillLevelUpPending = {{28, 0}};
        g_skillState.m_skillLevelUpDone.clear();
        CSkillInfo record;
        record.m_nId = 28;
        record.m_nLevel = c.reported;
        g_skillState.OnSkillLevelReported(record);
        EXPECT_EQ(record.m_nLevel, c.shown) << c.reported;
        EXPECT_EQ(g_skillState.m_skillLevelUps.count(28) == 0, c.forgotten) << c.reported;
        // The old level is checked only while the record exists, because operator[] would insert a
        // new entry for a missing key.
        if (!c.forgotten) {
            EXPECT_EQ(g_skillState.m_skillLevelUps[28].oldLevel, c.oldAfter) << c.reported;
        }
    }
    g_skillState.m_skillLevelUpPending = {{1, 0}, {2, 0}};
    g_skillState.MarkSkillLevelUpsPending();
    EXPECT_EQ(g_skillState.m_skillLevelUpPending, (std::map<int, int>{{1, 1}, {2, 1}}));
}

TEST_F(ActorLookups, GrantedSkillsAndTheActionSetKind) {
    CSkillInfo out;
    g_skillState.FindGrantedSkill(out, 28);
    // A skill that is not found is marked by the id -1, unlike the item records above, whose
    // cleared index is 0.
    EXPECT_EQ(out.m_nId, -1);
    CSkillInfo heal;
    heal.m_nId = 28;
    heal.m_nLevel = 3;
    g_skillState.m_grantedSkillList = {heal};
    g_skillState.FindGrantedSkill(out, 28);
    EXPECT_EQ(out.m_nLevel, 3);
    // Layers of -1 are unset, and with none set the kind is -1 as well. With 4 and 6 set the
    // answer is 6, which is both the later and the larger of the two.
    g_playerState.m_actionSetLayers = {-1, -1, -1};
    EXPECT_EQ(g_playerState.GetActionSetKind(), -1);
    g_playerState.m_actionSetLayers = {4, 6, -1};
    EXPECT_EQ(g_playerState.GetActionSetKind(), 6);
}

} // namespace
