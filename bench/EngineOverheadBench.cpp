// Engine overhead: a race stepped by the whole game (engine frame, sensing, Move, runners, race
// manager, animation) against the same Box2D world stepped by bare Box2D calls that replay what
// the game asked of every body before each step. Equal state hashes show that both did the same
// physics work; the ratio of the medians is the price of everything else. A second bare figure
// also replays the circle queries the game asked between steps, work any program sensing the
// same runners must do too: once as one AABB query each (`ratio_with_queries`), and once the
// cheapest way plain Box2D allows, one AABB query per runner and step shared by its probes
// (`ratio_fair`, the honest one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

// Bare Box2D needs the engine's own Box2D world to replay into; no game code sees this.
#include "platform/physics/detail/PhysicsState.h"

#include "BenchRace.h"
#include "platform/FrameSystem.h"
#include "platform/Log.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace mk::bench {
namespace {

constexpr int kRaceFrames = 1500;  // 25 s of game time after the start signal
// Moving track parts take bodies of their own when they first move, just after the start;
// both runs step past that in the engine before the measured stretch begins.
constexpr int kWarmUpFrames = 30;
constexpr std::uint64_t kSeed = 7;

b2World& Box2DOf(World& world) { return world.System<PhysicsWorld2D>().impl().b2world.value(); }

std::vector<b2Body*> BodiesOf(b2World& w) {
    std::vector<b2Body*> bodies;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    return bodies;
}

int FixtureCount(b2World& w) {
    int n = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

void Mix(std::uint64_t& h, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        h ^= (bits >> (8 * i)) & 0xFF;
        h *= 1099511628211ull;
    }
}

std::uint64_t StateHash(b2World& w) {
    std::uint64_t h = 1469598103934665603ull;
    for (b2Body* b : BodiesOf(w)) {
        Mix(h, b->GetPosition().x);
        Mix(h, b->GetPosition().y);
        Mix(h, b->GetAngle());
        Mix(h, b->GetLinearVelocity().x);
        Mix(h, b->GetLinearVelocity().y);
        Mix(h, b->GetAngularVelocity());
    }
    return h;
}

// What the game left on one body right before a step.
struct BodyInput {
    b2Vec2 position;
    float angle;
    b2Vec2 velocity;
    float angularVelocity;
    b2Vec2 force;
    float gravityScale;
    b2BodyType type;
    bool enabled;
    bool fixedRotation;
    // What the game changed since the last step; everything else the bare run keeps its own.
    bool setPose = false;
    bool setVelocity = false;
    bool setAngularVelocity = false;
};

struct Recording {
    std::vector<BodyInput> start;               // before the first measured frame
    std::vector<std::vector<BodyInput>> steps;  // right before each step
    std::vector<OverlapQuery> queries;          // every circle query, in the order asked
    std::vector<std::size_t> queriesBefore;     // per step: end of the queries asked before it
    std::vector<std::vector<BodyInput>> after;  // right after each step
    // After the last frame: the game may move bodies after a step (a trigger that teleports),
    // which the bare run applies before its next step, so both are compared from here.
    std::vector<BodyInput> end;
    bool layoutChanged = false;  // bodies or fixtures came or went: bare replay cannot follow
};

void MarkChanges(std::vector<BodyInput>& now, const std::vector<BodyInput>& before) {
    for (std::size_t i = 0; i < now.size() && i < before.size(); ++i) {
        BodyInput& n = now[i];
        const BodyInput& b = before[i];
        n.setPose = n.position != b.position || n.angle != b.angle;
        n.setVelocity = n.velocity != b.velocity;
        n.setAngularVelocity = n.angularVelocity != b.angularVelocity;
    }
}

// Turns the snapshots into the game's own doings between steps.
void MarkChanges(Recording& r) {
    for (std::size_t k = 0; k < r.steps.size(); ++k) MarkChanges(r.steps[k], k == 0 ? r.start : r.after[k - 1]);
    if (!r.after.empty()) MarkChanges(r.end, r.after.back());
}

// Every body of the world as the game left it, in the world's body order.
std::vector<BodyInput> Snapshot(PhysicsWorld2D& physics) {
    std::vector<BodyInput> inputs;
    for (b2Body* b : BodiesOf(physics.impl().b2world.value())) {
        b2Vec2 force{0, 0};
        for (Rigidbody2D* rb : physics.impl().bodies)
            if (rb->impl().body == b) force = {rb->impl().force.x, rb->impl().force.y};
        inputs.push_back({b->GetPosition(), b->GetAngle(), b->GetLinearVelocity(), b->GetAngularVelocity(), force,
                          b->GetGravityScale(), b->GetType(), b->IsEnabled(), b->IsFixedRotation()});
    }
    return inputs;
}

// Runs before the physics system in each fixed step, after every FixedUpdate.
class PreStepRecorder : public FrameSystem {
public:
    SystemRank Rank() const override { return SystemRank::BeforePhysics; }
    PreStepRecorder(World& w, Recording& out) : world(w), recording(out) {}
    void PhysicsStep(float) override {
        PhysicsWorld2D& physics = world.System<PhysicsWorld2D>();
        physics.Flush();
        const int fixtures = FixtureCount(physics.impl().b2world.value());
        std::vector<BodyInput> step = Snapshot(physics);
        if (!recording.steps.empty() && (step.size() != recording.steps.back().size() || fixtures != fixtureCount))
            recording.layoutChanged = true;
        fixtureCount = fixtures;
        recording.steps.push_back(std::move(step));
        recording.queriesBefore.push_back(recording.queries.size());
    }

private:
    World& world;
    Recording& recording;
    int fixtureCount = 0;
};

// Settings are applied inside the engine's step, so they are read right after Box2D's step:
// what write-back and triggers do after it (a trigger that teleports) counts as the game's
// doing before the next step.
class PostStepRecorder {
public:
    PostStepRecorder(World& w, Recording& out) : world(w), recording(out) {}
    void operator()() {
        recording.after.push_back(Snapshot(world.System<PhysicsWorld2D>()));
        std::vector<BodyInput>& step = recording.steps.back();
        std::vector<b2Body*> bodies = BodiesOf(Box2DOf(world));
        for (std::size_t i = 0; i < bodies.size() && i < step.size(); ++i) {
            step[i].gravityScale = bodies[i]->GetGravityScale();
            step[i].type = bodies[i]->GetType();
            step[i].enabled = bodies[i]->IsEnabled();
            step[i].fixedRotation = bodies[i]->IsFixedRotation();
        }
    }

private:
    World& world;
    Recording& recording;
};

// The layer matrix as a bare Box2D program would keep it: a table by fixture.
class BareFilter : public b2ContactFilter {
public:
    BareFilter(b2World& w, const std::uint32_t (&collides)[32]) {
        std::copy(std::begin(collides), std::end(collides), matrix);
        for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                if (Collider2D* c = ColliderOf(f)) layers.push_back({f, c->gameObject().GetLayer()});
        std::sort(layers.begin(), layers.end());
    }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const int la = LayerOf(a), lb = LayerOf(b);
        if (la < 0 || lb < 0) return false;
        return (matrix[la] & (std::uint32_t{1} << lb)) != 0;
    }

private:
    int LayerOf(b2Fixture* f) const {
        auto it = std::lower_bound(layers.begin(), layers.end(), std::pair<b2Fixture*, int>{f, -1});
        return it != layers.end() && it->first == f ? it->second : -1;
    }
    std::uint32_t matrix[32];
    std::vector<std::pair<b2Fixture*, int>> layers;
};

