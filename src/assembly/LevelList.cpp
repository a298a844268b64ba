/*
 * Finds the level files in the default source and parses them, one call building on the other.
 */
#include "assembly/LevelList.h"

#include "content/scenes/GameScenes.h"

namespace mk {

std::vector<std::string> ShippedLevelFiles(std::string* error) {
    const LevelSource source;  // no folder given: the shipped one
    std::vector<std::string> files;
    std::string why;
    // The error string is written only on failure, so a caller's earlier text survives success.
    if (!FindLevelFiles(source, files, why) && error) *error = why;
    return files;
}

std::vector<LevelData> ReadShippedLevels(std::vector<std::string>* faults) {
    std::vector<LevelData> levels;
    for (const std::string& file : ShippedLevelFiles()) {
        LevelReadResult read = ReadLevelFile(file);
        // Levels are moved out; without a faults list, failures are dropped silently.
        if (read.Ok()) levels.push_back(std::move(*read.level));
        else if (faults) faults->insert(faults->end(), read.faults.begin(), read.faults.end());
    }
    return levels;
}

} // namespace mk
