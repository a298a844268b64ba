/*
 * Checks the record kept for each level, meaning its stars, best times and race counts, together
 * with the calendar dates it uses. Add merges a finished race into the stored preferences and
 * returns what was gained, and Read gives the merged record back. Times go in as seconds and are
 * stored as whole milliseconds. The tests also put damaged values straight into the preferences to
 * check how they read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Calendar.h"
#include "core/LevelRecords.h"
#include "core/PrefKeys.h"
#include "platform/PreferenceStore.h"
#include "platform/World.h"

using namespace mk;
using namespace mk::LevelRecords;

namespace {

struct LevelRecordsTest : ::testing::Test {
    World world{42};
    const int day = *Calendar::ParseDate("2027-01-03");
};

TEST_F(LevelRecordsTest, TheStarsOfARace) {
    struct Case {
        Race race;
        int stars;
    };
    // Stars are bit flags joined with |. Cases that leave out everLast get false, so a win there
    // also earns the never-last star, while the lost race earns none even though everLast is
    // false.
    const Case cases[] = {
        {{.won = false, .seconds = 0, .parSeconds = 60}, 0},
        {{.won = true, .seconds = 50, .everLast = true, .parSeconds = 60}, kWinStar | kParStar},
        {{.won = true, .seconds = 50, .everLast = false, .parSeconds = 60}, kAllStars},
        {{.won = true, .seconds = 60, .parSeconds = 60}, kWinStar | kNeverLastStar},  // par itself is not under par
        {{.won = true, .seconds = 10, .parSeconds = 0}, kWinStar | kNeverLastStar},   // no par: no third star
        {{.won = true, .seconds = std::nan(""), .parSeconds = 60}, kWinStar | kNeverLastStar},
    };
    for (const Case& c : cases) EXPECT_EQ(StarsOf(c.race), c.stars) << c.race.seconds << " par " << c.race.parSeconds;
}

TEST_F(LevelRecordsTest, AnOldSaveReadsAsNothingDoneYet) {
    // The save is already at level 5, yet level 2 must not be taken as won on that account.
    PlayerPrefs::SetInt(PrefKeys::kCurLevel, 5);
    const Record r = Read(2);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.stars, 0);
    EXPECT_EQ(r.bestMs, 0);
    EXPECT_EQ(r.raced, 0);
    EXPECT_EQ(r.lastRaced, "");
}

TEST_F(LevelRecordsTest, RacesBuildTheRecordAndOnlyBetterTimesReplaceTheBest) {
    Gain g = Add(3, {.won = false, .bestLap = 21.5, .everLast = true, .day = day});
    EXPECT_EQ(g.stars, 0);
    EXPECT_TRUE(g.newBestLap);
    EXPECT_FALSE(Read(3).won) << "a loss wins nothing";
    EXPECT_EQ(Read(3).bestLapMs, 21500) << "a lap counts whatever the outcome";

    // 70.25 s misses the par of 60 and the player was last at some point, so only the win star is
    // new. The lap of 22 s does not beat the 21.5 s set in the lost race.
    g = Add(3, {.won = true, .seconds = 70.25, .bestLap = 22, .everLast = true, .parSeconds = 60, .day = day});
    EXPECT_TRUE(g.newBest);
    EXPECT_FALSE(g.newBestLap);
    EXPECT_EQ(g.newStars, kWinStar);

    g = Add(3, {.won = true, .seconds = 80, .everLast = false, .parSeconds = 60, .day = day + 1});
    EXPECT_FALSE(g.newBest) << "slower";
    EXPECT_EQ(g.bestMs, 70250);
    EXPECT_EQ(g.newStars, kNeverLastStar) << "stars add up across races";

    // newStars holds only bits not held before. Being last in this race does not take back the
    // never-last star, so the record now has all three.
    g = Add(3, {.won = true, .seconds = 55, .everLast = true, .parSeconds = 60, .day = day + 1});
    EXPECT_TRUE(g.newBest);
    EXPECT_EQ(g.newStars, kParStar);

    const Record r = Read(3);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.stars, kAllStars);
    EXPECT_EQ(r.bestMs, 55000);
    EXPECT_EQ(r.bestLapMs, 21500);
    EXPECT_EQ(r.raced, 4);
    EXPECT_EQ(r.wins, 3);
    EXPECT_EQ(r.lastRaced, "2027-01-04");
    EXPECT_FALSE(Read(2).won) << "each level keeps its own record";
}

TEST_F(LevelRecordsTest, HandEditedEntriesReadSafely) {
    // -1 has every bit set, so keeping only the known star bits leaves kAllStars.
    PlayerPrefs::SetInt(PrefKeys::LevelStars(1), -1);
    PlayerPrefs::SetInt(PrefKeys::BestTimeMs(1), -5);
    // One more race would overflow the int, so the count must stay where it is.
    PlayerPrefs::SetInt(PrefKeys::TimesRaced(1), std::numeric_limits<int>::max());
    EXPECT_EQ(Read(1).stars, kAllStars);
    EXPECT_EQ(Read(1).bestMs, 0);
    const Gain g = Add(1, {.won = true, .seconds = 30, .day = day});
    EXPECT_TRUE(g.newBest) << "a negative best is none";
    EXPECT_EQ(Read(1).raced, std::numeric_limits<int>::max()) << "the count saturates";

    // Times no race gives are none, and the next win replaces them.
    for (const int stored : {std::numeric_limits<int>::max(), 24 * 3600 * 1000 + 1, 0}) {
        // 24 * 3600 * 1000 is one day in milliseconds; the stored value one above it already reads
        // as no time.
        PlayerPrefs::SetInt(PrefKeys::BestTimeMs(2), stored);
        PlayerPrefs::SetInt(PrefKeys::BestLapMs(2), stored);
        EXPECT_EQ(Read(2).bestMs, 0) << stored;
        EXPECT_EQ(Read(2).bestLapMs, 0) << stored;
        EXPECT_TRUE(Add(2, {.won = true, .seconds = 30, .bestLap = 10, .day = day}).newBest) << stored;
        EXPECT_EQ(Read(2).bestMs, 30000) << stored;
    }
    PlayerPrefs::SetString(PrefKeys::BestTimeMs(2), "fast");
    EXPECT_EQ(Read(2).bestMs, 0) << "a text where a time goes";
}

TEST(Calendar, DatesReadAndWriteBack) {
    EXPECT_EQ(Calendar::ParseDate("1970-01-01"), 0);
    EXPECT_EQ(Calendar::ParseDate("2027-01-03"), 20821);
    EXPECT_EQ(Calendar::DateText(20821), "2027-01-03");
    EXPECT_EQ(Calendar::DateText(*Calendar::ParseDate("2028-02-29")), "2028-02-29");
    // The result is optional because 0 is a real date, 1970-01-01. "2027-02-30" has the right form
    // but names no day, so form alone is not enough.
    for (const char* bad : {"", "2027-1-03", "2027-02-30", "2027-13-01", "20270103", "2027-01-0x", "abcd-ef-gh"})
        EXPECT_FALSE(Calendar::ParseDate(bad)) << bad;
}

} // namespace
