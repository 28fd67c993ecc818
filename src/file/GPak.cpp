/*
 * Opens an archive over a CMemFile, keeps its entry table sorted in memory and unpacks single
 * entries on request. OpenPak checks the header, lets ReadTableV1 or ReadTableV2 decode the
 * records, each passing through CheckEntry, and ends with Finish, whose sort FindEntry's binary
 * search depends on. GetData then reads the stored bytes, unscrambles them into the shared
 * m_readBuf if the flags ask for it, and inflates or copies them to the caller. The CMemFile is
 * not owned and must outlive the reads. Only GetData takes the lock, so opening must be finished
 * before other threads use the archive.
 */
#include "file/GPak.h"

#include "file/MemFile.h"
#include "file/PakTransform.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// Built byte by byte, low byte first, so neither the alignment of p nor the byte order of the
// machine matters.
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The largest ratio by which zlib can inflate; sizes beyond it are corrupt, and bounding them
// keeps a damaged table from asking for gigabytes.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kInflateSlack = 64;

// The bytes a version-1 entry takes beside its name field, and a version-2 entry beside its name.
constexpr uint32_t kV1Fixed = 4 + 17;
// The 1 is the zero that ends the name; the 17 are four 32-bit numbers and the flag byte.
constexpr uint32_t kV2Fixed = 1 + 17;

// Compares from the last dot and folds only the name's letters, so ext must be given in lower
// case. "A.GND" matches ".gnd"; "a.gndx" does not, because both strings must end together.
bool EndsWithNoCase(const char* name, const char* ext) {
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return false;
    for (; *dot && *ext; ++dot, ++ext) {
        char c = *dot;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != *ext)
            return false;
    }
    return *dot == 0 && *ext == 0;
}

// Version-1 tables do not store the scrambling of an entry: its extension decides.
uint8_t V1FlagBonus(const char* name) {
    // The results are flag values: 4 is FLAG_HEADER and 2 is FLAG_MIXED, so a version-1 entry gets
    // one of them added to its stored byte.
    for (const char* ext : {".gnd", ".gat", ".act", ".str"})
        if (EndsWithNoCase(name, ext))
            return 4;
    return 2;
}

} // namespace

// Returns false so that callers can return it directly. Clearing m_memFile makes InFile and
// GetData refuse from then on, while m_droppedEntries is kept for the log.
bool CGPak::Fail(std::string why) {
    m_error = std::move(why);
    m_version = 0;
    m_entryCount = 0;
    m_tableOffset = 0;
    m_tableSize = 0;
    m_entries.clear();
    m_readBuf.clear();
    m_largestStored = 0;
    m_memFile = nullptr;
    return false;
}

bool CGPak::OpenPak(CMemFile* memFile) {
    if (!memFile)
        return Fail("no archive file");
    m_error.clear();
    m_entries.clear();
    m_droppedEntries.clear();
    m_memFile = memFile;
    const unsigned char* header = memFile->Read(0, pak::kHeaderSize);
    if (!header)
        return Fail("the file is shorter than the archive header");
    if (std::memcmp(header, pak::kSignature, sizeof(pak::kSignature)) != 0)
        return Fail("not an archive (wrong signature)");
    const uint32_t version = U32(header + 42);
    // The count is stored with a second header field and 7 added to it: fields 5 and 112 give 100
    // entries. A damaged pair can wrap to a huge number, so the table readers check the count
    // against the table size before reserving memory.
    const uint32_t count = U32(header + 38) - U32(header + 34) - 7;
    const uint32_t tableField = U32(header + 30);
    // The first test keeps the subtraction in the second from wrapping. In a 1000-byte file the
    // largest field accepted is 954, which puts the table exactly at the end.
    if (tableField > memFile->GetSize() || memFile->GetSize() - tableField < pak::kHeaderSize)
        return Fail("the table offset lies past the end of the file");
    m_version = version;
    m_entryCount = count;
    m_tableOffset = tableField + pak::kHeaderSize;

    const uint32_t layout = (version >> 8) & 0xFF;
    bool ok;
    if (layout == 1) {
        // The layout looks at the second byte alone, so a value such as 0x10103 gets this far and
        // has to be refused here.
        if (version < 0x100 || version > 0x103)
            return Fail("unsupported archive version " + std::to_string(version));
        // Version 1 stores no table length: the table is whatever lies between its offset and the
        // end of the file.
        m_tableSize = memFile->GetSize() - m_tableOffset;
        const unsigned char* table = memFile->Read(m_tableOffset, m_tableSize);
        if (!table && m_tableSize)
            return Fail("the table cannot be read");
        ok = ReadTableV1(table, m_tableSize);
    } else if (layout == 2) {
        ok = ReadTableV2();
    } else {
        return Fail("unsupported archive version " + std::to_string(version));
    }
    if (!ok)
        return false;
    Finish();
    return true;
}

