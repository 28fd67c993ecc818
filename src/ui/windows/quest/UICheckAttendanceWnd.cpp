/*
 * Shows an attendance event as a grid of day slots and lets the player check in for today. The
 * server's value reaches SendMsg, which sets the days attended and whether today is open; drawing,
 * blinking and clicks all read those two. Because slots count from 0, the number of days attended
 * is also the index of today's slot. A click sends the request but stamps nothing: the grid
 * changes when the next value arrives. The slot count is taken in the constructor, since SendMsg
 * needs it to decide whether a day is left.
 */
#include "ui/windows/quest/UICheckAttendanceWnd.h"

#include "3dlib/ScreenQuad.h"
#include "3dlib/Texture.h"
#include "Contents/CheckAttendance/CheckAttendanceMgr.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "platform/time/Time.h"
#include "state/GameStateLogin.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The step between cells is 4 pixels more than the slot size both ways, which leaves the gaps
// SlotAt rejects.
constexpr int kGridX = 26, kGridY = 95;
constexpr int kCellW = 62, kCellH = 64;
constexpr int kSlotW = 58, kSlotH = 60;
constexpr int kBold = 700;
constexpr int kRewardX = 343, kRewardW = 112;

std::string Picture(const char* name) { return UiName("check_attendance\\") + name; }

/// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
    // The year is taken to start in March, so a leap day falls at its very end; January and
    // February become months 10 and 11 of the year before. 1970-01-01 gives year 1969, era 4, yoe
    // 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2 ? 1 : 0;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Days count from 1 here while slots count from 0, so callers pass slot + 1.
CItemRecord RewardOfDay(int day) {
    CItemRecord item;
    if (g_checkAttendanceMgr) {
        const auto [itemId, count] = g_checkAttendanceMgr->GetReward(day);
        item.SetItemId(itemId);
        item.m_count = count;
    }
    return item;
}

void SlotOrigin(int slot, int* x, int* y) {
    *x = kGridX + kCellW * (slot % UICheckAttendanceWnd::kColumns);
    *y = kGridY + kCellH * (slot / UICheckAttendanceWnd::kColumns);
}

} // namespace

UICheckAttendanceWnd::UICheckAttendanceWnd() {
    if (g_checkAttendanceMgr)
        m_slotCount = g_checkAttendanceMgr->GetRewardCount();
}

int UICheckAttendanceWnd::DaysLeft(int endDate, std::time_t now) {
    const plat::DateTime today = plat::LocalTimeOf(now);
    // The date is split by its decimal digits: 20240315 gives 2024, 3 and 15. Subtracting day
    // numbers, not digits, keeps the result right across month and year ends.
    const long left = DaysFromCivil(endDate / 10000, endDate % 10000 / 100, endDate % 100) -
                      DaysFromCivil(today.year, today.month, today.day);
    return left > 0 ? static_cast<int>(left) : 0;
}

void UICheckAttendanceWnd::OnCreate(int, int) {
    m_daysLeft = g_checkAttendanceMgr ? DaysLeft(g_checkAttendanceMgr->GetEndDate(), plat::WallClock()) : 0;
    m_button = new UIBmpTextButton();
    // The pictures come before Create because the button takes its size from them; the minimum of
    // 1 covers a size of zero.
    m_button->SetBitmapName(Picture("bt_ok_normal.bmp").c_str(), 0);
    m_button->SetBitmapName(Picture("bt_ok_normal.bmp").c_str(), 1);
    m_button->SetBitmapName(Picture("bt_ok_press.bmp").c_str(), 2);
    m_button->Create(std::max(m_button->m_bitmapWidth, 1), std::max(m_button->m_bitmapHeight, 1));
    m_button->SetCaption(GetMsgString(3045));
    for (int state = 0; state < 3; ++state)
        m_button->AddCaption(state, 14, 0x313131, kBold, 0, -1000, -1000);
    m_button->Move(170, 376);
    m_button->m_id = kClose;
    AddChild(m_button);
}

