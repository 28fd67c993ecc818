#pragma once
/// The list box of chat messages: each message wrapped to the width in its own colour, item and
/// navigation links turned into buttons over the text, at most 240 lines (the oldest half goes
/// when the limit is reached), the view following new lines while it is at the bottom. The raw
/// messages are kept as well, so that a change of width wraps everything anew.
#include "ui/controls/UIListBox.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class UIItemTagButton;
class UINaviLinkButton;

class UIChatHisBox : public UIListBox {
  public:
    static constexpr int kMaxLines = 240;
    /// The id a double click reports in place of the box's control id.
    static constexpr int kDoubleClickId = 324;
    static constexpr uint32_t kLinkColour = 0x82F2E1;

    UIChatHisBox();
    ~UIChatHisBox() override;

    /// Slot 52: one display line, or the wrapped lines of a message with links. Null extra: empty.
    virtual void AddLine(const char* text, uint32_t colour, const char* extra);
    /// A message with a link tag goes whole to AddLine; others are wrapped to the width less 16.
    void AddWrappedText(const char* text, uint32_t colour, const char* extra);
    void StoreRawLine(const char* text, uint32_t colour, const char* extra);
    /// Empties the lines and the link buttons and adds every stored message again.
    void Rewrap();
    /// Resizes; with rewrap set and a new width, wraps the stored messages anew.
    void Resize(int cx, int cy, bool rewrap);
    void CopyStoredLines(const UIChatHisBox& other);
    /// Measures the buttons' x offsets again, then wraps anew (names known by now show).
    void LayoutItemLinks(const std::string& name);
    /// The extra text of a display line; null when it has none or the index is past the end.
    const char* GetExtraText(int line) const;

    void Create(int x, int y, int width, int height, int transparent) override;
    void ClearItems() override;
    void Resize(int cx, int cy) override;
    bool IsInputTransparent() override { return true; }
    void SetShow(int flag) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnLBtnUp(int, int) override {}

    // ---- members, in the order of the original record ----
    std::list<std::vector<UIItemTagButton*>> m_itemLinkRows;
    std::list<std::vector<UINaviLinkButton*>> m_naviLinkRows;
    std::vector<uint32_t> m_lineColours;
    int32_t m_maximum = kMaxLines;
    std::vector<std::string> m_extraTexts;
    std::vector<std::string> m_storedTexts;
    std::vector<uint32_t> m_storedColours;
    std::vector<std::string> m_storedExtras;

  protected:
    UIScrollBar* MakeVertBar() override;
    UIScrollBar* MakeHorzBar() override;
    void DropOldestNaviLinks(int half);
    void DropOldestItemLinks(int half);
    /// Removes the oldest `half` display lines with their colours and extra texts alike.
    void DropOldestLines(int half);
    void DropOldestStored();
    void AddItemLinkLine(const std::string& text, uint32_t colour);
    void AddNaviLinkLine(const std::string& text, uint32_t colour);
    std::vector<std::string> WrapLinkText(const std::string& text);
    /// Re-wraps lines that no longer fit and moves a link text split over two lines to the second.
    void KeepLinksWhole(std::vector<std::string>& lines);
    /// Adds the lines of a message: the first keeps the colour and extra AddLine gave it, the
    /// others get the colour and no extra text.
    void AddMessageLines(const std::vector<std::string>& lines, uint32_t colour);
    void PlaceNaviLinkButtons(int line, int row);
    void PlaceItemLinkButtons(int line, int row);
    void RemoveLinkButtons();
    /// Draws the visible lines (with a shadow when asked) and places the buttons.
    void DrawLines(bool shadow);
};

/// The opaque variant of the chat-room and whisper windows.
class UIChatHisBox2 : public UIChatHisBox {
  public:
    void Create(int x, int y, int width, int height, int transparent) override;
    bool IsInputTransparent() override { return false; }
    void OnDraw() override;
    void OnRBtnUp(int x, int y) override;


  protected:
    UIScrollBar* MakeVertBar() override;
};
