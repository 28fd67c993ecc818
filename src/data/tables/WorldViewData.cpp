/*
 * Builds the world map's data from Lua tables and answers the questions of its window: what lies
 * under a point, where a map is, and which maps a search has marked. LoadWorldViewData fills
 * g_worldViewData with worlds, each holding areas that hold maps, and then reads the colours and
 * font sizes. PrepareForScreen fetches the pictures and, once, scales the rectangles from picture
 * to screen coordinates. Areas with an id below 100 are treated as dungeons, the others as fields,
 * and only fields can become the current map or a search result. Those records copy the map's
 * rectangle, so they should be made after scaling.
 */
#include "data/tables/WorldViewData.h"

#include "base/Numbers.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "data/tables/TableHooks.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"

#include <algorithm>
#include <cstdio>

CWorldViewData g_worldViewData;

namespace {

// Ends each table loop even when a script never answers with the null name that marks the end.
const int kMaxRows = 399;
// Height of the strip at the top of the screen that the picture leaves free; ScaleToScreen
// shortens the height by it and moves the rectangles down by it.
const int kTitleHeight = 17;

// Two byte orders are in use: Ref puts red in the lowest byte, Rgb puts it in the third. The
// values 1, 2, 3 give 0x030201 here and 0x010203 there, so the results are not interchangeable.
// Each part is cut to 8 bits, so 256 counts as 0.
uint32_t Ref(int r, int g, int b) {
    return uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(b & 0xFF) << 16);
}
uint32_t Rgb(int r, int g, int b) {
    return (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) | uint32_t(b & 0xFF);
}
uint32_t Argb(int a, int r, int g, int b) { return (uint32_t(a & 0xFF) << 24) | Rgb(r, g, b); }

std::string Text(const char* s) { return s ? s : ""; }

void ErrorBox(const std::string& text) { plat::MessageBox("Error", text, plat::MB_OK); }

/// A script's coordinate on the screen, moved down by `offset`: a large value times the screen's
/// factor passes the int range, and so may the offset added after it.
int32_t Scale(int32_t v, float factor, int32_t offset = 0) {
    float product = static_cast<float>(v) * factor;
    // The offset is added in 64 bits and the sum is limited to the int range only afterwards.
    return SaturateInt(int64_t{FloatToInt(static_cast<double>(product) + 0.5)} + offset);
}

} // namespace

// Where rectangles overlap, the map added first wins. The area keeps ownership of the map
// returned.
CWorldViewMap* CWorldViewArea::FindMapAt(int x, int y) const {
    for (const auto& m : maps)
        if (m->rect.Contains(x, y))
            return m.get();
    return nullptr;
}

// Asks for the texture anew on each call and leaves null when there is no hook, so a failed load
// also drops an earlier texture.
bool CWorldViewWorld::LoadImage() {
    auto& hook = GetTableHooks().getTexture;
    texture = hook ? hook(plat::codepage::K("유저인터페이스\\") + picture) : nullptr;
    return texture != nullptr;
}

void CWorldViewWorld::DrawImage(int x, int y, int width, int height) {
    LoadImage();
    auto& draw = GetTableHooks().drawStretched;
    if (texture && draw)
        draw(texture, x, y, width, height);
}

// Looks at dungeon areas only. A dungeon is hit through the rectangle of its first map, and its
// own rectangle counts only while it has no maps. The index is left untouched when nothing is hit.
CWorldViewArea* CWorldViewWorld::FindDungeonAt(int x, int y, int* index) const {
    for (size_t i = 0; i < areas.size(); ++i) {
        const CWorldViewArea& a = *areas[i];
        if (a.id >= 100)
            continue;
        const WorldViewRect& r = a.maps.empty() ? a.rect : a.maps.front()->rect;
        if (r.Contains(x, y)) {
            if (index)
                *index = static_cast<int>(i);
            return areas[i].get();
        }
    }
    return nullptr;
}

