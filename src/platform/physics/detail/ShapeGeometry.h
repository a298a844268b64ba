#pragma once
// Private to the physics sources: the only place besides them that sees Box2D.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "platform/Math.h"

namespace mk {

class Collider2D;
class Transform;

// A 2D affine map: out = M * in + t.
struct Affine2 {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    float tx = 0, ty = 0;

    b2Vec2 Apply(Vector2 p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
    bool IsFinite() const;
    // Equal up to float noise: refitting a shape to the other map would change nothing.
    bool Near(const Affine2& other) const;
};

// Where a body stands for a transform: its world position and rotation about z.
struct BodyPose {
    b2Vec2 position{0, 0};
    float angle = 0;  // radians
    bool IsFinite() const;
    bool Same(const BodyPose& other) const { return position == other.position && angle == other.angle; }
};

// The transform's map from local to world space (the same arithmetic as Transform's own).
Affine2 WorldAffine(const Transform& transform);
BodyPose PoseOf(const Transform& transform);
BodyPose PoseOf(const b2Body& body);
// Maps world space into the frame of a body standing at `frame`.
Affine2 InFrame(const BodyPose& frame, const Affine2& world);

// The Box2D shapes of one collider, in its body's frame.
struct ShapeSet {
    ShapeSet() = default;
    ShapeSet(const ShapeSet&) = delete;
    ShapeSet& operator=(const ShapeSet&) = delete;

    b2PolygonShape polygon;
    b2CircleShape circle;
    b2EdgeShape edge;
    b2ChainShape chains[2];  // a solid chain runs both ways: Box2D chains collide on one side only
    std::vector<const b2Shape*> shapes;
};

// Fills `out` with the collider's shapes mapped by `toBody`. Returns false (with a reason)
// when the collider's own data cannot make a shape; a shape squashed to nothing by its
// transform (zero scale or size) gives true and no shapes, and collides with nothing.
bool BuildShapes(const Collider2D& collider, const Affine2& toBody, ShapeSet& out, std::string& error);

} // namespace mk
