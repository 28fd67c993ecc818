#pragma once
/// Stand-in for the interface's window manager until the UI framework is built: windows by id and
/// a top-level list it owns, focus and the text flag. It keeps no record of what it is told; a test
/// installs an observer (tests/support) to see the calls and to script which keys it handles.
/// The windows are the real window base.
#include "ui/UIWindow.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CWebBrowser;
namespace plat::browser {
class Frame;
}

namespace stand_in {

/// What a test sees of the stand-in: every call that would change the interface, and the answers
/// the real manager would give. Without an observer the stand-in answers as an empty interface.
class UIWindowMgrObserver {
  public:
    virtual ~UIWindowMgrObserver() = default;
    virtual void OnCall(const char* /*name*/) {}
    virtual void OnSendMsg(int /*msg*/, intptr_t /*a*/, intptr_t /*b*/) {}
    /// True when the interface takes the key.
    virtual bool OnKeyDown(int /*key*/, int /*firstPress*/) { return false; }
    virtual bool IsHotKey(int /*key*/) { return false; }
    virtual bool UseShortcutKey(int /*key*/) { return false; }
    virtual void OnChatReset() {}
    virtual void OnDeleteWindow(int /*id*/) {}
    virtual void OnDrawBitmap(int /*x*/, int /*y*/, const char* /*name*/) {}
    /// A message box as "text|caption|type,flag|WxH"; a modal one answers with the result.
    virtual int OnMessageBox(const std::string& /*summary*/) { return 0; }
    /// The window a test wants for an id (a spy), or null for the plain stand-in.
    virtual std::unique_ptr<UIWindow> MakeWindow(int /*id*/) { return nullptr; }
    virtual void OnPushRecentWindowId(int /*id*/) {}
    /// The snap offsets the manager would give a window (0, 0 when the test sets none).
    virtual void GetScreenSnapOffset(UIWindow* /*w*/, int /*flag*/, int* /*dx*/, int* /*dy*/) {}
};

class UIWindowMgr {
  public:
    void SetScreenSize(int w, int h) {
        m_w = w;
        m_h = h;
    }
    void LoadUIRectInfo() { Call("LoadUIRectInfo"); }
    void SaveUIRectInfo() { Call("SaveUIRectInfo"); }
    void FreeBackground() { Call("FreeBackground"); }
    void RemoveAllWindows() {
        Call("RemoveAllWindows");
        m_topLevel.clear();
        m_byId.clear();
        m_posted.clear();
    }
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t /*c*/, intptr_t /*d*/) {
        if (m_observer)
            m_observer->OnSendMsg(msg, a, b);
        return 0;
    }
    void AddWindow(UIWindow* w) { m_topLevel.emplace_back(w); }
    void BringToFront(UIWindow* w) {
        for (size_t i = 0; i < m_topLevel.size(); ++i)
            if (m_topLevel[i].get() == w) {
                auto keep = std::move(m_topLevel[i]);
                m_topLevel.erase(m_topLevel.begin() + static_cast<long>(i));
                m_topLevel.push_back(std::move(keep));
                return;
            }
    }
    void PostDestroyWindow(UIWindow* w) { m_posted.insert(w); }
    /// The next input pass: posted windows are deleted.
    void ProcessPostedDestroys() {
        for (size_t i = 0; i < m_topLevel.size();)
            if (m_posted.count(m_topLevel[i].get()))
                m_topLevel.erase(m_topLevel.begin() + static_cast<long>(i));
            else
                ++i;
        m_posted.clear();
    }
    bool IsModal() const { return m_modalDepth > 0; }
    /// A hot key clears the text flag.
    bool OnKeyDown(int key, intptr_t /*lparam*/, int firstPress) {
        m_textFlag = m_observer && m_observer->IsHotKey(key) ? 0 : 1;
        return m_observer && m_observer->OnKeyDown(key, firstPress);
    }
    bool UseShortcutKey(int key, intptr_t /*lparam*/) {
        return m_observer && m_observer->UseShortcutKey(key);
    }
    UIWindow* GetFocus() const { return m_focus; }
    UIWindow* GetCapture() const { return m_capture; }
    void SetCapture(UIWindow* w) { m_capture = w; }
    void ReleaseCapture() { m_capture = nullptr; }
    void PushRecentWindowId(int id) {
        if (m_observer)
            m_observer->OnPushRecentWindowId(id);
    }
    void GetScreenSnapOffset(UIWindow* w, int* dx, int* dy, int flag) {
        *dx = *dy = 0;
        if (m_observer)
            m_observer->GetScreenSnapOffset(w, flag, dx, dy);
    }
    /// The manager's map of window rectangles is not kept by the stand-in.
    void UpdateSnapRect(UIWindow* /*w*/) {}
    bool IsChatEditFocused() const { return m_chatEditFocused; }
    void ResetChatInput() {
        if (m_observer)
            m_observer->OnChatReset();
    }
    UIWindow* MakeWindow(int id) {
        auto& w = m_byId[id];
        if (!w) {
            if (m_observer)
                w = m_observer->MakeWindow(id);
            if (!w)
                w = std::make_unique<UIWindow>();
            w->m_id = id;
        }
        return w.get();
    }
    /// Window pointers of the manager that point into a window's subtree are cleared at once
    /// (the window is being deleted now, not on the next input pass).
    void ForgetWindowTree(UIWindow* w) {
        if (!w)
            return;
        for (UIWindow** p : {&m_focus, &m_capture, &m_hover})
            if (w->IsInSubtree(*p))
                *p = nullptr;
        for (auto it = m_posted.begin(); it != m_posted.end();)
            it = w->IsInSubtree(*it) ? m_posted.erase(it) : std::next(it);
    }
    /// Every window destructor: the first reference equal to the window goes.
    void RemoveWindowRef(UIWindow* w) {
        auto it = std::find(m_windowRefs.begin(), m_windowRefs.end(), w);
        if (it != m_windowRefs.end())
            m_windowRefs.erase(it);
    }
    /// Replay option 0..8 of a window id 0..330: option 3 is 1 outside playback, the others
    /// answer what a test set (0 otherwise).
    int GetReplayOption(int option, int id) const {
        if (option < 0 || option > 8 || id < 0 || id > 330)
            return 0;
        auto it = m_replayOptions.find({option, id});
        if (it != m_replayOptions.end())
            return it->second;
        return option == 3 && !m_replayPlaying ? 1 : 0;
    }
    void DeleteWindow(int id) {
        if (m_observer)
            m_observer->OnDeleteWindow(id);
        m_byId.erase(id);
    }
    UIWindow* GetWindow(int id) const {
        auto it = m_byId.find(id);
        return it == m_byId.end() ? nullptr : it->second.get();
    }
    void DrawBitmapAt(int x, int y, const char* name) {
        if (m_observer)
            m_observer->OnDrawBitmap(x, y, name);
    }
    /// Modal box: the observer's answer, 0 without one.
    int ShowMessageBox(const std::string& text, int type, int flag, const std::string& caption, int w,
                       int h) {
        return m_observer ? m_observer->OnMessageBox(BoxSummary(text, caption, type, flag, w, h)) : 0;
    }
    /// Non-modal box: nothing to answer.
    void AddMessageBox(const std::string& text, int kind, int flag, int, int, const std::string& text2, int w,
                       int h, int) {
        if (m_observer)
            m_observer->OnMessageBox(BoxSummary(text, text2, kind, flag, w, h));
    }

