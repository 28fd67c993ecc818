/*
 * Builds an archive in memory in the layouts that CGPak reads. AddData packs and scrambles each
 * entry at once and fixes its offset; Build then writes the header, the stored bytes and the
 * table, and fills in the header fields last, when the table's position is known. Each encoding
 * here is the reverse of a step in CGPak, so the two must change together. Build leaves the writer
 * as it was, so entries can still be added and the archive built again.
 */
#include "file/GPakWriter.h"

#include "file/GPak.h"
#include "file/PakTransform.h"
#include "platform/fs/Fs.h"

#include <zlib.h>

#include <cstring>

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Set32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// An empty result means that zlib failed, since even empty input gives a stream of a few bytes.
// The buffer starts at zlib's upper bound and is cut to the length produced.
std::vector<uint8_t> Compress(const void* data, size_t size) {
    uLongf len = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> out(len);
    if (compress(out.data(), &len, static_cast<const Bytef*>(data), static_cast<uLong>(size)) != Z_OK)
        return {};
    out.resize(len);
    return out;
}

} // namespace

CGPakWriter::CGPakWriter(uint32_t version) : m_version(version) {}

// Must give the same answer as the reader's choice by extension, or the flags it recovers will
// name the wrong scrambling.
uint8_t CGPakWriter::V1Bonus(std::string_view name) {
    size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        std::string ext(name.substr(dot));
        for (char& c : ext)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (ext == ".gnd" || ext == ".gat" || ext == ".act" || ext == ".str")
            return 4;
    }
    return 2;
}

void CGPakWriter::AddData(std::string_view name, const void* data, size_t size, uint8_t flags) {
    Entry e;
    e.name = std::string(name);
    e.flags = flags;
    e.uncompressedSize = static_cast<uint32_t>(size);
    std::vector<uint8_t> packed;
    if (flags & pak::FLAG_COMPRESSED)
        packed = Compress(data, size);
    else if (size)
        packed.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    // Taken before the padding: 13 packed bytes are recorded as 13 although 16 are stored, and
    // ScrambleMixed is given both lengths.
    e.compressedSize = static_cast<uint32_t>(packed.size());
    if (flags & (pak::FLAG_MIXED | pak::FLAG_HEADER)) {
        // Scrambled entries are stored in whole blocks.
        packed.resize((packed.size() + 7) / 8 * 8, 0);
        e.stored.resize(packed.size());
        if (flags & pak::FLAG_MIXED)
            pak::ScrambleMixed(packed.data(), e.stored.data(), packed.size(), e.compressedSize);
        else
            pak::ScrambleHeader(packed.data(), e.stored.data(), packed.size());
    } else {
        e.stored = std::move(packed);
    }
    // Counted from the end of the header, in the order of the calls; Build has to write the stored
    // bytes in that same order.
    e.offset = static_cast<uint32_t>(m_dataSize);
    m_dataSize += e.stored.size();
    m_entries.push_back(std::move(e));
}

// The same two functions serve for coding and decoding, so this relies on each of them undoing
// itself.
std::vector<uint8_t> CGPakWriter::EncodeV1Name(const std::string& name) const {
    std::vector<uint8_t> field;
    if (m_version == 0x100) {
        for (char c : name)
            field.push_back(pak::SwapNibbles(static_cast<uint8_t>(c)));
        field.push_back(0);
        return field;
    }
    std::vector<uint8_t> plain(name.begin(), name.end());
    plain.push_back(0);
    // The ending zero is counted before rounding up: a name of 3 characters fills one block, one
    // of 8 takes two.
    plain.resize((plain.size() + 7) / 8 * 8, 0);
    // The reader exchanges nibbles, then applies the block transform: do both backwards.
    for (size_t k = 0; k < plain.size(); k += 8)
        pak::BlockTransform(plain.data() + k);
    // The reader skips these 2 bytes and the 4 added at the end. They still count in the field
    // length, so a one-block name gives a field of 14.
    field = {0x5A, 0xA5};
    for (uint8_t b : plain)
        field.push_back(pak::SwapNibbles(b));
    for (uint8_t b : {0x00, 0x11, 0x22, 0x33})
        field.push_back(b);
    return field;
}

std::vector<uint8_t> CGPakWriter::Build() const {
    std::vector<uint8_t> out(pak::kHeaderSize, 0);
    std::memcpy(out.data(), pak::kSignature, sizeof(pak::kSignature));
    for (const Entry& e : m_entries)
        out.insert(out.end(), e.stored.begin(), e.stored.end());
    // Taken before the table is appended, so it is the length of the entry data alone; the reader
    // adds the header size itself.
    const uint32_t tableField = static_cast<uint32_t>(out.size() - pak::kHeaderSize);
    const bool v1 = ((m_version >> 8) & 0xFF) == 1;
    std::vector<uint8_t> table;
    for (const Entry& e : m_entries) {
        if (v1) {
            std::vector<uint8_t> field = EncodeV1Name(e.name);
            Put32(table, static_cast<uint32_t>(field.size()));
            table.insert(table.end(), field.begin(), field.end());
            Put32(table, e.compressedSize + e.uncompressedSize + 715);
            Put32(table, static_cast<uint32_t>(e.stored.size()) + 37579);
            Put32(table, e.uncompressedSize);
            // May wrap, and the reader's 8-bit addition undoes it: flags 1 on a ".txt" name are
            // stored as 255, and 255 + 2 gives 1 again.
            table.push_back(static_cast<uint8_t>(e.flags - V1Bonus(e.name)));
            Put32(table, e.offset);
        } else {
            table.insert(table.end(), e.name.begin(), e.name.end());
            table.push_back(0);
            Put32(table, e.compressedSize);
            Put32(table, static_cast<uint32_t>(e.stored.size()));
            Put32(table, e.uncompressedSize);
            table.push_back(e.flags);
            Put32(table, e.offset);
        }
    }
    if (v1) {
        out.insert(out.end(), table.begin(), table.end());
    } else {
        std::vector<uint8_t> packed = Compress(table.data(), table.size());
        // The reader needs both sizes ahead of the stream: the first to bound it in the file, the
        // second to allocate the table.
        Put32(out, static_cast<uint32_t>(packed.size()));
        Put32(out, static_cast<uint32_t>(table.size()));
        out.insert(out.end(), packed.begin(), packed.end());
    }
    Set32(out.data() + 30, tableField);
    Set32(out.data() + 34, m_countBase);
    // Three entries are stored as m_countBase + 10; the reader subtracts the base, written just
    // before, and the 7.
    Set32(out.data() + 38, static_cast<uint32_t>(m_entries.size()) + m_countBase + 7);
    Set32(out.data() + 42, m_version);
    return out;
}

bool CGPakWriter::WriteFile(std::string_view path) const {
    std::vector<uint8_t> data = Build();
    return plat::fs::WriteFileAtomic(path, data.data(), data.size());
}
