#pragma once
/// The read-only, scrollable text pane of dialogues, notices, tips and quests: the wrapped lines
/// of the texts its owner adds, drawn with their colour codes, and a clickable text button over
/// each web, navigation, item, tip and quest link, which the viewer runs itself.
#include "ui/controls/UIListBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class UITextButton;

class UITextViewer : public UIListBox {
  public:
    UITextViewer();
    ~UITextViewer() override;

    void Create(int x, int y, int width, int height, int transparent) override;
    void ClearItems() override;
    void OnDraw() override;
    void OnLBtnDown(int, int) override {}
    void OnLBtnDblClk(int, int) override {}
    void OnLBtnUp(int, int) override {}
    /// 7 to 12 scroll and place the link buttons again; 18 and 19 scroll one line; 29 adds a text
    /// (a = text, b = bytes per line, c = scroll-bar room / carriage-return flag, d = wrap to
    /// pixels); 98 runs the clicked link.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Message 29's work. A text with link tags is converted first (backslash-n and backslash-r
    /// become line breaks); `converted`, when given, receives that text.
    void AddText(std::string_view text, int maxBytes, int reserve, int wrap,
                 std::string* converted = nullptr);
    /// The sum of the byte lengths of all lines.
    int GetAllTextLength() const;
    /// The lines one after the other, without separators or a terminating zero: the first `len`
    /// bytes (all of them for 0, never more than there are). False, copying nothing, for null.
    bool CopyAllText(char* dst, int len) const;

    std::vector<UITextButton*> m_linkButtons;
    uint32_t m_backColor = 0xFFFFFFFF;
    uint8_t m_bSplitTipLinks = 0;
    uint8_t m_bOutlineText = 0;
    uint8_t m_bBoldText = 0;
    uint8_t m_bPlainMode = 0;

  private:
    /// Buttons cleared away while their own click ran (a link whose target refills this viewer):
    /// they finish that click detached and are freed with the next clearing.
    std::vector<std::unique_ptr<UITextButton>> m_retiredButtons;
    /// One kind of link: its tags, its button id and colours, and how its buttons are placed.
    struct LinkKind;
    /// `lineFeedsDropped`: the lines were broken by bytes, which keeps no line feed in a line.
    void AddLinks(const LinkKind& kind, const std::string& text, int lineCount, bool lineFeedsDropped);
    /// The copy of a text in which offsets are offsets into the shown text of `kind`'s spans.
    std::string LinkCopy(const LinkKind& kind, const std::string& text);
    UITextButton* MakeLinkButton(const LinkKind& kind, const std::string& caption, const std::string& payload,
                                 int line, int x);
    /// The line and x of a byte offset into the colour-free text of the last `lineCount` lines.
    void LocateTextOffset(int offset, int lineCount, int* line, int* x);
    void PlaceLinkButtons(int horzShift);
};
