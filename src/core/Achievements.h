#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mk {

// The achievements, local and read from one table (achievements.json in the game's share
// folder): each names what it counts, how many it takes, and its English title and line, which
// the "achievements" catalogs translate. Reaching one is kept in the preference store.
namespace Achievements {

// The catalog domain of the titles and lines (data/locale/achievements/).
inline constexpr std::string_view kTextDomain = "achievements";

// What an achievement counts, read off the saved progress.
enum class Measure { LevelsWon, Stars, ThreeStarLevels, RacesWon, Replays, DailyRaces, DailyStreak };

struct Entry {
    std::string id;       // the store key's suffix: letters, digits, '-' and '_'
    std::string title;    // English
    std::string text;     // English: what to do
    Measure measure = Measure::LevelsWon;
    int goal = 1;         // 1 .. 1000000; "all" in the file: one per level
    bool allLevels = false;
};

struct Table {
    std::vector<Entry> entries;
    std::string error;    // what is wrong with the file; empty when it read
};

// Reads the table from JSON text; the first fault found is in `error` with nothing read.
Table Parse(const std::string& json, const std::string& nameForMessages);
Table ReadFile(const std::string& path);
// The shipped table (share folder), read once per run.
const Table& Shipped();

// How far the player is: the measured count, capped at the goal.
struct Progress {
    int count = 0;
    int goal = 1;
    bool reached = false;
};
Progress ProgressOf(const Entry& entry, int levelCount);

// Marks every achievement newly reached in the store (not written out); returns them.
std::vector<const Entry*> MarkReached(const Table& table, int levelCount);

} // namespace Achievements
} // namespace mk
