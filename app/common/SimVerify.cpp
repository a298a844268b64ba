/*
 * Replays recorded races against the level files they name and prints one verdict per replay. The
 * level files are looked up once and shared by all checks. Check goes through reading the replay,
 * finding its level, reading that level and running the race again, and the first step that fails
 * supplies the verdict.
 */
#include "common/SimVerify.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assembly/ReplayRun.h"
#include "common/SimOptions.h"
#include "content/scenes/GameScenes.h"
#include "level/LevelFile.h"
#include "platform/MessageText.h"
#include "replay/Replay.h"

namespace mk {
namespace {

// The one line for a replay: what it was checked against and what came of it.
std::string Check(const std::string& file, const std::vector<std::string>& levelFiles, bool& verified) {
    // Cleared first, so every early return counts as not verified.
    verified = false;
    Replay replay;
    std::string fault;
    if (!ReadReplayFile(file, replay, fault)) return "damaged: " + fault;
    // Only the file name is compared, not its folder; if several paths share the name, the last
    // one is used. The pointer refers into levelFiles.
    const std::string* levelPath = nullptr;
    for (const std::string& path : levelFiles)
        if (std::filesystem::path(path).filename().string() == replay.levelFile) levelPath = &path;
    if (!levelPath) return "cannot be checked: no level file " + Escaped(replay.levelFile, 100) + " in the level set";
    LevelReadResult level = ReadLevelFile(*levelPath);
    if (!level.Ok()) return "cannot be checked: the level file " + Escaped(replay.levelFile, 100) + " is refused";
    const ReplayCheck check = VerifyReplay(replay, *level.level);
    verified = check.Verified();
    return check.line;
}

} // namespace

bool VerifyReplayFiles(const SimOptions& o) {
    LevelSource source;
    source.levelFile = o.levelFile;
    source.levelsDir = o.levelsDir.empty() ? DefaultLevelsDir() : o.levelsDir;
    std::vector<std::string> levelFiles;
    std::string error;
    FindLevelFiles(source, levelFiles, error);  // none found: every replay says so
    bool all = true;
    for (const std::string& file : o.verify) {
        bool verified = false;
        const std::string line = Check(file, levelFiles, verified);
        // A failure does not end the loop, so each file gets its line.
        all = all && verified;
        std::printf("%s: %s\n", Escaped(file, 300).c_str(), line.c_str());
        // Flushed per replay, so verdicts appear as they come even through a pipe.
        std::fflush(stdout);
    }
    return all;
}

} // namespace mk
