#pragma once

namespace mk::tuning {

// How runners move: the one place for the numbers. The game reads the first block; the second
// is what they make in units and seconds, which the README's movement table (and the level
// generator's notes) state and a test checks against them.

// ---- what the code uses ----
inline constexpr float kFixedStep = 0.02f;     // seconds per physics step (Time::fixedDeltaTime)
inline constexpr float kRunInput = 40;         // Movement::runSpeed: run input per second
inline constexpr float kInputSpeed = 10;       // units/s for one unit of Move input (one step's input)
inline constexpr float kSlingFactor = 2.5f;    // riding a sling: times the run speed
inline constexpr float kSlingInputSpeed = kSlingFactor * kInputSpeed;
inline constexpr float kRopeInputSpeed = 9;    // climbing a rope, riding a stair: units/s per input
inline constexpr float kWaterDivisor = 3;      // input in water
inline constexpr float kHillFactor = 3;        // speed on a slide
inline constexpr float kGrabSlowdown = 3;      // speed kept when a rope is first grabbed
inline constexpr float kJumpForce = 400;       // CharacterController2D::m_JumpForce
inline constexpr float kJumpDivisor = 50;      // jump force to upward speed
inline constexpr float kWaterJumpFactor = 0.65f;  // a jump out of water
inline constexpr float kSpringDivisor = 28;    // jump force to a spring's upward speed
inline constexpr float kGravity = 9.81f;       // Physics2D::gravity(), units/s²
// Forgiving jumps (the player's presses only): a press with no jump left, this many physics
// steps before the runner lands or grabs something that gives a jump back, jumps then. (A late
// press after running off an edge needs no help: the runner keeps its jump in the air.)
inline constexpr int kJumpBufferSteps = 6;

// ---- what they make ----
inline constexpr float kStepInput = kRunInput * kFixedStep;             // Move input of a running step
inline constexpr float kRunSpeed = kStepInput * kInputSpeed;            // units/s
inline constexpr float kSlingSpeed = kStepInput * kSlingInputSpeed;     // units/s
inline constexpr float kClimbSpeed = kStepInput * kRopeInputSpeed;      // rope and stair, units/s
inline constexpr float kJumpSpeed = kJumpForce / kJumpDivisor;          // units/s up
inline constexpr float kJumpHeight = kJumpSpeed * kJumpSpeed / (2 * kGravity);
inline constexpr float kJumpDistance = kRunSpeed * 2 * kJumpSpeed / kGravity;  // back at take-off height
inline constexpr float kSpringSpeed = kJumpForce / kSpringDivisor;      // units/s up
inline constexpr float kSpringHeight = kSpringSpeed * kSpringSpeed / (2 * kGravity);
inline constexpr float kWaterJumpSpeed = kJumpSpeed * kWaterJumpFactor;
inline constexpr float kWaterJumpHeight = kWaterJumpSpeed * kWaterJumpSpeed / (2 * kGravity);
inline constexpr float kJumpBufferSeconds = kJumpBufferSteps * kFixedStep;

} // namespace mk::tuning
