#include "data/tables/ItemRecord.h"
#include "state/GameState.h"
#include "res/BitmapRes.h"
#include "ui/controls/SkinMgr.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <algorithm>
#include <string>

namespace {
constexpr int kTile = 14;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr int kCountFontSize = 11;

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

int Width(CBitmapRes* b) { return b ? b->GetWidth() : 0; }
int Height(CBitmapRes* b) { return b ? b->GetHeight() : 0; }

/// ⌈(size − 28) / 14⌉, the truncated quotient plus one for a remainder.
int TileCount(int size) {
    const int inner = size - 2 * kTile;
    return inner / kTile + (inner % kTile != 0 ? 1 : 0);
}

uint32_t ColorChipColour() {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(2, 2, &r, &g, &b);
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}
} // namespace

void UIFrameWnd::DrawSysBoxPieces(const std::string& prefix, int x, int y, int w, int h) {
    const int n = TileCount(w), m = TileCount(h);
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

int UIFrameWnd::DrawTitleBar(int withSystemIcon, const char* title, int width) {
    if (width == 0)
        width = m_w;
    const std::string folder = UiFolderPrefix() + "basic_interface\\";
    CBitmapRes* left = GetBitmapRes(ResolveUiPath((folder + "titlebar_left.bmp").c_str()).c_str());
    CBitmapRes* mid = GetBitmapRes(ResolveUiPath((folder + "titlebar_mid.bmp").c_str()).c_str());
    CBitmapRes* right = GetBitmapRes(ResolveUiPath((folder + "titlebar_right.bmp").c_str()).c_str());
    const int height = std::max({Height(left), Height(mid), Height(right), 17});
    DrawBitmap(0, 0, left, false);
    const int midWidth = Width(mid);
    if (midWidth > 0)
        for (int x = Width(left); x < width - Width(right); x += midWidth)
            DrawBitmap(x, 0, mid, false);
    DrawBitmap(width - Width(right), 0, right, false);
    if (title && *title) {
        const int y = (height - 12) / 2;
        TextOut(19, y, title, 0, 0, 12, kWhite);
        TextOut(18, y - 1, title, 0, 0, 12, kBlack);
    }
    if (withSystemIcon)
        DrawBitmap(3, 3, GetBitmapRes(ResolveUiPath((folder + "sys_base_off.bmp").c_str()).c_str()), true);
    return height;
}

void UIFrameWnd::DrawBackground(int top, int width, const char* bitmapName) {
    if (width == 0)
        width = m_w;
    if (bitmapName && *bitmapName) {
        DrawBitmap(0, top, GetBitmapRes(ResolveUiPath((UiFolderPrefix() + bitmapName).c_str()).c_str()), false);
        return;
    }
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(1, 2, &r, &g, &b);
    const uint32_t edge = 0xFF000000u | static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
                          static_cast<uint32_t>(b) << 16;
    FillBox(0, top, width, m_h - top, ColorChipColour() | 0xFF000000u);
    DrawBox(0, top, width, m_h - top, edge);
}

int UIFrameWnd::DrawButtonBar(int style, int width, int rows) {
    if (width == 0)
        width = m_w;
    const std::string number = style != 0 ? std::to_string(style) : std::string();
    const std::string folder = UiFolderPrefix() + "basic_interface\\";
    CBitmapRes* left = Piece(folder, ("btnbar_left" + number + ".bmp").c_str());
    CBitmapRes* mid = Piece(folder, ("btnbar_mid" + number + ".bmp").c_str());
    CBitmapRes* right = Piece(folder, ("btnbar_right" + number + ".bmp").c_str());
    const int height = std::max({Height(left), Height(mid), Height(right)});
    if (height == 0)
        return 0;
    const int midWidth = Width(mid);
    for (int row = 0; row < rows; ++row) {
        const int y = m_h - height * (row + 1);
        DrawBitmap(0, y, left, false);
        if (midWidth > 0)
            for (int x = Width(left); x < width - Width(right); x += midWidth)
                DrawBitmap(x, y, mid, false);
        DrawBitmap(width - Width(right), y, right, false);
    }
    return height;
}

void UIFrameWnd::DrawSysBox(int x, int y, int w, int h) {
    if (w == 0)
        w = m_w;
    if (h == 0)
        h = m_h;
    DrawSysBoxPieces(DefaultSysBoxPrefix(), x, y, w, h);
    FillSysBoxBody(x, y, w, h, ColorChipColour());
}

void UIFrameWnd::DrawSysBoxStyled(const char* prefix, int x, int y, int w, int h, int tiledBody) {
    if (w <= 0)
        w = m_w;
    if (h <= 0)
        h = m_h;
    const std::string p = PrefixOrDefault(prefix);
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

void UIFrameWnd::DrawItemIconByName(int x, int y, const char* itemId, int identified) {
    const std::string name = g_gameState.GetItemBitmapName(itemId ? itemId : "", identified != 0);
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
    const std::string name = g_gameState.GetItemBitmapName(item.m_itemName, identified != 0);
    if (CBitmapRes* icon = GetBitmapRes(name.c_str()))
        DrawBitmapTinted(tint, x, y, icon, true, false);
    DrawItemCount(x, y, item.m_count, compact);
}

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
    const int ty = y + 15;
    TextOut(tx + 1, ty, text.c_str(), 0, 0, kCountFontSize, kWhite, 0);
    TextOut(tx - 1, ty, text.c_str(), 0, 0, kCountFontSize, kWhite, 0);
    TextOut(tx, y + 16, text.c_str(), 0, 0, kCountFontSize, kWhite, 0);
    TextOut(tx, y + 14, text.c_str(), 0, 0, kCountFontSize, kWhite, 0);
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
