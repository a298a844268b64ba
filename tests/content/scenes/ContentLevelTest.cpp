// A level's world as the content builds it from a level file: the track with its markers, the
// start and the finish, the race manager with the file's settings, the race camera, and a race
// run on it with the real runners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/LevelWorld.h"
#include "content/maneken/ManekenAnimations.h"
#include "play/track/PhysicsLayers.h"
#include "content/maneken/RunnerTemplate.h"
#include "content/maneken/Skins.h"
#include "content/track/SpringPad.h"
#include "play/track/SwingMotion.h"
#include "content/fx/WinBurst.h"
#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/Screenshot.h"
#include "play/race/CameraFollow.h"
#include "play/race/Finish.h"
#include "play/race/LevelManager.h"
#include "play/race/PlayersLevel.h"
#include "play/runner/CharacterController2D.h"
#include "play/track/TrackMarkers.h"
#include "play/runner/Movement.h"
#include "support/LevelBuilder.h"
#include "support/LevelGame.h"
#include "support/NoDisplay.h"

using namespace mk;
using mk::test::LevelGame;
using mk::test::LevelSceneData;

namespace {

// Turns level data into a running game through LevelGame, then checks the objects that come out
// and how the runners behave on them. The data comes from ReadFixture, from the Showcase put
// together in code, or from the shipped level files; tests that need other settings change them
// before LevelGame is given the data, since the world is built from it there. Race tests step some
// frames first so that the runners are placed and standing, then call StartGame, then step on and
// sample the player. Each test makes its own games, so no world carries over to the next.
constexpr double kFrame = mk::Time::kFrameSeconds;

// A file that cannot be read records a failure with its first fault but does not end the test: the
// caller gets an empty LevelData and goes on. The faults list is checked before it is indexed, as
// it may be empty.
LevelData ReadFixture(const std::string& name) {
    LevelReadResult read = ReadLevelFile(std::string(MANEKEN_TESTS_DIR) + "/fixtures/levels/" + name);
    EXPECT_TRUE(read.Ok()) << (read.faults.empty() ? "" : read.faults[0]);
    return read.Ok() ? *read.level : LevelData{};
}


// One of every element on a floor from x = 0 to 60 (its top at y = 2).
LevelData Showcase() {
    using K = ElementKind;
    // The positions and sizes below are repeated as bare numbers in the tests that probe the
    // showcase, so moving an element here means moving its probe there.
    mk::test::LevelBuilder b("Showcase", 60, 14);
    b.Ground(0, 0, 60, 2);
    b.Wall(-1, 0, 0, 9);
    b.Wall(60, 0, 61, 9);
    b.Direction(1, 2, 2, 5, true);
    b.Direction(58, 2, 59, 5, false);
    b.Start(5, 2);
    b.Finish(17, 2, 6);
    b.Water(24, 1.6f, 29, 2.7f);
    b.Spring(31, 2, 32, 2.6f);
    b.Rope(35, 3.2f, 8, true);
    b.Stair(37, 6.5f, 42, 6.8f);
    b.Sling({43, 8}, {49, 6}, true);
    // The seat's middle is (52, 5.5) and the pivot is at (52, 9), which gives the swing length of
    // 3.5 set below. These three have to agree, because the test measures the seat's distance from
    // the pivot.
    const int swing = b.Rect(K::Swing, "swing", 51.7f, 5.4f, 52.3f, 5.6f);
    const int pivot = b.Point(K::Anchor, "swing pivot", {52, 9});
    LevelElement& seat = b.Element(swing);
    seat.pivotAnchor = pivot;
    seat.pivot = {52, 9};
    seat.swingLength = 3.5f;
    seat.amplitude = 35;
    seat.period = 2.5f;
    b.TeleportPair({55, 2}, {14, 3.1f}, true, false, {1, 2.2f});
    // The slope climbs 1.2 over 4 units, so at x = 22 its surface is at 2 + 3/4 * 1.2 = 2.9. The
    // hill probe at (22, 3) with radius 0.5 reaches it.
    b.Hill({{19, 2}, {23, 2}, {23, 3.2f}}, true);
    b.BotJump(29.5f, 2, 30.5f, 3, true, 80, true);
    b.Training(6, 2, 9, 5);
    const char* styles[] = {"tree", "bush", "flower", "rock", "fence", "sign", "pine", "mushroom"};
    // Spreads the styles 7.3 apart, from x = -3.5 for the tree to -3.5 + 51.1 = 47.6 for the
    // mushroom. The bound of 8 has to match the length of the styles array.
    for (int i = 0; i < 8; ++i)
        b.Element(b.Point(K::Decoration, "decoration", {-3.5f + 7.3f * static_cast<float>(i), 2})).style = styles[i];
    // The other shapes, up in the sky where the race does not go.
    b.Polyline(K::Ground, "chain", {{4, 10}, {7, 11.2f}, {10, 11.5f}, {13, 10.6f}});
    b.Polygon(K::Ground, "ledge", {{15, 10}, {20, 10}, {19.5f, 11}, {15.5f, 11}});
    b.Circle(K::Ground, "boulder", {22.5f, 10.5f}, 0.8f);
    b.Polygon(K::Wall, "pillar", {{25, 9}, {26.2f, 9}, {26, 12.5f}, {25.2f, 12.5f}});
    b.Rect(K::Hill, "hill", 28, 9.5f, 32, 10.2f);
    b.Polygon(K::Water, "pond", {{33, 9}, {37, 9}, {37.5f, 10.5f}, {32.5f, 10.5f}});
    b.Circle(K::Spring, "round spring", {39, 9.5f}, 0.5f);
    b.Element(b.Polygon(K::Decoration, "blob", {{41, 9}, {43, 9}, {42, 11}})).color = Color{0.9f, 0.5f, 0.9f, 1};
    b.Decoration(44, 10, 47, 11.3f, "cloud");
    LevelElement& cactus = b.Element(b.Point(K::Decoration, "cactus", {49, 9}));
    cactus.style = "cactus";
    cactus.front = true;
    b.Element(b.Point(K::Decoration, "lollipop", {51, 9})).style = "lollipop";
    b.Decoration(53, 9, 55, 9.5f, "grass");
    // A second pair up in the sky, which brings the showcase to four portals and lets the test see
    // that each pair is linked within itself.
    b.TeleportPair({57.5f, 9}, {59.5f, 10}, false, false, {1, 2});
    return b.Data();
}

} // namespace

