#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/AnimationCurve.h"

namespace mk {

// What a track moves on its target transform.
enum class AnimatedProperty { RotationZ, PositionX, PositionY, ScaleX, ScaleY };
inline constexpr int kAnimatedPropertyCount = 5;

struct AnimationTrack {
    // Child names from the animator's object down, "Hips/Torso/ArmL"; empty is the object itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::RotationZ;
    AnimationCurve curve;
};

// Calls the parameterless operation `functionName` on the animator object's components when
// playback passes `normalizedTime` (0..1 of the clip).
struct AnimationEvent {
    float normalizedTime = 0;
    std::string functionName;
};

// One pose over time for the jointed model. Shared between controllers; treat as immutable
// once an animator plays it.
struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = true;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    AnimationClip() = default;
    AnimationClip(std::string clipName, float seconds, bool looping)
        : name(std::move(clipName)), length(seconds), loop(looping) {}

    AnimationClip& Track(std::string path, AnimatedProperty property, AnimationCurve curve) {
        tracks.push_back({std::move(path), property, std::move(curve)});
        return *this;
    }
    AnimationClip& Event(float normalizedTime, std::string functionName) {
        events.push_back({normalizedTime, std::move(functionName)});
        return *this;
    }

    // Shorter lengths and non-numbers count as this much, so time always moves forward.
    static constexpr float kMinLength = 1e-3f;
    float SafeLength() const { return std::isfinite(length) && length > kMinLength ? length : kMinLength; }
};

} // namespace mk