CWorldViewArea* CWorldViewWorld::FindAreaAt(int x, int y, int* index) const {
    for (size_t i = 0; i < areas.size(); ++i) {
        const CWorldViewArea& a = *areas[i];
        // The same rule as in FindDungeonAt for ids below 100, while fields are hit through their
        // whole area.
        const WorldViewRect& r = (a.id < 100 && !a.maps.empty()) ? a.maps.front()->rect : a.rect;
        if (r.Contains(x, y)) {
            if (index)
                *index = static_cast<int>(i);
            return areas[i].get();
        }
    }
    return nullptr;
}

// Only the first area under the point is searched, so the result can be null with areaIndex
// already set: the point is in the area but on none of its maps.
CWorldViewMap* CWorldViewWorld::FindMapAt(int x, int y, int* areaIndex) const {
    CWorldViewArea* a = FindAreaAt(x, y, areaIndex);
    return a ? a->FindMapAt(x, y) : nullptr;
}

CWorldViewMap* CWorldViewWorld::FindMapByName(const std::string& name) const {
    int area = 0;
    return FindMapAndArea(&area, name);
}

// Names are compared exactly, including case, and the first match in area order wins. The index is
// written only on a hit.
CWorldViewMap* CWorldViewWorld::FindMapAndArea(int* areaIndex, const std::string& name) const {
    for (size_t i = 0; i < areas.size(); ++i)
        for (const auto& m : areas[i]->maps)
            if (m->name == name) {
                if (areaIndex)
                    *areaIndex = static_cast<int>(i);
                return m.get();
            }
    return nullptr;
}

CWorldViewArea* CWorldViewWorld::FindArea(int id) const {
    for (const auto& a : areas)
        if (a->id == id)
            return a.get();
    return nullptr;
}

void CWorldViewWorld::AddMap(int id, const std::string& name, std::unique_ptr<CWorldViewMap> map) {
    CWorldViewArea* area = FindArea(id);
    if (!area) {
        // The new area starts from the map's own rectangle, because growing from an all-zero one
        // would pull its left and top edges to 0. The map's name serves as both texts until a
        // field table row replaces them.
        auto a = std::make_unique<CWorldViewArea>();
        a->id = id;
        a->rect = map->rect;
        a->name = a->text2 = name;
        area = a.get();
        areas.push_back(std::move(a));
    }
    WorldViewRect& r = area->rect;
    // The area grows to enclose its maps: 10, 10, 20, 20 joined with 15, 5, 40, 18 gives 10, 5,
    // 40, 20.
    r.left = std::min(r.left, map->rect.left);
    r.top = std::min(r.top, map->rect.top);
    r.right = std::max(r.right, map->rect.right);
    r.bottom = std::max(r.bottom, map->rect.bottom);
    area->maps.push_back(std::move(map));
}

CWorldViewData::CWorldViewData() { Reset(); }

