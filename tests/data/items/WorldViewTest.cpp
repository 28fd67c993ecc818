// The world view data loaded from world view scripts of the main state, and its lookups.
#include "../DataTestSupport.h"

#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "data/tables/TableHooks.h"
#include "data/tables/WorldViewData.h"

namespace {

// The data lives in a global object, so it is reset both before and after each test. Worlds or
// styles left behind would otherwise mix with those of the next script.
class WorldView : public ClientFolderTest {
  protected:
    void SetUp() override {
        ClientFolderTest::SetUp();
        g_worldViewData.Reset();
        GetTableHooks() = TableHooks{};
    }
    void TearDown() override {
        g_worldViewData.Reset();
        GetTableHooks() = TableHooks{};
        m_lua.Close();
        ClientFolderTest::TearDown();
    }
    /// Writes the five world view files (the last one holds `info`) and loads them; an empty file
    /// counts as missing, so each holds at least a comment.
    void Load(const std::string& list, const std::string& info = "-- no styles") {
        const std::string dir = "data\\LuaFiles514\\Lua Files\\worldviewdata\\";
        Write(dir + "worldviewdata_Language.lua", "-- texts");
        Write(dir + "worldviewdata_list.lua", list);
        Write(dir + "worldviewdata_table.lua", "-- tables");
        Write(dir + "worldviewdata_f.lua", "-- fields");
        Write(dir + "worldviewdata_Info.lua", info);
        m_lua.Open();
        LoadWorldViewData(&m_lua);
    }
    CLuaScript m_lua;
};

// One world: dungeon entry 5 holding "dun01.rsw", field region 100 holding two maps (one name
// also in the dungeon of world 0), a second world with the dungeon map in a field region.
const char* kTwoWorlds = R"(
worlds = { {'Eastreach', 'maps_m', 'fields_m', 'eastreach.bmp'}, {'Other', 'maps_o', nil, 'other.bmp'} }
maps = {
  maps_m = { {5, 'dun01.rsw', 10, 10, 20, 20, 'a', nil},
             {100, 'field01.rsw', 100, 100, 200, 150, 'b', 'c'},
             {100, 'field02.rsw', 150, 50, 260, 120, nil, nil},
             {101, 'unknown.rsw', 0, 0, 1, 1, nil, nil} },
  maps_o = { {100, 'dun01.rsw', 1, 1, 50, 50, nil, nil} },
}
fields = { fields_m = { {101, 0, 0, 9, 9, 'Nobody', 'x'}, {5, 30, 30, 40, 40, 'Cave', nil} } }
function queryWorld_List(line)
  local w = worlds[line]
  if w == nil then return nil end
  return w[1], w[2], w[3], w[4]
end
function querymaptable_load(name, row)
  local r = maps[name][row]
  if r == nil then return 0, nil end
  return r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]
end
function queryfieldtable_load(name, row)
  local r = fields[name][row]
  if r == nil then return 0, 0, 0, 0, 0, nil end
  return r[1], r[2], r[3], r[4], r[5], r[6], r[7]
end
)";

