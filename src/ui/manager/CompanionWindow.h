#pragma once
/// Letting go of a top-level window that another window made and keeps (a balloon beside it).
#include "ui/manager/UIWindowMgr.h"

/// Posts the companion for destruction when the window of its serial still lives: all windows are
/// removed topmost first, so a companion raised over its maker may be gone before the maker lets it
/// go, and its freed pointer must be neither queued nor followed.
inline void PostDestroyCompanion(UIWindow* companion, int serial) {
    if (companion && g_windowMgr.FindWindowBySerial(serial) == companion)
        g_windowMgr.PostDestroyWindow(companion);
}
