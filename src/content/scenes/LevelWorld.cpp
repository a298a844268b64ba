/*
 * Builds the world of a level from its data: track, backdrop, camera and race manager, in that
 * order, because each step uses what came before. The track yields the start marker, the marker
 * fixes the camera's place, and the backdrop is laid out around that place. The result collects
 * references to these objects for whoever adds the widgets.
 */
#include "content/scenes/LevelWorld.h"

#include <filesystem>

#include "content/track/Backdrops.h"
#include "content/fx/Effects.h"
#include "play/track/PhysicsLayers.h"
#include "content/art/Themes.h"
#include "content/track/TrackBuilder.h"
#include "level/LevelTexts.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "play/race/CameraFollow.h"
#include "play/race/LevelManager.h"
#include "platform/render/Camera.h"

namespace mk {
namespace {

// The log entry begins with the level's source, so a misspelt theme can be traced to its file.
const Theme& ThemeOf(const LevelData& level) {
    if (const Theme* theme = Themes::Find(level.settings.theme)) return *theme;
    Log::Error(level.source + ": no theme \"" + level.settings.theme + "\"; the level is drawn as \"" +
               Themes::Default().name + "\"");
    return Themes::Default();
}

// Never returns null: an unknown name falls back to the default effect, so the manager has one to
// show.
const ObjectTemplate* VictoryOf(const LevelData& level) {
    if (const ObjectTemplate* effect = effects::WinExplosion(level.settings.winExplosion)) return effect;
    Log::Error(level.source + ": no victory effect \"" + level.settings.winExplosion + "\"; the level shows \"" +
               effects::DefaultWinExplosion().Name() + "\"");
    return &effects::DefaultWinExplosion();
}

} // namespace

LevelWorld BuildLevelWorld(World& world, const LevelData& level) {
    layers::ApplyCollisionMatrix();
    const Theme& theme = ThemeOf(level);
    LevelWorld out;
    out.title = ShownTitle(level);

    const TrackBuild track = BuildTrack(world, level, theme);
    out.track = track.root;
    out.startPose = track.start;
    out.finish = track.finish;
    out.train = track.training;
    out.trainingText = track.trainingText;

    // A track without a start marker counts as starting at the origin, which puts the camera at
    // (kLookAhead, 2.5, -15).
    const Vector3 start = track.start ? track.start->transform().GetPosition() : Vector3{};
    // Where the camera settles once it follows a runner at the start, looking ahead to the right.
    const Vector3 cameraAt = start + kRaceCameraOffset + Vector3{CameraFollow::kLookAhead, 0, 0};
    out.backdrop = BuildBackdrop(world, level, theme, cameraAt.xy());

    GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetPosition(cameraAt);
    auto* camera = cameraObject->AddComponent<Camera>();
    // The level's own background wins over the theme's lower sky colour. Alpha is then forced to
    // 1, whichever was taken.
    camera->backgroundColor = level.settings.background ? *level.settings.background : theme.skyBottom;
    camera->backgroundColor.a = 1;
    camera->cullingMask = layers::kSceneCameraMask;
    auto* follow = cameraObject->AddComponent<CameraFollow>();
    // The look-ahead is left out here, as it belongs to CameraFollow; only the starting position
    // above adds it.
    follow->offset = kRaceCameraOffset;
    out.camera = camera;
    out.cameraFollow = follow;

    GameObject* managerObject = world.CreateObject("LevelManager");
    auto* manager = managerObject->AddComponent<LevelManager>();
    // The folder is dropped: "levels/a.tmj" becomes "a.tmj", the same wherever the game is
    // installed.
    manager->levelFile = std::filesystem::path(level.source).filename().string();
    manager->levelSha256 = level.sha256;
    manager->timeScale = level.settings.timeScale;
    manager->indexComplexity = level.settings.indexComplexity;
    manager->laps = level.settings.laps;
    manager->maxLapsPlayer = level.settings.maxLapsPlayer;
    manager->winExplosion = VictoryOf(level);
    manager->train = track.training;
    out.levelManager = manager;
    return out;
}

} // namespace mk
