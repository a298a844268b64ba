/*
 * Keeps the x and y terms of a transform's composed local-to-world map.
 */
#include "platform/render/WorldAffine.h"

#include "platform/Transform.h"

namespace mk {

Affine2D LocalToWorld2D(const Transform& t) {
    const Transform::Affine w = t.LocalToWorld();
    return {w.m00, w.m01, w.m10, w.m11, w.tx, w.ty};
}

} // namespace mk
