// Bad input end to end, through the real game binary: a hand-edited preference file, a level
// cut in half, an unknown option, a data folder that cannot take a write. Each gets a clear
// message or a sensible default, and the game never crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/GameProcess.h"

namespace mk::test {
namespace {

using nlohmann::json;

std::string UiText(const json& ui, const std::string& name) {
    for (const auto& o : ui)
        if (o.value("name", "") == name) return o.value("text", "");
    return "(absent)";
}

bool Contains(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const auto& l : lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

// A name of 10,000 characters, emoji at both ends.
std::string LongName() { return "\xF0\x9F\x8F\x81Zo\xC3\xAB" + std::string(9995, 'x') + "\xF0\x9F\x98\x80"; }

TEST(ReliabilityBadInput, HandEditedPreferenceFileGivesDefaultsAndKeepsThePlayersEntries) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    fs::create_directories(dir / "data");
    const json edited = {{"NamePlayer", LongName()},
                         {"Coins", "lots"},                        // a text where a number belongs
                         {"CurLevel", json::parse("99999999999999999999")},  // past every integer
                         {"ActiveManeken", 999},                   // no such character
                         {"ActiveAnim", -7},
                         {"Maneken3", "yes"},
                         {"Rate_3", json::array({1})},
                         {"AdsCount", 1.5}};
    WriteText(dir / "data/prefs.json", edited.dump());

    // The menu, a race with the long name on its tag, drawn, and a purchase that writes the file.
    const HeadlessRun r = RunHeadless(dir, R"(frames 3
dump ui
screenshot )" + (dir / "menu.png") + R"(
click btnStartLevel
wait 2
click btnStartGame
wait 3
tap
wait 2
dump runners
screenshot )" + (dir / "race.png") + R"(
click btnSkipLevel
frames 2
ad watch
wait 2
dump prefs
quit
)", {"--seed", "3"});
    ASSERT_EQ(r.run.status, 0) << Describe(r.run);
    EXPECT_TRUE(fs::file_size(dir / "race.png") > 0);

    const auto ui = Dumps(r.trace, "ui");
    ASSERT_EQ(ui.size(), 1u);
    EXPECT_EQ(UiText(ui[0], "text_coins"), "50");             // the default balance
    EXPECT_EQ(UiText(ui[0], "text_curLevel"), "Level\r\n1");  // the default level
    const auto runners = Dumps(r.trace, "runners");
    ASSERT_EQ(runners.size(), 1u);
    ASSERT_FALSE(runners[0].empty());
    EXPECT_EQ(runners[0][0].value("namePlayer", ""), LongName());  // worn as typed, nothing cut off

    // Entries that are not numbers where numbers belong are named, each on its line.
    const auto errors = LogTexts(r.trace, "error");
    for (const char* key : {"CurLevel", "Rate_3", "AdsCount"})
        EXPECT_TRUE(Contains(errors, std::string("\"") + key + "\" is neither a 32-bit integer nor a text")) << key;
    EXPECT_TRUE(Contains(errors, "character id 999 has no template"));

    // The skip video moved the level on from the default, and the file still holds what the
    // game could not use: the player may fix it by hand.
    const json saved = json::parse(ReadText(dir / "data/prefs.json"), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("CurLevel", json()), 2);
    EXPECT_EQ(saved.value("NamePlayer", ""), LongName());
    EXPECT_EQ(saved.value("Coins", json()), "lots");
    EXPECT_EQ(saved.value("Rate_3", json()), json::array({1}));
}

// A level number outside the level set, typed into the file by hand, never reaches a scene index.
TEST(ReliabilityBadInput, LevelNumbersOutsideTheSetDoNotCrashTheStart) {
    // Below 1 reads as the first level; at or past the scene count the develop panel opens.
    const std::pair<const char*, int> cases[] = {{"-3", 1}, {"0", 1}, {"25", 0}, {"2147483647", 0}};
    for (auto [level, expectedScene] : cases) {
        SCOPED_TRACE(level);
        TempDir dir;
        ASSERT_FALSE(dir.Path().empty());
        fs::create_directories(dir / "data");
        WriteText(dir / "data/prefs.json", std::string("{\"CurLevel\": ") + level + "}");
        const HeadlessRun r = RunHeadless(dir, "frames 3\nclick btnStartLevel\nwait 3\ndump scene\nquit\n", {"--seed", "1"});
        ASSERT_EQ(r.run.status, 0) << Describe(r.run);
        const auto scene = Dumps(r.trace, "scene");
        ASSERT_EQ(scene.size(), 1u);
        EXPECT_EQ(scene[0].value("index", -1), expectedScene);
    }
}

TEST(ReliabilityBadInput, LevelFileCutInHalfIsRefusedWithAClearLine) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string whole = ReadText(MANEKEN_SOURCE_DIR "/data/levels/01-first-steps.tmj");
    ASSERT_GT(whole.size(), 100u);
    WriteText(dir / "cut.tmj", whole.substr(0, whole.size() / 2));

    const HeadlessRun r = RunHeadless(
        dir, "frames 3\nclick btnStartLevel\nwait 3\ndump scene\ndump ui\nclick btnCloseLevelRefused\nframes 1\ndump ui\nquit\n",
        {"--seed", "1", "--level", dir / "cut.tmj"});
    ASSERT_EQ(r.run.status, 0) << Describe(r.run);
    const auto errors = LogTexts(r.trace, "error");
    ASSERT_EQ(errors.size(), 1u) << r.traceText.substr(0, 3000);
    EXPECT_EQ(errors[0].rfind(dir / "cut.tmj" + ": file is cut short", 0), 0u) << errors[0];
    const auto scene = Dumps(r.trace, "scene");
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene[0].value("index", -1), 0);  // still in the menu, no half-built level

