/*
 * Turns rectangles, rounded rectangles, ellipses, capsules and strokes into triangles or runs of
 * pixel rows for a PaintTarget. For fills, a path builder writes points to the shared path_,
 * ToScreen maps them to output pixels with colours, and FillScreen picks the way to draw: the
 * target's own soft fill, pixel rows, or a triangle fan, the last two with a fading ring where
 * edges are soft. Triangles and rows wait in batches, and one kind is sent before the other is
 * added, so shapes land in the order they were drawn. What is still batched goes out at the next
 * Flush.
 */
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/render/PolygonOutline.h"

namespace mk {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Longest edge of a soft-edge piece on CPU targets: SDL's software renderer scans every
// triangle's bounding box, so a long thin diagonal one would cost its whole box.
constexpr float kMaxRingEdge = 64.f;
// Limits how far a batch grows before it is sent, not the size of one shape: a larger shape still
// goes into an empty batch whole.
constexpr int kMaxBatchVertices = 48000;
// Wider soft edges (shadows, glows) reach many edges per pixel, which a ring of triangles
// interpolates for less.
constexpr float kMaxScannedFeather = 2.f;

std::uint8_t Channel(float v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 1) return 255;
    // Adding a half rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<std::uint8_t>(v * 255.f + 0.5f);
}

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

using polygon::Next;

float SignedArea(const Vector2* s, int n) { return static_cast<float>(polygon::TwiceArea(s, n) * 0.5); }

// True for four corners on whole pixels joined by horizontal or vertical edges, within a
// thousandth of a pixel. Such a rectangle covers whole pixels, so FillScreen gives it no soft
// edge.
bool IsIntegerAxisRect(const Vector2* s, int n) {
    if (n != 4) return false;
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = s[i], q = s[(i + 1) % 4];
        if (std::abs(p.x - std::round(p.x)) > 1e-3f || std::abs(p.y - std::round(p.y)) > 1e-3f) return false;
        if (std::abs(p.x - q.x) > 1e-3f && std::abs(p.y - q.y) > 1e-3f) return false;
    }
    return true;
}

// `points` points of an ellipse arc from angle `start`, `step` radians apart, by turning one unit
// vector: a sine and cosine per arc rather than per point.
void AppendArc(std::vector<Vector2>& out, Vector2 c, Vector2 radii, double start, double step, int points) {
    // Rounding errors add up from point to point, so the turning is done in doubles and narrowed
    // to float on output.
    const double cs = std::cos(step), sn = std::sin(step);
    double x = std::cos(start), y = std::sin(start);
    for (int i = 0; i < points; ++i) {
        out.push_back({c.x + static_cast<float>(x) * radii.x, c.y + static_cast<float>(y) * radii.y});
        const double turned = x * cs - y * sn;
        y = x * sn + y * cs;
        x = turned;
    }
}

Rgba8 Lerp(Rgba8 a, Rgba8 b, float t) {
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t + 0.5f);
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

} // namespace

Rgba8 ToRgba8(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    // In 64 bits: a far-off clip's right edge may not fit an int.
    using Wide = long long;
    // Rectangles that do not meet give an extent of 0, never a negative one: x 0 with width 10
    // against x 20 with width 5 has left 20 and right 10, and the width becomes 0.
    const int left = std::max(x, o.x), top = std::max(y, o.y);
    const Wide right = std::min(Wide{x} + w, Wide{o.x} + o.w), bottom = std::min(Wide{y} + h, Wide{o.y} + o.h);
    const auto extent = [](Wide from, Wide to) {
        return static_cast<int>(std::clamp<Wide>(to - from, 0, std::numeric_limits<int>::max()));
    };
    return {left, top, extent(left, right), extent(top, bottom)};
}

// The result applies `in` first and this map second; swapping the two gives a different map in
// general.
Affine2D Affine2D::Compose(const Affine2D& in) const {
    Affine2D r;
    r.m00 = m00 * in.m00 + m01 * in.m10;
    r.m01 = m00 * in.m01 + m01 * in.m11;
    r.m10 = m10 * in.m00 + m11 * in.m10;
    r.m11 = m10 * in.m01 + m11 * in.m11;
    r.tx = m00 * in.tx + m01 * in.ty + tx;
    r.ty = m10 * in.tx + m11 * in.ty + ty;
    return r;
}

