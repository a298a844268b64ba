#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "play/runner/Tuning.h"
#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ObjectTemplate.h"
#include "platform/Ref.h"
#include "platform/animation/AnimationClip.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/runner/CharacterController2D.h"
#include "play/runner/RunnerRace.h"

namespace mk {

class Animator;

// The race logic of one runner (the player's, a bot's, or a display copy in a panel): turns
// taps or bot decisions into jump requests, drives the controller at its run speed in its run
// direction, feeds the model's animation parameters, counts laps and declares the outcome.
class Movement : public Component {
public:
    std::int32_t idAnimation = 0;     // victory animation ("IdAnimation")
    LayerMask m_WhatIsJump;           // layers of bot jump points
    Ref<GameObject> jumpTransform;    // bot jump point acted on last, cleared a second later
    bool isTrJump = false;
    Ref<Component> skin;              // the model's renderer: enabled means drawn
    bool isBot = false;
    bool jumpingBot = false;          // a bot jump is due at the next frame step
    Ref<CharacterController2D> characterController2D;
    Ref<Animator> animator;           // on a child object
    float runSpeed = tuning::kRunInput;
    const AnimationClip* clipJump = nullptr;
    bool jumpAnim = false;
    float horizontalMoove = 0;
    bool jump = false;                // request for the next physics step
    bool jumpTime = false;            // a jump just started: ground contact keeps the animation
    bool start = true;                // the race has not started
    bool jumpMob = false;             // on-screen jump button
    std::uint32_t jumpsTaken = 0;     // jump wishes taken since the race started (a replay's taps)
    bool isMenu = false;              // display copy: idle, never moves
    float zPos = 0;
    Ref<GameObject> body;
    Ref<Rigidbody2D> rb;
    // The race this runner runs in: handed over by whoever places it, else found on the first
    // frame; a display copy runs in none.
    Ref<RunnerRace> race;
    std::string namePlayer;           // set by whoever places the runner
    // A name as races show it: at most kShownNameLength code points (the name field's limit),
    // longer ones cut with "…", so a hand-edited name cannot run out of the panels.
    static constexpr int kShownNameLength = 16;
    static std::string ShownName(std::string_view name);
    const ObjectTemplate* arrowPlayer = nullptr;  // name tag of the player runner
    Color colorArrow{1, 1, 1, 1};
    std::int32_t laps = 0;            // laps still to run
    // Distance run in the run direction since the last lap counted; it breaks ties in the
    // standings, and stands still once this runner or the whole race is done.
    float lapDistance = 0;
    bool win = false;
    bool loose = false;
    std::int32_t position = 0;
    std::int32_t price = 0;
    std::string photo;                // sprite name
    float minTimeJump = 0.01f;        // bot reaction delay, seconds
    float maxTimeJump = 0.1f;

    static constexpr float kJumpPointRadius = 0.2f;
    // Further than this in one physics step is a teleport, not running.
    static constexpr float kTeleportStep = 2;
    static constexpr const char* kFlipState = "Running Forward Flip";

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    // Still running the race: not done itself, and (for the player's runner) the race undecided.
    bool Racing() const;

    // The finish line reports a passage: one lap less.
    void SkipFinish();
    // Knocked out by the race manager.
    void LooseLevel();
    // Handler of "StartGame".
    void StartGame();
    void JumpStopping();

private:
    RunnerRace* Race();
    bool RaceDecided() const;
    void MeasureProgress();
    void SetAnimationParameters(const CharacterController2D& controller);
    void CheckBotJumpPoint(CharacterController2D& controller);
    void DecideBotJump(CharacterController2D& controller);

    Coroutine EnebledSkin();
    Coroutine JumpFalse();
    Coroutine JumpTransformClear(Ref<GameObject> jumpPoint);
    Coroutine JumpTimeBotRandom();
    Coroutine explosionnWin();
    Coroutine DestroyBot();

    Vector2 lastStepPosition_;
    bool measuring_ = false;
};

} // namespace mk
