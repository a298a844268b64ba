#pragma once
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
    explicit PixelRaster(PixelBuffer buffer = {}) : buffer_(buffer) {}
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
    // Row y for drawing on, with its held-back fill written first.
    std::uint32_t* Row(int y) {
        if (pendingRows_ > 0 && pending_[static_cast<std::size_t>(y)]) WritePending(y);
        return buffer_.pixels + static_cast<std::ptrdiff_t>(y) * buffer_.pitch;
    }
    // The same for an opaque run of x0..x1 (exclusive): a held-back fill under it is dropped.
    std::uint32_t* CoveredRow(int y, int x0, int x1) {
        if (pendingRows_ > 0 && pending_[static_cast<std::size_t>(y)] && x0 <= pendingRect_.x &&
            x1 >= pendingRect_.x + pendingRect_.w) {
            pending_[static_cast<std::size_t>(y)] = 0;
            --pendingRows_;
        }
        return Row(y);
    }
    void WritePending(int y);

    PixelBuffer buffer_;
    PixelRect clip_{0, 0, 1 << 20, 1 << 20};
    // A frame starts with a fill of the whole view that the sky mostly covers again at once, so
    // that fill is held back row by row and written only where something else needs it.
    std::vector<unsigned char> pending_;  // per row of the buffer
    int pendingRows_ = 0;
    PixelRect pendingRect_;
    std::uint32_t pendingValue_ = 0;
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