// Drops the worlds together with the search results and the current map, which refer to them by
// index. Loading appends worlds and overrides only the styles that the script supplies, so the
// values set here are the ones that remain for the rest.
void CWorldViewData::Reset() {
    m_search.clear();
    m_search2.clear();
    m_currentMap = CWorldViewMapRef{};
    m_currentWorld = 0;
    m_sizeClass = 0;
    m_worlds.clear();
    m_dungeonLineColor = m_dungeonMarkerColor = 0;
    m_dungeonTextColor = 0xFFFFFFFF;
    m_dungeonEdgeColor = 0xFF000000;
    m_dungeonSelectColor = m_dungeonSelectColorRef = 0xFFFFFFFF;
    m_mobTextColor = m_mobLvTextColor = 0xFFFFFFFF;
    m_mobEdgeColor = m_mobLvEdgeColor = 0xFF000000;
    for (int i = 0; i < 4; ++i)
        m_dungeonFontHeight[i] = m_mobFontHeight[i] = m_mobLvFontHeight[i] = m_runFontHeight[i] = 10;
    m_boxLineColor = 0x282828;
    // The position is the kind that GetSearchResult2Rect works out: 0 for a map, 1 to 5 for the
    // monster steps, 10 for an NPC alone and 11 to 15 for an NPC with the same steps.
    static const char* const kParts[16] = {"Map.bmp",      "Mob1.bmp",     "Mob2.bmp",     "Mob3.bmp",
                                           "Mob4.bmp",     "Mob5.bmp",     "NoImage.bmp",  "NoImage.bmp",
                                           "NoImage.bmp",  "NoImage.bmp",  "Npc.bmp",      "Npc_Mob1.bmp",
                                           "Npc_Mob2.bmp", "Npc_Mob3.bmp", "Npc_Mob4.bmp", "Npc_Mob5.bmp"};
    const std::string prefix = plat::codepage::K("유저인터페이스\\worldview_interface\\wv_Sreach");
    for (int i = 0; i < 16; ++i) {
        m_searchIconColor[i] = 0xEEFFFFFF;
        m_searchIconBitmap[i] = prefix + kParts[i];
    }
    m_runColor = 0;
    m_runTextColor = 0xFF000000;
    m_runEdgeColor = 0;
    m_selectBoxColor = 0;
    // Lets the next PrepareForScreen scale the rectangles of newly loaded worlds.
    m_scaled = false;
}

bool CWorldViewData::IsKnownMap(const std::string& name) const {
    auto& hook = GetTableHooks().mapDisplayName;
    if (!hook)
        return true;
    // Message 187 is what the name lookup answers for a map it does not know. Without a lookup
    // every map counts as known.
    return hook(name) != GetMsgString(187);
}

// World 0 is also the answer when there is no current map or no world holds it, so 0 does not
// prove a hit.
int CWorldViewData::FindWorldOfCurrentMap() const {
    auto& hook = GetTableHooks().currentMapName;
    if (!hook)
        return 0;
    const std::string current = hook();
    if (current.empty())
        return 0;
    for (size_t i = 0; i < m_worlds.size(); ++i)
        if (m_worlds[i]->FindMapByName(current))
            return static_cast<int>(i);
    return 0;
}

// An index out of range gives null here, whereas DrawCurrentWorld corrects the stored index.
CWorldViewWorld* CWorldViewData::GetCurrentWorld() const {
    if (m_currentWorld < 0 || static_cast<size_t>(m_currentWorld) >= m_worlds.size())
        return nullptr;
    return m_worlds[static_cast<size_t>(m_currentWorld)].get();
}

void CWorldViewData::DrawCurrentWorld(int x, int y, int width, int height) {
    if (m_worlds.empty())
        return;
    // The empty list has already returned, as clamp needs an upper bound that is not below the
    // lower one. The corrected index is kept for later calls.
    m_currentWorld = std::clamp<int32_t>(m_currentWorld, 0, static_cast<int32_t>(m_worlds.size()) - 1);
    m_worlds[static_cast<size_t>(m_currentWorld)]->DrawImage(x, y, width, height);
}

void CWorldViewData::PrepareForScreen() {
    int w = 0, h = 0;
    if (auto& size = GetTableHooks().screenSize)
        size(w, h);
    // A width of 800 gives class 1, 1024 gives 2 and 1280 gives 3. At 640 or less the class stays
    // what it was, which is 0 after a reset.
    if (w > 640 && w <= 800)
        m_sizeClass = 1;
    else if (w > 800 && w <= 1024)
        m_sizeClass = 2;
    else if (w > 1024)
        m_sizeClass = 3;
    // The pictures have to be fetched before scaling, which takes its factors from their sizes.
    for (auto& world : m_worlds)
        world->LoadImage();
    // Scaling overwrites the rectangles in place, so a second pass would multiply them again; the
    // flag keeps it to one pass per reset.
    if (!m_scaled) {
        m_scaled = ScaleToScreen();
        if (auto& scale = GetTableHooks().scaleWorldMapPositions)
            scale();
    }
}

