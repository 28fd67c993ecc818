/*
 * Finds a file by name in the open archives and on disk, and returns its whole content in a fresh
 * buffer. AddPak puts each archive at the front of m_paks, and lookups walk that list from the
 * front, so the newest one that can deliver wins. GetData chooses whether archives or loose files
 * are tried first and falls back to the other kind. An archive that cannot deliver an entry does
 * not end the search, since the next source may still hold a good copy.
 */
#include "file/FileMgr.h"

#include "file/GPak.h"
#include "file/HashName.h"
#include "file/MemFile.h"
#include "platform/fs/FileHandle.h"
#include "platform/fs/Fs.h"
#include "platform/window/MessageBox.h"

#include <cstdio>
#include <new>
#include <string_view>

CFileMgr g_fileMgr;

namespace {

// Every buffer handed out is zero-filled and has 8 zero bytes after the content, which the
// readers of text formats rely on as a terminator.
constexpr size_t kPadding = 8;

// Null means too large or out of memory, never an exception. The trailing parentheses zero the
// whole block, so the padding needs no separate clearing.
unsigned char* AllocateContent(uint64_t size) {
    if (size > 0xFFFFFFFFull)
        return nullptr;
    return new (std::nothrow) unsigned char[static_cast<size_t>(size) + kPadding]();
}

} // namespace

// The archive reader holds a plain pointer to the mapped file, but its defaulted destructor does
// not follow it, so the file may go first.
CFileMgr::PakSlot::~PakSlot() {
    file.reset();
    pak.reset();
}

CFileMgr::CFileMgr() = default;
CFileMgr::~CFileMgr() = default;

bool CFileMgr::AddPak(const char* fileName) {
    auto slot = std::make_unique<PakSlot>();
    slot->pak = std::make_unique<CGPak>();
    slot->file = std::make_unique<CMemMapFile>();
    const bool opened = slot->file->Open(fileName ? fileName : "");
    bool ok = slot->pak->OpenPak(slot->file.get());
    // A missing archive is not a damaged one: say which it is.
    const std::string name = fileName ? fileName : "";
    if (!ok && !opened)
        plat::LogLine("archive " + name + " missing or unreadable");
    else if (!ok)
        plat::LogLine("archive " + name + " refused: " + slot->pak->GetError());
    // Said once here rather than on every read that then falls through to the next source.
    for (const std::string& dropped : slot->pak->GetDroppedEntries())
        plat::LogLine("archive " + name + ": entry " + dropped + ", left out");
    for (const PAK_ENTRY& e : slot->pak->GetEntries())
        if (!slot->pak->InFile(e))
            plat::LogLine("archive " + name + ": entry " + e.m_name.GetName() +
                          " lies past the end of the file");
    // A refused archive takes a slot too; its table is empty, so searches pass over it. The change
    // count therefore rises whatever the result.
    m_paks.insert(m_paks.begin(), std::move(slot));
    ++m_pakChanges;
    return ok;
}

const CGPak* CFileMgr::GetPak(size_t index) const {
    return index < m_paks.size() ? m_paks[index]->pak.get() : nullptr;
}

void CFileMgr::RemoveAllPaks() {
    m_paks.clear();
    ++m_pakChanges;
}

unsigned char* CFileMgr::GetData(const char* name, uint32_t* size, bool looseOnly) {
    if (looseOnly)
        return GetLooseData(name, size);
    if (m_readFolder) {
        if (unsigned char* data = GetLooseData(name, size))
            return data;
        return GetPakData(name, size);
    }
    if (unsigned char* data = GetPakData(name, size))
        return data;
    return GetLooseData(name, size);
}

unsigned char* CFileMgr::GetPakData(const char* name, uint32_t* size) {
    if (!name || !CHashName::Fits(name))
        return nullptr;
    const CHashName key(name);
    for (auto& slot : m_paks) {
        PAK_ENTRY entry;
        if (!slot->pak->FindEntry(key, &entry) || !slot->pak->InFile(entry))
            continue;
        // Set before the content is read, so size means something only when a buffer is returned;
        // a later archive that succeeds overwrites it.
        if (size)
            *size = entry.m_uncompressedSize;
        // If allocation or unpacking fails, the loop moves on to the next archive instead of
        // giving up on the name.
        unsigned char* data = AllocateContent(entry.m_uncompressedSize);
        if (!data)
            continue;
        if (slot->pak->GetData(entry, data))
            return data;
        ReleaseData(data);
    }
    return nullptr;
}

unsigned char* CFileMgr::GetLooseData(const char* name, uint32_t* size) {
    if (!name)
        return nullptr;
    plat::FileHandle file;
    if (!file.OpenRead(name))
        return nullptr;
    const int64_t length = file.Size();
    // An empty file counts as missing, as it always has for the client's readers.
    if (length <= 0 || length > 0xFFFFFFFFll)
        return nullptr;
    unsigned char* data = AllocateContent(static_cast<uint64_t>(length));
    if (!data)
        return nullptr;
    if (!file.Read(data, static_cast<size_t>(length))) {
        ReleaseData(data);
        return nullptr;
    }
    if (size)
        *size = static_cast<uint32_t>(length);
    return data;
}

// Archives are answered from their tables, without unpacking anything.
bool CFileMgr::IsExist(const char* name, bool looseOnly) {
    if (!name)
        return false;
    if (!looseOnly && CHashName::Fits(name)) {
        const CHashName key(name);
        PAK_ENTRY entry;
        // An entry whose bytes are gone cannot be read: only a loose file can stand in.
        for (auto& slot : m_paks)
            if (slot->pak->FindEntry(key, &entry) && slot->pak->InFile(entry))
                return true;
    }
    // Wildcards match loose files only: "data\sprite\*.spr" is split into the folder "data\sprite"
    // and the pattern "*.spr". A pattern without a separator is looked up in the current folder.
    std::string_view path(name);
    size_t sep = path.find_last_of("\\/");
    std::string_view last = sep == std::string_view::npos ? path : path.substr(sep + 1);
    if (last.find_first_of("*?") != std::string_view::npos) {
        std::string_view folder = sep == std::string_view::npos ? std::string_view(".") : path.substr(0, sep);
        return !plat::fs::List(folder, last, true, true).empty();
    }
    return plat::fs::Exists(path);
}

void CFileMgr::ReleaseData(unsigned char* data) { delete[] data; }
