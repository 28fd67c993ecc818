/*
 * Owns one POSIX descriptor and moves bytes through it in full or reports failure. Create and
 * OpenRead first close what was open, then resolve the client path to a disk path; reading,
 * writing, seeking and asking the size fail while m_fd is -1. A created file is counted as a
 * folder change both when it is made and when it is closed.
 */
#include "platform/fs/FileHandle.h"

#include "platform/fs/Fs.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

FileHandle::~FileHandle() { Close(); }

bool FileHandle::Create(std::string_view clientPath) {
    Close();
    std::string disk = fs::Resolve(clientPath);
    m_fd = ::open(disk.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    m_created = m_fd >= 0;
    if (m_created)
        fs::NoteFolderChange();
    return m_created;
}

bool FileHandle::OpenRead(std::string_view clientPath) {
    Close();
    std::string disk = fs::Resolve(clientPath);
    m_fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC);
    return m_fd >= 0;
}

void FileHandle::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    // Resetting both fields lets Close run again, as the destructor does after an explicit call,
    // without closing a descriptor number that may by then belong to another file.
    m_fd = -1;
    // The file made at Create is whole only now: what was learnt of it in between is stale.
    if (m_created)
        fs::NoteFolderChange();
    m_created = false;
}

bool FileHandle::Read(void* dst, size_t length) {
    if (m_fd < 0)
        return false;
    size_t done = 0;
    auto* out = static_cast<uint8_t*>(dst);
    // One read may give fewer bytes than asked, so it goes on until length is reached. End of file
    // before that returns false, with the bytes already read left in dst and the position moved
    // past them.
    while (done < length) {
        ssize_t r = ::read(m_fd, out + done, length - done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        done += static_cast<size_t>(r);
    }
    return true;
}

bool FileHandle::Write(const void* src, size_t length) {
    if (m_fd < 0)
        return false;
    size_t done = 0;
    auto* in = static_cast<const uint8_t*>(src);
    while (done < length) {
        ssize_t w = ::write(m_fd, in + done, length - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

bool FileHandle::Seek(int64_t offset, Origin origin) {
    if (m_fd < 0)
        return false;
    int whence = origin == Begin ? SEEK_SET : origin == Current ? SEEK_CUR : SEEK_END;
    return ::lseek(m_fd, static_cast<off_t>(offset), whence) != static_cast<off_t>(-1);
}

int64_t FileHandle::Size() const {
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

} // namespace plat
