#pragma once
// A mode that keeps the messages the game state sends it, a temporary client folder the test runs
// in, and the letter mirroring the home service's data files are stored in.
#include "TablesFixture.h"

#include "app/Mode.h"
#include "data/tables/MsgString.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

/// Keeps every message sent to it.
class RecordingMode : public CMode {
  public:
    intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t d = 0) override {
        m_msgs.push_back({message, a, b});
        return CMode::SendMsg(message, a, b, c, d);
    }
    struct Msg {
        int msg;
        intptr_t a, b;
    };
    std::vector<intptr_t> Args(int msg) const {
        std::vector<intptr_t> out;
        for (const Msg& m : m_msgs)
            if (m.msg == msg)
                out.push_back(m.a);
        return out;
    }
    std::vector<Msg> m_msgs;
};

class SocialTest : public TablesTest {
  protected:
    RecordingMode mode;
    void SetUp() override {
        TablesTest::SetUp();
        g_modeMgr.m_mode = &mode;
    }
    void TearDown() override {
        ResetMsgStringTable(); // a test may have loaded its own
        if (g_modeMgr.m_mode == &mode)
            g_modeMgr.m_mode = nullptr;
        if (!m_dir.empty()) {
            std::filesystem::current_path(m_oldCwd);
            std::filesystem::remove_all(m_dir);
        }
        TablesTest::TearDown();
    }
    /// Runs the rest of the test in an empty client folder of its own.
    void EnterClientFolder() {
        namespace fsys = std::filesystem;
        m_oldCwd = fsys::current_path();
        m_dir =
            fsys::temp_directory_path() / ("velsocial" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fsys::remove_all(m_dir);
        fsys::create_directories(m_dir);
        fsys::current_path(m_dir);
    }
    static std::string ReadAll(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
        std::filesystem::create_directories(p.parent_path().empty() ? "." : p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    /// The home service's stored form of ASCII letters: a <-> z, A <-> Z.
    static std::string Mirror(std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>('a' + 'z' - c);
            else if (c >= 'A' && c <= 'Z')
                c = static_cast<char>('A' + 'Z' - c);
        return s;
    }
    std::filesystem::path m_oldCwd, m_dir;
};
