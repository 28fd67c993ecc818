#pragma once
// The system windows on a software device: a client folder with the generated interface pictures
// and a message table whose texts name their ids ("m<id>"), the window classes bound to their
// ids, a tip-box manager filled by each test, a moved clock and a seeded random source, and a
// mode that answers modal boxes and keeps what the windows tell it.
#include "ModalAnswer.h"
#include "UiPictures.h"
#include "WindowTest.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "app/ClientInfo.h"
#include "app/DeviceSettings.h"
#include "data/tables/MsgString.h"
#include "data/tables/TextTable.h"
#include "data/tables/TipBoxMgr.h"
#include "mkclient/CharWindowData.h"
#include "mkclient/ChatWndData.h"
#include "mkclient/ControlData.h"
#include "mkclient/LoginData.h"
#include "mkclient/SmallControlData.h"
#include "mkclient/SystemWndData.h"
#include "mkclient/UiData.h"
#include "mode/game/GameMode.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"
#include "state/GameStateTypes.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Answers modal boxes with its answer and keeps the chat-room records it is handed.
class SystemMode : public ModalAnswerMode {
  public:
    intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t d = 0) override {
        if ((message == 43 || message == 44) && a)
            rooms.push_back(*reinterpret_cast<const ModeChatRoomInfo*>(a));
        if (message == 45 && b)
            texts.push_back(reinterpret_cast<const char*>(b));
        return ModalAnswerMode::SendMsg(message, a, b, c, d);
    }
    std::vector<ModeChatRoomInfo> rooms;
    std::vector<std::string> texts;
};

class SystemWndTest : public vel::test::WindowTest {
  protected:
    static constexpr int kScreenW = 800, kScreenH = 600;
    SystemWndTest() : WindowTest(kScreenW, kScreenH) {}

    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        plat::SeedRandom(1);
        RegisterWindowClasses();
        WriteClientFolder();
        vel::test::ResetGameState();
        plat::Registry::SetFolder(m_folder.Path());
        m_setupKey = g_setupKey;
        g_setupKey = "Software\\Velmeria Test";
        g_showTipsAtStartup = 1;
        if (!CTipBoxMgr::GetInstance())
            CTipBoxMgr::CreateInstance();
        Tips().m_tips.clear();
        Tips().m_current = TipBoxTip{};
        Tips().m_page = 0;
        ResetTipLists();
    }
    void TearDown() override {
        g_windowMgr.RemoveAllWindows();
        g_windowMgr = UIWindowMgr();
        CTipBoxMgr::DestroyInstance();
        ResetTipLists();
        g_setupKey = m_setupKey;
        WindowTest::TearDown();
    }

    void WriteClientFolder() {
        std::vector<mkclient::UiFile> files = vel::test::BaseUiPictures();
        vel::test::AddPictures(files, mkclient::ChatWndPictureFiles());
        vel::test::AddUnderUiFolder(files, mkclient::CharWindowPictureFiles());
        vel::test::AddUnderUiFolder(files, mkclient::SystemWndFiles());
        WriteUiFolder(files, kMsgStringCount - 1);
    }

    static CTipBoxMgr& Tips() { return *CTipBoxMgr::GetInstance(); }

    /// The walking tip of the demo folder: a picture, a blinking icon, a moving icon with a two
    /// second cycle and a dotted line of five dots, on two pages.
    static void WalkingTip() {
        CTipBoxMgr& t = Tips();
        t.AddTipInfo(1, "Moving around#walk", true, plat::codepage::K("유저인터페이스\\tipbox\\tip_walk"));
        t.SetImageCoord(1, 5, 100);
        t.AddEffect(1, {1, 1, 150, 120, 150, 120, 0.0f});
        t.AddEffect(1, {2, 0, 40, 260, 180, 260, 2.0f});
        t.AddEffect(1, {6, 0, 60, 200, 170, 90, 0.0f});
        t.AddPageText(1, "Click on the ground to walk there.");
        t.AddPageText(1, "Hold the button down to keep walking.");
    }

    std::string m_setupKey;
};
