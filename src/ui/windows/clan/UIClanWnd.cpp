/*
 * Draws the clan window in two layers: a base class paints the frame and tab band and looks after
 * the saved place, and the page class adds the clan's details on top. The data is read from the
 * global clan manager at each drawing, so a refresh message only has to choose the emblem again
 * and invalidate. Bitmaps are looked up by name whenever they are needed, and no pointer to one is
 * kept between drawings. The layout message supplies the record that StoreInfo later writes to, so
 * it has to come first.
 */
#include "ui/windows/clan/UIClanWnd.h"

#include "3dlib/Renderer.h"
#include "base/MsgFormat.h"
#include "data/tables/ClanInfoMgr.h"
#include "data/tables/MsgString.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "state/GameStateMap.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 400, kHeight = 317;

// Packs red into the lowest byte, then green, then blue: 1, 2, 3 becomes 0x030201.
uint32_t Chip(int column, int row) {
    int r = 0, g = 0, b = 0;
    GetColorChipRGB(column, row, &r, &g, &b);
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}

// Without a renderer a screen of 640 by 480 is assumed, which keeps the place check in SendMsg
// working.
int ScreenW() { return g_renderer ? g_renderer->GetWidth() : 640; }
int ScreenH() { return g_renderer ? g_renderer->GetHeight() : 480; }

CBitmapRes* Bitmap(const std::string& name) {
    // Gives null when the resource is missing or is not a bitmap; LoadEmblem relies on that to
    // test whether a name can be used.
    return dynamic_cast<CBitmapRes*>(InstanceCResMgr().GetByString(ResolveUiPath(name.c_str())));
}

/// "유저인터페이스\clan_system\<pattern>" with the clan's two-digit number.
std::string ClanPicture(const char* pattern, int id) {
    char name[64];
    // The pattern must hold exactly one integer format: "clan_emblem%02d.bmp" with 3 gives
    // "clan_emblem03.bmp".
    std::snprintf(name, sizeof name, pattern, id);
    return UiName((std::string("clan_system\\") + name).c_str());
}

} // namespace

void UIClanWnd::StoreInfo() {
    if (!m_layout)
        return;
    m_layout->x = m_x, m_layout->y = m_y, m_layout->w = m_w, m_layout->h = m_h;
}

void UIClanWnd::OnDraw() {
    FillBox(0, 17, m_w, 24, Chip(10, 2));
    FillBox(1, 18, 64, 23, Chip(2, 2));
    DrawTitleBar(0, "", 0);
    // The body is filled twice, the second time one pixel narrower on each side, which leaves the
    // first colour as a border at the left and right.
    FillBox(0, 41, m_w, m_h - 41, Chip(14, 6));
    FillBox(1, 41, m_w - 2, m_h - 41, Chip(2, 2));
    DrawButtonBar(2, 0, 1);
}

