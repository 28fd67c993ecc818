#pragma once
/// Sprites that are turned toward the place a strike came from pick one of four act actions by the
/// quarter of the screen that direction points into: the ground direction's whole-degree angle
/// plus the camera's longitude, brought into 0..359; quarter 0 starts at 0 degrees, 1 at 90, 2 at
/// 180 and 3 at 270 (an angle on a boundary belongs to the quarter that starts there).
#include <array>

namespace skill_fx {

/// The quarter (0..3) of the ground direction (dx, dz) as the camera sees it.
int ViewQuarter(float dx, float dz);

/// The action that `actions` gives for the quarter of the direction (dx, dz).
int DirectedAction(float dx, float dz, const std::array<int, 4>& actions);

} // namespace skill_fx
