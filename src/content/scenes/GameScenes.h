#pragma once
#include <string>
#include <vector>

#include "platform/Scene.h"

namespace mk {

class World;
struct LevelData;

// Where the level set comes from: the shipped folder, another folder (--levels) or one file
// (--level).
struct LevelSource {
    std::string levelsDir;
    std::string levelFile;
};

// The shipped level folder (levels/ in the game's share folder); empty with the reason when the
// game's files cannot be found.
std::string DefaultLevelsDir(std::string* error = nullptr);
// The shipped translations (locale/ in the share folder), one gettext catalog per language.
std::string DefaultLocaleDir(std::string* error = nullptr);
// The level files in build order (sorted by file name); false with a message when there are none.
bool FindLevelFiles(const LevelSource& source, std::vector<std::string>& files, std::string& error);

// Scene 0 the menu, then one scene per level file; a level is read and checked in `prepare`,
// which runs on the loading worker thread.
std::vector<SceneDefinition> BuildSceneList(const std::vector<std::string>& levelFiles);

// The scene builders.
// `parSeconds`: each level's par time, for the level map.
void BuildMenuScene(World& world, const std::vector<double>& parSeconds = {});
void BuildLevelScene(World& world, const LevelData& level);

} // namespace mk
