#pragma once
// The shortcut bar and the quick slots on a software screen: a client folder with the generated
// pictures and texts, a hot-key script for the tooltips, the windows made by id as the game makes
// them, and a mode that keeps the messages the windows send and answers their questions.
#include "GameStateFixture.h"
#include "ModalAnswer.h"
#include "PakFixture.h"
#include "StandInSpies.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mkclient/ControlData.h"
#include "mkclient/HotKeyData.h"
#include "mkclient/HotKeyTexts.h"
#include "mkclient/LoginData.h"
#include "mkclient/SmallControlData.h"
#include "mkclient/UiData.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "replay/ReplayMgr.h"
#include "res/ResMgr.h"
#include "state/GameState.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/shop/CooltimerMgr.h"
#include "ui/windows/shortcut/UIQuikSlotWnd.h"
#include "ui/windows/shortcut/UIShortCutWnd.h"

#include <lauxlib.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

class ShortcutTest : public ::testing::Test {
  protected:
    static constexpr int kScreenW = 320, kScreenH = 240;

    void SetUp() override {
        plat::SetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return 1; });
        plat::SetManualClock(true, 100000);
        plat::codepage::SetCurrent(949);
        g_codePage = 949;
        g_serviceType = 0;
        const plat::gfx::Guid dev = plat::gfx::SoftwareDeviceGuid();
        ASSERT_EQ(g_3dDevice.Init(&m_output, nullptr, &dev, nullptr, D3DDEVFLAG_BACKBUFFER), 0u);
        g_3dDevice.SetTexelCalibration(false);
        m_renderer = g_3dDevice.CreateRenderer();
        g_renderer = m_renderer;
        CCooltimerMgr::CreateInstance();
        g_windowMgr = UIWindowMgr();
        g_windowMgr.SetScreenSize(kScreenW, kScreenH);
        m_spy.Install();
        m_spy.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id == 36)
                return std::make_unique<UIShortCutWnd>();
            if (id == 159)
                return std::make_unique<UIQuikSlotWnd>();
            return nullptr;
        };
        g_mouse.m_x = g_mouse.m_y = -10000;
        g_fontMgr.Clear();
        WriteClientFolder();
        vel::test::ResetGameState();
        g_gameState.m_screenWidth = kScreenW;
        g_gameState.m_screenHeight = kScreenH;
        Script(kHotKeyScript);
        g_replayPlaying = 0;
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        g_replayPlaying = 0;
        InstanceCResMgr().UnloadAll();
        GetDataHooks().mainScript = nullptr;
        vel::test::ResetGameState();
        ResetMsgStringTable();
        g_texMgr.DestroyAll();
        CCooltimerMgr::DestroyInstance();
        if (m_renderer)
            g_3dDevice.DestroyRenderer(m_renderer);
        g_renderer = nullptr;
        g_3dDevice.Release();
        g_codePage = 0;
        plat::SetManualClock(false);
        plat::SetMessageBoxHandler(nullptr);
    }

    /// The bar's first row on F1..F9 under "Skill bar n", the rest named without keys; the quick
    /// slots at the screen's top right.
    static constexpr const char* kHotKeyScript =
        "function GetOriginalHotKeyListSize(list) if list == 1 then return 36 end return 0 end\n"
        "function GetHotKey(list, i)\n"
        "  if list ~= 1 or i < 0 or i > 35 then return 0, 0, '', '' end\n"
        "  if i < 9 then return 112 + i, 0, 'F' .. (i + 1), 'Skill bar ' .. (i + 1) end\n"
        "  return 0, 0, '', 'Skill bar ' .. (i + 1)\n"
        "end\n"
        "function GetWindowInfo(id) if id == 159 then return 77, 34, 0, 0 end return 0, 0, 0, 0 end\n"
        "function GetSkillName(id) return 'Skill ' .. id end\n"
        "function GetLevelUseSpAmount(id, level) return 10 * level end\n";

    void WriteClientFolder() {
        std::vector<mkclient::UiFile> files = mkclient::UiFiles();
        for (mkclient::UiFile& f : mkclient::ControlPictureFiles())
            files.push_back(std::move(f));
        for (mkclient::UiFile& f : mkclient::SmallControlPictureFiles())
            files.push_back(std::move(f));
        for (mkclient::UiFile& f : mkclient::LoginPictureFiles())
            files.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
        for (mkclient::UiFile& f : mkclient::HotKeyPictureFiles())
            files.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
        for (const mkclient::UiFile& f : files)
            m_folder.Write(f.path, f.content);
        std::map<int, std::string> texts;
        for (const auto& [id, text] : mkclient::HotKeyMessages())
            texts[id] = plat::codepage::K(text);
        texts[183] = "%s : %d ea";
        std::string table;
        for (int id = 0; id <= texts.rbegin()->first; ++id) {
            auto it = texts.find(id);
            table += (it == texts.end() ? "m" + std::to_string(id) : it->second) + "#\r\n";
        }
        m_folder.Write("data/msgStringTable.txt", table);
        LoadMsgStringTable();
    }

    static void Script(const char* chunk) {
        auto lua = std::make_unique<CLuaScript>();
        lua->Open();
        ASSERT_EQ(luaL_dostring(lua->GetState(), chunk), 0);
        lua_settop(lua->GetState(), 0);
        g_gameState.m_luaScript = std::move(lua);
        GetDataHooks().mainScript = [] { return g_gameState.m_luaScript.get(); };
    }

    /// The bar as the game makes it, with a layout record of `rows` rows at the top left.
    UIShortCutWnd* MakeBar(int rows) {
        UIRectInfo& r = g_windowMgr.m_rects[UIRectInfo::SHORTCUT];
        r.x = 0, r.y = 0, r.w = UIShortCutWnd::kWidth, r.h = 33 * rows + 1;
        r.extra[UIRectInfo::SINGLE_SHOW] = 1;
        auto* bar = dynamic_cast<UIShortCutWnd*>(g_windowMgr.MakeWindow(36));
        EXPECT_NE(bar, nullptr);
        if (bar)
            bar->SetShow(1);
        return bar;
    }
    UIQuikSlotWnd* MakeQuick() {
        auto* quick = dynamic_cast<UIQuikSlotWnd*>(g_windowMgr.MakeWindow(159));
        EXPECT_NE(quick, nullptr);
        return quick;
    }

    static CItemRecord Item(int index, int id, int type, int location = 0, int wear = 0, int count = 3) {
        CItemRecord r;
        r.m_index = index;
        r.m_itemName = std::to_string(id);
        r.m_type = type;
        r.m_location = location;
        r.m_wearLocation = wear;
        r.m_count = count;
        r.m_isIdentified = 1;
        return r;
    }
    static void AddItem(const CItemRecord& r) { g_gameState.AddInventoryItem(r, false); }
    static void AddSkill(int id, int level, const char* name = "Heal") {
        CSkillInfo s;
        s.m_bValid = 1;
        s.m_nId = id;
        s.m_nLevel = level;
        s.m_pszIdName = name;
        if (CGameState::IsHomunSkill(id))
            g_gameState.m_homunSkillList.push_back(s);
        else if (CGameState::IsMercSkill(id))
            g_gameState.m_mercSkillList.push_back(s);
        else
            g_gameState.m_skillList.push_back(s);
    }
    /// A game-state slot set without telling anyone.
    static void PutSlot(int slot, int kind, int id, int level) {
        uint8_t* p = g_gameState.m_shortcutSlots.data() + 7 * slot;
        p[0] = static_cast<uint8_t>(kind);
        for (int i = 0; i < 4; ++i)
            p[1 + i] = static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * i));
        p[5] = static_cast<uint8_t>(level);
        p[6] = static_cast<uint8_t>(level >> 8);
    }
    /// A running cool-down of an id from now for `total` ms, `left` ms still to run.
    static RunningCooldown& Cooling(int id, uint32_t total, uint32_t left) {
        RunningCooldown c;
        c.skillId = id;
        c.total = total;
        c.endTime = plat::TimeMs() + left;
        g_gameState.m_cooldowns.push_back(std::move(c));
        return g_gameState.m_cooldowns.back();
    }

    plat::gfx::MemoryOutput m_output{kScreenW, kScreenH};
    CRenderer* m_renderer = nullptr;
    vel::test::ScopedClientFolder m_folder;
    WindowMgrSpy m_spy;
};
