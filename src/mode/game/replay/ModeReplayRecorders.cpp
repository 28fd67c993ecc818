/*
 * Turns four interface events into replay records and passes them to the replay manager. The
 * public functions build their record with the replayui builders and end in one shared gate, which
 * writes only in the recording state and returns the manager's own result.
 */
#include "mode/game/replay/ModeReplayRecorders.h"

#include "mode/game/replay/ReplayUiEvents.h"
#include "replay/ReplayMgr.h"

namespace modereplay {
namespace {

constexpr int kCaptureAimMessage = 69;
constexpr intptr_t kCaptureAim = 10000;

bool Write(CReplayMgr& replay, const std::vector<uint8_t>& record) {
    return replay.GetState() == kRecordingState && replay.WriteRecordVector(record, replay::kStampNow, 0);
}

} // namespace

bool RecordExchangeAmount(CReplayMgr& replay, uint32_t amount) {
    return Write(replay, replayui::ExchangeAmountEvent(amount));
}

bool RecordChatRoomSetup(CReplayMgr& replay, const std::string& title, const std::string& password,
                         const int32_t values[4]) {
    return Write(replay, replayui::ChatRoomSetupEvent(title, password, values));
}

bool RecordModeMessage(CReplayMgr& replay, int message, intptr_t a, intptr_t b, intptr_t c) {
    // The aim is compared at full width, before the casts keep only the low 32 bits of each value.
    // A message 69 whose first value is 10001 is not recorded.
    if (message != kCaptureAimMessage || a != kCaptureAim || replay.GetState() != kRecordingState)
        return false;
    return Write(replay, replayui::ModeMessageEvent(static_cast<uint32_t>(message), static_cast<uint32_t>(a),
                                                    static_cast<uint32_t>(b), static_cast<uint32_t>(c)));
}

bool RecordWhisperTarget(CReplayMgr& replay, const std::string& name, const std::string& text) {
    // The state is tested first, so outside a recording neither the option is read nor a record
    // built.
    if (replay.GetState() != kRecordingState || replay.header.options[kChatOption] == 0)
        return false;
    return Write(replay, replayui::WhisperTargetEvent(name, text));
}

} // namespace modereplay
