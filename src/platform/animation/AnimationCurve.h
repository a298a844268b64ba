#pragma once
#include <functional>
#include <vector>

namespace mk {

struct Keyframe {
    float time = 0;  // seconds into the clip
    float value = 0;
};

// A value over clip time (seconds): keyframes joined linearly or smoothly, or a function
// (the procedural gait curves). Before the first key and after the last one the curve holds.
class AnimationCurve {
public:
    enum class Interpolation { Linear, Smooth };

    AnimationCurve() = default;  // constant 0
    static AnimationCurve Constant(float value);
    static AnimationCurve Linear(std::vector<Keyframe> keys);
    // Cubic through the keys without overshooting them: flat at the ends and at every peak.
    static AnimationCurve Smooth(std::vector<Keyframe> keys);
    static AnimationCurve Procedural(std::function<float(float seconds)> function);

    float Evaluate(float seconds) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool IsProcedural() const { return static_cast<bool>(function_); }

private:
    static AnimationCurve FromKeys(std::vector<Keyframe> keys, Interpolation interpolation);

    std::vector<Keyframe> keys_;
    std::vector<float> tangents_;  // Smooth only, one per key
    Interpolation interpolation_ = Interpolation::Linear;
    std::function<float(float)> function_;
};

} // namespace mk
