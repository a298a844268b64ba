#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/AnimatorController.h"

namespace mk {

// An AnimatorController with every name resolved to an index, as animators play it.
// Immutable once built; animators keep the revision they bound to alive.
struct CompiledAnimatorController {
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0;
        std::int32_t defaultInt = 0;
        bool defaultBool = false;
    };
    struct Clip {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<int> trackBinding;        // per track: binding index, -1 for a repeated track
        std::vector<AnimationEvent> events;  // sorted by time, times within 0..1
    };
    // A transform below the animator's object and the bindings that animate it.
    struct Target {
        std::string path;
        std::vector<std::string> segments;
        std::array<int, kAnimatedPropertyCount> binding{-1, -1, -1, -1, -1};
    };
    struct Binding {
        int target = 0;
        AnimatedProperty property = AnimatedProperty::RotationZ;
    };
    struct Condition {
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        int parameter = -1;  // -1: the condition never holds (a fault logged when compiled)
        float threshold = 0;
    };
    struct Transition {
        int destination = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0;
        float duration = 0;
        float offset = 0;
        bool canTransitionToSelf = false;
    };
    // One clip (clip >= 0) or a 1-D blend (children sorted by threshold) or nothing.
    struct Motion {
        int clip = -1;
        int parameter = -1;
        std::vector<std::pair<float, int>> children;
    };
    struct State {
        std::string name;
        Motion motion;
        float speed = 1;
        int speedParameter = -1;
        std::vector<int> transitions;  // into Layer::transitions, declaration order
    };
    struct Layer {
        std::vector<State> states;
        std::vector<Transition> transitions;
        std::vector<int> anyState;  // into transitions, declaration order
        int defaultState = -1;
        float weight = 1;
        int FindState(std::string_view name) const {
            for (std::size_t i = 0; i < states.size(); ++i)
                if (states[i].name == name) return static_cast<int>(i);
            return -1;
        }
    };

    std::vector<Parameter> parameters;
    std::vector<std::pair<std::string, int>> parameterIndex;  // sorted by name
    std::vector<Clip> clips;
    std::vector<Target> targets;
    std::vector<Binding> bindings;
    std::vector<Layer> layers;
    std::vector<AnimationEventBinding> eventBindings;

    int FindParameter(std::string_view name) const;

    static std::shared_ptr<const CompiledAnimatorController> Build(
        const std::vector<AnimatorParameter>& parameters, const std::deque<AnimatorControllerLayer>& layers,
        const std::vector<AnimationEventBinding>& eventBindings);
};

} // namespace mk
