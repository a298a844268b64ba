/*
 * Drives the simulator from command line to exit status. `RunSimulator` answers help and version
 * requests, checks replays, or picks levels and races them, then prints text or JSON. The racing
 * is done by `SimulateLevelSet`, which reads the levels, lays out one task per level, model and
 * seed, and files each finished race under its entry. `SimulateLevelFile` is the same run cut down
 * to one level and one model. `SetRaces::Failed` decides the exit status once the races are over.
 */
#include "common/SimApp.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Options.h"
#include "common/SimJobs.h"
#include "common/SimOptions.h"
#include "common/SimRace.h"
#include "common/SimReport.h"
#include "common/SimVerify.h"
#include "content/scenes/GameScenes.h"
#include "platform/Log.h"
#include "level/LevelFile.h"

namespace mk {

namespace {

constexpr int kExitFailed = 1;
// Also used when the levels asked for cannot be found, since no race has run by then.
constexpr int kExitUsage = 2;

// A single file wins over a number, and a number over the whole set. The position in `files` gives
// a level its number, so the order of that list matters.
bool ChooseLevels(const SimOptions& o, std::vector<LevelChoice>& chosen, std::string& error) {
    LevelSource source;
    source.levelFile = o.levelFile;
    source.levelsDir = o.levelsDir.empty() ? DefaultLevelsDir() : o.levelsDir;
    std::vector<std::string> files;
    if (!FindLevelFiles(source, files, error)) return false;
    if (!o.levelFile.empty()) {
        chosen.push_back({0, files.front()});
        return true;
    }
    if (o.levelNumber > 0) {
        if (o.levelNumber > static_cast<int>(files.size())) {
            error = "--level " + std::to_string(o.levelNumber) + ": the level set in " + source.levelsDir + " has " +
                    std::to_string(files.size()) + " levels";
            return false;
        }
        // Level 3 is `files[2]` but keeps the number 3 in the report, the same as in a run over
        // the whole set.
        chosen.push_back({o.levelNumber, files[static_cast<std::size_t>(o.levelNumber - 1)]});
        return true;
    }
    for (std::size_t i = 0; i < files.size(); ++i) chosen.push_back({static_cast<int>(i) + 1, files[i]});
    return true;
}

void Print(const std::string& text) { std::fputs(text.c_str(), stdout); }

} // namespace

// One choice and one model give at most one entry in `set.levels`; none means the reader refused
// the file. `faults` is added to, not cleared, so a caller can collect over several files.
std::optional<LevelRaces> SimulateLevelFile(const std::string& file, int number, int races, std::uint64_t seed,
                                           std::vector<std::string>& faults, const RaceObserver& onRace) {
    SetRaces set = SimulateLevelSet({{number, file}}, {BotPlayer()}, races, seed, 1, onRace);
    faults.insert(faults.end(), set.refused.begin(), set.refused.end());
    if (set.levels.empty()) return std::nullopt;
    return std::move(set.levels.front());
}

bool SetRaces::Failed() const {
    if (!refused.empty() || !error.empty()) return true;
    for (const LevelRaces& level : levels)
        if (Summarize(level).Failed()) return true;
    return false;
}

// Tasks are laid out level by level, then model by model, then by seed. With 2 levels, 2 models
// and 3 races there are 4 entries and 12 tasks: task 7 belongs to entry 2, which is the second
// level with the first model, and runs on `seed + 1`.
SetRaces SimulateLevelSet(const std::vector<LevelChoice>& choices, const std::vector<PlayerModel>& players, int races,
                          std::uint64_t seed, int jobs, const RaceObserver& onRace) {
    const auto start = std::chrono::steady_clock::now();
    SetRaces set;
    set.timing.jobs = jobs;
    std::vector<LevelData> read;
    read.reserve(choices.size());
    std::vector<RaceTask> tasks;
    std::vector<std::size_t> entryOf;  // per task, its entry in set.levels
    std::vector<std::size_t> readOf;   // per entry, its level in `read`
    for (const LevelChoice& choice : choices) {
        LevelReadResult result = ReadLevelFile(choice.path);
        if (!result.Ok()) {
            // A refused file gets no entry and no tasks, but the remaining levels still race.
            set.refused.insert(set.refused.end(), result.faults.begin(), result.faults.end());
            continue;
        }
        read.push_back(std::move(*result.level));
        for (const PlayerModel& player : players) {
            LevelRaces level;
            level.number = choice.number;
            level.file = std::filesystem::path(choice.path).filename().string();
            level.title = read.back().settings.title;
            level.player = player.name;
            set.levels.push_back(std::move(level));
            readOf.push_back(read.size() - 1);
            for (int i = 0; i < races; ++i) {
                // The level pointer stays null until the loop below, because `read` may still be
                // growing.
                tasks.push_back({nullptr, seed + static_cast<std::uint64_t>(i), player});
                entryOf.push_back(set.levels.size() - 1);
            }
        }
    }
    // The levels are all read before any task points at one.
    for (std::size_t t = 0; t < tasks.size(); ++t) tasks[t].level = &read[readOf[entryOf[t]]];
    std::vector<RaceResult> results;
    // `RunRaces` calls this on the calling thread and in task order, whatever `jobs` is. So the
    // entries need no lock, and each one's races end up in seed order.
    RunRaces(tasks, jobs, SimLimits{}, results, set.error, [&](std::size_t t, const RaceResult& race) {
        LevelRaces& level = set.levels[entryOf[t]];
        level.races.push_back(race);
        if (onRace) onRace(level, level.races.back());
    });
    for (const LevelRaces& level : set.levels)
        for (const RaceResult& race : level.races) {
            // Adds up the time of the single races, so with several jobs it can exceed
            // `wallSeconds`, which is the time from start to end.
            set.timing.raceWallSeconds += race.wallSeconds;
            ++set.timing.races;
        }
    set.timing.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return set;
}

int RunSimulator(int argc, char** argv) {
    const ParsedSimOptions parsed = ParseSimOptions(argc, argv);
    // Tested before `help`, so a wrong option next to `--help` still gives the error and status 2.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "maneken-sim: %s\n%s", parsed.error.c_str(), SimUsage().c_str());
        return kExitUsage;
    }
    const SimOptions& o = parsed.options;
    if (o.help) {
        Print(SimUsage());
        return 0;
    }
    if (o.version) {
        Print(VersionLine("maneken-sim"));
        return 0;
    }

