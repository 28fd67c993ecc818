/*
 * Holds a compound file, a tree of storages and streams packed into one file, as an in-memory
 * image of equal blocks and edits that image. Opening decodes the header, then the FAT and mini
 * FAT, then the directory, then the node tree, each step needing the one before. Reads follow
 * sector chains through the FAT, or through the mini FAT for small streams packed inside the root
 * entry's own stream. Changes run under Guarded, which can roll them back; freeing or inserting
 * sectors renumbers the references to them, and Commit writes directory, tables and header before
 * flushing. Sector n is block n + 1, because block 0 is the header.
 */
#include "data/xls/OleFile.h"

#include "data/xls/ByteIo.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <cstring>

using namespace xlsio;
using namespace ole;

// ---------------------------------------------------------------------------------------------
// OleBlockFile

bool OleBlockFile::Create(std::string_view name) {
    // Closing first means that a failed Create leaves the object closed instead of still holding
    // the previous file.
    Close();
    // An empty file is written at once, so a path that cannot be written fails here and not at the
    // first Flush.
    if (!plat::fs::WriteFileAtomic(name, "", 0))
        return false;
    m_name = std::string(name);
    m_mode = READ | WRITE;
    m_open = true;
    m_dirty = false;
    m_blockSize = 512;
    Recount();
    return true;
}

// Loads the whole file into memory; later reads and writes touch only the image until Flush. A
// mode with neither READ nor WRITE is refused, and after any failure the object stays closed.
bool OleBlockFile::Open(std::string_view name, unsigned mode) {
    Close();
    if (!(mode & (READ | WRITE)))
        return false;
    if (!plat::fs::Exists(name) || plat::fs::IsDirectory(name))
        return false;
    // A file opened for writing must be writable now, not only when it is first saved.
    if ((mode & WRITE) && plat::fs::IsReadOnly(name))
        return false;
    if (!plat::fs::ReadFile(name, m_image))
        return false;
    m_name = std::string(name);
    m_mode = mode;
    m_open = true;
    m_dirty = false;
    // Close leaves the block size of the previous file in place, so it is reset here. The header
    // has to be read in 512-byte blocks before the real sector size is known.
    m_blockSize = 512;
    Recount();
    return true;
}

// Takes ownership of bytes already in memory. The mode is READ alone, so the block-changing
// methods refuse to work and the name is never written to.
bool OleBlockFile::OpenImage(std::string_view name, std::vector<uint8_t> image) {
    Close();
    m_image = std::move(image);
    m_name = std::string(name);
    m_mode = READ;
    m_open = true;
    m_dirty = false;
    m_blockSize = 512;
    Recount();
    return true;
}

// Discards changes that were not flushed; whoever wants them on disk must call Flush first.
void OleBlockFile::Close() {
    m_open = false;
    m_dirty = false;
    m_image.clear();
    // clear() alone keeps the capacity, which here can be as large as the whole file.
    m_image.shrink_to_fit();
    m_name.clear();
    m_blockCount = 0;
    m_mode = 0;
}

// Rounds up, so a partial last block counts: 1300 bytes in 512-byte blocks give (1300 + 511) / 512
// = 3. It has to run after each change of the image length or the block size.
void OleBlockFile::Recount() {
    m_blockCount = static_cast<uint32_t>((m_image.size() + m_blockSize - 1) / m_blockSize);
}

// Changes only how the image is divided, not its bytes. Zero is ignored because Recount divides by
// the size.
void OleBlockFile::SetBlockSize(uint32_t size) {
    if (size == 0)
        return;
    m_blockSize = size;
    Recount();
}

// `out` must have room for a full block. A partial last block is filled up with zeros: in an image
// of 1300 bytes, block 2 starts at 1024, so 276 bytes are copied and 236 are zeroed.
bool OleBlockFile::ReadBlock(uint32_t i, uint8_t* out) const {
    if (!m_open || !(m_mode & READ) || i >= m_blockCount)
        return false;
    size_t off = static_cast<size_t>(i) * m_blockSize;
    size_t n = std::min<size_t>(m_blockSize, m_image.size() - off);
    std::memcpy(out, m_image.data() + off, n);
    std::memset(out + n, 0, m_blockSize - n);
    return true;
}

// Replaces one full block of the image. A block number past the end is allowed: the image grows to
// reach it and the gap reads as zeros. `data` must not point into the image, which may move when
// it grows.
bool OleBlockFile::WriteBlock(uint32_t i, const uint8_t* data) {
    if (!m_open || !(m_mode & WRITE))
        return false;
    size_t off = static_cast<size_t>(i) * m_blockSize;
    if (m_image.size() < off + m_blockSize)
        m_image.resize(off + m_blockSize, 0);
    std::memcpy(m_image.data() + off, data, m_blockSize);
    m_dirty = true;
    Recount();
    return true;
}

// Puts a new block before block i, so that block and those after it move up by one. Sector numbers
// kept elsewhere are not touched; the caller has to follow with ShiftReferencesUp.
bool OleBlockFile::InsertBlock(uint32_t i, const uint8_t* data) {
    if (!m_open || !(m_mode & WRITE))
        return false;
    // At or past the end nothing has to move, so inserting is the same as writing.
    if (i >= m_blockCount)
        return WriteBlock(i, data);
    m_image.resize(static_cast<size_t>(m_blockCount) * m_blockSize, 0);
    m_image.insert(m_image.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(i) * m_blockSize), data,
                   data + m_blockSize);
    m_dirty = true;
    Recount();
    return true;
}

// Cuts blocks out and closes the gaps: removing {3, 1} from blocks 0 to 4 keeps 0, 2 and 4, which
// become 0, 1 and 2. Renumbering the references is the caller's task, done by ShiftReferencesDown.
bool OleBlockFile::RemoveBlocks(std::vector<uint32_t> blocks) {
    if (!m_open || !(m_mode & WRITE))
        return false;
    // Sorted and without duplicates, the list can be matched by the single cursor `next` in one
    // pass. Numbers past the last block sort to the end and are never matched.
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    std::vector<uint8_t> kept;
    kept.reserve(m_image.size());
    size_t next = 0;
    for (uint32_t b = 0; b < m_blockCount; ++b) {
        if (next < blocks.size() && blocks[next] == b) {
            ++next;
            continue;
        }
        size_t off = static_cast<size_t>(b) * m_blockSize;
        size_t n = std::min<size_t>(m_blockSize, m_image.size() - off);
        kept.insert(kept.end(), m_image.begin() + static_cast<ptrdiff_t>(off),
                    m_image.begin() + static_cast<ptrdiff_t>(off + n));
    }
    m_image.swap(kept);
    m_dirty = true;
    Recount();
    return true;
}

// Puts back the image, the dirty flag and the block size. Name, mode and open flag stay, since a
// change never alters them; the block count is derived again.
void OleBlockFile::RestoreState(State state) {
    m_image = std::move(state.image);
    m_dirty = state.dirty;
    m_blockSize = state.blockSize;
    Recount();
}

