// The corner mini map: the map's picture around the player, with the player, the boss, party and
// guild members, quest NPCs and blinking position marks; marks that must stay visible are held at
// the edge and shown as arrows.
#include "3dlib/Renderer.h"
#include "3dlib/ScreenQuad.h"
#include "3dlib/Texture.h"
#include "actor/Player.h"
#include "app/Mouse.h"
#include "data/tables/TownInfoMgr.h"
#include "mode/game/GameMode.h"
#include "platform/text/Codepage.h"
#include "platform/time/Time.h"
#include "res/ActRes.h"
#include "res/Attr.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateMap.h"
#include "state/GameStateShops.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Only DrawTriangle uses this depth; the other marks go through Quad, which passes an rhw and no
// depth.
constexpr float kMarkDepth = 0.0999f;

// Names come in as UTF-8 and are turned into the code page before the lookup. An empty name gives
// null without asking the texture manager, which is how a mark without a picture reaches Quad.
CTexture* Texture(const std::string& utf8Name) {
    return utf8Name.empty() ? nullptr : g_texMgr.GetTexture(plat::codepage::K(utf8Name).c_str(), false);
}

// Edges are cut to whole pixels toward zero. texRect holds left, top, right and bottom as
// fractions of the picture; null stands for the whole of it.
void Quad(float l, float t, float r, float b, uint32_t colour, CTexture* texture, float rhw,
          float angle = 0.0f, const float* texRect = nullptr) {
    static const float kWhole[4] = {0, 0, 1, 1};
    const plat::gfx::Rect rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                               static_cast<int>(b)};
    DrawRotatedTexture(rect, angle, rhw, colour, texture, texRect ? texRect : kWhole);
}

// A message to a window that is not open is dropped, so callers need no test of their own.
void SendTo(int windowId, int message, intptr_t a, intptr_t b, intptr_t c = 0, intptr_t d = 0) {
    if (UIWindow* w = g_windowMgr.GetWindow(windowId))
        w->SendMsg(nullptr, message, a, b, c, d);
}

/// The town's marks of the map while the zoom window shows them: its buttons placed or hidden.
/// The list ends at its first empty entry or at the first warp (types 8 and 9).
void DrawTownMarks(CGameMode& mode, const float window[4]) {
    if (!g_townInfoMgr || !g_windowMgr.m_settings.minimapObjectFlag)
        return;
    for (unsigned i = 0;; ++i) {
        const STownInfo entry = g_townInfoMgr->GetTownInfoList(mode.m_mapName, i);
        if ((entry.type < 0 && entry.name.empty()) || entry.type == 8 || entry.type == 9)
            break;
        // The list index travels in the colour argument, since kind 6 reads it as the number of
        // the button. The picture is left empty on purpose: DrawMiniMapMark fills in an arrow only
        // for a mark held at the edge, and that difference decides between placing and hiding the
        // button.
        mode.DrawMiniMapMark(window, entry.x, entry.y, 6, std::string(), 6, i, true);
    }
}

} // namespace

// An equilateral triangle with its centre of gravity at x, y: the tip lies 2 * size above, the
// base size below. With size 2 the tip is 4 pixels up, the base 2 down and about 3.46 to either
// side.
void CGameMode::DrawTriangle(float x, float y, float size, uint32_t colour) {
    if (!g_renderer)
        return;
    const float half = std::sqrt(3.0f) * size;
    // A strip whose first two corners meet draws the one triangle.
    const float xs[4] = {x, x, x - half, x + half};
    const float ys[4] = {y - 2.0f * size, y - 2.0f * size, y + size, y + size};
    const float us[4] = {0, 0, 0, 1}, vs[4] = {0, 0, 1, 1};
    RPQuad* rp = g_renderer->BorrowRP();
    FillScreenQuad(rp, xs, ys, kMarkDepth, 1.0f, us, vs, colour);
    rp->tex = g_texMgr.GetDefaultTexture();
    g_renderer->AddRP(rp, RP_ALPHA | RP_NOZTEST);
}

