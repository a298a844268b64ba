// The best won run of a level races along as a ghost when the level is raced again, played
// headless as a player would.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/GameProcess.h"

using namespace mk::test;

namespace {

const std::string kMapLevels = std::string(MANEKEN_TESTS_DIR) + "/fixtures/map";

// A race tapping every half second from `lag` seconds after the start; the runners are dumped
// a few taps in.
// a few taps in, and the interface after every tap when `readouts` is set.
std::string TappedRace(const std::string& start, double lag, bool readouts = false) {
    // The lag is the wait between the start button and the first tap; to_string writes it with six
    // decimals, so 0.9 becomes "wait 0.900000".
    std::string s = "click " + start + "\nwait 2\nclick btnStartGame\nwait " + std::to_string(lag) + "\n";
    for (int i = 0; i < 40; ++i) {
        // Four waits of 0.5 have passed before the fifth tap, so a lag of 0.9 puts this dump 2.9
        // seconds after the start button. Races with different lags are dumped after the same
        // number of taps, not at the same race time.
        if (i == 4) s += "dump runners\n";
        s += readouts ? "tap\nwait 0.5\ndump ui\n" : "tap\nwait 0.5\n";
    }
    return s;
}

// Every text the split readout showed, in order, each once.
std::vector<std::string> Splits(const std::vector<nlohmann::json>& uis) {
    std::vector<std::string> out;
    for (const nlohmann::json& ui : uis)
        for (const nlohmann::json& e : ui)
            if (e.value("name", "") == "textGhostSplit") {
                const std::string text = e.value("text", "");
                // Only the last kept text is compared: one that stays up over many dumps, even
                // with blanks between, is listed once, but one that returns after a different text
                // is listed again.
                if (!text.empty() && (out.empty() || out.back() != text)) out.push_back(text);
            }
    return out;
}

const std::string kAgainFromTheMap = "click btnGoStartMenu\nwait 1\nclick btnLevelMap\nwait 1\n";

std::vector<nlohmann::json> Ghosts(const nlohmann::json& runners) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& r : runners)
        if (r.value("ghost", false)) out.push_back(r);
    return out;
}

} // namespace

TEST(GhostScenario, AWonLevelRacedAgainBringsItsBestRunAlongUntilTheSettingsHideIt) {
    TempDir dir;
    const std::string data = dir / "data";
    // Both races share one process and one data folder. The first, tapped from 0.01 s, leaves the
    // best run; the second starts tapping 0.89 s later in the same rhythm, so it should trail the
    // ghost. Only the second dumps the interface, as the first has no ghost to be timed against.
    HeadlessRun first = RunHeadless(dir, "wait 2\n" + TappedRace("btnStartLevel", 0.01) + kAgainFromTheMap +
                                             TappedRace("btnMapLevel1", 0.9, true) + "quit\n",
                                    {"--seed", "5", "--levels", kMapLevels}, {}, data);
    ASSERT_EQ(first.run.status, 0) << Describe(first.run);
    const auto runners = Dumps(first.trace, "runners");
    ASSERT_EQ(runners.size(), 2u);
    EXPECT_TRUE(Ghosts(runners[0]).empty()) << "the first race of a level has no earlier run";
    const auto ghosts = Ghosts(runners[1]);
    ASSERT_EQ(ghosts.size(), 1u) << runners[1].dump();
    EXPECT_TRUE(ghosts[0]["shown"]);
    EXPECT_FALSE(ghosts[0]["olderVersion"]);
    EXPECT_GT(ghosts[0]["opacity"].get<double>(), 0.0);
    EXPECT_LT(ghosts[0]["opacity"].get<double>(), 1.0);
    EXPECT_EQ(runners[1].size(), runners[0].size() + 1) << "the racers are the same three";
    // Tapping later than the best run, the player is behind it.
    double playerX = 0;
    for (const nlohmann::json& r : runners[1])
        if (!r.value("ghost", false) && !r["isBot"].get<bool>()) playerX = r["x"];
    EXPECT_GT(ghosts[0]["x"].get<double>(), playerX);
    // At each lap line the split says how far behind the best run the player crossed it, as
    // the two replays kept in the folder tell.
    std::vector<nlohmann::json> runs;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(data) / "replays"))
        runs.push_back(nlohmann::json::parse(ReadText(f.path())));
    ASSERT_EQ(runs.size(), 2u);
    // A directory_iterator gives files in no fixed order, so the two replays are put in order
    // here: the one with the smaller end is taken as the best run.
    if (runs[0]["end"] > runs[1]["end"]) std::swap(runs[0], runs[1]);
    auto firstLap = [](const nlohmann::json& r) { return r["laps"][0][0].get<int>() - r["start"].get<int>(); };
    char expected[32];
    // The marks count sixtieths of a second: a first lap crossed 54 later than in the best run
    // gives 54 / 60.0, expected as "+0.9 s". The plus flag makes snprintf write the sign that the
    // readout also shows.
    std::snprintf(expected, sizeof expected, "%+.1f s", (firstLap(runs[1]) - firstLap(runs[0])) / 60.0);
    const auto splits = Splits(Dumps(first.trace, "ui"));
    ASSERT_FALSE(splits.empty());
    EXPECT_EQ(splits[0], expected);
    for (const std::string& split : splits) EXPECT_EQ(split[0], '+') << split;

    // Hidden from the settings panel, and made more solid, which is kept for the next run.
    HeadlessRun hidden = RunHeadless(dir, "wait 2\nclick btnOpenSettings\nwait 0.5\n"
                                          "click btnSettingsNext\nclick btnSettingsNext\nclick btnToggleGhost\n"
                                          "click btnGhostOpacity\nclick btnCloseSettings\nwait 0.5\n"
                                          "click btnLevelMap\nwait 1\n" + TappedRace("btnMapLevel1", 0.9, true) + "quit\n",
                                     {"--seed", "5", "--levels", kMapLevels}, {}, data);
    ASSERT_EQ(hidden.run.status, 0) << Describe(hidden.run);
    const auto again = Dumps(hidden.trace, "runners");
    ASSERT_EQ(again.size(), 1u);
    const auto hiddenGhosts = Ghosts(again[0]);
    // Hiding does not drop the ghost from the dump: it is still listed among the runners, with
    // shown false.
    ASSERT_EQ(hiddenGhosts.size(), 1u);
    EXPECT_FALSE(hiddenGhosts[0]["shown"]);
    EXPECT_TRUE(Splits(Dumps(hidden.trace, "ui")).empty()) << "a hidden ghost tells no splits";
    EXPECT_NEAR(hiddenGhosts[0]["opacity"].get<double>(), 0.75, 1e-6) << "one step up from the half";
    const std::string kept = ReadText(std::filesystem::path(data) / "settings.json");
    // The text searched for has no space after the colon, so this check depends on the settings
    // being written compactly.
    EXPECT_NE(kept.find("\"ghostShown\":false"), std::string::npos) << kept;
}

