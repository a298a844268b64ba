#pragma once
#include "platform/render/Painter.h"

namespace mk {

class Transform;

// The object's local-to-world map in the drawing plane (x, y), as Transform composes it.
Affine2D LocalToWorld2D(const Transform& transform);

} // namespace mk
