/*
 * Turns level files on disk into a list of scenes and fills the world of each one. FindLevelFiles
 * yields the sorted paths, and BuildSceneList makes a definition for the menu and then one per
 * path. Each definition splits its work: prepare reads files and touches no World, then build
 * casts the data that prepare returned to its own type and creates the objects. That data is all
 * that passes from one step to the other, so both lambdas of a definition must agree on its type.
 */
#include "content/scenes/GameScenes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "content/scenes/LevelUi.h"
#include "content/scenes/LevelWorld.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/UiInterface.h"
#include "level/LevelFile.h"
#include "level/LevelTexts.h"
#include "play/menus/Bests.h"
#include "play/menus/MenuManager.h"
#include "platform/ShareDir.h"

namespace mk {
namespace {

struct LevelSceneData : SceneData {
    LevelData level;
};

// What the menu's level map shows of the levels: their par times (0 for a file that does not read:
// the level itself says why when it is raced).
struct MenuSceneData : SceneData {
    std::vector<double> parSeconds;
};

// The break goes in front of a line once there is text, so "a" and "b" give "a\nb" with nothing
// trailing.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

} // namespace

void BuildMenuScene(World& world, const std::vector<double>& parSeconds) {
    BuildMenuServices(world);
    BuildMenuWorld(world);
    BuildInterface(world, InterfaceForm::Menu, {}, parSeconds);
}

// The order matters: the track's world supplies the title and race manager, the interface supplies
// the parents and menu, and the HUD ties the two together.
void BuildLevelScene(World& world, const LevelData& level) {
    LevelWorld levelWorld = BuildLevelWorld(world, level);
    Interface ui = BuildInterface(world, InterfaceForm::Level, LevelText(levelWorld.title));
    BuildLevelHud(world, ui, levelWorld);
    ui.menu->gameObject().AddComponent<RaceBests>()->parSeconds = level.settings.parSeconds;
}

std::string DefaultLevelsDir(std::string* error) {
    const std::string share = ResolveShareDir(error);
    // An empty share folder stays empty; adding the suffix would give "/levels" at the root of the
    // disk.
    return share.empty() ? std::string() : share + "/levels";
}
std::string DefaultLocaleDir(std::string* error) {
    const std::string share = ResolveShareDir(error);
    return share.empty() ? std::string() : share + "/locale";
}

bool FindLevelFiles(const LevelSource& source, std::vector<std::string>& files, std::string& error) {
    namespace fs = std::filesystem;
    files.clear();
    std::error_code ec;
    // A single file wins over any folder, and its extension is not checked.
    if (!source.levelFile.empty()) {
        if (!fs::is_regular_file(source.levelFile, ec)) {
            error = "no level file " + source.levelFile;
            return false;
        }
        files.push_back(source.levelFile);
        return true;
    }
    const std::string dir = source.levelsDir.empty() ? DefaultLevelsDir(&error) : source.levelsDir;
    if (dir.empty()) return false;
    // The error_code form turns a missing folder into a message instead of an exception.
    fs::directory_iterator it(dir, ec);
    if (ec) {
        error = "cannot read the level folder " + dir + ": " + ec.message();
        return false;
    }
    for (const auto& entry : it)
        if (entry.is_regular_file(ec) && entry.path().extension() == ".tmj") files.push_back(entry.path().string());
    // Directory order is unspecified, and scene numbers follow this list. Names compare as text,
    // so "10.tmj" comes before "2.tmj".
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return fs::path(a).filename().string() < fs::path(b).filename().string();
    });
    if (files.empty()) {
        error = "no level files (*.tmj) in " + dir;
        return false;
    }
    return true;
}

std::vector<SceneDefinition> BuildSceneList(const std::vector<std::string>& levelFiles) {
    std::vector<SceneDefinition> scenes;
    SceneDefinition menu;
    menu.name = "menu";
    menu.prepare = [levelFiles]() {
        auto data = std::make_unique<MenuSceneData>();
        for (const std::string& file : levelFiles) {
            const LevelReadResult read = ReadLevelFile(file);
            // An unreadable file still adds an entry, which keeps entry i matched to level i.
            data->parSeconds.push_back(read.Ok() ? read.level->settings.parSeconds : 0);
        }
        return PreparedScene{std::move(data), {}};
    };
    menu.build = [](World& world, const SceneData* data) {
        BuildMenuScene(world, data ? static_cast<const MenuSceneData*>(data)->parSeconds : std::vector<double>{});
    };
    scenes.push_back(std::move(menu));
    for (const std::string& file : levelFiles) {
        SceneDefinition def;
        def.name = std::filesystem::path(file).stem().string();
        def.prepare = [file]() {
            LevelReadResult read = ReadLevelFile(file);
            // A failed read hands back null data with its faults; build below dereferences the
            // data unchecked, so it needs a successful prepare.
            if (!read.Ok()) return PreparedScene{nullptr, JoinLines(read.faults)};
            auto data = std::make_unique<LevelSceneData>();
            data->level = std::move(*read.level);
            return PreparedScene{std::move(data), {}};
        };
        def.build = [](World& world, const SceneData* data) {
            BuildLevelScene(world, static_cast<const LevelSceneData*>(data)->level);
        };
        scenes.push_back(std::move(def));
    }
    return scenes;
}

} // namespace mk
