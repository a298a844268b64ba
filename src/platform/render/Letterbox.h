#pragma once
#include <algorithm>
#include <cmath>

#include "platform/Math.h"
#include "platform/render/Painter.h"
#include "platform/ui/RectTransform.h"

namespace mk {

// The 1920×1080 reference fitted into an output of any size, centred, with bars on the longer
// side. Reference points are y up from the bottom-left; output pixels are y down.
struct Letterbox {
    float x = 0, y = 0, scale = 1;

    static Letterbox For(int outputWidth, int outputHeight) {
        const float w = static_cast<float>(std::max(1, outputWidth)), h = static_cast<float>(std::max(1, outputHeight));
        Letterbox lb;
        lb.scale = std::min(w / RectTransform::kReferenceWidth, h / RectTransform::kReferenceHeight);
        lb.x = std::round((w - RectTransform::kReferenceWidth * lb.scale) * 0.5f);
        lb.y = std::round((h - RectTransform::kReferenceHeight * lb.scale) * 0.5f);
        return lb;
    }
    PixelRect Viewport() const {
        return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::round(RectTransform::kReferenceWidth * scale)),
                static_cast<int>(std::round(RectTransform::kReferenceHeight * scale))};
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