// The root of the area factor, so uneven scaling yields one middle value: 2 by 8 gives 4. The
// absolute value keeps it positive for mirrored maps, such as those that flip y.
float Affine2D::Scale() const { return std::sqrt(std::abs(m00 * m11 - m01 * m10)); }

Color Fill::At(float y) const {
    // Equal ends would divide by zero, so such a gradient falls back to its first colour. Beyond
    // either end, the clamp holds that end's colour.
    if (!gradient || y0 == y1) return color;
    const float t = Mathf::Clamp01((y - y0) / (y1 - y0));
    return {color.r + (color2.r - color.r) * t, color.g + (color2.g - color.g) * t,
            color.b + (color2.b - color.b) * t, color.a + (color2.a - color.a) * t};
}

Rgba8 RowColors::At(int row) const {
    // Takes the centre of a pixel row back to the y of drawing space, where the gradient is
    // defined. It divides by m11, which is why callers pass a fill only after checking that m11 is
    // not zero.
    return fill ? ToRgba8(fill->At((static_cast<float>(row) + 0.5f - ty) / m11)) : uniform;
}

Fill Fill::Tinted(Color tint) const {
    Fill f = *this;
    f.color = Multiply(color, tint);
    f.color2 = Multiply(color2, tint);
    return f;
}

// The target's abilities are read once here and kept, so they must not change during the painter's
// life.
Painter::Painter(PaintTarget& target, bool preferOpaqueRows)
    : target_(target),
      preferRows_(preferOpaqueRows),
      blendRows_(preferOpaqueRows && target.BlendsRects()),
      softConvex_(target.FillsSoftConvex()) {}

void Painter::SetClip(const PixelRect& clip) {
    // What is batched was drawn for the old clip, so it has to reach the target before the clip
    // changes.
    Flush();
    clip_ = clip;
    target_.SetClip(clip);
}

