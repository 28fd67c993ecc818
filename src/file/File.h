#pragma once
/// The one file object of every reader and writer: opened for reading it holds the whole content
/// (from an archive or a loose file, in the search order of CFileMgr) and serves reads and seeks
/// from memory; opened for writing it wraps a file on disk.
#include "platform/fs/FileHandle.h"

#include <cstdint>
#include <string>

/// "data\" + name, unless the name carries its own root (a drive letter or, on this system,
/// a leading '/'); runs of '/' become one.
std::string NormalizeFileName(const char* name);

class CFile {
  public:
    enum Mode : uint32_t { MODE_READ = 0, MODE_WRITE = 0x1001 };
    enum Origin { FROM_BEGIN = 0, FROM_CURRENT = 1, FROM_END = 2 };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    /// Mode 0 reads the whole file (under "data\" when normalize is set; from disk only when
    /// looseOnly is set); a mode with bit 0 set creates the file for writing; other modes fail.
    bool Open(const char* name, uint32_t mode, bool normalize = true, bool looseOnly = false);
    bool Read(void* dest, uint32_t length);
    /// The content at the current position, then advances. Null when fewer than length bytes
    /// remain (the position then stays).
    const unsigned char* Skip(uint32_t length);
    bool Seek(int32_t offset, int origin);
    bool Write(const void* buffer, uint32_t length);
    void Close();

    /// Read state: the content (followed by at least 8 zero bytes) and its size.
    const unsigned char* GetBuf() const { return m_buf; }
    uint32_t GetLength() const { return m_size; }
    uint32_t GetPosition() const { return m_cursor; }
    const std::string& GetPath() const { return m_fileName; }
    bool IsReading() const { return m_buf != nullptr; }
    bool IsWriting() const { return m_handle.IsOpen(); }

    static bool IsExist(const char* name, bool looseOnly = false);

  private:
    plat::FileHandle m_handle;
    unsigned char* m_buf = nullptr;
    uint32_t m_cursor = 0;
    uint32_t m_size = 0;
    std::string m_fileName;
};