// False leaves out one entry and does not set m_error, so the table readers carry on with the next
// record. The name must be set beforehand, as the message for the log uses it.
bool CGPak::CheckEntry(const PAK_ENTRY& e) {
    const bool inFile = InFile(e);
    const bool scrambled = e.m_flags & (pak::FLAG_MIXED | pak::FLAG_HEADER);
    // One damaged record costs its own entry, not the archive's others: it is left out.
    const auto drop = [&](const char* why) {
        m_droppedEntries.push_back(std::string(e.m_name.GetName()) + why);
        return false;
    };
    // GetData makes the same test, because an entry that is not scrambled is read straight from
    // its stored bytes.
    if (!scrambled && e.m_compressedSize > e.m_storedSize)
        return drop(" is longer than its stored bytes");
    // A scrambled entry is unpacked from all its stored bytes, padding included, so those set the
    // bound. With 10 source bytes, compressed content may claim up to 10 * 1032 + 64 = 10384
    // bytes, plain content no more than 10.
    const uint64_t source = scrambled ? e.m_storedSize : e.m_compressedSize;
    const uint64_t limit =
        (e.m_flags & pak::FLAG_COMPRESSED) ? source * kMaxInflateRatio + kInflateSlack : source;
    if (e.m_uncompressedSize > limit)
        return drop(" claims more content than its bytes can hold");
    // A lost entry's size says nothing of what a read will need.
    if (inFile && (e.m_flags & pak::FLAG_MIXED || e.m_flags & pak::FLAG_HEADER) &&
        e.m_storedSize > m_largestStored)
        m_largestStored = e.m_storedSize;
    return true;
}

bool CGPak::ReadTableV1(const unsigned char* table, uint32_t tableSize) {
    if (uint64_t(m_entryCount) * kV1Fixed > tableSize)
        return Fail("the entry count " + std::to_string(m_entryCount) + " runs past the end of the table");
    m_entries.reserve(m_entryCount);
    uint32_t pos = 0;
    const uint32_t sub = m_version;
    unsigned char name[CHashName::kMaxName + 1];
    std::vector<unsigned char> coded;
    for (uint32_t i = 0; i < m_entryCount; ++i) {
        // Keeps pos within the table and guarantees at least 17 bytes after the length is read, so
        // the subtraction in the name check cannot wrap.
        if (tableSize - pos < kV1Fixed)
            return Fail("the table ends inside entry " + std::to_string(i));
        const uint32_t n = U32(table + pos);
        pos += 4;
        if (n > tableSize - pos - 17)
            return Fail("the name of entry " + std::to_string(i) + " runs past the end of the table");
        const unsigned char* field = table + pos;
        size_t len = 0;
        bool fits = true;
        // Version 0x100 names have only their nibbles exchanged. A zero byte is the same either
        // way round, so the end can be found before decoding.
        if (sub == 0x100) {
            while (len < n && field[len] != 0)
                ++len;
            fits = len <= CHashName::kMaxName;
            for (size_t k = 0; fits && k < len; ++k)
                name[k] = pak::SwapNibbles(field[k]);
        } else {
            // The later versions put 2 bytes before the coded name and 4 after it, and none of
            // them are read: a field of 14 holds one block of 8.
            if (n < 6)
                return Fail("the name field of entry " + std::to_string(i) + " is too short");
            // Decode whole 8-byte blocks; a name is never longer than what they hold.
            coded.assign(field + 2, field + 2 + (n - 6));
            for (auto& b : coded)
                b = pak::SwapNibbles(b);
            for (size_t k = 0; k + 8 <= coded.size(); k += 8)
                pak::BlockTransform(coded.data() + k);
            while (len < coded.size() && coded[len] != 0)
                ++len;
            fits = len <= CHashName::kMaxName;
            if (fits && len)
                std::memcpy(name, coded.data(), len);
        }
        // pos passes the name here and the fixed part below before the entry can be skipped, so a
        // name left out does not put the following records out of step.
        pos += n;
        PAK_ENTRY e;
        const unsigned char* f = table + pos;
        const uint32_t sizeSum = U32(f);
        const uint32_t storedPlus = U32(f + 4);
        e.m_uncompressedSize = U32(f + 8);
        e.m_flags = f[12];
        e.m_storedFlags = f[12];
        e.m_offset = U32(f + 13);
        pos += 17;
        // The table stores sums. With 100 compressed and 300 uncompressed bytes the first field is
        // 1115, and 1115 - 300 - 715 gives 100 back; a stored size of 104 appears as 37683.
        e.m_compressedSize = sizeSum - e.m_uncompressedSize - 715;
        e.m_storedSize = storedPlus - 37579;
        // A name that does not fit a key could never be asked for; the entry is left out.
        if (!fits)
            continue;
        name[len] = 0;
        e.m_name.Set(std::string_view(reinterpret_cast<const char*>(name), len));
        // Added rather than combined bit by bit, and cut to 8 bits: a stored 255 with a bonus of 2
        // gives 1, compressed and not scrambled.
        e.m_flags = static_cast<uint8_t>(e.m_flags + V1FlagBonus(e.m_name.GetName()));
        if (!CheckEntry(e))
            continue;
        m_entries.push_back(e);
    }
    return true;
}

