// The replays folder keeps the best won run of each level and the newest 30; nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "../support/TempDirs.h"
#include "platform/AtomicFile.h"
#include "replay/ReplayStore.h"

using namespace mk;

namespace {

// The end lies frames past start frame 10, so RaceFrames gives frames back, and the hash list is
// sized from the end because the parser refuses another number. The minute sets the age of a run:
// 60 is 01:00 on the first day and 1500 is 01:00 on the second. The day is one digit after a fixed
// 0, so minute has to stay below 12960.
Replay Race(const std::string& level, const char* result, int frames, int minute) {
    Replay r;
    r.gameVersion = "1.0.0";
    r.levelFile = level;
    r.levelSha256 = std::string(64, '0');
    r.player = {"P", 0};
    r.opponents = {{"A", 0}, {"B", 1}};
    r.laps = {{}, {}, {}};
    r.startFrame = 10;
    r.endFrame = 10 + frames;
    r.hashes.assign(static_cast<std::size_t>(r.endFrame / Replay::kHashInterval), 7);
    r.result = result;
    char at[32];
    std::snprintf(at, sizeof at, "2027-01-0%dT%02d:%02d:00Z", 1 + minute / 1440, minute / 60 % 24, minute % 60);
    r.recordedAt = at;
    return r;
}

TEST(ReplayStore, KeepsTheBestWonRunOfEachLevelAndTheNewestThirty) {
    const std::string dir = test::FreshDir("replay-store") + "/replays";
    ReplayStore store(dir);
    std::string error;
    const std::string bestA = store.Save(Race("01-a.tmj", "won", 900, 0), &error);
    ASSERT_FALSE(bestA.empty()) << error;
    // Slower than the 900 frames above and soon outside the newest thirty, so nothing keeps this
    // run.
    store.Save(Race("01-a.tmj", "won", 1200, 1), &error);
    const std::string onlyB = store.Save(Race("02-b.tmj", "won", 2000, 2), &error);
    store.Save(Race("01-a.tmj", "lost", 300, 3), &error);  // lost runs never count as best
    std::vector<std::string> recent;
    // These runs take minutes 10 to 44. Together with the twins at minute 60, the newest thirty
    // are those two and the last 28 here, so index 0 stays only as a best won run and index 1 has
    // no reason to stay.
    for (int i = 0; i < 35; ++i) recent.push_back(store.Save(Race("03-c.tmj", i == 0 ? "won" : "quit", 500 + i, 10 + i), &error));
    // Two in the same second keep both.
    const std::string twin = store.Save(Race("03-c.tmj", "quit", 5, 60), &error);
    const std::string twin2 = store.Save(Race("03-c.tmj", "quit", 5, 60), &error);
    EXPECT_NE(twin, twin2);

    std::set<std::string> kept;
    for (const ReplayStore::Entry& e : store.List()) kept.insert(e.path);
    EXPECT_EQ(kept.size(), ReplayStore::kKeepRecent + 3);  // the 30 newest and three best won runs
    EXPECT_TRUE(kept.count(bestA));
    EXPECT_TRUE(kept.count(onlyB));
    EXPECT_TRUE(kept.count(recent.front()));  // the best of 03-c, though old
    EXPECT_FALSE(kept.count(recent[1]));
    EXPECT_TRUE(kept.count(twin2));

    Replay best;
    EXPECT_EQ(store.BestWon("01-a.tmj", &best), bestA);
    EXPECT_EQ(best.RaceFrames(), 900);
    EXPECT_FALSE(store.BestWon("04-none.tmj"));
}

TEST(ReplayStore, EachDailyRaceKeepsItsOwnBestBesideTheLevels) {
    const std::string dir = test::FreshDir("replay-store-daily") + "/replays";
    ReplayStore store(dir);
    std::string error;
    auto daily = [](int day, std::uint64_t seed, int frames, int minute) {
        Replay r = Race("01-a.tmj", "won", frames, minute);
        r.dailyDay = day;
        r.dailySeed = seed;
        return r;
    };
    store.Save(Race("01-a.tmj", "won", 500, 0), &error);                 // the level's best
    const std::string dayOne = store.Save(daily(100, 7, 900, 1), &error);
    store.Save(daily(100, 7, 950, 2), &error);
    const std::string dayTwo = store.Save(daily(101, 8, 800, 3), &error);
    // These push all four runs above out of the newest thirty, so whatever is found below was kept
    // as a best.
    for (int i = 0; i < 35; ++i) store.Save(Race("03-c.tmj", "quit", 5, 10 + i), &error);

    Replay best;
    // Day, level and seed must all match, and each refused lookup below has just one of them wrong
    // for a stored race. The ordinary run of 500 frames is faster but must not be returned for a
    // daily race.
    EXPECT_EQ(store.BestDaily(100, "01-a.tmj", 7, &best), dayOne) << "kept past the newest thirty";
    EXPECT_EQ(best.RaceFrames(), 900);
    EXPECT_EQ(store.BestDaily(101, "01-a.tmj", 8), dayTwo);
    EXPECT_FALSE(store.BestDaily(101, "01-a.tmj", 7)) << "another seed is another race";
    EXPECT_FALSE(store.BestDaily(102, "01-a.tmj", 8));
    EXPECT_FALSE(store.BestDaily(100, "02-b.tmj", 7));
    EXPECT_EQ(store.BestWon("01-a.tmj", &best).has_value(), true);
    EXPECT_EQ(best.RaceFrames(), 500);
}

TEST(ReplayStore, AFileItCannotReadIsLeftAloneAndAMissingFolderIsEmpty) {
    const std::string dir = test::FreshDir("replay-store-odd");
    EXPECT_TRUE(ReplayStore(dir + "/none").List().empty());
    // By its name this is the oldest file, so pruning by age would take it first if unreadable
    // files counted. The 32 saves go past the limit, and the final List size shows that the broken
    // file is not listed and takes no place from a readable one.
    ASSERT_TRUE(WriteFileAtomically(dir + "/replays/00000000-000000-x-won.json", "{broken", nullptr));
    ReplayStore store(dir + "/replays");
    std::string error;
    for (int i = 0; i < 32; ++i) store.Save(Race("01-a.tmj", "lost", 100, i), &error);
    EXPECT_TRUE(std::filesystem::exists(dir + "/replays/00000000-000000-x-won.json"));
    EXPECT_EQ(store.List().size(), ReplayStore::kKeepRecent);
}

} // namespace
