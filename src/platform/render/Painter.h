#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace mk {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};
// Channels clamped to 0..1 (NaN counts as 0) and rounded.
Rgba8 ToRgba8(Color c);
Color Multiply(Color a, Color b);

struct PaintVertex {
    float x = 0, y = 0;
    Rgba8 color;
};

// Whole output pixels, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    PixelRect Intersect(const PixelRect& o) const;
};

struct Fill;

// The colour of each output row of a shape: one colour, or a vertical gradient read at the
// row's centre, y = (row + 0.5 − ty) / m11 in the fill's space.
struct RowColors {
    Rgba8 uniform;
    const Fill* fill = nullptr;
    float m11 = 1, ty = 0;
    Rgba8 At(int row) const;
};

// Where a Painter's triangles and rectangles end up (an SDL renderer, a test's recorder).
class PaintTarget {
public:
    virtual ~PaintTarget() = default;
    // Alpha-blended triangles in output pixels.
    virtual void DrawTriangles(const PaintVertex* vertices, int vertexCount, const int* indices, int indexCount) = 0;
    // Opaque rectangles of one colour, written without blending.
    virtual void FillOpaqueRects(const PixelRect* rects, int count, Rgba8 color) = 0;
    // Rectangles of one see-through colour, blended like triangles; only for targets whose
    // BlendsRects() is true (a CPU raster, where one row costs far less than the triangles of a fan).
    virtual bool BlendsRects() const { return false; }
    virtual void BlendRects(const PixelRect* /*rects*/, int /*count*/, Rgba8 /*color*/) {}
    // A convex polygon in output pixels whose edge fades over `feather` pixels centred on its
    // outline, for targets whose FillsSoftConvex() is true (a CPU raster: one scan of the shape
    // in place of the many thin triangles of its ramp). `covered`, when given, is the next shape
    // to be drawn, opaque and with the same feather: where its solid part will hide this one,
    // nothing need be written. False, drawing nothing, for a shape smaller than its ramp.
    virtual bool FillsSoftConvex() const { return false; }
    virtual bool FillSoftConvex(const Vector2* /*outline*/, int /*n*/, float /*feather*/, const RowColors& /*colors*/,
                                const Vector2* /*covered*/, int /*coveredCount*/) {
        return false;
    }
    virtual void SetClip(const PixelRect& clip) = 0;
    // Everything drawn so far reaches the output (at the end of a frame).
    virtual void Finish() {}
};

// x' = m00·x + m01·y + tx, y' = m10·x + m11·y + ty.
struct Affine2D {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
    // This transform applied after `inner`.
    Affine2D Compose(const Affine2D& inner) const;
    // Mean length scale (square root of the determinant's size).
    float Scale() const;
    bool IsAxisAligned() const { return m01 == 0 && m10 == 0; }
    static Affine2D Translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2D ScaleTranslate(float sx, float sy, float x, float y) { return {sx, 0, 0, sy, x, y}; }
};

// The colour of a filled shape: solid, or a linear blend along the shape space's y axis.
struct Fill {
    Color color{1, 1, 1, 1};   // at y0
    Color color2{1, 1, 1, 1};  // at y1
    float y0 = 0, y1 = 0;
    bool gradient = false;

    static Fill Solid(Color c) { return Fill{c, c, 0, 0, false}; }
    static Fill Vertical(Color atY0, float y0, Color atY1, float y1) { return Fill{atY0, atY1, y0, y1, true}; }
    Color At(float y) const;
    Fill Tinted(Color tint) const;
};

// Turns shapes into triangles and opaque pixel rows for a PaintTarget. Coordinates are in the
// painter's current space, mapped to output pixels (y down) by its transform. Edges get a soft
// one-pixel ramp centred on the outline (what a pixel's coverage would give). With `preferOpaqueRows` (the software renderer) opaque shapes are written as
// rows of pixels, which that renderer fills much faster than triangles, and so are see-through
// ones when the target blends rows. Holds its buffers between frames, so drawing does not
// allocate once warmed up.
class Painter {
public:
    Painter(PaintTarget& target, bool preferOpaqueRows);

