#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/LayerMask.h"

namespace mk {

class World;

// An orthographic view centred on the object's position. The visible height is 2·|z|·tan 30°
// from the object's z (a camera at z = −15 sees about 17.3 units) unless `orthographicSize`
// (half the height) is set. The renderer draws through the main camera only: the world
// renderers and world-space canvases on the layers of `cullingMask`. What it leaves out a
// ModelView may show.
class Camera : public Component {
public:
    Color backgroundColor{0.36f, 0.62f, 0.92f, 1};
    float orthographicSize = 0;
    LayerMask cullingMask = LayerMask::All();

    float VisibleHeight() const;
    // The first active, enabled camera on an object tagged "MainCamera", in the current world.
    static Camera* Main();
    static Camera* MainOf(World& world);

    bool IsBehaviour() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    std::uint64_t drawSequence = 0;  // renderer bookkeeping
};

} // namespace mk
