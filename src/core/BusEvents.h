#pragma once

namespace mk::BusEvents {

// Every announcement on the event bus (EventAggregator). The names are stored in traces and
// kept as the game first spelled them ("LooseLevel", "UpdantePlayer").
inline constexpr const char* kStartGame = "StartGame";            // the race starts
inline constexpr const char* kFinish = "Finish";                  // a runner crossed the line
inline constexpr const char* kWinLevel = "WinLevel";              // the player won
inline constexpr const char* kLooseLevel = "LooseLevel";          // the player lost
inline constexpr const char* kManekenDestroy = "ManekenDestroy";  // a runner was knocked out
inline constexpr const char* kOnLoadLevel = "OnLoadLevel";        // a level scene started
inline constexpr const char* kRewardVideo = "RewardVideo";        // a rewarded video paid out
inline constexpr const char* kRewardVideoSkin = "RewardVideoSkin";  // the skin video paid out
inline constexpr const char* kUpdantePlayer = "UpdantePlayer";    // the worn skin changed

} // namespace mk::BusEvents
