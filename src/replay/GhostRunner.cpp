/*
 * Replays a recorded run as a mannequin by sampling its list of poses. BuildGhostRunner assembles
 * the model, gives it a copy of the animation controller that cannot advance by itself, and stands
 * it at the start. After that a caller passes a race frame to ShowAt, which blends the two
 * recorded poses around it and writes position, facing and animation time onto the object. ShowAt
 * keeps no clock of its own, so frames may be asked for in any order. LapFrame counts from the
 * same start as ShowAt, so its result can be compared with a race frame.
 */
#include "replay/GhostRunner.h"

#include <algorithm>
#include <cmath>

#include "content/maneken/ManekenAnimations.h"
#include "content/maneken/ManekenModel.h"
#include "content/maneken/ManekenRig.h"
#include "content/maneken/Skins.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "platform/render/ShapeRenderer.h"
#include "play/runner/ManAnimator.h"

namespace mk {
namespace {

// The runner's state machine without its transitions and with its states standing still: the
// recorded state and time are put on it every frame, so nothing of its own may move it.
std::shared_ptr<AnimatorController> StillCopy(const AnimatorController& from) {
    auto c = std::make_shared<AnimatorController>();
    // ShowAt sets parameters by name, so the copy needs the same ones; whatever is neither float
    // nor integer is added as a bool.
    for (const AnimatorParameter& p : from.Parameters()) {
        if (p.type == AnimatorParameterType::Float) c->AddFloat(p.name, p.defaultFloat);
        else if (p.type == AnimatorParameterType::Int) c->AddInteger(p.name, p.defaultInt);
        else c->AddBool(p.name, p.defaultBool);
    }
    for (int li = 0; li < from.LayerCount(); ++li) {
        const AnimatorControllerLayer& layer = from.Layer(li);
        // Layer 0 is there from the start, so layers are added from index 1 on.
        if (li > 0) c->AddLayer(layer.name, layer.weight);
        for (const AnimatorState& s : layer.states) {
            AnimatorState& copy = s.blendTree ? c->AddBlendState(s.name, *s.blendTree, li) : c->AddState(s.name, s.clip, li);
            copy.speed = 0;
        }
        if (!layer.defaultState.empty()) c->SetDefaultState(layer.defaultState, li);
    }
    return c;
}

constexpr Color kGhostColour{0.78f, 0.9f, 1.f, 1.f};

} // namespace

void GhostRunner::ShowAt(std::int64_t raceFrame) {
    if (run.poses.empty()) return;
    const std::int64_t start = std::max<std::int64_t>(0, run.startFrame);
    // Poses are counted from the recording's frame 0, so the race frame is shifted by the run's
    // start: with start 120, race frame 30 reads frame 150. A negative race frame counts as 0, and
    // the result stops at endFrame.
    const double frame = std::clamp<double>(static_cast<double>(start + std::max<std::int64_t>(0, raceFrame)), 0.0,
                                            static_cast<double>(run.endFrame));
    const double at = frame / Replay::kPoseInterval;
    const std::size_t last = run.poses.size() - 1;
    // At 7.25, poses 7 and 8 are mixed with u = 0.25. From the last sample on, i and j coincide
    // and u is 0, so the last pose holds.
    const std::size_t i = std::min(last, static_cast<std::size_t>(at));
    const std::size_t j = std::min(last, i + 1);
    const float u = i == j ? 0.f : static_cast<float>(at - static_cast<double>(i));
    const Replay::Pose& a = run.poses[i];
    const Replay::Pose& b = run.poses[j];
    // Mixes the stored integers, then scales: 1000 and 1400 mm at u = 0.5 give 1200, which is 1.2
    // units.
    auto mix = [u](std::int32_t p, std::int32_t q, float unit) { return (static_cast<float>(p) + (static_cast<float>(q) - static_cast<float>(p)) * u) * unit; };
    transform().SetPosition(Vector3{mix(a.xMm, b.xMm, 0.001f), mix(a.yMm, b.yMm, 0.001f), 0});
    transform().SetLocalScale(Vector3{a.right ? 1.f : -1.f, 1, 1});
    Animator* anim = animator.get();
    // Position and facing are set by now, so the ghost still moves when its animation state cannot
    // be shown.
    if (!anim || a.state < 0 || static_cast<std::size_t>(a.state) >= run.poseStates.size()) return;
    const std::string& state = run.poseStates[static_cast<std::size_t>(a.state)];
    if (state.empty() || !anim->HasState(state)) return;
    // Within one state the time runs on between samples; a new state starts at its own.
    const bool same = b.state == a.state && b.timeMilli >= a.timeMilli;
    // If the state's time goes back between samples, say from 900 to 100 after a restart, the
    // earlier sample's values are held instead of blending backwards.
    anim->SetFloat("VelocityY", mix(a.climbCenti, same ? b.climbCenti : a.climbCenti, 0.01f));
    anim->SetFloat("SwingX", mix(a.swingCenti, same ? b.swingCenti : a.swingCenti, 0.01f));
    anim->Play(state, 0, mix(a.timeMilli, same ? b.timeMilli : a.timeMilli, 0.001f));
}

void GhostRunner::SetLook(bool shown, float opacity) {
    if (ShapeRenderer* r = renderer.get()) {
        r->SetEnabled(shown);
        Color tint = kGhostColour;
        if (olderVersion) tint = Color{1.f, 0.86f, 0.7f, 1.f};  // warmer: a run of another version
        // A non-finite opacity falls back to the default, and 0 is raised to 0.05: hiding goes
        // through `shown`, not through opacity.
        tint.a = std::clamp(std::isfinite(opacity) ? opacity : kDefaultOpacity, 0.05f, 1.f);
        r->tint = tint;
    }
}

bool GhostRunner::Shown() const {
    const ShapeRenderer* r = renderer.get();
    return r && r->IsEnabled();
}

std::int64_t GhostRunner::LapFrame(std::size_t lap) const {
    // Laps are numbered from 1, so 0 is refused before `lap - 1` could wrap round.
    if (run.laps.empty() || lap == 0 || lap > run.laps.front().size()) return -1;
    return run.laps.front()[lap - 1] - std::max<std::int64_t>(0, run.startFrame);
}

GhostRunner* BuildGhostRunner(World& world, Replay run, int layer, bool olderVersion) {
    if (run.poses.empty()) return nullptr;
    // The skin is looked up while `run` still holds its data, and before the first object is
    // created, so a null result leaves nothing in the world.
    const SkinInfo* skin = Skins::Find(run.player.skin);
    if (!skin) skin = Skins::Find(Skins::kFreeSkin);
    if (!skin) return nullptr;
    GameObject* root = world.CreateObject("ghost");
    root->SetLayer(layer);
    GameObject* model = BuildManekenModel(world, &root->transform(), skin->look);
    // Its clip events reach no runner.
    if (auto* relay = model->GetComponent<ManAnimator>()) relay->movement = nullptr;
    auto* ghost = root->AddComponent<GhostRunner>();
    ghost->run = std::move(run);
    ghost->olderVersion = olderVersion;
    ghost->renderer = model->GetComponent<ShapeRenderer>();
    ghost->animator = model->GetComponent<Animator>();
    ghost->controller = StillCopy(*ManekenAnimatorController());
    ghost->animator->controller = ghost->controller;
    // Under every runner, so the racers always read in front of it.
    ghost->renderer->sortingOrder = ManekenRig::kRunnerOrder - 1;
    // SetLook reads olderVersion and renderer, so both must be set before this call.
    ghost->SetLook(true, GhostRunner::kDefaultOpacity);
    ghost->ShowAt(-1);
    return ghost;
}

} // namespace mk
