#pragma once
/// The list of the navigation windows: each line carries an integer key that picks its icon (map,
/// NPC, monster, route start, route step, destination); a single press reports the line, and a
/// slim navigation bar scrolls it.
#include "ui/controls/UIListBox.h"

#include <cstdint>
#include <vector>

class UIListBox_NaviSearch : public UIListBox {
  public:
    /// Appends a line with its key.
    void AddItem(const char* text, int key);
    void AddItem(const char* text) override { AddItem(text, 0); }
    void ClearItems() override;
    int KeyOf(int line) const;

    void Resize(int cx, int cy) override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int, int) override {}
    void OnWheel(int delta) override;

    std::vector<int32_t> m_keys;
};