// Compares the built objects with the fixture's own data where it can, and with literal values for
// the settings, so a change to the fixture's laps or title has to be repeated here.
TEST(ContentLevel, MinimalLevelHasStartFinishManagerAndCamera) {
    LevelData level = ReadFixture("minimal.tmj");
    LevelGame g(level, false);

    GameObject* start = g.world.FindWithTag("StartPose");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->name, "startPosPlayer1");
    EXPECT_NEAR(start->transform().GetPosition().x, level.Start()->position.x, 1e-4f);
    // The start object lies kStandingHeight above the start point in the level data. A runner
    // standing on a floor has its position at that same height above it.
    EXPECT_NEAR(start->transform().GetPosition().y, level.Start()->position.y + runnerBody::kStandingHeight, 1e-4f);

    ASSERT_TRUE(g.built.finish);
    EXPECT_NE(g.built.finish->GetComponent<Finish>(), nullptr);
    auto* line = g.built.finish->GetComponent<BoxCollider2D>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isTrigger);
    EXPECT_EQ(line->size, level.FinishLine()->size);

    // The handle is asserted before it is dereferenced, so a level built without a manager fails
    // here instead of crashing on the next line.
    ASSERT_TRUE(g.built.levelManager);
    const LevelManager& m = *g.built.levelManager;
    EXPECT_EQ(m.gameObject().name, "LevelManager");
    EXPECT_EQ(m.laps, 3);
    EXPECT_EQ(m.maxLapsPlayer, 2);
    EXPECT_EQ(m.timeScale, 1);
    EXPECT_EQ(m.indexComplexity, 1);
    EXPECT_NE(m.winExplosion, nullptr);
    EXPECT_FALSE(m.train) << "the level has no training area";
    EXPECT_EQ(g.built.title, "Minimal");

    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera, g.built.camera.get());
    ASSERT_TRUE(g.built.cameraFollow);
    EXPECT_EQ(g.built.cameraFollow->offset, kRaceCameraOffset);
    EXPECT_EQ(g.built.cameraFollow->gameObject().tag, "MainCamera");

    // The direction markers and walls sit on the layers the game knows them by.
    int markers = 0, walls = 0;
    for (ReturnEffect* r : g.world.FindObjectsOfType<ReturnEffect>()) {
        // The layer is a literal, so renumbering the markers' layer fails here even if the code
        // that uses it stays consistent.
        EXPECT_EQ(r->gameObject().GetLayer(), 21);
        ++markers;
    }
    for (GameObject* root : g.world.RootObjects())
        root->VisitTree([&](GameObject& o) {
            // Only walls with a box collider are counted; a wall drawn as a polygon would need a
            // different check.
            if (o.GetLayer() == layers::kWall && o.GetComponent<BoxCollider2D>()) ++walls;
            return true;
        });
    EXPECT_EQ(markers, 2);
    EXPECT_EQ(walls, 2);
}

