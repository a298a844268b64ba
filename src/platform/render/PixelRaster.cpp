/*
 * Rasterises triangles, rectangles and glyph coverage into a 32-bit pixel buffer on the CPU. The
 * drawing calls clip to Bounds() and fetch their rows through Row, which first writes out a
 * held-back opaque run that the new run overlaps. FillOpaqueRects creates those held runs, so the
 * buffer may lag behind what was drawn until Finish. DrawTriangles checks indices and passes
 * triangles on to Triangle, which picks one of four pixel loops by how the corner colours differ.
 */
#include "platform/render/PixelRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/PixelBlend.h"

namespace mk {
namespace {

using namespace pixel;

// A channel in 16.16 fixed point, biased by one half so that the integer part is the rounded
// value. Degenerate triangles can have enormous gradients: the limit keeps a whole span of steps
// inside 64 bits.
constexpr double kFixedLimit = 1099511627776.0;  // 2^40
// Converting NaN or an out-of-range double to an integer is undefined, so both ends are cut off
// first. A step of 2^40 taken 2^20 times adds up to 2^60, still well below the 2^63 limit.
std::int64_t Fixed(double v) {
    if (!(v > -kFixedLimit)) return static_cast<std::int64_t>(-kFixedLimit);  // also NaN
    if (v > kFixedLimit) return static_cast<std::int64_t>(kFixedLimit);
    return static_cast<std::int64_t>(v);
}
// The clamp catches values that run past the corner colours. 127.6 arrives as 128.1 in fixed point
// because of the half, and the shift leaves 128.
std::uint32_t Channel(std::int64_t fixed) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(fixed >> 16, 0, 255)); }

struct Gradient {
    float dx = 0, dy = 0, at0 = 0;  // value = dx·x + dy·y + at0
};

float ChannelOf(const Rgba8& c, int k) {
    return static_cast<float>(k == 0 ? c.r : k == 1 ? c.g : k == 2 ? c.b : c.a);
}

} // namespace

// Intersecting with the buffer's size keeps pixel and held_ indices in range whatever clip was
// set.
PixelRect PixelRaster::Bounds() const { return clip_.Intersect({0, 0, buffer_.width, buffer_.height}); }

// Setting the same buffer again changes nothing, so held runs survive it.
void PixelRaster::SetBuffer(PixelBuffer buffer) {
    if (buffer.pixels != buffer_.pixels || buffer.width != buffer_.width || buffer.height != buffer_.height ||
        buffer.pitch != buffer_.pitch) {
        Finish();  // into the buffer it belongs to
        buffer_ = buffer;
        held_.assign(static_cast<std::size_t>(std::max(0, buffer.height)), Held{});
    }
}

// The row must hold a run: heldRows_ is decremented without a check, and Finish relies on that
// count.
void PixelRaster::WriteHeld(int y) {
    Held& h = held_[static_cast<std::size_t>(y)];
    std::fill(buffer_.pixels + static_cast<std::ptrdiff_t>(y) * buffer_.pitch + h.x0,
              buffer_.pixels + static_cast<std::ptrdiff_t>(y) * buffer_.pitch + h.x1, h.value);
    h = {};
    --heldRows_;
}

void PixelRaster::Finish() {
    // The count ends the scan at the last held row, so finishing with nothing held visits no rows.
    for (int y = 0; heldRows_ > 0 && y < static_cast<int>(held_.size()); ++y)
        if (held_[static_cast<std::size_t>(y)].x0 < held_[static_cast<std::size_t>(y)].x1) WriteHeld(y);
    heldRows_ = 0;
}

void PixelRaster::FillOpaqueRects(const PixelRect* rects, int count, Rgba8 color) {
    if (!buffer_.pixels) return;
    const PixelRect bounds = Bounds();
    const std::uint32_t value = (static_cast<std::uint32_t>(color.a) << 24) | (static_cast<std::uint32_t>(color.r) << 16) |
                                (static_cast<std::uint32_t>(color.g) << 8) | color.b;
    for (int i = 0; i < count; ++i) {
        const PixelRect r = rects[i].Intersect(bounds);
        if (r.Empty()) continue;
        const int x1 = r.x + r.w;
        for (int y = r.y; y < r.y + r.h; ++y) {
            // Cover must come before Row, or Row would write a run that is about to be hidden.
            // With 10..50 held, a new 0..100 drops it and is held instead; 20..30 makes Row write
            // 10..50 and is then held; 60..80 touches nothing and is written directly while 10..50
            // stays held.
            Cover(y, r.x, x1);
            OpaqueRun(Row(y, r.x, x1), y, r.x, x1, value);
        }
    }
}

