/*
 * Shows a notice whose whole content comes from g_windowState: the state number, the instance name
 * and the time limits are read afresh on every paint, and the window itself keeps just the destroy
 * button. OnCreate builds the buttons and ends in Layout, which a refresh message runs again, so
 * the button follows a changed state once Layout has run. Clicks arrive in SendMsg, which hides
 * the window or passes the destroy request on to the game mode.
 */
#include "ui/windows/served/UIMemorialDunWnd.h"

#include "base/DateFormat.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/ModeMessages.h"
#include "platform/time/Time.h"
#include "state/GameStateWindows.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/item/UIItemBaseWnd.h"

#include <string>
#include <vector>

namespace {
enum { kCtlDestroy = 188 };
constexpr int kTitleHeight = 17;
constexpr uint32_t kBorder = 0x8E8E8E;
constexpr int kRunning = 2;

/// A colour code for the text drawer: a caret and six hex digits.
std::string ColourCode(int r, int g, int b) {
    // Each channel gives two digits, high half first, so 65, 105, 225 becomes ^4169E1; bits above
    // the low eight are dropped.
    static const char kHex[] = "0123456789ABCDEF";
    std::string code = "^";
    for (int v : {r, g, b}) {
        code += kHex[(v >> 4) & 15];
        code += kHex[v & 15];
    }
    return code;
}

std::string FormatTime(uint32_t seconds) {
    return FormatDatePattern(GetMsgString(1260), plat::LocalTimeOf(static_cast<std::time_t>(seconds)), 128);
}
} // namespace

void UIMemorialDunWnd::Move(int x, int y) {
    const int screenW = g_windowMgr.m_screenWidth, screenH = g_windowMgr.m_screenHeight;
    // Just the right and bottom edges are tested. With a screen 1024 wide and a window 280 wide, x
    // 744 stays and x 745 becomes 0.
    if (x > screenW - m_w)
        x = 0;
    if (y > screenH - m_h)
        y = 310;
    UIFrameWnd::Move(x, y);
    // x and y already carry the fallback here, so the game state gets the corrected place and not
    // the one the caller passed.
    g_windowState.m_memorialPosX = x;
    g_windowState.m_memorialPosY = y;
}

void UIMemorialDunWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton("Alt+B", 0);
    m_destroyButton = new UIBasicButton();
    m_destroyButton->SetCaption(125, GetMsgString(3270));
    m_destroyButton->Create(125, m_destroyButton->m_h);
    m_destroyButton->Move(-100, -100);
    m_destroyButton->m_id = kCtlDestroy;
    AddChild(m_destroyButton);
    Layout();
}

void UIMemorialDunWnd::Layout() {
    if (m_destroyButton) {
        // Parking the button outside the window comes first, so it is out of sight unless state 1
        // and the permission both hold.
        m_destroyButton->Move(-100, -100);
        if (g_windowState.m_memorialState == 1 && g_windowState.m_memorialDestroyAllowed)
            m_destroyButton->Move(41, 115);
    }
    m_enterControlId = kNoWindowId;
    Invalidate();
}

void UIMemorialDunWnd::OnDraw() {
    DrawTitleBar(0, GetMsgString(1336), 0);
    if (m_h == kTitleHeight)
        return;
    FillBox(0, kTitleHeight, m_w, m_h - 19, kWhite);
    // The last two rows are each inset one pixel more per side, which leaves the corners to the
    // border.
    FillBox(1, m_h - 2, m_w - 2, 1, kWhite);
    FillBox(2, m_h - 1, m_w - 4, 1, kWhite);

    auto centred = [this](const std::string& text, int y) {
        uint32_t colour = 0;
        const int w = GetColoredTextWidth(text.c_str(), 0, 0, 12, 0);
        TextOutColored((m_w - w) / 2, y, text.c_str(), 0, &colour, 0, 12, false);
    };
    const int state = g_windowState.m_memorialState;
    // A state the packets never give has no headline of its own.
    if (state >= 0 && state <= kRunning) {
        // The second code returns to black, so the rest of the headline does not take the name's
        // blue.
        const std::string name = FormatMsgText(
            "%s[%s]%s", {ColourCode(65, 105, 225), g_windowState.m_instanceName, ColourCode(0, 0, 0)});
        // The headlines are consecutive messages: state 0 takes 1337 and state 2 takes 1339.
        centred(FormatMsgText(GetMsgString(1337 + state), {name}), 30);
    }
    if (state == 0) {
        centred(FormatMsgText(GetMsgString(1342), {static_cast<int>(static_cast<int16_t>(g_windowState.m_memorialWaitPos))}),
                (m_h - kTitleHeight) / 2);
    } else if (state == 1 && g_windowState.m_memorialLimits[1] != 0) {
        // The limit is in seconds, and 0 means there is no time to show.
        const std::string text = FormatMsgText(GetMsgString(1343), {FormatTime(g_windowState.m_memorialLimits[1])});
        std::vector<std::string> lines = WrapMarkupText(text.c_str(), m_w - 20, 0, 12, 0);
        if (lines.size() == 1) {
            centred(lines.front(), 55);
        } else {
            const int count = static_cast<int>(lines.size());
            // Centres the lines, 17 pixels each, in what is left after 72 pixels are set aside: a
            // height of 200 with three lines gives 77 / 2 + 40 = 78.
            int y = (m_h - 17 * count - 72) / 2 + 40;
            uint32_t colour = 0;
            for (const std::string& line : lines) {
                TextOutColored(10, y, line.c_str(), 0, &colour, 0, 12, false);
                y += 17;
            }
        }
    } else if (state == kRunning && g_windowState.m_memorialLimits[0] != 0) {
        uint32_t colour = 0;
        TextOutColored(10, 55, GetMsgString(1344), 0, &colour, 0, 12, false);
        centred(FormatMsgText("^ff0000%s^ffffff", {FormatTime(g_windowState.m_memorialLimits[0])}), 75);
    }

    // The frame goes on last so the white fill cannot cover it; the single corner pixels join its
    // inset edges.
    FillBox(2, 0, m_w - 4, 1, kBorder);
    FillBox(1, 1, 1, 1, kBorder);
    FillBox(0, 2, 1, m_h - 4, kBorder);
    FillBox(1, m_h - 2, 1, 1, kBorder);
    FillBox(m_w - 2, 1, 1, 1, kBorder);
    FillBox(m_w - 1, 2, 1, m_h - 4, kBorder);
    FillBox(2, m_h - 1, m_w - 4, 1, kBorder);
    FillBox(m_w - 2, m_h - 2, 1, 1, kBorder);
}

intptr_t UIMemorialDunWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgControl && a == kCtlClose) {
        // The window is hidden and not deleted. The shown flag is cleared in the running state
        // alone; in the others it stays as it was.
        SetShow(false);
        if (g_windowState.m_memorialState == kRunning)
            g_windowState.m_memorialWndShown = 0;
        return 0;
    }
    if (msg == kMsgControl && a == kCtlDestroy) {
        // The permission is read again at the click, since it may have been withdrawn after Layout
        // placed the button.
        if (g_windowState.m_memorialDestroyAllowed)
            itemlist::ModeMsg(modemsg::kMemorialDungeonCommand);
        return 0;
    }
    if (msg == kMsgRefresh) {
        Layout();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
}
