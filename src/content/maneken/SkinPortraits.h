#pragma once
#include <string>
#include <vector>

namespace mk {

struct SkinInfo;

// The shop's pictures of the characters: the sprite "photoManeken<id>" draws skin `id`
// standing at rest, fitted into the image's box and tinted by its colour.
std::string SkinPortraitName(int skinId);
// Registers the portraits of `skins` (the skin registry does so when it is first used).
void RegisterSkinPortraits(const std::vector<SkinInfo>& skins);

} // namespace mk
