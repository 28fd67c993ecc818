/*
 * Paints framed boxes built from 14-pixel pieces, and item icons with their counts, for
 * UIFrameWnd. The three box painters settle size and skin prefix, then share DrawSysBoxPieces for
 * the border; the body is one flat colour unless tiles are asked for. The icon painters get a
 * bitmap name from the sprite state, and those with a count draw the digits last so that they lie
 * over the icon.
 */
#include "data/tables/ItemRecord.h"
#include "res/BitmapRes.h"
#include "state/GameStateSprites.h"
#include "ui/Colours.h"
#include "ui/controls/SkinMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <algorithm>
#include <string>

namespace {
constexpr int kTile = 14;
constexpr int kCountFontSize = 11;

// Built on first use and kept, so a later change of the folder prefix does not reach it.
const std::string& DefaultSysBoxPrefix() {
    static const std::string prefix = UiFolderPrefix() + "sysbox_";
    return prefix;
}

std::string PrefixOrDefault(const char* prefix) {
    return prefix ? std::string(prefix) : DefaultSysBoxPrefix();
}

/// Frame pieces come through the skin rules, looked up again for every tile.
CBitmapRes* Piece(const std::string& prefix, const char* name) {
    return GetBitmapRes(ResolveUiPath((prefix + name).c_str()).c_str());
}

// A missing bitmap counts as 0 wide or high, so the edge positions can be worked out without
// testing each piece.
int Width(CBitmapRes* b) { return b ? b->GetWidth() : 0; }
int Height(CBitmapRes* b) { return b ? b->GetHeight() : 0; }

/// ⌈(size − 28) / 14⌉, the truncated quotient plus one for a remainder.
int TileCount(int size) {
    // Width 280 leaves 252, exactly 18 tiles; width 281 leaves 253, which needs a 19th that runs
    // past the inner edge.
    const int inner = size - 2 * kTile;
    return inner / kTile + (inner % kTile != 0 ? 1 : 0);
}

uint32_t ColorChipColour() {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(2, 2, &r, &g, &b);
    // Red goes in the lowest byte: r 1, g 2, b 3 give 0x030201.
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}
} // namespace

void UIFrameWnd::DrawSysBoxPieces(const std::string& prefix, int x, int y, int w, int h) {
    const int n = TileCount(w), m = TileCount(h);
    // The last edge tile can reach into the right corner's area, so the corners are drawn after
    // the top row. The bottom row likewise follows the side pieces, and its corners come last.
    for (int i = 0; i < n; ++i)
        DrawBitmap(x + kTile + kTile * i, y, Piece(prefix, "mu.bmp"), false);
    DrawBitmap(x, y, Piece(prefix, "lu.bmp"), false);
    CBitmapRes* ru = Piece(prefix, "ru.bmp");
    DrawBitmap(x + w - Width(ru), y, ru, false);
    for (int j = 0; j < m; ++j) {
        DrawBitmap(x, y + kTile + kTile * j, Piece(prefix, "lm.bmp"), false);
        CBitmapRes* rm = Piece(prefix, "rm.bmp");
        DrawBitmap(x + w - Width(rm), y + kTile + kTile * j, rm, false);
    }
    for (int i = 0; i < n; ++i) {
        CBitmapRes* md = Piece(prefix, "md.bmp");
        DrawBitmap(x + kTile + kTile * i, y + h - Height(md), md, false);
    }
    CBitmapRes* ld = Piece(prefix, "ld.bmp");
    DrawBitmap(x, y + h - Height(ld), ld, false);
    CBitmapRes* rd = Piece(prefix, "rd.bmp");
    DrawBitmap(x + w - Width(rd), y + h - Height(rd), rd, false);
}

void UIFrameWnd::FillSysBoxBody(int x, int y, int w, int h, uint32_t colour) {
    // A GDI colour fills opaquely.
    FillBox(x + kTile, y + kTile, w - 2 * kTile, h - 2 * kTile, colour | 0xFF000000u);
}

void UIFrameWnd::DrawSysBox(int x, int y, int w, int h) {
    // Zero stands for the window's own size, separately for width and height.
    if (w == 0)
        w = m_w;
    if (h == 0)
        h = m_h;
    DrawSysBoxPieces(DefaultSysBoxPrefix(), x, y, w, h);
    FillSysBoxBody(x, y, w, h, ColorChipColour());
}

