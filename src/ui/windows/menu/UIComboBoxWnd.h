#pragma once
/// The drop-down list window (id 26): an invisible top-level host for a combo list, so the list can
/// hang over other windows. Openers fill and steer the list through the host; the list reports a
/// choice to the window it names.
#include "ui/windows/frame/UIFrameWnd.h"

class UIComboBox;

class UIComboBoxWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void Resize(int cx, int cy) override;
    void OnDraw() override;
    /// 39 goes to the owner when one is set; everything else goes on to the list.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIComboBox* m_list = nullptr;
    UIWindow* m_owner = nullptr;
};
