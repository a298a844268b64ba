/*
 * Holds the authored state machine and turns it into a form where names are replaced by indices.
 * Authoring calls append parameters, layers, states and transitions and raise the revision;
 * Compiled() builds again only when that revision differs from the one it last built. Build
 * resolves parameters first, then each layer's states, then that layer's transitions, since each
 * step looks up names the earlier ones recorded. Along the way ClipTable gathers the clips and
 * numbers the properties they animate. Faults in the definition are logged and the faulty piece is
 * skipped or given index -1, so the rest still compiles.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Log.h"
#include "platform/animation/CompiledAnimatorController.h"

namespace mk {
namespace {

using Compiled = CompiledAnimatorController;

// Used in error lines only; the fallback after the switch covers a value outside the enum.
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "integer";
    case AnimatorParameterType::Bool: return "bool";
    }
    return "?";
}

// A false result makes Build log an error and store parameter index -1 for the condition, for
// example when Equals names a float.
bool ConditionFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot: return type == AnimatorParameterType::Bool;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less: return type != AnimatorParameterType::Bool;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual: return type == AnimatorParameterType::Int;
    }
    return false;
}

// Empty segments are dropped, so "a//b/" gives "a" and "b", and an empty path gives no segments.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash, find returns npos; min turns that into the path's end, so the
        // last segment is taken and the loop then stops.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) segments.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return segments;
}

// Replaces NaN and both infinities. The sorts and clamps below need this, because NaN has no place
// in an ordering.
float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Collects the clips and the (path, property) pairs they animate, each once.
class ClipTable {
public:
    // Keeps a reference to the result under construction, so the table must not outlive it.
    explicit ClipTable(Compiled& out) : out_(out) {}

    // Returns the clip's index in out_.clips, or -1 for a null clip. Clips are matched by pointer:
    // two separate clips with equal contents get two entries.
    int Add(const std::shared_ptr<const AnimationClip>& clip) {
        if (!clip) return -1;
        for (std::size_t i = 0; i < out_.clips.size(); ++i)
            if (out_.clips[i].clip == clip) return static_cast<int>(i);
        Compiled::Clip entry;
        entry.clip = clip;
        for (const AnimationTrack& track : clip->tracks) {
            // When two tracks of one clip animate the same property of the same path, the first
            // keeps the binding and later ones get -1. The entry is still pushed so that
            // trackBinding stays parallel to the clip's tracks: bindings 4, 7, 4 are stored as 4,
            // 7, -1.
            const int binding = BindingFor(track.path, track.property);
            const bool repeated = std::find(entry.trackBinding.begin(), entry.trackBinding.end(), binding) !=
                                  entry.trackBinding.end();
            entry.trackBinding.push_back(repeated ? -1 : binding);
        }
        // Event times end up within 0 to 1, so 1.5 becomes 1 and NaN becomes 0. The stable sort
        // then orders them by time and keeps the clip's order for events at the same time.
        for (const AnimationEvent& e : clip->events)
            entry.events.push_back({std::clamp(FiniteOr(e.normalizedTime, 0.f), 0.f, 1.f), e.functionName});
        std::stable_sort(entry.events.begin(), entry.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.normalizedTime < b.normalizedTime; });
        out_.clips.push_back(std::move(entry));
        return static_cast<int>(out_.clips.size() - 1);
    }

private:
    // Finds or creates the index for one property of one path. The key is rebuilt from the
    // segments, so "a/b" and "/a/b/" share a single target, which keeps the spelling seen first.
    int BindingFor(const std::string& path, AnimatedProperty property) {
        const std::vector<std::string> segments = SplitPath(path);
        std::string key;
        for (const auto& s : segments) key += s + "/";
        // The map stores the index the new target is about to get, so the push_back below must
        // follow before anything else adds a target.
        auto [it, added] = targetByPath_.try_emplace(key, static_cast<int>(out_.targets.size()));
        if (added) out_.targets.push_back({path, segments, {-1, -1, -1, -1, -1}});
        // Taken after the push_back, which may move the targets. Adding to bindings below leaves
        // this reference valid because that is a separate vector.
        Compiled::Target& target = out_.targets[static_cast<std::size_t>(it->second)];
        int& slot = target.binding[static_cast<std::size_t>(property)];
        // Slots are indexed by the property's enum value; -1 means no track has asked for that
        // property yet.
        if (slot < 0) {
            slot = static_cast<int>(out_.bindings.size());
            out_.bindings.push_back({it->second, property});
        }
        return slot;
    }

    Compiled& out_;
    std::map<std::string, int> targetByPath_;
};

} // namespace

// ---------------------------------------------------------------- authoring

AnimatorController::AnimatorController() { layers_.push_back({"Base Layer", 1.f, {}, {}, {}}); }
AnimatorController::~AnimatorController() = default;

// The returned pointer refers into a vector, so adding another parameter can invalidate it.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

// A refused duplicate leaves the first declaration in force, even if the kinds differ, and doesn't
// raise the revision.
AnimatorController& AnimatorController::AddParameter(AnimatorParameter parameter) {
    if (FindParameter(parameter.name)) {
        Log::Error("animator controller: parameter \"" + parameter.name + "\" is declared twice");
        return *this;
    }
    parameters_.push_back(std::move(parameter));
    MarkChanged();
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
    p.defaultFloat = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddInteger(std::string name, std::int32_t defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}

// Each name goes through the single declaration, so one duplicate is refused without stopping the
// others.
AnimatorController& AnimatorController::AddBools(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) AddBool(std::string(n));
    return *this;
}
AnimatorController& AnimatorController::AddFloats(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) AddFloat(std::string(n));
    return *this;
}
AnimatorController& AnimatorController::AddIntegers(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) AddInteger(std::string(n));
    return *this;
}

// The reference stays valid when more layers are appended, because layers_ is a deque.
AnimatorControllerLayer& AnimatorController::AddLayer(std::string name, float weight) {
    layers_.push_back({std::move(name), weight, {}, {}, {}});
    MarkChanged();
    return layers_.back();
}

// Negative indices mean layer 0. With only layer 0 present, index 3 adds "Layer 1", "Layer 2" and
// "Layer 3". The revision is raised even for an existing layer, since the callers go on to modify
// it.
AnimatorControllerLayer& AnimatorController::LayerAt(int index) {
    // Naming a layer that does not exist yet adds the layers up to it.
    const std::size_t i = static_cast<std::size_t>(std::max(index, 0));
    while (layers_.size() <= i) layers_.push_back({"Layer " + std::to_string(layers_.size()), 1.f, {}, {}, {}});
    MarkChanged();
    return layers_[i];
}

// Nothing is checked here: a repeated name is reported by Build, and a null clip compiles to clip
// index -1.
AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, int layer) {
    auto& states = LayerAt(layer).states;
    states.push_back({});
    states.back().name = std::move(name);
    states.back().clip = std::move(clip);
    return states.back();
}

AnimatorState& AnimatorController::AddBlendState(std::string name, BlendTree1D tree, int layer) {
    auto& states = LayerAt(layer).states;
    states.push_back({});
    states.back().name = std::move(name);
    states.back().blendTree = std::move(tree);
    return states.back();
}

// Stores only names, so a transition may be declared before the states it connects. An empty
// source means any state.
AnimatorTransition& AnimatorController::AddTransition(std::string source, std::string destination, int layer) {
    auto& transitions = LayerAt(layer).transitions;
    transitions.push_back({});
    transitions.back().source = std::move(source);
    transitions.back().destination = std::move(destination);
    return transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string destination, int layer) {
    return AddTransition({}, std::move(destination), layer);
}

// The name may be set before the state exists; it is looked up when compiling.
void AnimatorController::SetDefaultState(std::string name, int layer) { LayerAt(layer).defaultState = std::move(name); }

// The mutex guards the cached result, so animators asking at the same time share one build.
// Callers holding an earlier result keep it alive through their own pointer.
std::shared_ptr<const CompiledAnimatorController> AnimatorController::Compiled() const {
    std::lock_guard lock(compileMutex_);
    // Read before building and stored afterwards, so a MarkChanged during the build makes the next
    // call build again.
    const std::uint64_t revision = Revision();
    if (!compiled_ || compiledRevision_ != revision) {
        compiled_ = CompiledAnimatorController::Build(parameters_, layers_, eventBindings_);
        compiledRevision_ = revision;
    }
    return compiled_;
}

// ---------------------------------------------------------------- compiling

int CompiledAnimatorController::FindParameter(std::string_view name) const {
    // Binary search, which needs parameterIndex sorted by name. The result is the position in
    // parameters, not in the sorted table: declaring "speed" then "aim" sorts to (aim, 1), (speed,
    // 0), and looking up "speed" gives 0.
    auto it = std::lower_bound(parameterIndex.begin(), parameterIndex.end(), name,
                               [](const std::pair<std::string, int>& e, std::string_view n) { return e.first < n; });
    return it != parameterIndex.end() && it->first == name ? it->second : -1;
}

std::shared_ptr<const CompiledAnimatorController> CompiledAnimatorController::Build(
    const std::vector<AnimatorParameter>& parameters, const std::deque<AnimatorControllerLayer>& layers,
    const std::vector<AnimationEventBinding>& eventBindings) {
    auto out = std::make_shared<Compiled>();
    for (const auto& p : parameters) {
        out->parameterIndex.emplace_back(p.name, static_cast<int>(out->parameters.size()));
        out->parameters.push_back({p.name, p.type, FiniteOr(p.defaultFloat, 0.f), p.defaultInt, p.defaultBool});
    }
    // Must come before the first parameterOf call below, which searches this table.
    std::sort(out->parameterIndex.begin(), out->parameterIndex.end());
    out->eventBindings = eventBindings;

    ClipTable clips(*out);
    // Resolves a parameter name and checks its kind. An unknown name and an unsuitable kind each
    // log their own error and give -1.
    auto parameterOf = [&](const std::string& name, const char* what, auto fits) {
        const int index = out->FindParameter(name);
        if (index < 0) {
            Log::Error(std::string("animator controller: ") + what + " names the unknown parameter \"" + name + "\"");
            return -1;
        }
        const AnimatorParameterType type = out->parameters[static_cast<std::size_t>(index)].type;
        if (!fits(type)) {
            Log::Error(std::string("animator controller: ") + what + " cannot use the " + TypeName(type) +
                       " parameter \"" + name + "\"");
            return -1;
        }
        return index;
    };
    auto isFloat = [](AnimatorParameterType t) { return t == AnimatorParameterType::Float; };

    for (std::size_t li = 0; li < layers.size(); ++li) {
        const AnimatorControllerLayer& source = layers[li];
        Layer& layer = out->layers.emplace_back();
        // Layer 0 ignores its authored weight. On later layers 1.5 becomes 1, while NaN or an
        // infinite weight becomes 0.
        layer.weight = li == 0 ? 1.f : std::clamp(FiniteOr(source.weight, 0.f), 0.f, 1.f);
        for (const AnimatorState& s : source.states) {
            // FindState sees only the states added so far, so the first of two equal names is kept
            // and transitions naming it lead there.
            if (layer.FindState(s.name) >= 0) {
                Log::Error("animator controller: state \"" + s.name + "\" is declared twice; the first one plays");
                continue;
            }
            State& state = layer.states.emplace_back();
            state.name = s.name;
            // Negative speeds pass through unchanged; only non-finite ones become 0.
            state.speed = FiniteOr(s.speed, 0.f);
            if (!s.speedParameter.empty())
                state.speedParameter = parameterOf(s.speedParameter, ("state \"" + s.name + "\"").c_str(), isFloat);
            if (s.blendTree) {
                const std::string what = "blend tree of state \"" + s.name + "\"";
                state.motion.parameter = parameterOf(s.blendTree->parameter, what.c_str(), isFloat);
                for (const auto& child : s.blendTree->children) {
                    // Children without a clip are left out of the blend.
                    const int clip = clips.Add(child.clip);
                    if (clip >= 0) state.motion.children.emplace_back(FiniteOr(child.threshold, 0.f), clip);
                }
                // Ascending thresholds let neighbours enclose a parameter value. Children with
                // equal thresholds keep the order they were added in.
                std::stable_sort(state.motion.children.begin(), state.motion.children.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
            } else {
                state.motion.clip = clips.Add(s.clip);
            }
        }
        if (!source.defaultState.empty()) {
            layer.defaultState = layer.FindState(source.defaultState);
            if (layer.defaultState < 0)
                Log::Error("animator controller: the default state \"" + source.defaultState + "\" does not exist");
        }
        // An unknown default name has already been logged; the layer then starts in its first
        // state. A layer without states has none to fall back on.
        if (layer.defaultState < 0 && !layer.states.empty()) layer.defaultState = 0;

        for (const AnimatorTransition& t : source.transitions) {
            const std::string what = "transition \"" + (t.source.empty() ? std::string("any state") : t.source) +
                                     "\" -> \"" + t.destination + "\"";
            // Here -1 can mean either any state or a source that wasn't found, so the check below
            // also tests whether a source was named. Past that check, a negative value means any
            // state.
            const int from = t.source.empty() ? -1 : layer.FindState(t.source);
            const int to = layer.FindState(t.destination);
            if ((!t.source.empty() && from < 0) || to < 0) {
                Log::Error("animator controller: " + what + " names a state that does not exist");
                continue;
            }
            Transition compiled;
            compiled.destination = to;
            // A NaN or infinite exit time counts as none, and a negative one becomes 0.
            compiled.hasExitTime = t.exitTime.has_value() && std::isfinite(*t.exitTime);
            compiled.exitTime = compiled.hasExitTime ? std::max(*t.exitTime, 0.f) : 0.f;
            compiled.duration = std::max(FiniteOr(t.duration, 0.f), 0.f);
            compiled.offset = FiniteOr(t.offset, 0.f);
            compiled.canTransitionToSelf = t.canTransitionToSelf;
            for (const AnimatorCondition& c : t.conditions) {
                const AnimatorConditionMode mode = c.mode;
                // A condition whose parameter can't be resolved is kept with index -1. Dropping it
                // would loosen the transition: one that needs two conditions would be left needing
                // only the other.
                compiled.conditions.push_back(
                    {mode, parameterOf(c.parameter, what.c_str(), [mode](AnimatorParameterType type) { return ConditionFits(mode, type); }),
                     FiniteOr(c.threshold, 0.f)});
            }
            if (compiled.conditions.empty() && !compiled.hasExitTime)
                Log::Error("animator controller: " + what + " has neither conditions nor an exit time and never fires");
            // Taken before the push so it names the new entry. Skipped transitions use up no
            // index: if the second of three is refused, the third gets index 1. The state and
            // any-state lists hold these indices in declaration order.
            const int index = static_cast<int>(layer.transitions.size());
            layer.transitions.push_back(std::move(compiled));
            if (from < 0)
                layer.anyState.push_back(index);
            else
                layer.states[static_cast<std::size_t>(from)].transitions.push_back(index);
        }
    }
    return out;
}

} // namespace mk
