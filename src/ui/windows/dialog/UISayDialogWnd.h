#pragma once
/// The dialogue box (window 16) as the login screens use it: the service agreement shown with
/// an agree and a disagree button. Each button reports its control id to the current mode with the
/// answer message the opener set.
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>
#include <vector>

class UIBitmapButton;

class UISayDialogWnd : public UIFrameWnd {
  public:
    /// Wrap width of a text given without one.
    static constexpr int kDefaultLineBytes = 38;
    static constexpr int kLineHeight = 14;

    void OnDraw() override;
    void OnWheel(int delta) override;
    void Resize(int cx, int cy) override;
    /// 80 (answer message), 85 (control id, button name) adds a button, 26 (text, 0, line bytes)
    /// sets the text; 6 from a button answers the mode.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Lines of the text wrapped to a byte width, broken at line feeds and never inside a
    /// double-byte character.
    static std::vector<std::string> WrapText(const std::string& text, int lineBytes);
    /// Lines that fit between the top edge and the buttons.
    int VisibleLines() const;

    int m_answerMessage = 0;
    std::vector<UIBitmapButton*> m_buttons;
    std::vector<std::string> m_lines;
    int m_topLine = 0;

  private:
    void PlaceButtons();
};
