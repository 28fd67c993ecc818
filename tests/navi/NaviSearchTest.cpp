/*
 * Checks the navigation manager's text search against four small maps built in memory. A test
 * writes the query prefixes into a message table in a scoped client folder, loads it, and then
 * passes a query and a category to Search. The hits are flattened to lines of text, so content and
 * order are compared in one step. The loaded message table is shared state: it must be in place
 * before a query runs and is reset after each test. ClassifyQuery, which sorts a split query into
 * its form, is also tested on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PakFixture.h"
#include "data/tables/MsgString.h"
#include "navi/NavigationMgr.h"

namespace {

// The level ends up as the x of the monster's object. The id stays 0 where a row gives none.
struct Mob {
    const char* name;
    int level;
    const char* dbName;
    int id = 0;
};
struct Npc {
    const char* name;
    int x, y;
};
struct MapSpec {
    const char* name;
    const char* display;
    std::vector<Npc> npcs;
    std::vector<Mob> mobs;
};

// The query prefixes come from the message table; a test may swap them for other texts.
void WritePrefixes(const vel::test::ScopedClientFolder& folder, const char* special, const char* level,
                   const char* separator, const char* all) {
    // The loop writes one row per id up to kMsgStringCount, so that row 2322 really is id 2322. An
    // empty text becomes "m", which keeps each row filled. The file has to be written before
    // LoadMsgStringTable runs, or the old prefixes would stay in force.
    std::string table;
    for (int id = 0; id < kMsgStringCount; ++id) {
        const char* text = id == 2322   ? special
                           : id == 2323 ? level
                           : id == 2324 ? separator
                           : id == 2325 ? all
                                        : "";
        table += std::string(*text ? text : "m") + "#\r\n";
    }
    folder.Write("data/msgStringTable.txt", table);
    LoadMsgStringTable();
}

class NaviSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        WritePrefixes(folder, "$$", "$$lv", "~", "$$all");
        // The names overlap: "Velmor" occurs in two maps and one monster, Aldric stands on two
        // maps, and Slime Queen carries the database name of Velmor Slime.
        const MapSpec maps[] = {
            {"velmor",
             "Velmor Town",
             {{"Aldric", 150, 180}, {"Guard Captain", 20, 30}},
             {{"Velmor Slime", 3, "VELMOR_SLIME", 40 * 65536 + 1002}}},
            {"eastreach_fields",
             "Eastreach Fields",
             {{"Aldric", 60, 300}},
             {{"Marsh Toad", 12, "MARSH_TOAD", 8 * 65536 + 1031},
              {"Marsh Toad King", 25, "MARSH_TOAD_KING"},
              {"Slime Queen", 20, "VELMOR_SLIME"}}},
            {"velmor_in01", "Velmor Inn", {{"Innkeeper Tova", 40, 40}}, {{"Cellar Rat", 1, "CELLAR_RAT"}}},
            {"gl_in01", "Gloom Hall", {}, {{"Gloom Bat", 40, "GLOOM_BAT"}}},
        };
        for (const MapSpec& m : maps) {
            // MapCount() is read before AddMap, so the maps are numbered 0 to 3 in the order of
            // the table, which the expected results follow too.
            auto* map = new CNavi_Map(mgr.MapCount(), m.name, m.display, 100, 100, 5001);
            for (const Npc& n : m.npcs)
                map->AddNpc(new CNavi_Object(100, 46, n.name, nullptr, n.x, n.y, map));
            // The level goes in as x and 0x0100 as y, so the level 3 slime is listed as "3,256".
            for (const Mob& b : m.mobs)
                map->AddMonster(new CNavi_Object(300, b.id, b.name, b.dbName, b.level, 0x0100, map));
            mgr.AddMap(map);
        }
    }
    // The table outlives the fixture, so without this the prefixes would leak into later tests.
    void TearDown() override { ResetMsgStringTable(); }

    /// The results as "kind name x,y" lines.
    static std::vector<std::string> Describe(const std::vector<NaviSearchResult>& results) {
        std::vector<std::string> out;
        for (const NaviSearchResult& r : results)
            out.push_back(std::to_string(r.kind) + " " + r.name + " " + std::to_string(r.x) + "," +
                          std::to_string(r.y));
        return out;
    }
    // Search returns true even when nothing matches, so an empty list passes here. A query without
    // words returns false and can't go through this helper. Category 0 covers all kinds, 1 maps, 2
    // NPCs and 3 monsters.
    std::vector<std::string> Find(const std::string& query, int category = 0) {
        std::vector<NaviSearchResult> results;
        EXPECT_TRUE(mgr.Search(query, category, results)) << query;
        return Describe(results);
    }

    vel::test::ScopedClientFolder folder;
    CNavigationMgr mgr;
};

using Lines = std::vector<std::string>;

} // namespace

// The category limits what is looked up, not what is listed: "velmor" in category 1 still brings
// the map's slime at -1000,-1000, but not the 3,256 entry found by its own name. Slime Queen is
// absent from "VELMOR" because plain words are not compared with database names.
TEST_F(NaviSearch, PlainWordsFindMapsNpcsAndMonstersByCategory) {
    struct Case {
        const char* query;
        int category;
        Lines expect;
    } cases[] = {
        {"slime", 0, {"3 Velmor Slime 3,256", "3 Slime Queen 20,256"}},
        // A map brings all its monsters along, then come the ones found by their own name.
        {"VELMOR", 0, {"1 velmor -1,-1", "3 Velmor Slime -1000,-1000", "3 Velmor Slime 3,256"}},
        {"town", 0, {"1 velmor -1,-1", "3 Velmor Slime -1000,-1000"}},
        // Indoor maps are not found by name, except gl_in01; their NPCs and monsters are.
        {"inn", 0, {"2 Innkeeper Tova 40,40"}},
        {"gloom", 0, {"1 gl_in01 -1,-1", "3 Gloom Bat -1000,-1000", "3 Gloom Bat 40,256"}},
        {"aldric", 0, {"2 Aldric 150,180", "2 Aldric 60,300"}},
        {"aldric", 2, {"2 Aldric 150,180", "2 Aldric 60,300"}},
        {"aldric", 3, {}},
        {"aldric", 1, {}},
        {"velmor", 1, {"1 velmor -1,-1", "3 Velmor Slime -1000,-1000"}},
        {"slime", 1, {}},
        {"slime", 3, {"3 Velmor Slime 3,256", "3 Slime Queen 20,256"}},
        // Every word must occur, in any order; two halves of a map name around its underscore match.
        {"fields eastreach",
         0,
         {"1 eastreach_fields -1,-1", "3 Marsh Toad -1000,-1000", "3 Marsh Toad King -1000,-1000",
          "3 Slime Queen -1000,-1000"}},
        {"eastreach velmor", 0, {}},
        {"toad king", 0, {"3 Marsh Toad King 25,256"}},
        {"  toad   KING  ", 0, {"3 Marsh Toad King 25,256"}},
        {"Marsh\tToad", 0, {}}, // a tab is part of the word
        {"nothing-like-it", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.query, c.category), c.expect) << "'" << c.query << "' category " << c.category;
}

// Both ends of a level range count: 10~20 takes 12 and 20 but not 25. Hits keep map order, so
// $$lv20~ lists levels 25, 20, 40. A database name must match whole and in its case, so MARSH_TOAD
// does not bring MARSH_TOAD_KING.
TEST_F(NaviSearch, SpecialForms) {
    struct Case {
        const char* query;
        Lines expect;
    } cases[] = {
        {"$$lv10~20", {"3 Marsh Toad 12,256", "3 Slime Queen 20,256"}},
        {"$$lv12", {"3 Marsh Toad 12,256"}},
        {"$$lv20~", {"3 Marsh Toad King 25,256", "3 Slime Queen 20,256", "3 Gloom Bat 40,256"}},
        {"$$lv10~20 ignored words", {"3 Marsh Toad 12,256", "3 Slime Queen 20,256"}},
        // Ranges that do not parse are searched as the plain word, which finds nothing here.
        {"$$lv0~5", {}},
        {"$$lv20~10", {}},
        {"$$lv10~201", {}},
        {"$$lvx", {}},
        {"$$lv", {}},
        {"$$DB MARSH_TOAD", {"3 Marsh Toad 12,256"}},
        {"$$DB VELMOR_SLIME", {"3 Velmor Slime 3,256", "3 Slime Queen 20,256"}},
        {"$$DB marsh_toad", {}},
        {"$$DB", {}},
        {"$$DB MARSH_TOAD MARSH_TOAD_KING", {}},
        {"$$other toad", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.query), c.expect) << c.query;

    // A listing of everything: maps without "_in" (no exception here), then NPCs, then monsters, map by map.
    const Lines all = {"1 velmor -1,-1",         "2 Aldric 150,180",         "2 Guard Captain 20,30",
                       "3 Velmor Slime 3,256",   "1 eastreach_fields -1,-1", "2 Aldric 60,300",
                       "3 Marsh Toad 12,256",    "3 Marsh Toad King 25,256", "3 Slime Queen 20,256",
                       "2 Innkeeper Tova 40,40", "3 Cellar Rat 1,256",       "3 Gloom Bat 40,256"};
    EXPECT_EQ(Find("$$all"), all);
    EXPECT_EQ(Find("$$all", 2), (Lines{"2 Aldric 150,180", "2 Guard Captain 20,30", "2 Aldric 60,300",
                                       "2 Innkeeper Tova 40,40"}));
    // Unlike a map found by a plain word, a listed map brings no monsters along.
    EXPECT_EQ(Find("$$all", 1), (Lines{"1 velmor -1,-1", "1 eastreach_fields -1,-1"}));
}

TEST_F(NaviSearch, PrefixesComeFromTheMessageTable) {
    // The manager already exists when the table is reloaded, so the prefixes can't be fixed at its
    // construction.
    WritePrefixes(folder, "@@", "@@lev", "-", "@@every");
    EXPECT_EQ(Find("@@lev10-12"), (Lines{"3 Marsh Toad 12,256"}));
    EXPECT_EQ(Find("@@every", 1), (Lines{"1 velmor -1,-1", "1 eastreach_fields -1,-1"}));
    EXPECT_EQ(Find("$$lv10~12"), Lines{}) << "the old prefix is a plain word now";
    EXPECT_EQ(Find("$$DB MARSH_TOAD"), Lines{}) << "the fixed database prefix needs the special prefix first";
}

TEST_F(NaviSearch, AnEmptyQueryKeepsThePreviousResults) {
    // One entry is placed in the list beforehand, so a refused query that cleared it would show.
    std::vector<NaviSearchResult> results(1, NaviSearchResult(1, mgr.FindMap("velmor")));
    for (const char* q : {"", "   "})
        EXPECT_FALSE(mgr.Search(q, 0, results)) << "'" << q << "'";
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(mgr.Search("nothing-like-it", 0, results));
    EXPECT_TRUE(results.empty()) << "nothing found clears the list";
}

// Only the level form rewrites the words, into its two bounds: "$$lv7" gives 7 and 7, and an open
// end becomes 199. The other prefixes match by their start, so "$$allmaps" is still form 2. Form 0
// is a special prefix with nothing valid behind it.
TEST_F(NaviSearch, ClassifyQueryForms) {
    struct Case {
        std::vector<std::string> words;
        int form;
        std::vector<std::string> after;
    } cases[] = {
        {{"velmor"}, 1, {"velmor"}},
        {{"$$lv10~20", "x"}, 3, {"10", "20"}},
        {{"$$lv7"}, 3, {"7", "7"}},
        {{"$$lv7~"}, 3, {"7", "199"}},
        {{"$$lv300"}, 0, {"$$lv300"}},
        {{"$$all", "x"}, 2, {"$$all", "x"}},
        {{"$$allmaps"}, 2, {"$$allmaps"}},
        {{"$$DBX"}, 4, {"$$DBX"}},
        {{"$$"}, 0, {"$$"}},
    };
    for (Case& c : cases) {
        // ClassifyQuery edits the words in place, so it gets a copy and c.words stays intact for
        // the failure messages.
        std::vector<std::string> words = c.words;
        EXPECT_EQ(CNavigationMgr::ClassifyQuery(words), c.form) << c.words[0];
        EXPECT_EQ(words, c.after) << c.words[0];
    }
}