bool OleBlockFile::Flush() {
    // With nothing to save this succeeds for an open file and fails for a closed one.
    if (!m_open || !m_dirty)
        return m_open;
    if (!plat::fs::WriteFileAtomic(m_name, m_image.data(), m_image.size()))
        return false;
    // Cleared only after a successful write, so a failed Flush can be tried again.
    m_dirty = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// OleHeader and OleProperty

OleHeader::OleHeader() {
    // A new file keeps its first FAT sector in sector 0; the other slots start out unused.
    fatSectors[0] = 0;
    for (uint32_t i = 1; i < HEADER_FAT_SLOTS; ++i)
        fatSectors[i] = FREE;
}

bool OleHeader::SignatureOk() const { return std::memcmp(signature, SIGNATURE, 8) == 0; }

// Reads the fixed 512-byte layout and checks nothing; LoadHeader judges the values afterwards.
void OleHeader::Decode(const uint8_t* b) {
    std::memcpy(signature, b, 8);
    std::memcpy(classId, b + 8, 16);
    minorVersion = Get16(b + 24);
    majorVersion = Get16(b + 26);
    byteOrder = Get16(b + 28);
    sectorShift = Get16(b + 30);
    miniSectorShift = Get32(b + 32);
    reserved1 = Get32(b + 36);
    reserved2 = Get32(b + 40);
    fatSectorCount = Get32(b + 44);
    firstDirectorySector = static_cast<int32_t>(Get32(b + 48));
    transactionSignature = Get32(b + 52);
    miniStreamCutoff = Get32(b + 56);
    firstMiniFatSector = static_cast<int32_t>(Get32(b + 60));
    miniFatSectorCount = Get32(b + 64);
    firstExtraFatSector = static_cast<int32_t>(Get32(b + 68));
    extraFatSectorCount = Get32(b + 72);
    for (uint32_t i = 0; i < HEADER_FAT_SLOTS; ++i)
        fatSectors[i] = static_cast<int32_t>(Get32(b + 76 + 4 * i));
    // The sizes are stored as powers of two: a shift of 9 gives 512 and 6 gives 64. A shift of 31
    // or more gives 0 here, because shifting by the width of the type or more is undefined.
    bigBlockSize = sectorShift < 31 ? 1u << sectorShift : 0;
    smallBlockSize = miniSectorShift < 31 ? 1u << miniSectorShift : 0;
}

// Writes the same offsets that Decode reads. The two block sizes are left out because Decode
// derives them from the shifts.
void OleHeader::Encode(uint8_t* b) const {
    std::memset(b, 0, 512);
    std::memcpy(b, signature, 8);
    std::memcpy(b + 8, classId, 16);
    Put16(b + 24, minorVersion);
    Put16(b + 26, majorVersion);
    Put16(b + 28, byteOrder);
    Put16(b + 30, sectorShift);
    Put32(b + 32, miniSectorShift);
    Put32(b + 36, reserved1);
    Put32(b + 40, reserved2);
    Put32(b + 44, fatSectorCount);
    Put32(b + 48, static_cast<uint32_t>(firstDirectorySector));
    Put32(b + 52, transactionSignature);
    Put32(b + 56, miniStreamCutoff);
    Put32(b + 60, static_cast<uint32_t>(firstMiniFatSector));
    Put32(b + 64, miniFatSectorCount);
    Put32(b + 68, static_cast<uint32_t>(firstExtraFatSector));
    Put32(b + 72, extraFatSectorCount);
    for (uint32_t i = 0; i < HEADER_FAT_SLOTS; ++i)
        Put32(b + 76 + 4 * i, static_cast<uint32_t>(fatSectors[i]));
}

// Unpacks one 128-byte directory record; `p` must point at that many bytes.
void OleProperty::Decode(const uint8_t* p) {
    for (int i = 0; i < 32; ++i)
        name[i] = static_cast<char16_t>(Get16(p + 2 * i));
    // Forces an end mark, so a record that fills all 32 units still yields a name of at most 31.
    name[31] = 0;
    nameSize = Get16(p + 64);
    type = p[66];
    colour = p[67];
    left = static_cast<int32_t>(Get32(p + 68));
    right = static_cast<int32_t>(Get32(p + 72));
    child = static_cast<int32_t>(Get32(p + 76));
    for (int i = 0; i < 4; ++i)
        classId[i] = Get32(p + 80 + 4 * i);
    stateBits = Get32(p + 96);
    created[0] = Get32(p + 100);
    created[1] = Get32(p + 104);
    modified[0] = Get32(p + 108);
    modified[1] = Get32(p + 112);
    start = static_cast<int32_t>(Get32(p + 116));
    size = Get32(p + 120);
    sizeHigh = Get32(p + 124);
}

// Packs the entry into 128 bytes at the offsets Decode uses. The links are written as they stand,
// so RelinkChildren and ShiftIndices must have brought them up to date.
void OleProperty::Encode(uint8_t* p) const {
    std::memset(p, 0, 128);
    for (int i = 0; i < 32; ++i)
        Put16(p + 2 * i, name[i]);
    Put16(p + 64, nameSize);
    p[66] = type;
    p[67] = colour;
    Put32(p + 68, static_cast<uint32_t>(left));
    Put32(p + 72, static_cast<uint32_t>(right));
    Put32(p + 76, static_cast<uint32_t>(child));
    for (int i = 0; i < 4; ++i)
        Put32(p + 80 + 4 * i, classId[i]);
    Put32(p + 96, stateBits);
    Put32(p + 100, created[0]);
    Put32(p + 104, created[1]);
    Put32(p + 108, modified[0]);
    Put32(p + 112, modified[1]);
    Put32(p + 116, static_cast<uint32_t>(start));
    Put32(p + 120, size);
    Put32(p + 124, 0); // the high half of the size is never used by this container
}

// The length comes from the first zero unit; the stored nameSize is not consulted.
std::u16string OleProperty::Name() const {
    size_t n = 0;
    while (n < 32 && name[n])
        ++n;
    return std::u16string(name, n);
}

// Cuts the name to 31 units, which leaves room for the end mark. AddEntry turns longer names down
// before it gets here.
void OleProperty::SetName(std::u16string_view n) {
    size_t len = std::min<size_t>(n.size(), 31);
    std::fill(std::begin(name), std::end(name), u'\0');
    std::copy_n(n.begin(), len, name);
    // Counted in bytes with the end mark included: "Root Entry" has 10 units, so (10 + 1) * 2 =
    // 22.
    nameSize = static_cast<uint16_t>((len + 1) * 2);
}

// ---------------------------------------------------------------------------------------------
// OleFile: opening and reading

namespace {
// Limit on how deeply BuildTree lets storages nest. Sibling links do not count towards it, so a
// storage may still hold many entries.
constexpr uint32_t MAX_TREE_DEPTH = 256;

// Both conversions use the code page that is current at the time of the call, so the same 8-bit
// path can name another entry after a change of code page.
std::u16string Widen(std::string_view s) { return plat::codepage::ToUtf16(s, plat::codepage::Current()); }
std::string Narrow(std::u16string_view s) { return plat::codepage::FromUtf16(s, plat::codepage::Current()); }
} // namespace

OleFile::OleFile() : m_buffer(512, 0) {}
OleFile::~OleFile() { Close(); }

// Always returns false, so a caller can record the reason and leave in a single return statement.
bool OleFile::Fail(std::string why) {
    m_error = std::move(why);
    return false;
}

// The header block is not a sector. An image without blocks gives 0 and not a wrapped-around huge
// number.
uint32_t OleFile::SectorCount() const { return m_file.BlockCount() > 0 ? m_file.BlockCount() - 1 : 0; }

// Drops all state without saving. m_error is left alone, so the reason for a failed open can still
// be read afterwards.
bool OleFile::Close() {
    m_fat.clear();
    m_miniFat.clear();
    // The nodes hold raw pointers into m_directory, so the tree goes before the entries do.
    m_root.reset();
    m_current = nullptr;
    m_directory.clear();
    m_tracked.clear();
    m_trackedMini.clear();
    m_header = OleHeader();
    m_buffer.assign(512, 0);
    m_file.Close();
    return !m_file.IsOpen();
}

bool OleFile::Open(std::u16string_view name, unsigned mode) { return Open(Narrow(name), mode); }

bool OleFile::Open(std::string_view name, unsigned mode) {
    Close();
    m_error.clear();
    if (!m_file.Open(name, mode))
        return Fail("cannot open the file");
    return LoadOpened();
}

bool OleFile::OpenImage(std::string_view name, const uint8_t* data, size_t size) {
    Close();
    m_error.clear();
    // The bytes are copied, so the caller may release its buffer. Null data becomes an empty image
    // whatever `size` says, which LoadHeader then rejects as too short.
    m_file.OpenImage(name, std::vector<uint8_t>(data, data + (data ? size : 0)));
    return LoadOpened();
}

bool OleFile::LoadOpened() {
    // The order is fixed: the header tells where the tables are, the tables give the chain of the
    // directory, and the directory gives the entries for the tree. The first step that fails stops
    // the rest.
    bool ok = LoadHeader() && LoadTables() && LoadDirectory() && BuildTree();
    if (!ok) {
        std::string why = m_error;
        Close();
        m_error = why;
        return false;
    }
    return true;
}

// Accepts only the layouts the rest of the code can handle, then switches the block file to the
// sector size of the header.
bool OleFile::LoadHeader() {
    if (m_file.FileSize() < 512 || !m_file.ReadBlock(0, m_buffer.data()))
        return Fail("the file is shorter than a compound-file header");
    m_header.Decode(m_buffer.data());
    if (!m_header.SignatureOk())
        return Fail("not a compound file (wrong signature)");
    // Table sectors are taken as 128 entries and the directory as four entries per sector.
    if (m_header.sectorShift != 9 || m_header.miniSectorShift != 6)
        return Fail("unsupported sector size (only 512-byte sectors with 64-byte mini sectors)");
    // fatSectors has HEADER_FAT_SLOTS elements, and later loops use this count as their bound when
    // indexing it.
    if (m_header.fatSectorCount > HEADER_FAT_SLOTS)
        return Fail("more FAT sectors than the header lists");
    // Entries of extra FAT sectors are placed from the fixed position EXTRA_FAT_FIRST_ENTRY on.
    // Unused header slots below that would leave a hole in the table.
    if (m_header.extraFatSectorCount > 0 && m_header.fatSectorCount < HEADER_FAT_SLOTS)
        return Fail("extra FAT sectors before the header's FAT slots are used");
    m_file.SetBlockSize(m_header.bigBlockSize);
    m_buffer.assign(m_header.bigBlockSize, 0);
    return true;
}

// Builds the FAT and the mini FAT as flat arrays in which the entry at index n tells what follows
// sector n, or mini sector n.
bool OleFile::LoadTables() {
    const uint32_t sectors = SectorCount();
    // Copies one table sector to position `at`, extending the table with FREE entries as needed. A
    // sector number outside the file is refused before anything is read.
    auto readTable = [&](int32_t sector, std::vector<int32_t>& table, size_t at) {
        if (sector < 0 || static_cast<uint32_t>(sector) >= sectors)
            return Fail("a table sector lies outside the file");
        if (table.size() < at + ENTRIES_PER_SECTOR)
            table.resize(at + ENTRIES_PER_SECTOR, FREE);
        if (!m_file.ReadBlock(static_cast<uint32_t>(sector) + 1, m_buffer.data()))
            return Fail("cannot read a table sector");
        for (uint32_t k = 0; k < ENTRIES_PER_SECTOR; ++k)
            table[at + k] = static_cast<int32_t>(Get32(m_buffer.data() + 4 * k));
        return true;
    };
    for (uint32_t i = 0; i < m_header.fatSectorCount; ++i)
        if (!readTable(m_header.fatSectors[i], m_fat, i * ENTRIES_PER_SECTOR))
            return false;
    // A count larger than the whole file is refused before the loop starts.
    if (m_header.extraFatSectorCount > sectors)
        return Fail("more extra FAT sectors than the file holds");
    for (uint32_t j = 0; j < m_header.extraFatSectorCount; ++j) {
        // Added in 64 bits, so a large first sector plus j cannot overflow before it is compared.
        int64_t s = static_cast<int64_t>(m_header.firstExtraFatSector) + j;
        if (m_header.firstExtraFatSector < 0 || s >= sectors)
            return Fail("an extra FAT sector lies outside the file");
        // Extra FAT sectors are taken as a run of consecutive sectors, each holding 128 entries.
        // The third one, j = 2, starts at EXTRA_FAT_FIRST_ENTRY + 256.
        if (!readTable(static_cast<int32_t>(s), m_fat, EXTRA_FAT_FIRST_ENTRY + j * ENTRIES_PER_SECTOR))
            return false;
    }
    if (m_header.miniFatSectorCount > sectors)
        return Fail("more mini FAT sectors than the file holds");
    for (uint32_t k = 0; k < m_header.miniFatSectorCount; ++k) {
        // The mini FAT is a consecutive run too: first sector 7 with a count of 3 means sectors 7,
        // 8 and 9. GrowMiniTable keeps the run unbroken.
        int64_t s = static_cast<int64_t>(m_header.firstMiniFatSector) + k;
        if (m_header.firstMiniFatSector < 0 || s >= sectors)
            return Fail("a mini FAT sector lies outside the file");
        if (!readTable(static_cast<int32_t>(s), m_miniFat, k * ENTRIES_PER_SECTOR))
            return false;
    }
    if (m_fat.empty())
        return Fail("the file has no FAT");
    return true;
}

// Lists the sectors of a chain in order: with m_fat[3] = 4 and m_fat[4] = END_OF_CHAIN, a start of
// 3 gives {3, 4}. A start of END_OF_CHAIN or FREE is a valid empty chain; other negative starts
// fail. After a failure `chain` may hold the part walked so far.
bool OleFile::CollectChain(int32_t start, std::vector<int32_t>& chain) const {
    chain.clear();
    if (start < 0)
        return start == END_OF_CHAIN || start == FREE;
    // A sector must have a FAT entry and also exist in the file, so the smaller of the two counts
    // is the bound.
    const size_t limit = std::min<size_t>(m_fat.size(), SectorCount());
    // No sector is accepted twice, so the walk ends even when the links form a loop.
    std::vector<bool> seen(limit, false);
    int32_t s = start;
    while (s >= 0) {
        if (static_cast<size_t>(s) >= limit || seen[static_cast<size_t>(s)])
            return false; // outside the file or a loop
        seen[static_cast<size_t>(s)] = true;
        chain.push_back(s);
        s = m_fat[static_cast<size_t>(s)];
    }
    // A chain that runs into a FREE entry or another marker counts as broken.
    return s == END_OF_CHAIN;
}

// Works as CollectChain does, on mini sector numbers. It checks only against the mini FAT; whether
// a mini sector lies inside the mini stream is checked by ReadData.
bool OleFile::CollectMiniChain(int32_t start, std::vector<int32_t>& chain) const {
    chain.clear();
    if (start < 0)
        return start == END_OF_CHAIN || start == FREE;
    std::vector<bool> seen(m_miniFat.size(), false);
    int32_t s = start;
    while (s >= 0) {
        if (static_cast<size_t>(s) >= m_miniFat.size() || seen[static_cast<size_t>(s)])
            return false;
        seen[static_cast<size_t>(s)] = true;
        chain.push_back(s);
        s = m_miniFat[static_cast<size_t>(s)];
    }
    return s == END_OF_CHAIN;
}

// Turns the directory chain into a list whose positions are the entry indices used by the left,
// right and child links. With four entries to a sector, entry 6 is record 2 of the second sector
// in the chain.
bool OleFile::LoadDirectory() {
    std::vector<int32_t> chain;
    if (!CollectChain(m_header.firstDirectorySector, chain) || chain.empty())
        return Fail("the directory chain is broken");
    for (int32_t s : chain) {
        if (!m_file.ReadBlock(static_cast<uint32_t>(s) + 1, m_buffer.data()))
            return Fail("cannot read a directory sector");
        for (uint32_t k = 0; k < m_header.bigBlockSize / 128; ++k) {
            auto p = std::make_unique<OleProperty>();
            p->Decode(m_buffer.data() + 128 * k);
            // An unused entry keeps its place so that the indices of later entries still match.
            if (p->name[0] == 0)
                p->type = TYPE_EMPTY;
            m_directory.push_back(std::move(p));
        }
    }
    // Only unused entries at the end may go, since no later entry depends on their positions.
    while (!m_directory.empty() && m_directory.back()->type == TYPE_EMPTY)
        m_directory.pop_back();
    if (m_directory.empty())
        return Fail("the directory has no root entry");
    return true;
}

// Replaces the linked sibling trees of the file by plain child lists. A work list is used instead
// of recursion, so a long run of sibling links cannot exhaust the call stack.
bool OleFile::BuildTree() {
    const int32_t n = static_cast<int32_t>(m_directory.size());
    m_root = std::make_unique<OlePropertyNode>();
    m_root->property = m_directory[0].get();
    m_root->index = 0;
    std::vector<bool> seen(static_cast<size_t>(n), false);
    seen[0] = true;
    struct Work {
        int32_t entry;
        OlePropertyNode* parent;
        uint32_t depth;
    };
    std::vector<Work> todo;
    std::vector<OlePropertyNode*> storages{m_root.get()};
    if (m_root->property->child != -1)
        todo.push_back({m_root->property->child, m_root.get(), 1});
    while (!todo.empty()) {
        Work w = todo.back();
        todo.pop_back();
        // Entry 0 is the root and may not be anyone's child or sibling, so valid links start at 1.
        if (w.entry < 1 || w.entry >= n)
            return Fail("a directory link names no entry");
        // An entry reached a second time would end up with two parents, or send the walk round for
        // ever.
        if (seen[static_cast<size_t>(w.entry)])
            return Fail("the directory links form a loop");
        if (w.depth > MAX_TREE_DEPTH)
            return Fail("storages are nested too deep");
        seen[static_cast<size_t>(w.entry)] = true;
        OleProperty* prop = m_directory[static_cast<size_t>(w.entry)].get();
        if (prop->type == TYPE_EMPTY || prop->type == TYPE_ROOT)
            return Fail("a directory link names an unused entry");
        auto node = std::make_unique<OlePropertyNode>();
        node->parent = w.parent;
        node->property = prop;
        node->index = w.entry;
        OlePropertyNode* raw = node.get();
        w.parent->children.push_back(std::move(node));
        // Siblings belong to the same storage and keep its depth; only a child link leads one
        // level down.
        if (prop->left != -1)
            todo.push_back({prop->left, w.parent, w.depth});
        if (prop->right != -1)
            todo.push_back({prop->right, w.parent, w.depth});
        // A stream has no children; a child link on one is ignored (and cleared on relinking).
        if (prop->type == TYPE_STORAGE) {
            storages.push_back(raw);
            if (prop->child != -1)
                todo.push_back({prop->child, raw, w.depth + 1});
        }
    }
    // The walk meets siblings in the order of its work list, so they are sorted by index once all
    // are known. The links are then rebuilt, whatever tree shape the file had.
    for (OlePropertyNode* s : storages) {
        std::sort(s->children.begin(), s->children.end(),
                  [](const auto& a, const auto& b) { return a->index < b->index; });
        RelinkChildren(s);
        for (auto& c : s->children)
            if (c->property->type != TYPE_STORAGE)
                RelinkChildren(c.get());
    }
    m_current = m_root.get();
    return true;
}

// Rebuilds the sibling links of one storage from its child list, which must be in index order. The
// middle child hangs from the storage, the lower half is chained by left links and the upper half
// by right links. With five children, child 2 is on top, going left to 1 and then 0, and right to
// 3 and then 4.
void OleFile::RelinkChildren(OlePropertyNode* node) {
    auto& ch = node->children;
    const size_t n = ch.size();
    if (n == 0) {
        node->property->child = -1;
        return;
    }
    const size_t h = n / 2;
    node->property->child = ch[h]->index;
    // Child 0 ends the left chain. When it is the only child it is also the top and has no
    // siblings.
    ch[0]->property->left = -1;
    ch[0]->property->right = -1;
    for (size_t i = 1; i <= h && i < n; ++i) {
        ch[i]->property->left = ch[i - 1]->index;
        ch[i]->property->right = -1;
    }
    if (h + 1 < n)
        ch[h]->property->right = ch[h + 1]->index;
    for (size_t i = h + 1; i + 1 < n; ++i) {
        ch[i]->property->left = -1;
        ch[i]->property->right = ch[i + 1]->index;
    }
    // With one or two children the last child is also the middle one. Clearing its links then
    // would, with two children, cut off child 0.
    if (n - 1 != h) {
        ch[n - 1]->property->left = -1;
        ch[n - 1]->property->right = -1;
    }
}

// Searches depth first by directory index; null means no file is open or no link from the root
// reaches that entry.
const OlePropertyNode* OleFile::FindNode(int32_t index) const {
    if (!m_root)
        return nullptr;
    std::vector<const OlePropertyNode*> todo{m_root.get()};
    while (!todo.empty()) {
        const OlePropertyNode* n = todo.back();
        todo.pop_back();
        if (n->index == index)
            return n;
        // Pushed in reverse so that the first child is taken from the stack first.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            todo.push_back(it->get());
    }
    return nullptr;
}

// Reads the first `size` bytes of a FAT chain. A chain longer than needed is accepted and its
// extra sectors are ignored.
bool OleFile::ReadChain(int32_t start, uint32_t size, std::vector<uint8_t>& out) {
    out.clear();
    std::vector<int32_t> chain;
    if (!CollectChain(start, chain))
        return Fail("a sector chain is broken");
    const uint32_t bs = m_header.bigBlockSize;
    const size_t needed = (static_cast<size_t>(size) + bs - 1) / bs;
    // Checked before the buffer is sized, so a size far beyond the chain is refused without
    // allocating memory for it.
    if (chain.size() < needed)
        return Fail("a stream is longer than its sector chain");
    // Sized to whole sectors first because ReadBlock writes full blocks; 1000 bytes take 1024 here
    // and are cut back at the end.
    out.resize(needed * bs);
    for (size_t k = 0; k < needed; ++k)
        if (!m_file.ReadBlock(static_cast<uint32_t>(chain[k]) + 1, out.data() + k * bs))
            return Fail("cannot read a stream sector");
    out.resize(size);
    return true;
}

// The root entry's own stream contains all mini sectors. It is read through the FAT however short
// it is.
bool OleFile::ReadMiniStream(std::vector<uint8_t>& out) {
    const OleProperty& root = *m_directory[0];
    return ReadChain(root.start, root.size, out);
}

// Chooses by size: entries of BIG_STREAM_LIMIT bytes or more, and the root, have FAT chains of
// their own. Smaller ones are gathered from pieces of the mini stream.
bool OleFile::ReadData(const OleProperty& entry, std::vector<uint8_t>& out) {
    if (entry.type == TYPE_ROOT || entry.size >= BIG_STREAM_LIMIT)
        return ReadChain(entry.start, entry.size, out);
    out.clear();
    // The start of an empty stream is not looked at, so an odd value in it does no harm.
    if (entry.size == 0)
        return true;
    std::vector<uint8_t> mini;
    if (!ReadMiniStream(mini))
        return false;
    std::vector<int32_t> chain;
    if (!CollectMiniChain(entry.start, chain))
        return Fail("a mini sector chain is broken");
    const uint32_t sb = m_header.smallBlockSize;
    const size_t needed = (entry.size + sb - 1) / sb;
    if (chain.size() < needed)
        return Fail("a stream is longer than its mini sector chain");
    out.resize(needed * sb);
    for (size_t k = 0; k < needed; ++k) {
        // A mini sector number is an index into the mini stream: number 5 begins at byte 5 * 64 =
        // 320. All 64 bytes must be present.
        size_t off = static_cast<size_t>(chain[k]) * sb;
        if (off + sb > mini.size())
            return Fail("a mini sector lies outside the mini stream");
        std::memcpy(out.data() + k * sb, mini.data() + off, sb);
    }
    out.resize(entry.size);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Paths

bool OleFile::NameLess(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return a.size() < b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return static_cast<uint16_t>(a[i]) < static_cast<uint16_t>(b[i]);
    return false;
}

// Names match exactly, including case; null means there is no such child.
OlePropertyNode* OleFile::ChildByName(OlePropertyNode* node, std::u16string_view name) {
    for (auto& c : node->children)
        if (c->property->Name() == name)
            return c.get();
    return nullptr;
}

// Cuts at the last backslash: "\A\B" gives parent "\A" and name "B". Both results are views into
// `path`, so they live no longer than it does.
void OleFile::SplitPath(std::u16string_view path, std::u16string_view& parent, std::u16string_view& name,
                        bool& absolute) {
    // Both "\A" and "A" have an empty parent; only this flag tells that the first one starts at
    // the root.
    absolute = !path.empty() && path[0] == u'\\';
    size_t pos = path.rfind(u'\\');
    if (pos == std::u16string_view::npos) {
        parent = {};
        name = path;
    } else {
        parent = path.substr(0, pos);
        name = path.substr(pos + 1);
    }
}

// Walks a path of storages. `node` is set only on success, and a stream anywhere on the path makes
// it fail.
bool OleFile::EnterPath(std::u16string_view path, OlePropertyNode*& node) const {
    if (!m_root)
        return false;
    OlePropertyNode* at = (!path.empty() && path[0] == u'\\') ? m_root.get() : m_current;
    size_t pos = 0;
    // With <= an empty path still runs once and ends at the starting storage.
    while (pos <= path.size()) {
        size_t end = path.find(u'\\', pos);
        if (end == std::u16string_view::npos)
            end = path.size();
        std::u16string_view part = path.substr(pos, end - pos);
        // Empty parts come from a leading, doubled or trailing backslash and, like ".", change
        // nothing.
        if (part.empty() || part == u".") {
        } else if (part == u"..") {
            // At the root ".." stays where it is.
            if (at->parent)
                at = at->parent;
        } else {
            OlePropertyNode* c = ChildByName(at, part);
            if (!c || c->property->type != TYPE_STORAGE)
                return false;
            at = c;
        }
        pos = end + 1;
    }
    node = at;
    return true;
}

// Resolves a path whose last part may be a stream or a storage. found.storage is filled in even
// when the last name does not exist there.
bool OleFile::Find(std::u16string_view path, Found& found) const {
    found = {};
    if (!m_root)
        return false;
    std::u16string_view parent, name;
    bool absolute;
    SplitPath(path, parent, name, absolute);
    OlePropertyNode* storage = nullptr;
    // The parent of "\A" is empty, and EnterPath would take an empty path for the current storage,
    // so the root is chosen here.
    if (absolute && parent.empty())
        storage = m_root.get();
    else if (!EnterPath(parent, storage))
        return false;
    found.storage = storage;
    if (name.empty() || name == u".")
        found.node = storage;
    else if (name == u"..")
        found.node = storage->parent ? storage->parent : storage;
    else
        found.node = ChildByName(storage, name);
    return found.node != nullptr;
}

// The current storage moves only when the whole path exists.
int OleFile::EnterStorage(std::u16string_view path) {
    OlePropertyNode* node;
    if (!EnterPath(path, node))
        return OLE_STORAGE_NOT_FOUND;
    m_current = node;
    return OLE_SUCCESS;
}

int OleFile::ListStorage(std::vector<std::u16string>& names, std::u16string_view path) {
    names.clear();
    OlePropertyNode* node;
    if (!EnterPath(path, node))
        return OLE_STORAGE_NOT_FOUND;
    for (auto& c : node->children)
        names.push_back(c->property->Name());
    return OLE_SUCCESS;
}

// Climbs from the current storage to the root and puts each name in front, as in "\A\B". The root
// has no parent and adds no name, so it is returned as a lone backslash.
std::u16string OleFile::StoragePath() const {
    std::u16string path;
    for (const OlePropertyNode* n = m_current; n && n->parent; n = n->parent)
        path = u"\\" + n->property->Name() + path;
    return path.empty() ? u"\\" : path;
}

int OleFile::StreamSize(std::u16string_view path, uint32_t& size) {
    Found f;
    // The root is let through as well; its size is that of the mini stream.
    if (!Find(path, f) || (f.node->property->type != TYPE_STREAM && f.node != m_root.get()))
        return OLE_STREAM_NOT_FOUND;
    size = f.node->property->size;
    return OLE_SUCCESS;
}

int OleFile::ReadStream(std::u16string_view path, std::vector<uint8_t>& data) {
    Found f;
    if (!Find(path, f) || (f.node->property->type != TYPE_STREAM && f.node != m_root.get()))
        return OLE_STREAM_NOT_FOUND;
    // A damaged chain gives the same result code as a missing stream; m_error then holds the
    // reason.
    if (!ReadData(*f.node->property, data))
        return OLE_STREAM_NOT_FOUND;
    return OLE_SUCCESS;
}

int OleFile::ReadStream(std::u16string_view path, uint8_t* data, size_t capacity) {
    std::vector<uint8_t> bytes;
    int r = ReadStream(path, bytes);
    if (r != OLE_SUCCESS)
        return r;
    // A stream larger than the buffer is refused as a whole, with nothing copied.
    if (bytes.size() > capacity)
        return OLE_STREAM_NOT_FOUND;
    std::memcpy(data, bytes.data(), bytes.size());
    return OLE_SUCCESS;
}

// ---------------------------------------------------------------------------------------------
// Writing

bool OleFile::Create(std::u16string_view name) { return Create(Narrow(name)); }

bool OleFile::Create(std::string_view name) {
    Close();
    m_error.clear();
    if (!m_file.Create(name))
        return Fail("cannot create the file");
    m_header = OleHeader();
    // A new file has one FAT sector with 128 entries: entry 0 marks the FAT itself in sector 0,
    // and entry 1 ends a one-sector chain in sector 1.
    m_fat.assign(ENTRIES_PER_SECTOR, FREE);
    m_fat[0] = FAT_SECTOR;
    m_fat[1] = END_OF_CHAIN;
    auto root = std::make_unique<OleProperty>();
    root->SetName(u"Root Entry");
    root->type = TYPE_ROOT;
    m_directory.push_back(std::move(root));
    m_root = std::make_unique<OlePropertyNode>();
    m_root->property = m_directory[0].get();
    m_current = m_root.get();
    // The header and the FAT go first so that the directory lands in sector 1.
    std::vector<uint8_t> zero(m_header.bigBlockSize, 0);
    if (!SaveHeader() || !SaveTables() || !m_file.WriteBlock(2, zero.data()) || !Commit()) {
        Close();
        return Fail("cannot write the new file");
    }
    return true;
}

// A damaged file can pass every check of the reader and still give one sector two owners: a
// mini FAT run over the mini stream, two streams sharing a tail, a FAT slot named twice, a table
// sector the FAT calls free (which the allocator would hand out as data). Writing one owner's
// sector then overwrites the other's, and the saved file no longer reads back. Every change
// checks first, before anything moves, and refuses such a file: it stays as it was on disk.
bool OleFile::CheckSectorOwners() {
    if (!m_root || m_directory.empty())
        return Fail("no file is open");
    const uint32_t sectors = SectorCount();
    std::vector<bool> owned(sectors, false);
    // Gives a sector to one part of the file. If sector 9 belongs to the directory and a stream
    // also reaches it, the second claim fails.
    auto claim = [&](int64_t s, const char* what) {
        if (s < 0 || s >= sectors)
            return Fail(std::string(what) + " lies outside the file");
        if (owned[static_cast<size_t>(s)])
            return Fail(std::string(what) + " shares a sector with another part of the file");
        owned[static_cast<size_t>(s)] = true;
        return true;
    };
    auto claimTable = [&](int64_t s, const char* what) {
        if (!claim(s, what))
            return false;
        if (static_cast<size_t>(s) < m_fat.size() && m_fat[static_cast<size_t>(s)] == FREE)
            return Fail(std::string(what) + " is marked free in the FAT");
        return true;
    };
    for (uint32_t i = 0; i < m_header.fatSectorCount; ++i)
        if (!claimTable(m_header.fatSectors[i], "a FAT sector"))
            return false;
    for (uint32_t j = 0; j < m_header.extraFatSectorCount; ++j)
        if (!claimTable(static_cast<int64_t>(m_header.firstExtraFatSector) + j, "an extra FAT sector"))
            return false;
    for (uint32_t k = 0; k < m_header.miniFatSectorCount; ++k)
        if (!claimTable(static_cast<int64_t>(m_header.firstMiniFatSector) + k, "a mini FAT sector"))
            return false;
    std::vector<int32_t> chain;
    auto claimChain = [&](int32_t start, const char* what) {
        if (!CollectChain(start, chain))
            return Fail(std::string(what) + ": its sector chain is broken");
        for (int32_t s : chain)
            if (!claim(s, what))
                return false;
        return true;
    };
    if (!claimChain(m_header.firstDirectorySector, "the directory"))
        return false;
    const OleProperty& root = *m_directory[0];
    if (!claimChain(root.start, "the mini stream"))
        return false;
    // `chain` still holds the sectors of the mini stream from the claim just above. The product is
    // formed in 64 bits so that it cannot wrap.
    if (static_cast<uint64_t>(chain.size()) * m_header.bigBlockSize < root.size)
        return Fail("the mini stream is longer than its sector chain");
    // Mini sectors are numbered inside the mini stream, so their owners are recorded apart from
    // those of the sectors.
    std::vector<bool> ownedMini(m_miniFat.size(), false);
    std::vector<const OlePropertyNode*> todo{m_root.get()};
    while (!todo.empty()) {
        const OlePropertyNode* n = todo.back();
        todo.pop_back();
        for (const auto& c : n->children)
            todo.push_back(c.get());
        const OleProperty& e = *n->property;
        // A stream of no bytes owns no blocks, whatever start it carries (the writer ignores it).
        if (e.type != TYPE_STREAM || e.size == 0)
            continue;
        if (e.size >= BIG_STREAM_LIMIT) {
            if (!claimChain(e.start, "a stream"))
                return false;
            continue;
        }
        if (!CollectMiniChain(e.start, chain))
            return Fail("a stream: its mini sector chain is broken");
        for (int32_t b : chain) {
            if (ownedMini[static_cast<size_t>(b)])
                return Fail("two streams share a mini sector");
            ownedMini[static_cast<size_t>(b)] = true;
        }
    }
    return true;
}

// Markers and numbers outside the table are ignored, so callers need not check first.
void OleFile::SetFat(int32_t i, int32_t v) {
    if (i >= 0 && static_cast<size_t>(i) < m_fat.size())
        m_fat[static_cast<size_t>(i)] = v;
}

void OleFile::SetMiniFat(int32_t i, int32_t v) {
    if (i >= 0 && static_cast<size_t>(i) < m_miniFat.size())
        m_miniFat[static_cast<size_t>(i)] = v;
}

// Renumbers after a block was inserted as sector `pos`: references to that number or a higher one
// grow by one. For pos = 5 a link to 5 becomes 6 and a link to 4 stays. The negative markers lie
// below `pos` and are not changed.
void OleFile::ShiftReferencesUp(int32_t pos, int32_t newEntry) {
    auto up = [pos](int32_t& r) {
        if (r >= pos)
            ++r;
    };
    for (uint32_t i = 0; i < m_header.fatSectorCount && i < HEADER_FAT_SLOTS; ++i)
        up(m_header.fatSectors[i]);
    up(m_header.firstExtraFatSector);
    up(m_header.firstMiniFatSector);
    up(m_header.firstDirectorySector);
    // The start of a small stream counts mini sectors, which do not move when sectors do, so it is
    // left out.
    for (auto& e : m_directory)
        if (e->type == TYPE_ROOT || (e->type == TYPE_STREAM && e->size >= BIG_STREAM_LIMIT))
            up(e->start);
    for (int32_t& v : m_fat)
        up(v);
    // These point to local variables of writes in progress, which would otherwise keep outdated
    // sector numbers.
    for (int32_t* t : m_tracked)
        up(*t);
    if (static_cast<size_t>(pos) > m_fat.size())
        m_fat.resize(static_cast<size_t>(pos), FREE);
    // Inserted after the values were shifted, so each old entry moves along with its sector and
    // the new entry keeps the value given.
    m_fat.insert(m_fat.begin() + pos, newEntry);
    // Lets SaveDirectory notice that sector numbers have changed since it encoded the entries.
    ++m_shiftCount;
}

// Renumbers for sectors about to be removed; `freed` must be sorted, without duplicates and inside
// the FAT. A reference to a freed sector passes on to what followed it. If chain 2, 3, 4 loses
// sector 3, entry 2 first resolves to 4 and then becomes 3, since one freed number lies below 4.
void OleFile::ShiftReferencesDown(const std::vector<int32_t>& freed) {
    const size_t size = m_fat.size();
    std::vector<bool> isFreed(size, false);
    for (int32_t s : freed)
        isFreed[static_cast<size_t>(s)] = true;
    auto skip = [&](int32_t v) {
        // Bounds the walk, because freed sectors of a damaged chain could link in a circle.
        size_t guard = 0;
        while (v >= 0 && static_cast<size_t>(v) < size && isFreed[static_cast<size_t>(v)] && guard++ <= size)
            v = m_fat[static_cast<size_t>(v)];
        if (v >= 0 && static_cast<size_t>(v) < size && isFreed[static_cast<size_t>(v)])
            v = END_OF_CHAIN; // a chain of freed sectors that loops
        return v;
    };
    auto remap = [&](int32_t v) {
        v = skip(v);
        if (v < 0)
            return v;
        // The count of freed sectors below v is how far v moves down: with {3, 5} freed, sector 6
        // becomes 4.
        auto before = std::lower_bound(freed.begin(), freed.end(), v) - freed.begin();
        return static_cast<int32_t>(v - before);
    };
    // Built in a second vector because `skip` still has to read the old links until the last
    // reference is remapped.
    std::vector<int32_t> fat;
    fat.reserve(size);
    for (size_t i = 0; i < size; ++i)
        if (!isFreed[i])
            fat.push_back(remap(m_fat[i]));
    fat.resize(size, FREE);
    for (uint32_t i = 0; i < m_header.fatSectorCount && i < HEADER_FAT_SLOTS; ++i)
        m_header.fatSectors[i] = remap(m_header.fatSectors[i]);
    m_header.firstExtraFatSector = remap(m_header.firstExtraFatSector);
    m_header.firstMiniFatSector = remap(m_header.firstMiniFatSector);
    m_header.firstDirectorySector = remap(m_header.firstDirectorySector);
    for (auto& e : m_directory)
        if (e->type == TYPE_ROOT || (e->type == TYPE_STREAM && e->size >= BIG_STREAM_LIMIT))
            e->start = remap(e->start);
    for (int32_t* t : m_tracked)
        *t = remap(*t);
    m_fat.swap(fat);
    ++m_shiftCount;
}

// Removes sectors from the file instead of just marking them free. Higher sector numbers move
// down, so a number the caller keeps is outdated afterwards unless it is listed in m_tracked.
bool OleFile::FreeBlocks(std::vector<int32_t> sectors) {
    std::sort(sectors.begin(), sectors.end());
    sectors.erase(std::unique(sectors.begin(), sectors.end()), sectors.end());
    // Markers and sectors without a FAT entry or a block are dropped, which also meets what
    // ShiftReferencesDown expects.
    sectors.erase(std::remove_if(sectors.begin(), sectors.end(),
                                 [&](int32_t s) {
                                     return s < 0 || static_cast<size_t>(s) >= m_fat.size() ||
                                            static_cast<uint32_t>(s) >= SectorCount();
                                 }),
                  sectors.end());
    if (sectors.empty())
        return true;
    ShiftReferencesDown(sectors);
    std::vector<uint32_t> blocks;
    for (int32_t s : sectors)
        blocks.push_back(static_cast<uint32_t>(s) + 1);
    if (!m_file.RemoveBlocks(blocks))
        return Fail("cannot remove sectors");
    return TrimFat();
}

// Gives back FAT sectors that describe only free entries, while at least one table sector remains.
// With 256 entries of which the last 156 are free, the second table sector goes and 128 entries
// are left.
bool OleFile::TrimFat() {
    for (;;) {
        size_t trailing = 0;
        for (auto it = m_fat.rbegin(); it != m_fat.rend() && *it == FREE; ++it)
            ++trailing;
        uint32_t tables = m_header.fatSectorCount + m_header.extraFatSectorCount;
        if (trailing < ENTRIES_PER_SECTOR || tables <= 1)
            return true;
        m_fat.resize(m_fat.size() - ENTRIES_PER_SECTOR);
        int32_t s;
        // Extra sectors describe the end of the table, so they go before the header slots do.
        if (m_header.extraFatSectorCount > 0) {
            s = m_header.firstExtraFatSector + static_cast<int32_t>(m_header.extraFatSectorCount) - 1;
            if (--m_header.extraFatSectorCount == 0)
                m_header.firstExtraFatSector = END_OF_CHAIN;
        } else {
            uint32_t slot = m_header.fatSectorCount - 1;
            s = m_header.fatSectors[slot];
            // The slot is emptied and the count lowered before the sector is freed, so the
            // renumbering no longer sees the removed table.
            m_header.fatSectors[slot] = FREE;
            --m_header.fatSectorCount;
        }
        // FreeBlocks calls TrimFat again. Each round takes away one table sector, so this ends.
        if (!FreeBlocks({s}))
            return false;
    }
}

// Adds one FAT sector of free entries to a full table. Sectors at or above its place move up, so
// any number held across this call must be tracked.
bool OleFile::GrowTable() {
    // Bytes of 0xFF read as -1 in each entry, which is FREE.
    std::vector<uint8_t> freeBlock(m_header.bigBlockSize, 0xFF);
    int32_t pos;
    bool extra = m_header.fatSectorCount >= HEADER_FAT_SLOTS;
    // Placed right after the sectors that both the table and the file cover. With a full table of
    // 128 entries and 128 sectors this is sector 128, whose own entry is then the first of the new
    // part.
    if (!extra || m_header.extraFatSectorCount == 0)
        pos = static_cast<int32_t>(std::min<size_t>(m_fat.size(), SectorCount()));
    else
        pos = m_header.firstExtraFatSector + static_cast<int32_t>(m_header.extraFatSectorCount);
    if (!m_file.InsertBlock(static_cast<uint32_t>(pos) + 1, freeBlock.data()))
        return Fail("cannot insert a FAT sector");
    ShiftReferencesUp(pos, FAT_SECTOR);
    if (!extra) {
        // Recorded only after the shift, which would otherwise have moved the new number up as
        // well.
        m_header.fatSectors[m_header.fatSectorCount++] = pos;
    } else {
        if (m_header.extraFatSectorCount == 0)
            m_header.firstExtraFatSector = pos;
        ++m_header.extraFatSectorCount;
    }
    // The insertion added one entry; the length is rounded up to whole sectors, for example 129 to
    // 256.
    m_fat.resize((m_fat.size() + ENTRIES_PER_SECTOR - 1) / ENTRIES_PER_SECTOR * ENTRIES_PER_SECTOR, FREE);
    return true;
}

bool OleFile::EnsureSpareFatEntry() {
    // GrowMiniTable inserts one entry and drops the last one, so it is the last entry that has to
    // be free, not just some entry.
    if (!m_fat.empty() && m_fat.back() == FREE)
        return true;
    return GrowTable();
}

// Hands out the first free sector, growing the FAT when there is none. Only the entry is set; the
// caller writes the block. The entry is marked at once so that the next call cannot return the
// same sector.
bool OleFile::AllocateBlock(int32_t& sector) {
    auto it = std::find(m_fat.begin(), m_fat.end(), FREE);
    if (it == m_fat.end()) {
        if (!GrowTable())
            return false;
        // Growing may have moved the table in memory, so the old iterator is not used again.
        it = std::find(m_fat.begin(), m_fat.end(), FREE);
        if (it == m_fat.end())
            return Fail("the FAT did not grow");
    }
    *it = END_OF_CHAIN;
    sector = static_cast<int32_t>(it - m_fat.begin());
    return true;
}

// Adds 128 free entries to the mini FAT. Its first sector may be any free one; later ones must
// directly follow the run, so sectors behind it move up.
bool OleFile::GrowMiniTable() {
    std::vector<uint8_t> freeBlock(m_header.bigBlockSize, 0xFF);
    if (m_header.miniFatSectorCount == 0) {
        int32_t s;
        if (!AllocateBlock(s))
            return false;
        if (!m_file.WriteBlock(static_cast<uint32_t>(s) + 1, freeBlock.data()))
            return Fail("cannot write a mini FAT sector");
        m_header.firstMiniFatSector = s;
    } else {
        if (!EnsureSpareFatEntry())
            return false;
        // Worked out only after the FAT was given room, because that step can itself move the run.
        int32_t pos = m_header.firstMiniFatSector + static_cast<int32_t>(m_header.miniFatSectorCount);
        if (!m_file.InsertBlock(static_cast<uint32_t>(pos) + 1, freeBlock.data()))
            return Fail("cannot insert a mini FAT sector");
        ShiftReferencesUp(pos, END_OF_CHAIN);
        // The run stays chained through the FAT as well, so that other readers find it.
        SetFat(pos - 1, pos);
        // The insertion made the FAT one entry longer. The last entry is known to be free, so
        // dropping it restores whole table sectors.
        m_fat.pop_back();
    }
    ++m_header.miniFatSectorCount;
    m_miniFat.resize(m_miniFat.size() + ENTRIES_PER_SECTOR, FREE);
    return true;
}

// Returns the first free mini sector and marks it as the end of a chain. The mini stream itself is
// lengthened later, by WriteMiniData.
bool OleFile::AllocateMiniBlock(int32_t& block) {
    auto it = std::find(m_miniFat.begin(), m_miniFat.end(), FREE);
    if (it == m_miniFat.end()) {
        if (!GrowMiniTable())
            return false;
        it = std::find(m_miniFat.begin(), m_miniFat.end(), FREE);
    }
    *it = END_OF_CHAIN;
    block = static_cast<int32_t>(it - m_miniFat.begin());
    return true;
}

namespace {
// Keeps a sector number up to date while sectors move under an operation.
struct Track {
    std::vector<int32_t*>& list;
    Track(std::vector<int32_t*>& l, int32_t* p) : list(l) { list.push_back(p); }
    // Removes the newest pointer, so Tracks on one list must end in reverse order, as local
    // variables do.
    ~Track() { list.pop_back(); }
};
} // namespace

// Writes `data` over the chain at `start`, reusing its sectors, freeing those left over and
// allocating those missing. `start` must be a local copy: a member that is also tracked would be
// shifted twice. A failure part way leaves the tables half changed; Guarded undoes that.
bool OleFile::WriteData(int32_t& start, const uint8_t* data, uint32_t size) {
    Track trackStart(m_tracked, &start);
    if (size == 0 && start < 0) {
        start = END_OF_CHAIN;
        return true;
    }
    std::vector<int32_t> chain;
    if (!CollectChain(start, chain))
        return Fail("a sector chain is broken");
    const uint32_t bs = m_header.bigBlockSize;
    const size_t needed = (static_cast<size_t>(size) + bs - 1) / bs;
    // A shorter stream gives up its tail. With chain {4, 9, 6} and two sectors needed, 9 becomes
    // the end and 6 is freed.
    if (chain.size() > needed) {
        std::vector<int32_t> surplus(chain.begin() + static_cast<ptrdiff_t>(needed), chain.end());
        if (needed > 0)
            SetFat(chain[needed - 1], END_OF_CHAIN);
        else
            start = END_OF_CHAIN;
        if (!FreeBlocks(surplus))
            return false;
        // Freeing moved the higher sectors down, so the old list is outdated: in that example {4,
        // 9} is now {4, 8}.
        if (!CollectChain(start, chain))
            return Fail("a sector chain is broken");
    }
    int32_t prev = -1;
    // Allocating may insert a FAT sector and move the one written last, which still has to be
    // linked to the next.
    Track trackPrev(m_tracked, &prev);
    for (size_t k = 0; k < needed; ++k) {
        int32_t sector;
        // Existing sectors are used up before the first allocation, so `chain` is no longer read
        // once sectors can move.
        if (k < chain.size()) {
            sector = chain[k];
        } else {
            if (!AllocateBlock(sector))
                return false;
            if (k == 0)
                start = sector;
            else
                SetFat(prev, sector);
        }
        size_t off = k * bs;
        size_t n = std::min<size_t>(bs, size - off);
        // Goes through m_buffer so that a short last sector is padded with zeros; `data` must
        // therefore not point into m_buffer.
        std::memcpy(m_buffer.data(), data + off, n);
        std::memset(m_buffer.data() + n, 0, bs - n);
        if (!m_file.WriteBlock(static_cast<uint32_t>(sector) + 1, m_buffer.data()))
            return Fail("cannot write a sector");
        prev = sector;
    }
    if (needed == 0)
        start = END_OF_CHAIN;
    return true;
}

// Takes mini sectors out of the mini stream and closes the gaps, then renumbers the small streams.
// With mini sectors 0 to 4 and {1, 3} freed, the old 4 becomes 2. The shortened mini stream is
// written back through the FAT.
bool OleFile::FreeMiniBlocks(std::vector<int32_t> blocks) {
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    blocks.erase(
        std::remove_if(blocks.begin(), blocks.end(),
                       [&](int32_t b) { return b < 0 || static_cast<size_t>(b) >= m_miniFat.size(); }),
        blocks.end());
    if (blocks.empty())
        return true;
    OleProperty& root = *m_directory[0];
    std::vector<uint8_t> mini;
    if (!ReadMiniStream(mini))
        return false;
    const uint32_t sb = m_header.smallBlockSize;
    const size_t size = m_miniFat.size();
    std::vector<bool> isFreed(size, false);
    for (int32_t b : blocks)
        isFreed[static_cast<size_t>(b)] = true;
    std::vector<uint8_t> kept;
    const size_t oldBlocks = (mini.size() + sb - 1) / sb;
    // A partial last mini sector is filled with zeros so that each one can be copied whole.
    mini.resize(oldBlocks * sb, 0);
    for (size_t b = 0; b < oldBlocks; ++b)
        if (b >= size || !isFreed[b])
            kept.insert(kept.end(), mini.begin() + static_cast<ptrdiff_t>(b * sb),
                        mini.begin() + static_cast<ptrdiff_t>((b + 1) * sb));
    // Follows the rule of ShiftReferencesDown: first past the freed numbers, then down by the
    // count of freed ones below.
    auto remap = [&](int32_t v) {
        size_t guard = 0;
        while (v >= 0 && static_cast<size_t>(v) < size && isFreed[static_cast<size_t>(v)] && guard++ <= size)
            v = m_miniFat[static_cast<size_t>(v)];
        if (v >= 0 && static_cast<size_t>(v) < size && isFreed[static_cast<size_t>(v)])
            v = END_OF_CHAIN;
        if (v < 0)
            return v;
        return static_cast<int32_t>(v - (std::lower_bound(blocks.begin(), blocks.end(), v) - blocks.begin()));
    };
    std::vector<int32_t> table;
    table.reserve(size);
    for (size_t i = 0; i < size; ++i)
        if (!isFreed[i])
            table.push_back(remap(m_miniFat[i]));
    table.resize(size, FREE);
    for (auto& e : m_directory)
        if (e->type == TYPE_STREAM && e->size < BIG_STREAM_LIMIT)
            e->start = remap(e->start);
    m_miniFat.swap(table);
    for (int32_t* t : m_trackedMini)
        *t = remap(*t);

    int32_t rootStart = root.start;
    // The root lets go of its chain while WriteData tracks the local copy, so the number is
    // adjusted in one place only. It is put back afterwards even on failure.
    root.start = END_OF_CHAIN;
    bool ok = WriteData(rootStart, kept.data(), static_cast<uint32_t>(kept.size()));
    root.start = rootStart;
    root.size = static_cast<uint32_t>(kept.size());
    if (!ok)
        return false;
    for (;;) {
        size_t trailing = 0;
        for (auto it = m_miniFat.rbegin(); it != m_miniFat.rend() && *it == FREE; ++it)
            ++trailing;
        // Unlike the FAT, the mini FAT may shrink to nothing, since a file without small streams
        // needs none.
        if (trailing < ENTRIES_PER_SECTOR || m_header.miniFatSectorCount == 0)
            return true;
        m_miniFat.resize(m_miniFat.size() - ENTRIES_PER_SECTOR);
        int32_t s = m_header.firstMiniFatSector + static_cast<int32_t>(m_header.miniFatSectorCount) - 1;
        if (--m_header.miniFatSectorCount == 0)
            m_header.firstMiniFatSector = END_OF_CHAIN;
        if (!FreeBlocks({s}))
            return false;
    }
}

// Stores a small stream in mini sectors. The chain is fitted to the new size first; then the whole
// mini stream is read, changed in memory and written back.
bool OleFile::WriteMiniData(int32_t& start, const uint8_t* data, uint32_t size) {
    Track trackStart(m_trackedMini, &start);
    OleProperty& root = *m_directory[0];
    // The first small stream finds no mini stream yet. One zeroed sector starts it, with size 0
    // until the real length is written below.
    if (size > 0 && root.start < 0) {
        int32_t s;
        if (!AllocateBlock(s))
            return false;
        std::vector<uint8_t> zero(m_header.bigBlockSize, 0);
        if (!m_file.WriteBlock(static_cast<uint32_t>(s) + 1, zero.data()))
            return Fail("cannot write the mini stream");
        root.start = s;
        root.size = 0;
    }
    std::vector<int32_t> chain;
    if (!CollectMiniChain(start, chain))
        return Fail("a mini sector chain is broken");
    const uint32_t sb = m_header.smallBlockSize;
    const size_t needed = (static_cast<size_t>(size) + sb - 1) / sb;
    if (chain.size() > needed) {
        std::vector<int32_t> surplus(chain.begin() + static_cast<ptrdiff_t>(needed), chain.end());
        if (needed > 0)
            SetMiniFat(chain[needed - 1], END_OF_CHAIN);
        else
            start = END_OF_CHAIN;
        if (!FreeMiniBlocks(surplus))
            return false;
        // Freeing renumbers the mini sectors that are kept, so the list is read again.
        if (!CollectMiniChain(start, chain))
            return Fail("a mini sector chain is broken");
    }
    // Growing the mini FAT may move sectors but only appends mini entries. The numbers in `chain`
    // therefore stay valid without tracking.
    while (chain.size() < needed) {
        int32_t b;
        if (!AllocateMiniBlock(b))
            return false;
        if (chain.empty())
            start = b;
        else
            SetMiniFat(chain.back(), b);
        chain.push_back(b);
    }
    if (needed == 0) {
        start = END_OF_CHAIN;
        return true;
    }
    std::vector<uint8_t> mini;
    if (!ReadMiniStream(mini))
        return false;
    // The mini stream has to reach the last mini sector in use. If entry 6 is the highest one not
    // free, 7 * 64 = 448 bytes are kept. The sectors of this stream are marked in use, so they lie
    // inside.
    size_t highest = 0;
    for (size_t i = 0; i < m_miniFat.size(); ++i)
        if (m_miniFat[i] != FREE)
            highest = i + 1;
    mini.resize(highest * sb, 0);
    for (size_t k = 0; k < needed; ++k) {
        size_t off = k * sb;
        size_t n = std::min<size_t>(sb, size - off);
        uint8_t* dst = mini.data() + static_cast<size_t>(chain[k]) * sb;
        std::memcpy(dst, data + off, n);
        std::memset(dst + n, 0, sb - n);
    }
    int32_t rootStart = root.start;
    root.start = END_OF_CHAIN;
    bool ok = WriteData(rootStart, mini.data(), static_cast<uint32_t>(mini.size()));
    root.start = rootStart;
    root.size = static_cast<uint32_t>(mini.size());
    return ok;
}

bool OleFile::SaveHeader() {
    std::vector<uint8_t> block(m_header.bigBlockSize, 0);
    m_header.Encode(block.data());
    if (!m_file.WriteBlock(0, block.data()))
        return Fail("cannot write the header");
    return true;
}

// Writes both tables to the places LoadTables reads them from.
bool OleFile::SaveTables() {
    auto write = [&](int32_t sector, const std::vector<int32_t>& table, size_t from) {
        for (uint32_t k = 0; k < ENTRIES_PER_SECTOR; ++k) {
            // Positions beyond the table are written as FREE, so a sector never keeps old bytes.
            int32_t v = from + k < table.size() ? table[from + k] : FREE;
            Put32(m_buffer.data() + 4 * k, static_cast<uint32_t>(v));
        }
        if (sector < 0 || !m_file.WriteBlock(static_cast<uint32_t>(sector) + 1, m_buffer.data()))
            return Fail("cannot write a table sector");
        return true;
    };
    for (uint32_t i = 0; i < m_header.fatSectorCount; ++i)
        if (!write(m_header.fatSectors[i], m_fat, i * ENTRIES_PER_SECTOR))
            return false;
    for (uint32_t j = 0; j < m_header.extraFatSectorCount; ++j)
        if (!write(m_header.firstExtraFatSector + static_cast<int32_t>(j), m_fat,
                   EXTRA_FAT_FIRST_ENTRY + j * ENTRIES_PER_SECTOR))
            return false;
    for (uint32_t k = 0; k < m_header.miniFatSectorCount; ++k)
        if (!write(m_header.firstMiniFatSector + static_cast<int32_t>(k), m_miniFat, k * ENTRIES_PER_SECTOR))
            return false;
    return true;
}

bool OleFile::SaveDirectory() {
    // Writing the directory may move sectors whose numbers the entries carry; encode again
    // until nothing moved.
    for (int pass = 0; pass < 4; ++pass) {
        uint32_t before = m_shiftCount;
        const size_t perSector = m_header.bigBlockSize / 128;
        // Rounded up to whole sectors: 5 entries take 2 sectors, or 1024 bytes. The zeroed records
        // at the end have empty names and are dropped again on loading.
        std::vector<uint8_t> buf((m_directory.size() + perSector - 1) / perSector * m_header.bigBlockSize, 0);
        for (size_t i = 0; i < m_directory.size(); ++i)
            m_directory[i]->Encode(buf.data() + 128 * i);
        int32_t start = m_header.firstDirectorySector;
        // Set aside as with the root's chain, so that only the tracked local copy is renumbered.
        m_header.firstDirectorySector = END_OF_CHAIN;
        bool ok = WriteData(start, buf.data(), static_cast<uint32_t>(buf.size()));
        m_header.firstDirectorySector = start;
        if (!ok)
            return false;
        if (m_shiftCount == before)
            return true;
    }
    return Fail("the directory did not settle");
}

// The directory goes first because writing it may allocate or free sectors, which changes both the
// tables and the header. The disk file is replaced only at the end, when the image is complete.
bool OleFile::Commit() {
    if (!SaveDirectory() || !SaveTables() || !SaveHeader())
        return false;
    if (!m_file.Flush())
        return Fail("cannot write the file to disk");
    return true;
}

// Renumbers directory indices from `from` upwards, in the stored links and in the nodes alike.
// `from` is above 0, so links of -1 and the root are left as they are.
void OleFile::ShiftIndices(int32_t from, int32_t delta) {
    auto shift = [&](int32_t& v) {
        if (v >= from)
            v += delta;
    };
    for (auto& e : m_directory) {
        shift(e->left);
        shift(e->right);
        shift(e->child);
    }
    std::vector<OlePropertyNode*> todo{m_root.get()};
    while (!todo.empty()) {
        OlePropertyNode* n = todo.back();
        todo.pop_back();
        shift(n->index);
        for (auto& c : n->children)
            todo.push_back(c.get());
    }
}

// Copies all that a change can alter, including the whole file image. The current storage is kept
// as a path, because its node does not survive Restore.
OleFile::Snapshot OleFile::TakeSnapshot() const {
    Snapshot s;
    s.file = m_file.SaveState();
    s.header = m_header;
    s.fat = m_fat;
    s.miniFat = m_miniFat;
    s.directory.reserve(m_directory.size());
    for (const auto& e : m_directory)
        s.directory.push_back(*e);
    s.current = StoragePath();
    return s;
}

// Goes back to a snapshot. The nodes are built anew, so node pointers taken before this call are
// no longer valid.
void OleFile::Restore(Snapshot s) {
    m_file.RestoreState(std::move(s.file));
    m_header = s.header;
    m_fat = std::move(s.fat);
    m_miniFat = std::move(s.miniFat);
    m_directory.clear();
    for (const OleProperty& e : s.directory)
        m_directory.push_back(std::make_unique<OleProperty>(e));
    m_tracked.clear();
    m_trackedMini.clear();
    // The tree was built from this directory before the change: it builds again.
    if (BuildTree() && EnterStorage(s.current) != OLE_SUCCESS)
        m_current = m_root.get();
}

// Runs a change so that OLE_WRITE_FAILED puts the earlier state in memory back. Other results,
// such as OLE_NAME_EXISTS, pass through without a restore.
template <class Change> int OleFile::Guarded(Change change) {
    // A change called from within another runs directly, as the snapshot of the outermost one
    // covers both. With no file open the change itself reports the error.
    if (m_writeDepth > 0 || !m_root)
        return change();
    if (!m_file.IsWritable()) {
        Fail("the file is open for reading only");
        return OLE_WRITE_FAILED;
    }
    Snapshot before = TakeSnapshot();
    ++m_writeDepth;
    const int result = change();
    --m_writeDepth;
    if (result == OLE_WRITE_FAILED)
        Restore(std::move(before));
    return result;
}

// Creates a storage or an empty stream and saves the file. Missing parents are made first: for
// "\A\B\C" the call goes down to "\A" and adds the storages on the way back.
int OleFile::AddEntry(std::u16string_view path, uint8_t type) {
    if (!m_root)
        return OLE_STORAGE_NOT_FOUND;
    if (!CheckSectorOwners())
        return OLE_WRITE_FAILED;
    std::u16string_view parent, name;
    bool absolute;
    SplitPath(path, parent, name, absolute);
    OlePropertyNode* storage;
    if (absolute && parent.empty()) {
        storage = m_root.get();
    } else if (!EnterPath(parent, storage)) {
        int r = AddEntry(parent, TYPE_STORAGE);
        if (r != OLE_SUCCESS)
            return r;
        if (!EnterPath(parent, storage))
            return OLE_STORAGE_NOT_FOUND;
    }
    if (name.size() > 31)
        return OLE_NAME_TOO_LONG;
    if (name.empty() || name == u"." || name == u"..")
        return OLE_STORAGE_NOT_FOUND;
    if (ChildByName(storage, name))
        return OLE_NAME_EXISTS;
    int32_t index = static_cast<int32_t>(m_directory.size());
    // Finds the first entry with a greater name; the root keeps index 0. With entries "A" and "CC"
    // after the root, "B" goes to index 2 and "CC" moves to 3.
    for (size_t i = 1; i < m_directory.size(); ++i)
        if (NameLess(name, m_directory[i]->Name())) {
            index = static_cast<int32_t>(i);
            break;
        }
    // Done before the new entry is inserted, so that its own index is not shifted along.
    if (static_cast<size_t>(index) < m_directory.size())
        ShiftIndices(index, +1);
    auto prop = std::make_unique<OleProperty>();
    prop->SetName(name);
    prop->type = type;
    auto node = std::make_unique<OlePropertyNode>();
    node->parent = storage;
    node->property = prop.get();
    node->index = index;
    m_directory.insert(m_directory.begin() + index, std::move(prop));
    auto& ch = storage->children;
    // Keeps the children in index order, which RelinkChildren relies on.
    auto at = std::find_if(ch.begin(), ch.end(), [&](const auto& c) { return c->index > index; });
    ch.insert(at, std::move(node));
    RelinkChildren(storage);
    return Commit() ? OLE_SUCCESS : OLE_WRITE_FAILED;
}

// Removes one entry that is not the root, has no children and owns no blocks. The callers see to
// all three.
int OleFile::DropEntry(OlePropertyNode* node) {
    if (!CheckSectorOwners())
        return OLE_WRITE_FAILED;
    OlePropertyNode* storage = node->parent;
    const int32_t index = node->index;
    auto& ch = storage->children;
    auto it = std::find_if(ch.begin(), ch.end(), [&](const auto& c) { return c.get() == node; });
    std::unique_ptr<OlePropertyNode> owned = std::move(*it);
    ch.erase(it);
    // Runs while the old indices still hold; ShiftIndices then lowers these fresh links together
    // with the others.
    RelinkChildren(storage);
    // The current storage must not point to a node that is about to be destroyed.
    if (m_current == node)
        m_current = storage;
    owned.reset();
    m_directory.erase(m_directory.begin() + index);
    ShiftIndices(index + 1, -1);
    return Commit() ? OLE_SUCCESS : OLE_WRITE_FAILED;
}

int OleFile::AddStorage(std::u16string_view path) {
    return Guarded([&] { return AddEntry(path, TYPE_STORAGE); });
}
int OleFile::AddStream(std::u16string_view path) {
    return Guarded([&] { return AddEntry(path, TYPE_STREAM); });
}

int OleFile::DropStorage(std::u16string_view path) { return Guarded([&] { return DropStorageNow(path); }); }

// Only an empty storage can be dropped this way. The root has a type of its own and is therefore
// refused.
int OleFile::DropStorageNow(std::u16string_view path) {
    Found f;
    if (!Find(path, f) || f.node->property->type != TYPE_STORAGE)
        return OLE_STORAGE_NOT_FOUND;
    if (!f.node->children.empty())
        return OLE_STORAGE_NOT_EMPTY;
    return DropEntry(f.node);
}

int OleFile::DropStream(std::u16string_view path) { return Guarded([&] { return DropStreamNow(path); }); }

// Frees the blocks of the stream, saves it as an empty stream, and then removes its entry.
int OleFile::DropStreamNow(std::u16string_view path) {
    Found f;
    if (!Find(path, f) || f.node->property->type != TYPE_STREAM)
        return OLE_STREAM_NOT_FOUND;
    if (!CheckSectorOwners())
        return OLE_WRITE_FAILED;
    OleProperty& e = *f.node->property;
    // An empty stream owns nothing, so a leftover start must not lead to freeing blocks of another
    // stream.
    if (e.size == 0)
        e.start = END_OF_CHAIN;
    std::vector<int32_t> chain;
    bool ok;
    if (e.size >= BIG_STREAM_LIMIT) {
        ok = CollectChain(e.start, chain);
        // Cleared before the blocks are freed, so the renumbering does not pass this start on to
        // another sector.
        e.start = END_OF_CHAIN;
        e.size = 0;
        ok = ok && FreeBlocks(chain);
    } else {
        ok = CollectMiniChain(e.start, chain);
        e.start = END_OF_CHAIN;
        e.size = 0;
        ok = ok && FreeMiniBlocks(chain);
    }
    if (!ok || !Commit())
        return OLE_WRITE_FAILED;
    return DropEntry(f.node);
}

int OleFile::DropTree(std::u16string_view path) { return Guarded([&] { return DropTreeNow(path); }); }

// Drops a stream, or a storage with all it holds, children first. The root itself is refused.
int OleFile::DropTreeNow(std::u16string_view path) {
    Found f;
    if (!Find(path, f) || f.node == m_root.get())
        return OLE_STORAGE_NOT_FOUND;
    // Made absolute because the current storage may itself be dropped on the way, and a relative
    // path would then lead elsewhere.
    std::u16string full = !path.empty() && path[0] == u'\\' ? std::u16string(path)
                                                            : StoragePath() + u"\\" + std::u16string(path);
    if (f.node->property->type == TYPE_STREAM)
        return DropStream(full);
    // The names are copied first, since each drop changes the child list being walked.
    std::vector<std::u16string> names;
    for (auto& c : f.node->children)
        names.push_back(c->property->Name());
    for (const auto& n : names) {
        int r = DropTree(full + u"\\" + n);
        if (r != OLE_SUCCESS)
            return r;
    }
    if (!Find(full, f))
        return OLE_STORAGE_NOT_FOUND;
    return DropEntry(f.node);
}

int OleFile::WriteStream(std::u16string_view path, const uint8_t* data, uint32_t size) {
    return Guarded([&] { return WriteStreamNow(path, data, size); });
}

// Replaces the whole content of an existing stream; AddStream has to create it first. The old and
// the new size decide between the FAT and the mini FAT, and crossing the limit means leaving one
// before entering the other.
int OleFile::WriteStreamNow(std::u16string_view path, const uint8_t* data, uint32_t size) {
    Found f;
    if (!Find(path, f) || f.node->property->type != TYPE_STREAM)
        return OLE_STREAM_NOT_FOUND;
    if (!CheckSectorOwners())
        return OLE_WRITE_FAILED;
    OleProperty& e = *f.node->property;
    if (e.size == 0)
        e.start = END_OF_CHAIN;
    const bool wasBig = e.size >= BIG_STREAM_LIMIT;
    const bool isBig = size >= BIG_STREAM_LIMIT;
    std::vector<int32_t> chain;
    int32_t start = e.start;
    bool ok = true;
    // While the stream is rewritten its entry owns no blocks; `start` is kept up to date instead.
    e.start = END_OF_CHAIN;
    e.size = 0;
    // A stream that becomes small frees its sectors and then starts afresh in the mini stream; the
    // next branch does the reverse. When the kind stays the same, the old chain is reused.
    if (wasBig && !isBig) {
        ok = CollectChain(start, chain) && FreeBlocks(chain);
        start = END_OF_CHAIN;
    } else if (!wasBig && isBig) {
        ok = CollectMiniChain(start, chain) && FreeMiniBlocks(chain);
        start = END_OF_CHAIN;
    }
    if (ok)
        ok = isBig ? WriteData(start, data, size) : WriteMiniData(start, data, size);
    // The entry takes its blocks back before Commit, which encodes the entries.
    e.start = start;
    e.size = ok ? size : 0;
    // A failed write leaves the disk file as it was.
    if (!ok)
        return OLE_WRITE_FAILED;
    return Commit() ? OLE_SUCCESS : OLE_WRITE_FAILED;
}

// ---------------------------------------------------------------------------------------------
// Code-page paths

int OleFile::EnterStorage(std::string_view p) { return EnterStorage(Widen(p)); }
// The widened path is a temporary that lives until the call returns, so the view passed on stays
// valid. The same holds for the overloads below.
int OleFile::AddStorage(std::string_view p) { return AddStorage(Widen(p)); }
int OleFile::AddStream(std::string_view p) { return AddStream(Widen(p)); }
int OleFile::DropStorage(std::string_view p) { return DropStorage(Widen(p)); }
int OleFile::DropStream(std::string_view p) { return DropStream(Widen(p)); }
int OleFile::DropTree(std::string_view p) { return DropTree(Widen(p)); }
// Only the path is converted; the names come back in UTF-16.
int OleFile::ListStorage(std::vector<std::u16string>& names, std::string_view p) {
    return ListStorage(names, Widen(p));
}
int OleFile::StreamSize(std::string_view p, uint32_t& size) { return StreamSize(Widen(p), size); }
int OleFile::ReadStream(std::string_view p, std::vector<uint8_t>& data) { return ReadStream(Widen(p), data); }
int OleFile::WriteStream(std::string_view p, const uint8_t* data, uint32_t size) {
    return WriteStream(Widen(p), data, size);
}
