// Feeds arbitrary bytes to the archive reader as an archive file: opening, lookups and reading
// every entry must stay inside the input and the reader's own buffers.
#include "file/GPak.h"
#include "file/MemFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class BufferFile : public CMemFile {
  public:
    BufferFile(const uint8_t* data, size_t size) : m_data(data), m_size(static_cast<uint32_t>(size)) {}
    uint32_t GetSize() override { return m_size; }
    const unsigned char* Read(uint32_t offset, uint32_t size) override {
        if (uint64_t(offset) + size > m_size)
            return nullptr;
        // A copy of exactly the range asked for, so reading past it is caught.
        m_view.assign(m_data + offset, m_data + offset + size);
        return m_view.empty() ? reinterpret_cast<const unsigned char*>("") : m_view.data();
    }

  private:
    const uint8_t* m_data;
    uint32_t m_size;
    std::vector<unsigned char> m_view;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BufferFile file(data, size);
    CGPak pak;
    if (!pak.OpenPak(&file))
        return 0;
    std::vector<unsigned char> out;
    for (const PAK_ENTRY& e : pak.GetEntries()) {
        if (!pak.FindEntry(e.m_name, nullptr))
            __builtin_trap();
        // The client reads only entries whose bytes lie in the file; the size of one lying past
        // the end is not bounded by anything the file holds.
        if (!pak.InFile(e))
            continue;
        out.assign(size_t(e.m_uncompressedSize) + 8, 0);
        pak.GetData(e, out.data());
    }
    return 0;
}
