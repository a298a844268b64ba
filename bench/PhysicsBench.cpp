/*
 * Measures the physics world in two ways, as whole steps and as overlap queries alone, both on the
 * same generated track. Building the track creates the colliders and runners, and stepping it
 * resets each runner's horizontal speed before advancing the physics. The query benchmark first
 * steps the track for a while, then leaves it still, so every query sees the same scene.
 */
#include <benchmark/benchmark.h>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

// A track of ~200 static boxes and a chain ground under three runners that keep running.
struct Track {
    // Must stay declared before the physics reference, which is initialised from it.
    mk::World world;
    mk::PhysicsWorld2D& physics = world.System<mk::PhysicsWorld2D>();
    std::vector<mk::Rigidbody2D*> runners;
    float end;

    // The lap ends short of the ground: 200 boxes put the last ground point at x = 400 and the end
    // at 396, so runners are sent back before they run off.
    explicit Track(int boxes) : end(static_cast<float>(boxes * 2 - 4)) {
        mk::GameObject* ground = world.CreateObject("ground");
        auto* run = ground->AddComponent<mk::EdgeCollider2D>();
        for (int i = 0; i <= boxes; ++i) run->points.push_back({static_cast<float>(i * 2), 0});
        for (int i = 0; i < boxes; ++i) {
            mk::GameObject* o = world.CreateObject("box");
            // Heights cycle through 0.25, 1.25 and 2.25.
            o->transform().SetPosition({static_cast<float>(i * 2), 0.25f + static_cast<float>(i % 3)});
            o->AddComponent<mk::BoxCollider2D>()->size = {1, 0.5f};
        }
        for (int r = 0; r < 3; ++r) {
            mk::GameObject* o = world.CreateObject("runner");
            o->SetLayer(8);
            o->transform().SetPosition({1.f + r, 5});
            auto* rb = o->AddComponent<mk::Rigidbody2D>();
            rb->freezeRotation = true;
            o->AddComponent<mk::BoxCollider2D>()->size = {0.8f, 1.8f};
            runners.push_back(rb);
        }
        // Runners share layer 8, so without this they would collide with one another.
        physics.IgnoreLayerCollision(8, 8);
    }
    void Step() {
        for (mk::Rigidbody2D* rb : runners) {
            if (rb->GetPosition().x > end) rb->transform().SetPosition({1, 5});  // another lap
            // Only the horizontal speed is forced; the vertical one is carried over so falling
            // continues across steps.
            rb->SetVelocity({6, rb->GetVelocity().y});
        }
        physics.PhysicsStep(0.02f);
    }
};

void BM_PhysicsSteps(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    for (auto _ : state) track.Step();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = physics steps");
}
BENCHMARK(BM_PhysicsSteps)->Arg(200);

// The sensing of one runner in one step: ten circle queries at its probes.
void BM_SensingQueries(benchmark::State& state) {
    Track track(200);
    // Fifty steps of 0.02 are one simulated second, run before the query position is taken.
    for (int i = 0; i < 50; ++i) track.Step();
    const mk::Vector2 at = track.runners[0]->GetPosition();
    const mk::LayerMask mask = mk::LayerMask::All();
    for (auto _ : state) {
        // Radii grow from 0.1 to 0.46, centred 0.9 below the runner's position, which is half its
        // box height.
        for (int i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(track.physics.OverlapCircleAll({at.x, at.y - 0.9f}, 0.1f + 0.04f * i, mask));
    }
    state.SetItemsProcessed(state.iterations() * 10);
    state.SetLabel("items = queries");
}
BENCHMARK(BM_SensingQueries);

} // namespace
