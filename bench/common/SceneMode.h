#pragma once
/// The game mode of the effect benchmarks: the current mode, in the game, its camera looking at the
/// origin from above and behind.
#include "app/ModeMgr.h"
#include "mode/game/GameMode.h"
#include "world/View.h"

#include <memory>

namespace benchscene {

inline std::unique_ptr<CGameMode> GameModeOverOrigin() {
    auto mode = std::make_unique<CGameMode>();
    g_modeMgr.m_mode = mode.get();
    g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    mode->m_view = new CView;
    mode->m_view->m_viewMatrix.MakeView({0, -120, -220}, {0, 0, 0}, {0, 1, 0});
    return mode;
}

} // namespace benchscene
