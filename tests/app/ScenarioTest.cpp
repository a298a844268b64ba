/*
 * Plays prepared scripts against the real game, headless and in a fresh data folder, and checks
 * what the player would see and what is kept. RunScenario loads a script by name and runs it with
 * a fixed seed; the tests then read the dumps and events of the trace, and for the typed name the
 * saved file as well. The exit status is checked before the trace, because a script that stopped
 * early leaves dumps out. What is dumped, and how often, is decided in the script files, so a
 * change there has to be matched by the counts here.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/GameProcess.h"

using namespace mk::test;

namespace {

HeadlessRun RunScenario(const TempDir& dir, const std::string& name) {
    return RunHeadless(dir, ReadText(std::string(MANEKEN_TESTS_DIR) + "/scenarios/" + name), {"--seed", "5"});
}

// Returns a pointer into the array it was given, so the dump must outlive it; null when no entry
// has that name. Entries without a name count as unnamed and are passed over, provided the name
// asked for is not empty.
const nlohmann::json* FindUi(const nlohmann::json& ui, const std::string& name) {
    for (const auto& entry : ui)
        if (entry.value("name", "") == name) return &entry;
    return nullptr;
}

TEST(Scenario, StartUpInAnEmptyDataFolderShowsTheMenuDefaults) {
    TempDir dir;
    HeadlessRun r = RunScenario(dir, "startup.txt");
    ASSERT_EQ(r.run.status, 0) << Describe(r.run);
    auto scene = Dumps(r.trace, "scene");
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene[0]["index"], 0);
    EXPECT_EQ(scene[0]["count"], 25);
    auto ui = Dumps(r.trace, "ui");
    ASSERT_EQ(ui.size(), 1u);
    ASSERT_TRUE(FindUi(ui[0], "text_coins"));
    EXPECT_EQ((*FindUi(ui[0], "text_coins"))["text"], "50");
    EXPECT_EQ((*FindUi(ui[0], "text_curLevel"))["text"], "Level\r\n1");
    // Only the start of the default name is checked, not what follows "Player ".
    EXPECT_EQ((*FindUi(ui[0], "text_Name"))["text"].get<std::string>().rfind("Player ", 0), 0u);
    EXPECT_TRUE(FindUi(ui[0], "hand")) << "the first-level hint";
    auto prefs = Dumps(r.trace, "prefs");
    ASSERT_EQ(prefs.size(), 1u);
    EXPECT_TRUE(prefs[0].contains("NamePlayer"));
    EXPECT_FALSE(prefs[0].contains("Coins")) << "defaults are not written";
}

TEST(Scenario, TypingANameStoresItWhole) {
    TempDir dir;
    HeadlessRun r = RunScenario(dir, "type-name.txt");
    ASSERT_EQ(r.run.status, 0) << Describe(r.run);
    // Accented letters take two bytes in UTF-8 and the flag takes four, so a name cut or counted
    // by bytes would show up here. The same text is then expected on screen, in the dumped
    // preferences and in the file on disk.
    const std::string expected = "Ünïcödé Ñame 🏁 and more";
    auto ui = Dumps(r.trace, "ui");
    ASSERT_EQ(ui.size(), 1u);
    EXPECT_EQ((*FindUi(ui[0], "text_Name"))["text"], expected);
    EXPECT_EQ(Dumps(r.trace, "prefs")[0]["NamePlayer"], expected);
    const auto saved = nlohmann::json::parse(ReadText(dir / "data/prefs.json"));
    EXPECT_EQ(saved["NamePlayer"], expected);
}

TEST(Scenario, AClickReachesThePlayButtonAndTheLevelSceneFollows) {
    TempDir dir;
    HeadlessRun r = RunScenario(dir, "start-level.txt");
    ASSERT_EQ(r.run.status, 0) << Describe(r.run);
    std::vector<int> scenes;
    // The scene changes are collected in order, so the exact list {0, 1} also rules out a scene
    // loaded twice.
    for (const auto& line : r.trace)
        if (line["kind"] == "scene") scenes.push_back(line["index"]);
    EXPECT_EQ(scenes, (std::vector<int>{0, 1}));
    EXPECT_EQ(Dumps(r.trace, "scene")[0]["index"], 1);
    bool loggedStart = false;
    for (const auto& line : r.trace) loggedStart = loggedStart || (line["kind"] == "analytics" && line["name"] == "StartLevel_1");
    EXPECT_TRUE(loggedStart);
}

TEST(Scenario, ThePauseDialogHoldsEveryRunnerWhereItWas) {
    TempDir dir;
    HeadlessRun r = RunScenario(dir, "pause-holds.txt");
    ASSERT_EQ(r.run.status, 0) << Describe(r.run);
    const auto runners = Dumps(r.trace, "runners");
    ASSERT_EQ(runners.size(), 3u);
    ASSERT_EQ(runners[0].size(), 3u);
    EXPECT_EQ(runners[0], runners[1]) << "six seconds of pause moved nobody";
    // The player, who never taps, waits at the first hurdle; the bots race on.
    for (std::size_t i = 1; i < 3; ++i) EXPECT_NE(runners[1][i]["x"], runners[2][i]["x"]) << "racing again: " << i;
    // The time stands on the trace line around the dump, not in the dumped state, so the raw lines
    // are searched here.
    std::vector<double> times;
    for (const auto& line : r.trace)
        if (line.value("kind", "") == "dump" && line.value("what", "") == "runners") times.push_back(line["time"]);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[0], times[1]) << "no game time passed";
    EXPECT_GT(times[2], times[1]);
}

TEST(Scenario, ClicksOnHiddenOrCoveredButtonsStopTheRun) {
    // Each message starts with the script line of the click that failed, so lines added to these
    // scripts above the click change the expected number.
    const std::pair<const char*, const char*> cases[] = {
        {"click-hidden.txt", "line 3: click \"btnNextLevel\": not shown"},
        {"click-covered.txt", "line 5: click \"btnStartLevel\": covered by"},
    };
    for (auto [script, message] : cases) {
        TempDir dir;
        HeadlessRun r = RunScenario(dir, script);
        EXPECT_EQ(r.run.status, 1) << script;
        EXPECT_NE(r.run.err.find(message), std::string::npos) << script << "\n" << r.run.err;
    }
}

} // namespace
