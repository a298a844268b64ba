#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameProcess.h"

using namespace mk::test;

namespace {

std::vector<std::string> Focused(const nlohmann::json& ui) {
    std::vector<std::string> names;
    for (const auto& entry : ui)
        if (entry.value("focused", false)) names.push_back(entry["name"]);
    return names;
}

bool Logged(const HeadlessRun& r, const std::string& name) {
    for (const auto& line : r.trace)
        if (line["kind"] == "analytics" && line["name"] == name) return true;
    return false;
}

// The same road with the keyboard alone and with a game controller alone: win level 1, go on to
// level 2 from the win panel, leave it from the pause dialog, buy a skin in the shop.
TEST(KeyboardAndPadPlaythrough, EveryScreenWorksWithoutAPointer) {
    for (const char* script : {"playthrough-keyboard.txt", "playthrough-pad.txt"}) {
        SCOPED_TRACE(script);
        TempDir dir;
        HeadlessRun r = RunHeadless(dir, ReadText(std::string(MANEKEN_TESTS_DIR) + "/scenarios/" + script),
                                    {"--seed", "5", "--levels", std::string(MANEKEN_TESTS_DIR) + "/fixtures/playthrough"});
        ASSERT_EQ(r.run.status, 0) << Describe(r.run);
        EXPECT_TRUE(Logged(r, "WonLevel_1"));
        EXPECT_TRUE(Logged(r, "StartLevel_2")) << "NEXT on the win panel";
        EXPECT_TRUE(Logged(r, "select_content")) << "the skin was bought";

        const auto ui = Dumps(r.trace, "ui");
        ASSERT_EQ(ui.size(), 5u);
        const std::vector<std::vector<std::string>> expected = {
            {"btnStartLevel"},  // the win panel starts on NEXT
            {"btnOtvetNo"},     // the pause dialog on RACE
            {"btnOpenShop"},    // moved down from PLAY
            {"btnBuyManeken"},  // moved from the skin to its price
            {"btnStartLevel"},  // the shop closed: back on PLAY
        };
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Focused(ui[i]), expected[i]) << "dump " << i;

        const auto scenes = Dumps(r.trace, "scene");
        ASSERT_EQ(scenes.size(), 3u);
        EXPECT_EQ(scenes[1]["index"], 2);
        EXPECT_EQ(scenes[2]["index"], 0) << "QUIT in the pause dialog";
        const auto prefs = Dumps(r.trace, "prefs");
        ASSERT_EQ(prefs.size(), 1u);
        EXPECT_EQ(prefs[0]["Maneken1"], 1);
        EXPECT_EQ(prefs[0]["ActiveManeken"], 1);
        EXPECT_EQ(prefs[0]["Coins"], 0);
    }
}

} // namespace
