#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "level/LevelFile.h"

namespace mk {

class Camera;
class CameraFollow;
class LevelManager;
class World;

// What a level's world hands to the one who adds the level's widgets (start prompt, jump and
// skip buttons, standings, panels) to the same scene.
struct LevelWorld {
    Ref<LevelManager> levelManager;  // "LevelManager", with the level's settings
    Ref<GameObject> train;           // the training area's object, when the level has one
    std::string trainingText;        // its hint; empty: the standard one
    Ref<Camera> camera;              // the main camera ("Main Camera", tagged "MainCamera")
    Ref<CameraFollow> cameraFollow;
    Ref<GameObject> startPose;       // "startPosPlayer1", tagged "StartPose"
    Ref<GameObject> finish;
    Ref<GameObject> track;           // "Track": every element of the level
    Ref<GameObject> backdrop;
    std::string title;               // the level's title for its panels, its file's name where it has none
};

// The race camera trails the player from here: at the distance the renderer's 17.3-unit view
// is made for, looking a little above the runner, so it runs in the lower part of the picture
// with the ropes, bars and swings above it in view.
inline constexpr Vector3 kRaceCameraOffset{0, 2.5f, -15};

// Builds a level's world into the scene being built: the track with its markers and art, the
// backdrop for the level's theme, the race camera and the race manager carrying the level's
// settings (lap count, knock-out threshold, bot factor, time scale, victory effect). An unknown
// theme or victory effect is logged and replaced by the default one. The runners are placed by
// the race manager on its first frame; the level's widgets come from the caller, who gets
// what it needs in the result (the training object goes to LevelManager::train already).
LevelWorld BuildLevelWorld(World& world, const LevelData& level);

} // namespace mk
