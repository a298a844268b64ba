#pragma once
#include <string>

namespace mk {

// The folder that holds the player's files: `cliDataDir` (--data-dir) when given, else
// $MANEKEN_DATA_DIR, else $XDG_DATA_HOME/maneken, else ~/.local/share/maneken.
// Empty variables count as unset. Returns the empty text only when no home folder is known.
std::string ResolveDataDir(const std::string& cliDataDir);

// Creates `dir` and any missing parents (mode 0755). True when it exists as a folder
// afterwards; otherwise false with the reason in `error` (when given).
bool EnsureDirectory(const std::string& dir, std::string* error);

// True when `path` names a folder (a link to one counts).
bool IsDirectory(const std::string& path);

} // namespace mk