// The fixture is read afresh for each half and changed in memory, so the values expected below can
// only have come through LevelGame's building of the world.
TEST(ContentLevel, TheLevelsSettingsReachTheRaceManager) {
    LevelData level = ReadFixture("minimal.tmj");
    level.settings.laps = 5;
    level.settings.maxLapsPlayer = 1;
    level.settings.timeScale = 1.5f;
    level.settings.indexComplexity = 2;
    level.settings.winExplosion = "stars";
    level.settings.theme = "snow";
    LevelGame g(level, false);
    const LevelManager& m = *g.built.levelManager;
    EXPECT_EQ(m.laps, 5);
    EXPECT_EQ(m.maxLapsPlayer, 1);
    EXPECT_EQ(m.timeScale, 1.5f);
    EXPECT_EQ(m.indexComplexity, 2);
    ASSERT_NE(m.winExplosion, nullptr);
    EXPECT_EQ(m.winExplosion->Name(), "stars");

    // Names the content does not know are logged and replaced.
    LevelData odd = ReadFixture("minimal.tmj");
    odd.settings.winExplosion = "lasers";
    odd.settings.theme = "mars";
    // The capture has to exist before the game is built, because the messages about unknown names
    // are logged during the building. Each must appear exactly once.
    LogCapture log;
    LevelGame h(odd, false);
    ASSERT_NE(h.built.levelManager->winExplosion, nullptr);
    EXPECT_EQ(log.CountContaining("no victory effect \"lasers\""), 1);
    EXPECT_EQ(log.CountContaining("no theme \"mars\""), 1);
}