TEST_F(WorldView, WorldsAreasAndMaps) {
    // The loader recognises an unknown map by its display name being message 187. Answering with
    // that text for one map makes it skip that map, here the only one of id 101.
    GetTableHooks().mapDisplayName = [](const std::string& name) {
        return name == "unknown.rsw" ? std::string(GetMsgString(187)) : "Known";
    };
    Load(kTwoWorlds);
    EXPECT_TRUE(boxes.empty());
    CWorldViewData& d = g_worldViewData;
    ASSERT_EQ(d.m_worlds.size(), 2u);
    const CWorldViewWorld& w = *d.m_worlds[0];
    EXPECT_EQ(w.picture, "eastreach.bmp");
    ASSERT_EQ(w.areas.size(), 2u) << "the unknown map makes no area";
    const CWorldViewArea& dungeon = *w.areas[0];
    // Id 5 appears in the field table, which supplies the name "Cave" and the rectangle from 30 to
    // 40. The map inside keeps its own rectangle from 10 to 20.
    EXPECT_EQ(dungeon.name, "Cave");
    EXPECT_EQ(dungeon.rect.left, 30) << "the field table gives the rectangle";
    const CWorldViewArea& field = *w.areas[1];
    // No field row exists for id 100, so the area takes the file name of its first map.
    EXPECT_EQ(field.name, "field01.rsw");
    EXPECT_EQ(field.rect.left, 100);
    // The smallest top of 100 and 50 and the largest bottom of 150 and 120 are kept; left and
    // right follow in the same way.
    EXPECT_EQ(field.rect.top, 50);
    EXPECT_EQ(field.rect.right, 260);
    EXPECT_EQ(field.rect.bottom, 150) << "two maps of one id form the union";
    EXPECT_EQ(field.maps[0]->text2, "c");

    int index = -1;
    EXPECT_EQ(w.FindDungeonAt(15, 15, &index), &dungeon) << "a dungeon is found at its first map";
    EXPECT_EQ(index, 0);
    // This point lies in the dungeon's own rectangle, but the search tests the rectangle of its
    // first map, which ends at 20.
    EXPECT_EQ(w.FindDungeonAt(35, 35, &index), nullptr);
    EXPECT_EQ(w.FindMapAt(120, 120, &index), field.maps[0].get());
    EXPECT_EQ(w.FindMapAt(100, 120, &index), nullptr) << "an edge is outside";
    EXPECT_EQ(w.FindArea(100), &field);
    // Names are compared with case, so callers must pass them as the script spells them.
    EXPECT_EQ(w.FindMapByName("FIELD01.rsw"), nullptr);

    EXPECT_TRUE(d.SetCurrentMap("dun01.rsw"));
    // The same map is a dungeon in world 0 and a field map in world 1, and only the second counts
    // here.
    EXPECT_EQ(d.m_currentMap.world, 1) << "the dungeon entry of world 0 is passed over";
    EXPECT_FALSE(d.SetCurrentMap("nowhere.rsw"));
    // A failed lookup also clears the earlier current map, so no stale position remains.
    EXPECT_TRUE(d.m_currentMap.mapName.empty());
    EXPECT_FALSE(d.SetCurrentMap(nullptr));
}

TEST_F(WorldView, SearchLists) {
    Load(kTwoWorlds);
    CWorldViewData& d = g_worldViewData;
    EXPECT_TRUE(d.AddSearchResult("field01.rsw"));
    // Adding a map twice still reports success but stores it once.
    EXPECT_TRUE(d.AddSearchResult("field01.rsw"));
    EXPECT_EQ(d.GetSearchResultCount(), 1);
    EXPECT_FALSE(d.AddSearchResult("nowhere.rsw"));
    EXPECT_TRUE(d.AddSearchResult("dun01.rsw"));
    EXPECT_EQ(d.GetSearchResult(1, false)->world, 1);
    // The flag limits the result to the current world, which is world 0, while this entry belongs
    // to world 1.
    EXPECT_EQ(d.GetSearchResult(1, true), nullptr) << "not in the current world";
    EXPECT_EQ(d.GetSearchResult(2, false), nullptr);
    EXPECT_EQ(d.GetSearchResult(-1, false), nullptr);
    EXPECT_EQ(d.GetSearchResultRect(0, true)->left, 100);

    // Counts given for one map in turn, then the count kept and the kind derived from it.
    struct Step {
        std::vector<int> counts;
        int stored, kind;
    };
    // The value 10000 is added once, and below it the largest count is kept: 3, 10000 and 60 give
    // 10060, not 10063. The kind is that of the remainder, plus 10 when the 10000 is present: 60
    // is kind 4, so 10060 is kind 14.
    const Step steps[] = {{{3, 10000, 60}, 10060, 14},
                          {{10000}, 10000, 10},
                          {{0}, 0, 0},
                          {{150}, 150, 5},
                          {{60, 3}, 60, 4},
                          {{20}, 20, 3},
                          {{10000, 10000}, 10000, 10},
                          {{4}, 4, 1}};
    for (const Step& s : steps) {
        // Counts of one map are merged, so the list must be emptied or a step would start from the
        // result of the one before.
        d.ClearSearchList2();
        for (int c : s.counts)
            ASSERT_TRUE(d.AddSearchResult2("field02.rsw", c));
        EXPECT_EQ(d.FindSearchResult2("field02.rsw")->count, s.stored);
        int kind = 0;
        ASSERT_NE(d.GetSearchResult2Rect(kind, 0, false), nullptr);
        EXPECT_EQ(kind, s.kind) << s.stored;
    }
    EXPECT_FALSE(d.AddSearchResult2(nullptr, 1));
}

