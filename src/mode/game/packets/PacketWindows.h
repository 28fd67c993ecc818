#pragma once
/// What packet handlers tell windows by id: a message to a window only when it is open, or to the
/// window made (or found) first.
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"

#include <cstdint>

/// The message to the window of the id when it exists; false when none does.
inline bool SendToOpenWindow(int windowId, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
    UIWindow* w = g_windowMgr.GetWindow(windowId);
    if (w)
        w->SendMsg(nullptr, msg, a, b, c, 0);
    return w != nullptr;
}
/// The message to the window of the id, made when missing; false when none could be made.
inline bool MakeWindowAndSend(int windowId, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
    UIWindow* w = g_windowMgr.MakeWindow(windowId);
    if (w)
        w->SendMsg(nullptr, msg, a, b, c, 0);
    return w != nullptr;
}
/// Closes the window when it is open, else opens it.
inline void ToggleWindow(int windowId) {
    if (!g_windowMgr.DeleteWindow(windowId))
        g_windowMgr.MakeWindow(windowId);
}
/// The goods list of the market or of the special shop arrived: both of their windows are made
/// when missing and list the goods anew (the shop its rows, the purchase window its empty order).
inline void RelistParaShopWindows() {
    for (int id : {kWndParaItemShop, kWndParaItemPurchase}) {
        MakeWindowAndSend(id, 36);
        MakeWindowAndSend(id, 23);
    }
}
