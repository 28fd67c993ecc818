// Route computation and guidance: whether the player stands at the destination, a walking path on
// the player's map, or a route over map links and the step of it the player heads for.
#include "navi/NavigationMgr.h"

#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "navi/NaviTargetAccess.h"
#include "platform/text/Codepage.h"
#include "res/Attr.h"
#include "res/ResMgr.h"
#include "state/GameStateMap.h"
#include "ui/UIWindow.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/navi/UINavigationV4Wnd.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using navi::MakeTarget;
using navi::TargetMap;
using navi::TargetObject;

namespace {

constexpr uint32_t kChatColour = 0x62B0FF;
constexpr int kMsgArrived = 2309;
constexpr int kMsgUnsupportedArea = 2293;
// Edge in pixels of the square picture the path is scaled to. PreparePreview passes the same 126
// for its marker, so the two must change together.
constexpr int kPictureSize = 126;

CGameMode* ActiveGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

std::string RealName(const std::string& name) { return InstanceCResMgr().GetRealMapName(name.c_str()); }

// The current map may go by a name other than its real one, so a record matches under either.
bool IsCurrentMap(const CNavi_Map& map) {
    const std::string& current = g_mapState.m_curMapName;
    return map.GetName() == current || map.GetName() == RealName(current);
}

void RefreshNavigationWindow() {
    if (auto* window = dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.GetWindow(kWndNavigationV4)))
        window->Relayout();
}

// The scale in pixels per cell, and the margins that centre a map that is not square.
struct MapFit {
    int ox = 0, oy = 0;
    float s = 0;
};

// Scales the longer side to the full square and centres the shorter one. A map of 200 by 100 cells
// on 126 pixels gets the scale 0.63 and a vertical margin of 31 pixels, so ToPicture puts its
// middle cell 100, 50 at 63, 63.
MapFit FitMapToSquare(int w, int h, int size) {
    MapFit f;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), fs = static_cast<float>(size);
    // Avoids dividing by zero. The scale stays 0, and ToPicture then puts every cell at 0, size.
    if (w <= 0 || h <= 0)
        return f;
    if (h < w) {
        f.s = fs / fw;
        f.oy = static_cast<int>(static_cast<float>(w - h) * 0.5f * f.s);
    } else if (w < h) {
        f.s = fs / fh;
        f.ox = static_cast<int>(static_cast<float>(h - w) * 0.5f * f.s);
    } else {
        f.s = fs / fw;
    }
    return f;
}

std::pair<int, int> ToPicture(const MapFit& f, int x, int y, int size) {
    const float px = static_cast<float>(x) * f.s + static_cast<float>(f.ox);
    // Map rows count upwards and picture rows downwards, so y is subtracted from the size.
    const float py = static_cast<float>(size) - (static_cast<float>(y) * f.s + static_cast<float>(f.oy));
    return {static_cast<int>(px), static_cast<int>(py)};
}

} // namespace

// The exact name is tried before the real one, so a map with its own record wins over the one its
// real name leads to. Null means navigation does not know the map.
CNavi_Map* CNavigationMgr::PlayerMapRecord() {
    const std::string& current = g_mapState.m_curMapName;
    if (CNavi_Map* map = FindMap(current))
        return map;
    return FindMap(RealName(current));
}

// Tries the cheapest answer first: already there, then a walk on this map, then a route over
// links. The search results are left in members, and ContinueFromCurrentMap turns them into
// guidance and the returned code.
int CNavigationMgr::ComputeRoute(int x, int y) {
    if (IsAtTarget(x, y))
        return kAtTarget;
    // Only kOtherMap calls for a link search. Any other result is dropped, because
    // ContinueFromCurrentMap works out the final code again from the player's map.
    if (GuideWithinMap(x, y) == kOtherMap) {
        if (!CollectGoalLinks(x, y))
            return kNoDestination;
        if (!CollectStartLinks())
            return kNoStart;
        // Monsters and whole maps have no goal cell, so reaching the map is enough for them.
        const bool mapOnly = !(m_currentTarget.kind == kCell || m_currentTarget.kind == kNpc);
        m_routeLength =
            SearchRoute(m_route, mapOnly, m_optServices, m_optItemRoutes, m_optAirship, m_serviceSelector);
        if (m_routeLength == 0)
            return kNoRoute;
    }
    return ContinueFromCurrentMap();
}

