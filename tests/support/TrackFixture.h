#pragma once
// Small tracks built in code, and a runner body driven by Move every physics step.
#include <functional>
#include <string>
#include <utility>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/runner/CharacterController2D.h"
#include "play/track/Rope.h"
#include "play/track/Sling.h"
#include "play/track/Teleport.h"

namespace mk::test {

namespace layer {
constexpr int kGround = 8;
constexpr int kWall = 9;
constexpr int kWater = 10;
constexpr int kHill = 11;
constexpr int kSpring = 12;
constexpr int kRope = 13;
constexpr int kSling = 15;
constexpr int kStair = 16;
constexpr int kSwing = 17;
constexpr int kRunner = 20;
} // namespace layer

// The runner's body: a 0.6 × 1.8 box around its origin, probes relative to the origin.
constexpr float kHalfHeight = 0.9f;
constexpr Vector3 kGroundProbe{0, -0.9f, 0};
constexpr Vector3 kCeilingProbe{0, 1.0f, 0};
constexpr Vector3 kBodyProbe{0, 0, 0};
constexpr Vector3 kWallProbe{0.3f, 0.3f, 0};
// Height of the origin of a runner standing on a surface at y = 0 (box skin and slop).
constexpr float kStandingHeight = 0.91f;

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

// A runner's body as the game builds one, without what drives it: the box, the four probes
// and a controller that senses every kind of track part.
inline CharacterController2D* BuildRunnerBody(World& w, const char* name, Vector3 position) {
    GameObject* r = w.CreateObject(name);
    r->SetLayer(layer::kRunner);
    r->transform().SetPosition(position);
    r->AddComponent<Rigidbody2D>()->freezeRotation = true;
    auto* box = r->AddComponent<BoxCollider2D>();
    box->size = Vector2{0.6f, 2 * kHalfHeight};
    box->friction = 0;
    auto probe = [&](const char* probeName, Vector3 local) {
        GameObject* p = w.CreateObject(probeName, &r->transform());
        p->transform().SetLocalPosition(local);
        return Ref<Transform>(&p->transform());
    };
    auto* c = r->AddComponent<CharacterController2D>();
    c->m_AirControl = true;
    c->m_WhatIsGround = LayerMask::Of({layer::kGround});
    c->m_WhatIsWall = LayerMask::Of({layer::kWall});
    c->m_WhatIsWater = LayerMask::Of({layer::kWater});
    c->m_WhatIsHill = LayerMask::Of({layer::kHill});
    c->m_WhatIsSpring = LayerMask::Of({layer::kSpring});
    c->m_WhatIsRope = LayerMask::Of({layer::kRope});
    c->m_WhatIsSling = LayerMask::Of({layer::kSling});
    c->m_WhatIsStairHorizontal = LayerMask::Of({layer::kStair});
    c->m_WhatIsSwing = LayerMask::Of({layer::kSwing});
    c->m_GroundCheck = probe("groundCheck", kGroundProbe);
    c->m_CeilingCheck = probe("ceilingCheck", kCeilingProbe);
    c->m_BodyCheck = probe("bodyCheck", kBodyProbe);
    c->m_CeilingWall = probe("ceilingWall", kWallProbe);
    return c;
}

class Track {
public:
    World world;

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

    GameObject* Box(std::string name, int layer, Vector2 center, Vector2 size, bool trigger,
                    float rotation = 0, Vector3 scale = {1, 1, 1}) {
        return world.Spawn([=](World& w) {
            GameObject* o = w.CreateObject(name);
            o->SetLayer(layer);
            o->transform().SetPosition(Vector3{center.x, center.y, 0});
            o->transform().SetLocalRotationZ(rotation);
            o->transform().SetLocalScale(scale);
            auto* box = o->AddComponent<BoxCollider2D>();
            box->size = size;
            box->isTrigger = trigger;
            return o;
        });
    }

    GameObject* Ground(Vector2 center, Vector2 size) { return Box("ground", layer::kGround, center, size, false); }
    GameObject* Wall(Vector2 center, Vector2 size) { return Box("wall", layer::kWall, center, size, false); }
    GameObject* Water(Vector2 center, Vector2 size) { return Box("water", layer::kWater, center, size, true); }
    GameObject* Spring(Vector2 center, Vector2 size) { return Box("spring", layer::kSpring, center, size, true); }
    GameObject* Stair(Vector2 center, Vector2 size) { return Box("stair", layer::kStair, center, size, true); }
    // A hill sends runners left; a mirrored one (negative x scale) sends them right.
    GameObject* Hill(Vector2 center, Vector2 size, bool mirrored) {
        return Box("hill", layer::kHill, center, size, true, 0, Vector3{mirrored ? -1.f : 1.f, 1, 1});
    }