void Painter::Flush() {
    // At most one of the two batches holds anything: Reserve sends the rows before triangles are
    // added, and FillRows sends the triangles before it adds rows. Sending rows first here
    // therefore cannot reorder shapes.
    EmitRows();
    if (!indices_.empty())
        target_.DrawTriangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void Painter::EmitRows() {
    if (rows_.empty()) return;
    // One colour serves the whole batch, so its alpha alone decides between plain writing and
    // blending.
    if (rowsColor_.a == 255)
        target_.FillOpaqueRects(rows_.data(), static_cast<int>(rows_.size()), rowsColor_);
    else
        target_.BlendRects(rows_.data(), static_cast<int>(rows_.size()), rowsColor_);
    rows_.clear();
}

// Call this before taking vertices_.size() as the base for new indices: a flush here empties the
// vertices and would leave an earlier base pointing past them.
void Painter::Reserve(int vertices) {
    EmitRows();
    if (static_cast<int>(vertices_.size()) + vertices > kMaxBatchVertices) Flush();
}

bool Painter::MissesClip(Vector2 min, Vector2 max, float margin) const {
    // The four corners are mapped one by one because a rotated box can reach further than its
    // mapped min and max show.
    const Vector2 corners[4] = {transform_.Apply(min), transform_.Apply({max.x, min.y}), transform_.Apply(max),
                                transform_.Apply({min.x, max.y})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // NaN compares false everywhere, so such a box is never skipped here.
    return x1 + margin < static_cast<float>(clip_.x) || x0 - margin > static_cast<float>(clip_.x + clip_.w) ||
           y1 + margin < static_cast<float>(clip_.y) || y0 - margin > static_cast<float>(clip_.y + clip_.h);
}

// ---------------------------------------------------------------- paths

const std::vector<Vector2>& Painter::RectPath(Vector2 min, Vector2 max) {
    // The path builders share path_ and return a reference to it, so a path is valid until the
    // next one is built.
    path_.clear();
    path_.push_back({min.x, min.y});
    path_.push_back({max.x, min.y});
    path_.push_back({max.x, max.y});
    path_.push_back({min.x, max.y});
    return path_;
}

// Aims at one segment per 4 pixels of arc, held between 8 and 96 segments per full turn. A quarter
// circle of radius 40 pixels is 62.8 pixels long, which asks for 16 segments; its limits are 2 and
// 24, so it gets 16.
int Painter::ArcSegments(float radius, float radians) const {
    const float px = std::abs(radius) * transform_.Scale();
    const float turns = std::abs(radians) / (2 * kPi);
    // Infinity or NaN must not reach the conversion to int below, whose result would be undefined.
    if (!std::isfinite(px) || !std::isfinite(turns)) return 1;
    const float wanted = std::ceil(std::abs(radians) * px / 4.f);
    const float lo = std::max(1.f, std::ceil(turns * 8.f));
    const float hi = std::max(lo, std::ceil(turns * 96.f));
    return static_cast<int>(std::clamp(wanted, lo, hi));
}

const std::vector<Vector2>& Painter::RoundedRectPath(Vector2 min, Vector2 max, float radius) {
    const float w = std::abs(max.x - min.x), h = std::abs(max.y - min.y);
    float r = std::min(radius, std::min(w, h) * 0.5f);
    // Corners under half a pixel would not show, so a plain rectangle is enough. The negated test
    // sends negative and NaN radii the same way.
    if (!(r * transform_.Scale() >= 0.5f)) return RectPath(min, max);
    // The corner centres lie inside the box only when min is below max, so reversed corners are
    // put in order first.
    if (min.x > max.x) std::swap(min.x, max.x);
    if (min.y > max.y) std::swap(min.y, max.y);
    const int segs = ArcSegments(r, kPi * 0.5f);
    path_.clear();
    const Vector2 centers[4] = {{max.x - r, max.y - r}, {min.x + r, max.y - r}, {min.x + r, min.y + r}, {max.x - r, min.y + r}};
    const double quarter = std::numbers::pi / 2;
    // Both ends of an arc are written, and the straight sides are simply the edges between
    // neighbouring arcs. When the radius is half a side, the end of one arc meets the start of the
    // next; FillScreen drops such repeated points before it builds the ring.
    for (int corner = 0; corner < 4; ++corner)
        AppendArc(path_, centers[corner], {r, r}, corner * quarter, quarter / segs, segs + 1);
    return path_;
}

const std::vector<Vector2>& Painter::EllipsePath(Vector2 c, Vector2 radii) {
    // The points stop one step short of the full turn, because the edge from the last point to the
    // first closes the outline.
    const int segs = std::max(8, ArcSegments(std::max(std::abs(radii.x), std::abs(radii.y)), 2 * kPi));
    path_.clear();
    AppendArc(path_, c, radii, 0, 2 * std::numbers::pi / segs, segs);
    return path_;
}

const std::vector<Vector2>& Painter::CapsulePath(Vector2 a, Vector2 b, float radius) {
    const Vector2 d = b - a;
    const float len = Length(d);
    // Without length there is no direction to place the half circles by, so the capsule becomes a
    // circle.
    if (!(len > 1e-6f)) return EllipsePath(a, {radius, radius});
    const float base = std::atan2(d.y, d.x);
    const int segs = std::max(4, ArcSegments(radius, kPi));
    path_.clear();
    for (int end = 0; end < 2; ++end) {
        const Vector2 c = end == 0 ? b : a;
        // The half circle at `b` runs from 90° before the direction of the line to 90° after it,
        // and the one at `a` continues from there. The ends then join into one outline that never
        // crosses itself.
        const float start = base - kPi * 0.5f + static_cast<float>(end) * kPi;
        AppendArc(path_, c, {radius, radius}, start, std::numbers::pi / segs, segs + 1);
    }
    return path_;
}

// ---------------------------------------------------------------- fills

bool Painter::ToScreen(const Vector2* points, int count, const Fill& fill) {
    screen_.resize(static_cast<std::size_t>(count));
    colors_.resize(static_cast<std::size_t>(count));
    const Rgba8 solid = ToRgba8(fill.color);
    for (int i = 0; i < count; ++i) {
        const Vector2 s = transform_.Apply(points[i]);
        // One point that is not finite cancels the whole shape; callers then draw nothing.
        if (!Finite(s)) return false;
        screen_[static_cast<std::size_t>(i)] = s;
        // The gradient is read at the point's own y before the transform, so it turns and scales
        // with the shape.
        colors_[static_cast<std::size_t>(i)] = fill.gradient ? ToRgba8(fill.At(points[i].y)) : solid;
    }
    return true;
}

void Painter::FillConvex(const Vector2* points, int count, const Fill& fill) {
    if (count < 3) return;
    if (!ToScreen(points, count, fill)) return;
    // Row colours follow the gradient only while space y maps to screen y alone.
    const bool rowsFollow = fill.gradient && transform_.IsAxisAligned() && transform_.m11 != 0;
    FillScreen(screen_.data(), colors_.data(), count, rowsFollow ? &fill : nullptr, antiAlias);
}

void Painter::FillRect(Vector2 min, Vector2 max, const Fill& fill) {
    const auto& p = RectPath(min, max);
    FillConvex(p.data(), static_cast<int>(p.size()), fill);
}

void Painter::FillRoundedRect(Vector2 min, Vector2 max, float radius, const Fill& fill) {
    const auto& p = RoundedRectPath(min, max, radius);
    FillConvex(p.data(), static_cast<int>(p.size()), fill);
}

void Painter::FillEllipse(Vector2 center, Vector2 radii, const Fill& fill) {
    const auto& p = EllipsePath(center, radii);
    FillConvex(p.data(), static_cast<int>(p.size()), fill);
}

void Painter::FillCapsule(Vector2 a, Vector2 b, float radius, const Fill& fill) {
    const auto& p = CapsulePath(a, b, radius);
    FillConvex(p.data(), static_cast<int>(p.size()), fill);
}

void Painter::FillSoftRoundedRect(Vector2 min, Vector2 max, float radius, Color color, float softness) {
    if (!(transform_.Scale() > 0) || !(softness > 0)) {
        FillRoundedRect(min, max, radius, Fill::Solid(color));
        return;
    }
    const auto& p = RoundedRectPath(min, max, radius);
    const int n = static_cast<int>(p.size());
    screen_.resize(static_cast<std::size_t>(n));
    colors_.assign(static_cast<std::size_t>(n), ToRgba8(color));
    for (int i = 0; i < n; ++i) {
        screen_[static_cast<std::size_t>(i)] = transform_.Apply(p[static_cast<std::size_t>(i)]);
        if (!Finite(screen_[static_cast<std::size_t>(i)])) return;
    }
    // The softness goes in as the feather after the points were mapped, so it counts in output
    // pixels and does not grow with the transform.
    FillScreen(screen_.data(), colors_.data(), n, nullptr, softness);
}

void Painter::Stroke(const Vector2* points, int count, float width, Color color, bool closed) {
    if (count < 2) return;
    strokeScreen_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        strokeScreen_[static_cast<std::size_t>(i)] = transform_.Apply(points[i]);
        if (!Finite(strokeScreen_[static_cast<std::size_t>(i)])) return;
    }
    float w = std::abs(width) * transform_.Scale();
    if (!std::isfinite(w) || !(w > 0)) return;
    if (w < 1) {
        color.a *= w;  // thinner than a pixel: fainter instead
        w = 1;
    }
    const float h = w * 0.5f;
    const Rgba8 c = ToRgba8(color);
    const Rgba8 quadColors[4] = {c, c, c, c};
    // A closed line has one more segment, from the last point back to the first; the modulo below
    // provides that wrap.
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const Vector2 p = strokeScreen_[static_cast<std::size_t>(i)];
        const Vector2 q = strokeScreen_[static_cast<std::size_t>((i + 1) % count)];
        const Vector2 d = q - p;
        const float len = Length(d);
        // Points that coincide on screen have no direction, and dividing by their distance would
        // blow up.
        if (!(len > 1e-4f)) continue;
        const Vector2 unit{-d.y / len, d.x / len};
        // Soft long sides only (the ends meet the next segment or its join), each ramp
        // centred on the side.
        const float body = std::max(0.f, h - std::max(0.f, antiAlias) * 0.5f);
        const Vector2 nrm = unit * body;
        // For a 9 pixel line with antiAlias 1, h is 4.5: the solid part reaches 4 from the centre
        // and the ramp runs from 4 to 5. A 1 pixel line has no solid part left and consists of its
        // two ramps.
        if (body > 0) {
            const Vector2 quad[4] = {p + nrm, q + nrm, q - nrm, p - nrm};
            FillScreen(quad, quadColors, 4, nullptr, 0);
        }
        if (antiAlias > 0) {
            AddFade(p + nrm, q + nrm, unit * antiAlias, c);
            AddFade(q - nrm, p - nrm, unit * -antiAlias, c);
        }
    }
    // Below 3 pixels of width the segments are left without round joins.
    if (h < 1.5f) return;
    const int joinSegs = static_cast<int>(std::clamp(std::ceil(2 * kPi * h / 4.f), 8.f, 64.f));
    for (int i = 0; i < count; ++i) {
        // The ends of an open line get no disc, so they stay flat instead of reaching past the end
        // points.
        if (!closed && (i == 0 || i == count - 1)) continue;
        const Vector2 p = strokeScreen_[static_cast<std::size_t>(i)];
        join_.clear();
        AppendArc(join_, p, {h, h}, 0, 2 * std::numbers::pi / joinSegs, joinSegs);
        joinColors_.assign(join_.size(), c);
        FillScreen(join_.data(), joinColors_.data(), joinSegs, nullptr, antiAlias);
    }
}

