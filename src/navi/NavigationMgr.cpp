/*
 * Starts, marks, stops and resets navigation to a destination, and reports result codes to the
 * player. StartNavigation resolves the map and record, stores them as both current and route
 * target, lets ComputeRoute work from that state and then refreshes the windows; NavigateToMapPos
 * sets the route target alone, so guidance already running keeps its own target. The reset
 * functions differ in how much of this shared state they drop. Targets and route steps are unowned
 * pointers into the table records, so they have to be reset before those records are destroyed.
 * The rest parses chat arguments, sends the airship request and answers reads for the windows.
 */
#include "navi/NavigationMgr.h"

#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "navi/NaviTargetAccess.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "res/ResMgr.h"
#include "state/GameStateTypes.h"
#include "ui/UIWindow.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/navi/UINavigationV4Wnd.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CNavigationMgr g_navigationMgr;

using navi::MakeTarget;
using navi::TargetMap;
using navi::TargetObject;

namespace {

constexpr uint32_t kChatColour = 0x62B0FF;
constexpr int kMsgResultLine = 2315;
constexpr int kMsgServiceLine = 2316;
constexpr int kMsgMapLine = 2317;
constexpr int kMsgAirshipLine = 2319;
constexpr int kMsgWarpLine = 2320;

/// Message ids of the result codes 11 down to -100 (codes 9 and 10 are not in id order).
int MessageOfCode(int code) {
    switch (code) {
    case 11: return 2314;
    case 10: return 2312;
    case 9: return 2313;
    default: break;
    }
    if (code >= 0 && code <= 8)
        return 2303 + code;
    if (code >= -100 && code <= -92)
        return 2294 + (code + 100);
    return -1;
}

void ChatLine(const std::string& line) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(line.c_str()), kChatColour, 0, 0);
}

/// A text cut to what a fixed buffer of `size` bytes (terminator included) holds.
std::string Cut(std::string text, size_t size) {
    if (text.size() >= size)
        text.resize(size - 1);
    return text;
}

// Null when window 140 is not there or is of another type, so callers test the result before using
// it.
UIVmMapWnd* WorldMapWindow() { return dynamic_cast<UIVmMapWnd*>(g_windowMgr.GetWindow(140)); }

/// A decimal text read as atoi reads it: optional sign, leading digits, 0 when none.
int AtoiLike(const std::string& text) { return std::atoi(text.c_str()); }

} // namespace

CNavigationMgr& CNavigationMgr::GetInstance() { return g_navigationMgr; }

CNavigationMgr::CNavigationMgr() {
    m_pathFinder.SetGrowablePool(true);
    ResetRoute(true);
    m_currentMapRecord = nullptr;
    BuildPathImageNames();
    m_showDestMarker = false;
}

CNavigationMgr::~CNavigationMgr() {
    ResetRoute(true);
    m_currentMapRecord = nullptr;
    ClearTables();
}

// ---------------------------------------------------------------- entry points

bool CNavigationMgr::StartNavigation(std::string name, int kind, int options, int windowHidden, int x, int y,
                                     int monsterId) {
    if (kind < 0 || kind > 4 || name.empty())
        return false;
    CNavi_Map* map = FindMap(name);
    // The name is tried as given first; only when no record has it is the resource manager's real
    // name for it looked up.
    if (!map)
        map = FindMap(InstanceCResMgr().GetRealMapName(name.c_str()));
    if (!map)
        return false;
    NaviSearchResult destination = MakeTarget(kind, map);
    std::string display = map->GetName();
    if (kind == kNpc || kind == kMonster) {
        // An NPC is found by its cell and a monster by its id; x and y still go on to ComputeRoute
        // in both cases.
        CNavi_Object* record = kind == kNpc ? map->FindNpcAt(x, y) : map->FindMonsterById(monsterId);
        if (!record) {
            ShowResultMessage(kNotInTables, 1);
            return false;
        }
        destination = MakeTarget(kind, record);
        display = map->GetName() + " " + record->GetName();
    } else if (kind == 4) {
        // Kind 4 passes the range check above but ends here, before any target, text or option has
        // changed.
        return false;
    }
    // Targets and options are stored before ComputeRoute runs because it takes only the cell as
    // arguments. A negative code returns below without putting the earlier values back.
    m_currentTarget = destination;
    m_routeTarget = destination;
    m_text = display;
    m_windowHidden = windowHidden != 0;
    SetRouteOptionBits(options);

    const int code = ComputeRoute(x, y);
    ShowResultMessage(code, 1);
    if (code < 0)
        return false;
    if (UIVmMapWnd* worldMap = WorldMapWindow()) {
        worldMap->ShowNavigationTarget();
        worldMap->ShowSearchResults();
        worldMap->ShowNavigationRoute();
    }
    m_listView = 1;
    UIWindow* window = g_windowMgr.GetWindow(kWndNavigationV4);
    // A window that already exists overrides the caller's wish to stay hidden, so windowHidden
    // only keeps a new window from being made.
    if (window)
        m_windowHidden = false;
    if (!m_windowHidden) {
        if (!window)
            g_windowMgr.MakeWindow(kWndNavigationV4);
        else if (auto* navigation = dynamic_cast<UINavigationV4Wnd*>(window))
            navigation->Relayout();
        else
            window->Invalidate();
    }
    // Reached only after success. The caller's own name and windowHidden are recorded, not the
    // resolved map name or the adjusted m_windowHidden.
    RecordStartNavigation(name, kind, options, windowHidden, x, y, monsterId);
    return true;
}

