#pragma once
/// What the crash report needs of the operating system: a handler for fatal signals run on its
/// own stack, the faulting context, a stack walk, the loaded modules, safe memory reads and the
/// dialog that shows the report. Everything here must work inside a signal handler of a broken
/// process, so it allocates as little as it can.
#include <cstddef>
#include <cstdint>
#include <ctime>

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
/// Loaded modules (program and shared libraries) with their address ranges.
size_t ListModules(Module* out, size_t max);

/// Copies memory that may be unmapped; false when any byte is unreadable.
bool ReadMemory(uintptr_t address, void* out, size_t size);

/// The program file's modification time, standing in for a link time stamp.
std::time_t ProgramTimeStamp();

/// The last drawing progress mark (source name and line), set at fixed points of each frame.
void SetProgressMark(const char* source, int line);
const char* ProgressSource();
int ProgressLine();

/// Writes a file with plain system calls only (safe inside the handler); false on failure.
bool WriteReportFile(const char* diskPath, const char* data, size_t size);

/// Shows the report with "copy" and "exit" buttons; copy puts it on the clipboard and keeps the
/// dialog open. Returns false when there is no display (the caller then writes a file).
bool ShowReportDialog(const char* title, const char* notice, const char* report, const char* copyLabel,
                      const char* exitLabel);

} // namespace plat::crash