int UICheckAttendanceWnd::SlotAt(int x, int y) {
    const int dx = x - kGridX, dy = y - kGridY;
    // The limits are the far edges of the last slots: 4 * 62 + 58 = 306 and 3 * 64 + 60 = 252.
    // Negative offsets must go first, as division rounds toward zero and would put them in column
    // or row 0.
    if (dx < 0 || dy < 0 || dx > 306 || dy > 252)
        return -1;
    // Point (150, 170) gives offsets 124 and 75, remainders 0 and 11, so it lies in column 2 of
    // row 1, slot 7.
    if (dx % kCellW > kSlotW || dy % kCellH > kSlotH)
        return -1;
    return dy / kCellH * kColumns + dx / kCellW;
}

int UICheckAttendanceWnd::StampCount() const {
    return std::clamp(m_daysAttended, 0, std::min(m_slotCount, static_cast<int>(kMaxSlots)));
}

int UICheckAttendanceWnd::RewardLineY(int line, int count) {
    // The block is centred as if each line took 15 pixels. Three lines start at 95 + (77 - 45) / 2
    // = 111 and fall at 111, 123 and 138, the extra 3 pixels coming in from the third line on.
    const int top = kGridY + (77 - 15 * count) / 2;
    return top + 12 * line + 3 * std::max(line - 1, 0);
}

