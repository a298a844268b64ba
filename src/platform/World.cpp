/*
 * Runs one game world: it owns the objects, routines, systems and scenes and moves them forward a
 * frame at a time. Frame and DisplayFrame poll events, deliver notices, run the game steps unless
 * a system holds the game, then save preferences and render. Objects sit in numbered slots with
 * generations, so a handle to a removed object is recognised after its slot is reused. Destruction
 * has two stages: Destroy marks objects and runs their hooks at once, and ReleaseDestroyed frees
 * them later. Code that is handed no world uses the thread's current one, which both frame
 * functions set while they run.
 */
#include "platform/World.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/Trace.h"

namespace mk {
namespace {

// A world belongs to the thread that made it: each thread has its own current world and list
// of live ones, so races on different threads never see each other's objects.
std::vector<World*>& LiveWorlds() {
    thread_local std::vector<World*> worlds;
    return worlds;
}
// Unique over the process: a handle names its world by serial whatever thread holds it.
std::atomic<std::uint32_t> g_nextSerial{1};
thread_local World* g_current = nullptr;

} // namespace

namespace detail {
constinit MK_THREAD_LOCAL HandleTable g_currentHandles;

bool IsHandleAliveElsewhere(ObjectHandle handle) {
    // Searches only the worlds of the calling thread, so a handle into a world made on another
    // thread counts as not alive here.
    for (World* w : LiveWorlds())
        if (w->IsAlive(handle)) return true;
    return false;
}
} // namespace detail

void World::MakeCurrent(World* world) {
    g_current = world;
    // The table borrows the storage of liveGenerations_ and copies its size. Whenever that vector
    // grows, MakeCurrent has to run again for the current world, or the table would point at freed
    // memory.
    detail::g_currentHandles =
        world ? detail::HandleTable{world->serial_, world->liveGenerations_.data(),
                                    static_cast<std::uint32_t>(world->liveGenerations_.size())}
              : detail::HandleTable{};
}

Time& Time::Get() { return World::Get().Clock(); }

float Time::EffectiveTimeScale() const {
    if (!(timeScale > 0)) return 0.f;  // negative and NaN
    return std::min(timeScale, 100.f);
}

World::World(std::uint64_t seed)
    : serial_(g_nextSerial.fetch_add(1, std::memory_order_relaxed)), prefs_(std::make_unique<PreferenceStore>()), random_(seed) {
    slots_.emplace_back();  // slot 0 is never used, so a zero handle is none
    liveGenerations_.push_back(0);
    LiveWorlds().push_back(this);
    MakeCurrent(this);
}

World::~World() {
    // OnDisable and OnDestroy hooks run in here, so the systems must still exist at this point;
    // they go only after all objects are gone.
    DestroyEverything();
    systems_.clear();
    std::erase(LiveWorlds(), this);
    // The newest one still alive: the one made before this may already be gone.
    if (g_current == this) MakeCurrent(LiveWorlds().empty() ? nullptr : LiveWorlds().back());
}

World* World::Current() { return g_current; }

World::CurrentScope::CurrentScope(World& world)
    : previous_(g_current), previousSerial_(g_current ? g_current->serial_ : 0) {
    if (g_current != &world) MakeCurrent(&world);
}

World::CurrentScope::~CurrentScope() {
    // When the previous world is gone, or none was current before the scope, nothing in the list
    // matches and the current world stays as it is.
    if (g_current == previous_) return;
    // The previous world may have gone meanwhile (or another took its address).
    for (World* w : LiveWorlds())
        if (w == previous_ && w->serial_ == previousSerial_) {
            MakeCurrent(w);
            return;
        }
}

World& World::Get() {
    if (!g_current) {
        std::fprintf(stderr, "no World is current\n");
        std::abort();
    }
    return *g_current;
}

// False from the moment Destroy marks the object, although its memory stays until
// ReleaseDestroyed. The generation exposes a reused slot: a handle with index 5 and generation 3
// fails once slot 5 has been released and moved on to generation 4.
bool World::IsAlive(ObjectHandle h) const {
    if (h.world != serial_ || h.index == 0 || h.index >= slots_.size()) return false;
    const Slot& slot = slots_[h.index];
    return slot.generation == h.generation && slot.object && !slot.object->destroyed_;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
    std::uint32_t index;
    // Freed slots are reused last in, first out. That is why the handle below takes the slot's
    // present generation, which ReleaseDestroyed raised when the former object left.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        liveGenerations_.push_back(0);
    }
    Slot& slot = slots_[index];
    const ObjectHandle handle{serial_, index, slot.generation};
    liveGenerations_[index] = slot.generation;
    if (g_current == this) MakeCurrent(this);  // the table may have moved
    slot.object.reset(new GameObject(*this, handle, std::move(name)));
    GameObject* object = slot.object.get();
    object->scene_ = activeSceneSlot_;
    objects_.push_back(object);
    if (parent) object->transform_.SetParent(parent);
    // Objects made inside a build function stay asleep until ActivateTree marks them. Outside one,
    // an object is live at once unless it is placed under a parent that is still asleep.
    object->live_ = constructionDepth_ == 0 && (!parent || parent->gameObject().live_);
    return object;
}

