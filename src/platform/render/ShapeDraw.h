#pragma once
#include <vector>

#include "platform/Math.h"

namespace mk {

class Painter;
struct Fill;
struct Shape;
class ShapeRenderer;

// Draws the renderer's visible shapes through the painter's current transform (the object's
// local space to output pixels). `scratch` is the caller's reusable buffer.
void DrawShapes(Painter& painter, const ShapeRenderer& renderer, std::vector<Vector2>& scratch);
void DrawShape(Painter& painter, const Shape& shape, Color tint, std::vector<Vector2>& scratch);

// The convex outline of a filled shape in its own space, rotation applied, with arcs as fine as
// the painter's transform needs; false for a polyline, which is stroked instead.
bool ShapeOutline(Painter& painter, const Shape& shape, std::vector<Vector2>& path);
// A filled shape's colour over `path`: the top colour at its highest point, the bottom colour
// at its lowest.
Fill ShapeFill(const Shape& shape, const std::vector<Vector2>& path, Color tint);

} // namespace mk
