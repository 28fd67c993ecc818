#pragma once
/// Binds the guild and clan window classes to their names in the window id table.
void RegisterGuildWindowClasses();
