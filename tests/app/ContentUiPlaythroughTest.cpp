// The real `maneken` binary, headless, on the play-through script with a fixed seed: win,
// triple the reward by video, lose, skip by video, buy a skin and race in it. The trace and the
// preference file it leaves behind tell whether the game did all of it.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDirs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kBinary = MANEKEN_BINARY_DIR "/maneken";
const std::string kScript = MANEKEN_TESTS_DIR "/scenarios/playthrough.txt";
const std::string kLevels = MANEKEN_TESTS_DIR "/fixtures/playthrough";

// Runs the program with these arguments (no shell); its exit status, or -1.
int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Trace {
    std::vector<json> lines;

    explicit Trace(const std::string& path) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) lines.push_back(json::parse(line));
    }
    std::vector<std::string> Names(const std::string& kind) const {
        std::vector<std::string> out;
        for (const json& l : lines)
            if (l.value("kind", "") == kind) out.push_back(l.value("name", ""));
        return out;
    }
    int Count(const std::string& kind, const std::string& name) const {
        const auto names = Names(kind);
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // The dumps of one kind, in order.
    std::vector<json> Dumps(const std::string& what) const {
        std::vector<json> out;
        for (const json& l : lines)
            if (l.value("kind", "") == "dump" && l.value("what", "") == what) out.push_back(l["data"]);
        return out;
    }
};

const json* Widget(const json& ui, const std::string& name) {
    for (const json& w : ui)
        if (w.value("name", "") == name) return &w;
    return nullptr;
}

bool Has(const json& ui, const std::string& name) { return Widget(ui, name) != nullptr; }

} // namespace

