#pragma once
#include <string>
#include <string_view>

namespace mk {

// What the player has done on each level, kept in the preference store: whether it was won, the
// stars earned, the best winning time and lap, how often it was raced and won, and when.
namespace LevelRecords {

// A level's three stars, as bits: winning it, winning without ever being last when crossing the
// line, winning faster than its par time.
enum Star : int { kWinStar = 1, kNeverLastStar = 2, kParStar = 4, kAllStars = 7 };
// In the order the map and the win panel show them.
inline constexpr int kStarBits[3] = {kWinStar, kNeverLastStar, kParStar};
int StarCount(int stars);

struct Record {
    bool won = false;
    int stars = 0;      // bits of Star
    int bestMs = 0;     // best winning time; 0: none yet
    int bestLapMs = 0;  // best lap of any race; 0: none yet
    int raced = 0;
    int wins = 0;
    std::string lastRaced;  // YYYY-MM-DD; empty: never
};
Record Read(int level);

// One decided race of the player.
struct Race {
    bool won = false;
    double seconds = 0;      // start to the last crossing (wins only)
    double bestLap = 0;      // fastest lap completed; 0: none
    bool everLast = false;   // last of the runners still racing at one of its crossings
    double parSeconds = 0;   // the level's par; 0: none, no third star
    int day = 0;             // days since 1970-01-01
};
// The stars one race earns.
int StarsOf(const Race& race);

// What a race changed on the record, for the win panel.
struct Gain {
    int stars = 0;      // earned in this race
    int newStars = 0;   // earned for the first time
    bool newBest = false;
    bool newBestLap = false;
    int bestMs = 0;     // the best after this race
};
// Adds the race to the level's record in the store (not written out).
Gain Add(int level, const Race& race);

// Seconds as whole milliseconds, within 1 ms .. 24 hours; 0 for none (0, negative, not finite).
int ToMs(double seconds);
// A time kept in the store under `key`, or 0 for none: a hand-edited value no race gives (outside
// ToMs's range, not a number) is none, so the next race replaces it.
int StoredMs(std::string_view key);

} // namespace LevelRecords
} // namespace mk
