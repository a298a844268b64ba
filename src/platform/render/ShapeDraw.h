#pragma once
#include <vector>

#include "platform/Math.h"

namespace mk {

class Painter;
struct Shape;
class ShapeRenderer;

// Draws the renderer's visible shapes through the painter's current transform (the object's
// local space to output pixels). `scratch` is the caller's reusable buffer.
void DrawShapes(Painter& painter, const ShapeRenderer& renderer, std::vector<Vector2>& scratch);
void DrawShape(Painter& painter, const Shape& shape, Color tint, std::vector<Vector2>& scratch);

} // namespace mk
