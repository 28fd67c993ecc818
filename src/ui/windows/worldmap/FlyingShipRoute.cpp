/*
 * Turns a hovered airship stop into a closed route on the world map and moves a ship along it.
 * Track finds the row for the hovered map and has BuildRoute place its stops; Advance then moves
 * the ship by elapsed time, and Draw paints from the leg and fraction that Advance left. Advance
 * also sets m_active, which tells Track that there is a flight to reset.
 */
#include "ui/windows/worldmap/FlyingShipRoute.h"

#include "3dlib/ScreenQuad.h"
#include "3dlib/Texture.h"
#include "data/tables/WorldViewData.h"
#include "platform/text/Codepage.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"

#include <cmath>
#include <map>

const std::vector<SFlyingShipRouteRow>& FlyingShipRouteTable() {
    // Each list of stops starts and ends with its hovered map, so the flight closes its circle:
    // the four names for izlude make three legs. yuno is on both lines, which is why a lookup
    // needs the kind as well as the name.
    static const std::vector<SFlyingShipRouteRow> table = {
        {1,
         "einbroch.rsw",
         {"einbroch.rsw", "lighthalzen.rsw", "einbroch.rsw", "yuno.rsw", "hugel.rsw", "yuno.rsw",
          "einbroch.rsw"}},
        {1,
         "lighthalzen.rsw",
         {"lighthalzen.rsw", "einbroch.rsw", "yuno.rsw", "hugel.rsw", "yuno.rsw", "einbroch.rsw",
          "lighthalzen.rsw"}},
        {1,
         "hugel.rsw",
         {"hugel.rsw", "yuno.rsw", "einbroch.rsw", "lighthalzen.rsw", "einbroch.rsw", "yuno.rsw",
          "hugel.rsw"}},
        {1,
         "yuno.rsw",
         {"yuno.rsw", "einbroch.rsw", "lighthalzen.rsw", "einbroch.rsw", "yuno.rsw", "hugel.rsw",
          "yuno.rsw"}},
        {0, "izlude.rsw", {"izlude.rsw", "yuno.rsw", "ra_fild12.rsw", "izlude.rsw"}},
        {0, "ra_fild12.rsw", {"ra_fild12.rsw", "izlude.rsw", "yuno.rsw", "ra_fild12.rsw"}},
        {0, "yuno.rsw", {"yuno.rsw", "ra_fild12.rsw", "izlude.rsw", "yuno.rsw"}},
    };
    return table;
}

const SFlyingShipRouteRow* CFlyingShipRouteInfo::FindRow(const std::string& name) const {
    // A table given to SetTable replaces the built-in one. Only its address is kept and the result
    // points into it, so it must outlive its use here.
    for (const SFlyingShipRouteRow& row : m_table ? *m_table : FlyingShipRouteTable())
        if (row.kind == m_kind && name == row.hovered)
            return &row;
    return nullptr;
}

bool CFlyingShipRouteInfo::IsRouteMap(const std::string& name) const { return FindRow(name) != nullptr; }

bool CFlyingShipRouteInfo::Track(const CWorldViewMapRef* hovered) {
    if (hovered) {
        if (const SFlyingShipRouteRow* row = FindRow(hovered->mapName)) {
            // Built once per hover, so that repeated calls do not restart the flight.
            if (!m_built)
                BuildRoute(row->stops);
            return true;
        }
    }
    if (m_active) {
        m_leg = 0;
        m_travelled = 0;
        // The stops themselves stay in place; clearing m_built makes the next hovered stop replace
        // them.
        m_active = m_built = 0;
    }
    return false;
}

void CFlyingShipRouteInfo::BuildRoute(const std::vector<const char*>& names) {
    m_stops.clear();
    if (!g_worldViewData.m_worlds.empty()) {
        const CWorldViewWorld& first = *g_worldViewData.m_worlds.front();
        // Only the first world is searched, and a name it lacks is left out. Its neighbours are
        // then joined directly: four names with a middle one missing give three stops and two
        // legs.
        for (const char* name : names)
            if (const CWorldViewMap* map = first.FindMapByName(name)) {
                SWorldMapNode node;
                FillWorldMapNode(name, map->rect, node);
                m_stops.push_back(std::move(node));
            }
    }
    // Set even when no stop was found, so the search is not repeated at each call.
    m_built = 1;
}

void CFlyingShipRouteInfo::Advance(UIVmMapWnd& window, float dt) {
    const int legs = static_cast<int>(m_stops.size()) - 1;
    if (legs < 1)
        return;
    m_active = 1;
    // The finished leg is noticed on the call after it was overshot, and the excess distance is
    // dropped. After the last leg the counter goes through -1 to 0: with three legs, leg 2 is
    // followed by leg 0.
    if (m_travelled > m_legLength) {
        if (m_leg >= legs - 1) {
            window.Invalidate();
            m_leg = -1;
        }
        ++m_leg;
        m_travelled = 0;
    }
    // A cycle rebuilt shorter while flying leaves the leg past its end: it starts over.
    if (m_leg < 0 || m_leg >= legs)
        m_leg = 0;
    const SWorldMapNode& a = m_stops[static_cast<size_t>(m_leg)];
    const SWorldMapNode& b = m_stops[static_cast<size_t>(m_leg) + 1];
    const float dx = b.cx - a.cx, dy = b.cy - a.cy;
    // The length is measured only at the start of a leg, where the distance is exactly 0, and
    // holds until the next.
    if (m_travelled == 0)
        m_legLength = std::sqrt(dx * dx + dy * dy);
    // On a leg of 100 pixels, 0.1 seconds add 20 pixels and make the fraction 0.2.
    m_travelled += dt * kSpeed;
    // A leg between two stops at one centre has no length: it counts as flown.
    m_fraction = m_legLength > 0 ? m_travelled / m_legLength : 1.0f;
}

void CFlyingShipRouteInfo::Draw(UIVmMapWnd& window) {
    if (m_routePicture.empty() || m_stops.size() < 2)
        return;
    const int legs = static_cast<int>(m_stops.size()) - 1;
    CTexture* band = g_texMgr.GetTexture(m_routePicture.c_str(), false, true);
    // Keyed by name, so a stop the route passes twice gets one label. The labels are drawn last,
    // on top of the bands and the ship.
    std::map<std::string, const SWorldMapNode*> labels;
    for (int i = 0; i < legs; ++i) {
        const SWorldMapNode& a = m_stops[static_cast<size_t>(i)];
        const SWorldMapNode& b = m_stops[static_cast<size_t>(i) + 1];
        labels.emplace(b.name, &b);
        DrawThickLine(a.cx, a.cy, b.cx, b.cy, 2, band, m_colour);
    }
    // A newly built route may be shorter than the leg number left from before; until Advance
    // corrects it, the first leg is drawn.
    const int leg = m_leg >= 0 && m_leg < legs ? m_leg : 0;
    const SWorldMapNode& a = m_stops[static_cast<size_t>(leg)];
    const SWorldMapNode& b = m_stops[static_cast<size_t>(leg) + 1];
    const std::string folder = plat::codepage::K("유저인터페이스\\worldview_interface\\");
    CTexture* dash = g_texMgr.GetTexture((folder + "wv_Airf.bmp").c_str(), false, true);
    CTexture* ship = g_texMgr.GetTexture((folder + "wv_airplen32.bmp").c_str(), false, true);
    window.DrawAirshipLeg(a.cx, a.cy, b.cx, b.cy, 16, 16, dash, 20, ship, m_fraction, 0xFFFFFFFF, 6);
    for (const auto& [name, node] : labels)
        window.DrawMapLabel(*node, true);
}
