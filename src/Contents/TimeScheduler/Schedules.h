#pragma once
/// The schedules of the client: play-time notices for accounts whose play ends at a time the login
/// server announces, the upload of a registered captcha image in chunks, and the repeated request
/// for a character name the map server has not given yet.
#include "Contents/TimeScheduler/TimeScheduler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDateTime;

/// Chat notices of the remaining play time: every hour the hours and minutes left, then the end
/// time at fixed steps before the end.
class CPartialShutDownSchedule : public CSchedule {
  public:
    /// Seconds before the end at which the end time is shown.
    static constexpr std::array<double, 6> kSteps = {1800, 900, 600, 300, 180, 60};
    static constexpr uint32_t kColour = 0xFFFF;

    CPartialShutDownSchedule(int64_t startTime, int32_t interval, int32_t kind);
    ~CPartialShutDownSchedule() override;
    void SetPeriod(int32_t endTime, int32_t referenceTime);
    void OnTime(int64_t now) override;

    /// Message 2348 filled with the local time of the end (also the login mode's notice box).
    static std::string EndTimeText(int32_t endTime);
    /// Message 2349 filled with the hours and minutes of the remaining seconds.
    static std::string RemainingText(int64_t remaining);

    std::unique_ptr<CDateTime> referenceTime;
    std::unique_ptr<CDateTime> endTime;
    int32_t remaining = 0;
    int32_t step = 0;

  private:
    void ChooseNextStep();
};

/// Sends the captcha image to the map server in chunks of at most 1024 bytes, one per pass.
class CCaptchaUploadSchedule : public CSchedule {
  public:
    static constexpr int kChunk = 1024;
    static constexpr uint16_t kPacketId = 0x0a54;

    CCaptchaUploadSchedule(int64_t startTime, const uint8_t key[4], int32_t imageSize,
                           const uint8_t* imageData);
    void OnTime(int64_t now) override;
    uint32_t SearchKey() const override { return static_cast<uint32_t>(imageSize); }

    int32_t imageSize;
    std::vector<uint8_t> imageData;
    uint8_t key[4];
    int32_t sentBytes = 0;
};

/// Asks the map server for a character's name every few seconds until the switch ends it.
class CReqNameByGidSchedule : public CSchedule {
  public:
    static constexpr int32_t kTypeTag = 3;

    CReqNameByGidSchedule(int64_t startTime, int32_t interval, int32_t kind);
    void OnTime(int64_t now) override;
    uint32_t SearchKey() const override { return characterId; }

    uint32_t characterId = 0;
};

/// Fills a message's integer conversions ("%d", with flags, width and precision) with the values,
/// when the message has exactly that many and no others; any other message is shown as written,
/// so an edited message table cannot read arguments that are not there.
std::string FormatIntMessage(const char* format, const std::vector<int>& values);
