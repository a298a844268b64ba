/*
 * Reads the geometry of a Tiled object and converts it from pixels with y down to level units with
 * y up. ReadShape takes the raw fields first, then builds one transform from the rotation, the
 * layer offsets and the frame, and uses it for the origin, each polygon or polyline point and the
 * centre of a box. Polygons then pass through CheckConvex and polylines through CheckChain. The
 * checks work in double, and coordinates are narrowed to float as they are stored. When it returns
 * false the element may be partly filled and should be dropped.
 */
#include "level/LevelShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include <nlohmann/json.hpp>

#include "level/LevelFaults.h"

namespace mk {

namespace {

using nlohmann::json;

struct P2 {
    double x = 0, y = 0;
};

P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
// With y up, positive when `b` points counter-clockwise of `a`; CheckConvex relies on this sign
// for both winding and corners.
double Cross(P2 a, P2 b) { return a.x * b.y - a.y * b.x; }
double Dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
double Length(P2 a) { return std::hypot(a.x, a.y); }

using Report = std::function<void(const std::string&)>;

// A numeric field of the object; `fallback` when absent and allowed to be.
std::optional<double> NumberField(const json& object, const char* key, std::optional<double> fallback,
                                  const Report& report) {
    const auto it = object.find(key);
    if (it == object.end()) {
        // An empty `fallback` marks the field as required, so nullopt from here on always comes
        // with a report.
        if (!fallback) report(std::string("has no \"") + key + "\"");
        return fallback;
    }
    if (!it->is_number()) {
        report(std::string("\"") + key + "\" is not a number");
        return std::nullopt;
    }
    const double v = it->get<double>();
    if (!std::isfinite(v)) {
        report(std::string("\"") + key + "\" is not finite");
        return std::nullopt;
    }
    return v;
}

// Absent and badly typed both return false; only the cleared `ok` tells them apart. An explicit
// false counts as the flag not being set.
bool FlagField(const json& object, const char* key, const Report& report, bool& ok) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_boolean()) {
        report(std::string("\"") + key + "\" is not true or false");
        ok = false;
        return false;
    }
    return it->get<bool>();
}

// The points of a polygon or polyline, relative to the object's origin, in pixels.
std::optional<std::vector<P2>> PointList(const json& list, const char* key, const Report& report) {
    if (!list.is_array()) {
        report(std::string("\"") + key + "\" is not an array of points");
        return std::nullopt;
    }
    std::vector<P2> out;
    out.reserve(list.size());
    for (const json& p : list) {
        // The empty iterators only stand in for an entry that is not an object; the is_object test
        // below comes first, so they are never compared or dereferenced.
        const auto x = p.is_object() ? p.find("x") : json::const_iterator{};
        const auto y = p.is_object() ? p.find("y") : json::const_iterator{};
        if (!p.is_object() || x == p.end() || y == p.end() || !x->is_number() || !y->is_number()) {
            report(std::string("\"") + key + "\" holds a point without numeric x and y");
            return std::nullopt;
        }
        out.push_back({x->get<double>(), y->get<double>()});
    }
    return out;
}

bool WithinLimits(P2 p) { return std::abs(p.x) <= kMaxUnits && std::abs(p.y) <= kMaxUnits; }

// Messages count points from 1, so index 0 reads "point 1".
std::string PointLabel(std::size_t index) { return "point " + std::to_string(index + 1); }