// Takes a map cell through three spaces: the 128-pixel map picture, the part of it that window
// shows (left, top, right, bottom as fractions), and the 128-pixel square 16 pixels from the top
// right corner of the screen. kind picks the drawing, and for kind 6 also the messages to the zoom
// window. size is half the side of the mark.
void CGameMode::DrawMiniMapMark(const float window[4], int cellX, int cellY, int size,
                                const std::string& picture, int kind, uint32_t colourOrValue,
                                bool holdAtEdge) {
    if (cellX < 0 || cellY < 0 || !g_renderer || !m_world || !m_world->m_attr)
        return;
    const float W = static_cast<float>(g_renderer->GetWidth());
    const float w = static_cast<float>(m_world->m_attr->m_width),
                h = static_cast<float>(m_world->m_attr->m_height);
    // Both sizes are divisors below, so an empty grid has to stop here.
    if (w <= 0 || h <= 0)
        return;
    const float m = std::max(w, h);
    // The longer side of the map fills the 128 pixels and the shorter one is centred. A map of 200
    // by 400 cells gives fw 64 and fh 128, so cell (100, 100) lands at px 64 * 100 / 200 + 32 =
    // 64.
    const float fw = 128.0f * w / m, fh = 128.0f * h / m;
    const float px = fw * static_cast<float>(cellX) / w + (128.0f - fw) / 2.0f;
    // Cell rows count upward while screen rows count downward, hence the subtraction. In the 200
    // by 400 map row 100 gives 128 - 32 + 0 = 96.
    const float py = fh - fh * static_cast<float>(cellY) / h + (128.0f - fh) / 2.0f;
    // Dividing by the window's extent enlarges the visible part to the full 128 pixels. With px 64
    // and a window from 0.25 to 0.75 the offset is (64 - 32) / 0.5 = 64, the middle of the square.
    float x = (W - 144.0f) + (px - 128.0f * window[0]) / (window[2] - window[0]);
    float y = 16.0f + (py - 128.0f * window[1]) / (window[3] - window[1]);
    const float s = static_cast<float>(size);
    const float left = W - 144.0f, right = W - 16.0f, top = 16.0f, bottom = 144.0f;
    // Codes 1 to 4 mean left, right, top and bottom, and they also number the arrow pictures. The
    // tests include the mark's half size, so a mark counts as outside as soon as one of its sides
    // crosses the border.
    int edge = 0;
    if (x - s < left)
        edge = 1;
    else if (x + s > right)
        edge = 2;
    int vertical = 0;
    if (y - s < top)
        vertical = 3;
    else if (y + s > bottom)
        vertical = 4;
    if (edge || vertical) {
        // Without holdAtEdge the mark ends here, before the switch, so the messages sent there are
        // skipped as well.
        if (!holdAtEdge)
            return;
        if (edge == 1)
            x = left + s;
        else if (edge == 2)
            x = right - s;
        if (vertical == 3)
            y = top + s;
        else if (vertical == 4)
            y = bottom - s;
    }
    // In a corner both coordinates are held, but there is one arrow: left or right wins over top
    // or bottom.
    const int code = edge ? edge : vertical;
    std::string pic = picture;
    // Kind 5 keeps its own picture at the edge; for the others the arrow replaces whatever picture
    // was passed.
    if (code && kind != 5) {
        char arrow[96];
        std::snprintf(arrow, sizeof arrow, "유저인터페이스\\basic_interface\\quest_arrow%d.bmp", code);
        pic = arrow;
    }
    const float x1 = std::trunc(x - s), y1 = std::trunc(y - s), x2 = std::trunc(x + s),
                y2 = std::trunc(y + s);
    const uint32_t colour = colourOrValue;
    switch (kind) {
    case 0:
        Quad(x1, y1, x2, y2, 0xFFFFFFFF, Texture(pic), 1.0f);
        break;
    case 1:
        // The larger translucent white triangle goes first and shows as a rim around the coloured
        // one.
        DrawTriangle(x, y, s + 1.0f, 0xAAFFFFFF);
        DrawTriangle(x, y, s, colour);
        break;
    case 2:
        Quad(x1 - 1, y1 - 1, x2 + 1, y2 + 1, 0x99FFFFFF, nullptr, 1.0f);
        Quad(x1, y1, x2, y2, colour, nullptr, 1.0f);
        break;
    case 3:
        // Two crossed bars, each 8 * s long and 2 * s thick: 8 by 2 pixels for the blinking marks,
        // which pass size 1.
        Quad(x - 4 * s, y1, x + 4 * s, y2, colour, nullptr, 1.0f);
        Quad(x1, y - 4 * s, x2, y + 4 * s, colour, nullptr, 1.0f);
        break;
    case 4: {
        // The angle is 180 minus the player's rotation in whole degrees, so a rotation of 90.7
        // draws at 90.
        const float rotation = m_world->m_player ? m_world->m_player->m_rotation : 0.0f;
        Quad(x1 - 2, y1 - 2, x2 + 2, y2 + 4, 0x77333333, nullptr, 1.0f);
        Quad(x1, y1, x2, y2, colour, Texture(pic), 1.0f,
             180.0f - static_cast<float>(static_cast<int>(rotation)));
        // The windows hear of the player's position only when the cell changes, not on every
        // frame; the last cell sent is remembered for that comparison.
        if (cellX != m_lastPlayerMarkCell[0] || cellY != m_lastPlayerMarkCell[1]) {
            m_lastPlayerMarkCell[0] = cellX;
            m_lastPlayerMarkCell[1] = cellY;
            SendTo(kWndMiniMap, 458, cellX, cellY);
            if (UIWindow* zoom = g_windowMgr.GetWindow(kWndMinimapZoom))
                zoom->Invalidate();
        }
        break;
    }
    case 5:
        Quad(x1, y1, x2, y2, 0xFFFFFFFF, Texture(pic), 1.0f);
        // The boss's real cell is sent, even while the mark itself is held at the edge of the
        // corner map.
        if (cellX != m_lastBossMarkCell[0] || cellY != m_lastBossMarkCell[1]) {
            m_lastBossMarkCell[0] = cellX;
            m_lastBossMarkCell[1] = cellY;
            SendTo(kWndMiniMap, 459, cellX, cellY);
        }
        break;
    case 6:
        // A town mark is a button of the zoom window: placed where it stands, or hidden while an
        // arrow at the edge points the way.
        if (pic.empty()) {
            SendTo(kWndMinimapZoom, 6, 430, static_cast<intptr_t>(colourOrValue), static_cast<intptr_t>(x1),
                   static_cast<intptr_t>(y1));
        } else {
            SendTo(kWndMinimapZoom, 6, 432, static_cast<intptr_t>(colourOrValue), static_cast<intptr_t>(x1),
                   static_cast<intptr_t>(y1));
            Quad(x1, y1, x2, y2, 0xFFFFFFFF, Texture(pic), 1.0f);
        }
        break;
    default:
        break;
    }
}

