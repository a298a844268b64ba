/*
 * Runs an animator controller on one object: it holds parameter values and per-layer playback,
 * fires clip events and poses the child transforms. Public calls go through EnsureBound, which
 * binds lazily and rebinds when the controller or its revision changes. Evaluate then chooses
 * transitions, advances time, fires events and samples the pose, writing it at once or keeping a
 * snapshot for ApplyPendingPose. Events and transform listeners can call back in, so the compiled
 * controller is held by a shared pointer during a step, and each layer's serial shows when its
 * playback was replaced.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/animation/AnimationEventTarget.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/CompiledAnimatorController.h"

namespace mk {
namespace {

using Compiled = CompiledAnimatorController;

// Relaxed ordering is enough for the increment: what counts is that each animator gets its own,
// larger number.
std::atomic<std::uint64_t> g_nextAnimatorSerial{1};
const std::string kNoName;

// A clip that loops many times within one step (a tiny length, a huge speed) fires its events
// for at most this many loops.
constexpr int kMaxLoopsPerStep = 16;

// Clip times come as floats: 1.2f lies a little above 1.2, where twelve steps of 0.1 end up.
// Exit times and event times count as reached this much early.
constexpr double kTimeSlack = 1e-6;

// Kept apart from -1, which records a lookup that found nothing, so a missing name isn't searched
// for again on every access.
constexpr int kNotLookedUp = -2;

// Parameter names by id slot, shared by every animator and world; names are only ever added.
struct ParameterNames {
    std::mutex mutex;
    std::deque<std::string> names;  // references stay valid as it grows

    static ParameterNames& Get() {
        static ParameterNames table;
        return table;
    }
    // The slot is the name's position in the list. It stays the same for the life of the process,
    // so an id can be made once and used with different controllers.
    std::int32_t SlotOf(std::string_view name) {
        const std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<std::int32_t>(i);
        names.emplace_back(name);
        return static_cast<std::int32_t>(names.size() - 1);
    }
    // The caller reads the string after the lock is released. That works because growing the deque
    // at its end doesn't move existing elements and no name is removed.
    const std::string* NameAt(std::int32_t slot) {
        const std::lock_guard lock(mutex);
        return slot >= 0 && static_cast<std::size_t>(slot) < names.size() ? &names[static_cast<std::size_t>(slot)] : nullptr;
    }
};

// Negative infinity is the marker Play takes for "keep the current time"; other values that aren't
// finite start the state at 0.
bool IsKeepTime(float t) { return std::isinf(t) && t < 0; }

// Floor rather than truncation, so backward playback wraps too: 2.25 gives 0.25 and -0.25 gives
// 0.75.
double LoopedTime(double normalized) { return normalized - std::floor(normalized); }

// Has playback passed k + at for some whole k >= 0, going from `from` (exclusive) to `to`?
bool Passed(double from, double to, double at) {
    at -= kTimeSlack;
    // Compares how many marks lie behind each end. For at = 0.5, going from 1.4 to 1.6 raises the
    // floor from 0 to 1, so a mark was passed; going from 0.2 to 0.4 leaves it at -1. Backward
    // movement can't raise it.
    const double last = std::floor(to - at);
    return last >= 0 && last > std::floor(from - at);
}

float Read(const Transform& t, AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::RotationZ: return t.GetLocalRotationZ();
    case AnimatedProperty::PositionX: return t.GetLocalPosition().x;
    case AnimatedProperty::PositionY: return t.GetLocalPosition().y;
    case AnimatedProperty::ScaleX: return t.GetLocalScale().x;
    case AnimatedProperty::ScaleY: return t.GetLocalScale().y;
    }
    return 0;
}

Transform* FindLiveChild(const Transform& parent, const std::string& name) {
    // A destroyed child lingers until the end of the frame; a fresh one of the same name wins.
    for (int i = 0; i < parent.ChildCount(); ++i) {
        Transform* child = parent.GetChild(i);
        if (child && !child->gameObject().IsDestroyed() && child->gameObject().name == name) return child;
    }
    return nullptr;
}

// What Transform does when told to notify, without copying child lists on every write.
void NotifyMoved(Transform& t) {
    // Listeners on the object run before its descendants are visited. The loops go by index and
    // read the size again each time, since a listener may add components or children.
    const auto& components = t.gameObject().Components();
    for (std::size_t i = 0; i < components.size(); ++i) components[i]->OnTransformChanged();
    for (int i = 0; i < t.ChildCount(); ++i)
        if (Transform* child = t.GetChild(i)) NotifyMoved(*child);
}

} // namespace

Animator::Animator() : creationSerial_(g_nextAnimatorSerial.fetch_add(1, std::memory_order_relaxed)) {}
Animator::~Animator() = default;

// ---------------------------------------------------------------- lifecycle

void Animator::Awake() {
    if (registered_) return;
    gameObject().world().System<AnimationSystem>().Add(*this);
    registered_ = true;
}

void Animator::OnEnable() {
    // Playback restarts only if the preceding disable asked for it.
    if (!resetOnEnable_) return;
    resetOnEnable_ = false;
    // Without a binding there is nothing to reset; EnsureBound resets playback when it binds.
    if (compiled_) ResetPlayback();
}

void Animator::OnDisable() {
    if (!keepStateOnDisable) resetOnEnable_ = true;
}

void Animator::OnDestroy() {
    if (!registered_) return;
    registered_ = false;
    // FindSystem may give null, in which case there is no list left to leave.
    if (auto* system = gameObject().world().FindSystem<AnimationSystem>()) system->Remove(*this);
}

// ---------------------------------------------------------------- binding

bool Animator::EnsureBound() const {
    const AnimatorController* c = controller.get();
    if (!c) {
        if (compiled_) Unbind();
        return false;
    }
    const std::uint64_t revision = c->Revision();
    // The revision is compared as well as the pointer, so an edited controller is compiled anew
    // even though the object is the same.
    if (compiled_ && c == boundController_ && revision == boundRevision_) return true;
    // The waiting pose belongs to the old binding's targets: it lands before they are dropped.
    // Animators are never const objects; only the getters that bind lazily are.
    if (posePending_) const_cast<Animator*>(this)->ApplyPendingPose();
    compiled_ = c->Compiled();
    boundController_ = c;
    boundRevision_ = revision;
    // The layers must have their new size before ResetPlayback, which walks layers_ to put each
    // one in its default state.
    layers_.assign(compiled_->layers.size(), LayerRuntime{});
    ResetPlayback();
    links_.assign(compiled_->targets.size(), TargetLink{});
    needResolve_ = true;
    // The cached entries hold indices into the old controller's parameter list.
    idIndex_.clear();
    return true;
}

void Animator::Unbind() const {
    // The pose has to go out before compiled_ is dropped, because ApplyPendingPose gives up
    // without it.
    if (posePending_) const_cast<Animator*>(this)->ApplyPendingPose();
    compiled_.reset();
    boundController_ = nullptr;
    boundRevision_ = 0;
    values_.clear();
    layers_.clear();
    links_.clear();
    needResolve_ = true;
    idIndex_.clear();
}

void Animator::ResetPlayback() const {
    values_.resize(compiled_->parameters.size());
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const auto& p = compiled_->parameters[i];
        values_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        // The serial survives the reset and moves on, so a FireEvents loop that is running notices
        // that the playback it was reading is gone.
        const std::uint32_t serial = layers_[li].serial + 1;
        layers_[li] = LayerRuntime{};
        layers_[li].current.state = compiled_->layers[li].defaultState;
        layers_[li].serial = serial;
    }
}

void Animator::Rebind() {
    // If the binding is still current, playback and parameters are left alone; just the transforms
    // are looked up again, in the next Evaluate.
    if (EnsureBound()) needResolve_ = true;
}

// ---------------------------------------------------------------- parameters

int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type) const {
    // Binding first means a value set before the first step is stored at once and is still there
    // when that step runs.
    if (!EnsureBound()) return -1;
    const int index = compiled_->FindParameter(name);
    // A parameter of another type counts as missing: SetFloat on an Int parameter does nothing,
    // and GetFloat on it gives 0.
    if (index < 0 || compiled_->parameters[static_cast<std::size_t>(index)].type != type) return -1;
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = ParameterIndex(name, AnimatorParameterType::Bool);
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    const int i = ParameterIndex(name, AnimatorParameterType::Float);
    if (i >= 0) values_[static_cast<std::size_t>(i)].f = value;
}
void Animator::SetInteger(std::string_view name, std::int32_t value) {
    const int i = ParameterIndex(name, AnimatorParameterType::Int);
    if (i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.f;
}
std::int32_t Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
bool Animator::HasParameter(std::string_view name) const {
    return EnsureBound() && compiled_->FindParameter(name) >= 0;
}

AnimatorParameterId Animator::ParameterId(std::string_view name) { return {ParameterNames::Get().SlotOf(name)}; }

Animator::ParameterValue* Animator::LookUpValue(AnimatorParameterId id, AnimatorParameterType type) {
    if (id.slot < 0 || !EnsureBound()) return nullptr;
    const auto slot = static_cast<std::size_t>(id.slot);
    // The table is indexed by the process-wide slot, not by this controller's parameters, so it
    // grows to the highest slot used here.
    if (slot >= idIndex_.size()) idIndex_.resize(slot + 1);
    IdEntry& e = idIndex_[slot];
    if (e.index == kNotLookedUp) {
        const std::string* name = ParameterNames::Get().NameAt(id.slot);
        e.index = name ? compiled_->FindParameter(*name) : -1;
        if (e.index >= 0) e.type = compiled_->parameters[static_cast<std::size_t>(e.index)].type;
    }
    // The type is checked on each call because one id may be used through accessors of different
    // types. The pointer leads into values_ and must not be kept across a rebinding.
    return e.index >= 0 && e.type == type ? &values_[static_cast<std::size_t>(e.index)] : nullptr;
}

// ---------------------------------------------------------------- states

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // A negative layer means the base layer here, whereas LayerAt, used by the getters, treats it
    // as missing.
    const int li = layer < 0 ? 0 : layer;
    auto fail = [&](const std::string& why) { Log::Error("Animator.Play on \"" + gameObject().name + "\": " + why); };
    if (!EnsureBound()) return fail("no controller to play \"" + std::string(stateName) + "\"");
    if (static_cast<std::size_t>(li) >= layers_.size()) return fail("there is no layer " + std::to_string(li));
    const int state = compiled_->layers[static_cast<std::size_t>(li)].FindState(stateName);
    if (state < 0)
        return fail("state \"" + std::string(stateName) + "\" does not exist on layer " + std::to_string(li));
    LayerRuntime& L = layers_[static_cast<std::size_t>(li)];
    double time = 0;
    if (IsKeepTime(normalizedTime)) {
        // When asked to keep the time, a state already playing without a fade is left untouched.
        // If it is the one fading in, it carries on from its time there; otherwise it starts at 0.
        if (L.next.state < 0 && L.current.state == state) return;
        if (L.next.state == state) time = L.next.time;
    } else if (std::isfinite(normalizedTime)) {
        time = normalizedTime;
    }
    // Previous and current time are equal, so no stretch has been played yet. The final flag lets
    // an event lying exactly on the start time fire in the next step.
    L.current = Playback{state, time, time, true};
    L.next = Playback{};
    L.fadeElapsed = L.fadeDuration = 0;
    // Tells a FireEvents loop on this layer that its playback was replaced, even if the same state
    // was started again.
    ++L.serial;
}

const Animator::LayerRuntime* Animator::LayerAt(int layer) const {
    if (!EnsureBound() || layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return nullptr;
    return &layers_[static_cast<std::size_t>(layer)];
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    const LayerRuntime* L = LayerAt(layer);
    if (!L || L->current.state < 0) return kNoName;
    // The reference points into the compiled controller, so it is good only as long as that is
    // kept alive; a rebinding can end it.
    return compiled_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(L->current.state)].name;
}

const std::string& Animator::GetNextStateName(int layer) const {
    const LayerRuntime* L = LayerAt(layer);
    if (!L || L->next.state < 0) return kNoName;
    return compiled_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(L->next.state)].name;
}

double Animator::GetCurrentStateNormalizedTime(int layer) const {
    const LayerRuntime* L = LayerAt(layer);
    return L ? L->current.time : 0.0;
}

bool Animator::IsInTransition(int layer) const {
    const LayerRuntime* L = LayerAt(layer);
    return L && L->next.state >= 0;
}

bool Animator::HasState(std::string_view stateName, int layer) const {
    // LayerAt comes first because it binds and checks the range, which the use of compiled_ after
    // it relies on.
    return LayerAt(layer) && compiled_->layers[static_cast<std::size_t>(layer)].FindState(stateName) >= 0;
}

int Animator::LayerCount() const { return EnsureBound() ? static_cast<int>(layers_.size()) : 0; }

// ---------------------------------------------------------------- one step

void Animator::Evaluate(float deltaTime, PoseTiming timing) {
    if (!EnsureBound()) return;
    const std::shared_ptr<const Compiled> keep = compiled_;  // an event may rebind
    const Compiled& c = *keep;
    float step = deltaTime * speed;
    if (!std::isfinite(step)) step = 0;
    const int layerCount = static_cast<int>(c.layers.size());
    // Transitions are judged before time moves, so an exit time reached in one step takes effect
    // at the start of the next. Layers are all judged on the same parameter values, as events run
    // later.
    for (int li = 0; li < layerCount; ++li) EvaluateTransitions(c, li);
    for (int li = 0; li < layerCount; ++li) Advance(c, li, step);
    // False means the object was destroyed, the animator turned off or the controller rebound by
    // an event. The layers and values may then belong to another binding, so no pose is taken.
    if (!FireEvents(keep)) return;
    // Done after the events, so parts they have just created are found in this same step.
    if (needResolve_) ResolveTargets();
    if (timing == PoseTiming::Now) {
        // This pose replaces one still waiting from an earlier step, which would otherwise
        // overwrite it at the next draw.
        posePending_ = false;
        SamplePose(c, layers_, values_);
        WritePose(c);
    } else {
        // Only what the sample reads is kept; parameters and states may change before the draw.
        pendingLayers_ = layers_;
        pendingValues_ = values_;
        posePending_ = true;
    }
    NoteLostTargets();
}

void Animator::ApplyPendingPose() {
    if (!posePending_) return;
    // Cleared before writing, so a transform listener that comes back through EnsureBound doesn't
    // apply the same pose again.
    posePending_ = false;
    // A rebinding applies the pose first, so the binding is still the one it was sampled for.
    if (!compiled_) return;
    const std::shared_ptr<const Compiled> keep = compiled_;  // a transform listener may rebind
    SamplePose(*keep, pendingLayers_, pendingValues_);
    WritePose(*keep);
}

int Animator::MotionClips(const Compiled& c, int layer, int state, const std::vector<ParameterValue>& values,
                          Weighted out[2]) const {
    // The weights add up to 1. The parameter values are passed in because a waiting pose is
    // sampled with the ones kept at its step, not with the present ones.
    const Compiled::Motion& m = c.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].motion;
    if (m.clip >= 0) {
        out[0] = {m.clip, 1.f};
        return 1;
    }
    const auto& children = m.children;
    if (children.empty()) return 0;
    // A blend without a parameter behaves as if its value were 0.
    const float v = m.parameter >= 0 ? values[static_cast<std::size_t>(m.parameter)].f : 0.f;
    if (!(v > children.front().first)) {  // NaN too
        out[0] = {children.front().second, 1.f};
        return 1;
    }
    if (v >= children.back().first) {
        out[0] = {children.back().second, 1.f};
        return 1;
    }
    const auto upper = std::upper_bound(children.begin(), children.end(), v,
                                        [](float value, const std::pair<float, int>& child) { return value < child.first; });
    const auto lower = upper - 1;
    // With children at 2 and 6 and v = 3, u is 0.25, giving weights 0.75 and 0.25. The search
    // relies on ascending thresholds, and as v lies below the upper one and not below the lower,
    // the divisor is above 0.
    const float u = (v - lower->first) / (upper->first - lower->first);
    out[0] = {lower->second, 1.f - u};
    out[1] = {upper->second, u};
    return 2;
}

double Animator::MotionLength(const Compiled& c, int layer, int state) const {
    Weighted w[2];
    const int n = MotionClips(c, layer, state, w);
    // A state without clips runs as if it were one second long, so its time advances and its exit
    // times can still be reached.
    if (n == 0) return 1.0;
    double length = 0;
    // A blend's length is the weighted mean: 1 s at 0.75 and 2 s at 0.25 make 1.25 s. Both clips
    // thus share one normalized time.
    for (int i = 0; i < n; ++i)
        length += static_cast<double>(w[i].weight) * c.clips[static_cast<std::size_t>(w[i].clip)].clip->SafeLength();
    return std::max(length, static_cast<double>(AnimationClip::kMinLength));
}

double Animator::StateRate(const Compiled& c, int layer, int state) const {
    const Compiled::State& s = c.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    double rate = s.speed;
    if (s.speedParameter >= 0) rate *= values_[static_cast<std::size_t>(s.speedParameter)].f;
    // A rate that isn't finite stops the state. A negative one is kept and plays it backwards.
    return std::isfinite(rate) ? rate : 0.0;
}

bool Animator::Holds(const Compiled& c, int layer, int transition) const {
    const Compiled::Transition& t = c.layers[static_cast<std::size_t>(layer)].transitions[static_cast<std::size_t>(transition)];
    // With neither a condition nor an exit time, nothing could trigger the transition, so it
    // doesn't fire.
    if (t.conditions.empty() && !t.hasExitTime) return false;
    if (t.hasExitTime) {
        const Playback& p = layers_[static_cast<std::size_t>(layer)].current;
        // Below 1 the exit time comes round in each loop and counts just for the step that passes
        // it: 0.75 is met when going from 1.7 to 1.8. From 1 up it is measured from the state's
        // start and stays met, so conditions may become true later.
        const bool reached = t.exitTime >= 1 ? p.time >= t.exitTime - kTimeSlack : Passed(p.previous, p.time, t.exitTime);
        if (!reached) return false;
    }
    for (const Compiled::Condition& cond : t.conditions) {
        if (cond.parameter < 0) return false;
        const ParameterValue& v = values_[static_cast<std::size_t>(cond.parameter)];
        const bool isInt = c.parameters[static_cast<std::size_t>(cond.parameter)].type == AnimatorParameterType::Int;
        // A double holds any 32-bit integer exactly, which a float doesn't, so large Int values
        // compare correctly.
        const double number = isInt ? static_cast<double>(v.i) : static_cast<double>(v.f);
        const double threshold = cond.threshold;
        bool holds = false;
        switch (cond.mode) {
        case AnimatorConditionMode::If: holds = v.b; break;
        case AnimatorConditionMode::IfNot: holds = !v.b; break;
        case AnimatorConditionMode::Greater: holds = number > threshold; break;
        case AnimatorConditionMode::Less: holds = number < threshold; break;
        case AnimatorConditionMode::Equals: holds = number == threshold; break;
        case AnimatorConditionMode::NotEqual: holds = number != threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::EvaluateTransitions(const Compiled& c, int layer) {
    LayerRuntime& L = layers_[static_cast<std::size_t>(layer)];
    // A cross-fade runs to its end; only Play cuts it short.
    if (L.next.state >= 0 || L.current.state < 0) return;
    const Compiled::Layer& def = c.layers[static_cast<std::size_t>(layer)];
    auto fire = [&](int index) {
        const Compiled::Transition& t = def.transitions[static_cast<std::size_t>(index)];
        const Playback entered{t.destination, t.offset, t.offset, true};
        // Counted here as well as at the end of the fade, since both change which playback the
        // layer's events come from.
        ++L.serial;
        // Without a duration there is no fade: the new state replaces the current one at once and
        // next stays empty.
        if (t.duration <= 0) {
            L.current = entered;
            return;
        }
        L.next = entered;
        L.fadeElapsed = 0;
        L.fadeDuration = t.duration;
    };
    // Any-state transitions go before the state's own, and within each list the first that holds
    // wins, so the order in the lists is their priority.
    for (int index : def.anyState) {
        const Compiled::Transition& t = def.transitions[static_cast<std::size_t>(index)];
        // Without this, a condition that stays true would restart the state on every step.
        if (t.destination == L.current.state && !t.canTransitionToSelf) continue;
        if (Holds(c, layer, index)) return fire(index);
    }
    for (int index : def.states[static_cast<std::size_t>(L.current.state)].transitions)
        if (Holds(c, layer, index)) return fire(index);
}

void Animator::Advance(const Compiled& c, int layer, float step) {
    LayerRuntime& L = layers_[static_cast<std::size_t>(layer)];
    auto move = [&](Playback& p) {
        if (p.state < 0) return;
        // Set even if the time then stays put, so a later exit time or event check doesn't see the
        // last step's stretch again.
        p.previous = p.time;
        // Turns seconds into normalized time: a step of 0.1 at rate 2 over a length of 0.5 moves
        // it by 0.4.
        const double delta = step * StateRate(c, layer, p.state) / MotionLength(c, layer, p.state);
        if (std::isfinite(delta)) p.time += delta;
    };
    move(L.current);
    if (L.next.state < 0) return;
    move(L.next);
    // The absolute value lets a fade finish under a negative speed too. At speed 0 it stands
    // still.
    L.fadeElapsed += std::fabs(step);
    if (L.fadeElapsed >= L.fadeDuration) {
        // The new state keeps its times and its start flag, so FireEvents, which runs next, still
        // sees the stretch it just played.
        L.current = L.next;
        L.next = Playback{};
        L.fadeElapsed = L.fadeDuration = 0;
        ++L.serial;
    }
}

bool Animator::FireEvents(const std::shared_ptr<const Compiled>& keep) {
    const Compiled& c = *keep;
    for (std::size_t li = 0; li < c.layers.size(); ++li) {
        LayerRuntime& L = layers_[li];
        // Only the state being faded in speaks; the one being left is already silent.
        Playback& p = L.next.state >= 0 ? L.next : L.current;
        // Taken even if nothing fires below, so the start counts in the first step only.
        const bool includeStart = std::exchange(p.includeStart, false);
        // Backward playback fires no events.
        if (p.state < 0 || !(p.time >= p.previous)) continue;
        Weighted w[2];
        const int n = MotionClips(c, static_cast<int>(li), p.state, w);
        if (n == 0) continue;
        // A blend speaks through its heaviest clip, so an event shared by its clips fires once.
        const Weighted& dominant = n == 2 && w[1].weight > w[0].weight ? w[1] : w[0];
        const Compiled::Clip& clip = c.clips[static_cast<std::size_t>(dominant.clip)];
        if (clip.events.empty()) continue;
        // Copied because an operation may replace the playback that p refers to while the loop is
        // still running.
        const double from = p.previous, to = p.time;
        const std::uint32_t serial = L.serial;
        const double firstLoop = std::max(0.0, std::floor(from));
        // A clip that doesn't loop has loop 0 alone. The slack lets an event at 0 in the next loop
        // fire when the time ends a hair below a whole number.
        const double lastLoop = clip.clip->loop ? std::floor(to + kTimeSlack) : 0.0;
        bool stateChanged = false;
        int loops = 0;
        for (double k = firstLoop; k <= lastLoop && loops < kMaxLoopsPerStep && !stateChanged; k += 1, ++loops) {
            for (const AnimationEvent& e : clip.events) {
                // For an event at 0.1 and a step from 0.9 to 1.2, loop 0 gives 0.1, which is long
                // past, and loop 1 gives 1.1, which fires.
                const double at = k + e.normalizedTime - kTimeSlack;
                // The start is normally exclusive, so an event isn't fired by two neighbouring
                // steps. On entering at 0, an event at 0 lies at -1e-6, which only the widened
                // bound of -2e-6 lets in.
                const bool inStep = at <= to && (at > from || (includeStart && at > from - 2 * kTimeSlack));
                if (!inStep) continue;
                // The binding is compared before layers_ is read again below, because a rebinding
                // may have left fewer layers.
                if (!Dispatch(c, e.functionName) || compiled_ != keep) return false;
                // The rest of this clip's events belong to a playback that has ended; the other
                // layers still get theirs.
                if (layers_[li].serial != serial) {
                    stateChanged = true;  // the operation started another state
                    break;
                }
            }
        }
    }
    return true;
}

bool Animator::Dispatch(const Compiled& c, const std::string& functionName) {
    GameObject& object = gameObject();
    const auto& components = object.Components();
    // Asked after each call, since any operation may destroy the object or turn the animator off;
    // the remaining components then hear nothing more.
    auto stillHere = [&] { return !object.IsDestroyed() && IsActiveAndEnabled(); };
    // Indexed: an operation may add components.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (auto* target = dynamic_cast<AnimationEventTarget*>(component)) {
            target->OnAnimationEvent(functionName);
            if (!stillHere()) return false;
        }
        for (const AnimationEventBinding& binding : c.eventBindings) {
            if (binding.functionName != functionName || !binding.invoke) continue;
            binding.invoke(*component);
            if (!stillHere()) return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- the pose

float Animator::RestValueOf(Transform& t, AnimatedProperty property) {
    const Ref<Transform> ref(&t);
    for (const RestValue& r : restPose_)
        if (r.property == property && r.transform == ref) return r.value;
    // The value is remembered the first time a property is bound. Reading it again at a later
    // lookup would take an animated pose for the rest pose.
    const float value = Read(t, property);
    restPose_.push_back({ref, property, value});
    return value;
}

void Animator::ResolveTargets() {
    const Compiled& c = *compiled_;
    needResolve_ = false;
    const std::size_t bindings = c.bindings.size();
    defaults_.assign(bindings, 0.f);
    pose_.assign(bindings, 0.f);
    delta_.assign(bindings, 0.f);
    bindingLive_.assign(bindings, 0);
    links_.resize(c.targets.size());
    // Rest values of destroyed transforms can't match again and would only pile up as parts are
    // replaced.
    std::erase_if(restPose_, [](const RestValue& r) { return !r.transform; });
    for (std::size_t ti = 0; ti < c.targets.size(); ++ti) {
        const Compiled::Target& target = c.targets[ti];
        // The path starts at the animator's own transform, so a target without segments is the
        // animated object itself.
        Transform* t = &transform();
        for (const std::string& segment : target.segments) {
            t = FindLiveChild(*t, segment);
            if (!t) break;
        }
        links_[ti] = TargetLink{Ref<Transform>(t), t != nullptr};
        if (!t) continue;  // a part this model doesn't have
        for (int property = 0; property < kAnimatedPropertyCount; ++property) {
            const int b = target.binding[static_cast<std::size_t>(property)];
            if (b < 0) continue;
            // Bindings left at 0 have no transform here, and AddStatePose skips their curves.
            bindingLive_[static_cast<std::size_t>(b)] = 1;
            defaults_[static_cast<std::size_t>(b)] = RestValueOf(*t, static_cast<AnimatedProperty>(property));
        }
    }
}

void Animator::AddStatePose(const Compiled& c, int layer, const Playback& p, float weight,
                            const std::vector<ParameterValue>& values) {
    if (p.state < 0 || !(weight > 0)) return;
    Weighted w[2];
    const int n = MotionClips(c, layer, p.state, values, w);
    for (int i = 0; i < n; ++i) {
        const float clipWeight = weight * w[i].weight;
        if (!(clipWeight > 0)) continue;
        const Compiled::Clip& entry = c.clips[static_cast<std::size_t>(w[i].clip)];
        const AnimationClip& clip = *entry.clip;
        // A looping clip wraps. Others hold their last frame past the end, or the first before the
        // start, though the state's time runs on.
        const double normalized = clip.loop ? LoopedTime(p.time) : std::clamp(p.time, 0.0, 1.0);
        const float seconds = static_cast<float>(normalized * clip.SafeLength());
        // Bounded by both lists, as each track is paired with its binding by index.
        const std::size_t tracks = std::min(clip.tracks.size(), entry.trackBinding.size());
        for (std::size_t j = 0; j < tracks; ++j) {
            const int b = entry.trackBinding[j];
            if (b < 0 || !bindingLive_[static_cast<std::size_t>(b)]) continue;
            const float value = clip.tracks[j].curve.Evaluate(seconds);
            if (!std::isfinite(value)) continue;  // the part keeps the lower layers' value
            const std::size_t k = static_cast<std::size_t>(b);
            // Adds the weighted distance from the lower layers' pose. With a pose of 10 and values
            // 20 and 30 at weights 0.75 and 0.25, the sum is 7.5 + 5 = 12.5, which leads to 22.5,
            // their weighted mean. A clip without this track leaves its share at the lower pose.
            delta_[k] += clipWeight * (value - pose_[k]);
        }
    }
}

void Animator::SamplePose(const Compiled& c, const std::vector<LayerRuntime>& layers,
                          const std::vector<ParameterValue>& values) {
    // Each sample starts from the rest values, so a property the playing clips don't touch returns
    // to rest instead of keeping its last pose.
    std::copy(defaults_.begin(), defaults_.end(), pose_.begin());
    for (std::size_t li = 0; li < c.layers.size(); ++li) {
        const float layerWeight = c.layers[li].weight;
        if (!(layerWeight > 0)) continue;
        std::fill(delta_.begin(), delta_.end(), 0.f);
        const LayerRuntime& L = layers[li];
        const int layer = static_cast<int>(li);
        if (L.next.state >= 0) {
            // 0.1 s into a fade of 0.4 s gives 0.25, so the old state still counts for 0.75.
            const float alpha = L.fadeDuration > 0 ? std::clamp(L.fadeElapsed / L.fadeDuration, 0.f, 1.f) : 1.f;
            AddStatePose(c, layer, L.current, 1.f - alpha, values);
            AddStatePose(c, layer, L.next, alpha, values);
        } else {
            AddStatePose(c, layer, L.current, 1.f, values);
        }
        // Added after both states are in, because AddStatePose measures against pose_; changing it
        // between them would skew the second one.
        for (std::size_t k = 0; k < pose_.size(); ++k) pose_[k] += layerWeight * delta_[k];
    }
}

void Animator::WritePose(const Compiled& c) {
    auto valueOf = [&](const Compiled::Target& target, AnimatedProperty property, float current) {
        const int b = target.binding[static_cast<std::size_t>(property)];
        // A property the controller doesn't animate keeps whatever value the transform has now.
        if (b < 0) return current;
        const float v = pose_[static_cast<std::size_t>(b)];
        return std::isfinite(v) ? v : current;
    };
    for (std::size_t ti = 0; ti < links_.size(); ++ti) {
        if (!links_[ti].found) continue;
        Transform* t = links_[ti].transform.get();
        if (!t) continue;  // destroyed: NoteLostTargets looks again
        const Compiled::Target& target = c.targets[ti];
        bool changed = false;
        const float rotation = t->GetLocalRotationZ();
        const float newRotation = valueOf(target, AnimatedProperty::RotationZ, rotation);
        // Equal values are not written, so a part at rest sends no notifications through its
        // subtree.
        if (newRotation != rotation) {
            // False holds back the setter's own notification; NotifyMoved below sends one for
            // rotation, position and scale together.
            t->SetLocalRotationZ(newRotation, false);
            changed = true;
        }
        const Vector3 position = t->GetLocalPosition();
        const Vector3 newPosition{valueOf(target, AnimatedProperty::PositionX, position.x),
                                  valueOf(target, AnimatedProperty::PositionY, position.y), position.z};
        if (!(newPosition == position)) {
            t->SetLocalPosition(newPosition, false);
            changed = true;
        }
        const Vector3 scale = t->GetLocalScale();
        const Vector3 newScale{valueOf(target, AnimatedProperty::ScaleX, scale.x),
                               valueOf(target, AnimatedProperty::ScaleY, scale.y), scale.z};
        if (!(newScale == scale)) {
            t->SetLocalScale(newScale, false);
            changed = true;
        }
        if (changed) NotifyMoved(*t);
    }
}

// The found flag separates a part that was lost from one this model lacks; without it a missing
// part would force a new lookup on every step.
void Animator::NoteLostTargets() {
    // Checked at the step, whether the pose is written now or later, so that parts are found
    // again at the same step either way.
    for (const TargetLink& link : links_)
        if (link.found && !link.transform) {
            needResolve_ = true;  // the part was destroyed; look again next step
            return;
        }
}

} // namespace mk
