/*
 * Shows the route held by the shared navigation manager as list lines and keeps no copy of it.
 * Creation and later messages go through the same refill, which clears the list and reads the
 * steps and the destination again, so whoever changes the route has to send a message to update an
 * open window.
 */
#include "ui/windows/navi/UINavigationRuideWnd.h"

#include "data/tables/MsgString.h"
#include "navi/NavigationMgr.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/navi/UIListBox_NaviSearch.h"

#include <string>

namespace {
constexpr int kCtlList = 313;
enum { kKeyStart = 100, kKeyStep = 200, kKeyDestination = 300 };

std::string MapCell(const std::string& name, int x, int y) {
    return name + " (" + std::to_string(x) + " " + std::to_string(y) + ")";
}
} // namespace

UINavigationRuideWnd::~UINavigationRuideWnd() {
    // The list is null when OnCreate has not run.
    if (m_routeList)
        m_routeList->ClearItems();
}

void UINavigationRuideWnd::OnCreate(int cx, int) {
    AddCloseButton(GetMsgString(3045), 0);
    m_routeList = new UIListBox_NaviSearch();
    m_routeList->Create(0, 0, cx - 4, 293, 0);
    m_routeList->m_id = kCtlList;
    m_routeList->Move(2, 20);
    AddChild(m_routeList);
    FillRouteList();
}

void UINavigationRuideWnd::FillRouteList() {
    const CNavigationMgr& nav = g_navigationMgr;
    m_routeList->ClearItems();
    for (int i = 0; i < nav.GetRouteStepCount(); ++i) {
        const CNavi_Link* link = nav.GetRouteStep(i);
        // A missing step adds no line, and only step 0 gets the start key.
        if (!link)
            continue;
        const CNavi_Map* map = link->GetMap();
        const auto [x, y] = link->GetPosition();
        m_routeList->AddItem(MapCell(map ? map->GetName() : std::string(), x, y).c_str(),
                             i == 0 ? kKeyStart : kKeyStep);
        m_routeList->Invalidate();
    }
    const CNavi_Map* dest = nav.GetDestinationMap();
    const std::string name = dest ? dest->GetName() : std::string();
    const auto [dx, dy] = nav.GetDestinationCell();
    // A destination x below 1 shows the map name alone; otherwise a map X at 50, 60 reads "X (50
    // 60)". The temporary string lives until AddItem returns.
    m_routeList->AddItem(dx < 1 ? name.c_str() : MapCell(name, dx, dy).c_str(), kKeyDestination);
    m_routeList->Invalidate();
}

void UINavigationRuideWnd::OnDraw() {
    FillBox(0, 0, 272, 338, 0xFF000000u | 0xCCCCCC);
    const int top = DrawTitleBar(1, GetMsgString(3204), 0);
    DrawBackground(top, 0, "");
    DrawButtonBar(0, 0, 1);
}

intptr_t UINavigationRuideWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == kMsgControl && a == kCtlClose) {
        // Nothing may touch the window after it asks for its own deletion.
        g_windowMgr.DeleteWindow(kWndNavigationRuide);
        return 0;
    }
    if (msg == kMsgControl || msg == kMsgRefresh) {
        FillRouteList();
        Invalidate();
    }
    return 0;
}
