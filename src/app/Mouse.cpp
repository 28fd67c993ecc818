#include "app/Mouse.h"

#include "app/MainWnd.h"
#include "3dlib/3dDevice.h"
#include "platform/window/Input.h"
#include "platform/time/Time.h"

CMouse g_mouse;

CMouse::CMouse()
    : m_x(0), m_y(0), m_dx(0), m_dy(0), m_button{0, 0}, m_wheel(0), m_liveX(0), m_liveY(0),
      m_liveWheel(0), m_wasDown{0, 0}, m_isDown{0, 0}, m_pressTime{0, 0},
      m_doubleClickTime(500), m_pressesSinceRead{0, 0} {
    // Our clock starts near 0 with the process: a press time of 0 would make the first press of
    // the first half second a double click.
    m_pressTime[0] = m_pressTime[1] = plat::TimeMs() - m_doubleClickTime;
}

void CMouse::OnWindowMessage(uint32_t message, uintptr_t wparam, intptr_t /*lparam*/) {
    switch (message) {
    case plat::WM_MOUSEMOVE:
        // The live pointer, not the message's coordinates, which may be stale by now.
        if (g_mainWnd)
            g_mainWnd->GetCursorPos(m_liveX, m_liveY);
        break;
    case plat::WM_LBUTTONDOWN:
        m_isDown[0] = 1;
        ++m_pressesSinceRead[0];
        break;
    case plat::WM_LBUTTONUP:
        m_isDown[0] = 0;
        break;
    case plat::WM_RBUTTONDOWN:
        m_isDown[1] = 1;
        ++m_pressesSinceRead[1];
        break;
    case plat::WM_RBUTTONUP:
        m_isDown[1] = 0;
        break;
    case plat::WM_MOUSEWHEEL:
        m_liveWheel = plat::SignedHiWord(wparam);
        break;
    default:
        break;
    }
}

void CMouse::ReadState() {
    m_dx = m_liveX - m_x;
    m_x = m_liveX;
    m_dy = m_liveY - m_y;
    m_y = m_liveY;
    uint32_t now = plat::TimeMs();
    for (int b = 0; b < 2; ++b) {
        if (m_dx != 0 || m_dy != 0)
            m_pressTime[b] = now - m_doubleClickTime; // movement cancels a pending double click
        // A state set without messages (the button found down) counts as one press.
        uint32_t presses = m_pressesSinceRead[b];
        if (presses == 0 && m_isDown[b] && !m_wasDown[b])
            presses = 1;
        if (m_wasDown[b]) {
            // Down at the last read. A press since then means the button went up in between:
            // that release is this frame's, and the press is kept for the next read.
            m_button[b] = m_isDown[b] && presses == 0 ? BUTTON_HELD : BUTTON_RELEASED;
            m_wasDown[b] = m_button[b] == BUTTON_HELD;
            continue;
        }
        m_pressesSinceRead[b] = 0;
        if (presses == 0) {
            m_button[b] = BUTTON_UP;
            continue;
        }
        if (presses >= 2 || static_cast<int32_t>(now - (m_pressTime[b] + m_doubleClickTime)) < 0) {
            // Two presses inside one frame are a double click however fast the frame came.
            // The clock difference is signed so that the 49-day wrap does not matter.
            m_button[b] = BUTTON_DOUBLECLICK;
            m_pressTime[b] = now - m_doubleClickTime; // a third press starts over
        } else {
            m_button[b] = BUTTON_PRESSED;
            m_pressTime[b] = now;
        }
        // Reported as down even when already released: the release then reads in the next frame.
        m_wasDown[b] = 1;
    }
    m_wheel = m_liveWheel;
    m_liveWheel = 0;
}

void CMouse::Init() {
    m_liveX = m_x = g_3dDevice.GetWidth() / 2;
    m_liveY = m_y = g_3dDevice.GetHeight() / 2;
}

void CMouse::ClearButtons() {
    m_button[0] = 0;
    m_button[1] = 0;
}

void CMouse::SetX(int x) { m_liveX = m_x = x; }
void CMouse::SetY(int y) { m_liveY = m_y = y; }
