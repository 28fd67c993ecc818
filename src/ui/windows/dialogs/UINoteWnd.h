#pragma once
/// A read-only note: a long text wrapped to the note's width that scrolls with the mouse wheel,
/// dragged by its text, with a close button. Its maker sets the text once after creation.
#include "ui/UIScrollWnd.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

/// A text wrapped to the control's width, as tall as its lines; presses and the wheel go to its
/// parent.
class UIStaticText_LF : public UIWindow {
  public:
    /// Keeps the text and takes the height of its wrapped lines.
    void SetText(const std::string& text);
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;

    std::string m_text;
    int m_lineSpacing = 0;
    int m_alignment = 0;
    int m_font = 0;
    int m_fontHeight = 12;
    uint32_t m_colour = 0;
    uint8_t m_style = 0;
};

/// The note's scrolled text: its bars stay hidden, the wheel scrolls 12 pixels a notch, and a
/// press drags the note.
class UINoteWnd_Scroll : public UIScrollWnd {
  public:
    UINoteWnd_Scroll(int width, int height) : UIScrollWnd(width, height) {}
    void SetText(const std::string& text);
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;

    UIStaticText_LF* m_content = nullptr;
};

class UINoteWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void SetText(const std::string& text);

    UINoteWnd_Scroll* m_scroll = nullptr;
};
