/*
 * Orders runners by laps remaining, then lap distance, and derives from that who is last and
 * whether that runner goes out now.
 */
#include "play/race/NextOut.h"

#include "play/runner/Movement.h"

namespace mk {

bool RanksAhead(const RaceStanding& a, const RaceStanding& b) {
    // Laps count down, so the smaller number leads.
    if (a.laps != b.laps) return a.laps < b.laps;
    return a.progress > b.progress;
}

RaceStanding StandingOf(const Movement& runner) {
    return {runner.laps, !runner.win && !runner.loose, runner.lapDistance};
}

std::optional<std::size_t> NextOut(std::span<const RaceStanding> runners, std::int32_t maxLapsPlayer) {
    // The last of a stable sort: the latest runner among those nobody is behind.
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < runners.size(); ++i) {
        if (!runners[i].active) continue;
        if (!last || !RanksAhead(runners[i], runners[*last])) last = i;
    }
    if (last && runners[*last].laps >= maxLapsPlayer) return last;
    return std::nullopt;
}

std::optional<std::size_t> KnockedOutNow(std::span<const RaceStanding> runners, std::int32_t maxLapsPlayer) {
    int atThreshold = 0;
    for (const RaceStanding& r : runners) atThreshold += r.active && r.laps >= maxLapsPlayer;
    // With threshold 2, active runners on laps 1, 1, 2 lose the third; 1, 2, 2 leave two at it and
    // nobody goes.
    if (atThreshold != 1) return std::nullopt;
    return NextOut(runners, maxLapsPlayer);
}

} // namespace mk
