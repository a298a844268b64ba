// The mannequin's poses over time, all drawn with sine curves and eased bumps so the motion
// keeps its bounce and follow-through without hand-placed keys.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>

#include "content/maneken/ManekenAnimations.h"
#include "content/maneken/ManekenModel.h"

namespace mk {
namespace {

// One full turn in radians. Curves below count in cycles of it, so a wave with a whole number of
// cycles has the same value at u 0 and u 1 and a looping clip repeats without a jump.
constexpr float kTau = 2 * std::numbers::pi_v<float>;
// Shared by both jump clips so that they fire exactly the same event name.
constexpr const char* kJumpEnd = "JumpStopping";
// Where the flip and mini jump say their jump is over (just before their last frame).
constexpr float kJumpEndAt = 0.97f;

using Curve = std::function<float(float u)>;  // u: 0..1 through the clip

// The phase is in cycles, not radians: a phase of 0.25 starts the wave at its peak and 0.5 turns
// it upside down. Keep cycles whole in looping clips, or the pose snaps when u goes from 1 back to
// 0.
float Sin(float u, float cycles = 1, float phase = 0) { return std::sin(kTau * (cycles * u + phase)); }
float Cos(float u, float cycles = 1, float phase = 0) { return std::cos(kTau * (cycles * u + phase)); }
// Cuts a wave down to its positive half, so a limb moves for half the cycle and rests for the
// other half.
float Pos(float x) { return std::max(0.f, x); }
// Smoothstep: flat at both ends, so a move starts and stops gently. Ease(0.25) gives 0.15625 and
// Ease(0.5) gives 0.5. The clamp makes it hold at 0 or 1 outside the range, which the robot dance
// uses to stay in a pose once its move is finished.
float Ease(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3 - 2 * x);
}
// 0 before a, easing up to 1 at b, 1 until c, easing down to 0 at d.
float Bump(float u, float a, float b, float c, float d) {
    // These tests come first so that the divisions below are reached with a nonzero width: if a
    // equals b or c equals d, that ramp is skipped and the curve steps. With a at or above 0 and d
    // at or below 1 the bump is 0 at both clip ends, which lets looping clips use it. For the
    // flip's tuck (0.02, 0.22, 0.6, 0.88), u 0.12 is halfway up and gives 0.5, and so does u 0.74
    // on the way down.
    if (u <= a || u >= d) return 0;
    if (u < b) return Ease((u - a) / (b - a));
    if (u <= c) return 1;
    return 1 - Ease((u - c) / (d - c));
}
// A turn of `degrees` eased between a and b; from b on it is a whole turn, which looks the
// same as none, so it wraps back to 0 and the next state blends from an upright pose.
float Turn(float u, float a, float b, float degrees) {
    // The drop to 0 at b is invisible just for multiples of 360; any other angle would snap there.
    // For the flip, Turn(0.43, 0.06, 0.8, -360) is halfway through and gives -180, upside down.
    if (u <= a || u >= b) return 0;
    return degrees * Ease((u - a) / (b - a));
}

// Builds one clip as a chain of calls, where each adding call puts in a track or an event and
// returns the maker. Curves live on inside the clip after the maker is gone, so their lambdas must
// capture by value and not refer to locals of the Make function.
class ClipMaker {
public:
    ClipMaker(std::string name, float seconds, bool loop) : clip_(std::make_shared<AnimationClip>(std::move(name), seconds, loop)) {}

