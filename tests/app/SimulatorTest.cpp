// The race simulator over the shipped level set, the level files themselves, and the
// simulator's own verdicts on small tracks built to end, to stick and to run for ever.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "assembly/PlayerModels.h"
#include "common/SimApp.h"
#include "common/SimJobs.h"
#include "common/SimOptions.h"
#include "common/SimRace.h"
#include "common/SimReport.h"
#include "assembly/LevelList.h"
#include "platform/Log.h"
#include "level/LevelFile.h"

namespace mk {
namespace {

namespace fs = std::filesystem;

// Races per level for the bot and for the masher; the seeds run upwards from 1, so the same races
// come back in each run of the suite.
constexpr int kSeedsPerLevel = 20;
constexpr int kMasherSeedsPerLevel = 10;

// A failed lookup is recorded as a test failure and still returns an empty list, so a caller that
// indexes the list has to check its size or use at().
std::vector<std::string> ShippedLevels() {
    std::string error;
    std::vector<std::string> files = ShippedLevelFiles(&error);
    if (files.empty()) ADD_FAILURE() << error;
    return files;
}

std::string Fixture(const std::string& name) { return std::string(MANEKEN_TESTS_DIR) + "/fixtures/levels/" + name; }

// Silences the log's echo to standard error while it lives. The destructor turns the echo on
// whatever it was before, so with two nested guards the end of the inner one would end the silence
// for both.
struct QuietLog {
    QuietLog() { Log::SetEchoToStderr(false); }
    ~QuietLog() { Log::SetEchoToStderr(true); }
};

// A level file written for one test and removed after it.
class TempLevel {
public:
    // The process id keeps test processes that run side by side apart, and the counter keeps
    // several levels of one process apart.
    explicit TempLevel(const std::string& json) {
        dir_ = fs::temp_directory_path() / ("maneken-sim-test-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(counter_++));
        fs::create_directories(dir_);
        // The name begins with a number like those of the shipped files, so the folder can also be
        // used as a level set whose level 1 is this file.
        path_ = (dir_ / "01-test.tmj").string();
        // The unnamed stream is closed at the end of the statement, so the file is complete on
        // disk before anything reads it.
        std::ofstream(path_) << json;
    }
    ~TempLevel() {
        // The error code overload is used so that a failed removal does not throw out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const std::string& Path() const { return path_; }
    std::string Dir() const { return dir_.string(); }

private:
    static inline int counter_ = 0;
    fs::path dir_;
    std::string path_;
};

// A Tiled map written in units (one 32 px tile), y up; the helpers turn them into pixels.
struct MapBuilder {
    int width = 40, height = 12;
    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json properties = nlohmann::json::array();
    // The id for the next object. Ids start at 1 and rise by one, and Json() writes this value as
    // nextobjectid, which must be greater than the ids in use.
    int nextId = 1;

    // Takes the lower left and upper right corners, y up, and returns the id of the new object.
    // Tiled places a rectangle by its upper left corner with y down, so the top edge y1 is the one
    // to flip: a floor from y 0 to 2 in a map 12 high gets y = (12 - 2) * 32 = 320 and a height of
    // 64. The height of the map must therefore be set before objects are added.
    int Rect(const std::string& type, double x0, double y0, double x1, double y1,
             nlohmann::json props = nlohmann::json::array()) {
        nlohmann::json o = {{"id", nextId},        {"name", type},
                            {"type", type},        {"x", x0 * 32},
                            {"y", (height - y1) * 32}, {"width", (x1 - x0) * 32},
                            {"height", (y1 - y0) * 32}, {"rotation", 0},
                            {"visible", true}};
        if (!props.empty()) o["properties"] = props;
        objects.push_back(o);
        return nextId++;
    }
    // The same flip for a single point: (5, 3) in a map 12 high becomes x = 160, y = 288.
    int Point(const std::string& type, double x, double y) {
        objects.push_back({{"id", nextId}, {"name", type}, {"type", type}, {"point", true}, {"x", x * 32},
                           {"y", (height - y) * 32}, {"width", 0}, {"height", 0}, {"rotation", 0},
                           {"visible", true}});
        return nextId++;
    }
    // These two build a custom property in the form Tiled stores it, with name, type and value, to
    // be listed in the last argument of Rect.
    static nlohmann::json Bool(const std::string& name, bool v) { return {{"name", name}, {"type", "bool"}, {"value", v}}; }
    static nlohmann::json Float(const std::string& name, double v) {
        return {{"name", name}, {"type", "float"}, {"value", v}};
    }
    // Laps is a property of the map and not of an object. Without this call Json() writes no
    // properties, and the number of laps is left to the level reader.
    void Laps(int laps) { properties.push_back({{"name", "laps"}, {"type", "int"}, {"value", laps}}); }

    // Wraps the objects in a finite, orthogonal map with a single object layer. Nothing is
    // consumed, so more objects can be added afterwards and the map written again.
    std::string Json() const {
        nlohmann::json map = {{"compressionlevel", -1},
                              {"height", height},
                              {"width", width},
                              {"infinite", false},
                              {"orientation", "orthogonal"},
                              {"renderorder", "right-down"},
                              {"tiledversion", "1.8.2"},
                              {"version", "1.8"},
                              {"type", "map"},
                              {"tilewidth", 32},
                              {"tileheight", 32},
                              {"tilesets", nlohmann::json::array()},
                              {"nextlayerid", 2},
                              {"nextobjectid", nextId},
                              {"layers",
                               {{{"id", 1},
                                 {"name", "Track"},
                                 {"type", "objectgroup"},
                                 {"draworder", "topdown"},
                                 {"opacity", 1},
                                 {"visible", true},
                                 {"x", 0},
                                 {"y", 0},
                                 {"objects", objects}}}}};
        if (!properties.empty()) map["properties"] = properties;
        return map.dump(1);
    }
};

// A walled floor between two direction markers that the runners pace to and fro; each test
// adds its finish line and obstacles.
MapBuilder Loop() {
    MapBuilder m;
    m.Rect("ground", 0, 0, 40, 2);
    m.Rect("wall", 0, 2, 1, 12);
    m.Rect("wall", 39, 2, 40, 12);
    // The marker near the left wall sends runners right and the one near the right wall sends them
    // left, so they turn before they reach either wall.
    m.Rect("direction", 2, 2, 3, 5, {MapBuilder::Bool("right", true)});
    m.Rect("direction", 37, 2, 38, 5, {MapBuilder::Bool("right", false)});
    m.Point("start", 5, 3);
    return m;
}

// Reads the level and runs one race on it. A level that is refused records a failure and gives an
// empty result, so tests check the number of runners before they index them.
RaceResult RaceOn(const std::string& path, std::uint64_t seed, const SimLimits& limits = {},
                  const PlayerModel& player = BotPlayer()) {
    const LevelReadResult read = ReadLevelFile(path);
    EXPECT_TRUE(read.Ok()) << (read.faults.empty() ? "" : read.faults[0]);
    if (!read.Ok()) return {};
    return SimulateRace(*read.level, seed, limits, player);
}

// An unknown name fails the test and falls back to the bot, so the returned reference is valid in
// either case.
const PlayerModel& Model(const std::string& name) {
    const PlayerModel* model = FindPlayerModel(name);
    EXPECT_TRUE(model) << name;
    return model ? *model : BotPlayer();
}

// ---- the shipped levels ------------------------------------------------------------------

class ShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, EveryRaceEndsWithoutAStuckRunner) {
    QuietLog quiet;
    std::vector<std::string> faults;
    // The arguments are the file, its number, the number of races and the first seed, so each
    // level is raced with seeds 1 to 20.
    const std::optional<LevelRaces> level = SimulateLevelFile(GetParam(), 1, kSeedsPerLevel, 1, faults);
    ASSERT_TRUE(level) << (faults.empty() ? "refused" : faults[0]);
    ASSERT_EQ(static_cast<int>(level->races.size()), kSeedsPerLevel);
    for (const RaceResult& race : level->races) {
        EXPECT_TRUE(race.Ended()) << RaceText(*level, race);
        // Exactly one outcome may be announced: none would leave the race without an end for the
        // player, and two would mean it was decided twice.
        EXPECT_EQ(race.announcedOutcomes, 1) << RaceText(*level, race);
        EXPECT_TRUE(race.errors.empty()) << RaceText(*level, race);
        // Somebody completed a lap: the finish line is on the loop.
        int laps = 0;
        for (const RunnerResult& r : race.runners) laps += static_cast<int>(r.lapTimes.size());
        EXPECT_GT(laps, 0) << RaceText(*level, race);
    }
    const LevelSummary s = Summarize(*level);
    // Laps of a real track take seconds, not frames; a lap of a second would mean the finish
    // line is crossed twice per loop.
    EXPECT_GE(s.lapMin, 5.0) << GetParam();
}

// A player who taps at any moment, on walls, ropes and swings too, never traps a runner.
TEST_P(ShippedLevel, AMasherIsNeverStuck) {
    QuietLog quiet;
    // A set of one level and one model, with 10 races from seed 1 on a single job. A refused file
    // leaves levels empty, which the size check catches before levels[0] is used.
    const SetRaces set = SimulateLevelSet({{1, GetParam()}}, {Model("masher")}, kMasherSeedsPerLevel, 1, 1);
    ASSERT_EQ(set.levels.size(), 1u) << (set.refused.empty() ? "refused" : set.refused[0]);
    for (const RaceResult& race : set.levels[0].races) EXPECT_TRUE(race.Ended()) << RaceText(set.levels[0], race);
}

INSTANTIATE_TEST_SUITE_P(Simulator, ShippedLevel, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so other characters are replaced: 01-first-steps.tmj becomes
                             // L01_first_steps. The cast is needed because isalnum is undefined
                             // for negative char values. File names must still differ after the
                             // replacement, since test names have to be unique.
                             std::string name = fs::path(param.param).stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return "L" + name;
                         });

// The NEXT OUT badge warns the runner the knock-out rule takes: over races of every shipped
// level, the runner it marked when a knock-out came is the one knocked out nine times in ten.
TEST(SimulatorLevelSet, TheNextOutBadgeMarksWhoGoesInNineKnockOutsOfTen) {
    QuietLog quiet;
    std::vector<LevelRaces> levels;
    int number = 0;
    for (const std::string& file : ShippedLevels()) {
        std::vector<std::string> faults;
        std::optional<LevelRaces> level = SimulateLevelFile(file, ++number, 10, 1, faults);
        ASSERT_TRUE(level) << file;
        levels.push_back(std::move(*level));
    }
    int knockOuts = 0, foreseen = 0;
    for (const LevelRaces& level : levels) {
        const LevelSummary s = Summarize(level);
        knockOuts += s.knockOuts;
        foreseen += s.knockOutsForeseen;
    }
    // A share taken over a handful of knock-outs would say little, so more than 100 are required
    // first.
    ASSERT_GT(knockOuts, 100);
    // Nine in ten, written in whole numbers to avoid rounding: with 200 knock-outs, 180 foreseen
    // give 1800 >= 1800 and pass, while 179 give 1790 and fail.
    EXPECT_GE(foreseen * 10, knockOuts * 9) << foreseen << " of " << knockOuts;
    const std::string summary = SummaryText(levels);
    EXPECT_NE(summary.find("NEXT OUT badge on the runner knocked out: " + std::to_string(foreseen) + " of " +
                           std::to_string(knockOuts)),
              std::string::npos)
        << summary;
}

TEST(SimulatorLevelSet, HasTwentyFourLevelsAndEveryElementKindInThreeOfThem) {
    const std::vector<std::string> files = ShippedLevels();
    EXPECT_GE(files.size(), 24u);
    // Sets of file names, so many objects of one kind within one level count as one level.
    std::map<ElementKind, std::set<std::string>> levelsWith;
    std::set<std::string> themes;
    for (const std::string& file : files) {
        const LevelReadResult read = ReadLevelFile(file);
        ASSERT_TRUE(read.Ok()) << read.faults[0];
        for (const LevelElement& e : read.level->elements) levelsWith[e.kind].insert(file);
        themes.insert(read.level->settings.theme);
    }
    // Walks the enum by value from Ground to Anchor, so a kind placed outside these two would not
    // be checked. For a kind found in no level, operator[] creates an empty set, whose size of 0
    // fails the expectation.
    for (int k = static_cast<int>(ElementKind::Ground); k <= static_cast<int>(ElementKind::Anchor); ++k) {
        const auto kind = static_cast<ElementKind>(k);
        EXPECT_GE(levelsWith[kind].size(), 3u) << KindName(kind) << " is in fewer than three levels";
    }
    EXPECT_GE(themes.size(), 7u) << "every theme is used";
}

TEST(SimulatorLevelSet, TheFirstLevelTeachesTheJump) {
    const std::vector<std::string> files = ShippedLevels();
    ASSERT_FALSE(files.empty());
    // The first level is the front of the list, so this counts on ShippedLevelFiles returning the
    // files in playing order.
    const LevelReadResult first = ReadLevelFile(files.front());
    ASSERT_TRUE(first.Ok());
    bool training = false;
    for (const LevelElement& e : first.level->elements) training = training || e.kind == ElementKind::Training;
    EXPECT_TRUE(training);
}

// One shell word, whatever the path holds.
std::string ShellQuoted(const std::string& text) {
    // Inside single quotes a POSIX shell takes each character as it is, except the quote itself.
    // That one is written by closing the quotes, adding an escaped quote and opening them again:
    // it's becomes 'it'\''s'.
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Debian's Tiled opens every shipped file; what it saves back is still a valid level with the
// same objects.
TEST(SimulatorLevelSet, TiledOpensEveryFile) {
    // Without Tiled on the path the test is skipped, not failed.
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "tiled is not installed";
    const fs::path out = fs::temp_directory_path() / ("maneken-tiled-" + std::to_string(::getpid()));
    fs::create_directories(out);
    for (const std::string& file : ShippedLevels()) {
        const fs::path exported = out / fs::path(file).filename();
        // The offscreen platform lets the Qt program run on a machine without a display. Both
        // paths are quoted because the command goes through a shell.
        const std::string command = "QT_QPA_PLATFORM=offscreen tiled --export-map json " + ShellQuoted(file) + " " +
                                    ShellQuoted(exported.string()) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << "tiled could not open " << file;
        const LevelReadResult original = ReadLevelFile(file);
        const LevelReadResult saved = ReadLevelFile(exported.string());
        ASSERT_TRUE(saved.Ok()) << saved.faults[0];
        ASSERT_TRUE(original.Ok());
        EXPECT_EQ(saved.level->elements.size(), original.level->elements.size()) << file;
    }
    std::error_code ignored;
    fs::remove_all(out, ignored);
}

// ---- the simulator's verdicts --------------------------------------------------------------

TEST(Simulator, ARaceOnTheFixtureEndsWithLapTimesAndAWinner) {
    QuietLog quiet;
    const RaceResult race = RaceOn(Fixture("minimal.tmj"), 7);
    ASSERT_EQ(race.runners.size(), 3u);
    EXPECT_TRUE(race.Ended()) << OutcomeName(race.outcome);
    // Runner 0 is the player's and the others are bots; the tests below rely on this order when
    // they look at runners[0].
    EXPECT_TRUE(race.runners[0].player);
    EXPECT_FALSE(race.runners[1].player);
    EXPECT_GT(race.gameSeconds, 5);
    EXPECT_LT(race.gameSeconds, 120);
    // A race can end by the player being knocked out before anyone has won, so a winner is
    // required for the other outcomes alone.
    if (race.outcome != RaceOutcome::PlayerKnockedOut) {
        EXPECT_FALSE(race.winner.empty());
    }
    // Runners may tie on a track without jumps; the winner is one of those that finished.
    bool winnerFinished = race.winner.empty();
    for (const RunnerResult& r : race.runners) {
        winnerFinished = winnerFinished || (r.finished && r.name == race.winner);
        for (const double lap : r.lapTimes) EXPECT_GT(lap, 0);
    }
    EXPECT_TRUE(winnerFinished) << race.winner;
}

TEST(Simulator, TheSameSeedGivesTheSameRace) {
    QuietLog quiet;
    const RaceResult a = RaceOn(Fixture("minimal.tmj"), 11);
    const RaceResult b = RaceOn(Fixture("minimal.tmj"), 11);
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.winner, b.winner);
    // This comparison accepts a difference of a few units in the last place, while the lap times
    // below are compared as vectors and must match exactly.
    EXPECT_DOUBLE_EQ(a.gameSeconds, b.gameSeconds);
    ASSERT_EQ(a.runners.size(), b.runners.size());
    for (std::size_t i = 0; i < a.runners.size(); ++i) EXPECT_EQ(a.runners[i].lapTimes, b.runners[i].lapTimes);
}

// Only bot jump points make the player's runner jump: over a hurdle with a sure jump point it
// completes its laps like the bots; with a point that never fires it stands at the hurdle and
// the simulator calls it stuck.
TEST(Simulator, ThePlayersRunnerJumpsWhereBotsDo) {
    QuietLog quiet;
    for (const double chance : {100.0, 0.0}) {
        MapBuilder m = Loop();
        m.Laps(1);
        m.Rect("ground", 20, 2, 21, 3);  // a hurdle, met running right
        // The jump zone ends at 19.8, just before the hurdle at 20, and reaches from a little
        // below the floor's surface at y 2 to 2.4, where the runners' feet pass. The chance is in
        // percent: 100 fires on each pass and 0 on none.
        m.Rect("botjump", 15, 1.9, 19.8, 2.4,
               {MapBuilder::Bool("right", true), MapBuilder::Bool("firstJump", true), MapBuilder::Float("chance", chance)});
        // The finish lies behind the hurdle as seen from the start at x 5, so no first lap can be
        // completed without the jump.
        m.Rect("finish", 28, 2, 29, 6);
        TempLevel level(m.Json());
        const RaceResult race = RaceOn(level.Path(), 3);
        ASSERT_EQ(race.runners.size(), 3u);
        if (chance > 0) {
            EXPECT_TRUE(race.Ended()) << OutcomeName(race.outcome);
            // The race is over when the first runner crosses; the player's is over the hurdle.
            EXPECT_GT(race.runners[0].position.x, 21);
        } else {
            EXPECT_EQ(race.outcome, RaceOutcome::Stuck);
            bool someoneStuck = false;
            for (const RunnerResult& r : race.runners) someoneStuck = someoneStuck || r.stuckAt.has_value();
            EXPECT_TRUE(someoneStuck);
            // Found after 20 s without progress, not before.
            EXPECT_GE(race.gameSeconds, 20);
            // The upper bound leaves up to 10 s for the way to the hurdle on top of the 20 s of
            // standing there.
            EXPECT_LT(race.gameSeconds, 30);
        }
    }
}

// A hurdle whose jump point never fires for a bot: the bot model stands at it, while the
// models that tap at jump points whatever their chance, the masher's random taps and a steady
// beat get the player's runner over it.
TEST(SimulatorPlayerModels, WhoGetsOverAHurdleThatBotsNeverJump) {
    QuietLog quiet;
    MapBuilder m = Loop();
    m.Laps(1);
    m.Rect("ground", 20, 2, 21, 3);
    m.Rect("botjump", 15, 1.9, 19.8, 2.4,
           {MapBuilder::Bool("right", true), MapBuilder::Bool("firstJump", true), MapBuilder::Float("chance", 0)});
    m.Rect("finish", 28, 2, 29, 6);
    TempLevel level(m.Json());
    // 8 s without progress are enough to call a runner stuck here, which keeps the bot's case
    // short.
    SimLimits limits;
    limits.stuckSeconds = 8;
    for (const char* name : {"bot", "masher", "perfect", "good", "casual", "rhythm-0.8"}) {
        const RaceResult race = RaceOn(level.Path(), 3, limits, Model(name));
        ASSERT_EQ(race.runners.size(), 3u) << name;
        // The result carries the name of the model that played, which the reports use to tell the
        // models apart.
        EXPECT_EQ(race.player, name);
        if (std::string(name) == "bot") {
            EXPECT_EQ(race.outcome, RaceOutcome::Stuck);
        } else {
            // Over the hurdle and across the line: the bots never jump it, so the player wins.
            EXPECT_EQ(race.outcome, RaceOutcome::PlayerWon) << name << ": " << OutcomeName(race.outcome);
        }
    }
}

TEST(SimulatorPlayerModels, ASeedGivesTheSameRaceForEveryModel) {
    QuietLog quiet;
    // The third shipped level; at() throws if the set is shorter, where plain indexing would read
    // past the end.
    const std::string level = ShippedLevels().at(2);
    for (const PlayerModel& model : PlayerModels()) {
        const RaceResult a = RaceOn(level, 5, {}, model);
        const RaceResult b = RaceOn(level, 5, {}, model);
        EXPECT_EQ(a.outcome, b.outcome) << model.name;
        EXPECT_DOUBLE_EQ(a.gameSeconds, b.gameSeconds) << model.name;
        ASSERT_EQ(a.runners.size(), b.runners.size());
        for (std::size_t i = 0; i < a.runners.size(); ++i) EXPECT_EQ(a.runners[i].lapTimes, b.runners[i].lapTimes);
    }
}

// Races on worker threads give exactly what races one after another give: every field of
// every race but the wall time, in the same order.
TEST(SimulatorJobs, ResultsAreThoseOfOneJob) {
    QuietLog quiet;
    const std::vector<std::string> files = ShippedLevels();
    // Guards files[11] below, the highest index used.
    ASSERT_GE(files.size(), 12u);
    const std::vector<LevelChoice> choices = {{1, files[0]}, {9, files[8]}, {12, files[11]}};
    // Four races per level and model with seeds 7 to 10. The last argument is the number of jobs,
    // the one thing that differs between the two calls.
    const SetRaces one = SimulateLevelSet(choices, PlayerModels(), 4, 7, 1);
    std::vector<std::string> heard;
    // The callback appends to heard without a lock, so it relies on being called for one race at a
    // time. The checks below also need the calls in task order, whichever worker finishes first.
    const SetRaces four = SimulateLevelSet(choices, PlayerModels(), 4, 7, 4, [&](const LevelRaces& l, const RaceResult& r) {
        heard.push_back(l.file + " " + r.player + " " + std::to_string(r.seed));
    });
    ASSERT_TRUE(four.error.empty()) << four.error;
    EXPECT_EQ(four.timing.jobs, 4);
    ASSERT_EQ(one.levels.size(), four.levels.size());
    // Three levels, each model, four races. The order is by level, then model, then seed, so the
    // last entry is level 12 with the last model and seed 7 + 4 - 1 = 10.
    ASSERT_EQ(heard.size(), 3u * PlayerModels().size() * 4);
    EXPECT_EQ(heard.front(), "01-first-steps.tmj bot 7") << "heard in task order";
    EXPECT_EQ(heard.back(), "12-grand-tour.tmj " + PlayerModels().back().name + " 10");
    // Elapsed time and speed change from run to run even when the races are equal, so they are
    // removed from the summaries, and the elapsed time from each race, before the reports are
    // compared.
    auto withoutWallTimes = [](const std::vector<LevelRaces>& levels) {
        nlohmann::json out = ReportJson(levels)["levels"];
        for (nlohmann::json& level : out) {
            level["summary"].erase("wallSeconds");
            level["summary"].erase("speed");
            for (nlohmann::json& race : level["races"]) race.erase("wallSeconds");
        }
        return out;
    };
    EXPECT_EQ(withoutWallTimes(one.levels), withoutWallTimes(four.levels));
    // Unrounded too: the lap times are the same doubles.
    for (std::size_t l = 0; l < one.levels.size(); ++l)
        for (std::size_t r = 0; r < one.levels[l].races.size(); ++r)
            for (std::size_t k = 0; k < one.levels[l].races[r].runners.size(); ++k)
                EXPECT_EQ(one.levels[l].races[r].runners[k].lapTimes, four.levels[l].races[r].runners[k].lapTimes);
}

TEST(SimulatorJobs, TheSummaryShowsHowBusyTheWorkersWereAndTheWinRatePerModel) {
    QuietLog quiet;
    const std::vector<std::string> files = ShippedLevels();
    // One level, two models and four races each make the 8 races that the summary and the report
    // must state, shared by 2 jobs.
    const SetRaces set = SimulateLevelSet({{1, files.at(0)}}, {Model("good"), Model("casual")}, 4, 1, 2);
    const std::string text = SummaryText(set.levels, set.timing);
    EXPECT_NE(text.find("2 jobs: "), std::string::npos) << text;
    EXPECT_NE(text.find("8 races in "), std::string::npos) << text;
    EXPECT_NE(text.find("the workers racing"), std::string::npos) << text;
    EXPECT_NE(text.find("win rate by model"), std::string::npos) << text;
    const nlohmann::json report = ReportJson(set.levels, set.timing);
    EXPECT_EQ(report["winRates"]["models"], nlohmann::json({"good", "casual"}));
    const nlohmann::json& rates = report["winRates"]["levels"][0]["rates"];
    // Levels holds one entry for each pair of level and model, in the order the models were given,
    // so levels[0] has the races of the good model.
    EXPECT_DOUBLE_EQ(rates["good"].get<double>(), Summarize(set.levels[0]).PlayerWinRate());
    EXPECT_EQ(report["run"]["jobs"], 2);
    EXPECT_EQ(report["run"]["races"], 8);
    // A share of the workers' time and not a number of seconds, hence above 0 and at most 1.
    EXPECT_GT(report["run"]["busy"].get<double>(), 0);
    EXPECT_LE(report["run"]["busy"].get<double>(), 1);
}

// Runners that pace to and fro for ever without crossing the finish line keep moving, so
// nobody is stuck, but the race never ends: the time limit stops it.
TEST(Simulator, ARaceThatNeverEndsStopsAtTheTimeLimit) {
    QuietLog quiet;
    MapBuilder m = Loop();
    m.Rect("finish", 30, 8, 31, 11);  // out of reach above the floor
    TempLevel level(m.Json());
    // The limit of 40 s is longer than the 20 s after which a runner without progress is called
    // stuck, so the check that nobody is stuck really tests the pacing.
    SimLimits limits;
    limits.maxRaceSeconds = 40;
    const RaceResult race = RaceOn(level.Path(), 5, limits);
    EXPECT_EQ(race.outcome, RaceOutcome::Timeout);
    // The race advances in steps, so the stop may fall slightly off the limit.
    EXPECT_NEAR(race.gameSeconds, 40, 0.1);
    for (const RunnerResult& r : race.runners) EXPECT_FALSE(r.stuckAt.has_value());
}

// ---- the command line ---------------------------------------------------------------------

int RunSim(std::vector<std::string> args) {
    // The program name goes in before any pointer is taken, because inserting moves the strings
    // and would leave earlier pointers dangling. The closing null follows the convention for argv
    // and is not counted in argc.
    args.insert(args.begin(), "maneken-sim");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return RunSimulator(static_cast<int>(args.size()), argv.data());
}

TEST(SimulatorCommandLine, WrongArgumentsExitWithTwo) {
    QuietLog quiet;
    // Besides malformed values the list holds limits and clashes: 257 jobs are too many, two
    // --level options contradict each other, and the largest 64-bit seed leaves no room for the
    // seed of a second race. Paths and level numbers that do not exist count as wrong arguments
    // too.
    const std::vector<std::vector<std::string>> wrong = {
        {"--races"},           {"--races", "0"},        {"--races", "x"},   {"--seed", "-1"},
        {"--seed", "1e3"},     {"--level", "0"},        {"--bogus"},        {"--levels"},
        {"--level", "1", "--level", "2"},               {"--levels", "/nonexistent/levels"},
        {"--level", "/nonexistent/level.tmj"},          {"--level", "999"},
        {"--seed", "18446744073709551615", "--races", "2"},
        {"--player"},          {"--player", "expert"},  {"--player", ""},  {"--jobs", "0"},
        {"--jobs", "x"},       {"--jobs", "257"},       {"--verify"},       {"--verify", "--json"},
    };
    for (const auto& args : wrong) {
        // GoogleTest allows one capture per stream at a time, so both are ended in each turn, and
        // the output that is not needed is read and dropped.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int status = RunSim(args);
        const std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 2) << args[0];
        EXPECT_NE(err.find("maneken-sim: "), std::string::npos) << args[0];
    }
}

TEST(SimulatorCommandLine, ExitStatusFollowsTheRaces) {
    QuietLog quiet;
    MapBuilder good = Loop();
    good.Rect("finish", 20, 2, 21, 6);
    TempLevel ends(good.Json());

    MapBuilder bad = Loop();
    bad.Rect("finish", 20, 2, 21, 6);
    bad.Rect("ground", 28, 2, 29, 4);  // a block no runner can pass: it stands there
    TempLevel sticks(bad.Json());

    // This file exists and is valid JSON but no level, so it is a failed run with status 1, unlike
    // a path that does not exist, which is a wrong argument with status 2.
    TempLevel refused("{\"not\": \"a map\"}");

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // The second case reaches the same good level by folder and number, through the 01 in the file
    // name.
    const std::vector<Case> cases = {
        {{"--level", ends.Path(), "--races", "2", "--json"}, 0},
        {{"--levels", ends.Dir(), "--level", "1"}, 0},
        {{"--level", sticks.Path()}, 1},
        {{"--level", refused.Path()}, 1},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunSim(c.args), c.status) << c.args[1];
        const std::string out = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        // Looks at the last argument, so --json has to stay at the end of its case for the report
        // to be checked.
        if (c.args.back() == "--json") {
            const nlohmann::json report = nlohmann::json::parse(out);
            EXPECT_TRUE(report["ok"].get<bool>());
            ASSERT_EQ(report["levels"].size(), 1u);
            const nlohmann::json& races = report["levels"][0]["races"];
            ASSERT_EQ(races.size(), 2u);
            // No seed was given, so the first race has seed 1 and each further race the next one.
            EXPECT_EQ(races[0]["seed"], 1);
            EXPECT_EQ(races[1]["seed"], 2);
            EXPECT_EQ(races[0]["runners"].size(), 3u);
            EXPECT_EQ(report["levels"][0]["summary"]["races"], 2);
        }
    }
}

