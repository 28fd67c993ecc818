#pragma once
/// An open file on disk for the client's own writing (logs, saved tables) and piecewise reading.
/// Names are client paths (code-page bytes, either separator, any case).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

class FileHandle {
  public:
    enum Origin { Begin = 0, Current = 1, End = 2 };

    FileHandle() = default;
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    /// Creates the file for reading and writing, emptying an existing one.
    bool Create(std::string_view clientPath);
    /// Opens an existing file for reading only.
    bool OpenRead(std::string_view clientPath);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    /// True only when all bytes were transferred.
    bool Read(void* dst, size_t length);
    bool Write(const void* src, size_t length);
    /// Moves the file position; false when the system refuses.
    bool Seek(int64_t offset, Origin origin);
    /// Size in bytes, or -1.
    int64_t Size() const;

  private:
    int m_fd = -1;
    bool m_created = false;
};

} // namespace plat
