// The replay file: banner, key block, index, scrambled state blocks and packet records. Every
// size, offset and count read from a file is held against the file's size before it is used.
#include "replay/ReplayMgr.h"

#include "net/PacketLengthTable.h"
#include "platform/time/Time.h"
#include "ui/windows/frame/StateRecord.h"

#include <algorithm>
#include <cstring>

using namespace replay;

namespace {

// Numbers are stored low byte first by shifting, so the file is the same whatever the machine's
// byte order. Bits above the lower 16 are dropped.
void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

/// The header block's records in the order they are written: one table serves the writer and
/// the reader. A word field names its member; a byte field (names, options) has neither.
struct HeaderField {
    uint16_t id;
    uint32_t size;
    uint32_t SReplayHeader::*u = nullptr;
    int32_t SReplayHeader::*i = nullptr;
};
constexpr uint16_t kHeaderBegin = 950, kHeaderEnd = 951;
// The order matters to the reader: 960 comes last, so the record count is already parsed when
// ParseHeaderBlock compares the magics and may walk the records.
const HeaderField kHeaderFields[] = {
    {961, 4, nullptr, &SReplayHeader::serviceType},
    {962, 4, nullptr, &SReplayHeader::serverType},
    {963, 4, nullptr, &SReplayHeader::sex},
    {964, 64},
    {965, 20},
    {966, 4, nullptr, &SReplayHeader::mapType},
    {967, 4, nullptr, &SReplayHeader::cellX},
    {968, 4, nullptr, &SReplayHeader::cellY},
    {969, 4, nullptr, &SReplayHeader::direction},
    {970, 4, &SReplayHeader::playLength},
    {971, 4, &SReplayHeader::recordCount},
    {972, 4, &SReplayHeader::endOffset},
    {973, 30},
    {960, 4, &SReplayHeader::magicCopy},
};

// Returns a pointer into `h` itself, which the reader writes through. Null marks a word field, so
// a new byte field needs a case here as well as its row in the table; otherwise EncodeWord would
// be called with no member set.
uint8_t* FieldBytes(SReplayHeader& h, uint16_t id) {
    switch (id) {
    case 964:
        return reinterpret_cast<uint8_t*>(h.charName);
    case 965:
        return reinterpret_cast<uint8_t*>(h.mapName);
    case 973:
        return h.options;
    default:
        return nullptr;
    }
}

void EncodeWord(const SReplayHeader& h, const HeaderField& f, uint8_t out[4]) {
    Put32(out, f.u ? h.*f.u : static_cast<uint32_t>(h.*f.i));
}

} // namespace

std::array<uint8_t, kBannerSize> MakeReplayBanner() {
    std::array<uint8_t, kBannerSize> b{};
    // The reference mark is code page 949's two bytes, written as such whatever the source's
    // character set.
    const char line1[] = "<< Velmeria Replay File Version 0.05 >>\r\n \xA1\xD8 Do not modify file! ";
    // The terminating zero is left out; the rest of the banner is zero already. In the literal,
    // the space after \xD8 also ends the escape: a D straight after it would be read as another
    // hex digit.
    std::memcpy(b.data(), line1, sizeof line1 - 1);
    b[95] = '\r';
    b[96] = '\n';
    return b;
}

// Each entry is packed by hand as type (2 bytes), size (4) and offset (4), so padding in the
// struct never reaches the file. ParseReplayIndexEntry must keep the same layout.
std::vector<uint8_t> SerializeReplayIndex(const std::array<SReplayIndexEntry, kIndexEntries>& index) {
    std::vector<uint8_t> out(kIndexEntries * kIndexEntrySize, 0);
    for (size_t i = 0; i < index.size(); ++i) {
        uint8_t* p = out.data() + i * kIndexEntrySize;
        Put16(p, index[i].type);
        Put32(p + 2, index[i].size);
        Put32(p + 6, index[i].offset);
    }
    return out;
}

SReplayIndexEntry ParseReplayIndexEntry(const uint8_t* p) {
    return {static_cast<uint16_t>(p[0] | p[1] << 8), Get32(p + 2), Get32(p + 6)};
}

