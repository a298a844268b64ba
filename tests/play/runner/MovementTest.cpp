/*
 * Builds runners in a level made in code and advances the world frame by frame to check how taps,
 * bot jump points, finish crossings and knock-outs turn into movement, animator values and
 * announcements. A test adds runners, triggers StartGame if they are to run, steps time and reads
 * the result through a RunnerRig. EventLog sits in the same world, keeps the announcements in
 * order and can sample a runner at the moment of each. The bot tests hold a bot still on a jump
 * point so that its repeated decisions can be counted and timed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembly/KeptServices.h"
#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ObjectTemplate.h"
#include "platform/PreferenceStore.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/race/CanvasName.h"
#include "play/race/LevelManager.h"
#include "play/runner/CharacterController2D.h"
#include "play/track/TrackMarkers.h"
#include "play/runner/ManAnimator.h"
#include "play/runner/Movement.h"
#include "support/TrackFixture.h"

using namespace mk;

namespace {

// Step uses this as the frame time, so frame counts in the tests are durations: 50 frames are one
// second.
constexpr float kStep = 0.02f;  // one physics step per frame
using test::kStandingHeight;

// Stands for the model's renderer: enabled means drawn.
class Body : public Component {
public:
    bool IsBehaviour() const override { return false; }
};

// Marks the victory effect's object.
class Effect : public Component {
public:
    bool IsBehaviour() const override { return false; }
};

// Records the race announcements, with whatever the test wants to note at each.
class EventLog : public Component {
public:
    std::vector<std::string> names;
    std::function<void(const std::string&)> onEvent;

    // A listener gets no argument telling it which event fired, so each name has its own small
    // method that passes the name on to Note.
    void OnEnable() override {
        EventAggregator::StartListening("Finish", Listener::Of(this, &EventLog::Finish));
        EventAggregator::StartListening("WinLevel", Listener::Of(this, &EventLog::WinLevel));
        EventAggregator::StartListening("LooseLevel", Listener::Of(this, &EventLog::LooseLevel));
        EventAggregator::StartListening("ManekenDestroy", Listener::Of(this, &EventLog::ManekenDestroy));
    }
    void Finish() { Note("Finish"); }
    void WinLevel() { Note("WinLevel"); }
    void LooseLevel() { Note("LooseLevel"); }
    void ManekenDestroy() { Note("ManekenDestroy"); }

private:
    void Note(const std::string& name) {
        // The name is stored before the hook runs, so a hook finds the current announcement
        // already in the list. The hook runs inside the trigger and sees the runner's state in the
        // middle of the call that announced it.
        names.push_back(name);
        if (onEvent) onEvent(name);
    }
};

// Shortcuts to the parts of one runner. The rig owns nothing, so its pointers must not be used
// after the runner's object is destroyed.
struct RunnerRig {
    GameObject* object = nullptr;
    Movement* movement = nullptr;
    CharacterController2D* controller = nullptr;
    Rigidbody2D* body = nullptr;
    Animator* animator = nullptr;
    Body* skin = nullptr;

    Vector3 Position() const { return object->transform().GetPosition(); }
};

using Names = std::vector<std::string>;

// A level in code: a bus, the race manager's settings, a long ground and runners built as the
// character templates are (body, controller with four probes, runner, animated model).
struct MovementTest : ::testing::Test {
    World world{11};
    test::TrackParts track{world};
    EventLog* events = nullptr;
    LevelManager* level = nullptr;
    std::shared_ptr<AnimatorController> animations = std::make_shared<AnimatorController>();
    // The Effect component makes each spawned copy countable, which is how CountEffects tells
    // whether and how often the template was used.
    ObjectTemplate explosion{"winExplosion", [](World& w) {
                                 GameObject* o = w.CreateObject("winExplosion");
                                 o->AddComponent<Effect>();
                                 return o;
                             }};
    ObjectTemplate nameTag{"arrowPlayer", [](World& w) {
                               GameObject* o = w.CreateObject("arrowPlayer");
                               auto* tag = o->AddComponent<CanvasName>();
                               tag->textName = w.CreateObject("textName", &o->transform())->AddComponent<Text>();
                               tag->arrow = w.CreateObject("arrow", &o->transform());
                               return o;
                           }};

    void SetUp() override {
        AddKeptServices(world);
        events = world.CreateObject("events")->AddComponent<EventLog>();
        level = world.CreateObject("levelManager")->AddComponent<LevelManager>();
        level->winExplosion = &explosion;
        // Centre -0.5 and height 1 put the surface at y = 0, and the width of 400 reaches from x =
        // -200 to 200, enough for cases that place their runners 20 apart.
        track.Ground({0, -0.5f}, {400, 1});

        animations->AddBools({"MiniJump", "Jump", "IsGraunded", "isWall", "Rope", "StairHorizontal", "Sling",
                              "Hill", "Swing", "Idle", "Start", "Win", "Loose"});
        animations->AddFloats({"Speed", "VelocityY", "SwingX"});
        animations->AddIntegers({"IdAnimation"});
        // The tests expect this state to be current until a full jump starts the flip.
        animations->AddState("Run", std::make_shared<AnimationClip>("run", 1.f, true));
        animations->AddState(Movement::kFlipState, std::make_shared<AnimationClip>("flip", 1.f, false));
    }

    GameObject* Box(std::string name, int objectLayer, Vector2 center, Vector2 size, bool trigger) {
        return world.Spawn([=](World& w) {
            GameObject* o = w.CreateObject(name);
            o->SetLayer(objectLayer);
            o->transform().SetPosition(Vector3{center.x, center.y, 0});
            auto* box = o->AddComponent<BoxCollider2D>();
            box->size = size;
            box->isTrigger = trigger;
            return o;
        });
    }

    // The configure callback runs after the marker has been made, so its settings override what
    // the track helper gave it.
    JumpBot* JumpPoint(Vector2 center, const std::function<void(JumpBot&)>& configure) {
        JumpBot* marker = track.BotJump(center, {1, 2}, false);
        configure(*marker);
        return marker;
    }

    // Placed like the race manager does: built, then told what it is before its first frame.
    RunnerRig AddRunner(Vector3 position, bool isBot, const std::function<void(Movement&)>& configure = {}) {
        GameObject* o = world.Spawn([&](World& w) {
            auto* c = BuildRunnerBody(w, isBot ? "bot" : "player");
            GameObject* r = &c->gameObject();
            r->transform().SetPosition(position);

            auto* m = r->AddComponent<Movement>();
            m->characterController2D = c;
            m->m_WhatIsJump = layers::kBotJumpMask;
            m->arrowPlayer = &nameTag;
            GameObject* model = w.CreateObject("model", &r->transform());
            auto* animator = model->AddComponent<Animator>();
            animator->controller = animations;
            m->animator = animator;
            // This link lets an event raised by the model's animation reach the runner on the
            // parent object.
            model->AddComponent<ManAnimator>()->movement = m;
            auto* skin = model->AddComponent<Body>();
            skin->SetEnabled(false);  // shown by the runner's first frame
            m->skin = skin;
            return r;
        });
        RunnerRig rig;
        rig.object = o;
        rig.movement = o->GetComponent<Movement>();
        rig.controller = o->GetComponent<CharacterController2D>();
        rig.body = o->GetComponent<Rigidbody2D>();
        rig.animator = o->GetComponentInChildren<Animator>();
        rig.skin = o->GetComponentInChildren<Body>();
        rig.movement->isBot = isBot;
        rig.movement->namePlayer = isBot ? "bot" : "player";
        // Runs last, so it can override the bot flag and the name, and still before the first
        // frame, where the runner reads such settings as isMenu.
        if (configure) configure(*rig.movement);
        return rig;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(kStep);
    }
    // The press is only queued; it takes effect in the next frame, so a Step has to follow.
    void Tap() { Input::QueueButtonDown("Jump"); }
    // Reaches the runners listening at this moment, even those that have not had a frame yet. A
    // runner added later needs another call, which is why tests that build one runner per case
    // trigger it in their loop.
    void StartRace() { EventAggregator::TriggerEvent("StartGame"); }
    int CountEffects() const { return static_cast<int>(world.FindObjectsOfType<Effect>().size()); }
};

TEST_F(MovementTest, BeforeStartGameNeitherTapsNorBotDecisionsJumpAndRunnersStand) {
    // Together with the marker's chance of 100 this makes the jump certain for a bot that looks at
    // the point, so a bot that stays down is held back by the missing start and not by a draw.
    level->indexComplexity = 2;
    RunnerRig player = AddRunner({0, kStandingHeight, 0}, false);
    RunnerRig bot = AddRunner({20, kStandingHeight, 0}, true);
    JumpPoint({20, 0.2f}, [](JumpBot& m) {
        m.chance = 100;
        m.firstJump = true;
        m.right = true;
    });
    Step(5);
    const Vector3 playerAt = player.Position(), botAt = bot.Position();
    for (int i = 0; i < 30; ++i) {
        Tap();
        // Raising the request flags by hand as well as tapping checks that a request already made
        // is also refused before the start.
        player.movement->jumpMob = true;
        bot.movement->jumpingBot = true;
        Step();
        ASSERT_FALSE(player.movement->jump);
        ASSERT_FALSE(bot.movement->jump);
    }
    for (const RunnerRig* r : {&player, &bot}) {
        EXPECT_NEAR(r->Position().x, (r == &player ? playerAt : botAt).x, 1e-3f);
        EXPECT_NEAR(r->Position().y, (r == &player ? playerAt : botAt).y, 1e-3f);
        // Both jumps are still available; a jump that was taken would have lowered the count.
        EXPECT_EQ(r->controller->m_CountJumps, 2);
        EXPECT_FALSE(r->movement->jumpAnim);
        EXPECT_FALSE(r->animator->GetBool("Jump"));
        EXPECT_TRUE(r->animator->GetBool("Start"));
    }
    EXPECT_FALSE(bot.movement->jumpTransform) << "no bot jump point is looked at before the start";

    StartRace();
    // Ten frames are 0.2 s, in which each runner has to cover more than half a unit.
    Step(10);
    EXPECT_FALSE(player.movement->start);
    EXPECT_GT(player.Position().x, playerAt.x + 0.5f);
    EXPECT_GT(bot.Position().x, botAt.x + 0.5f);
    EXPECT_FALSE(player.animator->GetBool("Start"));
}

TEST_F(MovementTest, ATapJumpsWithTheFlipUnlessItIsAMiniJump) {
    for (const bool mini : {false, true}) {
        SCOPED_TRACE(mini ? "mini jump" : "full jump");
        // The second case starts at x = 50, and the first runner is destroyed before it, so the
        // two never meet.
        RunnerRig player = AddRunner({mini ? 50.f : 0.f, kStandingHeight, 0}, false);
        StartRace();
        Step(10);
        ASSERT_TRUE(player.controller->m_Grounded);
        ASSERT_EQ(player.animator->GetCurrentStateName(), "Run");

        // Set only once the runner stands on the ground, because landing clears this flag.
        player.controller->m_MiniJump = mini;
        Tap();
        Step();
        EXPECT_TRUE(player.movement->jump) << "taken now, consumed by the next physics step";
        EXPECT_TRUE(player.movement->jumpAnim);
        EXPECT_TRUE(player.animator->GetBool("Jump"));
        EXPECT_EQ(player.animator->GetBool("MiniJump"), mini);
        if (mini) {
            EXPECT_EQ(player.animator->GetCurrentStateName(), "Run");
        } else {
            EXPECT_EQ(player.animator->GetCurrentStateName(), Movement::kFlipState);
            // The flip clip lasts 1 s and advances by 0.02 per frame, so a value below 0.05 means
            // that it began at most two frames ago.
            EXPECT_LT(player.animator->GetCurrentStateNormalizedTime(), 0.05) << "from its beginning";
        }

        Step();
        EXPECT_FALSE(player.movement->jump);
        EXPECT_GT(player.body->GetVelocity().y, 5.f) << "Move jumped";
        // One of the two jumps has been used up.
        EXPECT_EQ(player.controller->m_CountJumps, 1);
        // The landing ends the jump animation once the 0.1 s guard is over.
        for (int i = 0; i < 200 && !player.controller->m_Grounded; ++i) Step();
        Step(2);
        EXPECT_FALSE(player.movement->jumpAnim);
        EXPECT_FALSE(player.controller->m_MiniJump);
        world.Destroy(player.object);
        Step();
    }
}

TEST_F(MovementTest, ATapWithNoJumpLeftReachesMoveButStartsNoAnimation) {
    RunnerRig player = AddRunner({0, 30, 0}, false);  // falling for a good while
    StartRace();
    Step(3);
    ASSERT_FALSE(player.controller->m_Grounded);
    // Emptied by hand in mid-air. The long fall matters: a landing would give the jumps back
    // before the tap is handled.
    player.controller->m_CountJumps = 0;

    Tap();
    Step();
    // The runner passes the request on even with no jump left and holds back only the animation;
    // refusing the jump itself is left to Move.
    EXPECT_TRUE(player.movement->jump);
    EXPECT_FALSE(player.movement->jumpAnim);
    EXPECT_FALSE(player.animator->GetBool("Jump"));
    EXPECT_EQ(player.animator->GetCurrentStateName(), "Run");

    // Sampled before the physics step that takes the request. A jump would raise this value, while
    // continued falling makes it more negative.
    const float fallingSpeed = player.body->GetVelocity().y;
    Step();
    EXPECT_FALSE(player.movement->jump) << "handed to Move";
    EXPECT_EQ(player.controller->m_CountJumps, 0);
    EXPECT_LT(player.body->GetVelocity().y, fallingSpeed) << "Move ignored it: still falling";
    EXPECT_FALSE(player.movement->jumpAnim);
}

TEST_F(MovementTest, ThePlayersLastLapAnnouncesTheWinAndTheEffectFollows) {
    // Has to be set before the runner's first frame, in which it takes over the number of laps.
    level->laps = 2;
    PlayerPrefs::SetInt("ActiveAnim", 3);
    RunnerRig player = AddRunner({0, kStandingHeight, 0}, false);
    Step(5);
    ASSERT_EQ(player.movement->laps, 2) << "the player runner takes the level's laps";

    std::vector<std::string> seen;
    // Sampling inside each announcement pins the order of the changes. At the second Finish the
    // laps are already 0 but win is still unset; by the time of WinLevel both win and the stored
    // animation id are in place.
    events->onEvent = [&](const std::string& name) {
        const Movement& m = *player.movement;
        seen.push_back(name + " laps=" + std::to_string(m.laps) + " win=" + std::to_string(m.win) +
                       " anim=" + std::to_string(m.idAnimation));
    };
    player.movement->SkipFinish();
    // No frame has passed since the crossing, so the announcement is made inside SkipFinish
    // itself.
    EXPECT_EQ(seen, (Names{"Finish laps=1 win=0 anim=0"}));
    player.movement->SkipFinish();
    EXPECT_EQ(seen, (Names{"Finish laps=1 win=0 anim=0", "Finish laps=0 win=0 anim=0", "WinLevel laps=0 win=1 anim=3"}));
    EXPECT_TRUE(player.movement->win);
    EXPECT_FALSE(player.movement->loose);

    const Vector3 at = player.Position();
    // The effect is due about 0.3 s after the win: there is none after 14 frames (0.28 s) and one
    // after 16 (0.32 s).
    Step(14);  // 0.28 s
    EXPECT_EQ(CountEffects(), 0);
    Step(2);
    const auto effects = world.FindObjectsOfType<Effect>();
    ASSERT_EQ(effects.size(), 1u);
    const Vector3 effectAt = effects[0]->transform().GetPosition();
    EXPECT_NEAR(effectAt.x, at.x, 1e-3f);
    // The effect appears 3 units above the runner, which has not moved because the race was never
    // started.
    EXPECT_NEAR(effectAt.y, at.y + 3, 1e-3f);
    EXPECT_TRUE(player.animator->GetBool("Win"));
    EXPECT_EQ(player.animator->GetInteger("IdAnimation"), 3);
    // Another 0.6 s without a second effect shows that the timer does not repeat.
    Step(30);
    EXPECT_EQ(CountEffects(), 1);
}

TEST_F(MovementTest, ABotFinishingFirstEndsTheRaceForThePlayerAndStops) {
    RunnerRig bot = AddRunner({0, kStandingHeight, 0}, true);
    StartRace();
    Step(25);
    // The race manager's first frame gave every runner the level's laps; this bot is on its last.
    bot.movement->laps = 1;
    // Makes sure that the bot is really running, as the later check for a standstill would
    // otherwise prove nothing.
    ASSERT_GT(bot.body->GetVelocity().x, 5.f);

    std::vector<std::string> seen;
    events->onEvent = [&](const std::string& name) {
        seen.push_back(name + " win=" + std::to_string(bot.movement->win) + " loose=" + std::to_string(bot.movement->loose));
    };
    bot.movement->SkipFinish();
    // When LooseLevel is announced the bot is already marked as the winner but not yet as loose;
    // that flag turns true later within the same call, as the checks below show.
    EXPECT_EQ(seen, (Names{"Finish win=0 loose=0", "LooseLevel win=1 loose=0"}));
    EXPECT_TRUE(bot.movement->win);
    EXPECT_TRUE(bot.movement->loose);

    Step(50);
    EXPECT_NEAR(bot.body->GetVelocity().x, 0, 0.05f) << "input 0 once the race is over for it";
    EXPECT_EQ(CountEffects(), 0);
    EXPECT_FLOAT_EQ(bot.animator->GetFloat("Speed"), 40) << "the run speed, also after the end";
    EXPECT_TRUE(bot.animator->GetBool("Loose"));
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(MovementTest, AnEliminatedBotIsHiddenThreeSecondsLaterAndThePlayersLossIsAnnounced) {
    RunnerRig bot = AddRunner({0, kStandingHeight, 0}, true);
    RunnerRig player = AddRunner({10, kStandingHeight, 0}, false);
    Step(10);  // 0.2 s of game time, counted from the first frame
    EXPECT_FALSE(bot.skin->IsEnabled());
    // The model is still hidden after ten frames and drawn after twelve, so the runner appears
    // only after a short delay.
    Step(2);
    ASSERT_TRUE(bot.skin->IsEnabled());
    ASSERT_TRUE(player.skin->IsEnabled());

    bot.movement->LooseLevel();
    EXPECT_TRUE(bot.movement->loose);
    EXPECT_TRUE(events->names.empty()) << "a bot's knock-out is not the player's loss";
    // 149 frames are 2.98 s, just short of the three seconds, and the two frames that follow pass
    // the mark at 3.02 s.
    Step(149);
    EXPECT_TRUE(bot.skin->IsEnabled());
    EXPECT_TRUE(events->names.empty());
    Step(2);
    EXPECT_FALSE(bot.skin->IsEnabled());
    EXPECT_EQ(events->names, (Names{"ManekenDestroy"}));
    EXPECT_FALSE(bot.object->IsDestroyed()) << "it keeps its place in the scene";

    events->names.clear();
    player.movement->LooseLevel();
    EXPECT_TRUE(player.movement->loose);
    EXPECT_EQ(events->names, (Names{"LooseLevel"}));
    // Four seconds is longer than the delay after which a bot is hidden, so the check below shows
    // that the player's runner stays drawn and sends no ManekenDestroy.
    Step(200);
    EXPECT_EQ(events->names, (Names{"LooseLevel"}));
    EXPECT_TRUE(player.skin->IsEnabled());
}

TEST_F(MovementTest, DirectionMarkersTurnTheRunnerOnce) {
    // The marker at x = 4 turns the runner left, and the one at x = -2 asks for the same
    // direction. If a marker flipped the direction instead of setting it, the second would send
    // the runner right again.
    track.Direction({4, 1}, {0.5f, 3}, false);
    track.Direction({-2, 1}, {0.5f, 3}, false);  // already running left when it gets here
    // A marker on another layer than the direction markers' does nothing.
    GameObject* stray = Box("returnEffect", layers::kFinish, {-6, 1}, {0.5f, 3}, true);
    // It asks for the right-hand direction, so the runner would turn round at x = -6 and never get
    // past x = -8 if the layer were ignored.
    stray->AddComponent<ReturnEffect>()->right = true;
    RunnerRig player = AddRunner({0, kStandingHeight, 0}, false);
    StartRace();
    // The frame limit keeps a runner that never turns from hanging the test; the assertion after
    // the loop then reports it.
    for (int i = 0; i < 200 && player.controller->right; ++i) Step();
    ASSERT_FALSE(player.controller->right);
    EXPECT_GT(player.Position().x, 3.f);
    for (int i = 0; i < 300 && player.Position().x > -8; ++i) Step();
    EXPECT_LT(player.Position().x, -8.f);
    EXPECT_FALSE(player.controller->right);
}

TEST_F(MovementTest, DisplayCopiesIdleAndNeverMove) {
    // Set before the first frame, so the copy is never set up as a racer. The win flag and
    // animation id given here still reach the animator, which lets a display copy show a victory
    // pose without a race.
    RunnerRig display = AddRunner({0, kStandingHeight, 0}, false, [](Movement& m) {
        m.isMenu = true;
        m.win = true;
        m.idAnimation = 2;
    });
    Step(3);
    const Vector3 at = display.Position();
    // The start and the taps are sent on purpose: a display copy has to ignore both.
    StartRace();
    for (int i = 0; i < 30; ++i) {
        Tap();
        Step();
    }
    EXPECT_NEAR(display.Position().x, at.x, 1e-3f);
    EXPECT_FALSE(display.movement->start);
    EXPECT_TRUE(display.animator->GetBool("Idle"));
    EXPECT_FALSE(display.animator->GetBool("Start"));
    EXPECT_TRUE(display.animator->GetBool("Win"));
    EXPECT_EQ(display.animator->GetInteger("IdAnimation"), 2);
    EXPECT_TRUE(world.FindObjectsOfType<CanvasName>().empty()) << "no name tag for a display copy";
}

TEST_F(MovementTest, FirstFrameTagsFindsTheRaceAndSettlesTheModel) {
    RunnerRig player = AddRunner({0, kStandingHeight, 0}, false, [](Movement& m) { m.colorArrow = {1, 0.92156863f, 0.015686275f, 1}; });
    RunnerRig bot = AddRunner({5, kStandingHeight, 0}, true);
    EXPECT_EQ(player.movement->namePlayer, "player") << "a name set by the race manager stays";
    // A single frame has to be enough for the tag, the race reference and the body reference
    // checked below.
    Step();
    const auto tags = world.FindObjectsOfType<CanvasName>();
    ASSERT_EQ(tags.size(), 1u) << "only the player runner has a tag";
    EXPECT_EQ(tags[0]->target.get(), &player.object->transform());
    EXPECT_EQ(tags[0]->textName->color, player.movement->colorArrow);
    EXPECT_EQ(player.movement->race.get(), level) << "found in the scene when nobody handed it over";
    EXPECT_EQ(bot.movement->race.get(), level);
    EXPECT_EQ(player.movement->rb.get(), player.body);

    // The model is held at the runner's origin whatever its animations move.
    player.animator->transform().SetLocalPosition(Vector3{0.5f, 0.5f, 0});
    Step();
    EXPECT_EQ(player.animator->transform().GetLocalPosition(), (Vector3{0, 0, 0}));

    // The model's animation event ends the jump animation.
    player.movement->jumpAnim = true;
    // The call goes to the model's ManAnimator, which returns true for an event name it handles
    // and clears the flag on the runner it was linked to.
    EXPECT_TRUE(player.animator->gameObject().GetComponent<ManAnimator>()->OnAnimationEvent("JumpStopping"));
    EXPECT_FALSE(player.movement->jumpAnim);
}

// A bot standing still on a jump point (run speed 0) so that the point stays under its feet;
// jump force 0 keeps it grounded through its jumps.
struct MovementBotTest : MovementTest {
    // The run speed goes in before the first frame, and the two jump forces are set on the
    // controller right after the bot is built, before a jump can be asked for.
    RunnerRig StandingBot(Vector3 position = {0, kStandingHeight, 0}) {
        RunnerRig bot = AddRunner(position, true, [](Movement& m) { m.runSpeed = 0; });
        bot.controller->m_JumpForce = 0;
        bot.controller->m_MiniJumpForce = 0;
        return bot;
    }
    // Frames at which a flag of the bot rose, over `frames` frames.
    std::vector<double> RisingEdges(const std::function<bool()>& flag, int frames, float frameTime = kStep) {
        std::vector<double> at;
        // Starting from the present value means that a flag already up counts only after it has
        // dropped and risen again. Times are read after the frame, so they are exact to one frame.
        bool before = flag();
        for (int i = 0; i < frames; ++i) {
            world.Frame(frameTime);
            const bool now = flag();
            if (now && !before) at.push_back(world.Clock().time);
            before = now;
        }
        return at;
    }
};

TEST_F(MovementBotTest, AJumpPointActsOncePerSecond) {
    // A chance scaled by 0 never leads to a jump, but the bot still looks at the point, and
    // looking is what sets jumpTransform.
    level->indexComplexity = 0;
    JumpPoint({0, 0.2f}, [](JumpBot& m) { m.right = true; });
    RunnerRig bot = StandingBot();
    StartRace();
    // 125 frames are 2.5 s, so with one act per second there is one near the start and one after
    // each of the next two seconds, three in all. The gaps may reach 1.04 s because the wait can
    // only end on a frame.
    const auto acts = RisingEdges([&] { return static_cast<bool>(bot.movement->jumpTransform); }, 125);
    ASSERT_EQ(acts.size(), 3u);
    for (std::size_t i = 1; i < acts.size(); ++i) {
        EXPECT_GE(acts[i] - acts[i - 1], 1.0 - 1e-6);
        EXPECT_LE(acts[i] - acts[i - 1], 1.0 + 2 * kStep);
    }
}

TEST_F(MovementBotTest, AJumpPointAppliesInItsDirectionOrAtAWallWhenMarkedSo) {
    struct Case {
        bool markerRight;
        bool jumpwall;
        bool atWall;
        bool acts;
    };
    // The bots run to the right. An ordinary point counts if it points the same way, with or
    // without a wall; a point marked jumpwall and pointing the other way counts only while the bot
    // touches a wall.
    const Case cases[] = {
        {true, false, false, true},   // same direction
        {true, false, true, true},
        {false, false, false, false}, // the other direction
        {false, false, true, false},
        {false, true, false, false},  // wall point, but no wall
        {false, true, true, true},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "right=" << c.markerRight << " jumpwall=" << c.jumpwall << " wall=" << c.atWall);
        // Markers and walls of earlier cases stay in the scene, so each case moves 20 units on to
        // keep clear of them.
        x += 20;
        level->indexComplexity = 0;
        JumpPoint({x, 0.2f}, [&](JumpBot& m) {
            m.right = c.markerRight;
            m.jumpwall = c.jumpwall;
        });
        // Centre 0.85 and width 1 put the near face of the wall 0.35 in front of the bot's centre,
        // close enough for it to count as walled. The wall stands on the ground and is 2.4 high.
        if (c.atWall) track.Wall({x + 0.85f, 1.2f}, {1, 2.4f});
        RunnerRig bot = StandingBot({x, kStandingHeight, 0});
        StartRace();
        Step(10);
        EXPECT_EQ(bot.controller->m_Walled, c.atWall);
        EXPECT_EQ(static_cast<bool>(bot.movement->jumpTransform), c.acts);
        world.Destroy(bot.object);
    }
}

// The marker's chance is multiplied by the level's indexComplexity: 50 x 2 = 100 is accepted at
// each act and 50 x 0 = 0 at none. A point can be looked at without being eligible, so acts and
// raised jumps are counted separately.
TEST_F(MovementBotTest, IndexComplexityScalesTheChanceOfEligiblePoints) {
    struct Case {
        float indexComplexity;
        bool firstJump;
        bool twoJump;
        bool alwaysJumps;  // else never
    };
    const Case cases[] = {
        {2, true, false, true},   // 50 x 2 beats every draw
        {0, true, false, false},  // 0 beats none
        {2, false, true, false},  // a point for airborne bots, and this one stands
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "indexComplexity=" << c.indexComplexity << " firstJump=" << c.firstJump);
        x += 20;
        level->indexComplexity = c.indexComplexity;
        JumpPoint({x, 0.2f}, [&](JumpBot& m) {
            m.chance = 50;
            m.firstJump = c.firstJump;
            m.twoJump = c.twoJump;
            m.right = true;
        });
        RunnerRig bot = StandingBot({x, kStandingHeight, 0});
        StartRace();
        int acts = 0, raises = 0;
        bool acting = false;
        for (int i = 0; i < 300; ++i) {  // six seconds
            Step();
            const bool nowActing = static_cast<bool>(bot.movement->jumpTransform);
            // Adds one only in the frame where an act begins, while the reference stays set for
            // several frames.
            acts += nowActing && !acting;
            acting = nowActing;
            raises += bot.movement->jumpingBot;  // raised for one frame, then consumed
        }
        // Six seconds allow about one act per second; asking for five leaves room for the frames
        // by which each wait runs over.
        EXPECT_GE(acts, 5);
        // An accepted point has to raise exactly one jump per act, neither skipping one nor
        // raising it twice.
        EXPECT_EQ(raises, c.alwaysJumps ? acts : 0);
        world.Destroy(bot.object);
    }
}

TEST_F(MovementBotTest, AnAcceptedPointRaisesTheJumpWithinTheReactionDelayAndMoveGetsIt) {
    // The marker keeps the chance it was made with, and doubling it is expected to make the bot
    // accept often enough for the delays counted at the end.
    level->indexComplexity = 2;
    JumpPoint({0, 0.2f}, [](JumpBot& m) {
        m.firstJump = true;
        m.right = true;
    });
    RunnerRig bot = StandingBot();
    StartRace();
    // Fine frames so that the delay is measured to 2 ms.
    constexpr float kFine = 0.002f;
    std::vector<double> delays;
    double actedAt = -1;
    bool acting = false;
    for (int i = 0; i < 4000; ++i) {  // eight seconds
        world.Frame(kFine);
        const bool nowActing = static_cast<bool>(bot.movement->jumpTransform);
        // The clock is taken at the frame in which the act begins, and the delay runs from there
        // until the jump is raised.
        if (nowActing && !acting) actedAt = world.Clock().time;
        acting = nowActing;
        if (bot.movement->jumpingBot) {
            ASSERT_GE(actedAt, 0);
            delays.push_back(world.Clock().time - actedAt);
            // Cleared so that a second raise without a new act would fail the assertion above.
            actedAt = -1;
            // The next frame step turns it into a request; the physics step after it takes it.
            world.Frame(kFine);
            EXPECT_FALSE(bot.movement->jumpingBot);
            EXPECT_TRUE(bot.movement->jump);
            // A physics step comes every 0.02 s, which is ten of these 2 ms frames, so the request
            // must be taken within the twelve allowed here.
            for (int j = 0; j < 12 && bot.movement->jump; ++j) world.Frame(kFine);
            EXPECT_FALSE(bot.movement->jump);
        }
    }
    ASSERT_GE(delays.size(), 6u);
    double shortest = 1, longest = 0;
    for (double d : delays) {
        EXPECT_GE(d, 0.01 - 1e-6);
        // The delay is between 0.01 and 0.1 s. The raise is only seen at the end of a frame, so
        // the upper limit is one frame longer.
        EXPECT_LE(d, 0.1 + kFine + 1e-6);
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    // A fixed delay would make the shortest and longest nearly equal; a spread of more than 10 ms
    // over at least six delays shows a new draw.
    EXPECT_GT(longest - shortest, 0.01) << "drawn afresh each time";
}

} // namespace

namespace {

TEST_F(MovementTest, ADisplayCopyStaysWhereItWasPlacedInMidAir) {
    RunnerRig shown = AddRunner({3, 20, 0}, false, [](Movement& m) { m.isMenu = true; });
    // In 1.2 s a body left to gravity would have dropped far more than the tolerance allows.
    Step(60);
    EXPECT_NEAR(shown.movement->transform().GetPosition().y, 20, 1e-4);
    EXPECT_FALSE(shown.movement->start) << "display copies show the idle pose";
}

} // namespace

namespace {

TEST_F(MovementTest, ARunnerWhoseRaceIsOverCountsNoMoreLaps) {
    RunnerRig bot = AddRunner({0, kStandingHeight, 0}, true);
    StartRace();
    Step(5);
    // With one lap left, a crossing that counted would finish the race and make this bot the
    // winner, so the order of knock-out and crossing decides the result.
    bot.movement->laps = 1;
    bot.movement->LooseLevel();  // knocked out
    std::vector<std::string> seen;
    // Installed after the knock-out, so the list holds only what the crossing announces.
    events->onEvent = [&](const std::string& name) { seen.push_back(name); };
    bot.movement->SkipFinish();  // it crosses the line in the same step
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(bot.movement->laps, 1);
    EXPECT_FALSE(bot.movement->win);
}

} // namespace

TEST(MovementShownName, LongNamesAreCutToTheNameFieldsLengthByCodePoint) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    // The limit is 16 code points. A name of 17 keeps its first 15 and gets an ellipsis, which
    // makes 16 again, and a name of exactly 16 stays whole even if it takes 19 bytes. The last
    // literal is split in two because the hex escape would otherwise take the following b as
    // another digit.
    const struct {
        std::string name, shown;
    } cases[] = {
        {"", ""},
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},
        {std::string(16, 'x'), std::string(16, 'x')},
        {std::string(17, 'x'), std::string(15, 'x') + "\xE2\x80\xA6"},
        {emoji + std::string(9998, 'x') + emoji, emoji + std::string(14, 'x') + "\xE2\x80\xA6"},
        {std::string(15, 'x') + emoji, std::string(15, 'x') + emoji},  // 16 code points, 19 bytes
        {"a\xFF" "b", "ab"},  // broken bytes never reach a label
    };
    // The message shows only the first 40 bytes because one of the names is over 10,000 bytes
    // long.
    for (const auto& c : cases) EXPECT_EQ(Movement::ShownName(c.name), c.shown) << c.name.substr(0, 40);
}

// How far along its lap a runner is breaks ties in the standings: the distance run in its run
// direction since its last crossing, where a teleport's jump counts nothing, and which stands
// still once the race is decided.
TEST_F(MovementTest, TheLapDistanceFollowsTheRunDirectionAndStopsWithTheRace) {
    RunnerRig player = AddRunner({0, kStandingHeight, 0}, false);
    RunnerRig bot = AddRunner({100, kStandingHeight, 0}, true);
    Movement& m = *player.movement;
    level->maxLapsPlayer = 10;  // nobody is knocked out
    StartRace();
    Step(60);
    const float ran = player.object->transform().GetPosition().x;
    ASSERT_GT(ran, 3.f);
    // The runner started at x = 0 and ran right, so its position equals the distance run, within a
    // small tolerance.
    EXPECT_NEAR(m.lapDistance, ran, 0.5f);

    // A teleport ahead, then running back the other way: the jump counts nothing, the run does.
    player.object->transform().SetPosition(Vector3{ran + 40, kStandingHeight, 0});
    Step(1);
    const float afterPort = m.lapDistance;
    // Had the teleport been counted, the distance would have grown by about 40; the tolerance
    // covers just the running done in this one frame.
    EXPECT_NEAR(afterPort, ran, 1.5f);
    player.controller->right = false;
    Step(60);
    // The runner's x now falls while its distance still grows, because the distance is measured
    // along the direction it runs in.
    EXPECT_GT(m.lapDistance, afterPort + 3);

    // With three laps left the crossing is not the last one, so it resets the distance to 0 and
    // the runner keeps racing.
    m.laps = 3;
    m.SkipFinish();
    EXPECT_EQ(m.lapDistance, 0.f);
    Step(30);
    EXPECT_GT(m.lapDistance, 1.f);

    // A bot's last lap decides the race: the player's runner stops where it is, as the loser.
    bot.movement->laps = 1;
    bot.movement->SkipFinish();
    EXPECT_EQ(level->outcome, LevelManager::Outcome::Lost);
    // The bot's crossing ends the race for the player within the same call, so no frame is needed
    // before this check.
    EXPECT_FALSE(m.Racing());
    const float frozen = m.lapDistance;
    Step(60);
    // The comparison is exact because the distance must stop changing altogether, even while the
    // body is still slowing down.
    EXPECT_EQ(m.lapDistance, frozen);
    EXPECT_NEAR(player.body->GetVelocity().x, 0, 0.05f);
    EXPECT_TRUE(player.animator->GetBool("Loose"));
    EXPECT_FALSE(m.loose) << "it lost the race, it was not knocked out";
}
