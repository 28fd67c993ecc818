/*
 * Runs the world map window: the choice of world, the marks of party members, the map under the
 * mouse and the search controls. World and search marks live in g_worldViewData, and searches go
 * to g_navigationMgr, whose route, target and results the Show methods copy back as marks.
 * OnMouseMove records what is hovered; OnLBtnUp then either searches for that map or opens a popup
 * of a dungeon's maps, whose answer returns as kMsgChoice. Map names carry ".rsw" on the world map
 * side and go without it to navigation, so it is cut or added at each crossing.
 */
#include "ui/windows/worldmap/UIVmMapWnd.h"

#include "3dlib/Texture.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "navi/NavigationMgr.h"
#include "platform/text/Codepage.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateParty.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/navi/UINavigationV4Wnd.h"

#include <algorithm>

namespace {

// Controls are hidden by moving them out of the window. For the search field, 200 wide and 18
// high, it is the negative y that does it; x alone would leave half of it visible.
constexpr int kHidden = -100;

std::string Ui(const char* path) { return UiFolderPrefix() + path; }

UIBitmapButton* AddButton(UIWindow* parent, int id, const std::string& normal, const std::string& hover,
                          const std::string& pressed, const char* toolTip, int x, int y) {
    auto* b = new UIBitmapButton();
    // The pictures come before Create, which takes the button's size from the loaded bitmap and
    // falls back to 1 by 1.
    b->SetBitmapName(normal.c_str(), 0);
    b->SetBitmapName(hover.c_str(), 1);
    b->SetBitmapName(pressed.c_str(), 2);
    b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
    b->m_id = id;
    b->Move(x, y);
    b->SetToolTip(toolTip);
    parent->AddChild(b);
    return b;
}

/// A map file name less its last four characters (the extension) when it is longer than four.
std::string WithoutExtension(const std::string& name) {
    return name.size() > 4 ? name.substr(0, name.size() - 4) : name;
}

UINavigationV4Wnd* NavigationWindow() {
    // Null when the window is not open or is of another type, so callers have to test it.
    return dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.GetWindow(kWndNavigationV4));
}

} // namespace

std::string WorldMapCurrentMapName() {
    const CGameMode* mode = CurrentGameMode();
    return mode ? mode->GetMapName() : std::string();
}

UIVmMapWnd::UIVmMapWnd() {
    // The kind selects the rows of the route table that each object will find.
    m_routeA.m_kind = 1;
    m_routeB.m_kind = 0;
    const std::string band = plat::codepage::K("유저인터페이스\\worldview_interface\\wv_Airf3.bmp");
    for (CFlyingShipRouteInfo* route : {&m_routeA, &m_routeB}) {
        route->m_colour = 0xAAFFFFFF;
        // Needed for the line to appear at all, since a route without a picture draws nothing.
        route->m_routePicture = band;
    }
}

UIVmMapWnd::~UIVmMapWnd() = default;

void UIVmMapWnd::OnCreate(int w, int) {
    CWorldViewData& data = g_worldViewData;
    m_worldCombo = new UIComboBoxDefWnd();
    m_worldCombo->m_listHeight = 67;
    m_worldCombo->Create(110, m_comboHeight);
    m_worldCombo->Move(17, 0);
    m_worldCombo->m_borderRed = m_worldCombo->m_borderGreen = m_worldCombo->m_borderBlue = 100;
    m_worldCombo->m_backRed = m_worldCombo->m_backGreen = m_worldCombo->m_backBlue = 232;
    AddChild(m_worldCombo);
    // Entries are added in the order of m_worlds, so an entry's number is also the world's index.
    // Select below and kMsgChoice depend on that.
    for (const auto& world : data.m_worlds)
        m_worldCombo->AddItem(world->name.c_str(), 0);
    // Has to come before Select, which shows the world this call settles on.
    data.SelectWorldOfCurrentMap();
    m_worldCombo->Select(data.m_currentWorld);
    data.PrepareForScreen();

    // Navigation may have been in use while the map was closed, so its target, results and route
    // are fetched now.
    ShowNavigationTarget();
    ShowSearchResults();
    ShowNavigationRoute();

    const std::string basic = Ui("basic_interface\\");
    AddButton(this, kCtlClose, basic + "world_close_off.bmp", basic + "world_close_on.bmp",
              basic + "world_close_on.bmp", "ctrl+`", w - 18, 0);

    m_monsterCheck = new UICheckBox();
    m_monsterCheck->Create(80, 12);
    m_monsterCheck->SetBitmapsAndText(Ui("checkbox_1.bmp").c_str(), Ui("checkbox_0.bmp").c_str(),
                                      GetMsgString(2440));
    m_monsterCheck->m_id = kCtlMonsters;
    m_monsterCheck->Move(w - 100, 3);
    m_monsterCheck->SetCheckSilent(m_showMonsters);
    m_monsterCheck->SetToolTip("Tab");
    AddChild(m_monsterCheck);

    const std::string navi = Ui("navigation_interface\\");
    // This button, the undock button and the search field all start hidden; LayoutSearchControls
    // below decides whether they show. It uses all three without a test, so it must not run before
    // they exist.
    m_searchButton = AddButton(this, kCtlSearch, navi + "NaviSearch_A.bmp", navi + "NaviSearch_B.bmp",
                               navi + "NaviSearch_C.bmp", GetMsgString(2196), kHidden, kHidden);
    const std::string down = Ui("scroll0down.bmp");
    m_undockButton = AddButton(this, kCtlUndock, down, down, down, GetMsgString(3213), kHidden, kHidden);

    m_searchEdit = new UIEditCtrl();
    m_searchEdit->Create(200, 18);
    m_searchEdit->Move(kHidden, kHidden);
    m_searchEdit->SetMaxLength(60);
    m_searchEdit->SetBackColor(232, 232, 232);
    m_searchEdit->SetFrameColor(200, 100, 100);
    m_searchEdit->SetFillFlag(0);
    m_searchEdit->SetText(GetMsgString(2210));
    // The search field takes no input during a replay.
    if (g_replayPlaying) {
        m_searchEdit->SetDisabled(true);
        m_searchEdit->Invalidate();
    }
    AddChild(m_searchEdit);

    LayoutSearchControls();
    RebuildPartyMarks();
}

