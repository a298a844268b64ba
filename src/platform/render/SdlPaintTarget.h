#pragma once
// Private to the engine layer: includes SDL.
#include <SDL.h>

#include <vector>

#include "platform/render/Painter.h"

namespace mk {

// A Painter's output into an SDL renderer (a window's or a software surface's).
class SdlPaintTarget : public PaintTarget {
public:
    explicit SdlPaintTarget(SDL_Renderer* renderer) : renderer_(renderer) {}
    void DrawTriangles(const PaintVertex* vertices, int vertexCount, const int* indices, int indexCount) override;
    void FillOpaqueRects(const PixelRect* rects, int count, Rgba8 color) override;
    void SetClip(const PixelRect& clip) override;

private:
    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_Rect> rects_;
};

} // namespace mk
