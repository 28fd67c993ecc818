#include "app/XmlNode.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace {

const char kDocumentName[] = "XMLDocument";
// Addresses in this element carry query strings whose '&' is not an entity.
const char kRawAmpersandElement[] = "registrationweb";

bool IsNameEnd(char c) { return c == '\t' || c == ' ' || c == '/' || c == '>'; }

// Cuts a tag name at its first tab, blank, '/' or '>'; gt is the tag's closing '>'.
void CutName(char* name, char* gt) {
    char* p = name;
    while (p < gt && !IsNameEnd(*p))
        ++p;
    *p = 0;
}

// The ';' that ends an entity starting at amp, or null. An entity never spans a tag, so a
// stray '&' does not swallow the markup that follows it. A null limit means "up to the 0".
const char* EntityEnd(const char* amp, const char* limit) {
    for (const char* q = amp + 1; limit ? q < limit : *q != 0; ++q) {
        if (*q == ';')
            return q;
        if (*q == '<' || *q == 0)
            return nullptr;
    }
    return nullptr;
}

} // namespace

CXmlNode::CXmlNode() : m_name(kDocumentName) {}

CXmlNode::~CXmlNode() { Clear(); }

// Deletes without recursion: deep nesting or long sibling chains must not exhaust the stack.
void CXmlNode::Clear() {
    std::vector<CXmlNode*> todo;
    if (m_child)
        todo.push_back(m_child);
    if (m_next)
        todo.push_back(m_next);
    m_child = m_next = nullptr;
    while (!todo.empty()) {
        CXmlNode* n = todo.back();
        todo.pop_back();
        if (n->m_child)
            todo.push_back(n->m_child);
        if (n->m_next)
            todo.push_back(n->m_next);
        n->m_child = n->m_next = nullptr;
        delete n;
    }
    m_text.clear();
    m_data.reset();
    m_start = m_end = m_content = nullptr;
}

bool CXmlNode::Parse(const char* begin, const char* end) {
    Clear();
    size_t len = (begin && end > begin) ? static_cast<size_t>(end - begin) : 0;
    m_data = std::make_unique<char[]>(len + 1);
    if (len)
        std::memcpy(m_data.get(), begin, len);
    m_data[len] = 0;
    char* p = m_data.get();
    char* const last = p + len;
    m_start = m_content = p;
    m_end = last;

    // The elements still open, innermost last, each with its last child so appending is cheap.
    struct Open {
        CXmlNode* node;
        CXmlNode* lastChild;
        bool rawAmpersand;
    };
    std::vector<Open> open{{this, nullptr, false}};

    while (p < last && !open.empty()) {
        if (*p != '<') {
            if (*p == '&' && !open.back().rawAmpersand) {
                if (const char* semi = EntityEnd(p, last))
                    p = const_cast<char*>(semi);
            }
            ++p;
            continue;
        }
        char* gt = static_cast<char*>(std::memchr(p, '>', static_cast<size_t>(last - p)));
        if (!gt)
            break; // an unterminated tag: nothing after it can be markup
        char kind = p[1];
        if (kind == '/') {
            CutName(p + 2, gt);
            if (std::strcmp(p + 2, open.back().node->m_name) == 0) {
                open.back().node->m_end = gt + 1;
                open.pop_back();
            }
            p = gt + 1;
            continue;
        }
        if (kind == '?' || kind == '!') {
            p = gt + 1;
            continue;
        }
        bool emptyElement = gt - 1 > p && gt[-1] == '/';
        CutName(p + 1, gt);
        auto* node = new CXmlNode;
        node->m_name = p + 1;
        Open& parent = open.back();
        if (parent.lastChild)
            parent.lastChild->m_next = node;
        else
            parent.node->m_child = node;
        parent.lastChild = node;
        if (!emptyElement) {
            node->m_start = p;
            node->m_content = gt + 1;
            open.push_back({node, nullptr, std::strcmp(node->m_name, kRawAmpersandElement) == 0});
        }
        p = gt + 1;
    }
    return m_child != nullptr;
}

CXmlNode* CXmlNode::FindChild(const char* name) const {
    for (CXmlNode* n = m_child; n; n = n->m_next)
        if (std::strcmp(n->m_name, name) == 0)
            return n;
    return nullptr;
}

CXmlNode* CXmlNode::FindNextSibling(const char* name) const {
    for (CXmlNode* n = m_next; n; n = n->m_next)
        if (std::strcmp(n->m_name, name) == 0)
            return n;
    return nullptr;
}

const std::string& CXmlNode::GetText() const {
    if (!m_text.empty() || !m_content)
        return m_text;
    const bool rawAmpersand = std::strcmp(m_name, kRawAmpersandElement) == 0;
    // An element whose end tag never came runs to the end of the copy (its terminating 0).
    auto more = [this](const char* p) { return m_end ? p < m_end : *p != 0; };
    const CXmlNode* child = m_child;
    std::string text;
    const char* p = m_content;
    while (more(p)) {
        // Children follow in document order; empty-element children have no range to skip.
        while (child && (!child->m_start || child->m_start < p))
            child = child->m_next;
        if (child && child->m_start == p) {
            if (!child->m_end)
                break;
            p = child->m_end;
            child = child->m_next;
            continue;
        }
        char c = *p;
        if (c == '<')
            break;
        if (c == '\r' || c == '\n') {
            ++p;
            continue;
        }
        if (c == '&' && !rawAmpersand) {
            const char* semi = EntityEnd(p, m_end);
            if (!semi) {
                text += '&';
                ++p;
                continue;
            }
            std::string_view entity(p + 1, static_cast<size_t>(semi - p - 1));
            if (entity.substr(0, 2) == "lt")
                text += '<';
            else if (entity.substr(0, 2) == "gt")
                text += '>';
            else if (entity.substr(0, 3) == "amp")
                text += '&';
            p = semi + 1;
            continue;
        }
        text += c;
        ++p;
    }
    m_text = std::move(text);
    return m_text;
}
