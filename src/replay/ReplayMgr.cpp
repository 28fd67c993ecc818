// The recorder's state, clock, speed and packet filter, and the playback of its records.
#include "replay/ReplayMgr.h"

#include "app/ClientInfo.h"
#include "net/Connection.h"
#include "net/PacketLengthTable.h"
#include "platform/time/Time.h"

#include <cmath>
#include <cstring>
#include <limits>

int g_replayPlaying = 0;

uint32_t PlayClockMs() {
    // While playback is paused the replay clock stands still, so timers based on this function
    // stop with it.
    if (g_replayPlaying)
        if (const CReplayMgr* replay = CReplayMgr::GetInstance())
            return replay->clock;
    return plat::TimeMs();
}

using namespace replay;

CReplayMgr* CReplayMgr::GetInstance() {
    static CReplayMgr instance;
    return &instance;
}

// One slot for each packet id lets the id serve as the index; StoreLatestPacket fills just the
// slots flagged here.
CReplayMgr::CReplayMgr() : packetCopies(kPacketIds), lastTick(plat::TimeMs()) {
    packetCopies[0x1d6].keep = 1;
    packetCopies[0x99b].keep = 1;
    std::memset(header.options, 1, sizeof header.options);
}

CReplayMgr::~CReplayMgr() { FlushRecords(); }

bool CReplayMgr::SetState(int code) {
    // Codes 4 and 5 set states 1 and 6 but leave g_replayPlaying as it was, unlike codes 1 and 6,
    // which reach the same states and also set the flag.
    if (code == 4) {
        state = 1;
        return true;
    }
    if (code == 5) {
        state = 6;
        return true;
    }
    state = code >= 1 && code <= 8 ? code : 1;
    if (code >= 1 && code <= 3)
        g_replayPlaying = 0;
    else if (code >= 6 && code <= 8)
        g_replayPlaying = 1;
    return true;
}

void CReplayMgr::ResetHeader() {
    // The recording options outlive the reset: they are saved before the header is replaced and
    // put back afterwards.
    uint8_t options[kOptionCount];
    std::memcpy(options, header.options, sizeof options);
    header = SReplayHeader{};
    std::memcpy(header.options, options, sizeof options);
    header.magic = header.magicCopy = kMagic;
    recordsDone = 0;
    openMode = kOpenNone;
    // The handle is forgotten, not closed: a file still open stays the caller's to close.
    fileOffset = 0;
}

bool CReplayMgr::SetRecordInfo(uint32_t date, uint32_t time, const char* charName, const char* mapName,
                               int mapType, int cellX, int cellY, int direction, int serviceType,
                               int serverType, int sex) {
    if (!charName || !mapName)
        return false;
    // The names are copied up to their zero (the fields are zero-filled): a short caller's
    // buffer is never read past its end, and the last byte of each field stays a terminator.
    std::memset(header.charName, 0, sizeof header.charName);
    std::memset(header.mapName, 0, sizeof header.mapName);
    std::memcpy(header.charName, charName, strnlen(charName, sizeof header.charName - 1));
    std::memcpy(header.mapName, mapName, strnlen(mapName, sizeof header.mapName - 1));
    header.date = date;
    header.time = time;
    header.mapType = mapType;
    header.cellX = cellX;
    header.cellY = cellY;
    header.direction = direction;
    header.serviceType = serviceType;
    header.serverType = serverType;
    header.sex = sex;
    header.magic = header.magicCopy = kMagic;
    return true;
}

bool CReplayMgr::SetRecordOptions(const uint8_t* bytes, int n) {
    if (!bytes || n <= 0)
        return true;
    // Options past the given bytes keep their values: ten bytes replace entries 0 to 9 and leave
    // 10 to 29. Extra input is cut off at kOptionCount.
    const size_t count = std::min<size_t>(static_cast<size_t>(n), kOptionCount);
    std::memset(header.options, 0, count);
    std::memcpy(header.options, bytes, count);
    return true;
}

// ---- clock and speed

