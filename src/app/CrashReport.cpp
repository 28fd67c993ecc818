#include "app/CrashReport.h"
#include "app/StringHelpers.h"

#include "platform/text/Codepage.h"
#include "platform/process/Crash.h"
#include "platform/process/Process.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr size_t kReportSize = 8096;
char g_report[kReportSize];
CUnhandledExceptionHandler* g_handler = nullptr;
std::atomic<CrashGameInfoProvider> g_gameInfo{nullptr};
std::atomic<int> g_launchHistory[8];

// Appends printf-style text, cutting at the end of the buffer.
struct ReportWriter {
    char* out;
    size_t size;
    size_t len = 0;
    void Add(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        if (len + 1 >= size)
            return;
        va_list ap;
        va_start(ap, fmt);
        int n = std::vsnprintf(out + len, size - len, fmt, ap);
        va_end(ap);
        if (n > 0)
            len = std::min(len + static_cast<size_t>(n), size - 1);
    }
};

void OnFatalSignal(const plat::crash::Context& ctx) { CUnhandledExceptionHandler::TopLevelFilter(ctx); }

} // namespace

void SetCrashGameInfoProvider(CrashGameInfoProvider provider) { g_gameInfo.store(provider); }
bool HasCrashGameInfoProvider() { return g_gameInfo.load() != nullptr; }

void RecordEffectLaunch(int effectId) {
    for (int i = 7; i > 0; --i)
        g_launchHistory[i].store(g_launchHistory[i - 1].load(std::memory_order_relaxed),
                                 std::memory_order_relaxed);
    g_launchHistory[0].store(effectId, std::memory_order_relaxed);
}

void GetEffectLaunchHistory(int out[8]) {
    for (int i = 0; i < 8; ++i)
        out[i] = g_launchHistory[i].load(std::memory_order_relaxed);
}

size_t BuildCrashReport(const plat::crash::Context& ctx, const CrashGameInfo& game, char* out, size_t size) {
    if (size == 0)
        return 0;
    out[0] = '\0';
    ReportWriter w{out, size};
    static plat::crash::Module modules[256];
    size_t moduleCount = plat::crash::ListModules(modules, 256);

    std::time_t stamp = plat::crash::ProgramTimeStamp();
    char when[64] = "\n";
    std::tm tm{};
    if (localtime_r(&stamp, &tm))
        std::strftime(when, sizeof(when), "%a %b %d %H:%M:%S %Y\n", &tm);
    w.Add("Module Name: %s\r\n", moduleCount > 0 ? modules[0].path : "");
    w.Add("Time Stamp: 0x%08x - %s\r\n", static_cast<unsigned>(stamp), when);
    w.Add("Exception Type: 0x%08x\r\n\r\n", ctx.code);

    static uintptr_t frames[512];
    size_t frameCount = plat::crash::WalkStack(ctx, frames, 512);
    for (size_t i = 0; i < frameCount; ++i) {
        w.Add("0x%08lx\t", static_cast<unsigned long>(frames[i]));
        for (size_t m = 0; m < moduleCount; ++m) {
            if (frames[i] >= modules[m].base && frames[i] < modules[m].base + modules[m].size) {
                w.Add("%s", modules[m].path);
                break;
            }
        }
        w.Add("\r\n");
    }

    const uint64_t* r = ctx.regs;
    w.Add("\r\n");
    w.Add("rax: 0x%016llx\trbx: 0x%016llx\r\n", (unsigned long long)r[0], (unsigned long long)r[1]);
    w.Add("rcx: 0x%016llx\trdx: 0x%016llx\r\n", (unsigned long long)r[2], (unsigned long long)r[3]);
    w.Add("rsi: 0x%016llx\trdi: 0x%016llx\r\n", (unsigned long long)r[4], (unsigned long long)r[5]);
    w.Add("rbp: 0x%016llx\trsp: 0x%016llx\r\n", (unsigned long long)r[6], (unsigned long long)r[7]);

    w.Add("\r\nstack %08lx - %08lx\r\n", static_cast<unsigned long>(ctx.sp),
          static_cast<unsigned long>(ctx.sp + 1024));
    for (int line = 0; line < 64; ++line) {
        uintptr_t addr = ctx.sp + static_cast<uintptr_t>(line) * 16;
        unsigned char bytes[16];
        bool readable = ctx.sp != 0 && plat::crash::ReadMemory(addr, bytes, sizeof(bytes));
        w.Add("%08lX : ", static_cast<unsigned long>(addr));
        for (unsigned char b : bytes) {
            if (readable)
                w.Add("%02X ", b);
            else
                w.Add("?? ");
        }
        w.Add("\r\n");
    }

    w.Add("\r\nLaunch Info \r\n");
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; i < 8; ++i)
            w.Add("%04X ", row == 0 ? static_cast<unsigned>(g_launchHistory[i].load()) & 0xFFFFu : 0u);
        w.Add("\r\n");
    }

    w.Add("\r\nJob : %s\r\n", game.jobName);
    if (game.inGameMode)
        w.Add("\r\n%s %d %d\r\n", game.mapName, game.x, game.y);
    const char* source = plat::crash::ProgressSource();
    const char* slash = std::strrchr(source, '\\');
    w.Add("\r\n%s %d\r\n", slash ? slash + 1 : source, plat::crash::ProgressLine());
    return w.len;
}

