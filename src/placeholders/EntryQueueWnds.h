#pragma once
/// Stand-ins for the battleground queue window (id 157) and its waiting window (id 209) until they
/// are built: the operations the entry-queue manager and the menu buttons call, answering as an
/// empty window would. The factory still makes its placeholder frames for both ids.
#include "ui/UIWindow.h"

#include <cstdint>

class UIEntryQueueWnd : public UIWindow {
  public:
    /// The list line the player picked; -1 for none.
    virtual int GetSelectedLine() const { return -1; }
};

class UIEntryQueueStandByWnd : public UIWindow {
  public:
    /// The queue waited for, the players it needs and the player's place in line.
    virtual void SetQueueInfo(const char* /*queueName*/, int /*playersNeeded*/, int32_t /*placeInLine*/) {}
};
