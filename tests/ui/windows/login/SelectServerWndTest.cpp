// The list-choice dialog of the login screens, made by id and driven as the login mode drives it:
// set up, lines, preselect; then OK, double click, Enter, Escape, cancel and exit.
#include "LoginFixture.h"
#include "app/StringHelpers.h"

#include "ui/controls/UIButton.h"
#include "ui/controls/UIListBoxVariants.h"
#include "ui/windows/login/UISelectServerWnd.h"

namespace {

// These tests open the list dialog as window 2, operate it through numbered messages, and check
// what reaches the login mode and the registry. Open sends message 80 with the reply code and the
// registry value name, fills the list, then sends 40 to preselect a line, and 89 when the account
// layout is wanted. The outcomes are read from the mode's log of "reply:index" strings, the
// recorded sounds, the stored value and whether the window was posted. A posted window goes away
// at the next ProcessInput, so the tests run that before they open the dialog again.
class SelectServer : public LoginFixture {
  protected:
    /// The window as the login mode opens it for one of its lists.
    UISelectServerWnd* Open(int reply, const char* value, int lines, bool accountLayout = false) {
        auto* w = dynamic_cast<UISelectServerWnd*>(g_windowMgr.MakeWindow(2));
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        // The callers pass string literals, so the pointer carried in the message stays valid for
        // as long as the window lives.
        w->SendMsg(nullptr, 80, reply, reinterpret_cast<intptr_t>(value), 0, 0);
        for (int i = 0; i < lines; ++i)
            w->m_listBox->AddItem(("Eastreach " + std::to_string(i)).c_str());
        w->SendMsg(nullptr, 40, 0, 0, 0, 0);
        if (accountLayout)
            w->SendMsg(nullptr, 89, 0, 0, 0, 0);
        return w;
    }
};

} // namespace

