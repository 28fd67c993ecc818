#pragma once
/// Two option controls placed beside a label: a check box that toggles itself on a press and
/// tells its parent, and one radio button of a group whose selection the parent keeps.
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>

class UICheckBox : public UIWindow {
  public:
    UICheckBox() { m_id = 190; }

    /// Takes the checked bitmap's size as its own (without reallocating its picture).
    void SetBitmaps(const char* checked, const char* unchecked);
    void SetBitmapsAndText(const char* checked, const char* unchecked, const char* text);
    /// Widens to bitmap + 3 + text.
    void FitToText();
    /// Stores the state and tells the parent (message 6); a disabled box keeps its state.
    void SetCheck(int state);
    void SetCheckSilent(int state);
    void SetToolTip(const char* text);

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnSetCursor(int x, int y) override;

    int m_disabled = 0;
    std::string m_checkedBitmap;
    std::string m_uncheckedBitmap;
    std::string m_text;
    std::string m_toolTip;
    uint8_t m_hidden = 0;
    uint32_t m_textColor = 0;
    int m_textHeight = 12;
    int m_secondNotifyId = -1;
    int m_secondNotify = 0;

  private:
    void Store(int state);
};

class UIRadioBtn : public UIWindow {
  public:
    UIRadioBtn() { m_id = 192; }

    void SetText(const char* text);
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    /// Message 13 selects (1) or clears (0); nothing goes on to the parent.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    std::string m_text;
    int m_enabled = 1;
    int m_altLook = 0;
    int32_t m_value = 0;
    std::string m_toolTip;
    std::string m_customOnBitmap;
    std::string m_customOffBitmap;
    int m_textHeight = 12;
    uint32_t m_textColor = 0;
};
