/*
 * Shows the loading screen and the quit and restart menus. The loading window chooses its picture
 * once, on creation, gives it to the window manager as the background and afterwards only moves
 * its bar when a percentage arrives. Both menus take their buttons from one table filtered by
 * window id, and their SendMsg turns a pressed button into a message for the current mode and
 * closes the menu. The place in the picture list is static, so it carries over from one loading
 * window to the next.
 */
#include "ui/windows/system/SystemMenus.h"

#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "mode/game/chat/CmdSwitches.h"
#include "platform/time/Random.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"
#include "ui/WindowIds.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/system/SystemWndShared.h"

using namespace syswnd;

namespace {

enum : int { kCtlRestart = 197, kCtlQuit = 198, kCtlCharSelect = 228, kCtlSaveRestart = 229 };
/// Mode messages: 25 restarts (a = the restart kind), 88 quits.
enum : int { kModeRestart = 25, kModeQuit = 88 };

struct MenuButton {
    int window;
    const char* name; // the three bitmaps are name + "a", "b", "c"
    int id, x, y;
};
// The id decides what a button does, not its picture: "esc_01" is kCtlRestart in the quit menu and
// kCtlSaveRestart in the restart menu, and both send restart kind 1. In the restart menu
// kCtlRestart belongs to "esc_04" and sends kind 0.
constexpr MenuButton kMenuButtons[] = {
    {kWndQuit, "esc_01", kCtlRestart, 29, 30},        {kWndQuit, "esc_03", kCtlQuit, 29, 61},
    {kWndQuit, "esc_02", kCtlCancel, 29, 96},         {kWndRestart, "esc_04", kCtlRestart, 29, 22},
    {kWndRestart, "esc_01", kCtlSaveRestart, 29, 45}, {kWndRestart, "esc_03", kCtlCharSelect, 29, 68},
    {kWndRestart, "esc_02", kCtlCancel, 29, 96},
};

void AddMenuButtons(UIWindow* w, int window) {
    for (const MenuButton& b : kMenuButtons)
        if (b.window == window) {
            const std::string base = Ui(b.name);
            AddButton(w, b.id, b.x, b.y, base + "a.bmp", base + "b.bmp", base + "c.bmp");
        }
}

bool AirplanePicture() {
    // The cast gives null when the current mode is not a CGameMode, and the answer is then false.
    const auto* game = dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode());
    return game && game->m_loadingPictureFlag == 1;
}

void DrawMessageBoxPicture(UIWindow& w) { w.DrawBitmap(0, 0, GetUiBitmap(Ui("win_msgbox.bmp")), false); }

} // namespace

// ---------------------------------------------------------------- loading screen

int UILoadingWnd::s_listPosition = 0;

std::string UILoadingWnd::ChooseLoadingPicture() {
    if (AirplanePicture())
        return Ui("loading_airplane.jpg");
    const std::vector<std::string>& list = g_loadingScreens;
    const std::string first = Ui("loading00.jpg");
    // The airplane picture has already been ruled out. The test for an empty list also keeps the
    // remainder from dividing by zero.
    if (g_cmdSwitches.randomLoadingOff == 0)
        return list.empty() ? first : list[static_cast<size_t>(plat::Random()) % list.size()];
    // With two pictures, successive calls give entry 0, entry 1, then "loading00" as position 2 is
    // past the end, and then entry 0 again. The bounds are tested on each call, so an empty list
    // keeps giving "loading00".
    if (s_listPosition < 0 || static_cast<size_t>(s_listPosition) >= list.size()) {
        s_listPosition = 0;
        return first;
    }
    return list[static_cast<size_t>(s_listPosition++)];
}

void UILoadingWnd::OnCreate(int, int) {
    m_progress = new UIBarGraph2();
    m_progress->Create(240, 15);
    m_progress->Move(0, 0);
    m_progress->SetRatio(0);
    const uint32_t chip = Chip(22, 2);
    // Chip puts red in the lowest byte, then green, then blue, so the colour is taken apart in
    // that order.
    m_progress->m_barRed = static_cast<int>(chip & 0xFF);
    m_progress->m_barGreen = static_cast<int>(chip >> 8 & 0xFF);
    m_progress->m_barBlue = static_cast<int>(chip >> 16 & 0xFF);
    AddChild(m_progress);
    m_picture = ChooseLoadingPicture();
    // A resource that is missing or is not a bitmap makes the cast give null, and null is then
    // what SetBackground receives.
    g_windowMgr.SetBackground(dynamic_cast<CBitmapRes*>(InstanceCResMgr().GetByString(m_picture)));
}

intptr_t UILoadingWnd::SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) {
    if (msg == MSG_SET_PERCENT && m_progress)
        m_progress->SetRatio(static_cast<float>(a));
    return 0;
}

// ---------------------------------------------------------------- quit and restart menus

void UIQuitWnd::OnCreate(int, int) {
    AddMenuButtons(this, kWndQuit);
    m_enterControlId = kCtlQuit;
}

void UIQuitWnd::OnDraw() { DrawMessageBoxPicture(*this); }

intptr_t UIQuitWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (static_cast<int>(a)) {
    case kCtlRestart:
        ModeMsg(kModeRestart, 1);
        g_windowMgr.DeleteWindow(kWndQuit);
        return 0;
    case kCtlQuit:
        ModeMsg(kModeQuit, 0);
        g_windowMgr.DeleteWindow(kWndQuit);
        return 0;
    case kCtlCancel:
        g_windowMgr.DeleteWindow(kWndQuit);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

void UIRestartWnd::OnCreate(int, int) {
    AddMenuButtons(this, kWndRestart);
    m_enterControlId = kCtlSaveRestart;
}

void UIRestartWnd::OnDraw() { DrawMessageBoxPicture(*this); }

intptr_t UIRestartWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != kMsgControl)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    switch (static_cast<int>(a)) {
    case kCtlRestart:
        ModeMsg(kModeRestart, 0);
        g_windowMgr.DeleteWindow(kWndRestart);
        return 0;
    case kCtlSaveRestart:
        ModeMsg(kModeRestart, 1);
        g_windowMgr.DeleteWindow(kWndRestart);
        // Only this restart also closes the kWndRoullette window; kind 0 above leaves it alone.
        g_windowMgr.DeleteWindow(kWndRoullette);
        return 0;
    case kCtlCharSelect:
        g_windowMgr.DeleteWindow(kWndRestart);
        // The same message with the same argument as kCtlQuit in the quit menu, so the mode cannot
        // tell the two apart by it.
        ModeMsg(kModeQuit, 0);
        return 0;
    case kCtlCancel:
        g_windowMgr.DeleteWindow(kWndRestart);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
