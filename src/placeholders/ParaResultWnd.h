#pragma once
/// Stand-in for the special shop's result window (256) until it is built: the frame the factory
/// makes for its id, whose result lines are not kept yet.
#include "ui/manager/WindowIdTable.h"

class CItemRecord;
struct ItemListEntry;

namespace stand_in {
class UIParaResultWnd : public UIPlaceholderFrameWnd {
  public:
    UIParaResultWnd() : UIPlaceholderFrameWnd(256, "UIParaResultWnd") {}
    /// Appends a result line.
    virtual void AddResult(const CItemRecord& /*item*/) {}
    /// Appends a result line made from a market's short entry and the count bought.
    virtual void AddResultEntry(const ItemListEntry& /*entry*/, int /*count*/) {}
};
} // namespace stand_in
using stand_in::UIParaResultWnd;