// Components are listed in creation order, which is also the order in which RunBehaviourHook calls
// them. The second list holds just the behaviours, so the hooks of each frame need not pass over
// the rest.
void World::Register(Component& component) {
    component.sequence_ = nextSequence_++;
    components_.push_back(&component);
    if (component.IsBehaviour()) behaviours_.push_back(&component);
}

GameObject* World::Spawn(const ObjectTemplate::Builder& build) {
    // A counter rather than a flag, because a build function may itself spawn: when the inner
    // build ends, objects that the outer one goes on to create must still be born asleep.
    ++constructionDepth_;
    GameObject* root = build(*this);
    --constructionDepth_;
    if (root) ActivateTree(*root);
    return root;
}

GameObject* World::Instantiate(const ObjectTemplate& objectTemplate, Vector3 position) {
    ++constructionDepth_;
    GameObject* root = objectTemplate.Build(*this);
    --constructionDepth_;
    if (!root) return nullptr;
    // The object is placed before it is activated, so Awake and OnEnable already see the final
    // position. Notices are switched off because its components have not been awakened yet.
    root->transform_.SetPosition(position, false);
    root->transform_.SetLocalRotationZ(0, false);
    ActivateTree(*root);
    return root;
}

GameObject* World::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
    ++constructionDepth_;
    GameObject* root = objectTemplate.Build(*this);
    // Joined to the parent before ActivateTree, which asks activeInHierarchy: under an inactive
    // parent the tree is marked live, but none of its hooks run here.
    if (root && parent) root->transform_.SetParent(parent);
    --constructionDepth_;
    if (!root) return nullptr;
    ActivateTree(*root);
    return root;
}

void World::ActivateTree(GameObject& root) {
    // Mark the whole tree live first so hooks see a finished object tree.
    root.VisitTree([](GameObject& o) {
        o.live_ = true;
        return true;
    });
    if (root.activeInHierarchy()) OnBecameActive(root);
}

void World::OnBecameActive(GameObject& object) {
    object.VisitTree([this](GameObject& o) {
        if (!o.activeInHierarchy() || o.destroyed_) return true;  // inactive children stay asleep
        // Copy: a hook may add components.
        std::vector<Component*> comps;
        for (const auto& c : o.components_) comps.push_back(c.get());
        for (Component* c : comps) {
            // Tested again before each component, since the hook of the one before may have
            // destroyed or deactivated the object.
            if (o.destroyed_ || !o.activeInHierarchy()) break;
            EnableComponent(*c);
        }
        return true;
    });
}

