#pragma once
#include <string_view>

namespace mk {

// Identifiers fixed when the game is built (CMake cache variables), so no source spells them.
std::string_view ApplicationIdentifier();
// The ad network's ids for this game and its rewarded ad unit.
std::string_view AdsAppId();
std::string_view RewardedAdUnitId();
// The release, as `--version` prints it and the package carries it.
std::string_view GameVersion();

} // namespace mk
