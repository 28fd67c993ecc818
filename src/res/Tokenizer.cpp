/*
 * Cuts text into tokens that are held until the next Parse. ReadLine takes a line off the caller's
 * view and passes it to Parse, which replaces the list that operator[] reads; references into that
 * list go stale at the next call.
 */
#include "res/Tokenizer.h"

#include "file/ErrorBox.h"

namespace {
bool IsSpace(unsigned char c) {
    return c < 0x80 && (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r');
}
} // namespace

void CTokenizer::Parse(std::string_view text) {
    m_tokens.clear();
    std::string token;
    bool inToken = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!inToken) {
            if (IsSpace(c))
                continue;
            inToken = true;
        }
        // The token being built is not stored: "a b//c" gives only "a".
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/')
            return;
        if (IsSpace(c)) {
            // Only white space at position 0 can meet an empty token, since further spaces in a
            // row are skipped above.
            if (i != 0)
                m_tokens.push_back(token);
            token.clear();
            inToken = false;
            continue;
        }
        if (token.size() < kMaxToken)
            token += static_cast<char>(c);
    }
    // Stores a last token that no white space ended.
    if (inToken && !text.empty())
        m_tokens.push_back(token);
}

bool CTokenizer::ReadLine(std::string_view& stream) {
    if (stream.empty())
        return false;
    size_t end = stream.find('\n');
    // The view moves past the whole line, even when only its first 1023 characters are parsed.
    const size_t next = end == std::string_view::npos ? stream.size() : end + 1;
    std::string_view line = stream.substr(0, next);
    if (line.size() > kMaxLine)
        line = line.substr(0, kMaxLine);
    stream.remove_prefix(next);
    Parse(line);
    return true;
}

const std::string& CTokenizer::operator[](int index) const {
    static const std::string empty;
    if (index >= 0 && index < GetCount())
        return m_tokens[static_cast<size_t>(index)];
    FileErrorBox("Error in CTokenizer :: operator []", plat::MB_OK);
    for (const std::string& t : m_tokens)
        FileErrorBox(t, plat::MB_OK);
    return empty;
}
