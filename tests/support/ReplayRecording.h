#pragma once
// A replay recording opened by hand for a test, without the game mode: keyed by date and time 0,
// its records stay plain.
#include "replay/ReplayMgr.h"

namespace replay_test {

/// Opens the file (a client path) for recording and starts the recording clock; false when the
/// file cannot be opened.
inline bool StartPlainRecording(const char* path) {
    CReplayMgr* r = CReplayMgr::GetInstance();
    r->ResetHeader();
    r->SetRecordInfo(0, 0, "", "", 0, 0, 0, 0, 0, 0, 0);
    if (!r->Open(path, replay::kOpenRecord))
        return false;
    r->SetState(2);
    r->StartClock();
    return true;
}

} // namespace replay_test