    // Angles are degrees relative to the parent joint. Limbs rest pointing down and the figure
    // faces +x, so a positive angle lifts an arm or leg forward, 90 holds it level and 180 points
    // it straight up. For the body it is the other way round to the eye: negative leans forward,
    // as in the -360 of the forward flip.
    ClipMaker& Rot(const char* path, Curve curve) { return Add(path, AnimatedProperty::RotationZ, std::move(curve)); }
    // A fixed angle still becomes a track, so the joint is held there for the whole clip.
    ClipMaker& Rot(const char* path, float degrees) { return Rot(path, [degrees](float) { return degrees; }); }
    ClipMaker& X(const char* path, Curve curve) { return Add(path, AnimatedProperty::PositionX, std::move(curve)); }
    // Vertical offset from the joint's rest height.
    ClipMaker& Y(const char* path, float rest, Curve curve) {
        // The track sets the joint's local position itself, not an offset, so the rest height is
        // added back here. X has no such parameter, and its curves must include the rest value
        // themselves.
        return Add(path, AnimatedProperty::PositionY, [rest, c = std::move(curve)](float u) { return rest + c(u); });
    }
    ClipMaker& ScaleX(const char* path, Curve curve) { return Add(path, AnimatedProperty::ScaleX, std::move(curve)); }
    ClipMaker& Event(float at, const char* name) {
        clip_->Event(at, name);
        return *this;
    }
    // Call this last: the maker keeps sharing the same clip, so any track added afterwards would
    // change the one already handed out.
    std::shared_ptr<const AnimationClip> Done() { return clip_; }

private:
    // Curves are written against u while the track is sampled in seconds, so the time is divided
    // by the clip length. With a length of 0.44, second 0.11 becomes u 0.25, the top of a
    // one-cycle sine. Changing a clip's duration therefore changes its tempo and leaves its shape
    // alone.
    ClipMaker& Add(const char* path, AnimatedProperty property, Curve curve) {
        const float length = clip_->SafeLength();
        clip_->Track(path, property, AnimationCurve::Procedural([length, c = std::move(curve)](float seconds) {
            return c(seconds / length);
        }));
        return *this;
    }
    std::shared_ptr<AnimationClip> clip_;
};

namespace j = joints;
// Must agree with the y of "Hips" in the rest table of ManekenModel.cpp, or every clip that moves
// the hips would shift the figure up or down.
constexpr float kHipsRest = 0;

// Both hands up on a bar, elbows nearly straight.
ClipMaker& Hanging(ClipMaker& m, float near = 172, float far = 178) {
    // The forearm angle adds to the upper arm's: 172 + 8 points the near forearm straight up at
    // 180, and 178 + 4 brings the far one to 182. All four arm tracks are set here, so callers add
    // the other joints and leave the arms alone.
    return m.Rot(j::kArmF, near).Rot(j::kForearmF, 8).Rot(j::kArmB, far).Rot(j::kForearmB, 4);
}

std::shared_ptr<const AnimationClip> MakeIdle() {
    ClipMaker m("Idle", 2.4f, true);
    // The hips move between -0.016 and 0, never above rest, so breathing does not lift the feet.
    // Each leg's three angles add up to zero (4 - 3 - 1 and -4 - 2 + 6), which keeps both soles
    // level; change one and the foot needs the opposite change. The phases on head and arms keep
    // them from moving in lockstep with the spine.
    m.Y(j::kHips, kHipsRest, [](float u) { return -0.008f + 0.008f * Sin(u); })
        .Rot(j::kSpine, [](float u) { return 1.5f * Sin(u); })
        .Rot(j::kHead, [](float u) { return 4 * Sin(u, 1, 0.2f) + 2 * Sin(u, 2); })
        .Rot(j::kArmF, [](float u) { return 5 + 3 * Sin(u, 1, 0.1f); })
        .Rot(j::kForearmF, [](float u) { return 12 + 4 * Sin(u, 1, 0.05f); })
        .Rot(j::kArmB, [](float u) { return -5 - 3 * Sin(u, 1, 0.1f); })
        .Rot(j::kForearmB, 10)
        .Rot(j::kLegF, 4).Rot(j::kShinF, -3).Rot(j::kFootF, -1)
        .Rot(j::kLegB, -4).Rot(j::kShinB, -2).Rot(j::kFootB, 6);
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeStart() {
    // "Ready, steady": low, weight on the front foot, bouncing with impatience.
    ClipMaker m("Start", 0.9f, true);
    // The head counters the spine: -26 + 20 leaves a tilt of about -6, and the opposite signs of
    // their waves cancel most of the bounce, so the gaze stays steady. The front leg adds up to 40
    // - 66 + 26 = 0 for a flat foot, while the back one ends at -30 - 12 + 30 = -12, toes down and
    // heel raised.
    m.Y(j::kHips, kHipsRest, [](float u) { return -0.15f + 0.018f * Sin(u); })
        .Rot(j::kSpine, [](float u) { return -26 + 2.5f * Sin(u); })
        .Rot(j::kHead, [](float u) { return 20 - 2 * Sin(u); })
        .Rot(j::kLegF, [](float u) { return 40 + 2 * Sin(u); })
        .Rot(j::kShinF, [](float u) { return -66 - 3 * Sin(u); })
        .Rot(j::kFootF, 26)
        .Rot(j::kLegB, -30).Rot(j::kShinB, -12).Rot(j::kFootB, 30)
        .Rot(j::kArmF, [](float u) { return -38 + 4 * Sin(u); })
        .Rot(j::kForearmF, 72)
        .Rot(j::kArmB, [](float u) { return 42 - 4 * Sin(u); })
        .Rot(j::kForearmB, 62);
    return m.Done();
}

// The back leg repeats the front leg's curves half a cycle later: phase 0.5 for the thigh and
// foot, and 0.46 for the knee, which is -0.04 + 0.5. Change both sides together or the stride
// starts to limp.
std::shared_ptr<const AnimationClip> MakeRun() {
    // One stride of each leg; the state's speed follows the run speed.
    ClipMaker m("Run", 0.44f, true);
    // The absolute value gives two hip bobs per clip, one for each step, from -0.06 up to 0.01.
    // The knee follows a cosine, which is positive while the thigh's sine is rising, so it folds
    // as the leg swings forward, to -92 at u 0.04, and stays at -12 while the leg pushes back. Pos
    // is needed there because pow with a negative base and the exponent 1.3 gives NaN. Each arm
    // swings against the leg of its own side.
    m.Y(j::kHips, kHipsRest, [](float u) { return -0.06f + 0.07f * std::fabs(Sin(u)); })
        .Rot(j::kSpine, [](float u) { return -15 + 3 * Sin(u, 2, 0.1f); })
        .Rot(j::kHead, [](float u) { return 9 + 3 * Sin(u, 2, 0.3f); })
        .Rot(j::kLegF, [](float u) { return 10 + 42 * Sin(u); })
        .Rot(j::kShinF, [](float u) { return -12 - 80 * std::pow(Pos(Cos(u, 1, -0.04f)), 1.3f); })
        .Rot(j::kFootF, [](float u) { return -6 + 18 * Cos(u); })
        .Rot(j::kLegB, [](float u) { return 10 + 42 * Sin(u, 1, 0.5f); })
        .Rot(j::kShinB, [](float u) { return -12 - 80 * std::pow(Pos(Cos(u, 1, 0.46f)), 1.3f); })
        .Rot(j::kFootB, [](float u) { return -6 + 18 * Cos(u, 1, 0.5f); })
        .Rot(j::kArmF, [](float u) { return -8 - 48 * Sin(u); })
        .Rot(j::kForearmF, [](float u) { return 82 + 14 * Sin(u); })
        .Rot(j::kArmB, [](float u) { return -8 + 48 * Sin(u); })
        .Rot(j::kForearmB, [](float u) { return 82 - 14 * Sin(u); });
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeFlip() {
    // Tuck, a full forward turn about the hips, open up for the landing.
    ClipMaker m("Running Forward Flip", 0.64f, false);
    // The tuck closes before much of the turn has happened and starts opening at 0.6, while the
    // body is still turning until 0.8. It is fully open at 0.88, before the jump-end event, so the
    // legs are ready for the landing.
    auto tuck = [](float u) { return Bump(u, 0.02f, 0.22f, 0.6f, 0.88f); };
    // The turn is on the root joint, which carries every other joint with it, and the hips rest at
    // its origin. At full tuck the front thigh reaches 25 + 90 = 115 and its knee -30 - 105 =
    // -135, while both arms come down to 50 to close the ball.
    m.Rot(j::kBody, [](float u) { return Turn(u, 0.06f, 0.8f, -360); })
        .Rot(j::kSpine, [tuck](float u) { return -8 - 28 * tuck(u); })
        .Rot(j::kHead, [tuck](float u) { return 6 - 22 * tuck(u); })
        .Rot(j::kLegF, [tuck](float u) { return 25 + 90 * tuck(u); })
        .Rot(j::kShinF, [tuck](float u) { return -30 - 105 * tuck(u); })
        .Rot(j::kFootF, 10)
        .Rot(j::kLegB, [tuck](float u) { return 5 + 100 * tuck(u); })
        .Rot(j::kShinB, [tuck](float u) { return -45 - 90 * tuck(u); })
        .Rot(j::kFootB, 5)
        .Rot(j::kArmF, [tuck](float u) { return 150 - 100 * tuck(u); })
        .Rot(j::kForearmF, [tuck](float u) { return 20 + 70 * tuck(u); })
        .Rot(j::kArmB, [tuck](float u) { return 130 - 80 * tuck(u); })
        .Rot(j::kForearmB, [tuck](float u) { return 30 + 60 * tuck(u); })
        .Event(kJumpEndAt, kJumpEnd);
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeMiniJump() {
    // A quick scissor kick with the arms thrown up.
    ClipMaker m("Mini Jump", 0.46f, false);
    // Starting at 0 and ending at 0.95, the kick is back to zero before the jump-end event, so the
    // clip ends in the same pose it began with.
    auto kick = [](float u) { return Bump(u, 0.0f, 0.25f, 0.55f, 0.95f); };
    // Half a sine wave, hence pi and not kTau: the lean goes from 0 to -12 in the middle and back
    // to 0. At full kick the thighs are 75 in front and -35 behind, which opens the scissor to 110
    // degrees.
    m.Rot(j::kBody, [](float u) { return -12 * std::sin(std::numbers::pi_v<float> * u); })
        .Rot(j::kSpine, [kick](float u) { return -6 + 10 * kick(u); })
        .Rot(j::kHead, [kick](float u) { return 8 + 8 * kick(u); })
        .Rot(j::kLegF, [kick](float u) { return 20 + 55 * kick(u); })
        .Rot(j::kShinF, [kick](float u) { return -40 + 25 * kick(u); })
        .Rot(j::kLegB, [kick](float u) { return 10 - 45 * kick(u); })
        .Rot(j::kShinB, [kick](float u) { return -50 - 40 * kick(u); })
        .Rot(j::kArmF, [kick](float u) { return 60 + 100 * kick(u); })
        .Rot(j::kForearmF, [kick](float u) { return 50 - 35 * kick(u); })
        .Rot(j::kArmB, [kick](float u) { return 40 + 90 * kick(u); })
        .Rot(j::kForearmB, [kick](float u) { return 45 - 25 * kick(u); })
        .Event(kJumpEndAt, kJumpEnd);
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeRise() {
    // It loops, like the fall, so the pose can last for any length of rise. The waves are small
    // and the limbs of the two sides move in opposite directions.
    ClipMaker m("Rise", 0.8f, true);
    m.Rot(j::kSpine, [](float u) { return -6 + 2 * Sin(u); })
        .Rot(j::kHead, 12)
        .Rot(j::kLegF, [](float u) { return 50 + 5 * Sin(u); }).Rot(j::kShinF, -75).Rot(j::kFootF, 5)
        .Rot(j::kLegB, [](float u) { return 5 - 5 * Sin(u); }).Rot(j::kShinB, -70).Rot(j::kFootB, -10)
        .Rot(j::kArmF, [](float u) { return 70 + 6 * Sin(u); }).Rot(j::kForearmF, 55)
        .Rot(j::kArmB, [](float u) { return -30 - 6 * Sin(u); }).Rot(j::kForearmB, 70);
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeFall() {
    // Arms up and wheeling, legs pedalling.
    ClipMaker m("Fall", 0.7f, true);
    // The arms swing against each other: at u 0.25 the near one is at 172 and the far one at 106.
    // The knees run a quarter cycle apart from the thighs, which makes the feet travel round as on
    // pedals and not just to and fro.
    m.Rot(j::kSpine, [](float u) { return 6 + 3 * Sin(u); })
        .Rot(j::kHead, [](float u) { return 14 + 4 * Sin(u, 1, 0.3f); })
        .Rot(j::kArmF, [](float u) { return 150 + 22 * Sin(u); })
        .Rot(j::kForearmF, [](float u) { return 25 + 15 * Sin(u, 1, 0.2f); })
        .Rot(j::kArmB, [](float u) { return 128 - 22 * Sin(u); })
        .Rot(j::kForearmB, [](float u) { return 30 - 15 * Sin(u, 1, 0.2f); })
        .Rot(j::kLegF, [](float u) { return 28 + 16 * Sin(u); })
        .Rot(j::kShinF, [](float u) { return -45 - 15 * Sin(u, 1, 0.25f); })
        .Rot(j::kLegB, [](float u) { return -6 - 16 * Sin(u); })
        .Rot(j::kShinB, [](float u) { return -50 + 15 * Sin(u, 1, 0.25f); })
        .Rot(j::kFootF, -10).Rot(j::kFootB, -15);
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeWallSlide() {
    // Facing the wall: a hand and a foot braked against it, the body leaning away.
    ClipMaker m("Wall Slide", 0.5f, true);
    // Nearly every wave runs two cycles in half a second, a quick small tremble that reads as
    // friction. The front leg adds up to 72 - 58 + 40 = 54, which tips the toes up and turns the
    // sole toward the wall.
    m.Rot(j::kSpine, [](float u) { return 14 + 1.5f * Sin(u, 2); })
        .Rot(j::kHead, [](float u) { return -4 + 2 * Sin(u, 2); })
        .Rot(j::kArmF, [](float u) { return 108 + 4 * Sin(u, 2); })
        .Rot(j::kForearmF, -12)
        .Rot(j::kArmB, [](float u) { return 140 - 4 * Sin(u, 2, 0.25f); })
        .Rot(j::kForearmB, 10)
        .Rot(j::kLegF, 72).Rot(j::kShinF, -58).Rot(j::kFootF, 40)
        .Rot(j::kLegB, 30).Rot(j::kShinB, [](float u) { return -85 + 4 * Sin(u, 2); }).Rot(j::kFootB, 20);
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeRopeClimb() {
    ClipMaker m("Rope Climb", 0.6f, true);
    // Arm and forearm move in opposite senses, so a rising arm straightens: at u 0.25 the near one
    // reaches up at 178 with its elbow at 4, while the far one pulls at 142 with its elbow bent to
    // 52. The half-cycle phase on the legs raises the knee opposite the reaching hand, here the
    // far thigh at 68 against the near one at 28.
    m.Rot(j::kSpine, [](float u) { return 3 * Sin(u); })
        .Rot(j::kHead, 12)
        .Rot(j::kArmF, [](float u) { return 160 + 18 * Sin(u); })
        .Rot(j::kForearmF, [](float u) { return 28 - 24 * Sin(u); })
        .Rot(j::kArmB, [](float u) { return 160 - 18 * Sin(u); })
        .Rot(j::kForearmB, [](float u) { return 28 + 24 * Sin(u); })
        .Rot(j::kLegF, [](float u) { return 48 + 20 * Sin(u, 1, 0.5f); })
        .Rot(j::kShinF, [](float u) { return -75 - 15 * Sin(u, 1, 0.5f); })
        .Rot(j::kLegB, [](float u) { return 48 - 20 * Sin(u, 1, 0.5f); })
        .Rot(j::kShinB, [](float u) { return -75 + 15 * Sin(u, 1, 0.5f); })
        .Rot(j::kFootF, 20).Rot(j::kFootB, 20);
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeRopeSlide() {
    // Both hands on the rope, legs wrapped round it.
    ClipMaker m("Rope Slide", 1.0f, true);
    // The grip stays fixed relative to the shoulders, and just the spine and head move. The fixed
    // leg angles bring the near foot to 38 - 62 + 25 = 1, almost level.
    Hanging(m, 170, 176)
        .Rot(j::kSpine, [](float u) { return 2 * Sin(u); })
        .Rot(j::kHead, [](float u) { return -6 + 3 * Sin(u); })
        .Rot(j::kLegF, 38).Rot(j::kShinF, -62).Rot(j::kFootF, 25)
        .Rot(j::kLegB, 22).Rot(j::kShinB, -58).Rot(j::kFootB, 25);
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeStairHorizontal() {
    // Monkey bars: hand over hand, the legs swinging together.
    ClipMaker m("Stair Horizontal", 0.75f, true);
    // An elbow bends in the half cycle when its own arm is below 178, on the forward side. At u
    // 0.25 the near arm is at 202 with its elbow at 6, and the far arm at 154 with its elbow at
    // 20. The legs swing twice per clip, once for each hand change, and the small extra phase on
    // the far leg keeps the two from overlapping exactly.
    m.Rot(j::kArmF, [](float u) { return 178 + 24 * Sin(u); })
        .Rot(j::kForearmF, [](float u) { return 6 + 14 * Pos(Sin(u, 1, 0.5f)); })
        .Rot(j::kArmB, [](float u) { return 178 - 24 * Sin(u); })
        .Rot(j::kForearmB, [](float u) { return 6 + 14 * Pos(Sin(u)); })
        .Rot(j::kSpine, [](float u) { return -4 * Sin(u, 2); })
        .Rot(j::kHead, 6)
        .Rot(j::kLegF, [](float u) { return 14 + 16 * Sin(u, 2); })
        .Rot(j::kShinF, [](float u) { return -22 - 10 * Sin(u, 2, 0.2f); })
        .Rot(j::kLegB, [](float u) { return 6 + 16 * Sin(u, 2, 0.05f); })
        .Rot(j::kShinB, [](float u) { return -28 - 10 * Sin(u, 2, 0.25f); })
        .Rot(j::kFootF, -20).Rot(j::kFootB, -20);
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeSling() {
    // Riding the line: hands on the handle, knees up, swaying with the speed.
    ClipMaker m("Sling", 1.1f, true);
    // The spine and legs share the body's one-cycle sway but are shifted by 0.15 to 0.2 of a
    // cycle, so the figure flexes and does not tilt as one stiff piece.
    Hanging(m)
        .Rot(j::kBody, [](float u) { return 5 * Sin(u); })
        .Rot(j::kSpine, [](float u) { return 6 + 2 * Sin(u, 1, 0.2f); })
        .Rot(j::kHead, 10)
        .Rot(j::kLegF, [](float u) { return 62 + 6 * Sin(u, 1, 0.15f); })
        .Rot(j::kShinF, -52)
        .Rot(j::kLegB, [](float u) { return 50 + 6 * Sin(u, 1, 0.2f); })
        .Rot(j::kShinB, -62)
        .Rot(j::kFootF, 10).Rot(j::kFootB, 10);
    return m.Done();
}

// The swing's three poses; `lean` turns the figure about its hands so it hangs along the
// chains (rotating about the hips and shifting back by what that moved the hands).
std::shared_ptr<const AnimationClip> MakeSwing(const char* name, float lean, float legs, float shins, float spine) {
    ClipMaker m(name, 1.0f, true);
    // The track takes degrees, but sin and cos need radians.
    const double rad = static_cast<double>(lean) * std::numbers::pi / 180.0;
    const float h = maneken::kHandsUpY;
    // Turning by the lean takes hands at (0, h) to (-h sin, h cos), so the shift (h sin, h - h
    // cos) puts them back at (0, h). For a lean of 38 that is about 0.616h sideways and 0.212h up;
    // for -38 the sideways part changes sign and the upward part stays. If the raised arms change
    // length or angle, the hand height must follow.
    const float dx = static_cast<float>(h * std::sin(rad));
    const float dy = static_cast<float>(h - h * std::cos(rad));
    // Rotation and shift go on the same joint and belong together: without the shift the hands
    // would leave the chains. The far leg is set 8 and 6 degrees behind the near one so that both
    // can be seen.
    Hanging(m, 176, 180)
        .Rot(j::kBody, lean)
        .X(j::kBody, [dx](float) { return dx; })
        .Y(j::kBody, 0, [dy](float) { return dy; })
        .Rot(j::kSpine, spine)
        .Rot(j::kHead, [](float u) { return 6 + 2 * Sin(u); })
        .Rot(j::kLegF, legs).Rot(j::kShinF, shins)
        .Rot(j::kLegB, legs - 8).Rot(j::kShinB, shins - 6)
        .Rot(j::kFootF, 10).Rot(j::kFootB, 10);
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeHill() {
    // Sliding down sitting, arms up: a ride.
    ClipMaker m("Hill", 0.6f, true);
    // The hips drop by about 0.62 because the legs are stretched out in front and no longer hold
    // the figure up. The near foot adds up to 84 - 8 + 15 = 91, toes pointing straight up.
    m.Y(j::kHips, kHipsRest, [](float u) { return -0.62f + 0.02f * Sin(u, 2); })
        .Rot(j::kSpine, [](float u) { return 12 + 3 * Sin(u); })
        .Rot(j::kHead, [](float u) { return 8 + 4 * Sin(u, 1, 0.3f); })
        .Rot(j::kLegF, 84).Rot(j::kShinF, -8).Rot(j::kFootF, 15)
        .Rot(j::kLegB, 78).Rot(j::kShinB, -14).Rot(j::kFootB, 15)
        .Rot(j::kArmF, [](float u) { return 150 + 14 * Sin(u); })
        .Rot(j::kForearmF, [](float u) { return 20 + 10 * Sin(u, 1, 0.2f); })
        .Rot(j::kArmB, [](float u) { return 135 - 14 * Sin(u); })
        .Rot(j::kForearmB, 25);
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeLoose() {
    // Slumped, head hanging, kicking at the dirt now and then.
    ClipMaker m("Loose", 2.2f, true);
    // The kick is one pair of bumps per loop, from u 0.5 to 0.85, or about 1.1 to 1.9 seconds in.
    // The knee folds first, at 0.5, then the thigh starts forward at 0.55, and the knee begins to
    // open at 0.7 while the thigh is still held up, which flicks the foot out. At the peak the
    // thigh is at 38 and the knee at -36.
    m.Y(j::kHips, kHipsRest, [](float u) { return -0.05f + 0.01f * Sin(u, 2); })
        .Rot(j::kSpine, [](float u) { return -24 + 3 * Sin(u, 2); })
        .Rot(j::kHead, [](float u) { return -32 + 5 * Sin(u, 4); })
        .Rot(j::kArmF, [](float u) { return 8 + 3 * Sin(u, 2); }).Rot(j::kForearmF, 8)
        .Rot(j::kArmB, [](float u) { return 2 - 3 * Sin(u, 2); }).Rot(j::kForearmB, 6)
        .Rot(j::kLegF, [](float u) { return 12 + 26 * Bump(u, 0.55f, 0.68f, 0.72f, 0.85f); })
        .Rot(j::kShinF, [](float u) { return -16 - 20 * Bump(u, 0.5f, 0.62f, 0.7f, 0.8f); })
        .Rot(j::kLegB, 2).Rot(j::kShinB, -14).Rot(j::kFootB, 10);
    return m.Done();
}

// ---- the victory dances ----

std::shared_ptr<const AnimationClip> MakeCheer() {
    ClipMaker m("Win Cheer", 0.8f, true);
    // The two halves of the sine are scaled differently: a hop up to 0.16 at u 0.25, then a
    // shallow dip to -0.04 at u 0.75. The legs use the same positive half, so the knees bend in
    // the air and stay still during the dip. The arms wave twice per hop.
    m.Y(j::kHips, kHipsRest, [](float u) { return 0.16f * Pos(Sin(u)) - 0.04f * Pos(-Sin(u)); })
        .Rot(j::kSpine, [](float u) { return 4 * Sin(u); })
        .Rot(j::kHead, [](float u) { return 14 + 6 * Sin(u); })
        .Rot(j::kArmF, [](float u) { return 160 + 18 * Sin(u, 2); })
        .Rot(j::kForearmF, [](float u) { return 25 + 25 * Sin(u, 2); })
        .Rot(j::kArmB, [](float u) { return 150 - 18 * Sin(u, 2); })
        .Rot(j::kForearmB, [](float u) { return 30 - 20 * Sin(u, 2); })
        .Rot(j::kLegF, [](float u) { return 14 + 12 * Pos(Sin(u)); })
        .Rot(j::kShinF, [](float u) { return -10 - 40 * Pos(Sin(u)); })
        .Rot(j::kLegB, [](float u) { return -6 - 12 * Pos(Sin(u)); })
        .Rot(j::kShinB, [](float u) { return -10 - 36 * Pos(Sin(u)); });
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeRobot() {
    // Four snapped poses; each move takes a twentieth of the beat.
    struct Pose {
        // Joint angles in degrees, except for hips, which is a height offset from rest.
        float armF, foreF, armB, foreB, head, spine, hips;
    };
    // Static storage lets the lambda below read the table without capturing it, so copies of the
    // lambda carry no data.
    static constexpr Pose kPoses[4] = {{90, 90, 0, 90, 0, 0, 0},
                                       {90, 0, 90, 90, -16, 0, -0.03f},
                                       {0, 90, 90, 0, 16, 0, 0},
                                       {45, 100, 45, 100, 0, -10, -0.09f}};
    // Gives one field of the pose at u, moving from the previous pose to the current one. The
    // member pointer lets a single function serve all seven tracks, so the joints change pose at
    // the same moment.
    auto at = [](float u, float Pose::*field) {
        const float beats = u * 4;
        // The modulo matters at u 1, where beats is 4 and would index past the table. It wraps to
        // 0 with nothing of the move done, which gives pose 3, the same as at u 0, so the loop
        // closes.
        const int k = static_cast<int>(std::floor(beats)) % 4;
        const float within = beats - std::floor(beats);
        // Adding 3 steps back one pose without a negative index: for k 0 it gives pose 3.
        const Pose& from = kPoses[(k + 3) % 4];
        const Pose& to = kPoses[(k + 4) % 4];
        // The move fills the first fifth of the beat, 0.08 s in this 1.6 s clip, and Ease then
        // holds at 1. At u 0.275, beats is 1.1 and t is 0.5, so the near forearm is at 45, halfway
        // from 90 to 0.
        const float t = Ease(within / 0.2f);
        return from.*field + (to.*field - from.*field) * t;
    };
    ClipMaker m("Win Robot", 1.6f, true);
    m.Rot(j::kArmF, [at](float u) { return at(u, &Pose::armF); })
        .Rot(j::kForearmF, [at](float u) { return at(u, &Pose::foreF); })
        .Rot(j::kArmB, [at](float u) { return at(u, &Pose::armB); })
        .Rot(j::kForearmB, [at](float u) { return at(u, &Pose::foreB); })
        .Rot(j::kHead, [at](float u) { return at(u, &Pose::head); })
        .Rot(j::kSpine, [at](float u) { return at(u, &Pose::spine); })
        .Y(j::kHips, kHipsRest, [at](float u) { return at(u, &Pose::hips); })
        .Rot(j::kLegF, 6).Rot(j::kLegB, -6).Rot(j::kShinF, -4).Rot(j::kShinB, -4);
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeDisco() {
    // Point to the sky, point to the floor, hips swinging.
    ClipMaker m("Win Disco", 1.0f, true);
    // The hips carry both the spine and the legs, so their tilt of 7 would swing the whole upper
    // body; the spine's -9 on the same wave cancels it and leaves the shoulders nearly calm. The
    // pointing arm goes from 165 at u 0.25 to 25 at u 0.75.
    m.Rot(j::kArmF, [](float u) { return 95 + 70 * Sin(u); })
        .Rot(j::kForearmF, [](float u) { return 8 + 8 * Pos(-Sin(u)); })
        .Rot(j::kArmB, -35).Rot(j::kForearmB, 105)
        .Rot(j::kHips, [](float u) { return 7 * Sin(u, 2); })
        .Y(j::kHips, kHipsRest, [](float u) { return -0.04f + 0.04f * Sin(u, 2, 0.25f); })
        .Rot(j::kSpine, [](float u) { return -9 * Sin(u, 2) + 4 * Sin(u); })
        .Rot(j::kHead, [](float u) { return 12 * Sin(u); })
        .Rot(j::kLegF, [](float u) { return 18 + 14 * Pos(Sin(u, 2)); })
        .Rot(j::kShinF, [](float u) { return -20 - 30 * Pos(Sin(u, 2)); })
        .Rot(j::kLegB, [](float u) { return -10 - 7 * Sin(u, 2); })
        .Rot(j::kShinB, -12);
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeTwirl() {
    // A pirouette on tiptoe: the figure turns through its own width.
    ClipMaker m("Win Twirl", 1.3f, true);
    // Raises the arms and the free leg at once and lowers them from 0.7 to 0.8, just as the
    // turning stops at 0.72.
    auto spin = [](float u) { return Bump(u, 0.0f, 0.05f, 0.7f, 0.8f); };
    // A flat figure fakes a turn by squeezing its width: 1 faces forward, 0 is edge-on and -1 is
    // mirrored. Two turns fit in the first 0.72, with the first finished at u 0.36, and the cosine
    // ends at 1, so the switch to the constant does not show. A small hop and a nod follow, both
    // back to 0 by the end of the loop.
    m.ScaleX(j::kBody, [](float u) { return u < 0.72f ? std::cos(kTau * 2 * Ease(u / 0.72f)) : 1.f; })
        .Y(j::kHips, kHipsRest, [spin](float u) { return 0.05f * spin(u) + 0.1f * Bump(u, 0.75f, 0.85f, 0.88f, 0.98f); })
        .Rot(j::kArmF, [spin](float u) { return 30 + 140 * spin(u); })
        .Rot(j::kForearmF, [spin](float u) { return 40 - 30 * spin(u); })
        .Rot(j::kArmB, [spin](float u) { return 20 + 150 * spin(u); })
        .Rot(j::kForearmB, [spin](float u) { return 40 - 30 * spin(u); })
        .Rot(j::kLegF, [spin](float u) { return 4 + 30 * spin(u); })
        .Rot(j::kShinF, [spin](float u) { return -4 - 70 * spin(u); })
        .Rot(j::kFootB, [spin](float u) { return -30 * spin(u); })
        .Rot(j::kHead, [](float u) { return 10 * Bump(u, 0.72f, 0.8f, 0.9f, 1.0f); });
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeChicken() {
    // Elbows flapping, head pecking, stepping from foot to foot.
    ClipMaker m("Win Chicken", 0.6f, true);
    // Both arms share one curve, so the wings flap together, twice per clip, while each leg steps
    // once in its own half. The 0.01 in the head's X curve is its rest position from the joint
    // table, since X adds none.
    m.Rot(j::kArmF, [](float u) { return 25 + 35 * Pos(Sin(u, 2)); })
        .Rot(j::kForearmF, 145)
        .Rot(j::kArmB, [](float u) { return 25 + 35 * Pos(Sin(u, 2)); })
        .Rot(j::kForearmB, 145)
        .Rot(j::kHead, [](float u) { return -8 + 16 * Sin(u, 2, 0.25f); })
        .X(j::kHead, [](float u) { return 0.01f + 0.05f * Sin(u, 2, 0.25f); })
        .Rot(j::kSpine, [](float u) { return -12 + 4 * Sin(u, 2); })
        .Y(j::kHips, kHipsRest, [](float u) { return -0.05f + 0.03f * std::fabs(Sin(u)); })
        .Rot(j::kLegF, [](float u) { return 10 + 30 * Pos(Sin(u)); })
        .Rot(j::kShinF, [](float u) { return -20 - 50 * Pos(Sin(u)); })
        .Rot(j::kLegB, [](float u) { return -4 + 30 * Pos(-Sin(u)); })
        .Rot(j::kShinB, [](float u) { return -20 - 50 * Pos(-Sin(u)); });
    return m.Done();
}

std::shared_ptr<const AnimationClip> MakeBackflip() {
    // Crouch, spring up into a backward turn, land, arms up for the crowd.
    ClipMaker m("Win Backflip", 1.6f, true);
    // One bump for the take-off and one for the landing. They do not overlap, so the sum stays
    // between 0 and 1.
    auto crouch = [](float u) { return Bump(u, 0.0f, 0.12f, 0.14f, 0.22f) + Bump(u, 0.7f, 0.76f, 0.78f, 0.88f); };
    // A parabola like that of a thrown body: 0 at u 0.2 and 0.74, and 1 at u 0.47. The 0.54 is the
    // difference of the two limits, so change all three together. The landing crouch starts at
    // 0.7, slightly before touchdown, so the knees already give.
    auto flight = [](float u) {
        if (u <= 0.2f || u >= 0.74f) return 0.f;
        const float t = (u - 0.2f) / 0.54f;
        return 4 * t * (1 - t);
    };
    // Spans the same 0.24 to 0.7 as the turn and lies between the two crouches, so crouch and tuck
    // terms on one joint take turns and do not add up. At u 0.4 the crouch is 0 and the tuck 1,
    // putting the near thigh at 100 and its knee at -110.
    auto tuck = [](float u) { return Bump(u, 0.24f, 0.34f, 0.56f, 0.7f); };
    // The lift goes on the turning root, so the turn happens up in the air.
    m.Rot(j::kBody, [](float u) { return Turn(u, 0.24f, 0.7f, 360); })
        .Y(j::kBody, 0, [flight](float u) { return 0.75f * flight(u); })
        .Y(j::kHips, kHipsRest, [crouch](float u) { return -0.2f * crouch(u); })
        .Rot(j::kSpine, [crouch, tuck](float u) { return -20 * crouch(u) + 10 * tuck(u); })
        .Rot(j::kLegF, [crouch, tuck](float u) { return 40 * crouch(u) + 100 * tuck(u); })
        .Rot(j::kShinF, [crouch, tuck](float u) { return -75 * crouch(u) - 110 * tuck(u); })
        .Rot(j::kLegB, [crouch, tuck](float u) { return 35 * crouch(u) + 95 * tuck(u); })
        .Rot(j::kShinB, [crouch, tuck](float u) { return -70 * crouch(u) - 105 * tuck(u); })
        .Rot(j::kFootF, [crouch](float u) { return 35 * crouch(u); })
        .Rot(j::kFootB, [crouch](float u) { return 35 * crouch(u); })
        .Rot(j::kArmF, [crouch, tuck](float u) { return 165 - 150 * crouch(u) - 90 * tuck(u); })
        .Rot(j::kForearmF, [tuck](float u) { return 15 + 70 * tuck(u); })
        .Rot(j::kArmB, [crouch, tuck](float u) { return 150 - 140 * crouch(u) - 80 * tuck(u); })
        .Rot(j::kForearmB, [tuck](float u) { return 20 + 60 * tuck(u); })
        .Rot(j::kHead, [](float u) { return 12 * Bump(u, 0.85f, 0.9f, 0.97f, 1.0f); });
    return m.Done();
}

// Each Make function gets its own instantiation and so its own static, which builds the clip on
// the first call and hands the same one to every caller after that. The language makes this first
// call thread-safe.
template <auto Make>
std::shared_ptr<const AnimationClip> Once() {
    static const std::shared_ptr<const AnimationClip> clip = Make();
    return clip;
}

} // namespace

namespace manekenClips {
std::shared_ptr<const AnimationClip> Idle() { return Once<MakeIdle>(); }
std::shared_ptr<const AnimationClip> Start() { return Once<MakeStart>(); }
std::shared_ptr<const AnimationClip> Run() { return Once<MakeRun>(); }
std::shared_ptr<const AnimationClip> Flip() { return Once<MakeFlip>(); }
std::shared_ptr<const AnimationClip> MiniJump() { return Once<MakeMiniJump>(); }
std::shared_ptr<const AnimationClip> Rise() { return Once<MakeRise>(); }
std::shared_ptr<const AnimationClip> Fall() { return Once<MakeFall>(); }
std::shared_ptr<const AnimationClip> WallSlide() { return Once<MakeWallSlide>(); }
std::shared_ptr<const AnimationClip> RopeClimb() { return Once<MakeRopeClimb>(); }
std::shared_ptr<const AnimationClip> RopeSlide() { return Once<MakeRopeSlide>(); }
std::shared_ptr<const AnimationClip> StairHorizontal() { return Once<MakeStairHorizontal>(); }
std::shared_ptr<const AnimationClip> Sling() { return Once<MakeSling>(); }
std::shared_ptr<const AnimationClip> SwingBack() {
    // MakeSwing takes arguments, so it does not fit Once and each swing pose keeps its own static.
    // Here the legs trail behind the backward lean.
    static const auto clip = MakeSwing("Swing Back", -38, -28, -30, 10);
    return clip;
}
std::shared_ptr<const AnimationClip> SwingHang() {
    // With a lean of 0 both shifts are 0, and the figure hangs straight down.
    static const auto clip = MakeSwing("Swing Hang", 0, 8, -16, 0);
    return clip;
}
std::shared_ptr<const AnimationClip> SwingForward() {
    // The same lean as the back pose with the sign turned, but with the legs thrown forward to 78.
    static const auto clip = MakeSwing("Swing Forward", 38, 78, -6, -10);
    return clip;
}
std::shared_ptr<const AnimationClip> Hill() { return Once<MakeHill>(); }
std::shared_ptr<const AnimationClip> Loose() { return Once<MakeLoose>(); }

// Ids outside 1 to 5, including 0 and negative ones, get the cheer, so callers need no range
// check. A new dance needs its own case here, or it falls back to the cheer as well.
std::shared_ptr<const AnimationClip> Win(int id) {
    switch (id) {
        case 1: return Once<MakeRobot>();
        case 2: return Once<MakeDisco>();
        case 3: return Once<MakeTwirl>();
        case 4: return Once<MakeChicken>();
        case 5: return Once<MakeBackflip>();
        default: return Once<MakeCheer>();
    }
}
} // namespace manekenClips

} // namespace mk