bool CWorldViewData::ScaleToScreen() {
    int W = 0, H = 0;
    if (auto& size = GetTableHooks().screenSize)
        size(W, H);
    auto& texSize = GetTableHooks().textureSize;
    for (auto& world : m_worlds) {
        // A world without a texture keeps its rectangles in the script's coordinates.
        if (!world->texture || !texSize)
            continue;
        int w = 0, h = 0;
        texSize(world->texture, w, h);
        if (w <= 0 || h <= 0)
            continue; // an empty picture gives nothing to scale by
        // A picture 1024 wide on a screen 800 wide gives sx = 0.78125, which takes x = 512 to 400.
        // The height factor works with the screen height less the title strip: 600 leaves 583.
        const float sx = static_cast<float>(W) / static_cast<float>(w);
        const float sy = static_cast<float>(H - kTitleHeight) / static_cast<float>(h);
        auto scale = [&](WorldViewRect& r) {
            r.left = Scale(r.left, sx);
            r.top = Scale(r.top, sy, kTitleHeight);
            r.right = Scale(r.right, sx);
            r.bottom = Scale(r.bottom, sy, kTitleHeight);
        };
        for (auto& area : world->areas) {
            scale(area->rect);
            for (auto& m : area->maps)
                scale(m->rect);
        }
    }
    return true;
}

const CWorldViewMapRef* CWorldViewData::GetSearchResult(int index, bool currentWorldOnly) const {
    if (index < 0 || index >= GetSearchResultCount())
        return nullptr;
    auto it = m_search.begin();
    std::advance(it, index);
    // The index counts the results of all worlds, so a caller that wants the current world only
    // still walks the full count and skips the nulls.
    if (currentWorldOnly && it->world != m_currentWorld)
        return nullptr;
    return &*it;
}

const WorldViewRect* CWorldViewData::GetSearchResultRect(int index, bool currentWorldOnly) const {
    const CWorldViewMapRef* r = GetSearchResult(index, currentWorldOnly);
    return r ? &r->mapRect : nullptr;
}

const WorldViewRect* CWorldViewData::GetSearchResult2Rect(int& kind, int index, bool currentWorldOnly) const {
    if (index < 0 || index >= GetSearchResult2Count())
        return nullptr;
    auto it = m_search2.begin();
    std::advance(it, index);
    if (currentWorldOnly && it->world != m_currentWorld)
        return nullptr;
    // The count carries two facts: 10000 is added when an NPC is on the map, and the rest is the
    // monster count.
    const int s = it->count;
    if (s >= 10000)
        kind = 10;
    const int n = s % 10000;
    // The step is added to what kind already holds, so the caller has to pass 0 in. A count of 7
    // gives 2; 10020 first sets 10 and then adds 3 for the remaining 20, which makes 13.
    if (n >= 100)
        kind += 5;
    else if (n >= 50)
        kind += 4;
    else if (n >= 20)
        kind += 3;
    else if (n >= 5)
        kind += 2;
    else if (n >= 1)
        kind += 1;
    return &it->mapRect;
}

bool CWorldViewData::FindFieldMap(const char* name, CWorldViewMapRef& ref) const {
    for (size_t i = 0; i < m_worlds.size(); ++i) {
        int a = 0;
        // The name becomes a string here, so callers have to rule out null first.
        CWorldViewMap* m = m_worlds[i]->FindMapAndArea(&a, name);
        // Only the first map of that name in a world is looked at: when it belongs to a dungeon,
        // the search moves on to the next world. The record is written only on success.
        if (m && m_worlds[i]->areas[static_cast<size_t>(a)]->id >= 100) {
            ref.world = static_cast<int>(i);
            ref.area = a;
            ref.mapName = m->name;
            ref.mapRect = m->rect;
            return true;
        }
    }
    return false;
}

