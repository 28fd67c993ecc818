// The link-tag codec: base 62, item-link payloads written from records and read back (also from
// broken and hostile payloads), and the navigation-link spans. Expected payloads are worked by hand
// from the digit alphabet "0-9a-zA-Z" and the separators "%&(*+,".
#include "ui/markup/TagCodec.h"
#include "PakFixture.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class TagCodecTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearItemTables();
        auto& t = ItemDescTable();
        t[501].identifiedName = "Healing Draught";
        t[1201].identifiedName = "Velmor Blade"; // no card slots
        t[1202].identifiedName = "Eastreach Bow";
        t[1202].slotCount = 2;
        t[4001].identifiedName = "Mossling Card";
        t[7001].identifiedName = "UNKNOWN ITEM (7001)";
    }
    void TearDown() override { ClearItemTables(); }

    static CItemRecord Item(int id, int type, int location, int refine, int view,
                            std::initializer_list<int> cards) {
        CItemRecord r;
        r.SetItemId(id);
        r.m_type = type;
        r.m_location = location;
        r.m_refiningLevel = refine;
        r.m_viewValue = view;
        int slot = 0;
        for (int c : cards)
            r.SetCard(c, slot++);
        r.m_isIdentified = 1;
        return r;
    }
};

TEST(Base62, EncodesAtLeastTwoDigitsAndDecodesAnyLength) {
    const struct {
        int value;
        const char* digits;
    } cases[] = {{0, "00"},    {5, "05"},    {61, "0Z"},   {62, "10"},    {100, "1C"},
                 {1000, "g8"}, {1201, "jn"}, {3843, "ZZ"}, {3844, "100"}, {4001, "12x"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CTagCodec::EncodeBase62(c.value), c.digits) << c.value;
        EXPECT_EQ(CTagCodec::DecodeBase62(c.digits), c.value) << c.digits;
    }
    // A byte outside the alphabet counts 0 but keeps its place.
    EXPECT_EQ(CTagCodec::DecodeBase62("?5"), 5);
    EXPECT_EQ(CTagCodec::DecodeBase62("5?"), 310);
    EXPECT_EQ(CTagCodec::DecodeBase62(""), 0);
    // 62^5 still fits; 62^6 wraps modulo 2^32 instead of overflowing a signed sum.
    EXPECT_EQ(CTagCodec::DecodeBase62("100000"), 916132832);
    EXPECT_EQ(CTagCodec::DecodeBase62("1000000"), 965660736);
    // A negative value is written as its unsigned pattern and reads back as the same bits.
    EXPECT_EQ(CTagCodec::DecodeBase62(CTagCodec::EncodeBase62(-1)), -1);
}

