/*
 * Keeps the registered animators in creation order, steps them and has their waiting poses written
 * before a draw. Both passes can run code that adds or removes animators, so while stepping_ is
 * set the list is not restructured: arrivals wait in arrived_ and departures leave a null.
 * EndStepping then settles both.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>
#include <utility>

#include "platform/GameObject.h"
#include "platform/animation/Animator.h"

namespace mk {

AnimationSystem::AnimationSystem(World&) {}

void AnimationSystem::Insert(Animator& animator) {
    // Binary search by serial, so an animator that registers late still lands in its creation
    // place.
    const auto at = std::upper_bound(animators_.begin(), animators_.end(), animator.CreationSerial(),
                                     [](std::uint64_t serial, const Animator* a) { return serial < a->CreationSerial(); });
    animators_.insert(at, &animator);
}

void AnimationSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) != animators_.end() ||
        std::find(arrived_.begin(), arrived_.end(), &animator) != arrived_.end())
        return;
    if (stepping_)
        arrived_.push_back(&animator);
    else
        Insert(animator);
}

void AnimationSystem::Remove(Animator& animator) {
    std::erase(arrived_, &animator);
    const auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    // Erasing here would shift the later entries under the running loop and make it skip one.
    if (stepping_)
        *it = nullptr;
    else
        animators_.erase(it);
}

int AnimationSystem::Count() const {
    // Nulls left mid-step don't count; animators still waiting to join do.
    const auto live = std::count_if(animators_.begin(), animators_.end(), [](const Animator* a) { return a != nullptr; });
    return static_cast<int>(live + static_cast<std::ptrdiff_t>(arrived_.size()));
}

void AnimationSystem::Animate(float deltaTime) {
    // A world drawn after the last step is taken to be drawn after this one too (a window).
    const PoseTiming timing = std::exchange(drawnSinceStep_, false) ? PoseTiming::Now : PoseTiming::WhenDrawn;
    stepping_ = true;
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        // Checked one by one: an earlier animator's event may have destroyed or hidden this one.
        if (!a || a->gameObject().IsDestroyed() || !a->IsActiveAndEnabled()) continue;
        a->Evaluate(deltaTime, timing);
    }
    EndStepping();
}

void AnimationSystem::PrepareDraw() {
    ApplyPendingPoses();
    drawnSinceStep_ = true;
}

void AnimationSystem::ApplyPendingPoses() {
    // Only the outermost pass may call EndStepping, since compacting the list in a nested draw
    // would move entries under Animate's loop.
    const bool nested = stepping_;  // a draw from inside a step (an event's operation)
    stepping_ = true;
    for (std::size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i]; a && a->PosePending()) a->ApplyPendingPose();
    if (!nested) EndStepping();
}

void AnimationSystem::EndStepping() {
    // Cleared before the arrivals are inserted, and the nulls go first because Insert reads the
    // serial of the entries it compares.
    stepping_ = false;
    std::erase(animators_, nullptr);
    for (Animator* a : arrived_) Insert(*a);
    arrived_.clear();
}

} // namespace mk
