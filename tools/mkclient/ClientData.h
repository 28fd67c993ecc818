/*
 * Builds lists of path and text pairs in memory; writing them to disk or packing them is left to
 * the caller. DataTableFiles is the full set for the folder: it takes the list of
 * BaseDataTableFiles and adds the start-up files and the tip script. BaseDataTableFiles itself
 * mixes text written out here with lists and scripts from the included headers. ArchiveFiles
 * stands apart, as its entries go inside the archive. The tables refer to each other by item id,
 * so a changed id has to be followed through the item script, the text tables and the book files.
 */
#pragma once
// The small data set of a generated client folder: the item, monster, town and tip scripts that
// the data managers read from disk, the item tables, the common, world view and party booking
// scripts of the main script state, and the entries of the resource archive "data.qpk". Shared
// with the start-up tests, which run in such a folder.
#include "BookingData.h"
#include "FeatureData.h"
#include "StartupData.h"
#include "SystemWndData.h"
#include "WorldMapData.h"

#include <string>
#include <vector>

namespace mkclient {

// One generated file or one archive entry, both as plain strings. The functions below fill it by
// brace initialisation in the order path, content, so swapping the two fields would still compile
// and silently exchange them.
struct ClientFile {
    // Relative to the client folder with '/' for files on disk, but with '\' for the entries of
    // ArchiveFiles.
    std::string path;
    // The exact bytes of the file. The text tables written out here end their lines in "\r\n" and
    // the scripts in "\n", so a writer should open its stream in binary mode: text mode on Windows
    // would turn "\r\n" into "\r\r\n".
    std::string content;
};

// The set without the start-up chain's files, for callers that want only the data tables. Entries
// keep the order they are added in and nothing looks for a repeated path, so a file added twice
// stays in the list twice.
inline std::vector<ClientFile> BaseDataTableFiles() {
    // Ends in '/', because the script names below are appended to it directly.
    const std::string lua = "data/LuaFiles514/Lua Files/";
    // The ".lub" entries hold plain Lua source. Their main function returns true and 'good', and
    // the item script stops at the first AddItem that fails and passes its message on. Lookups
    // have a fallback for unknown keys: queryMapInfo(2, 1) gives 2, 1, 'Velmor Fields', 120, 200,
    // 80, while row 2 gives nil and three zeros in place of the map. GetWindowInfo gives four
    // zeros for an id without a row. Window 156 is centred on its screen: (1024 - 440) / 2 = 292
    // and (768 - 452) / 2 = 158.
    std::vector<ClientFile> files = {
        {"System/iteminfo_true.lub",
         "-- item names, resources, slots and classes\n"
         "local items = {\n"
         "  {501, 'Healing Draught', 'healing_draught', 'Healing Draught', 'healing_draught', 0, 0},\n"
         "  {1201, 'Knife', 'knife', 'Knife', 'knife', 3, 1},\n"
         "  {2301, 'Clothes', 'clothes', 'Plain Tunic', 'plain_tunic', 1, 0},\n"
         "  {4001, 'Card', 'card', 'Mossling Card', 'card', 0, 0},\n"
         "  {7001, 'Airship Ticket', 'airship_ticket', 'Airship Ticket', 'airship_ticket', 0, 0},\n"
         "  {7621, 'Ember Feather', 'ember_feather', 'Ember Feather', 'ember_feather', 0, 0},\n"
         "  {1, 'Book', 'book', 'Velmor Chronicle', 'book', 0, 0},\n"
         // The pet eggs and the food of the pet evolution table.
         "  {502, 'Honey Draught', 'honey_draught', 'Honey Draught', 'honey_draught', 0, 0},\n"
         "  {9001, 'Egg', 'mossling_egg', 'Mossling Egg', 'mossling_egg', 0, 0},\n"
         "  {9002, 'Egg', 'mossling_egg', 'Grown Mossling Egg', 'grown_mossling_egg', 0, 0},\n"
         "  {9003, 'Egg', 'emberling_egg', 'Emberling Egg', 'emberling_egg', 0, 0},\n"
         "  {9004, 'Egg', 'emberling_egg', 'Grown Emberling Egg', 'grown_emberling_egg', 0, 0},\n"
         // The boxes the synthesis and upgrade windows open on.
         "  {12600, 'Box', 'mixing_box', 'Velmor Mixing Box', 'mixing_box', 0, 0},\n"
         "  {12601, 'Box', 'tempering_box', 'Velmor Tempering Box', 'tempering_box', 0, 0},\n"
         "}\n"
         "function main()\n"
         "  for _, i in ipairs(items) do\n"
         "    local ok, msg = AddItem(i[1], i[2], i[3], i[4], i[5], i[6], i[7])\n"
         "    if not ok then return false, msg end\n"
         "  end\n"
         "  AddItemIdentifiedDesc(501, 'A draught brewed from marsh herbs.')\n"
         "  AddItemIdentifiedDesc(501, 'Weight: 7')\n"
         "  AddItemIdentifiedDesc(7621, 'Lets the one who carries it rise where they fell.')\n"
         "  AddItemIdentifiedDesc(1201, 'A small blade.')\n"
         "  AddItemIdentifiedDesc(2301, 'A tunic of plain wool.')\n"
         "  AddItemIdentifiedDesc(2301, 'Defence: 1')\n"
         "  AddItemEffectInfo(4001, 7)\n"
         "  AddItemIsCostume(2301, false)\n"
         "  return true, 'good'\n"
         "end\n"},
        {"System/monster_size_effect_new.lub", "-- champion monsters: class, size factor, effects\n"
                                               "function main()\n"
                                               "  AddItem(1002, 1.5)\n"
                                               "  AddEffect(1002, 10)\n"
                                               "  return true, 'good'\n"
                                               "end\n"},
        {"System/Towninfo.lub", "-- mini map marks: map, name, x, y, kind\n"
                                "function main()\n"
                                "  AddTownInfo('velmor', 'General Store', 134, 221, 0)\n"
                                "  AddTownInfo('velmor', 'Armourer', 175, 214, 1)\n"
                                "  AddTownInfo('velmor', 'Inn', 204, 191, 5)\n"
                                "  return true, 'good'\n"
                                "end\n"},
        {"data/ItemMoveInfoV5.txt", "// item id, then eight restriction columns\r\n"
                                    "501 0 0 0 0 0 0 0 0 \r\n"
                                    "4001 1 1 1 1 1 1 0 0 \r\n"},
        {"data/itemSlotTable.txt", "1201#2#\r\n2301#16#\r\n"},
        {"data/CardItemNameTable.txt", "4001#\r\n"},
        {"data/CardPrefixNameTable.txt", "4001#Lucky#\r\n"},
        {"data/Num2CardIllustNameTable.txt", "4001#mossling#\r\n"},
        {lua + "seekparty/party_booking_config.lua", "-- recruitment regions and their maps\n"
                                                     "Party_Regions = { [1] = 'Anywhere', [2] = 'Velmor', [3] = 'Ashgrove' }\n"
                                                     "Party_Maps = {\n"
                                                     "  [1] = { { 'Any map', 0, 0, 0 } },\n"
                                                     "  [2] = { { 'Velmor Fields', 120, 200, 80 } },\n"
                                                     "  [3] = { { 'Ashgrove Spire', 90, 90, 220 } },\n"
                                                     "}\n"},
        {lua + "seekparty/party_booking_function.lua",
         "function queryRegionInfo(region)\n"
         "  return region, Party_Regions[region]\n"
         "end\n"
         "function queryMapInfo(region, row)\n"
         "  local m = Party_Maps[region] and Party_Maps[region][row]\n"
         "  if m == nil then return region, row, nil, 0, 0, 0 end\n"
         "  return region, row, m[1], m[2], m[3], m[4]\n"
         "end\n" +
             BookingHelpFunction()},
        {lua + "Common.lua",
         "-- the web services of the account-linked user data and of social-network posting (the test\n"
         "-- server's web part on this machine), and the lookup the client reads them with\n"
         "AccountLinkedUserDataUrl = {\n"
         "  Load = 'http://127.0.0.1:6980/userdata/load',\n"
         "  Save = 'http://127.0.0.1:6980/userdata/save',\n"
         "}\n"
         "TwitterDataUrl = {\n"
         "  Upload = 'http://127.0.0.1:6980/social/upload',\n"
         "  Auth = 'http://127.0.0.1:6980/social/auth',\n"
         "}\n"
         "function GetTableStringValueForC(tableName, key)\n"
         "  local t = _G[tableName]\n"
         "  if type(t) ~= 'table' then return nil end\n"
         "  return t[key]\n"
         "end\n"
         "-- windows placed by script: width, height, x, y on a 1024 x 768 screen\n"
         "WindowInfo = {\n"
         "  [156] = { 440, 452, 292, 158 },\n"
         "  [159] = { 77, 34, 900, 0 },\n"
         "  [181] = { 450, 400, 287, 184 },\n"
         "  [182] = { 220, 24, 0, 55 },\n"
         "}\n"
         "function GetWindowInfo(id)\n"
         "  local w = WindowInfo[id]\n"
         "  if w == nil then return 0, 0, 0, 0 end\n"
         "  return w[1], w[2], w[3], w[4]\n"
         "end\n"},
    };
    // The item windows: option names, a book and the table that marks it as one.
    files.push_back({lua + "DataInfo/AddRandomOption_F.lua", ItemOptionScript()});
    // The number in the file name is the item id of the book, here the row {1, 'Book', ...} of the
    // item script.
    files.push_back({"data/book/1.txt", DemoBookText()});
    // Lists the same id 1; another book needs an item row, a line here and a text file of its own.
    files.push_back({"data/BookItemNameTable.txt", "// books by item id\r\n1#\r\n"});
    // The lists of the other headers have element types of their own, so each pair is unpacked and
    // copied into a ClientFile. The three loops after this one work the same way.
    for (auto& [path, content] : FeatureFiles())
        files.push_back({path, content});
    for (auto& [path, content] : HitSoundFiles())
        files.push_back({path, content});
    for (auto& [path, content] : BookingFiles())
        files.push_back({path, content});
    for (auto& [path, content] : WorldMapScriptFiles())
        files.push_back({path, content});
    return files;
}

/// The data tables and scripts with the start-up chain's own files.
inline std::vector<ClientFile> DataTableFiles() {
    // Starts from the base list, so whatever is added there reaches this set too, ahead of the
    // start-up files.
    std::vector<ClientFile> files = BaseDataTableFiles();
    // Taken by non-const reference so that the two strings can be moved out instead of copied; f
    // is left without usable content afterwards.
    for (StartupFile& f : StartupFiles())
        files.push_back({std::move(f.path), std::move(f.content)});
    files.push_back({"System/tipbox.lua", TipBoxScript()});
    return files;
}

/// Entries of the generated "data.qpk" (client paths, '\' separated). The client opens this
/// archive first at start-up, so the folder always holds a valid one.
inline std::vector<ClientFile> ArchiveFiles() {
    // The doubled backslash is C++ escaping: the stored path is data\velmeria.txt with a single
    // one. One small entry is enough to keep the archive from being empty.
    return {
        {"data\\velmeria.txt", "Resources packed by mkclient for a local client folder.\r\n"},
    };
}

} // namespace mkclient
