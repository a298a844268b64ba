#include "content/ManekenRigSystem.h"

#include <algorithm>

#include "content/ManekenRig.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/animation/AnimationSystem.h"

namespace mk {

void ManekenRigSystem::Add(ManekenRig& rig) {
    if (std::find(rigs_.begin(), rigs_.end(), &rig) == rigs_.end()) rigs_.push_back(&rig);
}

void ManekenRigSystem::Remove(ManekenRig& rig) { std::erase(rigs_, &rig); }

void ManekenRigSystem::PrepareDraw() {
    // Whichever system the world asks first, the joints hold this frame's pose by now.
    if (AnimationSystem* animation = world_.FindSystem<AnimationSystem>()) animation->ApplyPendingPoses();
    for (ManekenRig* rig : rigs_)
        if (!rig->gameObject().IsDestroyed() && rig->IsActiveAndEnabled()) rig->RedrawIfMoved();
}

} // namespace mk
