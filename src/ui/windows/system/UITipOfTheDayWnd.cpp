/*
 * Shows one tip at a time from the tip table and lets the user step through it. OnCreate picks a
 * random tip, and the next and back buttons change m_tipIndex; each then sends kMsgAddText to the
 * window itself, so the viewer is filled in one place in SendMsg. The check box state is stored as
 * soon as it changes, not when the window closes.
 */
#include "ui/windows/system/UITipOfTheDayWnd.h"

#include "app/DeviceSettings.h"
#include "data/tables/MsgString.h"
#include "data/tables/TextTable.h"
#include "platform/time/Random.h"
#include "res/BitmapRes.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UITextViewer.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"

using namespace syswnd;

namespace {
constexpr int kTipWindowId = 38;
constexpr int kMsgTipHeading = 175, kMsgCheckLabel = 176, kMsgTipTitle = 174;
constexpr int kBytesPerLine = 38;
} // namespace

void UITipOfTheDayWnd::OnCreate(int cx, int cy) {
    m_showAtStartup = static_cast<int>(g_showTipsAtStartup);
    AddButton(this, kCtlBack, 144, cy - 24, Ui("btn_back.bmp"), Ui("btn_back_a.bmp"), Ui("btn_back_b.bmp"));
    AddButton(this, kCtlNext, 189, cy - 24, Ui("btn_next.bmp"), Ui("btn_next_a.bmp"), Ui("btn_next_b.bmp"));
    AddButton(this, kCtlClose, 234, cy - 24, Ui("btn_close.bmp"), Ui("btn_close_a.bmp"),
              Ui("btn_close_b.bmp"))
        ->SetToolTip("/tip");
    // The viewer has to exist before the first tip is sent below, because the kMsgAddText case
    // uses it without a test.
    m_viewer = AddViewer(this, 10, 22, cx - 20, cy - 55);
    const char* caption = GetMsgString(kMsgCheckLabel);
    AddCheckBox(kCtlCheckBox, GetTextWidth(caption, 0, 0, 12, 0) + 12, 12, caption, 10, cy - 20,
                static_cast<uint8_t>(m_showAtStartup), nullptr, 12, 0, Ui("checkbox_1.bmp").c_str(),
                Ui("checkbox_0.bmp").c_str());
    m_enterControlId = kCtlBack;
    const int count = GetTipOfTheDayCount();
    // With an empty table the viewer stays blank, and the test also keeps the remainder from
    // dividing by 0.
    if (count > 0) {
        m_tipIndex = plat::Random() % count;
        SendMsg(this, kMsgAddText, reinterpret_cast<intptr_t>(GetTipOfTheDay(m_tipIndex)), 0, 0, 0);
    }
}

void UITipOfTheDayWnd::OnDraw() {
    const uint32_t c = Chip(2, 2);
    DrawTitleBar(1, GetMsgString(kMsgTipTitle), 0);
    // At 17 pixels the window is no taller than its title bar, so there is no body to draw.
    if (m_h == 17)
        return;
    CBitmapRes* left = GetUiBitmap(Ui("basic_interface\\itemwin_left.bmp"));
    CBitmapRes* right = GetUiBitmap(Ui("basic_interface\\itemwin_right.bmp"));
    const int rightWidth = right ? right->GetWidth() : 0;
    const int body = m_h - 38;
    for (int k = 0; k < (body + 7) / 8; ++k) {
        DrawBitmap(0, 17 + 8 * k, left, false);
        DrawBitmap(m_w - rightWidth, 17 + 8 * k, right, false);
    }
    // The body is tiled in steps of 32 and plain fills cover what is left over. In a window 280 ×
    // 238 the body is 200 high: six rows of tiles take 192, the bottom fill covers the last 8 from
    // y 209, and this strip is 220 % 32 = 28 wide.
    FillBox(20, 17, (m_w - 60) % 32, body, c);
    FillBox(20, 17 + 32 * (body / 32), m_w - 24, body % 32, c);
    DrawButtonBar(2, 0, 1);
    for (int r = 0; r < body / 32; ++r)
        DrawItemWinMid(40, 17 + 32 * r);
    FillBox(72, 17, 32 * ((m_w - 40) / 32) - 32, 32 * (body / 32), c);
}

intptr_t UITipOfTheDayWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    if (msg == kMsgAddText) {
        // Clearing first makes a new tip replace the old one. A null pointer in a therefore leaves
        // the viewer empty, without even the heading.
        m_viewer->ClearItems();
        if (const auto* lines = reinterpret_cast<const TipLines*>(a)) {
            AddViewerText(m_viewer, this, GetMsgString(kMsgTipHeading), kBytesPerLine);
            for (const std::string& line : *lines)
                AddViewerText(m_viewer, this, line, kBytesPerLine);
        }
        Invalidate();
        return 0;
    }
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    const int count = GetTipOfTheDayCount();
    switch (static_cast<int>(a)) {
    case kCtlNext:
    case kCtlBack:
        if (count == 0)
            return 0;
        // Wraps at both ends. Adding count before subtracting keeps the value from going negative:
        // with 5 tips, back from index 0 gives (0 + 5 - 1) % 5 = 4, and next from 4 gives 0.
        m_tipIndex = a == kCtlNext ? (m_tipIndex + 1) % count : (m_tipIndex + count - 1) % count;
        SendMsg(this, kMsgAddText, reinterpret_cast<intptr_t>(GetTipOfTheDay(m_tipIndex)), 0, 0, 0);
        return 0;
    case kCtlCheckBox:
        // b carries the new state of the check box, which is kept here and passed on to be stored.
        m_showAtStartup = static_cast<int>(b);
        StoreShowTipsAtStartup(m_showAtStartup);
        return 0;
    case kCtlClose:
        g_windowMgr.DeleteWindow(kTipWindowId);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
