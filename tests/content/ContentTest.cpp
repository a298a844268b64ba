// The characters and their animation controller as the content builds them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "assembly/KeptServices.h"
#include "content/fx/DustTrail.h"
#include "content/fx/Effects.h"
#include "content/maneken/ManekenAnimations.h"
#include "content/maneken/ManekenRig.h"
#include "play/track/PhysicsLayers.h"
#include "content/maneken/RunnerTemplate.h"
#include "content/maneken/Skins.h"
#include "content/fx/WinBurst.h"
#include "content/track/CloudDrift.h"
#include "platform/Presentation.h"
#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ShapeRenderer.h"
#include "play/race/CanvasName.h"
#include "play/runner/CharacterController2D.h"
#include "play/runner/ManAnimator.h"
#include "play/runner/Movement.h"

using namespace mk;

namespace {

constexpr double kFrame = mk::Time::kFrameSeconds;

// Silences the log's echo for as long as the object lives. The destructor also runs when an ASSERT
// returns early, so later tests get the echo back. It switches the echo on rather than restoring
// an earlier value, so two of these should not overlap.
struct Quiet {
    Quiet() { Log::SetEchoToStderr(false); }
    ~Quiet() { Log::SetEchoToStderr(true); }
};

// A world with the kept event bus, as every scene of the game has.
struct GameWorld {
    // Must stay the first member: members are built in order and destroyed in reverse, so the log
    // is quiet while the world is set up and still quiet while it is torn down.
    Quiet quiet;
    World world;
    GameWorld() {
        AddKeptServices(world);
    }
    void Frames(int n) {
        // Steps by a fixed time instead of the clock, so a test gets the same frames however fast
        // the machine is.
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
};

bool SameColour(Color a, Color b) { return a == b; }

} // namespace

TEST(ContentSkins, ElevenSkinsFreeFirstRewardLastPricesRising) {
    const auto& skins = Skins::All();
    ASSERT_EQ(skins.size(), 11u);
    EXPECT_EQ(Skins::kFreeSkin, 0);
    EXPECT_EQ(Skins::kRewardSkin, 10);
    EXPECT_EQ(skins[0].price, 0);
    EXPECT_FALSE(skins[10].forSale);
    // The position in the list has to equal the id, since tests here index All() directly with an
    // id.
    for (int id = 0; id < 11; ++id) {
        EXPECT_EQ(skins[static_cast<std::size_t>(id)].id, id);
        EXPECT_FALSE(skins[static_cast<std::size_t>(id)].name.empty());
        EXPECT_NE(Skins::Template(id), nullptr);
    }
    // Starts at 1 so that each price has a predecessor to beat, the first one being the free
    // skin's 0. Skin 10 is left out because it is not for sale.
    for (int id = 1; id <= 9; ++id) {
        EXPECT_TRUE(skins[static_cast<std::size_t>(id)].forSale) << id;
        EXPECT_GT(skins[static_cast<std::size_t>(id)].price, skins[static_cast<std::size_t>(id - 1)].price) << id;
    }
    // Ids just past either end give null, so a caller with an id from elsewhere has to test the
    // result before instantiating.
    EXPECT_EQ(Skins::Template(11), nullptr);
    EXPECT_EQ(Skins::Template(-1), nullptr);
    EXPECT_EQ(Skins::Templates().size(), 11u);

    // Every two skins differ in their main colours or their extras.
    for (std::size_t a = 0; a < skins.size(); ++a)
        for (std::size_t b = a + 1; b < skins.size(); ++b) {
            // Starting b at a + 1 compares each pair once, 55 pairs for 11 skins. The second check
            // is the stricter: two skins may share a head or a torso colour but not both, and
            // different extras do not make up for it.
            const ManekenLook& x = skins[a].look;
            const ManekenLook& y = skins[b].look;
            const bool samePalette = SameColour(x.head, y.head) && SameColour(x.torso, y.torso) &&
                                     SameColour(x.pelvis, y.pelvis) && SameColour(x.thigh, y.thigh);
            EXPECT_FALSE(samePalette && x.accessories == y.accessories) << skins[a].name << " and " << skins[b].name;
            EXPECT_FALSE(SameColour(x.torso, y.torso) && SameColour(x.head, y.head)) << skins[a].name << " and " << skins[b].name;
        }
}

TEST(ContentSkins, EveryTemplateBuildsARunnerWithAllItsParts) {
    GameWorld g;
    // Holds one flat colour list per skin. Equal lists collapse in a set, so the size at the end
    // matches the number of skins only if no two are drawn alike.
    std::set<std::vector<float>> palettes;
    for (int id = 0; id < Skins::Count(); ++id) {
        SCOPED_TRACE(Skins::All()[static_cast<std::size_t>(id)].name);
        GameObject* runner = g.world.Instantiate(*Skins::Template(id), Vector3{3.f * id, 0, 0});
        ASSERT_NE(runner, nullptr);
        EXPECT_EQ(runner->GetLayer(), layers::kRunner);

        auto* rb = runner->GetComponent<Rigidbody2D>();
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->bodyType, RigidbodyType2D::Dynamic);
        EXPECT_TRUE(rb->freezeRotation);
        EXPECT_EQ(runner->GetComponents<BoxCollider2D>().size(), 1u) << "the finish line counts one box";

        auto* c = runner->GetComponent<CharacterController2D>();
        auto* m = runner->GetComponent<Movement>();
        ASSERT_NE(c, nullptr);
        ASSERT_NE(m, nullptr);
        // Sensing comes before the move in every physics step.
        const auto& parts = runner->Components();
        // Finds both places by comparing addresses in the runner's component list. If Movement
        // were missing from the list its place would stay 0 and the check below would fail.
        std::size_t controllerAt = 0, movementAt = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].get() == c) controllerAt = i;
            if (parts[i].get() == m) movementAt = i;
        }
        EXPECT_LT(controllerAt, movementAt);

        EXPECT_TRUE(c->m_AirControl);
        // An empty mask contains no layer, so the sense that uses it would silently never find
        // anything. That is why each mask is checked for being set as well as for leaving out the
        // runner's own layer.
        for (LayerMask mask : {c->m_WhatIsGround, c->m_WhatIsRope, c->m_WhatIsSling, c->m_WhatIsStairHorizontal,
                               c->m_WhatIsWall, c->m_WhatIsWater, c->m_WhatIsHill, c->m_WhatIsSwing, c->m_WhatIsSpring}) {
            EXPECT_NE(mask.value, 0u);
            EXPECT_FALSE(mask.Contains(layers::kRunner)) << "a runner must not find itself";
        }
        EXPECT_TRUE(m->m_WhatIsJump.Contains(layers::kBotJump));
        // The probes have to be children of the runner itself, or they would stay behind when it
        // moves. Pointers to the fields let one loop check all four.
        for (const Ref<Transform>* probe : {&c->m_GroundCheck, &c->m_CeilingCheck, &c->m_BodyCheck, &c->m_CeilingWall}) {
            ASSERT_TRUE(*probe);
            EXPECT_EQ((*probe)->GetParent(), &runner->transform());
        }
        EXPECT_LT(c->m_GroundCheck->GetLocalPosition().y, c->m_BodyCheck->GetLocalPosition().y);
        EXPECT_LT(c->m_BodyCheck->GetLocalPosition().y, c->m_CeilingCheck->GetLocalPosition().y);
        // Ahead means positive x in the runner's own space. A runner facing left has a negative x
        // scale, which carries the probe to its other side without changing this number.
        EXPECT_GT(c->m_CeilingWall->GetLocalPosition().x, 0) << "the wall probe looks ahead";
        ASSERT_TRUE(c->goSmoke);
        EXPECT_EQ(c->goSmoke->name, "goSmoke");
        EXPECT_NE(c->goSmoke->GetComponent<DustTrail>(), nullptr);
        EXPECT_EQ(c->OnLandEvent.ListenerCount(), 1) << "landing kicks up dust";

        ASSERT_TRUE(m->animator);
        // Compares the controller itself, not its contents: the skins share one controller, so a
        // change made to it at run time would show on every runner.
        EXPECT_EQ(m->animator->controller, ManekenAnimatorController());
        EXPECT_EQ(m->characterController2D.get(), c);
        ASSERT_TRUE(m->skin);
        // Movement holds the renderer by a more general type; the cast is needed to reach its
        // shapes further down.
        auto* skin = dynamic_cast<ShapeRenderer*>(m->skin.get());
        ASSERT_NE(skin, nullptr);
        EXPECT_FALSE(skin->IsEnabled()) << "shown by the runner 0.2 s after its first frame";
        EXPECT_EQ(&skin->gameObject(), &m->animator->gameObject());
        auto* bridge = m->animator->gameObject().GetComponent<ManAnimator>();
        ASSERT_NE(bridge, nullptr);
        EXPECT_EQ(bridge->movement.get(), m);
        EXPECT_EQ(m->arrowPlayer, &effects::NameTag());
        EXPECT_EQ(m->runSpeed, 40);
        EXPECT_EQ(m->price, Skins::All()[static_cast<std::size_t>(id)].price);

        // The model's one renderer draws every part.
        auto* rig = m->animator->gameObject().GetComponent<ManekenRig>();
        ASSERT_NE(rig, nullptr);
        // No frame runs in this test, so the rig is asked to draw by hand before the shapes are
        // counted.
        rig->Redraw();
        EXPECT_GE(skin->shapes.size(), 30u);
        std::vector<float> palette;
        // Three numbers per shape in drawing order, so skins with a different number or order of
        // shapes count as different too. Alpha is left out.
        for (const Shape& s : skin->shapes) palette.insert(palette.end(), {s.color.r, s.color.g, s.color.b});
        palettes.insert(palette);
    }
    EXPECT_EQ(palettes.size(), static_cast<std::size_t>(Skins::Count())) << "every skin is drawn differently";
}

