/*
 * Builds the control bar for replay playback and turns its clicks into commands. OnCreate makes
 * the child widgets and keeps pointers to them. A click arrives in SendMsg as a control message
 * and goes on to the mode through ModeMsg; the elapsed time and speed step are read back from the
 * replay manager whenever RefreshTexts runs. Play and pause share one place on the bar, and
 * UIReplayButton asks its parent to swap them after the command has been delivered.
 */
#include "ui/windows/replay/UIReplayControlWnd.h"

#include "actor/Player.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "replay/ReplayMgr.h"
#include "state/GameStateMap.h"
#include "state/GameStateOptions.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIStaticText.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"
#include "world/World.h"

using namespace login_wnd;

namespace {
enum {
    kCtlPlay = 378,
    kCtlPause = 379,
    kCtlStop = 380,
    kCtlEnd = 381,
    kCtlFaster = 382,
    kCtlSlower = 383,
};
const char* const kFolder = "replay_interface\\";

// The size comes from the bitmaps, so Create has to follow SetBitmapName; a width or height of 0
// falls back to 20. Looks 0 and 1 share the "a" image and look 2 uses "b".
template <class Button> Button* AddReplayButton(UIWindow* parent, const char* name, int id, int x, int y) {
    auto* button = new Button();
    const std::string prefix = UiFolderPrefix() + kFolder + name;
    button->SetBitmapName((prefix + "a.bmp").c_str(), 0);
    button->SetBitmapName((prefix + "a.bmp").c_str(), 1);
    button->SetBitmapName((prefix + "b.bmp").c_str(), 2);
    button->Create(button->m_bitmapWidth ? button->m_bitmapWidth : 20,
                   button->m_bitmapHeight ? button->m_bitmapHeight : 20);
    button->m_id = id;
    button->Move(x, y);
    parent->AddChild(button);
    return button;
}

std::string HotKeyText(int entry) { return g_optionState.GetHotKey(1, entry).texts[0]; }

/// "Location: <map> ( x , y )" of the game mode: the map without its extension, the player's cell.
std::string LocationText() {
    // Without a mode the line is empty. In a mode other than the game mode, or while the world has
    // no player, the cell stays 0 , 0 beside the map name.
    if (!g_modeMgr.m_mode)
        return std::string();
    int cellX = 0, cellY = 0;
    if (auto* game = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()))
        if (game->m_world && game->m_world->m_player)
            game->WorldToCell(game->m_world->m_player->m_pos.x, game->m_world->m_player->m_pos.z, &cellX,
                              &cellY);
    return "Location: " + g_mapState.m_curMapName + " ( " + std::to_string(cellX) + " , " +
           std::to_string(cellY) + " )";
}
} // namespace

std::string FormatReplayElapsed(uint32_t e, uint32_t playTime) {
    // Each unit is the full count less what the larger units hold: 3725000 ms gives 1 hour, 62 -
    // 60 = 2 minutes and 3725 - 60 * 62 = 5 seconds.
    const uint32_t hours = e / 3600000, minutes = e / 60000 - 60 * hours,
                   seconds = e / 1000 - 60 * (e / 60000);
    // playTime is unpacked from its low 16 bits, then the next byte, then the top byte: 0x05020001
    // yields 1, 2 and 5.
    return FormatMsgText(GetMsgString(1955),
                         {static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds),
                          static_cast<int>(playTime & 0xFFFF), static_cast<int>(playTime >> 16 & 0xFF),
                          static_cast<int>(playTime >> 24 & 0xFF)});
}

// Step 1 gives 1956 and step 7 gives 1962.
int ReplaySpeedMessage(int step) { return step >= 1 && step <= 7 ? 1955 + step : 1963; }

void UIReplayButton::OnLBtnUp(int x, int y) {
    // A release counts only while this button holds the mouse capture; a disabled button ignores
    // it altogether.
    if (m_disabled || g_windowMgr.GetCapture() != this)
        return;
    if (Inside(x, y)) {
        m_state = 1;
        if (m_parent) {
            // The parent may remove this button while it handles the click: keep what is needed.
            UIWindow* parent = m_parent;
            parent->SendMsg(this, kMsgControl, m_id, m_userData, 0, 0);
            // Sent second, so that the command of the clicked face goes out before the two faces
            // change places.
            parent->SendMsg(nullptr, kMsgFaceToggle, 0, 0, 0, 0);
        } else if (CMode* mode = g_modeMgr.m_mode) {
            mode->SendMsg(0, m_id, m_userData, 0);
        }
    } else {
        m_state = 0;
    }
    Invalidate();
    g_windowMgr.ReleaseCapture();
}

