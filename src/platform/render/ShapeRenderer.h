#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace mk {

class Canvas;
class ParallaxLayer;
class Rigidbody2D;

enum class ShapeKind { Rect, RoundedRect, Ellipse, Polygon, Polyline, Capsule };

// One drawing primitive in its object's local space (units, y up).
struct Shape {
    ShapeKind kind = ShapeKind::Rect;
    Vector2 center{};             // Rect, RoundedRect, Ellipse
    Vector2 size{1, 1};           // full width and height
    float rotation = 0;           // degrees about `center`
    float radius = 0;             // RoundedRect corners, Capsule thickness
    Vector2 a{}, b{};             // Capsule ends
    std::vector<Vector2> points;  // Polygon (convex), Polyline
    float width = 0.1f;           // Polyline
    bool closed = false;          // Polyline
    Color color{1, 1, 1, 1};      // the top colour when `gradient` is set
    bool gradient = false;
    Color bottomColor{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;       // units; 0 draws no outline
    bool visible = true;

    static Shape Rect(Vector2 center, Vector2 size, Color color);
    static Shape RoundedRect(Vector2 center, Vector2 size, float cornerRadius, Color color);
    static Shape Circle(Vector2 center, float radius, Color color);
    static Shape Ellipse(Vector2 center, Vector2 size, Color color);
    static Shape Polygon(std::vector<Vector2> points, Color color);
    static Shape Polyline(std::vector<Vector2> points, float width, Color color, bool closed = false);
    // A limb: the segment a–b thickened by `radius`, with round ends.
    static Shape Capsule(Vector2 a, Vector2 b, float radius, Color color);

    Shape& WithOutline(Color c, float outline) {
        outlineColor = c;
        outlineWidth = outline;
        return *this;
    }
    Shape& WithGradient(Color top, Color bottom) {
        color = top;
        bottomColor = bottom;
        gradient = true;
        return *this;
    }
    Shape& Rotated(float degrees) {
        rotation = degrees;
        return *this;
    }
};

// A world renderer: shapes drawn in list order at the object's transform. Renderers draw by
// `sortingOrder` (then creation). The main camera draws those on the layers it draws
// (`Camera::cullingMask`) that are not under a screen canvas; a ModelView draws the others.
class ShapeRenderer : public Component {
public:
    static constexpr int kObjectLayer = -1;

    std::vector<Shape> shapes;
    int sortingOrder = 0;
    int renderLayer = kObjectLayer;  // kObjectLayer: the object's layer, whatever it is now
    Color tint{1, 1, 1, 1};           // multiplies every colour (fades, skins)

    Shape& Add(Shape shape) {
        shapes.push_back(std::move(shape));
        return shapes.back();
    }
    int EffectiveLayer() const;

    bool IsBehaviour() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override { cacheEpoch_ = 0; }

    // Renderer bookkeeping.
    std::uint64_t drawSequence = 0;
    struct Ancestry {
        Ref<Canvas> canvas;          // nearest canvas above (or on) the object
        Ref<ParallaxLayer> parallax;
        Ref<Rigidbody2D> body;       // nearest physics body above (or on) the object
    };
    const Ancestry& FindAncestry(std::uint64_t epoch) const;

private:
    mutable std::uint64_t cacheEpoch_ = 0;
    mutable Ancestry ancestry_;
};

} // namespace mk