void CWorldViewData::ClearCurrentMap() {
    m_currentMap.world = 0;
    m_currentMap.area = 0;
    m_currentMap.mapName.clear();
    // The flag is the one part of the rectangle that survives, so it is saved before the fresh
    // rectangle replaces it.
    const int32_t flag = m_currentMap.mapRect.flag;
    m_currentMap.mapRect = WorldViewRect{};
    m_currentMap.mapRect.flag = flag;
    m_currentMap.lines.clear();
}

bool CWorldViewData::SetCurrentMap(const char* name) {
    // Clearing comes before the checks, so an unknown or null name leaves no current map instead
    // of the previous one.
    ClearCurrentMap();
    if (!name || m_worlds.empty())
        return false;
    return FindFieldMap(name, m_currentMap);
}

CWorldViewMapRef* CWorldViewData::FindSearchResult(const std::string& name) {
    for (auto& r : m_search)
        if (r.mapName == name)
            return &r;
    return nullptr;
}

CWorldViewMapRef* CWorldViewData::FindSearchResult2(const std::string& name) {
    for (auto& r : m_search2)
        if (r.mapName == name)
            return &r;
    return nullptr;
}

bool CWorldViewData::AddSearchResult(const char* name) {
    if (!name)
        return false;
    // A map already listed counts as success and is not added twice.
    if (FindSearchResult(name))
        return true;
    CWorldViewMapRef r;
    if (!FindFieldMap(name, r))
        return false;
    m_search.push_back(std::move(r));
    return true;
}

bool CWorldViewData::AddSearchResult2(const char* name, int count) {
    if (!name)
        return false;
    // A map is listed once and later calls merge into its count. Starting at 30, a call with 10000
    // makes it 10030, then 50 makes it 10050, and a further 20 changes nothing, since the larger
    // monster count is kept and not the sum.
    if (CWorldViewMapRef* found = FindSearchResult2(name)) {
        int& s = found->count;
        if (count == 0)
            return true;
        if (count == 10000) {
            // The mark is added once only; a second one would push the count to 20000 and beyond.
            if (s < 10000)
                s += 10000;
        } else if (s >= 10000) {
            // The mark is taken off before comparing, otherwise a marked count would always beat
            // the new one.
            s = 10000 + std::max(s - 10000, count);
        } else {
            s = std::max(s, count);
        }
        return true;
    }
    CWorldViewMapRef r;
    if (!FindFieldMap(name, r))
        return false;
    r.count = count;
    m_search2.push_back(std::move(r));
    return true;
}

