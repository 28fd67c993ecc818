#pragma once
/// Reader of one resource archive (".qpk"): checks the header, decodes the entry table once
/// (both table versions), finds entries by name key and produces an entry's content,
/// unscrambled and inflated, into the caller's buffer. Every size, count and offset of the
/// header and table is checked against the file before use; a bad table refuses the archive
/// whole, while an entry whose bytes lie past the end of the file is kept and only its read fails.
#include "file/HashName.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CMemFile;

namespace pak {
constexpr uint32_t kHeaderSize = 46;
/// The 15 characters of the signature and its terminating zero.
constexpr char kSignature[16] = "Vovore zi Zirid";
enum EntryFlags : uint8_t { FLAG_COMPRESSED = 1, FLAG_MIXED = 2, FLAG_HEADER = 4 };
} // namespace pak

struct PAK_ENTRY {
    uint32_t m_storedSize = 0;
    uint32_t m_compressedSize = 0;
    uint32_t m_uncompressedSize = 0;
    uint32_t m_offset = 0;
    uint8_t m_flags = 0;       ///< effective flags (version 1 adds a bonus by extension)
    uint8_t m_storedFlags = 0; ///< the flag byte as the table stores it (tools)
    CHashName m_name;
};

class CGPak {
  public:
    CGPak() = default;
    virtual ~CGPak() = default;
    CGPak(const CGPak&) = delete;
    CGPak& operator=(const CGPak&) = delete;

    /// Validates the header and reads the table; on false the archive finds nothing and
    /// GetError() says why.
    bool OpenPak(CMemFile* memFile);
    /// True when the table holds the key; the entry is copied out when entry is not null.
    bool FindEntry(const CHashName& key, PAK_ENTRY* entry) const;
    /// Writes the entry's content, m_uncompressedSize bytes, into dest. False when its bytes
    /// cannot be read or do not inflate to exactly that size.
    bool GetData(const PAK_ENTRY& entry, unsigned char* dest);
    /// Whether the entry's stored bytes lie inside the archive file (a cut archive keeps the
    /// entries whose bytes are gone, and their reads fail).
    bool InFile(const PAK_ENTRY& entry) const;

    uint32_t GetVersion() const { return m_version; }
    uint32_t GetEntryCount() const { return m_entryCount; }
    const std::vector<PAK_ENTRY>& GetEntries() const { return m_entries; }
    const std::string& GetError() const { return m_error; }
    /// The entries left out of the table for sizes their bytes cannot have: "name why".
    const std::vector<std::string>& GetDroppedEntries() const { return m_droppedEntries; }

  private:
    bool ReadTableV1(const unsigned char* table, uint32_t tableSize);
    bool ReadTableV2();
    bool CheckEntry(const PAK_ENTRY& e);
    void Finish();
    bool Fail(std::string why);

    uint32_t m_version = 0;
    uint32_t m_entryCount = 0;
    uint32_t m_tableOffset = 0;
    uint32_t m_tableSize = 0;
    std::vector<PAK_ENTRY> m_entries;
    std::vector<unsigned char> m_readBuf;
    uint32_t m_largestStored = 0;
    CMemFile* m_memFile = nullptr;
    std::mutex m_lock;
    std::string m_error;
    std::vector<std::string> m_droppedEntries;
};
