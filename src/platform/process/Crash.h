#pragma once
/// What the crash report needs of the operating system: a handler for fatal signals run on its
/// own stack (on every thread the client starts), the faulting context, a stack walk, the loaded
/// modules, safe memory reads, and a viewer process that shows the report. Everything the handler
/// calls is async-signal-safe: the crash may have come inside malloc or with a lock held, so it
/// allocates nothing, takes no lock and formats no time; the dialog runs in another process.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace plat::crash {

/// The faulting thread's state. `code` uses the original exception numbering
/// (0xC0000005 access violation, 0xC000001D illegal instruction, 0xC0000094 divide by zero,
/// 0x40000015 abort) so reports read the same.
struct Context {
    uint32_t code = 0;
    int signal = 0;
    uintptr_t pc = 0, sp = 0, fp = 0;
    /// rax, rbx, rcx, rdx, rsi, rdi, rbp, rsp (x86-64); zero elsewhere.
    uint64_t regs[8] = {};
};

using Handler = void (*)(const Context&);

/// Installs `handler` for fatal signals (segmentation fault, bus error, illegal instruction,
/// arithmetic fault, abort), running on an alternate stack. The handler runs once; the process
/// then ends with the signal's default action.
bool Install(Handler handler);
/// Restores the default actions.
void Uninstall();

/// Program counters of the faulting thread, starting at the context's pc; stops at a zero pc or
/// at `max`. Returns the number written.
size_t WalkStack(const Context& ctx, uintptr_t* out, size_t max);

struct Module {
    char path[256];
    uintptr_t base;
    size_t size;
};
/// Loaded modules (program and shared libraries) with their address ranges, read from the
/// process's own memory map (no loader lock, no allocation).
size_t ListModules(Module* out, size_t max);
/// The program's own full path (empty when it cannot be read).
const char* ProgramPath();

/// Copies memory that may be unmapped; false when any byte is unreadable.
bool ReadMemory(uintptr_t address, void* out, size_t size);

/// The program file's modification time, standing in for a link time stamp.
std::time_t ProgramTimeStamp();
/// That time as local date text ending in a line feed, formatted when the handler is installed
/// (formatting a local time is not safe inside the handler); a bare line feed before that.
const char* ProgramTimeStampText();

/// The last drawing progress mark (source name and line), set at fixed points of each frame.
void SetProgressMark(const char* source, int line);
const char* ProgressSource();
int ProgressLine();

/// Writes a file with plain system calls only (safe inside the handler); false on failure.
bool WriteReportFile(const char* diskPath, const char* data, size_t size);

/// A file in the temporary folder for the report when the working folder cannot take it; made at
/// install, empty before.
const char* FallbackReportPath();

/// Appends to the process's standard error as it stands (a log file it was sent to keeps every line
/// written before); plain system calls only, safe inside the handler.
bool WriteReportToStderr(const char* data, size_t size);

/// The environment variable that starts the program as the viewer of a written report: its
/// value is the report file's path.
inline constexpr char kReportViewerVariable[] = "VELMERIA_CRASH_REPORT";
/// The report this process was started to show (the variable's value), or none.
const char* ReportToShow();
/// Whether a display is there to show a dialog on (read from the environment without allocating).
bool HasDisplay();
/// From inside the handler: runs the program again as the viewer of `reportPath` and waits for
/// the user to close it. False when no viewer could be started or it failed.
bool RunReportViewer(const char* reportPath);

/// Shows the report with "copy" and "exit" buttons; copy puts the whole report on the clipboard
/// and keeps the dialog open. A report taller than the screen is cut to the lines that fit, and
/// the last line names `reportPath`, which holds it whole. Returns false when there is no display.
bool ShowReportDialog(const char* title, const char* notice, const char* report, const char* copyLabel,
                      const char* exitLabel, const char* reportPath);
/// The text the dialog shows: the notice, then the report's first lines up to `maxLines` lines
/// in all, the last of them naming the file that holds the rest.
std::string DialogText(const char* notice, const char* report, int maxLines, const char* reportPath);

/// Gives the calling thread a stack of its own for the crash handler, so that a stack overflow
/// on that thread still reaches the handler; nothing when the thread has one already. Kept for
/// the life of the object, which a thread's body holds to its end.
class ThreadSignalStack {
  public:
    ThreadSignalStack();
    ~ThreadSignalStack();
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

  private:
    void* m_memory = nullptr;
    size_t m_size = 0;
};

/// A thread whose body runs with its own crash-handler stack: the client starts every thread of
/// its own through this (an alternate signal stack belongs to one thread only).
template <class F, class... Args> std::thread StartThread(F&& f, Args&&... args) {
    return std::thread(
        [](auto&& body, auto&&... a) {
            ThreadSignalStack stack;
            std::invoke(std::forward<decltype(body)>(body), std::forward<decltype(a)>(a)...);
        },
        std::forward<F>(f), std::forward<Args>(args)...);
}

} // namespace plat::crash