// Awake runs once per component, even on a disabled one; OnEnable follows if it is enabled, and
// Start is queued for the next RunPendingStarts. The two flags checked before queuing keep a
// component that is switched off and on again from starting twice.
void World::EnableComponent(Component& c) {
    GameObject& o = *c.gameObject_;
    if (!c.awakened_) {
        c.awakened_ = true;
        c.Awake();
        // Awake may have destroyed or deactivated its own object, in which case neither OnEnable
        // nor the queuing of Start may follow.
        if (o.destroyed_ || !o.activeInHierarchy()) return;
    }
    if (c.enabled_) c.OnEnable();
    if (!c.started_ && !c.startQueued_ && c.IsBehaviour()) {
        c.startQueued_ = true;
        pendingStarts_.push_back(&c);
    }
}

void World::DisableComponent(Component& c) {
    // A component that was never awakened hears no OnDisable.
    if (c.enabled_ && c.awakened_) c.OnDisable();
}

void World::OnBecameInactive(GameObject& object) {
    // Children that were inactive on their own already had their components disabled.
    auto visit = [this](auto& self, GameObject& o, bool isRoot) -> void {
        if (!isRoot && !o.activeSelf_) return;
        for (const auto& c : o.components_) {
            // Deactivation ends routines for good instead of pausing them; EnableComponent does
            // not bring them back.
            StopRoutinesOf(*c);
            DisableComponent(*c);
        }
        // A copy of the list, as a hook may move or add children during the walk.
        auto children = o.transform_.Children();
        for (Transform* child : children) self(self, child->gameObject(), false);
    };
    visit(visit, object, true);
}

// Works in passes over the whole tree: mark, then stop routines and disable, then OnDestroy. A
// hook therefore finds every object of the tree already counted as destroyed, and no OnDestroy
// runs before the last OnDisable. The memory stays until ReleaseDestroyed, so raw pointers held
// further up the call stack remain usable for the rest of the step.
void World::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    // Everything counts as absent at once, before any hook runs.
    std::vector<std::pair<GameObject*, bool>> tree;  // object, was active
    object->VisitTree([&](GameObject& o) {
        if (!o.destroyed_) tree.emplace_back(&o, o.live_ && o.activeInHierarchy());
        return true;
    });
    for (auto& [o, active] : tree) {
        o->destroyed_ = true;
        // Zero marks a slot without a live object; real generations are never zero, as
        // ReleaseDestroyed skips that value.
        liveGenerations_[o->handle_.index] = 0;
    }
    hasDestroyed_ = true;
    for (auto& [o, active] : tree) {
        for (const auto& c : o->components_) {
            StopRoutinesOf(*c);
            if (active) DisableComponent(*c);
        }
    }
    for (auto& [o, active] : tree)
        for (const auto& c : o->components_)
            if (c->awakened_) c->OnDestroy();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->destroyed_) return;
    // SwitchScene looks only at roots, so the mark has to go on the root, and the whole tree
    // around the object survives with it.
    Transform& root = object->transform_.Root();
    root.gameObject().scene_ = kKeptScene;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    // The first pass sees only kept objects and the second only the scene's own, so a kept object
    // wins over one in the scene with the same tag. Within a pass the earliest created is
    // returned.
    for (int pass = 0; pass < 2; ++pass)
        for (GameObject* o : objects_)
            if (!o->destroyed_ && o->live_ && o->IsKept() == (pass == 0) && o->tag == tag && o->activeInHierarchy())
                return o;
    return nullptr;
}

// Includes inactive roots and those not yet activated. The list is a copy, so callers may destroy
// objects while they go through it.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (GameObject* o : objects_)
        if (!o->destroyed_ && !o->transform_.GetParent()) roots.push_back(o);
    return roots;
}

