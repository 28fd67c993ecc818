/*
 * Gives the client case-insensitive, code-page file names on top of a disk with UTF-8 names. Calls
 * that take a client path turn it into a disk path through Resolve and then use ordinary system
 * calls, while List converts the names it finds back the other way. Two atomics are shared by the
 * whole layer: the code page for those conversions, and a counter that tells caches when files or
 * the current folder have changed.
 */
#include "platform/fs/Fs.h"

#include "platform/text/Codepage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace plat::fs {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes are compared unsigned, so code-page bytes from 0x80 up sort after ASCII instead of before
// it. When one name is the start of the other, the shorter comes first.
bool LessNoCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(Lower(a[i]));
        unsigned char y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

bool StatPath(const std::string& p, struct stat& st) { return ::stat(p.c_str(), &st) == 0; }

// Splits a UTF-8 path on both separators, folding "." and "..".
std::vector<std::string> Components(std::string_view p, bool absolute) {
    std::vector<std::string> parts;
    size_t i = 0;
    // Running up to and including p.size() handles the last piece, after which i is past the end.
    // Empty pieces from doubled or trailing separators are dropped: "data//maps/../x.txt" gives
    // "data" and "x.txt".
    while (i <= p.size()) {
        size_t j = p.find_first_of("/\\", i);
        if (j == std::string_view::npos)
            j = p.size();
        std::string_view c = p.substr(i, j - i);
        if (c == "..") {
            if (!parts.empty())
                parts.pop_back();
            // A relative path never climbs above its start; an absolute one stops at '/'.
        } else if (!c.empty() && c != ".") {
            parts.emplace_back(c);
        }
        i = j + 1;
    }
    (void)absolute;
    return parts;
}

std::string Disk(std::string_view clientPath) { return Resolve(clientPath); }

std::atomic<unsigned> g_nameCodePage{949};
std::atomic<uint32_t> g_folderChanges{0};

/// Passes a result through, counting a change when it succeeded.
bool Changed(bool ok) {
    if (ok)
        NoteFolderChange();
    return ok;
}

} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

unsigned NameCodePage() { return g_nameCodePage.load(); }
void SetNameCodePage(unsigned cp) { g_nameCodePage.store(cp); }

// Compares spelling alone, without looking at the disk or folding anything: "a\b" equals "A/b",
// but "a//b" does not equal "a/b".
bool NameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] == '\\' ? '/' : Lower(a[i]);
        char y = b[i] == '\\' ? '/' : Lower(b[i]);
        if (x != y)
            return false;
    }
    return true;
}

