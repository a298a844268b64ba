// Transforms (notices, the cached local-to-world map), handle checks and frame hooks.
#include <gtest/gtest.h>

#include <barrier>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Trace.h"
#include "platform/World.h"

using namespace mk;

namespace {

// Counts the notices it receives. The count is not reset, so the tests compare it with an earlier
// reading.
class Listener : public Component {
public:
    int heard = 0;
    bool IsBehaviour() const override { return false; }
    void OnTransformChanged() override { ++heard; }
};

// Does not listen: notices skip it once it has shown that.
class Quiet : public Component {
public:
    bool IsBehaviour() const override { return false; }
};

// A chain of three objects, root above mid above leaf, owned by the world. The order of the
// members matters: each initializer uses the ones declared before it.
struct TransformNotices : ::testing::Test {
    World world;
    GameObject* root = world.CreateObject("root");
    GameObject* mid = world.CreateObject("mid", &root->transform());
    GameObject* leaf = world.CreateObject("leaf", &mid->transform());
    // Shifts x by one so that every call is a real change; setting the value an object already has
    // sends no notice.
    void Move(GameObject* o) {
        const Vector3 p = o->transform().GetLocalPosition();
        o->transform().SetLocalPosition({p.x + 1, p.y, p.z});
    }
};

TEST_F(TransformNotices, ReachListenersBelowAMovedParentAsListenersComeAndGo) {
    // Mid has nothing that listens, yet the notice from root must still pass through it to reach
    // the leaf.
    mid->AddComponent<Quiet>();
    Listener* atLeaf = leaf->AddComponent<Listener>();
    Move(root);
    Move(root);
    EXPECT_EQ(atLeaf->heard, 2);

    Listener* atMid = mid->AddComponent<Listener>();  // added after mid was found quiet
    Move(root);
    EXPECT_EQ(atMid->heard, 1);
    EXPECT_EQ(atLeaf->heard, 3);

    // The leaf leaves for another parent: the old one no longer reaches it, the new one does.
    GameObject* other = world.CreateObject("other");
    leaf->transform().SetParent(&other->transform());
    // Reparenting can send a notice of its own, so the count is read again here and later checks
    // are relative to it.
    const int afterReparent = atLeaf->heard;
    Move(root);
    EXPECT_EQ(atLeaf->heard, afterReparent);
    EXPECT_EQ(atMid->heard, 2);
    Move(other);
    EXPECT_EQ(atLeaf->heard, afterReparent + 1);

    // And back below a subtree with a destroyed listener, released at the end of the frame.
    leaf->transform().SetParent(&mid->transform());
    GameObject* doomed = world.CreateObject("doomed", &mid->transform());
    doomed->AddComponent<Listener>();
    world.Destroy(doomed);
    // The frame releases the destroyed object. Whatever the tree remembers about listeners below
    // mid must no longer lead to it, or the next move would call into freed memory.
    world.Frame(mk::Time::kFrameSeconds);
    Move(root);
    // Counted from afterReparent: one for moving the other parent, one for the return below mid,
    // one for moving root.
    EXPECT_EQ(atLeaf->heard, afterReparent + 3);  // the reparent itself, then the move
    Listener* late = mid->AddComponent<Listener>();
    Move(root);
    EXPECT_EQ(late->heard, 1);
}

TEST_F(TransformNotices, OnlyRealChangesAreTold) {
    Listener* atLeaf = leaf->AddComponent<Listener>();
    // These are the values a new transform already has, so none of the three calls may send
    // anything.
    root->transform().SetLocalPosition({0, 0, 0});
    root->transform().SetLocalRotationZ(0);
    root->transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(atLeaf->heard, 0);
    // Negative zero equals zero under ==, so hearing this one shows that the comparison is made on
    // the bits.
    root->transform().SetLocalPosition({-0.f, 0, 0});  // a different value bit for bit
    EXPECT_EQ(atLeaf->heard, 1);
    // With false as second argument the notice is left out, but the cached maps below must still
    // be marked stale; the position read through the leaf proves it.
    root->transform().SetLocalPosition({3, 0, 0}, false);
    EXPECT_EQ(atLeaf->heard, 1);
    EXPECT_FLOAT_EQ(leaf->transform().GetPosition().x, 3);  // untold, yet the map follows
}

// The tolerance is for float rotation: the cosine of 90 degrees does not come out as exactly zero.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(TransformMap, LocalToWorldFollowsParentsMovesAndReparenting) {
    World world;
    GameObject* a = world.CreateObject("a");
    a->transform().SetLocalPosition({1, 2, 0});
    a->transform().SetLocalRotationZ(90);
    a->transform().SetLocalScale({2, 2, 1});
    GameObject* child = world.CreateObject("child", &a->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    GameObject* grandchild = world.CreateObject("grandchild", &child->transform());
    grandchild->transform().SetLocalPosition({0, 1, 0});
    // Scale, then rotation, then position: the child's (1, 0) doubles to (2, 0), turns to (0, 2)
    // and lands on (1, 4). The grandchild is at (1, 1) seen from a, which becomes (2, 2), then
    // (-2, 2), then (-1, 4).
    ExpectNear(child->transform().GetPosition(), {1, 4, 0});
    ExpectNear(grandchild->transform().GetPosition(), {-1, 4, 0});

    a->transform().SetLocalRotationZ(0);  // both below follow the cached map's refresh
    // Without the turn (1, 1) doubles to (2, 2), and adding (1, 2) gives (3, 4). The grandchild
    // was not touched, so a stale map two levels down would show here.
    ExpectNear(grandchild->transform().GetPosition(), {3, 4, 0});

    GameObject* b = world.CreateObject("b");
    b->transform().SetLocalPosition({10, 0, 0});
    child->transform().SetParent(&b->transform());  // keeps its local values
    ExpectNear(child->transform().GetPosition(), {11, 0, 0});
    ExpectNear(grandchild->transform().GetPosition(), {11, 1, 0});
    a->transform().SetLocalPosition({50, 50, 0});  // the old parent no longer matters
    ExpectNear(grandchild->transform().GetPosition(), {11, 1, 0});
    b->transform().SetLocalScale({1, -1, 1});
    // Mirroring b flips the grandchild's offset (1, 1) to (1, -1) before adding 10 to x.
    ExpectNear(grandchild->transform().GetPosition(), {11, -1, 0});
    // Without a parent the child's local values count as world values: (1, 0) plus the
    // grandchild's (0, 1) gives (1, 1). The inverse map must be refreshed along with the forward
    // one.
    child->transform().SetParent(nullptr);
    ExpectNear(grandchild->transform().GetPosition(), {1, 1, 0});
    ExpectNear(grandchild->transform().InverseTransformPoint({1, 1, 0}), {0, 0, 0});
}

TEST(Handles, DestroyedObjectsAndObjectsOfDestroyedWorldsReadAsNull) {
    auto first = std::make_unique<World>();
    GameObject* early = first->CreateObject("early");
    Ref<GameObject> toEarly(early);
    Ref<Transform> toEarlyTransform(&early->transform());

    auto second = std::make_unique<World>();  // now current
    GameObject* late = second->CreateObject("late");
    Ref<GameObject> toLate(late);
    // The second world is current by now, so the handle has to be looked up in a way that does not
    // depend on which world that is.
    EXPECT_EQ(toEarly.get(), early) << "an object of a world that is not current is still alive";

    second->Destroy(late);
    EXPECT_FALSE(toLate) << "destroyed reads as null before the frame releases it";
    // No frame has run since the destruction, so the old object is still waiting for release while
    // this one is made.
    GameObject* again = second->CreateObject("again");
    Ref<GameObject> toAgain(again);
    EXPECT_TRUE(toAgain);

    // Destroying a world that is not current must void its handles and leave the current world as
    // it is.
    first.reset();  // not the current one
    EXPECT_FALSE(toEarly);
    EXPECT_FALSE(toEarlyTransform);
    EXPECT_EQ(World::Current(), second.get());

    second.reset();  // its predecessor is gone too: no current world is left
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_FALSE(toAgain);

    // The new world may hand out the same slot numbers, and a handle from a dead world must not
    // match them.
    World third;
    EXPECT_FALSE(toAgain) << "a new world's slots are not the old ones";
    EXPECT_FALSE(Ref<GameObject>(nullptr));
}

class OnlyLate : public Component {
public:
    int late = 0;
    void LateUpdate() override { ++late; }
};

TEST(FrameHooks, HooksThatAreOverriddenKeepRunningOnceOthersAreSkipped) {
    World world;
    // With a fixed step as long as the frame, the fixed hook is due along with the others, so
    // skipping the hooks this class lacks is tried for that one too.
    world.Clock().fixedDeltaTime = 1.f / 60;
    GameObject* o = world.CreateObject("o");
    OnlyLate* c = o->AddComponent<OnlyLate>();
    for (int i = 0; i < 3; ++i) world.Frame(mk::Time::kFrameSeconds);
    EXPECT_EQ(c->late, 3);
    c->SetEnabled(false);
    world.Frame(mk::Time::kFrameSeconds);
    c->SetEnabled(true);
    world.Frame(mk::Time::kFrameSeconds);
    // Three frames enabled, one disabled without a call, one enabled again: four in all. Being
    // switched off for a frame must not drop the component from the late pass for good.
    EXPECT_EQ(c->late, 4);
}

// Records the order in which a draw's preparation reaches systems and components.
class DrawLog : public FrameSystem {
public:
    explicit DrawLog(std::vector<std::string>& log) : log_(log) {}
    void PrepareDraw() override { log_.push_back("system"); }

private:
    std::vector<std::string>& log_;
};

class Looks : public Component {
public:
    std::vector<std::string>* log = nullptr;
    // The pointer is not checked, so it has to be set before the first draw; the test does that as
    // it adds the component.
    void OnWillDraw() override { log->push_back(gameObject().name); }
};

TEST(FrameHooks, OnlyADrawPreparesLooksSystemsFirstThenLiveComponents) {
    World world;
    std::vector<std::string> log;
    world.AddSystem(std::make_unique<DrawLog>(log));
    std::vector<GameObject*> objects;
    for (const char* name : {"shown", "disabled", "inactive"}) {
        objects.push_back(world.CreateObject(name));
        objects.back()->AddComponent<Looks>()->log = &log;
    }
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_TRUE(log.empty()) << "a frame alone draws nothing";
    // Two ways of not being live, a disabled component and an inactive object; the draw must pass
    // over both.
    objects[1]->GetComponent<Looks>()->SetEnabled(false);
    objects[2]->SetActive(false);
    world.PrepareDraw();
    EXPECT_EQ(log, (std::vector<std::string>{"system", "shown"}));
}

// Compares the current world with the one that owns the component on every update and counts the
// mismatches, so the test can check them after several interleaved frames.
class SeesItsWorld : public Component {
public:
    int frames = 0, wrong = 0;
    void Update() override {
        ++frames;
        if (&World::Get() != &gameObject().world()) ++wrong;
    }
};

TEST(WorldCurrent, AnOlderWorldStepsAsItselfWhileANewerOneLives) {
    auto older = std::make_unique<World>();
    SeesItsWorld* a = older->CreateObject("a")->AddComponent<SeesItsWorld>();
    Ref<GameObject> own(&a->gameObject());
    auto newer = std::make_unique<World>();
    SeesItsWorld* b = newer->CreateObject("b")->AddComponent<SeesItsWorld>();
    // The older world has to become current for the length of its own frame and then give the
    // place back.
    older->Frame(mk::Time::kFrameSeconds);
    EXPECT_EQ(World::Current(), newer.get()) << "the newer world is current again after the older one's frame";
    newer->Frame(mk::Time::kFrameSeconds);
    older->Frame(mk::Time::kFrameSeconds);
    EXPECT_EQ(a->frames, 2);
    EXPECT_EQ(b->frames, 1);
    EXPECT_EQ(a->wrong + b->wrong, 0);
    // With the newest world gone the place falls to the one before it, and the handle made there
    // must still resolve.
    newer.reset();
    EXPECT_EQ(World::Current(), older.get());
    EXPECT_TRUE(own) << "handles of the older world read through the right table";
}

// Worlds on two threads at once, as the simulator's jobs run them: each thread steps its own,
// its handles read through its own table, its log and trace sinks hear only its own lines, and
// it draws the numbers its seed gives whatever the other draws meanwhile.
TEST(WorldCurrent, EachThreadHasItsOwnWorldHandlesLogAndTrace) {
    World mine(5);
    Log::SetEchoToStderr(false);
    constexpr int kFrames = 30;
    // What one thread observed. The two flags are combined with && each frame, so a single bad
    // frame leaves them false, and the checks are made after the join.
    struct Seen {
        bool ownWorld = true;
        bool handleLive = true;
        std::vector<std::string> lines;
        int traced = 0;
        std::vector<int> draws;
    };
    // Used twice: the first meeting makes sure both worlds exist before either steps, the second
    // keeps both alive until the two loops are done. Otherwise one thread could finish before the
    // other began and the test would prove nothing.
    std::barrier meet(2);
    const auto run = [&](std::uint64_t seed, const std::string& name, Seen& seen) {
        World world(seed);
        LogCapture log;
        const int sink = Trace::AddSink([&](const nlohmann::json& line) {
            if (line["kind"] == "probe") ++seen.traced;
        });
        const Ref<GameObject> object(world.CreateObject(name));
        meet.arrive_and_wait();  // both worlds alive from here
        for (int i = 0; i < kFrames; ++i) {
            world.Frame(1.0 / 60);
            seen.ownWorld = seen.ownWorld && World::Current() == &world;
            seen.handleLive = seen.handleLive && object && object->name == name;
            Log::Info(name);
            Trace::Emit("probe");
            seen.draws.push_back(Random::Range(0, 1000000));
        }
        meet.arrive_and_wait();
        Trace::RemoveSink(sink);
        for (const LogCapture::Line& line : log.Lines()) seen.lines.push_back(line.text);
    };
    Seen a, b;
    std::thread other([&] { run(2, "b", b); });
    // The first job runs on this thread, so its world is stacked on `mine` and must hand the
    // current place back when it ends. The join below comes before b is read, because the other
    // thread writes it.
    run(1, "a", a);
    other.join();
    Log::SetEchoToStderr(true);

    EXPECT_EQ(World::Current(), &mine) << "this thread's older world is current again";
    for (const Seen* seen : {&a, &b}) {
        EXPECT_TRUE(seen->ownWorld);
        EXPECT_TRUE(seen->handleLive);
        EXPECT_EQ(seen->traced, kFrames);
    }
    EXPECT_EQ(a.lines, std::vector<std::string>(kFrames, "a"));
    EXPECT_EQ(b.lines, std::vector<std::string>(kFrames, "b"));
    // Replays each seed in a world that runs alone and steps no frames. Equal numbers show that
    // neither the other thread nor the frames took draws out of the sequence.
    for (const auto& [seed, seen] : {std::pair{1, &a}, std::pair{2, &b}}) {
        World alone(static_cast<std::uint64_t>(seed));
        std::vector<int> draws;
        for (int i = 0; i < kFrames; ++i) draws.push_back(Random::Range(0, 1000000));
        EXPECT_EQ(seen->draws, draws) << "seed " << seed;
    }
}

} // namespace
