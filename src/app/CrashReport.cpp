/*
 * Turns a fatal signal into a text report and gets it to the user in two processes. In the
 * crashing one, the registered signal function enters the handler class, which collects the game's
 * details, formats everything into one static buffer and writes it out without allocating. A
 * second process then reads the written file and shows the dialog, where ordinary allocation is
 * allowed again. The game feeds the report beforehand by registering a provider and recording
 * effect launches in atomics, which the signal handler can read without a lock.
 */
#include "app/CrashReport.h"
#include "app/StringHelpers.h"

#include "platform/fs/Fs.h"
#include "platform/process/Crash.h"
#include "platform/process/Process.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Room for the deepest walk (512 frames) and every section after it: a stack overflow fills the
// walk, and a report cut there would lose the registers, the stack and the game's lines.
constexpr size_t kReportSize = 64 * 1024;
constexpr char kReportFile[] = "CrashReport.txt";
// Static storage, because the handler must not allocate and the crashed thread's stack may have no
// room for 64 KB.
char g_report[kReportSize];
CUnhandledExceptionHandler* g_handler = nullptr;
std::atomic<CrashGameInfoProvider> g_gameInfo{nullptr};
std::atomic<int> g_launchHistory[8];

// Appends text and numbers, cutting at the end of the buffer. It runs inside the signal
// handler, so it formats by hand: printf may allocate, and the crash may have come in malloc.
struct ReportWriter {
    char* out;
    size_t size;
    size_t len = 0;
    void Add(const char* text) {
        // Keeps one byte back for the terminator, so the text stays a valid string after every
        // call and longer input is cut. This needs a size of at least 1, which BuildCrashReport
        // ensures.
        while (*text && len + 1 < size)
            out[len++] = *text++;
        out[len] = '\0';
    }
    /// At least `digits` hexadecimal digits.
    void Hex(uint64_t v, int digits, bool upper = false) {
        const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        char buf[17];
        int n = 0;
        // Collects digits lowest first and runs at least once, so zero still prints a digit.
        // Hex(0x1F, 4) gathers "f1", pads it to "f100" and is appended reversed as "001f". Sixteen
        // digits cover all 64 bits.
        do {
            buf[n++] = set[v & 15];
            v >>= 4;
        } while (v != 0 && n < 16);
        while (n < digits && n < 16)
            buf[n++] = '0';
        AddReversed(buf, n);
    }
    void Dec(long long v) {
        char buf[24];
        int n = 0;
        // Negates in unsigned arithmetic, since the smallest long long has no positive
        // counterpart. For -45 the buffer receives '5', '4', '-' and is appended as "-45".
        unsigned long long u = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        do {
            buf[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (v < 0)
            buf[n++] = '-';
        AddReversed(buf, n);
    }

  private:
    /// Appends the first `n` characters of `digits`, last one first (digits come lowest first).
    void AddReversed(const char* digits, int n) {
        while (n > 0 && len + 1 < size)
            out[len++] = digits[--n];
        out[len] = '\0';
    }
};

void OnFatalSignal(const plat::crash::Context& ctx) { CUnhandledExceptionHandler::TopLevelFilter(ctx); }

} // namespace

void SetCrashGameInfoProvider(CrashGameInfoProvider provider) { g_gameInfo.store(provider); }
bool HasCrashGameInfoProvider() { return g_gameInfo.load() != nullptr; }

void RecordEffectLaunch(int effectId) {
    // Shifts from the oldest slot down, so each id is copied on before its own slot is
    // overwritten, and the eighth drops out. After launches 5 and then 7 the history starts 7, 5.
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
    // Static like the frame array below, to spare the stack the handler runs on; both are shared
    // between calls, so only one report can be built at a time.
    static plat::crash::Module modules[256];
    size_t moduleCount = plat::crash::ListModules(modules, 256);

    w.Add("Module Name: ");
    w.Add(plat::crash::ProgramPath());
    w.Add("\r\nTime Stamp: 0x");
    w.Hex(static_cast<uint32_t>(plat::crash::ProgramTimeStamp()), 8);
    w.Add(" - ");
    w.Add(plat::crash::ProgramTimeStampText());
    w.Add("\r\nException Type: 0x");
    w.Hex(ctx.code, 8);
    w.Add("\r\n\r\n");

    static uintptr_t frames[512];
    size_t frameCount = plat::crash::WalkStack(ctx, frames, 512);
    for (size_t i = 0; i < frameCount; ++i) {
        w.Add("0x");
        w.Hex(frames[i], 8);
        w.Add("\t");
        // A frame belongs to the module whose range, base included and end excluded, holds it. An
        // address outside every listed module keeps its line with nothing after the tab.
        for (size_t m = 0; m < moduleCount; ++m) {
            if (frames[i] >= modules[m].base && frames[i] < modules[m].base + modules[m].size) {
                w.Add(modules[m].path);
                break;
            }
        }
        w.Add("\r\n");
    }

    const uint64_t* r = ctx.regs;
    const char* names[8] = {"rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp"};
    w.Add("\r\n");
    // Two registers to a line; the names must stay in the order in which the context stores its
    // values.
    for (int i = 0; i < 8; i += 2) {
        w.Add(names[i]);
        w.Add(": 0x");
        w.Hex(r[i], 16);
        w.Add("\t");
        w.Add(names[i + 1]);
        w.Add(": 0x");
        w.Hex(r[i + 1], 16);
        w.Add("\r\n");
    }

    w.Add("\r\nstack ");
    w.Hex(ctx.sp, 8);
    w.Add(" - ");
    w.Hex(ctx.sp + 1024, 8);
    w.Add("\r\n");
    // 64 lines of 16 bytes make up the 1024 bytes announced in the heading.
    for (int line = 0; line < 64; ++line) {
        uintptr_t addr = ctx.sp + static_cast<uintptr_t>(line) * 16;
        unsigned char bytes[16];
        bool readable = ctx.sp != 0 && plat::crash::ReadMemory(addr, bytes, sizeof(bytes));
        w.Hex(addr, 8, true);
        w.Add(" : ");
        for (unsigned char b : bytes) {
            if (readable) {
                w.Hex(b, 2, true);
                w.Add(" ");
            } else {
                w.Add("?? ");
            }
        }
        w.Add("\r\n");
    }

    w.Add("\r\nLaunch Info \r\n");
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; i < 8; ++i) {
            // Only the first row holds the launch history, cut to the low 16 bits to fit four
            // digits: 70000 prints as 1170 and -1 as FFFF. The other three rows are zeros.
            w.Hex(row == 0 ? static_cast<unsigned>(g_launchHistory[i].load()) & 0xFFFFu : 0u, 4, true);
            w.Add(" ");
        }
        w.Add("\r\n");
    }

    w.Add("\r\nJob : ");
    w.Add(game.jobName);
    w.Add("\r\n");
    if (game.inGameMode) {
        w.Add("\r\n");
        w.Add(game.mapName);
        w.Add(" ");
        w.Dec(game.x);
        w.Add(" ");
        w.Dec(game.y);
        w.Add("\r\n");
    }
    const char* source = plat::crash::ProgressSource();
    // Drops the folders of a path written with backslashes; a path without any is printed whole.
    const char* slash = std::strrchr(source, '\\');
    w.Add("\r\n");
    w.Add(slash ? slash + 1 : source);
    w.Add(" ");
    w.Dec(plat::crash::ProgressLine());
    w.Add("\r\n");
    return w.len;
}

