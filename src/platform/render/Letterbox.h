#pragma once
#include <algorithm>
#include <cmath>

#include "platform/Math.h"
#include "platform/render/Painter.h"
#include "platform/World.h"
#include "platform/ui/RectTransform.h"

namespace mk {

// The 1920×1080 reference fitted into an output of any size, centred. An output taller than
// 16:9 gets bars above and below; a wider one shows more at the sides: the screen then spans
// reference x from `left` (below 0) over `width` (more than 1920), which the screen canvases
// are laid out in (World::screenLeft, screenWidth) and the world is drawn over. Reference points are
// y up from the bottom-left; output pixels are y down.
struct Letterbox {
    float x = 0, y = 0, scale = 1;
    float left = 0, width = RectTransform::kReferenceWidth;

    static Letterbox For(int outputWidth, int outputHeight) {
        const float w = static_cast<float>(std::max(1, outputWidth)), h = static_cast<float>(std::max(1, outputHeight));
        Letterbox lb;
        lb.scale = std::min(w / RectTransform::kReferenceWidth, h / RectTransform::kReferenceHeight);
        lb.x = std::round((w - RectTransform::kReferenceWidth * lb.scale) * 0.5f);
        lb.y = std::round((h - RectTransform::kReferenceHeight * lb.scale) * 0.5f);
        if (lb.x > 0) {
            lb.left = -lb.x / lb.scale;
            lb.width = w / lb.scale;
        }
        return lb;
    }
    // The output pixels drawn on: all of a wide output, the 16:9 band of a tall one.
    PixelRect Viewport() const {
        const float vx = x + left * scale;
        return {static_cast<int>(std::round(vx)), static_cast<int>(y), static_cast<int>(std::round(width * scale)),
                static_cast<int>(std::round(RectTransform::kReferenceHeight * scale))};
    }
    // Lays `world`'s screen canvases out in this output.
    void ApplyTo(World& world) const {
        world.screenLeft = left;
        world.screenWidth = width;
    }
    Vector2 ToReference(float outputX, float outputY) const {
        return {(outputX - x) / scale, RectTransform::kReferenceHeight - (outputY - y) / scale};
    }
    Vector2 ToOutput(Vector2 reference) const {
        return {x + reference.x * scale, y + (RectTransform::kReferenceHeight - reference.y) * scale};
    }
    // Reference space (y up) to output pixels.
    Affine2D ReferenceToOutput() const {
        return Affine2D::ScaleTranslate(scale, -scale, x, y + RectTransform::kReferenceHeight * scale);
    }
};

} // namespace mk