    // Hosted browsers (WindowMgrBrowser.cpp): kept by frame window, five at most.
    CWebBrowser* GetWebBrowser(int width, int height);
    CWebBrowser* OpenWebBrowser(int width, int height);
    void DestroyWebBrowser(const plat::browser::Frame* frame);
    void PostDestroyWebBrowser(const plat::browser::Frame* frame);
    /// The next pass: browsers posted for deletion go.
    void ProcessPostedWebBrowsers();
    CWebBrowser* FindWebBrowser(const void* frame) const;
    CWebBrowser* GetActiveWebBrowser() const;
    void SetActiveWebBrowser(const plat::browser::Frame* frame);
    /// Each frame: Update of every browser, in map order.
    void UpdateWebBrowsers();
    size_t WebBrowserCount() const;
    /// Deletes every browser (shutdown, tests).
    void DestroyAllWebBrowsers();
    void InvalidateAllWindows() {}
    /// Message 23 to the inventory window, the shortcut bar and the quick-slot window, when open.
    void NotifyItemListChanged() {
        for (int id : {8, 36, 159})
            if (UIWindow* w = GetWindow(id))
                w->SendMsg(nullptr, 23, 0, 0, 0, 0);
    }
    void InvalidateDataWindows() {}

    int m_w = 0, m_h = 0;
    int m_textFlag = 1;
    int m_modalDepth = 0;
    bool m_chatEditFocused = false;
    UIWindow* m_focus = nullptr;
    UIWindow* m_capture = nullptr;
    /// The window id last pressed (-1 after a release), read and written by frame windows.
    int m_lastPressedWindowId = -1;
    UIWindow* m_hover = nullptr;
    std::vector<UIWindow*> m_windowRefs;
    std::map<std::pair<int, int>, int> m_replayOptions;
    bool m_replayPlaying = false;
    /// Set by a test; not owned.
    UIWindowMgrObserver* m_observer = nullptr;
    std::vector<std::unique_ptr<UIWindow>> m_topLevel;
    std::map<int, std::unique_ptr<UIWindow>> m_byId;
    std::set<UIWindow*> m_posted;

  private:
    void Call(const char* name) {
        if (m_observer)
            m_observer->OnCall(name);
    }
    static std::string BoxSummary(const std::string& text, const std::string& caption, int type, int flag,
                                  int w, int h) {
        return text + "|" + caption + "|" + std::to_string(type) + "," + std::to_string(flag) + "|" +
               std::to_string(w) + "x" + std::to_string(h);
    }
};
inline UIWindowMgr g_windowMgr;
} // namespace stand_in
using stand_in::g_windowMgr;
using stand_in::UIWindowMgr;