void UIVmMapWnd::LayoutSearchControls() {
    CNavigationMgr& nav = g_navigationMgr;
    // The map offers its own search only while the navigation window is closed or compact.
    // Otherwise the controls are moved away and that window does the searching.
    if (!g_windowMgr.GetWindow(kWndNavigationV4) || nav.m_compactView) {
        m_searchButton->Move(335, 0);
        m_undockButton->Move(375, 3);
        m_searchEdit->Move(131, 0);
        nav.m_windowHidden = true;
    } else {
        m_searchButton->Move(kHidden, kHidden);
        m_undockButton->Move(kHidden, kHidden);
        m_searchEdit->Move(kHidden, kHidden);
    }
    Invalidate();
}

// ---------------------------------------------------------------- party marks

void UIVmMapWnd::ClearPartyMarks() {
    m_partyMarks.clear();
    // Points into m_partyMarks, so it must not survive the clearing of that vector.
    m_hoveredPartyMark = nullptr;
    m_hoveredMap.reset();
    m_partyPopupRect.reset();
    m_previewRect.reset();
    m_previewTexture = nullptr;
}

bool UIVmMapWnd::LocateMark(CWorldViewMapRef& entry) const {
    const auto& worlds = g_worldViewData.m_worlds;
    // The first world that has the map wins. When none has it, the entry is left unchanged and the
    // result is false.
    for (size_t i = 0; i < worlds.size(); ++i)
        if (const CWorldViewMap* map = worlds[i]->FindMapByName(entry.mapName)) {
            entry.world = static_cast<int32_t>(i);
            entry.mapRect = map->rect;
            return true;
        }
    return false;
}

bool UIVmMapWnd::AddToPartyMark(const std::string& mapName, const std::string& charName) {
    // Members on the same map share one mark: two players on one map give a single mark with two
    // lines. False tells the caller that the map has no mark yet.
    for (CWorldViewMapRef& mark : m_partyMarks)
        if (mark.mapName == mapName) {
            mark.lines.push_back(charName);
            return true;
        }
    return false;
}

void UIVmMapWnd::RebuildPartyMarks() {
    // A map found in no world gets no mark, so a member there does not appear. The marks are only
    // appended, and appending may move them in memory; an old set, with the hover pointer into it,
    // must be cleared first, as kMsgRefresh does.
    auto add = [this](const std::string& map, const std::string& name) {
        CWorldViewMapRef entry;
        entry.mapName = map;
        entry.lines.push_back(name);
        if (LocateMark(entry))
            m_partyMarks.push_back(std::move(entry));
    };
    const int n = g_partyState.GetPartyMemberCount();
    // Without a party the player's own character is the only mark.
    if (n < 1) {
        add(WorldMapCurrentMapName(), g_characterState.GetCharName());
        return;
    }
    for (int i = 0; i < n; ++i) {
        CPartyMemberInfo member;
        g_partyState.GetPartyMemberAt(member, i);
        if (member.m_bValid == 0 || member.m_bOffline)
            continue;
        if (!AddToPartyMark(member.m_strMapName, member.m_strName))
            add(member.m_strMapName, member.m_strName);
    }
}

// ---------------------------------------------------------------- messages

