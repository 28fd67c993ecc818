#pragma once
/// The drop-down list windows (ids 26 and 260): invisible top-level hosts for a combo list, so the
/// list can hang over other windows. Openers fill and steer the list through the host; the list
/// reports a choice to the window it names.
#include "ui/windows/frame/UIFrameWnd.h"

class UIComboBox;
class UIComboBoxID;
class UIListBox;

/// The host of one kind of list.
template <class List> class UIComboHostWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void Resize(int cx, int cy) override;
    void OnDraw() override;
    /// Every message goes on to the list unchanged; the list answers the window message 83 named.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    List* m_list = nullptr;
};

class UIComboBoxWnd : public UIComboHostWnd<UIComboBox> {};
class UIComboBoxIDWnd : public UIComboHostWnd<UIComboBoxID> {};