void UIReplayControlWnd::OnCreate(int, int) {
    m_stopButton = AddReplayButton<UIBitmapButton>(this, "replay_stop_", kCtlStop, 101, 89);
    m_endButton = AddReplayButton<UIBitmapButton>(this, "replay_end_", kCtlEnd, 149, 89);
    m_fasterButton = AddReplayButton<UIBitmapButton>(this, "replay_speedadd_", kCtlFaster, 53, 89);
    m_fasterButton->SetToolTip(HotKeyText(40).c_str());
    m_slowerButton = AddReplayButton<UIBitmapButton>(this, "replay_speedmin_", kCtlSlower, 53, 111);
    m_slowerButton->SetToolTip(HotKeyText(41).c_str());
    m_playButton = AddReplayButton<UIReplayButton>(this, "replay_start_", kCtlPlay, 5, 89);
    m_playButton->SetToolTip(HotKeyText(39).c_str());
    // Starts off the bar, which matches m_pausedFace being 0. It shows the text of hot key 39 just
    // as play does, since both stand for the same place.
    m_pauseButton = AddReplayButton<UIReplayButton>(this, "replay_pause_", kCtlPause, -100, -100);
    m_pauseButton->SetToolTip(HotKeyText(39).c_str());
    // The bar reads the replay clock against the replay's length at every draw; it never turns red.
    CReplayMgr* mgr = CReplayMgr::GetInstance();
    m_progressBar = new UIBarGraph4();
    m_progressBar->Create(188, 11);
    m_progressBar->Move(5, 72);
    m_progressBar->m_noLowColor = 1;
    // The bar is given addresses inside the replay manager, so both fields must stay where they
    // are for as long as the bar exists.
    m_progressBar->SetSource(reinterpret_cast<const int*>(&mgr->clock),
                             reinterpret_cast<const int*>(&mgr->header.playLength));
    AddChild(m_progressBar);
    // The third text is parked off the bar and RefreshTexts leaves it alone; indexes 0, 1 and 3
    // carry the visible lines.
    const int textY[4] = {26, 40, -100, 54};
    for (int i = 0; i < 4; ++i) {
        auto* text = new UIStaticText();
        text->Create(188, 14);
        text->Move(i == 2 ? -100 : 8, textY[i]);
        text->SetColor(100, 100, 200);
        AddChild(text);
        m_texts[i] = text;
    }
    // Comes last because RefreshTexts uses the text pointers without checking them.
    RefreshTexts();
}

void UIReplayControlWnd::OnDraw() {
    DrawBitmap(0, 0, GetUiBitmap(UiFolderPrefix() + kFolder + "replay_base.bmp"), false);
}

void UIReplayControlWnd::RefreshTexts() {
    const CReplayMgr* mgr = CReplayMgr::GetInstance();
    m_texts[0]->SetText(FormatReplayElapsed(mgr->clock, mgr->GetPlayTime()).c_str());
    m_texts[1]->SetText(GetMsgString(ReplaySpeedMessage(mgr->GetSpeedStep())));
    m_texts[3]->SetText(LocationText().c_str());
    InvalidateAll();
}

// m_pausedFace is 0 while play is on the bar and 1 while pause is. From 0, play goes to -100,
// -100, pause to 5, 89 and the flag becomes 1; the next call reverses this. The flag and both
// positions must change together, or the next toggle would start from the wrong face.
void UIReplayControlWnd::ToggleFace() {
    const bool paused = m_pausedFace != 0;
    m_playButton->Move(paused ? 5 : -100, paused ? 89 : -100);
    m_pauseButton->Move(paused ? -100 : 5, paused ? -100 : 89);
    m_pausedFace = paused ? 0 : 1;
    InvalidateAll();
}

intptr_t UIReplayControlWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                     intptr_t d) {
    CReplayMgr* mgr = CReplayMgr::GetInstance();
    switch (msg) {
    case kMsgFaceToggle:
        ToggleFace();
        return 0;
    case kMsgRefresh:
        RefreshTexts();
        return 0;
    case kMsgIgnored:
        return 0;
    case kMsgControl:
        switch (a) {
        case kCtlPlay:
            ModeMsg(replay::kMsgResume);
            return 0;
        case kCtlPause:
            ModeMsg(replay::kMsgPause);
            return 0;
        case kCtlStop:
            ModeMsg(replay::kMsgRestart);
            // Written after the command, so a speed chosen earlier does not carry over into the
            // restarted replay.
            mgr->speed = 1.0f;
            return 0;
        case kCtlEnd:
            g_windowMgr.PostDestroyWindow(this);
            ModeMsg(replay::kMsgToFileList);
            // The manager is not part of this window, so it can still be used after the window's
            // removal has been requested.
            mgr->speed = 1.0f;
            return 0;
        case kCtlFaster:
            ModeMsg(replay::kMsgFaster);
            // The speed line is read from the manager, so it is refreshed after the command that
            // changes the step.
            RefreshTexts();
            return 0;
        case kCtlSlower:
            ModeMsg(replay::kMsgSlower);
            RefreshTexts();
            return 0;
        // Unknown control ids end here and do not reach the frame window.
        default:
            return 0;
        }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