TEST_F(TagCodecTest, RecordsBecomePayloadsByteForByte) {
    CItemRecord withCard = Item(1201, 4, 16, 7, 0, {4001});
    CItemRecord emptyCards = Item(1201, 4, 0, 7, 0, {});
    CItemRecord twoSlots = Item(1202, 3, 0, 0, 5, {});
    CItemRecord farLocation = Item(501, 0, 62, 0, 0, {});
    CItemRecord options = Item(501, 0, 0, 0, 0, {});
    options.m_optionCount = 2;
    options.SetOption(1u | 100u << 16, 0, 0);
    options.SetOption(0xFFFEu | 0xFFFFu << 16, 255, 1); // id -2, value -1
    const struct {
        const CItemRecord* item;
        const char* payload;
    } cases[] = {
        {&withCard, "0000g1jn%07&00(12x(00(00(00"},
        // The four empty card groups of an item without slots (four pieces of "(00").
        {&emptyCards, "000001jn%07&00(00(00(00(00"},
        {&twoSlots, "000000jo&05(00(00"},
        {&farLocation, "00010085&00(00(00(00(00"},
        {&options, "00000085&00(00(00(00(00*01+00,1C*h30+47,h31"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTagCodec::EncodeItemLinkPayload(*c.item), c.payload) << c.payload;
}

TEST_F(TagCodecTest, PayloadsDecodeIntoTheirFields) {
    const struct {
        const char* payload;
        std::vector<std::pair<int, int>> fields; // entry, value
    } cases[] = {
        {"0000g1jn%07&00(12x(00(00(00",
         {{0, 16}, {1, 1}, {2, 1201}, {3, 7}, {4, 0}, {5, 4}, {6, 4001}, {7, 0}, {11, 0}}},
        // Exactly five characters: the sixth reads as the terminator.
        {"0000g", {{0, 16}, {1, 0}, {2, 0}, {5, -1}}},
        // No card group: the option count stands at entry 7 and the options from entry 8.
        {"000001jn&00*01+02,03", {{2, 1201}, {5, -1}, {7, 1}, {8, 1}, {9, 2}, {10, 3}}},
        // Four cards: the count at 11, the options from 12.
        {"000001jn&00(01(02(03(04*05+06,07", {{5, 4}, {6, 1}, {9, 4}, {11, 1}, {12, 5}, {13, 6}, {14, 7}}},
        // Bytes from 0x80 up, the double quote and the full stop are skipped.
        {"000001j\xB0\".n&05", {{2, 1201}, {4, 5}}},
        // Another separator stores into the field of its index ("$" is 2, "-" is 11).
        {"000000$0a-0b", {{2, 10}, {11, 11}}},
    };
    for (const auto& c : cases) {
        ItemLinkFields f;
        CTagCodec::DecodeItemLinkPayload(c.payload, f);
        ASSERT_EQ(f.size(), 260u) << c.payload;
        for (auto [entry, value] : c.fields)
            EXPECT_EQ(f[static_cast<size_t>(entry)], value) << c.payload << " entry " << entry;
    }
    ItemLinkFields f{1, 2, 3};
    CTagCodec::DecodeItemLinkPayload("0000", f);
    EXPECT_TRUE(f.empty());
}

TEST_F(TagCodecTest, HostilePayloadsStayInsideTheFieldsAndTheRecord) {
    // 300 card groups and 12 options of 4 numbers: at most 4 cards and 5 options are kept.
    std::string cards = "000001jn&00";
    for (int i = 0; i < 300; ++i)
        cards += "(0" + std::string(1, "123456789"[i % 9]);
    cards += "*01+02,03,04*05+06,07,08*09+0a,0b*0c+0d,0e*0f+0g,0h*0i+0j,0k*0l*0m*0n*0o*0p*0q";
    ItemLinkFields f;
    CTagCodec::DecodeItemLinkPayload(cards, f);
    ASSERT_EQ(f.size(), 260u);
    EXPECT_EQ(f[5], 4);
    EXPECT_EQ(f[6], 1);
    EXPECT_EQ(f[9], 4);
    EXPECT_EQ(f[11], 5);
    EXPECT_EQ(f[12], 1); // the numbers follow in order, four of the first option included
    EXPECT_EQ(f[15], 4);
    EXPECT_EQ(f[26], 15);
    EXPECT_EQ(f[27], 0);

    CItemRecord r;
    ASSERT_TRUE(CTagCodec::BuildItemFromLinkPayload(f, r));
    EXPECT_EQ(r.m_optionCount, 5);

    // A foreign card count in entry 5 ("'" is field 5) and a huge option count are held to the
    // record's four cards and five options.
    CTagCodec::DecodeItemLinkPayload("000001jn'ZZZZ", f);
    EXPECT_EQ(f[5], CTagCodec::DecodeBase62("ZZZZ"));
    CItemRecord s;
    ASSERT_TRUE(CTagCodec::BuildItemFromLinkPayload(f, s));
    EXPECT_EQ(s.m_optionCount, 0);
    ItemLinkFields big(260, 0);
    big[2] = 501;
    big[5] = -1;
    big[7] = 1000000;
    CItemRecord t;
    ASSERT_TRUE(CTagCodec::BuildItemFromLinkPayload(big, t));
    EXPECT_EQ(t.m_optionCount, 5);
}

TEST_F(TagCodecTest, RecordsSurviveTheRoundTrip) {
    CItemRecord a = Item(1201, 4, 16, 7, 0, {4001});
    CItemRecord b = Item(501, 0, 2, 0, 300, {});
    b.m_optionCount = 2;
    b.SetOption(0xFFFEu | 0xFFFFu << 16, 255, 0);
    b.SetOption(40u | 2000u << 16, 3, 1);
    for (const CItemRecord* item : {&a, &b}) {
        ItemLinkFields f;
        CTagCodec::DecodeItemLinkPayload(CTagCodec::EncodeItemLinkPayload(*item), f);
        CItemRecord r;
        ASSERT_TRUE(CTagCodec::BuildItemFromLinkPayload(f, r));
        EXPECT_EQ(r.GetItemId(), item->GetItemId());
        EXPECT_EQ(r.m_location, item->m_location);
        EXPECT_EQ(r.m_refiningLevel, item->m_refiningLevel);
        EXPECT_EQ(r.m_viewValue, item->m_viewValue);
        EXPECT_EQ(r.IsEquipment(), item->IsEquipment());
        EXPECT_EQ(r.m_isIdentified, 1);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(r.m_slot[k], item->m_slot[k]);
        ASSERT_EQ(r.m_optionCount, item->m_optionCount);
        for (int k = 0; k < r.m_optionCount; ++k) {
            EXPECT_EQ(r.m_options[k].id, item->m_options[k].id);
            EXPECT_EQ(r.m_options[k].value, item->m_options[k].value);
            EXPECT_EQ(r.m_options[k].param, item->m_options[k].param);
        }
        EXPECT_EQ(r.GetDisplayName(), item->GetDisplayName());
    }
}

TEST_F(TagCodecTest, NoItemIsBuiltFromNothingOrAnUnknownItem) {
    CItemRecord r;
    r.SetItemId(42);
    EXPECT_FALSE(CTagCodec::BuildItemFromLinkPayload({}, r));
    EXPECT_EQ(r.GetItemId(), 42);
    ItemLinkFields f;
    CTagCodec::DecodeItemLinkPayload("000000" + CTagCodec::EncodeBase62(7001), f);
    EXPECT_FALSE(CTagCodec::BuildItemFromLinkPayload(f, r));
    EXPECT_EQ(r.GetItemId(), 42);
    EXPECT_EQ(r.m_extraName, "UNKNOWN ITEM (7001)");
    EXPECT_EQ(r.m_isIdentified, 0);
    // Options without a card group are read where the decoder put them.
    CTagCodec::DecodeItemLinkPayload("00000085&00*0a+01,0b", f);
    ASSERT_TRUE(CTagCodec::BuildItemFromLinkPayload(f, r));
    ASSERT_EQ(r.m_optionCount, 1);
    EXPECT_EQ(r.m_options[0].id, 10);
    EXPECT_EQ(r.m_options[0].param, 1);
    EXPECT_EQ(r.m_options[0].value, 11);
}

TEST(NaviLinks, SpansAreBuiltParsedAndShown) {
    EXPECT_EQ(CTagCodec::MakeNaviLinkTag("Velmor", -5, -1), "<NAVIL>Velmorg8g8</NAVIL>");
    EXPECT_EQ(CTagCodec::MakeNaviLinkTag("Velmor", 1000, 15), "<NAVIL>Velmorg80f</NAVIL>");
    const struct {
        const char* span;
        const char* bracketed;
        const char* plain;
    } shown[] = {
        {"<NAVIL>Velmorg8g8</NAVIL>", "<Velmor>", "Velmor"},
        {"<NAVIL>Velmorg80f</NAVIL>", "<Velmor 1000,15>", "Velmor 1000,15"},
        {"<NAVIL>Eastreach0a0b</NAVIL>", "<Eastreach 10,11>", "Eastreach 10,11"},
        {"no tag", "< 0,0>", " 0,0"},
        {"ab</NAVIL>", "< 0,0>", " 0,0"},
    };
    for (const auto& c : shown) {
        EXPECT_EQ(CTagCodec::FormatNaviLinkText(c.span, true), c.bracketed) << c.span;
        EXPECT_EQ(CTagCodec::FormatNaviLinkText(c.span, false), c.plain) << c.span;
    }

    const struct {
        const char* span;
        bool ok;
        const char* name;
        int x, y;
    } parsed[] = {
        {"<NAVIL>Velmor0a0b</NAVIL>", true, "Velmor", 10, 11},
        {"x<NAVIL>Velmor0a0b", true, "keep", -7, -7},   // no closing tag: nothing read
        {"ab</NAVIL>", false, "keep", -7, -7},          // fewer than four characters
        {"<NAVIL>0a0b</NAVIL>", false, "", 10, 11},     // no name
        {"<NAVIL>ab</NAVIL>", false, "", 47 * 62, 631}, // digits inside the opening tag, no name
    };
    for (const auto& c : parsed) {
        std::string name = "keep";
        int x = -7, y = -7;
        EXPECT_EQ(CTagCodec::ParseNaviLinkPayload(c.span, &name, &x, &y), c.ok) << c.span;
        EXPECT_EQ(name, c.name) << c.span;
        EXPECT_EQ(x, c.x) << c.span;
        EXPECT_EQ(y, c.y) << c.span;
    }

    const std::string two = "go <NAVIL>Velmor0a0b</NAVIL> or <NAVIL>Eastreachg8g8</NAVIL>!";
    EXPECT_EQ(CTagCodec::FormatFirstNaviLink(two), "go <Velmor 10,11> or <NAVIL>Eastreachg8g8</NAVIL>!");
    EXPECT_EQ(CTagCodec::FormatFirstNaviLink("a<NAVIL>Velmor0a0b"), "a<NAVIL>Velmor0a0b");
    EXPECT_EQ(CTagCodec::FormatFirstNaviLink("plain"), "plain");
    EXPECT_EQ(CTagCodec::ExtractFirstNaviLink(two), "<NAVIL>Velmor0a0b</NAVIL>");
    EXPECT_EQ(CTagCodec::ExtractFirstNaviLink("a<NAVIL>Velmor0a"), "<NAVIL>Velmor0a");
    EXPECT_EQ(CTagCodec::ExtractFirstNaviLink("plain"), "plain");
}

TEST(LinkTags, AnyOfTheFourLinkTagsCounts) {
    const struct {
        const char* text;
        bool has;
    } cases[] = {{"<NAVIL>", true}, {"x</NAVIL>", true}, {"<ITEML>", true},         {"a</ITEML>b", true},
                 {"<ITEM>", false}, {"<navil>", false},  {"<NAVI>x</NAVI>", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(CTagCodec::HasLinkTag(c.text), c.has) << c.text;
}

/// A message table written for the test: ids not given are empty.
class MsgTags : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::map<int, std::string> texts = {
            {0, "zero"},        {5, "Healing Draught"}, {12, "Buy %s now"},
            {20, "%5.2f each"}, {21, "a%xb%s"},         {22, "%d+%d=%d"},
            {23, "%*d|%d"},     {24, "100%"},           {25, "[%s]"},
            {26, "%d"},         {27, "50% off %s"},     {30, "<MSG>30</MSG>"},
            {581, "(no name)"},
        };
        std::string table;
        for (int id = 0; id <= 581; ++id) {
            auto it = texts.find(id);
            table += (it == texts.end() ? std::string() : it->second) + "#";
        }
        folder.Write("data/msgStringTable.txt", table);
        LoadMsgStringTable();
    }
    void TearDown() override { ResetMsgStringTable(); }
    vel::test::ScopedClientFolder folder;
};

TEST_F(MsgTags, MessageSpansExpandWithTheirArguments) {
    const std::string longArg(300, 'x');
    const struct {
        std::string text, expanded;
    } expand[] = {
        {"x<MSG>12,abc</MSG>y", "xBuy abc nowy"},
        {"<MSG>12</MSG>|<MSG>5</MSG>", "Buy %s now|Healing Draught"},
        // A second span without its closing tag: the text as it was given, nothing replaced.
        {"x<MSG>12,abc</MSG>y<MSG>5", "x<MSG>12,abc</MSG>y<MSG>5"},
        {"</MSG><MSG>5", "</MSG><MSG>5"},
        {"<MSG>abc</MSG>", "zero"},
        {"<MSG>99999</MSG>", "NO MSG : 99999"},
        {"<MSG>99999999999999,q</MSG>", "NO MSG : 2147483647"},
        // A message that holds a span is not expanded again, so it cannot expand for ever.
        {"<MSG>30</MSG>!", "<MSG>30</MSG>!"},
        {"<MSG>25," + longArg + "</MSG>", "[" + longArg + "]"},
        {"no tags", "no tags"},
    };
    for (const auto& c : expand)
        EXPECT_EQ(CTagCodec::ExpandMsgTags(c.text), c.expanded) << c.text;

    const struct {
        const char* payload;
        int id;
        const char* text;
    } format[] = {
        {"12,MsgStr(5)", 12, "Buy Healing Draught now"},
        {"12,MsgStr(", 12, "Buy MsgStr( now"},
        {"12", 12, "Buy %s now"},
        {"12,", 12, "Buy %s now"},
        {"20,1.5", 20, " 1.50 each"},
        // Another letter takes the text before it along; the next argument fills the next "%".
        {"21,p,q", 21, "bq"},
        {"27,x", 27, "ff %s"},
        // Conversions left without an argument stay; arguments left without one are dropped.
        {"22,1,2", 22, "1+2=%d"},
        {"26,MsgStr(5)", 26, "0"},
        {"26,7,8,9", 26, "7"},
        // Neither a "*" width nor a "%" with no letter after it reads an argument or the text's end.
        {"23,7,8", 23, "%*d|%d"},
        {"24,5", 24, "100%"},
    };
    for (const auto& c : format)
        EXPECT_EQ(CTagCodec::FormatMsgTag(c.payload, c.id), c.text) << c.payload;
}

TEST(TextMarkers, CommaListsAndNrFlag) {
    const struct {
        const char* text;
        std::vector<std::string> parts;
    } split[] = {
        {"a,,b,", {"a", "", "b"}}, {"a,", {"a"}}, {",", {""}}, {"", {}}, {"abc", {"abc"}}, {",x", {"", "x"}},
    };
    for (const auto& c : split) {
        std::vector<std::string> parts = {"kept"};
        CTagCodec::SplitByComma(c.text, parts);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(parts, expected) << c.text;
    }
    const struct {
        const char* text;
        uint8_t flag;
        const char* rest;
    } nr[] = {{"<NR>Hi<NR>", 1, "Hi<NR>"}, {"Hi<NR>", 1, "Hi"}, {"Hi", 0, "Hi"}, {"a<NR", 0, "a<NR"}};
    for (const auto& c : nr)
        EXPECT_EQ(CTagCodec::TakeNrTag(c.text), std::make_pair(c.flag, std::string(c.rest))) << c.text;
}

TEST_F(MsgTags, NamelessEntriesCarryTheMarker) {
    EXPECT_EQ(CTagCodec::MakeNamelessName(), "(no name)<NAMELESS>");
    EXPECT_EQ(CTagCodec::CutNamelessMarker(CTagCodec::MakeNamelessName()), "(no name)");
    EXPECT_EQ(CTagCodec::CutNamelessMarker("Ana"), "Ana");
}

TEST(TagCodecInstance, CreatedOnceAndDestroyed) {
    CTagCodec::DestroyInstance();
    EXPECT_TRUE(CTagCodec::CreateInstance());
    EXPECT_FALSE(CTagCodec::CreateInstance());
    ASSERT_NE(g_tagCodec, nullptr);
    EXPECT_EQ(g_tagCodec->m_valid, 1);
    CTagCodec::DestroyInstance();
    EXPECT_EQ(g_tagCodec, nullptr);
}

} // namespace