bool CNavigationMgr::NavigateToMapPos(std::string name, int x, int y) {
    CNavi_Map* map = FindMap(name);
    if (!map)
        return false;
    RecordMapPos(name, x, y);
    m_routeTarget = MakeTarget(kCell, map);
    // An x of 1000 selects the map as a whole: y is then ignored and the cell becomes (-1, -1).
    // With any other x the label reads like "name 150,180".
    if (x == 1000) {
        m_routeTarget.kind = kWholeMap;
        m_routeTarget.x = m_routeTarget.y = -1;
        m_routeTarget.name = Cut(map->GetName(), 50);
    } else {
        m_routeTarget.x = x;
        m_routeTarget.y = y;
        m_routeTarget.name =
            Cut(map->GetName() + " " + std::to_string(x) + "," + std::to_string(y), 50);
    }
    m_listView = 0;
    m_compactView = false;
    m_windowHidden = false;
    // State 2 is kept, so marking a destination during guidance does not end the guidance.
    if (m_state != 2)
        m_state = 1;
    PreparePreview();
    g_windowMgr.MakeWindow(kWndNavigationV4);
    if (UIWindow* window = g_windowMgr.GetWindow(kWndNavigationV4)) {
        window->StartFade(255);
        if (auto* navigation = dynamic_cast<UINavigationV4Wnd*>(window))
            navigation->Relayout();
        else
            window->Invalidate();
    }
    if (UIVmMapWnd* worldMap = WorldMapWindow()) {
        worldMap->ShowNavigationTarget();
        worldMap->ShowSearchResults();
    }
    return true;
}

void CNavigationMgr::ShowResultMessage(int code, int where) {
    const int id = MessageOfCode(code);
    const std::string text = id < 0 ? std::string("NoMsg.") : std::string(GetMsgString(id));
    if (where == 0 || where == 1) {
        ChatLine(Cut(FormatMsgText(GetMsgString(kMsgResultLine), {text}), 250));
        // The extra lines describe the current route step, so the index is checked first; it is -1
        // while no step is selected.
        if (code == kFollowRoute && m_currentStep >= 0 && m_currentStep < static_cast<int>(m_route.size())) {
            const CNavi_Link* link = m_route[static_cast<size_t>(m_currentStep)];
            const int kind = link->GetKind();
            // Link kinds 201 to 204 print the service name and, when the link has a destination
            // map, a line for that map. Kind 205 prints the service name and the airship line, and
            // other kinds print the warp line alone.
            if (kind >= 201 && kind <= 204) {
                ChatLine(FormatMsgText(GetMsgString(kMsgServiceLine), {link->GetName()}));
                if (const CNavi_Map* d = link->GetDestinationMap()) {
                    const std::string map = Cut(" " + d->GetDisplayName() + "[ " + d->GetName() + " ] ", 260);
                    ChatLine(FormatMsgText(GetMsgString(kMsgMapLine), {map}));
                }
            } else if (kind == 205) {
                ChatLine(FormatMsgText(GetMsgString(kMsgServiceLine), {link->GetName()}));
                ChatLine(GetMsgString(kMsgAirshipLine));
            } else {
                ChatLine(GetMsgString(kMsgWarpLine));
            }
        }
    }
    if (where == 0 || where == 2)
        g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 0, 0, BoxTitle(), 280, 120, 0);
}

