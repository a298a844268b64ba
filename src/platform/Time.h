#pragma once

namespace mk {

// The clock of the current World. Game time follows timeScale; routines wait game seconds.
struct Time {
    // Gameplay's one clock: every step of the game (fixed steps, Update, routines, animation,
    // the race) happens in whole frames of this length, whatever the display's rate, so a
    // race played at 30, 60 or 144 Hz, headless or in the simulator is the same race.
    static constexpr double kFrameSeconds = 1.0 / 60;
    // A display frame that owes more logical frames than this (a stall, a debugger) drops the
    // rest rather than racing to catch up.
    static constexpr int kMaxFramesPerDisplayFrame = 6;

    double time = 0;              // game seconds since the world started
    double unscaledTime = 0;
    float deltaTime = 0;          // game seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame, capped at kMaxFrameTime
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;          // global; values below 0 or not finite count as 0, above 100 as 100
    int targetFrameRate = -1;     // -1: the display's rate
    long long frameCount = 0;     // logical frames run
    long long gameFrameCount = 0; // of those, the ones in which game time was not held
    // Game seconds the drawn picture is ahead of the last logical frame: the share of the next
    // logical frame that real time has already run into (display frames only; 0 otherwise).
    double drawLead = 0;

    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

    // The current world's clock.
    static Time& Get();
    float EffectiveTimeScale() const;
};

} // namespace mk
