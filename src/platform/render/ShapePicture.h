#pragma once
#include <string>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/Picture.h"

namespace mk {

struct Shape;

// Shapes drawn by the game's own raster onto a transparent picture of width × height pixels,
// `toPixels` mapping their space to it: art outside any scene, such as the program's icons.
// The pixels carry straight (not premultiplied) alpha, as PNG files do.
Picture PaintShapes(const std::vector<Shape>& shapes, const Affine2D& toPixels, int width, int height);

// The same shapes as an SVG document of width × height: each filled shape one path with its
// gradient and outline, each line a stroke with round joins.
std::string ShapesToSvg(const std::vector<Shape>& shapes, const Affine2D& toPixels, int width, int height);

} // namespace mk