// Looks the elements up with the layer masks of a real runner, so a disagreement between the
// layers the level hands out and those a runner asks for shows up as an element that is not found.
TEST(ContentLevel, EveryElementGetsItsLayerColliderAndMarker) {
    const LevelData level = Showcase();
    LevelGame g(level, false);
    World& w = g.world;
    // What a runner's probes ask for finds each element where the level put it.
    GameObject* probe = w.Instantiate(*Skins::Template(0), Vector3{-50, 50, 0});
    // A kinematic body does not fall, so the probe stays at (-50, 50), far from every point
    // queried below, while frames are stepped later in the test. It is here for the masks of its
    // components.
    probe->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    const CharacterController2D& c = *probe->GetComponent<CharacterController2D>();
    struct Case {
        const char* what;
        Vector2 at;
        float radius;
        LayerMask mask;
    };
    // Each point and radius is chosen to touch its element. The spring's top is at 2.6, for
    // example, and a circle of 0.1 around y = 2.65 reaches down to 2.55.
    const Case cases[] = {
        {"ground", {10, 2}, 0.1f, c.m_WhatIsGround},       {"wall", {-0.2f, 5}, 0.4f, c.m_WhatIsWall},
        {"water", {26, 2.5f}, 0.4f, c.m_WhatIsWater},      {"spring", {31.5f, 2.65f}, 0.1f, c.m_WhatIsSpring},
        {"rope", {35, 6}, 0.4f, c.m_WhatIsRope},           {"stair", {39, 6.5f}, 0.4f, c.m_WhatIsStairHorizontal},
        {"sling", {46, 7}, 0.4f, c.m_WhatIsSling},         {"swing", {52, 5.5f}, 0.4f, c.m_WhatIsSwing},
        {"hill", {22, 3}, 0.5f, c.m_WhatIsHill},
        {"bot jump", {30, 2.1f}, 0.2f, probe->GetComponent<Movement>()->m_WhatIsJump},
    };
    for (const Case& k : cases) EXPECT_NE(Physics2D::OverlapCircle(k.at, k.radius, k.mask), nullptr) << k.what;
    // The same x as the water probe that succeeded, but the circle's lowest point is 4.6, well
    // over the water's top at 2.7. It shows that the query depends on position and not just on the
    // mask.
    EXPECT_EQ(Physics2D::OverlapCircle({26, 5}, 0.4f, c.m_WhatIsWater), nullptr) << "nothing where nothing is";

    // Ground, walls and slides hold the runners; the rest are triggers.
    for (GameObject* root : w.RootObjects())
        root->VisitTree([&](GameObject& o) {
            for (Collider2D* col : o.GetComponents<Collider2D>()) {
                const int layer = o.GetLayer();
                // The probe runner's own colliders are in this world too, and the rule below is
                // about the track, so they are left out.
                if (layer == layers::kRunner) continue;
                const bool solid = layer == layers::kGround || layer == layers::kWall || layer == layers::kHill;
                // Works in both directions: a solid element turned into a trigger would let
                // runners through, and a trigger turned solid would stop them.
                EXPECT_EQ(col->isTrigger, !solid) << o.name;
            }
            return true;
        });

    Rope* rope = w.FindObjectOfType<Rope>();
    ASSERT_NE(rope, nullptr);
    EXPECT_TRUE(rope->up);
    EXPECT_EQ(rope->gameObject().GetLayer(), layers::kRope);

    Sling* sling = w.FindObjectOfType<Sling>();
    ASSERT_NE(sling, nullptr);
    EXPECT_TRUE(sling->right);
    ASSERT_TRUE(sling->slingPont);
    ASSERT_TRUE(sling->slingPont2);
    EXPECT_EQ(sling->slingPont->gameObject().name, "slingPont");
    // The ends keep the order given in the showcase, (43, 8) first and (49, 6) second. The probe
    // above hit the sling at (46, 7), halfway between them.
    EXPECT_EQ(sling->slingPont->GetPosition().xy(), (Vector2{43, 8}));
    EXPECT_EQ(sling->slingPont2->GetPosition().xy(), (Vector2{49, 6}));

    const auto portals = w.FindObjectsOfType<Teleport>();
    ASSERT_EQ(portals.size(), 4u);
    // The two portals are picked out by where they stand, so the test does not depend on the order
    // in which the world lists them.
    Teleport* far = Physics2D::OverlapCircle({55, 3}, 0.3f, layers::kTeleportMask)->gameObject().GetComponent<Teleport>();
    Teleport* near = Physics2D::OverlapCircle({14, 3}, 0.3f, layers::kTeleportMask)->gameObject().GetComponent<Teleport>();
    ASSERT_NE(far, nullptr);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(far->exit.get(), near);
    EXPECT_EQ(near->exit.get(), far);
    EXPECT_TRUE(near->right);
    for (Teleport* t : portals) {
        EXPECT_EQ(t->gameObject().GetLayer(), 14);
        ASSERT_TRUE(t->exit);
        // Following the exit twice leads back to the same portal, which rules out chains across
        // pairs and portals that lead to themselves unless their exit does too.
        EXPECT_EQ(t->exit->exit.get(), t) << "pairs";
    }

    JumpBot* jump = w.FindObjectOfType<JumpBot>();
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->chance, 80);
    EXPECT_TRUE(jump->firstJump);
    EXPECT_TRUE(jump->right);

    // A slide that sends runners right is mirrored; the controller reads its scale.
    Collider2D* slide = Physics2D::OverlapCircle({22, 3}, 0.5f, c.m_WhatIsHill);
    ASSERT_NE(slide, nullptr);
    EXPECT_LT(slide->transform().GetLocalScale().x, 0);

    // The swing hangs from its parent, which swings it.
    Collider2D* seat = Physics2D::OverlapCircle({52, 5.5f}, 0.4f, c.m_WhatIsSwing);
    ASSERT_NE(seat, nullptr);
    // The seat is a child of the pivot object, so turning the pivot carries the seat along an arc.
    // SwingMotion is therefore looked for on the parent and not on the seat.
    Transform* pivot = seat->transform().GetParent();
    ASSERT_NE(pivot, nullptr);
    ASSERT_NE(pivot->gameObject().GetComponent<SwingMotion>(), nullptr);
    EXPECT_NEAR(pivot->GetPosition().x, 52, 1e-4f);
    EXPECT_NEAR(pivot->GetPosition().y, 9, 1e-4f);
    const float before = pivot->GetRotationZ();
    // Twenty frames are a third of a second, a small part of the 2.5 second period, so the swing
    // cannot have come full circle to the angle it started from.
    g.Frames(20);
    EXPECT_NE(pivot->GetRotationZ(), before);
    const Vector3 hanging = seat->transform().GetPosition();
    // Compares squared lengths, 3.5 * 3.5 = 12.25. A tolerance of 0.001 on the square allows about
    // 0.00014 on the length itself.
    EXPECT_NEAR((hanging.xy() - Vector2{52, 9}).SqrMagnitude(), 3.5f * 3.5f, 1e-3f) << "at the swing's length";

    ASSERT_TRUE(g.built.train);
    EXPECT_EQ(g.built.train->name, "train");
    EXPECT_EQ(g.built.levelManager->train.get(), g.built.train.get());
    EXPECT_EQ(g.built.title, "Showcase");
}

