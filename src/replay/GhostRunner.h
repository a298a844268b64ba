#pragma once
#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "replay/Replay.h"

namespace mk {

class Animator;
class AnimatorController;
class ShapeRenderer;
class World;

// An earlier run drawn again from its recorded poses: a see-through mannequin with no body,
// no name tag and no place in the race, which the race manager, the physics and the standings
// never see. It keeps to the recorded run's time from its start, so it starts with the
// player's start, and stands where that run finished once it is over.
class GhostRunner : public Component {
public:
    static constexpr float kDefaultOpacity = 0.5f;

    Replay run;
    // Recorded with another physics edition or on another version of the level: it may drift
    // from where this game's race would go, and is marked so.
    bool olderVersion = false;
    Ref<ShapeRenderer> renderer;
    Ref<Animator> animator;
    std::shared_ptr<AnimatorController> controller;  // the states of the run, never stepping

    // Shows the run's pose at `raceFrame` frames after this race's start (before the start:
    // a negative number, the run waiting at its start).
    void ShowAt(std::int64_t raceFrame);
    void SetLook(bool shown, float opacity);
    bool Shown() const;
    // The recorded run's frame of its `lap`-th crossing (1: the first), measured from its
    // start; -1 when it made none so far.
    std::int64_t LapFrame(std::size_t lap) const;
    bool IsBehaviour() const override { return false; }
};

// Builds the ghost of `run` in the active scene, on `layer`, drawn under the runners; none
// when the run has no poses (recorded before they were kept).
GhostRunner* BuildGhostRunner(World& world, Replay run, int layer, bool olderVersion);

} // namespace mk