// The table is an 8-byte head, holding the packed and the inflated size, followed by one zlib
// stream. OpenPak has already placed m_tableOffset within the file, so the subtractions here
// cannot wrap.
bool CGPak::ReadTableV2() {
    const uint32_t fileSize = m_memFile->GetSize();
    if (fileSize - m_tableOffset < 8)
        return Fail("the table header runs past the end of the file");
    const unsigned char* head = m_memFile->Read(m_tableOffset, 8);
    if (!head)
        return Fail("the table cannot be read");
    const uint32_t z = U32(head);
    const uint32_t u = U32(head + 4);
    if (z > fileSize - m_tableOffset - 8)
        return Fail("the compressed table runs past the end of the file");
    // Checked before the buffer is allocated: a stream of 100 bytes may claim at most 103264.
    if (u > uint64_t(z) * kMaxInflateRatio + kInflateSlack)
        return Fail("the table claims more bytes than its stream can hold");
    if (uint64_t(m_entryCount) * kV2Fixed > u)
        return Fail("the entry count " + std::to_string(m_entryCount) + " runs past the end of the table");
    m_tableSize = z + 8;
    const unsigned char* stream = m_memFile->Read(m_tableOffset + 8, z);
    if (!stream)
        return Fail("the table cannot be read");
    std::vector<unsigned char> table(size_t(u) + 8);
    // Goes in as the room available and comes back as the bytes produced; the parsing below is
    // bounded by that result, not by u.
    uLongf outLen = table.size();
    if (uncompress(table.data(), &outLen, stream, z) != Z_OK)
        return Fail("the table does not inflate");
    const size_t size = outLen;
    m_entries.reserve(m_entryCount);
    size_t pos = 0;
    for (uint32_t i = 0; i < m_entryCount; ++i) {
        // The search for the ending zero stops at the inflated size, so an unterminated last name
        // cannot run into the spare bytes.
        const void* zero = pos < size ? std::memchr(table.data() + pos, 0, size - pos) : nullptr;
        if (!zero)
            return Fail("the name of entry " + std::to_string(i) + " runs past the end of the table");
        const size_t len = static_cast<const unsigned char*>(zero) - (table.data() + pos);
        if (size - pos - len - 1 < 17)
            return Fail("the table ends inside entry " + std::to_string(i));
        std::string_view name(reinterpret_cast<const char*>(table.data() + pos), len);
        const unsigned char* f = table.data() + pos + len + 1;
        pos += len + 1 + 17;
        if (!CHashName::Fits(name))
            continue;
        PAK_ENTRY e;
        // Sizes and flags are stored as they are in this layout, with no sums to undo and no bonus
        // by extension.
        e.m_compressedSize = U32(f);
        e.m_storedSize = U32(f + 4);
        e.m_uncompressedSize = U32(f + 8);
        e.m_flags = f[12];
        e.m_storedFlags = f[12];
        e.m_offset = U32(f + 13);
        e.m_name.Set(name);
        if (!CheckEntry(e))
            continue;
        m_entries.push_back(e);
    }
    return true;
}

