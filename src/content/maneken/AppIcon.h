#pragma once
#include <vector>

#include "platform/render/ShapeRenderer.h"

namespace mk {

// The game's icon: the free skin's mannequin waving on a patch of meadow, on a rounded tile of
// the meadow's sky. Shapes in the unit square, y up.
std::vector<Shape> AppIconShapes();

} // namespace mk
