#pragma once
// The head-up display on a software device (a small memory screen): a client folder holding the
// generated interface pictures and the message texts, the basic-information window and the menu
// button row made by id as the game makes them, and spy windows for every window they open.
#include "ModalAnswer.h"
#include "MsgStrings.h"
#include "PakFixture.h"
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
#include "data/tables/MsgString.h"
#include "mkclient/HudData.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "replay/ReplayMgr.h"
#include "res/ResMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLevels.h"
#include "state/GameStatePlayer.h"
#include "state/GameStateWallet.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/hud/UIBasicInfoWnd.h"
#include "ui/windows/hud/UIButtonsOfBasicWnd.h"

#include <lauxlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

class HudTest : public vel::test::WindowTest {
  protected:
    static constexpr int kScreenW = 320, kScreenH = 240;
    HudTest() : WindowTest(kScreenW, kScreenH) {}

    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_spy.Install();
        // The two windows under test are the real classes; every window they open is a spy.
        m_spy.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            if (id == 0)
                return std::make_unique<UIBasicInfoWnd>();
            if (id == 182)
                return std::make_unique<UIButtonsOfBasicWnd>();
            return nullptr;
        };
        WriteClientFolder();
        Character();
        Script(
            "function GetWindowInfo(id) if id == 182 then return 220, 24, 0, 55 end return 0, 0, 0, 0 end");
        CReplayMgr* replay = CReplayMgr::GetInstance();
        replay->state = 1;
        std::memset(replay->header.options, 0, sizeof replay->header.options);
        g_replayPlaying = 0;
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        g_replayPlaying = 0;
        CReplayMgr::GetInstance()->state = 1;
        WindowTest::TearDown();
    }

    void WriteClientFolder() {
        std::vector<mkclient::UiFile> files = vel::test::BaseUiPictures();
        vel::test::AddUnderUiFolder(files, mkclient::HudPictureFiles());
        const std::map<int, std::string> texts = {
            {238, "기본 정보"},
            {2992, "제련 중에는 메일을 사용할 수 없습니다."},
        };
        WriteUiFolder(files, texts.rbegin()->first, texts);
    }

    /// A level-12 character of an invented job; the level limits leave room to grow.
    static void Character(const char* job = "Wanderer") {
        vel::test::ResetGameState();
        g_characterState.m_charName = "Mira";
        g_playerState.m_job = 0;
        g_jobState.m_jobNames.assign(10, "");
        g_jobState.m_jobNames[0] = job;
        g_playerState.m_baseLevel = 12;
        g_playerState.m_jobLevel = 7;
        g_playerState.m_baseExp = 999;
        g_playerState.m_baseExpNext = 1000;
        g_playerState.m_jobExp = 30;
        g_playerState.m_jobExpNext = 120;
        g_playerState.m_hp = 24;
        g_playerState.m_maxHp = 100;
        g_playerState.m_sp = 30;
        g_playerState.m_maxSp = 60;
        g_walletState.m_money = 1234567;
        g_walletState.m_weight = 50;
        g_walletState.m_maxWeight = 100;
        g_levelState.m_maxLevelTable.fill(99);
    }

    /// The basic-information window and its row as the game makes them at map entry.
    UIBasicInfoWnd* MakeHud() {
        auto* basic = dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.MakeWindow(0));
        EXPECT_NE(basic, nullptr);
        m_row = dynamic_cast<UIButtonsOfBasicWnd*>(g_windowMgr.GetWindow(182));
        EXPECT_NE(m_row, nullptr);
        // The spies of the windows opened with it (chat, menu icons) lie wherever: hidden, they
        // take no clicks.
        HideOthers();
        return basic;
    }

    static bool Open(int id) { return g_windowMgr.GetWindow(id) != nullptr; }
    /// Hides every top-level window but the two under test.
    static void HideOthers() {
        for (UIWindow* w : g_windowMgr.m_topLevel)
            if (w->m_id != 0 && w->m_id != 182)
                w->SetShow(0);
    }

    WindowMgrSpy m_spy;
    UIButtonsOfBasicWnd* m_row = nullptr;
};
