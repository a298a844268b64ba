/*
 * Drives one runner, human or bot. Update turns a button press or a bot's decision into a pending
 * jump, and FixedUpdate hands that jump and the run speed to CharacterController2D, so a press
 * made between two physics steps waits for the next one. The controller holds direction and
 * contact state, which this class reads for the animator and for jump decisions. While `start` is
 * set nothing is moved; the StartGame event clears it. SkipFinish and LooseLevel end the race
 * through `win` and `loose`, which later physics steps read.
 */
#include "runner/Movement.h"

#include <cmath>

#include "core/EventAggregator.h"
#include "core/Progress.h"
#include "menus/MenuManager.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Physics2D.h"
#include "race/CanvasName.h"
#include "race/LevelManager.h"
#include "runner/JumpBot.h"
#include "runner/ReturnEffect.h"

namespace mk {

// A name set beforehand is kept, and a bot without one does not borrow the player's.
void Movement::Awake() {
    if (namePlayer.empty() && !isBot) {
        menuManager = FindObjectOfType<MenuManager>();
        if (menuManager) namePlayer = menuManager->GetNamePlayer();
    }
}

// Paired with OnDisable: a runner that is disabled when StartGame goes out does not hear it and
// keeps `start` as it was.
void Movement::OnEnable() {
    EventAggregator::StartListening("StartGame", Listener::Of(this, &Movement::StartGame));
}

void Movement::OnDisable() {
    EventAggregator::StopListening("StartGame", Listener::Of(this, &Movement::StartGame));
}

void Movement::Start() {
    StartCoroutine(EnebledSkin());
    rb = gameObject().GetComponent<Rigidbody2D>();
    levelManager = FindObjectOfType<LevelManager>();
    menuManager = FindObjectOfType<MenuManager>();
    if (isMenu && rb) {
        // A display model never moves: without this, gravity would pull it out of its panel slot.
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetVelocity({0, 0});
    }
    // Name tags are for the racing human only; bots and display models stop here.
    if (isBot || isMenu) return;

    if (arrowPlayer) {
        // The template's own placement: the tag trails the runner from there.
        GameObject* tag = Instantiate(*arrowPlayer, static_cast<Transform*>(nullptr));
        if (tag) {
            if (auto* canvasName = tag->GetComponent<CanvasName>()) canvasName->SetMov(this);
        }
    }
    if (levelManager) laps = levelManager->laps;
}

void Movement::Update() {
    CharacterController2D* controller = characterController2D.get();
    if (!controller) return;

    // A jump begins while the controller still reports ground or wall. jumpTime, held for 0.1 s by
    // JumpFalse, keeps this line from ending the jump animation in the very frame it began.
    if ((controller->m_Grounded || controller->m_WallSliding) && !jumpTime) jumpAnim = false;

    bool wish;
    if (isBot) {
        wish = jumpingBot;
        // The decision is used up here even if `start` blocks it below, so it cannot fire later.
        jumpingBot = false;
    } else {
        wish = (Input::GetButtonDown("Jump") && !start) || jumpMob;
    }
    // A request through jumpMob lasts one Update. It is dropped before the start too, so an early
    // tap does not become a jump when the race begins.
    jumpMob = false;

    // Holding a rope ends the jump pose without waiting for JumpFalse. This comes before the wish
    // is handled, so a jump made from the rope in this same frame can set both flags again.
    if (controller->m_Rope && !controller->m_RopeLiving) {
        jumpTime = false;
        jumpAnim = false;
    }

    if (wish && !start) {
        jump = true;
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

    // The sign carries the direction: a runSpeed of 40 gives 40 to the right and -40 to the left.
    horizontalMoove = controller->right ? runSpeed : -runSpeed;
    if (!jumpAnim) controller->m_MiniJump = false;

    SetAnimationParameters(*controller);
}

// Called last in Update, so the animator gets the flags as this frame left them, not as the
// previous one did.
void Movement::SetAnimationParameters(const CharacterController2D& controller) {
    // A display copy never waits for the start.
    if (isMenu) start = false;
    Animator* a = animator.get();
    if (!a) return;
    a->SetBool("MiniJump", controller.m_MiniJump);
    a->SetBool("Jump", jumpAnim);
    // The animator gets the speed without its direction: -40 and 40 both arrive as 40.
    a->SetFloat("Speed", std::fabs(horizontalMoove));
    const Rigidbody2D* body2d = rb.get();
    a->SetFloat("VelocityY", body2d ? body2d->GetVelocity().y : 0.f);
    a->SetBool("IsGraunded", controller.m_Grounded);
    a->SetBool("isWall", controller.m_WallSliding);
    a->SetBool("Rope", controller.m_Rope);
    a->SetBool("StairHorizontal", controller.m_StairHorizontal);
    a->SetBool("Sling", controller.m_Sling);
    a->SetBool("Hill", controller.m_Hill);
    a->SetBool("Swing", controller.m_Swing);
    a->SetFloat("SwingX", controller.m_SwingX);
    a->SetBool("Idle", isMenu);
    a->SetBool("Start", start);
    a->SetBool("Win", win);
    a->SetBool("Loose", loose);
    a->SetInteger("IdAnimation", idAnimation);
}

void Movement::FixedUpdate() {
    if (isMenu || start) return;
    CharacterController2D* controller = characterController2D.get();
    if (!controller) return;

    CheckBotJumpPoint(*controller);

    float input = horizontalMoove;
    // A finished runner still goes through Move, with no speed and no jump, so the controller
    // keeps being stepped.
    if (win || loose) {
        jump = false;
        horizontalMoove = 0;
        input = 0;
    }
    // The speed is scaled to one physics step: 40 with a step of 0.02 s passes 0.8.
    controller->Move(input * Time::Get().fixedDeltaTime, false, jump);
    // Cleared only after Move has seen it, so one press is passed on once even when several
    // physics steps run before the next Update.
    jump = false;
}

// Looks for a jump point around the feet in each physics step. A point is remembered in
// jumpTransform only once it applies, so one that is passed over now may still count in a later
// step, for example after the runner has turned.
void Movement::CheckBotJumpPoint(CharacterController2D& controller) {
    const Transform* feet = controller.m_GroundCheck.get();
    if (!feet) return;
    Collider2D* found = Physics2D::OverlapCircle(feet->GetPosition().xy(), kJumpPointRadius, m_WhatIsJump);
    if (!found) return;
    GameObject& point = found->gameObject();
    // A runner stays within the circle for several steps; skipping the remembered point gives it
    // one draw instead of one per step. JumpTransformClear lifts this after a second.
    if (&point == jumpTransform.get()) return;
    const JumpBot* marker = point.GetComponent<JumpBot>();
    if (!marker) return;
    // A marker for the right ignores a runner going left, unless it is a jumpwall marker and the
    // runner is at a wall.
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
    // On a horizontal stair or a swing the runner is eligible whatever the marker's flags say.
    // Otherwise firstJump covers ground and wall, and twoJump covers the air.
    const bool eligible = ((controller.m_Grounded || controller.m_Walled) && marker->firstJump) ||
                          controller.m_StairHorizontal || controller.m_Swing ||
                          (!controller.m_Grounded && marker->twoJump);
    if (!eligible) return;
    const int draw = Random::Range(0, 100);
    // A scene without a race manager plays at the default difficulty.
    const float complexity = levelManager ? levelManager->indexComplexity : LevelManager::kDefaultIndexComplexity;
    // With chance 50 and complexity 1, a draw of 49 jumps and a draw of 50 does not; complexity
    // 1.5 moves the limit to 75. A product of 0 never jumps.
    if (marker->chance * complexity > static_cast<float>(draw)) StartCoroutine(JumpTimeBotRandom());
}

// Puts the animated object back on its parent's origin every frame, so a clip that shifts it
// cannot pull the drawn figure away from the body.
void Movement::LateUpdate() {
    if (Animator* a = animator.get()) a->gameObject().transform().SetLocalPosition(Vector3{0, 0, 0});
}

void Movement::OnTriggerEnter2D(Collider2D& other) {
    GameObject& marker = other.gameObject();
    if (marker.GetLayer() != ReturnEffect::kLayer) return;
    const ReturnEffect* effect = marker.GetComponent<ReturnEffect>();
    CharacterController2D* controller = characterController2D.get();
    if (!effect || !controller) return;
    if (effect->right != controller->right) controller->right = !controller->right;
}

void Movement::SkipFinish() {
    // A runner whose race is over counts no more laps: a bot knocked out in the same physics
    // step in which it crosses would otherwise "finish" and lose the race the player just won.
    if (win || loose) return;
    // With one lap left this reaches 0 and the race ends below; with three left it goes to 2 and
    // the runner races on.
    laps = SaturatingAdd(laps, -1);
    // The standings see the new count while `win` is still clear.
    EventAggregator::TriggerEvent("Finish");
    if (laps > 0) return;
    // Set before either event goes out, so a listener can already tell that this runner has
    // finished.
    win = true;
    if (!isBot) {
        idAnimation = Progress::ActiveAnim();
        EventAggregator::TriggerEvent("WinLevel");
        StartCoroutine(explosionnWin());
    } else {
        // A bot that finishes has beaten the player, so it raises the same event as a player's own
        // knock-out.
        EventAggregator::TriggerEvent("LooseLevel");
        loose = true;
    }
}

void Movement::LooseLevel() {
    loose = true;
    if (!isBot) {
        EventAggregator::TriggerEvent("LooseLevel");
    } else {
        StartCoroutine(DestroyBot());
    }
}

void Movement::StartGame() { start = false; }

void Movement::JumpStopping() { jumpAnim = false; }

// The skin is looked up after the wait, so one assigned or destroyed during those 0.2 s is handled
// correctly.
Coroutine Movement::EnebledSkin() {
    co_await WaitForSeconds{0.2f};
    if (Component* drawn = skin.get()) drawn->SetEnabled(true);
}

Coroutine Movement::JumpFalse() {
    co_await WaitForSeconds{0.1f};
    jumpTime = false;
}

// The point is passed along so that an old timer cannot clear a newer point: with A met at 0 s and
// B at 0.5 s, A's timer finds B at 1 s and leaves it.
Coroutine Movement::JumpTransformClear(Ref<GameObject> jumpPoint) {
    co_await WaitForSeconds{1};
    if (jumpTransform == jumpPoint) jumpTransform = nullptr;
}

// The flag set after the random delay stays up until the next Update takes it as the bot's wish.
Coroutine Movement::JumpTimeBotRandom() {
    co_await WaitForSeconds{Random::Range(minTimeJump, maxTimeJump)};
    jumpingBot = true;
}

Coroutine Movement::explosionnWin() {
    co_await WaitForSeconds{0.3f};
    const LevelManager* settings = levelManager.get();
    if (settings && settings->winExplosion)
        Instantiate(*settings->winExplosion, transform().GetPosition() + Vector3{0, 3, 0});
}

// The bot is only hidden, not destroyed, and the event goes out after the skin is off.
Coroutine Movement::DestroyBot() {
    co_await WaitForSeconds{3};
    if (Component* drawn = skin.get()) drawn->SetEnabled(false);
    EventAggregator::TriggerEvent("ManekenDestroy");
}

} // namespace mk