// Works out the visible part of the map once and hands the same window to every mark routine, so
// picture and marks agree. The picture is drawn first because the marks lie on top of it.
void CGameMode::DrawMiniMap() {
    // A failed world load leaves no player and no grid: no mini map.
    if (!g_renderer || !m_world || !m_world->m_attr || !m_world->m_player ||
        !g_windowMgr.GetWindow(kWndMiniMap)) {
        // A null window draws nothing but still counts the timed marks down, so they run out while
        // the mini map is not shown.
        DrawMapMarks(nullptr);
        return;
    }
    const float W = static_cast<float>(g_renderer->GetWidth());
    int cx, cy;
    GetPlayerCell(&cx, &cy);
    const float w = static_cast<float>(m_world->m_attr->m_width),
                h = static_cast<float>(m_world->m_attr->m_height);
    const float zoom = g_windowMgr.m_settings.minimapZoom > 0 ? g_windowMgr.m_settings.minimapZoom : 1.0f;
    // Half the side of the view as a fraction of the map: zoom 1 gives 0.5, the whole map, and
    // zoom 2 gives 0.25.
    const float half = 1.0f / (2.0f * zoom);
    // On a map of 200 by 200 cells at zoom 2, a player at (20, 100) gives -0.15 to 0.35 across and
    // 0.25 to 0.75 down. The loop below then moves the first pair to 0 to 0.5.
    float win[4] = {static_cast<float>(cx) / w - half, (h - static_cast<float>(cy)) / h - half,
                    static_cast<float>(cx) / w + half, (h - static_cast<float>(cy)) / h + half};
    // A window that leaves the picture slides back inside it.
    for (int axis = 0; axis < 2; ++axis) {
        float& lo = win[axis];
        float& hi = win[axis + 2];
        if (lo < 0) {
            lo = 0;
            // The view keeps its extent when it slides. The cap at 1 matters for a zoom below 1,
            // where 2 * half is more than the whole picture.
            hi = std::min(2 * half, 1.0f);
        } else if (hi > 1) {
            hi = 1;
            lo = std::max(1 - 2 * half, 0.0f);
        }
    }
    const float texRect[4] = {win[0], win[1], win[2], win[3]};
    // The map's picture name is kept in the code page already (the marks' names are UTF-8).
    CTexture* picture = m_minimapName[0] ? g_texMgr.GetTexture(m_minimapName, false) : nullptr;
    Quad(W - 144.0f, 16.0f, W - 16.0f, 144.0f, g_windowMgr.m_settings.minimapArgb, picture, 1.0f, 0.0f,
         texRect);
    DrawMiniMapMark(win, cx, cy, 5, "유저인터페이스\\map\\map_arrow.bmp", 4, 0xFFFFFFFF, false);
    DrawMapMarks(win);
    if (m_showBossMark)
        DrawMiniMapMark(win, m_bossPos[0], m_bossPos[1], 6, "유저인터페이스\\map\\bossmonster.bmp", 5,
                        0xFFFFFFFF, true);
    DrawTownMarks(*this, win);
    DrawMiniMapQuestMarks(win);
    DrawMiniMapBlinkMarks(win);
}