// True when the player is on the target's map and within one cell of it, diagonals included.
// Monsters and whole maps never count as reached here. For an NPC its own position replaces x and
// y.
bool CNavigationMgr::IsAtTarget(int x, int y) {
    if (!m_currentTarget.record)
        return false;
    const CNavi_Map* map = nullptr;
    int cx = x, cy = y;
    if (m_currentTarget.kind == kCell) {
        map = TargetMap(m_currentTarget);
    } else if (m_currentTarget.kind == kNpc) {
        const CNavi_Object* npc = TargetObject(m_currentTarget);
        map = npc->GetMap();
        std::tie(cx, cy) = npc->GetPosition();
    } else {
        return false;
    }
    if (!map || !IsCurrentMap(*map))
        return false;
    int px = 0, py = 0;
    if (!GetPlayerCell(px, py))
        return false;
    return std::abs(px - cx) <= 1 && std::abs(py - cy) <= 1;
}

// Checks whether the target can be reached without leaving the player's map. Map records are
// compared by pointer, which relies on there being one record per map.
int CNavigationMgr::GuideWithinMap(int x, int y) {
    m_currentStep = -1;
    CNavi_Map* map = PlayerMapRecord();
    if (!map)
        return kMapUnsupported;
    const CNavi_Map* target = nullptr;
    int cx = x, cy = y;
    switch (m_currentTarget.kind) {
    case kCell:
        if (x < 0 || y < 0)
            return kNoDestination;
        target = TargetMap(m_currentTarget);
        break;
    case kWholeMap:
        return map == TargetMap(m_currentTarget) ? kIsDestinationMap : kOtherMap;
    case kNpc:
        if (const CNavi_Object* npc = TargetObject(m_currentTarget)) {
            target = npc->GetMap();
            std::tie(cx, cy) = npc->GetPosition();
        }
        break;
    case kMonster: {
        const CNavi_Object* monster = TargetObject(m_currentTarget);
        return monster && map == monster->GetMap() ? kIsMonsterMap : kOtherMap;
    }
    default:
        break;
    }
    if (map != target)
        return kOtherMap;
    int px = 0, py = 0;
    if (!GetPlayerCell(px, py))
        return kNoPlayer;
    // The finder may still hold the cells of another map from an earlier search, so it is bound to
    // the player's world first.
    BindPathFinder();
    // Same map but no way to walk there: reporting another map makes ComputeRoute look for a
    // detour over links.
    if (!FindPathTo(px, py, cx, cy, false))
        return kOtherMap;
    SetDestination(map, cx, cy);
    m_showPath = m_arrivalWatch = m_showDestMarker = true;
    m_state = 2;
    return kWalkOnMap;
}

// Starts or resumes guidance from wherever the player is now, using the stored destination and
// route. ResumeGuidance calls it too, so it must not assume that a search has just run.
int CNavigationMgr::ContinueFromCurrentMap() {
    CNavi_Map* map = PlayerMapRecord();
    if (!map)
        return kMapUnsupported;
    // Cleared before anything can fail, so that a failed attempt leaves no old path, marker or
    // arrival check active.
    m_showPath = m_arrivalWatch = m_showDestMarker = false;
    int px = 0, py = 0;
    GetPlayerCell(px, py);
    if (map == m_destMap) {
        switch (m_currentTarget.kind) {
        case kWholeMap:
            OnArrived();
            return kOnDestinationMap;
        case kMonster:
            OnArrived();
            return kOnMonsterMap;
        case kCell:
        case kNpc:
            if (FindPathTo(px, py, m_destX, m_destY, true)) {
                // A direct walk replaces the link route. With no route and step -1, the step texts
                // fall back to the destination.
                m_route.clear();
                m_currentStep = -1;
                // The length is the sum of both axis distances, not the number of path cells: from
                // 10, 20 to 13, 24 it is 7.
                m_routeLength = std::abs(px - m_destX) + std::abs(py - m_destY);
                m_routeTarget = m_currentTarget;
                PreparePreview();
                m_showPath = m_arrivalWatch = m_showDestMarker = true;
                m_state = 2;
                return m_currentTarget.kind == kNpc ? kOnNpcMap : kWalkOnMap;
            }
            // No walk to the cell was found, so the link route is tried below, which may lead out
            // of the map and back in.
            break;
        default:
            OnArrived();
            return kNoRoute;
        }
    }
    if (!LocateOnRoute(map, px, py))
        return kNoRoute;
    m_state = 2;
    // front() is safe to read because LocateOnRoute returns false for an empty route.
    return m_currentStep == 0 && m_route.front()->GetKind() == CNavi_Link::kItemRoute ? kUseItemRoute
                                                                                      : kFollowRoute;
}

