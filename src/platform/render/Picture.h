#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Painter.h"

namespace mk {

// A rendered frame: rows top to bottom, pixels 0xAARRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    // Transparent black outside the picture.
    Rgba8 At(int x, int y) const;
    // PNG through SDL_image; false with the reason.
    bool SavePng(const std::string& path, std::string* error) const;
    // The same into a file made afresh (never through a link, never over a file); `taken` tells
    // when something already stands at `path`.
    bool SaveNewPng(const std::string& path, std::string* error, bool* taken = nullptr) const;
};

} // namespace mk
