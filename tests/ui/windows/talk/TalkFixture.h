#pragma once
// The talk, request, trade, menu, whisper and party windows made by id through the window manager
// on a 1024 x 768 screen, with the generated client folder's pictures and message texts, a game
// mode that keeps the messages it is sent, and the mouse and keys going through the manager.
#include "RealWindow.h"
#include "StandInSpies.h"
#include "UiPictures.h"
#include "WindowTest.h"

#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "data/tables/MsgString.h"
#include "mkclient/ControlData.h"
#include "mkclient/GuildTexts.h"
#include "mkclient/LoginData.h"
#include "mkclient/SmallControlData.h"
#include "mkclient/TalkData.h"
#include "mkclient/TalkTexts.h"
#include "mkclient/UiData.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "state/GameStateTypes.h"
#include "ui/controls/SnapMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/frame/UIMessageBox.h"
#include "ui/windows/talk/NpcDialogWnds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace talktest {

/// The texts the windows show, as the generated client holds them (UTF-8 here).
inline const std::map<int, std::string>& Texts() {
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> t = mkclient::TalkMessages();
        for (const auto& [id, text] : mkclient::GuildMessages())
            t.emplace(id, text);
        return t;
    }();
    return texts;
}

inline std::string K(int id) { return plat::codepage::K(Texts().at(id)); }
inline std::string K(const char* utf8) { return plat::codepage::K(utf8); }

/// The game mode: keeps every message with its first texts, and answers message boxes.
class RecordingGameMode : public CGameMode {
  public:
    struct Sent {
        int msg;
        intptr_t a, b, c;
        std::string textA, textB, textC;
    };
    /// Messages whose arguments a, b or c are texts.
    static bool TextIn(int msg, int arg) {
        static const std::set<std::pair<int, int>> texts = {{74, 0}, {165, 1}, {165, 2}, {68, 0},
                                                            {59, 0}, {171, 0}, {172, 0},
                                                            {11, 0}, {46, 0}, {47, 0}};
        return texts.count({msg, arg}) != 0;
    }
    intptr_t SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t = 0) override {
        Sent s{msg, a, b, c, {}, {}, {}};
        const intptr_t args[3] = {a, b, c};
        std::string* texts[3] = {&s.textA, &s.textB, &s.textC};
        for (int i = 0; i < 3; ++i)
            if (TextIn(msg, i) && args[i])
                *texts[i] = reinterpret_cast<const char*>(args[i]);
        sent.push_back(s);
        return 0;
    }
    void OnUpdate() override {
        if (UIWindow* modal = g_windowMgr.m_modal) {
            auto* box = dynamic_cast<UIMessageBox*>(modal);
            boxes.push_back(box ? box->m_textFormat : "?");
            modal->SendMsg(nullptr, 6, answer, 0, 0, 0);
        }
    }
    /// The messages of one id.
    std::vector<Sent> Of(int msg) const { return SentOf(sent, msg); }
    /// The message numbers in the order they came.
    std::vector<int> Numbers() const {
        std::vector<int> out;
        for (const Sent& s : sent)
            out.push_back(s.msg);
        return out;
    }
    std::vector<Sent> sent;
    std::vector<std::string> boxes;
    int answer = 164;
};

class TalkWndTest : public vel::test::StandInWindowTest {
  protected:
    void SetUp() override {
        StandInWindowTest::SetUp();
        std::vector<mkclient::UiFile> files = vel::test::BaseUiPictures();
        vel::test::AddUnderUiFolder(files, mkclient::TalkPictureFiles());
        WriteUiFolder(files, 3600, Texts());
        snapWas = g_snapEnabled;
        g_snapEnabled = 0;
        windows.m_makeWindow = [this](int id) -> std::unique_ptr<UIWindow> {
            if (!real.count(id))
                return std::make_unique<SpyWindow>();
            return MakeRealWindow(id);
        };
        UseMode(mode);
        g_mouse.m_x = g_mouse.m_y = -10000;
        g_mouse.m_button[0] = g_mouse.m_button[1] = g_mouse.m_wheel = 0;
        talk::ResetDialogueButtonGuard();
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        g_snapEnabled = snapWas;
        StandInWindowTest::TearDown();
    }
    template <class T> T* Make(int id) { return dynamic_cast<T*>(g_windowMgr.MakeWindow(id)); }
    template <class T> T* Get(int id) { return dynamic_cast<T*>(g_windowMgr.GetWindow(id)); }
    /// Whether the window of the id is open and not about to be destroyed.
    bool IsOpen(int id) {
        g_windowMgr.ProcessDeadWindows();
        return g_windowMgr.GetWindow(id) != nullptr;
    }
    /// A left click at a screen point, pressed and released through the manager's input pass.
    static void Click(int x, int y) {
        g_mouse.m_x = x;
        g_mouse.m_y = y;
        for (int state : {CMouse::BUTTON_PRESSED, CMouse::BUTTON_RELEASED, CMouse::BUTTON_UP}) {
            g_mouse.m_button[0] = state;
            g_windowMgr.ProcessInput();
        }
        g_mouse.m_x = g_mouse.m_y = -10000;
        g_windowMgr.ProcessInput();
    }
    /// A click on the middle of a child window.
    static void Click(UIWindow* w) {
        ASSERT_NE(w, nullptr);
        int x = w->m_w / 2, y = w->m_h / 2;
        w->LocalToScreen(&x, &y);
        Click(x, y);
    }
    static void Text(UIWindow* w, int msg, const std::string& text, intptr_t b = 0, intptr_t c = 0) {
        w->SendMsg(nullptr, msg, reinterpret_cast<intptr_t>(text.c_str()), b, c, 0);
    }

    std::set<int> real = {16, 17, 25, 31, 32, 35, 39, 56, 70, 100, 104, 105, 109, 110, 119, 138, 163};
    RecordingGameMode mode;
    int snapWas = 0;
};

} // namespace talktest
