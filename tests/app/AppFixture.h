#pragma once
// Puts the client's process-wide state back to its values at load, so that each test can run
// start-up, the window procedure or the mode loop on its own: headless window, manual clock,
// settings store and client folder in a fresh temporary folder, recorded message boxes and pages.
#include "3dlib/3dDevice.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "GameStateFixture.h"
#include "StandInSpies.h"
#include "app/AsyncWorkMgr.h"
#include "app/ClientInfo.h"
#include "app/CrashReport.h"
#include "app/DeviceSettings.h"
#include "app/ErrorMsgsShown.h"
#include "app/MainWnd.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/SoundMgr.h"
#include "app/WinMain.h"
#include "base/FailPoint.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/ChampionMonsterMgr.h"
#include "data/tables/TownInfoMgr.h"
#include "mkclient/ClientData.h"
#include "mkclient/FontData.h"
#include "mode/LoginMode.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "platform/audio/Audio.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "platform/time/Time.h"
#include "platform/window/Input.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "state/GameStateTypes.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fsys = std::filesystem;
        m_oldCwd = fsys::current_path();
        m_dir =
            fsys::temp_directory_path() / ("velapp" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fsys::remove_all(m_dir);
        fsys::create_directories(m_dir / "home");
        fsys::current_path(m_dir);
        WriteClientData();
        plat::Registry::SetFolder((m_dir / "home").string());
        plat::SetHeadless(true);
        plat::SetHeadlessDesktopSize(1920, 1080);
        plat::ResetKeyStates();
        plat::SetManualClock(true, 1000);
        // What the client would play is kept, not heard.
        plat::audio::UseNullOutput({});
        plat::SetMessageBoxHandler([this](const std::string& title, const std::string& text, unsigned) {
            boxes.push_back(title + "|" + text);
            return boxAnswer;
        });
        plat::SetOpenUrlHandler([this](const std::string& url) {
            pages.push_back(url);
            return true;
        });
        ResetGlobals();
        // The common script the start-up list reads the web service addresses through; a test
        // that initialises the game state gets the game state's own script state instead.
        m_scripts.Open();
        m_scripts.LoadFile("Lua Files\\Common", true, false);
        GetDataHooks().mainScript = [this] { return &m_scripts; };
    }
    void TearDown() override {
        CloseMainWindow();
        RemoveCrashHandler();
        DestroySingletons();
        CSoundMgr::DestroyInstance();
        g_texMgr.DestroyAll();
        if (g_renderer)
            g_3dDevice.DestroyRenderer(g_renderer);
        g_3dDevice.Release();
        ResetGlobals();
        GetDataHooks().mainScript = nullptr;
        plat::SetMessageBoxHandler(nullptr);
        plat::SetOpenUrlHandler(nullptr);
        plat::SetManualClock(false);
        std::filesystem::current_path(m_oldCwd);
        std::filesystem::remove_all(m_dir);
    }
    /// The data scripts and tables of a generated client folder, so start-up loads them quietly.
    static void WriteClientData() {
        for (const auto& f : mkclient::DataTableFiles()) {
            std::filesystem::path path(f.path);
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << f.content;
        }
        static const std::string ttf = [] {
            std::ifstream in(mkclient::EmbeddedFontSource(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        std::filesystem::create_directories("System/Font");
        for (const std::string& name : mkclient::EmbeddedFontNames())
            std::ofstream("System/Font/" + name, std::ios::binary) << mkclient::MakeEot(ttf, name);
    }
    static void ResetGlobals() {
        ResetStartupState();
        // Settings read by an earlier test must not choose this test's device.
        std::memset(g_guidDevice, 0, sizeof g_guidDevice);
        std::memset(g_guidDriver, 0, sizeof g_guidDriver);
        g_quitApp = 0;
        // A box shown once per run was shown by an earlier test of this run.
        ErrorMsgsShown().clear();
        g_modeMgr = CModeMgr();
        g_mouse = CMouse();
        g_isAppActive = 1;
        g_restorePending = 0;
        g_windowMgr = UIWindowMgr();
        s_windows.reset();
        s_windows = std::make_unique<WindowMgrSpy>();
        vel::test::ResetGameState();
        ResetClientInfo();
        ReadClientInfo("clientinfo.xml");
        s_language.ResetInput();
        s_language.m_realKeys.clear();
        s_language.Init();
        g_language = &s_language;
        nfail::Arm("jobpool", 0);
        nfail::Arm("thread", 0);
        CLoginMode::s_onFrame = nullptr;
        CGameMode::s_onFrame = nullptr;
        CLoginMode::s_created = 0;
        CGameMode::s_created = 0;
    }
    /// The settings the setup program writes.
    static void WriteSetupSettings() {
        plat::Registry done;
        done.Create(plat::Registry::LocalMachine, kSetupDoneKey);
        plat::Registry key;
        key.Create(plat::Registry::LocalMachine, "Software\\Quorvix Soft\\Velmeria");
        key.SetDword("SOUNDMODE", 1);
    }
    /// Opens the main window the way start-up does.
    void OpenWindow() {
        ASSERT_EQ(CreateMainWindow(), 1);
        ASSERT_TRUE(InitDevice());
        g_renderer = g_3dDevice.CreateRenderer();
        PumpMessages(); // the show's activation
    }
    /// Sends one message through the queue to the window procedure.
    void Post(uint32_t msg, uintptr_t wp = 0, intptr_t lp = 0) {
        g_mainWnd->PostMessage(msg, wp, lp);
        PumpMessages();
    }

    /// A loaded account-linked document with one counted change, so the next save occasion posts
    /// a save (to no address: the transfer fails at once).
    static void LoadDocumentWithAChange() {
        CAccountLinkedUserDataMgr* data = CAccountLinkedUserDataMgr::GetInstance();
        data->RequestLoad(7, "Eastreach");
        data->OnLoaded(NResult<bool>(true, "good", "test", 0), 7, "Eastreach", "{\"Type\": 2}");
        ASSERT_TRUE(data->IsLoaded());
        CWhisperBlockMgr::GetInstance()->Add("Bryn");
        // The request's own job (to no address) comes back before the test goes on.
        CAsyncWorkMgr* work = InstanceCAsyncWorkMgr();
        while (work->GetRequestQueue()->GetJobCount() != 0 ||
               work->GetRequestQueue()->GetBusyKeyCount() != 0 ||
               work->GetResponseQueue()->GetJobCount() != 0)
            work->ProcessResponses(1000);
    }

    std::filesystem::path m_dir, m_oldCwd;
    CLuaScript m_scripts;
    std::vector<std::string> boxes, pages;
    int boxAnswer = plat::IDOK;
    /// The text-input object the tests type into (the configuration's own one is a plain base).
    inline static LanguageSpy s_language;
    /// What the client told the window manager.
    inline static std::unique_ptr<WindowMgrSpy> s_windows;
};
