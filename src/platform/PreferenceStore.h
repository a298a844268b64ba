#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mk {

// Integers (32-bit) and texts by key, kept in one JSON object in a file (prefs.json).
// Writing out is atomic: temporary file in the same folder, flushed, renamed over the old one,
// folder flushed; a failed write keeps the old file and is retried at the next change.
// An unreadable file is moved aside as prefs.json.bad-<time> and play starts from defaults.
// Entries of other kinds found in the file are kept as they are (read as absent defaults).
class PreferenceStore {
public:
    PreferenceStore() = default;  // in memory only: never touches a file
    explicit PreferenceStore(std::string filePath);

    // Reads the file (a missing file is an empty store). Logs and quarantines a broken one.
    void Load();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);

    // Writes out at once when anything changed since the last write-out. Returns false when
    // the write failed (logged).
    bool Save();
    // Called by the frame at its end and by the application at exit.
    void SaveIfChanged() { if (dirty_) Save(); }
    bool IsDirty() const { return dirty_; }

    const std::string& FilePath() const { return filePath_; }
    // Every stored entry, as the file holds it.
    nlohmann::json ToJson() const;

private:
    std::string filePath_;
    std::map<std::string, nlohmann::json, std::less<>> values_;
    bool dirty_ = false;
};

// The store of the current World.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static void Save();
};

} // namespace mk