    // The player is told too, not only the log: the file and its first fault, until OK.
    const auto ui = Dumps(r.trace, "ui");
    ASSERT_EQ(ui.size(), 2u);
    auto shown = [](const json& widgets, const std::string& name) -> const json* {
        for (const json& w : widgets)
            if (w.value("name", "") == name) return &w;
        return nullptr;
    };
    const json* message = shown(ui[0], "message");
    ASSERT_NE(shown(ui[0], "levelRefusedPanel"), nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->value("text", "").rfind(dir / "cut.tmj" + ": file is cut short", 0), 0u) << *message;
    EXPECT_EQ(shown(ui[1], "levelRefusedPanel"), nullptr);
}

TEST(ReliabilityBadInput, CommandLineMistakesAreNamedWithoutStartingTheGame) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    WriteText(dir / "controls.txt", "frames 1\nju\x1b[2Jmp\x07\n");
    WriteText(dir / "huge.txt", std::string(10 << 20, 'x') + "\n");
    WriteText(dir / "quit.txt", "quit\n");
    WriteText(dir / "file", "not a folder");
    // A gigabyte that takes no room: only its first 16 MiB and a byte are ever read.
    WriteText(dir / "gigabyte.txt", "");
    fs::resize_file(dir / "gigabyte.txt", std::uintmax_t{1} << 30);
    const std::string traceTo = dir / "trace.jsonl";
    const std::vector<Case> cases = {
        {{"--frobnicate"}, 2, "maneken: unknown option: --frobnicate (see --help)"},
        {{"--headless"}, 2, "maneken: --headless needs --script FILE"},
        {{"--headless", "--script", dir / "missing.txt"}, 1, "maneken: cannot read the script " + dir / "missing.txt"},
        {{"--headless", "--script", dir.Path()}, 1, "maneken: the script " + dir.Path() + " is a folder"},
        {{"--seed", "-4", "--headless", "--script", dir / "missing.txt"}, 2, "--seed"},
        {{"--headless", "--script", dir / "controls.txt"}, 1, ":2: unknown command: \"ju\\x1b[2Jmp\\x07\""},
        {{"--headless", "--script", dir / "huge.txt"}, 1, ":1: unknown command: \"" + std::string(60, 'x') + "...\""},
        {{"--headless", "--script", dir / "gigabyte.txt"}, 1,
         "maneken: the script " + dir / "gigabyte.txt" + " is larger than 16 MiB"},
        {{"--headless", "--script", dir / "quit.txt", "--trace", traceTo, "--data-dir", dir / "file/data"}, 1,
         "maneken: cannot use the data folder " + dir / "file/data"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {GameBinary()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const RunResult r = RunProcess(argv);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.status, c.status) << Describe(r);
        const std::size_t at = r.err.find(c.message);
        EXPECT_NE(at, std::string::npos) << r.err.substr(0, 2000);
        // Said once, on one line, without a byte that would work on the terminal.
        EXPECT_EQ(r.err.find(c.message, at + 1), std::string::npos) << r.err.substr(0, 2000);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 2000);
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
        EXPECT_TRUE(r.out.empty()) << r.out.substr(0, 2000);
    }
}

// The disk is full (every file write past the limit fails, as under `ulimit -f 0`): the old file
// stays, each failed write-out says so once, the game plays on to the end of its script and its
// exit says that what changed is lost.
TEST(ReliabilityBadInput, FailingWriteOutKeepsTheOldFileAndPlayGoesOn) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    fs::create_directories(dir / "data");
    const std::string old = json{{"Coins", 5000}, {"CurLevel", 1}, {"NamePlayer", "Full Disk"}}.dump();
    WriteText(dir / "data/prefs.json", old);

    RunOptions full;
    full.fileSizeLimit = 0;
    // The trace goes to a pipe (not limited); a file trace would hit the limit too.
    WriteText(dir / "script.txt", R"(frames 3
click btnOpenShop
frames 2
click cellSkin1
frames 1
click btnBuyManeken
frames 2
click btnCloseShop
frames 2
click btnStartLevel
wait 2
click btnStartGame
wait 3
click btnSkipLevel
frames 2
ad watch
wait 2
dump prefs
dump scene
quit
)");
    const RunResult r = RunProcess({GameBinary(), "--headless", "--script", dir / "script.txt", "--data-dir", dir / "data",
                             "--seed", "2"},
                            full);
    ASSERT_EQ(r.status, 1) << Describe(r);
    const auto trace = TraceLines(r.out);

    // Play went on: the purchase and the skipped level are in the game, if not on disk.
    const auto prefs = Dumps(trace, "prefs");
    ASSERT_EQ(prefs.size(), 1u);
    EXPECT_EQ(prefs[0].value("Maneken1", 0), 1);
    EXPECT_EQ(prefs[0].value("CurLevel", 0), 2);
    const auto scene = Dumps(trace, "scene");
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene[0].value("index", -1), 0);

    EXPECT_EQ(ReadText(dir / "data/prefs.json"), old);
    int failedSaves = 0;
    for (const auto& line : LogTexts(trace, "error"))
        if (line.rfind("Could not save preferences to ", 0) == 0) ++failedSaves;
    // One line for the whole run of failures, however many write-outs were tried, and one at exit.
    EXPECT_EQ(failedSaves, 1);
    const auto errors = LogTexts(trace, "error");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "The progress of this game could not be saved to " + dir / "data/prefs.json" + "; it is lost");
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

} // namespace
} // namespace mk::test