// Samples the player's height, speed and heading through a stretch of race, and judges the
// extremes at the end, so a single bump or snag anywhere along the floor is enough to fail.
TEST(ContentLevel, RunnersRaceAlongTheMinimalLevelWithoutSnagging) {
    const LevelData level = ReadFixture("minimal.tmj");
    LevelGame g(level);
    g.Frames(2);
    const auto runners = g.world.FindObjectsOfType<Movement>();
    ASSERT_EQ(runners.size(), 3u) << "the race manager placed the roster's runners";
    Movement* player = g.Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->gameObject().name, "maneken4");
    const float floorTop = 2;
    // Gives the runners half a second to come to rest on the floor before their pose and height
    // are checked.
    g.Frames(30);
    EXPECT_EQ(player->animator->GetCurrentStateName(), manekenState::kStart) << "ready before the start";
    EXPECT_NEAR(player->transform().GetPosition().y, floorTop + runnerBody::kStandingHeight, 0.03f) << "standing on the floor";

    g.built.levelManager->StartGame();
    // The lap count goes down as the finish is passed, so the last check expects a smaller number
    // than this one. It is read after StartGame so that a value set by the start is already in it.
    const int startLaps = player->laps;
    CharacterController2D& c = *player->characterController2D;
    // The starting values lie far outside the track, so the first sample taken replaces them.
    float lowest = 1e9f, highest = -1e9f;
    float minSpeed = 1e9f;
    bool turned = false;
    float previousX = player->transform().GetPosition().x;
    // Six seconds: out to the far marker, turned round, and back over the finish; measured
    // every tenth of a second (six frames, five physics steps).
    for (int tenth = 0; tenth < 60; ++tenth) {
        g.Frames(6);
        const Vector3 p = player->transform().GetPosition();
        // The first six samples cover the run-up from standing still, which would spoil the lowest
        // speed. The previous position is still updated during them, so the first speed measured
        // spans one tenth only.
        if (tenth > 5) {
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
            // The distance covered in a tenth of a second times ten gives units per second: 0.8
            // units between samples is a speed of 8, above the 7 asked for below.
            const float speed = std::fabs(p.x - previousX) * 10;
            // Away from the turn, where the smoothing slows it down and back up.
            if (std::fabs(p.x - 37.5f) > 2.5f) minSpeed = std::min(minSpeed, speed);
        }
        // Kept once set, because the runner may be facing right again by the time the loop ends.
        if (!c.right) turned = true;
        previousX = p.x;
    }
    EXPECT_TRUE(turned) << "the direction marker sent it back";
    EXPECT_GT(minSpeed, 7.0f) << "it never slowed down on the floor";
    // Together with the next check this holds the player within 0.05 of its standing height, so
    // neither sinking into the floor nor hopping at a joint between ground pieces goes unnoticed.
    EXPECT_GT(lowest, floorTop + runnerBody::kStandingHeight - 0.05f);
    EXPECT_LT(highest, floorTop + runnerBody::kStandingHeight + 0.05f) << "no bumps at seams";
    EXPECT_TRUE(c.m_Grounded);
    EXPECT_TRUE(c.goSmoke->activeSelf()) << "dust while running";
    EXPECT_EQ(player->animator->GetCurrentStateName(), manekenState::kRun);
    EXPECT_LT(player->laps, startLaps) << "the finish line counted its passage";
}

