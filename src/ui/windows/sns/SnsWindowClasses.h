#pragma once
/// Binds the social-network posting window and the area selector to their names in the window
/// id table.
void RegisterSnsWindowClasses();