    void SetTransform(const Affine2D& t) { transform_ = t; }
    const Affine2D& Transform() const { return transform_; }
    // Also the target's clip; shapes entirely outside are skipped.
    void SetClip(const PixelRect& clip);
    const PixelRect& Clip() const { return clip_; }
    // Whether the box min..max of this space, grown by `margin` output pixels, misses the clip:
    // a cheap test before building a shape's outline.
    bool MissesClip(Vector2 min, Vector2 max, float margin) const;
    float antiAlias = 1;  // width of the soft edge in output pixels; 0 for hard edges

    // `points` convex, either winding.
    void FillConvex(const Vector2* points, int count, const Fill& fill);
    // The same with a band of `width` (this space) centred on its outline.
    void FillConvexOutlined(const Vector2* points, int count, const Fill& fill, Color outline, float width);
    void FillRect(Vector2 min, Vector2 max, const Fill& fill);
    void FillRoundedRect(Vector2 min, Vector2 max, float radius, const Fill& fill);
    void FillEllipse(Vector2 center, Vector2 radii, const Fill& fill);
    void FillCapsule(Vector2 a, Vector2 b, float radius, const Fill& fill);
    // A rounded rectangle whose edge fades out over `softness` output pixels (shadows, glows).
    void FillSoftRoundedRect(Vector2 min, Vector2 max, float radius, Color color, float softness);
    // A line of `width` (in this space) through the points, with round joins.
    void Stroke(const Vector2* points, int count, float width, Color color, bool closed);

    // Outlines of shapes in this space, for filling or stroking; valid until the next call.
    const std::vector<Vector2>& RectPath(Vector2 min, Vector2 max);
    const std::vector<Vector2>& RoundedRectPath(Vector2 min, Vector2 max, float radius);
    const std::vector<Vector2>& EllipsePath(Vector2 center, Vector2 radii);
    const std::vector<Vector2>& CapsulePath(Vector2 a, Vector2 b, float radius);
    // Segments for an arc of `radius` (this space) spanning `radians`, for smooth output.
    int ArcSegments(float radius, float radians) const;

    // Sends what is batched to the target (before the caller draws anything else to it).
    void Flush();

private:
    // Fills a convex polygon given in output pixels with per-vertex colours.
    void FillScreen(const Vector2* s, const Rgba8* colors, int n, const Fill* rowFill, float feather);
    // `s` moved outward (negative: inward) by `distance` output pixels, into `out`; false when an
    // inward move leaves nothing.
    static bool Offset(const Vector2* s, int n, float distance, std::vector<Vector2>& out);
    // `points` through the transform into screen_, with their colours into colors_; false when
    // one lands on no number.
    bool ToScreen(const Vector2* points, int count, const Fill& fill);
    void AddFade(Vector2 a, Vector2 b, Vector2 outward, Rgba8 color);
    void FillRows(const Vector2* s, int n, const Fill* rowFill, Rgba8 uniform);
    void AddFan(const Vector2* s, const Rgba8* colors, int n);
    void AddRing(const Vector2* s, const Rgba8* colors, int n, float width, float sign);
    void EmitRows();
    void Reserve(int vertices);

    PaintTarget& target_;
    bool preferRows_;
    bool blendRows_;
    bool softConvex_;
    Affine2D transform_;
    PixelRect clip_{0, 0, 1 << 20, 1 << 20};

    std::vector<PaintVertex> vertices_;
    std::vector<int> indices_;
    std::vector<PixelRect> rows_;
    Rgba8 rowsColor_;
    float rowM11_ = 1, rowTy_ = 0;  // screen y back to space y, for gradient rows
    std::vector<Vector2> path_;
    std::vector<Vector2> screen_;
    std::vector<Rgba8> colors_;
    std::vector<Vector2> fine_;
    std::vector<Rgba8> fineColors_;
    std::vector<Vector2> join_;
    std::vector<Rgba8> joinColors_;
    std::vector<Vector2> strokeScreen_;
    std::vector<Vector2> outer_, inner_, inset_;
    const std::vector<Vector2>* coveredNext_ = nullptr;  // see PaintTarget::FillSoftConvex
    std::vector<float> rowLeft_, rowRight_;
};

} // namespace mk
