#pragma once
#include <array>
#include <string>
#include <vector>

#include "content/maneken/ManekenModel.h"

namespace mk {

struct SkinInfo;

// The figure's height range in model units, hats included.
inline constexpr float kPortraitBottom = -0.95f;
inline constexpr float kPortraitTop = 1.45f;
// A friendly wave: the near hand raised ahead of the face, weight on one leg (portraits, icon).
std::array<float, kJointCount> WavePose();

// The shop's pictures of the characters: the sprite "photoManeken<id>" draws skin `id`
// standing at rest, fitted into the image's box and tinted by its colour.
std::string SkinPortraitName(int skinId);
// Registers the portraits of `skins` (the skin registry does so when it is first used).
void RegisterSkinPortraits(const std::vector<SkinInfo>& skins);

} // namespace mk