// ---- file access

// Records are written and read one after another: the file position is remembered so that a
// record costs one system call, not a seek and a transfer.
bool CReplayMgr::SeekTo(uint64_t offset) {
    if (m_filePos == static_cast<int64_t>(offset))
        return true;
    // -1 means the position is unknown. It is set before the seek so that a failed one cannot
    // leave an old position that a later call would trust.
    m_filePos = -1;
    if (!m_file.Seek(static_cast<int64_t>(offset), plat::FileHandle::Begin))
        return false;
    m_filePos = static_cast<int64_t>(offset);
    return true;
}

bool CReplayMgr::WriteAt(uint32_t offset, const void* data, size_t n) {
    if (!m_file.IsOpen() || !SeekTo(offset))
        return false;
    if (!m_file.Write(data, n)) {
        // A failed write may have moved the position by part of the data, so the next access has
        // to seek again.
        m_filePos = -1;
        return false;
    }
    m_filePos += static_cast<int64_t>(n);
    return true;
}

// The offset is checked first so that the subtraction cannot wrap. In a file of 100 bytes, 20
// bytes at offset 90 are refused because only 10 remain. While recording, m_fileSize stays 0 and
// nothing can be read back.
bool CReplayMgr::ReadAt(uint64_t offset, void* data, size_t n) {
    if (!m_file.IsOpen() || offset > uint64_t(m_fileSize) || n > uint64_t(m_fileSize) - offset ||
        !SeekTo(offset))
        return false;
    if (!m_file.Read(data, n)) {
        m_filePos = -1;
        return false;
    }
    m_filePos += static_cast<int64_t>(n);
    return true;
}

bool CReplayMgr::Open(const char* path, int mode) {
    if (!path)
        return false;
    // An earlier file (a playback file stays open after the replay is left) is closed first.
    Close();
    // Set only after Close(), which looks at the earlier file's mode to decide whether its header
    // must still be written.
    openMode = mode;
    m_filePos = 0;
    if (mode == kOpenRecord) {
        if (!m_file.Create(path))
            return false;
        // Blocks and records start here. The space before it is left for the banner, key block and
        // index, which are written later at their fixed places.
        fileOffset = kFirstBlockOffset;
        m_fileSize = 0;
        return true;
    }
    if (mode != kOpenPlay || !m_file.OpenRead(path))
        return false;
    // A negative size becomes 0; cast to unsigned in the range checks it would otherwise pass for
    // a huge file.
    m_fileSize = std::max<int64_t>(m_file.Size(), 0);
    if (ReadHeader())
        return true;
    m_file.Close();
    header = SReplayHeader{};
    index = {};
    return false;
}

void CReplayMgr::Close() {
    if (!m_file.IsOpen())
        return;
    FlushRecords();
    if (openMode == kOpenRecord)
        UpdateFileHeader(kUpdateClose);
    m_file.Close();
    m_fileSize = 0;
}

// ---- scrambling

bool CReplayMgr::ScrambleRecord(uint32_t n, uint8_t* bytes) const {
    if (n == 0 || !bytes)
        return false;
    // XOR with the same keys undoes itself, so this one function both scrambles and unscrambles.
    // The keys come from the header's date and time, which therefore must not change between the
    // first scrambled write and the last, and must be loaded before anything is read.
    scrambleA = header.date >> 5;
    scrambleB = header.time >> 3;
    scrambleCounter = 0;
    // Works on whole 32-bit words; the last one to three bytes stay as they are. With date 64 and
    // time 24 the keys are 2 and 3, so the first word is XORed with (2+1)*3 = 9 and the second
    // with (2+2)*3 = 12. The counter restarts in each call, so each block can be read by itself.
    for (uint32_t i = 0; i + 4 <= n; i += 4) {
        ++scrambleCounter;
        Put32(bytes + i, Get32(bytes + i) ^ ((scrambleA + scrambleCounter) * scrambleB));
    }
    return true;
}

