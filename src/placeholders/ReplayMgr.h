#pragma once
/// Stand-in for the replay manager until replays are built: its state code, the playback flag,
/// and the replay file kept in memory (records in the order written).
#include "platform/time/Time.h"

#include <cstdint>
#include <vector>

namespace stand_in {
class CReplayMgr {
  public:
    static CReplayMgr* GetInstance() {
        static CReplayMgr m;
        return &m;
    }
    void SetState(int code) {
        m_state = code;
        if (code == 2) {
            m_startTime = plat::TimeMs();
            m_records.clear();
        }
    }
    /// One record of the file: frame delta, time, and the record's bytes.
    struct Record {
        uint32_t frames = 0;
        uint32_t time = 0;
        std::vector<uint8_t> data;
    };
    /// '*' stamps the milliseconds since recording began, '+' adds the offset, others stamp 0.
    bool WriteRecord(int length, const void* data, char stampMode, uint32_t timeOffset) {
        if (length <= 0 || !data || length > 0xFFFF)
            return false;
        Record r;
        if (stampMode == '*' || stampMode == '+')
            r.time = plat::TimeMs() - m_startTime + (stampMode == '+' ? timeOffset : 0);
        const auto* b = static_cast<const uint8_t*>(data);
        r.data.assign(b, b + length);
        m_records.push_back(std::move(r));
        return true;
    }

    /// The factor motion delays are scaled by while a replay plays back.
    float GetMotionDelayFactor() const { return m_motionDelayFactor; }

    int m_state = 0; ///< 2: recording
    bool m_isPlaying = false;
    float m_motionDelayFactor = 1.0f;
    uint32_t m_startTime = 0;
    std::vector<Record> m_records;
    /// The recording options (basic information, equipment, items, ...); all on after construction.
    unsigned char m_options[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};
} // namespace stand_in
using stand_in::CReplayMgr;
