#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace mk {

// One runner as the knock-out rule sees it, in the race manager's runner order.
struct RaceStanding {
    std::int32_t laps = 0;  // laps remaining
    bool active = true;     // neither won nor out
};

// The runner the knock-out rule takes next: the last of the active runners ranked by laps
// remaining (ties keep the runner order), as long as its laps are at or above the threshold.
// An index into `runners`, or none.
std::optional<std::size_t> NextOut(std::span<const RaceStanding> runners, std::int32_t maxLapsPlayer);

// The runner a ranking of exactly this state knocks out: the next out when it is the only
// active runner at or above the threshold.
std::optional<std::size_t> KnockedOutNow(std::span<const RaceStanding> runners, std::int32_t maxLapsPlayer);

} // namespace mk