void PixelRaster::BlendRects(const PixelRect* rects, int count, Rgba8 color) {
    if (!buffer_.pixels || color.a == 0) return;
    // An opaque colour needs no destination pixels, so it takes the path that can be held back.
    if (color.a == 255) {
        FillOpaqueRects(rects, count, color);
        return;
    }
    const PixelRect bounds = Bounds();
    const SpanBlend blend(color.r, color.g, color.b, color.a);
    for (int i = 0; i < count; ++i) {
        const PixelRect r = rects[i].Intersect(bounds);
        if (r.Empty()) continue;
        // Blending reads the destination, so Row has to bring any overlapped held run into memory
        // first.
        for (int y = r.y; y < r.y + r.h; ++y) blend.Apply(Row(y, r.x, r.x + r.w) + r.x, r.w);
    }
}

void PixelRaster::BlendCoverage(const std::uint32_t* glyphs, int glyphPitch, int width, int height, int x, int y,
                                Rgba8 color) {
    if (!buffer_.pixels || !glyphs || color.a == 0) return;
    const PixelRect r = PixelRect{x, y, width, height}.Intersect(Bounds());
    if (r.Empty()) return;
    const std::uint32_t rb = RedBlue(color.r, color.b), ag = AlphaGreen(color.g), tint = color.a;
    for (int row = r.y; row < r.y + r.h; ++row) {
        // Clipping may cut off the left or top of the glyphs, so the source starts equally far in:
        // text at x = -3 clipped to 0 starts reading at column 3.
        const std::uint32_t* from = glyphs + static_cast<std::ptrdiff_t>(row - y) * glyphPitch + (r.x - x);
        std::uint32_t* to = Row(row, r.x, r.x + r.w) + r.x;
        for (int i = 0; i < r.w; ++i) {
            const std::uint32_t cover = from[i] >> 24;
            if (cover == 0) continue;  // most of a line's box
            // Only the glyph's alpha byte is used; the colour comes from the tint. Red with blue,
            // and alpha with green, share a word, so one multiplication scales two channels.
            const std::uint32_t alpha = Scale255(cover * tint);
            to[i] = Over(to[i], rb * alpha + kHalf, ag * alpha + kHalf, 255 - alpha);
        }
    }
}

void PixelRaster::DrawTriangles(const PaintVertex* v, int vertexCount, const int* indices, int indexCount) {
    if (!buffer_.pixels) return;
    const PixelRect bounds = Bounds();
    if (bounds.Empty()) return;
    // One or two indices left over at the end are ignored, and a triangle with an index out of
    // range is skipped without stopping the rest.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        Triangle(v[a], v[b], v[c], bounds);
    }
}

