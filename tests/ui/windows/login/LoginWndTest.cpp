// The account login dialog made by id: connect and its length rule, the remembered account name
// (never the password), the buttons each service gets, and the messages the login mode receives.
#include "LoginFixture.h"

#include "platform/process/Process.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/windows/login/UILoginWnd.h"

#include <fstream>

namespace {

// Shared steps for tests that drive the account dialog through the window manager and then read
// back its fields, the fixture's log of messages and boxes, and the registry.
class LoginWnd : public LoginFixture {
  protected:
    // A window of another type fails the cast and gives null as well. EXPECT_NE records the
    // failure but still returns, so the callers assert on the result before using it.
    UILoginWnd* Open() {
        auto* w = dynamic_cast<UILoginWnd*>(g_windowMgr.MakeWindow(3));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Type takes no target, so the edit must hold the focus first. Clearing the text keeps a name
    // filled in by the dialog from being joined to the typed one.
    void TypeInto(UIEditCtrl* edit, const std::string& text) {
        g_windowMgr.SetFocus(edit);
        edit->SetText("");
        Type(text);
    }
    // Built from the byte range rather than as a C string, so the zero bytes after the name stay
    // in the result and can be compared.
    static std::string StoredId() {
        const std::vector<uint8_t> bytes = ReadBytes("ID");
        return std::string(bytes.begin(), bytes.end());
    }
};

} // namespace

TEST_F(LoginWnd, ConnectNeedsFourBytesInBothFieldsAndSendsPasswordAccountConnect) {
    struct Case {
        const char* account;
        const char* password;
        bool sent;
    } cases[] = {
        {"abc", "secret", false},
        {"velmor", "abc", false},
        {"", "", false},
        {"abcd", "wxyz", true},
        {"velmor", "draught77", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " / " + c.password);
        m_mode->m_log.clear();
        m_mode->m_boxes.clear();
        m_mode->m_answer = 161;
        m_sounds.clear();
        UILoginWnd* w = Open();
        ASSERT_NE(w, nullptr);
        TypeInto(w->m_accountEdit, c.account);
        TypeInto(w->m_passwordEdit, c.password);
        // Enter in the focused edit goes up to the window as connect.
        g_windowMgr.SendEnterToDialog();
        // The list was emptied before the dialog opened, so one sound is expected over the whole
        // case, whether connect is accepted or refused.
        EXPECT_EQ(m_sounds.size(), 1u);
        if (c.sent) {
            // Comparing whole vectors fixes the order too: for abcd / wxyz the log must read
            // 10007:wxyz, 10008:abcd, 10000:0, with both fields handed over before the connect.
            EXPECT_EQ(m_mode->m_log, std::vector<std::string>({std::string("10007:") + c.password,
                                                               std::string("10008:") + c.account, "10000:0"}));
            EXPECT_TRUE(m_mode->m_boxes.empty());
            EXPECT_TRUE(Posted(w));
        } else {
            EXPECT_TRUE(m_mode->m_log.empty());
            ASSERT_EQ(m_mode->m_boxes.size(), 1u);
            // The text before the bar is compared; whatever the log entry holds after it is
            // ignored.
            EXPECT_EQ(m_mode->m_boxes[0].substr(0, m_mode->m_boxes[0].find('|')), GetMsgString(18));
            EXPECT_FALSE(Posted(w));
        }
        g_windowMgr.RemoveAllWindows();
    }
}

TEST_F(LoginWnd, TheSavedAccountFillsTheEditAndPlacesTheFocus) {
    struct Case {
        const char* what;
        bool store;
        uint32_t check;
        const char* id;
        const char* shown;
        bool focusOnPassword;
    } cases[] = {
        {"no key at all", false, 0, "", "", false},
        {"saved", true, 1, "velmor", "velmor", true},
        {"not 1 means off", true, 2, "velmor", "", false},
        {"off", true, 0, "velmor", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case stored, so the first case really runs without a key and
        // the later ones see just their own two values.
        plat::Registry::DeleteKey(plat::Registry::LocalMachine, kSetupKey);
        if (c.store) {
            WriteDword("CHECKSAVE", c.check);
            plat::Registry key;
            ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, kSetupKey));
            key.SetString("ID", c.id);
        }
        UILoginWnd* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(std::string(w->m_accountEdit->GetText()), c.shown);
        EXPECT_EQ(std::string(w->m_passwordEdit->GetText()), "");
        // With a name filled in, the password is the next thing to type, so the focus moves there;
        // with an empty account edit it stays on the account.
        EXPECT_EQ(g_windowMgr.GetFocus(), c.focusOnPassword ? w->m_passwordEdit : w->m_accountEdit);
        EXPECT_EQ(w->m_saveCheck->m_state, c.check == 1 ? 1 : 0);
        g_windowMgr.m_focus = nullptr;
        g_windowMgr.RemoveAllWindows();
    }
}

TEST_F(LoginWnd, AnOverlongStoredNameIsCutAtAWholeCharacter) {
    // 49 ASCII bytes, then a two-byte character that would end at byte 51, then more.
    const std::string hangul = plat::codepage::K("벨");
    // The byte counts below rest on this: the character takes two bytes in the code page, while in
    // UTF-8 it would take three.
    ASSERT_EQ(hangul.size(), 2u);
    const std::string stored = std::string(49, 'a') + hangul + std::string(20, 'b');
    WriteDword("CHECKSAVE", 1);
    {
        plat::Registry key;
        ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, kSetupKey));
        key.SetString("ID", stored);
    }
    UILoginWnd* w = Open();
    ASSERT_NE(w, nullptr);
    // Both bytes of the character go, not just the second: keeping byte 50 alone would leave half
    // a character at the end of the name.
    EXPECT_EQ(std::string(w->m_accountEdit->GetText()), std::string(49, 'a'));
}

