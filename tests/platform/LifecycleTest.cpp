/*
 * Pins the order in which a world calls component hooks, frame systems, coroutines and scene
 * switches. Components and systems write a line per call into one shared log, and a test acts,
 * takes the lines written since the last look and compares them with an exact list. The fixture
 * points the global log pointer at its own vector, so nothing is recorded outside a fixture test.
 * Most tests step the world by hand with a chosen frame length, which makes the number of fixed
 * steps and elapsed waits predictable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/FrameSystem.h"
#include "platform/World.h"
#include "platform/audio/AudioSystem.h"

using namespace mk;

namespace {

// Null outside the fixture, and the places that write to it check for that. The fixture's vector
// outlives the worlds, which are locals of the test bodies, so hooks run by a dying world still
// have somewhere to write.
std::vector<std::string>* g_log = nullptr;

// Logs each hook as the id, a dot and the hook's name, for example "A.Start", so that one list
// shows the order across several components.
class Recorder : public Component {
public:
    std::string id;
    explicit Recorder(std::string name = "R") : id(std::move(name)) {}
    void Note(const char* hook) { if (g_log) g_log->push_back(id + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Three waits in a row and then a flag, so a test can tell a routine that was cut short from one
// that ran to its end.
class Ticker : public Component {
public:
    int ticks = 0;
    bool finished = false;
    Coroutine Run(float wait) {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForSeconds{wait};
            ++ticks;
        }
        finished = true;
    }
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> log;
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    // Hands over the lines and leaves the log empty, so each comparison covers just what happened
    // since the one before. Called alone, it throws away lines a test does not care about.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrderAcrossALifetime) {
    World world;
    ObjectTemplate tmpl("pair", [](World& w) {
        GameObject* root = w.CreateObject("root");
        root->AddComponent<Recorder>("A");
        GameObject* child = w.CreateObject("child", &root->transform());
        child->AddComponent<Recorder>("B");
        return root;
    });
    GameObject* root = world.Instantiate(tmpl, Vector3{1, 2, 0});
    // Waking and enabling happen inside Instantiate, parent before child, and each component gets
    // both hooks before the next one gets its first. Start waits for the first frame.
    EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    EXPECT_EQ(root->transform().GetPosition(), (Vector3{1, 2, 0}));

    world.Frame(mk::Time::kFrameSeconds);  // no fixed step yet: 1/60 < 0.02
    EXPECT_EQ(Take(), (Lines{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    world.Frame(mk::Time::kFrameSeconds);
    // Two frames add up to 0.033 s, which holds one fixed step of 0.02; the rest is carried over.
    // Start does not come again.
    EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));

    // Switching the root off also reaches the component on the child, whereas disabling one
    // component, further down, touches that one alone.
    root->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"A.OnDisable", "B.OnDisable"}));
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_TRUE(Take().empty());
    root->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"A.OnEnable", "B.OnEnable"}));

    root->GetComponent<Recorder>()->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"A.OnDisable"}));
    root->GetComponent<Recorder>()->SetEnabled(true);
    EXPECT_EQ(Take(), (Lines{"A.OnEnable"}));

    Ref<GameObject> ref(root);
    Ref<Recorder> childRec(root->transform().GetChild(0)->gameObject().GetComponent<Recorder>());
    // The hooks run at once, and over the whole tree the disabling comes before the first
    // OnDestroy. Handles and searches stop finding the objects immediately, although the memory is
    // kept until the frame ends.
    world.Destroy(root);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRec);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(Take(), (Lines{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
    EXPECT_EQ(root->name, "root");  // memory lives until the end of the frame
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, InactiveObjectsWaitForTheirFirstActivation) {
    World world;
    // The object is switched off inside the builder, before Spawn wakes what was built, so Awake
    // is held back as well and not just Start.
    GameObject* o = world.Spawn([](World& w) {
        GameObject* g = w.CreateObject("sleeper");
        g->AddComponent<Recorder>("S");
        g->SetActive(false);
        return g;
    });
    world.Clock().fixedDeltaTime = 1000;  // keep fixed steps out of this test
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_TRUE(Take().empty());
    // Activation wakes the object on the spot; Start still waits for the next frame, right before
    // its first Update.
    o->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"S.Awake", "S.OnEnable"}));
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_EQ(Take(), (Lines{"S.Start", "S.Update", "S.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAnUnawakenedObjectRunsNoHooks) {
    World world;
    GameObject* o = world.Spawn([](World& w) {
        GameObject* g = w.CreateObject("sleeper");
        g->AddComponent<Recorder>("S");
        g->SetActive(false);
        return g;
    });
    // The component was never awakened, so it has nothing to undo: neither OnDisable nor OnDestroy
    // is due.
    world.Destroy(o);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, RoutineEndsWithDeactivationNotWithDisabling) {
    World world;
    Ticker* t = world.CreateObject("t")->AddComponent<Ticker>();
    t->StartCoroutine(t->Run(0.1f));
    t->SetEnabled(false);
    // Ten frames are 0.167 s, enough for the first wait of 0.1 s and too short for the second.
    for (int i = 0; i < 10; ++i) world.Frame(mk::Time::kFrameSeconds);
    EXPECT_EQ(t->ticks, 1) << "a disabled component's routine goes on";
    t->gameObject().SetActive(false);
    EXPECT_EQ(world.RoutineCount(), 0);
    t->gameObject().SetActive(true);
    // Half a second would be enough for the two remaining waits, so the unchanged count shows that
    // the routine was ended and not paused.
    for (int i = 0; i < 30; ++i) world.Frame(mk::Time::kFrameSeconds);
    EXPECT_EQ(t->ticks, 1);
    EXPECT_FALSE(t->finished);
}

TEST_F(LifecycleTest, RoutineEndsWhenItsObjectIsDestroyedOrStopped) {
    World world;
    Ticker* t = world.CreateObject("t")->AddComponent<Ticker>();
    auto id = t->StartCoroutine(t->Run(0.1f));
    EXPECT_EQ(world.RoutineCount(), 1);
    // Stopping takes effect at once, as does destroying the object below; neither count waits for
    // a frame.
    t->StopCoroutine(id);
    EXPECT_EQ(world.RoutineCount(), 0);
    t->StartCoroutine(t->Run(0.1f));
    world.Destroy(&t->gameObject());
    EXPECT_EQ(world.RoutineCount(), 0);
    // Releases the destroyed object; a routine still scheduled for it would be resumed here on
    // freed memory.
    world.Frame(mk::Time::kFrameSeconds);
}

TEST_F(LifecycleTest, RoutinesWaitGameSecondsStretchedByTheTimeScale) {
    World world;
    world.Clock().timeScale = 1.2f;
    struct Once : Component {
        // The -1 means "not yet" and ends the loop below once it is replaced. The limit of 120
        // frames, two seconds, keeps a wait that never ends from hanging the test.
        double doneAtReal = -1;
        Coroutine Wait() {
            co_await WaitForSeconds{1.3f};
            doneAtReal = Time::Get().unscaledTime;
        }
    };
    Once* o = world.CreateObject("o")->AddComponent<Once>();
    o->StartCoroutine(o->Wait());
    for (int i = 0; i < 120 && o->doneAtReal < 0; ++i) world.Frame(mk::Time::kFrameSeconds);
    // At scale 1.2 a wait of 1.3 game seconds takes 1.3 / 1.2 = 1.083 real seconds. Routines
    // resume on frames, so the result may be late by up to one frame.
    EXPECT_NEAR(o->doneAtReal, 1.3 / 1.2, 1.0 / 60 + 1e-9);
}

TEST_F(LifecycleTest, SceneSwitchDestroysAllButKeptObjectsAndStartsTheNewScene) {
    World world;
    world.Clock().fixedDeltaTime = 1000;  // keep fixed steps out of this test
    std::vector<SceneDefinition> scenes(2);
    scenes[0].build = [](World& w, const SceneData*) {
        w.CreateObject("menu")->AddComponent<Recorder>("M");
        GameObject* keeper = w.CreateObject("keeper");
        keeper->AddComponent<Recorder>("K");
        w.DontDestroyOnLoad(keeper);
    };
    scenes[1].build = [](World& w, const SceneData*) { w.CreateObject("level")->AddComponent<Recorder>("L"); };
    world.SetSceneList(std::move(scenes));
    ASSERT_TRUE(world.LoadSceneNow(0));
    EXPECT_EQ(Take(), (Lines{"M.Awake", "M.OnEnable", "K.Awake", "K.OnEnable"}));
    world.Frame(mk::Time::kFrameSeconds);
    Take();

    // This only asks for the switch. The current frame still runs all its updates in the old scene
    // first.
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0) << "the switch waits for the end of the frame";
    world.Frame(mk::Time::kFrameSeconds);
    // The kept object gets no hooks from the switch: just M is disabled and destroyed. The new
    // scene is built and awakened within the same frame, and its Start comes in the next.
    EXPECT_EQ(Take(), (Lines{"M.Update", "K.Update", "M.LateUpdate", "K.LateUpdate", "M.OnDisable", "M.OnDestroy",
                             "L.Awake", "L.OnEnable"}));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    world.Frame(mk::Time::kFrameSeconds);
    // Kept objects come first in the update order too, ahead of the new scene's, though L still
    // gets its Start before any Update.
    EXPECT_EQ(Take(), (Lines{"L.Start", "K.Update", "L.Update", "K.LateUpdate", "L.LateUpdate"}));
    // Searches list the kept scene first.
    auto all = world.FindObjectsOfType<Recorder>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->id, "K");
}

TEST_F(LifecycleTest, AsyncLoadSwitchesInALaterFrameAndThenReportsDone) {
    World world;
    std::vector<SceneDefinition> scenes(2);
    // An empty result without an error text counts as a successful preparation, so the build step
    // runs with nothing prepared.
    scenes[1].prepare = [] { return PreparedScene{}; };
    scenes[1].build = [](World& w, const SceneData*) { w.CreateObject("level"); };
    world.SetSceneList(std::move(scenes));
    ASSERT_TRUE(world.LoadSceneNow(0));
    auto op = SceneManager::LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone);
    world.Frame(mk::Time::kFrameSeconds);
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(LifecycleTest, AFailedPreparationKeepsTheCurrentScene) {
    World world;
    std::vector<SceneDefinition> scenes(2);
    // The error text makes the preparation fail. The operation then reports `failed` and leaves
    // `isDone` false, so code that waits for a load has to look at both.
    scenes[1].prepare = [] { return PreparedScene{nullptr, "level.tmj: broken"}; };
    world.SetSceneList(std::move(scenes));
    ASSERT_TRUE(world.LoadSceneNow(0));
    auto op = SceneManager::LoadSceneAsync(1);
    world.Frame(mk::Time::kFrameSeconds);
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_TRUE(op->failed);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
}

TEST_F(LifecycleTest, RefsOfAReusedSlotDoNotSeeTheNewObject) {
    World world;
    GameObject* a = world.CreateObject("a");
    Ref<GameObject> ra(a);
    world.Destroy(a);
    // The frame releases the destroyed object, which frees its slot for the next one. The old
    // handle must stay null even if the new object takes that very slot.
    world.Frame(mk::Time::kFrameSeconds);
    GameObject* b = world.CreateObject("b");
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(LifecycleTest, RoutineMayDeactivateItsOwnObject) {
    World world;
    struct SelfStop : Component {
        Coroutine Run() {
            co_await WaitForSeconds{0.05f};
            // Ends the routine from inside itself. Its frame has to stay alive until it reaches
            // the next co_await, and it must not be resumed after that; the failure line below
            // would tell. The twenty frames, 0.33 s, cover both waits of 0.05 s.
            gameObject().SetActive(false);
            co_await WaitForSeconds{0.05f};
            ADD_FAILURE() << "ran after its object was deactivated";
        }
    };
    SelfStop* s = world.CreateObject("s")->AddComponent<SelfStop>();
    s->StartCoroutine(s->Run());
    for (int i = 0; i < 20; ++i) world.Frame(mk::Time::kFrameSeconds);
    EXPECT_EQ(world.RoutineCount(), 0);
}

TEST(TimeTest, TimeScaleGuardsAndPhysicsStepCount) {
    World world;
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    Counter* c = world.CreateObject("c")->AddComponent<Counter>();
    for (int i = 0; i < 60; ++i) world.Frame(mk::Time::kFrameSeconds);
    // Sixty frames make one second, which is 50 steps of 0.02. One step either way is allowed for
    // what rounding leaves over at the end.
    EXPECT_NEAR(c->fixed, 50, 1);
    // A negative scale must not turn time back: the clock stands still as it would at zero.
    world.Clock().timeScale = -3;
    const double before = world.Clock().time;
    world.Frame(mk::Time::kFrameSeconds);
    EXPECT_EQ(world.Clock().time, before);
    world.Clock().timeScale = 1;
    // Five seconds in one frame are cut to a delta of 0.1, so a long stall does not become one
    // huge step.
    world.Frame(5.0);  // capped
    EXPECT_NEAR(world.Clock().deltaTime, 0.1f, 1e-6);
}

} // namespace

namespace {

// Logs the name of each phase without an id, so the phases can be told from the component's "C."
// lines in the same list.
class PhaseSystem : public FrameSystem {
public:
    void PlatformEvents(double) override { Note("PlatformEvents"); }
    void DeliverNotices(double) override { Note("DeliverNotices"); }
    void PhysicsStep(float) override { Note("PhysicsStep"); }
    void Animate(float) override { Note("Animate"); }
    void Render() override { Note("Render"); }
    static void Note(const char* what) { if (g_log) g_log->push_back(what); }
};

class RoutineOwner : public Recorder {
public:
    using Recorder::Recorder;
    // A wait of zero still gives up control until the next frame, so the endless loop notes one
    // line a frame. It starts in Start and its first line appears in the frame after that.
    Coroutine Loop() {
        for (;;) {
            co_await WaitForSeconds{0};
            Note("Routine");
        }
    }
    void Start() override {
        // Calls the base first so that the Start line is still logged; the override would
        // otherwise swallow it.
        Recorder::Start();
        StartCoroutine(Loop());
    }
};

TEST_F(LifecycleTest, OneFrameRunsItsPhasesInOrder) {
    World world;
    world.AddSystem(std::make_unique<PhaseSystem>());
    world.CreateObject("o")->AddComponent<RoutineOwner>("C");
    // Drops the Awake and OnEnable lines, so the lists below hold just what the frames themselves
    // do.
    Take();
    world.Frame(0.05);  // two fixed steps of 0.02
    EXPECT_EQ(Take(), (Lines{"PlatformEvents", "DeliverNotices", "C.Start", "C.FixedUpdate", "PhysicsStep",
                             "C.FixedUpdate", "PhysicsStep", "C.Update", "Animate", "C.LateUpdate", "Render"}));
    // The first frame used 0.04 of its 0.05, and the 0.01 left over plus this 0.01 makes one more
    // fixed step. The routine resumes after Update and before the animation.
    world.Frame(0.01);
    EXPECT_EQ(Take(), (Lines{"PlatformEvents", "DeliverNotices", "C.FixedUpdate", "PhysicsStep", "C.Update",
                             "C.Routine", "Animate", "C.LateUpdate", "Render"}));
}

// A held game (the pause dialog) keeps its frame steps, so dialogs stay alive, but nothing of
// game time moves: no physics, no routine, no animation, and the sound holds with it.
TEST_F(LifecycleTest, HeldGameTimeStandsStillWhileFrameStepsRunOn) {
    World world;
    world.AddSystem(std::make_unique<PhaseSystem>());
    AudioSystem& audio = world.System<AudioSystem>();
    world.CreateObject("o")->AddComponent<RoutineOwner>("C");
    world.Frame(0.05);
    Take();
    // These serve as holder keys by their address alone; their values play no part.
    const int dialog = 0, settings = 0;

    world.HoldGameTime(&dialog, true);
    world.HoldGameTime(&settings, true);
    world.HoldGameTime(&dialog, true);  // once per holder
    const double time = world.Clock().time;
    world.Frame(0.05);
    // Compared with a running frame the routine, the fixed steps and the animation are absent,
    // while input, notices, updates and drawing stay. Unscaled time also goes on, which is what a
    // dialog can measure by.
    EXPECT_EQ(Take(), (Lines{"PlatformEvents", "DeliverNotices", "C.Update", "C.LateUpdate", "Render"}));
    EXPECT_EQ(world.Clock().time, time);
    EXPECT_EQ(world.Clock().deltaTime, 0.f);
    EXPECT_FLOAT_EQ(world.Clock().unscaledDeltaTime, 0.05f);
    EXPECT_TRUE(audio.Held());

    // One release is enough although this holder asked twice, because holds are kept per holder
    // and not counted.
    world.HoldGameTime(&dialog, false);
    world.Frame(0.05);
    EXPECT_EQ(world.Clock().time, time) << "one holder still holds";
    world.HoldGameTime(&settings, false);
    // A release by someone who no longer holds changes nothing.
    world.HoldGameTime(&settings, false);
    Take();
    world.Frame(0.05);
    EXPECT_GT(world.Clock().time, time);
    EXPECT_FALSE(audio.Held());
    const Lines resumed = Take();
    for (const char* phase : {"PhysicsStep", "C.Routine", "Animate"})
        EXPECT_NE(std::find(resumed.begin(), resumed.end(), phase), resumed.end()) << phase;

    // An unseen window holds the sound on its own, whatever the game does.
    audio.SetHeld(true);
    // The sound has its own hold beside the world's, so a frame of a running game must not lift
    // the one set from outside.
    world.Frame(0.05);
    EXPECT_TRUE(audio.Held());
    audio.SetHeld(false);
    EXPECT_FALSE(audio.Held());
}

} // namespace

namespace {

// Notes its name at every physics step; `adds` is added to the world at its first step.
class RankedSystem : public FrameSystem {
public:
    RankedSystem(World& world, std::string name, SystemRank rank) : world_(world), name_(std::move(name)), rank_(rank) {}
    SystemRank Rank() const override { return rank_; }
    void PhysicsStep(float) override {
        if (g_log) g_log->push_back(name_);
        // Moving the pointer out leaves it null, so the addition happens in the first step alone.
        // It changes the list of systems while the world is going through it, which is the case
        // under test.
        if (adds) world_.AddSystem(std::move(adds));
    }
    std::unique_ptr<FrameSystem> adds;

private:
    World& world_;
    std::string name_;
    SystemRank rank_;
};

TEST_F(LifecycleTest, SystemsStepByTheirRankWhateverOrderTheyWereAddedIn) {
    World world;
    // The world owns the system and returns it as the base type; the cast gets back to `adds`,
    // which is filled in further down.
    auto* after = static_cast<RankedSystem*>(
        &world.AddSystem(std::make_unique<RankedSystem>(world, "after", SystemRank::AfterPhysics)));
    world.AddSystem(std::make_unique<RankedSystem>(world, "physics", SystemRank::Physics));
    // Added while "after" steps: one ranked later steps in the same pass, one ranked earlier
    // waits for the next.
    auto late = std::make_unique<RankedSystem>(world, "late", SystemRank::Default);
    late->adds = std::make_unique<RankedSystem>(world, "early", SystemRank::BeforePhysics);
    after->adds = std::move(late);
    // One frame of 0.02 is one physics step, so each frame logs a single pass. In the first,
    // "after" adds "late", which ranks behind it and still runs; "late" then adds "early", whose
    // place has already gone by, so it first shows in the second pass, at the front.
    world.Frame(0.02);
    EXPECT_EQ(Take(), (Lines{"physics", "after", "late"}));
    world.Frame(0.02);
    EXPECT_EQ(Take(), (Lines{"early", "physics", "after", "late"}));
}

} // namespace
