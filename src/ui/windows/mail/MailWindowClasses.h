#pragma once
/// Binds the mail window classes to their names in the window id table.
void RegisterMailWindowClasses();
