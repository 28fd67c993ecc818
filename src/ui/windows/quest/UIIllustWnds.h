#pragma once
/// Two windows without controls of their own: the camera numbers printed over the scene (289),
/// and the illustration the game mode places on the screen (78), a bare picture the mouse passes
/// through or, for the framed types, a draggable picture with a close button.
#include "ui/WindowMessages.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UIViewCameraInfoWnd : public UIFrameWnd {
  public:
    enum : int { kWindowId = 289 };
    bool IsInputTransparent() override { return true; }
    void OnCreate(int, int) override {}
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
};

class UIIllustWnd : public UIFrameWnd {
  public:
    enum : int { kWindowId = 78, kClose = 178 };
    /// The base destructor's call of OnDestroy reaches only the base's own: the picture is let go here.
    ~UIIllustWnd() override;
    bool IsHitTestable() override { return m_titleBar || m_movable; }
    void OnCreate(int, int) override {}
    void OnDestroy() override;
    void OnDraw() override;
    void OnMouseMove(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Looks for the picture among the illustrations, then among the card pictures, and sizes the
    /// window to the one found.
    void SetPicture(const std::string& name);

    int m_titleBar = 0;
    int m_movable = 0;
    std::string m_picturePath;
};
