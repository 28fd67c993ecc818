/*
 * Builds a row of bitmap buttons from a table, flows them through the window's width and turns
 * their clicks into window toggles or shared menu actions. OnCreate fills m_buttons from kRows and
 * gives each button its control id; LayoutButtons then places them, and a relayout message runs it
 * again. While a replay plays, a control message must pass IsAllowedInPlayback before OnButton
 * acts on it. DrawButtonsDirect paints at the positions the last layout left, so both apply the
 * same test to the battlefield button.
 */
#include "ui/windows/hud/UIButtonsOfBasicWnd.h"

#include "replay/ReplayMgr.h"
#include "state/GameStateOptions.h"
#include "ui/ControlIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/hud/MenuButtons.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr int kFadeAlpha = 128;

// The recorded options a played replay carries (the recording panel's check boxes).
enum { kOptBasicInfo = 0, kOptEquip = 1, kOptItem = 2, kOptSkill = 3, kOptParty = 5, kOptStatus = 8 };

using B = UIButtonsOfBasicWnd;

struct ButtonRow {
    int control;
    const char* base; ///< UTF-8, under the interface folder
    // The index is the state handed to SetBitmapName and the suffix is appended to the base, so
    // state 0 of the first row ends in "info1.bmp".
    const char* suffixes[3];
};

#define VEL_A                                                                                                \
    { "1.bmp", "2.bmp", "3.bmp" }
#define VEL_B                                                                                                \
    { "_a.bmp", "_b.bmp", "_c.bmp" }
#define VEL_C                                                                                                \
    { "_1.bmp", "_2.bmp", "_3.bmp" }
/// In the order of the button fields.
constexpr ButtonRow kRows[B::kButtonCount] = {
    {172, "basic_interface\\info", VEL_A},
    {173, "basic_interface\\skill", VEL_A},
    {171, "basic_interface\\item", VEL_A},
    {196, "basic_interface\\map", VEL_A},
    {176, "basic_interface\\party", VEL_A},
    {350, "basic_interface\\guild", VEL_A},
    {338, "basic_interface\\quest", VEL_A},
    {170, "basic_interface\\option", VEL_A},
    {356, "basic_interface\\booking", VEL_A},
    {376, "replay_interface\\rec", VEL_A},
    {353, "basic_interface\\btn_battle_field", VEL_A},
    {407, "navigation_interface\\btn_Navigation", VEL_B},
    {438, "basic_interface\\btn_bank", VEL_B},
    {169, "basic_interface\\btn_status", VEL_B},
    {453, "basic_interface\\rodexsystem\\renewal\\mail", VEL_C},
    {450, "VM_menu_icon\\achievement", VEL_C},
};
#undef VEL_A
#undef VEL_B
#undef VEL_C

/// The flow order after the status button; the achievement button comes last.
constexpr B::Button kFlow[] = {B::kInfo,   B::kSkill,       B::kItem,  B::kBooking, B::kParty,
                               B::kGuild,  B::kBattleField, B::kQuest, B::kMap,     B::kNavigation,
                               B::kOption, B::kBank,        B::kRec,   B::kMail};

// Layout and drawing both read the option afresh. Switching it off drops the picture at the next
// draw, but the buttons after it close the gap only when LayoutButtons runs again.
bool ShowsBattleField() { return g_optionState.m_bShowBattleFieldIcon != 0; }

} // namespace

void UIButtonsOfBasicWnd::OnCreate(int, int) {
    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = new UIBitmapButton();
        const std::string base = UiName(kRows[i].base);
        for (int state = 0; state < 3; ++state)
            button->SetBitmapName((base + kRows[i].suffixes[state]).c_str(), state);
        // The names are set first because the button takes its size from its bitmap's width and
        // height.
        button->Create(button->m_bitmapWidth, button->m_bitmapHeight);
        button->StartFade(kFadeAlpha);
        button->m_id = kRows[i].control;
        AddChild(button);
        m_buttons[i] = button;
    }
    // LayoutButtons uses the entries of m_buttons without a null check, so it may run only after
    // the loop has filled them all.
    LayoutButtons();
    StartFade(kFadeAlpha);
}

void UIButtonsOfBasicWnd::LayoutButtons() {
    const int W = m_w;
    // The height only ever rises: a layout that needs fewer rows keeps the taller window.
    auto grow = [this, W](int bottom) {
        if (m_h < bottom)
            Resize(W, bottom);
    };
    UIBitmapButton* status = m_buttons[kStatus];
    status->Move(0, 0);
    int x = status->m_w, y = 0;
    // A window narrower than two status buttons starts the flow on a second row instead of beside
    // the status button.
    if (W < 2 * status->m_w)
        x = 0, y = status->m_h;
    grow(y + status->m_h);
    for (Button b : kFlow) {
        UIBitmapButton* button = m_buttons[b];
        if (b == kBattleField && !ShowsBattleField()) {
            // Parked outside the window, the hidden button uses no slot and the next one takes its
            // place.
            button->Move(-100, -100);
            continue;
        }
        button->Move(x, y);
        x += button->m_w;
        // Looks one button ahead, using the width just placed. With W = 100 and buttons 30 wide,
        // the one at x = 60 moves x to 90, and 120 exceeds 100, so the next row starts.
        if (W < x + button->m_w)
            x = 0, y += button->m_h;
        grow(y + button->m_h);
    }
    UIBitmapButton* last = m_buttons[kAchievement];
    last->Move(x, y);
    if (W < x + 2 * last->m_w)
        y += last->m_h;
    grow(y + last->m_h);
}

void UIButtonsOfBasicWnd::DrawButtonsDirect() {
    int ox = 0, oy = 0;
    LocalToScreen(&ox, &oy);
    for (int i = 0; i < kButtonCount; ++i) {
        UIBitmapButton* button = m_buttons[i];
        if (!button || !button->m_dc || (i == kBattleField && !ShowsBattleField()))
            continue;
        button->m_dc->DrawToScreen(ox + button->m_x, oy + button->m_y, button->m_w, button->m_h, m_drawColor);
    }
}

bool UIButtonsOfBasicWnd::IsAllowedInPlayback(int controlId) {
    const uint8_t* options = CReplayMgr::GetInstance()->header.options;
    // This option gates all the others: without it no button acts. With only it and kOptItem set,
    // 171, 338 and 196 work while 172 is ignored.
    if (!options[kOptBasicInfo])
        return false;
    switch (controlId) {
    case 338:
    case 196:
        return true;
    case 172:
        return options[kOptEquip] != 0;
    case 171:
        return options[kOptItem] != 0;
    case 173:
        return options[kOptSkill] != 0;
    case 176:
        return options[kOptParty] != 0;
    case 169:
        return options[kOptStatus] != 0;
    default:
        return false;
    }
}

intptr_t UIButtonsOfBasicWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == kMsgRelayout) {
        LayoutButtons();
        return 0;
    }
    if (msg != kMsgControl)
        return 0;
    // Only clicks are filtered; a relayout is still carried out during playback.
    if (g_replayPlaying && !IsAllowedInPlayback(static_cast<int>(a)))
        return 0;
    OnButton(static_cast<int>(a));
    return 0;
}

void UIButtonsOfBasicWnd::OnButton(int controlId) {
    // Zero means the control has no plain window, and the later branches decide.
    if (const int window = menubuttons::PlainWindowOf(controlId))
        menubuttons::ToggleWindow(window);
    else if (controlId == 356)
        menubuttons::ToggleWindow(169);
    else
        menubuttons::RunShared(this, controlId);
}
