// The level map, the stars and bests, and the daily race, played headless as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GameProcess.h"

using namespace mk::test;

namespace {

// The numbers expected below, such as a par of 30 s for level 1 and 1 s for level 2, belong to
// this level set, so a change to the fixtures can change them. DailyRace runs without it.
const std::string kMapLevels = std::string(MANEKEN_TESTS_DIR) + "/fixtures/map";

// Sets the day through the child's environment, so a result never depends on the date of the
// machine.
RunOptions Today(const std::string& date) {
    RunOptions options;
    options.env = {"MANEKEN_TODAY=" + date};
    return options;
}

// A race from the start prompt, tapping every half second: the hurdle levels are won that way.
std::string TappedRace(const std::string& start) {
    std::string s = "click " + start + "\nwait 2\nclick btnStartGame\n";
    // 40 taps half a second apart cover 20 s. They go on whether or not the race has ended, so a
    // dump placed after them sees the finished race.
    for (int i = 0; i < 40; ++i) s += "tap\nwait 0.5\n";
    return s;
}

// The result points into the dump passed in, so that dump must outlive it. Null means no widget
// has the name.
const nlohmann::json* FindUi(const nlohmann::json& ui, const std::string& name) {
    for (const auto& entry : ui)
        if (entry.value("name", "") == name) return &entry;
    return nullptr;
}

TEST(LevelMapScenario, ALevelRacedAgainFromTheMapKeepsTheCurrentLevelAndPaysLess) {
    TempDir dir;
    // One process runs three races: level 1, level 2, then level 1 again through the map.
    // Preferences are dumped after each race, giving indexes 0 to 2. The interface is dumped
    // twice: index 0 is the open map, index 1 the end of the last race.
    const std::string script = "wait 2\n" + TappedRace("btnStartLevel") + "dump prefs\n" +
                               TappedRace("btnStartLevel") + "dump prefs\n"
                               "click btnCloseRate\nwait 0.5\nclick btnGoStartMenu\nwait 1\n"
                               "click btnLevelMap\nwait 1\ndump ui\n" +
                               TappedRace("btnMapLevel1") + "dump ui\ndump prefs\nquit\n";
    HeadlessRun r = RunHeadless(dir, script, {"--seed", "5", "--levels", kMapLevels}, Today("2027-01-03"));
    ASSERT_EQ(r.run.status, 0) << Describe(r.run);
    const auto prefs = Dumps(r.trace, "prefs");
    ASSERT_EQ(prefs.size(), 3u);
    EXPECT_EQ(prefs[1]["CurLevel"], 3) << "levels 1 and 2 won";
    // Read after both first wins, so the 10 coins checked below come from the repeated race alone.
    const int coinsBefore = prefs[1]["Coins"];

    const auto ui = Dumps(r.trace, "ui");
    ASSERT_EQ(ui.size(), 2u);
    for (const char* cell : {"btnMapLevel1", "btnMapLevel2", "btnMapLevel3"}) EXPECT_TRUE(FindUi(ui[0], cell)) << cell;

    const nlohmann::json& after = prefs[2];
    EXPECT_EQ(after["CurLevel"], 3) << "racing level 1 again never moves the current level back";
    EXPECT_EQ(after["Coins"], coinsBefore + 10) << "a level raced again pays the smaller reward";
    EXPECT_EQ(after["LevelWon1"], 1);
    EXPECT_EQ(after["TimesWon1"], 2);
    EXPECT_EQ(after["TimesRaced1"], 2);
    // Three races were run, but only the last was on a level already won, hence 1 here against 2
    // for TimesWon1.
    EXPECT_EQ(after["Replays"], 1);
    EXPECT_EQ(after["LastRaced1"], "2027-01-03");
    EXPECT_GT(after["BestTimeMs1"].get<int>(), 0);
    // Less or equal, because a slower second race must leave the first best time in place.
    EXPECT_LE(after["BestTimeMs1"].get<int>(), prefs[0]["BestTimeMs1"].get<int>());
    // The two star values differ by 4, the part that beating the par adds: 7 with it, 3 without.
    EXPECT_EQ(after["LevelStars1"], 7) << "a tapping winner beats level 1's par of 30 s";
    EXPECT_EQ(after["LevelStars2"], 3) << "nobody beats level 2's par of 1 s";

    const nlohmann::json* reward = FindUi(ui[1], "rewardText");
    ASSERT_TRUE(reward);
    EXPECT_EQ((*reward)["text"], "Reward +10");
    EXPECT_EQ((*FindUi(ui[1], "textStage"))["text"], "STAGE 1");
    EXPECT_TRUE(FindUi(ui[1], "textBest"));
}

TEST(LevelMapScenario, KeysAndAPadRaceALevelAgainFromTheMap) {
    // From PLAY down to the row under it, left to LEVELS; the map starts on the current level.
    const std::string path = "wait 2.5\n{d}\n{d}\n{d}\n{l}\n{ok}\nwait 1\n{l}\n{l}\n{ok}\nwait 2.5\ndump scene\ndump prefs\nquit\n";
    // The direction commands differ only in the device's name, but confirming has its own word on
    // each, so it is given whole.
    const std::pair<std::string, std::string> devices[] = {{"key", "key enter"}, {"pad", "pad a"}};
    for (const auto& [device, ok] : devices) {
        std::string script = path;
        // Turns each mark into a command, "{d}" into "key down" for instance. The search restarts
        // from the beginning after every replacement and ends because no command contains its own
        // mark.
        for (const auto& [mark, command] : {std::pair<std::string, std::string>{"{d}", device + " down"},
                                            {"{l}", device + " left"}, {"{ok}", ok}})
            for (std::size_t at = script.find(mark); at != std::string::npos; at = script.find(mark))
                script.replace(at, mark.size(), command);
        TempDir dir;
        std::filesystem::create_directories(dir / "data");
        // With level 3 as the current one, the two moves left on the map go 3, 2, 1.
        WriteText(dir / "data/prefs.json", R"({"CurLevel": 3, "LevelWon1": 1, "LevelWon2": 1})");
        HeadlessRun r = RunHeadless(dir, script, {"--seed", "5", "--ads", "nofill", "--levels", kMapLevels});
        ASSERT_EQ(r.run.status, 0) << device << ": " << Describe(r.run);
        const auto scene = Dumps(r.trace, "scene");
        ASSERT_EQ(scene.size(), 1u) << device;
        EXPECT_EQ(scene[0]["index"], 1) << device << ": level 1 again";
        EXPECT_EQ(Dumps(r.trace, "prefs")[0]["CurLevel"], 3) << device;
    }
}

// The level (scene) and where the runners are four seconds into the daily race of `date`, from
// a fresh data folder.
nlohmann::json DailyRace(const std::string& date, const std::string& seed) {
    TempDir dir;
    HeadlessRun r = RunHeadless(dir,
                                "wait 2\nclick btnDailyRace\nwait 0.5\nclick btnStartDaily\nwait 2\ndump scene\n"
                                "click btnStartGame\nwait 4\ndump runners\nquit\n",
                                {"--seed", seed}, Today(date));
    // GoogleTest's ASSERT macros need a function returning void, so a failed run is recorded here
    // and a null value is returned when a dump is missing.
    EXPECT_EQ(r.run.status, 0) << Describe(r.run);
    const auto scene = Dumps(r.trace, "scene");
    const auto runners = Dumps(r.trace, "runners");
    if (scene.size() != 1 || runners.size() != 1) return {};
    nlohmann::json race = {{"level", scene[0]["index"]}, {"runners", runners[0]}};
    // The player's generated name comes from the run's own seed.
    for (auto& runner : race["runners"])
        if (!runner["isBot"].get<bool>()) runner.erase("namePlayer");
    return race;
}

TEST(LevelMapScenario, TheDailyRaceIsTheSameAllDayAndAnotherTheNextDay) {
    const nlohmann::json first = DailyRace("2027-01-03", "5");
    // Each comparison changes one thing: the seed here, the date in the next run.
    const nlohmann::json again = DailyRace("2027-01-03", "77");
    const nlohmann::json next = DailyRace("2027-01-04", "5");
    // Two failed runs would both be null and compare equal, so this check must come first.
    ASSERT_FALSE(first.is_null());
    EXPECT_GE(first["level"].get<int>(), 1);
    EXPECT_EQ(first, again) << "the date, not the run's seed, makes the race";
    EXPECT_NE(first["level"], next["level"]);
    EXPECT_NE(first["runners"], next["runners"]);
}

TEST(LevelMapScenario, TheDailyWinPaysOnceADayMoreForAStreakAndNothingForADayGoneBackTo) {
    TempDir dir;
    // All four calls of play share this folder, so coins and streak carry over from one process to
    // the next and the order of the calls matters.
    const std::string data = dir / "progress";
    const std::string race = TappedRace("btnStartDaily") + "dump prefs\ndump ui\nclick btnGoStartMenu\nwait 1\n";
    // Coins after each daily win, and the win panel's reward line.
    auto play = [&](const std::string& date, int races) {
        std::string script = "wait 2\n";
        for (int i = 0; i < races; ++i) script += "click btnDailyRace\nwait 0.5\n" + race;
        HeadlessRun r = RunHeadless(dir, script + "quit\n", {"--seed", "5", "--levels", kMapLevels}, Today(date), data);
        EXPECT_EQ(r.run.status, 0) << date << ": " << Describe(r.run);
        std::vector<std::pair<int, std::string>> out;
        const auto prefs = Dumps(r.trace, "prefs");
        const auto ui = Dumps(r.trace, "ui");
        // Pairs the dumps of each race by index; a missing dump leaves a shorter list, which fails
        // the comparison.
        for (std::size_t i = 0; i < prefs.size() && i < ui.size(); ++i) {
            const nlohmann::json* reward = FindUi(ui[i], "rewardText");
            out.emplace_back(prefs[i].value("Coins", 50), reward ? (*reward)["text"].get<std::string>() : "");
        }
        return out;
    };
    using Wins = std::vector<std::pair<int, std::string>>;
    // From the starting 50 coins the first win makes 50 + 30 = 80, and the second on the same day
    // adds nothing.
    EXPECT_EQ(play("2027-01-03", 2), (Wins{{80, "Reward +30"}, {80, "Reward +0"}})) << "once a day";
    // The next day in a row pays 10 more: 80 + 40 = 120.
    EXPECT_EQ(play("2027-01-04", 1), (Wins{{120, "Reward +40"}})) << "the second day in a row";
    EXPECT_EQ(play("2027-01-03", 1), (Wins{{120, "Reward +0"}})) << "the clock set back";
    // The last paid day was the 4th and the 5th has no race, so the reward falls back to 30: 120 +
    // 30 = 150.
    EXPECT_EQ(play("2027-01-06", 1), (Wins{{150, "Reward +30"}})) << "a day missed: the streak starts again";
}

} // namespace
