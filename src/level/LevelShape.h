#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "level/LevelFile.h"

namespace mk {

// Where a Tiled pixel lands in level units: divided by the tile size, y flipped about the
// map's bottom edge.
struct MapFrame {
    double tileSize = 1;  // pixels per unit
    double heightPx = 0;  // the map's height in pixels
};

// Geometry limits shared by the reader and the docs: closer points than this would be welded
// by the physics, and no coordinate may lie further out than kMaxUnits.
inline constexpr double kMinGapUnits = 0.01;
inline constexpr double kMinAreaUnits = 1e-4;
inline constexpr double kMaxUnits = 1e6;
inline constexpr int kMaxPolygonPoints = 8;

// Reads a Tiled object's shape, position, size, rotation and points into `element`.
// `offsetXPx`/`offsetYPx` are the summed offsets of the layers holding it.
// Reports each fault and returns false when there was any.
bool ReadShape(const nlohmann::json& object, const MapFrame& frame, double offsetXPx, double offsetYPx,
               LevelElement& element, const std::function<void(const std::string&)>& report);

} // namespace mk
