// The game state's replay blocks: written and read back, and readers that keep to their records.
#include "Contents/EntryQueue/EntryQueueMgr.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "StateFixture.h"
#include "state/GameState.h"
#include "state/GuildInfo.h"
#include "ui/windows/chat/ChatTabs.h"
#include "ui/windows/entryqueue/UIEntryQueueListBox.h"
#include "ui/windows/entryqueue/UIEntryQueueStandByWnd.h"
#include "ui/windows/entryqueue/UIEntryQueueWnd.h"
#include "ui/windows/frame/StateRecord.h"

#include <array>
#include <functional>
#include <utility>

namespace {

using Bytes = std::vector<uint8_t>;

// A record is a 6-byte header and its payload; the length in the header counts the payload alone.
// Without a payload it is the bare header, as the begin and end records of a block are.
Bytes Rec(uint16_t id, const Bytes& payload = {}) {
    return MakeStateRecord(id, payload.data(), uint32_t(payload.size()));
}
// Blocks are records laid end to end with nothing between them, so plain concatenation gives
// exactly what a writer should produce.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
// The item's own writer makes the bytes, so the list tests need not know the layout; they rely
// only on every item made here having the same size.
Bytes ItemBytes(int itemId, int count) {
    CItemRecord item;
    item.SetItemId(itemId);
    item.m_count = count;
    Bytes b;
    item.WriteState(b);
    return b;
}

class ReplayBlocks : public StateTest {};

/// Opens the queue windows of the ids as the client makes them; every other id a spy window.
void UseRealQueueWindows(WindowMgrSpy& windows) {
    // The entry-queue block takes the picked line and the waiting numbers from the windows
    // themselves, so those two have to be the real classes. The null result leaves any other id to
    // the spy.
    windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
        if (id == kWndEntryQueue)
            return std::make_unique<UIEntryQueueWnd>();
        if (id == kWndEntryQueueStandBy)
            return std::make_unique<UIEntryQueueStandByWnd>();
        return nullptr;
    };
}

