/*
 * Runs the play-time counter and the two event icons. The counter is set by a values message, then
 * counts down by itself in OnProcess, writing its progress back to the shared window state. The
 * icons share a base that builds one button and turns its control message into OnIconClick, where
 * the mail icon toggles a window and the roulette icon only sends a request.
 */
#include "ui/windows/quest/UIEventIcons.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "state/GameStateWindows.h"
#include "ui/Colours.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The length sent is the array's own, so a packet must be declared at exactly its size on the
// wire.
template <size_t N> void SendFixed(uint8_t (&packet)[N]) {
    CVelConnection::GetInstance().SendPacket(static_cast<int>(N), packet);
}

} // namespace

// ---------------------------------------------------------------- UIMileageWnd

void UIMileageWnd::OnCreate(int, int) {
    m_toolTip = FormatMsgText(GetMsgString(2619), {MsgArg(static_cast<int>(kFullPoints))});
}

// For the values message, a is the active flag, b the points, c the seconds already played and d
// the grade. An inactive one only hides the window and leaves the old figures.
intptr_t UIMileageWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgValues)
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    // The game state keeps what the window shows: the map set-up makes the window again from it.
    g_windowState.m_mileageActive = a ? 1 : 0;
    SetShow(g_windowState.m_mileageActive);
    if (a) {
        m_points = g_windowState.m_mileagePoints = static_cast<int32_t>(b);
        m_grade = g_windowState.m_mileageGrade = static_cast<int32_t>(d);
        // Clamped both ways: a negative elapsed time must not grant more than the hour either.
        const int64_t elapsed = std::clamp<int64_t>(static_cast<int64_t>(c), 0, kHour);
        g_windowState.m_mileageElapsed = static_cast<int>(elapsed);
        // 600 seconds played leave 3000; 5000 are cut to 3600 and leave 0.
        m_remaining = kHour - static_cast<int32_t>(elapsed);
        m_lastTick = plat::TimeMs();
        // Overrides the show just above: an active counter still stays hidden if its icon is
        // switched off.
        SetShow(g_windowState.m_mileageIconShown);
    }
    Invalidate();
    return 0;
}

void UIMileageWnd::OnProcess() {
    // The tick is not moved while the window is hidden, so the first pass after it is shown again
    // takes off the hidden time in one go.
    if (!m_show || m_points >= kFullPoints || m_remaining <= 0)
        return;
    // Unsigned subtraction keeps the gap right when the millisecond clock wraps past 32 bits.
    const uint32_t elapsed = plat::TimeMs() - m_lastTick;
    if (elapsed < 1000)
        return;
    // A gap of 2500 ms spends 2 seconds and moves the tick by 2000, leaving 500 ms for the next
    // pass.
    const uint32_t seconds = elapsed / 1000;
    m_remaining =
        std::max<int32_t>(0, m_remaining - static_cast<int32_t>(std::min<uint32_t>(seconds, kHour)));
    // Only whole seconds are spent: the rest of the gap counts toward the next one.
    m_lastTick += seconds * 1000;
    g_windowState.m_mileageElapsed = kHour - m_remaining;
    Invalidate();
}

std::string UIMileageWnd::TimeText() const {
    if (m_points >= kFullPoints)
        return "-- : --";
    // 75 seconds read "01 : 15", and a full hour "60 : 00" since there is no hours place.
    char text[32];
    std::snprintf(text, sizeof text, "%02d : %02d", m_remaining / 60, m_remaining % 60);
    return text;
}

void UIMileageWnd::OnDraw() {
    // With its alpha: a clear without it would leave a black box where the picture is keyed out.
    ClearBitmap(kColourKey);
    char name[64];
    std::snprintf(name, sizeof name, "basic_interface\\mileage_bg%d.bmp", m_grade);
    DrawBitmap(0, 0, GetUiBitmap(UiName(name)), true);
    const std::string time = TimeText();
    // The width is measured each time, so the time stays centred and the points below keep 9
    // pixels from the right edge however many digits they have.
    TextOutOutlined((m_w - GetTextWidth(time.c_str(), 0, 0, 12)) / 2, 15, time.c_str(), 0, kWhite, kBlack, 0,
                    12, 0);
    const std::string points = std::to_string(m_points);
    TextOutOutlined(m_w - GetTextWidth(points.c_str(), 0, 0, 12) - 9, m_h - 16, points.c_str(), 0, kWhite,
                    kBlack, 0, 12, 0);
}

void UIMileageWnd::OnMouseHover(int, int) {
    CMode* mode = g_modeMgr.m_mode;
    if (m_toolTip.empty() || !mode)
        return;
    // The balloon hangs at a fixed spot above the window and does not follow the cursor.
    int x = 10, y = -20;
    LocalToScreen(&x, &y);
    mode->ShowHelpBalloon(m_toolTip.c_str(), x, y, 0xFFFFFFFFu, 0);
}

void UIMileageWnd::OnLBtnUp(int, int) {
    // Two bytes of packet id, low byte first, then a 24-byte key field. A shorter key is padded
    // with zeros; one of 24 characters fills the field and has no terminator.
    uint8_t packet[26] = {0x16, 0x0a};
    std::strncpy(reinterpret_cast<char*>(packet + 2), kServiceKey, 24);
    SendFixed(packet);
}

// ---------------------------------------------------------------- icons

void UIEventIconWnd::OnCreate(int, int) {
    auto* icon = new UIBitmapButton();
    const std::string name = UiName(m_bitmap.c_str());
    // All three button states share one picture, set before Create reads its size.
    for (int state = 0; state < 3; ++state)
        icon->SetBitmapName(name.c_str(), state);
    icon->Create(std::max(icon->m_bitmapWidth, 1), std::max(icon->m_bitmapHeight, 1));
    icon->Move(0, 0);
    icon->m_id = kIcon;
    AddChild(icon);
}

intptr_t UIEventIconWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgControl)
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    if (a == kIcon)
        OnIconClick();
    return 0;
}

UIOpenMailBoxWnd::UIOpenMailBoxWnd()
    : UIEventIconWnd("basic_interface\\rodexsystem\\renewal\\icon_noti_gotmail.bmp") {}

void UIOpenMailBoxWnd::OnIconClick() {
    if (g_windowMgr.GetWindow(kWndRefining)) {
        g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(2992)), 0x0000FF, 0, 0);
        return;
    }
    // DeleteWindow's result tells whether the inbox was open; if it was not, the same click opens
    // it.
    if (!g_windowMgr.DeleteWindow(kWndZizozInbox))
        g_windowMgr.MakeWindow(kWndZizozInbox);
}

UIOpenRoulletteWnd::UIOpenRoulletteWnd() : UIEventIconWnd("basic_interface\\roullette\\RoulletteIcon.bmp") {}

void UIOpenRoulletteWnd::OnIconClick() {
    if (g_windowMgr.GetWindow(kWndRoullette))
        return;
    uint8_t packet[2] = {0x19, 0x0a};
    SendFixed(packet);
}
