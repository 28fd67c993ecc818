/*
 * Turns a fatal signal into one call of an installed handler and supplies what that handler needs
 * to write a report: registers, stack, modules, memory reads and file output. Install prepares in
 * advance what cannot be done inside a signal handler, and OnSignal later runs the handler on a
 * single thread before the signal ends the process. The reporting helpers use system calls and
 * static buffers because the heap may be locked or damaged by then. RunReportViewer starts the
 * program afresh with the report's path in an environment variable, which ReportToShow reads;
 * ShowReportDialog allocates and uses SDL, so it suits that new process.
 */
#include "platform/process/Crash.h"

#include "platform/text/Codepage.h"

#include <SDL.h>
#include <cerrno>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat::crash {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The handler and everything it calls must fit in this much stack, which is why the large buffers
// below are static.
constexpr size_t kSignalStackSize = 64 * 1024;
std::atomic<Handler> g_handler{nullptr};
// The thread that is writing the report (0: none yet).
std::atomic<pid_t> g_handlingThread{0};
std::atomic<const char*> g_progressSource{""};
std::atomic<int> g_progressLine{0};
// Stays a bare line end if the time cannot be formatted, so text built from it keeps its line
// structure.
char g_stampText[64] = "\n";
char g_fallbackReportPath[512];
char g_programPath[256];

// `siCode` matters for SIGFPE alone: an integer division by zero gives 0xC0000094, any other
// arithmetic fault 0xC0000090.
uint32_t CodeOf(int sig, int siCode) {
    switch (sig) {
    case SIGSEGV:
    case SIGBUS: return 0xC0000005u;
    case SIGILL: return 0xC000001Du;
    case SIGFPE: return (siCode == FPE_INTDIV) ? 0xC0000094u : 0xC0000090u;
    case SIGABRT: return 0x40000015u;
    default: return 0xC0000001u;
    }
}

// The kernel's thread id is never 0, so 0 is free to mean that no thread has claimed the report.
pid_t ThisThread() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// The first thread to swap its id into g_handlingThread writes the report. When the swap fails,
// `none` receives the holder's id: if thread 100 holds it, thread 200 sees 100 and waits forever,
// while thread 100, failing again inside its own handler with another signal, sees itself and
// falls through to the default action. Without a handler the default action applies at once.
void OnSignal(int sig, siginfo_t* info, void* uctx) {
    Handler h = g_handler.load();
    pid_t self = ThisThread();
    pid_t none = 0;
    if (h && g_handlingThread.compare_exchange_strong(none, self)) {
        Context ctx;
        ctx.signal = sig;
        ctx.code = CodeOf(sig, info ? info->si_code : 0);
#if defined(__x86_64__)
        const auto* uc = static_cast<const ucontext_t*>(uctx);
        const greg_t* g = uc->uc_mcontext.gregs;
        ctx.pc = static_cast<uintptr_t>(g[REG_RIP]);
        ctx.sp = static_cast<uintptr_t>(g[REG_RSP]);
        ctx.fp = static_cast<uintptr_t>(g[REG_RBP]);
        // This table fixes the order of ctx.regs: index 0 is RAX, index 7 is RSP.
        const int order[8] = {REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI, REG_RDI, REG_RBP, REG_RSP};
        for (int i = 0; i < 8; ++i)
            ctx.regs[i] = static_cast<uint64_t>(g[order[i]]);
#else
        (void)uctx;
#endif
        h(ctx);
    } else if (h && none != self) {
        // Another thread is writing the report and will end the process: this one waits for it
        // rather than end the process under it.
        for (;;)
            pause();
    }
    // Let the signal end the process as it would have without us.
    signal(sig, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one is delivered, with the default
    // action, as OnSignal returns.
    raise(sig);
}

// Stops at the first difference or at the end of `a`; the texts are equal only if both stand at
// their terminator there.
bool SameText(const char* a, const char* b) {
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

// Reads a hexadecimal number, moving past it.
uintptr_t ReadHex(const char*& p) {
    // Takes lower-case digits only, the form the maps file uses, and leaves `p` on the first other
    // character: "7f-" gives 0x7f with `p` at the dash.
    uintptr_t v = 0;
    for (;; ++p) {
        char c = *p;
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return v;
        v = v * 16 + static_cast<uintptr_t>(d);
    }
}

// One line of /proc/self/maps: "start-end perms offset dev inode   path".
void AddMapLine(const char* line, Module* out, size_t max, size_t& count) {
    const char* p = line;
    uintptr_t lo = ReadHex(p);
    if (*p++ != '-')
        return;
    // Mappings of one file are merged into one module. "1000-3000 ... /lib/a.so" gives base 0x1000
    // and size 0x2000; a later "5000-6000 ... /lib/a.so" stretches the size to 0x5000, the gap
    // included.
    uintptr_t hi = ReadHex(p);
    for (int field = 0; field < 4; ++field) { // perms, offset, device, inode
        while (*p == ' ')
            ++p;
        while (*p && *p != ' ')
            ++p;
    }
    while (*p == ' ')
        ++p;
    // Anonymous memory and entries such as [stack] have no path starting with a slash and are left
    // out.
    if (*p != '/' || hi <= lo)
        return;
    for (size_t i = 0; i < count; ++i) {
        if (SameText(out[i].path, p)) {
            // The end must be worked out before the base moves, because the size counts from the
            // old base.
            uintptr_t end = std::max(out[i].base + out[i].size, hi);
            out[i].base = std::min(out[i].base, lo);
            out[i].size = end - out[i].base;
            return;
        }
    }
    // A full table drops new files, but modules already listed still grow through the loop above.
    if (count >= max)
        return;
    Module& m = out[count++];
    size_t n = 0;
    while (p[n] && n + 1 < sizeof(m.path))
        ++n;
    std::memcpy(m.path, p, n);
    m.path[n] = '\0';
    m.base = lo;
    m.size = hi - lo;
}

// The '=' test keeps a longer name from matching: "TMPDIR" does not find "TMPDIR2=x". The result
// points into the environment itself, so nothing is allocated and the caller must not free it.
const char* FindEnv(const char* name) {
    const size_t n = std::strlen(name);
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, name, n) == 0 && (*e)[n] == '=')
            return *e + n + 1;
    return nullptr;
}

