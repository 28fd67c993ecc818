#pragma once
/// The scroll bar placed beside a scrolled content: it never moves itself but reports every
/// step, page and dragged distance to its parent, which scrolls, clamps and writes the position
/// back. With nothing to scroll (range 0) it is blank and hands the mouse to its parent.
#include "ui/UIWindow.h"

#include <string>

class CBitmapRes;

class UIScrollBar : public UIWindow {
  public:
    UIScrollBar() = default;

    /// Length along the bar; the breadth is the thickness. Orientation 0 horizontal, 1 vertical.
    void Create(int x, int y, int orientation, int length);
    void CreateWithMetrics(int x, int y, int length, int orientation, int arrowSize, int thickness);
    /// The largest position, the units shown and the units in all; lowers the position to range.
    void SetRange(int range, int visible, int total);
    /// Stored as given; a position outside 0..range is drawn at the nearest end of the track.
    void SetPos(int position) { m_position = position; }
    virtual int GetThumbLength();
    /// The thumb's offset from the end of the first arrow, kept inside the track.
    int GetThumbPos();
    int GetFreeTrackLength();
    /// -1 outside or with nothing to scroll; 0 first arrow, 1 track before the thumb, 2 thumb,
    /// 3 track after it, 4 second arrow.
    int HitPart(int x, int y);

    void Resize(int cx, int cy) override;
    bool IsInputTransparent() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;

    int m_hoverState = 0;
    int m_range = 0;
    int m_position = 0;
    int m_orientation = 1;
    int m_pressX = 0, m_pressY = 0;
    int m_sent = 0;
    int m_total = 0;
    int m_visible = 0;
    int m_arrowSize = 13;
    int m_thickness = 13;
    int m_minimumThumb = 1;

  protected:
    int BarLength() const { return m_orientation == 0 ? m_w : m_h; }
    int TrackLength() const { return BarLength() - 2 * m_arrowSize; }
    /// The thumb's start along the bar.
    int ThumbStart() { return m_arrowSize + (m_range != 0 ? GetThumbPos() : 0); }
};

/// Vertical only: flat track and thumb between two arrow bitmaps.
class UIScrollBar2 : public UIScrollBar {
  public:
    UIScrollBar2() { m_arrowSize = 10; }
    void OnDraw() override;
};

/// Vertical only: light flat track and thumb; the minimum thumb goes at the first draw.
class UIScrollBar3 : public UIScrollBar {
  public:
    UIScrollBar3() { m_arrowSize = 9; }
    void OnDraw() override;
};

/// Vertical only: arrows and a three-piece thumb from bitmaps the owner names (full resource
/// paths, not redirected by the skin).
class UIScrollBar_Custom : public UIScrollBar {
  public:
    void SetArrowBitmaps(const char* up, const char* down);
    void SetThumbBitmaps(const char* top, const char* middle, const char* bottom);
    void OnDraw() override;

    // Names, not resources: the resource manager frees an idle or re-skinned bitmap under the
    // bar, so each draw looks the pieces up again.
    std::string m_upArrow;
    std::string m_downArrow;
    std::string m_thumbTop;
    std::string m_thumbMiddle;
    std::string m_thumbBottom;
};
