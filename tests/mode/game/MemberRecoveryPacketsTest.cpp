// The longer warp list, the compact guild member records, the party member without a character
// id and its value, the player's recovery and worn-out equipment, from the loopback map server
// through the real pump.
#include "ChatWire.h"
#include "ZonePacketFixture.h"
#include "data/tables/ItemRecord.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateEquip.h"
#include "state/GameStateItems.h"
#include "state/GameStateParty.h"
#include "state/GameStatePlayer.h"
#include "state/GuildInfo.h"
#include "state/ItemListOps.h"
#include "world/World.h"

#include <limits>

namespace {

using namespace chatwire;

/// A window that keeps the texts of its messages 27 and the value of message 59.
class ChoiceSpy : public UIWindow {
  public:
    // Notes what it is looking for and then hands every message on to UIWindow, so the window
    // still behaves as a plain one. The text is copied into a string, so it can be compared after
    // the packet handler has returned and its buffer is gone.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (msg == 27 && a)
            texts.emplace_back(reinterpret_cast<const char*>(a));
        if (msg == 59)
            value = a;
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<std::string> texts;
    // Starts at -1, so a window that never got message 59 can be told from one that got 0.
    intptr_t value = -1;
};

class MemberRecoveryPacketsTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        g_characterState.m_charName = "Aldric";
        g_guildInfo.Reset();
    }
    void TearDown() override {
        g_guildInfo.Reset();
        ZonePacketTest::TearDown();
    }
};

TEST_F(MemberRecoveryPacketsTest, TheLongerWarpListCutsNamesTo15BytesAndEndsWithCancel) {
    ChoiceSpy* shown = nullptr;
    // The factory hands ownership of the window to the caller and keeps a bare pointer in shown. A
    // second list that makes a new window moves the pointer to it, which is why the texts checked
    // later hold nothing from the first list. Any id but 39 gets no window.
    windowMgr.m_makeWindow = [&shown](int id) -> std::unique_ptr<UIWindow> {
        if (id != 39)
            return nullptr;
        auto w = std::make_unique<ChoiceSpy>();
        shown = w.get();
        return w;
    };
    Receive({WarpList2(26, {})});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->value, 26);
    EXPECT_EQ(shown->texts, std::vector<std::string>{"cancel"});
    // The third name has 16 letters and so no closing zero in its field; 15 of them are kept. The
    // empty second name adds no line, which leaves two names and the closing "cancel".
    Receive({WarpList2(27, {"demo.gat", "", std::string(16, 'w')})});
    EXPECT_EQ(shown->texts, (std::vector<std::string>{"demo.gat", std::string(15, 'w'), "cancel"}))
        << "a fresh window: the empty name left out, the unterminated one cut";
}

TEST_F(MemberRecoveryPacketsTest, CompactGuildMembersShareByTheirExperience) {
    // 72 bytes carry two members.
    const Bytes list =
        GuildMemberListCompact({{2000001, 150001, 1, 42, 100, 1, 0}, {2000002, 150900, 4, 38, 300, 0, 1}});
    ASSERT_EQ(list.size(), 72u);
    // The shares come from the sum over the list: 100 + 300 = 400, so 100 is 25 percent and 300 is
    // 75 percent. The first record carries the player's own account, 2000001, and is the one that
    // gets the name set in SetUp.
    Receive({list});
    ASSERT_EQ(g_guildInfo.m_listMember.size(), 2u);
    EXPECT_EQ(g_guildInfo.m_nMemberCount, 2);
    const CGuildMemberInfo& self = g_guildInfo.m_listMember.front();
    const CGuildMemberInfo& bryn = g_guildInfo.m_listMember.back();
    EXPECT_EQ(self.m_strName, "Aldric");
    EXPECT_EQ(bryn.m_strName, "") << "others wait for their name";
    EXPECT_FLOAT_EQ(self.m_fExpShare, 25.0f);
    EXPECT_FLOAT_EQ(bryn.m_fExpShare, 75.0f);
    EXPECT_EQ((std::array<int, 5>{bryn.m_nJob, bryn.m_nLevel, bryn.m_nOnline, bryn.m_nPositionId,
                                  bryn.m_lastLogin}),
              (std::array<int, 5>{4, 38, 0, 1, 1700000000}));

    // One member joins only once the member page has loaded; its name from the cache or nameless.
    const CompactMember tova{2000003, 150903, 2, 27, 600, 1, 2};
    Receive({GuildMemberCompact(tova)});
    EXPECT_EQ(g_guildInfo.m_listMember.size(), 2u);
    // The same packet is sent before and after this flag is set: the first time it leaves the list
    // at two, the second time it adds the third member. The shares are then worked out anew over
    // 100 + 300 + 600 = 1000, which gives the new member 60 percent. With no name known, the
    // member shows message 581.
    g_guildInfo.m_bMembersRequested = 1;
    Receive({GuildMemberCompact(tova)});
    ASSERT_EQ(g_guildInfo.m_listMember.size(), 3u);
    EXPECT_EQ(g_guildInfo.m_listMember.back().m_strName, Msg(581));
    EXPECT_FLOAT_EQ(g_guildInfo.m_listMember.back().m_fExpShare, 60.0f);
}