int CReplayMgr::Tick() {
    if (!g_replayPlaying) {
        ++frameCount;
        return 1;
    }
    const uint32_t now = plat::TimeMs();
    if (state == 6) {
        // Moving lastTick along during a pause keeps the paused time out of the first step after
        // resuming.
        lastTick = now;
        return 1;
    }
    ++frameCount;
    // Unsigned subtraction gives the right elapsed time even when the millisecond counter wraps
    // between two frames.
    const uint32_t elapsed = now - lastTick;
    // The fraction a slow speed leaves per frame is carried to the next: truncating it each
    // frame would stop the clock at 0.25 whenever frames take under 4 ms.
    const float step = static_cast<float>(elapsed) * speed + m_clockCarry;
    const float whole = std::floor(step);
    const float limit = static_cast<float>(std::numeric_limits<int32_t>::max());
    // Converting a float too large for the integer type is undefined, so the step is capped first.
    // The limit itself rounds up to 2^31 as a float, hence the test with >=.
    const uint32_t advance = whole >= limit ? static_cast<uint32_t>(std::numeric_limits<int32_t>::max())
                             : whole > 0    ? static_cast<uint32_t>(whole)
                                            : 0u;
    // At speed 0.25 with 3 ms frames, the first step is 0.75: the clock gains 0 and 0.75 is
    // carried. The next is 1.5: the clock gains 1 and 0.5 is carried.
    m_clockCarry = step - whole;
    // Written as a negated range test so that a NaN, for which every comparison is false, is reset
    // too.
    if (!(m_clockCarry >= 0 && m_clockCarry < 1))
        m_clockCarry = 0;
    clock += advance;
    lastTick = now;
    // The clock stops exactly at the play length and this call returns 0. Later calls take the
    // paused branch and return 1, so a caller must act on the 0 when it comes.
    if (static_cast<int32_t>(clock) >= static_cast<int32_t>(header.playLength)) {
        clock = header.playLength;
        state = 6;
        return 0;
    }
    return 1;
}

void CReplayMgr::ResetCounters() {
    // States 3 and 8 keep their counters, here and in StartClock, so both calls have to come
    // before either state is entered.
    if (state == 3 || state == 8)
        return;
    recordsDone = 0;
    frameCount = 0;
    clock = 0;
    m_clockCarry = 0;
}

void CReplayMgr::StartClock() {
    if (state == 3 || state == 8)
        return;
    startFrame = frameCount;
    // lastTick starts at the same reading as startTime; otherwise the first Tick of a playback
    // would add the time that passed before it.
    startTime = lastTick = plat::TimeMs();
}

// Measured from the last StartClock, which must have run when the recording began.
void CReplayMgr::SetPlayLength() { header.playLength = plat::TimeMs() - startTime; }

uint32_t CReplayMgr::GetPlayTime() const {
    const uint32_t seconds = header.playLength / 1000;
    const uint32_t hours = seconds / 3600;
    const uint32_t minutes = seconds / 60 % 60;
    // Packs hours into bits 0-15, minutes into 16-23 and seconds into 24-31. 3725000 ms is 1 h 2
    // min 5 s and gives 0x05020001.
    return (hours & 0xFFFF) | (minutes & 0xFF) << 16 | (seconds % 60) << 24;
}

namespace {
// The settings that go with one playback speed; timeScale is the reciprocal of speed.
struct SpeedRow {
    float speed, motionDelay, timeScale;
    int step;
};
constexpr SpeedRow kSpeeds[] = {
    {0.25f, 1.4f, 4.0f, 1}, {0.5f, 1.2f, 2.0f, 2},   {1.0f, 1.0f, 1.0f, 3},     {2.0f, 0.8f, 0.5f, 4},
    {4.0f, 0.6f, 0.25f, 5}, {8.0f, 0.4f, 0.125f, 6}, {16.0f, 0.2f, 0.0625f, 7},
};
const SpeedRow* FindSpeed(float speed) {
    for (const SpeedRow& r : kSpeeds)
        if (r.speed == speed)
            return &r;
    return nullptr;
}
} // namespace

void CReplayMgr::SpeedUp() {
    // Doubling ends at 4 and halving in SpeedDown at 0.25. The table's 8 and 16 are not reached
    // this way, and SpeedDown leaves them unchanged.
    if (speed == 0.25f || speed == 0.5f || speed == 1.0f || speed == 2.0f)
        speed *= 2;
}

void CReplayMgr::SpeedDown() {
    if (speed == 0.5f || speed == 1.0f || speed == 2.0f || speed == 4.0f)
        speed /= 2;
}

float CReplayMgr::GetMotionDelayFactor() const {
    const SpeedRow* r = FindSpeed(speed);
    return r ? r->motionDelay : 1.0f;
}
float CReplayMgr::GetTimeScale() const {
    const SpeedRow* r = FindSpeed(speed);
    return r ? r->timeScale : 1.0f;
}
int CReplayMgr::GetSpeedStep() const {
    const SpeedRow* r = FindSpeed(speed);
    return r ? r->step : 0;
}

// ---- recording

bool CReplayMgr::IsRecordable(int packetId) const {
    // Event records are accepted before the packet table is asked, so they do not depend on its
    // answer.
    if (packetId == kEventPacketId)
        return true;
    if (!CPacketLengthTable::IsRecorded(packetId))
        return false;
    switch (packetId) {
    case 0x8d:
    case 0x8e:
    case 0x97:
    case 0x109:
    case 0x17f:
    case 0x2dc:
        // The packets listed above are recorded only while option 6 is on.
        return header.options[6] != 0;
    default:
        return true;
    }
}

bool CReplayMgr::WriteRecordVector(const std::vector<uint8_t>& bytes, char timeMode, uint32_t extraMs) {
    if (bytes.empty())
        return false;
    return WriteRecord(static_cast<int>(bytes.size()), bytes.data(), timeMode, extraMs);
}