// Matches greedily and goes back to the latest '*' on a mismatch; `star` is its place in the
// pattern and `mark` the place in the name up to which it has swallowed characters. With "a*b" and
// "acbb" the star first takes nothing, then "c", then "cb", and the last "b" matches the end.
bool WildcardMatch(std::string_view pat, std::string_view name) {
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == '?' || Lower(pat[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pat.size() && pat[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            // The star takes one character more and the rest of the pattern is tried again from
            // there. Earlier stars need no second try, since the latest one can take up whatever
            // they would have.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up here, so what is left of the pattern must match nothing. The rule below
    // also lets "readme.*" match "readme".
    while (p < pat.size() && pat[p] == '*')
        ++p;
    // "*.*" matches names without a dot too, as the original finder did.
    if (p + 2 == pat.size() && pat.substr(p) == ".*")
        return true;
    return p == pat.size();
}

std::string Resolve(std::string_view clientPath) {
    // Converted before it is split, because in some code pages, such as 932, the second byte of a
    // character can equal a backslash and would be taken for a separator.
    std::string utf8 = codepage::ToUtf8(clientPath, NameCodePage());
    bool absolute = !utf8.empty() && (utf8[0] == '/' || utf8[0] == '\\');
    std::vector<std::string> parts = Components(utf8, absolute);
    std::string cur = absolute ? "/" : "";
    // Once a component is not found, nothing below it can exist: the rest is joined as given,
    // without further lookups, which gives callers a path at which to create it.
    bool missing = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string exact = cur + parts[i];
        struct stat st;
        // The exact spelling wins, and a folder is scanned only when it fails. With "Data/Map.txt"
        // on disk, "data/map.txt" fails at "data", finds "Data" by scanning ".", then finds
        // "Map.txt" by scanning "Data/".
        if (!missing && !StatPath(exact.empty() ? "." : exact, st)) {
            // Not there as spelled: look for the same name in another case.
            std::string dir = cur.empty() ? "." : cur;
            DIR* d = ::opendir(dir.c_str());
            bool found = false;
            if (d) {
                while (dirent* e = ::readdir(d)) {
                    // Where several names differ only in case, the first one readdir gives is
                    // taken, and that order is not defined.
                    if (EqualsNoCase(e->d_name, parts[i])) {
                        exact = cur + e->d_name;
                        found = true;
                        break;
                    }
                }
                ::closedir(d);
            }
            missing = !found;
        }
        cur = exact;
        if (i + 1 < parts.size())
            cur += '/';
    }
    // Nothing is left of an empty path, "." or "a/..", which all mean the current folder.
    if (cur.empty())
        cur = absolute ? "/" : ".";
    return cur;
}

bool Exists(std::string_view p) {
    struct stat st;
    return StatPath(Disk(p), st);
}

bool IsDirectory(std::string_view p) {
    struct stat st;
    return StatPath(Disk(p), st) && S_ISDIR(st.st_mode);
}

// Looks at the owner's write bit, not at whether this process may write; a missing path gives
// false.
bool IsReadOnly(std::string_view p) {
    struct stat st;
    return StatPath(Disk(p), st) && (st.st_mode & S_IWUSR) == 0;
}

bool SetReadOnly(std::string_view p, bool ro) {
    std::string d = Disk(p);
    struct stat st;
    if (!StatPath(d, st))
        return false;
    // Setting clears the write bits of owner, group and others; clearing gives back the owner's
    // alone. So 0666 becomes 0444 and then 0644, not 0666 again.
    mode_t m = ro ? (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
    return ::chmod(d.c_str(), m) == 0;
}

int64_t FileSize(std::string_view p) {
    struct stat st;
    if (!StatPath(Disk(p), st) || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<int64_t>(st.st_size);
}

int OpenRegularFile(const std::string& diskPath, uint64_t& size) {
    int fd = ::open(diskPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    // Asking the open descriptor, not the path, makes type and size belong to the very file that
    // will be read, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = static_cast<uint64_t>(st.st_size);
    return fd;
}

bool ReadFile(std::string_view p, std::vector<uint8_t>& out) {
    uint64_t size = 0;
    int fd = OpenRegularFile(Disk(p), size);
    if (fd < 0)
        return false;
    out.resize(static_cast<size_t>(size));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t r = ::read(fd, out.data() + got, out.size() - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    // A file that shrank while being read leaves the bytes that were there in `out`, and the
    // result is false. An empty file succeeds with an empty `out`.
    out.resize(got);
    return got == static_cast<size_t>(size);
}

bool WriteFileAtomic(std::string_view p, const void* data, size_t size) {
    if (!WriteDiskFileAtomic(Disk(p), data, size))
        return false;
    NoteFolderChange();
    return true;
}

bool WriteDiskFileAtomic(const std::string& d, const void* data, size_t size) {
    // The temporary file sits in the target's folder because rename cannot cross file systems; the
    // process id keeps two processes from writing the same one.
    std::string tmp = d + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const char* c = static_cast<const char*>(data);
    size_t done = 0;
    bool ok = true;
    while (done < size) {
        ssize_t w = ::write(fd, c + done, size - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(w);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on a
    // file whose contents were not yet stored.
    ok = ok && ::fsync(fd) == 0;
    // close stands left of && so that the descriptor is released after a failed write too.
    ok = (::close(fd) == 0) && ok;
    // Until this rename succeeds the old file stays untouched under its name.
    if (!ok || ::rename(tmp.c_str(), d.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool AppendFile(std::string_view p, const void* data, size_t size) {
    std::string d = Disk(p);
    // Opened without O_CREAT first, to tell a file that exists from one that has to be made: only
    // the second case counts as a folder change.
    int fd = ::open(d.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(d.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0)
            NoteFolderChange();
    }
    if (fd < 0)
        return false;
    bool ok = ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    return ok;
}

bool CreateDirectory(std::string_view p) { return Changed(::mkdir(Disk(p).c_str(), 0755) == 0); }

bool Remove(std::string_view p) {
    std::string d = Disk(p);
    // unlink refuses a folder, so rmdir is tried next; that removes a folder only when it is
    // empty.
    return Changed(::unlink(d.c_str()) == 0 || ::rmdir(d.c_str()) == 0);
}

bool RemoveTree(std::string_view p) {
    std::error_code ec;
    // Whatever it managed to remove before an error is gone too.
    std::filesystem::remove_all(Disk(p), ec);
    NoteFolderChange();
    return !ec;
}

bool Rename(std::string_view from, std::string_view to) {
    // Resolve also finds an existing target spelled in another case, which is then replaced under
    // its spelling on disk.
    return Changed(::rename(Disk(from).c_str(), Disk(to).c_str()) == 0);
}

std::vector<std::string> List(std::string_view folder, std::string_view pattern, bool files, bool folders) {
    std::vector<std::string> names;
    std::string d = Disk(folder);
    DIR* dir = ::opendir(d.empty() ? "." : d.c_str());
    if (!dir)
        return names;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        // The pattern and the returned names are code-page bytes, while the stat below needs the
        // UTF-8 name as the disk has it.
        std::string name = codepage::FromUtf8(e->d_name, NameCodePage());
        if (!WildcardMatch(pattern, name))
            continue;
        struct stat st;
        // stat follows links, so a link to a folder is listed as a folder and one that leads
        // nowhere is left out.
        if (!StatPath(d + "/" + e->d_name, st))
            continue;
        bool isDir = S_ISDIR(st.st_mode);
        if ((isDir && folders) || (!isDir && files))
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), LessNoCase);
    return names;
}

std::string ProgramPath() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    // readlink does not terminate the buffer, so the string is built from the length it returns; a
    // failure gives an empty string.
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string CurrentFolder() {
    char buf[4096];
    return ::getcwd(buf, sizeof(buf)) ? std::string(buf) : std::string(".");
}

bool SetCurrentFolder(std::string_view diskPath) {
    if (::chdir(std::string(diskPath).c_str()) != 0)
        return false;
    // Relative paths name other files after the switch, so what was cached under them no longer
    // holds.
    g_folderChanges.fetch_add(1, std::memory_order_release);
    return true;
}

uint32_t CurrentFolderChanges() { return g_folderChanges.load(std::memory_order_acquire); }

// The release here pairs with the acquire in CurrentFolderChanges: a thread that sees the new
// count also sees what this thread wrote to memory before it.
void NoteFolderChange() { g_folderChanges.fetch_add(1, std::memory_order_release); }

} // namespace plat::fs
