#pragma once
/// Byte layouts of the replay records windows write: packet id 2222, a sub-code, the length and
/// the window id, little-endian.
#include <cstdint>
#include <string_view>
#include <vector>

struct CDragInfo;

namespace replay_record {
std::vector<uint8_t> Header(uint16_t subCode, size_t length, int32_t windowId);
/// The 401-byte item event (sub-code 901) with the drag info's fields.
std::vector<uint8_t> ItemEvent(int32_t windowId, int32_t a, int32_t b, const CDragInfo& drag);
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v);
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v);
/// The first `field` bytes of the text; the rest of the field stays zero.
void PutText(std::vector<uint8_t>& b, size_t at, std::string_view text, size_t field);
} // namespace replay_record