// ---------------------------------------------------------------- lifecycle

void CNavigationMgr::ResetRoute(bool full) {
    // The groups hold indices into m_results, so groups, selection and results are dropped
    // together. Without full they all survive and only the targets, route, path and preview go.
    // The search nodes and the start and goal sets are left to ResetSearchState in either case.
    if (full) {
        m_resultGroups.clear();
        m_resultGroups.shrink_to_fit();
        m_selectedGroup = m_selectedColumn = -1;
        m_results.clear();
    }
    m_currentTarget = NaviSearchResult();
    m_routeTarget = NaviSearchResult();
    m_routeLength = 0;
    m_route.clear();
    m_arrivalWatch = false;
    m_currentStep = -1;
    m_path.Clear();
    m_showPath = false;
    m_ground = nullptr;
    m_state = 0;
    m_category = 0;
    m_text.clear();
    m_serviceSelector = 0;
    m_previewMode = 0;
    m_previewPicture.clear();
    m_markerX = m_markerY = -1;
    m_picturePath.clear();
    m_previewAction.clear();
    m_previewSprite.clear();
    m_labels.clear();
}

void CNavigationMgr::ClearSearch() {
    m_showDestMarker = false;
    ResetSearchState();
}

// Drops the route and the target being guided to but keeps m_routeTarget and its preview. That is
// why the state becomes 1, destination marked, and not 0.
void CNavigationMgr::StopGuidance() {
    m_currentTarget = NaviSearchResult();
    m_arrivalWatch = false;
    m_routeLength = 0;
    m_route.clear();
    m_currentStep = -1;
    m_path.Clear();
    m_showPath = false;
    m_ground = nullptr;
    m_picturePath.clear();
    m_state = 1;
}

void CNavigationMgr::ClearRouteTarget() {
    m_routeTarget = NaviSearchResult();
    // The preview is prepared again from the now empty target, and the labels are cleared after it
    // so that none remain.
    PreparePreview();
    m_labels.clear();
}

void CNavigationMgr::ResetSearchState() {
    m_destMap = nullptr;
    m_destX = m_destY = 0;
    // kNoCost is the starting ceiling: an arrival has to cost less than 50000 to become the new
    // minimum.
    m_minCost = kNoCost;
    m_startSet.clear();
    m_goalSet.clear();
    m_nodes.clear();
}

// ---------------------------------------------------------------- chat command parsers

std::pair<int, int> CNavigationMgr::ParseNaviCell(const std::string& text) {
    const size_t slash = text.find('/');
    if (text.empty() || slash == std::string::npos || slash == 0 || slash + 1 >= text.size())
        return {-1, -1};
    const int x = AtoiLike(text.substr(0, slash));
    const int y = AtoiLike(text.substr(slash + 1));
    if (x < 0 || x > 500 || y < 0 || y > 500)
        return {-1, -1};
    return {x, y};
}

bool CNavigationMgr::ParseNaviOptions(const std::string& text, bool& a, bool& b, bool& c) {
    const size_t first = text.find('/');
    if (first == std::string::npos)
        return false;
    const size_t second = text.find('/', first + 1);
    if (second == std::string::npos)
        return false;
    const std::string parts[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                  text.substr(second + 1)};
    // Values are collected here and copied to the flags only after all three pass, which leaves
    // the caller's flags unchanged on failure. "1/0/1" sets a and c and clears b; "1/2/0" fails at
    // the second value.
    int values[3];
    for (int i = 0; i < 3; ++i) {
        if (parts[i].empty())
            return false;
        values[i] = AtoiLike(parts[i]);
        if (values[i] != 0 && values[i] != 1)
            return false;
    }
    a = values[0] == 1;
    b = values[1] == 1;
    c = values[2] == 1;
    return true;
}

