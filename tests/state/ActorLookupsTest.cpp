// The small operations that complete the game state: actors of the current world, id predicates,
// list accessors, per-actor and per-kind values, hot-key slots, skill level-up reports and the
// item-type groups.
#include "SocialFixture.h"

#include "actor/Player.h"
#include "actor/Skill.h"
#include "app/ClientInfo.h"
#include "world/World.h"

namespace {

class ActorLookups : public SocialTest {};

TEST_F(ActorLookups, ActorsAreFoundOnlyInTheGameModesWorld) {
    EXPECT_EQ(g_gameState.FindActor(7), nullptr) << "outside the game mode";
    CWorld& world = EnterGameMode();
    CSkill a; // any concrete actor of the world
    a.m_gid = 7;
    world.m_actorList.push_back(&a);
    EXPECT_EQ(g_gameState.FindActor(7), &a);
    EXPECT_EQ(g_gameState.FindActor(8), nullptr);
}

TEST_F(ActorLookups, PredicatesOfIdsAndValues) {
    for (int id : {291, 297, 303})
        EXPECT_TRUE(CGameState::IsHiddenNameSkill(id)) << id;
    for (int id : {290, 304, 10000})
        EXPECT_FALSE(CGameState::IsHiddenNameSkill(id)) << id;
    EXPECT_TRUE(CGameState::IsZeroOrFour(0));
    EXPECT_TRUE(CGameState::IsZeroOrFour(4));
    EXPECT_FALSE(CGameState::IsZeroOrFour(2));
    char name[8] = "keep";
    EXPECT_FALSE(CGameState::GetFixedNpcName(46, name));
    EXPECT_STREQ(name, "keep");
    for (int level : {0, 1, 6, 8})
        EXPECT_FALSE(g_gameState.IsAdminAccount(level)) << level;
    CGameMode::s_statusIds = {580, 29};
    EXPECT_TRUE(g_gameState.HasStatus(580));
    EXPECT_FALSE(g_gameState.IsStatusActive(107));
    int options = 0x01;
    EXPECT_EQ(*CGameState::SetOptionBit6(&options), 0x41);
}

TEST_F(ActorLookups, ItemTypeGroupsOfTheListFilters) {
    std::string usable, equip, etc;
    for (int t = 0; t <= 20; ++t) {
        usable += CGameState::IsUsableItemType(t) ? '1' : '0';
        equip += CGameState::IsEquipItemType(t) ? '1' : '0';
        etc += CGameState::IsEtcItemType(t) ? '1' : '0';
    }
    //        types 0         1         2
    //              012345678901234567890
    EXPECT_EQ(usable, "111000000000000000100");
    EXPECT_EQ(equip, "000011001101111100000");
    EXPECT_EQ(etc, "000100110010000011010");
}

TEST_F(ActorLookups, ListAccessorsAndExchangeSlots) {
    g_gameState.m_shopSetupList = {Item(3, 1), Item(5, 2)};
    g_gameState.SetShopSetupItemCount(1, 9);
    g_gameState.SetShopSetupItemPrice(0, 500);
    g_gameState.SetShopSetupItemPrice(7, 1); // past the end: nothing
    CItemRecord out;
    g_gameState.FindShopSetupItem(out, 5);
    EXPECT_EQ(out.m_count, 9);
    g_gameState.FindShopSetupItem(out, 3);
    EXPECT_EQ(out.m_price + out.m_realPrice, 1000);
    g_gameState.FindShopSetupItem(out, 4);
    EXPECT_EQ(out.m_index, 0) << "the cleared record";

    g_gameState.m_storageList = {Item(2, 4, 501), Item(6, 1, 1201)};
    EXPECT_EQ(g_gameState.GetStorageItemCount(2), 4);
    EXPECT_EQ(g_gameState.GetStorageItemCount(3), 0);
    g_gameState.GetStorageItemAt(out, 1);
    EXPECT_EQ(out.m_index, 6);
    g_gameState.GetStorageItemAt(out, 2);
    EXPECT_EQ(out.m_index, 0);

    g_gameState.m_purchaseList = {Item(0, 1, 501), Item(0, 2, 5011)};
    g_gameState.FindPurchaseItem(out, "5011");
    EXPECT_EQ(out.m_count, 2);
    g_gameState.FindPurchaseItem(out, "50");
    EXPECT_EQ(out.m_count, 0) << "the whole id text must be equal";

    for (int i = 0; i < 10; ++i)
        g_gameState.m_exchangeOtherSlots[size_t(i)] = i == 4 ? CItemRecord() : Item(100 + i, 1);
    g_gameState.AddExchangeOtherItem(Item(77, 3));
    EXPECT_EQ(g_gameState.m_exchangeOtherSlots[4].m_index, 77);
    g_gameState.AddExchangeOtherItem(Item(78, 3)); // all ten occupied: nothing changes
    EXPECT_EQ(g_gameState.CountExchangeOtherItems(), 10);
    g_gameState.SetExchangeOtherMoney(300);
    EXPECT_EQ(g_gameState.m_exchangeOtherMoney, 300);

    g_gameState.m_swapExtraEquipSlots[2] = Item(12, 1);
    EXPECT_TRUE(g_gameState.IsInSwapSet(12));
    EXPECT_FALSE(g_gameState.IsInSwapSet(0));
    EXPECT_FALSE(g_gameState.IsInSwapSet(13));
}

TEST_F(ActorLookups, ResourceNamesOutsideTheirTableAreEmpty) {
    g_gameState.InitJobSpriteNames();
    ASSERT_FALSE(g_gameState.m_jobWeaponFolders.empty());
    EXPECT_EQ(g_gameState.GetResourceNameAt(0), g_gameState.m_jobWeaponFolders[0]);
    EXPECT_EQ(g_gameState.GetResourceNameAt(-1), "");
    EXPECT_EQ(g_gameState.GetResourceNameAt(static_cast<int>(g_gameState.m_jobWeaponFolders.size())), "");
}

TEST_F(ActorLookups, ASkillListPacketStopsAtWhatItsLengthCanSay) {
    // 4 + 37 x 1771 = 65531 is the longest image a 16-bit length describes.
    std::list<CSkillInfo> list(1772);
    std::vector<uint8_t> packet;
    CGameState::BuildSkillListPacket(packet, 0x10f, list);
    ASSERT_EQ(packet.size(), 65531u);
    EXPECT_EQ(packet[2] | (packet[3] << 8), 65531);
}

TEST_F(ActorLookups, CashShopTabsOutsideTheTenFindNothing) {
    g_gameState.AddCashShopItem(3, Item(0, 1, 12210));
    ASSERT_NE(g_gameState.FindCashShopItem(3, 12210), nullptr);
    EXPECT_EQ(g_gameState.FindCashShopItem(3, 501), nullptr);
    EXPECT_EQ(g_gameState.FindCashShopItem(10, 12210), nullptr);
    EXPECT_EQ(g_gameState.FindCashShopItem(-1, 12210), nullptr);
}

TEST_F(ActorLookups, ValuesSlotsAndSex) {
    g_gameState.SetActorValue(7, 1);
    g_gameState.SetActorValue(8, 2);
    g_gameState.SetActorValue(7, 3);
    EXPECT_EQ(g_gameState.GetActorValue(7), 3);
    EXPECT_EQ(g_gameState.m_actorValues.size(), 2u);
    g_gameState.SetKindValue(5, 2);
    g_gameState.SetKindValue(6, 3);
    EXPECT_EQ(g_gameState.m_kindValues, (std::array<int, 3>{0, 0, 5}));
    g_gameState.SetSex(3);
    EXPECT_EQ(g_gameState.m_sex, 1);
    EXPECT_EQ(g_gameState.m_sexCopy, 1);
    g_gameState.SetStartPosition(40, 50, 6);
    EXPECT_EQ(g_gameState.m_playerPosX + g_gameState.m_playerPosY + g_gameState.m_playerDir, 96);
    struct Case {
        int offset, slot, index;
    } cases[] = {{0, 5, 5}, {1, 5, 14}, {3, 10, 1}, {2, 17, 35}};
    for (const Case& c : cases) {
        g_gameState.m_nShortcutRowOffset = c.offset;
        EXPECT_EQ(g_gameState.ShortcutSlotIndex(c.slot), c.index) << c.offset << "/" << c.slot;
    }
    g_gameState.m_nShortcutRowOffset = 0;
}

TEST_F(ActorLookups, HotKeySlotsSkipTheHiddenIdsOfTheInterfaceList) {
    Scripts("function GetOriginalHotKeyListSize(l) return 46 end\n");
    for (int i = 0; i < 46; ++i) {
        const int slot = g_gameState.MapHotKeySlot(1, i);
        if (slot == -1)
            continue;
        for (int hidden : {130, 133, 134, 136, 143, 145})
            EXPECT_NE(slot + 100, hidden) << i;
    }
    EXPECT_EQ(g_gameState.MapHotKeySlot(1, 45), -1) << "past the list";
    g_gameState.m_luaScript.reset();
    EXPECT_EQ(g_gameState.MapHotKeySlot(0, 0), -1) << "no list without the scripts";
}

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
        g_gameState.m_skillLevelUps = {{28, SkillLevelUp{3, 5}}};
        g_gameState.m_skillLevelUpPending = {{28, 0}};
        g_gameState.m_skillLevelUpDone.clear();
        CSkillInfo record;
        record.m_nId = 28;
        record.m_nLevel = c.reported;
        g_gameState.OnSkillLevelReported(record);
        EXPECT_EQ(record.m_nLevel, c.shown) << c.reported;
        EXPECT_EQ(g_gameState.m_skillLevelUps.count(28) == 0, c.forgotten) << c.reported;
        if (!c.forgotten) {
            EXPECT_EQ(g_gameState.m_skillLevelUps[28].oldLevel, c.oldAfter) << c.reported;
        }
    }
    g_gameState.m_skillLevelUpPending = {{1, 0}, {2, 0}};
    g_gameState.MarkSkillLevelUpsPending();
    EXPECT_EQ(g_gameState.m_skillLevelUpPending, (std::map<int, int>{{1, 1}, {2, 1}}));
}

TEST_F(ActorLookups, GrantedSkillsAndTheActionSetKind) {
    CSkillInfo out;
    g_gameState.FindGrantedSkill(out, 28);
    EXPECT_EQ(out.m_nId, -1);
    CSkillInfo heal;
    heal.m_nId = 28;
    heal.m_nLevel = 3;
    g_gameState.m_grantedSkillList = {heal};
    g_gameState.FindGrantedSkill(out, 28);
    EXPECT_EQ(out.m_nLevel, 3);
    g_gameState.m_actionSetLayers = {-1, -1, -1};
    EXPECT_EQ(g_gameState.GetActionSetKind(), -1);
    g_gameState.m_actionSetLayers = {4, 6, -1};
    EXPECT_EQ(g_gameState.GetActionSetKind(), 6);
}

} // namespace
