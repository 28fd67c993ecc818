#include "app/CrashReport.h"
#include "base/Thread.h"
#include "platform/process/Crash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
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
    for (int i = 0; i < 8; ++i) // push out what earlier tests of this run launched
        RecordEffectLaunch(0);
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

namespace {
// Runs `crash` in a child process with the crash handler installed in `dir` as its working folder,
// and returns the report it left there (empty when none). A child still running after a while (a
// handler waiting for a lock the crash holds) is ended and leaves none. `linkTo`, when given, is where
// a symbolic link in the report's place points.
std::string ReportOfCrashingChild(const std::filesystem::path& dir, void (*crash)(),
                                  const std::filesystem::path& linkTo = {}) {
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir / "CrashReport.txt");
    if (!linkTo.empty())
        std::filesystem::create_symlink(linkTo, dir / "CrashReport.txt");
    const pid_t pid = fork();
    if (pid == 0) {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (chdir(dir.c_str()) != 0)
            _exit(3);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 2);
        InstallCrashHandler(nullptr);
        crash();
        _exit(0);
    }
    EXPECT_GT(pid, 0);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 2000 && !ended; ++i) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended)
            usleep(10000);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the crashed child hung in its crash handler";
    } else {
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child ends by its own signal";
    }
    std::ifstream in(dir / "CrashReport.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Faults inside malloc while malloc holds its lock: a freed chunk's bin links are overwritten, and
// the next allocation that walks the bin follows them. With a second thread alive malloc locks.
void CrashInsideMalloc() {
    std::atomic<bool> started{false};
    std::thread([&started] {
        started = true;
        for (;;)
            pause();
    }).detach();
    while (!started)
        std::this_thread::yield();
    char* guard = static_cast<char*>(std::malloc(2000));
    char* chunk = static_cast<char*>(std::malloc(2000));
    char* after = static_cast<char*>(std::malloc(2000));
    std::free(chunk);
    volatile uintptr_t* links = reinterpret_cast<volatile uintptr_t*>(chunk);
    links[0] = 0x10;
    links[1] = 0x10;
    void* again = std::malloc(3000);
    std::printf("%p %p %p\n", static_cast<void*>(guard), static_cast<void*>(after), again);
}

__attribute__((noinline)) uint32_t Deeper(uint32_t depth) {
    volatile char pad[256];
    pad[0] = static_cast<char>(depth);
    if (depth == UINT32_MAX)
        return 0;
    return Deeper(depth + 1) + static_cast<uint32_t>(pad[0]);
}

class OverflowingThread : public NThread {
  public:
    OverflowingThread() : NThread("overflow") {}

  protected:
    uint32_t Run() override { return Deeper(0); }
    void RequestStop() override {}
};

void OverflowTheStackOfAWorker() {
    static OverflowingThread worker;
    worker.Start();
    for (;;)
        pause();
}

// `codes`: the exception types the crash may be reported as.
void ExpectAWholeReport(const std::string& r, std::initializer_list<const char*> codes) {
    bool typed = false;
    for (const char* code : codes)
        typed = typed || r.find(std::string("Exception Type: 0x") + code + "\r\n") != std::string::npos;
    EXPECT_TRUE(typed) << r;
    EXPECT_GE(CountFrameLines(r), 2) << r;
    EXPECT_NE(r.find("test_app"), std::string::npos) << r; // frames name their module
    EXPECT_NE(r.find("Launch Info \r\n"), std::string::npos) << r;
}
} // namespace

TEST(CrashReport, ACrashInsideMallocStillLeavesTheReport) {
    auto dir = std::filesystem::temp_directory_path() / ("velcrash_malloc_" + std::to_string(::getpid()));
    // malloc faults on the broken link, or finds it first and aborts: either way inside malloc.
    ExpectAWholeReport(ReportOfCrashingChild(dir, CrashInsideMalloc), {"c0000005", "40000015"});
    std::filesystem::remove_all(dir);
}

TEST(CrashReport, AStackOverflowOnAWorkerThreadLeavesTheReport) {
    auto dir = std::filesystem::temp_directory_path() / ("velcrash_overflow_" + std::to_string(::getpid()));
    ExpectAWholeReport(ReportOfCrashingChild(dir, OverflowTheStackOfAWorker), {"c0000005"});
    std::filesystem::remove_all(dir);
}

void CrashOnNull() {
    volatile int* p = nullptr;
    *p = 1;
}

TEST(CrashReport, AReportNeverWritesThroughALinkInItsPlace) {
    // A link planted where the report goes (in a shared temporary folder, say) would have the crash
    // overwrite whatever it points at; the report goes to the fallback folder instead.
    const auto base = std::filesystem::temp_directory_path() / ("velcrash_link_" + std::to_string(::getpid()));
    const auto victim = base / "victim.txt";
    const auto fallback = base / "fallback";
    std::filesystem::create_directories(fallback);
    std::ofstream(victim) << "keep";
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";
    setenv("TMPDIR", fallback.c_str(), 1);
    ReportOfCrashingChild(base / "client", CrashOnNull, victim);
    if (oldTmp)
        setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    std::ifstream in(victim);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_TRUE(ss.str() == "keep") << "the crash wrote through the link";
    int reports = 0;
    for (const auto& e : std::filesystem::directory_iterator(fallback))
        reports += e.path().filename().string().rfind("CrashReport-", 0) == 0;
    EXPECT_EQ(reports, 1);
    std::filesystem::remove_all(base);
}

TEST(CrashReport, TheDialogFitsTheScreenAndNamesTheWholeReport) {
    std::string report;
    for (int i = 0; i < 120; ++i)
        report += "line " + std::to_string(i) + "\r\n";
    const std::string text = plat::crash::DialogText("Notice\r\nsecond", report.c_str(), 40, "/tmp/CrashReport.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, 40) << text;
    EXPECT_EQ(text.find('\r', text.find("line 0")), std::string::npos);
    EXPECT_EQ(text.rfind("Notice", 0), 0u);
    EXPECT_NE(text.find("line 35\n"), std::string::npos);
    EXPECT_EQ(text.find("line 36"), std::string::npos);
    EXPECT_NE(text.find("(84 more lines: /tmp/CrashReport.txt)"), std::string::npos) << text;
    // A report that fits is shown whole, with no note.
    const std::string shortText = plat::crash::DialogText("Notice", "a\r\nb\r\n", 40, "/x");
    EXPECT_EQ(shortText, "Notice\n\na\nb\n");
}

TEST(CrashReport, EveryThreadTheClientStartsHasItsOwnSignalStack) {
    auto stackOfThisThread = [] {
        stack_t ss{};
        sigaltstack(nullptr, &ss);
        return (ss.ss_flags & SS_DISABLE) ? nullptr : ss.ss_sp;
    };
    void* first = nullptr;
    void* second = nullptr;
    plat::crash::StartThread([&] { first = stackOfThisThread(); }).join();
    std::thread t = plat::crash::StartThread([&](int) { second = stackOfThisThread(); }, 1);
    t.join();
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
}