void World::ReleaseDestroyed() {
    if (!hasDestroyed_) return;
    hasDestroyed_ = false;
    auto dead = [](const Component* c) { return c->gameObject_->destroyed_; };
    // The component lists are cleaned first because the test reads through each component to its
    // object, and both are freed further down.
    std::erase_if(components_, dead);
    std::erase_if(behaviours_, dead);
    std::erase_if(pendingStarts_, dead);
    std::vector<GameObject*> released;
    std::erase_if(objects_, [&](GameObject* o) {
        if (o->destroyed_) released.push_back(o);
        return o->destroyed_;
    });
    // Unlink from live parents, then free children before parents' bookkeeping matters.
    for (GameObject* o : released) {
        Transform* parent = o->transform_.parent_;
        if (parent && !parent->owner_->destroyed_) {
            // The parent's count of listening components includes those of the departing subtree,
            // so they are subtracted before the link is cut.
            parent->AddListeners(-o->transform_.listeners_);
            std::erase(parent->children_, &o->transform_);
        }
    }
    for (GameObject* o : released) {
        const std::uint32_t index = o->handle_.index;
        Slot& slot = slots_[index];
        slot.object.reset();
        ++slot.generation;
        // After the counter wraps it must not rest on 0, the mark of a dead slot in
        // liveGenerations_.
        if (slot.generation == 0) slot.generation = 1;
        freeSlots_.push_back(index);
    }
}

void World::DestroyEverything() {
    tearingDown_ = true;
    for (GameObject* root : RootObjects()) Destroy(root);
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    ReleaseDestroyed();
}

// ---------------------------------------------------------------- routines

std::uint64_t World::StartRoutine(Component& owner, Coroutine routine) {
    // Release hands the coroutine frame to the world, so each path from here must either store the
    // handle or destroy it.
    Coroutine::Handle h = routine.Release();
    if (!h) return 0;
    if (owner.gameObject_->destroyed_ || !owner.gameObject_->activeInHierarchy()) {
        h.destroy();  // an inactive object cannot run routines
        return 0;
    }
    const std::uint64_t id = nextRoutineId_++;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = id;
    entry->owner = &owner;
    entry->handle = h;
    routines_.push_back(std::move(entry));
    // The routine runs at once up to its first wait. One that ends without waiting is already
    // gone, and the caller gets 0, as for a routine that could not start.
    return ResumeEntry(id) ? id : 0;
}

World::RoutineEntry* World::FindRoutine(std::uint64_t id) {
    for (auto& r : routines_)
        if (r->id == id) return r.get();
    return nullptr;
}

void World::EraseRoutine(std::uint64_t id) {
    std::erase_if(routines_, [id](const auto& r) { return r->id == id; });
}

// Runs the routine to its next wait; false once it has ended (and been destroyed).
bool World::ResumeEntry(std::uint64_t id) {
    RoutineEntry* e = FindRoutine(id);
    if (!e || e->cancelled) return false;
    Coroutine::Handle h = e->handle;
    e->running = true;
    h.resume();
    // StopRoutine leaves a running entry in the list and only flags it, which this second lookup
    // relies on.
    e = FindRoutine(id);  // the routine may have started others
    e->running = false;
    if (h.done() || e->cancelled) {
        h.destroy();
        EraseRoutine(id);
        return false;
    }
    return true;
}

void World::StopRoutine(Component& owner, std::uint64_t id) {
    RoutineEntry* e = FindRoutine(id);
    if (!e || e->owner != &owner) return;
    if (e->running) {
        e->cancelled = true;  // destroyed once it suspends
        return;
    }
    e->handle.destroy();
    EraseRoutine(id);
}

void World::StopRoutinesOf(const Component& owner) {
    // The ids are gathered first because StopRoutine erases from the list being searched.
    std::vector<std::uint64_t> ids;
    for (auto& r : routines_)
        if (r->owner == &owner) ids.push_back(r->id);
    for (std::uint64_t id : ids) StopRoutine(const_cast<Component&>(owner), id);
}

// ---------------------------------------------------------------- the frame

