/*
 * Shows the player's stats from g_playerState and turns presses on the plus buttons into raise
 * requests to the current mode. Drawing, button placement and the raise check read the same status
 * variables, so they agree on costs and points. OnCreate makes the buttons and notes the height,
 * then a layout message may resize, fold and move the window. SendMsg is the hub: folding, closing
 * and raising arrive as control messages, some of them sent by the window to itself.
 */
#include "ui/windows/core/UIStatusWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "data/tables/MsgString.h"
#include "res/BitmapRes.h"
#include "state/GameStatePlayer.h"
#include "state/GuildInfo.h"
#include "ui/Colours.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIRectInfo.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/core/FoldSteps.h"

#include <string>

namespace {
enum { kCtlStatusFold = 179, kCtlFirstPlus = 182 };
enum { kModeRaiseStat = 30 };
// Row i is requested as 13 + i, so the six rows use codes 13 to 18.
constexpr int kFirstStatCode = 13;

// The status packet's values by their variable numbers.
enum : size_t {
    // These index m_statusVars directly. The names after kVarAttack count on from 41, so
    // kVarAttackDelay is 53 and inserting a name would shift every later one.
    kVarPoints = 9,
    kVarFirstCost = 32,
    kVarAttack = 41,
    kVarAttackBonus,
    kVarMagicAttackA,
    kVarMagicAttackB,
    kVarDefence,
    kVarDefenceBonus,
    kVarMagicDefence,
    kVarMagicDefenceBonus,
    kVarHit,
    kVarFlee,
    kVarFleeBonus,
    kVarCritical,
    kVarAttackDelay,
};

int Var(size_t n) { return g_playerState.m_statusVars[n]; }
int Stat(int i) { return g_playerState.m_statusPointValues[i]; }
// The six costs lie side by side from variable 32: row 3 reads variable 35.
int Cost(int i) { return Var(kVarFirstCost + static_cast<size_t>(i)); }
int RowY(int i) { return 6 + 16 * i; }

std::string Num(int v) { return std::to_string(v); }
std::string Pair(int a, int b) { return std::to_string(a) + " + " + std::to_string(b); }

/// The label areas of the hover texts: their x, y and message.
struct HelpArea {
    int x, y, msg;
};
// Positions are given before the window's offsets are taken off. OnMouseHover tests them in this
// order and stops at the first hit.
constexpr HelpArea kHelpAreas[] = {
    {25, 22, 3112},  {25, 38, 3113},  {25, 54, 3114},  {25, 70, 3115},  {25, 86, 3116},  {25, 102, 3117},
    {128, 22, 3118}, {128, 38, 3124}, {128, 54, 3120}, {128, 70, 3121}, {128, 86, 3123}, {128, 102, 3122},
    {210, 22, 3119}, {210, 38, 3125}, {210, 54, 3126}, {210, 70, 3127},
};
} // namespace

void UIStatusWnd::OnCreate(int /*cx*/, int /*cy*/) {
    AddBaseButton();
    AddCloseButton("Alt+A", 0);
    AddMiniButton("Ctrl+A", 0);
    const std::string arrow = UiFolderPrefix() + "basic_interface\\arw_right.bmp";
    for (int i = 0; i < 6; ++i) {
        auto* button = new UIBitmapButton();
        // All three states share one picture, so the arrow looks the same in each of them.
        for (int state = 0; state < 3; ++state)
            button->SetBitmapName(arrow.c_str(), state);
        button->Create(button->m_bitmapWidth, button->m_bitmapHeight);
        button->Move(90 - m_statOffsetX, RowY(i) + m_statOffsetY);
        // Ids run from 182 to 187 in row order; SendMsg subtracts kCtlFirstPlus to get the row
        // back.
        button->m_id = kCtlFirstPlus + i;
        AddChild(button);
        m_plusButtons[i] = button;
    }
    // The height at creation counts as the unfolded height until a layout record supplies another.
    m_fullHeight = m_h;
}

