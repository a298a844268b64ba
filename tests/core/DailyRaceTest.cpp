/*
 * Checks the race of the day: which level and seed a date gives, what a win pays, and how the
 * day's best time and the streak are kept. Add writes each result to the preferences, and later
 * calls to Add, BestOn, StreakOn and WinPay answer from that state, so the order of the calls
 * matters within a test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "core/DailyRace.h"
#include "core/PrefKeys.h"
#include "platform/PreferenceStore.h"
#include "platform/World.h"

using namespace mk;

namespace {

// Days are whole numbers counted from 1970-01-01, so adding 1 gives the next date.
struct DailyRaceTest : ::testing::Test {
    World world{42};
    const int day = 20821;  // 2027-01-03
};

TEST_F(DailyRaceTest, TheDateAloneChoosesTheRace) {
    const DailyRace::Pick a = DailyRace::PickFor(day, 24);
    const DailyRace::Pick b = DailyRace::PickFor(day, 24);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.seed, b.seed);
    std::set<int> levels;
    // Twenty-four days in a row must give 24 different levels, so no level repeats within this
    // round.
    for (int d = day; d < day + 24; ++d) {
        const DailyRace::Pick p = DailyRace::PickFor(d, 24);
        const DailyRace::Pick next = DailyRace::PickFor(d + 1, 24);
        EXPECT_NE(p.level, next.level) << "day " << d;
        EXPECT_NE(p.seed, next.seed) << "day " << d;
        EXPECT_NE(p.seed, 0u);
        levels.insert(p.level);
    }
    EXPECT_EQ(levels.size(), 24u) << "every level comes round";
    for (int count : {1, 2, 5, 7, 35}) {
        // In C++ the remainder of a negative number is not positive: -1 % 5 is -1, and adding 1
        // would give level 0. Days before 1970 check that the level stays within 1 to count.
        for (int d : {-400, -1, 0, day}) {
            const int level = DailyRace::PickFor(d, count).level;
            EXPECT_GE(level, 1) << count << " " << d;
            EXPECT_LE(level, count) << count << " " << d;
        }
    }
    EXPECT_EQ(DailyRace::PickFor(day, 0).level, 1) << "no levels: level 1, which the menu refuses";
}

TEST_F(DailyRaceTest, TheFirstWinOfADayPaysAndTheBestOfTheDayCounts) {
    DailyRace::Result r = DailyRace::Add(day, false, 0);
    EXPECT_EQ(r.coins, 0) << "a loss pays nothing";
    r = DailyRace::Add(day, true, 50000);
    EXPECT_EQ(r.coins, DailyRace::kCoins);
    EXPECT_EQ(r.streak, 1);
    EXPECT_TRUE(r.newBest);
    r = DailyRace::Add(day, true, 45000);
    EXPECT_EQ(r.coins, 0) << "one pay a day, however many tries";
    EXPECT_TRUE(r.newBest);
    r = DailyRace::Add(day, true, 48000);
    EXPECT_FALSE(r.newBest);
    EXPECT_EQ(DailyRace::BestOn(day), 45000);
    EXPECT_EQ(DailyRace::BestOn(day + 1), 0) << "a new day starts without a best";
    // The loss and the two unpaid wins count as races too.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kDailyRaces), 4);

    // The stored 45000 is overwritten with an impossible time, so 48000, slower than that day's
    // real best, becomes a new best.
    PlayerPrefs::SetInt(PrefKeys::kDailyBestMs, std::numeric_limits<int>::max());
    EXPECT_EQ(DailyRace::BestOn(day), 0) << "a hand-edited best no race gives is none";
    EXPECT_TRUE(DailyRace::Add(day, true, 48000).newBest);
}

TEST_F(DailyRaceTest, AStreakPaysMoreUpToTheCapAndBreaksOnAMissedDay) {
    int last = 0;
    for (int i = 0; i < 12; ++i) {
        const DailyRace::Result r = DailyRace::Add(day + i, true, 40000);
        EXPECT_EQ(r.streak, i + 1);
        EXPECT_GE(r.coins, last);
        EXPECT_LE(r.coins, DailyRace::kCoins + DailyRace::kStreakCap);
        last = r.coins;
    }
    EXPECT_EQ(last, DailyRace::kCoins + DailyRace::kStreakCap);
    // The last win was on day + 11. On day + 12 yesterday was won, so the streak stands; on day +
    // 13 yesterday is empty and it drops to 0.
    EXPECT_EQ(DailyRace::StreakOn(day + 12), 12) << "today not raced yet: the streak holds";
    EXPECT_EQ(DailyRace::StreakOn(day + 13), 0) << "a day missed";
    const DailyRace::Result after = DailyRace::Add(day + 13, true, 40000);
    EXPECT_EQ(after.streak, 1);
    EXPECT_EQ(after.coins, DailyRace::kCoins);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kDailyBestStreak), 12);
}

TEST_F(DailyRaceTest, TurningTheClockBackPaysNothingTwice) {
    ASSERT_GT(DailyRace::Add(day, true, 40000).coins, 0);
    ASSERT_GT(DailyRace::Add(day + 1, true, 40000).coins, 0);
    // Pay needs a day later than the last one paid. Even day - 30, which was never raced, gives
    // nothing.
    for (int back : {day + 1, day, day - 1, day - 30}) {
        EXPECT_EQ(DailyRace::WinPay(back), 0) << back;
        EXPECT_EQ(DailyRace::Add(back, true, 30000).coins, 0) << back;
    }
    EXPECT_EQ(DailyRace::StreakOn(day + 2), 2) << "the streak is untouched by the days gone back to";
    EXPECT_GT(DailyRace::Add(day + 2, true, 40000).coins, 0);
}

} // namespace