// Fills m_startSet with the links of the player's map that can be walked to, each with its path
// length in cells. Only an unknown map opens a message box; the other failures just return false.
bool CNavigationMgr::CollectStartLinks() {
    CNavi_Map* map = PlayerMapRecord();
    if (!map) {
        g_windowMgr.ShowMessageBox(GetMsgString(kMsgUnsupportedArea), 1, 1, 0, 0, BoxTitle(), 280, 120, 0);
        return false;
    }
    if (map->LinkCount() == 0 || !ActiveGameMode())
        return false;
    int px = 0, py = 0;
    GetPlayerCell(px, py);
    BindPathFinder();
    m_startSet.clear();
    CPathInfo scratch;
    for (const auto& link : map->Links()) {
        const auto [lx, ly] = link->GetPosition();
        if (m_pathFinder.FindPath(1, px, py, 8, 8, lx, ly, 10, scratch))
            m_startSet.push_back({link.get(), static_cast<int>(scratch.cells.size())});
        // Reset after hits and misses alike, so each link is searched from a fresh state.
        m_pathFinder.Reset();
    }
    return !m_startSet.empty();
}

// Fills m_goalSet with links that lead to the target and their remaining distance, and stores the
// destination. That is stored only once there are goal links, so a failure keeps the previous one.
// x and y matter only for a cell target.
bool CNavigationMgr::CollectGoalLinks(int x, int y) {
    if (!m_currentTarget.record)
        return false;
    // A cell destination is searched on its own map's cells. Whether the route then goes on or
    // fails, the finder goes back to the player's map: the path still shown there is searched
    // again when the player walks off it.
    struct Rebind {
        CNavigationMgr& mgr;
        bool loaded = false;
        ~Rebind() {
            if (loaded)
                mgr.BindPathFinder();
        }
    } rebind{*this};
    m_goalSet.clear();
    CNavi_Map* map = nullptr;
    int cx = -1, cy = -1;
    switch (m_currentTarget.kind) {
    case kNpc: {
        CNavi_Object* npc = TargetObject(m_currentTarget);
        if (npc->DistanceCount() == 0)
            return false;
        // An NPC record already carries its distances, so no path search or map load is needed.
        m_goalSet = npc->CopyDistances();
        std::tie(cx, cy) = npc->GetPosition();
        return !m_goalSet.empty() && SetDestination(npc->GetMap(), cx, cy);
    }
    case kMonster:
        map = TargetObject(m_currentTarget)->GetMap();
        break;
    case kWholeMap:
        map = TargetMap(m_currentTarget);
        break;
    case kCell:
        map = TargetMap(m_currentTarget);
        cx = x;
        cy = y;
        // Set before loading, because a load that fails may already have disturbed the finder's
        // cells.
        rebind.loaded = true;
        if (!m_pathFinder.LoadMap(RealName(map->GetName())) || !m_pathFinder.IsWalkable(cx, cy))
            return false;
        break;
    default:
        return false;
    }
    if (!map)
        return false;
    std::vector<CNavi_Link*> links;
    if (!CollectLinksInto(map, links))
        return false;
    CPathInfo scratch;
    for (CNavi_Link* link : links) {
        switch (m_currentTarget.kind) {
        case kCell: {
            m_pathFinder.Reset();
            const auto [ax, ay] = link->GetDestinationCell();
            // Arriving exactly on the goal counts as a path of one cell, without a search.
            if (ax == cx && ay == cy)
                m_goalSet.push_back({link, 1});
            else if (m_pathFinder.FindPath(1, ax, ay, 8, 8, cx, cy, 10, scratch))
                m_goalSet.push_back({link, static_cast<int>(scratch.cells.size())});
            break;
        }
        case kWholeMap:
        case kMonster:
            // Any way into the map reaches this kind of target, so all these links get the same
            // distance.
            m_goalSet.push_back({link, 0});
            break;
        default:
            break;
        }
    }
    if (m_goalSet.empty())
        return false;
    SetDestination(map, cx, cy);
    return true;
}

