#pragma once
#include <vector>

#include "platform/FrameSystem.h"

namespace mk {

class ManekenRig;
class World;

// Lays out the started rigs right before the world is drawn, after the animators' pending
// poses reached the joints. A world that is never drawn never pays for the layout.
class ManekenRigSystem : public FrameSystem {
public:
    explicit ManekenRigSystem(World& world) : world_(world) {}

    void PrepareDraw() override;

    void Add(ManekenRig& rig);
    void Remove(ManekenRig& rig);
    int Count() const { return static_cast<int>(rigs_.size()); }

private:
    World& world_;
    std::vector<ManekenRig*> rigs_;
};

} // namespace mk
