#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "content/art/Themes.h"
#include "platform/render/ShapeRenderer.h"
#include "level/LevelFile.h"

namespace mk::decorations {

// The styles a decoration may name: "tree", "pine", "bush", "rock", "flower", "cactus",
// "mushroom", "lollipop", "fence", "sign", "cloud", "grass".
const std::vector<std::string>& Styles();
bool IsStyle(std::string_view style);

// Draws the decoration in its object's frame. A rectangle (or a circle's box, or a point with
// the style's own size) holds the art standing on its lower edge; polygons and polylines are
// drawn as they are, in the decoration's colour. An empty style takes the theme's.
void Draw(ShapeRenderer& r, const LevelElement& e, const Theme& theme, std::string_view style);

} // namespace mk::decorations
