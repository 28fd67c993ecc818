// The menu a right click on another character opens in the world, through the game mode itself:
// the entries the player's guild rights, skills, party and refusals allow, and an entry chosen with
// a click on the menu.
#include "ActorWire.h"
#include "ChatWire.h"
#include "ItemWire.h"
#include "RealWindow.h"
#include "SkillWire.h"
#include "ZonePacketFixture.h"
#include "ZoneWire.h"

#include "Contents/WhisperBlock/WhisperBlockMgr.h"

#include "actor/Pc.h"
#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "data/lua/LuaScript.h"
#include "mode/game/chat/ModeChat.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateData.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/windows/frame/UIMessageBox.h"
#include "ui/windows/menu/UIMenuWnd.h"
#include "ui/windows/system/SmallPromptWnds.h"
#include "world/ActorPickNode.h"

#include <gtest/gtest.h>
#include <lauxlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using nettest::Wire;

class ActorMenuInWorldTest : public ZonePacketTest {
  protected:
    static constexpr uint32_t kMira = 2000002;
    static constexpr int kJob = 7;

    void SetUp() override {
        ZonePacketTest::SetUp();
        RegisterWindowClasses();
        windowMgr.m_makeWindow = [](int id) { return id == 18 ? MakeRealWindow(18) : nullptr; };
        PutActor<CPc>(kMira, kJob);
        // The map server names the character, without a guild.
        Receive(
            {Wire().U16(0x0195).U32(kMira).Text("Mira", 24).Text("", 24).Text("", 24).Text("", 24).bytes});
        g_mouse.m_liveX = 100;
        g_mouse.m_liveY = 50;
    }
    void TearDown() override {
        windowMgr.m_makeWindow = nullptr;
        g_adminAids.clear();
        ZonePacketTest::TearDown();
    }
    /// 0x016c: the player's guild, its emblem, the rights (bit 0 invite, bit 4 expel), the master byte.
    static Bytes GuildBasicInfo(uint32_t guild, uint32_t rights, uint8_t master) {
        return Wire().U16(0x016c).U32(guild).U32(1).U32(rights).U8(master).Zeros(28).bytes;
    }
    /// A frame with the pointer on Mira.
    void FrameOverMira() {
        g_actorPickNode.AddArea(
            new CPickArea{90, 40, 0.5f, 110, 60, 0.5f, static_cast<int>(kMira), kJob, 0, 0});
        Frame();
    }
    /// A right click on Mira: pressed and released in place.
    void RightClickMira() {
        Right(true);
        FrameOverMira();
        Right(false);
        FrameOverMira();
    }
    std::vector<int> Commands() { return mode->Chat().menu.m_menuCommands; }
    static bool Has(const std::vector<int>& commands, int code) {
        return std::find(commands.begin(), commands.end(), code) != commands.end();
    }
    /// A click on the menu's entry of that command, as the player picks it.
    void Choose(int code) {
        auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(18));
        ASSERT_NE(menu, nullptr) << "no menu open";
        const std::vector<int> commands = Commands();
        const auto it = std::find(commands.begin(), commands.end(), code);
        ASSERT_NE(it, commands.end()) << "no entry " << code;
        const int number = static_cast<int>(it - commands.begin());
        for (int slot = 0; slot * UIMenuWnd::kSlotHeight < menu->m_h; ++slot)
            if (!menu->IsSeparator(slot) && menu->ItemOfSlot(slot) == number) {
                menu->OnLBtnUp(4, slot * UIMenuWnd::kSlotHeight + 2);
                return;
            }
        FAIL() << "entry " << code << " not on the menu";
    }
    /// A chat ban of `minutes` given to Mira through the menu's count box.
    void BanMira(const char* minutes) {
        RightClickMira();
        Choose(24);
        UICntWnd* box = nullptr;
        for (UIWindow* w : g_windowMgr.m_topLevel)
            if (auto* b = dynamic_cast<UICntWnd*>(w))
                box = b;
        ASSERT_NE(box, nullptr);
        box->m_numberField->SetText(minutes);
        box->SendMsg(nullptr, kMsgControl, MB_RESULT_OK, 0, 0, 0);
    }
};