TEST(ContentUiPlaythrough, WinTripleLoseSkipBuyAndWear) {
    if (!fs::exists(kBinary)) GTEST_SKIP() << "build the maneken target first: " << kBinary;
    const fs::path dir = mk::test::FreshDir("playthrough");
    fs::create_directories(dir / "data");
    const std::string trace = (dir / "trace.jsonl").string();
    ASSERT_EQ(RunProgram({kBinary, "--headless", "--script", kScript, "--trace", trace, "--data-dir", (dir / "data").string(),
                   "--seed", "7", "--levels", kLevels}),
              0)
        << "see " << trace;
    const Trace t(trace);

    // Scenes: the menu, level 1, level 2, the menu, level 3.
    std::vector<int> scenes;
    for (const json& l : t.lines)
        if (l.value("kind", "") == "scene") scenes.push_back(l.value("index", -1));
    EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2, 0, 3}));
    const auto sceneDumps = t.Dumps("scene");
    ASSERT_EQ(sceneDumps.size(), 5u);
    EXPECT_EQ(sceneDumps[1]["index"], 1);
    EXPECT_EQ(sceneDumps[1]["count"], 4);
    EXPECT_EQ(sceneDumps[4]["index"], 3);

    // Bus: two races started, one won, one lost, two videos paid out.
    EXPECT_EQ(t.Count("bus", "StartGame"), 2);
    EXPECT_EQ(t.Count("bus", "WinLevel"), 1);
    EXPECT_GE(t.Count("bus", "LooseLevel"), 1);
    EXPECT_EQ(t.Count("bus", "RewardVideo"), 2);
    EXPECT_EQ(t.Count("bus", "OnLoadLevel"), 3);

    // Analytics, in the order the player did things.
    const auto events = t.Names("analytics");
    const std::vector<std::string> expected = {"login",       "StartLevel_1", "level_start", "WonLevel_1",
                                               "StartLevel_2", "level_start",  "login",       "Open_shop",
                                               "select_content", "StartLevel_3", "level_start"};
    auto at = events.begin();
    for (const std::string& name : expected) {
        at = std::find(at, events.end(), name);
        ASSERT_NE(at, events.end()) << name << " missing or out of order";
        ++at;
    }
    for (const json& l : t.lines) {
        if (l.value("kind", "") == "analytics" && l.value("name", "") == "select_content") {
            EXPECT_EQ(l["params"]["item_id"], 1);
        }
    }

    const auto ui = t.Dumps("ui");
    ASSERT_EQ(ui.size(), 5u);
    // The win panel: stage, reward, the x3 video button ready, the direct x3 button hidden.
    ASSERT_TRUE(Has(ui[0], "winMenu"));
    EXPECT_TRUE(Has(ui[0], "leadersMenu"));
    EXPECT_EQ((*Widget(ui[0], "textStage"))["text"], "STAGE 1");
    EXPECT_EQ((*Widget(ui[0], "rewardText"))["text"], "Reward +50");
    ASSERT_TRUE(Has(ui[0], "btnRewardX3"));
    EXPECT_EQ((*Widget(ui[0], "btnRewardX3"))["interactable"], true);
    EXPECT_FALSE(Has(ui[0], "btnRevardX3"));
    EXPECT_FALSE(Has(ui[0], "btnJump"));
    EXPECT_EQ((*Widget(ui[0], "text_coins"))["text"], "100");
    // After the video: paid and said so, the button gone and no hole where it was: the rest
    // of the column moves down to the middle.
    EXPECT_FALSE(Has(ui[1], "btnRewardX3"));
    EXPECT_EQ((*Widget(ui[1], "text_coins"))["text"], "200");
    EXPECT_EQ((*Widget(ui[1], "rewardText"))["text"], "Reward +150");
    EXPECT_LT((*Widget(ui[1], "rewardText"))["rect"][1].get<float>(), (*Widget(ui[0], "rewardText"))["rect"][1].get<float>());
    // The player won from the front.
    const auto runners = t.Dumps("runners");
    ASSERT_EQ(runners.size(), 2u);
    for (const json& r : runners[0]) {
        if (r["isBot"]) continue;
        EXPECT_EQ(r["win"], true);
        EXPECT_EQ(r["laps"], 0);
        EXPECT_EQ(r["position"], 1);
    }

    // The lose panel, then the skip: again and skip gone, next level offered.
    ASSERT_TRUE(Has(ui[2], "looseMenu"));
    EXPECT_FALSE(Has(ui[2], "winMenu"));
    EXPECT_TRUE(Has(ui[2], "btnAgain"));
    EXPECT_TRUE(Has(ui[2], "btnNextLevelAds"));
    EXPECT_FALSE(Has(ui[2], "btnNextLevel"));
    EXPECT_EQ((*Widget(ui[2], "curLevelLooseText"))["text"], "STAGE 2");
    EXPECT_FALSE(Has(ui[3], "btnAgain"));
    EXPECT_FALSE(Has(ui[3], "btnNextLevelAds"));
    EXPECT_TRUE(Has(ui[3], "btnNextLevel"));
    EXPECT_EQ((*Widget(ui[2], "hint"))["text"], "Jump at the right moment and try again!");
    EXPECT_EQ((*Widget(ui[3], "hint"))["text"], "Level skipped: on to the next one!");

    // The next race's loading panel presents the player in the skin just bought.
    const json& loading = ui[4];
    ASSERT_TRUE(Has(loading, "PanelLoadder"));
    auto slot1 = std::find_if(loading.begin(), loading.end(), [](const json& w) { return w["name"] == "slot1"; });
    ASSERT_NE(slot1, loading.end());
    ASSERT_NE(slot1 + 1, loading.end());
    EXPECT_EQ((*(slot1 + 1))["name"], "maneken1");
    EXPECT_EQ(runners[1].size(), 3u);

    const auto prefs = t.Dumps("prefs");
    ASSERT_EQ(prefs.size(), 3u);
    EXPECT_EQ(prefs[0]["CurLevel"], 2);
    EXPECT_EQ(prefs[0]["Coins"], 200);
    EXPECT_EQ(prefs[1]["CurLevel"], 3);
    EXPECT_EQ(prefs[1]["Coins"], 200) << "a skip pays nothing";
    EXPECT_EQ(prefs[2]["Coins"], 100);

    // What the run left in the data folder.
    std::ifstream file(dir / "data" / "prefs.json");
    ASSERT_TRUE(file.good());
    const json stored = json::parse(file);
    EXPECT_EQ(stored["CurLevel"], 3);
    EXPECT_EQ(stored["Coins"], 100);
    EXPECT_EQ(stored["ActiveManeken"], 1);
    EXPECT_EQ(stored["Maneken1"], 1);
    EXPECT_EQ(stored["AdsCount"], 2);
    EXPECT_TRUE(stored["NamePlayer"].is_string());
    EXPECT_TRUE(fs::exists(dir / "data" / "analytics.jsonl"));
}