TEST(ContentSkins, TheBodyShowsAfterTheFirstFrameAndADisplayCopyStaysInItsSlot) {
    GameWorld g;
    GameObject* racer = g.world.Instantiate(*Skins::Template(0), Vector3{0, 10, 0});
    GameObject* shown = g.world.Instantiate(*Skins::Template(1), Vector3{5, 10, 0});
    // Has to be set before the first frame, or the copy would begin to act like a racer.
    shown->GetComponent<Movement>()->isMenu = true;
    // Twenty frames is about a third of a second, past the 0.2 s after which a runner shows its
    // body, and long enough for the fall to be measurable. There is no ground in this world.
    g.Frames(20);
    EXPECT_TRUE(racer->GetComponent<Movement>()->skin->IsEnabled());
    EXPECT_LT(racer->transform().GetPosition().y, 9.5f) << "a racing runner falls";
    EXPECT_NEAR(shown->transform().GetPosition().y, 10, 1e-4f) << "a display copy stays put";
    EXPECT_EQ(shown->GetComponent<Movement>()->animator->GetCurrentStateName(), manekenState::kIdle);
}

TEST(ContentAnimations, ControllerHasEveryRunnerParameterAndState) {
    const auto controller = ManekenAnimatorController();
    // Parameters are looked up by exact string, odd spellings such as "IsGraunded" and "Loose"
    // included. Correcting one of them in a single place would break the link between the runner
    // and its controller.
    const std::vector<std::pair<std::string, AnimatorParameterType>> parameters = {
        {"MiniJump", AnimatorParameterType::Bool},  {"Jump", AnimatorParameterType::Bool},
        {"Speed", AnimatorParameterType::Float},     {"VelocityY", AnimatorParameterType::Float},
        {"IsGraunded", AnimatorParameterType::Bool}, {"isWall", AnimatorParameterType::Bool},
        {"Rope", AnimatorParameterType::Bool},       {"StairHorizontal", AnimatorParameterType::Bool},
        {"Sling", AnimatorParameterType::Bool},      {"Hill", AnimatorParameterType::Bool},
        {"Swing", AnimatorParameterType::Bool},      {"SwingX", AnimatorParameterType::Float},
        {"Idle", AnimatorParameterType::Bool},       {"Start", AnimatorParameterType::Bool},
        {"Win", AnimatorParameterType::Bool},        {"Loose", AnimatorParameterType::Bool},
        {"IdAnimation", AnimatorParameterType::Int},
    };
    for (const auto& [name, type] : parameters) {
        const AnimatorParameter* p = controller->FindParameter(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->type, type) << name;
    }
    // Only layer 0 is read; the states a runner can be in all have to be found there.
    std::set<std::string> states;
    for (const AnimatorState& s : controller->Layer(0).states) states.insert(s.name);
    namespace s = manekenState;
    for (const char* name : {s::kIdle, s::kStart, s::kRun, s::kFlip, s::kMiniJump, s::kFall, s::kWallSlide, s::kRope,
                             s::kStairHorizontal, s::kSling, s::kSwing, s::kHill, s::kLoose})
        EXPECT_TRUE(states.count(name)) << name;
    // Spelled out instead of taken from a constant, so the check still fails if a constant and its
    // state were renamed together.
    EXPECT_TRUE(states.count("Running Forward Flip"));
    EXPECT_GE(WinDances().size(), 5u);
    // A dance is bound to its state only through its id, so each dance added to the list needs a
    // state under the name s::Win(id) gives.
    for (const WinDance& d : WinDances()) EXPECT_TRUE(states.count(s::Win(d.id))) << d.name;
    EXPECT_EQ(WinDances()[0].price, 0);

    // Both jumps end by telling the runner so; the swing blends by SwingX.
    for (const auto& clip : {manekenClips::Flip(), manekenClips::MiniJump()}) {
        // The event's name is what ties the clip to the runner's code, so it is compared as text.
        // One event in a clip that does not loop means each jump is ended once.
        ASSERT_EQ(clip->events.size(), 1u) << clip->name;
        EXPECT_EQ(clip->events[0].functionName, "JumpStopping");
        EXPECT_FALSE(clip->loop);
    }
    // If no state had this name the loop would check nothing; the list of names above makes sure
    // that there is one.
    for (const AnimatorState& st : controller->Layer(0).states)
        if (st.name == s::kSwing) {
            ASSERT_TRUE(st.blendTree.has_value());
            EXPECT_EQ(st.blendTree->parameter, "SwingX");
            EXPECT_GE(st.blendTree->children.size(), 3u);
        }
}

