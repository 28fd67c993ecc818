#pragma once
// The shortcut bar and the quick slots on a software screen: a client folder with the generated
// pictures and texts, a hot-key script for the tooltips, the windows made by id as the game makes
// them, and a mode that keeps the messages the windows send and answers their questions.
#include "HelpBalloon.h"
#include "ModalAnswer.h"
#include "StandInSpies.h"
#include "UiPictures.h"
#include "WindowTest.h"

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
#include "state/GameStateDisplay.h"
#include "state/GameStateItems.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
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
#include <utility>

class ShortcutTest : public vel::test::WindowTest {
  protected:
    static constexpr int kScreenW = 320, kScreenH = 240;
    ShortcutTest() : WindowTest(kScreenW, kScreenH) {}

    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        CCooltimerMgr::CreateInstance();
        m_spy.Install();
        m_spy.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id == 36)
                return std::make_unique<UIShortCutWnd>();
            if (id == 159)
                return std::make_unique<UIQuikSlotWnd>();
            return nullptr;
        };
        WriteClientFolder();
        vel::test::ResetGameState();
        g_displayState.m_screenWidth = kScreenW;
        g_displayState.m_screenHeight = kScreenH;
        Script(kHotKeyScript);
        g_replayPlaying = 0;
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        g_replayPlaying = 0;
        CCooltimerMgr::DestroyInstance();
        WindowTest::TearDown();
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
        std::vector<mkclient::UiFile> files = vel::test::BaseUiPictures();
        vel::test::AddUnderUiFolder(files, mkclient::HotKeyPictureFiles());
        std::map<int, std::string> texts = mkclient::HotKeyMessages();
        texts[183] = "%s : %d ea";
        WriteUiFolder(files, texts.rbegin()->first, texts);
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

    /// The bar of one row and the quick slots, moved off the bar to (200, 100).
    std::pair<UIShortCutWnd*, UIQuikSlotWnd*> BarAndQuickSlots() {
        UIShortCutWnd* bar = MakeBar(1);
        UIQuikSlotWnd* quick = MakeQuick();
        if (quick)
            quick->Move(200, 100);
        return {bar, quick};
    }
    /// The quick slots holding item 501 (inventory index 5, 12 of them) in slot 36 and Heal (28,
    /// learnt to level 5, used at level 3) in slot 37.
    UIQuikSlotWnd* QuickSlotsWithItemAndSkill() {
        AddSkill(28, 5);
        AddItem(Item(5, 501, 0, 0, 0, 12));
        PutSlot(36, 0, 501, 0);
        PutSlot(37, 1, 28, 3);
        g_shortcutState.m_vecSkillUseLevel.assign(3000, 0);
        g_shortcutState.m_vecSkillUseLevel[28] = 3;
        return MakeQuick();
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
    static void AddItem(const CItemRecord& r) { g_itemState.AddInventoryItem(r, false); }
    static void AddSkill(int id, int level, const char* name = "Heal") {
        CSkillInfo s;
        s.m_bValid = 1;
        s.m_nId = id;
        s.m_nLevel = level;
        s.m_pszIdName = name;
        if (CGameStateSkills::IsHomunSkill(id))
            g_skillState.m_homunSkillList.push_back(s);
        else if (CGameStateSkills::IsMercSkill(id))
            g_skillState.m_mercSkillList.push_back(s);
        else
            g_skillState.m_skillList.push_back(s);
    }
    /// A game-state slot set without telling anyone.
    static void PutSlot(int slot, int kind, int id, int level) {
        uint8_t* p = g_shortcutState.m_shortcutSlots.data() + 7 * slot;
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
        g_shortcutState.m_cooldowns.push_back(std::move(c));
        return g_shortcutState.m_cooldowns.back();
    }

    WindowMgrSpy m_spy;
};
