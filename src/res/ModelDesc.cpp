/*
 * Reads a line-based text of "#" keywords that describes a model's actions and its interior and
 * shadow display settings. Load passes the file's text to LoadFromText, which splits each line
 * into tokens and dispatches on the first. Order matters: each "#action" line is tied to the
 * latest "#rsxname" before it. Numbers go through ToInt and ToFloat, which turn malformed text
 * into a usable value rather than an error.
 */
#include "res/ModelDesc.h"

#include "file/ErrorBox.h"
#include "file/File.h"
#include "platform/text/Codepage.h"
#include "res/Tokenizer.h"

#include <cfloat>
#include <charconv>
#include <cstdlib>

namespace {

// Leading-number reads of the C library ("12abc" is 12, "abc" is 0), without overflow.
int32_t ToInt(const std::string& s) {
    // Read in 64 bits and then clamped, so "3000000000" gives 2147483647 instead of wrapping to a
    // negative number.
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT32_MAX)
        v = INT32_MAX;
    if (v < INT32_MIN)
        v = INT32_MIN;
    return static_cast<int32_t>(v);
}
// A decimal number from the leading characters: sign, digits, fraction, exponent. Hexadecimal,
// "inf" and "nan" read as 0 (they would reach the drawing arithmetic), and values past the float
// range stop at its largest finite value.
float ToFloat(const std::string& s) {
    // std::from_chars skips neither spaces nor a plus sign, so both are passed over by hand; the
    // minus sign is put back at the end.
    const char* p = s.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char* q = p;
    while (digit(*q))
        ++q;
    bool any = q > p;
    if (*q == '.') {
        const char* f = q + 1;
        while (digit(*f))
            ++f;
        any = any || f > q + 1;
        q = f;
    }
    // At least one digit is needed before or after the point: "5." and ".5" pass, while "." and
    // "inf" give 0.
    if (!any)
        return 0.0f;
    bool bigExponent = false;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        const bool negExp = *e == '-';
        if (*e == '+' || *e == '-')
            ++e;
        // An exponent counts only if digits follow, so "2e+" reads as 2.
        if (digit(*e)) {
            while (digit(*e))
                ++e;
            bigExponent = !negExp;
            q = e;
        }
    }
    double v = 0.0;
    const auto r = std::from_chars(p, q, v, std::chars_format::general);
    // from_chars reports too large and too small alike and leaves v untouched, so the exponent's
    // sign decides: "1e999" ends at the float maximum, "1e-999" at 0.
    if (r.ec == std::errc::result_out_of_range)
        v = bigExponent ? DBL_MAX : 0.0;
    if (v > FLT_MAX)
        v = FLT_MAX;
    return static_cast<float>(negative ? -v : v);
}

} // namespace

void CRmaRes::Reset() {
    m_actions.clear();
    m_rsxNames.clear();
    m_actionModel.clear();
}

// Succeeds even when the file cannot be opened; the text is then empty and changes nothing.
bool CRmaRes::Load(const char* fName) {
    CFile file;
    std::string text;
    if (file.Open(fName, CFile::MODE_READ))
        text.assign(reinterpret_cast<const char*>(file.GetBuf()), file.GetLength());
    LoadFromText(text);
    return true;
}

void CRmaRes::LoadFromText(std::string_view text) {
    // The content is one zero-ended text: a NUL byte ends it.
    text = text.substr(0, text.find('\0'));
    CTokenizer tok;
    // Index of the latest "#rsxname"; actions listed before the first one get -1.
    int32_t current = -1;
    while (tok.ReadLine(text)) {
        if (tok.GetCount() == 0 || tok[0].empty())
            continue;
        const std::string& key = tok[0];
        if (key == "#rsxname") {
            m_rsxNames.push_back(tok[1]);
            current = static_cast<int32_t>(m_rsxNames.size()) - 1;
        } else if (key == "#action") {
            const int32_t index = ToInt(tok[1]);
            if (index < 0 || index > kMaxAction) {
                FileErrorBox("Syntax Error in Rma", plat::MB_OK);
                continue;
            }
            // Both vectors grow together and share the action index. If the first action is number
            // 5, six entries are made, and the skipped ones keep model -1.
            if (m_actions.size() <= static_cast<size_t>(index)) {
                m_actions.resize(static_cast<size_t>(index) + 1);
                m_actionModel.resize(static_cast<size_t>(index) + 1, -1);
            }
            CRmaAction& a = m_actions[static_cast<size_t>(index)];
            // A first value other than -1 marks the slot as filled. A duplicate is reported, then
            // overwrites the earlier entry.
            if (a.first != -1)
                FileErrorBox(plat::codepage::K("중복되는 액션이 있음"), plat::MB_OK);
            // The file's column order differs from the field order: third comes before first and
            // second.
            a.third = ToInt(tok[2]);
            a.first = ToInt(tok[3]);
            a.second = ToInt(tok[4]);
            // A line without extra columns leaves the further list as it is.
            if (tok.GetCount() > 5) {
                a.further.clear();
                for (int i = 5; i < tok.GetCount(); ++i)
                    a.further.push_back(ToInt(tok[i]));
            }
            m_actionModel[static_cast<size_t>(index)] = current;
        } else if (key == "#interiorzoom") {
            m_interiorZoom = ToFloat(tok[1]);
        } else if (key == "#interioroffsetx") {
            m_interiorOffsetX = ToInt(tok[1]);
        } else if (key == "#interioroffsety") {
            m_interiorOffsetY = ToInt(tok[1]);
        } else if (key == "#interiorframes") {
            m_interiorFrames[0] = ToInt(tok[1]);
            m_interiorFrames[1] = ToInt(tok[2]);
        } else if (key == "#shadowzoom") {
            m_shadowZoom = ToFloat(tok[1]);
        } else {
            // An unknown keyword is reported and reading goes on with the next line.
            FileErrorBox("Syntax Error in Rma", plat::MB_OK);
        }
    }
}
