#pragma once
// Navigation tables made in code: the rows of the maps, NPCs, monsters, links, NPC looks,
// distances and item routes, written as the Lua data files the client loads (query functions
// over row tables). Tests build their own rows; the demo client folder takes DemoNaviTables().
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace navi {

struct MapRow {
    std::string name, displayName;
    int kind = 5001, width = 0, height = 0;
};
struct ObjectRow { // an NPC or a monster
    std::string map;
    int serial = 0, kind = 100, id = 0;
    std::string name, secondName;
    int x = 0, y = 0;
};
struct LinkRow {
    std::string map;
    int serial = 0, kind = 200, id = 0;
    std::string name, secondName;
    int x = 0, y = 0;
    std::string destMap;
    int destX = 0, destY = 0;
};
struct PickRow {
    std::string map;
    int x = 0, y = 0;
    std::array<int, 9> values{};
};
struct Pass {
    std::string text; // link passes: "P", "E" (or anything else); NPC passes: a map name
    int serial = 0, distance = 0;
};
struct DistanceEntry { // one record (link or NPC) of a distance table entry, with its passes
    int serial = 0;
    std::vector<Pass> passes;
};
struct DistanceMap {
    std::string map;
    std::vector<DistanceEntry> entries;
};
struct ScrollRow {
    std::string name;
    int serial = 0, id = 0;
    std::string destMap;
    int destX = 0, destY = 0;
    std::vector<Pass> passes; // text unused
};

struct NaviTables {
    std::vector<MapRow> maps;
    std::vector<ObjectRow> npcs, mobs;
    std::vector<LinkRow> links;
    std::vector<PickRow> picks;
    std::vector<DistanceMap> linkDistances, npcDistances;
    std::vector<ScrollRow> scrolls;

    /// The query functions ("queryNavi_..."), reading the global row tables.
    static std::string FunctionsLua();
    /// The row tables, one file's worth per table in the order of the client's file list: map,
    /// NPC, monster, link, link distance, NPC distance, item route, NPC look.
    std::array<std::string, 8> TableLua() const;
    /// Functions and tables in one script.
    std::string ToLua() const;
    /// The nine files of a server type's suffix ("krLoc"): relative path under the client folder
    /// and content, the functions' file first.
    std::vector<std::pair<std::string, std::string>> DataFiles(const std::string& suffix) const;
};

/// A small world around the town "Velmor": maps, NPCs (Aldric among them), monsters, warps, a
/// transport service, an airship and an item route.
NaviTables DemoNaviTables();

} // namespace navi
