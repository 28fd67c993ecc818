/*
 * Turns a message number and up to three arguments into a finished packet by reading a constant
 * table instead of running code per message. A lookup finds the row by binary search, and the
 * builder walks the row's field string twice: once to size a zeroed buffer, once to fill it. Both
 * walks take their widths from the same function, so offsets and length agree. Nothing here
 * changes shared state; the account and character ids come in through the context.
 */
#include "mode/game/requests/RequestTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace gamereq {
namespace {

// Rows must stay in ascending message order, because the lookup is a binary search. Tokens are in
// wire order, not argument order: message 23, "Lb Ba", writes b at offset 2 and a at offset 6. A
// digit lets two messages share a packet id, as 37 and 38 do with a trailing 1 or 0.
constexpr SRequestRow kRows[] = {
    {14, 0x00cc, "La"},     {15, 0x00ce, ""},         {22, 0x00b9, "La"},     {23, 0x00b8, "Lb Ba"},
    {25, 0x00b2, "Ba"},     {37, 0x00c5, "La B1"},    {38, 0x00c5, "La B0"},  {46, 0x00e0, "Lb Na"},
    {47, 0x00e2, "Na"},     {52, 0x00eb, ""},         {53, 0x00ed, ""},       {54, 0x00ef, ""},
    {73, 0x0118, ""},       {74, 0x011b, "Wb Ma"},    {75, 0x011d, ""},       {80, 0x012a, ""},
    {81, 0x012e, ""},       {92, 0x0140, "Ma Wb Wc"}, {96, 0x0102, "La"},     {105, 0x014d, ""},
    {107, 0x014f, "La"},    {109, 0x0157, "La"},      {114, 0x016b, "La Lb"}, {119, 0x0170, "La LA LC"},
    {120, 0x0172, "La Lb"}, {121, 0x0178, "Wa"},      {124, 0x017c, "Wb Wa"}, {125, 0x0180, "La"},
    {127, 0x0183, "La Lb"}, {128, 0x018a, "W0"},      {132, 0x012a, ""},      {133, 0x012a, ""},
    {136, 0x0362, "La"},    {139, 0x0361, "Wb Ba"},   {144, 0x019d, "La"},    {145, 0x01a5, "Na"},
    {146, 0x01a7, "Wa"},    {147, 0x01a8, "Wa"},      {149, 0x019f, "La"},    {153, 0x01ae, "Wa"},
    {156, 0x0843, "Ta"},    {157, 0x01bb, "Na"},      {158, 0x0842, "Ta"},    {159, 0x01bd, "Na"},
    {162, 0x01c0, ""},      {164, 0x01ce, "La"},      {170, 0x01e7, ""},      {177, 0x0203, "La Lb"},
    {179, 0x0212, "Na"},    {180, 0x01f9, "La"},      {183, 0x0222, "La"},    {185, 0x022d, "W0 Ba"},
    {186, 0x0231, "Na"},    {187, 0x029f, "Ba"},      {191, 0x0254, "Ba"},    {192, 0x023f, ""},
    {194, 0x0246, "Wa"},    {199, 0x0244, "La"},      {208, 0x025b, "Wb Wa"}, {247, 0x0279, ""},
    {251, 0x0292, ""},      {254, 0x02d8, "L0 La"},   {257, 0x0443, "Lb Wa"}, {260, 0x07d7, "La Bb Bc"},
    {261, 0x07da, "La"},    {269, 0x0815, ""},        {281, 0x08b5, "La"},    {286, 0x097c, "Wa"},
    {289, 0x09b4, "LA"},    {290, 0x09d4, ""},        {291, 0x09d8, ""},      {293, 0x0a06, "Wa Wb"},
    {296, 0x0a8c, ""},      {298, 0x0a94, ""},        {300, 0x0a80, "La"},    {305, 0x02cf, "L3"},
};

static_assert(std::size(kRows) == kSimpleRequestCount);

// An unknown form counts as 0 bytes in both the length and the offset, so it leaves no gap.
size_t FieldSize(char form) {
    switch (form) {
    case 'B':
        return 1;
    case 'W':
        return 2;
    case 'L':
    case 'T':
        return 4;
    case 'N':
        return 24;
    case 'M':
        return 16;
    default:
        return 0;
    }
}

// Holds the context by reference, so it must not outlive the builder call that creates it.
struct Sources {
    intptr_t a, b, c;
    const SRequestContext& ctx;
    intptr_t Value(char source) const {
        switch (source) {
        case 'a':
            return a;
        case 'b':
            return b;
        case 'c':
            return c;
        case 'A':
            return static_cast<intptr_t>(ctx.accountId);
        case 'C':
            return static_cast<intptr_t>(ctx.charId);
        default:
            return source >= '0' && source <= '9' ? source - '0' : 0;
        }
    }
    // Only a, b and c can carry a pointer; the other sources are plain numbers and read as ""
    // rather than being dereferenced.
    const char* Text(char source) const {
        const intptr_t v = Value(source);
        return (source == 'a' || source == 'b' || source == 'c') && v ? reinterpret_cast<const char*>(v) : "";
    }
};

// Does no bounds check: the caller must have sized the buffer, and n must not exceed 4, the width
// of v.
void PutLE(std::vector<uint8_t>& out, size_t at, uint32_t v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

std::span<const SRequestRow> SimpleRequestRows() { return kRows; }

const SRequestRow* FindSimpleRequest(int message) {
    const auto* it = std::lower_bound(std::begin(kRows), std::end(kRows), message,
                                      [](const SRequestRow& r, int m) { return r.message < m; });
    // The search stops at the first row not below the message, which may be a different one: 16
    // lands on the row of 22 and gives null.
    return it != std::end(kRows) && it->message == message ? it : nullptr;
}

size_t RequestRowLength(const SRequestRow& row) {
    size_t n = 2;
    // Steps over the separating space, but after the last token moves only 2, onto the terminator
    // and not past it. "Lb Ba" gives 2 + 4 + 1 = 7.
    for (const char* f = row.fields; f[0] && f[1]; f += f[2] ? 3 : 2)
        n += FieldSize(f[0]);
    return n;
}

std::vector<uint8_t> BuildSimpleRequest(const SRequestRow& row, intptr_t a, intptr_t b, intptr_t c,
                                        const SRequestContext& ctx) {
    std::vector<uint8_t> out(RequestRowLength(row), 0);
    PutLE(out, 0, row.packetId, 2);
    const Sources src{a, b, c, ctx};
    size_t at = 2;
    for (const char* f = row.fields; f[0] && f[1]; f += f[2] ? 3 : 2) {
        const char form = f[0], source = f[1];
        const size_t size = FieldSize(form);
        switch (form) {
        case 'B':
        case 'W':
        case 'L':
            // Keeps the low bytes of the value, so a negative argument goes out in two's
            // complement.
            PutLE(out, at, static_cast<uint32_t>(src.Value(source)), size);
            break;
        case 'T':
            PutLE(out, at, static_cast<uint32_t>(std::atoi(src.Text(source))), size);
            break;
        case 'N':
        case 'M': {
            // A name keeps its last byte zero; a map name is a plain bounded copy of its field.
            const char* text = src.Text(source);
            const size_t limit = form == 'N' ? size - 1 : size;
            // Copies no terminator; the rest of the field is zero from the buffer's construction.
            // A 16-character map name therefore fills its field with no zero after it.
            std::memcpy(out.data() + at, text, strnlen(text, limit));
            break;
        }
        default:
            break;
        }
        at += size;
    }
    return out;
}

} // namespace gamereq
