#pragma once
// The renewed-quest manager over a main script state of the test's own, in a temporary client
// folder, with a recording window manager and recorded boxes.
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "MessageBoxes.h"
#include "MsgStrings.h"
#include "PakFixture.h"
#include "StandInSpies.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

class QuestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vel::test::CollectMessageBoxes(boxes);
        g_windowMgr = UIWindowMgr();
        windows.Install();
        lua.Open();
        GetDataHooks().mainScript = [this] { return &lua; };
        CRenewQuestMgr::DestroyInstance();
        ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
        mgr = g_renewQuestMgr;
    }
    void TearDown() override {
        CRenewQuestMgr::DestroyInstance();
        GetDataHooks().mainScript = nullptr;
        g_windowMgr = UIWindowMgr();
        ResetMsgStringTable();
        plat::SetMessageBoxHandler(nullptr);
    }
    /// The quest script (run first by LoadLua) and LoadLua's result.
    bool LoadQuestScript(const std::string& script) {
        folder.Write("data/LuaFiles514/Lua Files/DataInfo/QuestInfo_f.lua", script);
        return CRenewQuestMgr::LoadLua();
    }
    /// A global of the script state as text.
    std::string Global(const char* expression) {
        lua_State* L = lua.GetState();
        if (luaL_dostring(L, (std::string("return tostring(") + expression + ")").c_str()) != 0)
            return "error";
        std::string s = lua_tostring(L, -1);
        lua_settop(L, 0);
        return s;
    }
    /// Writes the message table with these texts (UTF-8, given in the home code page) and loads it.
    void Messages(const std::map<int, std::string>& texts) {
        folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(texts.rbegin()->first, texts));
        LoadMsgStringTable();
    }

    vel::test::ScopedClientFolder folder;
    WindowMgrSpy windows;
    CLuaScript lua;
    CRenewQuestMgr* mgr = nullptr;
    std::vector<std::string> boxes;
};
