#pragma once
// The chat windows on a software device: a client folder with the generated interface pictures and
// a message table whose texts name their ids ("m<id>"), the window classes bound to their ids,
// the game state's tab lists filled by each test, and a mode that records what the chat window
// hands it.
#include "UiPictures.h"
#include "WindowTest.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "data/tables/MsgString.h"
#include "mkclient/ChatWndData.h"
#include "mkclient/ControlData.h"
#include "mkclient/LoginData.h"
#include "mkclient/SmallControlData.h"
#include "mkclient/UiData.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "replay/ReplayMgr.h"
#include "res/ResMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateChat.h"
#include "state/GameStateOptions.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UITabControl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/chat/ChatTabs.h"
#include "ui/windows/chat/UIBattleMsgOptionWnd.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/chat/UISubChatHisWnd.h"
#include "ui/windows/frame/UIMessageBox.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

/// What the chat window hands the game mode: messages 11 and 42 with their arguments.
class RecordingMode : public CMode {
  public:
    struct Call {
        int message;
        std::string text; // message 11: the partner; message 42: the first argument
        intptr_t code;
        std::string lastInput;
    };
    intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t, intptr_t = 0) override {
        Call call{message, {}, 0, g_windowMgr.GetLastChatInput()};
        if (message == 11 && a)
            call.text = reinterpret_cast<const char*>(a);
        if (message == 42) {
            call.code = a;
            if (b)
                call.text = reinterpret_cast<const std::string*>(b)[0];
        }
        calls.push_back(call);
        return 0;
    }
    /// A modal box is answered with OK at once; its text is kept.
    void OnUpdate() override {
        if (UIWindow* modal = g_windowMgr.m_modal) {
            auto* box = dynamic_cast<UIMessageBox*>(modal);
            boxes.push_back(box ? box->m_textFormat : "(not a message box)");
            titles.push_back(box ? box->m_title : "");
            modal->SendMsg(nullptr, 6, 161, 0, 0, 0);
        }
    }
    std::vector<Call> calls;
    std::vector<std::string> boxes, titles;
};

class ChatWndTest : public vel::test::WindowTest {
  protected:
    static constexpr int kScreenW = 640, kScreenH = 480;
    ChatWndTest() : WindowTest(kScreenW, kScreenH) {}

    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        plat::SeedRandom(1);
        RegisterWindowClasses();
        WriteClientFolder();
        vel::test::ResetGameState();
        g_characterState.m_charName = "Aldric";
        g_optionState.m_bCanDragWnd = 1;
        g_chatState.InitClientCommands();
        g_replayPlaying = 0;
        g_modeMgr.m_mode = &m_mode;
        g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
        if (!CWhisperBlockMgr::GetInstance())
            CWhisperBlockMgr::CreateInstance();
    }
    void TearDown() override {
        g_windowMgr.RemoveAllWindows();
        g_windowMgr = UIWindowMgr();
        g_modeMgr = CModeMgr();
        CWhisperBlockMgr::DestroyInstance();
        WindowTest::TearDown();
    }

    void WriteClientFolder() {
        std::vector<mkclient::UiFile> files = vel::test::BaseUiPictures();
        vel::test::AddPictures(files, mkclient::ChatWndPictureFiles());
        WriteUiFolder(files, kMsgStringCount - 1);
    }

    /// A tab record of a name showing the channels listed.
    static ChatTabInfo Tab(const std::string& name, std::initializer_list<int> channels = {}, int x = 0,
                           int y = 0, int w = 0, int h = 0) {
        ChatTabInfo tab;
        tab.name = name;
        for (int c : channels)
            tab.options[static_cast<size_t>(c)] = 1;
        tab.x = x, tab.y = y, tab.width = w, tab.height = h;
        return tab;
    }
    static void Attach(std::initializer_list<ChatTabInfo> tabs) {
        for (const ChatTabInfo& t : tabs)
            chat::AppendTab(true, t);
    }
    static void Detach(std::initializer_list<ChatTabInfo> tabs) {
        for (const ChatTabInfo& t : tabs)
            chat::AppendTab(false, t);
    }
    /// The main window as the game makes it; the saved place is the lower left corner, level 1.
    static UINewChatWnd* MakeChat() {
        g_windowMgr.m_settings.chatWndHeight = 96;
        g_windowMgr.m_settings.chatWndStatus = 1;
        g_windowMgr.m_settings.chatWndX = 0;
        g_windowMgr.m_settings.chatWndY = kScreenH - 96;
        auto* chat = dynamic_cast<UINewChatWnd*>(g_windowMgr.MakeWindow(WID_CHAT));
        EXPECT_NE(chat, nullptr);
        return chat;
    }
    static UISubChatHisWnd* Sub(int index) {
        auto it = g_windowMgr.m_subChatWnds.find(index);
        return it == g_windowMgr.m_subChatWnds.end() ? nullptr : dynamic_cast<UISubChatHisWnd*>(it->second);
    }
    static std::vector<std::string> Names(const std::map<int, ChatTabInfo>& list) {
        std::vector<std::string> out;
        int expected = 0;
        for (const auto& [key, tab] : list) {
            EXPECT_EQ(key, expected++) << "keys run 0 ... n - 1";
            out.push_back(tab.name);
        }
        return out;
    }
    /// The display lines of a history box, run together with '|'.
    static std::string Lines(const UIChatHisBox* box) {
        std::string out;
        if (box)
            for (const std::string& line : box->m_items)
                out += (out.empty() ? "" : "|") + line;
        return out;
    }

    RecordingMode m_mode;
};