TEST_F(WorldView, StyleValues) {
    // The world list ends at once, which shows that the styles are loaded even when there are no
    // worlds.
    Load("function queryWorld_List(line) return nil end\n",
         R"(function Get_Worldview_info_Dungeon() return 1, 2, 3, 128 end
function Get_Worldview_info_Dungeon_FontColor() return 255, 0, 0, 0, 0, 255 end
function Get_Worldview_info_Dungeon_FontSize() return 11, 12, 13, 14 end
function Get_Worldview_info_Dungeon_SelectColor() return 255, 128, 0 end
function Get_Worldview_info_Sreach_Alpha() return 1, 2, 3, 4, 5, 6, 7 end
function Get_Worldview_info_Sreach_Color(kind) return kind, 0, 0 end
function Get_Worldview_info_SelectBox_Color() return 1, 2, 3, 4 end)");
    const CWorldViewData& d = g_worldViewData;
    EXPECT_TRUE(d.m_worlds.empty());
    // The script gives red, green, blue and alpha; 128 becomes the top byte 0x80. The marker takes
    // the same alpha over white.
    EXPECT_EQ(d.m_dungeonLineColor, 0x80010203u);
    EXPECT_EQ(d.m_dungeonMarkerColor, 0x80FFFFFFu);
    // Text colours are packed the other way round, red in the low byte: 255, 0, 0 becomes
    // 0x0000FF.
    EXPECT_EQ(d.m_dungeonTextColor, 0x0000FFu);
    EXPECT_EQ(d.m_dungeonEdgeColor, 0xFF0000u);
    EXPECT_EQ(d.m_dungeonFontHeight[3], 14);
    // The select colour is kept in both byte orders, so a change to one has to be made to the
    // other as well.
    EXPECT_EQ(d.m_dungeonSelectColor, 0xFF8000u);
    EXPECT_EQ(d.m_dungeonSelectColorRef, 0x0080FFu);
    // The script returns the kind as red, so each entry shows which call filled it: kind 10 has
    // alpha 7 and red 0x0A.
    EXPECT_EQ(d.m_searchIconColor[0], 0x01000000u);
    EXPECT_EQ(d.m_searchIconColor[10], 0x07000000u + 0x0A0000u);
    // Kinds 11 to 15 look like 1 to 5, in line with the search lists, where 10 is added to the
    // kind.
    for (int k = 11; k <= 15; ++k)
        EXPECT_EQ(d.m_searchIconColor[k], d.m_searchIconColor[k - 10]);
    EXPECT_EQ(d.m_selectBoxColor, 0x04010203u);
    EXPECT_EQ(d.m_boxLineColor, 0x282828u) << "a missing style keeps its default";
    EXPECT_EQ(d.m_mobFontHeight[0], 10);
}

TEST_F(WorldView, RowLimitAndMissingFiles) {
    Load("n = 0\nfunction queryWorld_List(line) n = line return 'w' .. line, nil, nil, nil end");
    EXPECT_EQ(g_worldViewData.m_worlds.size(), 399u);
    EXPECT_EQ(m_lua.GetGlobalNumber("n"), 399);
    g_worldViewData.Reset();
    plat::fs::Remove("data\\LuaFiles514\\Lua Files\\worldviewdata\\worldviewdata_f.lua");
    // The functions of the first load are still defined in this state, so worlds would appear if
    // the loader went on to query them after the missing file.
    LoadWorldViewData(&m_lua);
    EXPECT_TRUE(g_worldViewData.m_worlds.empty()) << "a missing file stops loading";
    // A null state must simply return; there is nothing to check but that the call comes back.
    LoadWorldViewData(nullptr);
}

TEST_F(WorldView, FailingWorldListCallShowsItsBox) {
    // The error is raised on the second line, so the world of the first line has already been
    // stored and must stay.
    Load("function queryWorld_List(line) if line == 2 then error('x') end return 'w', nil, nil, nil end");
    EXPECT_EQ(g_worldViewData.m_worlds.size(), 1u);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "Error");
    // A position of 0 from rfind means that the text starts with this prefix; what follows is left
    // open, as it holds the Lua error.
    EXPECT_EQ(boxes.back().text.rfind("queryWorld_List // Line 2 ", 0), 0u) << boxes.back().text;
}

