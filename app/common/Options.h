#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mk {

// The command line of `maneken`.
struct GameOptions {
    bool headless = false;
    bool help = false;
    bool version = false;   // --version
    std::string script;     // --script FILE
    std::string trace;      // --trace FILE (headless default: standard output)
    std::string dataDir;    // --data-dir DIR
    std::optional<std::uint64_t> seed;
    std::string adsMode = "fill";
    std::string levelFile;  // --level FILE: play this one level
    std::string levelsDir;  // --levels DIR: replaces the level set
    std::vector<double> frameMs;  // --frame-ms LIST: headless display-frame intervals
    std::string replay;     // --replay FILE: watch this replay
};

struct ParsedOptions {
    GameOptions options;
    std::string error;  // non-empty: the command line is wrong
};

ParsedOptions ParseGameOptions(int argc, char** argv);
std::string GameUsage();
// What `--version` prints for `program`: its name and the release, one line.
std::string VersionLine(const std::string& program);

// Strict number parsing for options and scripts: the whole text must be the number.
bool ParseUint64(const std::string& text, std::uint64_t& out);
bool ParseInt(const std::string& text, int& out);
bool ParseSeconds(const std::string& text, double& out);
// A comma-separated list of display-frame intervals in milliseconds, each above 0 and at most
// 1000; false when any is not.
bool ParseFrameIntervals(const std::string& text, std::vector<double>& out);

} // namespace mk
