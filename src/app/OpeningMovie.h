#pragma once
/// The opening-movie check at start-up: plays "openning.bik" unless the settings store says it
/// was seen, and remembers in "BINKMODE" whether it counts as seen.
#include <cstdint>

namespace plat::video {
struct Video;
}

class COpeningMovie {
  public:
    /// onlyWhenNotSeen 1: nothing when "BINKMODE" is 1.
    void Play(int onlyWhenNotSeen);
    /// 1 when the key goes on to the client (no movie plays), 0 when the movie took it.
    int OnKeyDown(int key);
    void Pause(int on);
    bool IsPlaying() const { return m_isPlaying != 0; }

    plat::video::Video* m_bink = nullptr;
    uint8_t m_isPlaying = 0;
    uint32_t m_seen = 0;
};

extern COpeningMovie g_openingMovie;

/// Waits about `microseconds` with millisecond sleeps, carrying what is below a millisecond and
/// the last oversleep into the next call.
void PaceWait(uint32_t microseconds);
/// The pacing state back to its start (tests).
void ResetPaceWait();
