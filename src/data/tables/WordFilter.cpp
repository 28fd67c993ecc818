/*
 * Loads a word list and finds or masks its words in texts. Words and texts are both lower-cased,
 * and a text is walked character by character in the current code page, with closed item links
 * stepped over. At each position only the words that share its first byte are compared. The check
 * stops at the first hit, while masking goes on behind it and builds a new text.
 */
#include "data/tables/WordFilter.h"

#include "platform/text/Codepage.h"

#include <cstring>

CWordFilter g_wordFilter;

namespace {

constexpr std::string_view kLinkOpen = "<iteml>";
constexpr std::string_view kLinkClose = "</iteml>";

/// Where the walk continues when an item link starts at `pos` of the lower-cased text, else npos.
size_t SkipItemLink(const std::string& lower, size_t pos) {
    // Near the end of the text the compare sees a shorter piece, which cannot equal the whole
    // opening tag.
    if (lower.compare(pos, kLinkOpen.size(), kLinkOpen) != 0)
        return std::string::npos;
    // A link that is never closed does not count as one, so an opening tag alone cannot hide the
    // rest of a text from the check.
    size_t close = lower.find(kLinkClose, pos + kLinkOpen.size());
    return close == std::string::npos ? std::string::npos : close + kLinkClose.size();
}

} // namespace

bool CWordFilter::Load(const char* fileName) {
    TextFieldList fields;
    if (!LoadTextTable(m_owner, fields, fileName, 1))
        return false;
    for (const char* f : fields) {
        if (!f)
            continue;
        std::string w = f;
        size_t b = w.find_first_not_of(" \t");
        // Blank fields are dropped here, because an empty word would have no first byte to file it
        // under and would match everywhere.
        if (b == std::string::npos)
            continue;
        // Tabs are trimmed only at the front; at the end just spaces go.
        size_t e = w.find_last_not_of(' ');
        w = w.substr(b, e - b + 1);
        LowerAscii(w);
        // The index is taken before the push, so it is the place the word is about to get.
        m_byFirstByte[static_cast<unsigned char>(w[0])].push_back(m_words.size());
        m_words.push_back(std::move(w));
    }
    return true;
}

// The buckets hold positions in m_words, so both have to be emptied together.
void CWordFilter::Clear() {
    m_words.clear();
    for (auto& bucket : m_byFirstByte)
        bucket.clear();
    ClearCharArrayVector(m_owner);
}

const std::string* CWordFilter::MatchAt(const std::string& lower, size_t pos) const {
    // List order decides, not length: with ab listed before abc, the shorter one is the hit. The
    // cast keeps bytes above 127 from becoming a negative index, and pos has to lie inside the
    // text.
    for (size_t i : m_byFirstByte[static_cast<unsigned char>(lower[pos])]) {
        const std::string& w = m_words[i];
        if (lower.compare(pos, w.size(), w) == 0)
            return &w;
    }
    return nullptr;
}

bool CWordFilter::IsClean(const char* text) const {
    if (!text)
        return true;
    std::string lower = text;
    LowerAscii(lower);
    unsigned cp = plat::codepage::Current();
    const char* base = lower.data();
    const char* end = base + lower.size();
    size_t pos = 0;
    while (pos < lower.size()) {
        size_t after = SkipItemLink(lower, pos);
        if (after != std::string::npos) {
            pos = after;
            continue;
        }
        if (MatchAt(lower, pos))
            return false;
        // Stepping by whole characters keeps a match from starting on the second byte of a
        // double-byte character.
        pos += plat::codepage::CharLength(cp, base + pos, end);
    }
    return true;
}

std::string CWordFilter::Mask(const std::string& text) const {
    // Positions found in the lower-cased copy are used in the original too, which relies on
    // lower-casing keeping each byte in its place.
    std::string lower = text;
    LowerAscii(lower);
    unsigned cp = plat::codepage::Current();
    const char* base = text.data();
    const char* end = base + text.size();
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t after = SkipItemLink(lower, pos);
        if (after != std::string::npos) {
            out.append(text, pos, after - pos);
            pos = after;
            continue;
        }
        // With abc on the list, xABCy becomes x***y. A word of two double-byte characters gives
        // two stars for four bytes, so the result can get shorter.
        if (const std::string* hit = MatchAt(lower, pos)) {
            // One '*' per character of the word, covering as many characters of the text.
            size_t chars = 0;
            for (const char *p = hit->data(), *e = p + hit->size(); p < e; ++chars)
                p += plat::codepage::CharLength(cp, p, e);
            size_t q = pos;
            for (size_t i = 0; i < chars && q < text.size(); ++i)
                q += plat::codepage::CharLength(cp, base + q, end);
            out.append(chars, '*');
            pos = q;
            continue;
        }
        size_t n = plat::codepage::CharLength(cp, base + pos, end);
        out.append(text, pos, n);
        pos += n;
    }
    return out;
}

// Works in the caller's buffer, which needs no room beyond the text it already holds and its
// terminator.
void CWordFilter::Filter(char* text) const {
    if (!text)
        return;
    size_t length = std::strlen(text);
    std::string masked = Mask(std::string(text, length));
    // Every masked character becomes one byte, so the text never grows; the bound only guards that.
    size_t n = masked.size() < length ? masked.size() : length;
    std::memcpy(text, masked.data(), n);
    text[n] = '\0';
}

void CWordFilter::Filter(std::string& text) const { text = Mask(text); }
