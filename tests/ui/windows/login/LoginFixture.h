#pragma once
// The login dialogs made by id through the window manager on a 1024 × 768 screen, a mode that
// keeps every message it is sent (texts copied) and answers the modal boxes, the button sounds,
// the settings store and a client folder (the working folder, with the message texts) in a
// temporary folder, and a text input object for the edits.
#include "ModalAnswer.h"
#include "MsgStrings.h"

#include "3dlib/Renderer.h"
#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "data/tables/MsgString.h"
#include "data/tables/TableHooks.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ResMgr.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/WindowIdTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

/// Keeps each message as "msg:a" (the text for the messages that carry one).
class LoginRecordingMode : public ModalAnswerMode {
  public:
    intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t /*d*/ = 0) override {
        std::string entry = std::to_string(message);
        if (message == 10017 && a) {
            // The eight creation values, copied: the sender's array may not outlive the call.
            const auto* values = reinterpret_cast<const int32_t*>(a);
            m_values.assign(values, values + 8);
            entry += ":values";
        } else if (m_textMessages.count(message) && a)
            entry += ":" + std::string(reinterpret_cast<const char*>(a));
        else
            entry += ":" + std::to_string(a);
        m_log.push_back(entry);
        if (m_onMessage)
            m_onMessage(message);
        return m_answers.count(message) ? m_answers[message] : ModalAnswerMode::SendMsg(message, a, b, c);
    }
    std::vector<std::string> m_log;
    std::set<int> m_textMessages = {10007, 10008, 10015};
    std::map<int, intptr_t> m_answers;
    /// The creation values of the last message 10017.
    std::vector<int32_t> m_values;
    /// What the mode does with a message besides keeping it.
    std::function<void(int message)> m_onMessage;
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
        m_cwd = std::filesystem::current_path();
        std::filesystem::create_directories(m_dir / "client" / "data");
        std::filesystem::current_path(m_dir / "client");
        Messages();
    }
    /// Generated files (path and content) written into the working folder, the client's, their
    /// folders made as needed.
    template <class Files> static void WriteFiles(const Files& files) {
        for (const auto& f : files) {
            const std::filesystem::path p = std::filesystem::u8path(f.path);
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << f.content;
        }
    }
    /// The home-language texts of the messages these windows show.
    static void Messages() {
        const std::map<int, std::string> texts = {
            {17, "종료 하시겠습니까?"},
            {18, "4자 이상 입력해주세요."},
            {20, "불량단어가 검출되었습니다."},
            {21, "이름을 입력해 주세요.(한글 2자 영문 4자 이상)"},
            {190, "영어만 됩니다."},
            {199, "이름의 처음과 마지막에는 공백문자를 사용할 수 없습니다."},
            {314, "계정 만들기"},
            {531, "이름이 너무 깁니다. 한글 11자 영문 23자 이내로 써주십시오."},
            {662, "계정을 만드시겠습니까?"},
            {1955, "Elapsed time: %d:%d:%d / %d:%d:%d"},
            {1956, "Speed : X 1/4 "},
            {1957, "Speed : X 1/2 "},
            {1958, "Speed : X 1   "},
            {1959, "Speed : X 2   "},
            {1960, "Speed : X 4   "},
            {1961, "Speed : X 8   "},
            {1962, "Speed : X 16  "},
            {1963, "Speed : 알수없음"},
            {1964, "Service Info : %s"},
            {1965, "Character Name : %s"},
            {1966, "Map Name : %s"},
            {1967, "Record Time: %d-%01d-%01d %d: %02d: %02d"},
            {1968, "Play Time: %02d: %02d: %02d"},
            {1969, "No Replay File."},
            {1970, "Server No Matching"},
            {1971, "Replay Option Setting"},
            {1972, "파일 이름을 입력하세요."},
            {1973, "Set Replay Save Data"},
            {1974, "Set Rec Option"},
            {2082, "서비스 선택."},
            {2083, "탈출 가능한 지역."},
            {2084, "Replay File List"},
            {2085, "File info"},
            {2086, "File List"},
            {2174, "좌로 회전"},
            {2175, "우로 회전"},
            {2368, "캐릭터 만들기"},
            {2812, " 해당 태그는 이름으로 사용하실 수 없습니다."},
        };
        std::ofstream("data/msgStringTable.txt", std::ios::binary)
            << vel::test::NumberedMsgStrings(texts.rbegin()->first, texts);
        LoadMsgStringTable();
    }
    void TearDown() override {
        g_windowMgr = UIWindowMgr();
        // What the windows loaded from this test's folder leaves with it: a later test that writes
        // other pictures under the same names must not be handed these.
        InstanceCResMgr().UnloadAll();
        m_mode.reset();
        GetTableHooks().playWave = nullptr;
        g_language = nullptr;
        g_renderer = nullptr;
        g_quitApp = 0;
        g_modeMgr.m_isRunning = 1;
        g_serviceType = 0;
        g_codePage = 0;
        plat::SetManualClock(false);
        ResetMsgStringTable();
        std::filesystem::current_path(m_cwd);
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

    std::filesystem::path m_dir, m_cwd;
    CRenderer m_renderer;
    std::unique_ptr<CLanguage> m_language;
    std::unique_ptr<LoginRecordingMode> m_mode;
    std::vector<std::string> m_sounds;
};
