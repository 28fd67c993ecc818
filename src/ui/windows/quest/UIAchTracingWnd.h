#pragma once
/// The achievement tracker (window 271): a transparent panel at the right edge of the screen
/// listing the traced achievements, open ones first, each a title that folds its condition lines
/// in or out and a button that opens the achievement in the book.
#include "ui/windows/frame/UIFrameWnd.h"

struct UIRectInfo;
class UITextButton;

class UIAchTracingWnd : public UIFrameWnd {
  public:
    static constexpr int kEntries = 3;

    bool IsInputTransparent() override { return true; }
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIRectInfo* m_layout = nullptr;
    UITextButton* m_titleBtns[kEntries] = {};
    UITextButton* m_openBtns[kEntries] = {};
};
