/*
 * Turns navigation rows held in C++ structs into Lua source: global row tables plus the query
 * functions that read them. Small helpers turn values and nested lists into Lua text, TableLua
 * assembles eight tables from them, and ToLua and DataFiles package the result as one script or as
 * separate files. Rows are positional, so the cell order written here must agree with the indexes
 * and unpack counts in FunctionsLua. The demo rows refer to each other by serial number.
 */
#include "NaviTables.h"

#include <cstdio>

namespace navi {

namespace {

// A Lua string literal of any bytes.
std::string Quote(const std::string& s) {
    // The unsigned type matters: bytes from 0x80 up would be negative as a signed char and fall
    // into the control-character branch. Here they pass through unchanged, so text in any codepage
    // keeps its bytes.
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            // Lua reads at most three decimal digits after a backslash, so padding to three keeps
            // a following digit separate: byte 10 followed by "5" becomes \0105, which reads back
            // as byte 10 and then "5".
            std::snprintf(buf, sizeof buf, "\\%03u", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string N(int v) { return std::to_string(v); }

// Cells must already be Lua expressions: strings go through Quote first, and a nested table such
// as the result of Passes fits as a single cell.
std::string Row(std::initializer_list<std::string> cells) {
    std::string out = "  { ";
    bool first = true;
    for (const std::string& c : cells) {
        out += first ? c : ", " + c;
        first = false;
    }
    return out + " },\n";
}

// With text a pass has three fields, as the distance queries read it; without, it has two, serial
// first, as queryNavi_Scroll_Pass expects. An empty list gives an empty table, so asking for pass
// 1 reaches the query's fallback values.
std::string Passes(const std::vector<Pass>& passes, bool withText) {
    std::string out = "{ ";
    for (const Pass& p : passes)
        out += "{ " + (withText ? Quote(p.text) + ", " : std::string()) + N(p.serial) + ", " + N(p.distance) +
               " }, ";
    return out + "}";
}

// Nests map, record and pass: row[1] is the map name, row[2][k][1] the serial of record k and
// row[2][k][2][p] its pass p. The distance queries index exactly this shape.
std::string Distances(const char* table, const std::vector<DistanceMap>& maps) {
    std::string out = std::string(table) + " = {\n";
    for (const DistanceMap& m : maps) {
        out += "  { " + Quote(m.map) + ", {\n";
        for (const DistanceEntry& e : m.entries)
            out += "    { " + N(e.serial) + ", " + Passes(e.passes, true) + " },\n";
        out += "  } },\n";
    }
    return out + "}\n";
}

} // namespace

// The distance queries take n in steps of three: entry maps 1, 4 and 7 to rows 1, 2 and 3, while 2
// gives a fraction that matches no row. The _Map query returns nothing past the last row, but
// _Link and _Pass index straight into the row, so n and k must stay within what _Map reported;
// only p may run past the end.
std::string NaviTables::FunctionsLua() {
    return R"(-- navigation query functions: one row per call, nothing past the last row
local function entry(t, n) return t[(n + 2) / 3] end
function queryNavi_MapInfo(i) local r = Navi_Map[i] if r then return unpack(r, 1, 5) end end
function queryNavi_NpcInfo(i) local r = Navi_Npc[i] if r then return unpack(r, 1, 8) end end
function queryNavi_MobInfo(i) local r = Navi_Mob[i] if r then return unpack(r, 1, 8) end end
function queryNavi_LinkInfo(i) local r = Navi_Link[i] if r then return unpack(r, 1, 11) end end
function queryNavi_PickNpc(i) local r = Navi_PickNpc[i] if r then return unpack(r, 1, 12) end end
function queryNavi_Distance_Map(n) local e = entry(Navi_LinkDistance, n) if e then return e[1], #e[2] end end
function queryNavi_Distance_Link(n, k) return entry(Navi_LinkDistance, n)[2][k][1] end
function queryNavi_Distance_Pass(n, k, p)
  local s = entry(Navi_LinkDistance, n)[2][k][2][p]
  if s then return s[1], s[2], s[3] end
  return "NULL", -1, 0
end
function queryNavi_NpcDistance_Map(n) local e = entry(Navi_NpcDistance, n) if e then return e[1], #e[2] end end
function queryNavi_NpcDistance_Link(n, k) return entry(Navi_NpcDistance, n)[2][k][1] end
function queryNavi_NpcDistance_Pass(n, k, p)
  local s = entry(Navi_NpcDistance, n)[2][k][2][p]
  if s then return s[1], s[2], s[3] end
  return "", 0, 0
end
function queryNavi_Scroll(t)
  local r = Navi_Scroll[t]
  if r then return unpack(r, 1, 6) end
  return "NULL", 0, 0, "NULL", 0, 0
end
function queryNavi_Scroll_Pass(t, p)
  local s = Navi_Scroll[t] and Navi_Scroll[t][7][p]
  if s then return s[1], s[2] end
  return 0, 0
end
)";
}

// The slot order is a contract with the names array in DataFiles, which pairs names and tables by
// index.
std::array<std::string, 8> NaviTables::TableLua() const {
    std::array<std::string, 8> out;
    out[0] = "Navi_Map = {\n";
    for (const MapRow& m : maps)
        out[0] += Row({Quote(m.name), Quote(m.displayName), N(m.kind), N(m.width), N(m.height)});
    out[0] += "}\n";
    const auto objects = [](const char* table, const std::vector<ObjectRow>& rows) {
        std::string s = std::string(table) + " = {\n";
        for (const ObjectRow& o : rows)
            s += Row({Quote(o.map), N(o.serial), N(o.kind), N(o.id), Quote(o.name), Quote(o.secondName),
                      N(o.x), N(o.y)});
        return s + "}\n";
    };
    out[1] = objects("Navi_Npc", npcs);
    out[2] = objects("Navi_Mob", mobs);
    out[3] = "Navi_Link = {\n";
    for (const LinkRow& l : links)
        out[3] += Row({Quote(l.map), N(l.serial), N(l.kind), N(l.id), Quote(l.name), Quote(l.secondName),
                       N(l.x), N(l.y), Quote(l.destMap), N(l.destX), N(l.destY)});
    out[3] += "}\n";
    out[4] = Distances("Navi_LinkDistance", linkDistances);
    out[5] = Distances("Navi_NpcDistance", npcDistances);
    // The passes go in as the seventh cell, behind the six that queryNavi_Scroll unpacks.
    out[6] = "Navi_Scroll = {\n";
    for (const ScrollRow& s : scrolls)
        out[6] += Row({Quote(s.name), N(s.serial), N(s.id), Quote(s.destMap), N(s.destX), N(s.destY),
                       Passes(s.passes, false)});
    out[6] += "}\n";
    out[7] = "Navi_PickNpc = {\n";
    for (const PickRow& p : picks) {
        const auto& v = p.values;
        out[7] += Row({Quote(p.map), N(p.x), N(p.y), N(v[0]), N(v[1]), N(v[2]), N(v[3]), N(v[4]), N(v[5]),
                       N(v[6]), N(v[7]), N(v[8])});
    }
    out[7] += "}\n";
    return out;
}

// Functions may precede the tables because Lua looks up globals when a function is called, not
// when it is defined.
std::string NaviTables::ToLua() const {
    std::string out = FunctionsLua();
    for (const std::string& t : TableLua())
        out += t;
    return out;
}

std::vector<std::pair<std::string, std::string>> NaviTables::DataFiles(const std::string& suffix) const {
    const std::string folder = "data/LuaFiles514/Lua Files/Navigation/";
    // Must stay in TableLua's order and hold as many names as it has tables, since the loop below
    // is bounded by the tables alone. With suffix "krLoc" the first becomes Navi_Map_krLoc.lua.
    const char* const names[] = {"Navi_Map_",          "Navi_Npc_",         "Navi_Mob_",    "Navi_Link_",
                                 "Navi_LinkDistance_", "Navi_NpcDistance_", "Navi_Scroll_", "navi_picknpc_"};
    std::vector<std::pair<std::string, std::string>> out{
        {folder + "Navi_f_" + suffix + ".lua", FunctionsLua()}};
    const std::array<std::string, 8> tables = TableLua();
    for (size_t i = 0; i < tables.size(); ++i)
        out.emplace_back(folder + names[i] + suffix + ".lua", tables[i]);
    return out;
}

NaviTables DemoNaviTables() {
    NaviTables t;
    t.maps = {{"velmor", "Velmor", 5001, 300, 300},
              {"eastreach_fields", "Eastreach Fields", 5001, 400, 400},
              {"demo", "Velmor Meadows", 5001, 200, 200},
              {"velmor_cellar01", "Velmor Cellar", 5001, 120, 120},
              {"velmor_in01", "Velmor Inn", 5002, 80, 80}};
    t.npcs = {{"velmor", 10001, 100, 46, "Aldric", "", 150, 180},
              {"velmor", 10002, 100, 46, "Ferry Master Brann", "", 170, 60},
              {"velmor_in01", 10003, 100, 46, "Innkeeper Tova", "", 40, 40},
              {"eastreach_fields", 10004, 100, 46, "Aldric", "", 60, 300}};
    // The id of a monster row packs two numbers: 40 * 65536 + 1002 holds 40 in the upper 16 bits
    // and 1002 in the lower.
    t.mobs = {
        {"eastreach_fields", 20001, 300, 40 * 65536 + 1002, "Velmor Slime", "VELMOR_SLIME", 3, 0x00010100},
        {"eastreach_fields", 20002, 301, 1 * 65536 + 1031, "Marsh Toad King", "MARSH_TOAD", 25, 0x00150200},
        {"demo", 20003, 300, 8 * 65536 + 1031, "Marsh Toad", "MARSH_TOAD", 12, 0x00150100}};
    // Warps come in pairs that land beside the way back, not on it: 30001 leads to (5, 200), while
    // its return 30002 stands at (2, 200).
    t.links = {{"velmor", 30001, 200, 0, "East Gate", "", 298, 150, "eastreach_fields", 5, 200},
               {"eastreach_fields", 30002, 200, 0, "West Road", "", 2, 200, "velmor", 295, 150},
               {"velmor", 30003, 200, 0, "Cellar Stairs", "", 120, 120, "velmor_cellar01", 60, 10},
               {"velmor_cellar01", 30004, 200, 0, "Cellar Exit", "", 60, 5, "velmor", 120, 116},
               {"velmor", 30005, 200, 0, "Inn Door", "", 140, 160, "velmor_in01", 40, 5},
               {"velmor_in01", 30006, 200, 0, "Inn Exit", "", 40, 2, "velmor", 140, 156},
               {"velmor", 30007, 204, 46, "Ferry Master Brann", "", 170, 60, "demo", 100, 100},
               {"demo", 30008, 200, 0, "Meadow Path", "", 100, 2, "velmor", 150, 290}};
    t.picks = {{"velmor", 150, 180, {46, 1, 0, 5, 2, 1, 0, 0, 0}}};
    // Here a "P" pass names another link on the same map and an "E" pass a link on the destination
    // map: 30001 leads to eastreach_fields, where 30002 stands.
    t.linkDistances = {
        {"velmor",
         {{30001, {{"P", 30003, 180}, {"P", 30005, 160}, {"E", 30002, 200}}},
          {30003, {{"P", 30001, 180}, {"E", 30004, 5}}},
          {30005, {{"P", 30001, 160}, {"E", 30006, 3}}},
          {30007, {{"P", 30001, 220}, {"E", 30008, 100}}}}},
        {"eastreach_fields", {{30002, {{"E", 30001, 300}}}}},
        {"velmor_cellar01", {{30004, {{"E", 30003, 5}}}}},
        {"velmor_in01", {{30006, {{"E", 30005, 3}}}}},
        {"demo", {{30008, {{"E", 30001, 150}}}}},
    };
    // Each pass names a link leading into the NPC's map, with the map that link stands on as text.
    // The "-" entry instead refers to serial 40001, the item route below.
    t.npcDistances = {
        {"velmor", {{10001, {{"eastreach_fields", 30002, 150}, {"velmor_cellar01", 30004, 60}}}}},
        {"velmor_in01", {{10003, {{"velmor", 30005, 38}}}}},
        {"eastreach_fields", {{10004, {{"velmor", 30001, 110}, {"-", 40001, 300}}}}},
    };
    t.scrolls = {{"Homing Feather", 40001, 602, "eastreach_fields", 200, 200, {{"", 30002, 200}}}};
    return t;
}

} // namespace navi
