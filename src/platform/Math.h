/*
 * Small float value types for positions, directions and colours, with arithmetic done component by
 * component, plus scalar helpers. Vector2 turns into Vector3 implicitly with z = 0, and xy() goes
 * back by dropping z, so a round trip through Vector2 loses depth.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace mk {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison with no tolerance: 0 equals -0, and a vector holding NaN does not equal
    // itself.
    constexpr bool operator==(const Vector2&) const = default;
    // Saves a square root when comparing lengths, but the limit must be squared too: (3, 4) gives
    // 25, to be tested against 5 * 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately not explicit, so a Vector2 can be passed wherever a Vector3 is expected.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    constexpr Vector2 xy() const { return {x, y}; }
    // One infinite or NaN component is enough to make this false.
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    // Critically damped smoothing toward target; currentVelocity is the caller's rate state.
    // maxSpeed < 0 means no limit. Never overshoots the target.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

// The platform's test for a non-zero vector or a moved position.
inline constexpr float kVectorEpsilonSqr = 9.9999994e-11f;

struct Color {
    // The default is opaque white.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

namespace Mathf {
// NaN is tested first because std::clamp's comparisons are all false for it and would let it
// through; infinities clamp to 0 or 1.
inline float Clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
inline bool IsFinite(float v) { return std::isfinite(v); }
} // namespace Mathf

} // namespace mk
