#pragma once
/// The second-password keypad: ten digit buttons, an entry per step, and the change of the
/// second password in three steps (current, new, new again).
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

class UIBitmapButton;

/// The keypad: button 270 + i shows the digit m_digits[i].
class UISecondPasswordInputWnd : public UIFrameWnd {
  public:
    static constexpr int kFirstDigitButton = 270;
    static constexpr int kRequiredLength = 4;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;

    /// The digit button i shows.
    std::array<int, 10> m_digits{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    /// 0 the second password, 1 the current one before a change, 2 the new one, 3 it again.
    int m_step = 0;
    std::array<std::string, 4> m_entries;

  protected:
    UIBitmapButton* AddKey(int id, int x, int y, const std::string& caption);
};

/// The keypad that checks or changes the second password.
class UISecondPasswordEditWnd : public UISecondPasswordInputWnd {
  public:
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

  private:
    void OnOk();
    /// Sends the entry of a step as a packet of that id.
    void SendEntry(uint16_t packetId, const std::string& entry);
    static void Say(int msgId);
};