// Races the showcase once under each theme and saves a picture of it.
TEST(ContentLevel, ScreenshotsOfARaceOnTheShowcase) {
    mk::test::NoDisplay noDisplay;
    const char* themes[] = {"", "desert", "snow", "night", "candy", "autumn", "beach"};
    for (const char* theme : themes) {
        LevelData level = Showcase();
        level.settings.theme = theme;
        LevelGame g(level);
        g.Frames(40);
        g.built.levelManager->StartGame();
        g.Frames(50);
        const std::string name = std::string("/tmp/maneken_race") + (theme[0] ? std::string("_") + theme : "") + ".png";
        std::string error;
        ASSERT_TRUE(SaveScreenshot(g.world, name, &error)) << error;
        // A pass with a named theme only saves its picture. The checks below expect a blue sky and
        // green turf, which other themes need not have.
        if (theme[0]) continue;

        // The picture holds the sky above, the turf under the runner and the runner itself.
        OffscreenRenderer offscreen(kScreenshotWidth, kScreenshotHeight);
        ASSERT_TRUE(offscreen.Ok()) << offscreen.Error();
        ASSERT_TRUE(offscreen.Render(g.world));
        const Picture shot = offscreen.Read();
        const Vector3 cam = g.built.camera->transform().GetPosition();
        // Pixels per world unit. The function below measures from the camera, which is at the
        // picture's centre, and subtracts the vertical part because rows count downwards: a point
        // 2 units right of the camera and 1 above it lands 2 * ppu to the right and ppu up.
        const float ppu = static_cast<float>(kScreenshotHeight) / g.built.camera->VisibleHeight();
        auto px = [&](Vector2 world) {
            return shot.At(static_cast<int>(kScreenshotWidth * 0.5f + (world.x - cam.x) * ppu),
                           static_cast<int>(kScreenshotHeight * 0.5f - (world.y - cam.y) * ppu));
        };
        const Rgba8 sky = shot.At(kScreenshotWidth / 2, 4);
        EXPECT_GT(sky.b, sky.r) << "a blue sky";
        const Vector3 runner = g.Player()->transform().GetPosition();
        // The ground's top is at y = 2, so 1.88 is just under the surface, and 0.8 to the side
        // keeps the sample off the runner's centre line.
        const Rgba8 turf = px({runner.x + 0.8f, 1.88f});
        EXPECT_GT(turf.g, turf.r) << "green turf on the ground";
        EXPECT_GT(turf.g, turf.b);
        int drawn = 0;
        // A spot 3.5 units above the runner serves as the background colour that the samples down
        // its body are compared with.
        const Rgba8 behind = px({runner.x, runner.y + 3.5f});
        for (float dy = -0.8f; dy <= 0.8f; dy += 0.1f) {
            const Rgba8 p = px({runner.x, runner.y + dy});
            // Adds one when the three channel differences together exceed 60: 30, 20 and 15 make
            // 65 and count. About seventeen points are taken from 0.8 below the runner's position
            // to 0.8 above it, and more than eight must stand out.
            drawn += std::abs(p.r - behind.r) + std::abs(p.g - behind.g) + std::abs(p.b - behind.b) > 60;
        }
        EXPECT_GT(drawn, 8) << "the runner is drawn where it is";
        // The middle of the course, from a camera held still.
        g.built.cameraFollow->SetEnabled(false);
        for (const auto& [at, file] : {std::pair{Vector2{24, 5}, "/tmp/maneken_track_mid.png"},
                                       std::pair{Vector2{45, 5}, "/tmp/maneken_track_far.png"},
                                       std::pair{Vector2{17, 10.5f}, "/tmp/maneken_track_shapes.png"},
                                       std::pair{Vector2{45, 10.5f}, "/tmp/maneken_track_shapes2.png"}}) {
            // The position lasts through the next frame only because the follow component was
            // switched off above; otherwise it could move the camera back towards the race.
            g.built.camera->transform().SetPosition(Vector3{at.x, at.y, -15});
            g.Frames(1);
            ASSERT_TRUE(SaveScreenshot(g.world, file, &error)) << error;
        }
    }
}

