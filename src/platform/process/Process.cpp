/*
 * Starts, waits for, finds and ends other programs, hands web addresses to the desktop, moves
 * files to the trash and reads machine facts, through POSIX calls, /proc and the environment. A
 * started program is a child that has to be reaped: WaitProcess does it for a Process from
 * StartProcess, while OpenUrl leaves it to a detached thread. The replaceable address handler is
 * shared between threads under a mutex and the idle flag is an atomic. Failures come back as
 * false, -1, 0 or an empty result.
 */
#include "platform/process/Process.h"

#include "platform/process/Crash.h"
#include "platform/window/MessageBox.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace plat {
namespace {
std::mutex g_lock;
std::function<bool(const std::string&)> g_urlHandler;
std::atomic<bool> g_idle{false};

// Argument 0 is the program itself, and the vector holds pointers into the caller's strings, which
// stay alive through the call. No shell takes part, so spaces and quotes in an argument reach the
// program unchanged.
int Spawn(const std::string& program, const std::vector<std::string>& args, bool searchPath) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // Only the first form searches PATH; the other takes the path as given. Both return an error
    // number instead of setting errno.
    int rc = searchPath ? ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                        : ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    return rc == 0 ? pid : -1;
}
} // namespace

Process StartProcess(const std::string& program, const std::vector<std::string>& args) {
    return Process{Spawn(program, args, false)};
}

int WaitProcess(Process& process) {
    if (!process.IsValid())
        return -1;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(process.pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    // Once reaped, the number may be given to another program, so it is forgotten: a second wait
    // returns -1 at once. A program ended by a signal also gives -1.
    process.pid = -1;
    if (r < 0)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return -1;
}

std::vector<int> FindProcessesOf(const std::string& diskPath) {
    std::vector<int> found;
    char wanted[PATH_MAX];
    // The exe links in /proc name the resolved file, so symbolic links and relative parts must be
    // resolved here for the text comparison to match.
    if (!::realpath(diskPath.c_str(), wanted))
        return found;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return found;
    const pid_t self = ::getpid();
    while (const dirent* e = ::readdir(proc)) {
        char* end = nullptr;
        // Only all-digit names are processes: "self" stops strtol at its first letter, giving 0
        // with *end not at the terminator.
        const long pid = std::strtol(e->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || pid == self || pid > INT_MAX)
            continue;
        // Another user's programs do not show their executable: they are left alone.
        const std::string link = std::string("/proc/") + e->d_name + "/exe";
        char exe[PATH_MAX];
        // readlink writes no terminator; one byte is held back for it.
        const ssize_t n = ::readlink(link.c_str(), exe, sizeof exe - 1);
        if (n <= 0)
            continue;
        exe[n] = '\0';
        if (std::strcmp(exe, wanted) == 0)
            found.push_back(static_cast<int>(pid));
    }
    ::closedir(proc);
    std::sort(found.begin(), found.end());
    return found;
}

// The check on pid matters: kill with 0 or a negative number signals whole process groups. True
// means the signal was sent, not that the program has ended.
bool AskProcessToEnd(int pid) { return pid > 0 && ::kill(pid, SIGTERM) == 0; }

void SetOpenUrlHandler(std::function<bool(const std::string&)> handler) {
    std::lock_guard<std::mutex> g(g_lock);
    g_urlHandler = std::move(handler);
}

bool IsWebAddress(const std::string& url) {
    const auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size())
            return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
                return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

bool OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        LogLine("refused to open a page that is not a web address: " + url.substr(0, 200));
        return false;
    }
    std::function<bool(const std::string&)> h;
    {
        // The handler is copied under the lock and called after its release, so it may call
        // SetOpenUrlHandler itself without a deadlock.
        std::lock_guard<std::mutex> g(g_lock);
        h = g_urlHandler;
    }
    if (h)
        return h(url);
    int pid = Spawn("xdg-open", {url}, true);
    if (pid <= 0)
        return false;
    // Reaped in the background so that no zombie stays behind; the page opens on its own.
    crash::StartThread([pid] {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void SetProcessIdle(bool idle) { g_idle.store(idle); }
bool IsProcessIdle() { return g_idle.load(); }

bool MoveToTrash(const std::string& diskPath) {
    char* abs = ::realpath(diskPath.c_str(), nullptr);
    if (!abs)
        return false;
    std::string full = abs;
    std::free(abs);
    std::string name = full.substr(full.rfind('/') + 1);
    std::string trash;
    if (const char* d = std::getenv("XDG_DATA_HOME"); d && *d)
        trash = std::string(d) + "/Trash";
    else if (const char* h = std::getenv("HOME"); h && *h)
        trash = std::string(h) + "/.local/share/Trash";
    if (!trash.empty()) {
        // Makes each folder on the way: "/a/b" makes "/a", then "/a/b". Results are ignored
        // because the folders usually exist; a real failure shows when the info file is opened.
        for (size_t i = 1; i <= trash.size(); ++i)
            if (i == trash.size() || trash[i] == '/')
                ::mkdir(trash.substr(0, i).c_str(), 0700);
        for (const char* sub : {"/files", "/info"})
            ::mkdir((trash + sub).c_str(), 0700);
        for (int n = 0; n < 1000; ++n) {
            std::string leaf = n == 0 ? name : name + "." + std::to_string(n);
            std::string info = trash + "/info/" + leaf + ".trashinfo";
            // O_EXCL claims the name in one step, so two programs cannot take the same one. A
            // taken "a.txt" leads to "a.txt.1"; another error ends the attempt.
            int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                break;
            }
            std::time_t now = std::time(nullptr);
            std::tm tm{};
            localtime_r(&now, &tm);
            char when[32];
            std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &tm);
            std::string text = "[Trash Info]\nPath=" + full + "\nDeletionDate=" + when + "\n";
            bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            ::close(fd);
            // rename cannot cross file systems. When it fails, the info file is removed so that it
            // describes no missing item, and the renaming below takes over.
            if (written && ::rename(full.c_str(), (trash + "/files/" + leaf).c_str()) == 0)
                return true;
            ::unlink(info.c_str());
            break;
        }
    }
    // Another disk or no trash: keep it beside itself under a free name.
    for (int n = 1; n < 1000; ++n) {
        std::string other = full + ".old" + std::to_string(n);
        if (::access(other.c_str(), F_OK) != 0)
            return ::rename(full.c_str(), other.c_str()) == 0;
    }
    return false;
}

uint64_t PhysicalMemoryBytes() {
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long size = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0)
        return 0;
    // Widened before multiplying, so the product does not overflow where long has 32 bits.
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
}

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::string LocaleName(LocaleCategory category) {
    const char* own = category == LocaleCategory::Ctype ? "LC_CTYPE" : "LC_MESSAGES";
    for (const char* var : {"LC_ALL", own, "LANG"}) {
        const char* v = std::getenv(var);
        // A variable set to empty text counts as unset, and the search goes on to the next one.
        if (v && *v)
            return v;
    }
    return {};
}

} // namespace plat
