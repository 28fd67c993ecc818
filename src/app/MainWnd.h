#pragma once
/// The client's one native window: its creation at the saved or centred position, the message
/// pump each frame runs, and the window procedure that hands input to the interface, the text
/// input and the mouse, follows activation and turns closing into a request to quit.
#include "platform/window/Window.h"

#include <cstdint>
#include <string>

extern plat::Window* g_mainWnd;
/// The current folder when the window was made, in the code page (the screenshot folder is built from it).
extern std::string g_programFolder;
/// 1 while the window is active; 0 while inactive, moved, sized or in a system menu.
extern int g_isAppActive;
/// Set when the window comes back: the next game frame restores the device surfaces.
extern int g_restorePending;

/// 1 on success, 0 after the "Window Creation Failed" box.
int CreateMainWindow();
intptr_t WndProc(plat::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
/// Empties the window's message queue without waiting.
void PumpMessages();
/// Text input (and the system's input method) is on while an edit control has the focus or the
/// login screen runs, and off otherwise, so that hot keys arrive as plain keys.
void UpdateTextInput();
void SetPriorityByActivity(int active);
void ClipCursorToClient();
/// Pumps what is left and destroys the window.
void CloseMainWindow();
/// Where the window opens: full screen at 0,0; else the saved position when it was saved at the
/// current resolution, else the centre; a position off the desktop falls back to the centre or 0.
void ComputeMainWindowPosition(int desktopW, int desktopH, int& x, int& y);
