/*
 * Gathers the names of the game's own analytics events and wraps the service's predefined ones.
 * The constants and the string builders only supply a name, which the caller must send itself,
 * whereas the Log functions send their event at once.
 */
#pragma once
#include <cstdint>
#include <string>

#include "platform/Analytics.h"
#include "platform/NumberText.h"

namespace mk::AnalyticsEvents {

// Every analytics event the game logs. Numbered events put the number, in decimal, right
// after the prefix.
inline constexpr const char* kInDevelop = "InDevelop";
inline constexpr const char* kNewSkin = "NewSkin";
inline constexpr const char* kShowAdSkipLevel = "ShowAdSkipLevel";
inline constexpr const char* kClickRate = "ClickRate";
inline constexpr const char* kCloseRate = "CloseRate";
inline constexpr const char* kOpenShop = "Open_shop";

inline std::string StartLevelEvent(int level) { return "StartLevel_" + std::to_string(level); }
inline std::string WonLevelEvent(int level) { return "WonLevel_" + std::to_string(level); }
inline std::string AnimEvent(int animationId) { return "Anim_" + std::to_string(animationId); }
inline std::string AdsCountEvent(int count) { return "AdsCount_" + std::to_string(count); }
// NumberText is used because std::to_string would write a float of 60 as "60.000000".
inline std::string FpsEvent(float framesPerSecond) { return "FPS_" + NumberText(framesPerSecond); }

// The service's predefined events.
inline void LogLogin() { Analytics::LogEvent(Analytics::kEventLogin); }
// The level travels as a parameter, not in the name, so all levels share one event, unlike
// StartLevelEvent.
inline void LogLevelStart(int level) {
    Analytics::LogEvent(Analytics::kEventLevelStart, Analytics::kParameterLevel, static_cast<std::int64_t>(level));
}
inline void LogSelectContent(int itemId) {
    Analytics::LogEvent(Analytics::kEventSelectContent, Analytics::kParameterItemId, static_cast<std::int64_t>(itemId));
}

} // namespace mk::AnalyticsEvents
