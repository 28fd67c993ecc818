/*
 * Height changes run in a fixed order: the window is resized, its snap rectangle is updated, it is
 * raised, and then its snapped neighbours shift by the difference. Callers must therefore note the
 * old height before they resize.
 */
#include "ui/windows/core/FoldSteps.h"

#include "ui/UIWindow.h"
#include "ui/controls/SnapMgr.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"

void FinishHeightChange(UIWindow& w, int heightBefore) {
    g_windowMgr.UpdateSnapRect(&w);
    g_windowMgr.BringToFront(&w);
    if (w.m_h != heightBefore)
        g_snapMgr.CascadeResize(&w, 0, w.m_h - heightBefore, 3);
}

void ToggleFold(UIWindow& w, int fullHeight) {
    const int before = w.m_h;
    // Any height other than 17 counts as unfolded: a window 187 high goes to 17, and the next call
    // takes it to fullHeight.
    w.Resize(w.m_w, w.m_h == kFoldedHeight ? fullHeight : kFoldedHeight);
    FinishHeightChange(w, before);
}

void StoreLayout(UIRectInfo* record, const UIWindow& w, int height, size_t extraIndex, int extraValue) {
    if (!record || extraIndex >= record->extra.size())
        return;
    record->x = w.m_x;
    record->y = w.m_y;
    record->w = w.m_w;
    record->h = height;
    record->extra[extraIndex] = extraValue;
}
