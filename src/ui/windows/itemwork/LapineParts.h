#pragma once
/// The parts the Lapine synthesis and upgrade boxes share: the list row of an inventory stack,
/// the scrolled list of those rows with its lapine scroll bar, and the box frame with its three
/// buttons, help text and timed notice line.
#include "data/tables/ItemRecord.h"
#include "ui/UIScrollWnd.h"
#include "ui/WindowMessages.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;

namespace lapine {

enum : int {
    kDragRow = 27,
    kDragMaterial = 26,
    kRowWidth = 136,
    kRowHeight = 30,
    kListWidth = 150,
    kListHeight = 204,
    kCancel = 178,
    kMove = 482,
};

/// One row: an inventory stack with its icon, count and shown name.
class Row : public UIFrameWnd {
  public:
    /// A row is placed by its list only: no snapping, no dragging.
    void Move(int x, int y) override { UIWindow::Move(x, y); }
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int delta) override;

    /// Copies the inventory entry and builds its shown name.
    void SetItem(int index);
    bool HasItem() const { return m_item.m_index != 0; }
    void Select();

    CItemRecord m_item;
    uint8_t m_selected = 0;
    uint8_t m_unusable = 0;
    std::string m_name;
    int32_t m_portion = 0;
};

/// The scrolled list of rows, filling with the lists' light colour.
class List : public UIScrollWnd {
  public:
    List() : UIScrollWnd(kListWidth, kListHeight) {}

    /// Replaces the plain vertical bar by the lapine one, 9 pixels wide.
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The first selected row, null for none.
    Row* GetSelectedRow() const;
    /// The row of that inventory index among the listed rows, null for none.
    Row* FindRow(int index) const;
    /// Hides rows whose inventory entry is gone, then lays the rows out.
    void DropVanishedRows();
    /// Adds a made row: content of the list and last of its rows.
    void AppendRow(Row* row);

    std::vector<Row*> m_rows;

  private:
    void Layout();
};

/// The frame of a box: cancel, make and move buttons, the title, the help text and the notice.
class Box : public UIFrameWnd {
  public:
    enum : uint32_t { kNoticeMs = 3000 };
    /// The bottom-right buttons, the list at (241, 17) and the move button; `makeId` is the make
    /// button's control id.
    void CreateParts(List* list, int makeId);
    /// The waiting flag and the make button's disabled look together.
    void SetOkDisabled(int flag);
    /// Shows a text in the notice line for the notice duration.
    void ShowNotice(const char* text);
    /// Message 111 shows its text in the notice line; the rest go to the frame.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    /// Empties the notice text once its time is over.
    void ExpireNotice();
    /// Enables or disables a button, redrawing only on a change.
    void SetButtonDisabled(UIBitmapButton* button, bool disabled);
    /// The notice icon and text while the notice is younger than its duration.
    void DrawNotice();
    /// A label and the help text, each centred in `width` from x.
    void DrawLabels(int x, int width);

    UIBitmapButton* m_cancelButton = nullptr;
    UIBitmapButton* m_makeButton = nullptr;
    UIBitmapButton* m_moveButton = nullptr;
    uint16_t m_boxItemId = 0;
    std::string m_title;
    std::string m_helpText;
    std::string m_noticeText;
    uint32_t m_noticeStart = 0;
    uint32_t m_noticeDuration = kNoticeMs;
    uint8_t m_waiting = 0;

  protected:
    bool NoticeShowing() const;
};

/// The title a box shows for its box item: the item's display name.
std::string TitleOf(UIWindow* box, const CItemRecord& item);
/// The lapine picture of the name under the interface folder.
std::string Picture(const char* name);
/// The box item's help text from the box table's "get_need_source_string", copied at once (the
/// script's text lives only until its next call); empty when the call fails.
std::string AskHelpText(const char* table, int boxItemId);
/// A number from the box table ("d>d"); `previous` when the call fails.
int AskNumber(const char* table, const char* function, int boxItemId, int previous);

} // namespace lapine