void World::Frame(double realDeltaSeconds) {
    CurrentScope current(*this);
    // Written as a negation so that NaN becomes 0 too. The cap below then turns a stall of 2
    // seconds into 0.1.
    if (!(realDeltaSeconds >= 0)) realDeltaSeconds = 0;
    const double realDt = std::min(realDeltaSeconds, static_cast<double>(Time::kMaxFrameTime));
    ++time_.frameCount;
    time_.drawLead = 0;
    input_.BeginFrame();
    PollPlatformEvents(realDt);
    DeliverServiceNotices(realDt);
    if (!SystemsHoldGame()) {
        RunGameSteps(realDt);
    } else {
        // AdvanceTime does not run in a held frame, so the deltas are set here; otherwise those of
        // the last game step would linger.
        time_.deltaTime = 0;
        time_.unscaledDeltaTime = static_cast<float>(realDt);
    }
    FlushPreferences(realDt);
    RenderFrame();
}

void World::DisplayFrame(double realDeltaSeconds) {
    CurrentScope current(*this);
    if (!(realDeltaSeconds >= 0)) realDeltaSeconds = 0;
    const double realDt = std::min(realDeltaSeconds, static_cast<double>(Time::kMaxFrameTime));
    constexpr double frame = Time::kFrameSeconds;
    displayOwed_ += realDt;
    // The small margin keeps frames of exactly 1/60 s from owing none and then two.
    int owed = static_cast<int>(std::floor(displayOwed_ / frame + 1e-6));
    owed = std::min(owed, Time::kMaxFramesPerDisplayFrame);
    // The margin can leave a remainder just below zero, hence the lower bound. The upper one drops
    // whatever the cap left beyond a single frame.
    displayOwed_ = std::clamp(displayOwed_ - owed * frame, 0.0, frame);
    // Presses polled now count in the first logical frame to come, never in none or in two.
    if (owed > 0) input_.BeginFrame();
    PollPlatformEvents(realDt);
    DeliverServiceNotices(realDt);
    if (SystemsHoldGame()) {
        // Nothing is owed for time the game stood still.
        displayOwed_ = 0;
        owed = 0;
        time_.deltaTime = 0;
        time_.unscaledDeltaTime = static_cast<float>(realDt);
    }
    for (int i = 0; i < owed; ++i) {
        if (i > 0) input_.BeginFrame();
        ++time_.frameCount;
        RunGameSteps(frame);
    }
    // The remainder is real time and is scaled to game time: 0.005 s owed at a timeScale of 2
    // draws 0.01 s ahead.
    time_.drawLead = GameTimeHeld() ? 0 : displayOwed_ * time_.EffectiveTimeScale();
    FlushPreferences(realDt);
    RenderFrame();
}

void World::SetGameClock(double time, float deltaTime, double physicsLag) {
    if (std::isfinite(time) && time >= 0) time_.time = time;
    // Each value is checked by itself, so a bad one is skipped without discarding the others. The
    // limit of 10 seconds is the longest delta AdvanceTime can produce: a capped frame of 0.1 s at
    // the highest time scale of 100.
    if (std::isfinite(deltaTime) && deltaTime >= 0 && deltaTime <= Time::kMaxFrameTime * 100) time_.deltaTime = deltaTime;
    if (std::isfinite(physicsLag)) physicsAccumulator_ = std::clamp(physicsLag, 0.0, static_cast<double>(time_.fixedDeltaTime));
}

bool World::SystemsHoldGame() const {
    for (auto& s : systems_)
        if (s.system->HoldsGame()) return true;
    return false;
}

// The order matters: time moves first so that all later steps share one delta, pending Starts come
// before a component's first FixedUpdate or Update, and objects are released last so that pointers
// stay valid until the step is over.
void World::RunGameSteps(double dt) {
    StepSystems([](FrameSystem& s) { s.BeforeGameStep(); });
    AdvanceTime(dt);
    RunPendingStarts();
    RunPhysicsSteps();
    RunUpdates();
    ResumeRoutines();
    EvaluateAnimators();
    RunLateUpdates();
    ApplySceneLoadsAndRelease();
}

