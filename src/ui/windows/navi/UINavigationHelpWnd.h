#pragma once
/// The route guide's help (id 229): the chat commands that start navigation, the search keywords
/// and how the navigation window is used, as a fixed text.
#include "ui/windows/frame/UIFrameWnd.h"

class UITextViewer;

class UINavigationHelpWnd : public UIFrameWnd {
  public:
    static constexpr int kWidth = 310, kHeight = 200;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    /// Only the close button does anything; Enter and Escape are ignored.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UITextViewer* m_textViewer = nullptr;
};
