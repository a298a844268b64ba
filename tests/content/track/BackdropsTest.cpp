#include "content/track/Backdrops.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/ShapeRenderer.h"

namespace mk {
namespace {

LevelElement Element(ElementKind kind, Vector2 at, Vector2 size) {
    LevelElement e;
    e.kind = kind;
    e.position = at;
    e.size = size;
    return e;
}

// Shapes the backdrop of `level` is made of.
std::size_t ShapesOf(const LevelData& level, Vector2 cameraStart) {
    World world;
    GameObject* root = BuildBackdrop(world, level, Themes::Default(), cameraStart);
    std::size_t shapes = 0;
    for (ShapeRenderer* r : root->GetComponentsInChildren<ShapeRenderer>(true)) shapes += r->shapes.size();
    return shapes;
}

LevelData Track(float width) {
    LevelData level;
    level.source = "wide.tmj";
    level.size = {100, 20};
    level.elements.push_back(Element(ElementKind::Ground, {width * 0.5f, 0}, {width, 1}));
    return level;
}

TEST(Backdrops, SizedFromTheTrackAndCappedWhateverTheLevelHolds) {
    const LevelData plain = Track(100);
    const std::size_t usual = ShapesOf(plain, {10, 2});

    // A decoration far off, inside the reader's limits, stretches nothing.
    LevelData decorated = plain;
    decorated.elements.push_back(Element(ElementKind::Decoration, {-999000, 0}, {1, 1}));
    EXPECT_EQ(ShapesOf(decorated, {10, 2}), usual);

    // A track as wide as the limits allow gets a bounded backdrop, said in one line; so does one
    // far from the origin.
    for (const Vector2 start : {Vector2{10, 2}, Vector2{999000, 2}}) {
        LogCapture log;
        const std::size_t wide = ShapesOf(Track(1999000), start);
        EXPECT_LT(wide, 60 * usual) << start.x;
        EXPECT_EQ(log.CountContaining("wide.tmj: the track is 1999000 units wide; its scenery covers the 2000"), 1)
            << start.x;
    }
}

} // namespace
} // namespace mk