void World::PollPlatformEvents(double realDt) {
    StepSystems([&](FrameSystem& s) { s.PlatformEvents(realDt); });
}

void World::DeliverServiceNotices(double realDt) {
    StepSystems([&](FrameSystem& s) { s.DeliverNotices(realDt); });
}

// Each holder is listed at most once, so repeating a hold still takes a single release, and one
// holder's release leaves the others' holds in place.
void World::HoldGameTime(const void* holder, bool held) {
    const auto at = std::find(timeHolders_.begin(), timeHolders_.end(), holder);
    if (held && at == timeHolders_.end()) timeHolders_.push_back(holder);
    if (!held && at != timeHolders_.end()) timeHolders_.erase(at);
}

void World::AdvanceTime(double realDt) {
    time_.unscaledDeltaTime = static_cast<float>(realDt);
    time_.deltaTime = GameTimeHeld() ? 0.f : static_cast<float>(realDt * time_.EffectiveTimeScale());
    // unscaledTime and frameCount go on while game time is held; this counter stands still, as
    // does game time with its delta of 0.
    if (!GameTimeHeld()) ++time_.gameFrameCount;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realDt;
}

void World::RunPendingStarts() {
    std::vector<Component*> batch;
    // The queue is emptied before any Start runs, so a component created inside a Start waits for
    // the next call, and the loop never walks a vector that is growing.
    batch.swap(pendingStarts_);
    std::vector<Component*> waiting;
    for (Component* c : batch) {
        if (c->gameObject_->destroyed_) continue;
        if (!c->IsActiveAndEnabled()) {
            waiting.push_back(c);  // starts once it is enabled and active
            continue;
        }
        c->startQueued_ = false;
        c->started_ = true;
        c->Start();
    }
    // Those queued during this batch go after the ones still waiting, in creation order.
    waiting.insert(waiting.end(), pendingStarts_.begin(), pendingStarts_.end());
    pendingStarts_ = std::move(waiting);
}

template <class Hook>
void World::RunBehaviourHook(std::uint8_t emptyBit, Hook hook) {
    // Index loop: hooks may create components (appended, not yet started) or destroy others.
    const std::size_t count = behaviours_.size();
    // The count is fixed beforehand, so behaviours added by a hook wait for the next pass. The
    // second bound covers a hook that makes the list shorter.
    for (std::size_t i = 0; i < count && i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if ((c->emptyHooks_ & emptyBit) == 0 && c->started_ && c->enabled_ && !c->gameObject_->destroyed_ &&
            c->gameObject_->activeInHierarchy())
            hook(*c);
    }
}

