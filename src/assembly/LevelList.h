#pragma once
#include <string>
#include <vector>

#include "level/LevelFile.h"

namespace mk {

// The shipped level files in build order; empty, with the reason in `error`, when there are none.
std::vector<std::string> ShippedLevelFiles(std::string* error = nullptr);

// Every shipped level read, in build order. A file that does not read is left out and its
// faults are added to `faults`.
std::vector<LevelData> ReadShippedLevels(std::vector<std::string>* faults = nullptr);

} // namespace mk