// What the game did to the bodies since the last step, as bare calls.
void Apply(const std::vector<b2Body*>& bodies, const std::vector<BodyInput>& inputs) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        b2Body* b = bodies[i];
        const BodyInput& in = inputs[i];
        if (b->GetType() != in.type) b->SetType(in.type);
        if (b->IsFixedRotation() != in.fixedRotation) b->SetFixedRotation(in.fixedRotation);
        if (b->IsEnabled() != in.enabled) b->SetEnabled(in.enabled);
        if (b->GetGravityScale() != in.gravityScale) b->SetGravityScale(in.gravityScale);
        if (in.setPose) b->SetTransform(in.position, in.angle);
        if (in.setVelocity) b->SetLinearVelocity(in.velocity);
        if (in.setAngularVelocity) b->SetAngularVelocity(in.angularVelocity);
        if (in.force.x != 0 || in.force.y != 0) b->ApplyForceToCenter(in.force, true);
    }
}

void ReplayStep(b2World& w, const std::vector<b2Body*>& bodies, const std::vector<BodyInput>& inputs) {
    Apply(bodies, inputs);
    w.Step(0.02f, PhysicsWorld2D::kVelocityIterations, PhysicsWorld2D::kPositionIterations);
}

// What a bare program keeps on a fixture for its own queries.
struct BareFixture {
    std::uint32_t layerBit = 0;
};

