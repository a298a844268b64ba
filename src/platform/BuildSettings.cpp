/*
 * Each getter returns the value of one macro, so changing any of them takes a recompile.
 */
#include "platform/BuildSettings.h"

namespace mk {

std::string_view ApplicationIdentifier() { return MANEKEN_APP_IDENTIFIER; }
std::string_view AdsAppId() { return MANEKEN_ADS_APP_ID; }
std::string_view RewardedAdUnitId() { return MANEKEN_ADS_REWARDED_UNIT_ID; }
std::string_view GameVersion() { return MANEKEN_VERSION; }

} // namespace mk
