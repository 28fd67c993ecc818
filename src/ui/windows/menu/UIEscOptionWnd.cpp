/*
 * Builds two button menus and turns their clicks into mode messages and window changes. The first
 * chooses its layout from the player's state once, when it is constructed, then creates its whole
 * button set and moves the buttons that apply into view; the second has a fixed set at fixed
 * places. Both handle kMsgControl themselves and leave other messages to the frame window. The
 * control numbers in the two tables must match the cases in the SendMsg methods.
 */
#include "ui/windows/menu/UIEscOptionWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "platform/text/Codepage.h"
#include "state/GameStateCharacter.h"
#include "state/GameStateHelpers.h"
#include "state/GameStatePlayer.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <string>

namespace {

constexpr int kEscWindow = 155, kRebirthWindow = 129, kBookingWindow = 164, kRouletteWindow = 269;
constexpr int kGraphicsWindow = 305, kKeysWindow = 156;
constexpr int kReviveStatus = 580;

struct EscButtonRow {
    const char* name;
    int control;
};
/// In the order of the button fields.
constexpr EscButtonRow kEscButtons[UIEscOptionWnd::kButtonCount] = {
    {"esc_01", 348}, {"esc_001", 435}, {"esc_08", 347}, {"esc_09", 228},
    {"esc_02", 162}, {"esc_05", 330},  {"esc_10", 349},
};

struct RebirthButtonRow {
    int x, y;
    const char* name;
    int control;
};
// Positions are window coordinates: the first four rows are 23 pixels apart and the last is set
// off by 28.
constexpr RebirthButtonRow kRebirthButtons[] = {
    {29, 22, "esc_05", 330}, {29, 45, "esc_04", 197},  {29, 68, "esc_01", 229},
    {29, 91, "esc_03", 228}, {29, 119, "esc_02", 162},
};

// Appends a, b and c to the base name for states 0 to 2, so "esc_01" loads files ending in
// esc_01a.bmp, esc_01b.bmp and esc_01c.bmp. The bitmaps are set before Create because the button's
// size is read from them. The caller still has to place the button and add it as a child.
UIBitmapButton* MakeMenuButton(const char* name, int control) {
    auto* b = new UIBitmapButton();
    const std::string base = UiName(name);
    for (int s = 0; s < 3; ++s)
        b->SetBitmapName((base + static_cast<char>('a' + s) + ".bmp").c_str(), s);
    b->Create(b->m_bitmapWidth, b->m_bitmapHeight);
    b->m_id = control;
    return b;
}

// Without a current mode the message is dropped.
void ModeMsg(int msg, intptr_t a = 0) {
    if (CMode* mode = g_modeMgr.m_mode)
        mode->SendMsg(msg, a, 0, 0);
}

// DeleteWindow's result tells whether there was a window to close; only when there was none is one
// made.
void Toggle(int id) {
    if (!g_windowMgr.DeleteWindow(id))
        g_windowMgr.MakeWindow(id);
}

/// The menu's part of ending or restarting play, shared by both menus.
void ToCharacterSelect(int menu) {
    ModeMsg(modemsg::kRestartOrQuitChoice, 1);
    // The booking window is closed only from the Esc menu: menu 155 closes 155, 164 and 269, while
    // menu 129 closes 129 and 269.
    for (int id : {menu, kBookingWindow, kRouletteWindow})
        if (id != kBookingWindow || menu == kEscWindow)
            g_windowMgr.DeleteWindow(id);
}

} // namespace

UIEscOptionWnd::UIEscOptionWnd() {
    const CGameMode* mode = CurrentGameMode();
    // With no game mode the player is treated as alive, which also keeps the null pointer from
    // being used below.
    if (!mode || !mode->m_isPlayerDead)
        m_mode = kAlive;
    else if (mode->CanResurrectInPlace() || g_playerState.HasStatus(kReviveStatus))
        m_mode = kDeadMayRevive;
    else
        m_mode = kDead;
}

int UIEscOptionWnd::ControlOf(Button b) { return kEscButtons[b].control; }

void UIEscOptionWnd::OnCreate(int, int) {
    for (int i = 0; i < kButtonCount; ++i) {
        m_buttons[i] = MakeMenuButton(kEscButtons[i].name, kEscButtons[i].control);
        m_buttons[i]->Move(-100, -100);
        AddChild(m_buttons[i]);
    }
    LayoutButtons();
}

