#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "services/Settings.h"

namespace mk {

// settings.json in the data folder: one JSON object of the settings. Written atomically, as the
// preference file is. A file that cannot be read is moved aside as settings.json.bad-<time>
// with one error line and the defaults are used (one the game may not read stays where it is); a value of the wrong kind or out of range is
// replaced (defaulted or clamped) with an error line naming it. Entries this version does not
// know are written back as they were found.
class SettingsFile {
public:
    static constexpr const char* kFileName = "settings.json";
    // Volumes are kept in thousandths, so the file stays readable.
    static constexpr double kVolumeSteps = 1000;

    // Empty path: in memory only, never touches a file.
    explicit SettingsFile(std::string path = {});
    static std::string PathIn(const std::string& dataDir);

    GameSettings Load();
    // The last Load found a file it may not read; it is best never written over.
    bool Denied() const { return denied_; }
    // False when the write failed, with `error` saying why; the old file is then untouched.
    bool Write(const GameSettings& settings, std::string& error) const;
    // Write, with the failure logged.
    bool Save(const GameSettings& settings);

    const std::string& FilePath() const { return path_; }
    nlohmann::json ToJson(const GameSettings& settings) const;

private:
    std::string path_;
    // Entries of other programs or versions, kept while the file fits; a write that has to leave
    // some out forgets them.
    mutable nlohmann::json others_ = nlohmann::json::object();
    bool denied_ = false;
};

} // namespace mk
