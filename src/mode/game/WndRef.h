#pragma once
/// A window the game mode points at but the window manager owns. The manager may remove all its
/// windows at once (a resolution change, the interface rebuilt), so the mode keeps the window's
/// serial beside the pointer and trusts the pointer only while a window of that serial still lives.
#include "ui/UIWindow.h"
#include "ui/manager/UIWindowMgr.h"

template <class T> class WndRef {
  public:
    WndRef() = default;
    WndRef(T* window) { Set(window); } // NOLINT: assigned from the manager's answers
    WndRef& operator=(T* window) {
        Set(window);
        return *this;
    }
    void Set(T* window) {
        m_window = window;
        m_serial = window ? window->m_serial : 0;
    }
    /// The window while it lives, else null (and the reference forgets it).
    T* Get() const {
        if (m_window && g_windowMgr.FindWindowBySerial(m_serial) != m_window)
            m_window = nullptr;
        return m_window;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Hands a live window to the manager for destruction and forgets it in the same step.
    void PostDestroy() {
        if (T* w = Get())
            g_windowMgr.PostDestroyWindow(w);
        Set(nullptr);
    }

  private:
    mutable T* m_window = nullptr;
    int m_serial = 0;
};
