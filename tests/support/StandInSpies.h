#pragma once
/// Spies on the game layer: installed by a test, they keep what the client told the window
/// manager, the text object and the tip box, and script the answers.
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/UIWindowMgrObserver.h"
#include "ui/windows/system/UITipboxWnd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// A window that keeps the messages sent to it (and passes them to the base) and answers m_answer.
class SpyWindow : public UIWindow {
  public:
    struct Msg {
        int msg;
        intptr_t a, b;
        UIWindow* sender = nullptr;
    };
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        // The layout record the factory hands a window it makes is kept apart from what the
        // code under test sends.
        if (!sender && (msg == 34 || msg == 53)) {
            m_layoutMsgs.push_back({msg, a, b, sender});
            return m_answer;
        }
        m_msgs.push_back({msg, a, b, sender});
        UIWindow::SendMsg(sender, msg, a, b, c, d);
        return m_answer;
    }
    intptr_t m_answer = 0;
    std::vector<Msg> m_msgs, m_layoutMsgs;
};

/// The messages of one id among those a recording stand-in kept (anything with a `msg` field).
template <class Sent> std::vector<Sent> SentOf(const std::vector<Sent>& sent, int msg) {
    std::vector<Sent> out;
    for (const Sent& s : sent)
        if (s.msg == msg)
            out.push_back(s);
    return out;
}

/// A real window of class Base that keeps (message, a) of what it is sent, but for the layout
/// messages the factory hands a window it makes, and passes every message on.
template <class Base> class RecordingWindow : public Base {
  public:
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        if (sender || (msg != 34 && msg != 53))
            m_msgs.push_back({msg, a});
        return Base::SendMsg(sender, msg, a, b, c, d);
    }
    /// The messages kept, without their values.
    std::vector<int> MsgIds() const {
        std::vector<int> ids;
        for (const auto& [msg, a] : m_msgs)
            ids.push_back(msg);
        return ids;
    }
    std::vector<std::pair<int, intptr_t>> m_msgs;
};

/// Installs itself on g_windowMgr for its lifetime. Windows made by id are SpyWindows.
class WindowMgrSpy : public UIWindowMgrObserver {
  public:
    struct Sent {
        int msg;
        intptr_t a, b;
        /// The last two arguments (a chat line's channel and name), and a chat line's text and name
        /// (messages 1 and 19) as texts.
        intptr_t c = 0, d = 0;
        std::string text, extra;
    };

    WindowMgrSpy() { Install(); }
    ~WindowMgrSpy() override {
        if (g_windowMgr.m_observer == this)
            g_windowMgr.m_observer = nullptr;
    }
    WindowMgrSpy(const WindowMgrSpy&) = delete;
    WindowMgrSpy& operator=(const WindowMgrSpy&) = delete;
    /// Again after g_windowMgr was replaced.
    void Install() { g_windowMgr.m_observer = this; }

    /// The spy window of an id, null when none was made.
    static SpyWindow* Window(int id) { return dynamic_cast<SpyWindow*>(g_windowMgr.GetWindow(id)); }

    void OnCall(const char* name) override { m_calls.emplace_back(name); }
    void OnSendMsgRest(intptr_t c, intptr_t d) override { m_rest = {c, d}; }
    intptr_t OnSendMsg(int msg, intptr_t a, intptr_t b) override {
        const bool line = msg == 1 || msg == 19;
        m_sent.push_back({msg, a, b, m_rest.first, m_rest.second,
                          line && a ? reinterpret_cast<const char*>(a) : "",
                          line && m_rest.second ? reinterpret_cast<const char*>(m_rest.second) : ""});
        m_rest = {0, 0};
        // Message 1 adds a line to the chat window.
        if (msg == 1 && a)
            m_chatLines.emplace_back(reinterpret_cast<const char*>(a));
        return m_sendMsgAnswer ? m_sendMsgAnswer(msg, a, b) : 0;
    }
    void OnMessageBox(const std::string& summary) override { m_messageBoxes.push_back(summary); }
    std::unique_ptr<UIWindow> MakeWindow(int id) override {
        if (m_makeWindow)
            if (std::unique_ptr<UIWindow> w = m_makeWindow(id))
                return w;
        return std::make_unique<SpyWindow>();
    }
    /// A test's own window for an id (null: a SpyWindow).
    std::function<std::unique_ptr<UIWindow>(int id)> m_makeWindow;

    /// The manager's answer to a message (0 when unset).
    std::function<intptr_t(int msg, intptr_t a, intptr_t b)> m_sendMsgAnswer;
    std::vector<std::string> m_calls, m_chatLines, m_messageBoxes;
    std::pair<intptr_t, intptr_t> m_rest{0, 0};
    std::vector<Sent> m_sent;
};

/// A text object that keeps the keys the input method took (the rest shows in its text).
class LanguageSpy : public CLanguage {
  public:
    void OnChar(int key) override { m_realKeys.push_back(key); }
    std::vector<int> m_realKeys;
};

/// A tip box that keeps the tips it was asked to show.
class TipboxSpy : public UITipboxWnd {
  public:
    void ShowTip(int tip) override { m_tips.push_back(tip); }
    std::vector<int> m_tips;
};