// The fixtures' user data points at bare records for the replay, and back at the colliders after.
class BareFixtures {
public:
    explicit BareFixtures(b2World& w) {
        for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
        records.resize(fixtures.size());
        saved.resize(fixtures.size());
        for (std::size_t i = 0; i < fixtures.size(); ++i) {
            const Collider2D* c = ColliderOf(fixtures[i]);
            records[i].layerBit = c ? std::uint32_t{1} << c->gameObject().GetLayer() : 0;
            saved[i] = fixtures[i]->GetUserData().pointer;
            fixtures[i]->GetUserData().pointer = reinterpret_cast<uintptr_t>(&records[i]);
        }
    }
    ~BareFixtures() {
        for (std::size_t i = 0; i < fixtures.size(); ++i) fixtures[i]->GetUserData().pointer = saved[i];
    }
    BareFixtures(const BareFixtures&) = delete;
    BareFixtures& operator=(const BareFixtures&) = delete;

private:
    std::vector<b2Fixture*> fixtures;
    std::vector<BareFixture> records;
    std::vector<uintptr_t> saved;
};

// One circle query as bare Box2D: the world's AABB query, the layer, then the shape test.
class BareQuery : public b2QueryCallback {
public:
    int Run(b2World& w, const OverlapQuery& q) {
        circle.m_p = {q.point.x, q.point.y};
        circle.m_radius = q.radius;
        mask = q.mask.value;
        all = q.all;
        hits = 0;
        tested.clear();
        box.lowerBound = {q.point.x - q.radius, q.point.y - q.radius};
        box.upperBound = {q.point.x + q.radius, q.point.y + q.radius};
        w.QueryAABB(this, box);
        return hits;
    }
    // A chain is reported once per segment near the box; its segments are tested on the first.
    bool ReportFixture(b2Fixture* f) override {
        const auto* record = reinterpret_cast<const BareFixture*>(f->GetUserData().pointer);
        if (!record || (record->layerBit & mask) == 0) return true;
        const b2Shape* shape = f->GetShape();
        const int32 children = shape->GetChildCount();
        if (children > 1) {
            if (std::find(tested.begin(), tested.end(), f) != tested.end()) return true;
            tested.push_back(f);
        }
        const b2Transform& xf = f->GetBody()->GetTransform();
        b2Transform identity;
        identity.SetIdentity();
        for (int32 child = 0; child < children; ++child) {
            if (children > 1) {
                b2AABB near;
                shape->ComputeAABB(&near, xf, child);
                if (!b2TestOverlap(near, box)) continue;
            }
            if (!b2TestOverlap(shape, child, &circle, 0, xf, identity)) continue;
            ++hits;
            return all;
        }
        return true;
    }

private:
    b2CircleShape circle;
    b2AABB box;
    std::vector<b2Fixture*> tested;
    std::uint32_t mask = 0;
    bool all = false;
    int hits = 0;
};

