#pragma once
// The two looks of the global fog: above and under water.

#include "platform/media/render_settings.h"

namespace tw::fog {

inline constexpr Color kAboveWaterColor{0.5f, 0.5f, 0.5f, 0.5f};
inline constexpr float kAboveWaterDensity = 0.002f;
inline constexpr Color kUnderwaterColor{0.22f, 0.65f, 0.77f, 0.5f};
inline constexpr float kUnderwaterDensity = 0.03f;

}  // namespace tw::fog
