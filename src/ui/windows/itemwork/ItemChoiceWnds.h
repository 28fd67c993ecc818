#pragma once
/// The small choice lists the server offers for one item: the items a smith can repair (107) and
/// the weapons that can be refined (111). Both share a layout with the crafting list (79): a list
/// of names, OK and Cancel; the choice or the cancellation goes back through the game mode.
#include "ui/ControlIds.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <vector>

class UIListBox;

namespace itemchoice {

enum : int { kCtlList = 161 };

/// The list (12, 22) of (w - 24) x (h - 55) on a light grey, with OK and Cancel along the bottom;
/// Enter acts as OK. Returns the list.
UIListBox* CreateListLayout(UIFrameWnd& wnd, int cx, int cy);
/// OK and Cancel of the list layout without the list; `withCancel` false leaves Cancel out.
void AddOkCancel(UIFrameWnd& wnd, int cx, int cy, bool withCancel);
/// Title bar (with the base icon when `withIcon`), plain body and the two-button bar.
void DrawListFrame(UIFrameWnd& wnd, int withIcon, const char* title);
/// The identified display name of an item id, refine 0.
std::string IdentifiedName(int itemId);
/// In playback the list takes the selection recorded with the event. False when the recorded
/// value names no line of a list that has lines: the event then does nothing.
bool TakeRecordedSelection(UIListBox* list, intptr_t recorded);
/// The selected line, or -1.
int Selection(const UIListBox* list);
int LineCount(const UIListBox* list);
/// The messages the lists share: 18 and 19 (the list's own selection keys) go to the list, 123
/// hands its state block to `restore`. False for any other message.
bool SharedListMsg(UIListBox* list, UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                   const std::function<void(const uint8_t*, size_t)>& restore);
/// OK and Cancel of a list that answers the game mode's message `modeMsg`: OK takes the recorded
/// selection in playback (one naming no line does nothing), answers -1 for a list of no `lines`,
/// does nothing without a selection, else answers what `chosen` gives for the selected line (no
/// value: nothing is sent); Cancel answers -1. Every answer closes the window. False for other
/// controls.
bool ChoiceControl(UIListBox* list, int lines, intptr_t control, intptr_t recorded, int modeMsg, int windowId,
                   const std::function<std::optional<intptr_t>(int line)>& chosen);
/// Message 6 recorded for replays with the list's selection.
void RecordControl(UIWindow& wnd, const UIListBox* list, intptr_t a, intptr_t b, intptr_t c);
/// Walks a block that begins with `begin`: each line record of exactly `lineSize` bytes goes to
/// `take`, `end` stops the walk, any other record is skipped.
void WalkStateBlock(const uint8_t* data, size_t size, uint16_t begin, uint16_t line, uint16_t end,
                    uint32_t lineSize, const std::function<void(const uint8_t*)>& take);

} // namespace itemchoice

class UIItemRepairWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 107;
    static constexpr size_t kEntrySize = 13;
    using Entry = std::array<uint8_t, kEntrySize>;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    UIListBox* m_listBox = nullptr;
    std::vector<int> m_itemIds;
    std::vector<int> m_indexes;
    std::list<Entry> m_entries;

  private:
    void AddEntry(const uint8_t* entry);
    void Restore(const uint8_t* data, size_t size);
};

class UIWeaponRefineWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 111;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    UIListBox* m_listBox = nullptr;
    std::vector<int> m_itemIds;
    std::vector<int> m_indexes;

  private:
    void AddLine(int itemId, int index);
    void Restore(const uint8_t* data, size_t size);
};