TEST_F(MemberRecoveryPacketsTest, APartyMemberWithoutCharacterIdAndItsValue) {
    Receive({PartyMemberNoCharId({2000002, 0, "Bryn", "demo.gat", 1, 0}, "Velmor Wanderers", 1, 0)});
    ASSERT_EQ(g_partyState.m_partyList.size(), 1u);
    const CPartyMemberInfo& bryn = g_partyState.m_partyList.front();
    EXPECT_EQ(bryn.m_strName, "Bryn");
    EXPECT_EQ(bryn.m_nRole, 1);
    EXPECT_EQ(std::make_pair(bryn.m_job, bryn.m_level), std::make_pair(uint16_t{3}, uint16_t{4}));
    EXPECT_EQ(g_partyState.m_partyName, "Velmor Wanderers");
    EXPECT_EQ(g_partyState.m_partyOptionFlags, (std::array<int, 2>{1, 0}));
    // Account 2000009 is in no party entry. Its value must neither mark Bryn nor add a member, so
    // the list still has one entry afterwards.
    Receive({PartyMemberValue(2000002, 1), PartyMemberValue(2000009, 1)});
    EXPECT_EQ(g_partyState.m_partyList.front().m_bDead, 1);
    EXPECT_EQ(g_partyState.m_partyList.size(), 1u);
}

// Kind 5 adds to HP and kind 7 to SP: 100 + 70000 = 70100, and 50 - 5 = 45. A sum beyond the range
// of int stops at its end: 10 below the maximum plus 70000 gives the maximum, and -10 plus the
// minimum gives the minimum. Kind 6 changes neither value. Both values are compared in each case,
// so a change to the wrong one shows too.
TEST_F(MemberRecoveryPacketsTest, RecoveryRaisesHpOrSpWithinRange) {
    const int kMax = std::numeric_limits<int>::max();
    const struct {
        Bytes packet;
        int hp, sp; // before
        int wantHp, wantSp;
    } cases[] = {
        {Recovery32(5, 70000), 100, 50, 70100, 50},
        {Recovery(7, -5), 100, 50, 100, 45},
        {Recovery32(5, 70000), kMax - 10, 0, kMax, 0},
        {Recovery32(7, std::numeric_limits<int32_t>::min()), 0, -10, 0, std::numeric_limits<int>::min()},
        {Recovery32(6, 500), 100, 50, 100, 50},
    };
    for (const auto& c : cases) {
        g_playerState.m_hp = c.hp;
        g_playerState.m_sp = c.sp;
        Receive({c.packet});
        EXPECT_EQ(std::make_pair(g_playerState.m_hp, g_playerState.m_sp), std::make_pair(c.wantHp, c.wantSp))
            << std::hex << int{c.packet[0]} << " kind " << int{c.packet[2]};
    }
}

// The indices are pushed in the order 5, 6, so the front of each list is the record the packet
// names and the back is the one it must leave alone.
TEST_F(MemberRecoveryPacketsTest, AnItemsMarkLeavesTheInventoryCartAndStorage) {
    // Each list holds index 5 and index 6 marked; the packet names 5.
    for (ItemList* list : {&g_itemState.m_inventoryList, &g_itemState.m_cartList, &g_itemState.m_storageList})
        for (int index : {5, 6}) {
            CItemRecord r;
            r.m_index = index;
            r.SetItemId(1201);
            state::MarkFlag(r) = 1;
            list->push_back(r);
        }
    Receive({ItemFlagClear(5)});
    for (ItemList* list :
         {&g_itemState.m_inventoryList, &g_itemState.m_cartList, &g_itemState.m_storageList}) {
        ASSERT_EQ(list->size(), 2u);
        EXPECT_EQ(state::MarkFlag(list->front()), 0);
        EXPECT_EQ(state::MarkFlag(list->back()), 1) << "another index keeps its mark";
    }
}

// The player's own account gets message 1300 and a party member's gets 1301. Locations 2, 16 and
// 32 give a line for the party member, while location 4 gives none. Location 0 and an account
// outside the party stay silent as well.
TEST_F(MemberRecoveryPacketsTest, WornOutEquipmentIsNamedForThePlayerAndForPartyMembers) {
    CItemRecord sword;
    sword.SetItemId(1101);
    sword.m_isIdentified = 1;
    int slots[3];
    CGameStateEquip::GetEquipSlotIndices(2, slots);
    // A negative first index would mean that location 2 has no slot, and the sword could not be
    // put on below.
    ASSERT_GE(slots[0], 0);
    g_equipState.SetEquipSlotItem(slots[0], sword);
    CPartyMemberInfo bryn;
    bryn.m_bValid = 1;
    bryn.m_accountId = 2000002;
    bryn.m_strName = "Bryn";
    g_partyState.AddPartyMember(bryn);
    const struct {
        uint16_t location;
        uint32_t id;
        std::vector<std::pair<std::string, uint32_t>> lines;
    } cases[] = {
        {0, 2000001, {}},
        {2, 2000001, {{Msg(1300), 0x0000FF}}},
        {2, 2000002, {{Msg(1301), 0x0000FF}}},
        {32, 2000002, {{Msg(1301), 0x0000FF}}},
        {16, 2000002, {{Msg(1301), 0x0000FF}}},
        {4, 2000002, {}},
        {2, 2000009, {}},
    };
    for (const auto& c : cases) {
        Receive({EquipDamaged(c.location, c.id)});
        EXPECT_EQ(TakeChat(), c.lines) << c.location << " " << c.id;
    }
}

} // namespace
