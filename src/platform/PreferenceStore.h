#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/PendingSave.h"

namespace mk {

// Integers (32-bit) and texts by key, kept in one JSON object in a file (prefs.json).
// Writing out is atomic: temporary file in the same folder, flushed, renamed over the old one,
// folder flushed. A failed write keeps the old file, and the store stays changed until a write
// succeeds: the end of a frame tries again after a wait that grows with every failure, the
// exit tries once more.
// An unreadable file is moved aside as prefs.json.bad-<time> and play starts from defaults; a
// file the game may not read is left where it is and never written over in this run.
// Entries of other kinds found in the file are kept as they are (read as absent defaults), as
// long as the file stays within what its reader takes: past that, entries the game has not
// touched in this run are left out, largest first, with one line naming them.
// A write-out asked for in the middle of a happening (a won level) waits for the frame's end, so
// everything the happening changes (the level and its coins) reaches the disk in one write.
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

    // The store holds a text under `key` (not an entry of another kind).
    bool HasString(std::string_view key) const;

    // The next frame end writes out what changed, whatever wait a failed write started.
    void WriteOutAtFrameEnd() { pending_.Urge(); }
    // Writes out at once. Returns false when nothing was written: the write failed (logged
    // once per run of failures) or the file is left alone.
    bool Save();
    // The frame's end: writes out what changed once the wait after a failed write has passed.
    void SaveAtFrameEnd(double realSeconds);
    // The exit: writes out what changed, whatever the wait.
    void SaveIfChanged() { if (IsDirty()) Save(); }
    // Changes not on disk yet.
    bool IsDirty() const { return pending_.IsDirty(); }

    // From now on the file is never written: another game owns the data folder, or the file
    // may not be read. Changes stay in memory for this run.
    void LeaveFileAlone() { pending_.LeaveFileAlone(); }
    bool WritesFile() const { return pending_.WritesFile(); }
    // What the last Load said about a file it leaves alone; empty when it left none alone.
    const std::string& Warning() const { return warning_; }

    const std::string& FilePath() const { return filePath_; }
    // Every stored entry, as the file holds it.
    nlohmann::json ToJson() const;

private:
    bool WriteOut(std::string& error);
    void Touch(std::string_view key) const;

    std::string filePath_;
    std::map<std::string, nlohmann::json, std::less<>> values_;
    mutable std::set<std::string, std::less<>> touched_;  // read or written in this run
    PendingSave pending_;
    std::string warning_;
};

// The store of the current World.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static bool HasString(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    // Asks for a write-out at the end of the frame: the happening in progress goes out whole.
    static void Save();
};

} // namespace mk
