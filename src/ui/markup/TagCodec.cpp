#include "ui/markup/TagCodec.h"

#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "ui/markup/TagNames.h"

#include <algorithm>
#include <cstdio>

CTagCodec* g_tagCodec = nullptr;

namespace {

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
/// The field separators; a character's index numbers the field it introduces. The terminating
/// zero byte counts as index 13.
constexpr char kSeparators[] = "!#$%&'()*+,-/";
constexpr int kTerminator = 13;
constexpr int kCardGroup = 6;   // "("
constexpr int kOptionGroup = 8; // "*"

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 36;
    return -1;
}

/// Payload bytes from "0" to 0x7F are digits to the reader; everything below "0", bytes from 0x80
/// up included, separates or is skipped.
bool IsDigitByte(char c) { return static_cast<signed char>(c) >= 0x30; }

int SeparatorIndex(char c) {
    if (c == 0)
        return kTerminator;
    for (int i = 0; kSeparators[i]; ++i)
        if (kSeparators[i] == c)
            return i;
    return -1;
}

/// The character at i, or the terminating zero at and past the end.
char At(const std::string& s, size_t i) { return i < s.size() ? s[i] : '\0'; }

bool ContainsUnknownItem(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower.find("unknown item") != std::string::npos;
}

constexpr size_t Len(const char* s) { return std::char_traits<char>::length(s); }

} // namespace

bool CTagCodec::CreateInstance() {
    if (g_tagCodec)
        return false;
    g_tagCodec = new CTagCodec();
    return true;
}

void CTagCodec::DestroyInstance() {
    delete g_tagCodec;
    g_tagCodec = nullptr;
}

bool CTagCodec::HasLinkTag(const std::string& text) {
    return text.find(tags::kNaviL) != std::string::npos || text.find(tags::kNaviLEnd) != std::string::npos ||
           text.find(tags::kItemL) != std::string::npos || text.find(tags::kItemLEnd) != std::string::npos;
}

std::string CTagCodec::EncodeBase62(int value) {
    uint32_t v = static_cast<uint32_t>(value);
    std::string digits;
    do {
        digits += kDigits[v % 62];
        v /= 62;
    } while (v >= 62);
    digits += kDigits[v];
    std::reverse(digits.begin(), digits.end());
    return digits;
}

int CTagCodec::DecodeBase62(const std::string& text) {
    uint32_t sum = 0;
    for (char c : text) {
        const int d = DigitValue(c);
        sum = sum * 62u + static_cast<uint32_t>(d < 0 ? 0 : d);
    }
    return static_cast<int>(sum);
}

std::string CTagCodec::EncodeItemLinkPayload(const CItemRecord& item) {
    std::string out = EncodeBase62(item.m_location);
    if (out.size() < 5)
        out.insert(0, 5 - out.size(), '0');
    out += item.IsEquipment() ? '1' : '0';
    out += EncodeBase62(item.GetItemId());
    if (item.m_refiningLevel != 0)
        out += "%" + EncodeBase62(item.m_refiningLevel);
    out += "&" + EncodeBase62(item.m_viewValue);
    const bool anyCard =
        std::any_of(std::begin(item.m_slot), std::end(item.m_slot), [](int c) { return c != 0; });
    int cards = item.GetSlotCount();
    if (cards <= 0 || anyCard)
        cards = kMaxCards;
    cards = std::min(cards, kMaxCards); // the record holds four
    for (int k = 0; k < cards; ++k)
        out += "(" + EncodeBase62(item.m_slot[k]);
    const int options = std::clamp(item.m_optionCount, 0, kMaxOptions);
    for (int k = 0; k < options; ++k) {
        const ItemOption& o = item.m_options[k];
        // Negative ids and values travel as their 16-bit pattern, which the reader masks anyway.
        out += "*" + EncodeBase62(static_cast<uint16_t>(o.id));
        out += "+" + EncodeBase62(o.param);
        out += "," + EncodeBase62(static_cast<uint16_t>(o.value));
    }
    return out;
}

void CTagCodec::DecodeItemLinkPayload(const std::string& payload, ItemLinkFields& out) {
    out.clear();
    if (payload.size() < 5)
        return;
    out.assign(kLinkFieldCount, 0);
    out[5] = -1;
    out[0] = DecodeBase62(payload.substr(0, 5));
    out[1] = DecodeBase62(payload.substr(5, 1));

    std::string pending;
    int field = 2;
    int cardCount = 0; // of the last card group; 0 without one
    int optionCount = 0;
    std::vector<int32_t> optionValues;
    auto storePending = [&] {
        if (!pending.empty())
            out[static_cast<size_t>(field)] = DecodeBase62(pending);
    };

    const size_t end = payload.size(); // the terminating zero is read as a separator
    size_t i = 6;
    while (i <= end) {
        const char c = At(payload, i);
        if (IsDigitByte(c)) {
            pending += c;
            ++i;
            continue;
        }
        const int sep = SeparatorIndex(c);
        if (sep < 0) {
            ++i;
            continue;
        }
        storePending();
        pending.clear();
        field = sep;
        if (sep != kCardGroup && sep != kOptionGroup) {
            ++i;
            continue;
        }
        // A group: its numbers follow, split by "(" (cards) or by "+" and "," (an option); the
        // first other byte below "0" ends it and is read again by the walk.
        std::vector<int32_t> values;
        std::string digits;
        size_t j = i + 1;
        for (;; ++j) {
            const char d = At(payload, j);
            if (IsDigitByte(d)) {
                digits += d;
                continue;
            }
            const bool split = sep == kCardGroup ? d == '(' : (d == '+' || d == ',');
            values.push_back(DecodeBase62(digits));
            digits.clear();
            if (!split || j >= end)
                break;
        }
        if (sep == kCardGroup) {
            cardCount = std::min(static_cast<int>(values.size()), kMaxCards);
            out[5] = cardCount;
            for (int k = 0; k < cardCount; ++k)
                out[static_cast<size_t>(6 + k)] = values[static_cast<size_t>(k)];
        } else {
            ++optionCount;
            for (int32_t v : values)
                if (optionValues.size() < static_cast<size_t>(kMaxOptions) * 3)
                    optionValues.push_back(v);
        }
        i = j;
    }
    if (optionCount != 0) {
        const size_t base = static_cast<size_t>(cardCount) + 7;
        out[base] = std::min(optionCount, kMaxOptions);
        for (size_t k = 0; k < optionValues.size(); ++k)
            out[base + 1 + k] = optionValues[k];
    }
}

