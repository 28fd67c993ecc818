/*
 * Two picture windows: one decodes a bitmap from memory, keeps it and draws it at its own origin,
 * the other adds textured quads by picture name each time it draws.
 */
#include "ui/controls/UIImageControls.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"

bool UICaptchaImage::LoadPicture(const char* name, const uint8_t* data, size_t size) {
    m_picture.Reset();
    if (!data || !m_picture.LoadImageFromBuffer(name ? name : "", data, size, false)) {
        m_picture.Reset();
        Invalidate();
        return false;
    }
    Invalidate();
    return true;
}

void UICaptchaImage::OnDraw() { DrawBitmap(0, 0, &m_picture, true); }

void UICaptchaImage::OnMouseHover(int /*x*/, int /*y*/) {
    // The balloon stands 20 pixels above the control's top left corner, wherever the mouse is, and
    // needs a current mode to show it.
    if (m_helpText.empty() || !g_modeMgr.m_mode)
        return;
    int x = 0, y = -20;
    LocalToScreen(&x, &y);
    g_modeMgr.m_mode->ShowHelpBalloon(m_helpText.c_str(), x, y, 0xFFFFFFFFu, 0);
}

UIRPImageWnd::UIRPImageWnd(const char* pictureName, int layerCount)
    : UIWindow(true), m_pictureName(pictureName ? pictureName : ""), m_layerCount(layerCount) {}

void UIRPImageWnd::OnDraw() {
    SetColorQuad(m_w, m_h, 0);
    for (int i = 0; i < m_layerCount; ++i)
        AddTextureQuad(0, 0, m_pictureName.c_str(), 0xFFFFFFFFu, 0, 0);
}
