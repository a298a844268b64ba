#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace mk {

class World;
struct SkinInfo;

// Where the runner's parts sit, relative to its origin (its centre; the soles are 0.9 below).
namespace runnerBody {
inline constexpr Vector2 kBoxSize{0.56f, 1.7f};
inline constexpr Vector2 kBoxOffset{0, 0.05f};
// The runner rests on this circle, a little below its box, so the box never catches on the
// seam where two ground pieces meet; the circle rolls over it.
inline constexpr float kFootRadius = 0.27f;
inline constexpr Vector2 kFootOffset{0, -0.63f};
inline constexpr Vector3 kGroundCheck{0, -0.9f, 0};
inline constexpr Vector3 kCeilingCheck{0, 1.05f, 0};  // the hands of raised arms: what hangs on bars
inline constexpr Vector3 kBodyCheck{0, 0.1f, 0};
inline constexpr Vector3 kWallCheck{0.2f, 0.3f, 0};   // ahead of the chest; mirrored with the runner
inline constexpr Vector3 kDust{-0.12f, -0.86f, 0};
// How far above a surface the origin of a runner standing on it is.
inline constexpr float kStandingHeight = 0.91f;
} // namespace runnerBody

class CharacterController2D;

// A runner's body named `name`, without what drives it: the rigid body, the box and the foot
// circle, the controller sensing every kind of track part through its four probes, and the
// dust it raises. BuildRunner adds the model and the runner component to it; tests drive it
// on its own.
CharacterController2D* BuildRunnerBody(World& world, const std::string& name);

// A runner of `skin`: body, controller (created before Movement, so each physics step senses
// the track before it moves), probes, dust, the mannequin model and the name tag template.
GameObject* BuildRunner(World& world, const SkinInfo& skin);

} // namespace mk