void World::RunPhysicsSteps() {
    const double fixed = time_.fixedDeltaTime;
    physicsAccumulator_ += time_.deltaTime;
    int steps = 0;
    // With steps of 0.02 s and frames of 1/60 s the first frame runs none (0.0167 gathered), the
    // second one (0.0333, leaving 0.0133), and six frames make five steps. The tiny margin lets a
    // sum that rounding left a hair short still count as a full step.
    while (physicsAccumulator_ + 1e-9 >= fixed && steps < Time::kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= fixed;
        ++steps;
        RunBehaviourHook(Component::kNoFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        StepSystems([&](FrameSystem& s) { s.PhysicsStep(time_.fixedDeltaTime); });
    }
    // A backlog beyond one step is dropped. A frame worth 1 s of game time owes 50 steps, runs 8
    // and keeps 0.02 s instead of the remaining 0.84.
    if (steps == Time::kMaxPhysicsStepsPerFrame) physicsAccumulator_ = std::min(physicsAccumulator_, fixed);
}

void World::RunUpdates() {
    RunBehaviourHook(Component::kNoUpdate, [](Component& c) { c.Update(); });
}

void World::ResumeRoutines() {
    // Even a routine that is due waits: it would act in a world that stands still.
    if (GameTimeHeld()) return;
    std::vector<std::uint64_t> due;
    for (auto& r : routines_) {
        const auto& p = r->handle.promise();
        // The frame test keeps a routine that suspended earlier in this frame, say one started in
        // Update, from being resumed again in the same frame, even if its wait is zero. Ids are
        // collected first because a resumed routine may start or stop others; ResumeEntry ignores
        // an id that has gone.
        if (!r->cancelled && p.suspendFrame < time_.frameCount && time_.time >= p.resumeAt) due.push_back(r->id);
    }
    for (std::uint64_t id : due) ResumeEntry(id);
}

void World::EvaluateAnimators() {
    if (GameTimeHeld()) return;
    StepSystems([&](FrameSystem& s) { s.Animate(time_.deltaTime); });
}

void World::RunLateUpdates() {
    RunBehaviourHook(Component::kNoLateUpdate, [](Component& c) { c.LateUpdate(); });
}

void World::ApplySceneLoadsAndRelease() {
    if (pendingLoad_) {
        PendingLoad& load = *pendingLoad_;
        const bool async = load.prepared.valid();
        // A plain load takes effect in the step that asked for it. A threaded one asked for in
        // frame 100 switches in frame 101 at the earliest, and if the worker is still busy then,
        // get() blocks until it is done.
        if (!async || time_.frameCount > load.requestFrame) {
            // The request is moved out first, so a load asked for by a hook during SwitchScene is
            // stored as a new one and handled in a later step.
            auto pending = std::move(pendingLoad_);
            PreparedScene prepared;
            if (async) {
                prepared = pending->prepared.get();
            } else {
                const SceneDefinition& def = scenes_[static_cast<std::size_t>(pending->buildIndex)];
                if (def.prepare) prepared = def.prepare();
            }
            if (!prepared.error.empty()) {
                Log::Error(prepared.error);
                // Only the first line is kept for TakeSceneLoadFault, while the log and the
                // operation get the full text. The active scene stays as it was.
                sceneLoadFault_ = prepared.error.substr(0, prepared.error.find('\n'));
                if (pending->operation) {
                    pending->operation->failed = true;
                    pending->operation->error = prepared.error;
                }
            } else {
                SwitchScene(pending->buildIndex, std::move(prepared));
                if (pending->operation) pending->operation->isDone = true;
            }
        }
    }
    ReleaseDestroyed();
}

void World::FlushPreferences(double realDt) { prefs_->SaveAtFrameEnd(realDt); }

void World::RenderFrame() {
    StepSystems([&](FrameSystem& s) { s.Render(); });
}

void World::PrepareDraw() {
    CurrentScope current(*this);
    // Systems first: the animators' pending poses reach the joints before anything is laid out.
    StepSystems([&](FrameSystem& s) { s.PrepareDraw(); });
    RunBehaviourHook(Component::kNoWillDraw, [](Component& c) { c.OnWillDraw(); });
}

// ---------------------------------------------------------------- scenes

void World::SetSceneList(std::vector<SceneDefinition> scenes) { scenes_ = std::move(scenes); }

void World::SwitchScene(int buildIndex, PreparedScene prepared) {
    for (GameObject* root : RootObjects())
        if (!root->IsKept()) Destroy(root);
    // Freed at once so that firstNew below is a true boundary: entries from it on belong to the
    // new scene, which would not hold if dead ones were erased from objects_ later.
    ReleaseDestroyed();
    activeScene_ = buildIndex;
    activeSceneSlot_ = nextSceneSlot_++;
    const SceneDefinition& def = scenes_[static_cast<std::size_t>(buildIndex)];
    const std::size_t firstNew = objects_.size();
    ++constructionDepth_;
    if (def.build) def.build(*this, prepared.data.get());
    --constructionDepth_;
    std::vector<GameObject*> roots;
    // Roots that the build function activated itself, for example through Spawn, are already live
    // and are passed over. The rest are collected before any hook runs, since hooks may append to
    // objects_.
    for (std::size_t i = firstNew; i < objects_.size(); ++i)
        if (!objects_[i]->transform_.GetParent() && !objects_[i]->live_) roots.push_back(objects_[i]);
    for (GameObject* root : roots)
        if (!root->destroyed_) ActivateTree(*root);
    Trace::Emit("scene", {{"index", buildIndex}});
}

// Switches on the spot and frees the old scene's objects before it returns, whereas
// RequestSceneLoad leaves the switch to the end of the game step.
bool World::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("no scene with index " + std::to_string(buildIndex));
        return false;
    }
    const SceneDefinition& def = scenes_[static_cast<std::size_t>(buildIndex)];
    PreparedScene prepared;
    if (def.prepare) prepared = def.prepare();
    if (!prepared.error.empty()) {
        Log::Error(prepared.error);
        sceneLoadFault_ = prepared.error.substr(0, prepared.error.find('\n'));
        return false;
    }
    SwitchScene(buildIndex, std::move(prepared));
    return true;
}