// ---- writing

bool CReplayMgr::WriteRecord(int length, const void* data, char timeMode, uint32_t extraMs) {
    // A packet holds at least its id, and the record's length field has 16 bits.
    if (length < 2 || length > 0xFFFF || !data || !IsRecordable(PeekPacketId(data)) || !m_file.IsOpen())
        return false;
    // Records gather in memory and reach the file before anything else is written: at each pump
    // call's header update, at a state block and at the close. The header never counts a record
    // the file does not hold.
    if (!m_pending.empty() && m_pendingAt + m_pending.size() != fileOffset && !FlushRecords())
        return false;
    // The buffer is one unbroken run that belongs at this offset, with fileOffset as its end.
    if (m_pending.empty())
        m_pendingAt = fileOffset;
    const size_t at = m_pending.size();
    m_pending.resize(at + kRecordHeadSize + size_t(length), 0);
    // Taken after the resize, which may move the buffer. The new bytes are zero, so with any other
    // time mode the frame and time fields stay 0.
    uint8_t* record = m_pending.data() + at;
    if (timeMode == kStampNow || timeMode == kStampPlus) {
        const uint32_t now = plat::TimeMs();
        // Frame and time are stored relative to the start of the recording. With a start at 1000,
        // a clock of 1500 and 200 extra, the record gets 700.
        Put32(record, frameCount - startFrame);
        Put32(record + 4, (timeMode == kStampPlus ? now + extraMs : now) - startTime);
    }
    Put16(record + 8, static_cast<uint32_t>(length));
    std::memcpy(record + kRecordHeadSize, data, size_t(length));
    // Only the packet's data is scrambled. The head stays readable, which lets ComputePlayLength
    // step from record to record without unscrambling.
    ScrambleRecord(static_cast<uint32_t>(length), record + kRecordHeadSize);
    // The count and the offset move on while the record is still only in memory, so
    // UpdateFileHeader has to flush before it copies them into the header.
    ++recordsDone;
    fileOffset += static_cast<uint32_t>(kRecordHeadSize + size_t(length));
    if (m_pending.size() >= kPendingLimit)
        return FlushRecords();
    return true;
}

bool CReplayMgr::FlushRecords() {
    if (m_pending.empty())
        return true;
    const bool ok = WriteAt(m_pendingAt, m_pending.data(), m_pending.size());
    m_pending.clear();
    return ok;
}

bool CReplayMgr::WriteStateBlock(int type, uint32_t n, const uint8_t* bytes, int how) {
    if (type < 1 || type > 24 || n == 0 || !bytes || !FlushRecords())
        return false;
    SReplayIndexEntry& entry = index[static_cast<size_t>(type)];
    if (how == kBlockAppend) {
        // An appended block goes at the current end: 200 bytes at offset 5000 give the entry
        // {type, 200, 5000} and move the end to 5200. The records were flushed above, because
        // their run must end where the block begins. The entry reaches the file only with
        // WriteIndex.
        entry = {static_cast<uint16_t>(type), n, fileOffset};
        fileOffset += n;
    } else if (n != entry.size || entry.offset == 0) {
        // A rewrite keeps the block's place: only a block of the size it was written with fits.
        return false;
    }
    // Scrambling works in place, so it is done on a copy and the caller's bytes stay readable.
    std::vector<uint8_t> block(bytes, bytes + n);
    ScrambleRecord(n, block.data());
    return WriteAt(entry.offset, block.data(), block.size());
}

bool CReplayMgr::WriteStateBlockVector(int type, const std::vector<uint8_t>& bytes, int how) {
    if (bytes.empty())
        return false;
    return WriteStateBlock(type, static_cast<uint32_t>(bytes.size()), bytes.data(), how);
}

