// Every program's command line: help and unknown options end the program before it writes
// anything, with 0 and 2, and an option-like word never becomes a file name.
#include "platform/process/Process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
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
    std::string err; ///< what the program wrote to its error output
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
    // The program inherits our error output: pointed at a file outside its folder while it runs.
    const fs::path errFile = dir.string() + ".err";
    std::fflush(stderr);
    const int savedErr = dup(2);
    const int errFd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(errFd, 2);
    plat::Process p = plat::StartProcess(program, args);
    r.rc = p.IsValid() ? plat::WaitProcess(p) : -1;
    dup2(savedErr, 2);
    close(savedErr);
    close(errFd);
    {
        std::ifstream in(errFile, std::ios::binary);
        r.err.assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove(errFile);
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
            // Help outside a client folder reads no data file and complains of none.
            if (c.rc == 0) {
                EXPECT_EQ(r.err, "");
            }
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
