#pragma once
// The achievement and quest windows made by id through the window manager on a 1024 x 768 screen,
// over the generated client folder's pictures and message texts, an achievement list of twelve
// achievements in two categories, and quest records put straight into the quest manager. A mode
// answers the modal boxes; a loopback server takes what the windows send.
#include "GameStateFixture.h"
#include "Golden.h"
#include "MessageBoxes.h"
#include "ModalAnswer.h"
#include "MouseInput.h"
#include "MsgStrings.h"
#include "Packets.h"
#include "PakFixture.h"
#include "WindowPicture.h"

#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "Contents/Achievement/AchievementMgr.h"
#include "Contents/RenewQuest/RenewQuestMgr.h"
#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "data/tables/MsgString.h"
#include "mkclient/ControlData.h"
#include "mkclient/LoginData.h"
#include "mkclient/QuestUiData.h"
#include "mkclient/UiData.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "res/ResMgr.h"
#include "state/GameStateAchievements.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/UIWindowMgrObserver.h"
#include "ui/manager/WindowIdTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

/// Keeps the chat lines the window manager is asked to add.
class ChatLineSpy : public UIWindowMgrObserver {
  public:
    intptr_t OnSendMsg(int msg, intptr_t a, intptr_t) override {
        if (msg == 1 && a)
            lines.emplace_back(reinterpret_cast<const char*>(a));
        return 0;
    }
    std::vector<std::string> lines;
};

class QuestWndFixture : public ::testing::Test {
  protected:
    using Bytes = std::vector<uint8_t>;

    void SetUp() override {
        plat::SetManualClock(true, 10000);
        plat::SeedRandom(1);
        plat::codepage::SetCurrent(949);
        g_codePage = 949;
        vel::test::ResetGameState();
        vel::test::CollectMessageBoxes(errorBoxes);
        std::vector<mkclient::UiFile> files = mkclient::UiFiles();
        for (mkclient::UiFile& f : mkclient::ControlPictureFiles())
            files.push_back(std::move(f));
        for (mkclient::UiFile& f : mkclient::LoginPictureFiles())
            files.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
        for (mkclient::UiFile& f : mkclient::QuestUiPictureFiles())
            files.push_back(std::move(f));
        for (mkclient::UiFile& f : mkclient::QuestDemoFiles())
            files.push_back(std::move(f));
        for (const mkclient::UiFile& f : files)
            folder.Write(f.path, f.content);
        folder.Write("data/msgStringTable.txt",
                     vel::test::NumberedMsgStrings(3533, mkclient::QuestMessages()));
        LoadMsgStringTable();
        folder.Write("system/Achievement_list.lub", AchievementScript());
        CAchievementMgr::DestroyInstance();
        ASSERT_TRUE(CAchievementMgr::CreateInstance());
        CRenewQuestMgr::DestroyInstance();
        ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
        quests = g_renewQuestMgr;

        g_windowMgr = UIWindowMgr();
        g_windowMgr.SetScreenSize(1024, 768);
        g_windowMgr.m_observer = &chat;
        renderer.m_width = 1024;
        renderer.m_height = 768;
        g_renderer = &renderer;
        g_fontMgr.Clear();
        g_mouse.m_x = g_mouse.m_y = -10000;
        RegisterWindowClasses();
    }
    void TearDown() override {
        g_windowMgr.RemoveAllWindows();
        g_windowMgr.ProcessInput();
        g_windowMgr = UIWindowMgr();
        CVelConnection::GetInstance().Disconnect();
        CAchievementMgr::DestroyInstance();
        CRenewQuestMgr::DestroyInstance();
        InstanceCResMgr().UnloadAll();
        g_renderer = nullptr;
        vel::test::ResetGameState();
        ResetMsgStringTable();
        plat::SetMessageBoxHandler(nullptr);
        g_codePage = 0;
        plat::SetManualClock(false);
    }

