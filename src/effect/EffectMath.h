#pragma once
/// Small math shared by the effect classes.

/// A random value in tenths, counted upward from a's tenth over |b - a| tenths (a when a == b).
float RandRange(float a, float b);
/// The direction of a 2D vector in degrees, 0 to 360 (0 for the zero vector).
float GetVectorAngle(float x, float y);
