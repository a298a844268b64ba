#pragma once
// Private to the engine layer: includes SDL.
#include <SDL.h>

#include "platform/render/PixelRaster.h"

namespace mk {

// A Painter's output written straight into the ARGB8888 surface of a software renderer.
// SDL 2.26's software renderer blends each triangle through a temporary surface of its own and
// fences every small fill, which made a race frame several times slower than this. What the
// renderer itself still draws is flushed first, so the order of drawing holds; text lines are
// blended here too, as SDL's tinted blit costs several times more.
class SurfacePaintTarget : public PaintTarget {
public:
    SurfacePaintTarget(SDL_Renderer* renderer, SDL_Surface* surface) : renderer_(renderer), surface_(surface) {}
    void DrawTriangles(const PaintVertex* vertices, int vertexCount, const int* indices, int indexCount) override;
    void FillOpaqueRects(const PixelRect* rects, int count, Rgba8 color) override;
    bool BlendsRects() const override { return true; }
    void BlendRects(const PixelRect* rects, int count, Rgba8 color) override;
    bool FillsSoftConvex() const override { return true; }
    bool FillSoftConvex(const Vector2* outline, int n, float feather, const RowColors& colors, const Vector2* covered,
                        int coveredCount) override;
    void SetClip(const PixelRect& clip) override;
    void Finish() override { Raster().Finish(); }
    // A text line kept as a surface (see TextCache), tinted, with its top left at (x, y).
    void DrawText(SDL_Surface* line, int x, int y, Rgba8 color);

private:
    // Flushes what SDL has queued and points the raster at the surface's pixels.
    PixelRaster& Raster();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    PixelRaster raster_;
};

} // namespace mk