TEST_F(ActorMenuInWorldTest, TheGuildEntriesFollowTheRightsTheGuildPacketGave) {
    struct Case {
        uint32_t rights;
        uint8_t master;
        bool invite, allianceAndHostility;
    } cases[] = {
        {0x00, 0, false, false}, {0x01, 0, true, false},
        {0x10, 0, false, false}, // the right to expel invites nobody
        {0x00, 1, false, true},  {0x11, 1, true, true},
    };
    for (const Case& c : cases) {
        Receive({GuildBasicInfo(77, c.rights, c.master)});
        RightClickMira();
        const std::vector<int> commands = Commands();
        ASSERT_FALSE(commands.empty()) << c.rights;
        EXPECT_EQ(Has(commands, 22), c.invite) << c.rights << " " << int{c.master};
        EXPECT_EQ(Has(commands, 25), c.allianceAndHostility) << c.rights << " " << int{c.master};
        EXPECT_EQ(Has(commands, 26), c.allianceAndHostility) << c.rights << " " << int{c.master};
        g_windowMgr.DeleteWindow(18);
        Frame(1000);
    }
    // Outside a guild the rights mean nothing.
    Receive({GuildBasicInfo(0, 0x11, 1)});
    RightClickMira();
    EXPECT_FALSE(Has(Commands(), 22));
    EXPECT_FALSE(Has(Commands(), 25));
}

TEST_F(ActorMenuInWorldTest, TheTradeEntryAsksForATradeAndClosesTheMenu) {
    RightClickMira();
    Choose(4);
    const Bytes request = Wire().U16(0x00E4).U32(kMira).bytes;
    EXPECT_EQ(Sent(request.size()), request);
    EXPECT_EQ(g_windowMgr.GetWindow(18), nullptr) << "the choice closes the menu";
}

TEST_F(ActorMenuInWorldTest, ABanGivenFromTheMenuIsListedByTheChatBanList) {
    g_adminAids = {2000001};
    g_characterState.m_charName = "Aldric";
    windowMgr.m_makeWindow = [](int id) { return id == 18 || id == 103 ? MakeRealWindow(id) : nullptr; };
    // The player gives Mira a ban of 30 minutes through the menu's count box.
    BanMira("30");
    Frame();
    ASSERT_EQ(g_chatState.m_prohibitionLog.size(), 1u);
    // The list of Mira's bans, opened from the same menu, shows it.
    RightClickMira();
    Choose(35);
    auto* list = dynamic_cast<UIProhibitListWnd*>(g_windowMgr.GetWindow(103));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_accountId, static_cast<int>(kMira));
    EXPECT_TRUE(list->Shows(g_chatState.m_prohibitionLog.back()));
    // Another character of the account did not give it.
    g_characterState.m_charName = "Bryn";
    EXPECT_FALSE(list->Shows(g_chatState.m_prohibitionLog.back()));
}

// The chat-ban count entry shows the number of bans the player gave the character, wherever the
// table's text puts its number.
TEST_F(ActorMenuInWorldTest, TheChatBanCountEntryShowsTheCount) {
    g_adminAids = {2000001};
    g_characterState.m_charName = "Aldric";
    windowMgr.m_makeWindow = [](int id) { return id == 18 ? MakeRealWindow(id) : nullptr; };
    for (int ban = 0; ban < 2; ++ban) {
        BanMira("10");
        Frame(1000);
    }
    const auto countEntry = [this]() -> std::string {
        RightClickMira();
        auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(18));
        if (!menu)
            return "no menu";
        const std::vector<int> commands = Commands();
        const auto it = std::find(commands.begin(), commands.end(), 35);
        if (it == commands.end())
            return "no entry";
        const int number = static_cast<int>(it - commands.begin());
        std::string text = "not on the menu";
        for (int slot = 0; slot < static_cast<int>(menu->m_slots.size()); ++slot)
            if (!menu->IsSeparator(slot) && menu->ItemOfSlot(slot) == number)
                text = menu->m_slots[static_cast<size_t>(slot)];
        g_windowMgr.DeleteWindow(18);
        Frame(1000);
        return text;
    };
    for (const auto& [pattern, shown] : std::vector<std::pair<std::string, std::string>>{
             {"Bans given: %d", "Bans given: 2"}, {"Bans given: %s", "Bans given: 2"}, {"Bans", "Bans"}}) {
        ResetMsgStringTable();
        folder.Write("data/msgStringTable.txt",
                     vel::test::NumberedMsgStrings(kMsgStringCount - 1, {{713, pattern}}));
        LoadMsgStringTable();
        EXPECT_EQ(countEntry(), shown) << pattern;
    }
}

