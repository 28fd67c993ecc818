#pragma once
/// The client's one recorder and player of recorded play: received packets, user-interface events
/// and state snapshots go into a replay file while recording; while playing, the file stands in
/// for the network and a replay clock, scaled by the playback speed, releases its records.
#include "mode/game/ModeMessages.h"
#include "platform/fs/FileHandle.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// 1 exactly while a replay is loaded (states 6, 7, 8 last set through CReplayMgr::SetState).
extern int g_replayPlaying;

/// The clock cool-downs, status times and timed marks run on: the replay's play clock while a
/// replay plays, plat::TimeMs() otherwise. (GetPlayTime is the recording's length packed into
/// hours, minutes and seconds, not a clock.)
uint32_t PlayClockMs();

namespace replay {
constexpr uint32_t kMagic = 0x56454C05;         ///< written at the start and the close of a recording
constexpr uint32_t kMagicPeriodic = 0x55444B05; ///< the header block's copy after a periodic update
constexpr size_t kBannerSize = 100;
constexpr size_t kKeyBlockOffset = 100;
constexpr size_t kKeyBlockSize = 12;
constexpr size_t kIndexOffset = 112;
constexpr int kIndexEntries = 25;
constexpr size_t kIndexEntrySize = 10;
constexpr size_t kFirstBlockOffset = 362;
constexpr size_t kRecordHeadSize = 10;
constexpr int kOptionCount = 30;
constexpr int kPacketIds = 2818;
constexpr uint16_t kEventPacketId =
    2222; ///< user-interface event records {id, sub id, total length, payload}
constexpr uint16_t kIndexEndType = 111;
constexpr int kHeaderBlockType = 2;
constexpr int kRecordsType = 1;
/// The zone pump calls between two rewrites of the header block and the index.
constexpr int kHeaderUpdateInterval = 1200;

enum OpenMode { kOpenNone = -1, kOpenRecord = 31, kOpenPlay = 32 };
enum HeaderUpdate { kUpdateStart = 11, kUpdatePeriodic = 12, kUpdateClose = 13 };
enum BlockWrite { kBlockAppend = 14, kBlockRewrite = 15 };
/// Time stamps of a packet record: '*' now, '+' now plus an offset, ')' none.
enum TimeMode : char { kStampNow = '*', kStampPlus = '+', kStampNone = ')' };

/// The game mode's replay-control messages (recording, playback buttons of the control windows).
enum ModeMsg : int {
    kMsgStartRecording = modemsg::kStartReplayRecording,
    kMsgStopRecording = modemsg::kStopReplayRecording,
    kMsgResume = modemsg::kResumeReplay,
    kMsgPause = modemsg::kPauseReplay,
    kMsgRestart = modemsg::kLeaveReplay, ///< the same replay again from its start (login start sub-state 25)
    kMsgFaster = modemsg::kReplayFaster,
    kMsgSlower = modemsg::kReplaySlower,
    kMsgToFileList =
        modemsg::kReplayToCharSelection, ///< leave the replay for the file list (login start sub-state 26)
};
} // namespace replay

/// The header fields of a replay file; the key block is {magic, date, time}.
struct SReplayHeader {
    uint32_t magic = 0;
    uint32_t date = 0; ///< year bits 0-15, month 16-23, day 24-31
    uint32_t time = 0; ///< hour bits 8-15, minute 16-23, second 24-31
    int32_t serviceType = 0;
    int32_t serverType = 0;
    int32_t sex = 0;
    char charName[64] = {};
    char mapName[20] = {};
    int32_t mapType = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t direction = 0;
    uint32_t playLength = 0; ///< milliseconds
    uint32_t recordCount = 0;
    uint32_t endOffset = 0;
    uint8_t options[replay::kOptionCount] = {};
    uint32_t magicCopy = 0;
};

/// One index entry: the state block of its type.
struct SReplayIndexEntry {
    uint16_t type = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
};

/// The latest copy of a received packet, kept for the start of a recording.
struct SReplayPacketCopy {
    uint32_t keep = 0;
    std::vector<uint8_t> data;
};

class CReplayMgr {
  public:
    static CReplayMgr* GetInstance();
    CReplayMgr();
    /// Records still in memory reach the file; the header is left as the last update wrote it.
    ~CReplayMgr();
    CReplayMgr(const CReplayMgr&) = delete;
    CReplayMgr& operator=(const CReplayMgr&) = delete;

