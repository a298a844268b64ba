// Art drawn outside any scene (the icons): straight alpha on a transparent picture, so soft and
// see-through edges keep their colour, and the same shapes as an SVG document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/ShapePicture.h"
#include "platform/render/ShapeRenderer.h"

using namespace mk;

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace

TEST(ShapePicture, EdgesAndSeeThroughShapesKeepTheirColourOverTransparency) {
    const std::vector<Shape> shapes = {
        Shape::Rect({4, 8}, {6, 14}, Color{1, 0, 0, 0.5f}),  // left half, half see-through red
        Shape::Circle({12, 8}, 3.3f, Color{1, 1, 1, 1}),      // right half, white with soft edges
    };
    const Picture p = PaintShapes(shapes, Affine2D{}, 16, 16);
    ASSERT_EQ(p.width, 16);
    ASSERT_EQ(p.pixels.size(), 256u);

    const Rgba8 red = p.At(4, 8);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_NEAR(red.a, 128, 1);
    EXPECT_EQ(p.At(15, 0).a, 0);  // untouched stays transparent

    int soft = 0;
    for (int x = 8; x < 16; ++x) {
        const Rgba8 c = p.At(x, 8);
        if (c.a == 0 || c.a == 255) continue;
        ++soft;
        EXPECT_GE(c.r, 250) << "a soft edge darkened at x " << x;
        EXPECT_GE(c.b, 250) << "a soft edge darkened at x " << x;
    }
    EXPECT_GT(soft, 0);
}

TEST(ShapePicture, SvgHasOneElementPerShapeWithGradientsOutlinesAndLines) {
    const std::vector<Shape> shapes = {
        Shape::RoundedRect({0.5f, 0.5f}, {0.9f, 0.9f}, 0.2f, Color{0, 0, 1, 1})
            .WithGradient(Color{0, 0, 1, 1}, Color{1, 1, 1, 1})
            .WithOutline(Color{0, 0, 0, 1}, 0.02f),
        Shape::Circle({0.5f, 0.5f}, 0.1f, Color{1, 1, 0, 0.5f}),
        Shape::Polyline({{0.1f, 0.1f}, {0.9f, 0.2f}}, 0.05f, Color{1, 0, 0, 1}),
    };
    const std::string svg = ShapesToSvg(shapes, Affine2D{100, 0, 0, -100, 0, 100}, 100, 100);
    EXPECT_NE(svg.find(R"(viewBox="0 0 100 100")"), std::string::npos);
    EXPECT_EQ(Count(svg, "<polygon"), 2);
    EXPECT_EQ(Count(svg, "<polyline"), 1);
    EXPECT_EQ(Count(svg, "<linearGradient"), 1);
    EXPECT_NE(svg.find("fill=\"url(#g0)\""), std::string::npos);
    EXPECT_NE(svg.find(R"(stroke="#000000" stroke-width="2.00")"), std::string::npos);
    EXPECT_NE(svg.find(R"(fill="#ffff00" fill-opacity="0.50")"), std::string::npos);
    EXPECT_NE(svg.find(R"(stroke="#ff0000" stroke-width="5.00")"), std::string::npos);
    // y up in the shapes, y down in the document: the line's left end lies near the bottom.
    EXPECT_NE(svg.find(R"(points="10.00,90.00 90.00,80.00")"), std::string::npos);
}