TEST_F(ActorMenuInWorldTest, TheAdoptionEntryComesWithTheSkillTheLevelAndALowPartyMember) {
    // Mira (no level above 50) is in the player's party; the player is level 70.
    Receive({chatwire::PartyList(
        true, "Hearth",
        {{2000001, 150001, "Aldric", "velmor.gat", 0, 0}, {kMira, 150002, "Mira", "velmor.gat", 1, 0}})});
    Receive({zonewire::StatusValue(11, 70)});
    RightClickMira();
    EXPECT_FALSE(Has(Commands(), 36)) << "not without the skill";
    g_windowMgr.DeleteWindow(18);
    Frame(1000);
    Receive({skillwire::OneSkill(0x0111, {336, 4, 1, 10, 1, 0})});
    RightClickMira();
    EXPECT_TRUE(Has(Commands(), 36));
}

// A character that learnt the adoption skill before has it from the skill list of its log-in, and
// a list without it takes it away (another character of the same run).
TEST_F(ActorMenuInWorldTest, TheAdoptionEntryFollowsTheSkillList) {
    Receive({chatwire::PartyList(
        true, "Hearth",
        {{2000001, 150001, "Aldric", "velmor.gat", 0, 0}, {kMira, 150002, "Mira", "velmor.gat", 1, 0}})});
    Receive({zonewire::StatusValue(11, 70)});
    Receive({skillwire::SkillList(0x010f, {{1, 0, 9, 0, 1, 0}, {336, 4, 1, 10, 1, 0}})});
    RightClickMira();
    EXPECT_TRUE(Has(Commands(), 36)) << "the skill came with the list";
    g_windowMgr.DeleteWindow(18);
    Frame(1000);
    // A baby or an advanced first job is not adopted.
    for (int job : {4023, 4008}) {
        Find(kMira)->SetJob(job);
        RightClickMira();
        EXPECT_FALSE(Has(Commands(), 36)) << job;
        g_windowMgr.DeleteWindow(18);
        Frame(1000);
    }
    Find(kMira)->SetJob(kJob);
    Receive({skillwire::SkillList(0x010f, {{1, 0, 9, 0, 1, 0}})});
    RightClickMira();
    EXPECT_FALSE(Has(Commands(), 36)) << "a list without it";
}

TEST_F(ActorMenuInWorldTest, ARefusedNameIsNotOfferedAsAFriend) {
    ASSERT_TRUE(CWhisperBlockMgr::CreateInstance());
    RightClickMira();
    EXPECT_TRUE(Has(Commands(), 10)) << "a name not refused can be a friend";
    // Refusing Mira's whispers from the menu puts her on the ignore list.
    Choose(12);
    Frame(1000);
    RightClickMira();
    EXPECT_FALSE(Has(Commands(), 10));
    EXPECT_TRUE(Has(Commands(), 13)) << "the menu offers to take the refusal back";
    CWhisperBlockMgr::DestroyInstance();
}

} // namespace

// Feeding the pet from its menu entry asks the server only with the pet's food in the inventory;
// without it the chat says which food is missing.
TEST_F(ActorMenuInWorldTest, FeedingThePetNeedsItsFoodAtHand) {
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    ASSERT_EQ(luaL_dostring(lua->GetState(), "function GetPetFood(job) return 537 end"), 0);
    lua_settop(lua->GetState(), 0);
    g_dataState.m_luaScript = std::move(lua);
    Receive({zonewire::PetInfo("Tova", 10, 20, 900, 1002)});
    const auto feed = [this] {
        mode->Chat().menu.m_menuCommands = {29};
        mode->Chat().menu.RunMenuCommand(0);
        UINormalMB* box = nullptr;
        for (UIWindow* w : g_windowMgr.m_topLevel)
            if (auto* b = dynamic_cast<UINormalMB*>(w))
                box = b;
        ASSERT_NE(box, nullptr);
        box->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter means OK
        g_windowMgr.ProcessInput();
    };
    TakeChat();
    feed();
    EXPECT_TRUE(Sent().empty()) << "no food at hand";
    const auto lines = TakeChat();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].second, 0x1E1EF5u);
    Receive({itemwire::List(0x0991, {itemwire::E24({3, 537, 0, 1, 4})})});
    feed();
    EXPECT_EQ(Sent(), Wire().U16(0x01a1).U8(1).bytes);
    g_dataState.m_luaScript.reset();
}