TEST(SimulatorCommandLine, OptionsParse) {
    std::vector<std::string> args = {"maneken-sim", "--levels", "d", "--level", "3", "--races", "20",
                                     "--seed", "9", "--json", "--player", "good,casual", "--jobs", "4"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const ParsedSimOptions parsed = ParseSimOptions(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.levelsDir, "d");
    EXPECT_EQ(parsed.options.levelNumber, 3);
    EXPECT_EQ(parsed.options.races, 20);
    EXPECT_EQ(parsed.options.seed, 9u);
    EXPECT_TRUE(parsed.options.json);
    ASSERT_EQ(parsed.options.players.size(), 2u);
    EXPECT_EQ(parsed.options.players[1].name, "casual");
    EXPECT_EQ(parsed.options.jobs, 4);

    std::vector<std::string> file = {"maneken-sim", "--level", "levels/03-walls.tmj"};
    std::vector<char*> fileArgv;
    for (std::string& a : file) fileArgv.push_back(a.data());
    const ParsedSimOptions byFile = ParseSimOptions(static_cast<int>(fileArgv.size()), fileArgv.data());
    // The same --level option takes a number or a file: 3 above was read as a number, while this
    // text is taken as a path and the number stays 0.
    EXPECT_EQ(byFile.options.levelFile, "levels/03-walls.tmj");
    EXPECT_EQ(byFile.options.levelNumber, 0);
    ASSERT_EQ(byFile.options.players.size(), 1u);
    EXPECT_EQ(byFile.options.players[0].name, "bot") << "the default player";
    EXPECT_EQ(byFile.options.jobs, 1);

    // One race needs only its own seed, the largest one too.
    std::vector<std::string> last = {"maneken-sim", "--seed", "18446744073709551615", "--races", "1"};
    std::vector<char*> lastArgv;
    for (std::string& a : last) lastArgv.push_back(a.data());
    const ParsedSimOptions byLast = ParseSimOptions(static_cast<int>(lastArgv.size()), lastArgv.data());
    EXPECT_TRUE(byLast.error.empty()) << byLast.error;
    // The value is 2^64 - 1, so it must be read as unsigned 64-bit all the way; a signed type or a
    // double could not hold it exactly.
    EXPECT_EQ(byLast.options.seed, 18446744073709551615u);
}

} // namespace
} // namespace mk
