#pragma once
// The login mode on its own: a temporary client folder with a message table whose texts name
// their ids, the settings store there, a manual clock, and modal boxes answered and recorded by
// the mode's frame hook.
#include "GameStateFixture.h"
#include "Packets.h"
#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "app/WinMain.h"
#include "data/tables/MsgString.h"
#include "mode/CharacterInfo.h"
#include "mode/LoginMode.h"
#include "net/Connection.h"
#include "platform/net/Net.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "state/GameStateJobs.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"
#include "ui/windows/frame/UIMessageBox.h"
#include "ui/windows/talk/NpcDialogWnds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

/// The values of a record that only some tests vary.
struct RecordValues {
    uint64_t exp = 1234;
    uint32_t bodyState = 0, healthState = 0, option = 0, virtue = 0, honor = 0;
    uint16_t statusPoints = 3, speed = 150, body = 0, weapon = 1, skillPoints = 2;
    uint16_t accessory3 = 0, shield = 0, accessory1 = 0, accessory2 = 0, bodyPalette = 0;
    uint8_t extra = 0;
    uint32_t robe = 0;
};

class LoginTest : public ::testing::Test {
  protected:
    /// Message texts that differ from the plain "m<id>" form.
    static std::map<int, std::string> FormatTexts() {
        return {{449, "until %s"},
                {809, "left at %s"},
                {1892, "wrong (%d left)"},
                {3453, "%d h %d m"},
                {726, "%d/%d/%d %d:%d"},
                {677, "%d-%d-%d"},
                {2348, "ends %1.2d-%1.2d-%1.2d %1.2d:%1.2d:%1.2d"},
                {2349, "left %1.2dh %1.2dm"},
                {679, "%dh%dm"},
                {1213, "rename to '%s'?"},
                {1380, "blocked until %s"},
                // pages the login opens: only web addresses reach the desktop
                {528, "https://velmor.example/pay"},
                {1308, "https://velmor.example/portal"}};
    }
    void SetUp() override {
        namespace fs = std::filesystem;
        m_oldCwd = fs::current_path();
        m_dir = fs::temp_directory_path() / ("vellogin" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "home");
        fs::current_path(m_dir);
        fs::create_directories("data");
        {
            std::ofstream table("data/msgStringTable.txt", std::ios::binary);
            const auto special = FormatTexts();
            for (int id = 0; id < 4000; ++id) {
                auto it = special.find(id);
                table << (it != special.end() ? it->second : "m" + std::to_string(id)) << "#\r\n";
            }
        }
        LoadMsgStringTable();
        plat::codepage::SetCurrent(949);
        plat::Registry::SetFolder((m_dir / "home").string());
        plat::SetManualClock(true, 100000);
        plat::SetManualWallClock(1700000000);
        vel::test::ResetGameState();
        g_jobState.InitJobNames();
        g_windowMgr = UIWindowMgr();
        g_modeMgr = CModeMgr();
        g_quitApp = 0;
        ResetClientInfo();
        g_serviceType = 1;
        g_serverType = 0;
        g_clientVersion = 55;
        g_launcherLogin = false;
        g_isReplay = false;
        g_loginStartState = 14; // a state that only clears the windows
        // The guard against a second press of a dialogue's button is kept for the whole run.
        talk::ResetDialogueButtonGuard();
        // So is the home service's count of wrong passwords.
        ResetWrongPasswordCount();
        g_curCharInfo.Clear();
        CVelConnection::GetInstance().Disconnect();
        CVelConnection::GetInstance().ResetQueues();
        CVelConnection::GetInstance().SetBlock(false);
        SetLoginRawRead(false);
        RegisterWindowClasses();
        m_mode = std::make_unique<CLoginMode>();
        g_modeMgr.m_mode = m_mode.get();
        g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
        CLoginMode::s_onFrame = [this](CLoginMode&) {
            if (UIWindow* modal = g_windowMgr.m_modal) {
                if (modal->m_serial != m_lastBox) {
                    auto* box = dynamic_cast<UIMessageBox*>(modal);
                    boxes.push_back(box ? box->m_textFormat : "(window)");
                    m_lastBox = modal->m_serial;
                }
                modal->SendMsg(nullptr, 6, boxAnswer, 0, 0, 0);
            }
            if (onFrame)
                onFrame();
        };
    }
    void TearDown() override {
        CLoginMode::s_onFrame = nullptr;
        CVelConnection::GetInstance().Disconnect();
        CVelConnection::GetInstance().ResetQueues();
        CVelConnection::GetInstance().SetBlock(false);
        g_windowMgr.RemoveAllWindows();
        g_modeMgr.m_mode = nullptr;
        m_mode.reset();
        g_windowMgr = UIWindowMgr();
        g_modeMgr = CModeMgr();
        ResetMsgStringTable();
        plat::SetManualWallClock(0);
        plat::SetManualClock(false);
        std::filesystem::current_path(m_oldCwd);
        std::filesystem::remove_all(m_dir);
    }
    CLoginMode& M() { return *m_mode; }
    /// Feeds one packet to the mode as the pump would.
    void Feed(const std::vector<uint8_t>& bytes) { M().HandlePacket(bytes.data(), bytes.size()); }
    /// Runs passes of the mode until `done` holds (at most `frames` passes); false when it never did.
    bool RunUntil(const std::function<bool()>& done, int frames = 400) {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            M().RunOnePass();
            // Give the loopback peers' bytes time to arrive between frames.
            plat::net::WaitReadable(CVelConnection::GetInstance().Socket(), 5);
        }
        return done();
    }
    /// One character record as the character server lays it out.
    static std::vector<uint8_t> Record(int charId, int slot, const std::string& name, int job = 0,
                                       int sex = 1, int deleteSeconds = 0,
                                       const std::string& map = "velmor.gat", const RecordValues& v = {}) {
        nettest::Wire w;
        w.U32(static_cast<uint32_t>(charId)).U64(v.exp).U32(500).U64(77).U32(10);       // 0-27
        w.U32(v.bodyState).U32(v.healthState).U32(v.option).U32(v.virtue).U32(v.honor); // 28-47
        w.U16(v.statusPoints).U32(140).U32(150).U16(40).U16(45).U16(v.speed);           // 48-63
        w.U16(static_cast<uint32_t>(job))
            .U16(5)
            .U16(v.body)
            .U16(v.weapon)
            .U16(12)
            .U16(v.skillPoints); // 64-75
        w.U16(v.accessory3)
            .U16(v.shield)
            .U16(v.accessory1)
            .U16(v.accessory2)
            .U16(2)
            .U16(v.bodyPalette);                                            // 76-87
        w.Text(name, 24).U8(9).U8(8).U8(7).U8(6).U8(5).U8(4);               // 88-117
        w.U8(static_cast<uint32_t>(slot)).U8(v.extra).U16(0).Text(map, 16); // 118-137
        w.U32(static_cast<uint32_t>(deleteSeconds)).U32(v.robe).U32(1).U32(1).U8(static_cast<uint32_t>(sex));
        return w.bytes;
    }
    static std::vector<uint8_t> CharPage(const std::vector<std::vector<uint8_t>>& records) {
        nettest::Wire w;
        w.U16(0x99d).U16(0);
        for (const auto& r : records)
            w.Raw(r);
        return w.WithLength();
    }

    std::unique_ptr<CLoginMode> m_mode;
    std::vector<std::string> boxes;
    int boxAnswer = 161;
    std::function<void()> onFrame;

  private:
    std::filesystem::path m_oldCwd, m_dir;
    int m_lastBox = 0; ///< serial of the last box recorded
};
