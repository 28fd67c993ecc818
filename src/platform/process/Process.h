#pragma once
/// Other programs and system facts: starting a program and waiting for it, opening a web page
/// with the desktop's handler (xdg-open), the process priority and the machine's memory.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

/// A started program; `pid` is -1 when it could not be started.
struct Process {
    int pid = -1;
    bool IsValid() const { return pid > 0; }
};

/// Starts a program (disk path, UTF-8) with its arguments; does not wait.
Process StartProcess(const std::string& program, const std::vector<std::string>& args);
/// Waits for the program to end; its exit code, or -1 when it could not be waited for.
int WaitProcess(Process& process);

/// The running programs of this user whose executable is the file at a disk path, this process
/// left out; empty when none or the path names no file.
std::vector<int> FindProcessesOf(const std::string& diskPath);
/// Asks a program to end, as closing its window would; false when it cannot be asked.
bool AskProcessToEnd(int pid);

/// Whether an address is a web page: "http://" or "https://" in any case, then something.
bool IsWebAddress(const std::string& url);
/// Opens a web page with the desktop's handler, without waiting. Addresses come from data a
/// server, a script or a user's file can set, so any other scheme ("file:", a custom handler) is
/// refused (logged, false) before anything is asked. Tests install a handler that records the
/// addresses instead; pass nullptr to restore the real one.
bool OpenUrl(const std::string& url);
void SetOpenUrlHandler(std::function<bool(const std::string&)> handler);

/// Idle or normal priority of the process. Only recorded: Linux does not let an ordinary process
/// take back a priority it gave up, and an inactive client must come back at full speed.
void SetProcessIdle(bool idle);
bool IsProcessIdle();

/// Moves a file or folder (disk path) to the desktop's trash, where the user can take it back;
/// where there is no trash on the same disk it is renamed beside itself instead.
bool MoveToTrash(const std::string& diskPath);

/// Installed physical memory in bytes (0 when unknown).
uint64_t PhysicalMemoryBytes();

/// Processors this process may run on (a CPU set or container limits them below the machine's
/// count); at least 1.
int UsableCores();

/// The user's locale name for a category ("ko_KR.UTF-8"), from LC_ALL, then LC_CTYPE or
/// LC_MESSAGES, then LANG; empty when none is set.
enum class LocaleCategory { Ctype, Messages };
std::string LocaleName(LocaleCategory category);

} // namespace plat