// What the runner's parameters make the controller play.
TEST(ContentAnimations, ParametersLeadToTheirStates) {
    GameWorld g;
    // One row: the flags to switch on, the number for IdAnimation and the state expected. Flags
    // that a row does not name keep the value they have on a fresh runner.
    struct Case {
        std::vector<std::pair<const char*, bool>> flags;
        int dance;
        std::string state;
    };
    namespace s = manekenState;
    // The rows also fix which flag wins when several are set. No flags at all means falling,
    // IsGraunded alone means running, and Start beats running. Win beats both Loose and Idle, and
    // then the dance number picks the state: 3 leads to s::Win(3), while 99 has no state and falls
    // back to s::Win(0).
    const std::vector<Case> cases = {
        {{{"Start", true}, {"IsGraunded", true}}, 0, s::kStart},
        {{{"IsGraunded", true}}, 0, s::kRun},
        {{}, 0, s::kFall},
        {{{"Idle", true}}, 0, s::kIdle},
        {{{"Rope", true}}, 0, s::kRope},
        {{{"StairHorizontal", true}}, 0, s::kStairHorizontal},
        {{{"Sling", true}}, 0, s::kSling},
        {{{"Swing", true}}, 0, s::kSwing},
        {{{"isWall", true}}, 0, s::kWallSlide},
        {{{"Hill", true}, {"IsGraunded", true}}, 0, s::kHill},
        {{{"Loose", true}, {"IsGraunded", true}}, 0, s::kLoose},
        {{{"Win", true}, {"IsGraunded", true}}, 3, s::Win(3)},
        {{{"Win", true}, {"Loose", true}}, 5, s::Win(5)},  // a bot that finished first dances
        {{{"Win", true}, {"Idle", true}}, 2, s::Win(2)},   // the shop's preview
        {{{"Win", true}}, 99, s::Win(0)},                  // a dance the controller lacks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        GameObject* runner = g.world.Instantiate(*Skins::Template(0), Vector3{0, 50, 0});
        auto* m = runner->GetComponent<Movement>();
        m->SetEnabled(false);  // the test sets the parameters itself
        // Kinematic, so the runner does not fall while the animator is being watched.
        runner->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        Animator& a = *m->animator;
        for (const auto& [name, value] : c.flags) a.SetBool(name, value);
        a.SetInteger("IdAnimation", c.dance);
        // Gives the transitions time to finish, as some states may be reached only by way of
        // others.
        g.Frames(40);
        EXPECT_EQ(a.GetCurrentStateName(), c.state);
        // The world is shared by all rows; a new runner for each one keeps flags from leaking into
        // the next.
        g.world.Destroy(runner);
    }
}