    // Replays take the place of a normal run: no levels are chosen here and no report follows.
    if (!o.verify.empty()) {
        Log::SetEchoToStderr(false);
        return VerifyReplayFiles(o) ? 0 : kExitFailed;
    }

    std::vector<LevelChoice> chosen;
    std::string error;
    if (!ChooseLevels(o, chosen, error)) {
        std::fprintf(stderr, "maneken-sim: %s\n", error.c_str());
        return kExitUsage;
    }

    // The game's own log lines would drown the report; errors are collected per race.
    Log::SetEchoToStderr(false);
    const SetRaces set =
        SimulateLevelSet(chosen, o.players, o.races, o.seed, o.jobs, [&](const LevelRaces& l, const RaceResult& race) {
            // In JSON mode standard output must hold a single document, so no race is printed on
            // its own.
            if (o.json) return;
            Print(RaceText(l, race));
            std::fflush(stdout);  // a long run shows its races as they end
        });
    const bool failed = set.Failed();

    if (o.json) {
        nlohmann::json report = ReportJson(set.levels, set.timing);
        report["refused"] = set.refused;
        report["ok"] = !failed;
        if (!set.error.empty()) report["error"] = set.error;
        // With `replace`, bytes that are not valid UTF-8, say in a level title, become replacement
        // characters; the default handler would throw and lose the report.
        Print(report.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    } else {
        Print(SummaryText(set.levels, set.timing));
    }
    // These go to standard error in both modes, which keeps the JSON on standard output readable
    // by a parser.
    if (!set.error.empty()) std::fprintf(stderr, "maneken-sim: %s\n", set.error.c_str());
    for (const std::string& fault : set.refused) std::fprintf(stderr, "%s\n", fault.c_str());
    return failed ? kExitFailed : 0;
}

} // namespace mk