void Painter::AddFade(Vector2 a, Vector2 b, Vector2 outward, Rgba8 color) {
    const Vector2 margin{std::abs(outward.x) + 1, std::abs(outward.y) + 1};
    // The box around the edge is widened by the ramp and one pixel more, so a piece is skipped
    // only when its faded side misses the clip too.
    if (std::max(a.x, b.x) + margin.x < static_cast<float>(clip_.x) ||
        std::min(a.x, b.x) - margin.x > static_cast<float>(clip_.x + clip_.w) ||
        std::max(a.y, b.y) + margin.y < static_cast<float>(clip_.y) ||
        std::min(a.y, b.y) - margin.y > static_cast<float>(clip_.y + clip_.h))
        return;
    Reserve(4);
    // The faded side keeps the colour and drops just the alpha; a black transparent end would
    // darken the ramp halfway.
    Rgba8 clear = color;
    clear.a = 0;
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({a.x, a.y, color});
    vertices_.push_back({b.x, b.y, color});
    vertices_.push_back({b.x + outward.x, b.y + outward.y, clear});
    vertices_.push_back({a.x + outward.x, a.y + outward.y, clear});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A positive distance grows the shape and a negative one shrinks it. Passing the signed area along
// tells MitredMoves which side is outside, so either winding works. False means there is no usable
// outline, as when a small shape is shrunk too far.
bool Painter::Offset(const Vector2* s, int n, float distance, std::vector<Vector2>& out) {
    out.clear();
    if (n < 3) return false;
    const double area = polygon::TwiceArea(s, n);
    out.resize(static_cast<std::size_t>(n));
    polygon::MitredMoves(s, n, area, distance,
                         [&](int i, Vector2 move, Vector2) { out[static_cast<std::size_t>(i)] = s[i] + move; });
    return polygon::KeptShape(area, out.data(), n);
}

void Painter::FillConvexOutlined(const Vector2* points, int count, const Fill& fill, Color outline, float width) {
    if (count < 3) return;
    const float w = std::abs(width) * transform_.Scale();
    const bool opaque = fill.color.a >= 1 && (!fill.gradient || fill.color2.a >= 1);
    if (!(w >= 1) || !opaque) {
        // Thin, or a see-through fill the band must not show under: a line over the fill.
        FillConvex(points, count, fill);
        if (w > 0) Stroke(points, count, width, outline, true);
        return;
    }
    if (!ToScreen(points, count, fill)) return;
    // The band as the shape grown by half of it, the fill as the shape shrunk by half on top.
    if (!Offset(screen_.data(), count, w * 0.5f, outer_)) return;
    const bool hasInner = Offset(screen_.data(), count, -w * 0.5f, inner_);
    const bool rowsFollow = fill.gradient && transform_.IsAxisAligned() && transform_.m11 != 0;
    // Where the fill's solid part will lie, the band need not be written first.
    const bool innerScanned = hasInner && softConvex_ && antiAlias > 0 && antiAlias <= kMaxScannedFeather &&
                              (!fill.gradient || rowsFollow) &&
                              !IsIntegerAxisRect(inner_.data(), count);
    joinColors_.assign(outer_.size(), ToRgba8(outline));
    coveredNext_ = innerScanned ? &inner_ : nullptr;
    FillScreen(outer_.data(), joinColors_.data(), static_cast<int>(outer_.size()), nullptr, antiAlias);
    // The hint belongs to the band alone. Left set, it would mark the area of inner_ as covered
    // for later shapes as well, including the fill drawn next.
    coveredNext_ = nullptr;
    // The shape is too small to hold a fill inside its band, so the band alone stays.
    if (!hasInner) return;
    FillScreen(inner_.data(), colors_.data(), static_cast<int>(inner_.size()), rowsFollow ? &fill : nullptr, antiAlias);
}

// The fills and the solid parts of strokes end here, with points already in output pixels.
// `rowFill` is given when a gradient varies by pixel row alone, and `feather` is the full width of
// the soft edge.
void Painter::FillScreen(const Vector2* s, const Rgba8* colors, int n, const Fill* rowFill, float feather) {
    if (n < 3) return;
    const float area = SignedArea(s, n);
    // Skips slivers under a hundredth of a square pixel; the negated test also catches a NaN area.
    if (!(std::abs(area) >= 0.01f)) return;
    float minX = s[0].x, maxX = s[0].x, minY = s[0].y, maxY = s[0].y;
    bool opaque = true, uniform = true;
    for (int i = 0; i < n; ++i) {
        minX = std::min(minX, s[i].x);
        maxX = std::max(maxX, s[i].x);
        minY = std::min(minY, s[i].y);
        maxY = std::max(maxY, s[i].y);
        opaque = opaque && colors[i].a == 255;
        uniform = uniform && colors[i] == colors[0];
    }
    const float margin = std::max(0.f, feather) + 1;
    if (maxX + margin < static_cast<float>(clip_.x) || minX - margin > static_cast<float>(clip_.x + clip_.w) ||
        maxY + margin < static_cast<float>(clip_.y) || minY - margin > static_cast<float>(clip_.y + clip_.h))
        return;
    if (IsIntegerAxisRect(s, n)) feather = 0;

    // The solid part stops half the ramp inside the outline; the ramp runs on past it.
    const Vector2* solid = s;
    if (feather > 0) {
        if (softConvex_ && (uniform || rowFill) && feather <= kMaxScannedFeather) {
            // FillSoftConvex draws at once, so batched shapes must go first or they would land on
            // top of this one.
            Flush();
            const RowColors rows{colors[0], uniform ? nullptr : rowFill, transform_.m11, transform_.ty};
            const Vector2* covered = coveredNext_ ? coveredNext_->data() : nullptr;
            const int coveredCount = coveredNext_ ? static_cast<int>(coveredNext_->size()) : 0;
            // The target may decline, and the shape is then built from a solid part and a ring
            // like on other targets.
            if (target_.FillSoftConvex(s, n, feather, rows, covered, coveredCount)) return;
        }
        // With a feather of 1 the solid part ends 0.5 inside the outline and the ramp 0.5 outside,
        // so the edge looks to be where the outline is.
        if (!Offset(s, n, -feather * 0.5f, inset_)) {
            // Smaller than its ramp: fade out from the middle.
            Vector2 c{0, 0};
            for (int i = 0; i < n; ++i) c = c + s[i];
            c = c * (1.f / static_cast<float>(n));
            inset_.clear();
            // The hundredth of the shape left around its middle keeps the point count, so colours
            // still match by index, and it gives the ring something to start from.
            for (int i = 0; i < n; ++i) inset_.push_back(c + (s[i] - c) * 0.01f);
        }
        solid = inset_.data();
    }
    // Rows hold one colour from end to end, so they suit a uniform shape or a gradient that
    // follows the rows. Other colourings need triangles to interpolate between the corners.
    if (preferRows_ && (opaque || blendRows_) && (uniform || rowFill)) {
        // FillRows needs these two numbers to turn a row back into the gradient's y.
        rowM11_ = transform_.m11;
        rowTy_ = transform_.ty;
        FillRows(solid, n, uniform ? nullptr : rowFill, colors[0]);
    } else {
        AddFan(solid, colors, n);
    }
    if (!(feather > 0)) return;

    // The ramp, on a copy without repeated points and, for the software renderer, with long
    // edges cut into short pieces.
    fine_.clear();
    fineColors_.clear();
    const float maxEdge = preferRows_ ? kMaxRingEdge : std::numeric_limits<float>::infinity();
    for (int i = 0; i < n; ++i) {
        const Vector2 p = solid[i];
        // A repeated point would form an edge without length, which gives the ring no direction to
        // move along.
        if (!fine_.empty() && (p - fine_.back()).SqrMagnitude() < 1e-4f) continue;
        fine_.push_back(p);
        fineColors_.push_back(colors[i]);
        const Vector2 q = solid[Next(i, n)];
        const float len = Length(q - p);
        if (len > maxEdge) {
            // An edge of 200 pixels with a limit of 64 is cut into 4 pieces of 50; the colours in
            // between are mixed to match.
            const int pieces = static_cast<int>(std::clamp(std::ceil(len / maxEdge), 1.f, 4096.f));
            for (int k = 1; k < pieces; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(pieces);
                fine_.push_back(p + (q - p) * t);
                fineColors_.push_back(Lerp(colors[i], colors[Next(i, n)], t));
            }
        }
    }
    // The outline is closed, so the last point may also repeat the first, which the loop above
    // does not compare.
    while (fine_.size() > 2 && (fine_.front() - fine_.back()).SqrMagnitude() < 1e-4f) {
        fine_.pop_back();
        fineColors_.pop_back();
    }
    if (fine_.size() < 3) return;
    // The sign carries the winding, so the ring grows outward whichever way the points run.
    AddRing(fine_.data(), fineColors_.data(), static_cast<int>(fine_.size()), feather, area > 0 ? 1.f : -1.f);
}

// Finds the leftmost and rightmost crossing of the outline on each pixel row and fills between
// them. One span per row is enough because the shape is convex.
void Painter::FillRows(const Vector2* s, int n, const Fill* rowFill, Rgba8 uniform) {
    float minY = s[0].y, maxY = s[0].y;
    for (int i = 1; i < n; ++i) {
        minY = std::min(minY, s[i].y);
        maxY = std::max(maxY, s[i].y);
    }
    // Rows whose pixel centres lie inside (half-open at the bottom and right, so shapes that
    // share an edge share no pixel), limited to the clip before any conversion to int.
    const float top = std::max(std::ceil(minY - 0.5f), static_cast<float>(clip_.y));
    // A shape from y 10.2 to 12.6 fills rows 10 to 12, whose centres are 10.5, 11.5 and 12.5.
    const float bottom = std::min(std::ceil(maxY - 0.5f) - 1, static_cast<float>(clip_.y + clip_.h - 1));
    if (!(top <= bottom)) return;
    const int firstRow = static_cast<int>(top);
    const int rowCount = static_cast<int>(bottom) - firstRow + 1;
    // A row that no edge crosses keeps left at infinity and right at minus infinity, so the test
    // on left and right below skips it.
    rowLeft_.assign(static_cast<std::size_t>(rowCount), std::numeric_limits<float>::infinity());
    rowRight_.assign(static_cast<std::size_t>(rowCount), -std::numeric_limits<float>::infinity());
    for (int i = 0; i < n; ++i) {
        const Vector2 p = s[i], q = s[Next(i, n)];
        // A level edge adds nothing its neighbours do not give, and its slope would divide by
        // zero.
        if (p.y == q.y) continue;
        const float ya = std::min(p.y, q.y), yb = std::max(p.y, q.y);
        const float from = std::max(std::ceil(ya - 0.5f), top);
        const float to = std::min(std::ceil(yb - 0.5f) - 1, bottom);
        if (!(from <= to)) continue;
        const float slope = (q.x - p.x) / (q.y - p.y);
        for (int y = static_cast<int>(from); y <= static_cast<int>(to); ++y) {
            // The crossing is taken at the row's centre, the same point that decides whether the
            // row belongs to the shape.
            const float x = p.x + (static_cast<float>(y) + 0.5f - p.y) * slope;
            const auto k = static_cast<std::size_t>(y - firstRow);
            rowLeft_[k] = std::min(rowLeft_[k], x);
            rowRight_[k] = std::max(rowRight_[k], x);
        }
    }
    if (!indices_.empty()) {
        // Triangles batched so far go first.
        EmitRows();
        target_.DrawTriangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()));
        vertices_.clear();
        indices_.clear();
    }
    const float clipLeft = static_cast<float>(clip_.x), clipRight = static_cast<float>(clip_.x + clip_.w - 1);
    for (int k = 0; k < rowCount; ++k) {
        // Columns follow the same half-open rule as rows, with limits inside the clip before the
        // conversion to int.
        const float left = std::max(std::ceil(rowLeft_[static_cast<std::size_t>(k)] - 0.5f), clipLeft);
        const float right = std::min(std::ceil(rowRight_[static_cast<std::size_t>(k)] - 0.5f) - 1, clipRight);
        if (!(left <= right)) continue;
        const int y = firstRow + k;
        const int x0 = static_cast<int>(left), width = static_cast<int>(right) - x0 + 1;
        const Rgba8 color = rowFill ? ToRgba8(rowFill->At((static_cast<float>(y) + 0.5f - rowTy_) / rowM11_)) : uniform;
        if (color.a == 0) continue;
        // The batch has a single colour, so a change of colour sends what was gathered so far.
        if (!rows_.empty() && !(color == rowsColor_)) EmitRows();
        if (!rows_.empty()) {
            PixelRect& last = rows_.back();
            // A span with the same left edge and width directly below the last one makes that
            // rectangle taller, so an upright rectangle of one colour and 40 rows becomes one
            // rectangle instead of 40.
            if (last.x == x0 && last.w == width && last.y + last.h == y) {
                ++last.h;
                continue;
            }
        }
        rowsColor_ = color;
        rows_.push_back({x0, y, width, 1});
    }
}

