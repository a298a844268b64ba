/*
 * Builds shapes from their measures and keeps a ShapeRenderer listed in its world's registry while
 * it is enabled. OnEnable adds the entry and OnDisable removes it. FindAncestry answers which
 * canvas, parallax layer and body the object belongs to, and remembers the answer for one epoch;
 * enabling the renderer or moving its transform drops it early by setting cacheEpoch_ to 0.
 */
#include "platform/render/ShapeRenderer.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/ParallaxLayer.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/Canvas.h"

namespace mk {

Shape Shape::Rect(Vector2 center, Vector2 size, Color color) {
    Shape s;
    s.kind = ShapeKind::Rect;
    s.center = center;
    s.size = size;
    s.color = color;
    return s;
}

Shape Shape::RoundedRect(Vector2 center, Vector2 size, float cornerRadius, Color color) {
    Shape s = Rect(center, size, color);
    s.kind = ShapeKind::RoundedRect;
    s.radius = cornerRadius;
    return s;
}

// Size means full extents, so a radius of 2 becomes an ellipse of 4 by 4.
Shape Shape::Circle(Vector2 center, float radius, Color color) { return Ellipse(center, {2 * radius, 2 * radius}, color); }

Shape Shape::Ellipse(Vector2 center, Vector2 size, Color color) {
    Shape s = Rect(center, size, color);
    s.kind = ShapeKind::Ellipse;
    return s;
}

Shape Shape::Polygon(std::vector<Vector2> points, Color color) {
    Shape s;
    s.kind = ShapeKind::Polygon;
    s.points = std::move(points);
    s.color = color;
    return s;
}

Shape Shape::Polyline(std::vector<Vector2> points, float width, Color color, bool closed) {
    Shape s = Polygon(std::move(points), color);
    s.kind = ShapeKind::Polyline;
    s.width = width;
    s.closed = closed;
    return s;
}

Shape Shape::Capsule(Vector2 a, Vector2 b, float radius, Color color) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.a = a;
    s.b = b;
    s.radius = radius;
    s.color = color;
    return s;
}

int ShapeRenderer::EffectiveLayer() const {
    return renderLayer == kObjectLayer ? gameObject().GetLayer() : renderLayer;
}

void ShapeRenderer::OnEnable() {
    RenderRegistry& registry = RenderRegistry::Of(gameObject().world());
    // 0 means not numbered yet. The number is taken once and kept, so disabling and enabling again
    // doesn't change the renderer's place among those of equal sortingOrder.
    if (drawSequence == 0) drawSequence = registry.NextSequence();
    registry.renderers.push_back(this);
    cacheEpoch_ = 0;
}

void ShapeRenderer::OnDisable() {
    // Find can give null, and then there is no list to leave.
    if (RenderRegistry* registry = RenderRegistry::Find(gameObject().world()))
        RenderRegistry::Remove(registry->renderers, this);
}

// Epoch 0 marks a dropped cache, so callers must pass another number; with 0 they would get the
// old answer back.
const ShapeRenderer::Ancestry& ShapeRenderer::FindAncestry(std::uint64_t epoch) const {
    if (cacheEpoch_ == epoch) return ancestry_;
    ancestry_ = {};
    // Climbs from the object itself to the root and keeps the first hit of each kind. A disabled
    // canvas or parallax layer is passed over for one higher up, while a body is taken without
    // that check.
    for (Transform* t = &transform(); t; t = t->GetParent()) {
        GameObject& o = t->gameObject();
        if (!ancestry_.canvas)
            if (Canvas* c = o.GetComponent<Canvas>(); c && c->IsEnabled()) ancestry_.canvas = c;
        if (!ancestry_.parallax)
            if (ParallaxLayer* p = o.GetComponent<ParallaxLayer>(); p && p->IsEnabled()) ancestry_.parallax = p;
        if (!ancestry_.body)
            if (Rigidbody2D* b = o.GetComponent<Rigidbody2D>()) ancestry_.body = b;
    }
    cacheEpoch_ = epoch;
    return ancestry_;
}

} // namespace mk
