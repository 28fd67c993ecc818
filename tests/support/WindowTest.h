#pragma once
// The fixtures the window tests start from. `WindowTest` draws on a software device: message
// boxes answered with OK, a stopped clock, the Korean codepage, the software screen as
// `g_renderer`, a fresh window manager of the screen's size, the mouse away with no button down,
// and a client folder. `StandInWindowTest` draws nothing: a renderer stand-in on a 1024 x 768
// screen, the window classes bound to their ids, and a spy that sees the windows made. A folder's
// fixture derives from one, calls its SetUp first and its TearDown last (after letting go of what
// its windows point at), and adds the pictures, texts and windows it needs.
// Header only: the tests that include it have tools/ on their include path.
#include "GameStateFixture.h"
#include "MainScript.h"
#include "MouseInput.h"
#include "MsgStrings.h"
#include "PakFixture.h"
#include "SoftwareScreen.h"
#include "StandInSpies.h"
#include "UiPictures.h"

#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "mkclient/UiData.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"

#include <lauxlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vel::test {

/// Writes the files into the client folder with a message table of ids 0 ... `lastMsg` (an id
/// without a text reads "m<id>") and loads the table.
inline void WriteUiFolder(ScopedClientFolder& folder, const std::vector<mkclient::UiFile>& files, int lastMsg,
                          const std::map<int, std::string>& texts = {}) {
    for (const mkclient::UiFile& f : files)
        folder.Write(f.path, f.content);
    folder.Write("data/msgStringTable.txt", NumberedMsgStrings(lastMsg, texts));
    LoadMsgStringTable();
}

class WindowTest : public ::testing::Test {
  protected:
    WindowTest(int width, int height) : m_screen(width, height), m_width(width), m_height(height) {}

    void SetUp() override {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        plat::SetManualClock(true, 100000);
        plat::codepage::SetCurrent(949);
        g_codePage = 949;
        g_serviceType = 0;
        ASSERT_TRUE(m_screen.Open());
        g_windowMgr = UIWindowMgr();
        g_windowMgr.SetScreenSize(m_width, m_height);
        g_mouse.m_x = g_mouse.m_y = -10000;
        g_mouse.m_button[0] = g_mouse.m_button[1] = g_mouse.m_wheel = 0;
        g_fontMgr.Clear();
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        InstanceCResMgr().UnloadAll();
        GetDataHooks().mainScript = nullptr;
        ResetGameState();
        ResetMsgStringTable();
        m_screen.Close();
        g_codePage = 0;
        g_serviceType = 0;
        plat::SetManualClock(false);
        plat::SetMessageBoxHandler(nullptr);
    }

    void WriteUiFolder(const std::vector<mkclient::UiFile>& files, int lastMsg,
                       const std::map<int, std::string>& texts = {}) {
        vel::test::WriteUiFolder(m_folder, files, lastMsg, texts);
    }
    static void Script(const std::string& chunk) { MainScript(chunk); }

    /// One input pass with the mouse at a screen point and the left button's event.
    static void Mouse(int x, int y, int left) { MouseAt(x, y, left); }
    /// A press and release at a point of a window, through the manager's input pass.
    static void ClickAt(UIWindow* w, int x, int y) { vel::test::ClickAt(w, x, y); }
    /// A press and release in the middle of a child window.
    static void ClickChild(UIWindow* child) { ClickAt(child, child->m_w / 2, child->m_h / 2); }

    /// One drawn frame on the screen.
    static void DrawFrame() {
        g_renderer->ClearToBackground();
        g_windowMgr.RenderAll();
        g_renderer->DrawScene();
        g_renderer->Flip(false);
    }

    SoftwareScreen m_screen;
    plat::gfx::MemoryOutput& m_output = m_screen.m_output;
    ScopedClientFolder m_folder;

  private:
    int m_width, m_height;
};

class StandInWindowTest : public ::testing::Test {
  protected:
    static constexpr int kScreenW = 1024, kScreenH = 768;
    explicit StandInWindowTest(uint32_t clockStart = 100000) : m_clockStart(clockStart) {}

    void SetUp() override {
        plat::SetManualClock(true, m_clockStart);
        plat::codepage::SetCurrent(949);
        g_codePage = 949;
        ResetGameState();
        g_windowMgr = UIWindowMgr();
        g_windowMgr.SetScreenSize(kScreenW, kScreenH);
        renderer.m_width = kScreenW;
        renderer.m_height = kScreenH;
        g_renderer = &renderer;
        g_fontMgr.Clear();
        RegisterWindowClasses();
        windows.Install();
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        if (m_modeUsed) {
            g_modeMgr.m_mode = nullptr;
            g_modeMgr.m_modeType = m_modeType;
        }
        InstanceCResMgr().UnloadAll();
        g_renderer = nullptr;
        ResetMsgStringTable();
        ResetGameState();
        g_codePage = 0;
        plat::SetManualClock(false);
    }

    /// The mode as the current one, in the game, until the test ends.
    void UseMode(CMode& mode) {
        g_modeMgr.m_mode = &mode;
        m_modeType = g_modeMgr.m_modeType;
        m_modeUsed = true;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    }
    void WriteUiFolder(const std::vector<mkclient::UiFile>& files, int lastMsg,
                       const std::map<int, std::string>& texts = {}) {
        vel::test::WriteUiFolder(folder, files, lastMsg, texts);
    }

    ScopedClientFolder folder;
    CRenderer renderer;
    WindowMgrSpy windows;

  private:
    uint32_t m_clockStart;
    int m_modeType = 0;
    bool m_modeUsed = false;
};

} // namespace vel::test