// While a mail is being written (its window open) the pet's feed entry only says so in the chat;
// with the window closed it asks for the feeding.
TEST_F(ActorMenuInWorldTest, ThePetIsNotFedWhileAMailIsWritten) {
    constexpr uint32_t kPet = 110070;
    constexpr int kPetJob = 1002;
    Receive({actorwire::NpcEntryOld(7, kPet, kPetJob, 6, 12, 10), actorwire::PetValue(0, kPet, 0)});
    const auto rightClickPet = [this] {
        for (bool down : {true, false}) {
            Right(down);
            g_actorPickNode.AddArea(
                new CPickArea{90, 40, 0.5f, 110, 60, 0.5f, static_cast<int>(kPet), kPetJob, 3, 0});
            Frame();
        }
    };
    const auto feedBoxes = [] {
        int n = 0;
        for (UIWindow* w : g_windowMgr.m_topLevel)
            if (dynamic_cast<UINormalMB*>(w))
                ++n;
        return n;
    };
    UIWindow* mail = g_windowMgr.MakeWindow(kWndZizozCompose);
    ASSERT_NE(mail, nullptr);
    // Away from the pet, so that the click lands on the pet.
    mail->Resize(20, 20);
    mail->Move(0, 0);
    rightClickPet();
    ASSERT_TRUE(Has(Commands(), 29)) << "the own pet's menu";
    TakeChat();
    Choose(29);
    EXPECT_EQ(TakeChat(), (std::vector<std::pair<std::string, uint32_t>>{{Msg(2985), 0xFFu}}));
    EXPECT_EQ(feedBoxes(), 0);

    g_windowMgr.DeleteWindow(kWndZizozCompose);
    Frame(1000);
    rightClickPet();
    Choose(29);
    EXPECT_TRUE(TakeChat().empty());
    EXPECT_EQ(feedBoxes(), 1) << "the feeding is asked for";
}

// A character running a shop (its sign came with 0x0131) offers no menu but, to an administrator,
// the one entry that closes the stall; once the shop closed (0x0132) the full menu is back.
TEST_F(ActorMenuInWorldTest, AStallKeeperOffersOnlyTheStallClosingToAnAdministrator) {
    Receive({Wire().U16(0x0131).U32(kMira).Text("Velmor wares", 80).bytes});
    Frame();
    const UIWindow* sign = Find(kMira)->m_overheadWnds[2];
    ASSERT_NE(sign, nullptr);
    // The click lands on Mira, clear of the sign over her head.
    const int x = sign->m_x + sign->m_w + 30, y = sign->m_y + sign->m_h + 30;
    const auto rightClick = [&] {
        g_mouse.m_liveX = x;
        g_mouse.m_liveY = y;
        for (bool down : {true, false}) {
            Right(down);
            g_actorPickNode.AddArea(new CPickArea{
                static_cast<float>(x - 10), static_cast<float>(y - 10), 0.5f, static_cast<float>(x + 10),
                static_cast<float>(y + 10), 0.5f, static_cast<int>(kMira), kJob, 0, 0});
            Frame();
        }
    };
    rightClick();
    EXPECT_EQ(g_windowMgr.GetWindow(18), nullptr) << "a plain account gets no menu";
    Frame(1000);
    g_adminAids = {2000001};
    rightClick();
    EXPECT_NE(g_windowMgr.GetWindow(18), nullptr);
    EXPECT_EQ(Commands(), std::vector<int>{65});
    g_windowMgr.DeleteWindow(18);
    Frame(1000);
    Receive({Wire().U16(0x0132).U32(kMira).bytes});
    Frame();
    rightClick();
    EXPECT_TRUE(Has(Commands(), 28)) << "the administrator's full menu is back";
}
