#include "play/race/NextOut.h"

namespace mk {

std::optional<std::size_t> NextOut(std::span<const RaceStanding> runners, std::int32_t maxLapsPlayer) {
    // The last of a stable ascending sort is the latest runner among those with the most laps.
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < runners.size(); ++i) {
        if (!runners[i].active) continue;
        if (!last || runners[i].laps >= runners[*last].laps) last = i;
    }
    if (last && runners[*last].laps >= maxLapsPlayer) return last;
    return std::nullopt;
}

std::optional<std::size_t> KnockedOutNow(std::span<const RaceStanding> runners, std::int32_t maxLapsPlayer) {
    int atThreshold = 0;
    for (const RaceStanding& r : runners) atThreshold += r.active && r.laps >= maxLapsPlayer;
    if (atThreshold != 1) return std::nullopt;
    return NextOut(runners, maxLapsPlayer);
}

} // namespace mk
