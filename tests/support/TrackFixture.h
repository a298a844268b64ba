#pragma once
// Small tracks written with the level builder and built by the game's own track builder, and the
// game's runner body driven by Move every physics step.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>

#include "content/art/Themes.h"
#include "content/maneken/RunnerTemplate.h"
#include "content/track/TrackBuilder.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/runner/CharacterController2D.h"
#include "play/track/TrackMarkers.h"
#include "play/track/PhysicsLayers.h"
#include "support/LevelBuilder.h"

namespace mk::test {

using runnerBody::kCeilingCheck;
using runnerBody::kStandingHeight;

constexpr float kStep = 0.02f;

// Stands in for the runner component: every physics step it calls Move with the input signed
// by the run direction and the pending jump request, and records what Move did.
class MoveDriver : public Component {
public:
    Ref<CharacterController2D> controller;
    Ref<Rigidbody2D> body;
    float speed = 0.5f;  // input magnitude per step
    bool jump = false;   // consumed by the next step
    bool enabledDrive = true;

    Vector2 velocityBefore{}, velocityAfter{};
    Vector3 rateBefore{};
    Vector3 positionBefore{}, positionAfter{};
    float input = 0;
    int moves = 0;
    std::function<void(MoveDriver&)> afterMove;
    // Asked before every Move, after the sensing, as a bot decides at its jump points.
    std::function<bool(MoveDriver&)> decideJump;

    void FixedUpdate() override {
        if (!enabledDrive || !controller || !body) return;
        velocityBefore = body->GetVelocity();
        rateBefore = controller->m_Velocity;
        positionBefore = transform().GetPosition();
        input = controller->right ? speed : -speed;
        const bool decided = decideJump && decideJump(*this);
        controller->Move(input, false, std::exchange(jump, false) || decided);
        velocityAfter = body->GetVelocity();
        positionAfter = transform().GetPosition();
        ++moves;
        if (afterMove) afterMove(*this);
    }

    // The velocity Move's smoothing gives for a target, from the state recorded before Move.
    Vector2 Smoothed(Vector2 from, Vector2 target) const {
        Vector3 rate = rateBefore;
        return Vector3::SmoothDamp(Vector3{from.x, from.y, 0}, Vector3{target.x, target.y, 0}, rate,
                                   controller->m_MovementSmoothing, -1.f, kStep)
            .xy();
    }
};

struct Runner {
    GameObject* object = nullptr;
    CharacterController2D* controller = nullptr;
    Rigidbody2D* body = nullptr;
    MoveDriver* driver = nullptr;
    GameObject* smoke = nullptr;

    Vector3 Position() const { return object->transform().GetPosition(); }
};

// Track parts added to a world one call at a time, each built at once by the game's track
// builder from what the call adds to `level`.
class TrackParts {
public:
    explicit TrackParts(World& world) : world_(world) {}

    LevelBuilder level;

    // Builds the elements added to `level` since the last build, as a level scene builds its
    // track; returns their "Track" object, the elements its children in the order added.
    GameObject* BuildNew() {
        LevelData part = level.Data();
        part.elements.erase(part.elements.begin(), part.elements.begin() + static_cast<std::ptrdiff_t>(built_));
        built_ = level.Data().elements.size();
        return world_.Spawn([&](World& w) { return BuildTrack(w, part, Themes::Default()).root; });
    }
    // The object built for the element added last.
    GameObject* Last(GameObject* root) const {
        return &root->transform().GetChild(root->transform().ChildCount() - 1)->gameObject();
    }