// The order must agree with CHashName's own comparison, which FindEntry searches by, so that
// comparison has to rank the hash first as well.
void CGPak::Finish() {
    // Sorting compact (hash, index) keys keeps most comparisons off the big records; stable, so
    // of two entries with one name the first in the table is found.
    struct Key {
        uint32_t hash, index;
    };
    std::vector<Key> keys(m_entries.size());
    for (uint32_t i = 0; i < keys.size(); ++i)
        keys[i] = {m_entries[i].m_name.GetHash(), i};
    std::stable_sort(keys.begin(), keys.end(), [this](const Key& a, const Key& b) {
        if (a.hash != b.hash)
            return a.hash < b.hash;
        return m_entries[a.index].m_name < m_entries[b.index].m_name;
    });
    // Put each record in its place along the cycles of the permutation: no second table.
    for (uint32_t p = 0; p < keys.size(); ++p) {
        if (keys[p].index == p)
            continue;
        // With source indices 2, 0, 1 for records A, B, C: A is held, C moves to place 0, B to
        // place 2, and the held A closes the cycle at place 1. Setting each index to its own place
        // marks it done, so the outer loop skips it later.
        PAK_ENTRY held = m_entries[p];
        uint32_t cur = p;
        for (;;) {
            const uint32_t src = keys[cur].index;
            keys[cur].index = cur;
            if (src == p) {
                m_entries[cur] = held;
                break;
            }
            m_entries[cur] = m_entries[src];
            cur = src;
        }
    }
    // From here the count is of the entries kept, which is lower than the header's when some were
    // left out.
    m_entryCount = static_cast<uint32_t>(m_entries.size());
}

bool CGPak::FindEntry(const CHashName& key, PAK_ENTRY* entry) const {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                               [](const PAK_ENTRY& e, const CHashName& k) { return e.m_name < k; });
    if (it == m_entries.end() || it->m_name != key)
        return false;
    if (entry)
        *entry = *it;
    return true;
}

// Offsets count from the end of the header, so offset 0 is byte 46 of the file. The sum is made in
// 64 bits so that a damaged offset or size cannot wrap back into range.
bool CGPak::InFile(const PAK_ENTRY& entry) const {
    if (!m_memFile)
        return false;
    const uint64_t start = uint64_t(entry.m_offset) + pak::kHeaderSize;
    return start + entry.m_storedSize <= m_memFile->GetSize();
}

// dest must have room for m_uncompressedSize bytes. After a false result it may be partly written,
// so the caller must discard it.
bool CGPak::GetData(const PAK_ENTRY& entry, unsigned char* dest) {
    // Plain mutex: nothing else is locked while it is held, and the view and the read buffer
    // are shared by every read of this archive.
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_memFile || !dest || !InFile(entry))
        return false;
    const uint64_t start = uint64_t(entry.m_offset) + pak::kHeaderSize;
    if (start > 0xFFFFFFFFull)
        return false;
    const unsigned char* view = m_memFile->Read(static_cast<uint32_t>(start), entry.m_storedSize);
    if (!view && entry.m_storedSize)
        return false;
    const unsigned char* src = view;
    uint64_t srcLen = entry.m_compressedSize;
    if (entry.m_flags & (pak::FLAG_MIXED | pak::FLAG_HEADER)) {
        // Grows straight to the largest scrambled entry seen in the table, so later reads seldom
        // have to allocate again.
        if (m_readBuf.size() < entry.m_storedSize)
            m_readBuf.resize(std::max<size_t>(entry.m_storedSize, m_largestStored));
        if (entry.m_flags & pak::FLAG_MIXED)
            pak::UnscrambleMixed(view, m_readBuf.data(), entry.m_storedSize, entry.m_compressedSize);
        else
            pak::UnscrambleHeader(view, m_readBuf.data(), entry.m_storedSize);
        src = m_readBuf.data();
        // Includes the padding of the last block; zlib stops at the end of its own stream and
        // ignores what follows.
        srcLen = entry.m_storedSize;
    } else if (entry.m_compressedSize > entry.m_storedSize) {
        return false;
    }
    if (entry.m_flags & pak::FLAG_COMPRESSED) {
        uLongf outLen = entry.m_uncompressedSize;
        // A stream that fails or yields another length than the table says is not the content.
        static const unsigned char empty = 0;
        // An entry without stored bytes may have a null view, so zlib is given a valid address
        // with a length of 0.
        int rc = uncompress(dest, &outLen, src ? src : &empty, static_cast<uLong>(srcLen));
        return rc == Z_OK && outLen == entry.m_uncompressedSize;
    }
    if (entry.m_uncompressedSize > srcLen)
        return false;
    if (entry.m_uncompressedSize)
        std::memcpy(dest, src, entry.m_uncompressedSize);
    return true;
}
