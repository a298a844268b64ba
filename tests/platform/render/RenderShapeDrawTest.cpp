// Shapes off the view are skipped before their outlines are built; whatever reaches into the
// view (an outline, a soft edge, a rotated corner) must still be drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/PixelRaster.h"
#include "platform/render/ShapeDraw.h"
#include "platform/render/ShapeRenderer.h"

using namespace mk;

namespace {

constexpr int kSize = 40;

struct Drawn {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kSize * kSize, 0xFF000000u);
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kSize + x)]; }
};

Drawn Draw(const Shape& shape, const Affine2D& transform) {
    Drawn out;
    PixelRaster raster({out.pixels.data(), kSize, kSize, kSize});
    Painter painter(raster, true);
    painter.SetClip({0, 0, kSize, kSize});
    painter.SetTransform(transform);
    std::vector<Vector2> scratch;
    DrawShape(painter, shape, {1, 1, 1, 1}, scratch);
    painter.Flush();
    raster.Finish();
    return out;
}

} // namespace

TEST(RenderShapeDraw, WhatReachesIntoTheViewIsDrawnAndWhatIsFarOffIsNot) {
    const Color red{1, 0, 0, 1};
    const std::uint32_t black = 0xFF000000u;
    struct Case {
        const char* name;
        Shape shape;
        int x, y;  // a pixel inside the view the shape must change
    };
    const Case cases[] = {
        // Each lies more than its soft edge and some rounding off the right edge, but its
        // outline, its turned length or its round end reaches back in.
        {"outline", Shape::Rect({kSize + 8.5f, 20}, {6, 10}, {0, 0, 1, 1}).WithOutline(red, 14), kSize - 1, 20},
        {"rotated", Shape::Rect({kSize + 7.f, 20}, {2, 20}, red).Rotated(90), kSize - 1, 20},
        {"capsule", Shape::Capsule({kSize + 6.f, 10}, {kSize + 6.f, 30}, 6.6f, red), kSize - 1, 20},
        {"polygon", Shape::Polygon({{-5, -5}, {0.6f, -5}, {0.6f, 8}, {-5, 8}}, red), 0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Draw(c.shape, {}).At(c.x, c.y), black) << c.name;
        const Drawn far = Draw(c.shape, Affine2D::Translation(500, -300));
        EXPECT_EQ(far.pixels, Drawn{}.pixels) << c.name;
    }
}
