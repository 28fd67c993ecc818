/*
 * Implements dragging, snapping, title-bar buttons and basic message handling for frame windows. A
 * press stores the pointer's screen point and the window's place; each captured move puts the
 * window at that place plus the whole pointer travel, then corrects it for the screen and the snap
 * group. The release restores full opacity and relinks the window. Enter and Escape become control
 * messages that the window sends to itself.
 */
#include "ui/windows/frame/UIFrameWnd.h"

#include "3dlib/Renderer.h"
#include "data/tables/ItemRecord.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateEquip.h"
#include "state/GameStateOptions.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/SnapMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstdlib>

namespace {
constexpr int kDragAlpha = 128;

/// A title-bar button of "basic_interface": the off picture normal, the on picture for hover and
/// press, sized by its picture.
UIBitmapButton* AddTitleBarButton(UIWindow* parent, const char* off, const char* on, int x, int y) {
    auto* button = new UIBitmapButton();
    const std::string folder = UiFolderPrefix() + "basic_interface\\";
    button->SetBitmapName((folder + off).c_str(), 0);
    button->SetBitmapName((folder + on).c_str(), 1);
    button->SetBitmapName((folder + on).c_str(), 2);
    // Without its pictures the button keeps the place and size the interface draws it at.
    button->Create(button->m_bitmapWidth ? button->m_bitmapWidth : 11,
                   button->m_bitmapHeight ? button->m_bitmapHeight : 11);
    button->Move(x, y);
    parent->AddChild(button);
    return button;
}
} // namespace

UIFrameWnd::UIFrameWnd(bool textureWindow) : UIWindow(textureWindow) {}

UIFrameWnd::~UIFrameWnd() = default;

void UIFrameWnd::Move(int x, int y) {
    UIWindow::Move(x, y);
    SnapToScreen();
}

void UIFrameWnd::SnapToScreen() {
    int dx = 0, dy = 0;
    g_windowMgr.GetScreenSnapOffset(this, &dx, &dy, 0);
    m_x += dx;
    m_y += dy;
    g_windowMgr.UpdateSnapRect(this);
}

void UIFrameWnd::SavePosition() {
    m_savedX = m_x;
    m_savedY = m_y;
}

// Calls the base Move directly, because this class's own Move would snap, and OnMouseMove needs
// the raw place to measure its corrections from.
void UIFrameWnd::MoveFromSavedPosition(int dx, int dy) { UIWindow::Move(m_savedX + dx, m_savedY + dy); }

void UIFrameWnd::BeginDrag(int x, int y) {
    // The id is pushed only when it differs from the last pressed one. OnLBtnUp sets that to -1,
    // so the next press counts as new again.
    if (m_id != g_windowMgr.m_lastPressedWindowId) {
        g_windowMgr.PushRecentWindowId(m_id);
        g_windowMgr.m_lastPressedWindowId = m_id;
    }
    g_windowMgr.SetCapture(this);
    // The origin is kept in screen coordinates because the window moves during the drag, which
    // would shift local ones.
    LocalToScreen(&x, &y);
    m_dragOriginX = x;
    m_dragOriginY = y;
    SavePosition();
}

void UIFrameWnd::OnLBtnDown(int x, int y) {
    BeginDrag(x, y);
    StartFade(kDragAlpha);
    g_snapMgr.OnAnchorPress(this);
}

