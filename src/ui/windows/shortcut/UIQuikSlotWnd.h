#pragma once
/// The quick slots (window 159): two more shortcut slots beside the bar (slots 36 and 37 towards
/// the server), used, filled and dragged like the bar's, with their own cool-down wipes.
#include "state/StateTypes.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

struct UIRectInfo;

class UIQuikSlotWnd : public UIFrameWnd {
  public:
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void StoreInfo() override;
    void OnCreate(int /*cx*/, int /*cy*/) override {}
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The column under a window point: 0, 1 or -1 (the two pixels between the icons hit nothing).
    int HitColumn(int x, int y) const;
    /// The icon x of a column; -1 for any other column.
    static int GetColumnX(int column);

    int m_hoverColumn = -1;
    UIRectInfo* m_layout = nullptr;
    /// What the two slots showed at the last refresh (message 23).
    std::array<SHORTCUT_SLOT, 2> m_copies{};

  private:
    /// What the slots show (see shortcut::AppendSlotLook): as last drawn, and this frame's.
    std::string m_drawnLook, m_look;

    void FirstLayout(UIRectInfo* record);
    void Refresh();
    void UseColumn(int column);
};
