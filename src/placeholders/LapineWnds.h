#pragma once
/// Stand-ins for the Lapine synthesis box (290) and upgrade box (302) until they are built: the
/// frames the factory makes for their ids, keeping the box item and the OK button's state the box
/// packets set.
#include "ui/manager/WindowIdTable.h"

namespace stand_in {
class UILapineBoxWnd : public UIPlaceholderFrameWnd {
  public:
    UILapineBoxWnd() : UIPlaceholderFrameWnd(290, "UILapineBoxWnd") {}
    virtual void SetBoxItem(int itemId) { m_boxItemId = itemId; }
    virtual void SetOkDisabled(int disabled) { m_okDisabled = disabled; }
    int m_boxItemId = 0;
    int m_okDisabled = 0;
};
class UILapineUpgradeBoxWnd : public UIPlaceholderFrameWnd {
  public:
    UILapineUpgradeBoxWnd() : UIPlaceholderFrameWnd(302, "UILapineUpgradeBoxWnd") {}
    virtual void SetOkDisabled(int disabled) { m_okDisabled = disabled; }
    int m_okDisabled = 0;
};
} // namespace stand_in
using stand_in::UILapineBoxWnd;
using stand_in::UILapineUpgradeBoxWnd;