// Reading the fault also clears it, so each one is handed out once.
std::string World::TakeSceneLoadFault() { return std::exchange(sceneLoadFault_, {}); }

void World::RequestSceneLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("no scene with index " + std::to_string(buildIndex));
        return;
    }
    // The last request wins and replaces one that is still waiting. If that one has a worker
    // running, letting go of its future waits for the worker to end.
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->buildIndex = buildIndex;
    pendingLoad_->requestFrame = time_.frameCount;
}

std::shared_ptr<AsyncOperation> World::RequestSceneLoadAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        op->failed = true;
        op->error = "no scene with index " + std::to_string(buildIndex);
        Log::Error(op->error);
        return op;
    }
    auto load = std::make_unique<PendingLoad>();
    load->buildIndex = buildIndex;
    load->requestFrame = time_.frameCount;
    load->operation = op;
    // Copied out so that the worker never touches scenes_, which SetSceneList may replace in the
    // meantime.
    auto prepare = scenes_[static_cast<std::size_t>(buildIndex)].prepare;
    // The level file is read and checked off the main thread; the switch waits for the next
    // frame's step 10 so that a run is the same whatever the worker's speed.
#ifdef __EMSCRIPTEN__
    // No threads in a page without cross-origin isolation: the work runs when the switch takes it.
    constexpr auto policy = std::launch::deferred;
#else
    constexpr auto policy = std::launch::async;
#endif
    load->prepared = std::async(policy, [prepare]() {
        return prepare ? prepare() : PreparedScene{};
    });
    pendingLoad_ = std::move(load);
    return op;
}

FrameSystem& World::AddSystem(std::unique_ptr<FrameSystem> system) {
    FrameSystem& ref = *system;
    // Taken from the object, not the pointer, so the system is filed under its concrete class.
    const std::type_index type(typeid(ref));
    InsertSystem(type, std::move(system));
    return ref;
}

void World::InsertSystem(std::type_index type, std::unique_ptr<FrameSystem> system) {
    const SystemRank rank = system->Rank();
    // Inserted before the first system of a higher rank: the list stays sorted, and systems of
    // equal rank run in the order they were added.
    auto at = std::find_if(systems_.begin(), systems_.end(),
                           [rank](const SystemEntry& e) { return e.system->Rank() > rank; });
    systems_.insert(at, SystemEntry{type, std::move(system)});
}

void World::SetPreferences(std::unique_ptr<PreferenceStore> store) {
    // Null stands for a plain PreferenceStore, so FlushPreferences can use prefs_ without a test.
    prefs_ = store ? std::move(store) : std::make_unique<PreferenceStore>();
}

// ---------------------------------------------------------------- scene manager

Scene SceneManager::GetActiveScene() { return Scene{World::Get().ActiveSceneIndex()}; }
int SceneManager::sceneCountInBuildSettings() { return World::Get().SceneCount(); }
void SceneManager::LoadScene(int buildIndex) { World::Get().RequestSceneLoad(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return World::Get().RequestSceneLoadAsync(buildIndex);
}

} // namespace mk
