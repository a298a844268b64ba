#include "platform/render/WorldAffine.h"

#include <cmath>
#include <numbers>

#include "platform/Transform.h"

namespace mk {

Affine2D LocalToWorld2D(const Transform& t) {
    const double rad = static_cast<double>(t.GetLocalRotationZ()) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(rad));
    const float s = static_cast<float>(std::sin(rad));
    const Vector3 scale = t.GetLocalScale();
    const Vector3 position = t.GetLocalPosition();
    const Affine2D local{c * scale.x, -s * scale.y, s * scale.x, c * scale.y, position.x, position.y};
    const Transform* parent = t.GetParent();
    return parent ? LocalToWorld2D(*parent).Compose(local) : local;
}

} // namespace mk