// Chooses the link to walk to next. If links 1 and 3 of a route both start on this map, a player
// standing where link 0 arrives is sent to link 1. From any other cell the order is link 0 if it
// starts here, then 3, then 1, and the first with a walkable path wins.
bool CNavigationMgr::LocateOnRoute(CNavi_Map* map, int px, int py) {
    if (m_route.empty() || !map)
        return false;
    if (CGameMode* mode = ActiveGameMode(); mode && mode->m_world && mode->m_world->m_attr) {
        m_ground = mode->m_world->m_ground;
        m_pathFinder.SetAttr(mode->m_world->m_attr);
    }
    // The step changes only when a path is found, but each attempt overwrites m_path and the
    // picture path.
    const auto headFor = [&](int i) {
        const auto [lx, ly] = m_route[static_cast<size_t>(i)]->GetPosition();
        if (!FindPathTo(px, py, lx, ly, true))
            return false;
        m_currentStep = i;
        SelectRouteStep(i);
        m_showPath = true;
        return true;
    };
    const int n = static_cast<int>(m_route.size());
    std::vector<int> candidates;
    for (int i = n - 1; i >= 1; --i) {
        if (m_route[static_cast<size_t>(i)]->GetMap() != map)
            continue;
        // Standing on the arrival cell of the previous link shows that the player has just used
        // it, which beats any guess from the map alone.
        if (m_route[static_cast<size_t>(i - 1)]->GetDestinationCell() == std::pair{px, py}) {
            if (headFor(i))
                return true;
        } else {
            candidates.push_back(i);
        }
    }
    if (m_route.front()->GetMap() == map && headFor(0))
        return true;
    for (int i : candidates)
        if (headFor(i))
            return true;
    m_showPath = false;
    // An item route needs no walking, so it can be the current step even though no path leads to
    // it.
    if (m_route.front()->GetKind() == CNavi_Link::kItemRoute) {
        m_currentStep = 0;
        SelectRouteStep(0);
        return true;
    }
    return false;
}

// Replaces m_path whether or not a path is found. With show set, the picture path is rebuilt as
// well, and it stays empty after a failed search. GuideWithinMap passes false because its search
// is repeated for display later.
bool CNavigationMgr::FindPathTo(int sx, int sy, int gx, int gy, bool show) {
    m_path.Clear();
    const bool found = m_pathFinder.FindPath(0, sx, sy, 8, 8, gx, gy, 1, m_path);
    m_pathFinder.Reset();
    if (show) {
        m_picturePath.clear();
        if (found) {
            const CNavi_Map* map = PlayerMapRecord();
            if (!map)
                return found;
            const MapFit f = FitMapToSquare(map->GetWidth(), map->GetHeight(), kPictureSize);
            for (const CPathCell& c : m_path.cells) {
                const std::pair<int, int> point = ToPicture(f, c.x, c.y, kPictureSize);
                // Several cells can fall on one pixel: on a map 400 cells wide, cells 0 to 3 all
                // land on x = 0. Each point is kept once.
                if (std::find(m_picturePath.begin(), m_picturePath.end(), point) == m_picturePath.end())
                    m_picturePath.push_back(point);
            }
            RefreshNavigationWindow();
        }
    }
    return found;
}

std::pair<int, int> CNavigationMgr::MapCellToPicture(const CNavi_Map* map, int x, int y, int size) {
    // The same -1, -1 that the preview reads as no marker.
    if (!map)
        return {-1, -1};
    return ToPicture(FitMapToSquare(map->GetWidth(), map->GetHeight(), size), x, y, size);
}

std::pair<int, int> CNavigationMgr::MapCellToPictureByName(const std::string& name, int x, int y, int size) {
    const CNavi_Map* map = FindMap(name);
    if (!map)
        map = FindMap(RealName(name));
    return MapCellToPicture(map, x, y, size);
}

void CNavigationMgr::OnPlayerCell(int x, int y) {
    if (m_state != 2)
        return;
    RefreshNavigationWindow();
    // Arrival means within 5 cells on both axes. Coordinates alone could match on a map along the
    // way, so the check runs only while m_arrivalWatch is set, which happens for a walk on the
    // destination map.
    if (m_arrivalWatch && std::abs(m_destX - x) <= 5 && std::abs(m_destY - y) <= 5)
        OnArrived();
}

// Ends the guidance and tells the player in the chat. With a visible window the state becomes 1;
// with a hidden one it stays as ResetRoute left it.
void CNavigationMgr::OnArrived() {
    ResetRoute(false);
    m_listView = 0;
    if (!m_windowHidden) {
        m_state = 1;
        RefreshNavigationWindow();
    }
    // Held in a local because only its raw pointer is passed on, and it has to stay valid during
    // SendMsg.
    const std::string line = GetMsgString(kMsgArrived);
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line.c_str()), kChatColour, 0, 0);
}

// Brings the window back according to the state: 1 only needs its preview, while 2 works out the
// guidance again because the player may be on another map by now. Other states do nothing.
void CNavigationMgr::ResumeGuidance() {
    if (m_state == 1) {
        PreparePreview();
        g_windowMgr.MakeWindow(kWndNavigationV4);
    } else if (m_state == 2) {
        ShowResultMessage(ContinueFromCurrentMap(), 1);
        if (!m_windowHidden)
            g_windowMgr.MakeWindow(kWndNavigationV4);
    }
}