// The same questions answered the way a plain Box2D program sensing its runners cheapest would:
// one AABB query per runner and step over the box of all that runner's probes, then each probe
// tests the shapes found there (layer, the box the tree keeps, the shape).
class SharedBareQueries : public b2QueryCallback {
public:
    // The queries [begin, end) of one step; their hits.
    int Run(b2World& w, const std::vector<OverlapQuery>& queries, std::size_t begin, std::size_t end) {
        int hits = 0;
        done.assign(end - begin, false);
        for (std::size_t first = begin; first < end; ++first) {
            if (done[first - begin]) continue;
            const void* asker = queries[first].asker;
            b2AABB region = BoxOf(queries[first]);
            for (std::size_t k = first + 1; asker && k < end; ++k)
                if (queries[k].asker == asker) region.Combine(BoxOf(queries[k]));
            found.clear();
            w.QueryAABB(this, region);
            for (std::size_t k = first; k < end; ++k) {
                if (done[k - begin] || queries[k].asker != asker || (k != first && !asker)) continue;
                done[k - begin] = true;
                hits += Test(queries[k]);
            }
        }
        return hits;
    }
    bool ReportFixture(b2Fixture* f) override {
        const auto* record = reinterpret_cast<const BareFixture*>(f->GetUserData().pointer);
        if (!record) return true;
        // A chain is reported once per segment; each of its segments is a candidate once.
        const int32 children = f->GetShape()->GetChildCount();
        if (children > 1 && std::any_of(found.begin(), found.end(), [f](const Found& x) { return x.fixture == f; }))
            return true;
        for (int32 child = 0; child < children; ++child) found.push_back({f, child, f->GetAABB(child), record->layerBit});
        return true;
    }

private:
    struct Found {
        b2Fixture* fixture;
        int32 child;
        b2AABB box;
        std::uint32_t layerBit;
    };
    static b2AABB BoxOf(const OverlapQuery& q) {
        b2AABB box;
        box.lowerBound = {q.point.x - q.radius, q.point.y - q.radius};
        box.upperBound = {q.point.x + q.radius, q.point.y + q.radius};
        return box;
    }
    int Test(const OverlapQuery& q) {
        b2CircleShape circle;
        circle.m_p = {q.point.x, q.point.y};
        circle.m_radius = q.radius;
        const b2AABB box = BoxOf(q);
        b2Transform identity;
        identity.SetIdentity();
        int hits = 0;
        const b2Fixture* lastHit = nullptr;
        for (const Found& c : found) {
            if ((c.layerBit & q.mask.value) == 0 || c.fixture == lastHit || !b2TestOverlap(c.box, box)) continue;
            if (!b2TestOverlap(c.fixture->GetShape(), c.child, &circle, 0, c.fixture->GetBody()->GetTransform(), identity))
                continue;
            ++hits;
            if (!q.all) break;
            lastHit = c.fixture;  // a fixture counts once however many segments touch
        }
        return hits;
    }
    std::vector<Found> found;
    std::vector<bool> done;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct BareRun {
    double stepSeconds = 0;
    double querySeconds = 0;
    double sharedQuerySeconds = 0;
    long long hits = 0;
    long long sharedHits = 0;
    std::uint64_t hash = 0;
};

// The recorded race as bare Box2D calls on a world set up as the game's was before it.
BareRun Replay(const LevelData& level, const Recording& recording, bool withQueries) {
    BareRun run;
    RaceWorld replay(level, kSeed);
    for (int i = 0; i < kWarmUpFrames; ++i) replay.world->Frame(kFrame);
    PhysicsWorld2D::Impl& impl = replay.world->System<PhysicsWorld2D>().impl();
    b2World& w = *impl.b2world;
    BareFilter filter(w, impl.collides);
    w.SetContactFilter(&filter);
    w.SetContactListener(nullptr);
    const std::vector<b2Body*> bodies = BodiesOf(w);
    if (!withQueries) {
        const auto t = std::chrono::steady_clock::now();
        for (const std::vector<BodyInput>& step : recording.steps) ReplayStep(w, bodies, step);
        run.stepSeconds = Seconds(std::chrono::steady_clock::now() - t);
    } else {
        BareFixtures records(w);
        BareQuery query;
        SharedBareQueries shared;
        std::size_t next = 0;
        for (std::size_t k = 0; k < recording.steps.size(); ++k) {
            const std::size_t begin = next;
            const auto tq = std::chrono::steady_clock::now();
            for (; next < recording.queriesBefore[k]; ++next) run.hits += query.Run(w, recording.queries[next]);
            const auto tr = std::chrono::steady_clock::now();
            run.sharedHits += shared.Run(w, recording.queries, begin, next);
            run.querySeconds += Seconds(tr - tq);
            run.sharedQuerySeconds += Seconds(std::chrono::steady_clock::now() - tr);
            const auto ts = std::chrono::steady_clock::now();
            ReplayStep(w, bodies, recording.steps[k]);
            run.stepSeconds += Seconds(std::chrono::steady_clock::now() - ts);
        }
    }
    Apply(bodies, recording.end);
    run.hash = StateHash(w);
    w.SetContactFilter(&impl);
    return run;
}

void BM_EngineOverhead(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    const LevelData& level = ShippedLevel(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(level.source.substr(level.source.find_last_of('/') + 1));

    // One recorded run tells the bare replay what the game asked of every body.
    Recording recording;
    std::uint64_t expected = 0;
    {
        RaceWorld race(level, kSeed, [&](World& w) {
            w.AddSystem(std::make_unique<PreStepRecorder>(w, recording));
            w.System<PhysicsWorld2D>().impl().queryLog = &recording.queries;
        });
        race.world->System<PhysicsWorld2D>().impl().solved = PostStepRecorder(*race.world, recording);
        for (int i = 0; i < kWarmUpFrames; ++i) race.world->Frame(kFrame);
        recording.steps.clear();
        recording.after.clear();
        recording.queries.clear();
        recording.queriesBefore.clear();
        recording.layoutChanged = false;
        recording.start = Snapshot(race.world->System<PhysicsWorld2D>());
        for (int i = 0; i < kRaceFrames; ++i) race.world->Frame(kFrame);
        expected = StateHash(Box2DOf(*race.world));
        recording.end = Snapshot(race.world->System<PhysicsWorld2D>());
        race.world->System<PhysicsWorld2D>().impl().queryLog = nullptr;
        race.world->System<PhysicsWorld2D>().impl().solved = nullptr;
        MarkChanges(recording);
    }
    if (recording.layoutChanged) {
        state.SkipWithError("bodies or fixtures change during the race; bare replay cannot follow");
        return;
    }

    std::vector<double> engine, bare, bareQueries, bareShared;
    long long bareHits = 0;
    for (auto _ : state) {
        // One world at a time: each run starts as the recorded one did, alone in the process.
        double engineSeconds = 0;
        std::uint64_t engineHash = 0;
        {
            RaceWorld game(level, kSeed);
            for (int i = 0; i < kWarmUpFrames; ++i) game.world->Frame(kFrame);
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kRaceFrames; ++i) game.world->Frame(kFrame);
            engineSeconds = Seconds(std::chrono::steady_clock::now() - t0);
            engineHash = StateHash(Box2DOf(*game.world));
        }
        const BareRun stepsOnly = Replay(level, recording, false);
        // Queries do not change the world: a second replay, each step's queries timed on their own.
        const BareRun withQueries = Replay(level, recording, true);

        if (engineHash != expected || stepsOnly.hash != expected || withQueries.hash != expected) {
            state.SkipWithError(engineHash != expected ? "engine runs differ from each other"
                                                       : "bare replay reached a different state");
            return;
        }
        if (withQueries.sharedHits != withQueries.hits) {
            state.SkipWithError("the shared bare queries found other shapes than one query each");
            return;
        }
        engine.push_back(engineSeconds);
        bare.push_back(stepsOnly.stepSeconds);
        bareQueries.push_back(withQueries.querySeconds);
        bareShared.push_back(withQueries.sharedQuerySeconds);
        bareHits = withQueries.hits;
        state.SetIterationTime(engineSeconds);
    }
    const double e = Median(engine), b = Median(bare), q = Median(bareQueries), sq = Median(bareShared);
    state.counters["engine_ms"] = e * 1e3;
    state.counters["bare_ms"] = b * 1e3;
    state.counters["bare_queries_ms"] = q * 1e3;
    state.counters["bare_shared_ms"] = sq * 1e3;
    state.counters["ratio"] = b > 0 ? e / b : 0;
    state.counters["ratio_with_queries"] = b + q > 0 ? e / (b + q) : 0;
    state.counters["ratio_fair"] = b + sq > 0 ? e / (b + sq) : 0;
    state.counters["steps"] = static_cast<double>(recording.steps.size());
    state.counters["queries"] = static_cast<double>(recording.queries.size());
    state.counters["query_hits"] = static_cast<double>(bareHits);
}

void AllLevels(benchmark::internal::Benchmark* b) {
    for (std::size_t i = 0; i < ShippedLevelCount(); ++i) b->Arg(static_cast<int>(i));
}
BENCHMARK(BM_EngineOverhead)->Apply(AllLevels)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mk::bench