// The triangles share the first point, which covers the shape correctly only if it is convex; n
// points give n − 2 triangles.
void Painter::AddFan(const Vector2* s, const Rgba8* colors, int n) {
    Reserve(n);
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i) vertices_.push_back({s[i].x, s[i].y, colors[i]});
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void Painter::AddRing(const Vector2* s, const Rgba8* colors, int n, float width, float sign) {
    Reserve(n * 2);
    const int base = static_cast<int>(vertices_.size());
    // Vertices go in as pairs, the solid one before its faded partner, so point i sits at base +
    // 2i. The index arithmetic below counts on the points being visited in order.
    polygon::MitredMoves(s, n, sign, width, [&](int i, Vector2 move, Vector2) {
        const Vector2 outer = s[i] + move;
        Rgba8 clear = colors[i];
        clear.a = 0;
        vertices_.push_back({s[i].x, s[i].y, colors[i]});
        vertices_.push_back({outer.x, outer.y, clear});
    });
    for (int i = 0; i < n; ++i) {
        const int in0 = base + 2 * i, out0 = in0 + 1;
        // Next wraps from the last point to the first, which closes the ring with a final pair of
        // triangles.
        const int in1 = base + 2 * Next(i, n), out1 = in1 + 1;
        indices_.insert(indices_.end(), {in0, in1, out1, in0, out1, out0});
    }
}

} // namespace mk
