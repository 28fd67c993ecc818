#pragma once
/// A small, forgiving reader of XML element trees: the client configuration and the XML data
/// tables. It knows elements, their texts and three entities, and passes over the rest.
#include <memory>
#include <string>

/// One element. The document itself is a node named "XMLDocument" that owns the text copy into
/// which every node's name points; its children are the top-level elements.
class CXmlNode {
  public:
    CXmlNode();
    ~CXmlNode();
    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;

    /// Copies [begin, end) and builds the tree of it, freeing any earlier one. True when at
    /// least one top-level element was found; malformed input gives a partial tree.
    bool Parse(const char* begin, const char* end);

    /// First child with exactly this name (case-sensitive), or null.
    CXmlNode* FindChild(const char* name) const;
    /// Next following sibling with exactly this name, or null.
    CXmlNode* FindNextSibling(const char* name) const;
    /// The element's own text (child elements left out, "&lt;", "&gt;", "&amp;" decoded, line
    /// breaks dropped), built on first request and cached.
    const std::string& GetText() const;

    const char* GetName() const { return m_name; }
    CXmlNode* GetChild() const { return m_child; }
    CXmlNode* GetNext() const { return m_next; }

  private:
    void Clear();

    const char* m_name;
    const char* m_start = nullptr; // the '<' of the start tag; null for an empty-element tag
    const char* m_end = nullptr;   // just past the end tag's '>'; null until it is found
    mutable std::string m_text;
    CXmlNode* m_next = nullptr;
    CXmlNode* m_child = nullptr;
    const char* m_content = nullptr; // just past the start tag's '>'
    std::unique_ptr<char[]> m_data;  // the document's copy of the text, ending in 0
};