// Each field is written at its table size whatever its value. The block thus keeps its length,
// without which WriteStateBlock would refuse the later rewrites.
std::vector<uint8_t> CReplayMgr::MakeHeaderBlock() const {
    SReplayHeader h = header;
    std::vector<uint8_t> out = MakeStateRecord(kHeaderBegin, nullptr, 0);
    for (const HeaderField& f : kHeaderFields) {
        if (uint8_t* bytes = FieldBytes(h, f.id)) {
            AppendStateRecord(out, MakeStateRecord(f.id, bytes, f.size));
        } else {
            uint8_t word[4];
            EncodeWord(h, f, word);
            AppendStateRecord(out, MakeStateRecord(f.id, word, 4));
        }
    }
    AppendStateRecord(out, MakeStateRecord(kHeaderEnd, nullptr, 0));
    return out;
}

bool CReplayMgr::WriteIndex() {
    const std::vector<uint8_t> bytes = SerializeReplayIndex(index);
    return WriteAt(kIndexOffset, bytes.data(), bytes.size());
}

// The key block is written unscrambled because its date and time are what the reader needs to
// unscramble everything else.
bool CReplayMgr::WriteBannerAndKey() {
    const auto banner = MakeReplayBanner();
    uint8_t key[kKeyBlockSize];
    Put32(key, kMagic);
    Put32(key + 4, header.date);
    Put32(key + 8, header.time);
    return WriteAt(0, banner.data(), banner.size()) && WriteAt(kKeyBlockOffset, key, sizeof key);
}

// The start update must come first: it appends the header block that the periodic and closing
// updates rewrite in place. All kinds flush the records beforehand, so even a periodic call that
// writes no header puts the gathered records on disk.
int CReplayMgr::UpdateFileHeader(int kind) {
    if (!FlushRecords())
        return 0;
    header.recordCount = recordsDone;
    header.endOffset = fileOffset;
    header.magic = header.magicCopy = kMagic;
    switch (kind) {
    case kUpdateStart:
        index[24].type = kIndexEndType;
        m_headerUpdates = 0;
        if (!WriteStateBlockVector(kHeaderBlockType, MakeHeaderBlock(), kBlockAppend))
            return 0;
        return WriteBannerAndKey() ? 1 : 0;
    case kUpdatePeriodic:
        // With an interval of 10, nine calls return here and the tenth writes. The counter is
        // reset only after both writes succeed, so a failed update is tried again on the next
        // call.
        if (++m_headerUpdates < kHeaderUpdateInterval)
            return 1;
        // The key block keeps kMagic from the start update, so the two magics differ in the file
        // until the closing update makes them equal. ReadHeader can tell from this that a
        // recording was not closed.
        header.magic = header.magicCopy = kMagicPeriodic;
        if (!WriteStateBlockVector(kHeaderBlockType, MakeHeaderBlock(), kBlockRewrite))
            return 0;
        if (!WriteIndex())
            return 0;
        m_headerUpdates = 0;
        return 1;
    case kUpdateClose:
        if (!WriteStateBlockVector(kHeaderBlockType, MakeHeaderBlock(), kBlockRewrite))
            return 0;
        return WriteIndex() ? 1 : 0;
    default:
        return 0;
    }
}

// ---- reading

bool CReplayMgr::ReadHeader() {
    if (!m_file.IsOpen())
        return false;
    uint8_t key[kKeyBlockSize];
    if (!ReadAt(kKeyBlockOffset, key, sizeof key))
        return false;
    header.magic = Get32(key);
    header.date = Get32(key + 4);
    header.time = Get32(key + 8);
    if (header.magic != kMagic && header.magic != kMagicPeriodic)
        return false;
    index = {};
    for (int i = 0; i < kIndexEntries; ++i) {
        uint8_t raw[kIndexEntrySize];
        if (!ReadAt(kIndexOffset + size_t(i) * kIndexEntrySize, raw, sizeof raw))
            break;
        const SReplayIndexEntry e = ParseReplayIndexEntry(raw);
        if (e.type > 24)
            break;
        // Stored by the entry's own type, not by its place in the file; of two entries with the
        // same type the later one stays.
        index[e.type] = e;
    }
    // Needs both steps above: the index to find the block, and the key block's date and time to
    // unscramble it.
    if (ParseHeaderBlock(ReadStateBlock(kHeaderBlockType)) == -1) {
        header = SReplayHeader{};
        return false;
    }
    return true;
}