// Passing null as the new stack only queries the calling thread's current one.
bool HasSignalStack() {
    stack_t current{};
    return sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE);
}

} // namespace

// A signal stack belongs to one thread, so the object must be made and destroyed on the thread it
// serves. m_memory is assigned only once the stack is in place, and the destructor goes by it: a
// stack that someone else set up is left alone.
ThreadSignalStack::ThreadSignalStack() {
    if (HasSignalStack())
        return;
    void* memory = mmap(nullptr, kSignalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t ss{};
    ss.ss_sp = memory;
    ss.ss_size = kSignalStackSize;
    if (sigaltstack(&ss, nullptr) != 0) {
        munmap(memory, kSignalStackSize);
        return;
    }
    m_memory = memory;
    m_size = kSignalStackSize;
}

ThreadSignalStack::~ThreadSignalStack() {
    if (!m_memory)
        return;
    // Switched off before it is unmapped; otherwise a signal in between would run on memory that
    // is gone.
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(m_memory, m_size);
}

// Fails if the calling thread has no signal stack, since a stack overflow would then leave the
// handler nothing to run on. Other threads need a ThreadSignalStack of their own.
bool Install(Handler handler) {
    // The installing thread (the main thread) keeps its stack for the life of the process.
    if (!HasSignalStack())
        new ThreadSignalStack;
    if (!HasSignalStack())
        return false;
    // Stored before the signals are hooked, so a crash right after sigaction already finds its
    // handler.
    g_handler.store(handler);
    g_handlingThread.store(0);
    // What the handler may not do itself: load the unwinder (its first use calls malloc) and
    // format the program's time stamp as local time.
    void* warm[2];
    backtrace(warm, 2);
    std::time_t stamp = ProgramTimeStamp();
    std::tm tm{};
    if (localtime_r(&stamp, &tm))
        std::strftime(g_stampText, sizeof(g_stampText), "%a %b %d %H:%M:%S %Y\n", &tm);
    // An empty TMPDIR counts as unset: process 42 then gets /tmp/CrashReport-42.txt.
    const char* tmp = FindEnv("TMPDIR");
    std::snprintf(g_fallbackReportPath, sizeof(g_fallbackReportPath), "%s/CrashReport-%d.txt",
                  tmp && *tmp ? tmp : "/tmp", static_cast<int>(getpid()));
    // Called for its effect: it fills the cached path before any crash.
    ProgramPath();
    struct sigaction sa{};
    sa.sa_sigaction = OnSignal;
    // SA_ONSTACK moves the handler to the alternate stack, and SA_SIGINFO passes the signal's
    // details and the registers that OnSignal reads.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals)
        if (sigaction(s, &sa, nullptr) != 0)
            return false;
    return true;
}

void Uninstall() {
    // The default actions return first, so OnSignal is no longer entered for new signals once the
    // handler is cleared.
    for (int s : kSignals)
        signal(s, SIG_DFL);
    g_handler.store(nullptr);
}

// The first entry is the faulting address itself, followed by its callers. With pc 0x1000 and a
// trace of handler, trampoline, 0x1000, 0x2000, the result is 0x1000, 0x2000. If the trace does
// not contain pc, that one address is all that comes back.
size_t WalkStack(const Context& ctx, uintptr_t* out, size_t max) {
    if (max == 0 || ctx.pc == 0)
        return 0;
    // Static to spare the small signal stack; two walks at once would overwrite each other's
    // frames.
    static void* frames[512];
    int n = backtrace(frames, 512);
    // The unwinder starts inside the handler; the faulting frame follows the signal trampoline.
    int start = -1;
    for (int i = 0; i < n; ++i) {
        auto f = reinterpret_cast<uintptr_t>(frames[i]);
        if (f == ctx.pc || f == ctx.pc + 1) {
            start = i;
            break;
        }
    }
    size_t count = 0;
    out[count++] = ctx.pc;
    if (start >= 0) {
        for (int i = start + 1; i < n && count < max; ++i) {
            auto f = reinterpret_cast<uintptr_t>(frames[i]);
            if (f == 0)
                break;
            out[count++] = f;
        }
    }
    return count;
}

size_t ListModules(Module* out, size_t max) {
    int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // A line may be split between two reads, so it is gathered in `line` across chunks.
    static char chunk[4096];
    static char line[512];
    size_t count = 0, used = 0;
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            if (chunk[i] != '\n') {
                // Characters past the buffer are dropped up to the next line end, so an overlong
                // line is cut rather than split in two.
                if (used + 1 < sizeof(line))
                    line[used++] = chunk[i];
                continue;
            }
            line[used] = '\0';
            AddMapLine(line, out, max, count);
            used = 0;
        }
    }
    close(fd);
    return count;
}

