#pragma once
/// The call to enter a battlefield (id 210): accept or decline, declined by itself when its
/// 20-second count-down runs out.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

class UIBitmapButton;
class UIStaticText;
class UITextViewer;

class UIEntryQueueRequestWnd : public UIFrameWnd {
  public:
    enum { kAccept = 0, kDecline = 1 };
    static constexpr int kSecondsToAnswer = 20;

    /// Stands in for Create: sizes, places and fills the window.
    void Init();
    void OnProcess() override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    uint32_t m_stepMs = 1000;
    uint32_t m_elapsedMs = 0;
    uint32_t m_lastDiff = 0;
    uint32_t m_lastStepTime = 0;
    UITextViewer* m_textViewer = nullptr;
    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UIStaticText* m_countdownText = nullptr;
    /// Set once the answer went out, so that a window not yet gone answers no second time.
    bool m_answered = false;
};