TEST_F(WorldView, ScreenPreparationScalesOnce) {
    Load(kTwoWorlds);
    // The title bar takes 17 rows, so 497 leaves 480. With the 320 by 240 picture both factors are
    // exactly 2.
    int screenW = 640, screenH = 497;
    int scaled = 0;
    auto& h = GetTableHooks();
    h.screenSize = [&](int& w, int& ht) {
        w = screenW;
        ht = screenH;
    };
    // Only the address is used, as a non-null handle; the size hook never reads the texture.
    static int texture = 0;
    h.getTexture = [](const std::string&) { return reinterpret_cast<CTexture*>(&texture); };
    h.textureSize = [](CTexture*, int& w, int& ht) {
        w = 320;
        ht = 240;
    };
    h.scaleWorldMapPositions = [&] { ++scaled; };
    CWorldViewData& d = g_worldViewData;
    d.PrepareForScreen();
    EXPECT_EQ(d.m_sizeClass, 0);
    EXPECT_EQ(scaled, 1);
    // The reference stays valid over the later calls, since they do not rebuild the worlds, so the
    // same rectangle can be compared again.
    const WorldViewRect& r = d.m_worlds[0]->areas[1]->rect;
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 50 * 2 + 17);
    // A new width changes the size class again on every call, but the rectangles and map positions
    // must keep their first scaling.
    screenW = 1280;
    d.PrepareForScreen();
    EXPECT_EQ(d.m_sizeClass, 3);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(r.left, 200) << "rectangles are scaled once";
    // 641 already falls in class 1, so 640 is the last width of class 0.
    for (auto [w, cls] : {std::pair{800, 1}, {1024, 2}, {641, 1}}) {
        screenW = w;
        d.PrepareForScreen();
        EXPECT_EQ(d.m_sizeClass, cls) << w;
    }
}

// Rectangles of any size the script gives stay inside the int range on a screen larger than the
// picture: the product with the screen's factor, and the title bar added after it, would pass it.
TEST_F(WorldView, ScreenScalingHoldsHugeRectanglesToTheIntRange) {
    GetTableHooks().mapDisplayName = [](const std::string&) { return std::string("Known"); };
    Load(R"(
worlds = { {'Eastreach', 'maps_m', nil, 'eastreach.bmp'} }
maps = { maps_m = { {100, 'field01.rsw', -2147483648, 0, 2147483647, 2147483647, nil, nil} } }
function queryWorld_List(line)
  local w = worlds[line]
  if w == nil then return nil end
  return w[1], w[2], w[3], w[4]
end
function querymaptable_load(name, row)
  local r = maps[name][row]
  if r == nil then return 0, nil end
  return r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]
end
function queryfieldtable_load(name, row)
  return 0, 0, 0, 0, 0, nil
end
)");
    auto& h = GetTableHooks();
    // The factors are 1280 / 1024 = 1.25 across and (1041 - 17) / 1024 = 1 down. Left and right
    // thus pass the range in the product, while the bottom passes it only when 17 is added.
    h.screenSize = [](int& w, int& ht) {
        w = 1280;
        ht = 1041;
    };
    static int texture = 0;
    h.getTexture = [](const std::string&) { return reinterpret_cast<CTexture*>(&texture); };
    h.textureSize = [](CTexture*, int& w, int& ht) { w = ht = 1024; };
    h.scaleWorldMapPositions = [] {};
    CWorldViewData& d = g_worldViewData;
    d.PrepareForScreen();
    ASSERT_EQ(d.m_worlds.size(), 1u);
    ASSERT_EQ(d.m_worlds[0]->areas.size(), 1u);
    const CWorldViewArea& area = *d.m_worlds[0]->areas[0];
    ASSERT_EQ(area.maps.size(), 1u);
    // An area and its maps hold separate rectangles, and both must be clamped. The cast gives the
    // two pointers one type, which the braced list needs.
    for (const WorldViewRect* r : {&area.rect, static_cast<const WorldViewRect*>(&area.maps[0]->rect)}) {
        EXPECT_EQ(r->left, INT32_MIN);
        EXPECT_EQ(r->top, 17);
        EXPECT_EQ(r->right, INT32_MAX);
        EXPECT_EQ(r->bottom, INT32_MAX);
    }
}

TEST_F(WorldView, CurrentWorldClamps) {
    Load(kTwoWorlds);
    CWorldViewData& d = g_worldViewData;
    // Drawing brings an index outside the list back to the nearest end: 7 becomes 1, the last of
    // two worlds, and -3 becomes 0.
    d.m_currentWorld = 7;
    d.DrawCurrentWorld(0, 17, 100, 100);
    EXPECT_EQ(d.m_currentWorld, 1);
    d.m_currentWorld = -3;
    d.DrawCurrentWorld(0, 17, 100, 100);
    EXPECT_EQ(d.m_currentWorld, 0);
    GetTableHooks().currentMapName = [] { return std::string("dun01.rsw"); };
    d.SelectWorldOfCurrentMap();
    // SetCurrentMap passes over the dungeon entry for this same map and arrives at world 1; this
    // selection does not.
    EXPECT_EQ(d.m_currentWorld, 0) << "the first world holding the map, dungeon or not";
    g_worldViewData.Reset();
    // d refers to the global just emptied. With no worlds there is no index to clamp to, so the
    // lookup gives null and the draw below must return without touching a world.
    EXPECT_EQ(d.GetCurrentWorld(), nullptr);
    d.DrawCurrentWorld(0, 0, 1, 1);
}

} // namespace
