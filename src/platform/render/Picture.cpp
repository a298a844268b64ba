/*
 * Reads single pixels of a frame and writes the whole frame as a PNG through a temporary SDL
 * surface.
 */
#include "platform/render/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

namespace mk {

Rgba8 Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Rows are stored one after another: with width 4, x = 1, y = 2 reads pixels[9].
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
            static_cast<std::uint8_t>(p >> 24)};
}

bool Picture::SavePng(const std::string& path, std::string* error) const {
    // SDL will read width × height pixels straight from the buffer, so its size must match
    // exactly.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        if (error) *error = "cannot save " + path + ": the picture is empty";
        return false;
    }
    // The surface borrows the pixel memory without copying; SDL_FreeSurface leaves that memory to
    // the vector. Pitch is in bytes, 4 per pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        if (error) *error = "cannot save " + path + ": " + SDL_GetError();
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved && error) *error = "cannot save " + path + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace mk
