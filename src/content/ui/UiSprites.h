#pragma once

namespace mk::ui {

// The interface's own pictures, drawn from shapes and registered by name for Image widgets:
// "ribbon", "pause", "video", "home", "retry", "skip", "bag", "trophy", "crown", "medal",
// "hand", "glow", "rays0".."rays15" (a sunburst turning in 16 steps), "cellBlue", "cellGreen",
// "lock", "note", "bubble", "flag", "person", "cardGradient", "backdrop", "podium", "chevron",
// "gear", "sparkle". Safe to call more than once.
void RegisterUiSprites();

inline constexpr int kRaySteps = 16;

} // namespace mk::ui
