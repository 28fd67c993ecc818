#pragma once
/// The scrolling list of one-line texts that windows embed: visible lines drawn into its bitmap,
/// one selected line highlighted, a vertical and a horizontal scroll bar as children, scroll and
/// selection messages, and a double click reported to the parent.
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class UIScrollBar;

class UIListBox : public UIWindow {
  public:
    /// Thickness of both scroll bars.
    static constexpr int kBarThickness = 13;

    UIListBox();
    ~UIListBox() override;

    // ---- slots 48 to 51 ----
    virtual void Create(int x, int y, int width, int height, int transparent);
    virtual void AddItem(const char* text);
    virtual void ClearItems();
    virtual void UpdateScrollBars();

    void Resize(int cx, int cy) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Writes every line followed by a line feed, the whole file at once; 0 when it cannot be
    /// written (an older file then stays), else 1.
    int WriteLinesToFile(const std::string& path) const;
    /// The line under a point in window coordinates, or -1.
    int LineAt(int x, int y) const;
    int Visible() const { return m_lineHeight > 0 ? m_h / m_lineHeight : 0; }
    int Count() const { return static_cast<int>(m_items.size()); }

    // ---- members, in the order of the original record ----
    uint32_t m_backRed = 255, m_backGreen = 255, m_backBlue = 255;
    std::vector<std::string> m_items;
    int32_t m_selected = 0;
    int32_t m_firstVisible = 0;
    int32_t m_horzOffset = 0;
    int32_t m_widest = 0;
    int32_t m_vertBarNeeded = 0;
    int32_t m_extraLines = 0;
    UIScrollBar* m_vertBar = nullptr;
    UIScrollBar* m_horzBar = nullptr;
    int32_t m_transparent = 0;
    int32_t m_lineHeight = 16;
    uint8_t m_subclassFlag = 0;
    uint32_t m_selectionColor = 0xFBDFCA;
    uint8_t m_selectable = 1;
    uint32_t m_textColor = 0;
    uint8_t m_centred = 0;

  protected:
    /// The two bars, of the kinds a variant wants (plain bars here).
    virtual UIScrollBar* MakeVertBar();
    virtual UIScrollBar* MakeHorzBar();
    /// Places the bars along the right and bottom edges; a box thinner than a bar gets bars of
    /// size 0 instead of negative ones.
    void PlaceBars(int cx, int cy, bool resize);
    int ScrollVertical(int newFirst);
    int ScrollHorizontal(int newOffset);
    /// Moves the selection to `index`, clamped to the lines; nothing on an empty list.
    void SelectLine(int index, bool followUp, bool followDown);
    uint32_t BackColour() const;
    /// The background before the lines: the colour key for a transparent box (its parent then
    /// redraws what shows through), `colour` otherwise.
    void ClearBackground(uint32_t colour);
    /// The colour the colour codes of the lines before `first` leave the text in.
    uint32_t ColourBefore(int first) const;
    /// The up and down keys scroll the box by one line, when it has a bar to scroll.
    intptr_t ScrollByKey(int msg);
};
