/*
 * Wraps a combo list in a window of its own: the list fills the host, and sizes and messages given
 * to the host are passed on to it.
 */
#include "ui/windows/menu/UIComboBoxWnd.h"

#include "3dlib/DC.h"
#include "ui/controls/UIComboBox.h"

template <class List> void UIComboHostWnd<List>::OnCreate(int cx, int cy) {
    m_list = new List();
    m_list->Create(0, 0, cx, cy, 1);
    AddChild(m_list);
}

template <class List> void UIComboHostWnd<List>::Resize(int cx, int cy) {
    UIWindow::Resize(cx, cy);
    // Until OnCreate has run there is no list, so only the host changes size.
    if (!m_list)
        return;
    m_list->Resize(cx, cy);
    m_list->UpdateScrollBars();
    m_list->Invalidate();
}

template <class List> void UIComboHostWnd<List>::OnDraw() { ClearBitmap(kDCColorKey); }

template <class List>
intptr_t UIComboHostWnd<List>::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                       intptr_t d) {
    return m_list ? m_list->SendMsg(sender, msg, a, b, c, d) : 0;
}

// The template bodies are visible only in this source file, so a further list type needs its own
// instantiation here or its users fail to link.
template class UIComboHostWnd<UIComboBox>;
template class UIComboHostWnd<UIComboBoxID>;
