/*
 * Checks how CXmlNode turns markup into a tree and hands back element names and text. Each test
 * parses a string into a document node, then looks elements up by name, reads their text or walks
 * their siblings. The text rules sit in one table of rows run by a single parameterised test,
 * while the separate tests cover input without an element, a second parse into the same node,
 * independence from the input buffer and very large trees.
 */
#include "app/XmlNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool Parse(CXmlNode& doc, const std::string& text) {
    return doc.Parse(text.data(), text.data() + text.size());
}

// Follows a path of element names from the document ("a/b/c"), first match at each step.
CXmlNode* Find(CXmlNode& doc, const std::string& path) {
    // The document node itself is the start, so "a/b" looks up "a" below the document, then "b"
    // below that "a". A step that finds nothing ends the walk and gives null.
    CXmlNode* n = &doc;
    size_t at = 0;
    while (n && at <= path.size()) {
        size_t slash = path.find('/', at);
        std::string name = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        n = n->FindChild(name.c_str());
        if (slash == std::string::npos)
            break;
        at = slash + 1;
    }
    return n;
}

struct TextCase {
    const char* what;
    const char* xml;
    const char* path;
    const char* text;
};

class XmlText : public testing::TestWithParam<TextCase> {};

TEST_P(XmlText, GivesTheElementText) {
    const TextCase& c = GetParam();
    CXmlNode doc;
    ASSERT_TRUE(Parse(doc, c.xml)) << c.what;
    CXmlNode* n = Find(doc, c.path);
    ASSERT_NE(n, nullptr) << c.what;
    EXPECT_EQ(n->GetText(), c.text) << c.what;
    // Asked a second time on purpose: reading the text must not change it, whether it is built or
    // kept.
    EXPECT_EQ(n->GetText(), c.text) << c.what << " (cached)";
}

// The generated names use the row index because gtest allows only letters, digits and underscores
// there, and the row descriptions contain blanks. Those descriptions appear in the failure output
// instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlText,
    testing::Values(
        TextCase{"plain", "<a>hello</a>", "a", "hello"}, TextCase{"amp", "<a>x&amp;y</a>", "a", "x&y"},
        TextCase{"unknown entity gives nothing", "<a>x&quot;y</a>", "a", "xy"},
        TextCase{"lt and gt", "<a>&lt;b&gt;</a>", "a", "<b>"},
        TextCase{"only three letters of amp tested", "<a>x&ampere;y</a>", "a", "x&y"},
        TextCase{"registrationweb keeps ampersands", "<registrationweb>http://h/p?a=1&b=2</registrationweb>",
                 "registrationweb", "http://h/p?a=1&b=2"},
        TextCase{"child text left out", "<a>1<b>2</b>3</a>", "a", "13"},
        TextCase{"child text", "<a>1<b>2</b>3</a>", "a/b", "2"},
        TextCase{"grandchildren skipped", "<a>1<b>2<c>x</c>y</b>3</a>", "a", "13"},
        TextCase{"attributes ignored", "<a href=\"x\" k='v'>t</a>", "a", "t"},
        TextCase{"line breaks dropped, blanks kept", "<a>  one\r\n two\t</a>", "a", "  one two\t"},
        TextCase{"nested path",
                 "<clientinfo><connection><address>127.0.0.1</address></connection></clientinfo>",
                 "clientinfo/connection/address", "127.0.0.1"},
        TextCase{"declaration and comment skipped", "<?xml version=\"1.0\"?><!-- c --><a>v</a>", "a", "v"},
        TextCase{"empty element has no text", "<a><b/></a>", "a/b", ""},
        TextCase{"empty element with blank", "<a><b /></a>", "a/b", ""},
        TextCase{"unclosed element stops at the next tag", "<a>text<b>more", "a", "text"},
        TextCase{"unclosed element runs to the end", "<a>text", "a", "text"},
        TextCase{"stray ampersand is plain text", "<a>Tom & Jerry</a><b>ok</b>", "a", "Tom & Jerry"},
        TextCase{"stray ampersand does not swallow tags", "<a>x & y</a><b>ok;</b>", "b", "ok;"},
        TextCase{"stray end tag skipped", "<a>1</x>2</a>", "a", "1"},
        TextCase{"code-page bytes kept", "<a>\xC7\xD1\xB1\xDB</a>", "a", "\xC7\xD1\xB1\xDB"}),
    [](const testing::TestParamInfo<TextCase>& i) { return "case" + std::to_string(i.index); });

TEST(Xml, RepeatedElementsAreWalkedBySiblings) {
    CXmlNode doc;
    ASSERT_TRUE(Parse(doc, "<r><i>1</i><x/><i>2</i><i>3</i></r>"));
    std::vector<std::string> seen;
    // The walk has to step over the <x/> between the first and second "i" without ending there.
    for (CXmlNode* n = Find(doc, "r/i"); n; n = n->FindNextSibling("i"))
        seen.push_back(n->GetText());
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(Xml, NamesAreCaseSensitive) {
    CXmlNode doc;
    ASSERT_TRUE(Parse(doc, "<Root><a>1</a></Root>"));
    EXPECT_EQ(doc.FindChild("root"), nullptr);
    EXPECT_NE(doc.FindChild("Root"), nullptr);
}

TEST(Xml, NoElementIsAFailure) {
    CXmlNode doc;
    for (const char* text : {"", "just text", "<?xml?>", "<!-- only -->", "</a>", "<a"}) {
        EXPECT_FALSE(Parse(doc, text)) << text;
        EXPECT_EQ(doc.GetChild(), nullptr) << text;
    }
}

TEST(Xml, ParseAgainReplacesTheTree) {
    CXmlNode doc;
    ASSERT_TRUE(Parse(doc, "<a>1</a>"));
    ASSERT_TRUE(Parse(doc, "<b>2</b>"));
    EXPECT_EQ(doc.FindChild("a"), nullptr);
    EXPECT_EQ(Find(doc, "b")->GetText(), "2");
}

TEST(Xml, TheInputIsCopied) {
    std::string text = "<a>v</a>";
    CXmlNode doc;
    ASSERT_TRUE(Parse(doc, text));
    // Same length, so the characters are overwritten in place. A node that still pointed into the
    // caller's buffer would now read "z".
    text.assign(text.size(), 'z');
    EXPECT_STREQ(doc.FindChild("a")->GetName(), "a");
    EXPECT_EQ(doc.FindChild("a")->GetText(), "v");
}

// With 200000 levels or siblings, code that recursed once per node could exhaust the stack, while
// parsing or while freeing the tree. The second parse also has to discard the deep tree.
TEST(Xml, DeepNestingAndLongSiblingChains) {
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    CXmlNode doc;
    EXPECT_TRUE(Parse(doc, deep));
    // The unclosed elements are accepted, and the outermost one holds only a child element, so its
    // own text is empty.
    EXPECT_EQ(doc.FindChild("a")->GetText(), "");

    std::string wide;
    for (int i = 0; i < 200000; ++i)
        wide += "<b/>";
    EXPECT_TRUE(Parse(doc, wide));
}

} // namespace
