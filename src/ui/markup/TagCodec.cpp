#include "ui/markup/TagCodec.h"

#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "ui/markup/TagNames.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

constexpr int kMsgNameless = 581;

/// The end of a conversion that begins at the "%" at `at`: the first byte from the next one on
/// that is "A" or above as a signed byte; npos when the text ends first.
size_t ConversionLetter(const std::string& text, size_t at) {
    for (size_t i = at + 1; i < text.size(); ++i)
        if (static_cast<signed char>(text[i]) >= 'A')
            return i;
    return std::string::npos;
}

/// A leading decimal number as atoi reads it, held to the int range.
int ReadDecimal(const std::string& text) {
    return static_cast<int>(
        std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT32_MIN, INT32_MAX));
}

/// "MsgStr(n)" anywhere in a text argument: message n instead of the text.
std::string ResolveMsgStrArgument(const std::string& arg) {
    if (arg.find("MsgStr(") == std::string::npos || arg.size() < 8)
        return arg;
    return GetMsgString(ReadDecimal(arg.substr(7, arg.size() - 8)));
}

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

std::string CTagCodec::ExpandMsgTags(const std::string& text) {
    std::string work = text;
    size_t from = 0;
    for (;;) {
        const size_t open = work.find(tags::kMsg, from);
        if (open == std::string::npos)
            return work;
        const size_t close = work.find(tags::kMsgEnd, open);
        if (close == std::string::npos)
            return text;
        const size_t payloadAt = open + Len(tags::kMsg);
        const std::string payload = work.substr(payloadAt, close - payloadAt);
        const std::string message = FormatMsgTag(payload, ReadDecimal(payload));
        work = work.substr(0, open) + message + work.substr(close + Len(tags::kMsgEnd));
        // A message that itself holds "<MSG>" is not expanded again: the search goes on after it,
        // so a message table cannot make the expansion endless.
        from = open + message.size();
    }
}

std::string CTagCodec::FormatMsgTag(const std::string& payload, int id) {
    std::string current = GetMsgString(id);
    const size_t comma = payload.find(',');
    if (comma == std::string::npos)
        return current;
    std::vector<std::string> args;
    SplitByComma(payload.substr(comma + 1), args);
    for (const std::string& arg : args) {
        const size_t percent = current.find('%');
        if (percent == std::string::npos)
            continue;
        const size_t letter = ConversionLetter(current, percent);
        // A "%" with no letter after it is left as it stands, and so are the conversions after
        // it: each later argument would find the same "%".
        if (letter == std::string::npos)
            break;
        const std::string piece = current.substr(0, letter + 1);
        std::string formatted;
        switch (current[letter]) {
        case 's':
            formatted = FormatMsgText(piece, {ResolveMsgStrArgument(arg)});
            break;
        case 'd':
            formatted = FormatMsgText(piece, {ReadDecimal(arg)});
            break;
        case 'f':
            formatted = FormatMsgText(piece, {std::strtod(arg.c_str(), nullptr)});
            break;
        default:
            break; // any other letter takes the text before it along
        }
        current = formatted + current.substr(letter + 1);
    }
    return current;
}

void CTagCodec::SplitByComma(const std::string& text, std::vector<std::string>& list) {
    size_t from = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', from)) {
        list.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    if (from < text.size())
        list.push_back(text.substr(from));
}

std::pair<uint8_t, std::string> CTagCodec::TakeNrTag(const std::string& text) {
    const size_t at = text.find(tags::kNr);
    if (at == std::string::npos)
        return {0, text};
    return {1, text.substr(0, at) + text.substr(at + Len(tags::kNr))};
}

std::string CTagCodec::MakeNamelessName() {
    return std::string(GetMsgString(kMsgNameless)) + tags::kNameless;
}

std::string CTagCodec::CutNamelessMarker(const std::string& name) {
    return name.substr(0, name.find(tags::kNameless));
}