TEST(ContentAnimations, TheFlipEndsTheRunnersJumpThroughItsEvent) {
    GameWorld g;
    GameObject* runner = g.world.Instantiate(*Skins::Template(2), Vector3{0, 50, 0});
    // Movement stays enabled here, unlike in the test above, because it is the one that has to
    // receive the clip's event.
    auto* m = runner->GetComponent<Movement>();
    runner->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    g.Frames(1);
    // Set after a first frame, so the runner has been through its own start before the test puts
    // it in the middle of a race.
    m->start = false;  // in the race
    m->jumpAnim = true;
    m->animator->Play(manekenState::kFlip, 0, 0);
    g.Frames(5);
    // Checked while the clip is still playing: it shows that the flag is not simply cleared by the
    // next frame, so its change later can be put down to the clip's end.
    EXPECT_EQ(m->animator->GetCurrentStateName(), manekenState::kFlip);
    EXPECT_TRUE(m->jumpAnim);
    g.Frames(60);
    EXPECT_FALSE(m->jumpAnim) << "the clip's JumpStopping reached the runner";
    EXPECT_NE(m->animator->GetCurrentStateName(), manekenState::kFlip);
}

TEST(ContentEffects, VictoryEffectsBurstAndRemoveThemselves) {
    GameWorld g;
    ASSERT_EQ(effects::WinExplosion(""), &effects::DefaultWinExplosion());
    // An unknown name gives null instead of the default effect, so a caller must test the result
    // before instantiating it.
    EXPECT_EQ(effects::WinExplosion("no such effect"), nullptr);
    for (const std::string& name : effects::WinExplosionNames()) {
        SCOPED_TRACE(name);
        const ObjectTemplate* t = effects::WinExplosion(name);
        ASSERT_NE(t, nullptr);
        GameObject* burst = g.world.Instantiate(*t, Vector3{0, 3, 0});
        // The Ref turns false once the object is destroyed, while the plain pointer would dangle.
        // After the last frames below only `alive` may be asked; `burst` and `effect` must not be
        // touched.
        const Ref<GameObject> alive(burst);
        EXPECT_EQ(burst->name, "winExplosion");
        g.Frames(30);
        ASSERT_TRUE(alive);
        auto* effect = burst->GetComponent<WinBurst>();
        EXPECT_GT(effect->ParticleCount(), 10);
        EXPECT_GT(burst->GetComponent<ShapeRenderer>()->shapes.size(), 10u);
        // Turns seconds into frames at 60 to the second, with 5 spare for the rounding down. A
        // lifetime of 2 s would run 125 frames on top of the 30 above. The count is worked out
        // before the first of these frames, while the effect still exists.
        g.Frames(static_cast<int>(effect->lifetime * 60) + 5);
        EXPECT_FALSE(alive) << "gone after its lifetime";
    }
}