TEST_F(ReplayBlocks, EveryBlockReadsBackWhatWasWritten) {
    // Each case fills the globals, writes a block and reads it back. A reader returns the number
    // of bytes it consumed, or -1 when the block does not start with its own begin record.
    struct Case {
        const char* what;
        std::function<void()> fill;
        std::function<Bytes()> write;
        std::function<int(const Bytes&)> read;
        std::function<void()> check;
    };
    CGameState& g = g_gameState;
    const Case cases[] = {
        {"status",
         [&] {
             g_identityState.m_accountId = 2000001, g_characterState.m_charId = 150001, g_playerState.m_job = 4008, g_walletState.m_money = 123456;
             // The first value needs more than 32 bits and the second is negative, so a record cut
             // to four bytes or widened without its sign would show.
             g_playerState.m_baseExp = 0x123456789A, g_playerState.m_jobExpNext = -2;
             g_playerState.m_baseLevel = 99, g_playerState.m_jobLevel = 45, g_playerState.m_statusVars[51] = 7, g_playerState.m_statusVars[0] = 150;
             g_playerState.m_statusPointValues[5] = 12, g_playerState.m_lookValues[9] = 31, g_playerState.m_bodyStates[2] = 4;
             // Thirty characters are more than the 24-byte field holds, so 23 and a zero come
             // back. The 300-character status text below has no such field and returns whole.
             g_equipState.m_viewedCharName = std::string(30, 'v'), g_itemState.m_cartValues[3] = 8000;
             g_playerState.m_statusText = std::string(300, 't');
             // What other packets set and the windows show: the player's group and chat font, the
             // vending and buying-store slots, the party's options, the skill-336 switch, the guild's
             // skill points.
             g_positionState.m_playerGroup = 2, g_windowState.m_playerChatFont = 3, g_shopState.m_vendingSlots = 7, g_shopState.m_buyingSlots = 4;
             g_partyState.m_partyOption = 1, g_partyState.m_partyOptionFlags = {1, 0}, g_playerState.m_hasSkill336 = 1;
             g_guildInfo.m_guildSkillPoints = 5;
             // The chat window's own member: the group ordinary chat goes to.
             ASSERT_TRUE(SetChatTarget(2));
         },
         [&] { return g.MakeStatusBlock(); }, [&](const Bytes& b) { return g.ReadStatusBlock(b); },
         [&] {
             EXPECT_EQ(g_identityState.m_accountId, 2000001u);
             EXPECT_EQ(g_characterState.m_charId, 150001);
             EXPECT_EQ(g_playerState.m_job, 4008);
             EXPECT_EQ(g_walletState.m_money, 123456);
             EXPECT_EQ(g_playerState.m_baseExp, 0x123456789A);
             EXPECT_EQ(g_playerState.m_jobExpNext, -2);
             EXPECT_EQ(g_playerState.m_baseLevel, 99) << "the level the basic-information window shows";
             EXPECT_EQ(g_playerState.m_jobLevel, 45);
             EXPECT_EQ(g_playerState.m_statusVars[51], 7);
             EXPECT_EQ(g_playerState.m_statusVars[0], 150);
             EXPECT_EQ(g_playerState.m_statusPointValues[5], 12);
             EXPECT_EQ(g_playerState.m_lookValues[9], 31);
             EXPECT_EQ(g_playerState.m_bodyStates[2], 4);
             EXPECT_EQ(g_equipState.m_viewedCharName, std::string(23, 'v')) << "a 24-byte field with its zero";
             EXPECT_EQ(g_itemState.m_cartValues[3], 8000);
             EXPECT_EQ(g_playerState.m_statusText, std::string(300, 't')) << "restored at its own length";
             // Set through SetChatTarget(2) in the fill step, not by assigning the member, so this
             // also shows that the chat target is kept in the state the block is written from.
             EXPECT_EQ(g_windowState.m_chatChannelMode, 2);
             EXPECT_EQ(g_positionState.m_playerGroup, 2);
             EXPECT_EQ(g_windowState.m_playerChatFont, 3);
             EXPECT_EQ(g_shopState.m_vendingSlots, 7);
             EXPECT_EQ(g_shopState.m_buyingSlots, 4);
             EXPECT_EQ(g_partyState.m_partyOption, 1);
             EXPECT_EQ(g_partyState.m_partyOptionFlags, (std::array<int, 2>{1, 0}));
             EXPECT_EQ(g_playerState.m_hasSkill336, 1);
             EXPECT_EQ(g_guildInfo.m_guildSkillPoints, 5) << "the guild skill window's points";
         }},
        {"extra status",
         [&] {
             // The values in this case all differ, so two records swapped between writer and
             // reader would be noticed.
             g_playerState.m_statBonuses = {1, 2, 3, 4, 5, 6}, g_positionState.m_attackRange = 7, g_walletState.m_weight = 310, g_walletState.m_maxWeight = 8;
             g_playerState.m_hp = 9, g_playerState.m_sp = 10;
         },
         [&] { return g.MakeExtraStatusBlock(); }, [&](const Bytes& b) { return g.ReadExtraStatusBlock(b); },
         [&] {
             EXPECT_EQ(g_playerState.m_statBonuses, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
             EXPECT_EQ(g_positionState.m_attackRange, 7);
             EXPECT_EQ(g_walletState.m_weight, 310);
             EXPECT_EQ(g_walletState.m_maxWeight, 8);
             EXPECT_EQ(g_playerState.m_hp, 9) << "the HP the basic-information window shows";
             EXPECT_EQ(g_playerState.m_sp, 10);
         }},
        {"instance",
         [&] {
             g_windowState.m_memorialValues[1] = 3, g_windowState.m_memorialState = 2, g_windowState.m_instanceName = std::string(300, 'i');
             // The top bit is set: a reader that went through a narrower type would not give this
             // value back.
             g_windowState.m_memorialLimits[0] = 0xF0000001, g_windowState.m_memorialWaitPos = 12;
         },
         [&] { return g.MakeInstanceBlock(); }, [&](const Bytes& b) { return g.ReadInstanceBlock(b); },
         [&] {
             EXPECT_EQ(g_windowState.m_memorialValues[1], 3);
             EXPECT_EQ(g_windowState.m_memorialState, 2);
             EXPECT_EQ(g_windowState.m_instanceName, std::string(259, 'i')) << "read into a 260-byte buffer";
             EXPECT_EQ(g_windowState.m_memorialLimits[0], 0xF0000001u);
             EXPECT_EQ(g_windowState.m_memorialWaitPos, 12);
             // The fill step leaves m_memorialWndShown alone, so reading must not open a window.
             // The opposite case is in TheExtraStatusAndInstanceReadersActOnTheWindows.
             EXPECT_EQ(g_windowMgr.GetWindow(137), nullptr) << "the window was not open";
         }},
        {"party",
         [&] {
             g_partyState.m_partyName = "Eastreach Wardens";
             g_partyState.m_refusePartyInvite = 1, g_mapState.m_mapType = 3, g_partyState.m_isPartyLeader = 1;
             CPartyMemberInfo m;
             m.m_bValid = 1, m.m_accountId = 7, m.m_charId = 8, m.m_strName = "Brenna",
             m.m_strMapName = "velmor";
             m.m_nRole = 1, m.m_bOffline = 0, m.m_color = 0xFF00FF;
             // The same member twice: the reader must not merge entries with equal ids, so two are
             // expected back. The friend gets another name to tell the two lists apart.
             g_partyState.m_partyList = {m, m};
             m.m_strName = "Corwin";
             g_partyState.m_friendList = {m};
         },
         [&] { return g.MakePartyBlock(); }, [&](const Bytes& b) { return g.ReadPartyBlock(b); },
         [&] {
             EXPECT_EQ(g_partyState.m_partyName, "Eastreach Wardens");
             EXPECT_EQ(g_partyState.m_refusePartyInvite, 1);
             EXPECT_EQ(g_mapState.m_mapType, 3) << "the map type the map-property packet set";
             EXPECT_EQ(g_partyState.m_isPartyLeader, 1);
             ASSERT_EQ(g_partyState.m_partyList.size(), 2u);
             EXPECT_EQ(g_partyState.m_partyList.front().m_strName, "Brenna");
             EXPECT_EQ(g_partyState.m_partyList.front().m_strMapName, "velmor");
             EXPECT_EQ(g_partyState.m_partyList.front().m_color, 0xFF00FFu);
             ASSERT_EQ(g_partyState.m_friendList.size(), 1u);
             EXPECT_EQ(g_partyState.m_friendList.front().m_strName, "Corwin");
         }},
        {"items",
         [&] {
             CItemRecord potion;
             potion.SetItemId(501);
             potion.m_count = 12;
             // Two equal stacks have to stay two entries; the reader neither joins them nor adds
             // up their counts.
             g_itemState.m_inventoryList = {potion, potion};
             g_itemState.m_cartList = {potion};
             g_equipState.m_equipSlots[3] = potion;
             g_shopState.m_exchangeOtherMoney = 900;
         },
         [&] { return g.MakeItemBlock(); }, [&](const Bytes& b) { return g.ReadItemBlock(b); },
         [&] {
             EXPECT_EQ(g_itemState.m_inventoryList.size(), 2u);
             EXPECT_EQ(g_itemState.m_cartList.size(), 1u);
             EXPECT_EQ(g_itemState.m_cartList.front().m_count, 12);
             EXPECT_EQ(g_equipState.m_equipSlots[3].m_count, 12);
             EXPECT_EQ(g_shopState.m_exchangeOtherMoney, 900);
         }},
        {"companions",
         [&] {
             g_companionState.m_homunName = "Pip";
             // Longer than its 32-byte field on purpose: 31 characters and the zero are what
             // survives.
             g_companionState.m_szPetName = std::string(40, 'p');
             g_companionState.m_spiritId = 33, g_companionState.m_spiritValues[3] = 44;
             g_companionState.m_homunId = 70001, g_companionState.m_homunStatus.values[7] = 500, g_companionState.m_homunStatus.flags = 1;
             g_companionState.m_homunStatus.fullness = 90, g_companionState.m_homunOrders.attackOrder = 1;
             g_companionState.m_mercName = "Tamsin", g_companionState.m_mercId = 70002, g_companionState.m_mercStatus.contractEnd = 1800000000;
             g_companionState.m_mercOrders.cellY = 44, g_companionState.m_petActorId = 70003, g_companionState.m_petEggIndex = 5;
             // What the status packets set and the windows show: the homunculus's figure and skill
             // points, the pet's fullness, intimacy, accessory, level and renamed flag, and that a
             // mercenary is summoned.
             g_companionState.m_homunJob = 6002, g_companionState.m_homunSkillPoints = 4, g_companionState.m_homunFeedState = 29, g_companionState.m_hasMerc = 1;
             g_companionState.m_petHunger = 12, g_companionState.m_petPrevHunger = 30, g_companionState.m_petIntimacy = 910, g_companionState.m_petAccessory = 10013;
             g_companionState.m_petLevel = 41, g_companionState.m_petRenamed = 1;
         },
         [&] { return g.MakeCompanionBlock(); }, [&](const Bytes& b) { return g.ReadCompanionBlock(b); },
         [&] {
             EXPECT_EQ(g_companionState.m_homunName, "Pip");
             EXPECT_EQ(g_companionState.m_szPetName, std::string(31, 'p')) << "a 32-byte field with its zero";
             EXPECT_EQ(g_companionState.m_spiritId, 33);
             EXPECT_EQ(g_companionState.m_spiritValues[3], 44);
             EXPECT_EQ(g_companionState.m_homunId, 70001);
             EXPECT_EQ(g_companionState.m_homunStatus.values[7], 500);
             EXPECT_EQ(g_companionState.m_homunStatus.flags, 1);
             EXPECT_EQ(g_companionState.m_homunStatus.fullness, 90);
             EXPECT_EQ(g_companionState.m_homunOrders.attackOrder, 1);
             EXPECT_EQ(g_companionState.m_mercName, "Tamsin");
             EXPECT_EQ(g_companionState.m_mercId, 70002);
             EXPECT_EQ(g_companionState.m_mercStatus.contractEnd, 1800000000);
             EXPECT_EQ(g_companionState.m_mercOrders.cellY, 44);
             EXPECT_EQ(g_companionState.m_petActorId, 70003);
             EXPECT_EQ(g_companionState.m_petEggIndex, 5);
             EXPECT_EQ(g_companionState.m_homunJob, 6002);
             EXPECT_EQ(g_companionState.m_homunSkillPoints, 4);
             EXPECT_EQ(g_companionState.m_homunFeedState, 29);
             EXPECT_EQ(g_companionState.m_hasMerc, 1) << "the mercenary's value packets are taken";
             EXPECT_EQ(g_companionState.m_petHunger, 12);
             EXPECT_EQ(g_companionState.m_petPrevHunger, 30);
             EXPECT_EQ(g_companionState.m_petIntimacy, 910);
             EXPECT_EQ(g_companionState.m_petAccessory, 10013);
             EXPECT_EQ(g_companionState.m_petLevel, 41);
             EXPECT_EQ(g_companionState.m_petRenamed, 1);
         }},
        {"shortcuts", [&] { g_shortcutState.SetShortcut(1, 5004, 3, 35), g_shortcutState.SetExtraShortcut(0, 501, 2, 1); },
         [&] { return g.MakeShortcutBlock(); }, [&](const Bytes& b) { return g.ReadShortcutBlock(b); },
         [&] {
             EXPECT_EQ(g_shortcutState.GetShortcutSlot(35).id, 5004);
             // The last argument of both setters is the slot. The extra slots follow the 36
             // regular ones, so extra slot 1 is found at 36 + 1 = 37.
             EXPECT_EQ(g_shortcutState.GetShortcutSlot(37).id, 501);
         }},
    };
    for (const Case& c : cases) {
        // A reset before the fill keeps the previous case out of the block; the one after the
        // write makes sure that what the check finds was put there by the reader.
        vel::test::ResetGameState();
        c.fill();
        const Bytes block = c.write();
        vel::test::ResetGameState();
        // The party and friend lists and the guild points are cleared by hand as well, so that
        // nothing left from the fill step can pass for restored data.
        g_partyState.m_partyList.clear(), g_partyState.m_friendList.clear(), g_guildInfo.m_guildSkillPoints = 0;
        // The whole block must be consumed, its end record included. A smaller number would mean
        // that the reader stopped early.
        EXPECT_EQ(c.read(block), int(block.size())) << c.what;
        c.check();
        // The refusals come after the check, so they cannot disturb the values it looks at.
        // Neither empty input nor a foreign begin id counts as a block, and both give -1.
        EXPECT_EQ(c.read({}), -1) << c.what;
        EXPECT_EQ(c.read(Rec(999)), -1) << c.what << ": another begin id";
    }
    // The guild points live outside g_gameState, so the last value is taken back before other
    // tests run.
    g_guildInfo.m_guildSkillPoints = 0;
    EXPECT_TRUE(g.MakeReservedBlock().empty());
}

// Record widths and places a file of the format holds, built by hand: what the readers restore
// from them, and the writers' records of the same ids.
TEST_F(ReplayBlocks, RecordsHaveTheWidthsOfTheirMembers) {
    CGameState& g = g_gameState;
    // One record of each kind of trouble: a full 8-byte value, an id the writer does not produce
    // (1012), a name without a zero, and a record behind the end record 1001. The ids after 1012
    // are restored, so an unused record is stepped over by its length.
    const Bytes status = Join({Rec(1000), Rec(1055, {1, 2, 3, 4, 5, 6, 7, 0x80}), Rec(1012, {9, 9, 9, 9}),
                               Rec(1036, {53, 0, 0, 0}), Rec(1049, {51, 0, 0, 0}), Rec(1082, {1}),
                               Rec(1081, Bytes(24, 'w')), Rec(1001), Rec(1010, {5, 0, 0, 0})});
    // The 10 bytes left over are the last record: a 6-byte header and 4 bytes of payload.
    EXPECT_EQ(g.ReadStatusBlock(status), int(status.size()) - 10) << "ends after the end record";
    // Read lowest byte first, the payload 01 to 07 and 80 gives 0x8007060504030201. That is
    // negative as a signed number, hence the cast before comparing.
    EXPECT_EQ(uint64_t(g_playerState.m_jobExp), 0x8007060504030201u) << "an 8-byte 1055 restores all 64 bits";
    EXPECT_EQ(g_playerState.m_statusVars[53], 53) << "1036 is the status packet's variable 53";
    EXPECT_EQ(g_playerState.m_statusVars[51], 51) << "1049 is its variable 51";
    EXPECT_EQ(g_positionState.m_playerGroup, 1) << "1082 is the group 0x2dd gives the player";
    EXPECT_EQ(g_equipState.m_viewedCharName, std::string(23, 'w')) << "the name keeps its zero";
    EXPECT_EQ(g_identityState.m_accountId, 0u) << "nothing after the end record";

    // The writers give each member its record width.
    auto widthOf = [](const Bytes& block, uint16_t id) {
        // Walks the records from the start and gives the payload length of the first one with the
        // id. An absent record gives -1, which keeps it apart from a record that is present but
        // empty and gives 0.
        CStateRecordReader reader(block.data(), block.size());
        SStateRecordHeader h;
        const uint8_t* payload = nullptr;
        while (reader.Next(h, payload))
            if (h.type == id)
                return int(h.length);
        return -1;
    };
    const Bytes written = g.MakeStatusBlock();
    // A width of -1 means that the writer must leave the record out: 1012, 1050 and 1093 may occur
    // in a file but are not written.
    const struct {
        uint16_t id;
        int width;
    } widths[] = {{1010, 4}, {1015, 8}, {1018, 8}, {1054, 8},  {1055, 8},  {1081, 24}, {1082, 1},
                  {1085, 1}, {1098, 1}, {1100, 4}, {1012, -1}, {1050, -1}, {1093, -1}};
    for (const auto& w : widths)
        EXPECT_EQ(widthOf(written, w.id), w.width) << w.id;
    const Bytes companions = g.MakeCompanionBlock();
    // These widths are fixed and do not follow the contents: this test fills no companion data,
    // yet the 32-byte records still come out at 32.
    const std::pair<int, int> companionWidths[] = {{5102, 32}, {5202, 32}, {5303, 32}, {5101, 4}, {5405, 4}};
    for (const auto& [id, width] : companionWidths)
        EXPECT_EQ(widthOf(companions, uint16_t(id)), width) << id;
    EXPECT_EQ(widthOf(g.MakePartyBlock(), 4010), 1);
    // The records no part of the client keeps stay in the files, empty.
    EXPECT_EQ(widthOf(g.MakePartyBlock(), 4014), 0);
    EXPECT_EQ(widthOf(g.MakeExtraStatusBlock(), 2038), 0);
}

// Reading block 4 redraws the windows even without its end record; reading block 10 opens the
// instance window when the recording had it open.
TEST_F(ReplayBlocks, TheExtraStatusAndInstanceReadersActOnTheWindows) {
    CGameState& g = g_gameState;
    // Lowered by hand so that the reader's refresh can be seen. The wrong begin record has to be
    // refused before any refresh, while a block that merely lacks its end record still causes one.
    g_windowMgr.m_dataRefreshDone = false;
    EXPECT_EQ(g.ReadExtraStatusBlock(Rec(1000)), -1);
    EXPECT_FALSE(g_windowMgr.m_dataRefreshDone) << "another block's records change nothing";
    // The 16 bytes are the bare begin record of 6 and the attack-range record of 6 + 4. Running
    // out of records counts as the end of the block.
    EXPECT_EQ(g.ReadExtraStatusBlock(Join({Rec(2000), Rec(2016, {7, 0, 0, 0})})), 16);
    EXPECT_EQ(g_positionState.m_attackRange, 7);
    EXPECT_TRUE(g_windowMgr.m_dataRefreshDone);

    g_windowState.m_instanceName = "Velmor Crypt";
    // This flag goes into the block as part of the recorded state. The reset below clears the
    // state again, so window 137 can be opened only by the reader acting on the flag it finds.
    g_windowState.m_memorialWndShown = 1;
    const Bytes open = g.MakeInstanceBlock();
    vel::test::ResetGameState();
    EXPECT_EQ(g.ReadInstanceBlock(open), int(open.size()));
    EXPECT_EQ(g_windowState.m_instanceName, "Velmor Crypt");
    EXPECT_NE(g_windowMgr.GetWindow(137), nullptr);
}

TEST_F(ReplayBlocks, RecordsLongerThanTheirMemberTakeOnlyItsWidth) {
    CGameState& g = g_gameState;
    // Starts at a value other than the expected 1, so that a skipped record would be noticed.
    g_playerState.m_job = 5;
    const Bytes block =
        Join({Rec(1000), Rec(1014, {1, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE}), Rec(1011, {2}), Rec(1050, {9})});
    EXPECT_EQ(g.ReadStatusBlock(block), int(block.size())) << "no end record: read to the end";
    EXPECT_EQ(g_playerState.m_job, 1);
    // One payload byte replaces the lowest byte of the id and the others keep what they had; they
    // were zero, so the result is 2.
    EXPECT_EQ(g_characterState.m_charId, 2) << "a short payload sets the low bytes";

    // The 300 bytes are more than the regular slots take. Slot 35, the last of them, is filled
    // with sevens, while slot 36, the first extra one, must stay untouched.
    const Bytes shortcuts = Join({Rec(7000), Rec(7100, Bytes(300, 7)), Rec(7001)});
    g.ReadShortcutBlock(shortcuts);
    EXPECT_EQ(g_shortcutState.GetShortcutSlot(35).kind, 7);
    EXPECT_EQ(g_shortcutState.GetShortcutSlot(36).kind, 0) << "the regular slots' bytes only";
}

TEST_F(ReplayBlocks, ListsStopAtAnElementThatDoesNotParse) {
    const Bytes one = ItemBytes(501, 1);
    // The list starts with one item, and two more are read before the seven stray bytes stop the
    // reader: 1 + 2 = 3. The good item behind the stray bytes is not reached, and the returned
    // length covers only the two that parsed.
    ItemList list(1);
    EXPECT_EQ(CGameState::ReadItemList(list, Join({one, one, Bytes{1, 2, 3, 4, 5, 6, 7}, one})),
              int(2 * one.size()));
    EXPECT_EQ(list.size(), 3u) << "appended after what the list held";
    // An empty list is valid, so the result is 0 bytes and not the -1 that a block reader gives
    // for empty input.
    EXPECT_EQ(CGameState::ReadItemList(list, {}), 0);

    Bytes twelve;
    for (int i = 0; i < 12; ++i) {
        // The count equals the position in the list, so slots[9] holding 9 shows that the items
        // went into the slots in order.
        const Bytes b = ItemBytes(600 + i, i);
        twelve.insert(twelve.end(), b.begin(), b.end());
    }
    ItemSlots slots;
    // Twelve items are offered to ten slots: reading ends when the slots are full, and the bytes
    // of the last two are not counted as consumed.
    EXPECT_EQ(CGameState::ReadItemSlots(slots, twelve), int(10 * one.size()));
    EXPECT_EQ(slots[9].m_count, 9);

    CPartyMemberInfo m;
    // The writer puts out all 400 characters; it is the reader that cuts the name to 259 and a
    // zero.
    m.m_strName = std::string(400, 'x');
    Bytes member;
    CGameStateParty::MakePartyMemberStateRecords(member, m);
    std::list<CPartyMemberInfo> members;
    // Six zero bytes form a complete header with id 0 and no payload. It starts no member, so the
    // list ends there and the returned length leaves those bytes out.
    EXPECT_EQ(CGameState::ReadMemberList(members, Join({member, Bytes(6, 0)})), int(member.size()));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members.front().m_strName.size(), 259u) << "names kept to the reader's buffer";
}

