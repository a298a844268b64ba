/*
 * Builds scenes object by object in a world that each test gets afresh, then advances them by
 * fixed steps. Ground and Crate both start from Object and hand back the component a test goes on
 * to adjust or check.
 */
#pragma once
// Small physics scenes built in code, shared by the Physics* suites.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace mk::test {

struct PhysicsScene : ::testing::Test {
    World world;
    // Bound from `world`, so it must stay declared after it: members are initialised in
    // declaration order.
    PhysicsWorld2D& physics = world.System<PhysicsWorld2D>();

    GameObject* Object(const std::string& name, Vector2 position, Transform* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->transform().SetPosition(position);
        return o;
    }
    // A static box of level geometry.
    BoxCollider2D* Ground(Vector2 centre, Vector2 size, int layer = 0) {
        GameObject* o = Object("ground", centre);
        o->SetLayer(layer);
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = size;
        return box;
    }
    // A dynamic body with one box collider.
    Rigidbody2D* Crate(Vector2 centre, Vector2 size = {1, 1}, int layer = 0) {
        GameObject* o = Object("crate", centre);
        o->SetLayer(layer);
        auto* rb = o->AddComponent<Rigidbody2D>();
        o->AddComponent<BoxCollider2D>()->size = size;
        return rb;
    }
    // Drives the physics system directly instead of through a world frame; 50 steps make one
    // simulated second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) physics.PhysicsStep(0.02f);
    }
    // Keeps the order and repeats of `found`, whose entries must not be null. Every Ground is
    // "ground" and every Crate "crate", so give objects their own names through Object to tell
    // them apart.
    std::vector<std::string> Names(const std::vector<Collider2D*>& found) const {
        std::vector<std::string> names;
        for (Collider2D* c : found) names.push_back(c->gameObject().name);
        return names;
    }
};

} // namespace mk::test
