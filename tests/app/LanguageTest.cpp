/*
 * Runs the game headless on one menu script for several pairs of system locale and stored
 * language, then reads the trace and the files left in the data folder. Each case takes the PLAY
 * label from two dumps, before and after the language button is pressed, and checks that the
 * language shown last is the one saved.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/GameProcess.h"

using namespace mk::test;

namespace {

// Takes the first `child` anywhere after `parent`, so a button without a label of its own would
// yield a later one's. With no match the result is empty; `i + 1 < size` also holds for an empty
// dump, where `size - 1` would wrap round.
std::string TextOf(const nlohmann::json& ui, const std::string& parent, const std::string& child = "label") {
    // Widgets are listed in tree order: the label follows its button.
    for (std::size_t i = 0; i + 1 < ui.size(); ++i)
        if (ui[i].value("name", "") == parent)
            for (std::size_t j = i + 1; j < ui.size(); ++j)
                if (ui[j].value("name", "") == child) return ui[j].value("text", "");
    return "";
}

// With empty `settings` no file is written, so the locale alone decides the first language.
HeadlessRun RunMenu(const TempDir& dir, const std::string& locale, const std::string& settings = "") {
    if (!settings.empty()) {
        std::filesystem::create_directories(dir / "data");
        WriteText(dir / "data/settings.json", settings);
    }
    RunOptions options;
    options.locale = locale;
    return RunHeadless(dir, ReadText(std::string(MANEKEN_TESTS_DIR) + "/scenarios/language.txt"), {"--seed", "5"},
                       options);
}

TEST(Language, FollowsTheSystemUnlessTheSettingsChooseAndTheChoiceIsKept) {
    struct Case {
        const char* locale;
        const char* settings;
        const char* play;      // PLAY in the language shown first
        const char* next;      // after one press on the language button
        const char* kept;      // settings.json's "language" afterwards
    };
    // Each press moves one language on from the one shown, not from the one stored: "tlh" shows
    // English, so the press gives "de", just as in the "C" case.
    const Case cases[] = {
        {"C", "", "PLAY", "SPIELEN", "de"},
        {"ru_RU.UTF-8", "", "ИГРАТЬ", "PLAY", "en"},
        {"pt_BR.UTF-8", R"({"language": "de"})", "SPIELEN", "JUGAR", "es"},
        {"fr_FR.UTF-8", R"({"language": "tlh"})", "PLAY", "SPIELEN", "de"},  // no such catalog: English
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.settings);
        TempDir dir;
        HeadlessRun r = RunMenu(dir, c.locale, c.settings);
        ASSERT_EQ(r.run.status, 0) << Describe(r.run);
        const auto ui = Dumps(r.trace, "ui");
        ASSERT_EQ(ui.size(), 2u);
        EXPECT_EQ(TextOf(ui[0], "btnStartLevel"), c.play);
        EXPECT_EQ(TextOf(ui[1], "btnStartLevel"), c.next) << "the menu changes language at once";
        const auto saved = nlohmann::json::parse(ReadText(dir / "data/settings.json"));
        EXPECT_EQ(saved.value("language", ""), c.kept);

        // What the system itself writes stays as it is in every language.
        bool login = false, start = false, adLog = false;
        // These names are compared in English in the Russian and German runs too, so a translated
        // event or log line would leave its flag false.
        for (const auto& line : r.trace) {
            if (line["kind"] == "analytics") {
                login = login || line["name"] == "login";
                start = start || line["name"] == "StartLevel_1";
            }
            if (line["kind"] == "log") adLog = adLog || line["text"] == "HandleRewardedAdLoaded event received";
        }
        EXPECT_TRUE(login && start && adLog);
        const auto prefs = nlohmann::json::parse(ReadText(dir / "data/prefs.json"));
        EXPECT_TRUE(prefs.contains("NamePlayer")) << "stored keys are the same";
    }
}

} // namespace
