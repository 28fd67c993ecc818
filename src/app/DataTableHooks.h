#pragma once
/// Start-up wiring of the data tables' hooks to the renderer, the texture manager and the game
/// above them (window manager, game state), which the tables may not include.

void InstallDataTableHooks();
