#pragma once
/// The pop-up menu (window 18): lines of text and separators that a window or the mode fills and
/// places; a click on a line reports its number to the target window or the current mode and
/// closes the menu.
#include "ui/windows/frame/UIFrameWnd.h"

#include <string>
#include <vector>

class UIMenuWnd : public UIFrameWnd {
  public:
    /// Every item takes two slots of half the line height, so a slot is 7 pixels high.
    static constexpr int kLineHeight = 14;
    static constexpr int kSlotHeight = kLineHeight / 2;
    /// The target id that sends the choice to the current mode.
    static constexpr int kTargetMode = 331;
    /// The target id of a listed party window, found by the target key.
    static constexpr int kTargetListed = 301;
    static constexpr const char* kSeparator = "-";

    void Move(int x, int y) override;
    void OnDraw() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    /// 31 (text) adds an item, 72 a separator, 75 empties the menu; 30 sizes the menu to its slots;
    /// 83 (window id, key) names the window the choice goes to.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The slot under a window point: -1 outside the window; a point below the last slot counts as
    /// the last slot.
    int SlotAt(int x, int y) const;
    /// Separator slots among the first n (n cut to the last slot; 0 for n <= 0).
    int CountSeparatorsBefore(int n) const;
    bool IsSeparator(int slot) const;
    /// The item number of a slot: items take two slots, separators one.
    int ItemOfSlot(int slot) const { return (slot - CountSeparatorsBefore(slot)) / 2; }
    void AddSlot(const std::string& text) { m_slots.push_back(text); }

    int m_targetId = kTargetMode;
    int m_hovered = -1;
    std::vector<std::string> m_slots;
    intptr_t m_targetKey = 0;
};

/// A line of a window's pop-up menu and the action it stands for in that window.
struct MenuEntry {
    std::string text;
    int code = 0;
};
/// Opens the pop-up menu with the entries next to the mouse and inside the screen (its left edge
/// on the screen when it is wider), its choice going to window `answerTo` with `key`; an open menu
/// closes first, and an empty list shows none.
void OpenMenu(const std::vector<MenuEntry>& entries, int answerTo, int key = 0);