void UIFrameWnd::OnMouseMove(int x, int y) {
    if (g_windowMgr.GetCapture() != this)
        return;
    // Pointer positions far outside the game screen are dropped.
    if (x <= -g_displayState.m_screenWidth || y <= -g_displayState.m_screenHeight)
        return;
    LocalToScreen(&x, &y);
    const int dx = x - m_dragOriginX;
    const int dy = y - m_dragOriginY;
    // An unregistered window has no group to consider, so Move with its screen snap is enough.
    if (!g_snapMgr.IsRegistered(this)) {
        Move(m_savedX + dx, m_savedY + dy);
        return;
    }
    // The raw position comes first, so the screen offset is not measured from a place corrected on
    // an earlier move.
    MoveFromSavedPosition(dx, dy);
    int sx = 0, sy = 0;
    g_windowMgr.GetScreenSnapOffset(this, &sx, &sy, 0);
    // gx and gy go in as the pointer travel and are read afterwards as corrections to it.
    int gx = dx, gy = dy;
    g_snapMgr.ClampGroupMove(this, &gx, &gy);
    // Per axis the larger correction wins; the group's on a tie.
    const int cx = std::abs(sx) > std::abs(gx) ? sx : gx;
    const int cy = std::abs(sy) > std::abs(gy) ? sy : gy;
    // With a travel of 40, a screen offset of 5 and a group correction of -8, cx is -8, and this
    // window and its attached ones are both given 32.
    MoveFromSavedPosition(dx + cx, dy + cy);
    g_windowMgr.UpdateSnapRect(this);
    g_snapMgr.MoveAttached(this, dx + cx, dy + cy);
}

void UIFrameWnd::OnLBtnUp(int /*x*/, int /*y*/) {
    if (g_windowMgr.GetCapture() != this)
        return;
    g_windowMgr.m_lastPressedWindowId = -1;
    StartFade(255);
    g_windowMgr.ReleaseCapture();
    g_snapMgr.Relink(this);
}

UIBitmapButton* UIFrameWnd::AddBaseButton() {
    return AddTitleBarButton(this, "sys_base_off.bmp", "sys_base_on.bmp", 3, 3);
}

UIBitmapButton* UIFrameWnd::AddMiniButton(const char* toolTip, int width) {
    UIBitmapButton* button =
        AddTitleBarButton(this, "sys_mini_off.bmp", "sys_mini_on.bmp", (width ? width : m_w) - 28, 3);
    button->m_id = kCtlMinimise;
    button->SetToolTip(toolTip ? toolTip : "");
    return button;
}

UIBitmapButton* UIFrameWnd::AddCloseButton(const char* toolTip, int width) {
    UIBitmapButton* button =
        AddTitleBarButton(this, "sys_close_off.bmp", "sys_close_on.bmp", (width ? width : m_w) - 14, 3);
    button->m_id = kCtlClose;
    button->SetToolTip(toolTip ? toolTip : "");
    return button;
}

intptr_t UIFrameWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgEnter:
        // Goes through the virtual SendMsg, so a derived window handles the key in its own
        // kMsgControl case. An id of 0 sends nothing.
        if (m_enterControlId != 0)
            SendMsg(this, kMsgControl, m_enterControlId, 0, 0, 0);
        return 0;
    case kMsgEscape:
        if (m_escapeControlId != 0)
            SendMsg(this, kMsgControl, m_escapeControlId, 0, 0, 0);
        return 0;
    case kMsgItemLink: {
        auto* item = reinterpret_cast<CItemRecord*>(c);
        if (!item)
            return 0;
        if (UIWindow* description = g_windowMgr.MakeWindow(kWndItemCollection))
            description->SendMsg(this, kMsgShowItem, c, 0, 0, 0);
        const CItemRecord* equipped = g_equipState.FindEquippedItem(*item);
        // A nonzero d suppresses the comparison window, while the description above opens either
        // way.
        if (g_optionState.m_itemCompareOn && equipped && d == 0) {
            if (UIWindow* comparison = g_windowMgr.MakeWindow(kWndItemCollection_Comparison))
                comparison->SendMsg(this, kMsgShowItem, reinterpret_cast<intptr_t>(equipped), 1, 0, 0);
            else
                g_windowMgr.DeleteWindow(kWndItemCollection_Comparison);
        }
        return 0;
    }
    default:
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
}

// On a screen 1024 wide the margin is (1024 - 640) / 2 = 192, so x 185 becomes 377. Without a
// renderer x comes back unchanged.
int ScreenCenteredX(int x) { return x + ((g_renderer ? g_renderer->GetWidth() : 640) - 640) / 2; }

int ScreenCenteredY(int y) { return y + ((g_renderer ? g_renderer->GetHeight() : 480) - 480) / 2; }

bool IsMonsterJob(int job) { return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999); }
