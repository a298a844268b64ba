#pragma once
#include <string>

namespace mk::PrefKeys {

// Every key the game keeps in the preference store; keys are case-sensitive.
inline constexpr const char* kNamePlayer = "NamePlayer";
inline constexpr const char* kCurLevel = "CurLevel";
inline constexpr const char* kCoins = "Coins";
inline constexpr const char* kActiveManeken = "ActiveManeken";
inline constexpr const char* kActiveAnim = "ActiveAnim";
inline constexpr const char* kAdsCount = "AdsCount";
inline constexpr const char* kRate3 = "Rate_3";

inline constexpr int kDefaultCurLevel = 1;
inline constexpr int kDefaultCoins = 50;

// "Maneken" / "Anim" followed by the id in decimal.
inline std::string ManekenOwned(int id) { return "Maneken" + std::to_string(id); }
inline std::string AnimOwned(int id) { return "Anim" + std::to_string(id); }

} // namespace mk::PrefKeys
