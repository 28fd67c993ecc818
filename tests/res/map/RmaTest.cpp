/*
 * Feeds text to the tokenizer and to the model description reader, as plain strings or as files,
 * and compares the results with values worked out by hand. The reader takes its values from
 * tokens, so a token the tokenizer drops or cuts shows up again as a wrong field. Message boxes
 * gather in boxes and are compared as an exact, ordered list, so one box too many or too few fails
 * a test. A test that expects boxes more than once has to clear the list in between.
 */
#include "MapFixture.h"
#include "platform/text/Codepage.h"
#include "res/ModelDesc.h"
#include "res/Tokenizer.h"

#include <cfloat>

namespace {

class RmaTest : public MapTest {};

TEST_F(RmaTest, TokenizerSplitsOnWhiteSpaceAndStopsAtTwoSlashes) {
    const std::string hangul = plat::codepage::K("포링 이름");
    // In "x 1// comment" the slashes touch the 1, and the whole word is lost with the comment. A
    // single slash, as in a/b, is an ordinary character.
    struct Case {
        std::string line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a b  c", {"a", "b", "c"}},
        {"  lead\ttab\r\n", {"lead", "tab"}},
        {"x 1 // comment", {"x", "1"}},
        {"x 1// comment", {"x"}},
        {"//all", {}},
        {"", {}},
        {" ", {}},
        {hangul, {plat::codepage::K("포링"), plat::codepage::K("이름")}},
        {"a/b c", {"a/b", "c"}},
    };
    // One tokenizer serves all cases, so a token left over from the line before would show as a
    // wrong count.
    CTokenizer t;
    for (const Case& c : cases) {
        t.Parse(c.line);
        ASSERT_EQ(t.GetCount(), static_cast<int>(c.tokens.size())) << c.line;
        for (int i = 0; i < t.GetCount(); ++i)
            EXPECT_EQ(t[i], c.tokens[static_cast<size_t>(i)]) << c.line;
    }
    // Bytes of 0x80 and above are never white space, even where the C library would say so.
    t.Parse(std::string("a\xA0"
                        "b"));
    EXPECT_EQ(t.GetCount(), 1);
    t.Parse(std::string(3000, 'z'));
    EXPECT_EQ(t[0].size(), CTokenizer::kMaxToken);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RmaTest, OutOfRangeIndexShowsTheErrorAndEveryToken) {
    CTokenizer t;
    t.Parse("one two");
    // Two tokens have the indexes 0 and 1, so 2 is the first one out of range. The read still
    // yields an empty string, after one box for the error and one for each token.
    EXPECT_EQ(t[2], "");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error in CTokenizer :: operator []", "one", "two"}));
}

TEST_F(RmaTest, ReadLineCutsLongLines) {
    // The first line has 1505 characters, of which 1023 are kept. The rest is thrown away with its
    // tail, so the next read starts at the second line.
    std::string text = std::string(1500, 'q') + " tail\nnext line\n";
    std::string_view s = text;
    CTokenizer t;
    ASSERT_TRUE(t.ReadLine(s));
    ASSERT_EQ(t.GetCount(), 1);
    EXPECT_EQ(t[0].size(), 1023u);
    ASSERT_TRUE(t.ReadLine(s));
    EXPECT_EQ(t[1], "line");
    EXPECT_FALSE(t.ReadLine(s));
}

TEST_F(RmaTest, DescriptionKeysAndActions) {
    Put("model/m.rma", std::vector<uint8_t>{});
    const std::string text = "#rsxname body.rsx\n"
                             "#action 3 4 0 7\n"
                             "#rsxname head.rsx\n"
                             "#action 5 1 2 3 10 11 12\n"
                             "#action 3 9 9 9\n"
                             "#interiorzoom 1.5\n"
                             "#interioroffsetx -4\n"
                             "#interioroffsety 6\n"
                             "#interiorframes 2 8\n"
                             "#shadowzoom 0.75 // shadow\n"
                             "\n"
                             "#bogus 1\n";
    folder.Write("data/model/m.rma", text);
    auto* r = dynamic_cast<CRmaRes*>(InstanceCResMgr().Get("m.rma"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_rsxNames, (std::vector<std::string>{"body.rsx", "head.rsx"}));
    // The highest action number is 5, which makes six entries. Numbers without a line of their
    // own, such as 0, hold first -1 and third 4.
    ASSERT_EQ(r->m_actions.size(), 6u);
    EXPECT_EQ(r->m_actions[0].first, -1);
    EXPECT_EQ(r->m_actions[0].third, 4);
    EXPECT_EQ(r->m_actions[3].first, 9);
    // The number after the action goes to third, the next two to first and second, and whatever
    // remains to further.
    EXPECT_EQ(r->m_actions[5].third, 1);
    EXPECT_EQ(r->m_actions[5].first, 2);
    EXPECT_EQ(r->m_actions[5].second, 3);
    EXPECT_EQ(r->m_actions[5].further, (std::vector<int32_t>{10, 11, 12}));
    // An action takes the index of the last #rsxname above it. Action 3 first stood under
    // body.rsx, index 0; its repeat under head.rsx replaces values and index and raises the box
    // about duplicates.
    EXPECT_EQ(r->m_actionModel[5], 1);
    EXPECT_EQ(r->m_actionModel[3], 1);
    EXPECT_EQ(r->m_actionModel[0], -1);
    EXPECT_FLOAT_EQ(r->m_interiorZoom, 1.5f);
    EXPECT_EQ(r->m_interiorOffsetX, -4);
    EXPECT_EQ(r->m_interiorOffsetY, 6);
    EXPECT_EQ(r->m_interiorFrames[1], 8);
    EXPECT_FLOAT_EQ(r->m_shadowZoom, 0.75f);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{plat::codepage::K("중복되는 액션이 있음"), "Syntax Error in Rma"}));
}

