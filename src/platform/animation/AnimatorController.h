#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/animation/AnimationClip.h"

namespace mk {

struct CompiledAnimatorController;

enum class AnimatorParameterType { Float, Int, Bool };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    std::int32_t defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool; Greater / Less a float or an integer; Equals / NotEqual an integer.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

// Clips blended by one float parameter: the two clips whose thresholds enclose its value mix
// linearly; beyond the outermost thresholds the outermost clip plays alone.
struct BlendTree1D {
    struct Child {
        float threshold = 0;
        std::shared_ptr<const AnimationClip> clip;
    };
    std::string parameter;
    std::vector<Child> children;

    BlendTree1D& Add(float threshold, std::shared_ptr<const AnimationClip> clip) {
        children.push_back({threshold, std::move(clip)});
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    std::optional<BlendTree1D> blendTree;  // when set it plays instead of `clip`
    float speed = 1;
    std::string speedParameter;  // a float parameter that multiplies `speed`; empty for none
};

// All conditions must hold (and the exit time must have been reached, when there is one).
// A transition with neither conditions nor exit time never fires.
struct AnimatorTransition {
    std::string source;  // empty: from any state
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    // Normalized time of the source state. Below 1 it is met each time a loop passes it;
    // from 1 on, once the state has played that far.
    std::optional<float> exitTime;
    float duration = 0.1f;  // seconds of cross-fade; 0 switches at once
    float offset = 0;       // normalized time at which the destination starts
    bool canTransitionToSelf = false;  // any-state transitions into the playing state

    AnimatorTransition& If(std::string parameter) { return When(AnimatorConditionMode::If, std::move(parameter), 0); }
    AnimatorTransition& IfNot(std::string parameter) { return When(AnimatorConditionMode::IfNot, std::move(parameter), 0); }
    AnimatorTransition& Greater(std::string parameter, float value) { return When(AnimatorConditionMode::Greater, std::move(parameter), value); }
    AnimatorTransition& Less(std::string parameter, float value) { return When(AnimatorConditionMode::Less, std::move(parameter), value); }
    AnimatorTransition& Equals(std::string parameter, int value) { return When(AnimatorConditionMode::Equals, std::move(parameter), static_cast<float>(value)); }
    AnimatorTransition& NotEqual(std::string parameter, int value) { return When(AnimatorConditionMode::NotEqual, std::move(parameter), static_cast<float>(value)); }
    AnimatorTransition& When(AnimatorConditionMode mode, std::string parameter, float threshold) {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
    AnimatorTransition& ExitTime(float normalizedTime) { exitTime = normalizedTime; return *this; }
    AnimatorTransition& Duration(float seconds) { duration = seconds; return *this; }
    AnimatorTransition& Offset(float normalizedTime) { offset = normalizedTime; return *this; }
    AnimatorTransition& ToSelf(bool allowed = true) { canTransitionToSelf = allowed; return *this; }
};

struct AnimatorControllerLayer {
    std::string name;
    float weight = 1;          // layer 0 always counts fully; later layers override by weight
    std::string defaultState;  // empty: the first state added
    std::deque<AnimatorState> states;            // a deque keeps references handed out valid
    std::deque<AnimatorTransition> transitions;  // in declaration order
};

// An operation a clip event can name, for component types that don't implement
// AnimationEventTarget themselves.
struct AnimationEventBinding {
    std::string functionName;
    std::function<void(Component&)> invoke;  // does nothing to components of other types
};

// The state machine of a model, built by content and shared by every animator that plays it.
// Build it before animators use it; after editing fields through returned references, call
// MarkChanged so that animators pick the change up (they restart from the default states).
class AnimatorController {
public:
    AnimatorController();
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;
    ~AnimatorController();

    // ---- parameters; a second declaration of a name is refused with an error line ----
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddFloat(std::string name, float defaultValue = 0);
    AnimatorController& AddInteger(std::string name, std::int32_t defaultValue = 0);
    // Quick declaration of many parameters with the default values false, 0 and 0.
    AnimatorController& AddBools(std::initializer_list<std::string_view> names);
    AnimatorController& AddFloats(std::initializer_list<std::string_view> names);
    AnimatorController& AddIntegers(std::initializer_list<std::string_view> names);
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const AnimatorParameter* FindParameter(std::string_view name) const;

    // ---- layers, states, transitions; layer 0 always exists ----
    AnimatorControllerLayer& AddLayer(std::string name, float weight = 1);
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    AnimatorControllerLayer& Layer(int index) { return layers_.at(static_cast<std::size_t>(index)); }
    const AnimatorControllerLayer& Layer(int index) const { return layers_.at(static_cast<std::size_t>(index)); }

    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, int layer = 0);
    AnimatorState& AddBlendState(std::string name, BlendTree1D tree, int layer = 0);
    AnimatorTransition& AddTransition(std::string source, std::string destination, int layer = 0);
    AnimatorTransition& AddAnyStateTransition(std::string destination, int layer = 0);
    void SetDefaultState(std::string name, int layer = 0);

    // ---- clip events answered by a component type's parameterless operation ----
    template <class T>
    AnimatorController& BindEvent(std::string functionName, void (T::*operation)()) {
        eventBindings_.push_back({std::move(functionName), [operation](Component& c) {
                                      if (T* target = dynamic_cast<T*>(&c)) (target->*operation)();
                                  }});
        MarkChanged();
        return *this;
    }

    void MarkChanged() { revision_.fetch_add(1, std::memory_order_relaxed); }
    std::uint64_t Revision() const { return revision_.load(std::memory_order_relaxed); }

    // The runtime form of the current revision (names resolved to indices), built on demand.
    // Faults in the definition (unknown states or parameters) are logged once per revision.
    std::shared_ptr<const CompiledAnimatorController> Compiled() const;

private:
    AnimatorController& AddParameter(AnimatorParameter parameter);
    AnimatorControllerLayer& LayerAt(int index);

    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorControllerLayer> layers_;
    std::vector<AnimationEventBinding> eventBindings_;
    std::atomic<std::uint64_t> revision_{1};

    mutable std::mutex compileMutex_;
    mutable std::shared_ptr<const CompiledAnimatorController> compiled_;
    mutable std::uint64_t compiledRevision_ = 0;
};

} // namespace mk