// The runner's probes fit the elements as the content builds them: running the showcase, the
// player goes through a portal, climbs the rope, is bounced by the spring, wades through the
// water and is turned round by the slide, and never gets stuck on the way.
TEST(ContentLevel, ThePlayerMeetsEveryGroundElementOfTheShowcase) {
    // Clears DISPLAY in its constructor, so it has to be declared before the game is built and
    // anything is drawn.
    struct NoDisplay {
        NoDisplay() { unsetenv("DISPLAY"); }
    } noDisplay;
    LevelGame g(Showcase());
    g.Frames(30);
    Movement* player = g.Player();
    ASSERT_NE(player, nullptr);
    CharacterController2D& c = *player->characterController2D;
    g.built.levelManager->StartGame();
    // Set when the thing is seen and not cleared again, since a contact may last only a few frames
    // out of the whole race.
    bool teleported = false, climbed = false, bounced = false, waded = false, slid = false;
    std::set<std::string> states;
    std::set<std::string> pictured;
    auto picture = [&](const std::string& what) {
        // Inserting a name a second time reports false, so each moment is pictured once, when it
        // first happens, and not on every frame it lasts.
        if (!pictured.insert(what).second) return;
        SaveScreenshot(g.world, "/tmp/maneken_moment_" + what + ".png");
    };
    Vector3 lastSecond = player->transform().GetPosition();
    // At most 1500 frames, which is 25 seconds. They are stepped one at a time so that a state
    // lasting a single frame is still seen.
    for (int frame = 1; frame <= 25 * 60; ++frame) {
        g.Frames(1);
        const Vector3 p = player->transform().GetPosition();
        ASSERT_TRUE(p.IsFinite());
        // The flag reads the other way round from its name: the test takes false as the sign that
        // the player went through a portal.
        teleported |= !c.porting;
        // Touching the rope is not enough; the runner must also be moving up it.
        if (c.m_Rope && c.ropeVec > 0) {
            climbed = true;
            if (p.y > 5) picture("rope");
        }
        if (c.m_Spring) bounced = true;
        // Tests the kept flag and not the contact, because the player has left the spring by the
        // time it is above 6.
        if (bounced && p.y > 6) picture("spring");
        if (c.m_Water) {
            waded = true;
            picture("water");
        }
        if (c.m_Hill) {
            slid = true;
            picture("slide");
        }
        states.insert(player->animator->GetCurrentStateName());
        // Leaving the loop here also keeps the check below from taking a runner that has finished
        // for one that is stuck.
        if (player->win || player->loose) break;  // the race is over for it
        if (frame % 60 == 0) {
            // Turning round in slow water can take it back almost where it was; a snag holds it still.
            EXPECT_GT((p - lastSecond).SqrMagnitude(), 1e-4f) << "stuck at " << p.x << ", " << p.y << " after " << frame / 60 << " s"
                                                            << " laps " << player->laps << " win " << player->win << " loose " << player->loose;
            lastSecond = p;
        }
    }
    EXPECT_TRUE(teleported);
    EXPECT_TRUE(climbed);
    EXPECT_TRUE(bounced);
    EXPECT_TRUE(waded);
    EXPECT_TRUE(slid);
    // The contact flags show that the elements were met; the state names show that the animator
    // followed with the matching moves.
    EXPECT_TRUE(states.count(manekenState::kRope));
    EXPECT_TRUE(states.count(manekenState::kHill));
    EXPECT_TRUE(states.count(manekenState::kFall));
}

