#pragma once
/// Random access to a large file by ranges: the archive reader asks for a range and gets a
/// pointer to its bytes. CMemMapFile maps a window of the file and moves it as needed, and reads
/// into a buffer of its own when mapping is impossible.
#include "platform/fs/MappedFile.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CMemFile {
  public:
    virtual ~CMemFile() = default;
    virtual uint32_t GetSize() = 0;
    /// size bytes at offset, valid until the next Read or the file's closing; null when the range
    /// does not lie inside the file or cannot be read.
    virtual const unsigned char* Read(uint32_t offset, uint32_t size) = 0;
};

class CMemMapFile : public CMemFile {
  public:
    static constexpr uint32_t kInitialWindow = 0x20000000;

    CMemMapFile();
    explicit CMemMapFile(std::string_view fileName);
    ~CMemMapFile() override;

    bool Open(std::string_view fileName);
    void Close();
    uint32_t GetSize() override { return m_dwFileSize; }
    const unsigned char* Read(uint32_t offset, uint32_t size) override;

    /// Whether requests are still served from mapped views (false once the fallback took over).
    bool IsMapping() const { return m_dwWindow != 0; }
    /// Turns mapping off for good (tests, and systems that cannot map the file).
    void DisableMapping();

  private:
    void UnmapView();

    plat::MappedFile m_file;
    bool m_hasMapping = false;
    uint32_t m_dwFileSize = 0;
    uint32_t m_dwViewStart = 0;
    uint32_t m_dwViewLength = 0;
    uint32_t m_dwWindow = kInitialWindow;
    uint32_t m_dwAllocMask;
    const unsigned char* m_pView = nullptr;
    size_t m_mappedLength = 0;
    std::vector<unsigned char> m_buffer;
};
