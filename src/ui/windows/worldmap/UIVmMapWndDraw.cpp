// What the world map paints into its own bitmap when invalidated: names, outline boxes, captions
// and the party popup over the colour key, so the world-view layer shows everywhere else.
#include "3dlib/Texture.h"
#include "platform/text/Codepage.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateMap.h"
#include "ui/windows/worldmap/UIVmMapWnd.h"

#include <algorithm>
#include <cmath>

namespace {

// Works as one pass from OnDraw, which clears the bitmap to the colour key and then paints the
// parts in a fixed order, later ones over earlier ones. World data comes from g_worldViewData, and
// CenterTextX centres names within their rectangles. The hovered map and hovered party mark kept
// by the window decide whether a preview and a popup appear. The two are tied by m_previewRect:
// DrawHoveredMapInfo sets it, and the popup is placed beside it.
constexpr int kNormal = 0, kBold = 1;

/// The rectangle the name of a field is written on: its first map's, else its own.
const WorldViewRect& Anchor(const CWorldViewArea& area) {
    // front() needs a non-empty list, so an area without maps falls back to its own rectangle. The
    // result refers into the world data and is no copy.
    return area.maps.empty() ? area.rect : area.maps.front()->rect;
}

// Used as an index into the font height tables; the clamp turns a stored 7 into 3 and a -1 into 0.
int SizeClass() { return std::clamp<int32_t>(g_worldViewData.m_sizeClass, 0, 3); }

} // namespace

// Halves the width minus both edges and drops the sign, which equals (left + right - width) / 2 as
// long as the text is no wider than left + right. With left 100, right 200 and a text of 60
// pixels, (60 - 300) * 0.5 is -120, so x is 120 and the text ends at 180.
int UIVmMapWnd::CenterTextX(const char* text, int height, int weight, int left, int right) {
    return std::abs(
        static_cast<int>(std::trunc((GetTextWidth(text, 0, 0, height, weight) - left - right) * 0.5)));
}

// The order matters. The sprite hole is cut after names, boxes and captions so that none of them
// covers it, and the title bar comes last so that the hole cannot cut into it. DrawPartyPopup
// reads m_previewRect before DrawHoveredMapInfo renews it, so it places itself by the value from
// before this pass.
void UIVmMapWnd::OnDraw() {
    ClearBitmap(kColourKey);
    DrawFieldNames();
    DrawPartyMarkBoxes();
    DrawMonsterInfo();
    DrawPartyPopup();
    DrawHoveredMapInfo();
    FillRect(kColourKey, plat::gfx::Rect{m_spriteHole[0], m_spriteHole[1], m_spriteHole[2], m_spriteHole[3]});
    DrawTitleBar(0, "", m_w);
    FillBox(0, 16, m_w, 2, 0xF7DFC6);
}

void UIVmMapWnd::DrawFieldNames() {
    const CWorldViewWorld* world = g_worldViewData.GetCurrentWorld();
    if (!world)
        return;
    const CWorldViewData& data = g_worldViewData;
    const int height = data.m_dungeonFontHeight[SizeClass()];
    for (const auto& area : world->areas) {
        // Ids below 100 are fields, named here as a whole; DrawMonsterInfo labels the areas from
        // 100 up map by map.
        if (area->id >= 100 || area->name.empty())
            continue;
        const WorldViewRect& a = Anchor(*area);
        const int x = CenterTextX(area->name.c_str(), height, kNormal, a.left, a.right);
        const int y = a.top + 2;
        // The edge colour goes down first, one pixel right and below, so the text lies over its
        // own shadow.
        TextOut(x + 1, y + 1, area->name.c_str(), 0, 0, height, data.m_dungeonEdgeColor, kNormal);
        TextOut(x, y, area->name.c_str(), 0, 0, height, data.m_dungeonTextColor, kNormal);
    }
}

