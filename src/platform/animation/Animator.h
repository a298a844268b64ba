#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/animation/AnimatorController.h"

namespace mk {

struct CompiledAnimatorController;

// A parameter name looked up once (Animator::ParameterId). It means the same name on every
// animator and survives controller swaps: each animator finds it in its own controller the
// first time it is used there.
struct AnimatorParameterId {
    std::int32_t slot = -1;
};

// When a step's pose reaches the joints.
enum class PoseTiming {
    Now,        // at the end of the step
    WhenDrawn,  // kept pending until the world is about to be drawn (or ApplyPendingPose)
};

// Plays an AnimatorController on the transforms below its object. Stepped by AnimationSystem
// in the animation phase of the frame: transitions, time, clip events, then the pose.
// Transforms that the playing states don't animate are held at the values they had when the
// animator first found them.
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    // Like a freshly bound animator, one that is re-enabled starts over from the default states
    // with default parameters, unless this is set.
    bool keepStateOnDisable = false;

    // For Play: keep the time if the state is already playing, else start from the beginning.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    // A name the controller doesn't declare with that kind is ignored; getters then give the
    // kind's zero.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, std::int32_t value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    std::int32_t GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // The same setters without a name search each time, for callers that set parameters every
    // frame. An id whose name the controller doesn't declare with that kind is ignored.
    static AnimatorParameterId ParameterId(std::string_view name);
    void SetBool(AnimatorParameterId id, bool value) {
        if (ParameterValue* v = ValueOf(id, AnimatorParameterType::Bool)) v->b = value;
    }
    void SetFloat(AnimatorParameterId id, float value) {
        if (ParameterValue* v = ValueOf(id, AnimatorParameterType::Float)) v->f = value;
    }
    void SetInteger(AnimatorParameterId id, std::int32_t value) {
        if (ParameterValue* v = ValueOf(id, AnimatorParameterType::Int)) v->i = value;
    }

    // Switches at once, cancelling a cross-fade. Layer -1 means layer 0. An unknown state or
    // layer logs one error line and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);

    // While cross-fading, the current state is the one being left and the next one is the
    // destination (empty when not in transition).
    const std::string& GetCurrentStateName(int layer = 0) const;
    const std::string& GetNextStateName(int layer = 0) const;
    double GetCurrentStateNormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    bool HasState(std::string_view stateName, int layer = 0) const;
    int LayerCount() const;

    // Finds the animated transforms again (after the model's children were rebuilt). Targets
    // are otherwise found once and again only when one of them is destroyed.
    void Rebind();

    // One animation step; AnimationSystem calls it for enabled animators on active objects.
    // The state machine, its times and clip events always run; only the pose can wait.
    void Evaluate(float deltaTime, PoseTiming timing = PoseTiming::Now);
    // Writes the pose of the last step to the joints if it is still pending. Anything that
    // reads the joints outside drawing calls this first.
    void ApplyPendingPose();
    bool PosePending() const { return posePending_; }

    std::uint64_t CreationSerial() const { return creationSerial_; }

    bool IsBehaviour() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct ParameterValue {
        float f = 0;
        std::int32_t i = 0;
        bool b = false;
    };
    struct Playback {
        int state = -1;
        double time = 0;      // normalized; grows past 1 as the state keeps playing
        double previous = 0;  // before the last advance
        bool includeStart = true;  // the first advance also fires events at its start time
    };
    struct LayerRuntime {
        Playback current;
        Playback next;  // next.state >= 0 while cross-fading
        float fadeElapsed = 0;
        float fadeDuration = 0;
        std::uint32_t serial = 0;  // changes whenever the playing state does
    };
    struct TargetLink {
        Ref<Transform> transform;
        bool found = false;
    };
    struct RestValue {
        Ref<Transform> transform;
        AnimatedProperty property;
        float value;
    };
    struct Weighted {
        int clip;
        float weight;
    };
    struct IdEntry {
        int index = -2;  // -1: the controller lacks the name; -2: not looked up yet
        AnimatorParameterType type = AnimatorParameterType::Float;
    };

    // The value an id names on the bound controller, with its kind; null when there is none.
    // The common case (bound, looked up before) stays in the caller.
    ParameterValue* ValueOf(AnimatorParameterId id, AnimatorParameterType type) {
        const AnimatorController* c = controller.get();
        const auto slot = static_cast<std::size_t>(id.slot);
        if (id.slot >= 0 && slot < idIndex_.size() && c && c == boundController_ && c->Revision() == boundRevision_) {
            const IdEntry e = idIndex_[slot];
            if (e.index >= 0) return e.type == type ? &values_[static_cast<std::size_t>(e.index)] : nullptr;
        }
        return LookUpValue(id, type);
    }
    ParameterValue* LookUpValue(AnimatorParameterId id, AnimatorParameterType type);

    bool EnsureBound() const;
    void Unbind() const;
    void ResetPlayback() const;
    int ParameterIndex(std::string_view name, AnimatorParameterType type) const;
    const LayerRuntime* LayerAt(int layer) const;

    int MotionClips(const CompiledAnimatorController& c, int layer, int state, const std::vector<ParameterValue>& values,
                    Weighted out[2]) const;
    int MotionClips(const CompiledAnimatorController& c, int layer, int state, Weighted out[2]) const {
        return MotionClips(c, layer, state, values_, out);
    }
    double MotionLength(const CompiledAnimatorController& c, int layer, int state) const;
    double StateRate(const CompiledAnimatorController& c, int layer, int state) const;
    bool Holds(const CompiledAnimatorController& c, int layer, int transition) const;
    void EvaluateTransitions(const CompiledAnimatorController& c, int layer);
    void Advance(const CompiledAnimatorController& c, int layer, float step);
    // False once the animator must stop this step (its object went away, it was turned off or
    // bound to another controller by an event's operation).
    bool FireEvents(const std::shared_ptr<const CompiledAnimatorController>& c);
    bool Dispatch(const CompiledAnimatorController& c, const std::string& functionName);
    void ResolveTargets();
    float RestValueOf(Transform& t, AnimatedProperty property);
    void AddStatePose(const CompiledAnimatorController& c, int layer, const Playback& p, float weight,
                      const std::vector<ParameterValue>& values);
    void SamplePose(const CompiledAnimatorController& c, const std::vector<LayerRuntime>& layers,
                    const std::vector<ParameterValue>& values);
    void WritePose(const CompiledAnimatorController& c);
    void NoteLostTargets();

    std::uint64_t creationSerial_;
    bool registered_ = false;
    bool resetOnEnable_ = false;

    // Bound lazily (also from const getters) to the controller's current revision.
    mutable std::shared_ptr<const CompiledAnimatorController> compiled_;
    mutable const AnimatorController* boundController_ = nullptr;
    mutable std::uint64_t boundRevision_ = 0;
    mutable std::vector<ParameterValue> values_;
    mutable std::vector<LayerRuntime> layers_;
    mutable std::vector<TargetLink> links_;
    mutable bool needResolve_ = true;
    mutable std::vector<IdEntry> idIndex_;  // by id slot, for the bound controller

    // What the pose of the last step is sampled from, while it waits to be written.
    mutable bool posePending_ = false;
    std::vector<LayerRuntime> pendingLayers_;
    std::vector<ParameterValue> pendingValues_;

    std::vector<RestValue> restPose_;  // survives rebinding
    std::vector<float> defaults_, pose_, delta_;
    std::vector<char> bindingLive_;
};

} // namespace mk
