#pragma once
#include <cstdint>

#include "platform/Math.h"

namespace mk::palette {

// 0xRRGGBB as the art is picked in a colour chooser.
constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f, alpha};
}
constexpr Color Shade(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }
constexpr Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
constexpr Color Lighten(Color c, float t) { return Mix(c, Color{1, 1, 1, c.a}, t); }
constexpr Color Alpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kInk = Hex(0x2B2540);  // the outline colour of the cartoon style

} // namespace mk::palette
