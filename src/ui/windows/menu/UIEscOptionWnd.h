#pragma once
/// The Esc menu (window 155) and the rebirth menu (window 129): bitmap buttons that end or restart
/// play. The Esc menu's buttons follow the player's state: alive, dead, or dead and able to rise
/// in place.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

class UIBitmapButton;

class UIEscOptionWnd : public UIFrameWnd {
  public:
    /// The buttons in the order of their fields.
    enum Button { kCharSelect, kGraphics, kKeys, kExit, kCancel, kRevive, kSavePoint, kButtonCount };
    enum : int { kOptionButton = 435 };
    enum Mode { kAlive = 0, kDead = 1, kDeadMayRevive = 2 };

    UIEscOptionWnd();
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Places the buttons of the mode under a title of height t and sizes the window to them.
    void LayoutButtons();
    /// The control id of a button.
    static int ControlOf(Button b);

    UIBitmapButton* m_buttons[kButtonCount] = {};
    int m_mode = kAlive;
    int m_titleHeight = 17;
};

class UIRebirthWnd : public UIFrameWnd {
  public:
    enum : int { kCharSelectControl = 229 };
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
};
