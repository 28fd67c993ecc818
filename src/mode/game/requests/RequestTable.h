#pragma once
/// The mode messages whose whole work is one packet built from their arguments: one row per
/// message gives the packet id and its fields after the id, so the sender, the tests and the
/// length-table check read the same data.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gamereq {

/// A row's fields after the id, as two-character tokens separated by spaces: the first character
/// is the field's form, the second its source.
/// Forms: B byte, W u16, L u32, N 24-byte name (at most 23 bytes and a zero), M 16-byte map name
/// (a bounded copy of 16 bytes), T u32 parsed from the text with atoi.
/// Sources: a, b, c the message's arguments (texts are pointers; null reads as ""), A the own
/// account id, C the own character id, 0-9 that constant.
struct SRequestRow {
    int message;
    uint16_t packetId;
    const char* fields;
};

/// The values a row may read besides the message's arguments.
struct SRequestContext {
    uint32_t accountId = 0;
    uint32_t charId = 0;
};

/// How many rows there are: the mode gives each row a case of its own at compile time.
inline constexpr size_t kSimpleRequestCount = 76;
/// Every single-packet message, in message order.
std::span<const SRequestRow> SimpleRequestRows();
/// The row of a message, or none.
const SRequestRow* FindSimpleRequest(int message);
/// The packet length a row's fields give (id included).
size_t RequestRowLength(const SRequestRow& row);
/// The packet of a row for the arguments.
std::vector<uint8_t> BuildSimpleRequest(const SRequestRow& row, intptr_t a, intptr_t b, intptr_t c,
                                        const SRequestContext& ctx);

} // namespace gamereq
