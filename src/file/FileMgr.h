#pragma once
/// The open resource archives and the search order between them and the loose files beside
/// the program: the archive added last is searched first; loose files come after the archives,
/// or before them when the configuration's "readfolder" setting is on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGPak;
class CMemMapFile;

class CFileMgr {
  public:
    CFileMgr();
    ~CFileMgr();

    /// Opens an archive and puts it at the front of the search order; false when its header or
    /// table could not be read (it then finds nothing, and the reason is written to the log).
    bool AddPak(const char* fileName);

    /// The whole content of a file and its size from the search order. The buffer belongs to the
    /// caller (ReleaseData) and is followed by 8 zero bytes.
    unsigned char* GetData(const char* name, uint32_t* size, bool looseOnly);
    unsigned char* GetPakData(const char* name, uint32_t* size);
    unsigned char* GetLooseData(const char* name, uint32_t* size);
    bool IsExist(const char* name, bool looseOnly);
    static void ReleaseData(unsigned char* data);

    /// The "readfolder" setting of the client configuration: loose files before archives.
    void SetReadFolder(bool on) { m_readFolder = on; }
    bool IsReadFolder() const { return m_readFolder; }

    /// Archives in search order (front first), for tools and tests.
    size_t GetPakCount() const { return m_paks.size(); }
    const CGPak* GetPak(size_t index) const;
    /// Closes every archive: shutdown, and tests that start over.
    void RemoveAllPaks();
    /// Counts the archives opened and closed: what a cache learnt of the search order holds for as
    /// long as the count stays.
    uint32_t GetPakChanges() const { return m_pakChanges; }

  private:
    struct PakSlot {
        std::unique_ptr<CMemMapFile> file;
        std::unique_ptr<CGPak> pak;
        ~PakSlot();
    };
    std::vector<std::unique_ptr<PakSlot>> m_paks;
    bool m_readFolder = false;
    uint32_t m_pakChanges = 0;
};

extern CFileMgr g_fileMgr;
