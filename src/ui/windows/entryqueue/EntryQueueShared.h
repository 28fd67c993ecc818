#pragma once
/// What the battlefield queue windows share: their text viewers and lines, their bitmap buttons,
/// the window toggle and the boxes they show.
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include <string>

class UIWindow;
class UIBitmapButton;
class UITextViewer;

namespace entry_queue_wnd {

constexpr int kCloseButtonId = 178;

/// "battle_field\": the folder of the queue window's buttons and pictures, under the interface
/// folder.
std::string BattlefieldFolder();
/// A button of "name", "name_a" and "name_b" under the interface folder at (x, y).
UIBitmapButton* AddButton(UIWindow* parent, const std::string& name, int id, int x, int y);
/// An empty text viewer on the colour chip's body colour.
UITextViewer* AddTextViewer(UIWindow* parent, int x, int y, int w, int h);
/// One text added to the viewer, wrapped as the queue windows wrap.
void AddLine(UITextViewer* viewer, UIWindow* parent, const std::string& text);
/// Closes the window of the id, or opens it when none was open.
void ToggleWindow(int id);
/// The OK box of the queue windows.
void ShowBox(int msgId);

} // namespace entry_queue_wnd
