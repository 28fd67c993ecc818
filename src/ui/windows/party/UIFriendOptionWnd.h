#pragma once
/// The friend options (window 68): three check boxes for how received whispers are presented,
/// beside the messenger's friend tab. A change takes effect in the game state at once.
#include "ui/windows/frame/UIFrameWnd.h"

class UICheckBox;
struct UIRectInfo;

class UIFriendOptionWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 68;
    static constexpr int kWidth = 213, kHeight = 90;

    ~UIFriendOptionWnd() override = default;
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Whether a saved place can be taken: the window's own size, on the screen.
    static bool IsUsableRecord(const UIRectInfo& record, int screenWidth, int screenHeight);

    UIRectInfo* m_layout = nullptr;
    UICheckBox* m_soundCheck = nullptr;
    UICheckBox* m_friendCheck = nullptr;
    UICheckBox* m_strangerCheck = nullptr;
};
