#pragma once
/// Puts a window on the window manager under an id without the factory, as the game's own
/// registration would leave it: in the id's dedicated member slot, else in the id map.
#include "ui/UIWindow.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstddef>

inline void PlaceWindowUnderId(int id, UIWindow* w) {
    w->m_id = id;
    g_windowMgr.AddWindow(w);
    if (UIWindowMgr::HasMember(id))
        g_windowMgr.m_members[static_cast<size_t>(id)] = w;
    else
        g_windowMgr.m_idMap[id] = w;
}
