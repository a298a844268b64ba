#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace mk {

// File helpers for the player's small JSON files (preferences, settings): a crash or a full disk
// never leaves half a file behind, and a broken file is kept for inspection instead of being
// overwritten.

// Whole file into `out`; false with errno set when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

// Reads a file that must hold one JSON object. Absent (no file, or a file where a folder should
// be): Missing. Unreadable, not JSON or not an object: Broken with `fault` saying why.
enum class JsonFileState { Missing, Ok, Broken };
JsonFileState ReadJsonObjectFile(const std::string& path, nlohmann::json& out, std::string& fault);

// Creates the folder if needed, writes a temporary file next to `path`, flushes it, renames it
// over `path` and flushes the folder. On failure the old file is untouched, the temporary file
// is removed and `error` (when given) says which step failed. The first write of a file in a run
// also removes temporary copies left by writers that were killed (their process is gone).
bool WriteFileAtomically(const std::string& path, const std::string& data, std::string* error);

// The sweep itself: removes <path>.tmp-<pid> files whose process no longer exists.
void RemoveDeadWritersTemporaries(const std::string& path);

// Moves a broken file out of the way as <path>.bad-<UTC time> so the next write-out cannot
// destroy it. Returns what became of it, for the log line.
std::string MoveAside(const std::string& path);

// "a/b/c.json" -> "a/b"; "c.json" -> "."; "/c.json" -> "/".
std::string ParentFolder(const std::string& path);

} // namespace mk
