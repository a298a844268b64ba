#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mk {

// File helpers for the player's small JSON files (preferences, settings): a crash or a full disk
// never leaves half a file behind, and a broken file is kept for inspection instead of being
// overwritten.

// Whole file into `out`; false with errno set when it cannot be read. Reading stops after
// `maxBytes` + 1 bytes, so a longer file shows as longer without being read to its end.
bool ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes = SIZE_MAX);

// What a player's JSON file may be; ours are one flat object of a few hundred bytes. The limits
// keep a hand-made file from filling memory or nesting deeper than code that walks it recurses.
inline constexpr std::size_t kMaxJsonFileBytes = 1u << 20;
inline constexpr int kMaxJsonNesting = 64;  // the top object counts as 1

// Reads a file that must hold one JSON object. Absent (no file, or a file where a folder should
// be): Missing. Not ours to read (no permission): Denied, the file is best left as it is.
// Not a regular file, past the limits, not JSON or not an object: Broken. `fault` says why.
enum class JsonFileState { Missing, Ok, Denied, Broken };
// True when `text` nests objects and arrays deeper than `limit`; counted on the text, before a
// parse builds anything.
bool NestedDeeperThan(const std::string& text, int limit);
JsonFileState ReadJsonObjectFile(const std::string& path, nlohmann::json& out, std::string& fault);

// Why the reader would refuse `text` before parsing it (too large, a NUL byte, nested too deep);
// empty when it would not. The writer holds itself to the same rule.
std::string JsonTextFault(const std::string& text);

// `object` as its file's text: compact JSON that ReadJsonObjectFile takes back. When the whole
// would not fit, entries named in `droppable` are left out, largest first, until it does; their
// keys land in `dropped`. Empty text with `fault` when even that is not enough.
std::string JsonObjectFileText(nlohmann::json object, const std::vector<std::string>& droppable,
                               std::vector<std::string>& dropped, std::string& fault);
// The one line that says what JsonObjectFileText left out of the file `path`.
std::string LeftOutLine(const std::string& path, const std::vector<std::string>& dropped);

// Every file the game keeps goes through here. Asks the data folder's lock first (a game that
// lost its folder to another writes nothing), creates the folder if needed, writes a temporary
// file next to `path` (created afresh, never through a link someone left under its name; another
// name when something that cannot be removed stands there), flushes it, renames it over `path` and flushes
// the folder. On failure the old file is untouched, the temporary file
// is removed and `error` (when given) says which step failed. The first write of a file in a run
// also removes temporary copies left by writers that were killed (their process is gone).
bool WriteFileAtomically(const std::string& path, const std::string& data, std::string* error);

// The sweep itself: removes <path>.tmp-<pid> files whose process no longer exists.
void RemoveDeadWritersTemporaries(const std::string& path);
// The same for every file of `folder`: the start of a game that owns its data folder clears what
// killed writers left, whether or not this run writes those files again.
void RemoveLeftoverTemporaries(const std::string& folder);

// Moves a broken file out of the way as <path>.bad-<UTC time> so the next write-out cannot
// destroy it. Returns what became of it, for the log line.
std::string MoveAside(const std::string& path);

// "a/b/c.json" -> "a/b"; "c.json" -> "."; "/c.json" -> "/".
std::string ParentFolder(const std::string& path);

} // namespace mk