TEST_F(RmaTest, FirstActionAndOddLines) {
    CRmaRes r;
    r.LoadFromText("#action 3 4 0 7\n");
    ASSERT_EQ(r.m_actions.size(), 4u);
    EXPECT_EQ(r.m_actions[3].first, 0);
    EXPECT_EQ(r.m_actions[3].second, 7);
    EXPECT_EQ(r.m_actions[3].third, 4);
    EXPECT_EQ(r.m_actionModel[3], -1);
    EXPECT_EQ(r.m_actions[2].first, -1);
    EXPECT_TRUE(boxes.empty());
    // A value glued to the comment is dropped: the read goes through the out-of-range path.
    r.LoadFromText("#shadowzoom 2.0//x\n");
    EXPECT_FLOAT_EQ(r.m_shadowZoom, 0.0f);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error in CTokenizer :: operator []", "#shadowzoom"}));
    boxes.clear();
    // Action numbers that no table should hold are refused.
    r.LoadFromText("#action -1 1 1 1\n#action 2000000000 1 1 1\n");
    // The four entries come from the first call: LoadFromText adds to the object instead of
    // resetting it.
    EXPECT_EQ(r.m_actions.size(), 4u);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Syntax Error in Rma", "Syntax Error in Rma"}));
    // A missing file still loads, empty.
    CRmaRes none;
    EXPECT_TRUE(none.Load("model\\none.rma"));
    EXPECT_TRUE(none.m_actions.empty());
}

TEST_F(RmaTest, FloatsAreDecimalOnlyAndAlwaysFinite) {
    // Reading stops where the decimal number ends, so 12abc gives 12, 3e gives 3 and 0x10 gives
    // the 0 before the x. Values too large for a float stop at FLT_MAX with their sign.
    struct Case {
        const char* text;
        float value;
    } cases[] = {{"0x10", 0.0f}, {"inf", 0.0f}, {"infinity", 0.0f}, {"nan", 0.0f},        {"-1.5e2", -150.0f},
                 {" 7", 7.0f},   {"x", 0.0f},   {"12abc", 12.0f},   {".5", 0.5f},         {"+2.", 2.0f},
                 {"3e", 3.0f},   {"-", 0.0f},   {"1e39", FLT_MAX},  {"-1e999", -FLT_MAX}, {"1e-999", 0.0f}};
    for (const Case& c : cases) {
        CRmaRes r;
        r.LoadFromText(std::string("#interiorzoom\t") + c.text + "\n");
        EXPECT_EQ(r.m_interiorZoom, c.value) << c.text;
    }
}

} // namespace
