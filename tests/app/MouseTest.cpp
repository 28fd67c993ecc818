/*
 * Tests how CMouse turns window messages into one state per button and frame. Messages arrive
 * through OnWindowMessage at any moment, while ReadState runs once a frame and has to show even a
 * press shorter than that. The states are up, pressed, held, released and double click, numbered 0
 * to 4. The fixture drives the clock by hand, so the intervals between presses are exact.
 */
#include "app/Mouse.h"
#include "app/MainWnd.h"
#include "platform/window/Input.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {
/// A mouse on the manual clock, fed messages as the window procedure would.
class MouseClock : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock starts well away from 0, so that a press time of zero cannot pass for a recent
        // press.
        SetManualClock(true, 100000);
        mouse = CMouse();
    }
    void TearDown() override { SetManualClock(false); }
    void Down(int b) { mouse.OnWindowMessage(b == 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, 0, 0); }
    void Up(int b) { mouse.OnWindowMessage(b == 0 ? WM_LBUTTONUP : WM_RBUTTONUP, 0, 0); }
    int Frame(uint32_t advanceMs = 16) {
        AdvanceTime(advanceMs);
        mouse.ReadState();
        return mouse.m_button[0];
    }
    CMouse mouse;
};
} // namespace

TEST_F(MouseClock, PressHoldRelease) {
    EXPECT_EQ(Frame(), CMouse::BUTTON_UP);
    Down(0);
    EXPECT_EQ(Frame(), CMouse::BUTTON_PRESSED);
    EXPECT_EQ(Frame(), CMouse::BUTTON_HELD);
    Up(0);
    EXPECT_EQ(Frame(), CMouse::BUTTON_RELEASED);
    EXPECT_EQ(Frame(), CMouse::BUTTON_UP);
}

// A read gives one state, so what does not fit waits for the next reads. With a tap in each of two
// frames the second read still owes the first release, 3; the second tap follows as a double
// click, 4, and then its own release. A third tap within one frame is not shown separately.
TEST_F(MouseClock, WhatHappenedBetweenTwoReadsIsKept) {
    // Each string is what the left button did before one read ('d' down, 'u' up), then the
    // states the following reads give, 16 ms apart and without movement.
    struct Case {
        const char* name;
        std::vector<std::string> between;
        std::vector<int> states;
    } cases[] = {
        {"a tap inside one frame", {"du", "", "", ""}, {1, 3, 0, 0}},
        {"two taps inside one frame", {"dudu", "", ""}, {4, 3, 0}},
        {"a tap, then a press held inside one frame", {"dud", "", "u", ""}, {4, 2, 3, 0}},
        {"a tap in each of two frames", {"du", "du", "", ""}, {1, 3, 4, 3}},
        {"released and pressed again while held", {"d", "ud", "", "u", ""}, {1, 3, 4, 3, 0}},
        {"three taps inside one frame", {"dududu", "", ""}, {4, 3, 0}},
        {"a slow press and release", {"d", "", "u", ""}, {1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mouse = CMouse();
        AdvanceTime(1000);
        std::vector<int> seen;
        for (size_t i = 0; i < c.states.size(); ++i) {
            if (i < c.between.size())
                for (char e : c.between[i])
                    e == 'd' ? Down(0) : Up(0);
            seen.push_back(Frame());
        }
        EXPECT_EQ(seen, c.states);
    }
}

TEST_F(MouseClock, ATapLongAfterTheLastOneIsASingleClick) {
    Down(0);
    Up(0);
    EXPECT_EQ(Frame(), CMouse::BUTTON_PRESSED);
    EXPECT_EQ(Frame(), CMouse::BUTTON_RELEASED);
    Down(0);
    Up(0);
    EXPECT_EQ(Frame(600), CMouse::BUTTON_PRESSED);
    EXPECT_EQ(mouse.m_button[1], CMouse::BUTTON_UP); // the other button saw nothing
}

// A double click uses up both presses. The third one comes within the interval of the second but
// counts as a new first press, so a quick series does not give a double click each time.
TEST_F(MouseClock, DoubleClickAndThirdPressStartsOver) {
    Down(0);
    EXPECT_EQ(Frame(0), CMouse::BUTTON_PRESSED);
    Up(0);
    EXPECT_EQ(Frame(200), CMouse::BUTTON_RELEASED);
    Down(0);
    EXPECT_EQ(Frame(200), CMouse::BUTTON_DOUBLECLICK); // 400 ms after the first press
    Up(0);
    EXPECT_EQ(Frame(150), CMouse::BUTTON_RELEASED);
    Down(0);
    EXPECT_EQ(Frame(150), CMouse::BUTTON_PRESSED); // 300 ms after the double click: a new first press
}

TEST_F(MouseClock, SlowSecondPressIsAPress) {
    Down(0);
    Frame(0);
    Up(0);
    Frame(300);
    Down(0);
    // A press is dated by the read that sees it: 300 + 200 = 500 ms after the first, although its
    // message came at 300.
    EXPECT_EQ(Frame(200), CMouse::BUTTON_PRESSED); // exactly the interval: too late
}

TEST_F(MouseClock, MovementCancelsADoubleClick) {
    Down(0);
    Frame(0);
    Up(0);
    Frame(200);
    Down(0);
    // The timing is the 400 ms that gives a double click above; one pixel of movement is the only
    // difference.
    mouse.m_liveX += 1; // the pointer moved in the frame of the second press
    EXPECT_EQ(Frame(200), CMouse::BUTTON_PRESSED);
}

TEST_F(MouseClock, FirstPressAfterStartIsNotADoubleClick) {
    SetManualClock(true, 10); // the clock starts near 0 with the process
    // If an unset press time of 0 counted as a press, this one at 15 ms would fall within the
    // double-click interval.
    CMouse fresh;
    fresh.OnWindowMessage(WM_LBUTTONDOWN, 0, 0);
    AdvanceTime(5);
    fresh.ReadState();
    EXPECT_EQ(fresh.m_button[0], CMouse::BUTTON_PRESSED);
}

TEST_F(MouseClock, ButtonsAreIndependent) {
    Down(1);
    Frame();
    EXPECT_EQ(mouse.m_button[1], CMouse::BUTTON_PRESSED);
    EXPECT_EQ(mouse.m_button[0], CMouse::BUTTON_UP);
    mouse.ClearButtons();
    EXPECT_EQ(mouse.m_button[1], 0);
}

TEST_F(MouseClock, WheelLastsOneFrameAndTheLatestWins) {
    mouse.OnWindowMessage(WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(120)) << 16, 0);
    // The amount travels in the upper 16 bits of the parameter. The cast to uint16_t makes -240
    // into 0xFF10 and keeps its sign from spreading upwards. The result is -240 and not the sum
    // -120.
    mouse.OnWindowMessage(WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(-240)) << 16, 0);
    Frame();
    EXPECT_EQ(mouse.m_wheel, -240);
    Frame();
    EXPECT_EQ(mouse.m_wheel, 0);
}

TEST_F(MouseClock, PositionAndMovementPerFrame) {
    mouse.SetX(10);
    mouse.SetY(20);
    mouse.m_liveX = 15;
    mouse.m_liveY = 18;
    Frame();
    EXPECT_EQ(mouse.m_x, 15);
    EXPECT_EQ(mouse.m_dx, 5);
    EXPECT_EQ(mouse.m_dy, -2);
    Frame();
    EXPECT_EQ(mouse.m_dx, 0);
}
