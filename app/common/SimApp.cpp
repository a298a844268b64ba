#include "common/SimApp.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Options.h"
#include "common/SimOptions.h"
#include "common/SimRace.h"
#include "common/SimReport.h"
#include "content/scenes/GameScenes.h"
#include "platform/Log.h"
#include "level/LevelFile.h"

namespace mk {

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct LevelChoice {
    int number = 0;  // place in the set, 0 for a file given on its own
    std::string path;
};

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
        chosen.push_back({o.levelNumber, files[static_cast<std::size_t>(o.levelNumber - 1)]});
        return true;
    }
    for (std::size_t i = 0; i < files.size(); ++i) chosen.push_back({static_cast<int>(i) + 1, files[i]});
    return true;
}

void Print(const std::string& text) { std::fputs(text.c_str(), stdout); }

} // namespace

std::optional<LevelRaces> SimulateLevelFile(const std::string& file, int number, int races, std::uint64_t seed,
                                           std::vector<std::string>& faults, const RaceObserver& onRace) {
    const LevelReadResult read = ReadLevelFile(file);
    if (!read.Ok()) {
        faults.insert(faults.end(), read.faults.begin(), read.faults.end());
        return std::nullopt;
    }
    LevelRaces level;
    level.number = number;
    level.file = std::filesystem::path(file).filename().string();
    level.title = read.level->settings.title;
    for (int i = 0; i < races; ++i) {
        level.races.push_back(SimulateRace(*read.level, seed + static_cast<std::uint64_t>(i)));
        if (onRace) onRace(level, level.races.back());
    }
    return level;
}

int RunSimulator(int argc, char** argv) {
    const ParsedSimOptions parsed = ParseSimOptions(argc, argv);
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

    std::vector<LevelChoice> chosen;
    std::string error;
    if (!ChooseLevels(o, chosen, error)) {
        std::fprintf(stderr, "maneken-sim: %s\n", error.c_str());
        return kExitUsage;
    }

    // The game's own log lines would drown the report; errors are collected per race.
    Log::SetEchoToStderr(false);
    std::vector<LevelRaces> levels;
    std::vector<std::string> refused;
    for (const LevelChoice& choice : chosen) {
        std::optional<LevelRaces> level =
            SimulateLevelFile(choice.path, choice.number, o.races, o.seed, refused,
                              [&](const LevelRaces& l, const RaceResult& race) {
                                  if (o.json) return;
                                  Print(RaceText(l, race));
                                  std::fflush(stdout);  // a long run shows its races as they end
                              });
        if (level) levels.push_back(std::move(*level));
    }

    bool failed = !refused.empty();
    for (const LevelRaces& level : levels) failed = failed || Summarize(level).Failed();

    if (o.json) {
        nlohmann::json report = ReportJson(levels);
        report["refused"] = refused;
        report["ok"] = !failed;
        Print(report.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    } else {
        Print(SummaryText(levels));
    }
    for (const std::string& fault : refused) std::fprintf(stderr, "%s\n", fault.c_str());
    return failed ? kExitFailed : 0;
}

} // namespace mk
