#pragma once
/// Binds the party recruitment windows (the board, the form, the own advertisement, its job list
/// and the help) to their class names in the window id table.
void RegisterPartyBookingWindowClasses();