void CReplayMgr::StoreLatestPacket(int packetId, int length, const void* data) {
    if (length <= 0 || packetId < 0 || packetId >= kPacketIds || !data)
        return;
    SReplayPacketCopy& copy = packetCopies[static_cast<size_t>(packetId)];
    if (!copy.keep)
        return;
    const auto* b = static_cast<const uint8_t*>(data);
    // Replaces the earlier copy, so each kept id holds just its latest packet, independent of the
    // caller's buffer.
    copy.data.assign(b, b + length);
}

void CReplayMgr::MarkRecordsStart() {
    // Once a record has been counted the start offset is fixed; moving it later would make
    // RewindToRecords skip the first records.
    if (recordsDone != 0)
        return;
    index[kRecordsType] = {static_cast<uint16_t>(kRecordsType), 0, fileOffset};
}

// ---- playback

void CReplayMgr::RewindToRecords() {
    // Count and offset must go back together, as ReadRecord uses one to find the end and the other
    // to find the data. The clock is left alone: unless it is reset too, all records up to its
    // present time are due at once.
    recordsDone = 0;
    fileOffset = index[kRecordsType].offset;
}

bool CReplayMgr::IsServerTypeMatch(int kind) const {
    // Kind 2 accepts any server type from 0 to 2; other kinds need the type the client is running
    // with.
    if (kind == 2)
        return header.serverType >= 0 && header.serverType <= 2;
    return header.serverType == g_serverType;
}

bool CReplayMgr::IsMenuEntryBlocked(int entryId) const {
    if (!g_replayPlaying)
        return false;
    // During a replay an entry is blocked unless listed here; some listed entries follow an option
    // stored in the replay's header.
    switch (entryId) {
    case 178:
    case 248:
    case 263:
    case 487:
        return false;
    case 169:
        return !header.options[8];
    case 171:
        return !header.options[2];
    case 172:
        return !header.options[1];
    case 173:
        return !header.options[3];
    case 176:
        return !header.options[5];
    default:
        return true;
    }
}

namespace {
/// Whether a record's bytes frame as the packet its id names: a fixed packet its table length, a
/// variable one its own length word, an event record the length word at offset 4.
bool IsWellFramed(const uint8_t* data, uint16_t length) {
    // Each length test guards the bytes read after it: two for the id, six for an event's length
    // word, four for a variable packet's.
    if (length < 2)
        return false;
    const uint16_t id = PeekPacketId(data);
    if (id == kEventPacketId)
        return length >= 6 && (data[4] | data[5] << 8) == length;
    const int kind = CPacketLengthTable::Lookup(id).first;
    if (kind == 1)
        return length == CConnection::GetPacketSize(id);
    if (kind != 0 || length < 4)
        return false;
    // A length below the packet's fixed part is played back as the live connection hands it on.
    return (data[2] | data[3] << 8) == length;
}
} // namespace

void CReplayMgr::EndPlayback() {
    // Cutting the count to the records already read makes further ReadRecord calls stop at once,
    // also after a rewind. Raising the clock lets the next running Tick report the end.
    header.recordCount = recordsDone;
    if (static_cast<int32_t>(clock) < static_cast<int32_t>(header.playLength))
        clock = header.playLength;
}

// Call repeatedly in each frame until it returns false, since several records can be due at the
// same clock value.
bool CReplayMgr::ReadRecord(uint8_t* buffer, uint16_t* outId, uint16_t* outLength) {
    if (state != 7 || !buffer)
        return false;
    for (;;) {
        if (recordsDone >= header.recordCount)
            return false;
        uint8_t head[kRecordHeadSize];
        if (!ReadAt(fileOffset, head, sizeof head)) {
            EndPlayback();
            return false;
        }
        const uint32_t time =
            uint32_t(head[4]) | uint32_t(head[5]) << 8 | uint32_t(head[6]) << 16 | uint32_t(head[7]) << 24;
        const uint16_t length = static_cast<uint16_t>(head[8] | head[9] << 8);
        // A record that is not due yet leaves offset and count untouched, so the next call reads
        // the same head again.
        if (clock < time)
            return false;
        // The 64-bit sum keeps an offset near the 32-bit limit from wrapping to the start of the
        // file.
        if (length > 0 && !ReadAt(uint64_t(fileOffset) + kRecordHeadSize, buffer, length)) {
            EndPlayback();
            return false;
        }
        // Only the body is scrambled; the head was used as read. The framing check below needs the
        // restored bytes.
        ScrambleRecord(length, buffer);
        // Offset and count advance before the framing check, so a skipped record still counts
        // towards recordCount and the loop moves on. A 20-byte body advances the offset by 30.
        fileOffset += length + kRecordHeadSize;
        ++recordsDone;
        // A record that does not frame as its packet would make its handler read what is not
        // there: it is passed over.
        if (!IsWellFramed(buffer, length))
            continue;
        if (outId)
            *outId = PeekPacketId(buffer);
        if (outLength)
            *outLength = length;
        return true;
    }
}
