// Chat commands typed into the chat window on an entered map: what they read of the map, the
// player, the camera and the name caches through the game mode itself, and what they send or print.
#include "ChatWindowSetup.h"
#include "ZonePacketFixture.h"

#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "state/GameStateChat.h"
#include "world/View.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class ChatCommandsInWorldTest : public ZonePacketTest {
  protected:
    void SetUp() override {
        ZonePacketTest::SetUp();
        vel::test::InitClientCommands();
        g_cmdSwitches = CmdSwitchValues();
        chat = vel::test::MakeGeneralChatWindow();
    }
    void TearDown() override {
        g_cmdSwitches = CmdSwitchValues();
        // Enter on the empty input line closes it, so that later keys reach the hot keys again.
        if (g_windowMgr.m_chatMode)
            chat->ToggleInput();
        ZonePacketTest::TearDown();
    }
    void Type(const std::string& line) { vel::test::TypeIntoChat(*chat, line); }
    static uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

    UINewChatWnd* chat = nullptr;
};

TEST_F(ChatCommandsInWorldTest, WhereNamesTheMapAndThePlayersCell) {
    Type("/where");
    const std::vector<std::string> lines = Texts();
    ASSERT_FALSE(lines.empty());
    const std::string want = "(velmor) : 4, 12";
    EXPECT_NE(lines.front().find(want), std::string::npos) << lines.front();
    EXPECT_EQ(lines.front().size(), lines.front().rfind(want) + want.size()) << "the line ends with the cell";
}

TEST_F(ChatCommandsInWorldTest, SetCameraSendsTheGivenValuesAndTheCamerasOwnForTheRest) {
    Frame();
    const CView& view = *mode->m_view;
    struct Case {
        std::string line;
        float distance, rotation, latitude;
    } cases[] = {
        {"/setcamera 300 45 -60", 300, 45, -60},
        {"/setcamera range 120", 120, view.m_curLongitude, view.m_curLatitude},
        {"/setcamera rotation 90", view.m_curDistance, 90, view.m_curLatitude},
        {"/setcamera latitude -30", view.m_curDistance, view.m_curLongitude, -30},
    };
    for (const Case& c : cases) {
        Type(c.line);
        const Bytes want = nettest::Wire()
                               .U16(0x0A77)
                               .U8(0)
                               .U32(Bits(c.distance))
                               .U32(Bits(c.rotation))
                               .U32(Bits(c.latitude))
                               .bytes;
        EXPECT_EQ(Sent(want.size()), want) << c.line;
    }
}

TEST_F(ChatCommandsInWorldTest, DealAsksForATradeWithTheActorOfThatName) {
    Receive({nettest::Wire().U16(0x0195).U32(2000002).Text("Mira", 24).Text("", 24).Text("", 24).Text("", 24).bytes});
    Type("/deal Nobody");
    Type("/deal Mira");
    const Bytes want = nettest::Wire().U16(0x00E4).U32(2000002).bytes;
    EXPECT_EQ(Sent(want.size()), want) << "only the known name asks";
}

TEST_F(ChatCommandsInWorldTest, StateInfoTurnsOnAndOffAndSaysSo) {
    Type("/stateinfo");
    EXPECT_EQ(g_cmdSwitches.stateInfo, 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{GetMsgString(1702)});
    Type("/stateinfo");
    EXPECT_EQ(g_cmdSwitches.stateInfo, 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{GetMsgString(1703)});
}

} // namespace
