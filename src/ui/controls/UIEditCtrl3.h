#pragma once
/// The multi-line text field (mail bodies, posts): line breaks typed with Enter ("\r\n"),
/// character wrapping to the width, a vertical scroll bar, the caret moved between lines, and item
/// links shown as captions with a button over each.
#include "ui/controls/UIEditVariants.h"

#include <list>
#include <string>
#include <vector>

class UIScrollBar;
class UIItemTagButton;

class UIEditCtrl3 : public UIEditCtrl2 {
  public:
    static constexpr uint32_t kLinkColour = 0x82F2E1;

    UIEditCtrl3();
    ~UIEditCtrl3() override;

    /// Slot after the edit control's three: the bar's range and position from the line count.
    virtual void UpdateScrollBar();

    void Resize(int cx, int cy) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void SetText(const char* text) override;
    void DrawText() override;
    void ClampToMaxLength() override;

    /// The text's lines with navigation links in their tag form, joined; the drawn lines are
    /// emptied.
    std::string TakeSendText();
    /// Whether a navigation link stands in the text, so that it must be sent by `TakeSendText`.
    bool HoldsNaviLink() const;
    void SetLinkButtonColor(uint32_t colour);
    /// Converts item links to captions, wraps the text and makes a button for each caption shown.
    void SetTaggedText(const char* text);

    // ---- members, in the order of the original record ----
    std::list<std::vector<UIItemTagButton*>> m_itemLinkRows;
    std::vector<std::string> m_drawnLines;
    UIScrollBar* m_scrollBar = nullptr;
    int m_scrollBarActive = 0;
    static constexpr int kDefaultLineHeight = 14;
    int m_lineHeight = kDefaultLineHeight;
    int m_lineCount = 0;
    int m_caretLineLength = 0;
    int m_caretColumn = 0;
    int m_bytesAfterCaret = 0;
    int m_caretX = 0;
    int m_verticalStep = 0;
    int m_caretAfterVerticalStep = 0;
    int m_firstVisibleLine = 0;
    uint8_t m_userScrolled = 0;
    uint8_t m_movedUp = 0;
    uint8_t m_movedDown = 0;
    std::string m_lineAbove;
    std::string m_lineBelow;
    std::vector<std::string> m_wrappedLines;
    std::vector<bool> m_hardBreaks;
    uint8_t m_verticalMove = 0;

  protected:
    /// Wraps a text at the current width into the wrapped lines and moves captions split over two
    /// lines whole to the second.
    void Layout(const std::string& shown);
    void FixLinkLines();
    /// The line and column of a byte offset under the caret rules, from the wrapped lines.
    void LocateCaret(int caret, int* line, int* column) const;
    /// Caret line, column, bytes after, length and x of the caret; the lines above and below.
    void UpdateCaretLine(int caret);
    int LineStart(int line) const;
    /// Bytes of a line walked until the pixel x is reached (nearer boundary; after on a tie).
    int WalkToX(const std::string& line, int x);
    int Visible() const { return m_lineHeight > 0 ? m_h / m_lineHeight : 0; }
    int ScrollLines(int newFirst);
    void MoveVertical(bool up);
    int OnEditKey(int key, intptr_t keyData);
    void UpdateLineLinks(int line, int left, int y);
    void PlaceLineItemButtons(int line, int left, int y);
    void CreateLineItemButtons(const std::string& tagged);
    void ClearItemLinkButtons();
    /// The line text without its trailing line break.
    static std::string WithoutBreak(const std::string& line);
};