void UIFrameWnd::DrawSysBoxStyled(const char* prefix, int x, int y, int w, int h, int tiledBody) {
    // Here a negative size also falls back to the window's.
    if (w <= 0)
        w = m_w;
    if (h <= 0)
        h = m_h;
    const std::string p = PrefixOrDefault(prefix);
    // Body tiles can run over the right and bottom border, so the pieces are drawn after them.
    if (tiledBody == 1) {
        const int n = TileCount(w), m = TileCount(h);
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < n; ++i)
                DrawBitmap(x + kTile + kTile * i, y + kTile + kTile * j, Piece(p, "bg.bmp"), false);
    } else {
        FillSysBoxBody(x, y, w, h, ColorChipColour());
    }
    DrawSysBoxPieces(p, x, y, w, h);
}

void UIFrameWnd::DrawSysBoxFilled(const char* prefix, int x, int y, int w, int h, uint32_t colour,
                                  int useColour) {
    if (w == 0)
        w = m_w;
    if (h == 0)
        h = m_h;
    DrawSysBoxPieces(PrefixOrDefault(prefix), x, y, w, h);
    FillSysBoxBody(x, y, w, h, useColour ? colour : ColorChipColour());
}

void UIFrameWnd::DrawItemIcon(int x, int y, const CItemRecord& item, int forceIdentified) {
    const bool identified = item.m_isIdentified || forceIdentified;
    DrawItemIconByName(x, y, item.m_itemName.c_str(), identified ? 1 : 0);
}

// A null id is looked up as an empty name, and no bitmap means nothing is drawn.
void UIFrameWnd::DrawItemIconByName(int x, int y, const char* itemId, int identified) {
    const std::string name = g_spriteState.GetItemBitmapName(itemId ? itemId : "", identified != 0);
    if (CBitmapRes* icon = GetBitmapRes(name.c_str()))
        DrawBitmap(x, y, icon, true);
}

void UIFrameWnd::DrawItemIconWithCount(int x, int y, const CItemRecord& item, int forceIdentified,
                                       int compact) {
    DrawItemIcon(x, y, item, forceIdentified);
    DrawItemCount(x, y, item.m_count, compact);
}

void UIFrameWnd::DrawItemIconGreyWithCount(int tint, int x, int y, const CItemRecord& item, int identified,
                                           int compact) {
    // Only the argument decides which picture is used; the item's own identified flag is not read,
    // unlike in DrawItemIcon.
    const std::string name = g_spriteState.GetItemBitmapName(item.m_itemName, identified != 0);
    if (CBitmapRes* icon = GetBitmapRes(name.c_str()))
        DrawBitmapTinted(tint, x, y, icon, true, false);
    DrawItemCount(x, y, item.m_count, compact);
}

// A count of 0 draws no digits at all. The compact form is a single black text without the
// outline.
void UIFrameWnd::DrawItemCount(int x, int y, int count, int compact) {
    if (count == 0)
        return;
    const std::string text = std::to_string(count);
    if (compact) {
        TextOut(x + 16, y + 20, text.c_str(), 0, 0, kCountFontSize, kBlack, 0);
        return;
    }
    // Black digits with a one-pixel white outline.
    const int tx = count < 1000 ? x + 14 : x;
    // Up to 999 the digits start 14 pixels in; from 1000 on they start at the icon's left edge to
    // make room.
    const int ty = y + 15;
    TextOut(tx + 1, ty, text.c_str(), 0, 0, kCountFontSize, kWhite, 0);
    TextOut(tx - 1, ty, text.c_str(), 0, 0, kCountFontSize, kWhite, 0);
    TextOut(tx, y + 16, text.c_str(), 0, 0, kCountFontSize, kWhite, 0);
    TextOut(tx, y + 14, text.c_str(), 0, 0, kCountFontSize, kWhite, 0);
    // Has to come last, or the white copies would cover parts of the digits.
    TextOut(tx, ty, text.c_str(), 0, 0, kCountFontSize, kBlack, 0);
}

void UIFrameWnd::DrawItemWinMid(int x, int y) {
    const std::string path = ResolveUiPath((UiFolderPrefix() + "basic_interface\\itemwin_mid.bmp").c_str());
    DrawBitmap(x, y, GetBitmapRes(path.c_str()), false);
}

void UIFrameWnd::DrawNewItemMark(int x, int y) {
    const std::string path = ResolveUiPath((UiFolderPrefix() + "basic_interface\\new_item.bmp").c_str());
    DrawBitmap(x, y, GetBitmapRes(path.c_str()), false);
}