    Rope* AddRope(Vector2 center, Vector2 size, bool up) {
        GameObject* o = world.Spawn([=](World& w) {
            GameObject* rope = w.CreateObject("rope");
            rope->SetLayer(layer::kRope);
            rope->transform().SetPosition(Vector3{center.x, center.y, 0});
            auto* box = rope->AddComponent<BoxCollider2D>();
            box->size = size;
            box->isTrigger = true;
            rope->AddComponent<Rope>()->up = up;
            return rope;
        });
        return o->GetComponent<Rope>();
    }

    // A sling line from a to b (a trigger edge) with its two point objects.
    Sling* AddSling(Vector2 a, Vector2 b, bool right) {
        GameObject* o = world.Spawn([=](World& w) {
            GameObject* sling = w.CreateObject("sling");
            sling->SetLayer(layer::kSling);
            auto* edge = sling->AddComponent<EdgeCollider2D>();
            edge->points = {a, b};
            edge->isTrigger = true;
            GameObject* p1 = w.CreateObject("slingPont", &sling->transform());
            p1->transform().SetLocalPosition(Vector3{a.x, a.y, 0});
            GameObject* p2 = w.CreateObject("slingPont2", &sling->transform());
            p2->transform().SetLocalPosition(Vector3{b.x, b.y, 0});
            auto* marker = sling->AddComponent<Sling>();
            marker->slingPont = &p1->transform();
            marker->slingPont2 = &p2->transform();
            marker->right = right;
            return sling;
        });
        return o->GetComponent<Sling>();
    }

    // A swing: a pivot rotated by `angle` degrees and the hanging point `length` below it.
    GameObject* Swing(Vector2 pivot, float length, float angle) {
        GameObject* root = world.Spawn([=](World& w) {
            GameObject* p = w.CreateObject("swingPivot");
            p->transform().SetPosition(Vector3{pivot.x, pivot.y, 0});
            p->transform().SetLocalRotationZ(angle);
            GameObject* s = w.CreateObject("swing", &p->transform());
            s->SetLayer(layer::kSwing);
            s->transform().SetLocalPosition(Vector3{0, -length, 0});
            auto* circle = s->AddComponent<CircleCollider2D>();
            circle->radius = 0.2f;
            circle->isTrigger = true;
            return p;
        });
        return &root->transform().GetChild(0)->gameObject();
    }

    // Two teleports naming each other as exits.
    std::pair<Teleport*, Teleport*> TeleportPair(Vector2 a, bool aRight, Vector2 b, bool bRight,
                                                  Vector2 size = {0.5f, 3}) {
        Teleport* first = TeleportAt(a, aRight, size);
        Teleport* second = TeleportAt(b, bRight, size);
        first->exit = second;
        second->exit = first;
        return {first, second};
    }
    Teleport* TeleportAt(Vector2 center, bool right, Vector2 size = {0.5f, 3}) {
        GameObject* o = world.Spawn([=](World& w) {
            GameObject* t = w.CreateObject("teleport");
            t->SetLayer(Teleport::kLayer);
            t->transform().SetPosition(Vector3{center.x, center.y, 0});
            auto* box = t->AddComponent<BoxCollider2D>();
            box->size = size;
            box->isTrigger = true;
            t->AddComponent<Teleport>()->right = right;
            return t;
        });
        return o->GetComponent<Teleport>();
    }

    // A runner at `position`; `configure` may change the controller before it wakes.
    Runner AddRunner(Vector3 position, const std::function<void(CharacterController2D&)>& configure = {}) {
        GameObject* o = world.Spawn([&](World& w) {
            CharacterController2D* c = BuildRunnerBody(w, "runner", position);
            GameObject* r = &c->gameObject();
            auto* body = r->GetComponent<Rigidbody2D>();
            GameObject* smoke = w.CreateObject("goSmoke", &r->transform());
            smoke->transform().SetLocalPosition(kGroundProbe);
            c->goSmoke = smoke;
            if (configure) configure(*c);

            // Created after the controller: its sensing runs first in every physics step.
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
