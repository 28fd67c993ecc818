#pragma once
/// The whisper display shared by the whisper packets, and the payment-plan notice's text.
#include <cstdint>
#include <string>
#include <string_view>

class CGameMode;

/// Shows a whisper received from `name` (`id` 0 when the packet names no character): dropped
/// when the name is blocked and the whisper not special; into the partner's whisper window when
/// one is open, else as a chat line marked friend, special, member or stranger; answered by the
/// auto-reply when it is on.
void ShowWhisper(CGameMode& mode, uint32_t id, const std::string& name, std::string_view text, bool special);
/// The payment-plan line for a plan code, an end time and the remaining seconds, on the service
/// type and at `now` (seconds since 1970, 64 bits); the end date in local time.
std::string BillingNoticeText(uint32_t plan, uint32_t endTime, uint32_t remaining, int serviceType,
                              int64_t now);
