#pragma once
/// The mouse as each frame sees it: the pointer position and movement, a five-valued state for
/// each of the two buttons (with the double click) and the wheel turn, built once per frame from
/// the main window's mouse messages.
#include <cstdint>

class CMouse {
  public:
    /// Button states.
    enum { BUTTON_UP = 0, BUTTON_PRESSED = 1, BUTTON_HELD = 2, BUTTON_RELEASED = 3, BUTTON_DOUBLECLICK = 4 };

    CMouse();
    virtual ~CMouse() = default;

    /// Takes one mouse message of the main window.
    void OnWindowMessage(uint32_t message, uintptr_t wparam, intptr_t lparam);
    /// Builds this frame's snapshot.
    void ReadState();
    /// Puts the pointer at the centre of the display.
    void Init();
    void ClearButtons();
    void SetX(int x);
    void SetY(int y);

    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetLBtn() const { return m_button[0]; }
    int GetRBtn() const { return m_button[1]; }
    int GetWheel() const { return m_wheel; }

    int m_x, m_y;
    int m_dx, m_dy;
    int m_button[2];
    int m_wheel;
    int m_liveX, m_liveY;
    int m_liveWheel;
    uint8_t m_wasDown[2];
    uint8_t m_isDown[2];
    uint32_t m_pressTime[2];
    uint32_t m_doubleClickTime;
    /// Presses of each button since the last ReadState: the snapshot is taken once per frame, so a
    /// press released before the next read (a tap, a slow frame) would otherwise never be seen.
    uint32_t m_pressesSinceRead[2];
};

extern CMouse g_mouse;
