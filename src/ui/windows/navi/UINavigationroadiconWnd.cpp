/*
 * Shows the path-image styles as a grid and turns a click into a style number. On button release
 * HitTestStyle maps the point to a style, which goes to the navigation window as kMsgStyle, and
 * PlaceSelection moves the frame there. OnCreate places the frame from the manager's current
 * style. The hit bands and the frame positions are separate numbers, so a change to the grid must
 * be made in both.
 */
#include "ui/windows/navi/UINavigationroadiconWnd.h"

#include "data/tables/MsgString.h"
#include "navi/NavigationMgr.h"
#include "res/BitmapRes.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"

namespace {

std::string RoadNavi3(const char* file) { return UiFolderPrefix() + "navigation_interface3\\" + file; }

/// The band of a hit area a coordinate lies in (1-based), or 0 between and outside them.
int Band(int v, std::initializer_list<std::pair<int, int>> bands) {
    int i = 1;
    for (const auto& [lo, hi] : bands) {
        if (v >= lo && v <= hi)
            return i;
        ++i;
    }
    return 0;
}
} // namespace

int UINavigationroadiconWnd::StyleCellX(int style) { return style <= 4 ? style : style - 4; }
int UINavigationroadiconWnd::StyleCellY(int style) { return style <= 4 ? 1 : 2; }

int UINavigationroadiconWnd::HitTestStyle(int x, int y) {
    // Point (50, 70) lies in row band 2 and column band 2, which gives style 2 + 4 = 6. The gaps
    // between cells give 0.
    const int row = Band(y, {{25, 55}, {63, 91}});
    const int column = Band(x, {{11, 41}, {47, 77}, {83, 113}, {119, 149}});
    if (row == 0 || column == 0)
        return 0;
    return row == 1 ? column : column + 4;
}

UINavigationroadiconWnd::~UINavigationroadiconWnd() = default;

void UINavigationroadiconWnd::PlaceSelection(int style) {
    if (!m_selection)
        return;
    // Style 6 is column 2, row 2, so the frame goes to (36 * 2 - 26, 60) = (46, 60). A style
    // outside 1 to 8 puts it at (0, 24).
    const bool valid = style >= 1 && style <= 8;
    const int x = valid ? 36 * StyleCellX(style) - 26 : 0;
    const int y = valid && StyleCellY(style) == 2 ? 60 : 24;
    m_selection->Move(x, y);
}

void UINavigationroadiconWnd::OnCreate(int, int) {
    AddCloseButton(GetMsgString(3045), 0);
    m_selection = new UIStaticBitmap();
    m_selection->SetBitmap(RoadNavi3("img_roadIocn_bg_select.bmp").c_str());
    // SetBitmap has to run first, as its size is used here; 32 is the fallback when the bitmap
    // gives none.
    m_selection->Create(m_selection->m_w > 0 ? m_selection->m_w : 32,
                        m_selection->m_h > 0 ? m_selection->m_h : 32);
    PlaceSelection(g_navigationMgr.m_pathImageStyle);
    m_selection->SetShow(1);
    AddChild(m_selection);
}

void UINavigationroadiconWnd::OnDraw() {
    const int top = DrawTitleBar(1, GetMsgString(3203), 0);
    DrawBitmap(0, top, GetUiBitmap(RoadNavi3("bg_roadIocn_select.bmp")), false);
}

void UINavigationroadiconWnd::OnLBtnUp(int x, int y) {
    if (const int style = HitTestStyle(x, y)) {
        // Without a navigation window no style is sent, but the frame still moves.
        if (UIWindow* nav = g_windowMgr.GetWindow(kWndNavigationV4))
            nav->SendMsg(this, kMsgStyle, style, 0, 0, 0);
        PlaceSelection(style);
    }
    Invalidate();
    UIFrameWnd::OnLBtnUp(x, y);
}

intptr_t UINavigationroadiconWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == kMsgControl && a == kCtlClose)
        g_windowMgr.DeleteWindow(kWndNavigationroadicon);
    return 0;
}
