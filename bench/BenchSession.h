#pragma once
// The real game for the benchmarks: a session as `maneken --headless` starts it (its own empty
// data folder, the menu scene), driven by headless script text.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>

#include "common/GameSession.h"
#include "common/Script.h"
#include "common/ScriptRunner.h"
#include "platform/Log.h"

namespace mk::bench {

class DataFolder {
public:
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "maneken-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~DataFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The game binary of this build: next to the bench/ folder that holds this program.
inline std::string GameBinary() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("maneken") : (self.parent_path().parent_path() / "maneken").string();
}

// Spawn actions that send a child's standard output and error to /dev/null.
struct QuietOutput {
    posix_spawn_file_actions_t actions;
    QuietOutput() {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    ~QuietOutput() { posix_spawn_file_actions_destroy(&actions); }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;
};

struct BenchSession {
    DataFolder folder;
    GameSession session;
    std::string error;

    explicit BenchSession(std::uint64_t seed = 1) {
        Log::SetEchoToStderr(false);
        SessionConfig config;
        config.dataDir = folder.Path();
        config.seed = seed;
        config.headless = true;
        if (folder.Path().empty()) error = "no temporary folder";
        else session.Start(config, error);
    }
    bool Ok() const { return error.empty(); }
    World& world() { return session.world(); }

    // False (with `error`) when a command cannot be carried out.
    bool Play(const std::string& script) {
        const ParsedScript parsed = ParseScript(script, "bench");
        if (!parsed.error.empty()) {
            error = parsed.error;
            return false;
        }
        const ScriptResult result = RunScript(session, parsed);
        if (!result.ok) error = result.error;
        return result.ok;
    }

    // From the menu into a started race on level `level` (1-based).
    bool StartRace(int level) {
        world().Preferences().SetInt("CurLevel", level);
        return Play("frames 3\nclick btnStartLevel\nwait 2\nclick btnStartGame\nwait 1\n");
    }
};

} // namespace mk::bench