TEST(ContentEffects, CalmedMotionStillsTheCloudsAndTheWinBurstsPieces) {
    GameWorld g;
    g.Frames(1);  // the kept settings have said what they hold
    // Switched before the burst is created, so the burst never has a frame with full motion.
    Presentation::Of(g.world).reducedMotion = true;
    GameObject* burst = g.world.Instantiate(*effects::WinExplosion(""), Vector3{0, 3, 0});
    GameObject* clouds = g.world.CreateObject("clouds");
    clouds->AddComponent<CloudDrift>();
    // The drifting component sits on the parent and moves its children, so the cloud has to be
    // made under `clouds`.
    GameObject* cloud = g.world.CreateObject("cloud", &clouds->transform());
    cloud->transform().SetLocalPosition(Vector3{2, 5, 0});
    g.Frames(60);
    g.world.PrepareDraw();
    EXPECT_EQ(burst->GetComponent<WinBurst>()->ParticleCount(), 0) << "no cloud of flying pieces";
    // An exact comparison is right here: 2 has an exact float value and nothing may have been
    // added to it.
    EXPECT_EQ(cloud->transform().GetLocalPosition().x, 2) << "the clouds keep still";
    Presentation::Of(g.world).reducedMotion = false;
    g.Frames(60);
    g.world.PrepareDraw();
    EXPECT_GT(cloud->transform().GetLocalPosition().x, 2.2f) << "and drift again when motion is back";
}