    // ---- lifecycle and state
    bool SetState(int code);
    int GetState() const { return state; }
    void ResetHeader();
    bool SetRecordInfo(uint32_t date, uint32_t time, const char* charName, const char* mapName, int mapType,
                       int cellX, int cellY, int direction, int serviceType, int serverType, int sex);
    bool SetRecordOptions(const uint8_t* bytes, int n);
    /// Mode 31 creates the file for recording, 32 opens and checks one for playback. A file still
    /// open is closed first.
    bool Open(const char* path, int mode);
    void Close();
    bool IsOpen() const { return m_file.IsOpen(); }

    // ---- clock and speed
    int Tick();
    void ResetCounters();
    void StartClock();
    void SetPlayLength();
    uint32_t GetPlayTime() const;
    void SpeedUp();
    void SpeedDown();
    float GetMotionDelayFactor() const;
    float GetTimeScale() const;
    int GetSpeedStep() const;

    // ---- recording
    bool IsRecordable(int packetId) const;
    bool WriteRecord(int length, const void* data, char timeMode, uint32_t extraMs);
    bool WriteRecordVector(const std::vector<uint8_t>& bytes, char timeMode, uint32_t extraMs);
    void StoreLatestPacket(int packetId, int length, const void* data);
    void WriteStartPackets();
    void MarkRecordsStart();
    bool WriteStateBlock(int type, uint32_t n, const uint8_t* bytes, int how);
    bool WriteStateBlockVector(int type, const std::vector<uint8_t>& bytes, int how);
    std::vector<uint8_t> MakeHeaderBlock() const;
    int UpdateFileHeader(int kind);

    // ---- the file format
    /// XORs each whole 32-bit word with the key stream of the header's date and time; the same
    /// call undoes it. False for nothing to scramble.
    bool ScrambleRecord(uint32_t n, uint8_t* bytes) const;
    bool ReadHeader();
    int ParseHeaderBlock(const std::vector<uint8_t>& block);
    uint32_t ComputePlayLength();
    int FindIndexSlot(int type) const;
    std::vector<uint8_t> ReadStateBlock(int type);

    // ---- playback
    /// The next due record into buffer (at least 65535 bytes): its packet id and length. False
    /// when none is due, at the end, or outside state 7.
    bool ReadRecord(uint8_t* buffer, uint16_t* outId, uint16_t* outLength = nullptr);
    void RewindToRecords();
    bool IsServerTypeMatch(int kind) const;
    bool IsMenuEntryBlocked(int entryId) const;

    // ---- members, in the order the recorder keeps them
    std::vector<SReplayPacketCopy> packetCopies;
    int state = 1;
    uint32_t startFrame = 0;
    uint32_t startTime = 0;
    uint32_t lastTick = 0;
    uint32_t frameCount = 0;
    uint32_t clock = 0;
    float speed = 1.0f;
    SReplayHeader header;
    std::array<SReplayIndexEntry, replay::kIndexEntries> index{};
    int openMode = replay::kOpenNone;
    uint32_t fileOffset = 0;
    uint32_t recordsDone = 0;
    mutable uint32_t scrambleCounter = 0, scrambleA = 0, scrambleB = 0;
    int recWndX = 0, recWndY = 0;

  private:
    bool SeekTo(uint64_t offset);
    bool FlushRecords();
    bool WriteAt(uint32_t offset, const void* data, size_t n);
    bool ReadAt(uint64_t offset, void* data, size_t n);
    bool WriteIndex();
    bool WriteBannerAndKey();
    /// Ends playback as the clock reaching the play length does (a record the file cannot hold).
    void EndPlayback();

    plat::FileHandle m_file;
    int64_t m_fileSize = 0;         ///< size of a file open for playback
    int64_t m_filePos = -1;         ///< the file's position when known, else -1
    float m_clockCarry = 0;         ///< the part of a millisecond a frame's step left over
    int m_headerUpdates = 0;        ///< periodic header update calls since the last rewrite
    std::vector<uint8_t> m_pending; ///< records written since the last flush
    uint32_t m_pendingAt = 0;       ///< their file offset
    static constexpr size_t kPendingLimit = 256 * 1024;
};

/// The banner at the head of every replay file (100 bytes).
std::array<uint8_t, replay::kBannerSize> MakeReplayBanner();
/// An index of 25 entries as the file holds it (250 bytes), and back.
std::vector<uint8_t> SerializeReplayIndex(const std::array<SReplayIndexEntry, replay::kIndexEntries>& index);
SReplayIndexEntry ParseReplayIndexEntry(const uint8_t* bytes);