// All five script files have to load before anything is stored, so a failure there leaves the data
// as it was. Worlds are appended to the list, so it should be empty at the start.
void LoadWorldViewData(CLuaScript* script) {
    CWorldViewData& d = g_worldViewData;
    for (const char* file :
         {"Lua Files\\worldviewdata\\worldviewdata_Language", "Lua Files\\worldviewdata\\worldviewdata_list",
          "Lua Files\\worldviewdata\\worldviewdata_table", "Lua Files\\worldviewdata\\worldviewdata_f",
          "Lua Files\\worldviewdata\\worldviewdata_Info"})
        if (!script || !script->LoadFile(file, true, false))
            return;

    char msg[512];
    for (int line = 1; line <= kMaxRows; ++line) {
        // The pointers start at null for each row: a row without a name is the normal end of a
        // table, while a failed call shows a box and stops that table.
        const char *worldName = nullptr, *mapTable = nullptr, *fieldTable = nullptr, *picture = nullptr;
        if (!LuaCallFunction(script, "queryWorld_List", "d>ssss", line, &worldName, &mapTable, &fieldTable,
                             &picture)) {
            std::string fmt = plat::codepage::K("queryWorld_List // Line %d 읽기 실패");
            std::snprintf(msg, sizeof msg, fmt.c_str(), line);
            ErrorBox(msg);
            break;
        }
        if (!worldName)
            break;
        auto world = std::make_unique<CWorldViewWorld>();
        world->name = worldName;
        world->picture = Text(picture);
        // Lua guarantees a string's memory only while the script still holds the string, and the
        // calls below run more Lua, so the table names are copied at once.
        const std::string mapTableName = Text(mapTable), fieldTableName = Text(fieldTable);
        // The reference stays valid after the move, because only the owning pointer goes into the
        // list and not the object itself.
        CWorldViewWorld& w = *world;
        d.m_worlds.push_back(std::move(world));

        if (!mapTableName.empty()) {
            for (int row = 1; row <= kMaxRows; ++row) {
                int id = 0, l = 0, t = 0, r = 0, b = 0;
                const char *mapName = nullptr, *text1 = nullptr, *text2 = nullptr;
                if (!LuaCallFunction(script, "querymaptable_load", "sd>dsddddss", mapTableName, row, &id,
                                     &mapName, &l, &t, &r, &b, &text1, &text2)) {
                    std::string fmt = plat::codepage::K("querymaptable_load // %s Line %d 읽기 실패");
                    std::snprintf(msg, sizeof msg, fmt.c_str(), mapTableName.c_str(), line);
                    ErrorBox(msg);
                    break;
                }
                if (!mapName)
                    break;
                std::string name = mapName;
                auto map = std::make_unique<CWorldViewMap>();
                map->rect = WorldViewRect{l, t, r, b, 0};
                map->name = name;
                map->text1 = Text(text1);
                map->text2 = Text(text2);
                // An unknown map is left out and the reading goes on, so one stale row does not
                // cut off the rest of the table.
                if (!d.IsKnownMap(name))
                    continue;
                // Rows with the same id end up in one area, which the first of them creates.
                w.AddMap(id, name, std::move(map));
            }
        }
        // Has to follow the map table: these rows only rename and resize areas that the map rows
        // have created, and an id without an area is ignored. The rectangle given here replaces
        // the one grown from the maps.
        if (!fieldTableName.empty()) {
            for (int row = 1; row <= kMaxRows; ++row) {
                int id = 0, l = 0, t = 0, r = 0, b = 0;
                const char *label = nullptr, *text2 = nullptr;
                if (!LuaCallFunction(script, "queryfieldtable_load", "sd>dddddss", fieldTableName, row, &id,
                                     &l, &t, &r, &b, &label, &text2)) {
                    std::string fmt = plat::codepage::K("queryfieldtable_load // %s Line %d 읽기 실패");
                    std::snprintf(msg, sizeof msg, fmt.c_str(), fieldTableName.c_str(), line);
                    ErrorBox(msg);
                    break;
                }
                if (!label)
                    break;
                if (CWorldViewArea* area = w.FindArea(id)) {
                    area->name = label;
                    area->text2 = Text(text2);
                    area->rect = WorldViewRect{l, t, r, b, 0};
                }
            }
        }
    }

    auto Style = [](CLuaScript* lua, const char* fn, const char* signature, auto&&... args) {
        // Style functions a script leaves out keep their defaults without a box.
        return lua && lua->IsFunction(fn) && LuaCallFunction(lua, fn, signature, args...);
    };
    // Shared by the calls below, each of which reads it only after its own call has succeeded, so
    // values left from an earlier one are not used.
    int v[7] = {};
    if (Style(script, "Get_Worldview_info_Dungeon", ">dddd", &v[0], &v[1], &v[2], &v[3])) {
        // The script gives red, green, blue and then alpha. The marker takes the same alpha with
        // plain white.
        d.m_dungeonLineColor = Argb(v[3], v[0], v[1], v[2]);
        d.m_dungeonMarkerColor = Argb(v[3], 255, 255, 255);
    }
    if (Style(script, "Get_Worldview_info_Dungeon_FontColor", ">dddddd", &v[0], &v[1], &v[2], &v[3], &v[4],
              &v[5])) {
        d.m_dungeonTextColor = Ref(v[0], v[1], v[2]);
        d.m_dungeonEdgeColor = Ref(v[3], v[4], v[5]);
    }
    auto heights = [&](const char* fn, int32_t* out) {
        // Read into a local array first, so a call that fails halfway cannot leave a mix of new
        // and default heights.
        int h[4] = {};
        if (Style(script, fn, ">dddd", &h[0], &h[1], &h[2], &h[3]))
            std::copy(h, h + 4, out);
    };
    heights("Get_Worldview_info_Dungeon_FontSize", d.m_dungeonFontHeight);
    if (Style(script, "Get_Worldview_info_Dungeon_SelectColor", ">ddd", &v[0], &v[1], &v[2])) {
        // One colour kept in both byte orders, since its users differ in the order they need.
        d.m_dungeonSelectColor = Rgb(v[0], v[1], v[2]);
        d.m_dungeonSelectColorRef = Ref(v[0], v[1], v[2]);
    }
    auto pair = [&](const char* fn, uint32_t& text, uint32_t& edge) {
        int c[6] = {};
        if (Style(script, fn, ">dddddd", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5])) {
            text = Ref(c[0], c[1], c[2]);
            edge = Ref(c[3], c[4], c[5]);
        }
    };
    pair("Get_Worldview_info_Mob_Color", d.m_mobTextColor, d.m_mobEdgeColor);
    heights("Get_Worldview_info_Mob_font", d.m_mobFontHeight);
    pair("Get_Worldview_info_MobLv_Color", d.m_mobLvTextColor, d.m_mobLvEdgeColor);
    heights("Get_Worldview_info_MobLv_font", d.m_mobLvFontHeight);
    if (Style(script, "Get_Worldview_info_BoxLine_Color", ">ddd", &v[0], &v[1], &v[2]))
        d.m_boxLineColor = Rgb(v[0], v[1], v[2]);
    if (Style(script, "Get_Worldview_info_Sreach_Alpha", ">ddddddd", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
              &v[6])) {
        static const int kKinds[7] = {0, 1, 2, 3, 4, 5, 10};
        // Sets the alpha and zeroes the colour bits, so that the addition below fills them in
        // without a carry: alpha 128 with red 255 gives 0x80FF0000.
        for (int i = 0; i < 7; ++i)
            d.m_searchIconColor[kKinds[i]] = uint32_t(v[i] & 0xFF) << 24;
        for (int kind = 0; kind < 16; ++kind) {
            int r = 0, g = 0, b = 0;
            if (Style(script, "Get_Worldview_info_Sreach_Color", "d>ddd", kind, &r, &g, &b))
                d.m_searchIconColor[kind] += Rgb(r, g, b);
        }
        // The NPC kinds 11 to 15 share the colours of the monster kinds 1 to 5. Copying after the
        // loop replaces whatever the loop stored for them.
        for (int kind = 11; kind <= 15; ++kind)
            d.m_searchIconColor[kind] = d.m_searchIconColor[kind - 10];
    }
    if (Style(script, "Get_Worldview_info_Run", ">dddd", &v[0], &v[1], &v[2], &v[3]))
        d.m_runColor = Argb(v[3], v[0], v[1], v[2]);
    pair("Get_Worldview_info_Run_fontColor", d.m_runTextColor, d.m_runEdgeColor);
    heights("Get_Worldview_info_Run_font", d.m_runFontHeight);
    // Alpha is the last result but goes into the top byte. Without this function the colour stays
    // at the 0 set by Reset.
    if (Style(script, "Get_Worldview_info_SelectBox_Color", ">dddd", &v[0], &v[1], &v[2], &v[3]))
        d.m_selectBoxColor = Argb(v[3], v[0], v[1], v[2]);
}
