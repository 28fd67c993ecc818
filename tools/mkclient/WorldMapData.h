/*
 * Supplies the world map's data as plain values and writes nothing to disk itself: one function
 * gives texts keyed by number, the other gives pairs of script path and Lua source for a caller to
 * store. The Lua sources depend on each other by name. The world list reads World_Name as it
 * loads, so the language script must run before it, and it hands out the table names under which
 * the map and field rows are then looked up. The teleport lists are split in a similar way: one
 * script holds the tables, the other the functions that walk them and pass each entry to functions
 * the host must provide.
 */
#pragma once
// The world map of a generated client folder: the world view scripts (one world, "Velmeria",
// whose monster areas hold demo, velmor, eastreach_fields and ashgrove, and a labelled dungeon
// region for the Velmor cellar), the teleport service's destination lists and the texts of the
// world map and the navigation help.
// Paths are relative to the client folder. Shared with the world map's tests; the pictures are
// in WorldMapPictures.h.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mkclient {

/// Texts of the world map and the navigation help (UTF-8; written in the code page).
inline const std::map<int, std::string>& WorldMapMessages() {
    // Built on the first call and shared by every later one. The keys are message numbers and must
    // be unique: a map keeps a single entry per key, so a repeated number would silently lose one
    // of its texts. The help is one running text spread over two ranges: 2240 to 2256 end within
    // point 3 of the explanation, and points 4 and 5 continue at 3216 to 3218. A line added in
    // between therefore needs its point number checked against both ranges.
    static const std::map<int, std::string> texts = {
        {2196, "검색"},
        {2202, "종료"},
        {2210, "검색 단어 설정 (Ex: 단어 단어 ..."},
        {2240, "내비게이션 도움말"},
        {2241, "------------------- 명령어 --------------------"},
        {2242, "1. /navigation      /navi"},
        {2243, "  ex)/navi velmor 100/100 -> 맵이름, 100/100"},
        {2244, "  기본 명령어는 디루, 비공정 검색을 기본으로 합니다."},
        {2245, "2. /navigation2      /navi2"},
        {2246, "  ex) /navi2 velmor 100/100 1/1/1"},
        {2247, "-> 맵이름, 위치(100/100), scrool/diru/plane (1:사용함 0: 사용안함)"},
        {2248, "3. $$all   모든 항목 출력 (Type 구분 항목으로 출력 종류 구분 가능.)"},
        {2249, "4. $$lv30   해당 레벨의 몬스터 출력"},
        {2250, "5. $$lv20~30   해당 레벨 범위의 몬스터 출력"},
        {2251, "-------------------  설명  --------------------"},
        {2252, "1.검색 종류는 전체, 맵, Npc, 몬스터 으로 분류 된다."},
        {2253, "2.명령어로 검색한다. 규칙은 검색 하려는 문자열이 모두 포함된 정보를 출력 한다."},
        {2254, "  ex) 벨모 알드 -> 검색 결과 벨모르의 알드릭을 모두 출력 한다."},
        {2255, "3.리스트에서 항목을 선택하면 정보가 출력된다."},
        {2256, "  출력 되고 있는 목표가 있을때 안내 버튼을 클릭하면 해당 목표로 길을 안내 한다."},
        {2440, "몬스터(Tab)"},
        {3213, "내비게이션 도킹 해제"},
        {3216, "4. Service 항목을 선택하면 Diru&비공정 이용을 고려하여 안내 한다."},
        {3217, "5. [<-] 버튼 : 길안내 모드 <-> 검색 모드를 바꾸거나"},
        {3218, "공유하기 모드 -> 서치 모드로 돌아갈때 사용 된다."},
    };
    // The reference stays valid until static objects are destroyed at program exit. The map is
    // const, so operator[] does not compile on it; use find, or at, which throws for a number
    // without a text, such as 2203.
    return texts;
}

