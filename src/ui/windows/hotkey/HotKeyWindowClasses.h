#pragma once
/// Binds the key-binding window, the shortcut bar, the quick slots and the Esc and rebirth menus
/// to their class names in the window id table.
void RegisterHotKeyWindowClasses();