TEST(GhostScenario, ARunOfAnotherPhysicsEditionIsStillShownAndMarked) {
    TempDir dir;
    const std::string data = dir / "data";
    HeadlessRun won = RunHeadless(dir, "wait 2\n" + TappedRace("btnStartLevel", 0.01) + "quit\n",
                                  {"--seed", "5", "--levels", kMapLevels}, {}, data);
    ASSERT_EQ(won.run.status, 0) << Describe(won.run);
    // Raising the edition in the stored replay imitates a run saved under other physics. The count
    // proves there was exactly one to rewrite; with none, the second process would have no ghost
    // to mark.
    int edited = 0;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(data) / "replays")) {
        nlohmann::json r = nlohmann::json::parse(ReadText(f.path()));
        r["physicsEdition"] = r["physicsEdition"].get<int>() + 1;
        WriteText(f.path(), r.dump());
        ++edited;
    }
    ASSERT_EQ(edited, 1);
    // No win is needed this time, so the script skips the tapping and dumps once, a second after
    // the start.
    HeadlessRun again = RunHeadless(dir, "wait 2\nclick btnLevelMap\nwait 1\nclick btnMapLevel1\nwait 2\n"
                                         "click btnStartGame\nwait 1\ndump runners\ndump ui\nquit\n",
                                    {"--seed", "5", "--levels", kMapLevels}, {}, data);
    ASSERT_EQ(again.run.status, 0) << Describe(again.run);
    const auto runners = Dumps(again.trace, "runners");
    ASSERT_EQ(runners.size(), 1u);
    const auto ghosts = Ghosts(runners[0]);
    ASSERT_EQ(ghosts.size(), 1u);
    // The edition was raised by one, not lowered, and the ghost is still expected to be reported
    // as olderVersion.
    EXPECT_TRUE(ghosts[0]["olderVersion"]);
    EXPECT_TRUE(ghosts[0]["shown"]);
    EXPECT_EQ(Splits(Dumps(again.trace, "ui")), std::vector<std::string>{"Ghost from an older version"});
}

TEST(GhostScenario, TheDailyRaceBringsTheBestRunOfThatDayOnly) {
    TempDir dir;
    const std::string data = dir / "data";
    const std::string daily = "click btnDailyRace\nwait 0.5\n";
    // Each call is a new process with its own MANEKEN_TODAY on the same data folder, so saved runs
    // carry over while the date changes.
    auto play = [&](const std::string& date, const std::string& script) {
        RunOptions options;
        options.env = {"MANEKEN_TODAY=" + date};
        HeadlessRun r = RunHeadless(dir, "wait 2\n" + script + "quit\n", {"--seed", "5", "--levels", kMapLevels}, options, data);
        // ASSERT returns without a value, which a lambda returning the dumps cannot do; the
        // failure is recorded here and the size checks after each call stop the test.
        EXPECT_EQ(r.run.status, 0) << Describe(r.run);
        return Dumps(r.trace, "runners");
    };
    const auto sameDay = play("2027-01-03", daily + TappedRace("btnStartDaily", 0.01) + "click btnGoStartMenu\nwait 1\n" +
                                                daily + TappedRace("btnStartDaily", 0.9));
    ASSERT_EQ(sameDay.size(), 2u);
    EXPECT_TRUE(Ghosts(sameDay[0]).empty());
    EXPECT_EQ(Ghosts(sameDay[1]).size(), 1u) << "the day's first win races along";
    // This race uses the folder the first day's wins were saved in, so an empty list means they
    // were passed over for the new date.
    const auto nextDay = play("2027-01-04", daily + TappedRace("btnStartDaily", 0.01));
    ASSERT_EQ(nextDay.size(), 1u);
    EXPECT_TRUE(Ghosts(nextDay[0]).empty()) << "another day is another race";
}
