#pragma once
/// A strip of text tabs along one side of a window's content: one selected tab reported with
/// message 22, drag steps with 117, and the selected tab renamed in place through a small edit.
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class UIEditCtrl2;

class UITabControl : public UIWindow {
  public:
    void Setup(int layout, int thickness, int margin, bool equalLength, bool noFill, bool rename,
               uint32_t selectedFill, uint32_t unselectedFill, uint32_t selectedBorder,
               uint32_t unselectedBorder, uint32_t selectedText, uint32_t unselectedText);
    void AddTab(const char* name);
    void RemoveTab(int index);
    void ClearTabs();
    void SelectTab(int index);
    /// The tab whose full length holds the point along the strip; -1 for none.
    int TabAt(int x, int y) const;
    int GetTabCount() const { return static_cast<int>(m_names.size()); }
    /// Where a tab is drawn from: neighbouring tabs share one pixel.
    int GetTabOffset(int index) const;
    void Relayout();
    void ResizeToTabs();
    void EndRename();

    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_selected = -1;
    int m_layout = 0;
    int m_thickness = 0;
    int m_margin = 0;
    uint8_t m_equalLength = 0;
    uint32_t m_selectedFill = 0xFFFFFF, m_unselectedFill = 0xFFFFFF;
    uint32_t m_selectedBorder = 0xC3C3C3, m_unselectedBorder = 0xC3C3C3;
    uint32_t m_selectedText = 0, m_unselectedText = 0;
    uint8_t m_rename = 0;
    uint8_t m_noFill = 0;
    int m_lastDragX = 0, m_lastDragY = 0;
    std::vector<std::string> m_names;
    std::vector<uint32_t> m_fills;
    std::vector<int> m_lengths;
    UIEditCtrl2* m_renameEdit = nullptr;
    int m_textHeight = 12;

  private:
    bool Across() const { return m_layout == 1 || m_layout == 3; }
    bool HasTab(int index) const { return index >= 0 && index < GetTabCount(); }
    int Measure(const std::string& name);
    void ParkRenameEdit();
    void DrawBody(int x, int y, int w, int h, uint32_t colour);
    void DrawOutline(int x, int y, int w, int h, uint32_t colour);
};