TEST_F(ReplayBlocks, TheStatus673PacketOnlyWhileItsValueIsSet) {
    CGameState& g = g_gameState;
    // A value of zero means that there is no packet at all, not a packet carrying a zero.
    g_equipState.m_equipWndFlag = 0;
    EXPECT_TRUE(g.BuildStatus673Packet().empty());
    g_identityState.m_accountId = 0x01020304;
    g_equipState.m_equipWndFlag = 6;
    // Numbers are stored lowest byte first: A1 02 is 673, 4 3 2 1 is the account id 0x01020304,
    // and each 0F 27 0 0 is 9999. The 6 is m_equipWndFlag in four bytes, and eight zero bytes
    // close the packet, 29 in all.
    const Bytes want = {0x83, 0x09, 0xA1, 0x02, 4, 3, 2, 1, 1, 0x0F, 0x27, 0, 0, 0x0F, 0x27,
                        0,    0,    6,    0,    0, 0, 0, 0, 0, 0,    0,    0, 0, 0};
    EXPECT_EQ(g.BuildStatus673Packet(), want);
}

TEST_F(ReplayBlocks, TheEntryQueueAndQuestBlocksGoThroughTheirManagers) {
    CGameState& g = g_gameState;
    EXPECT_TRUE(g.MakeQuestBlock().empty()) << "no manager: the block is left out";
    ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
    EXPECT_EQ(g.MakeQuestBlock(), Join({Rec(3500), Rec(3510, {0, 0, 0, 0}), Rec(3501)}))
        << "an empty ongoing list";
    // The three records add up to 6 + 10 + 6 = 22 bytes.
    EXPECT_EQ(g.ReadQuestBlock(g.MakeQuestBlock()), 22);
    CRenewQuestMgr::DestroyInstance();

    EXPECT_TRUE(g.MakeEntryQueueBlock().empty()) << "no manager: the block is left out";
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    CEntryQueueMgr* q = CEntryQueueMgr::GetInstance();
    for (int32_t id : {5, 9}) {
        auto e = std::make_unique<EntryQueueInfo>();
        // The entry is zeroed as raw bytes, which gives every field not set below a defined value.
        std::memset(e.get(), 0, sizeof *e);
        e->id = id;
        g_entryQueueList.emplace(id, std::move(e));
    }
    // The table owns the entries and the manager only points at one of them, so the entry has to
    // stay in the table for as long as it is selected.
    q->selectedQueue = g_entryQueueList[9].get();
    q->isApplied = true;
    std::memcpy(q->queueName, "Velmor Arena", 12);
    const Bytes block = g.MakeEntryQueueBlock();
    // The selection is written as the queue's id, not as a pointer, and the name as its 12
    // characters without a zero.
    EXPECT_EQ(block,
              Join({Rec(6500), Rec(6511, {9, 0, 0, 0}), Rec(6512, {1}),
                    Rec(6513, {'V', 'e', 'l', 'm', 'o', 'r', ' ', 'A', 'r', 'e', 'n', 'a'}), Rec(6501)}))
        << "an empty notice name is left out";
    // Everything the block carries is wiped from the manager first; the table stays, since the
    // reader needs it to turn id 9 back into an entry.
    q->selectedQueue = nullptr;
    q->isApplied = false;
    std::memset(q->queueName, 0, sizeof q->queueName);
    EXPECT_EQ(g.ReadEntryQueueBlock(block), int(block.size()));
    ASSERT_NE(q->selectedQueue, nullptr);
    EXPECT_EQ(q->selectedQueue->id, 9);
    EXPECT_TRUE(q->isApplied);
    EXPECT_STREQ(q->queueName, "Velmor Arena");

    // Id 7 is not in the table, so the earlier choice of 9 stands. The record after it is still
    // read: 40 characters are cut to 23 and a zero.
    g.ReadEntryQueueBlock(Join({Rec(6500), Rec(6511, {7, 0, 0, 0}), Rec(6514, Bytes(40, 'n')), Rec(6501)}));
    EXPECT_EQ(q->selectedQueue->id, 9) << "a queue the table does not hold leaves the selection";
    EXPECT_EQ(std::string(q->noticeName), std::string(23, 'n'));
    // The table is global and outlives the manager, so it is emptied here to keep these entries
    // out of the next test.
    g_entryQueueList.clear();
    CEntryQueueMgr::DestroyInstance();
}