void UIVmMapWnd::DrawPartyMarkBoxes() {
    const std::string current = WorldMapCurrentMapName();
    for (const CWorldViewMapRef& mark : m_partyMarks) {
        // Marks of other worlds stay in the list; their rectangles have no meaning on the picture
        // shown now.
        if (mark.world != g_worldViewData.m_currentWorld)
            continue;
        const WorldViewRect& r = mark.mapRect;
        DrawRoundBox(r.left, r.top, r.right - r.left, r.bottom - r.top,
                     mark.mapName == current ? 0x23AEE8 : 0x7EE2F7);
    }
}

void UIVmMapWnd::DrawMonsterInfo() {
    const CWorldViewWorld* world = g_worldViewData.GetCurrentWorld();
    if (!m_showMonsters || !world)
        return;
    const CWorldViewData& data = g_worldViewData;
    const int r = SizeClass();
    const int F = data.m_dungeonFontHeight[r], MF = data.m_mobFontHeight[r], LF = data.m_mobLvFontHeight[r];
    // Flips after each labelled map and carries on across areas, so successive labels sit at the
    // bottom and the top edge in turn. Maps without text1 leave it alone.
    int toggle = 0;
    for (const auto& area : world->areas) {
        if (area->id < 100) {
            if (area->text2.empty())
                continue;
            const WorldViewRect& a = Anchor(*area);
            const int x = CenterTextX(area->text2.c_str(), F, kNormal, a.left, a.right);
            // The field name starts at a.top + 2, so one font height more puts this text directly
            // under it.
            const int y = a.top + F + 2;
            TextOut(x + 1, y + 1, area->text2.c_str(), 0, 0, F, data.m_dungeonEdgeColor, kNormal);
            TextOut(x, y, area->text2.c_str(), 0, 0, F, data.m_dungeonTextColor, kNormal);
            continue;
        }
        for (const auto& map : area->maps) {
            if (map->text1.empty())
                continue;
            const WorldViewRect& m = map->rect;
            DrawRoundBox(m.left, m.top, m.right - m.left, m.bottom - m.top, data.m_boxLineColor);
            int ty = 0, ly = 0;
            // The second line goes on the inner side of the name, so both grow inwards from the
            // edge. With font heights 12 and 10, a map ending at 200 gets its name at 185 and the
            // second line at 172; the next one, starting at 100, gets 103 and 118.
            if (toggle == 0) {
                ty = m.bottom - MF - 3;
                ly = ty - LF - 3;
                toggle = 1;
            } else {
                ty = m.top + 3;
                ly = ty + MF + 3;
                toggle = 0;
            }
            const char* name = map->text1.c_str();
            const int tx = CenterTextX(name, MF, kNormal, m.left, m.right);
            TextOut(tx + 1, ty + 1, name, 0, 0, MF, data.m_mobEdgeColor, kNormal);
            TextOut(tx - 1, ty - 1, name, 0, 0, MF, data.m_mobEdgeColor, kNormal);
            TextOut(tx, ty, name, 0, 0, MF, data.m_mobTextColor, kNormal);
            if (!map->text2.empty()) {
                const int lx = CenterTextX(map->text2.c_str(), LF, kBold, m.left, m.right);
                TextOutOutlined(lx, ly, map->text2.c_str(), 0, data.m_mobLvTextColor, data.m_mobLvEdgeColor,
                                0, LF, kBold);
            }
        }
    }
}

