#include "play/runner/Movement.h"

#include <cmath>

#include "core/EventAggregator.h"
#include "core/Progress.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/InputField.h"
#include "play/runner/FollowsRunner.h"
#include "play/runner/JumpPointReach.h"
#include "play/track/TrackMarkers.h"

namespace mk {
namespace {

// Set every frame by every runner: looked up by name once, not each time.
const AnimatorParameterId kMiniJump = Animator::ParameterId("MiniJump");
const AnimatorParameterId kJump = Animator::ParameterId("Jump");
const AnimatorParameterId kSpeed = Animator::ParameterId("Speed");
const AnimatorParameterId kVelocityY = Animator::ParameterId("VelocityY");
const AnimatorParameterId kIsGraunded = Animator::ParameterId("IsGraunded");
const AnimatorParameterId kIsWall = Animator::ParameterId("isWall");
const AnimatorParameterId kRope = Animator::ParameterId("Rope");
const AnimatorParameterId kStairHorizontal = Animator::ParameterId("StairHorizontal");
const AnimatorParameterId kSling = Animator::ParameterId("Sling");
const AnimatorParameterId kHill = Animator::ParameterId("Hill");
const AnimatorParameterId kSwing = Animator::ParameterId("Swing");
const AnimatorParameterId kSwingX = Animator::ParameterId("SwingX");
const AnimatorParameterId kIdle = Animator::ParameterId("Idle");
const AnimatorParameterId kStart = Animator::ParameterId("Start");
const AnimatorParameterId kWin = Animator::ParameterId("Win");
const AnimatorParameterId kLoose = Animator::ParameterId("Loose");
const AnimatorParameterId kIdAnimation = Animator::ParameterId("IdAnimation");

} // namespace

std::string Movement::ShownName(std::string_view name) {
    std::string clean = Utf8::Sanitize(name);
    if (Utf8::CountCodePoints(clean) <= kShownNameLength) return clean;
    return Utf8::Prefix(clean, kShownNameLength - 1) + "\u2026";
}

namespace {

// What this component hears on the bus, added when enabled and removed when disabled.
EventAggregator::Subscriptions Subscriptions(Movement& self) {
    return {
        {BusEvents::kStartGame, Listener::Of(&self, &Movement::StartGame)},
    };
}

} // namespace

void Movement::OnEnable() {
    EventAggregator::StartListening(Subscriptions(*this));
}

void Movement::OnDisable() {
    EventAggregator::StopListening(Subscriptions(*this));
}

void Movement::Start() {
    StartCoroutine(EnebledSkin());
    rb = gameObject().GetComponent<Rigidbody2D>();
    if (!race) race = FindObjectOfType<RunnerRace>();
    if (isMenu && rb) {
        // A display model never moves: without this, gravity would pull it out of its panel slot.
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetVelocity({0, 0});
    }
    if (isBot || isMenu) return;

    if (arrowPlayer) {
        // The template's own placement: the tag trails the runner from there.
        GameObject* tag = Instantiate(*arrowPlayer, static_cast<Transform*>(nullptr));
        if (tag) {
            if (auto* follower = tag->GetComponent<FollowsRunner>()) follower->SetMov(this);
        }
    }
    if (race) laps = race->Laps();
}

void Movement::Update() {
    CharacterController2D* controller = characterController2D.get();
    if (!controller) return;
    // A held race takes no taps: none may wait to jump the moment it resumes.
    if (World::Get().GameTimeHeld()) {
        jumpMob = false;
        return;
    }

    if ((controller->m_Grounded || controller->m_WallSliding) && !jumpTime) jumpAnim = false;

    bool wish;
    if (isBot) {
        wish = jumpingBot;
        jumpingBot = false;
    } else {
        wish = (Input::GetButtonDown("Jump") && !start) || jumpMob;
    }
    jumpMob = false;

    if (controller->m_Rope && !controller->m_RopeLiving) {
        jumpTime = false;
        jumpAnim = false;
    }

    if (wish && !start) {
        jump = true;
        ++jumpsTaken;
        // Without a jump left Move ignores the request, so nothing is animated.
        if (controller->m_CountJumps >= 1) {
            jumpTime = true;
            jumpAnim = true;
            if (!controller->m_MiniJump) {
                if (Animator* a = animator.get()) a->Play(kFlipState, 0, 0);
            }
            StartCoroutine(JumpFalse());
        }
    }

    horizontalMoove = controller->right ? runSpeed : -runSpeed;
    if (!jumpAnim) controller->m_MiniJump = false;

    SetAnimationParameters(*controller);
}

void Movement::SetAnimationParameters(const CharacterController2D& controller) {
    // A display copy never waits for the start.
    if (isMenu) start = false;
    Animator* a = animator.get();
    if (!a) return;
    a->SetBool(kMiniJump, controller.m_MiniJump);
    a->SetBool(kJump, jumpAnim);
    a->SetFloat(kSpeed, std::fabs(horizontalMoove));
    const Rigidbody2D* body2d = rb.get();
    a->SetFloat(kVelocityY, body2d ? body2d->GetVelocity().y : 0.f);
    a->SetBool(kIsGraunded, controller.m_Grounded);
    a->SetBool(kIsWall, controller.m_WallSliding);
    a->SetBool(kRope, controller.m_Rope);
    a->SetBool(kStairHorizontal, controller.m_StairHorizontal);
    a->SetBool(kSling, controller.m_Sling);
    a->SetBool(kHill, controller.m_Hill);
    a->SetBool(kSwing, controller.m_Swing);
    a->SetFloat(kSwingX, controller.m_SwingX);
    a->SetBool(kIdle, isMenu);
    a->SetBool(kStart, start);
    a->SetBool(kWin, win);
    // The player's runner also stands as the loser when a bot's finish decided the race.
    a->SetBool(kLoose, loose || (!isBot && !win && RaceDecided()));
    a->SetInteger(kIdAnimation, idAnimation);
}

void Movement::FixedUpdate() {
    if (isMenu || start) return;
    CharacterController2D* controller = characterController2D.get();
    if (!controller) return;

    CheckBotJumpPoint(*controller);
    MeasureProgress();

    float input = horizontalMoove;
    if (!Racing()) {
        jump = false;
        horizontalMoove = 0;
        input = 0;
    }
    controller->Move(input * Time::Get().fixedDeltaTime, false, jump);
    jump = false;
}

void Movement::CheckBotJumpPoint(CharacterController2D& controller) {
    const Transform* feet = controller.m_GroundCheck.get();
    if (!feet) return;
    Collider2D* found = controller.OverlapNearby(feet->GetPosition().xy(), kJumpPointRadius, m_WhatIsJump);
    if (!found) return;
    GameObject& point = found->gameObject();
    if (&point == jumpTransform.get()) return;
    const JumpBot* marker = point.GetComponent<JumpBot>();
    if (!marker) return;
    const bool applies = marker->right == controller.right || (marker->jumpwall && controller.m_Walled);
    if (!applies) return;

    isTrJump = false;
    jumpTransform = &point;
    StartCoroutine(JumpTransformClear(jumpTransform));
    // Every racing runner decides; only a bot acts on the outcome.
    DecideBotJump(controller);
}

void Movement::DecideBotJump(CharacterController2D& controller) {
    const GameObject* point = jumpTransform.get();
    const JumpBot* marker = point ? point->GetComponent<JumpBot>() : nullptr;
    if (!marker) return;
    if (!CanJumpAt(*marker, controller)) return;
    const int draw = Random::Range(0, 100);
    // A scene without a race manager plays at the default difficulty.
    const float complexity = race ? race->BotJumpFactor() : RunnerRace::kDefaultIndexComplexity;
    if (marker->chance * complexity > static_cast<float>(draw)) StartCoroutine(JumpTimeBotRandom());
}

void Movement::LateUpdate() {
    Animator* a = animator.get();
    if (!a) return;
    // Usually already there: an equal write would still notify the whole model every frame.
    Transform& model = a->gameObject().transform();
    if (!(model.GetLocalPosition() == Vector3{0, 0, 0})) model.SetLocalPosition(Vector3{0, 0, 0});
}

void Movement::OnTriggerEnter2D(Collider2D& other) {
    GameObject& marker = other.gameObject();
    if (marker.GetLayer() != ReturnEffect::kLayer) return;
    const ReturnEffect* effect = marker.GetComponent<ReturnEffect>();
    CharacterController2D* controller = characterController2D.get();
    if (!effect || !controller) return;
    if (effect->right != controller->right) controller->right = !controller->right;
}

// Crossings and knock-outs are rare: a runner placed a moment ago may not have looked its
// race up yet.
RunnerRace* Movement::Race() {
    if (!race) race = FindObjectOfType<RunnerRace>();
    return race.get();
}

bool Movement::RaceDecided() const {
    const RunnerRace* current = race.get();
    return current && current->Decided();
}

bool Movement::Racing() const { return !win && !loose && (isBot || !RaceDecided()); }

void Movement::MeasureProgress() {
    const Vector2 at = transform().GetPosition().xy();
    const bool counting = !win && !loose && !RaceDecided();
    // Along the run direction: a swing or a rope swaying back and forth, or a runner thrown
    // back, gains nothing.
    const CharacterController2D* controller = characterController2D.get();
    if (counting && measuring_ && controller) {
        const float dx = at.x - lastStepPosition_.x;
        if (std::fabs(dx) <= kTeleportStep) lapDistance += controller->right ? dx : -dx;
    }
    lastStepPosition_ = at;
    measuring_ = counting;
}

void Movement::SkipFinish() {
    // A runner whose race is over counts no more laps: a bot knocked out in the same physics
    // step in which it crosses would otherwise "finish" and lose the race the player just won.
    // Once the race is decided nobody's crossing counts.
    RunnerRace* current = Race();
    if (win || loose || RaceDecided()) return;
    laps = SaturatingAdd(laps, -1);
    lapDistance = 0;
    const bool last = laps <= 0;
    // The last lap decides the race before the standings hear of it: a knock-out its ranking
    // causes cannot decide it a second time.
    if (last && current) current->DecideRace(isBot ? RunnerRace::Outcome::Lost : RunnerRace::Outcome::Won, this);
    // The standings see the new count while `win` is still clear.
    EventAggregator::TriggerEvent(BusEvents::kFinish);
    if (!last) return;
    win = true;
    if (!isBot) {
        idAnimation = Progress::ActiveAnim();
        EventAggregator::TriggerEvent(BusEvents::kWinLevel);
        StartCoroutine(explosionnWin());
    } else {
        EventAggregator::TriggerEvent(BusEvents::kLooseLevel);
        loose = true;
    }
}

void Movement::LooseLevel() {
    loose = true;
    if (!isBot) {
        // Knocked out by the crossing that already decided the race: that was its outcome.
        RunnerRace* current = Race();
        if (!current || current->DecideRace(RunnerRace::Outcome::Lost, nullptr))
            EventAggregator::TriggerEvent(BusEvents::kLooseLevel);
    } else {
        StartCoroutine(DestroyBot());
    }
}

void Movement::StartGame() { start = false; }

void Movement::JumpStopping() { jumpAnim = false; }

Coroutine Movement::EnebledSkin() {
    co_await WaitForSeconds{0.2f};
    if (Component* drawn = skin.get()) drawn->SetEnabled(true);
}

Coroutine Movement::JumpFalse() {
    co_await WaitForSeconds{0.1f};
    jumpTime = false;
}

Coroutine Movement::JumpTransformClear(Ref<GameObject> jumpPoint) {
    co_await WaitForSeconds{1};
    if (jumpTransform == jumpPoint) jumpTransform = nullptr;
}

Coroutine Movement::JumpTimeBotRandom() {
    co_await WaitForSeconds{Random::Range(minTimeJump, maxTimeJump)};
    jumpingBot = true;
}

Coroutine Movement::explosionnWin() {
    co_await WaitForSeconds{0.3f};
    const RunnerRace* current = race.get();
    if (const ObjectTemplate* effect = current ? current->WinEffect() : nullptr)
        Instantiate(*effect, transform().GetPosition() + Vector3{0, 3, 0});
}

Coroutine Movement::DestroyBot() {
    co_await WaitForSeconds{3};
    if (Component* drawn = skin.get()) drawn->SetEnabled(false);
    EventAggregator::TriggerEvent(BusEvents::kManekenDestroy);
}

} // namespace mk