void UIStatusWnd::OnDraw() {
    DrawBitmap(0, 0, GetUiBitmap(UiName("basic_interface\\titlebar_fix.bmp")), false);
    const char* title = GetMsgString(105);
    TextOut(17, 4, title, 0, 0, 12, kWhite, 0);
    TextOut(16, 3, title, 0, 0, 12, kBlack, 0);
    // Folded, the window is exactly as high as its title strip, so there is no body to draw.
    if (m_h == m_statOffsetY)
        return;
    DrawBitmap(0, m_statOffsetY, GetUiBitmap(UiName("basic_interface\\statwin_bg.bmp")), false);

    for (int i = 0; i < 6; ++i) {
        const int y = RowY(i) + m_statOffsetY - 1;
        TextOut(54 - m_statColumnShift, y, Num(Stat(i)).c_str(), 0, 1, 14, kBlack, 0);
        if (const int bonus = g_playerState.m_statBonuses[static_cast<size_t>(i)]; bonus != 0) {
            // From 100 on the base value takes a third digit: the bonus moves right, smaller.
            if (Stat(i) < 100) {
                TextOut(67 - m_statColumnShift, y, "+", 0, 1, 14, kBlack, 0);
                TextOut(74 - m_statColumnShift, y, Num(bonus).c_str(), 0, 1, 14, kBlack, 0);
            } else {
                TextOut(72 - m_statColumnShift, y + 2, "+", 0, 1, 10, kBlack, 0);
                TextOut(78 - m_statColumnShift, y + 2, Num(bonus).c_str(), 0, 1, 12, kBlack, 0);
            }
        }
        TextOutRight(114 - m_statOffsetX, y, Num(Cost(i)).c_str(), 0, 1, 14, kBlack, 0);
    }

    const int y0 = m_statOffsetY + 4;
    // Each entry is a right edge, an offset below y0 and a finished text. Attack speed is derived
    // from the delay: a delay of 500 gives (2000 - 500) / 10 = 150.
    const struct {
        int x, dy;
        std::string text;
    } values[] = {
        {192, 0, Pair(Var(kVarAttack), Var(kVarAttackBonus))},
        {192, 16, Pair(Var(kVarMagicAttackB), Var(kVarMagicAttackA))},
        {192, 32, Num(Var(kVarHit))},
        {192, 48, Num(Var(kVarCritical))},
        {273, 0, Pair(Var(kVarDefence), Var(kVarDefenceBonus))},
        {273, 16, Pair(Var(kVarMagicDefence), Var(kVarMagicDefenceBonus))},
        {273, 32, Pair(Var(kVarFlee), Var(kVarFleeBonus))},
        {273, 48, Num((2000 - Var(kVarAttackDelay)) / 10)},
        {273, 64, Num(Var(kVarPoints))},
    };
    for (const auto& v : values)
        TextOutRight(v.x, y0 + v.dy, v.text.c_str(), 0, 1, 14, kBlack, 0);
    if (!g_guildInfo.m_strName.empty())
        TextOutRight(273, y0 + 80, g_guildInfo.m_strName.c_str(), 0, 0, 12, kBlack, 0);
}

void UIStatusWnd::OnLBtnDown(int x, int y) {
    // Only presses on the title strip reach the frame's handler; those on the body end here.
    if (y < m_statOffsetY)
        UIFrameWnd::OnLBtnDown(x, y);
}

void UIStatusWnd::OnLBtnDblClk(int /*x*/, int y) {
    if (y < 17)
        SendMsg(this, kMsgControl, kCtlStatusFold, 0, 0, 0);
}

void UIStatusWnd::OnMouseHover(int x, int y) {
    CMode* mode = g_modeMgr.m_mode;
    if (!mode)
        return;
    for (const HelpArea& a : kHelpAreas) {
        // With the default offsets the first area, {25, 22}, starts at x 25 - 16 = 9 and y 22 - 11
        // + 17 = 28, and covers 28 by 13 pixels.
        const int left = a.x - m_statColumnShift, top = a.y - m_statOffsetX + m_statOffsetY;
        if (x < left || x >= left + 28 || y < top || y >= top + 13)
            continue;
        int sx = left, sy = a.y - 13;
        LocalToScreen(&sx, &sy);
        mode->ShowHelpBalloon(GetMsgString(a.msg), sx, sy, 0xFFFFFFFFu, 1);
        return;
    }
}

void UIStatusWnd::PlacePlusButtons() {
    const int points = Var(kVarPoints);
    for (int i = 0; i < 6; ++i) {
        if (!m_plusButtons[i])
            continue;
        const int cost = Cost(i);
        // A cost of 0 also hides the button, whatever the points. With 5 points a cost of 5 leaves
        // it at x 79, while a cost of 6 moves it to -261.
        const int away = cost == 0 || cost > points ? 340 : 0;
        m_plusButtons[i]->Move(90 - m_statOffsetX - away, RowY(i) + m_statOffsetY);
    }
    Invalidate();
}

// Both the current and the unfolded height are stored, so a window saved while folded can still
// open to its full size.
void UIStatusWnd::StoreInfo() { StoreLayout(m_layout, *this, m_h, UIRectInfo::ORGHEIGHT, m_fullHeight); }

intptr_t UIStatusWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgLayout: {
        auto* record = reinterpret_cast<UIRectInfo*>(a);
        if (!record)
            return 0;
        UIRectInfo::Validate(UIRectInfo::STATUS, *record, g_windowMgr.RectContext());
        m_layout = record;
        m_fullHeight = record->extra[UIRectInfo::ORGHEIGHT];
        // The full height is set first so that the fold below starts from the open state. A saved
        // height that differs from it means the window was stored folded.
        Resize(m_w, m_fullHeight);
        if (record->h != m_fullHeight)
            SendMsg(this, kMsgControl, kCtlStatusFold, 0, 0, 0);
        SendMsg(this, kMsgPlaceButtons, 0, 0, 0, 0);
        Move(record->x, record->y);
        return 0;
    }
    case kMsgPlaceButtons:
        if (m_state == 0)
            PlacePlusButtons();
        return 0;
    case kMsgControl:
        break;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    if (a == kCtlClose) {
        g_windowMgr.DeleteWindow(kWndStatus);
    } else if (a == kCtlStatusFold) {
        ToggleFold(*this, m_fullHeight);
    } else if (a >= kCtlFirstPlus && a < kCtlFirstPlus + 6) {
        const int i = static_cast<int>(a - kCtlFirstPlus);
        // The points are compared again at the press, since they may have changed since the
        // buttons were last placed.
        if (Var(kVarPoints) >= Cost(i)) {
            if (CMode* mode = g_modeMgr.m_mode)
                mode->SendMsg(kModeRaiseStat, kFirstStatCode + i, 1, 0, 0);
            SendMsg(this, kMsgPlaceButtons, 0, 0, 0, 0);
        }
    }
    return 0;
}
