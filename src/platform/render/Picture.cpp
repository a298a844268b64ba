/*
 * Reads single pixels from a rendered frame and saves the frame as PNG. Both save methods open the
 * destination their own way and hand the stream to WritePng, which takes ownership and closes it
 * on every path. They differ in what may happen at the path: one replaces an existing file, the
 * other insists on creating it and removes it again if writing fails.
 */
#include "platform/render/Picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

namespace mk {

Rgba8 Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Widening before the multiplication keeps large pictures from overflowing int. A pixel
    // 0x80FF4020 comes back as r 255, g 64, b 32, a 128.
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
            static_cast<std::uint8_t>(p >> 24)};
}

namespace {

// Writes `picture` as PNG through `rw`, which it closes; false with the reason for `path`.
bool WritePng(const Picture& picture, SDL_RWops* rw, const std::string& path, std::string* error) {
    // Only for failures before IMG_SavePNG_RW, since it closes `rw` itself.
    auto fail = [&](const std::string& why) {
        if (rw) SDL_RWclose(rw);
        if (error) *error = "cannot save " + path + ": " + why;
        return false;
    };
    // The surface reads width × height pixels straight from the vector, so a size mismatch would
    // run past its end.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return fail("the picture is empty");
    if (!rw) return fail(SDL_GetError());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.pixels.data()),
                                                              picture.width, picture.height, 32, picture.width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return fail(SDL_GetError());
    // The 1 makes SDL_image close `rw` whether or not saving works, so the failure below must not
    // close it again.
    const bool saved = IMG_SavePNG_RW(surface, rw, 1) == 0;
    SDL_FreeSurface(surface);
    if (!saved && error) *error = "cannot save " + path + ": " + IMG_GetError();
    return saved;
}

} // namespace

bool Picture::SavePng(const std::string& path, std::string* error) const {
    return WritePng(*this, SDL_RWFromFile(path.c_str(), "wb"), path, error);
}

bool Picture::SaveNewPng(const std::string& path, std::string* error, bool* taken) const {
    if (taken) *taken = false;
    // O_CREAT with O_EXCL tests and creates in one step, leaving no gap in which another process
    // could put a file there.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (taken) *taken = errno == EEXIST;
        if (error) *error = "cannot save " + path + ": " + std::strerror(errno);
        return false;
    }
    // Ownership passes from fd to FILE to the SDL stream (SDL_TRUE), so closing the last closes
    // them all; if fdopen fails, fd is still ours to close.
    FILE* file = fdopen(fd, "wb");
    if (!file) close(fd);
    if (WritePng(*this, file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr, path, error)) return true;
    unlink(path.c_str());  // ours, made just now: no half picture stays
    return false;
}

} // namespace mk