// Every button is first parked outside the window, so none from an earlier layout stays visible.
// Rows then start 5 pixels below the title and follow 23 pixels apart.
void UIEscOptionWnd::LayoutButtons() {
    const int t = m_titleHeight;
    for (UIBitmapButton* b : m_buttons)
        b->Move(-100, -100);
    switch (m_mode) {
    case kAlive:
        Resize(m_w, t + 122);
        // The button's index is also its row, so the order of the table decides the order on
        // screen: index 0 lands at t + 5, index 1 at t + 28. Buttons after kCancel stay parked.
        for (int k = 0; k <= kCancel; ++k)
            m_buttons[k]->Move(29, t + 5 + 23 * k);
        break;
    case kDead:
        Resize(m_w, t + 53);
        m_buttons[kSavePoint]->Move(29, t + 5);
        m_buttons[kCancel]->Move(29, t + 28);
        break;
    default:
        Resize(m_w, t + 76);
        m_buttons[kRevive]->Move(29, t + 5);
        m_buttons[kSavePoint]->Move(29, t + 28);
        m_buttons[kCancel]->Move(29, t + 51);
        break;
    }
}

void UIEscOptionWnd::OnDraw() {
    const std::string title =
        FormatMsgText("%s (%s)", {GetMsgString(1483),
                                  CGameStateHelpers::FormatIdCode(static_cast<uint32_t>(g_characterState.m_charId))});
    // The height the title bar reports is kept because the background starts there and
    // LayoutButtons measures its rows from it.
    m_titleHeight = DrawTitleBar(0, title.c_str(), 0);
    DrawBackground(m_titleHeight, 0, "");
}

intptr_t UIEscOptionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // No case touches a member after closing the window; keep it that way, since DeleteWindow acts
    // on this very window.
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case 348:
        ToCharacterSelect(kEscWindow);
        break;
    case 435:
        Toggle(kGraphicsWindow);
        break;
    case 347:
        Toggle(kKeysWindow);
        break;
    case 228:
        g_windowMgr.DeleteWindow(kEscWindow);
        ModeMsg(modemsg::kQuitRequest);
        break;
    case 162:
        g_windowMgr.DeleteWindow(kEscWindow);
        break;
    case 330:
        ModeMsg(modemsg::kRebirth);
        g_windowMgr.DeleteWindow(kEscWindow);
        break;
    case 349:
        // Any answer but yes leaves the menu open and sends nothing. The choice sent is 0 here,
        // against 1 for character select.
        if (g_windowMgr.ShowMessageBox(GetMsgString(1548), 2, 1, 0, 0, BoxTitle(), 280, 120, 0) ==
            MB_RESULT_YES) {
            ModeMsg(modemsg::kRestartOrQuitChoice, 0);
            g_windowMgr.DeleteWindow(kEscWindow);
        }
        break;
    default:
        break;
    }
    return 0;
}

void UIRebirthWnd::OnCreate(int, int) {
    for (const RebirthButtonRow& row : kRebirthButtons) {
        UIBitmapButton* b = MakeMenuButton(row.name, row.control);
        b->Move(row.x, row.y);
        AddChild(b);
    }
    m_enterControlId = kCharSelectControl;
}

// One bitmap is the whole background and there is no title bar, so the button table needs no title
// offset.
void UIRebirthWnd::OnDraw() { DrawBitmap(0, 0, GetUiBitmap(UiName("win_msgbox1.bmp")), false); }

intptr_t UIRebirthWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (a) {
    case 330:
        ModeMsg(modemsg::kRebirth);
        g_windowMgr.DeleteWindow(kRebirthWindow);
        break;
    // Sends the same choice 0 as control 349 of the Esc menu, but without asking first.
    case 197:
        ModeMsg(modemsg::kRestartOrQuitChoice, 0);
        g_windowMgr.DeleteWindow(kRebirthWindow);
        break;
    case 229:
        ToCharacterSelect(kRebirthWindow);
        break;
    case 228:
        g_windowMgr.DeleteWindow(kRebirthWindow);
        ModeMsg(modemsg::kQuitRequest);
        break;
    case 162:
        g_windowMgr.DeleteWindow(kRebirthWindow);
        break;
    default:
        break;
    }
    return 0;
}
