/*
 * Keeps a regular file open read-only and hands out its bytes as mapped windows or as copies. Open
 * stores the descriptor and the size at that moment, after closing any file held before. Views do
 * not depend on the descriptor: they stay mapped after Close until the caller gives them to Unmap.
 */
#include "platform/fs/MappedFile.h"

#include "platform/fs/Fs.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

MappedFile::~MappedFile() { Close(); }

bool MappedFile::Open(std::string_view clientPath) {
    Close();
    uint64_t size = 0;
    const int fd = fs::OpenRegularFile(fs::Resolve(clientPath), size);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_size = size;
    return true;
}

void MappedFile::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

uint32_t MappedFile::Granularity() {
    static const uint32_t page = [] {
        long p = ::sysconf(_SC_PAGESIZE);
        return p > 0 ? static_cast<uint32_t>(p) : 4096u;
    }();
    return page;
}

const uint8_t* MappedFile::Map(uint64_t offset, size_t length) {
    // mmap refuses a length of zero and offsets inside a page: with 4096-byte pages 8192 passes
    // and 5000 gives null.
    if (m_fd < 0 || length == 0 || offset % Granularity() != 0)
        return nullptr;
    void* p = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, m_fd, static_cast<off_t>(offset));
    return p == MAP_FAILED ? nullptr : static_cast<const uint8_t*>(p);
}

void MappedFile::Unmap(const uint8_t* view, size_t length) {
    if (view && length)
        ::munmap(const_cast<uint8_t*>(view), length);
}

size_t MappedFile::ReadAt(uint64_t offset, void* dst, size_t length) const {
    if (m_fd < 0)
        return 0;
    size_t done = 0;
    auto* out = static_cast<uint8_t*>(dst);
    while (done < length) {
        // pread takes its own offset and leaves the file position alone, so reads do not disturb
        // one another. Reaching the end gives a short count.
        ssize_t r = ::pread(m_fd, out + done, length - done, static_cast<off_t>(offset + done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        done += static_cast<size_t>(r);
    }
    return done;
}

} // namespace plat
