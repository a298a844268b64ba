#include "content/maneken/AppIcon.h"

#include "content/art/Palette.h"
#include "content/art/Themes.h"
#include "content/maneken/ManekenModel.h"
#include "content/maneken/ShapeLayout.h"
#include "content/maneken/SkinPortraits.h"
#include "content/maneken/Skins.h"

namespace mk {

std::vector<Shape> AppIconShapes() {
    const Theme& meadow = Themes::Default();
    std::vector<Shape> icon;
    // Small sizes keep a margin, so the tile's outline is not cut by the icon's edge.
    icon.push_back(Shape::RoundedRect({0.5f, 0.5f}, {0.92f, 0.92f}, 0.2f, meadow.skyTop)
                       .WithGradient(meadow.skyTop, meadow.skyBottom)
                       .WithOutline(palette::kInk, 0.025f));
    icon.push_back(Shape::Circle({0.76f, 0.75f}, 0.1f, meadow.sun));
    icon.push_back(Shape::Ellipse({0.5f, 0.17f}, {0.72f, 0.16f}, meadow.grassTop)
                       .WithGradient(meadow.grassTop, meadow.grassBottom)
                       .WithOutline(palette::kInk, 0.02f));

    // The figure fills most of the tile's height, its soles on the grass.
    const float height = 0.7f;
    const float k = height / (kPortraitTop - kPortraitBottom);
    const float soles = 0.19f;
    const shapeLayout::Frame frame = shapeLayout::Frame::Of(
        shapeLayout::Affine{k, 0, 0, k, 0.5f, soles - maneken::kSoleY * k});
    const SkinInfo* skin = Skins::Find(Skins::kFreeSkin);
    if (!skin) return icon;
    std::vector<Vector2> scratch;
    for (const Shape& s : PoseFigure(DescribeManeken(skin->look), WavePose())) {
        Shape placed;
        shapeLayout::Place(s, frame, placed, scratch);
        icon.push_back(std::move(placed));
    }
    return icon;
}

} // namespace mk
