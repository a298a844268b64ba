#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

namespace mk {

// States of the mannequin's controller (layer 0).
namespace manekenState {
inline constexpr const char* kIdle = "Idle";
inline constexpr const char* kStart = "Start";
inline constexpr const char* kRun = "Run";
inline constexpr const char* kFlip = "Running Forward Flip";
inline constexpr const char* kMiniJump = "Mini Jump";
inline constexpr const char* kFall = "Fall";
inline constexpr const char* kWallSlide = "Wall Slide";
inline constexpr const char* kRope = "Rope";
inline constexpr const char* kStairHorizontal = "Stair Horizontal";
inline constexpr const char* kSling = "Sling";
inline constexpr const char* kSwing = "Swing";
inline constexpr const char* kHill = "Hill";
inline constexpr const char* kLoose = "Loose";
// "Win 0", "Win 1", ...: the dance with that IdAnimation.
std::string Win(int idAnimation);
} // namespace manekenState

// A victory dance the shop sells; its id is the runner's IdAnimation.
struct WinDance {
    int id = 0;
    std::string name;
    int price = 0;  // coins; dance 0 is owned from the start
};
const std::vector<WinDance>& WinDances();

// The one controller every mannequin plays: the runner's parameters drive it, the jump clips
// end with the "JumpStopping" event. Built on first use.
std::shared_ptr<AnimatorController> ManekenAnimatorController();

// The clips, by name, for inspection (the flip is the runner's `clipJump`).
namespace manekenClips {
std::shared_ptr<const AnimationClip> Idle();
std::shared_ptr<const AnimationClip> Start();
std::shared_ptr<const AnimationClip> Run();
std::shared_ptr<const AnimationClip> Flip();
std::shared_ptr<const AnimationClip> MiniJump();
std::shared_ptr<const AnimationClip> Rise();
std::shared_ptr<const AnimationClip> Fall();
std::shared_ptr<const AnimationClip> WallSlide();
std::shared_ptr<const AnimationClip> RopeClimb();
std::shared_ptr<const AnimationClip> RopeSlide();
std::shared_ptr<const AnimationClip> StairHorizontal();
std::shared_ptr<const AnimationClip> Sling();
std::shared_ptr<const AnimationClip> SwingBack();
std::shared_ptr<const AnimationClip> SwingHang();
std::shared_ptr<const AnimationClip> SwingForward();
std::shared_ptr<const AnimationClip> Hill();
std::shared_ptr<const AnimationClip> Loose();
// Dance `id` of WinDances().
std::shared_ptr<const AnimationClip> Win(int id);
} // namespace manekenClips

} // namespace mk