const char* CrashReportText() { return g_report; }

CUnhandledExceptionHandler::CUnhandledExceptionHandler(Callback postCrash) : m_postCrash(postCrash) {}
CUnhandledExceptionHandler::~CUnhandledExceptionHandler() = default;

int CUnhandledExceptionHandler::TopLevelFilter(const plat::crash::Context& ctx) {
    // Inside the signal handler: only work that is safe there. The report goes to its file and to
    // stderr with plain writes; the dialog is shown by a new process that reads the file.
    CrashGameInfo game;
    // With no provider the details keep their defaults: the job stays empty and the map line is
    // left out.
    if (CrashGameInfoProvider p = g_gameInfo.load())
        p(game);
    size_t len = BuildCrashReport(ctx, game, g_report, kReportSize);
    const char* file = kReportFile;
    bool written = plat::crash::WriteReportFile(file, g_report, len);
    // A client folder that cannot take the report still gives the dialog a file to show.
    if (!written && *plat::crash::FallbackReportPath()) {
        file = plat::crash::FallbackReportPath();
        written = plat::crash::WriteReportFile(file, g_report, len);
    }
    plat::crash::WriteReportToStderr(g_report, len);
    // The viewer gets only a file name, so it is started only when one of the two writes
    // succeeded. The copy on stderr does not depend on that.
    if (written && plat::crash::HasDisplay())
        plat::crash::RunReportViewer(file);
    // Runs last, so the report is already out whatever the callback does.
    if (g_handler && g_handler->m_postCrash)
        g_handler->m_postCrash();
    return 1;
}

int ShowCrashReportFile(const char* path) {
    std::vector<uint8_t> bytes;
    if (!plat::fs::ReadFile(path, bytes))
        return 1;
    const std::string report(bytes.begin(), bytes.end());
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
    std::string where = path;
    // Shows the full path, so the user can find the file; realpath allocates its result, which has
    // to be freed. If it fails, the path stays as given.
    if (char* full = ::realpath(path, nullptr)) {
        where = full;
        std::free(full);
    }
    return plat::crash::ShowReportDialog("Quorvix(tm) Error Handler", notice.c_str(), report.c_str(),
                                         copy.c_str(), exit.c_str(), where.c_str())
               ? 0
               : 1;
}

bool InstallCrashHandler(CUnhandledExceptionHandler::Callback postCrash) {
    if (g_handler)
        return false;
    // Created before the signal function is registered, so a crash straight after registration
    // already finds the callback. When registration fails the object is removed again, which lets
    // a later call retry.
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
