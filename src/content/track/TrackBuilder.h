#pragma once
#include <string>

#include "content/art/Themes.h"
#include "platform/GameObject.h"
#include "level/LevelFile.h"

namespace mk {

class World;

// What the track of a level holds for the rest of its scene.
struct TrackBuild {
    GameObject* root = nullptr;      // "Track": every element below it
    GameObject* start = nullptr;     // "startPosPlayer1", tagged "StartPose"
    GameObject* finish = nullptr;    // the finish line's trigger
    GameObject* training = nullptr;  // "train", when the level has a training area
    std::string trainingText;        // its hint; empty: the standard one
};

// Builds every element of the level as scene objects: each on its kind's layer with its
// collider (solid ground, walls and slides; triggers for the rest), its marker and its art.
// The start object sits a standing runner's height above the level's start point, so the
// runners placed there stand on the ground rather than in it.
TrackBuild BuildTrack(World& world, const LevelData& level, const Theme& theme);

} // namespace mk
