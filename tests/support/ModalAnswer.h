#pragma once
/// A mode for modal-loop tests: each pass of the loop runs its OnUpdate, which sees the open
/// modal box (kept as a summary) and answers it the way a test asks.
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/UIMessageBox.h"

#include <functional>
#include <string>
#include <vector>

class ModalAnswerMode : public CMode {
  public:
    /// Installs itself as the current mode for its lifetime.
    ModalAnswerMode() : m_previous(g_modeMgr.m_mode) { g_modeMgr.m_mode = this; }
    ~ModalAnswerMode() override { g_modeMgr.m_mode = m_previous; }
    ModalAnswerMode(const ModalAnswerMode&) = delete;
    ModalAnswerMode& operator=(const ModalAnswerMode&) = delete;

    /// A box as "text|title|enter,escape|WxH".
    static std::string Summary(UIWindow* w) {
        auto* box = dynamic_cast<UIMessageBox*>(w);
        if (!box)
            return "(not a message box)";
        return box->m_textFormat + "|" + box->m_title + "|" + std::to_string(box->m_enterControlId) + "," +
               std::to_string(box->m_escapeControlId) + "|" + std::to_string(box->m_w) + "x" +
               std::to_string(box->m_h);
    }

    void OnUpdate() override {
        ++m_passes;
        if (UIWindow* modal = g_windowMgr.m_modal) {
            if (m_boxes.empty() || m_lastBox != modal)
                m_boxes.push_back(Summary(modal));
            m_lastBox = modal;
            if (m_onPass)
                m_onPass(modal);
            else if (m_answer)
                modal->SendMsg(nullptr, 6, m_answer, 0, 0, 0);
        }
        g_windowMgr.ProcessInput();
        g_windowMgr.ProcessWindows();
    }
    intptr_t SendMsg(int message, intptr_t a, intptr_t, intptr_t, intptr_t = 0) override {
        m_messages.push_back({message, a});
        return 0;
    }

    /// The control id the next box is answered with (0: not answered by a button).
    int m_answer = 0;
    /// Instead of the answer: what each pass does to the open box.
    std::function<void(UIWindow* modal)> m_onPass;
    std::vector<std::string> m_boxes;
    std::vector<std::pair<int, intptr_t>> m_messages;
    int m_passes = 0;

  private:
    CMode* m_previous;
    UIWindow* m_lastBox = nullptr;
};

/// A mode of class `Base` that answers the open modal box with the button `m_answer` on every pass
/// and keeps the summary of each new box, then runs the window manager's input and windows.
template <class Base> class BoxAnsweringMode : public Base {
  public:
    explicit BoxAnsweringMode(int answer = 161) : m_answer(answer) {}
    void OnUpdate() override {
        if (UIWindow* modal = g_windowMgr.m_modal) {
            if (modal != m_last)
                m_boxes.push_back(ModalAnswerMode::Summary(modal));
            m_last = modal;
            modal->SendMsg(nullptr, 6, m_answer, 0, 0, 0);
        }
        g_windowMgr.ProcessInput();
        g_windowMgr.ProcessWindows();
    }

    int m_answer;
    std::vector<std::string> m_boxes;
    UIWindow* m_last = nullptr;
};