// Strictly convex, simple, not too small; turned counter-clockwise. Empty on success.
std::string CheckConvex(std::vector<P2>& pts) {
    const std::size_t n = pts.size();
    // Compares every pair, not just neighbours; with at most 8 points that is 28 pairs. It also
    // guarantees edges of non-zero length, which the division by Length further down needs.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (Length(pts[i] - pts[j]) < kMinGapUnits)
                return "polygon " + PointLabel(i) + " and " + PointLabel(j) + " lie closer than " +
                       NumberLabel(kMinGapUnits) + " units";
    // Shoelace sum: twice the signed area, positive for counter-clockwise order. The unit square
    // (0,0) (1,0) (1,1) (0,1) adds 0 + 1 + 1 + 0 = 2, an area of 1.
    double twiceArea = 0;
    for (std::size_t i = 0; i < n; ++i) twiceArea += Cross(pts[i], pts[(i + 1) % n]);
    if (std::abs(twiceArea) / 2 < kMinAreaUnits) return "polygon has no area";
    // Multiplying by this makes a proper corner positive whichever way the polygon was drawn.
    const double sense = twiceArea > 0 ? 1 : -1;
    double turning = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const P2 in = pts[i] - pts[(i + n - 1) % n];
        const P2 out = pts[(i + 1) % n] - pts[i];
        // Dividing by both lengths leaves the sine of the turn at this corner, so the
        // straight-line threshold does not depend on how long the edges are.
        const double sine = sense * Cross(in, out) / (Length(in) * Length(out));
        if (std::abs(sine) <= 1e-6) return "polygon " + PointLabel(i) + " lies on a straight line with its neighbours";
        if (sine < 0) return "polygon is not convex at " + PointLabel(i);
        // Adds the signed angle of this corner. A square turns 4 x 90 = 360 degrees in all, a
        // five-pointed star 5 x 144 = 720, though each of its corners turns the same way.
        turning += std::atan2(sense * Cross(in, out), Dot(in, out));
    }
    // Every corner turning the same way still allows a star that winds twice.
    if (std::abs(turning - 2 * std::numbers::pi) > 1e-6) return "polygon crosses itself";
    // Reversed only after all checks, so point numbers in messages follow the order in the file.
    if (sense < 0) std::reverse(pts.begin(), pts.end());
    return {};
}

// Only consecutive points are compared, so a polyline may cross itself or end where it began.
std::string CheckChain(const std::vector<P2>& pts) {
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (Length(pts[i] - pts[i - 1]) < kMinGapUnits)
            return "polyline " + PointLabel(i - 1) + " and " + PointLabel(i) + " lie closer than " +
                   NumberLabel(kMinGapUnits) + " units";
    return {};
}

} // namespace

