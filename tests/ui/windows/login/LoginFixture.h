#pragma once
// The login dialogs made by id through the window manager on a 1024 × 768 screen, a mode that
// keeps every message it is sent (texts copied) and answers the modal boxes, the button sounds,
// the settings store in a temporary folder and a text input object for the edits.
#include "ModalAnswer.h"

#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "data/tables/MsgString.h"
#include "data/tables/TableHooks.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

/// Keeps each message as "msg:a" (the text for the messages that carry one).
class LoginRecordingMode : public ModalAnswerMode {
  public:
    intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c) override {
        std::string entry = std::to_string(message);
        if (m_textMessages.count(message) && a)
            entry += ":" + std::string(reinterpret_cast<const char*>(a));
        else
            entry += ":" + std::to_string(a);
        m_log.push_back(entry);
        return m_answers.count(message) ? m_answers[message] : ModalAnswerMode::SendMsg(message, a, b, c);
    }
    std::vector<std::string> m_log;
    std::set<int> m_textMessages = {10007, 10008, 10015};
    std::map<int, intptr_t> m_answers;
};

class LoginFixture : public ::testing::Test {
  protected:
    static constexpr const char* kSetupKey = "Software\\Velmeria\\Setup";

    void SetUp() override {
        plat::SetManualClock(true, 10000);
        plat::codepage::SetCurrent(949);
        g_codePage = 949;
        m_dir = std::filesystem::temp_directory_path() /
                ("vellogin" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        plat::Registry::SetFolder(m_dir.string());
        g_setupKey = kSetupKey;
        g_serviceType = 0;
        g_serverType = 0;
        g_windowMgr = UIWindowMgr();
        g_windowMgr.SetScreenSize(1024, 768);
        m_renderer.m_width = 1024;
        m_renderer.m_height = 768;
        g_renderer = &m_renderer;
        g_quitApp = 0;
        g_mouse.m_x = g_mouse.m_y = -10000;
        m_language = std::make_unique<CLanguage>();
        g_language = m_language.get();
        RegisterWindowClasses();
        GetTableHooks().playWave = [this](const char* wave) { m_sounds.emplace_back(wave); };
        m_mode = std::make_unique<LoginRecordingMode>();
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        m_mode.reset();
        GetTableHooks().playWave = nullptr;
        g_language = nullptr;
        g_renderer = nullptr;
        g_quitApp = 0;
        g_serviceType = 0;
        g_codePage = 0;
        plat::SetManualClock(false);
        plat::Registry::SetFolder((m_dir / "unused").string());
        std::filesystem::remove_all(m_dir);
    }

    static bool Posted(UIWindow* w) {
        const auto& dead = g_windowMgr.m_deadList;
        return std::find(dead.begin(), dead.end(), w) != dead.end();
    }
    static UIWindow* Child(UIWindow* w, int id) {
        for (UIWindow* c : w->Children())
            if (c->m_id == id)
                return c;
        return nullptr;
    }
    /// A press and release inside a child control.
    static void Click(UIWindow* control) {
        control->OnLBtnDown(1, 1);
        control->OnLBtnUp(1, 1);
    }
    static bool ReadDword(const char* name, uint32_t& out) {
        plat::Registry key;
        return key.Open(plat::Registry::LocalMachine, kSetupKey) && key.QueryDword(name, out);
    }
    static void WriteDword(const char* name, uint32_t value) {
        plat::Registry key;
        ASSERT_TRUE(key.Create(plat::Registry::LocalMachine, kSetupKey));
        key.SetDword(name, value);
    }
    static bool HasValue(const char* name) {
        plat::Registry key;
        plat::Registry::Type t;
        std::vector<uint8_t> d;
        return key.Open(plat::Registry::LocalMachine, kSetupKey) && key.Query(name, t, d);
    }
    static std::vector<uint8_t> ReadBytes(const char* name) {
        plat::Registry key;
        plat::Registry::Type t;
        std::vector<uint8_t> d;
        if (key.Open(plat::Registry::LocalMachine, kSetupKey))
            key.Query(name, t, d);
        return d;
    }
    /// Types code-page bytes into the focused edit one character message at a time.
    void Type(const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (b >= 0x80 && i + 1 < text.size()) {
                m_language->OnCharInput(b | static_cast<unsigned char>(text[i + 1]) << 8, 0);
                ++i;
            } else {
                m_language->OnCharInput(b, 0);
            }
        }
    }

    std::filesystem::path m_dir;
    CRenderer m_renderer;
    std::unique_ptr<CLanguage> m_language;
    std::unique_ptr<LoginRecordingMode> m_mode;
    std::vector<std::string> m_sounds;
};
