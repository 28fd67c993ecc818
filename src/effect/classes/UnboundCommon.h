#pragma once
/// What the classes without an effect id share: the wave played at once where the effect is,
/// the whole-degree heading of a direction, the fade rule of the skill flashes, the ground height
/// and the reduced-effects switch.
#include "3dlib/Geometry.h"
#include "3dlib/Matrix.h"

#include <cstdint>

namespace fx {

/// Plays a wave (UTF-8 name) now, placed relative to the player.
void PlayWaveAt(const char* utf8Wave, const vector3d& at);

/// The heading of (dx, dz): the smallest whole angle a of 0..179 whose cosine the direction's x
/// reaches, 360 - a when z is negative; 180 when none does (also for no direction at all).
int WholeHeading(float dx, float dz);

/// A fading value: at `fadeFrame` its step turns to take what is left to 0 over the frames to
/// `duration`; every tick the value moves by the step, kept within 0..`maximum`. Integer steps
/// divide as whole numbers.
struct FadeStep {
    float step;
    int32_t fadeFrame;
    int32_t maximum;
    int32_t Next(int32_t value, int32_t frame, int32_t duration, bool wholeDivision = true);
    /// The same for a value kept as a float: the step's division and the sum keep their fractions.
    float NextFraction(float value, int32_t frame, int32_t duration);
};

/// The ground height of the current world at (x, z); 0 without one.
float GroundHeight(float x, float z);

/// Whether the reduced-effects option is on.
bool ReducedEffects();

/// A vector turned about Y (then about X) by whole degrees.
vector3d TurnY(const vector3d& v, int degrees);
vector3d TurnYX(const vector3d& v, int yDegrees, int xDegrees);

} // namespace fx
