/*
 * Collects teleport destinations from the data scripts and turns them into arrows on the world
 * map. The script functions fill two global maps, which the CDedirMoveMapServiceInfo constructor
 * empties and has filled again. After that, Update follows the map under the mouse, resolves its
 * destinations to rectangles and advances the growth, and Draw paints the result through the
 * window. The lists are shared by all instances, while source, destinations and progress belong to
 * each one.
 */
#include "ui/windows/worldmap/WorldMapNodes.h"

#include "3dlib/Texture.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/WorldViewData.h"
#include "state/ScriptFunctions.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"

#include <algorithm>
#include <set>

std::map<std::string, std::vector<std::string>> g_dedirServiceMapList;
std::map<std::string, std::pair<float, float>> g_dedirMiniMapPosExceptions;

namespace {

// Both arguments are checked before the list is touched, so a wrong type raises a Lua error and
// adds nothing. The first call for a map creates its entry; repeated destinations are kept as
// repeats.
int AddItmeTokafraServiceMapList(lua_State* L) {
    const char* map = luaL_checklstring(L, 1, nullptr);
    const char* destination = luaL_checklstring(L, 2, nullptr);
    g_dedirServiceMapList[map].emplace_back(destination);
    return 0;
}

int AddItmeToExceptionMiniMapPosList(lua_State* L) {
    const char* map = luaL_checklstring(L, 1, nullptr);
    // Script numbers go through the clamping conversion: NaN or a huge value is no undefined cast.
    const int x = LuaNumberToInt(luaL_checknumber(L, 2));
    const int y = LuaNumberToInt(luaL_checknumber(L, 3));
    // Assignment replaces, so the last call for a map wins, whereas the destination list grows
    // with each call.
    g_dedirMiniMapPosExceptions[map] = {static_cast<float>(x), static_cast<float>(y)};
    return 0;
}

// Null when the hook is not set or yields no script; the constructor then leaves both lists empty.
CLuaScript* MainScript() {
    auto& main = GetDataHooks().mainScript;
    return main ? main() : nullptr;
}

} // namespace

// Derives size and centre from the edges: left 100 and right 160 give w 60 and cx 130.
void FillWorldMapNode(const std::string& name, const WorldViewRect& rect, SWorldMapNode& node) {
    node.name = name;
    node.x1 = rect.left;
    node.y1 = rect.top;
    node.x2 = rect.right;
    node.y2 = rect.bottom;
    node.value = rect.flag;
    node.w = static_cast<float>(rect.right - rect.left);
    node.h = static_cast<float>(rect.bottom - rect.top);
    node.cx = static_cast<float>(rect.left) + node.w * 0.5f;
    node.cy = static_cast<float>(rect.top) + node.h * 0.5f;
}

void InstallWorldMapLuaFunctions() {
    AddScriptFunction("AddItmeTokafraServiceMapList", AddItmeTokafraServiceMapList);
    AddScriptFunction("AddItmeToExceptionMiniMapPosList", AddItmeToExceptionMiniMapPosList);
}

CDedirMoveMapServiceInfo::CDedirMoveMapServiceInfo() {
    // The list functions append: emptied first, a second world map keeps the lists as the
    // scripts define them instead of listing every destination twice.
    g_dedirServiceMapList.clear();
    g_dedirMiniMapPosExceptions.clear();
    if (CLuaScript* lua = MainScript()) {
        LuaCallFunction(lua, "ReadDedirMoveMapServiceInfo", "");
        LuaCallFunction(lua, "ReadDedirMiniMapPosInfo", "");
    }
}

// Looks up the exact name with count, which, unlike operator[], adds no entry for an unknown map.
bool CDedirMoveMapServiceInfo::IsServiceMap(const std::string& name) {
    return g_dedirServiceMapList.count(name) != 0;
}

// Destinations are searched in the first world only, and names not found there are left out, so
// the result can be shorter than the script's list. The test for an empty world list protects
// front().
void CDedirMoveMapServiceInfo::RebuildDestinations(const std::string& name) {
    m_destinations.clear();
    auto it = g_dedirServiceMapList.find(name);
    if (it == g_dedirServiceMapList.end() || g_worldViewData.m_worlds.empty())
        return;
    const CWorldViewWorld& first = *g_worldViewData.m_worlds.front();
    for (const std::string& destination : it->second)
        if (const CWorldViewMap* map = first.FindMapByName(destination)) {
            SWorldMapNode node;
            FillWorldMapNode(destination, map->rect, node);
            m_destinations.push_back(std::move(node));
        }
}

void CDedirMoveMapServiceInfo::Update(UIVmMapWnd& window, float dt) {
    const CWorldViewMapRef* hovered = window.m_hoveredMap.get();
    if (hovered && IsServiceMap(hovered->mapName)) {
        // Only a change of map rebuilds the nodes and restarts the growth; staying on the same map
        // just adds time.
        if (hovered->mapName != m_sourceName) {
            m_sourceName = hovered->mapName;
            RebuildDestinations(m_sourceName);
            FillWorldMapNode(hovered->mapName, hovered->mapRect, m_source);
            m_progress = 0;
        }
        // Reaches full length after one second: steps of 0.25 give 0.25, 0.5, 0.75 and 1, where it
        // stays.
        m_progress = std::min(m_progress + dt, 1.0f);
        return;
    }
    // Forgetting the name makes a return to the same map count as a change, so its arrows grow
    // from zero again.
    m_sourceName.clear();
    m_destinations.clear();
}

void CDedirMoveMapServiceInfo::Draw(UIVmMapWnd& window) {
    // Zeroed before the early return, so that without destinations OnDraw fills an empty rectangle
    // and no old hole remains.
    std::fill(window.m_spriteHole, window.m_spriteHole + 4, 0);
    if (m_destinations.empty())
        return;
    CTexture* body = g_texMgr.GetTexture("mapArrow_body.bmp", true, true);
    CTexture* head = g_texMgr.GetTexture("mapArrow_head.bmp", false, true);
    // Keyed by name, so a destination listed twice gets two arrows but one label. The pointers
    // refer into m_destinations, which must not change before the labels are drawn.
    std::map<std::string, const SWorldMapNode*> labels;
    const SWorldMapNode s = m_source;
    for (const SWorldMapNode& d : m_destinations) {
        labels.emplace(d.name, &d);
        float ax = s.cx, ay = s.cy, bx = d.cx, by = d.cy;
        // This arrow leaves from the source's right edge and ends on the target's top edge at four
        // fifths of its width: x1 200 and w 50 give 240.
        if (d.name == "izlude.rsw") {
            ax = static_cast<float>(s.x2);
            bx = static_cast<float>(d.x1) + 0.8f * d.w;
            by = static_cast<float>(d.y1);
        }
        window.DrawGrowingArrow(ax, ay, bx, by, s, d, 10.0f, body, 20.0f, head, m_progress, 0xAAFFFFFF);
    }
    window.DrawDedirSprite(s.x2, s.y1);
    // Labels wait until all arrows are drawn, so no arrow crosses a name.
    for (const auto& [name, node] : labels)
        window.DrawMapLabel(*node, true);
}
