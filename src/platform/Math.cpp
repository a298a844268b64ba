/*
 * Advances a damped spring by one time step, using a closed formula instead of many small steps.
 * The caller keeps currentVelocity between calls, and it is both read and updated here.
 */
#include "platform/Math.h"

namespace mk {

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x): for x = 1 it gives 1 / 2.715, about 0.368.
    const float expo = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 change = current - target;
    const Vector3 originalTarget = target;
    if (maxSpeed >= 0) {
        const float maxChange = maxSpeed * smoothTime;
        const float sqr = change.SqrMagnitude();
        if (sqr > maxChange * maxChange) change = change * (maxChange / std::sqrt(sqr));
    }
    target = current - change;

    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * expo;
    Vector3 output = target + (change + temp) * expo;

    // Overshoot guard: if we passed the original target, stop exactly on it.
    const Vector3 toTarget = originalTarget - current;
    const Vector3 past = output - originalTarget;
    // A positive dot product means output lies beyond the target, seen from current.
    if (toTarget.x * past.x + toTarget.y * past.y + toTarget.z * past.z > 0) {
        output = originalTarget;
        currentVelocity = (output - originalTarget) * (1.f / std::max(deltaTime, 1e-6f));
    }
    return output;
}

} // namespace mk
