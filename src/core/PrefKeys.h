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

// A level's own record, each key followed by the level number in decimal (LevelWon3).
inline std::string LevelWon(int level) { return "LevelWon" + std::to_string(level); }      // 1 = won once
inline std::string LevelStars(int level) { return "LevelStars" + std::to_string(level); }  // stars earned, bits
inline std::string BestTimeMs(int level) { return "BestTimeMs" + std::to_string(level); }  // best win, ms
inline std::string BestLapMs(int level) { return "BestLapMs" + std::to_string(level); }    // best lap, ms
inline std::string TimesRaced(int level) { return "TimesRaced" + std::to_string(level); }  // races decided
inline std::string TimesWon(int level) { return "TimesWon" + std::to_string(level); }
inline std::string LastRaced(int level) { return "LastRaced" + std::to_string(level); }    // text, YYYY-MM-DD
inline constexpr const char* kReplays = "Replays";  // races of a level already passed

// The daily race. Days count from 1970-01-01 (UTC).
inline constexpr const char* kDailyDay = "DailyDay";          // the day DailyBestMs belongs to
inline constexpr const char* kDailyBestMs = "DailyBestMs";    // that day's best win, ms; 0: none
inline constexpr const char* kDailyPaidDay = "DailyPaidDay";  // the latest day whose win was paid
inline constexpr const char* kDailyStreak = "DailyStreak";    // paid days in a row up to DailyPaidDay
inline constexpr const char* kDailyBestStreak = "DailyBestStreak";
inline constexpr const char* kDailyRaces = "DailyRaces";      // daily races run, won or lost

// "Achievement" followed by the id of the achievement table: 1 = reached.
inline std::string Achievement(const std::string& id) { return "Achievement_" + id; }

} // namespace mk::PrefKeys