const char* CrashReportText() { return g_report; }

CUnhandledExceptionHandler::CUnhandledExceptionHandler(Callback postCrash) : m_postCrash(postCrash) {}
CUnhandledExceptionHandler::~CUnhandledExceptionHandler() = default;

int CUnhandledExceptionHandler::TopLevelFilter(const plat::crash::Context& ctx) {
    CrashGameInfo game;
    if (CrashGameInfoProvider p = g_gameInfo.load())
        p(game);
    size_t len = BuildCrashReport(ctx, game, g_report, kReportSize);

    using plat::codepage::K;
    const bool ko = SystemLanguageIsKorean();
    static const char kNoticeEn[] =
        "Unexpected program error occured !!!\r\nVelmeria will be shutdown because of unexpected program "
        "error. Please report these errors to Quorvix or Game Master.";
    const std::string notice = ko ? K(" 예상치 못한 에러로 프로그램을 종료합니다. 아래 정보를 벨메리아 "
                                      "운영팀에게 보내주시면 빠른 시일내에 "
                                      "수정하도록 하겠습니다.\r\n(복사 버튼을 누르면 클립보드로 복사됩니다.)")
                                  : std::string(kNoticeEn);
    const std::string copy = ko ? K("복사") : "Copy";
    const std::string exit = ko ? K("종료") : "Exit";
    if (!plat::crash::ShowReportDialog("Quorvix(tm) Error Handler", notice.c_str(), g_report, copy.c_str(),
                                       exit.c_str())) {
        // No display: the report goes to a file beside the client and to stderr.
        plat::crash::WriteReportFile("CrashReport.txt", g_report, len);
        plat::crash::WriteReportFile("/dev/stderr", g_report, len);
    }
    if (g_handler && g_handler->m_postCrash)
        g_handler->m_postCrash();
    return 1;
}

bool InstallCrashHandler(CUnhandledExceptionHandler::Callback postCrash) {
    if (g_handler)
        return false;
    g_handler = new CUnhandledExceptionHandler(postCrash);
    if (!plat::crash::Install(&OnFatalSignal)) {
        delete g_handler;
        g_handler = nullptr;
        return false;
    }
    return true;
}

void RemoveCrashHandler() {
    // The signal handler stays registered, as the original's filter did; without an object it
    // still writes the report but calls no callback.
    delete g_handler;
    g_handler = nullptr;
}
