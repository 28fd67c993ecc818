#pragma once
// The web side of the client set up as start-up makes it (the HTTP library, two workers, the
// whisper list and the account-linked data) in a temporary client folder, with the client
// folder's Lua lookup pointed at a loopback service of the test, and frames pumped until every
// job has been handed back.
#include "Contents/AccountLinkedUserData/AccountLinkedUserDataMgr.h"
#include "Contents/Twitter/TwitterDataMgr.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "GameStateFixture.h"
#include "LoopbackHttp.h"
#include "MessageBoxes.h"
#include "MsgStrings.h"
#include "StandInSpies.h"
#include "app/AsyncWorkMgr.h"
#include "app/CURLMgr.h"
#include "base/MessageMgr.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "mkclient/ClientData.h"
#include "platform/fs/Fs.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateTypes.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace webtest {

/// The Lua data of a generated client folder that names the two services.
inline std::string ClientCommonLua() {
    for (const auto& f : mkclient::DataTableFiles())
        if (f.path.size() >= 10 && f.path.compare(f.path.size() - 10, 10, "Common.lua") == 0)
            return f.content;
    return "";
}

} // namespace webtest

class WebTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vel_web_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_oldCwd = plat::fs::CurrentFolder();
        ASSERT_TRUE(plat::fs::SetCurrentFolder(m_dir));
        plat::SetManualClock(true, 1000);
        vel::test::CollectMessageBoxes(boxes);
        g_windowMgr = UIWindowMgr();
        windows.Install();
        vel::test::ClearLogin();
        m_scripts.Open();
        GetDataHooks().mainScript = [this] { return &m_scripts; };
        ASSERT_TRUE(CCURLMgr::CreateInstance());
        ASSERT_TRUE(NMessageMgr::CreateInstance());
        ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2));
        ASSERT_TRUE(InstanceCAsyncWorkMgr()->Start());
        ASSERT_TRUE(CWhisperBlockMgr::CreateInstance());
        ASSERT_TRUE(CAccountLinkedUserDataMgr::CreateInstance());
    }
    void TearDown() override {
        if (CAsyncWorkMgr* work = InstanceCAsyncWorkMgr())
            work->Stop();
        CWhisperBlockMgr::DestroyInstance();
        CAsyncWorkMgr::DestroyInstance();
        NMessageMgr::DestroyInstance();
        CAccountLinkedUserDataMgr::DestroyInstance();
        CTwitterDataMgr::DestroyInstance();
        CCURLMgr::DestroyInstance();
        GetDataHooks().mainScript = nullptr;
        m_scripts.Close();
        plat::SetMessageBoxHandler(nullptr);
        plat::SetManualClock(false);
        plat::fs::SetCurrentFolder(m_oldCwd);
        plat::fs::RemoveTree(m_dir);
    }

    /// Runs Lua text in the main script state.
    void RunLua(const std::string& text) {
        ASSERT_EQ(luaL_dostring(m_scripts.GetState(), text.c_str()), 0)
            << lua_tostring(m_scripts.GetState(), -1);
    }
    /// The client folder's Lua data, with the services' addresses on the given loopback port.
    void UseService(uint16_t port) {
        RunLua(webtest::ClientCommonLua());
        const std::string base = "'http://127.0.0.1:" + std::to_string(port);
        RunLua("AccountLinkedUserDataUrl.Load = " + base + "/userdata/load'\n" +
               "AccountLinkedUserDataUrl.Save = " + base + "/userdata/save'\n" + "TwitterDataUrl.Upload = " +
               base + "/social/upload'\n" + "TwitterDataUrl.Auth = " + base + "/social/auth'\n");
    }

    /// The player signed in: account 2000001 and its session token.
    static void SignIn() {
        g_identityState.m_accountId = 2000001;
        std::memcpy(g_identityState.m_authToken, "0123456789abcdef", 16);
    }
    /// The message table of ids 0 to 3478 written and loaded: "m<id>" but for the texts given.
    static void WriteMessages(const std::map<int, std::string>& texts) {
        std::filesystem::create_directories("data");
        std::ofstream("data/msgStringTable.txt", std::ios::binary)
            << vel::test::NumberedMsgStrings(3478, texts);
        LoadMsgStringTable();
    }

    /// Frames until no job waits, runs or waits to be handed back.
    static void PumpUntilIdle() {
        CAsyncWorkMgr* work = InstanceCAsyncWorkMgr();
        for (;;) {
            work->ProcessResponses(1000);
            // Read in the order a job moves: a job is never missed between two of the counts.
            if (work->GetRequestQueue()->GetJobCount() == 0 &&
                work->GetRequestQueue()->GetBusyKeyCount() == 0 &&
                work->GetResponseQueue()->GetJobCount() == 0)
                return;
            std::this_thread::yield();
        }
    }

    std::vector<std::string> boxes;
    WindowMgrSpy windows;
    CLuaScript m_scripts;

  private:
    std::string m_dir, m_oldCwd;
};