// Returns the offset the reader has reached, or -1 when the block does not start with the begin
// record. Records with an unknown id are passed over, and a field without a record keeps the value
// it had.
int CReplayMgr::ParseHeaderBlock(const std::vector<uint8_t>& block) {
    CStateRecordReader reader(block);
    SStateRecordHeader rec;
    const uint8_t* payload = nullptr;
    if (!reader.Next(rec, payload) || rec.type != kHeaderBegin)
        return -1;
    while (reader.Next(rec, payload)) {
        if (rec.type == kHeaderEnd)
            break;
        for (const HeaderField& f : kHeaderFields) {
            if (f.id != rec.type)
                continue;
            // At most the field's size is taken; the names keep their terminating zero.
            const uint32_t n = std::min(rec.length, f.size);
            if (uint8_t* bytes = FieldBytes(header, f.id)) {
                std::memcpy(bytes, payload, n);
            } else {
                uint8_t word[4];
                // The word starts from the present value, so a record shorter than 4 bytes
                // replaces only the low ones: AA BB over 0x11223344 gives 0x1122BBAA.
                EncodeWord(header, f, word);
                std::memcpy(word, payload, n);
                if (f.u)
                    header.*f.u = Get32(word);
                else
                    header.*f.i = static_cast<int32_t>(Get32(word));
            }
            // Differing magics mean the last header written was a periodic one, so the play length
            // is taken from the records themselves instead of the stored field.
            if (f.id == 960 && header.magicCopy != header.magic)
                header.playLength = ComputePlayLength();
        }
    }
    header.charName[sizeof header.charName - 1] = 0;
    header.mapName[sizeof header.mapName - 1] = 0;
    return static_cast<int>(reader.Offset());
}

uint32_t CReplayMgr::ComputePlayLength() {
    if (header.recordCount < 2)
        return 0;
    // 64 bits wide, so adding record lengths cannot wrap back into the file; ReadAt stops the walk
    // once it passes the end.
    uint64_t offset = index[kRecordsType].offset;
    uint32_t last = 0;
    // The count comes from the file: the walk ends at the file's end whatever it claims.
    for (uint32_t i = 0; i + 1 < header.recordCount; ++i) {
        uint8_t head[kRecordHeadSize];
        if (!ReadAt(offset, head, sizeof head))
            break;
        last = Get32(head + 4);
        // The length is in bytes 8 and 9, low byte first: 2C 01 is 300, so the next head lies 300
        // bytes after the end of this one.
        offset += kRecordHeadSize + (head[8] | head[9] << 8);
    }
    return last;
}

// The slot with the type's own number is tried first, since that is where both the writer and
// ReadHeader put an entry; the search covers an index filled in another order.
int CReplayMgr::FindIndexSlot(int type) const {
    if (type < 1 || type > 24)
        return -1;
    if (index[static_cast<size_t>(type)].type == type)
        return type;
    for (int i = 0; i < kIndexEntries; ++i)
        if (index[static_cast<size_t>(i)].type == type)
            return i;
    return -1;
}

std::vector<uint8_t> CReplayMgr::ReadStateBlock(int type) {
    const int slot = FindIndexSlot(type);
    if (slot < 0)
        return {};
    const SReplayIndexEntry& e = index[static_cast<size_t>(slot)];
    // A size or offset beyond the file reads as a missing block, never as a huge allocation.
    if (e.offset == 0 || e.size == 0 || uint64_t(e.offset) + e.size > uint64_t(m_fileSize))
        return {};
    // The range check above adds in 64 bits: offset 0xFFFFFFF0 and size 0x20 would wrap to 0x10 in
    // 32 bits and look as if they fit.
    std::vector<uint8_t> block(e.size, 0);
    if (!ReadAt(e.offset, block.data(), block.size()))
        return {};
    ScrambleRecord(e.size, block.data());
    return block;
}