    /// Twelve achievements: 101 to 106 in category 1 (two per sub-category 0 to 2) and 201 to 206
    /// in category 2 (one per sub-category 0 to 5). 101 counts three conditions to 5 and grants
    /// item 501; 102 checks two conditions, the second linked to 204; 103 grants a title; 201 has
    /// twelve conditions.
    static std::string AchievementScript() {
        std::string s = "function main()\n";
        for (int i = 0; i < 6; ++i) {
            const int id = 101 + i;
            s += "  InsertAchieveInfo(" + std::to_string(id) + ", 'Journey " + std::to_string(id) +
                 "', 'Sum " + std::to_string(id) + "', 'Walk the roads of Velmor.', " +
                 std::to_string(5 + i) + ")\n";
            s += "  SetAchieveIDByTab(" + std::to_string(id) + ", 1, " + std::to_string(i / 2) + ")\n";
            s += "  InsertAchieveUIType(" + std::to_string(id) + ", " + (id == 101 ? "1" : "0") +
                 ", 'walk')\n";
        }
        for (int i = 0; i < 6; ++i) {
            const int id = 201 + i;
            s += "  InsertAchieveInfo(" + std::to_string(id) + ", 'Battle " + std::to_string(id) +
                 "', 'Sum " + std::to_string(id) + "', 'Hold the line at Eastreach.', 10)\n";
            s += "  SetAchieveIDByTab(" + std::to_string(id) + ", 2, " + std::to_string(i) + ")\n";
            s += "  InsertAchieveUIType(" + std::to_string(id) + ", 0, 'hunt')\n";
        }
        for (const char* c : {"'Aldric', 5, -1", "'Mira', 5, -1", "'Tova', 5, -1"})
            s += std::string("  InsertAchieveResource(101, ") + c + ")\n";
        s += "  InsertAchieveResource(102, 'Reach Velmor', 1, -1)\n";
        s += "  InsertAchieveResource(102, 'See the battle', 1, 204)\n";
        for (int k = 0; k < 12; ++k)
            s += "  InsertAchieveResource(201, 'Wave " + std::to_string(k + 1) + "', 1, -1)\n";
        s += "  InsertAchieveRewardItem(101, 501)\n";
        s += "  InsertAchieveRewardTitle(103, 1000)\n";
        s += "  return true, 'good'\nend\n";
        return s;
    }

    /// Sets an achievement's record as the server would report it.
    static void Progress(int id, bool completed, std::vector<int> counters = {}, int time = 0,
                         bool rewarded = false) {
        ACHIEVEMENT_DATA d;
        d.m_bCompleted = completed ? 1 : 0;
        for (size_t i = 0; i < counters.size() && i < 10; ++i)
            d.m_progress[i] = counters[i];
        d.m_completeTime = time;
        d.m_bRewarded = rewarded ? 1 : 0;
        g_achievementState.UpdateAchievement(id, d);
    }

    /// Connects to the loopback server; what the client sends then waits in its holding queue.
    void Connect() { ASSERT_TRUE(held.Connect(peer)); }
    Bytes Sent() { return held.Sent(); }

    /// One input pass with the mouse at a screen point and the buttons' events.
    static void Mouse(int x, int y, int left, int right = CMouse::BUTTON_UP) {
        vel::test::MouseAt(x, y, left, right);
    }
    /// A press and a release at a point of a window (its own coordinates), through the input pass.
    static void ClickAt(UIWindow* w, int x, int y) { vel::test::ClickAt(w, x, y); }

    /// A message text as the client holds it.
    static std::string Msg(int id) { return GetMsgString(id); }

    static ::testing::AssertionResult Matches(const char* name, UIWindow* w) {
        return vel::test::golden::MatchesGolden(std::string("ui/windows/quest/golden/") + name + ".png",
                                                vel::test::golden::ComposedPicture(*w),
                                                vel::test::golden::UsedFontFiles());
    }

    vel::test::ScopedClientFolder folder;
    CRenderer renderer;
    ModalAnswerMode mode;
    ChatLineSpy chat;
    nettest::Peer peer;
    nettest::HeldSends held;
    CRenewQuestMgr* quests = nullptr;
    std::vector<std::string> errorBoxes;
};
