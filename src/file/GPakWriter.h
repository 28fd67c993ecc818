#pragma once
/// Our own archive writer, shared by the packer tool, the tests and the benchmarks: builds a
/// ".qpk" archive in either table version (version 1 sub-versions 0x100 to 0x103, or version 2)
/// with any entry flags, such that the reader turns every entry back into its content.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CGPakWriter {
  public:
    explicit CGPakWriter(uint32_t version = 0x200);

    /// Adds an entry. flags are the entry's effective flags (1 compressed, 2 mixed scramble,
    /// 4 header scramble); for version 1 the stored byte is chosen so that the reader's
    /// extension rule gives them back.
    void AddData(std::string_view name, const void* data, size_t size, uint8_t flags = 1);
    void Add(std::string_view name, std::string_view content, uint8_t flags = 1) {
        AddData(name, content.data(), content.size(), flags);
    }

    std::vector<uint8_t> Build() const;
    /// Writes the archive atomically to a client path.
    bool WriteFile(std::string_view path) const;

    /// The flag value the version-1 reader adds for a name (4 or 2).
    static uint8_t V1Bonus(std::string_view name);

  private:
    struct Entry {
        std::string name;
        std::vector<uint8_t> stored;
        uint32_t compressedSize = 0;
        uint32_t uncompressedSize = 0;
        uint8_t flags = 0;
        uint32_t offset = 0;
    };
    std::vector<uint8_t> EncodeV1Name(const std::string& name) const;

    uint32_t m_version;
    uint32_t m_countBase = 0x3C;
    std::vector<Entry> m_entries;
    uint64_t m_dataSize = 0;
};
