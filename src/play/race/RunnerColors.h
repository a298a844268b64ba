#pragma once
#include "platform/Math.h"

namespace mk::RunnerColors {

// The three runners of a race keep their colours from the loading panel to the finish.
inline constexpr Color kPlayer{1, 0.92156863f, 0.015686275f, 1};  // yellow
inline constexpr Color kOpponent1{0, 1, 0, 1};                   // green
inline constexpr Color kOpponent2{0.5f, 0.5f, 0.5f, 1};           // grey

} // namespace mk::RunnerColors
