#pragma once
// The client's own windows for a spy's `m_makeWindow`, over the ids a test wants real.
#include "ui/manager/WindowIdTable.h"
#include "ui/UIWindow.h"

#include <memory>

/// The window of an id, made from the id table as the manager makes it; null where no class is
/// bound.
inline std::unique_ptr<UIWindow> MakeRealWindow(int id) {
    const SWindowIdRow* row = FindWindowIdRow(id);
    WindowCreator make = row ? FindWindowClass(row->className) : nullptr;
    return make ? std::unique_ptr<UIWindow>(make(row->arg)) : nullptr;
}
