#pragma once
#include <utility>
#include <vector>

#include "content/maneken/ShapeLayout.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/render/ShapeRenderer.h"

namespace mk {

class Movement;

// Draws a jointed model through one renderer on the model's object: every part is a set of
// shapes fixed to a joint, laid out in the model's frame right before the world is drawn, and
// only when a joint moved since the last layout. One renderer keeps each
// runner drawn as a whole, so runners side by side never interleave their limbs, and one
// enabled flag shows or hides the body.
class ManekenRig : public Component {
public:
    struct Part {
        Ref<Transform> joint;  // a descendant of the model, or none for the model itself
        int order = 0;         // back to front; parts of equal order keep their insertion order
        std::vector<Shape> shapes;  // in the joint's frame
    };

    Ref<ShapeRenderer> renderer;
    Ref<Movement> runner;
    // Runners draw above the track; the player's runner above the bots.
    static constexpr int kRunnerOrder = 10;
    static constexpr int kPlayerOrder = 12;

    void AddPart(Transform* joint, int order, std::vector<Shape> shapes);
    const std::vector<Part>& Parts() const { return parts_; }

    void Start() override;
    void OnWillDraw() override;
    // Lays the parts out now, whatever moved.
    void Redraw();
    // Lays the parts out if a joint moved (or the parts changed) since the last layout.
    void RedrawIfMoved();
    bool NeedsRedraw() const;

private:
    // A transform the last layout read, as it was then.
    struct Seen {
        Ref<Transform> transform;
        const Transform* parent;
        Vector3 position;
        float rotation;
        Vector3 scale;
    };

    // The joint's frame in the model's frame, from this redraw's cache.
    const shapeLayout::Frame& FrameOf(const Transform* joint);

    std::vector<Part> parts_;
    std::vector<Vector2> scratch_;
    std::vector<std::pair<const Transform*, shapeLayout::Frame>> frames_;
    std::vector<const Transform*> partJoints_;  // each part's joint at the last layout
    std::vector<Seen> seen_;
    const ShapeRenderer* laidOutInto_ = nullptr;
    bool laidOut_ = false;
};

} // namespace mk