// remaining counts calls of this method, not milliseconds, and it goes down whether or not the
// mark was drawn.
void CGameMode::DrawMapMarks(const float* window) {
    auto& marks = g_mapState.m_mapMarks;
    for (auto it = marks.begin(); it != marks.end();) {
        if (window)
            DrawMiniMapMark(window, it->second.x, it->second.y, 2, std::string(), 2, 0xFFFF0000u, false);
        // A mark with 1 left has just been drawn for the last time. erase returns the following
        // entry, so the iterator advances by itself only on the other path.
        if (--it->second.remaining < 1)
            it = marks.erase(it);
        else
            ++it;
    }
}

void CGameMode::DrawMiniMapQuestMarks(const float window[4]) {
    // The large mini map shows every member, not only those inside the corner's view: it gets
    // the counts when they change (461) and each position (460) every frame.
    const std::map<int, ModeMemberMark>* members[2] = {&m_partyMarks, &m_guildMarks};
    if (g_windowMgr.GetWindow(kWndMiniMap))
        for (int kind = 0; kind < 2; ++kind) {
            const int count = static_cast<int>(members[kind]->size());
            // The new count goes out before the positions, so the window has it when the indexes 0
            // to count - 1 arrive.
            if (count != m_miniMapMarkCounts[kind]) {
                m_miniMapMarkCounts[kind] = count;
                SendTo(kWndMiniMap, 461, kind, count);
            }
            int index = 0;
            // The index follows the order of the ids in the map, so a member's index can shift
            // when another one is added or removed.
            for (const auto& [id, mark] : *members[kind])
                SendTo(kWndMiniMap, 460, kind, index++, mark.x, mark.y);
        }
    // Party members are bordered squares (kind 2) and guild members triangles (kind 1); value
    // carries the colour. Those outside the view are left out rather than held at the edge.
    for (const auto& [id, mark] : m_partyMarks)
        DrawMiniMapMark(window, mark.x, mark.y, 2, std::string(), 2, static_cast<uint32_t>(mark.value),
                        false);
    for (const auto& [id, mark] : m_guildMarks)
        DrawMiniMapMark(window, mark.x, mark.y, 2, std::string(), 1, static_cast<uint32_t>(mark.value),
                        false);
    // Every quest mark by its icon, whatever its second number: only the large mini map's list
    // leaves out the marks whose second number is 0.
    for (const auto& [id, mark] : m_questNpcMarks) {
        char name[96];
        std::snprintf(name, sizeof name, "유저인터페이스\\basic_interface\\quest_%d.bmp", mark.icon);
        DrawMiniMapMark(window, mark.x, mark.y, 4, name, 0, 0xFFFFFFFF, true);
    }
    // The shop the store search last found.
    if (g_shopState.m_storeSearchMarkX != -1 && g_shopState.m_storeSearchMarkY != -1)
        DrawMiniMapMark(window, g_shopState.m_storeSearchMarkX, g_shopState.m_storeSearchMarkY, 4,
                        "유저인터페이스\\basic_interface\\search_store.bmp", 0, 0xFFFFFFFF, true);
}

