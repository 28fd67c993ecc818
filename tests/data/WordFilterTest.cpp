/*
 * Exercises the banned word filter, from loading its list to checking and masking texts. Each test
 * writes data\manner.txt, loads it and compares the answers. Words and texts are matched without
 * regard to case, character by character in code page 949, and what stands between ITEML tags is
 * left out. IsClean and HasBannedWord must give opposite answers, and Filter changes the text in
 * place.
 */
#include "DataTestSupport.h"

#include "data/tables/WordFilter.h"
#include "platform/text/Codepage.h"

namespace {

class WordFilterTest : public ClientFolderTest {
  protected:
    void SetUp() override {
        ClientFolderTest::SetUp();
        plat::codepage::SetCurrent(949);
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    CWordFilter Filter(const std::string& list) {
        Write("data\\manner.txt", list);
        CWordFilter f;
        EXPECT_TRUE(f.Load("manner.txt"));
        return f;
    }
};

TEST_F(WordFilterTest, LoadTrimsAndLowerCases) {
    // Blanks and tabs around words are trimmed, '#' separates two words on one line, and the blank
    // line and the "//" line add none. An empty word must not get in.
    auto f = Filter("  Foo  \r\nBAR#\tbaz#\r\n   \r\n//skip\r\n");
    EXPECT_EQ(f.Words(), (std::vector<std::string>{"foo", "bar", "baz"}));
    // A second load adds the words again; nothing changes in the answers.
    EXPECT_TRUE(f.Load("manner.txt"));
    EXPECT_EQ(f.Words().size(), 6u);
    EXPECT_FALSE(f.Load("absent.txt"));
}

TEST_F(WordFilterTest, Checking) {
    auto f = Filter("  Foo  \r\n");
    struct Case {
        const char* text;
        bool clean;
    };
    // A blank inside the word breaks the match, and a word after a closing tag is still found.
    const Case cases[] = {
        {"FOO", false},
        {"xfooy", false},
        {"a fOo", false},
        {"fo o", true},
        {"", true},
        {"<ITEML>abcfoo</ITEML>", true},
        {"<iteml>foo</ITEML> foo", false},
        {"<ITEML>foo", false}, // no closing tag: the payload is checked
        {"\xB0\xA1"
         "foo",
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.IsClean(c.text), c.clean) << c.text;
        EXPECT_EQ(f.HasBannedWord(c.text), !c.clean) << c.text;
    }
    // Long texts are checked to their end.
    std::string longText(5000, 'a');
    EXPECT_TRUE(f.IsClean(longText.c_str()));
    longText += "foo";
    EXPECT_FALSE(f.IsClean(longText.c_str()));
}

TEST_F(WordFilterTest, MatchesStartOnlyAtCharacterBoundaries) {
    // The word is the trail byte of a double-byte character followed by 'x': it is not in the text.
    Write("data\\manner.txt", "\x41x\r\n");
    CWordFilter f;
    ASSERT_TRUE(f.Load("manner.txt"));
    EXPECT_TRUE(f.IsClean("\xC1\x41x"));
    // Alone, 0x41 is the letter 'A', so list and text both become "ax" and match.
    EXPECT_FALSE(f.IsClean("\x41x"));
}

TEST_F(WordFilterTest, Masking) {
    std::string hangulWord = plat::codepage::K("나쁜");
    auto f = Filter("foo\r\n" + hangulWord + "\r\n");
    std::string s = "foo bar FOO";
    f.Filter(s);
    EXPECT_EQ(s, "*** bar ***");

    std::string h = plat::codepage::K("너는 나쁜 사람");
    f.Filter(h);
    // One star replaces one character, not one byte: the two syllables take four bytes and become
    // two stars, so the text gets shorter.
    EXPECT_EQ(h, plat::codepage::K("너는 ** 사람"));

    char buf[] = "<ITEML>foo</ITEML>foo";
    f.Filter(buf);
    EXPECT_STREQ(buf, "<ITEML>foo</ITEML>***");

    std::string longText = std::string(3000, 'a') + "foo";
    f.Filter(longText);
    EXPECT_EQ(longText, std::string(3000, 'a') + "***");
}

TEST_F(WordFilterTest, FirstMatchingWordOfTheListIsMasked) {
    auto f = Filter("ab\r\nabcd\r\n");
    std::string s = "abcd";
    f.Filter(s);
    // "ab" comes first in the list and wins over the longer "abcd"; the search goes on at "cd",
    // which matches nothing.
    EXPECT_EQ(s, "**cd");
}

} // namespace
