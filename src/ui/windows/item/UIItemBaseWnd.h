#pragma once
/// The base of every window that shows a list of items as a grid of 32 x 32 icons: the list, the
/// scroll position in whole rows, the item-window frame with its icons, the hit tests from a
/// window point to a list entry, wheel and page scrolling, and resizing in whole cells.
#include "data/tables/ItemRecord.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CGameMode;
class UIBitmapButton;
class UIItemBaseWnd;
class UIResizer;
class UIScrollBar;
struct UIRectInfo;

/// The geometry of the item grid, in window-local pixels.
namespace itemgrid {
constexpr int kTitle = 17;
constexpr int kLeft = 40;
constexpr int kCell = 32;
constexpr int kBottomBar = 21;
/// Title and bottom bar together.
constexpr int kFrame = kTitle + kBottomBar;
/// The item-window side strips below the title (the left ones only when asked).
void DrawSideStrips(UIWindow& window, bool leftStrips);
/// The two background rectangles that the whole cells leave: left of the grid and below it.
void FillGridMargins(UIWindow& window, uint32_t colour);
/// The scroll bar's range for `totalRows` rows of which `visibleRows` show; clamps the first row.
void SetRowRange(UIScrollBar* bar, int totalRows, int visibleRows, int& firstRow, int& isScrollable);
} // namespace itemgrid

/// What the item list windows share beside the grid.
namespace itemlist {
/// The game mode while it is the current mode, else null.
CGameMode* GameMode();
/// A message to the current mode; 0 without one.
intptr_t ModeMsg(int msg, intptr_t a = 0, intptr_t b = 0);
bool IsOpen(int windowId);
/// A drop while the trade window is open only ends the drag: true then.
bool EndDragDuringTrade();
bool KeyHeld(int vk);
/// x, y, width and height of a window into its saved layout record (when it has one).
void StoreRect(UIRectInfo* record, const UIWindow& window);
/// A stack of one is taken at once (message 38 to the window); a larger one asks the quantity
/// prompt, whose answer sends the window message 38 under the purpose.
void TakeOrAskCount(UIWindow& target, int amount, int purpose);
/// The item description window with the item.
void ShowDescription(const CItemRecord& item);
/// A right press on an entry: with Alt held the window moves it (true); without, the entry's
/// description shows (false). False for no entry.
bool AltMoves(const CItemRecord& item);
/// The name balloon above the grid cell under a window point, in the item's name colour.
void ShowBalloon(UIWindow& window, const CItemRecord& item, const std::string& text, int x, int y);
/// The balloon text: `withOptions` (name, option count, count) for an identified item with
/// options, else `plain` (name, count, `plainTail`).
std::string BalloonText(const CItemRecord& item, int withOptions, const char* plain,
                        const char* plainTail = "");
/// The balloon of the entry under a window point as the stack lists show it: name and count (with
/// the option count when it has options).
void ShowStackBalloon(UIItemBaseWnd& window, int x, int y);
} // namespace itemlist

class UIItemBaseWnd : public UIFrameWnd {
  public:
    ~UIItemBaseWnd() override;
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void StoreInfo() override {}
    void OnCreate(int, int) override {}
    void OnDraw() override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// List position (hidden entries counted) of the entry in the cell under the point, or -1.
    /// A point right of the last column counts as the last column.
    int GetItemIndexAt(int x, int y) const;
    /// A copy of the entry in the cell under the point, or an empty record.
    virtual CItemRecord GetItemAtPoint(int x, int y) const;
    /// A copy of the entry at a list position, or an empty record.
    CItemRecord GetItemAt(int position) const;
    void UpdateScrollBar();

    /// An entry no list shows: a pet egg whose pet is out.
    static bool IsHiddenEntry(const CItemRecord& item);
    /// The list position shown in each cell, in cell order: rows above `m_firstRow` are skipped
    /// whole (hidden entries counted), then the visible entries fill the cells. Drawing and both
    /// hit tests read the grid through this one mapping.
    std::vector<int> VisibleCells() const;

    int m_showCount = 1;
    int m_useButtonBar2 = 0;
    UIResizer* m_resizer = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    UIBitmapButton* m_buttons[5] = {};
    int m_firstRow = 0;
    int m_visibleRows = 0;
    int m_columns = 0;
    int m_isScrollable = 0;
    std::list<CItemRecord> m_itemList;

  protected:
    /// The list position in a cell, or -1 when the list ends first.
    int EntryInCell(int cell) const;
    /// The base frame: strips (left ones only when asked), background, bottom bar.
    void DrawFrame(bool leftStrips);
    /// The empty cells of the grid, by the window size.
    void DrawEmptyCells(const char* cellBitmap);
    /// The grip and the scroll bar follow the window's size.
    void PlaceGripAndScrollBar();
    /// Scrolls by rows; the rows actually moved.
    int ScrollRows(int rows);
    /// The grip's request snapped to whole cells; true when the size changed.
    bool ResizeToCells(int width, int height, int minHeight);
};

/// Width and height a grip request snaps to: width 248, 280 or 312; height `base` + 32 x rows.
int SnapItemWindowWidth(int requested);
int SnapItemWindowHeight(int requested, int base);
