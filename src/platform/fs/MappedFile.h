#pragma once
/// Read-only access to a large file by mapping windows of it into memory, with plain positioned
/// reads for files or ranges that cannot be mapped. The archive reader sits on top of it.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

class MappedFile {
  public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    /// Opens a client path (either separator, any case) for reading; false when it cannot be read.
    bool Open(std::string_view clientPath);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    uint64_t Size() const { return m_size; }

    /// Offsets of views must be multiples of this (the page size).
    static uint32_t Granularity();

    /// Maps length bytes at offset (a multiple of Granularity()); null when the system refuses.
    const uint8_t* Map(uint64_t offset, size_t length);
    /// Releases a view returned by Map with the same length.
    static void Unmap(const uint8_t* view, size_t length);

    /// Reads up to length bytes at offset into dst; the number of bytes read.
    size_t ReadAt(uint64_t offset, void* dst, size_t length) const;

  private:
    int m_fd = -1;
    uint64_t m_size = 0;
};

} // namespace plat
