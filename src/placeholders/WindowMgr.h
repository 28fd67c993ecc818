#pragma once
/// Stand-in for the interface's window manager until the UI framework is built: windows by id and
/// a top-level list it owns, focus, the text flag and a record of what it was asked (tests script
/// which keys it handles).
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

class UIWindow {
  public:
    virtual ~UIWindow() = default;
    virtual void Create(int cx, int cy) {
        m_w = cx;
        m_h = cy;
    }
    virtual intptr_t SendMsg(UIWindow* /*sender*/, int msg, intptr_t a, intptr_t b, intptr_t /*c*/,
                             intptr_t /*d*/) {
        m_msgs.push_back({msg, a, b});
        return m_answer;
    }
    virtual void Move(int x, int y) {
        m_x = x;
        m_y = y;
    }
    struct Msg {
        int msg;
        intptr_t a, b;
    };
    int m_id = 0;
    int m_x = 0, m_y = 0, m_w = 0, m_h = 0;
    intptr_t m_answer = 0;
    std::vector<Msg> m_msgs;
};

class UIWindowMgr {
  public:
    void SetScreenSize(int w, int h) {
        m_w = w;
        m_h = h;
    }
    void LoadUIRectInfo() { m_calls.push_back("LoadUIRectInfo"); }
    void SaveUIRectInfo() { m_calls.push_back("SaveUIRectInfo"); }
    void FreeBackground() { m_calls.push_back("FreeBackground"); }
    void RemoveAllWindows() {
        m_calls.push_back("RemoveAllWindows");
        m_topLevel.clear();
        m_byId.clear();
        m_posted.clear();
    }
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t /*c*/, intptr_t /*d*/) {
        m_sent.push_back({msg, a, b});
        if (msg == 1 && a)
            m_chatLines.emplace_back(reinterpret_cast<const char*>(a));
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
    /// Keys in m_handledKeys are taken; keys in m_hotKeys clear the text flag.
    bool OnKeyDown(int key, intptr_t /*lparam*/, int firstPress) {
        m_keyDowns.push_back({key, firstPress, 0});
        m_textFlag = m_hotKeys.count(key) ? 0 : 1;
        return m_handledKeys.count(key) != 0;
    }
    bool UseShortcutKey(int key, intptr_t /*lparam*/) { return m_shortcutKeys.count(key) != 0; }
    UIWindow* GetFocus() const { return m_focus; }
    bool IsChatEditFocused() const { return m_chatEditFocused; }
    void ResetChatInput() { ++m_chatResets; }
    UIWindow* MakeWindow(int id) {
        auto& w = m_byId[id];
        if (!w) {
            w = std::make_unique<UIWindow>();
            w->m_id = id;
        }
        return w.get();
    }
    void DeleteWindow(int id) {
        m_deleted.push_back(id);
        m_byId.erase(id);
    }
    UIWindow* GetWindow(int id) const {
        auto it = m_byId.find(id);
        return it == m_byId.end() ? nullptr : it->second.get();
    }
    void DrawBitmapAt(int x, int y, const char* name) {
        m_bitmaps.push_back(std::string(name) + "@" + std::to_string(x) + "," + std::to_string(y));
    }
    /// Modal box: records the call and answers m_messageBoxAnswer.
    int ShowMessageBox(const std::string& text, int type, int flag, const std::string& caption, int w,
                       int h) {
        m_messageBoxes.push_back(text + "|" + caption + "|" + std::to_string(type) + "," +
                                 std::to_string(flag) + "|" + std::to_string(w) + "x" + std::to_string(h));
        return m_messageBoxAnswer;
    }
    /// Non-modal box: only recorded.
    void AddMessageBox(const std::string& text, int kind, int flag, int, int, const std::string& text2, int w,
                       int h, int) {
        m_messageBoxes.push_back(text + "|" + text2 + "|" + std::to_string(kind) + "," +
                                 std::to_string(flag) + "|" + std::to_string(w) + "x" + std::to_string(h));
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

    struct Sent {
        int msg;
        intptr_t a, b;
    };
    struct KeyDown {
        int key, firstPress, unused;
    };
    int m_w = 0, m_h = 0;
    int m_messageBoxAnswer = 0;
    std::vector<std::string> m_messageBoxes;
    std::vector<int> m_deleted;
    int m_textFlag = 1;
    int m_modalDepth = 0;
    bool m_chatEditFocused = false;
    int m_chatResets = 0;
    UIWindow* m_focus = nullptr;
    std::set<int> m_handledKeys, m_hotKeys, m_shortcutKeys;
    std::vector<KeyDown> m_keyDowns;
    std::vector<Sent> m_sent;
    std::vector<std::string> m_calls, m_chatLines, m_bitmaps;
    std::vector<std::unique_ptr<UIWindow>> m_topLevel;
    std::map<int, std::unique_ptr<UIWindow>> m_byId;
    std::set<UIWindow*> m_posted;
};
inline UIWindowMgr g_windowMgr;
} // namespace stand_in
using stand_in::g_windowMgr;
using stand_in::UIWindow;
using stand_in::UIWindowMgr;