    // An element on a rectangle given by its centre and size, added to `level`; its id.
    int AddRect(ElementKind kind, Vector2 c, Vector2 size, bool right = false) {
        const int id = level.Rect(kind, KindName(kind), c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2,
                                  c.y + size.y / 2);
        level.Element(id).right = right;
        return id;
    }
    // The same, built at once; its object.
    GameObject* Part(ElementKind kind, Vector2 c, Vector2 size, bool right = false) {
        AddRect(kind, c, size, right);
        return Last(BuildNew());
    }
    GameObject* Ground(Vector2 c, Vector2 size) { return Part(ElementKind::Ground, c, size); }
    GameObject* Wall(Vector2 c, Vector2 size) { return Part(ElementKind::Wall, c, size); }
    GameObject* Water(Vector2 c, Vector2 size) { return Part(ElementKind::Water, c, size); }
    GameObject* Spring(Vector2 c, Vector2 size) { return Part(ElementKind::Spring, c, size); }
    GameObject* Stair(Vector2 c, Vector2 size) { return Part(ElementKind::StairHorizontal, c, size); }
    JumpBot* BotJump(Vector2 c, Vector2 size, bool right) {
        return Part(ElementKind::JumpBot, c, size, right)->GetComponent<JumpBot>();
    }
    ReturnEffect* Direction(Vector2 c, Vector2 size, bool right) {
        return Part(ElementKind::DirectionMarker, c, size, right)->GetComponent<ReturnEffect>();
    }
    Teleport* TeleportAt(Vector2 c, bool right, Vector2 size = {0.5f, 3}) {
        return Part(ElementKind::Teleport, c, size, right)->GetComponent<Teleport>();
    }
    // A rectangular slide; it sends runners left, or right when `right`.
    GameObject* Hill(Vector2 c, Vector2 size, bool right) {
        const float x0 = c.x - size.x / 2, y0 = c.y - size.y / 2, x1 = c.x + size.x / 2, y1 = c.y + size.y / 2;
        level.Hill({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, right);
        return Last(BuildNew());
    }
    Rope* AddRope(Vector2 c, Vector2 size, bool up) {
        level.Rope(c.x, c.y - size.y / 2, c.y + size.y / 2, up, size.x / 2);
        return Last(BuildNew())->GetComponent<Rope>();
    }
    Sling* AddSling(Vector2 a, Vector2 b, bool right) {
        level.Sling(a, b, right);
        GameObject* root = BuildNew();
        // The sling's art follows it on a child of its own.
        return root->GetComponentInChildren<Sling>();
    }
    // A swing that holds still: its seat (a circle of radius 0.2) `length` below the pivot,
    // turned by `angle` degrees about it.
    GameObject* Swing(Vector2 pivot, float length, float angle) {
        const double a = angle * std::numbers::pi / 180;
        const Vector2 hang{pivot.x + length * static_cast<float>(std::sin(a)),
                           pivot.y - length * static_cast<float>(std::cos(a))};
        level.Swing(pivot, hang, 0, 2, 0, 0.2f);
        GameObject* pivotObject = Last(BuildNew());
        return &pivotObject->transform().GetChild(0)->gameObject();
    }

    // Two teleports of `size` centred at a and b, naming each other as exits.
    std::pair<Teleport*, Teleport*> TeleportPair(Vector2 a, bool aRight, Vector2 b, bool bRight,
                                                  Vector2 size = {0.5f, 3}) {
        const int first = AddRect(ElementKind::Teleport, a, size, aRight);
        const int second = AddRect(ElementKind::Teleport, b, size, bRight);
        level.Element(first).exit = second;
        level.Element(second).exit = first;
        GameObject* root = BuildNew();
        return {root->transform().GetChild(0)->gameObject().GetComponent<Teleport>(),
                root->transform().GetChild(1)->gameObject().GetComponent<Teleport>()};
    }

private:
    World& world_;
    std::size_t built_ = 0;
};

class Track : public TrackParts {
public:
    World world;

    Track() : TrackParts(world) {}

    // One physics step per frame.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(kStep);
    }
    // Steps until `done` holds (checked after each frame) or `limit` frames passed.
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            Step();
            if (done()) return true;
        }
        return false;
    }

    // A runner at `position`; `configure` may change the controller before it wakes.
    Runner AddRunner(Vector3 position, const std::function<void(CharacterController2D&)>& configure = {}) {
        GameObject* o = world.Spawn([&](World& w) {
            CharacterController2D* c = BuildRunnerBody(w, "runner");
            GameObject* r = &c->gameObject();
            r->transform().SetPosition(position);
            auto* body = r->GetComponent<Rigidbody2D>();
            if (configure) configure(*c);

            // Created after the controller, as the runner component is: its sensing runs first in
            // every physics step.
            auto* driver = r->AddComponent<MoveDriver>();
            driver->controller = c;
            driver->body = body;
            return r;
        });
        Runner runner;
        runner.object = o;
        runner.controller = o->GetComponent<CharacterController2D>();
        runner.body = o->GetComponent<Rigidbody2D>();
        runner.driver = o->GetComponent<MoveDriver>();
        runner.smoke = runner.controller->goSmoke.get();
        return runner;
    }
};

} // namespace mk::test
