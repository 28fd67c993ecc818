// Every program's command line: help and unknown options end the program before it writes
// anything, with 0 and 2, and an option-like word never becomes a file name.
#include "platform/process/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Programs() {
    std::vector<std::string> out;
    std::string all = VEL_PROGRAMS;
    for (size_t start = 0; start <= all.size();) {
        size_t bar = all.find('|', start);
        if (bar == std::string::npos)
            bar = all.size();
        out.push_back(all.substr(start, bar - start));
        start = bar + 1;
    }
    return out;
}

// Runs a program in an empty folder that is also its home and settings store; returns its exit
// code and what it left in the folder.
struct Outcome {
    int rc = -1;
    std::vector<std::string> left;
};

Outcome RunIn(const std::string& program, const std::vector<std::string>& args) {
    std::string pattern = (fs::temp_directory_path() / "velcliXXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    const fs::path dir = pattern;
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    for (const char* var : {"HOME", "VELMERIA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        setenv(var, dir.c_str(), 1);
    Outcome r;
    plat::Process p = plat::StartProcess(program, args);
    r.rc = p.IsValid() ? plat::WaitProcess(p) : -1;
    fs::current_path(old);
    for (const auto& e : fs::recursive_directory_iterator(dir))
        r.left.push_back(fs::relative(e.path(), dir).string());
    fs::remove_all(dir);
    return r;
}

std::string Join(const std::vector<std::string>& words) {
    std::string s;
    for (const auto& w : words)
        s += (s.empty() ? "" : " ") + w;
    return s;
}

} // namespace

TEST(ToolCommandLines, HelpAndUnknownOptionsWriteNothing) {
    const struct {
        std::vector<std::string> args;
        int rc;
    } cases[] = {{{"--help"}, 0}, {{"-h"}, 0}, {{"--bogus"}, 2}, {{"out.bmp", "--bogus"}, 2}};
    const std::vector<std::string> programs = Programs();
    ASSERT_GE(programs.size(), 2u);
    for (const std::string& program : programs)
        for (const auto& c : cases) {
            SCOPED_TRACE(program + " " + Join(c.args));
            const Outcome r = RunIn(program, c.args);
            EXPECT_EQ(r.rc, c.rc);
            EXPECT_TRUE(r.left.empty()) << r.left.front();
        }
}

// Words in the places where a tool takes a file name or an option's value.
TEST(ToolCommandLines, OptionLikeWordsAreNeverFileNames) {
    const struct {
        const char* tool;
        std::vector<std::string> args;
        int rc;
    } cases[] = {
        {"mkclient", {"--force", "--help"}, 0}, {"mkclient", {"-x"}, 2},
        {"velluac", {"in.lua", "-call"}, 2},    {"velpak", {"pack", "-v", "0x200", "-q", "in", "out.qpk"}, 2},
        {"velsound", {"--wave", "--help"}, 0},  {"velmeria-setup", {"--key", "-h"}, 0},
    };
    for (const auto& c : cases) {
        std::string program;
        for (const std::string& p : Programs())
            if (fs::path(p).filename() == c.tool)
                program = p;
        SCOPED_TRACE(std::string(c.tool) + " " + Join(c.args));
        ASSERT_FALSE(program.empty());
        const Outcome r = RunIn(program, c.args);
        EXPECT_EQ(r.rc, c.rc);
        EXPECT_TRUE(r.left.empty()) << r.left.front();
    }
}
