/*
 * Passes a painter's output on to an SDL renderer, converting vertices and rectangles to SDL's
 * types in two buffers that are reused from call to call. Both draw methods set the blend mode
 * they need, so they can be called in any order.
 */
#include "platform/render/SdlPaintTarget.h"

#include <algorithm>

namespace mk {

void SdlPaintTarget::DrawTriangles(const PaintVertex* v, int vertexCount, const int* indices, int indexCount) {
    vertices_.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        SDL_Vertex& out = vertices_[static_cast<std::size_t>(i)];
        out.position = {v[i].x, v[i].y};
        out.color = {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a};
        out.tex_coord = {0, 0};
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), vertexCount, indices, indexCount);
}

void SdlPaintTarget::FillOpaqueRects(const PixelRect* rects, int count, Rgba8 color) {
    rects_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) rects_[static_cast<std::size_t>(i)] = {rects[i].x, rects[i].y, rects[i].w, rects[i].h};
    // Replaces the pixels, alpha included, instead of mixing with them.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRects(renderer_, rects_.data(), count);
}

void SdlPaintTarget::SetClip(const PixelRect& clip) {
    // A negative width or height becomes 0. A rectangle is passed even then, since SDL takes a
    // null pointer as clipping switched off.
    const SDL_Rect r{clip.x, clip.y, std::max(0, clip.w), std::max(0, clip.h)};
    SDL_RenderSetClipRect(renderer_, &r);
}

} // namespace mk
