#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace mk {

class World;

// A rectangle of the screen-space canvas, laid out against its parent's rectangle in
// reference pixels (1920×1080, y up from the bottom-left corner).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    // The rectangle in canvas reference pixels (parents without a RectTransform count as the
    // whole canvas).
    Rect WorldRect() const;
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;
    // The whole screen that parentless rectangles lay out in: the reference, or wider on a
    // window wider than 16:9 (World::screenLeft, screenWidth).
    static Rect ScreenOf(const World& world);

    bool IsBehaviour() const override { return false; }

    // Shorthands for content: a fixed-size box at an anchor, or a stretch over the parent.
    void Place(Vector2 anchor, Vector2 position, Vector2 size) {
        anchorMin = anchorMax = anchor;
        pivot = {0.5f, 0.5f};
        anchoredPosition = position;
        sizeDelta = size;
    }
    void Stretch(float inset = 0) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        anchoredPosition = {};
        sizeDelta = {-2 * inset, -2 * inset};
    }
};

} // namespace mk
