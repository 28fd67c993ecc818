#include "platform/process/Crash.h"

#include "platform/text/Codepage.h"

#include <SDL.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat::crash {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
std::atomic<Handler> g_handler{nullptr};
std::atomic<bool> g_inHandler{false};
std::atomic<const char*> g_progressSource{""};
std::atomic<int> g_progressLine{0};
alignas(16) char g_altStack[64 * 1024];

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

void OnSignal(int sig, siginfo_t* info, void* uctx) {
    Handler h = g_handler.load();
    if (h && !g_inHandler.exchange(true)) {
        Context ctx;
        ctx.signal = sig;
        ctx.code = CodeOf(sig, info ? info->si_code : 0);
#if defined(__x86_64__)
        const auto* uc = static_cast<const ucontext_t*>(uctx);
        const greg_t* g = uc->uc_mcontext.gregs;
        ctx.pc = static_cast<uintptr_t>(g[REG_RIP]);
        ctx.sp = static_cast<uintptr_t>(g[REG_RSP]);
        ctx.fp = static_cast<uintptr_t>(g[REG_RBP]);
        const int order[8] = {REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI, REG_RDI, REG_RBP, REG_RSP};
        for (int i = 0; i < 8; ++i)
            ctx.regs[i] = static_cast<uint64_t>(g[order[i]]);
#else
        (void)uctx;
#endif
        h(ctx);
    }
    // Let the signal end the process as it would have without us.
    signal(sig, SIG_DFL);
    raise(sig);
}

struct ModuleList {
    Module* out;
    size_t max;
    size_t count;
};

int OnModule(dl_phdr_info* info, size_t, void* data) {
    auto* list = static_cast<ModuleList*>(data);
    if (list->count >= list->max)
        return 1;
    uintptr_t lo = UINTPTR_MAX, hi = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        uintptr_t a = info->dlpi_addr + ph.p_vaddr;
        lo = std::min(lo, a);
        hi = std::max(hi, a + ph.p_memsz);
    }
    if (hi <= lo)
        return 0;
    Module m{};
    const char* name = info->dlpi_name;
    if (!name || !*name) {
        ssize_t r = readlink("/proc/self/exe", m.path, sizeof(m.path) - 1);
        m.path[r > 0 ? r : 0] = '\0';
    } else {
        size_t len = std::min(std::strlen(name), sizeof(m.path) - 1);
        std::memcpy(m.path, name, len);
        m.path[len] = '\0';
    }
    m.base = lo;
    m.size = hi - lo;
    list->out[list->count++] = m;
    return 0;
}

} // namespace

bool Install(Handler handler) {
    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof(g_altStack);
    if (sigaltstack(&ss, nullptr) != 0)
        return false;
    g_handler.store(handler);
    g_inHandler.store(false);
    // Loads the unwinder now: doing it first inside a handler would call malloc.
    void* warm[2];
    backtrace(warm, 2);
    struct sigaction sa{};
    sa.sa_sigaction = OnSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals)
        if (sigaction(s, &sa, nullptr) != 0)
            return false;
    return true;
}

void Uninstall() {
    for (int s : kSignals)
        signal(s, SIG_DFL);
    g_handler.store(nullptr);
}

size_t WalkStack(const Context& ctx, uintptr_t* out, size_t max) {
    if (max == 0 || ctx.pc == 0)
        return 0;
    void* frames[512];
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
    ModuleList list{out, max, 0};
    dl_iterate_phdr(OnModule, &list);
    return list.count;
}

bool ReadMemory(uintptr_t address, void* out, size_t size) {
    iovec local{out, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

std::time_t ProgramTimeStamp() {
    struct stat st;
    return stat("/proc/self/exe", &st) == 0 ? st.st_mtime : 0;
}

void SetProgressMark(const char* source, int line) {
    g_progressSource.store(source ? source : "", std::memory_order_relaxed);
    g_progressLine.store(line, std::memory_order_relaxed);
}
const char* ProgressSource() { return g_progressSource.load(std::memory_order_relaxed); }
int ProgressLine() { return g_progressLine.load(std::memory_order_relaxed); }

bool WriteReportFile(const char* diskPath, const char* data, size_t size) {
    int fd = open(diskPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < size) {
        ssize_t w = write(fd, data + done, size - done);
        if (w <= 0)
            break;
        done += static_cast<size_t>(w);
    }
    close(fd);
    return done == size;
}

bool ShowReportDialog(const char* title, const char* notice, const char* report, const char* copyLabel,
                      const char* exitLabel) {
    const char* drv = std::getenv("SDL_VIDEODRIVER");
    const char* disp = std::getenv("DISPLAY");
    if ((drv && (!std::strcmp(drv, "dummy") || !std::strcmp(drv, "offscreen"))) || !disp || !*disp)
        return false;
    std::string t = codepage::ToUtf8(title), c = codepage::ToUtf8(copyLabel), e = codepage::ToUtf8(exitLabel);
    std::string text = codepage::ToUtf8(notice) + "\n\n" + codepage::ToUtf8(report);
    SDL_MessageBoxButtonData buttons[2] = {
        {0, 2, c.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 7, e.c_str()},
    };
    SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, nullptr, t.c_str(), text.c_str(), 2, buttons, nullptr};
    for (;;) {
        int pressed = 7;
        if (SDL_ShowMessageBox(&box, &pressed) != 0)
            return false;
        if (pressed != 2)
            return true;
        // Copy keeps the dialog open: only Exit (or closing it) ends it.
        SDL_SetClipboardText(codepage::ToUtf8(report).c_str());
    }
}

} // namespace plat::crash
