#pragma once
/// The least base of the item list windows: a frame window holding a list of items and its entry
/// count. The cash shop shows the items of its current tab through it.
#include "data/tables/ItemRecord.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <list>

class UIItemBaseWnd : public UIFrameWnd {
  public:
    std::list<CItemRecord> m_itemList;
    uint32_t m_itemCount = 0;
};