TEST_F(SelectServer, PreselectsTheRememberedLineAndOkHandsItBack) {
    struct Case {
        const char* what;
        int serviceType;
        bool stored;
        int32_t value;
        int expected; // preselected and handed back
    } cases[] = {
        {"nothing stored, home service: the first line", 0, false, 0, 0},
        {"nothing stored: the line of the service type number", 2, false, 0, 2},
        {"the stored line", 0, true, 1, 1},
        {"a negative stored value: the first line", 0, true, -3, 0},
        {"a stored value past the list: its last line", 0, true, 9, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::Registry::DeleteKey(plat::Registry::LocalMachine, kSetupKey);
        g_serviceType = c.serviceType;
        // The registry holds unsigned values: -3 is written as 0xFFFFFFFD, and the window has to
        // take it as negative rather than as a line past the end.
        if (c.stored)
            WriteDword("NUMSERVER", static_cast<uint32_t>(c.value));
        m_mode->m_log.clear();
        m_sounds.clear();
        UISelectServerWnd* w = Open(10003, "NUMSERVER", 4);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->SelectedIndex(), c.expected);
        // Message 6 is a button press and 161 is the OK button. One press must send the reply with
        // the index, post the window, play one sound and store the index.
        w->SendMsg(nullptr, 6, 161, 0, 0, 0);
        EXPECT_EQ(m_mode->m_log, std::vector<std::string>({"10003:" + std::to_string(c.expected)}));
        EXPECT_TRUE(Posted(w));
        EXPECT_EQ(m_sounds.size(), 1u);
        // 99 is no line of the list, so it cannot pass for a stored choice.
        uint32_t stored = 99;
        EXPECT_TRUE(ReadDword("NUMSERVER", stored));
        EXPECT_EQ(static_cast<int>(stored), c.expected);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(SelectServer, OkWithoutASelectedLineDoesNothing) {
    // With no lines there is nothing to preselect even though message 40 is sent, and both ways to
    // confirm, the button and Enter, must leave the log, the sounds and the registry untouched.
    UISelectServerWnd* w = Open(10028, "NUMZONE", 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SelectedIndex(), -1);
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    g_windowMgr.SendEnterToDialog();
    EXPECT_TRUE(m_mode->m_log.empty());
    EXPECT_TRUE(m_sounds.empty());
    EXPECT_FALSE(Posted(w));
    EXPECT_FALSE(HasValue("NUMZONE"));
}

TEST_F(SelectServer, DoubleClickAndEnterActAsOkWhileEscapeDoesNothing) {
    // A double click on the third line (16-pixel lines).
    UISelectServerWnd* w = Open(10019, "NUMACCOUNT", 4, true);
    ASSERT_NE(w, nullptr);
    // The press comes first, as with a real mouse, and selects the line: y is 36, and 36 / 16
    // gives index 2. The double click then confirms it.
    w->m_listBox->OnLBtnDown(20, 2 * 16 + 4);
    w->m_listBox->OnLBtnDblClk(20, 2 * 16 + 4);
    EXPECT_EQ(m_mode->m_log, std::vector<std::string>({"10019:2"}));
    EXPECT_TRUE(Posted(w));
    g_windowMgr.ProcessInput();

    // Enter after two steps down from the preselected first line; Escape before it.
    m_mode->m_log.clear();
    // The double click stored 2 under the same value name; left there, it would be preselected and
    // the steps below would not start from the first line.
    plat::Registry::DeleteKey(plat::Registry::LocalMachine, kSetupKey);
    w = Open(10022, "NUMACCOUNT", 4, true);
    ASSERT_NE(w, nullptr);
    // Message 19 moves down and 18 moves up, so the selection runs 1, 2, 1, 2. Message 1 is
    // Escape, which must neither reply nor change the line that Enter then sends.
    w->SendMsg(nullptr, 19, 0, 0, 0, 0);
    w->SendMsg(nullptr, 19, 0, 0, 0, 0);
    w->SendMsg(nullptr, 18, 0, 0, 0, 0);
    w->SendMsg(nullptr, 19, 0, 0, 0, 0);
    w->SendMsg(nullptr, 1, 0, 0, 0, 0);
    EXPECT_TRUE(m_mode->m_log.empty()) << "Escape";
    EXPECT_FALSE(Posted(w));
    g_windowMgr.SendEnterToDialog();
    EXPECT_EQ(m_mode->m_log, std::vector<std::string>({"10022:2"}));
}

TEST_F(SelectServer, EachListRemembersItsOwnChoice) {
    UISelectServerWnd* w = Open(10003, "NUMSERVER", 4);
    // The server list moves from 0 to 1 and stores 1. The zone list must still open at 0 and
    // stores 2 after two steps, and reopening the server list must give 1 again.
    w->SendMsg(nullptr, 19, 0, 0, 0, 0);
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    g_windowMgr.ProcessInput();
    w = Open(10028, "NUMZONE", 4);
    EXPECT_EQ(w->SelectedIndex(), 0) << "the zone list keeps its own value";
    w->SendMsg(nullptr, 19, 0, 0, 0, 0);
    w->SendMsg(nullptr, 19, 0, 0, 0, 0);
    w->SendMsg(nullptr, 6, 161, 0, 0, 0);
    g_windowMgr.ProcessInput();
    w = Open(10003, "NUMSERVER", 4);
    EXPECT_EQ(w->SelectedIndex(), 1);
    uint32_t zone = 0;
    EXPECT_TRUE(ReadDword("NUMZONE", zone));
    EXPECT_EQ(zone, 2u);
}

TEST_F(SelectServer, CancelExitAndTheAccountLayout) {
    UISelectServerWnd* w = Open(10003, "NUMSERVER", 2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_exitButton->m_x, 434) << "outside the 280-pixel window";
    // Without message 89 this control too is parked out of sight, to the left of the window.
    EXPECT_EQ(Child(w, 377)->m_x, -100);

    // Exit, answered Cancel: nothing; answered OK: quit, then the window closes.
    m_mode->m_answer = 165;
    w->SendMsg(nullptr, 6, 198, 0, 0, 0);
    EXPECT_TRUE(m_mode->m_log.empty());
    EXPECT_FALSE(Posted(w));
    ASSERT_EQ(m_mode->m_boxes.size(), 1u);
    // A box is recorded as its text, title, button ids and size, joined by bars.
    EXPECT_EQ(m_mode->m_boxes[0], std::string(GetMsgString(17)) + "|" + std::string(BoxTitle()) + "|164,165|280x120");
    m_mode->m_answer = 164;
    w->SendMsg(nullptr, 6, 198, 0, 0, 0);
    EXPECT_EQ(m_mode->m_log, std::vector<std::string>({"2:0"}));
    EXPECT_TRUE(Posted(w));
    g_windowMgr.ProcessInput();

    m_mode->m_log.clear();
    w = Open(10019, "NUMACCOUNT", 2, true);
    // Message 89 brings the exit button inside the window, from x 434 to 234.
    EXPECT_EQ(w->m_exitButton->m_x, 234);
    EXPECT_EQ(w->m_exitButton->m_y, 200 - 24);
    // Cancel sends its own code, 10006, instead of the 10019 given to Open.
    w->SendMsg(nullptr, 6, 162, 0, 0, 0);
    EXPECT_EQ(m_mode->m_log, std::vector<std::string>({"10006:0"}));
    EXPECT_TRUE(Posted(w));
    EXPECT_FALSE(HasValue("NUMACCOUNT")) << "cancel remembers nothing";
}