void UIVmMapWnd::DrawPartyPopup() {
    // Dropped before the early return, so a pass without a popup leaves no old rectangle behind.
    m_partyPopupRect.reset();
    if (!m_hoveredPartyMark || !m_previewRect)
        return;
    const CWorldViewMapRef& mark = *m_hoveredPartyMark;
    const WorldViewRect& preview = *m_previewRect;
    const int line = GetTextHeight(" ", 0, 0, 12, kBold) + 3;
    // A preview that ends before the mark's right edge stands on the mark's left, so the popup
    // goes further out on that same side.
    const bool toLeft = preview.right < mark.mapRect.right;
    int x = toLeft ? preview.left - 10 : preview.right + 10;
    int y = preview.top;
    int widest = 0;
    for (const std::string& name : mark.lines)
        widest = std::max(widest, GetTextWidth(name.c_str(), 0, 0, 12, kBold));
    const int n = static_cast<int>(mark.lines.size());
    const int bw = widest + 10, bh = n * line + 7;
    // Until here x was the popup's right edge; taking off the width makes it the left edge.
    if (toLeft)
        x -= bw;
    // A box that would cross the right border moves to the left of the mark. With a preview ending
    // at 640 and a box 80 wide, x is 650 and the box ends at 730: that fits a window of 1024,
    // while in one of 700 x becomes the mark's left edge minus 90.
    if (x + bw > m_w)
        x = mark.mapRect.left - bw - 10;
    else if (!toLeft)
        y += 17;
    if (y + bh > m_h)
        y = m_h - bh + 10;
    int ty = y + 5;
    for (const std::string& name : mark.lines) {
        const uint32_t colour = name == g_characterState.GetCharName() ? 0x8080F0 : 0xFFFFFF;
        TextOutOutlined(x + 5, ty, name.c_str(), 0, colour, 0, 0, 12, kBold);
        ty += line;
    }
    m_partyPopupRect = std::make_unique<PopupRect>(PopupRect{x, y, bw, bh, true});
    DrawRoundBox(x, y, bw, bh, 0xFFFFFF);
}

void UIVmMapWnd::DrawHoveredMapInfo() {
    if (!m_hoveredMap)
        return;
    const CWorldViewMapRef& hovered = *m_hoveredMap;
    const uint32_t select = g_worldViewData.m_dungeonSelectColorRef;
    // The hovered entry keeps the id of its field in `area`.
    if (hovered.area < 100) {
        const WorldViewRect& f = hovered.areaRect;
        DrawRoundBox(f.left, f.top, f.right - f.left, f.bottom - f.top, select);
    }
    const WorldViewRect& m = hovered.mapRect;
    DrawRoundBox(m.left, m.top, m.right - m.left, m.bottom - m.top, select);
    int px = m.right + 10;
    // 140 is the gap of 10 plus kPreviewSide. In a window 1024 wide, a map from 850 to 900 fails
    // the test with 1040, so the preview runs from 710 to 840, again 10 pixels off the map.
    if (m.right + 140 > m_w)
        px = m.left - 140;
    int py = m.top + 10;
    // Too low a map pushes the preview up until it ends exactly at the window's lower border.
    if (m.top + 140 > m_h)
        py = m_h - kPreviewSide;
    m_previewRect =
        std::make_unique<WorldViewRect>(WorldViewRect{px, py, px + kPreviewSide, py + kPreviewSide, 1});
    // Clears whatever was painted in this square so that the layer below shows through. It has to
    // precede the two captions, which are written inside the square.
    FillRect(kColourKey, plat::gfx::Rect{px, py, px + kPreviewSide, py + kPreviewSide});
    // Cuts a four-character extension, so "izlude.rsw" gives "izlude". The length test also keeps
    // size() - 4 from wrapping around on shorter names.
    const std::string name =
        hovered.mapName.size() > 4 ? hovered.mapName.substr(0, hovered.mapName.size() - 4) : hovered.mapName;
    TextOutOutlined(px + 3, py + 115, name.c_str(), 0, 0xFFFFFF, 0x5C5C5C, 0, 12, kBold);
    const std::string picture = plat::codepage::K("유저인터페이스\\map\\") + name + ".bmp";
    m_previewTexture = g_texMgr.GetTexture(picture.c_str(), false, true);
    // The display name is looked up by the full file name, extension included, unlike the picture.
    const std::string display = g_mapState.GetMapDisplayName(hovered.mapName.c_str());
    TextOutOutlined(px + 3, py + 3, display.c_str(), 0, 0x00D2FF, 0, 0, 12, kBold);
}
