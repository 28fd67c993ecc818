#pragma once
/// The item merge window (id 227): the inventory stacks the server allows to be joined, as item
/// icons in a resizable scrolled grid with a check box under each; OK asks the server to merge
/// the ticked stacks, Cancel or close abandons the merge.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIResizer;
class UIScrollBar;

class CMergeItemWnd : public UIFrameWnd {
  public:
    enum : int {
        kWindowId = 227,
        kOk = 161,
        kCancel = 162,
        kClose = 178,
        kCell = 35,
        kMinWidth = 185,
        kMaxWidth = 360,
        kMinHeight = 125,
        kMaxHeight = 230,
    };

    CMergeItemWnd() = default;
    ~CMergeItemWnd() override;

    void Resize(int cx, int cy) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// A new list of stacks replaces the one shown.
    void SetItemList(const uint16_t* indices, int count);
    /// With Ctrl down: ticks every listed stack of the item the clicked stack holds and clears the
    /// others, or clears all when they were all ticked already.
    void SelectSameKind(int index);
    void SendMergeRequest();
    void Cancel();
    /// The surviving stack of a merge takes the count the server gives.
    void SetStackCount(int index, int count);
    /// Snaps a wished size to whole cells: 5 to 10 columns, 3 to 6 rows.
    void FitToGrid(int cx, int cy);
    void UpdateScrollBar();
    /// The inventory index of the stack whose icon lies under a window point; -1 for none.
    int ItemIndexAt(int x, int y) const;
    static int GetItemIdOfIndex(int index);
    /// The ticked indices in box order; false (with a chat notice) for fewer than two.
    bool CollectSelected(std::vector<uint16_t>& out) const;
    void DrawCells();
    void DrawItems();
    void ShowItemToolTip(int x, int y, int index);

    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    std::vector<UICheckBox*> m_checkBoxes;
    UIResizer* m_resizer = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    int m_itemCount = 0;
    int m_columns = 0;
    int m_visibleRows = 0;
    int m_visibleCells = 0;
    int m_firstRow = 0;
    int m_scrollRange = 0;

  private:
    void CreateControls();
    /// Rows the whole list needs, a part-filled row counting as one.
    int TotalRows() const;
};