void CNavigationMgr::SendAirshipRequest(const std::string& mapName, int itemId) {
    if (mapName.empty())
        return;
    uint8_t packet[20] = {};
    // The packet id 0x0A49 goes out low byte first.
    packet[0] = 0x49;
    packet[1] = 0x0A;
    // The name field covers bytes 2 to 17. Copying at most 15 bytes leaves byte 17 zero, so the
    // name is always terminated.
    std::memcpy(packet + 2, mapName.data(), std::min<size_t>(mapName.size(), 15));
    // Only the low 16 bits of the item id are sent, low byte first: 300 (0x012C) becomes 2C 01.
    packet[18] = static_cast<uint8_t>(itemId);
    packet[19] = static_cast<uint8_t>(itemId >> 8);
    CConnection& conn = CVelConnection::GetInstance();
    const int length = CConnection::GetPacketSize(0x0A49);
    // The registered packet size is used only when it lies between 1 and 20; otherwise the whole
    // buffer is sent, so the length never exceeds the array.
    conn.SendPacket(length > 0 && length <= static_cast<int>(sizeof packet) ? length : static_cast<int>(sizeof packet),
                    packet);
}

// ---------------------------------------------------------------- reads for the windows

std::string CNavigationMgr::GetRouteTargetMapName() const {
    const CNavi_Map* map = navi::MapOfTarget(m_routeTarget);
    return map ? map->GetName() : std::string();
}

bool CNavigationMgr::IsRouteTargetOnMap(const std::string& name) const {
    const CNavi_Map* map = navi::MapOfTarget(m_routeTarget);
    if (!map)
        return false;
    // The target's map may match the name as passed or the real name the resource manager gives
    // for it.
    return map->GetName() == name || map->GetName() == InstanceCResMgr().GetRealMapName(name.c_str());
}

CNavi_Link* CNavigationMgr::GetRouteStep(int n) const {
    // An index outside the route gives null, including the -1 that m_currentStep holds when no
    // step is selected.
    return n >= 0 && n < static_cast<int>(m_route.size()) ? m_route[static_cast<size_t>(n)] : nullptr;
}

bool CNavigationMgr::GetPlayerCell(int& x, int& y) const {
    const auto* mode = dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode());
    // Without a game mode x and y keep the caller's values.
    if (!mode)
        return false;
    mode->GetPlayerCell(&x, &y);
    return true;
}

bool CNavigationMgr::SetState(int state) {
    if (state < 0 || state > 2)
        return false;
    m_state = state;
    return true;
}

// All three options are overwritten on each call: bits 5 turns services and airship on and item
// routes off.
void CNavigationMgr::SetRouteOptionBits(int bits) {
    m_optServices = (bits & 1) != 0;
    m_optItemRoutes = (bits & 2) != 0;
    m_optAirship = (bits & 4) != 0;
}

void CNavigationMgr::ResetRouteTargetRecord() {
    m_routeTarget.kind = kCell;
    // With a null record MapOfTarget finds no map, so GetRouteTargetMapName returns an empty text.
    // The target's cell and name are kept.
    m_routeTarget.record = nullptr;
}

std::pair<int, int> CNavigationMgr::GetMapSize(const std::string& name) const {
    const CNavi_Map* map = name.empty() ? nullptr : FindMap(name);
    if (!map)
        return {-1, -1};
    return {map->GetWidth(), map->GetHeight()};
}

CNavi_Map* CNavigationMgr::GetDestinationMapOf(const NaviSearchResult& destination) {
    return navi::MapOfTarget(destination);
}

std::vector<NaviDistance> CNavigationMgr::GetDistancesFrom(int x, int y, const std::vector<CNavi_Object*>& records) {
    std::vector<NaviDistance> out;
    out.reserve(records.size());
    for (CNavi_Object* r : records) {
        const auto [rx, ry] = r->GetPosition();
        // Distance is counted along the axes, ignoring obstacles: from (10, 10) to (13, 6) it is 3
        // + 4 = 7. Results keep the order of the input, whose pointers must not be null.
        out.push_back({r, std::abs(rx - x) + std::abs(ry - y)});
    }
    return out;
}

std::string CNavigationMgr::StripNameSuffix(const std::string& text) {
    // Only an underscore followed by exactly one last character is cut: "abc_1" becomes "abc",
    // while "abc_12" stays whole.
    if (text.size() >= 2 && text[text.size() - 2] == '_')
        return text.substr(0, text.size() - 2);
    return text;
}
