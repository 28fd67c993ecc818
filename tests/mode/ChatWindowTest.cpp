// The chat window's way to the game mode: a line entered reaches it as a chat command with its
// arguments, its message text becoming the last chat input; chat lines from the window manager
// are added to the history.
#include "ChatFixture.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "mode/game/chat/ChatCommands.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/windows/chat/UINewChatWnd.h"

#include <array>

namespace {

class RecordingMode : public CMode {
  public:
    struct Call {
        int message;
        intptr_t code;
        std::array<std::string, 3> args;
        std::string lastInput;
    };
    intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t, intptr_t = 0) override {
        Call call{message, a, {}, g_windowMgr.GetLastChatInput()};
        if (b)
            for (int i = 0; i < 3; ++i)
                call.args[static_cast<size_t>(i)] = reinterpret_cast<const std::string*>(b)[i];
        calls.push_back(call);
        return 0;
    }
    std::vector<Call> calls;
};

using ChatWindow = ChatWindowTest<RecordingMode>;

TEST_F(ChatWindow, EnteredLinesBecomeChatCommands) {
    const struct {
        std::string line;
        int code;
        std::string arg0;
        std::string lastInput;
    } cases[] = {
        {"/where", 9, "", ""},
        {"hello Velmor", 0, "", "hello Velmor"},
        {"/ex Mira", 18, "Mira", "hello Velmor"},
    };
    for (const auto& c : cases) {
        mode.calls.clear();
        Enter(c.line);
        ASSERT_EQ(mode.calls.size(), 1u) << c.line;
        EXPECT_EQ(mode.calls[0].message, 42) << c.line;
        EXPECT_EQ(mode.calls[0].code, c.code) << c.line;
        EXPECT_EQ(mode.calls[0].args[0], c.arg0) << c.line;
        EXPECT_EQ(mode.calls[0].lastInput, c.lastInput) << c.line;
        EXPECT_STREQ(chat->m_chatEdit->GetText(), "") << c.line;
    }
    mode.calls.clear();
    Enter("");
    EXPECT_TRUE(mode.calls.empty()) << "an empty line sends nothing";
}

TEST_F(ChatWindow, ManagerLinesReachTheHistory) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>("Velmor (velmor) : 150, 150"), 0x64FFFF, 0, 0);
    g_windowMgr.SendMsg(19, reinterpret_cast<intptr_t>("Velmor (velmor) : 150, 150"), 0x64FFFF, 0, 0);
    ASSERT_EQ(chat->m_tabBoxes.size(), 1u);
    ASSERT_EQ(chat->m_tabBoxes[0]->m_items.size(), 1u);
    EXPECT_EQ(chat->m_tabBoxes[0]->m_items[0], "Velmor (velmor) : 150, 150");
    chat->SetShow(0);
    g_windowMgr.SendMsg(3, 0, 0, 0, 0);
    EXPECT_TRUE(chat->m_show);
}

// Without the battle mode Enter cannot close the input line, so turning it off opens a closed one;
// turning it on again leaves the line as it is.
TEST_F(ChatWindow, BattleModeOffOpensAClosedInputLine) {
    CChatCommands commands{*this};
    const std::string none[3];
    g_windowMgr.m_bCanSetChatMode = 1;
    ASSERT_EQ(g_windowMgr.m_chatMode, 0);
    commands.ProcessChatCommand(135, none);
    EXPECT_EQ(g_windowMgr.m_bCanSetChatMode, 0);
    EXPECT_EQ(g_windowMgr.m_chatMode, 1) << "the input line opened";
    commands.ProcessChatCommand(135, none);
    EXPECT_EQ(g_windowMgr.m_bCanSetChatMode, 1);
    EXPECT_EQ(g_windowMgr.m_chatMode, 1);
}

} // namespace
