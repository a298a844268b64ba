#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/Transform.h"
#include "platform/render/ShapeRenderer.h"

namespace mk::shapeLayout {

// A 2-D map: p' = (m00·x + m01·y + tx, m10·x + m11·y + ty).
struct Affine {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
    Vector2 Linear(Vector2 v) const { return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y}; }
    // This map after `inner`.
    Affine After(const Affine& inner) const;
    float ColumnX() const;
    float ColumnY() const;
    // Rotation and one scale, maybe mirrored: circles stay circles.
    bool IsSimilarity() const;

    // Translation, rotation (degrees) and scale, as a transform composes them.
    static Affine Of(Vector2 position, float degrees, Vector2 scale);
    static Affine Of(const Transform& local);
};

// A map with what placing shapes needs of it worked out once, for all the shapes it carries.
struct Frame {
    Affine m;
    float stretch = 1;   // the larger of the two axis scales (limb thickness, outlines)
    bool turnOnly = true;  // a rotation and one scale, not mirrored: a shape's turn just adds
    float scale = 1;
    float degrees = 0;

    static Frame Of(const Affine& m);
};

// `src` as it lies after the frame's map, written into `out` (whose buffers are reused).
// Ellipses and boxes that the map would distort become polygons; `scratch` is the caller's
// buffer for that.
void Place(const Shape& src, const Frame& frame, Shape& out, std::vector<Vector2>& scratch);

} // namespace mk::shapeLayout