intptr_t UIVmMapWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgEnter:
        // Enter in a search field with text runs the same path as a click on the search button.
        if (sender && sender == m_searchEdit && m_searchEdit->GetTextLength() > 0) {
            SendMsg(nullptr, kMsgControl, kCtlSearch, 0, 0, 0);
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    case kMsgControl:
        switch (a) {
        case kCtlMonsters:
            // The flag in this window is the leading one; the check box is only set to match it.
            m_showMonsters = !m_showMonsters;
            m_monsterCheck->SetCheckSilent(m_showMonsters);
            m_monsterCheck->Invalidate();
            Invalidate();
            break;
        case kCtlUndock:
            // Undocking opens the navigation window and has it maximise itself. The layout follows
            // last, since it depends on whether that window is open and compact.
            g_windowMgr.MakeWindow(kWndNavigationV4);
            if (UIWindow* navigation = g_windowMgr.GetWindow(kWndNavigationV4))
                navigation->SendMsg(nullptr, kMsgControl, UINavigationV4Wnd::kCtlMaximise, 0, 0, 0);
            LayoutSearchControls();
            break;
        case kCtlClose:
            g_windowMgr.DeleteWindow(kWndVmMap);
            break;
        case kCtlSearch:
            if (m_searchEdit->GetTextLength() != 0) {
                const char* text = m_searchEdit->GetText();
                // The marks of the last search stay when the new one reports failure.
                if (g_navigationMgr.SearchByText(text ? text : "", 0, 1))
                    ShowSearchResults();
            }
            break;
        default:
            break;
        }
        return 0;
    case kMsgChoice:
        // Two lists answer with this message: the world box, where a is the world's index, and
        // otherwise the dungeon popup, where it is the line picked.
        if (sender && sender == m_worldCombo) {
            g_worldViewData.m_currentWorld = static_cast<int32_t>(a);
            Invalidate();
        } else {
            PickPopupEntry(static_cast<int>(a));
        }
        return 0;
    case kMsgRefresh:
        // Clearing comes first, or each refresh would add the same names again.
        ClearPartyMarks();
        RebuildPartyMarks();
        Invalidate();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---------------------------------------------------------------- mouse

void UIVmMapWnd::OnMouseMove(int x, int y) {
    // The hover stays as it is while this window holds the mouse capture, and a repeated position
    // costs no repaint.
    if (g_windowMgr.GetCapture() == this || (x == m_lastMouseX && y == m_lastMouseY))
        return;
    m_lastMouseX = x;
    m_lastMouseY = y;
    const int32_t current = g_worldViewData.m_currentWorld;
    m_hoveredPartyMark = nullptr;
    for (CWorldViewMapRef& mark : m_partyMarks)
        if (mark.world == current && mark.mapRect.Contains(x, y)) {
            m_hoveredPartyMark = &mark;
            break;
        }
    // Asked for before the map lookup, because the returns below must still let the old hover
    // disappear.
    Invalidate();

    m_hoveredMap.reset();
    const CWorldViewWorld* world = g_worldViewData.GetCurrentWorld();
    if (!world)
        return;
    int areaIndex = 0;
    const CWorldViewMap* map = world->FindMapAt(x, y, &areaIndex);
    if (!map)
        return;
    // The index is used only after FindMapAt has returned a map.
    const CWorldViewArea& area = *world->areas[static_cast<size_t>(areaIndex)];
    auto entry = std::make_unique<CWorldViewMapRef>();
    entry->world = current;
    entry->area = area.id;
    entry->areaRect = area.rect;
    entry->mapName = map->name;
    entry->mapRect = map->rect;
    m_hoveredMap = std::move(entry);
    Invalidate();
}

void UIVmMapWnd::SearchMap(const std::string& mapFileName) {
    CNavigationMgr& nav = g_navigationMgr;
    // Leaves the compact view, so that LayoutSearchControls below hands the search to the
    // navigation window if it is open.
    nav.m_compactView = false;
    // The extension is cut first: "yuno.rsw" is searched as "yuno".
    nav.SearchByText(WithoutExtension(mapFileName), 0, 0);
    if (UINavigationV4Wnd* navigation = NavigationWindow()) {
        // Goes straight to the first entry of the first group, as if the user had picked it from
        // the results.
        navigation->SelectGroup(0);
        navigation->SelectEntry(0);
    }
    LayoutSearchControls();
}

void UIVmMapWnd::OnLBtnUp(int x, int y) {
    // Emptied at each click, so that a late answer from an older popup fails the index test in
    // PickPopupEntry.
    m_popupNames.clear();
    const CWorldViewWorld* world = g_worldViewData.GetCurrentWorld();
    int field = 0;
    if (const CWorldViewArea* area = world ? world->FindDungeonAt(x, y, &field) : nullptr) {
        // Field and world are kept together, because the field is an index into the areas of that
        // world alone.
        m_clickedField = field;
        m_clickedWorld = g_worldViewData.m_currentWorld;
        for (const auto& map : area->maps)
            m_popupNames.push_back(map->text1);
    }
    if (!m_popupNames.empty()) {
        // Only one popup is open at a time; a second dungeon click replaces the first.
        if (g_windowMgr.GetWindow(kWndComboBox))
            g_windowMgr.DeleteWindow(kWndComboBox);
        UIWindow* popup = g_windowMgr.MakeWindow(kWndComboBox);
        if (!popup)
            return;
        int widest = 0;
        for (const std::string& name : m_popupNames) {
            popup->SendMsg(nullptr, kMsgAddLine, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
            widest = std::max(widest, GetTextWidth(name.c_str(), 0, 0, 14, 0));
        }
        popup->SendMsg(nullptr, kMsgSelect, 0, 0, 0, 0);
        // Sixteen pixels a line up to ten lines: 3 names give 48, 12 names stop at 160.
        const int height = std::min(16 * static_cast<int>(m_popupNames.size()), 160);
        popup->Resize(widest, height);
        // Names this window as the receiver, so that the picked line comes back here as
        // kMsgChoice.
        popup->SendMsg(nullptr, kMsgSetTarget, kWndVmMap, 0, 0, 0);
        int px = x + 2, py = y + 1;
        if (m_w - (x + 2) - widest < 0)
            px = m_w - widest;
        if (py + height > m_h)
            py = m_h - height;
        popup->Move(px, py);
        return;
    }
    // Outside a dungeon the click goes to the map that the last mouse movement found.
    if (m_hoveredMap)
        SearchMap(m_hoveredMap->mapName);
}

void UIVmMapWnd::PickPopupEntry(int index) {
    if (index < 0 || index >= static_cast<int>(m_popupNames.size()))
        return;
    // The popup belongs to the world it was opened on; after a world change its index names a
    // field of another world.
    const CWorldViewWorld* world = g_worldViewData.GetCurrentWorld();
    if (!world || m_clickedWorld != g_worldViewData.m_currentWorld || m_clickedField < 0 ||
        m_clickedField >= static_cast<int>(world->areas.size()))
        return;
    const CWorldViewArea& area = *world->areas[static_cast<size_t>(m_clickedField)];
    // The popup lines were filled in the order of area.maps, so the same index finds the map; the
    // list is tested again because it is read anew here.
    if (index >= static_cast<int>(area.maps.size()))
        return;
    // The popup showed text1, but the search needs the map's file name.
    SearchMap(area.maps[static_cast<size_t>(index)]->name);
    Invalidate();
}

void UIVmMapWnd::OnRBtnUp(int, int) {
    if (g_windowMgr.GetWindow(kWndComboBox))
        g_windowMgr.DeleteWindow(kWndComboBox);
    m_clickedField = 0;
}

// ---------------------------------------------------------------- the route guide on the map

void UIVmMapWnd::ShowNavigationRoute() {
    CWorldViewData& data = g_worldViewData;
    // Cleared before the state is looked at, so that the marks of an ended route do not stay in
    // the list.
    data.ClearSearchList();
    const CNavigationMgr& nav = g_navigationMgr;
    if (nav.GetState() != 2)
        return;
    for (int i = 0; i < nav.GetRouteStepCount(); ++i)
        if (const CNavi_Link* step = nav.GetRouteStep(i))
            if (const CNavi_Map* map = step->GetMap())
                data.AddSearchResult((map->GetName() + ".rsw").c_str());
    // The destination is asked for separately and goes in after the steps.
    if (const CNavi_Map* destination = nav.GetDestinationMap())
        data.AddSearchResult((destination->GetName() + ".rsw").c_str());
    Invalidate();
}

void UIVmMapWnd::ShowNavigationTarget() {
    Invalidate();
    const std::string name = g_navigationMgr.GetRouteTargetMapName();
    // No target means the marked map is cleared, not left at the last one.
    if (name.empty())
        g_worldViewData.ClearCurrentMap();
    else
        g_worldViewData.SetCurrentMap((name + ".rsw").c_str());
}

void UIVmMapWnd::ShowSearchResults() {
    CWorldViewData& data = g_worldViewData;
    // This is a separate list from the route's, so a new search leaves the route marks alone. It
    // is emptied even when there are no results.
    data.ClearSearchList2();
    const CNavigationMgr& nav = g_navigationMgr;
    const int n = nav.GetResultCount();
    if (n < 1)
        return;
    for (int i = 0; i < n; ++i) {
        int count = 0;
        const std::string name = nav.GetResultText(i, count);
        // The count that came with the result is passed on with the map; results without a name
        // are left out.
        if (!name.empty())
            data.AddSearchResult2((name + ".rsw").c_str(), count);
    }
    Invalidate();
}