void CGameMode::DrawMiniMapBlinkMarks(const float window[4]) {
    const uint32_t now = plat::TimeMs();
    for (auto it = m_miniMapMarks.begin(); it != m_miniMapMarks.end();) {
        // The difference is kept in 32 unsigned bits, so the age stays right when the millisecond
        // counter wraps past zero.
        const uint32_t age = now - it->createdAt;
        // Only kind 0 runs out here, after 15 seconds; marks of other kinds go on blinking in this
        // loop.
        if (it->kind == 0 && age > 15000) {
            it = m_miniMapMarks.erase(it);
            continue;
        }
        // Shown in the first half of each second of its age: at 1200 ms the rest is 200 and the
        // mark is drawn, at 1700 ms it is 700 and the mark is skipped.
        if (age % 1000 < 500)
            DrawMiniMapMark(window, it->x, it->y, 1, std::string(), 3, it->colour, false);
        ++it;
    }
}

void CGameMode::DrawSkillLevelDigits() {
    if (m_targetMode == 0 || m_targetSkillLevel == 0)
        return;
    CResMgr& resources = InstanceCResMgr();
    const std::string actName = plat::codepage::K("이팩트\\숫자.act");
    const std::string sprName = plat::codepage::K("이팩트\\숫자.spr");
    if (!resources.IsExist(actName.c_str()) || !resources.IsExist(sprName.c_str()))
        return;
    auto* act = dynamic_cast<CActRes*>(resources.Get(actName.c_str()));
    auto* spr = dynamic_cast<CSprRes*>(resources.Get(sprName.c_str()));
    if (!act || !spr)
        return;
    // The limit of 9999 keeps the number within the four places of digits; a negative level
    // becomes 0.
    int level = std::clamp(m_targetSkillLevel, 0, 9999);
    int digits[4] = {};
    int n = 0;
    // Collects the units first. Level 25 gives 5, 2 and n = 2, so the 5 stands 40 pixels right of
    // the pointer and the 2 at 24. The body runs before the test so that 0 still yields one digit.
    do {
        digits[n++] = level % 10;
        level /= 10;
    } while (level > 0 && n < 4);
    // The units stand rightmost; the number starts 24 pixels right of the pointer.
    const float x =
        static_cast<float>(g_mouse.GetX()) + m_cursorOffsetX + 24.0f + 16.0f * static_cast<float>(n - 1);
    const float y = static_cast<float>(g_mouse.GetY()) + m_cursorOffsetY;
    // The digit itself is the motion number within action 0, so the act must hold its pictures in
    // the order 0 to 9.
    for (int i = 0; i < n; ++i)
        DrawActMotion(static_cast<int>(x - 16.0f * static_cast<float>(i)), static_cast<int>(y), act, spr, 0,
                      digits[i], 2.0f, 0, 0xFAFFFFFFu);
}