intptr_t UIClanWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgLayout) {
        m_layout = reinterpret_cast<UIRectInfo*>(a);
        if (!m_layout)
            return 0;
        UIRectInfo& r = *m_layout;
        // The window has a fixed size, so a record with any other size, such as an empty one, is
        // reset along with one that lies off the screen. At 1024 by 768, x may run from 0 to 624
        // and y from 0 to 451.
        if (r.w != kWidth || r.h != kHeight || r.x < 0 || r.x > ScreenW() - kWidth || r.y < 0 ||
            r.y > ScreenH() - kHeight)
            r.x = 0, r.y = 34, r.w = kWidth, r.h = kHeight;
        Move(r.x, r.y);
        return 0;
    }
    if (msg == kMsgRefresh) {
        InvalidateAll();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIClanInfoManageWnd::OnCreate(int, int) {
    // Guards against adding the title and the close button a second time if OnCreate runs again.
    if (!m_title) {
        m_title = new UIStaticText();
        m_title->Create(62, 15);
        m_title->Move(3, 22);
        m_title->SetTextFit(GetMsgString(2355));
        AddChild(m_title);
        AddCloseButton("Ctrl+G", 0);
    }
    if (g_clanInfoMgr && g_clanInfoMgr->isMember)
        g_clanInfoMgr->level = 1;
    LoadEmblem();
}

void UIClanInfoManageWnd::LoadEmblem() {
    if (!g_clanInfoMgr || !g_clanInfoMgr->isMember)
        return;
    m_emblemName = ClanPicture("clan_emblem%02d.bmp", g_clanInfoMgr->clanId);
    // Tries the clan's own emblem, then number 1, and ends with an empty name if neither loads,
    // for which Emblem returns null.
    if (!Bitmap(m_emblemName))
        m_emblemName = ClanPicture("clan_emblem%02d.bmp", 1);
    if (!Bitmap(m_emblemName))
        m_emblemName.clear();
}

CBitmapRes* UIClanInfoManageWnd::Emblem() const {
    return m_emblemName.empty() ? nullptr : Bitmap(m_emblemName);
}

void UIClanInfoManageWnd::OnDraw() {
    UIClanWnd::OnDraw();
    if (!g_clanInfoMgr)
        return;
    const CClanInfoMgr& clan = *g_clanInfoMgr;
    auto line = [this](int x, int y, const std::string& text) {
        TextOut(x, y, text.c_str(), 0, 0, 12, 0, 0);
    };
    line(8, 49, FormatMsgText("%s : %s", {GetMsgString(2357), clan.name}));
    line(8, 65, FormatMsgText("%s : %d", {GetMsgString(2356), clan.level}));
    line(8, 81, FormatMsgText("%s : %s", {GetMsgString(2362), clan.masterName}));
    // The label and the number are separate texts so that the online icon fits between them.
    line(8, 97, FormatMsgText("%s : ", {GetMsgString(2363)}));
    DrawBitmap(128, 95, Bitmap(UiName("basic_interface\\grp_online.bmp")), true);
    line(138, 97, FormatMsgText("   %d", {clan.memberCount}));
    std::string territory = clan.territoryMap;
    // The display name is looked up under the .rsw name, so "prontera.gat" is asked for as
    // "prontera.rsw". Names of four characters or fewer are left as they are.
    if (territory.size() > 4)
        if (const size_t at = territory.find(".gat"); at != std::string::npos)
            territory.replace(at, 4, ".rsw");
    line(8, 113,
         FormatMsgText("%s : %s", {GetMsgString(2364), g_mapState.GetMapDisplayName(territory.c_str())}));

    const std::string fallback = UiName("illust\\펫_포포링.bmp");
    if (clan.clanId != 0) {
        CBitmapRes* illust = Bitmap(ClanPicture("clan_illust%02d.bmp", clan.clanId));
        // A clan whose own picture is missing gets the fallback at the same place; with clan
        // number 0 the fallback is drawn further right instead.
        DrawBitmap(8, 145, illust ? illust : Bitmap(fallback), true);
    } else {
        DrawBitmap(50, 145, Bitmap(fallback), true);
    }

    line(200, 65, GetMsgString(2358));
    FillBox(279, 64, 26, 26, Chip(6, 2));
    if (clan.clanId != 0)
        if (CBitmapRes* emblem = Emblem())
            DrawBitmap(280, 65, emblem, true);
    const struct { int kind, title, box; } lists[] = {{0, 2359, 155}, {1, 2360, 229}};
    for (const auto& l : lists) {
        line(200, l.box - 16, GetMsgString(l.title));
        FillBox(200, l.box, 168, 48, Chip(14, 6));
        int row = 0;
        // The row advances only for a relation of the wanted kind, so the other kind leaves no
        // gaps. Three rows of 16 pixels fill the box of 48, at y 157, 173 and 189 in the first
        // list, and further relations are not drawn.
        for (const ClanRelation& r : clan.relations)
            if (r.kind == l.kind && row < 3)
                line(204, l.box + 2 + 16 * row++, r.clanName);
    }
}

intptr_t UIClanInfoManageWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    if (msg == kMsgControl && a == kCtlClose) {
        // Return at once after this, since the window has just asked for its own deletion.
        g_windowMgr.DeleteWindow(kWindowId);
        return 0;
    }
    if (msg == kMsgRefresh) {
        // The base class would only invalidate; the emblem has to be chosen again first, as the
        // clan may have changed.
        LoadEmblem();
        InvalidateAll();
        return 0;
    }
    return UIClanWnd::SendMsg(sender, msg, a, b, c, d);
}
