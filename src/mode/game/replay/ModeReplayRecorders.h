#pragma once
/// The interface events the game mode writes into a running recording itself: the amount offered
/// in a trade (kind 903), the chat-room set-up (kind 904), the capture aim (kind 905) and the
/// whisper target with its text (kind 906).
/// Each is written, stamped now, only while the replay manager records; the whisper also only
/// while chat is recorded. Each answers whether it wrote.
#include <cstdint>
#include <string>

class CReplayMgr;

namespace modereplay {

/// The replay manager's state while it records.
constexpr int kRecordingState = 2;
/// The option byte that decides whether chat is recorded.
constexpr int kChatOption = 6;

bool RecordExchangeAmount(CReplayMgr& replay, uint32_t amount);
bool RecordChatRoomSetup(CReplayMgr& replay, const std::string& title, const std::string& password,
                         const int32_t values[4]);
/// Only the capture aim: message 69 with a = 10000.
bool RecordModeMessage(CReplayMgr& replay, int message, intptr_t a, intptr_t b, intptr_t c);
bool RecordWhisperTarget(CReplayMgr& replay, const std::string& name, const std::string& text);

} // namespace modereplay
