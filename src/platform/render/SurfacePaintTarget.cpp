/*
 * Lets the painter and SDL draw into the same surface: painting calls go through Raster, which
 * first makes SDL carry out its queued drawing and then hands over the pixels. The clip is set on
 * both sides, so that either draws within the same rectangle. The surface and renderer are
 * borrowed and must stay alive while this is in use.
 */
#include "platform/render/SurfacePaintTarget.h"

#include <algorithm>
#include <cstdint>

namespace mk {

PixelRaster& SurfacePaintTarget::Raster() {
    SDL_RenderFlush(renderer_);
    // The surface gives its pitch in bytes, and the division turns it into pixels: 2560 bytes are
    // 640.
    raster_.SetBuffer({static_cast<std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                       surface_->pitch / static_cast<int>(sizeof(std::uint32_t))});
    return raster_;
}

void SurfacePaintTarget::SetClip(const PixelRect& clip) {
    raster_.SetClip(clip);
    const SDL_Rect r{clip.x, clip.y, std::max(0, clip.w), std::max(0, clip.h)};
    SDL_RenderSetClipRect(renderer_, &r);  // for what SDL still draws
}

void SurfacePaintTarget::FillOpaqueRects(const PixelRect* rects, int count, Rgba8 color) {
    Raster().FillOpaqueRects(rects, count, color);
}

void SurfacePaintTarget::BlendRects(const PixelRect* rects, int count, Rgba8 color) {
    Raster().BlendRects(rects, count, color);
}

bool SurfacePaintTarget::FillSoftConvex(const Vector2* outline, int n, float feather, const RowColors& colors,
                                        const Vector2* covered, int coveredCount) {
    return Raster().FillSoftConvex(outline, n, feather, colors, covered, coveredCount);
}

void SurfacePaintTarget::DrawText(SDL_Surface* line, int x, int y, Rgba8 color) {
    // A line in another format draws nothing, since the pixels are read as 32-bit ARGB; nor does
    // one that cannot be locked.
    if (!line || line->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    if (SDL_MUSTLOCK(line) && SDL_LockSurface(line) != 0) return;
    Raster().BlendCoverage(static_cast<const std::uint32_t*>(line->pixels), line->pitch / static_cast<int>(sizeof(std::uint32_t)),
                           line->w, line->h, x, y, color);
    if (SDL_MUSTLOCK(line)) SDL_UnlockSurface(line);
}

void SurfacePaintTarget::DrawTriangles(const PaintVertex* v, int vertexCount, const int* indices, int indexCount) {
    Raster().DrawTriangles(v, vertexCount, indices, indexCount);
}

} // namespace mk