TEST_F(LoginWnd, TheCheckBoxWritesTheNameAtOnceAndNoPasswordIsStored) {
    UILoginWnd* w = Open();
    ASSERT_NE(w, nullptr);
    TypeInto(w->m_accountEdit, "velmor");
    TypeInto(w->m_passwordEdit, "draught77");
    w->m_saveCheck->OnLBtnDown(1, 1);
    // The value has a fixed size of 51 bytes: six for the name and 45 zeros. Unticking writes 51
    // zeros over it, so the value remains but the name is gone.
    EXPECT_EQ(StoredId(), std::string("velmor") + std::string(51 - 6, '\0'));
    uint32_t v = 0;
    EXPECT_TRUE(ReadDword("CHECKSAVE", v));
    EXPECT_EQ(v, 1u);
    EXPECT_TRUE(ReadDword("BITWISE", v));
    EXPECT_EQ(v, 1u);

    w->m_saveCheck->OnLBtnDown(1, 1);
    EXPECT_EQ(StoredId(), std::string(51, '\0'));
    EXPECT_TRUE(ReadDword("CHECKSAVE", v));
    EXPECT_EQ(v, 0u);

    // Ticked again and connected: the name stays, the password is nowhere in the store.
    w->m_saveCheck->OnLBtnDown(1, 1);
    w->SendMsg(nullptr, 6, 163, 0, 0, 0);
    g_windowMgr.ProcessInput();
    // The next lines read the backing file itself, not the registry interface, so pending writes
    // have to reach it first.
    plat::Registry::FlushAll();
    std::ifstream store(plat::Registry::StorePath(plat::Registry::LocalMachine));
    const std::string text((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("velmor"), std::string::npos);
    // Searching the raw text finds the typed password under whatever value name it might be
    // stored; the check after it covers one name.
    EXPECT_EQ(text.find("draught77"), std::string::npos);
    EXPECT_FALSE(HasValue("PASSWORD"));
}

// Services 0, 3 and 14 offer the request button, and the intro button as well if the movie file
// exists. Services 1, 2 and 12 get neither, even with the file there.
TEST_F(LoginWnd, ButtonsOfEachServiceAndTheirPlaces) {
    struct Case {
        int serviceType;
        bool introFile;
        bool request, intro;
    } cases[] = {
        {0, true, true, true},   {0, false, true, false}, {3, true, true, true},  {14, true, true, true},
        {1, true, false, false}, {2, true, false, false}, {12, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("service " + std::to_string(c.serviceType) + (c.introFile ? " with" : " without") +
                     " the intro file");
        // The file's presence is what counts, so one byte is enough content. Removing a file that
        // is not there is no error.
        const auto movie = m_dir / "client" / "openning.bik";
        if (c.introFile)
            std::ofstream(movie) << "x";
        else
            std::filesystem::remove(movie);
        g_serviceType = c.serviceType;
        UILoginWnd* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Child(w, 244) != nullptr, c.request);
        EXPECT_EQ(Child(w, 262) != nullptr, c.intro);
        // These two keep their places whether or not the optional buttons exist.
        EXPECT_EQ(Child(w, 163)->m_x, 189);
        EXPECT_EQ(Child(w, 198)->m_x, 234);
        EXPECT_EQ(w->m_cancelButton->m_x, 434) << "outside until message 88";
        w->SendMsg(nullptr, 88, 0, 0, 0, 0);
        // Message 88 moves the button 200 to the left, from 434 to 234, the same x as control 198.
        EXPECT_EQ(w->m_cancelButton->m_x, 234);
        EXPECT_EQ(w->m_cancelButton->m_y, 96);
        g_windowMgr.m_focus = nullptr;
        g_windowMgr.RemoveAllWindows();
    }
}

TEST_F(LoginWnd, CancelExitAndRequest) {
    std::vector<std::string> opened;
    // The handler is global and holds a reference to the local list, so it must be reset before
    // this test returns.
    plat::SetOpenUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    g_registrationWeb = "https://www.velmeria.example/join";
    UILoginWnd* w = Open();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, 6, 162, 0, 0, 0);
    EXPECT_EQ(m_mode->m_log, std::vector<std::string>({"10018:0"}));
    EXPECT_FALSE(Posted(w)) << "the login mode closes it by its state change";

    // Escape does nothing; a refused request opens nothing.
    m_mode->m_log.clear();
    w->SendMsg(nullptr, 1, 0, 0, 0, 0);
    // The answer is set before the press because the request asks and acts within the same SendMsg
    // call: 165 refuses, 164 accepts.
    m_mode->m_answer = 165;
    w->SendMsg(nullptr, 6, 244, 0, 0, 0);
    EXPECT_TRUE(opened.empty());
    m_mode->m_answer = 164;
    w->SendMsg(nullptr, 6, 244, 0, 0, 0);
    EXPECT_EQ(opened, std::vector<std::string>({"https://www.velmeria.example/join"}));
    EXPECT_EQ(m_mode->m_isLooping, 0) << "the program ends";
    w->SendMsg(nullptr, 6, 198, 0, 0, 0);
    // The log was last cleared before Escape, so this single entry also shows that Escape and both
    // request presses logged nothing.
    EXPECT_EQ(m_mode->m_log, std::vector<std::string>({"2:0"}));
    EXPECT_TRUE(Posted(w));
    plat::SetOpenUrlHandler(nullptr);
    g_registrationWeb.clear();
}
