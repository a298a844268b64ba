#pragma once

namespace mk {

// The clock of the current World. Game time follows timeScale; routines wait game seconds.
struct Time {
    double time = 0;              // game seconds since the world started
    double unscaledTime = 0;
    float deltaTime = 0;          // game seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame, capped at kMaxFrameTime
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;          // global; values below 0 or not finite count as 0, above 100 as 100
    int targetFrameRate = -1;     // -1: the display's rate
    long long frameCount = 0;

    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

    // The current world's clock.
    static Time& Get();
    float EffectiveTimeScale() const;
};

} // namespace mk
