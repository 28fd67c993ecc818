/*
 * Draws a camera readout and a picture window. The picture window is set up by messages: one picks
 * the picture, another the title bar, close button and dragging. It keeps the picture's path
 * rather than a pointer and asks the resource manager for it at each draw, then unloads it on
 * destruction. The title bar has to be on before the picture is set, because only SetPicture adds
 * its height.
 */
#include "ui/windows/quest/UIIllustWnds.h"

#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "ui/Colours.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "world/View.h"
#include "world/World.h"

#include <cstdio>

namespace {

constexpr int kBold = 700;

// The result is null when the resource is missing or is no bitmap, so callers that read its size
// check it first.
CBitmapRes* Picture(const std::string& path) {
    return dynamic_cast<CBitmapRes*>(InstanceCResMgr().GetByString(ResolveUiPath(path.c_str())));
}

} // namespace

// ---------------------------------------------------------------- UIViewCameraInfoWnd

void UIViewCameraInfoWnd::OnDraw() {
    // Cleared before the checks, so old figures vanish once there is no player or view.
    ClearBitmap(kColourKey);
    auto* game = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
    if (!game || !game->m_world || !game->m_world->m_player || !game->m_view)
        return;
    const CView& view = *game->m_view;
    const struct {
        const char* format;
        float value;
        int y;
    } lines[] = {{"range : %4.3f", view.m_curDistance, 10},
                 {"rotation : %4.3f", view.m_curLongitude, 25},
                 {"latitude : %4.3f", view.m_curLatitude, 40}};
    for (const auto& line : lines) {
        char text[64];
        std::snprintf(text, sizeof text, line.format, static_cast<double>(line.value));
        TextOut(10, line.y, text, 0, 0, 12, kRed, kBold);
    }
}

intptr_t UIViewCameraInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                      intptr_t d) {
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

// ---------------------------------------------------------------- UIIllustWnd

void UIIllustWnd::SetPicture(const std::string& name) {
    std::string path = UiName("Illust\\") + name;
    CBitmapRes* picture = nullptr;
    // The first folder is tested before loading; a file missing there, or one that is no bitmap,
    // sends the search to the second folder.
    if (InstanceCResMgr().IsExist(ResolveUiPath(path.c_str()).c_str()))
        picture = Picture(path);
    if (!picture) {
        path = UiName("cardbmp\\") + name;
        picture = Picture(path);
    }
    m_picturePath = path;
    if (picture) {
        // A 300 x 400 picture under a bar 20 high makes the window 300 x 420. When no picture was
        // found, the old size stays.
        int h = picture->m_height;
        if (m_titleBar)
            if (CBitmapRes* bar = Picture(UiName("basic_interface\\titlebar_left.bmp")))
                h += bar->m_height;
        if (picture->m_width != m_w || h != m_h)
            Resize(picture->m_width, h);
    }
    Invalidate();
}

void UIIllustWnd::OnDraw() {
    ClearBitmap(kColourKey);
    const int top = m_titleBar ? DrawTitleBar(0, "", 0) : 0;
    if (!m_picturePath.empty())
        DrawBitmap(0, top, Picture(m_picturePath), true);
}

// Does nothing if OnDestroy already ran, as the path is empty by then.
UIIllustWnd::~UIIllustWnd() { UIIllustWnd::OnDestroy(); }

void UIIllustWnd::OnDestroy() {
    if (m_picturePath.empty())
        return;
    // The copy is needed because the member is cleared before the lookup.
    const std::string path = m_picturePath;
    // Let go once: a second call would load the picture again only to drop it.
    m_picturePath.clear();
    if (CBitmapRes* picture = Picture(path))
        InstanceCResMgr().Unload(picture);
}

void UIIllustWnd::OnMouseMove(int x, int y) {
    if (m_movable)
        UIFrameWnd::OnMouseMove(x, y);
}

intptr_t UIIllustWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgPicture) {
        // A null pointer becomes an empty name, since a std::string cannot be built from null.
        SetPicture(a ? reinterpret_cast<const char*>(a) : "");
        return 0;
    }
    if (msg == kMsgFrame) {
        // -1 strips the frame along with all children, the close button included; -2 only turns
        // the title bar on; other values add the close button and allow dragging. The button is
        // placed from the current width, so the picture should be set first.
        if (a == -1) {
            m_titleBar = m_movable = 0;
            DeleteAllChildren();
        } else if (a == -2) {
            m_titleBar = 1;
        } else {
            if (UIBitmapButton* close = AddCloseButton("", 0))
                close->Move(m_w - 16, 3);
            m_movable = 1;
            Invalidate();
        }
        return 0;
    }
    // Closing does not delete the window here: it sends the mode a map mark with an empty name and
    // lets go of the mouse.
    if (msg == 6 && a == kClose) {
        if (CMode* mode = g_modeMgr.m_mode)
            mode->SendMsg(modemsg::kSetMapMark, reinterpret_cast<intptr_t>(""), -1, 1, 0);
        g_windowMgr.ReleaseCapture();
        return 0;
    }
    // A fixed window skips the frame's handling and goes straight to the plain window's.
    return m_movable ? UIFrameWnd::SendMsg(sender, msg, a, b, c, d)
                     : UIWindow::SendMsg(sender, msg, a, b, c, d);
}
