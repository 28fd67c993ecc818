#pragma once
/// The collection slot machine (window 196): a sprite that spins until the player clicks it once,
/// which sends the request; the server's answer runs it on slowly to the frame of the result,
/// where it stops, and the window closes itself two seconds later.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

class CActRes;
class CSprRes;

class CUICollectionSystemWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 196;
    static constexpr uint32_t kCloseAfterMs = 2000;

    CUICollectionSystemWnd();
    void OnCreate(int, int) override {}
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    /// 80 only: a != 0 the answer (b, the frame to stop at), a = 0 the value the request carries.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The frame the machine stops at: the answer's, or the action's last when the answer names
    /// a frame the action does not have; -1 before the answer.
    int StopFrame() const;

    int m_frameInterval = 15;
    intptr_t m_requestValue = -1;
    int m_action = 0;
    int m_frame = 0;
    int m_targetFrame = -1;
    uint8_t m_stopped = 0;
    uint32_t m_timestamp = 0;
    CActRes* m_act = nullptr;
    CSprRes* m_spr = nullptr;
};
