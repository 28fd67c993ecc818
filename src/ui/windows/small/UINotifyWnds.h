#pragma once
/// One-button notices in the screen corners: a level gained, a job level gained, a new quest, and
/// the button that asks the server to open the cash shop.
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>

class UIBitmapButton;

/// A notice filled by one bitmap button (control 169).
class UINotifyButtonWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    UIBitmapButton* m_button = nullptr;

  protected:
    /// The button's three bitmaps: normal, hover, pressed.
    virtual void BitmapNames(std::string names[3]) const = 0;
    /// What a press of the button does.
    virtual void OnPressed() = 0;
};

/// Opens the status window, restored when it was minimised.
class UINotifyLevelUpWnd : public UINotifyButtonWnd {
  protected:
    void BitmapNames(std::string names[3]) const override;
    void OnPressed() override;
};

/// Opens the skill tree.
class UINotifyJobLevelUpWnd : public UINotifyLevelUpWnd {
  protected:
    void OnPressed() override;
};

/// Opens the quest window.
class UINotifyQuestWnd : public UINotifyButtonWnd {
  protected:
    void BitmapNames(std::string names[3]) const override;
    void OnPressed() override;
};

/// Asks the server to open the cash shop unless a shop is open already.
class UInCash_CallWnd : public UINotifyButtonWnd {
  protected:
    void BitmapNames(std::string names[3]) const override;
    void OnPressed() override;
};