/// The world view scripts and the teleport service's lists.
inline std::vector<std::pair<std::string, std::string>> WorldMapScriptFiles() {
    // Map and field rows are tied by area id and should move together. For areas 100 to 103 the
    // field region is the map's box grown by 6 pixels a side: 206, 150, 262, 196 becomes 200, 144,
    // 268, 202. Area 1 differs: its field region is a 16 by 16 square, its map row a 72 by 16 box
    // elsewhere. Coordinates must fit the 512 by 384 picture drawn in WorldMapPictures.h. Rows
    // count from 1, and a row past the end or an unknown table name returns area id 0, so no real
    // area may use 0.
    const std::string lua = "data/LuaFiles514/Lua Files/";
    return {
        {lua + "worldviewdata/worldviewdata_Language.lua", "-- world names\nWorld_Name = { 'Velmeria' }\n"},
        {lua + "worldviewdata/worldviewdata_list.lua",
         "-- worlds: name, map table, field table, picture\n"
         "World_List = { { World_Name[1], 'Velmeria_Maps', 'Velmeria_Fields', 'worldview.bmp' } }\n"
         "function queryWorld_List(line)\n"
         "  local w = World_List[line]\n"
         "  if w == nil then return nil end\n"
         "  return w[1], w[2], w[3], w[4]\n"
         "end\n"},
        {lua + "worldviewdata/worldviewdata_table.lua",
         "-- maps: area id, map file, left, top, right, bottom, monster name, level (picture pixels)\n"
         "Map_Tables = { Velmeria_Maps = {\n"
         "  { 100, 'velmor.rsw', 206, 150, 262, 196, '', '' },\n"
         "  { 101, 'eastreach_fields.rsw', 292, 128, 376, 206, 'Velmor Slime', 'Lv 3' },\n"
         "  { 102, 'demo.rsw', 184, 214, 258, 278, 'Marsh Toad', 'Lv 12' },\n"
         "  { 103, 'ashgrove.rsw', 92, 104, 164, 166, 'Ember Wisp', 'Lv 20' },\n"
         "  { 1, 'velmor_cellar01.rsw', 96, 206, 168, 222, 'Velmor Cellar', '' },\n"
         "} }\n"
         "function querymaptable_load(name, row)\n"
         "  local r = Map_Tables[name] and Map_Tables[name][row]\n"
         "  if r == nil then return 0, nil end\n"
         "  return r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]\n"
         "end\n"},
        {lua + "worldviewdata/worldviewdata_f.lua",
         "-- field regions: area id, left, top, right, bottom, label, second text\n"
         "Field_Tables = { Velmeria_Fields = {\n"
         "  { 100, 200, 144, 268, 202, 'Velmor', '' },\n"
         "  { 101, 286, 122, 382, 212, 'Eastreach', '' },\n"
         "  { 102, 178, 208, 264, 284, 'Meadows', '' },\n"
         "  { 103, 86, 98, 170, 172, 'Ashgrove', '' },\n"
         "  { 1, 226, 196, 242, 212, 'Velmor Cellar', 'Lv 5 - 10' },\n"
         "} }\n"
         "function queryfieldtable_load(name, row)\n"
         "  local r = Field_Tables[name] and Field_Tables[name][row]\n"
         "  if r == nil then return 0, 0, 0, 0, 0, nil end\n"
         "  return r[1], r[2], r[3], r[4], r[5], r[6], r[7]\n"
         "end\n"},
        {lua + "worldviewdata/worldviewdata_Info.lua",
         "-- colours, font sizes and alphas of the world map\n"
         "function Get_Worldview_info_Dungeon() return 255, 230, 120, 220 end\n"
         "function Get_Worldview_info_Dungeon_FontColor() return 255, 255, 255, 0, 0, 0 end\n"
         "function Get_Worldview_info_Dungeon_FontSize() return 10, 11, 12, 13 end\n"
         "function Get_Worldview_info_Dungeon_SelectColor() return 255, 255, 0 end\n"
         "function Get_Worldview_info_Mob_Color() return 255, 255, 255, 0, 0, 0 end\n"
         "function Get_Worldview_info_Mob_font() return 10, 10, 11, 12 end\n"
         "function Get_Worldview_info_MobLv_Color() return 255, 200, 0, 0, 0, 0 end\n"
         "function Get_Worldview_info_MobLv_font() return 10, 10, 11, 12 end\n"
         "function Get_Worldview_info_BoxLine_Color() return 40, 40, 40 end\n"
         "function Get_Worldview_info_Sreach_Alpha() return 120, 120, 140, 160, 180, 200, 160 end\n"
         "function Get_Worldview_info_Sreach_Color(kind) if kind >= 10 then return 80, 160, 255 end "
         "return 255, 220, 60 end\n"
         "function Get_Worldview_info_Run() return 255, 80, 40, 150 end\n"
         "function Get_Worldview_info_Run_fontColor() return 0, 0, 0, 255, 255, 255 end\n"
         "function Get_Worldview_info_Run_font() return 10, 10, 11, 12 end\n"
         "function Get_Worldview_info_SelectBox_Color() return 255, 255, 0, 70 end\n"},
        {lua + "DataInfo/DedirMoveMapServiceList.lua",
         "-- where the teleport service of a town sends characters; mini-map offsets\n"
         "DedirMoveMapService = {\n"
         "  ['velmor.rsw'] = { 'eastreach_fields.rsw', 'demo.rsw', 'ashgrove.rsw' },\n"
         "}\n"
         "DedirMiniMapPos = { ['velmor.rsw'] = { 4, -2 } }\n"},
        {lua + "DataInfo/DedirMoveMapServiceList_F.lua",
         "function ReadDedirMoveMapServiceInfo()\n"
         "  for map, list in pairs(DedirMoveMapService) do\n"
         "    for _, destination in ipairs(list) do AddItmeTokafraServiceMapList(map, destination) end\n"
         "  end\n"
         "end\n"
         "function ReadDedirMiniMapPosInfo()\n"
         "  for map, p in pairs(DedirMiniMapPos) do AddItmeToExceptionMiniMapPosList(map, p[1], p[2]) end\n"
         "end\n"},
    };
}

} // namespace mkclient
