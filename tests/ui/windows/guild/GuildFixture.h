#pragma once
// The guild windows made by id through the window manager on a 1024 x 768 screen, with the
// generated client folder's pictures and message texts set here, a game mode that keeps the
// messages it is sent and answers message boxes, and a small guild in the game state.
#include "GameStateFixture.h"
#include "RealWindow.h"
#include "StandInSpies.h"
#include "UiPictures.h"
#include "WindowTest.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Font.h"
#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "mkclient/ControlData.h"
#include "mkclient/GuildData.h"
#include "mkclient/LoginData.h"
#include "mkclient/SmallControlData.h"
#include "mkclient/UiData.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "state/GameStateOptions.h"
#include "state/GuildInfo.h"
#include "ui/controls/SnapMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/frame/UIMessageBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace guildtest {

/// The texts the guild windows show, as the generated client holds them (UTF-8 here).
inline const std::map<int, std::string>& Texts() {
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> t = mkclient::GuildMessages();
        t.emplace(102, "친구");
        return t;
    }();
    return texts;
}

inline std::string K(int id) { return plat::codepage::K(Texts().at(id)); }

/// The game mode: keeps every message with its texts and data, and answers message boxes.
class RecordingGameMode : public CGameMode {
  public:
    struct Sent {
        int msg;
        intptr_t a, b, c;
        std::string text;
        std::vector<uint8_t> data;
    };
    intptr_t SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t = 0) override {
        Sent s{msg, a, b, c, {}, {}};
        static const std::set<int> textInA = {59, 106, 110, 112, 267};
        if (textInA.count(msg) && a)
            s.text = reinterpret_cast<const char*>(a);
        if (msg == 111 && b)
            s.text = reinterpret_cast<const char*>(b);
        if (msg == 102 && a && b > 0)
            s.data.assign(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(a) + b);
        // The notice: its subject as the text, its body as the data.
        if (msg == 118 && b && c) {
            s.text = reinterpret_cast<const char*>(b);
            const std::string body = reinterpret_cast<const char*>(c);
            s.data.assign(body.begin(), body.end());
        }
        sent.push_back(s);
        return 0;
    }
    void OnUpdate() override {
        if (UIWindow* modal = g_windowMgr.m_modal) {
            const int serial = modal->m_serial;
            if (duringBox)
                duringBox();
            // The frame may have removed every window, the box with them.
            if (g_windowMgr.FindWindowBySerial(serial) != modal)
                return;
            auto* box = dynamic_cast<UIMessageBox*>(modal);
            boxes.push_back(box ? box->m_title + "|" + box->m_textFormat : "?");
            modal->SendMsg(nullptr, 6, answer, 0, 0, 0);
        }
    }
    /// The messages of one id.
    std::vector<Sent> Of(int msg) const { return SentOf(sent, msg); }
    std::vector<Sent> sent;
    std::vector<std::string> boxes;
    int answer = 164;
    /// What happens in a frame while a box waits, before it is answered (a packet arriving).
    std::function<void()> duringBox;
};

/// One member of the fixture's guild.
inline CGuildMemberInfo Member(int id, const std::string& name, int job, int level, int online,
                               int position) {
    CGuildMemberInfo m;
    m.m_accountId = 2000 + id;
    m.m_charId = 3000 + id;
    m.m_strName = name;
    m.m_nJob = job;
    m.m_nSex = 1;
    m.m_nLevel = level;
    m.m_nOnline = online;
    m.m_nPositionId = position;
    return m;
}

class GuildWndTest : public vel::test::StandInWindowTest {
  protected:
    static constexpr int kPlayerAccount = 2001, kPlayerChar = 3001;
    GuildWndTest() : StandInWindowTest(10000) {}

    void SetUp() override {
        StandInWindowTest::SetUp();
        std::vector<mkclient::UiFile> files = vel::test::BaseUiPictures();
        vel::test::AddUnderUiFolder(files, mkclient::GuildPictureFiles());
        WriteUiFolder(files, 3600, Texts());
        snapWas = g_snapEnabled;
        g_snapEnabled = 0;
        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            const bool real = (id >= 59 && id <= 66) || id == 212 || id == 213 || id == 214 || id == 215 ||
                              id == 75 || id == 76 || id == 237;
            if (!real)
                return nullptr;
            return MakeRealWindow(id);
        };
        UseMode(mode);

        vel::test::SetPlayerIds(kPlayerAccount, kPlayerChar);
        g_optionState.m_bGuildMemberListSort = 0;
        g_guildInfo = CGuildInfo();
        g_guildInfo.m_nGuildId = 77;
        g_guildInfo.m_strName = plat::codepage::K("Eastreach Lanterns");
        g_guildInfo.m_nMenuMask = -1;
        g_guildInfo.m_mapPositionTitle = {{0, "Master"}, {1, "Lamplighter"}, {2, "Wick Keeper"}};
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        g_snapEnabled = snapWas;
        g_guildInfo = CGuildInfo();
        StandInWindowTest::TearDown();
    }
    /// Makes the player the master (or not) of a guild of the given members.
    void Guild(const std::vector<CGuildMemberInfo>& members, int masterChar) {
        g_guildInfo.m_listMember.assign(members.begin(), members.end());
        g_guildInfo.m_nMasterCharId = masterChar;
        g_guildInfo.m_bIsMaster = masterChar == kPlayerChar;
        for (const CGuildMemberInfo& m : members)
            if (m.m_charId == masterChar)
                g_guildInfo.m_strMasterName = m.m_strName;
    }
    template <class T> T* Page(int id) { return dynamic_cast<T*>(g_windowMgr.GetWindow(id)); }
    /// The pages that are open and not about to be destroyed.
    std::vector<int> OpenPages() {
        g_windowMgr.ProcessDeadWindows();
        std::vector<int> open;
        for (int id = 60; id <= 66; ++id)
            if (g_windowMgr.GetWindow(id))
                open.push_back(id);
        return open;
    }
    /// The texts the pop-up menu was given.
    static std::vector<std::string> MenuTexts() {
        std::vector<std::string> texts;
        if (SpyWindow* menu = WindowMgrSpy::Window(18))
            for (const SpyWindow::Msg& m : menu->m_msgs)
                if (m.msg == 31)
                    texts.emplace_back(reinterpret_cast<const char*>(m.a));
        return texts;
    }

    RecordingGameMode mode;
    int snapWas = 0;
};

} // namespace guildtest
