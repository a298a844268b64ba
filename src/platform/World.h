#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/FrameSystem.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ObjectTemplate.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace mk {

// The engine: owns every object, runs the frame, the clock, the routines, the scenes and the
// subsystems. One World is current at a time on each thread (the newest one alive that the
// thread made); a world is made, stepped and destroyed on one thread.
class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    static World& Get();  // the current world; aborts when there is none

    // ---- objects ----
    // Outside a template or scene build the object is live at once (components added later get
    // Awake/OnEnable right away); inside one it waits for the build to finish.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const ObjectTemplate& objectTemplate, Vector3 position);
    GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent);
    // Builds `build` as a template would and activates it; for code-made fixtures.
    GameObject* Spawn(const ObjectTemplate::Builder& build);
    void Destroy(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    // Components on objects active in the hierarchy: kept scene first, then creation order.
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        VisitSearchOrder([&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) found = t;
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        VisitSearchOrder([&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
            return true;
        });
        return out;
    }
    GameObject* FindWithTag(std::string_view tag) const;
    // Active root objects of the active scene and the kept scene, in creation order.
    std::vector<GameObject*> RootObjects() const;

    bool IsAlive(ObjectHandle handle) const;

    // ---- the frame ----
    // One frame of `realDeltaSeconds` real time (capped), every phase in order. Headless runs,
    // the simulator and the tests step the game with Time::kFrameSeconds.
    void Frame(double realDeltaSeconds);
    // A display frame of a window that ran `realDeltaSeconds` of real time: its events, then as
    // many logical frames of Time::kFrameSeconds as real time owes (none, one or several,
    // capped), then one drawing; Time::drawLead says how far into the next logical frame the
    // picture is.
    void DisplayFrame(double realDeltaSeconds);
    // Every drawing path calls this right before it draws the World (see FrameSystem).
    void PrepareDraw();
    // Game seconds run into the next fixed step. With the clock's time and this frame's game
    // time, all a race needs to go on exactly as it went: a replay puts them back at its level's
    // first frame (before that frame's fixed steps).
    double PhysicsLag() const { return physicsAccumulator_; }
    void SetGameClock(double time, float deltaTime, double physicsLag);
    Time& Clock() { return time_; }
    const Time& Clock() const { return time_; }

    // While anyone holds it, game time stands still: the clock, physics, timed routines and
    // animation do not advance, but every frame step still runs (with deltaTime 0), so dialogs
    // and their buttons stay alive. One hold per holder; releasing twice is harmless.
    void HoldGameTime(const void* holder, bool held);
    bool GameTimeHeld() const { return !timeHolders_.empty(); }

    // ---- routines (see Component::StartCoroutine) ----
    std::uint64_t StartRoutine(Component& owner, Coroutine routine);
    void StopRoutine(Component& owner, std::uint64_t id);
    void StopRoutinesOf(const Component& owner);
    int RoutineCount() const { return static_cast<int>(routines_.size()); }

    // ---- scenes ----
    void SetSceneList(std::vector<SceneDefinition> scenes);
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    int ActiveSceneIndex() const { return activeScene_; }
    // Outside a frame (start-up, tests): switch now. Returns false when it cannot be prepared.
    bool LoadSceneNow(int buildIndex);
    // The first line of why the last scene that could not be loaded was refused (a level file's
    // first fault), handed out once: the scene the player is sent back to shows it.
    std::string TakeSceneLoadFault();
    void RequestSceneLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestSceneLoadAsync(int buildIndex);

    // ---- subsystems ----
    FrameSystem& AddSystem(std::unique_ptr<FrameSystem> system);
    // The system of type T, created on first use with T(World&).
    template <class T>
    T& System() {
        for (auto& entry : systems_)
            if (entry.type == std::type_index(typeid(T))) return static_cast<T&>(*entry.system);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        InsertSystem(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        for (auto& entry : systems_)
            if (entry.type == std::type_index(typeid(T))) return static_cast<T*>(entry.system.get());
        return nullptr;
    }

    Random::Generator& RandomGenerator() { return random_; }
    Input::State& InputState() { return input_; }
    // Where the screen canvases lay out, in reference x: 0 and 1920, or wider on a window wider
    // than 16:9 (set by the window and the renderer from the output's size).
    float screenLeft = 0, screenWidth = 1920;
    PreferenceStore& Preferences() { return *prefs_; }
    void SetPreferences(std::unique_ptr<PreferenceStore> store);

    static constexpr int kKeptScene = -1;

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 1;
    };
    struct RoutineEntry {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        Coroutine::Handle handle;
        bool running = false;
        bool cancelled = false;
    };
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<FrameSystem> system;
    };
    struct PendingLoad {
        int buildIndex = -1;
        long long requestFrame = 0;
        std::future<PreparedScene> prepared;  // async only
        std::shared_ptr<AsyncOperation> operation;
    };

    // Frame phases, in their order.
    void PollPlatformEvents(double realDt);
    void DeliverServiceNotices(double realDt);
    bool SystemsHoldGame() const;
    // Phases 3 to 10: one step of the game of `dt` real seconds.
    void RunGameSteps(double dt);
    void AdvanceTime(double realDt);
    void RunPendingStarts();
    void RunPhysicsSteps();
    void RunUpdates();
    void ResumeRoutines();
    void EvaluateAnimators();
    void RunLateUpdates();
    void ApplySceneLoadsAndRelease();
    void FlushPreferences(double realDt);
    void RenderFrame();

    // Keeps systems_ in step order: after every system of the same or a lower rank.
    void InsertSystem(std::type_index type, std::unique_ptr<FrameSystem> system);
    // Calls `step` on every system by rank. A system added meanwhile steps in this pass when
    // its rank comes after the one stepping.
    template <class F>
    void StepSystems(F&& step) {
        for (std::size_t i = 0; i < systems_.size(); ++i) {
            FrameSystem* system = systems_[i].system.get();
            step(*system);
            // Systems only ever join: one inserted before this one moved it along.
            while (systems_[i].system.get() != system) ++i;
        }
    }

    template <class F>
    void VisitSearchOrder(F&& visit) const {
        for (int pass = 0; pass < 2; ++pass)
            for (Component* c : components_) {
                const GameObject& o = c->gameObject();
                if (o.destroyed_ || (o.IsKept() != (pass == 0)) || !o.activeInHierarchy()) continue;
                if (!visit(c)) return;
            }
    }
    template <class Hook>
    void RunBehaviourHook(std::uint8_t emptyBit, Hook hook);

    // Lifecycle.
    void Register(Component& component);
    void ActivateTree(GameObject& root);
    void OnBecameActive(GameObject& object);
    void OnBecameInactive(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void ReleaseDestroyed();
    void SwitchScene(int buildIndex, PreparedScene prepared);
    void DestroyEverything();
    bool ResumeEntry(std::uint64_t id);
    RoutineEntry* FindRoutine(std::uint64_t id);
    void EraseRoutine(std::uint64_t id);
    static void MakeCurrent(World* world);
    // Makes a world current while it steps or draws, so its components' World::Get() and
    // handle checks mean that world even while a newer one exists; the previous one comes back.
    class CurrentScope {
    public:
        explicit CurrentScope(World& world);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        World* previous_;
        std::uint32_t previousSerial_;
    };

    std::uint32_t serial_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> liveGenerations_;  // by slot, see detail::HandleTable
    std::vector<std::uint32_t> freeSlots_;
    std::vector<GameObject*> objects_;     // creation order, live and destroyed-not-released
    std::vector<Component*> components_;   // creation order
    std::vector<Component*> behaviours_;   // creation order, those with frame hooks
    std::vector<Component*> pendingStarts_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<SystemEntry> systems_;  // in step order (see FrameSystem.h)
    std::vector<SceneDefinition> scenes_;
    std::unique_ptr<PendingLoad> pendingLoad_;
    std::string sceneLoadFault_;
    std::unique_ptr<PreferenceStore> prefs_;
    Time time_;
    std::vector<const void*> timeHolders_;
    Random::Generator random_;
    Input::State input_;
    double physicsAccumulator_ = 0;
    double displayOwed_ = 0;  // real seconds a window has run into the next logical frame
    std::uint64_t nextSequence_ = 1;
    std::uint64_t nextRoutineId_ = 1;
    int constructionDepth_ = 0;
    int activeScene_ = -1;
    int activeSceneSlot_ = 0;
    int nextSceneSlot_ = 1;
    bool hasDestroyed_ = false;
    bool tearingDown_ = false;
};

// Shorthands for game code, on the current world.
inline GameObject* Instantiate(const ObjectTemplate& t, Vector3 position) { return World::Get().Instantiate(t, position); }
inline GameObject* Instantiate(const ObjectTemplate& t, Transform* parent) { return World::Get().Instantiate(t, parent); }
inline void Destroy(GameObject* object) { World::Get().Destroy(object); }
inline void DontDestroyOnLoad(GameObject* object) { World::Get().DontDestroyOnLoad(object); }
template <class T>
T* FindObjectOfType() { return World::Get().FindObjectOfType<T>(); }
template <class T>
std::vector<T*> FindObjectsOfType() { return World::Get().FindObjectsOfType<T>(); }

} // namespace mk
