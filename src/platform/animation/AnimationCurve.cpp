/*
 * Builds curves from keyframes or a function and evaluates them at a given time. The keyed
 * factories go through FromKeys, which filters and sorts the keys and, for smooth curves, works
 * out one tangent per key. Evaluate depends on that preparation: it finds the segment by binary
 * search and reads the tangents by key index.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace mk {

// One key is enough: every time falls at or before it, or at or after it. A value that isn't
// finite is dropped, leaving an empty curve that gives 0.
AnimationCurve AnimationCurve::Constant(float value) { return Linear({{0.f, value}}); }
AnimationCurve AnimationCurve::Linear(std::vector<Keyframe> keys) { return FromKeys(std::move(keys), Interpolation::Linear); }
AnimationCurve AnimationCurve::Smooth(std::vector<Keyframe> keys) { return FromKeys(std::move(keys), Interpolation::Smooth); }

AnimationCurve AnimationCurve::Procedural(std::function<float(float)> function) {
    AnimationCurve curve;
    curve.function_ = std::move(function);
    return curve;
}

AnimationCurve AnimationCurve::FromKeys(std::vector<Keyframe> keys, Interpolation interpolation) {
    // A key that is not a number could only poison every pose that blends it.
    std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time) || !std::isfinite(k.value); });
    // Stable, so keys sharing a time keep their given order and make a jump: with (1, 0) then (1,
    // 5), Evaluate(1) starts from the later key and gives 5.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    AnimationCurve curve;
    curve.interpolation_ = interpolation;
    curve.keys_ = std::move(keys);
    if (interpolation == Interpolation::Smooth) {
        const auto& k = curve.keys_;
        const std::size_t n = k.size();
        curve.tangents_.assign(n, 0.f);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const float dtIn = k[i].time - k[i - 1].time, dtOut = k[i + 1].time - k[i].time;
            // Keys at the same time have no slope between them; the tangent stays 0 instead of
            // coming from a division by zero.
            if (!(dtIn > 0) || !(dtOut > 0)) continue;
            const float slopeIn = (k[i].value - k[i - 1].value) / dtIn;
            const float slopeOut = (k[i + 1].value - k[i].value) / dtOut;
            if (slopeIn * slopeOut <= 0) continue;  // a peak or a plateau stays flat
            float m = (k[i + 1].value - k[i - 1].value) / (dtIn + dtOut);
            // Bounded by three times the gentler neighbour slope, the segment stays monotone.
            const float limit = 3.f * std::min(std::fabs(slopeIn), std::fabs(slopeOut));
            // For keys (0, 0), (1, 1), (2, 11) the slopes are 1 and 10, so m = 5.5 is cut to 3.
            m = std::clamp(m, -limit, limit);
            curve.tangents_[i] = m;
        }
    }
    return curve;
}

float AnimationCurve::Evaluate(float t) const {
    if (function_) return function_(t);
    if (keys_.empty()) return 0.f;
    if (!(t > keys_.front().time)) return keys_.front().value;  // also NaN
    if (t >= keys_.back().time) return keys_.back().value;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                       [](float v, const Keyframe& k) { return v < k.time; });
    const std::size_t i1 = static_cast<std::size_t>(next - keys_.begin());
    const std::size_t i0 = i1 - 1;
    const Keyframe& a = keys_[i0];
    const Keyframe& b = keys_[i1];
    const float span = b.time - a.time;
    const float u = (t - a.time) / span;  // span > 0: a.time < t < b.time
    if (interpolation_ == Interpolation::Linear) return a.value + (b.value - a.value) * u;
    const float u2 = u * u, u3 = u2 * u;
    // Cubic Hermite weights. The tangents are per second while u runs from 0 to 1, hence the
    // factor span below.
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    return h00 * a.value + h10 * span * tangents_[i0] + h01 * b.value + h11 * span * tangents_[i1];
}

} // namespace mk
