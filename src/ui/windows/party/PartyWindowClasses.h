#pragma once
/// Binds the messenger and the friend options to their names in the window id table.
void RegisterPartyWindowClasses();
