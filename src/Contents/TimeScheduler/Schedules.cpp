/*
 * Implements three jobs that the time scheduler runs through `OnTime`: play-time notices, a
 * chunked image upload and a repeated name request. Each decides for itself when it is next due,
 * by changing its interval or start time, and when it has ended, by clearing `active`. The notices
 * call the base `OnTime` to restart their timer, while the other two replace it and so ignore the
 * schedule's kind. Notice texts come from the message table through `FormatIntMessage`, which
 * checks the placeholders against the values before filling them in.
 */
#include "Contents/TimeScheduler/Schedules.h"

#include "app/DateTime.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "net/Connection.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr int kMsgEndTime = 2348;
constexpr int kMsgRemaining = 2349;

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void ChatLine(const std::string& text, uint32_t colour) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text.c_str()), colour, 0, 0);
}

} // namespace

// Works in two steps: it first scans all conversions and fills them only if each is "d" or "i" and
// their number matches. "%d:%02d" with two values is filled; with three values it is returned
// unchanged. A null format gives an empty string.
std::string FormatIntMessage(const char* format, const std::vector<int>& values) {
    if (!format)
        return std::string();
    const std::string_view pattern(format);
    size_t conversions = 0;
    for (size_t at = pattern.find('%'); at != std::string_view::npos; at = pattern.find('%', at)) {
        const MsgConversion conv = ParseMsgConversion(pattern, at);
        if (conv.length == 0)
            return format;
        if (conv.letter != '%') {
            if (conv.letter != 'd' && conv.letter != 'i')
                return format;
            ++conversions;
        }
        // Skips the whole conversion, so the second sign of "%%" is not taken for the start of
        // another one.
        at += conv.length;
    }
    if (conversions != values.size())
        return format;
    std::vector<MsgArg> args(values.begin(), values.end());
    return FormatMsgText(pattern, args);
}

// ---- play-time notices

CPartialShutDownSchedule::CPartialShutDownSchedule(int64_t start, int32_t intervalSeconds,
                                                   int32_t scheduleKind)
    : CSchedule(start, intervalSeconds, scheduleKind, CSchedulerIDAlocator::Next(), 0) {}

// Defined here because the header only forward-declares `CDateTime`, and the unique pointers need
// the full type to delete it.
CPartialShutDownSchedule::~CPartialShutDownSchedule() = default;

std::string CPartialShutDownSchedule::EndTimeText(int32_t end) {
    const CDateTime t(end);
    return FormatIntMessage(GetMsgString(kMsgEndTime), {t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(),
                                                        t.GetMinute(), t.GetSecond()});
}

// Whole hours and the minutes left over, with seconds dropped: 5430 gives 1 and 30.
std::string CPartialShutDownSchedule::RemainingText(int64_t left) {
    return FormatIntMessage(GetMsgString(kMsgRemaining),
                            {Clamp32(left / 3600), static_cast<int>((left % 3600) / 60)});
}

// Sets the wait before the first notice. From 7200 seconds up the constructor's interval stays;
// below 3600 the next fixed step decides; in between, 5400 gives an interval of 2400, so the
// notice falls about 3000 seconds before the end. With no time left only the two times are stored.
void CPartialShutDownSchedule::SetPeriod(int32_t end, int32_t reference) {
    endTime = std::make_unique<CDateTime>(end);
    referenceTime = std::make_unique<CDateTime>(reference);
    const int64_t left = int64_t(end) - reference;
    if (left <= 0)
        return;
    remaining = Clamp32(left);
    if (remaining < 3600)
        ChooseNextStep();
    else if (remaining < 7200)
        interval = remaining - 3000;
}

// Skips steps already reached and waits until the next one: with 1000 seconds left, 1800 is passed
// and 900 gives an interval of 100. When no step remains the interval is unchanged, and the next
// due run ends the schedule.
void CPartialShutDownSchedule::ChooseNextStep() {
    while (step < static_cast<int32_t>(kSteps.size())) {
        const double d = std::trunc(double(remaining) - kSteps[static_cast<size_t>(step)]);
        if (d > 0) {
            interval = static_cast<int32_t>(d);
            return;
        }
        ++step;
    }
}

void CPartialShutDownSchedule::OnTime(int64_t now) {
    CSchedule::OnTime(now);
    remaining = Clamp32((endTime ? endTime->Get() : 0) - now);
    if (remaining >= 3600) {
        ChatLine(RemainingText(remaining), kColour);
        return;
    }
    if (step >= static_cast<int32_t>(kSteps.size())) {
        active = false;
        return;
    }
    // Outside the game mode the step is not advanced, so the same notice is tried again after
    // another interval.
    if (!g_modeMgr.GetGameMode())
        return;
    ChatLine(EndTimeText(endTime ? endTime->Get() : 0), kColour);
    ++step;
    ChooseNextStep();
}

// ---- captcha upload

CCaptchaUploadSchedule::CCaptchaUploadSchedule(int64_t start, const uint8_t packetKey[4], int32_t size,
                                               const uint8_t* data)
    : CSchedule(start, 1, REPEAT, CSchedulerIDAlocator::Next(), 0), imageSize(std::max(size, 0)) {
    // Without data the size becomes 0, which makes the first run end the schedule without sending.
    if (data)
        imageData.assign(data, data + imageSize);
    else
        imageSize = 0;
    std::memcpy(key, packetKey, sizeof key);
}

// Leaves the start time alone, so once the first second has passed the schedule stays due and each
// scheduler pass sends one chunk. An image of 2500 bytes goes out as 1024, 1024 and 452.
void CCaptchaUploadSchedule::OnTime(int64_t) {
    if (sentBytes >= imageSize) {
        active = false;
        return;
    }
    const int chunk = std::min(imageSize - sentBytes, kChunk);
    std::vector<uint8_t> packet(8 + static_cast<size_t>(chunk));
    packet[0] = static_cast<uint8_t>(kPacketId);
    packet[1] = static_cast<uint8_t>(kPacketId >> 8);
    // The length, low byte first, covers the 8-byte header too: a full chunk makes 1032 bytes,
    // stored as 08 04.
    packet[2] = static_cast<uint8_t>(packet.size());
    packet[3] = static_cast<uint8_t>(packet.size() >> 8);
    std::memcpy(&packet[4], key, sizeof key);
    std::memcpy(&packet[8], imageData.data() + sentBytes, static_cast<size_t>(chunk));
    CVelConnection::GetInstance().SendPacket(static_cast<int>(packet.size()), packet.data());
    sentBytes += chunk;
    if (sentBytes == imageSize)
        active = false;
}

// ---- name request

CReqNameByGidSchedule::CReqNameByGidSchedule(int64_t start, int32_t intervalSeconds, int32_t scheduleKind)
    : CSchedule(start, intervalSeconds, scheduleKind, CSchedulerIDAlocator::Next(), kTypeTag) {}

// Only restarts the timer, so the request repeats until other code clears `active`; without a game
// mode that turn is skipped.
void CReqNameByGidSchedule::OnTime(int64_t now) {
    startTime = now;
    if (CGameMode* mode = CurrentGameMode())
        mode->RequestCharName(characterId);
}
