// Angle constants of the math foundation.
#pragma once

inline constexpr double KOVPI = 3.14159265358979323846;
inline constexpr double KOV2PI = 2.0 * KOVPI;
// Multiply degrees by this to get radians.
inline constexpr double KOVDegreeToRadian = KOVPI / 180.0;
