// The best won run of a level races along as a ghost when the level is raced again, played
// headless as a player would.
#include <gtest/gtest.h>

#include <string>

#include "support/GameProcess.h"

using namespace mk::test;

namespace {

const std::string kMapLevels = std::string(MANEKEN_TESTS_DIR) + "/fixtures/map";

// A race tapping every half second from `lag` seconds after the start; the runners are dumped
// a few taps in.
std::string TappedRace(const std::string& start, double lag) {
    std::string s = "click " + start + "\nwait 2\nclick btnStartGame\nwait " + std::to_string(lag) + "\n";
    for (int i = 0; i < 40; ++i) s += (i == 4 ? "dump runners\ntap\nwait 0.5\n" : "tap\nwait 0.5\n");
    return s;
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
    HeadlessRun first = RunHeadless(dir, "wait 2\n" + TappedRace("btnStartLevel", 0.01) + kAgainFromTheMap +
                                             TappedRace("btnMapLevel1", 0.9) + "quit\n",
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

    // Hidden from the settings panel, and made more solid, which is kept for the next run.
    HeadlessRun hidden = RunHeadless(dir, "wait 2\nclick btnOpenSettings\nwait 0.5\nclick btnToggleGhost\n"
                                          "click btnGhostOpacity\nclick btnCloseSettings\nwait 0.5\n"
                                          "click btnLevelMap\nwait 1\n" + TappedRace("btnMapLevel1", 0.9) + "quit\n",
                                     {"--seed", "5", "--levels", kMapLevels}, {}, data);
    ASSERT_EQ(hidden.run.status, 0) << Describe(hidden.run);
    const auto again = Dumps(hidden.trace, "runners");
    ASSERT_EQ(again.size(), 1u);
    const auto hiddenGhosts = Ghosts(again[0]);
    ASSERT_EQ(hiddenGhosts.size(), 1u);
    EXPECT_FALSE(hiddenGhosts[0]["shown"]);
    EXPECT_NEAR(hiddenGhosts[0]["opacity"].get<double>(), 0.75, 1e-6) << "one step up from the half";
    const std::string kept = ReadText(std::filesystem::path(data) / "settings.json");
    EXPECT_NE(kept.find("\"ghostShown\":false"), std::string::npos) << kept;
}
