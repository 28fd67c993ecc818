#pragma once
/// The attendance window (328): the event's period and days left, a grid of up to twenty day
/// slots with each day's reward, stamps on the days attended, and while today's check is open a
/// blinking slot whose click checks in. The period and rewards come from the attendance manager;
/// the days attended and whether today is open come from the server as one value.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <ctime>
#include <string>

class UIBmpTextButton;

class UICheckAttendanceWnd : public UIFrameWnd {
  public:
    enum : int {
        kWindowId = 328,
        kWidth = 488,
        kHeight = 413,
        kClose = 178,
        kToday = 161,
        kColumns = 5,
        kMaxSlots = 20,
    };

    UICheckAttendanceWnd();

    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void OnDrawDirect() override;

    /// The slot under a point of the window, -1 when none (gaps and the rest of the window).
    static int SlotAt(int x, int y);
    /// Whole local days from the day of `now` to the event's last date (YYYYMMDD); 0 once it is
    /// reached.
    static int DaysLeft(int endDate, std::time_t now);
    /// The y of each reward line of `count` lines.
    static int RewardLineY(int line, int count);
    /// Days stamped: those attended, no more than there are slots.
    int StampCount() const;

    int m_slotCount = 0;
    uint8_t m_checkOpen = 0;
    int m_daysAttended = 0;
    int m_daysLeft = 0;
    /// 0 and 1: the blink phases of today's slot; 2: pressed.
    int m_slotState = 0;
    UIBmpTextButton* m_button = nullptr;
};
