#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace mk {

class Movement;

// One runner as the standings see it, in the race manager's runner order.
struct RaceStanding {
    std::int32_t laps = 0;  // laps remaining
    bool active = true;     // neither won nor out
    float progress = 0;     // distance run along the current lap
};

// The standings' order: fewer laps to go first; on equal laps the runner further along its lap.
bool RanksAhead(const RaceStanding& a, const RaceStanding& b);
RaceStanding StandingOf(const Movement& runner);

// The runner the knock-out rule takes next: the last of the active runners in the standings'
// order (full ties keep the runner order), as long as its laps are at or above the threshold.
// An index into `runners`, or none.
std::optional<std::size_t> NextOut(std::span<const RaceStanding> runners, std::int32_t maxLapsPlayer);

// The runner a ranking of exactly this state knocks out: the next out when it is the only
// active runner at or above the threshold.
std::optional<std::size_t> KnockedOutNow(std::span<const RaceStanding> runners, std::int32_t maxLapsPlayer);

} // namespace mk