// The path is read once and cached; after a failure it stays empty and the next call tries again.
// readlink writes no terminator, hence the byte held back for it.
const char* ProgramPath() {
    if (!g_programPath[0]) {
        ssize_t r = readlink("/proc/self/exe", g_programPath, sizeof(g_programPath) - 1);
        g_programPath[r > 0 ? r : 0] = '\0';
    }
    return g_programPath;
}

// The kernel does the copying, so an unmapped address makes the call fail instead of raising
// another fault. A partial copy also counts as failure, though `out` may already have been written
// in part.
bool ReadMemory(uintptr_t address, void* out, size_t size) {
    iovec local{out, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

std::time_t ProgramTimeStamp() {
    struct stat st;
    return stat("/proc/self/exe", &st) == 0 ? st.st_mtime : 0;
}

const char* ProgramTimeStampText() { return g_stampText; }
const char* FallbackReportPath() { return g_fallbackReportPath; }

// Keeps the pointer, not the text: `source` must live as long as it may be read, as a string
// literal does. The two stores are separate, so another thread may briefly see a new source with
// the old line.
void SetProgressMark(const char* source, int line) {
    g_progressSource.store(source ? source : "", std::memory_order_relaxed);
    g_progressLine.store(line, std::memory_order_relaxed);
}
const char* ProgressSource() { return g_progressSource.load(std::memory_order_relaxed); }
int ProgressLine() { return g_progressLine.load(std::memory_order_relaxed); }

namespace {
// A single write may take only part of the data, so it goes on from where the last one stopped.
// Interruptions are retried; any other failure ends the loop and gives false.
bool WriteAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t w = write(fd, data + done, size - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;
        done += static_cast<size_t>(w);
    }
    return done == size;
}
} // namespace

bool WriteReportFile(const char* diskPath, const char* data, size_t size) {
    // Never through a link: the fallback lives in a folder every user can write to.
    int fd = open(diskPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    // When writing fails midway, the part already written stays on disk.
    const bool ok = WriteAll(fd, data, size);
    close(fd);
    return ok;
}

bool WriteReportToStderr(const char* data, size_t size) { return WriteAll(STDERR_FILENO, data, size); }

const char* ReportToShow() {
    const char* path = FindEnv(kReportViewerVariable);
    return path && *path ? path : nullptr;
}

// SDL's dummy and offscreen drivers show nothing, so they overrule a display named in the other
// variables.
bool HasDisplay() {
    const char* drv = FindEnv("SDL_VIDEODRIVER");
    if (drv && (SameText(drv, "dummy") || SameText(drv, "offscreen")))
        return false;
    const char* x = FindEnv("DISPLAY");
    const char* wayland = FindEnv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Waits until the viewer has ended; true only if it exited normally with status 0.
bool RunReportViewer(const char* reportPath) {
    // Everything the new process gets is put together here, in memory kept for it.
    static char entry[1024];
    static char* envp[1024];
    static char* argv[2];
    const size_t nameLen = sizeof(kReportViewerVariable) - 1;
    size_t n = 0;
    std::memcpy(entry, kReportViewerVariable, nameLen);
    entry[nameLen] = '=';
    size_t len = nameLen + 1;
    for (const char* p = reportPath; *p && len + 1 < sizeof(entry); ++p)
        entry[len++] = *p;
    entry[len] = '\0';
    envp[n++] = entry;
    // An inherited copy of the variable is skipped so that the new one is the only one. The `n +
    // 1` bound keeps a slot for the closing null, and entries beyond it are dropped.
    for (char** e = environ; e && *e && n + 1 < sizeof(envp) / sizeof(envp[0]); ++e)
        if (!(std::strncmp(*e, kReportViewerVariable, nameLen) == 0 && (*e)[nameLen] == '='))
            envp[n++] = *e;
    envp[n] = nullptr;
    argv[0] = const_cast<char*>(ProgramPath());
    argv[1] = nullptr;
    // Not fork(): its handlers take malloc's lock, which the crash may hold.
    pid_t pid = _Fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // The signal mask survives execve, and the crashing signal is blocked while its handler
        // runs: without this the viewer would start with it blocked.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve("/proc/self/exe", argv, envp);
        // Reached only if execve failed. _exit skips the exit handlers and buffers copied from the
        // crashed process, and the non-zero status makes the parent return false.
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Fits the notice and the start of the report into `maxLines`, keeping one line for the closing
// remark. With a one-line notice and maxLines 12, `lines` starts at 2 and nine report lines are
// shown; a 20-line report then ends with "11 more lines".
std::string DialogText(const char* notice, const char* report, int maxLines, const char* reportPath) {
    std::string text = notice;
    text += "\n\n";
    int lines = 2;
    for (const char* p = notice; *p; ++p)
        lines += *p == '\n';
    const char* p = report;
    std::string shown;
    while (*p && lines < maxLines - 1) {
        const char* end = std::strchr(p, '\n');
        const char* next = end ? end + 1 : p + std::strlen(p);
        shown.append(p, next);
        p = next;
        ++lines;
    }
    shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
    text += shown;
    if (*p) {
        // Counts the lines left over; a line end that closes the text starts no further line and
        // is not counted.
        int rest = 1;
        for (const char* q = p; *q; ++q)
            rest += *q == '\n' && q[1] != '\0';
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        text += "... (" + std::to_string(rest) + " more lines: " + reportPath + ")";
    }
    return text;
}

// False means that no dialog could be shown, true that the user closed it.
bool ShowReportDialog(const char* title, const char* notice, const char* report, const char* copyLabel,
                      const char* exitLabel, const char* reportPath) {
    if (!HasDisplay())
        return false;
    // A message box does not scroll: the report is cut to the screen's height (about 18 pixels
    // a line, with room for the title and the buttons).
    int maxLines = 40;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        SDL_Rect bounds;
        // A usable height of 1080 gives (1080 - 160) / 18 = 51 lines; small screens still get 12.
        // The 40 stands when the size is unknown.
        if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.h > 0)
            maxLines = std::max(12, (bounds.h - 160) / 18);
    }
    std::string full = codepage::ToUtf8(report);
    // These strings must outlive the loop below, because the button and box records hold pointers
    // into them.
    std::string t = codepage::ToUtf8(title), c = codepage::ToUtf8(copyLabel), e = codepage::ToUtf8(exitLabel);
    std::string text = DialogText(codepage::ToUtf8(notice).c_str(), full.c_str(), maxLines, reportPath);
    SDL_MessageBoxButtonData buttons[2] = {
        {0, 2, c.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 7, e.c_str()},
    };
    SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, nullptr, t.c_str(), text.c_str(), 2, buttons, nullptr};
    for (;;) {
        // Button 2 copies and 7 exits. Any value other than 2 ends the dialog, including what SDL
        // reports when the window is closed without a button.
        int pressed = 7;
        if (SDL_ShowMessageBox(&box, &pressed) != 0)
            return false;
        if (pressed != 2)
            return true;
        // Copy keeps the dialog open: only Exit (or closing it) ends it.
        SDL_SetClipboardText(full.c_str());
    }
}

} // namespace plat::crash
