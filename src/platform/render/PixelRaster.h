#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/Painter.h"

namespace mk {

// Pixels 0xAARRGGBB in memory; `pitch` counts pixels from one row to the next.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

// A Painter's output rasterised on the CPU into a PixelBuffer: pixels whose centres fall inside
// a triangle, half-open on the right and bottom so that triangles sharing an edge cover each
// pixel once, colours interpolated linearly and blended source over destination. Integer
// blending only, so every machine writes the same pixels.
class PixelRaster : public PaintTarget {
public:
    explicit PixelRaster(PixelBuffer buffer = {}) : buffer_(buffer), held_(static_cast<std::size_t>(std::max(0, buffer.height))) {}
    void SetBuffer(PixelBuffer buffer);
    // Writes what is still held back (see below); the buffer is complete after this.
    void Finish() override;

    void DrawTriangles(const PaintVertex* vertices, int vertexCount, const int* indices, int indexCount) override;
    void FillOpaqueRects(const PixelRect* rects, int count, Rgba8 color) override;
    bool BlendsRects() const override { return true; }
    void BlendRects(const PixelRect* rects, int count, Rgba8 color) override;
    void SetClip(const PixelRect& clip) override { clip_ = clip; }
    bool FillsSoftConvex() const override { return true; }
    bool FillSoftConvex(const Vector2* outline, int n, float feather, const RowColors& colors, const Vector2* covered,
                        int coveredCount) override;
    // White glyphs (ARGB, coverage in alpha) at (x, y), tinted `color`: a line of text.
    void BlendCoverage(const std::uint32_t* glyphs, int glyphPitch, int width, int height, int x, int y, Rgba8 color);

private:
    void Triangle(const PaintVertex& a, const PaintVertex& b, const PaintVertex& c, const PixelRect& bounds);
    PixelRect Bounds() const;
    // Row y for drawing on x0..x1 (exclusive), with a held-back run there written first.
    std::uint32_t* Row(int y, int x0, int x1) {
        const Held& h = held_[static_cast<std::size_t>(y)];
        if (h.x0 < h.x1 && x0 < h.x1 && x1 > h.x0) WriteHeld(y);
        return buffer_.pixels + static_cast<std::ptrdiff_t>(y) * buffer_.pitch;
    }
    // Before an opaque run of x0..x1 (exclusive): a held-back run under it is dropped.
    void Cover(int y, int x0, int x1) {
        Held& h = held_[static_cast<std::size_t>(y)];
        if (h.x0 < h.x1 && x0 <= h.x0 && x1 >= h.x1) {
            h = {};
            --heldRows_;
        }
    }
    // An opaque run of x0..x1 on row y, after Row(y, x0, x1): held back when the row holds none.
    void OpaqueRun(std::uint32_t* row, int y, int x0, int x1, std::uint32_t value) {
        if (x0 >= x1) return;
        Held& h = held_[static_cast<std::size_t>(y)];
        if (h.x0 < h.x1) {
            std::fill(row + x0, row + x1, value);
            return;
        }
        h = {x0, x1, value};
        ++heldRows_;
    }
    void WriteHeld(int y);

    PixelBuffer buffer_;
    PixelRect clip_{0, 0, 1 << 20, 1 << 20};
    // Most opaque runs are soon covered whole by a later one (the sky by hills, far hills by
    // nearer ones), so the latest opaque run of each row is held back and written only when
    // something else draws over part of it, or at the end.
    struct Held {
        int x0 = 0, x1 = 0;  // nothing held when x0 >= x1
        std::uint32_t value = 0;
    };
    std::vector<Held> held_;  // per row of the buffer
    int heldRows_ = 0;
    // FillSoftConvex's parts and buffers, kept between shapes.
    struct Edge {
        float nx, ny, c;     // outward unit normal and offset: nx·x + ny·y − c is the signed distance
        float fromY, toY;    // the box of pixels whose ramp this edge can shape
        float fromX, toX;
    };
    // `outline` moved in (and out) by `distance`, mitred; false when moving in leaves nothing.
    bool MoveOutline(const Vector2* outline, int n, float distance, std::vector<Vector2>& inset,
                     std::vector<Vector2>* outset, std::vector<Edge>* edges);
    std::vector<Vector2> inset_, outset_, coveredInset_, coveredOutset_;
    std::vector<float> outerLeft_, outerRight_, innerLeft_, innerRight_;
    std::vector<float> coveredOuterLeft_, coveredOuterRight_, coveredInnerLeft_, coveredInnerRight_;
    std::vector<Edge> edges_;
    struct Plane {
        float nx, offset;  // the signed distance along the current row: nx·x + offset
    };
    std::vector<int> byTop_, active_;
    std::vector<Plane> near_;
};

} // namespace mk
