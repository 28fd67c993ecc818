#pragma once
/// Binds the shop windows (NPC shop lists, the player shops' set-up, browsing, own shop and sales
/// log, the special shop) to their class names in the window id table.
void RegisterShopWindowClasses();