void PixelRaster::Triangle(const PaintVertex& p0, const PaintVertex& p1, const PaintVertex& p2, const PixelRect& bounds) {
    // Twice the signed area. Its sign follows the winding and is kept for the gradients, so both
    // windings are drawn.
    const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    // Written as a negation so that a NaN area is rejected too; it also protects the division by
    // area below.
    if (!(std::abs(area) > 1e-6f)) return;
    const bool uniform = p0.color == p1.color && p1.color == p2.color;
    if (uniform && p0.color.a == 0) return;
    if (!uniform && p0.color.a == 0 && p1.color.a == 0 && p2.color.a == 0) return;

    // Top to bottom: the long edge a–c, and the short ones a–b then b–c.
    const PaintVertex* a = &p0;
    const PaintVertex* b = &p1;
    const PaintVertex* c = &p2;
    // Three exchanges sort the corners by y. Only the pointers move: the gradients below still use
    // p0, p1 and p2 in the order that gave `area`.
    if (b->y < a->y) std::swap(a, b);
    if (c->y < b->y) std::swap(b, c);
    if (b->y < a->y) std::swap(a, b);
    // A row counts when its centre lies in the half-open range. From y = 2.0 to 5.5 this gives
    // rows 2 to 4; row 5, centred exactly on 5.5, is left to the triangle below.
    const int top = CeilClamped(a->y - 0.5f, bounds.y, bounds.y + bounds.h);
    const int bottom = CeilClamped(c->y - 0.5f, bounds.y, bounds.y + bounds.h);  // exclusive
    if (top >= bottom) return;
    const auto slope = [](const PaintVertex* from, const PaintVertex* to) {
        const float h = to->y - from->y;
        // A level edge gets slope 0 instead of a division by zero. No row centre falls within its
        // height, so that slope does not shape a span.
        return h > 0 ? (to->x - from->x) / h : 0.f;
    };
    const float longSlope = slope(a, c), upperSlope = slope(a, b), lowerSlope = slope(b, c);
    const int left = bounds.x, right = bounds.x + bounds.w;

    // Calls `span(row, x0, x1, yc)` for each row's run of covered pixels.
    const auto forEachSpan = [&](auto&& span) {
        for (int y = top; y < bottom; ++y) {
            const float yc = static_cast<float>(y) + 0.5f;
            const float xLong = a->x + (yc - a->y) * longSlope;
            const float xShort = yc < b->y ? a->x + (yc - a->y) * upperSlope : b->x + (yc - b->y) * lowerSlope;
            // The middle corner may lie on either side of the long edge, hence min and max. Edges
            // at 3.2 and 7.5 give 3 and 7, so pixels 3 to 6 are covered.
            const int x0 = CeilClamped(std::min(xLong, xShort) - 0.5f, left, right);
            const int x1 = CeilClamped(std::max(xLong, xShort) - 0.5f, left, right);  // exclusive
            if (x0 < x1) span(Row(y, x0, x1), x0, x1, yc);
        }
    };

    if (uniform) {
        const Rgba8 col = p0.color;
        if (col.a == 255) {
            const std::uint32_t value = Opaque(col.r, col.g, col.b);
            forEachSpan([value](std::uint32_t* row, int x0, int x1, float) { std::fill(row + x0, row + x1, value); });
            return;
        }
        const SpanBlend blend(col.r, col.g, col.b, col.a);
        forEachSpan([&blend](std::uint32_t* row, int x0, int x1, float) { blend.Apply(row + x0, x1 - x0); });
        return;
    }

    const bool sameRgb = p0.color.r == p1.color.r && p1.color.r == p2.color.r && p0.color.g == p1.color.g &&
                         p1.color.g == p2.color.g && p0.color.b == p1.color.b && p1.color.b == p2.color.b;
    // Each channel as an affine function over the triangle.
    Gradient grad[4];
    const float inv = 1.f / area;
    // With equal red, green and blue only alpha is worked out, and the other gradients stay zero.
    // For corners (0,0), (10,0), (0,10) with alpha 0, 255, 0, the area is 100, dx is 25.5 and dy
    // is 0, so alpha at x = 2.5 is 63.75.
    for (int k = sameRgb ? 3 : 0; k < 4; ++k) {
        const float c0 = ChannelOf(p0.color, k), c1 = ChannelOf(p1.color, k), c2 = ChannelOf(p2.color, k);
        grad[k].dx = ((c1 - c0) * (p2.y - p0.y) - (c2 - c0) * (p1.y - p0.y)) * inv;
        grad[k].dy = ((c2 - c0) * (p1.x - p0.x) - (c1 - c0) * (p2.x - p0.x)) * inv;
        grad[k].at0 = c0 - grad[k].dx * p0.x - grad[k].dy * p0.y;
    }
    std::int64_t step[4];
    for (int k = 0; k < 4; ++k) step[k] = Fixed(static_cast<double>(grad[k].dx) * 65536.0);
    const auto startOf = [&grad](int k, float xc, float yc) {
        const float value = grad[k].dx * xc + grad[k].dy * yc + grad[k].at0;
        // The rounding half goes into the start only; adding it to the steps as well would make it
        // grow along the span. Each row starts afresh, so step errors do not carry over to the
        // next one.
        return Fixed(static_cast<double>(value) * 65536.0 + 32768.0);
    };
    if (sameRgb) {
        // Only alpha changes (the soft edges of solid shapes).
        const Rgba8 col = p0.color;
        const std::uint32_t rb = RedBlue(col.r, col.b), ag = AlphaGreen(col.g), opaque = Opaque(col.r, col.g, col.b);
        forEachSpan([&](std::uint32_t* row, int x0, int x1, float yc) {
            std::int64_t alphaAt = startOf(3, static_cast<float>(x0) + 0.5f, yc);
            for (int x = x0; x < x1; ++x, alphaAt += step[3]) {
                const std::uint32_t alpha = Channel(alphaAt);
                // The loop header advances alphaAt, so skipping a pixel keeps the ramp in place.
                if (alpha == 0) continue;
                row[x] = alpha == 255 ? opaque : Over(row[x], rb * alpha + kHalf, ag * alpha + kHalf, 255 - alpha);
            }
        });
        return;
    }
    forEachSpan([&](std::uint32_t* row, int x0, int x1, float yc) {
        const float xc = static_cast<float>(x0) + 0.5f;
        std::int64_t at[4];
        for (int k = 0; k < 4; ++k) at[k] = startOf(k, xc, yc);
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t alpha = Channel(at[3]);
            if (alpha != 0) {
                const std::uint32_t r = Channel(at[0]), g = Channel(at[1]), bl = Channel(at[2]);
                row[x] = alpha == 255 ? Opaque(r, g, bl)
                                      : Over(row[x], RedBlue(r, bl) * alpha + kHalf, AlphaGreen(g) * alpha + kHalf, 255 - alpha);
            }
            // Every channel steps on even where the pixel was transparent, or the colours after it
            // would lag.
            for (int k = 0; k < 4; ++k) at[k] += step[k];
        }
    });
}

} // namespace mk