bool CTagCodec::BuildItemFromLinkPayload(const ItemLinkFields& fields, CItemRecord& out) {
    if (fields.size() < kLinkFieldCount)
        return false;
    const ITEM_DESC& desc = FindItemDesc(fields[2]);
    const std::string name = desc.identifiedName ? desc.identifiedName : "";
    out.SetExtraName(name);
    if (ContainsUnknownItem(name))
        return false;
    out.m_location = fields[0];
    out.SetItemId(fields[2]);
    if (fields[1] != 0)
        out.m_type = 4;
    out.m_refiningLevel = fields[3];
    out.m_viewValue = fields[4];
    // Without a card group the option count stands at entry 7, where the decoder put it; a
    // card count from a foreign payload is held to the record's four slots.
    const int cards = std::clamp(fields[5], 0, kMaxCards);
    for (int k = 1; k <= cards; ++k)
        out.SetCard(fields[static_cast<size_t>(5 + k)], k - 1);
    const size_t base = static_cast<size_t>(cards) + 7;
    const int options = std::clamp(fields[base], 0, kMaxOptions);
    out.m_optionCount = options;
    for (int k = 0; k < options; ++k) {
        const size_t at = base + 1 + static_cast<size_t>(3 * k);
        const uint32_t id = static_cast<uint32_t>(fields[at]) & 0xFFFF;
        const uint8_t param = static_cast<uint8_t>(fields[at + 1] & 0xFF);
        const uint32_t value = static_cast<uint32_t>(fields[at + 2]) & 0xFFFF;
        out.SetOption(id | value << 16, param, k);
    }
    out.m_isIdentified = 1;
    return true;
}

std::string CTagCodec::MakeNaviLinkTag(const std::string& mapName, int x, int y) {
    auto coordinate = [](int v) { return v < 0 ? 1000 : std::min(v, 62 * 62 - 1); };
    return std::string(tags::kNaviL) + mapName + EncodeBase62(coordinate(x)) + EncodeBase62(coordinate(y)) +
           tags::kNaviLEnd;
}

bool CTagCodec::ParseNaviLinkPayload(const std::string& span, std::string* name, int* x, int* y) {
    const size_t close = span.find(tags::kNaviLEnd);
    if (close == std::string::npos)
        return true;
    if (close < 4)
        return false;
    const int px = DecodeBase62(span.substr(close - 4, 2));
    const int py = DecodeBase62(span.substr(close - 2, 2));
    if (x)
        *x = px;
    if (y)
        *y = py;
    const std::string before = span.substr(0, close - 4);
    const size_t open = before.find(tags::kNaviL);
    std::string found;
    if (open != std::string::npos)
        found = before.substr(open + Len(tags::kNaviL));
    if (name)
        *name = found;
    return !found.empty();
}

std::string CTagCodec::FormatNaviLinkText(const std::string& span, bool bracketed) {
    std::string name;
    int x = 0, y = 0;
    ParseNaviLinkPayload(span, &name, &x, &y);
    std::string out = bracketed ? "<" + name : name;
    if (!(x > 999 && y > 999)) {
        char numbers[32];
        std::snprintf(numbers, sizeof numbers, " %d,%d", x, y);
        out += numbers;
    }
    if (bracketed)
        out += ">";
    return out;
}

std::string CTagCodec::FormatFirstNaviLink(const std::string& text) {
    const size_t open = text.find(tags::kNaviL);
    if (open == std::string::npos)
        return text;
    const size_t close = text.find(tags::kNaviLEnd, open);
    if (close == std::string::npos)
        return text;
    const size_t stop = close + Len(tags::kNaviLEnd);
    return text.substr(0, open) + FormatNaviLinkText(text.substr(open, stop - open), true) +
           text.substr(stop);
}

std::string CTagCodec::ExtractFirstNaviLink(const std::string& text) {
    const size_t open = text.find(tags::kNaviL);
    if (open == std::string::npos)
        return text;
    const size_t close = text.find(tags::kNaviLEnd, open);
    if (close == std::string::npos)
        return text.substr(open);
    return text.substr(open, close + Len(tags::kNaviLEnd) - open);
}
