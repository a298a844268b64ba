#pragma once
#include <vector>

#include "content/art/Themes.h"
#include "platform/Math.h"
#include "platform/render/ShapeRenderer.h"
#include "level/LevelFile.h"

namespace mk {

// The look of the track elements, drawn from shapes in the element object's own frame (its
// position is the element's position; rectangles and circles are turned with it).
namespace trackArt {

// Drawing order of the track: behind the runners (10, 12) unless said otherwise.
inline constexpr int kBackdropDecorOrder = -20;
inline constexpr int kFinishOrder = 2;
inline constexpr int kMarkerOrder = 3;
inline constexpr int kGroundOrder = 4;
inline constexpr int kFixtureOrder = 6;  // ropes, bars, swings, slings, springs, portals
inline constexpr int kWaterOrder = 30;   // in front: runners wade in it
inline constexpr int kFrontDecorOrder = 40;

// The element's points relative to its position (polygons and polylines).
std::vector<Vector2> LocalPoints(const LevelElement& e);
// A number in [0, 1) that stays the same for this element and key, so art varies but never
// changes between runs.
float Noise(int id, int key);
// `s` with an outline: the art's inked look.
Shape Lined(Shape s, Color line, float width = 0.04f);

// Ground that reaches the level's bottom carries on below it, out of the level, so the view
// never shows its underside.
void Ground(ShapeRenderer& r, const LevelElement& e, const Theme& theme, float levelBottom);
void Wall(ShapeRenderer& r, const LevelElement& e, const Theme& theme, float levelBottom);
// A slide in its frame sends runners toward local −x (its object is mirrored for `right`).
void Hill(ShapeRenderer& r, const LevelElement& e, const Theme& theme);
void Rope(ShapeRenderer& r, const LevelElement& e);
// The line between the sling's two points and the posts below them, `postA` and `postB` long
// (0: no post, the line hangs from brackets).
void Sling(ShapeRenderer& r, Vector2 a, Vector2 b, float postA, float postB);
// The chains from the pivot (the object's origin) down to the hanging point, and a bolt.
void SwingChains(ShapeRenderer& r, float length);
void SwingBar(ShapeRenderer& r, const LevelElement& e);
// Monkey bars on posts reaching `postDepth` below the bars (0: they hang free).
void StairHorizontal(ShapeRenderer& r, const LevelElement& e, float postDepth);
// Chevrons toward the direction a runner is sent.
void Direction(ShapeRenderer& r, const LevelElement& e);
void Finish(ShapeRenderer& r, const LevelElement& e);

// The element's box in its frame: a rectangle's or circle's size, or the bounds of its points.
Vector2 LocalSize(const LevelElement& e);
Vector2 LocalCentre(const LevelElement& e);

} // namespace trackArt
} // namespace mk
