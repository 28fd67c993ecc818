#pragma once
/// What the basic window's buttons and the menu icon bar do alike: the same button ids toggle the
/// same windows, and a few buttons do more than toggle in the same way on both.
class UIWindow;

namespace menubuttons {

/// Closes the window when it is open and opens it otherwise; true when it opened.
bool ToggleWindow(int id);
/// The window a button of both bars toggles and no more (the guild button's by membership); 0 for
/// the other buttons.
int PlainWindowOf(int controlId);
/// Runs a button that both bars run alike beyond a toggle: the entry queue, the recorder, the
/// navigation, the bank and the battle-field notice; false for any other button.
bool RunShared(UIWindow* sender, int controlId);

} // namespace menubuttons
