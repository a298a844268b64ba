#pragma once
#include <cstdint>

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
    void SetBuffer(PixelBuffer buffer) { buffer_ = buffer; }

    void DrawTriangles(const PaintVertex* vertices, int vertexCount, const int* indices, int indexCount) override;
    void FillOpaqueRects(const PixelRect* rects, int count, Rgba8 color) override;
    bool BlendsRects() const override { return true; }
    void BlendRects(const PixelRect* rects, int count, Rgba8 color) override;
    void SetClip(const PixelRect& clip) override { clip_ = clip; }
    // White glyphs (ARGB, coverage in alpha) at (x, y), tinted `color`: a line of text.
    void BlendCoverage(const std::uint32_t* glyphs, int glyphPitch, int width, int height, int x, int y, Rgba8 color);

private:
    void Triangle(const PaintVertex& a, const PaintVertex& b, const PaintVertex& c, const PixelRect& bounds);
    PixelRect Bounds() const;
    std::uint32_t* Row(int y) const { return buffer_.pixels + static_cast<std::ptrdiff_t>(y) * buffer_.pitch; }

    PixelBuffer buffer_;
    PixelRect clip_{0, 0, 1 << 20, 1 << 20};
};

} // namespace mk