TEST(ContentEffects, NameTagTemplateHasItsTextAndArrowAndTrailsThePlayer) {
    GameWorld g;
    GameObject* runner = g.world.Instantiate(*Skins::Template(0), Vector3{4, 20, 0});
    // The test creates no tag; the runner makes its own within these frames.
    g.Frames(2);
    const auto tags = g.world.FindObjectsOfType<CanvasName>();
    ASSERT_EQ(tags.size(), 1u) << "the player runner made its tag";
    CanvasName* tag = tags[0];
    EXPECT_EQ(tag->gameObject().name, "arrowPlayer");
    ASSERT_TRUE(tag->textName);
    EXPECT_EQ(tag->textName->gameObject().name, "textName");
    ASSERT_TRUE(tag->arrow);
    EXPECT_EQ(tag->arrow->name, "arrow");
    EXPECT_TRUE(tag->arrow->activeSelf()) << "the player's tag shows its arrow";
    EXPECT_GT(tag->offset.y, 0.9f) << "above the head";
    // The tag aims at the runner's position plus its offset but follows with a lag. The runner
    // drops from height 20 with nothing below it, hence the wider tolerance in y.
    const Vector3 over = runner->transform().GetPosition() + tag->offset;
    EXPECT_NEAR(tag->transform().GetPosition().x, over.x, 0.3f);
    EXPECT_NEAR(tag->transform().GetPosition().y, over.y, 0.5f);
}

TEST(ContentEffects, DustTrailsBehindTheRunnerWhicheverWayItRuns) {
    GameWorld g;
    GameObject* runner = g.world.Instantiate(*Skins::Template(0), Vector3{0, 0, 0});
    // Stands still in both rounds, so the feet stay a fixed point to compare the puffs with.
    runner->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* controller = runner->GetComponent<CharacterController2D>();
    controller->SetEnabled(false);  // the test shows the dust itself
    GameObject* dust = controller->goSmoke.get();
    auto* trail = dust->GetComponent<DustTrail>();
    for (float facing : {1.f, -1.f}) {
        SCOPED_TRACE(facing);
        runner->transform().SetLocalScale(Vector3{facing, 1, 1});
        dust->transform().SetLocalScale(Vector3{facing, 1, 1});  // as the controller's Flip does
        // Off and on again, so that the dust is switched on anew after each turn.
        dust->SetActive(false);
        dust->SetActive(true);
        g.Frames(20);
        // Also guards the division below: with no puffs the mean would be 0 divided by 0.
        ASSERT_GT(trail->PuffCount(), 0);
        g.world.PrepareDraw();  // the puffs become shapes only for a draw
        auto* r = dust->GetComponent<ShapeRenderer>();
        ASSERT_EQ(r->shapes.size(), static_cast<std::size_t>(trail->PuffCount()));
        float sum = 0;
        // Shape centres are in the dust object's own space, which the scales mirror, so they are
        // taken to world space before being compared with the feet.
        for (const Shape& s : r->shapes) sum += dust->transform().TransformPoint(Vector3{s.center.x, s.center.y, 0}).x;
        const float meanX = sum / static_cast<float>(r->shapes.size());
        const float feetX = dust->transform().GetPosition().x;
        // Multiplying by facing lets one check serve both ways. Puffs averaging 0.4 behind feet at
        // 0 give -0.4 * 1 facing right and 0.4 * -1 facing left, both negative.
        EXPECT_LT((meanX - feetX) * facing, 0) << "the puffs lie behind the runner";
    }
}

TEST(ContentSkins, RunnersPassThroughEachOtherAndStandOnTheGround) {
    GameWorld g;
    g.world.Spawn([](World& w) {
        GameObject* ground = w.CreateObject("ground");
        ground->SetLayer(layers::kGround);
        // Centre at -0.5 with a height of 1 puts the top at y = 0, so a standing runner's y can be
        // compared with kStandingHeight directly. The layer matters as well: the controller senses
        // ground through a layer mask.
        ground->transform().SetPosition(Vector3{0, -0.5f, 0});
        ground->AddComponent<BoxCollider2D>()->size = Vector2{20, 1};
        return ground;
    });
    // Both start at x = 0, one above the other. If runners collided, the upper would come to rest
    // on the lower and end well above the standing height.
    GameObject* lower = g.world.Instantiate(*Skins::Template(0), Vector3{0, 1, 0});
    GameObject* upper = g.world.Instantiate(*Skins::Template(1), Vector3{0, 3, 0});
    g.Frames(90);
    EXPECT_NEAR(lower->transform().GetPosition().y, runnerBody::kStandingHeight, 0.02f);
    EXPECT_NEAR(upper->transform().GetPosition().y, runnerBody::kStandingHeight, 0.02f) << "fell through the other runner";
    EXPECT_TRUE(upper->GetComponent<CharacterController2D>()->m_Grounded);
}