// Every shipped level names only themes, decorations and victory effects the content has,
// builds its world and starts its race; a picture of each lands in /tmp.
TEST(ContentLevel, ShippedLevelsBuildWithKnownArt) {
    struct NoDisplay {
        NoDisplay() { unsetenv("DISPLAY"); }
    } noDisplay;
    const std::filesystem::path dir = std::filesystem::path(MANEKEN_SOURCE_DIR) / "data" / "levels";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".tmj") files.push_back(entry.path());
    // Directory iteration has no fixed order, so the files are sorted to make runs and their
    // output comparable.
    std::sort(files.begin(), files.end());
    // With no files the loop below would check nothing and the test would pass.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        LevelReadResult read = ReadLevelFile(file.string());
        ASSERT_TRUE(read.Ok()) << read.faults[0];
        // Made before the game, so that complaints logged while the world is being built are
        // caught. The lines are read before StartGame, so they cover the building and the first 30
        // frames.
        LogCapture log;
        LevelGame g(*read.level);
        g.Frames(30);
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
        ASSERT_NE(g.Player(), nullptr);
        g.built.levelManager->StartGame();
        g.Frames(150);
        // The result is not checked here: a picture that cannot be written does not fail the
        // level.
        SaveScreenshot(g.world, "/tmp/maneken_level_" + file.stem().string() + ".png");
    }
}

// A one-lap race on the minimal level: the player wins, dances its chosen dance and the
// level's victory effect bursts over it.
TEST(ContentLevel, TheWinnerDancesUnderItsVictoryEffect) {
    struct NoDisplay {
        NoDisplay() { unsetenv("DISPLAY"); }
    } noDisplay;
    LevelData level = ReadFixture("minimal.tmj");
    // One lap keeps the race short enough for the ten seconds allowed below.
    level.settings.laps = 1;
    level.settings.winExplosion = "fireworks";
    LevelGame g(level);
    // Stored before the first frame is stepped, so the choice is already there whenever the game
    // reads it. The same 2 is expected in the name of the dance's state below.
    g.world.Preferences().SetInt("ActiveAnim", 2);
    g.Frames(30);
    Movement* player = g.Player();
    ASSERT_NE(player, nullptr);
    g.built.levelManager->StartGame();
    // A function called on the spot lets the loop stop at the first winning frame and still hand
    // the assertion a result. After 600 frames without a win it returns false and the test ends.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 10 * 60; ++i) {
            g.Frames(1);
            if (player->win) return true;
        }
        return false;
    }()) << "the player crossed the finish line";
    // Another second lets the animator reach the dance and the effect appear before either is
    // looked at.
    g.Frames(60);
    EXPECT_EQ(player->animator->GetCurrentStateName(), manekenState::Win(2));
    const auto bursts = g.world.FindObjectsOfType<WinBurst>();
    // Exactly one burst is expected, so an effect started again on later frames would fail here.
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->style, WinBurst::Style::Fireworks);
    // The burst belongs three units above the player, with some room for the dance moving the
    // player up and down.
    EXPECT_NEAR(bursts[0]->transform().GetPosition().y, player->transform().GetPosition().y + 3, 0.3f);
    SaveScreenshot(g.world, "/tmp/maneken_win.png");
}
