/*
 * Turns a decided race into changes to the level's saved record. Add reads the whole record first
 * and works from that copy, so what it reports as new is measured against the state before the
 * race. A lost race still counts as raced and may set the best lap; wins, stars and the best time
 * change with a win alone. Numbers read back are clamped or masked, so an odd stored value does
 * not reach the callers.
 */
#include "core/LevelRecords.h"

#include <algorithm>
#include <cmath>

#include "core/Calendar.h"
#include "core/PrefKeys.h"
#include "core/Progress.h"
#include "platform/PreferenceStore.h"

namespace mk::LevelRecords {

namespace {

constexpr double kMaxMs = 24.0 * 3600 * 1000;

// A better time: there was none, or this one is faster.
bool Beats(int ms, int best) { return ms > 0 && (best <= 0 || ms < best); }

} // namespace

int StarCount(int stars) {
    int count = 0;
    for (int bit : kStarBits) count += (stars & bit) ? 1 : 0;
    return count;
}

int StoredMs(std::string_view key) {
    const int ms = PlayerPrefs::GetInt(key);
    return ms > 0 && ms <= kMaxMs ? ms : 0;
}

int ToMs(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    // 0.0002 s rounds to 0, which would mean no time, so it becomes 1 ms.
    const double ms = std::round(seconds * 1000);
    return static_cast<int>(ms < 1 ? 1 : ms > kMaxMs ? kMaxMs : ms);
}

Record Read(int level) {
    Record r;
    r.won = PlayerPrefs::GetInt(PrefKeys::LevelWon(level)) == 1;
    // Bits outside the three stars are dropped: a stored 13 reads as 5.
    r.stars = PlayerPrefs::GetInt(PrefKeys::LevelStars(level)) & kAllStars;
    r.bestMs = StoredMs(PrefKeys::BestTimeMs(level));
    r.bestLapMs = StoredMs(PrefKeys::BestLapMs(level));
    r.raced = std::max(0, PlayerPrefs::GetInt(PrefKeys::TimesRaced(level)));
    r.wins = std::max(0, PlayerPrefs::GetInt(PrefKeys::TimesWon(level)));
    r.lastRaced = PlayerPrefs::GetString(PrefKeys::LastRaced(level));
    return r;
}

int StarsOf(const Race& race) {
    if (!race.won) return 0;
    int stars = kWinStar;
    if (!race.everLast) stars |= kNeverLastStar;
    // Compared in unrounded seconds; a time equal to the par earns no star.
    if (race.parSeconds > 0 && ToMs(race.seconds) > 0 && race.seconds < race.parSeconds) stars |= kParStar;
    return stars;
}

Gain Add(int level, const Race& race) {
    const Record before = Read(level);
    Gain gain;
    gain.stars = StarsOf(race);
    // Stars 1 held and 5 earned give 4: only the par star is new.
    gain.newStars = gain.stars & ~before.stars;
    gain.bestMs = before.bestMs;

    PlayerPrefs::SetInt(PrefKeys::TimesRaced(level), SaturatingAdd(before.raced, 1));
    PlayerPrefs::SetString(PrefKeys::LastRaced(level), Calendar::DateText(race.day));
    const int lapMs = ToMs(race.bestLap);
    if (Beats(lapMs, before.bestLapMs)) {
        PlayerPrefs::SetInt(PrefKeys::BestLapMs(level), lapMs);
        gain.newBestLap = true;
    }
    if (!race.won) return gain;

    PlayerPrefs::SetInt(PrefKeys::LevelWon(level), 1);
    PlayerPrefs::SetInt(PrefKeys::TimesWon(level), SaturatingAdd(before.wins, 1));
    // Joined with the old stars, so a poorer win takes none away.
    if (gain.newStars) PlayerPrefs::SetInt(PrefKeys::LevelStars(level), before.stars | gain.stars);
    const int ms = ToMs(race.seconds);
    if (Beats(ms, before.bestMs)) {
        PlayerPrefs::SetInt(PrefKeys::BestTimeMs(level), ms);
        gain.newBest = true;
        gain.bestMs = ms;
    }
    return gain;
}

} // namespace mk::LevelRecords