// The entry-queue block also carries the queue window's picked line and the waiting window's
// numbers and name, each window's records only while it is open; read back they reach the windows
// open at that time.
TEST_F(ReplayBlocks, TheEntryQueueWindowsRecordsReachOpenWindows) {
    CGameState& g = g_gameState;
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    CEntryQueueMgr* q = CEntryQueueMgr::GetInstance();
    const std::pair<int32_t, const char*> queues[] = {
        {4, "Velmor Arena"}, {7, "Ashgrove Field"}, {9, "Thornwick"}};
    for (const auto& [id, shown] : queues) {
        auto e = std::make_unique<EntryQueueInfo>();
        std::memset(e.get(), 0, sizeof *e);
        e->id = id;
        std::snprintf(e->displayName, sizeof e->displayName, "%s", shown);
        g_entryQueueList.emplace(id, std::move(e));
    }
    // Narrowing to uint8_t keeps the low byte of each shifted value, so a negative place works as
    // well: -3 becomes FD FF FF FF.
    auto le = [](int32_t v) {
        return Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    };
    const struct Case {
        const char* what;
        int line; // the queue window's picked line, -1: closed
        bool waiting;
        std::string name;
        int32_t needed, place;
        // Record 6512 is there in every case. 6511 and 6515 appear only with the queue window
        // open, 6517 and 6518 only with the waiting window, and 6516 only if that window's name is
        // not empty.
        Bytes want;        // the block written
        // The reader passes the numbers on only together with a name. With the empty name, 10 and
        // -3 are in the block, but the window stays at "|0|0". A name of 120 characters is written
        // whole and cut to 99 on reading.
        std::string shown; // what the waiting window shows after reading, as name|needed|place
    } cases[] = {
        {"both closed", -1, false, "", 0, 0, Join({Rec(6500), Rec(6512, {0}), Rec(6501)}), ""},
        {"the queue window on its second line", 1, false, "", 0, 0,
         Join({Rec(6500), Rec(6511, le(7)), Rec(6512, {0}), Rec(6515, le(1)), Rec(6501)}), ""},
        {"the waiting window", -1, true, "ashgrove_field", 20, 7,
         Join({Rec(6500), Rec(6512, {0}), Rec(6517, le(20)), Rec(6518, le(7)),
               Rec(6516, Bytes{'a', 's', 'h', 'g', 'r', 'o', 'v', 'e', '_', 'f', 'i', 'e', 'l', 'd'}),
               Rec(6501)}),
         "ashgrove_field|20|7"},
        {"both, the name empty", 2, true, "", 10, -3,
         Join({Rec(6500), Rec(6511, le(9)), Rec(6512, {0}), Rec(6515, le(2)), Rec(6517, le(10)),
               Rec(6518, le(-3)), Rec(6501)}),
         "|0|0"},
        {"a name too long for the reader's buffer", -1, true, std::string(120, 'q'), 10, 4,
         Join({Rec(6500), Rec(6512, {0}), Rec(6517, le(10)), Rec(6518, le(4)), Rec(6516, Bytes(120, 'q')),
               Rec(6501)}),
         std::string(99, 'q') + "|10|4"},
    };
    auto open = [&](const Case& c) {
        // A new manager drops the windows of the previous round. The spy has to be installed in
        // it, and the real window classes hooked in, before the first MakeWindow call. Clearing
        // the selection keeps an earlier queue from showing up as a 6511 record.
        g_windowMgr = UIWindowMgr();
        windows.Install();
        UseRealQueueWindows(windows);
        q->selectedQueue = nullptr;
        UIEntryQueueWnd* queueWnd = nullptr;
        UIEntryQueueStandByWnd* standBy = nullptr;
        if (c.line >= 0)
            queueWnd = dynamic_cast<UIEntryQueueWnd*>(g_windowMgr.MakeWindow(kWndEntryQueue));
        if (c.waiting)
            standBy = dynamic_cast<UIEntryQueueStandByWnd*>(g_windowMgr.MakeWindow(kWndEntryQueueStandBy));
        return std::pair{queueWnd, standBy};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [queueWnd, standBy] = open(c);
        // Each window must exist exactly when the case asks for it. A spy window in its place
        // would fail the cast in open() and be caught here as a null pointer.
        ASSERT_EQ(queueWnd != nullptr, c.line >= 0);
        ASSERT_EQ(standBy != nullptr, c.waiting);
        if (queueWnd) {
            // A click on the line: the list tells its window, which shows that queue.
            queueWnd->m_listBox->m_selected = c.line;
            queueWnd->m_listBox->OnLBtnUp(1, 1);
        }
        // Gives the window its name and numbers directly, in the order that the expected text
        // uses: name, needed, place.
        if (standBy)
            standBy->SetQueueInfo(c.name.c_str(), c.needed, c.place);
        const Bytes block = g.MakeEntryQueueBlock();
        EXPECT_EQ(block, c.want);

        // Read back into windows opened afresh (the queue window on its first line again).
        std::tie(queueWnd, standBy) = open(c);
        EXPECT_EQ(g.ReadEntryQueueBlock(block), int(block.size()));
        if (queueWnd) {
            EXPECT_EQ(queueWnd->GetSelectedLine(), c.line);
            // open() cleared the selection before reading, so it was set again either by the
            // block's queue id or by the window moving to the restored line; both have to agree on
            // the same queue.
            ASSERT_NE(q->selectedQueue, nullptr);
            EXPECT_EQ(q->selectedQueue->id, queues[c.line].first) << "the line's queue is shown";
        }
        if (standBy) {
            EXPECT_EQ(standBy->m_queueName + "|" + std::to_string(standBy->m_playersNeeded) + "|" +
                          std::to_string(standBy->m_placeInLine),
                      c.shown);
        }
    }
    g_entryQueueList.clear();
    CEntryQueueMgr::DestroyInstance();
}

} // namespace
