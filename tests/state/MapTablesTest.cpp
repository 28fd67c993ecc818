// The map tables read from small files the tests write (comments, open fields, CR LF, records split
// over lines, bad map-position files) and the lookups by map name with the instance rule.
#include "SocialFixture.h"
#include "state/GameStateMap.h"
#include "state/GameStateShops.h"

namespace {

class MapTables : public SocialTest {
  protected:
    // The base fixture is set up first, then the client folder is entered, because the tables are
    // written and loaded under relative "data/" paths.
    void SetUp() override {
        SocialTest::SetUp();
        EnterClientFolder();
    }
};

TEST_F(MapTables, PairTablesSkipCommentsAndOpenFieldsAndDropAnOddField) {
    WriteAll("data/mapNameTable.txt", "// names of maps # with marks # in the comment\r\n"
                                      "velmor.rsw#Velmor#\r\n"
                                      "alpha.rsw#Alpha#an open field\r\n"
                                      "1@arena.rsw#Arena#\r\n"
                                      "odd.rsw#");
    ASSERT_TRUE(g_mapState.LoadMapNameTable());
    ASSERT_EQ(g_mapState.m_mapNameTable.size(), 3u);
    EXPECT_STREQ(g_mapState.m_mapNameTable[0].first, "1@arena.rsw") << "sorted byte-wise";
    const std::string unknown = GetMsgString(187);
    struct Case {
        const char* name;
        std::string shown;
    } cases[] = {
        {"velmor.rsw", "Velmor"},    {"Velmor.rsw", unknown},  // the lookups are case-sensitive
        {"alpha.rsw", "Alpha"},      {"1@arena.rsw", "Arena"}, // '@' at position 1: looked up as it is
        {"1231@arena.rsw", "Arena"}, // an instanced copy: three characters before the base name go
        {"odd.rsw", unknown},        {"an open field", unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g_mapState.GetMapDisplayName(c.name), c.shown) << c.name;
    // The current map name is held without an extension while the table's key is "velmor.rsw", and
    // the lookup has to bridge the two.
    g_mapState.m_curMapName = "velmor";
    EXPECT_EQ(g_mapState.GetCurrentMapDisplayName(), "Velmor");
}

TEST_F(MapTables, MusicIndoorMinimapAndBuyingStoreTables) {
    WriteAll("data/mp3NameTable.txt", "velmor.rsw#bgm\\07.mp3#\r\n");
    // The indoor, minimap and buying store tables are plain lists, so two names on one line are
    // two entries and not a pair.
    WriteAll("data/indoorRswTable.txt", "1@cave.rsw#velmor_inn.rsw#\r\n");
    WriteAll("data/ExceptionMinimapNameTable.txt", "velmor_cellar01#a_very_long_map#\r\n");
    WriteAll("data/BuyingStoreItemList.txt", "501#1201#\r\nnone#-3");
    ASSERT_TRUE(g_mapState.LoadMp3NameTable());
    ASSERT_TRUE(g_mapState.LoadIndoorMapTable());
    ASSERT_TRUE(g_mapState.LoadMinimapExceptionTable());
    ASSERT_TRUE(g_mapState.LoadBuyingStoreItemList());
    EXPECT_EQ(g_mapState.GetMapBgmName("velmor.rsw"), "bgm\\07.mp3");
    // A map that is not in the table gets the default track instead of an empty name.
    EXPECT_EQ(g_mapState.GetMapBgmName("elsewhere.rsw"), "bgm\\01.mp3");
    EXPECT_TRUE(g_mapState.IsIndoorMap("velmor_inn.rsw"));
    EXPECT_TRUE(g_mapState.IsIndoorMap("0071@cave.rsw"));
    EXPECT_FALSE(g_mapState.IsIndoorMap("VELMOR_INN.rsw"));
    // "none" is a closed field and stays in the list, read as the number 0.
    EXPECT_EQ(g_shopState.m_buyingStoreItemIds, (std::vector<int>{501, 1201, 0}))
        << "the open last field is no field";
    // "velmor_cellar01" is exactly 15 characters long and is compared whole. "a_very_long_ma" has
    // 14 and matches nothing, so the comparison wants equal names and not a common beginning.
    struct Case {
        const char* map;
        bool allowed;
    } cases[] = {
        {"velmor_cellar01", false},
        {"velmor", true},
        {"a_very_long_map_name", false}, // cut to 15 characters before the comparison
        {"a_very_long_ma", true},
    };
    for (const Case& c : cases) {
        g_mapState.m_curMapName = c.map;
        EXPECT_EQ(g_mapState.IsMinimapAllowed(), c.allowed) << c.map;
    }
    // An empty list forbids nothing, so a map refused a moment ago is allowed again.
    g_mapState.m_minimapExceptionList.clear();
    g_mapState.m_curMapName = "velmor_cellar01";
    EXPECT_TRUE(g_mapState.IsMinimapAllowed());
}

TEST_F(MapTables, ViewPointAndFogRecordsMayBeSplitBetweenFields) {
    // A record is a name and nine values. A line break after a closed field does not end it, so
    // "b.rsw" takes four values from its first line and five from the next, while "c.rsw" has two
    // and is never completed.
    WriteAll("data/ViewPointTable.txt", "b.rsw#1#2#3#4#\r\n5#6#7#8#9#\r\n"
                                        "a.rsw#-45#300#0#\r\n-45#300#0#45#60#0#\r\n"
                                        "c.rsw#1#2#");
    WriteAll("data/fogParameterTable.txt", "demo.rsw#0.1#0.9#0xff9090a0#0.3#\r\ncut.rsw#1#2\r\n#3#4#");
    ASSERT_TRUE(g_mapState.LoadViewPointTable());
    ASSERT_TRUE(g_mapState.LoadFogParameterTable());
    ASSERT_EQ(g_mapState.m_viewPointTable.size(), 2u) << "the unfinished record is dropped";
    // Starts at -1, which is neither answer, so both 1 and 0 show that the lookup wrote the flag.
    int found = -1;
    const auto& b = g_mapState.GetViewPoint("b.rsw", &found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(b, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(g_mapState.GetViewPoint("a.rsw", &found)[8], "0");
    const auto& none = g_mapState.GetViewPoint("z.rsw", &found);
    EXPECT_EQ(found, 0);
    // A miss still gives nine empty strings, so a caller may index the values before looking at
    // the flag.
    EXPECT_EQ(none, std::vector<std::string>(9));
    EXPECT_EQ(g_mapState.GetFogParameterText("demo.rsw", &found),
              (std::vector<std::string>{"0.1", "0.9", "0xff9090a0", "0.3"}));
    // "2" is broken by the line break and lost; the empty field after it keeps the record whole.
    EXPECT_EQ(g_mapState.GetFogParameterText("cut.rsw", &found),
              (std::vector<std::string>{"1", "", "3", "4"}));
    EXPECT_EQ(g_mapState.GetFogParameterText("nowhere.rsw", &found), std::vector<std::string>(4));
    EXPECT_EQ(found, 0);
}

TEST_F(MapTables, WithoutAViewPointFileEveryLookupAnswersNotFound) {
    EXPECT_FALSE(g_mapState.LoadViewPointTable());
    int found = -1;
    EXPECT_EQ(g_mapState.GetViewPoint("velmor.rsw", &found), std::vector<std::string>(9));
    EXPECT_EQ(found, 0);
}

TEST_F(MapTables, MapPositionsByGroupWithTheGroupsBoundingRectangles) {
    // "2@" declares the number of groups, and the records follow as group, name, left, top, right,
    // bottom.
    ASSERT_TRUE(g_mapState.ParseMapPosTable("2@\r\n0#a#10#10#20#20#\r\n0#b@x#5#15#25#18#\r\n"
                                             "1#c#100#100#110#110#\r\n"));
    ASSERT_EQ(g_mapState.m_mapPosGroups.size(), 2u);
    EXPECT_EQ(g_mapState.m_mapPosGroups[0].size(), 2u);
    EXPECT_EQ(g_mapState.m_mapPosGroups[1].count("c"), 1u);
    EXPECT_EQ(g_mapState.m_mapPosTable.size(), 3u);
    EXPECT_EQ(g_mapState.m_mapPosTable.count("b@x"), 1u) << "a later '@' is part of the name";
    // The rectangle encloses the group's maps: left min(10, 5) = 5, top min(10, 15) = 10, right
    // max(20, 25) = 25, bottom max(20, 18) = 20.
    const CGameStateMap::MapRect g0 = g_mapState.m_mapGroupRects[0];
    EXPECT_EQ(std::vector<int>({g0.left, g0.top, g0.right, g0.bottom, g0.valid}),
              std::vector<int>({5, 10, 25, 20, 1}));
    const CGameStateMap::MapRect g1 = g_mapState.m_mapGroupRects[1];
    EXPECT_EQ(std::vector<int>({g1.left, g1.top, g1.right, g1.bottom}),
              std::vector<int>({100, 100, 110, 110}));
}

TEST_F(MapTables, MapPositionFilesTheFormatDoesNotAllowAreRefused) {
    // A bad count leaves nothing behind. With a good count, a bad record makes the parse answer
    // false, yet the valid records beside it are kept, as "b" is.
    struct Case {
        const char* what;
        const char* text;
        size_t groups;
        std::vector<std::string> kept;
    } cases[] = {
        {"a negative count", "-1@\r\n0#a#1#1#2#2#\r\n", 0, {}},
        {"a count beyond the file", "99999999999@\r\n0#a#1#1#2#2#\r\n", 0, {}},
        {"a record before the count", "0#a#1#1#2#2#\r\n1@\r\n", 0, {}},
        {"no count at all", "0#a#1#1#2#2#\r\n", 0, {}},
        {"a group outside the count", "1@\r\n3#a#1#1#2#2#\r\n0#b#1#1#2#2#\r\n", 1, {"b"}},
        {"a group number that is no number", "1@\r\nx#a#1#1#2#2#\r\n", 1, {}},
    };
    // The cases share one map state, so each parse must drop the result of the one before: the
    // last case expects no names although "b" was kept just ahead of it.
    for (const Case& c : cases) {
        EXPECT_FALSE(g_mapState.ParseMapPosTable(c.text)) << c.what;
        EXPECT_EQ(g_mapState.m_mapPosGroups.size(), c.groups) << c.what;
        std::vector<std::string> kept;
        for (const auto& [name, rect] : g_mapState.m_mapPosTable)
            kept.push_back(name);
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

TEST_F(MapTables, RswNamesAndTheInstanceRule) {
    // Names longer than four characters have their last three replaced by "rsw", whether or not a
    // dot comes before them: "abcde" becomes "ab" + "rsw". Four characters or fewer stay as they
    // are.
    struct Case {
        const char* name;
        const char* rsw;
    } cases[] = {
        {"abcd", "abcd"},
        {"velmor.gat", "velmor.rsw"},
        {"abcde", "abrsw"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(g_mapState.GetRswName(c.name), c.rsw) << c.name;
    EXPECT_EQ(CGameStateMap::ApplyInstanceRule("0011@tower"), "1@tower");
    // A base name passes through unchanged, so applying the rule twice does no more than applying
    // it once.
    EXPECT_EQ(CGameStateMap::ApplyInstanceRule("1@tower"), "1@tower");
    EXPECT_EQ(CGameStateMap::ApplyInstanceRule("abc@x"), "abc@x") << "'@' at position 3 is not past it";
}

} // namespace