intptr_t UICheckAttendanceWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                       intptr_t d) {
    if (msg == kMsgValue) {
        // The last digit is the flag and the rest the days: 30 means three days attended with
        // today open, 31 the same with today closed. Once every slot is used the check stays
        // closed whatever the digit.
        m_daysAttended = static_cast<int>(a / 10);
        m_checkOpen = a % 10 == 0 && m_daysAttended < m_slotCount ? 1 : 0;
        m_slotState = 0;
        Invalidate();
    } else if (msg == kMsgControl && a == kToday) {
        if (m_checkOpen) {
            uint8_t check[2] = {0xef, 0x0a};
            // The table's length is used only if it fits the two-byte buffer; otherwise both bytes
            // go out.
            const int length = CConnection::GetPacketSize(0x0aef);
            CVelConnection::GetInstance().SendPacket(length > 0 && length <= 2 ? length : 2, check);
        }
    } else if (msg == kMsgControl && a == kClose) {
        // Returns at once, so nothing here touches the window after its deletion.
        g_windowMgr.DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}

void UICheckAttendanceWnd::OnProcess() {
    // The pressed look is left alone, as the next blink phase would overwrite it.
    if (!m_checkOpen || m_slotState == 2)
        return;
    // The phase flips every 100 ms, and the window is redrawn only when it does.
    const int phase = static_cast<int>(plat::TimeMs() / 100 % 2);
    if (phase != m_slotState) {
        m_slotState = phase;
        Invalidate();
    }
}

void UICheckAttendanceWnd::OnDraw() {
    DrawBitmap(0, 0, GetUiBitmap(Picture("attendance_bg.bmp")), false);
    const std::string heading = FormatMsgText(GetMsgString(3465), {MsgArg(g_loginState.m_strWorldName)});
    TextOutCentered(0, 41, heading.c_str(), m_w, 0, 13, 0x203F66, kBold);
    const int start = g_checkAttendanceMgr ? g_checkAttendanceMgr->GetStartDate() : 0;
    const int end = g_checkAttendanceMgr ? g_checkAttendanceMgr->GetEndDate() : 0;
    const std::string period =
        FormatMsgText(GetMsgString(3466), {MsgArg(start % 10000 / 100), MsgArg(start % 100),
                                           MsgArg(end % 10000 / 100), MsgArg(end % 100)});
    TextOutCentered(0, 70, period.c_str(), m_w, 0, 12, 0x3950A4, kBold);
    TextOutCentered(345, 289, GetMsgString(3470), 109, 0, 14, 0x595939, kBold);
    if (m_daysLeft > 0)
        TextOutCentered(368, 309, std::to_string(m_daysLeft).c_str(), 54, 0, 22, 0xFFFFFF, kBold);
    TextOut(425, 318, GetMsgString(3471), 0, 0, 12, 0x595939, kBold);

    // An open check announces the coming day, a closed one the days already attended.
    const std::string reward = m_checkOpen ? FormatMsgText(GetMsgString(3468), {MsgArg(m_daysAttended + 1)})
                                           : FormatMsgText(GetMsgString(3469), {MsgArg(m_daysAttended)});
    if (!reward.empty()) {
        std::vector<std::string> lines;
        // Wrapped before drawing, because RewardLineY needs the number of lines to centre them.
        WrapTextToList(reward.c_str(), lines, kRewardW, 0, 12, kBold);
        const int count = static_cast<int>(lines.size());
        for (int k = 0; k < count; ++k)
            TextOutCentered(kRewardX, RewardLineY(k, count), lines[static_cast<size_t>(k)].c_str(), kRewardW,
                            0, 12, 0x613CA5, kBold);
    }
    // Drawn ahead of the icons and labels, so that the slot picture lies beneath them.
    if (m_checkOpen) {
        static const char* const kSlotLooks[] = {"bt_slot_a.bmp", "bt_slot_b.bmp", "bt_slot_press.bmp"};
        int x = 0, y = 0;
        SlotOrigin(m_daysAttended, &x, &y);
        DrawBitmap(x, y, GetUiBitmap(Picture(kSlotLooks[std::clamp(m_slotState, 0, 2)])), true);
    }
    for (int u = 0; u < m_slotCount && u < kMaxSlots; ++u) {
        const int c = u % kColumns, r = u / kColumns;
        DrawItemIconWithCount(43 + kCellW * c, 109 + kCellH * r, RewardOfDay(u + 1), 0, 0);
        const std::string label = FormatMsgText(GetMsgString(3467), {MsgArg(u + 1)});
        TextOutCentered(kGridX + kCellW * c, 140 + kCellH * r, label.c_str(), kSlotW, 0, 12, 0xA44F3B, kBold);
    }
}

void UICheckAttendanceWnd::OnDrawDirect() {
    // The base class draws first, so the stamps land on top. They go straight to the screen, hence
    // the window's own position is added to each slot's.
    UIFrameWnd::OnDrawDirect();
    const int stamps = StampCount();
    if (stamps == 0)
        return;
    CTexture* off = g_texMgr.GetTexture(Picture("bt_slot_off.tga").c_str(), false);
    CTexture* complete = g_texMgr.GetTexture(Picture("bt_slot_complete.tga").c_str(), false);
    for (int i = 0; i < stamps; ++i) {
        // Only the newest stamp of a closed day gets the other picture: with four days attended,
        // slots 0 to 2 take the first and slot 3 the second. While today is open, all take the
        // first.
        CTexture* t = i == stamps - 1 && !m_checkOpen ? complete : off;
        if (!t)
            continue;
        int x = 0, y = 0;
        SlotOrigin(i, &x, &y);
        DrawTextureRectF(static_cast<float>(m_x + x), static_cast<float>(m_y + y),
                         static_cast<float>(t->m_updateWidth), static_cast<float>(t->m_updateHeight),
                         0xFFFFFFFF, t);
    }
}

void UICheckAttendanceWnd::OnLBtnDown(int x, int y) {
    if (SlotAt(x, y) == m_daysAttended && m_checkOpen) {
        m_slotState = 2;
        Invalidate();
    }
}

void UICheckAttendanceWnd::OnLBtnUp(int x, int y) {
    const int slot = SlotAt(x, y);
    // Whether the check is open is not asked here; SendMsg tests it before sending.
    if (slot >= 0 && slot == m_daysAttended)
        SendMsg(this, kMsgControl, kToday, slot, 0, 0);
}

void UICheckAttendanceWnd::OnMouseHover(int x, int y) {
    const int slot = SlotAt(x, y);
    CMode* mode = g_modeMgr.m_mode;
    if (slot < 0 || slot >= m_slotCount || !mode)
        return;
    std::string name;
    RewardOfDay(slot + 1).GetBaseName(name);
    if (name.empty())
        return;
    // The balloon takes screen coordinates, so the point 20 pixels above the cursor is converted
    // first.
    int sx = x, sy = y - 20;
    LocalToScreen(&sx, &sy);
    mode->ShowHelpBalloon(name.c_str(), sx, sy, 0xFFFFFFFFu, 0);
}

void UICheckAttendanceWnd::OnRBtnDown(int x, int y) {
    const int slot = SlotAt(x, y);
    if (slot < 0 || slot >= m_slotCount)
        return;
    CItemRecord item = RewardOfDay(slot + 1);
    item.m_isIdentified = 1;
    // The record is a local, so the address passed is good only until this method returns.
    if (UIWindow* describe = g_windowMgr.MakeWindow(kWndItemCollection))
        describe->SendMsg(this, kMsgDescribe, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}