bool ReadShape(const json& object, const MapFrame& frame, double offsetXPx, double offsetYPx,
               LevelElement& element, const Report& report) {
    bool ok = true;
    // Wraps the caller's report so that any fault from the field readers also clears `ok`.
    const Report fault = [&](const std::string& text) {
        ok = false;
        report(text);
    };
    const auto x = NumberField(object, "x", std::nullopt, fault);
    const auto y = NumberField(object, "y", std::nullopt, fault);
    // Width and height may be absent, as points and polygons do not use them; for a rectangle or
    // ellipse the 0 is refused further down.
    const auto width = NumberField(object, "width", 0.0, fault);
    const auto height = NumberField(object, "height", 0.0, fault);
    const auto rotation = NumberField(object, "rotation", 0.0, fault);
    const bool ellipse = FlagField(object, "ellipse", fault, ok);
    const bool point = FlagField(object, "point", fault, ok);
    const auto polygonIt = object.find("polygon");
    const auto polylineIt = object.find("polyline");
    const bool polygon = polygonIt != object.end();
    const bool polyline = polylineIt != object.end();
    // No marker at all is valid and means a rectangle, the last branch below.
    if (int(ellipse) + int(point) + int(polygon) + int(polyline) > 1) fault("has more than one shape");
    // The dereferences of the optionals below depend on this return: each nullopt came with a
    // fault that cleared `ok`.
    if (!ok) return false;

    if (std::abs(*rotation) > kMaxUnits) {
        fault("rotation " + NumberLabel(*rotation) + " is beyond " + NumberLabel(kMaxUnits) + " degrees");
        return false;
    }
    // Tiled turns clockwise on a y-down screen about the object's origin; with y up that is
    // the same angle counter-clockwise negated.
    const double radians = *rotation * std::numbers::pi / 180;
    const double c = std::cos(radians), s = std::sin(radians);
    const double originX = *x + offsetXPx, originY = *y + offsetYPx;
    // Rotates a local offset about the object's origin in pixels, then flips y and scales. With 32
    // px tiles and a map 320 px high, an unrotated origin at (64, 96) lands at (2, (320 - 96) /
    // 32) = (2, 7).
    const auto toUnits = [&](double localX, double localY) {
        const double px = originX + localX * c - localY * s;
        const double py = originY + localX * s + localY * c;
        return P2{px / frame.tileSize, (frame.heightPx - py) / frame.tileSize};
    };
    // fmod leaves a value between -360 and 360, and the two steps fold it into (-180, 180]. A
    // Tiled rotation of 270 becomes -270 and then 90; 180 becomes -180 and then 180.
    double ccw = std::fmod(-*rotation, 360.0);
    if (ccw > 180) ccw -= 360;
    if (ccw <= -180) ccw += 360;
    element.rotation = static_cast<float>(ccw);

    const P2 origin = toUnits(0, 0);
    if (!WithinLimits(origin)) {
        fault("position lies beyond " + NumberLabel(kMaxUnits) + " units");
        return false;
    }

    std::vector<P2> points;
    if (point) {
        element.shape = ElementShape::Point;
        element.position = {static_cast<float>(origin.x), static_cast<float>(origin.y)};
    } else if (polygon || polyline) {
        element.shape = polygon ? ElementShape::Polygon : ElementShape::Polyline;
        const char* key = polygon ? "polygon" : "polyline";
        auto local = PointList(polygon ? *polygonIt : *polylineIt, key, fault);
        if (!local) return false;
        if (polygon && (local->size() < 3 || local->size() > kMaxPolygonPoints)) {
            fault("polygon has " + std::to_string(local->size()) + " points; it needs 3 to " +
                  std::to_string(kMaxPolygonPoints));
            return false;
        }
        if (polyline && local->size() < 2) {
            fault("polyline has fewer than 2 points");
            return false;
        }
        // The transform already turns the points, while element.rotation keeps the angle as well;
        // applying it to the points again would turn them twice.
        for (const P2& p : *local) {
            points.push_back(toUnits(p.x, p.y));
            if (!WithinLimits(points.back())) {
                fault(std::string(key) + " point lies beyond " + NumberLabel(kMaxUnits) + " units");
                return false;
            }
        }
        // CheckConvex may reverse `points`, so they are copied into the element only after this.
        const std::string bad = polygon ? CheckConvex(points) : CheckChain(points);
        if (!bad.empty()) {
            fault(bad);
            return false;
        }
        element.position = {static_cast<float>(origin.x), static_cast<float>(origin.y)};
    } else {
        element.shape = ellipse ? ElementShape::Ellipse : ElementShape::Rectangle;
        const double w = *width / frame.tileSize, h = *height / frame.tileSize;
        // Written as a negated >= so that NaN fails too. With 32 px tiles, sides under 0.32 px are
        // refused.
        if (!(w >= kMinGapUnits && h >= kMinGapUnits)) {
            fault(std::string(ellipse ? "ellipse" : "rectangle") + " has a zero or negative size (" +
                  NumberLabel(*width) + " x " + NumberLabel(*height) + " px)");
            return false;
        }
        // Tiled gives the unrotated top-left corner and turns the box about it, so the centre has
        // to go through the same transform. A 64 x 32 px box at (0, 0) turned by 90 on that 320 px
        // map has its centre at pixel (-16, 32), which is (-0.5, 9) in units.
        const P2 centre = toUnits(*width / 2, *height / 2);
        if (w > kMaxUnits || h > kMaxUnits || !WithinLimits(centre)) {
            fault("size lies beyond " + NumberLabel(kMaxUnits) + " units");
            return false;
        }
        element.position = {static_cast<float>(centre.x), static_cast<float>(centre.y)};
        element.size = {static_cast<float>(w), static_cast<float>(h)};
    }
    element.points.reserve(points.size());
    // Appends, so `element` is expected to arrive without points; for rectangles, ellipses and
    // points nothing is added.
    for (const P2& p : points) element.points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    return true;
}

} // namespace mk
