// The game mode's chat cases end to end: a line typed into the chat window leaves as the public
// chat packet, a chat command that re-enters the mode runs each of its commands, and the name
// answers of the map server reach the mode's caches through the packet table.
#include "ChatFixture.h"
#include "MainScript.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "mode/game/chat/ModeChat.h"
#include "MouseInput.h"
#include "state/GameStateDisplay.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UISigns.h"
#include "mode/game/packets/ZonePacketTable.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/controls/UIEditVariants.h"

namespace {

using nettest::Wire;
using Bytes = std::vector<uint8_t>;

class ModeChatTest : public ChatWindowTest<CGameMode> {
  protected:
    void TearDown() override {
        g_cmdSwitches = CmdSwitchValues();
        g_displayState.m_isEmblemFrameOn = 0;
        ChatWindowTest<CGameMode>::TearDown();
    }
};

TEST_F(ModeChatTest, ATypedLineLeavesAsPublicChat) {
    Enter("hello Velmor");
    const std::string line = "Aldric : hello Velmor";
    EXPECT_EQ(TakeSent(),
              std::vector<Bytes>{Wire().U16(0x00F3).U16(static_cast<uint32_t>(4 + line.size())).Raw(
                                            Bytes(line.begin(), line.end())).bytes});
}

TEST_F(ModeChatTest, ACommandSetRunsEachOfItsCommands) {
    Enter("/q3");
    EXPECT_EQ(g_cmdSwitches.quickSpell, 1);
    EXPECT_EQ(g_cmdSwitches.quickSpell2, 1);
}

// "/shopping" is the switch the shop signs go by: with it on, a single click on another player's
// sign asks the map server for the shop's goods.
TEST_F(ModeChatTest, TheShoppingCommandLetsASingleClickOnAShopSignOpenTheShop) {
    auto* sign = new UIMerchantShopTitle(0);
    sign->Create(120, 34);
    sign->Move(300, 200);
    g_windowMgr.AddWindow(sign);
    sign->SendMsg(nullptr, 28, 2000002, 0, 0, 0);
    const Bytes request = Wire().U16(0x0130).U32(2000002).bytes;
    struct Step {
        const char* line; // typed first; null: none
        bool opens;
    } steps[] = {{nullptr, false}, {"/shopping", true}, {"/sh", false}};
    for (const Step& s : steps) {
        if (s.line)
            Enter(s.line);
        TakeSent();
        Advance(5000); // past the wait between two shop requests
        vel::test::ClickAt(sign, 10, 10);
        EXPECT_EQ(TakeSent(), s.opens ? std::vector<Bytes>{request} : std::vector<Bytes>{})
            << (s.line ? s.line : "before any command");
    }
}

// The emblem frame of "/emblemframe" is the one the emblems over characters are drawn with.
TEST_F(ModeChatTest, TheEmblemFrameCommandFramesTheEmblemsOverCharacters) {
    UIEmblemWnd emblem;
    emblem.OnProcess();
    EXPECT_EQ(emblem.m_w, 24);
    Enter("/emblemframe");
    emblem.OnProcess();
    EXPECT_EQ(emblem.m_w, 28);
    Enter("/emblemframe");
    emblem.OnProcess();
    EXPECT_EQ(emblem.m_w, 24);
}

TEST_F(ModeChatTest, NameAnswersReachTheCaches) {
    const Bytes full =
        Wire().U16(0x0195).U32(2000002).Text("Mira", 24).Text("", 24).Text("Velmor Guard", 24).Text("", 24).bytes;
    const Bytes name = Wire().U16(0x0194).U32(150001).Text("Cora", 24).bytes;
    for (const Bytes* p : {&full, &name}) {
        const int id = (*p)[0] | (*p)[1] << 8;
        ZonePacketHandler handler = ZonePacketTable::Get().HandlerOf(id);
        ASSERT_NE(handler, nullptr) << std::hex << id;
        handler(mode, p->data(), static_cast<uint16_t>(p->size()));
    }
    EXPECT_EQ(mode.GetActorName(2000002), "Mira");
    EXPECT_EQ(mode.GetCharInfo(2000002).guildName, "Velmor Guard");
    EXPECT_EQ(mode.GetCharName(150001), "Cora");
    EXPECT_EQ(mode.FindActorIdByName("Mira"), 2000002);
}

TEST_F(ModeChatTest, TheStatusIconUnderTheMouseShowsTheMainScriptsDescription) {
    vel::test::HeldMainScript held;
    vel::test::MainScript("function GetStateIconDescript(icon, line)\n"
                          "  if icon == 8 and line == 1 then return 'Blessing', 255, 0, 0 end\n"
                          "  return '', 0, 0, 0\n"
                          "end\n"
                          "function GetTimeLimitInfo(icon) return 0, -1 end\n");
    CGameMode::s_statusRecords = {{8, 999999, 0, 0, 0}};
    CGameMode::s_statusIds = {8};
    // The first icon of the column at the right edge of a 640 x 480 screen.
    mode.Chat().UpdateStatusIconTooltip(640 - 18 - 10, 180);
    UITransBalloonText* balloon = mode.Chat().tooltip.m_stateInfoBalloon.Get();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->m_show, 1);
    EXPECT_EQ(balloon->m_lines, std::vector<std::string>{"Blessing"});
    EXPECT_EQ(balloon->m_lineColors, std::vector<uint32_t>{0x0000FF}) << "red, as the script gave it";
    CGameMode::s_statusRecords.clear();
    CGameMode::s_statusIds.clear();
}

} // namespace
