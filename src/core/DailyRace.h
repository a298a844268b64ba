#pragma once
#include <cstdint>

namespace mk {

// The race of the day: one level and one seed for each date (UTC), the same for everyone; its
// best counts for that day, and a win on days in a row pays a growing, capped bonus.
namespace DailyRace {

inline constexpr int kCoins = 30;        // the day's first win
inline constexpr int kStreakStep = 10;   // more for each further day in a row
inline constexpr int kStreakCap = 70;    // the bonus stops growing here (100 in all)

struct Pick {
    int day = 0;
    int level = 1;             // 1 .. levelCount
    std::uint64_t seed = 1;    // never 0
};
// Consecutive days race different levels (with two or more), and every level comes round.
Pick PickFor(int day, int levelCount);

// What one daily race changed.
struct Result {
    int coins = 0;         // paid now: only the day's first win, and never for a day already paid
    int streak = 0;        // days in a row after this race (unchanged by a race that pays nothing)
    bool newBest = false;  // the day's best
    int bestMs = 0;        // the day's best after this race; 0: none
};
// Adds a daily race of `day` to the store (not written out). A day at or before the latest day
// already paid pays nothing: turning the clock back gives nothing twice.
Result Add(int day, bool won, int ms);

// The streak as it stands on `today`: broken when neither today nor yesterday was paid.
int StreakOn(int today);
// What a win on `day` pays now: nothing once that day, or a later one, was paid.
int WinPay(int day);
// The day's best so far; 0: none.
int BestOn(int day);

} // namespace DailyRace
} // namespace mk