bool CNavigationMgr::BindPathFinder() {
    CGameMode* mode = ActiveGameMode();
    if (!mode || !mode->m_world || !mode->m_world->m_attr) {
        // A world that is gone must not stay the ground drawn on or the cells searched.
        m_ground = nullptr;
        m_pathFinder.SetAttr(nullptr);
        return false;
    }
    m_ground = mode->m_world->m_ground;
    m_pathFinder.SetAttr(mode->m_world->m_attr);
    return true;
}

bool CNavigationMgr::SetDestinationFromTarget(int x, int y) {
    if (!m_currentTarget.record)
        return false;
    switch (m_currentTarget.kind) {
    case kCell:
        return SetDestination(TargetMap(m_currentTarget), x, y);
    case kNpc: {
        const CNavi_Object* npc = TargetObject(m_currentTarget);
        const auto [nx, ny] = npc->GetPosition();
        return SetDestination(npc->GetMap(), nx, ny);
    }
    case kMonster:
        // A monster is tied to a map, not a cell, so the destination cell is stored as -1.
        return SetDestination(TargetObject(m_currentTarget)->GetMap(), -1, -1);
    case kWholeMap:
        return SetDestination(TargetMap(m_currentTarget), -1, -1);
    default:
        return false;
    }
}

// Makes the previewed target the one to navigate to. Kinds 0 to 3 with a record are accepted; a
// route step gets its own code so the caller can tell it from having no target.
int CNavigationMgr::AdoptRouteTarget() {
    if (m_routeTarget.kind >= 0 && m_routeTarget.kind <= 3 && m_routeTarget.record) {
        m_currentTarget = m_routeTarget;
        return kAdopted;
    }
    return m_routeTarget.kind == kRouteStep ? kNotATarget : kNoDestination;
}

NaviSearchResult CNavigationMgr::GetStepTarget(int n) {
    // Changes m_routeTarget as well as returning it. If there is no step n, the current target
    // remains as the answer.
    m_routeTarget = m_currentTarget;
    if (CNavi_Link* link = GetRouteStep(n)) {
        m_routeTarget = MakeTarget(kRouteStep, static_cast<CNavi_Object*>(link));
        // The step keeps the cell and name of the final target, since the link only says where to
        // go next.
        m_routeTarget.x = m_currentTarget.x;
        m_routeTarget.y = m_currentTarget.y;
        m_routeTarget.name = m_currentTarget.name;
    }
    return m_routeTarget;
}

void CNavigationMgr::SelectRouteStep(int n) {
    m_routeTarget = GetStepTarget(n);
    // Must come second, as PreparePreview reads the m_routeTarget just set.
    PreparePreview();
}

// Walks from a cell of any known map to the first link that can be reached and reports it together
// with the links it holds distances to. Later links are not tried. Until the map and the cell have
// been accepted, out is left as it was.
bool CNavigationMgr::ReachableLinksFromCell(const std::string& mapName, int x, int y,
                                            std::vector<NaviDistance>& out) {
    if (m_mapList.empty() || mapName.empty())
        return false;
    const CNavi_Map* map = FindMap(mapName);
    if (!map)
        return false;
    C3dAttr attr;
    if (!attr.Load((mapName + ".gat").c_str()) || !attr.IsWalkable(x, y))
        return false;
    // The finder is borrowed for this call. Nothing may return between here and the end of the
    // search, or it would keep the address of a local.
    C3dAttr* previous = m_pathFinder.GetAttr();
    m_pathFinder.SetAttr(&attr);
    out.clear();
    bool found = false;
    CPathInfo path;
    for (const auto& link : map->Links()) {
        const auto [lx, ly] = link->GetPosition();
        if (m_pathFinder.FindPath(1, x, y, 8, 8, lx, ly, 10, path)) {
            const int length = static_cast<int>(path.cells.size());
            out.push_back({link.get(), length});
            for (const NaviDistance& d : link->Distances())
                out.push_back({d.target, length});
            found = true;
            break;
        }
        m_pathFinder.Reset();
    }
    // The break above skips the reset in the loop, so the finder is cleared here before it gets
    // its old cells back.
    m_pathFinder.Reset();
    // The attributes loaded here die with the call: the finder must not keep pointing at them.
    m_pathFinder.SetAttr(previous);
    return found;
}
