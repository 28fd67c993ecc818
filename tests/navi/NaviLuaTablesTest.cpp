/*
 * Lua scripts written from navi::NaviTables are run in a real Lua state, and the navigation
 * manager reads them back through the scripts' queryNavi_ functions into maps, NPCs, monsters,
 * links, item routes and distances. The order of reading matters, because later tables refer to
 * records that earlier ones created. Rows with unknown references, failing functions and malformed
 * answers are fed in to fix what is kept, what is skipped and which error boxes appear. The last
 * test takes the startup way instead, from script files in a client folder through the global game
 * state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NaviTables.h"
#include "PakFixture.h"
#include "app/ClientInfo.h"
#include "data/lua/LuaScript.h"
#include "navi/NavigationMgr.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"
#include "state/GameStateData.h"

namespace {

using plat::codepage::K;

struct Box {
    std::string caption, text;
};

class NaviLuaTables : public ::testing::Test {
  protected:
    void SetUp() override {
        // Answering IDOK at once keeps a box from waiting for a user and records it for the
        // checks. The handler captures the fixture, so it has to be removed in TearDown before the
        // fixture and its list are gone.
        plat::SetMessageBoxHandler([this](const std::string& caption, const std::string& text, unsigned) {
            boxes.push_back({caption, text});
            return plat::IDOK;
        });
        lua.Open();
    }
    void TearDown() override { plat::SetMessageBoxHandler(nullptr); }

    /// Runs the tables' script, then any extra Lua (which may replace a query function), and loads.
    void Load(const navi::NaviTables& tables, const std::string& extra = "") {
        // The extra Lua is joined to the tables as one chunk and comes last, so its functions
        // replace the tables' own of the same name. A local that saves the old function stays
        // visible to the replacement.
        ASSERT_EQ(luaL_dostring(lua.GetState(), (tables.ToLua() + extra).c_str()), 0)
            << lua_tostring(lua.GetState(), -1);
        // The load reports success even in the tests where a table fails: a broken table shows up
        // in the boxes and the counts, not in this result.
        EXPECT_TRUE(mgr.LoadLuaTables(&lua));
    }
    int LuaNumber(const char* global) { return lua.GetGlobalNumber(global); }
    // Only captions that begin with "Error" are taken, which includes longer ones such as "Error
    // queryNavi_PickNpc ". Other boxes a load may show are left out.
    std::vector<Box> ErrorBoxes() const {
        std::vector<Box> out;
        for (const Box& b : boxes)
            if (b.caption.rfind("Error", 0) == 0)
                out.push_back(b);
        return out;
    }

    CLuaScript lua;
    CNavigationMgr mgr;
    std::vector<Box> boxes;
};

// An entry without a target is listed as 0 rather than dropped, so a comparison with the expected
// serials would reveal it.
std::vector<int> Serials(const CNavi_Object::DistanceList& list) {
    std::vector<int> out;
    for (const NaviDistance& d : list)
        out.push_back(d.target ? d.target->GetSerial() : 0);
    return out;
}
std::vector<int> Distances(const CNavi_Object::DistanceList& list) {
    std::vector<int> out;
    for (const NaviDistance& d : list)
        out.push_back(d.distance);
    return out;
}

} // namespace

TEST_F(NaviLuaTables, DemoTablesBuildTheGraph) {
    Load(navi::DemoNaviTables());
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(mgr.MapCount(), 5);
    CNavi_Map* velmor = mgr.FindMap("velmor");
    CNavi_Map* fields = mgr.FindMap("eastreach_fields");
    CNavi_Map* inn = mgr.FindMap("velmor_in01");
    ASSERT_TRUE(velmor && fields && inn);
    EXPECT_EQ(velmor->GetIndex(), 0);
    EXPECT_EQ(fields->GetIndex(), 1);
    EXPECT_EQ(velmor->GetDisplayName(), "Velmor");
    EXPECT_EQ(velmor->GetWidth(), 300);
    EXPECT_EQ(inn->GetKind(), 5002);
    EXPECT_EQ(velmor->NpcCount(), 2);
    EXPECT_EQ(fields->MonsterCount(), 2);
    EXPECT_EQ(velmor->LinkCount(), 4);

    const CNavi_Object* aldric = velmor->FindNpcByName("Aldric");
    ASSERT_TRUE(aldric);
    EXPECT_EQ(aldric->GetSerial(), 10001);
    EXPECT_EQ(aldric->GetPosition(), (std::pair{150, 180}));
    EXPECT_EQ(aldric->GetMap(), velmor);
    EXPECT_EQ(aldric->GetPickValues(), (CNavi_Object::PickValues{46, 1, 0, 5, 2, 1, 0, 0, 0}));
    // Serials and distances are checked as two parallel lists, so the order of the entries counts:
    // link 30002 is 150 away and link 30004 is 60.
    EXPECT_EQ(Serials(aldric->Distances()), (std::vector<int>{30002, 30004}));
    EXPECT_EQ(Distances(aldric->Distances()), (std::vector<int>{150, 60}));

    const CNavi_Object* slime = fields->FindMonsterByDbName("VELMOR_SLIME");
    ASSERT_TRUE(slime);
    EXPECT_EQ(slime->GetId(), 1002);
    EXPECT_EQ(slime->GetIdHigh(), 40);
    // The second value is 65792, more than 16 bits can hold, so it must be kept at full width.
    EXPECT_EQ(slime->GetPosition(), (std::pair{3, 0x00010100}));

    const CNavi_Link* gate = velmor->FindLink(30001, true);
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->GetDestinationMap(), fields);
    EXPECT_EQ(gate->GetDestinationCell(), (std::pair{5, 200}));
    // A link keeps two lists: the distances to links on its own side, and the onward links reached
    // from its destination. 30002 is found on the fields map, where the gate leads.
    EXPECT_EQ(Serials(gate->Distances()), (std::vector<int>{30003, 30005}));
    EXPECT_EQ(Serials(gate->Onward()), (std::vector<int>{30002}));
    EXPECT_EQ(gate->Onward()[0].target, fields->FindLink(30002, true))
        << "onward targets lie in the destination map";
    EXPECT_EQ(velmor->FindLink(30007, true)->GetKind(), 204);

    ASSERT_EQ(mgr.ItemRouteCount(), 1);
    // With true the number is a serial; with false, as used further down, it is a position in the
    // list.
    CNavi_Link* feather = mgr.FindItemRoute(40001, true);
    ASSERT_TRUE(feather);
    EXPECT_EQ(feather->GetKind(), 400);
    EXPECT_EQ(feather->GetId(), 602);
    EXPECT_EQ(feather->GetDestinationMap(), fields);
    EXPECT_EQ(Serials(feather->Onward()), (std::vector<int>{30002}));
    // An NPC pass whose map text names no map is an item route, read before the NPC distances.
    const CNavi_Object* farAldric = fields->FindNpc(10004, true);
    EXPECT_EQ(Serials(farAldric->Distances()), (std::vector<int>{30001, 40001}));
    EXPECT_EQ(farAldric->Distances()[1].target, feather);
    EXPECT_EQ(mgr.m_currentMapRecord, nullptr) << "no divodudo map in these tables";
}

TEST_F(NaviLuaTables, RowsThatNameUnknownRecordsAreSkipped) {
    navi::NaviTables t;
    t.maps = {{"divodudo", "Divodudo", 5001, 100, 100}, {"velmor", "Velmor", 5001, 100, 100}};
    // The bad row comes first in several of these tables, to show that an unknown map skips one
    // row and does not end the reading.
    t.npcs = {{"nowhere", 10001, 100, 0, "Lost", "", 1, 1}, {"velmor", 10002, 100, 0, "Aldric", "", 5, 6}};
    t.mobs = {{"nowhere", 20001, 300, 0, "Lost Slime", "", 1, 1},
              {"divodudo", 20002, 300, 0, "Slime", "", 1, 1}};
    t.links = {{"velmor", 30001, 200, 0, "to nowhere", "", 1, 1, "nowhere", 1, 1},
               {"nowhere", 30002, 200, 0, "from nowhere", "", 1, 1, "velmor", 1, 1},
               {"velmor", 30003, 200, 0, "gate", "", 2, 2, "divodudo", 3, 3},
               {"divodudo", 30004, 200, 0, "back", "", 3, 3, "velmor", 2, 2},
               {"velmor", 30005, 200, 0, "side", "", 9, 9, "divodudo", 3, 3}};
    // Pick values find their NPC by map and cell. No NPC stands on (1, 1), so that row is dropped,
    // and (5, 6) is Aldric, whose first value becomes 9.
    t.picks = {{"velmor", 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {"velmor", 5, 6, {9, 8, 7, 6, 5, 4, 3, 2, 1}}};
    // The block of the unknown map and that of link 99999 are skipped. For link 30003, P 30005 is
    // stored with distance 7, X is ignored, E 30004 becomes an onward link, and P 99999 finds no
    // link. NULL ends the passes, so the last P 30005 with distance 5 is not read.
    t.linkDistances = {
        {"nowhere", {{30001, {{"P", 30003, 1}}}}},
        {"velmor",
         {{99999, {{"P", 30005, 1}}},
          {30003,
           {{"P", 30005, 7},
            {"X", 30005, 8},
            {"E", 30004, 9},
            {"P", 99999, 1},
            {"NULL", 0, 0},
            {"P", 30005, 5}}}}},
    };
    // Link 30004 lies on divodudo and is found there, while link 99999 and NPC 10009 exist nowhere
    // and leave nothing behind.
    t.npcDistances = {
        {"velmor",
         {{10002, {{"divodudo", 30004, 11}, {"divodudo", 99999, 12}}}, {10009, {{"velmor", 30003, 1}}}}}};
    // The first and third rows have no known destination map and give no route. The second is kept
    // although its name is "NULL", because its map is valid. In the fourth both texts are "NULL",
    // which ends the table, so the fifth row is not read even though its map exists.
    t.scrolls = {{"Homing Feather", 40001, 1, "nowhere", 0, 0, {}},
                 {"NULL", 40002, 2, "velmor", 7, 7, {{"", 30003, 4}, {"", 0, 0}, {"", 30005, 4}}},
                 {"Dusty Map", 40003, 3, "NULL", 0, 0, {}},
                 {"NULL", 40004, 4, "NULL", 0, 0, {}},
                 {"After the end", 40005, 5, "velmor", 1, 1, {}}};
    Load(t);
    EXPECT_TRUE(ErrorBoxes().empty());
    CNavi_Map* velmor = mgr.FindMap("velmor");
    CNavi_Map* divodudo = mgr.FindMap("divodudo");
    ASSERT_TRUE(velmor && divodudo);
    EXPECT_EQ(velmor->NpcCount(), 1) << "the row of an unknown map is skipped, the next one read";
    EXPECT_EQ(divodudo->MonsterCount(), 1);
    // Links 30003 and 30005 remain on velmor; 30001 lacks its destination map and 30002 its source
    // map.
    EXPECT_EQ(velmor->LinkCount(), 2) << "a link needs both of its maps";
    EXPECT_EQ(velmor->FindNpc(10002, true)->GetPickValues()[0], 9);

    const CNavi_Link* gate = velmor->FindLink(30003, true);
    EXPECT_EQ(Serials(gate->Distances()), (std::vector<int>{30005})) << "P adds, X is ignored, NULL ends";
    EXPECT_EQ(Distances(gate->Distances()), (std::vector<int>{7}));
    EXPECT_EQ(Serials(gate->Onward()), (std::vector<int>{30004}));
    EXPECT_EQ(Serials(velmor->FindNpc(10002, true)->Distances()), (std::vector<int>{30004}));

    // One of the two texts "NULL" is a route; both end the table.
    ASSERT_EQ(mgr.ItemRouteCount(), 1);
    const CNavi_Link* route = mgr.FindItemRoute(0, false);
    EXPECT_EQ(route->GetSerial(), 40002);
    EXPECT_EQ(route->GetName(), "NULL");
    EXPECT_EQ(Serials(route->Onward()), (std::vector<int>{30003}))
        << "serial 0 with distance 0 ends the passes";
    // The record of the map named divodudo is remembered here; the demo tables have no such map
    // and leave the pointer null.
    EXPECT_EQ(mgr.m_currentMapRecord, divodudo);
}

TEST_F(NaviLuaTables, DistanceEntriesAreNumberedByThrees) {
    // The wrapper notes each entry number asked for and passes the call on to the original, so the
    // load itself runs as usual.
    const std::string spy = R"(
asked = ""
local inner = queryNavi_Distance_Map
function queryNavi_Distance_Map(n) asked = asked .. n .. "," return inner(n) end
)";
    navi::NaviTables t = navi::DemoNaviTables();
    Load(t, spy);
    lua_getglobal(lua.GetState(), "asked");
    // The entry number rises by three from 1, and the call with 16 is the last, since its answer
    // ends the table.
    EXPECT_STREQ(lua_tostring(lua.GetState(), -1), "1,4,7,10,13,16,");
    lua_settop(lua.GetState(), 0);
}

// An error raised by one query function ends that table only: the rows read before it stay, and
// the other tables are still loaded. The number in the box is the entry that failed, which is 2
// where entries count by one and 4 for the two distance tables, whose second entry is number 4.
// When the map table fails, only velmor exists, so both links are lost as well, each needing the
// two maps.
TEST_F(NaviLuaTables, AFailingTableEndsAloneWithItsBox) {
    struct Case {
        const char* function;
        const char* caption;
        std::string text;
        int maps, npcs, mobs, links, routes;
    } cases[] = {
        {"queryNavi_MapInfo", "Error", K("Map 루아 읽기 실패 2"), 1, 2, 2, 0, 2},
        {"queryNavi_NpcInfo", "Error", K("Npc 루아 읽기 실패 2"), 2, 1, 2, 2, 2},
        {"queryNavi_MobInfo", "Error", K("몬스터 루아 읽기 실패 2"), 2, 2, 1, 2, 2},
        {"queryNavi_LinkInfo", "Error", K("Link 루아 읽기 실패 2"), 2, 2, 2, 1, 2},
        {"queryNavi_PickNpc", "Error queryNavi_PickNpc ", K("Link 루아 읽기 실패 2"), 2, 2, 2, 2, 2},
        {"queryNavi_Distance_Map", "Error", K("워프 길 정보 읽기 실패 4"), 2, 2, 2, 2, 2},
        {"queryNavi_NpcDistance_Map", "Error", K("Npc 워프 길 정보 읽기 실패 4"), 2, 2, 2, 2, 2},
        {"queryNavi_Scroll", "Error", K("Scroll 정보 읽기 실패 2"), 2, 2, 2, 2, 1},
    };
    navi::NaviTables t;
    t.maps = {{"velmor", "Velmor", 5001, 100, 100}, {"eastreach_fields", "Eastreach", 5001, 100, 100}};
    t.npcs = {{"velmor", 10001, 100, 0, "Aldric", "", 5, 6}, {"velmor", 10002, 100, 0, "Mira", "", 7, 8}};
    t.mobs = {{"velmor", 20001, 300, 0, "Slime", "", 1, 1}, {"velmor", 20002, 300, 0, "Toad", "", 2, 2}};
    t.links = {{"velmor", 30001, 200, 0, "gate", "", 1, 1, "eastreach_fields", 2, 2},
               {"eastreach_fields", 30002, 200, 0, "back", "", 2, 2, "velmor", 1, 1}};
    t.picks = {{"velmor", 5, 6, {1}}, {"velmor", 7, 8, {2}}};
    t.linkDistances = {{"velmor", {{30001, {{"E", 30002, 3}}}}},
                       {"eastreach_fields", {{30002, {{"E", 30001, 3}}}}}};
    // The two NPCs are put in separate entries of the same map, so that a second entry, number 4,
    // is there to fail.
    t.npcDistances = {{"velmor", {{10001, {{"velmor", 30001, 3}}}}},
                      {"velmor", {{10002, {{"velmor", 30001, 3}}}}}};
    t.scrolls = {{"Homing Feather", 40001, 1, "velmor", 1, 1, {}},
                 {"Homing Feather", 40002, 1, "velmor", 1, 1, {}}};
    for (const Case& c : cases) {
        // The cases share one body, so the trace names the function whose case went wrong.
        SCOPED_TRACE(c.function);
        boxes.clear();
        // The function answers its first row (entry 1), then fails.
        const std::string fail =
            std::string("local inner_fn = ") + c.function + "\nfunction " + c.function +
            "(n, ...) if n > 1 then error('broken row') end return inner_fn(n, ...) end\n";
        lua.Open();
        // The same manager serves all the cases, so the exact counts below also show that a load
        // replaces the records of the one before instead of adding to them.
        Load(t, fail);
        const std::vector<Box> errors = ErrorBoxes();
        // This must stop the test when no box came, because the next lines read the first one.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].caption, c.caption);
        EXPECT_EQ(errors[0].text, c.text);
        int npcs = 0, mobs = 0, links = 0;
        for (const auto& m : mgr.m_mapList) {
            npcs += m->NpcCount();
            mobs += m->MonsterCount();
            links += m->LinkCount();
        }
        EXPECT_EQ(mgr.MapCount(), c.maps);
        EXPECT_EQ(npcs, c.npcs);
        EXPECT_EQ(mobs, c.mobs);
        EXPECT_EQ(links, c.links);
        EXPECT_EQ(mgr.ItemRouteCount(), c.routes);
    }
}

TEST_F(NaviLuaTables, EditedTablesCannotStallOrBreakTheLoad) {
    // Wrong types, a count of two thousand million, passes that never end, a pass that fails and
    // a link serial far out of range: the load ends, keeps what it could read and says nothing.
    const std::string edited = R"(
calls = 0
Navi_Npc[2] = { {}, "x", nil, true, 5, 6, "a", "b" }
function queryNavi_Distance_Map(n)
  if n == 1 then return "velmor", 2147483647 end
  if n == 4 then return "velmor", 1 end
end
function queryNavi_Distance_Link(n, k) calls = calls + 1 if n == 1 then return -5 end return 30001 end
function queryNavi_Distance_Pass(n, k, p) calls = calls + 1 return "P", 30001, p end
function queryNavi_NpcDistance_Map(n) if n == 1 then return "velmor", -3 end end
function queryNavi_Scroll_Pass(t, p) calls = calls + 1 error("broken pass") end
)";
    navi::NaviTables t;
    t.maps = {{"velmor", "Velmor", 5001, 100, 100}};
    t.npcs = {{"velmor", 10001, 100, 0, "Aldric", "", 5, 6}};
    t.links = {{"velmor", 30001, 200, 0, "gate", "", 1, 1, "velmor", 2, 2}};
    t.scrolls = {{"Homing Feather", 40001, 1, "velmor", 1, 1, {}}};
    Load(t, edited);
    // The error raised in the item route's pass function shows no box, unlike an error in the
    // functions that deliver a table's rows.
    EXPECT_TRUE(ErrorBoxes().empty());
    CNavi_Map* velmor = mgr.FindMap("velmor");
    ASSERT_TRUE(velmor);
    EXPECT_EQ(velmor->NpcCount(), 1) << "a map name that is no text ends the table";
    // The pass function answers "P" with link 30001 every time and never signals an end, so
    // without a limit this list would grow for ever.
    const int links = velmor->FindLink(30001, true)->DistanceCount();
    EXPECT_GT(links, 0);
    EXPECT_LE(links, 10000) << "a link's passes are bounded";
    // Entry 1 claims 2147483647 links, and its link serial -5 matches none. The limit has to hold
    // for the calls made as well as for the entries stored, or the load would seem to hang while
    // storing nothing.
    EXPECT_LT(LuaNumber("calls"), 20000) << "the count and the passes are bounded";
    // The route itself was complete before its passes were asked for, so it survives their
    // failure.
    EXPECT_EQ(mgr.ItemRouteCount(), 1);
}

// Server type 0 loads no navigation tables, while types 2 and 5 both end up with the five demo
// maps from the krLoc files.
TEST(NaviStartup, TheGameStateLoadsTheTablesOfItsServerType) {
    vel::test::ScopedClientFolder folder;
    for (const auto& [path, content] : navi::DemoNaviTables().DataFiles("krLoc"))
        folder.Write(path, content);
    const int savedServerType = g_serverType;
    auto lua = std::make_unique<CLuaScript>();
    lua->Open();
    g_dataState.m_luaScript = std::move(lua);
    CNavigationMgr& mgr = CNavigationMgr::GetInstance();
    struct Case {
        int serverType, maps;
    } cases[] = {{0, 0}, {2, 5}, {5, 5}};
    for (const Case& c : cases) {
        // Without clearing first, the five maps of type 2 would still be there and the check for
        // type 5 could pass without any load.
        mgr.ClearTables();
        g_serverType = c.serverType;
        g_dataState.LoadNavigationLua();
        EXPECT_EQ(mgr.MapCount(), c.maps) << "server type " << c.serverType;
    }
    ASSERT_NE(mgr.FindMap("velmor"), nullptr);
    EXPECT_EQ(mgr.FindMap("velmor")->FindNpcByName("Aldric")->GetSerial(), 10001);
    // The manager, the data state and the server type are global and outlive this test, so they
    // are put back before other tests use them.
    mgr.ClearTables();
    g_dataState.m_luaScript.reset();
    g_serverType = savedServerType;
}
