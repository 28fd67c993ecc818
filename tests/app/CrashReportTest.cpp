#include "app/CrashReport.h"
#include "platform/process/Crash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {
std::string Report(const plat::crash::Context& ctx, const CrashGameInfo& game) {
    static char buf[8096];
    size_t n = BuildCrashReport(ctx, game, buf, sizeof(buf));
    return std::string(buf, n);
}

int CountFrameLines(const std::string& r) {
    // Frame lines sit between the exception line and the register block.
    size_t a = r.find("Exception Type:"), b = r.find("rax:");
    int n = 0;
    for (size_t p = r.find("\r\n0x", a); p != std::string::npos && p < b; p = r.find("\r\n0x", p + 2))
        ++n;
    return n;
}
} // namespace

TEST(CrashReport, SectionsFollowTheContextAndTheGame) {
    plat::crash::Context ctx;
    ctx.code = 0xC0000005u;
    ctx.pc = 0; // no program counter: no frame lines
    unsigned char stack[1024] = {0xAB};
    ctx.sp = reinterpret_cast<uintptr_t>(stack);
    CrashGameInfo game;
    std::strcpy(game.jobName, "Novice");
    plat::crash::SetProgressMark("3dlib\\Renderer", 697);
    RecordEffectLaunch(0x12);
    RecordEffectLaunch(0x34);

    std::string r = Report(ctx, game);
    EXPECT_NE(r.find("Exception Type: 0xc0000005\r\n"), std::string::npos);
    EXPECT_EQ(CountFrameLines(r), 0);
    EXPECT_NE(r.find(" : AB 00 00"), std::string::npos);                    // top of the stack, read safely
    EXPECT_NE(r.find("Launch Info \r\n0034 0012 0000"), std::string::npos); // most recent first
    EXPECT_NE(r.find("\r\nJob : Novice\r\n"), std::string::npos);
    EXPECT_NE(r.find("\r\nRenderer 697\r\n"), std::string::npos); // text after the last '\'
    EXPECT_EQ(r.find("velmor"), std::string::npos);               // outside the game mode: no map line

    game.inGameMode = true;
    std::strcpy(game.mapName, "velmor");
    game.x = 150;
    game.y = 180;
    EXPECT_NE(Report(ctx, game).find("\r\nvelmor 150 180\r\n"), std::string::npos);
}

TEST(CrashReport, UnreadableStackIsMarkedNotRead) {
    plat::crash::Context ctx;
    ctx.sp = 16; // the first page is never mapped
    std::string r = Report(ctx, CrashGameInfo{});
    EXPECT_NE(r.find("00000010 : ?? ?? "), std::string::npos);
}

TEST(CrashReport, ReportIsCutAtTheBufferEnd) {
    plat::crash::Context ctx;
    char small[100];
    EXPECT_EQ(BuildCrashReport(ctx, CrashGameInfo{}, small, sizeof(small)), 99u);
    EXPECT_EQ(small[99], '\0');
}

TEST(CrashReport, SecondInstallIsRefused) {
    ASSERT_TRUE(InstallCrashHandler(nullptr));
    EXPECT_FALSE(InstallCrashHandler(nullptr));
    RemoveCrashHandler();
    plat::crash::Uninstall();
}

TEST(CrashReportDeathTest, FatalSignalWritesTheReportAndEndsTheProcess) {
    auto dir = std::filesystem::temp_directory_path() / ("velcrash_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    EXPECT_DEATH(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            InstallCrashHandler(nullptr);
            volatile int* p = nullptr;
            *p = 1;
        },
        "Exception Type: 0xc0000005");
    std::filesystem::current_path(old);
    std::ifstream in(dir / "CrashReport.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string r = ss.str();
    EXPECT_NE(r.find("Module Name: /"), std::string::npos);
    EXPECT_GE(CountFrameLines(r), 2) << r;
    EXPECT_NE(r.find("test_app"), std::string::npos); // frames name their module
    std::filesystem::remove_all(dir);
}
