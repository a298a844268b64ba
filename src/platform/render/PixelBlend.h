#pragma once
// Integer pixel arithmetic shared by the parts of the CPU raster.
#include <cstdint>
#include <cstring>

namespace mk::pixel {

// Channels are blended two at a time in the 16-bit lanes of a 32-bit word: red and blue in one,
// alpha and green in the other. Each lane holds s·a + d·(255 − a) + 127 ≤ 65152, and
// (x + 1 + (x >> 8)) >> 8 is x / 255 for every x below 65535, so this is exact, not approximate.
inline constexpr std::uint32_t kLanes = 0x00FF00FFu;
inline constexpr std::uint32_t kHalf = 0x007F007Fu;  // the +127 that rounds the division

inline std::uint32_t DivideLanes(std::uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & kLanes)) >> 8) & kLanes; }

// x / 255 rounded, for x up to 255·255.
inline std::uint32_t Scale255(std::uint32_t x) {
    const std::uint32_t biased = x + 127;
    return (biased + 1 + (biased >> 8)) >> 8;
}

// Source (premultiplied by its alpha, plus 127 a lane) over `dst`; `inv` is 255 − alpha. Alpha
// blends like a channel whose source is 255, which keeps an opaque frame opaque.
inline std::uint32_t Over(std::uint32_t dst, std::uint32_t srcRb, std::uint32_t srcAg, std::uint32_t inv) {
    const std::uint32_t rb = DivideLanes(srcRb + (dst & kLanes) * inv);
    const std::uint32_t ag = DivideLanes(srcAg + ((dst >> 8) & kLanes) * inv);
    return rb | (ag << 8);
}

inline std::uint32_t RedBlue(std::uint32_t r, std::uint32_t b) { return (r << 16) | b; }
inline std::uint32_t AlphaGreen(std::uint32_t g) { return (255u << 16) | g; }
inline std::uint32_t Opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

// One colour at any alpha over `dst`.
struct Source {
    std::uint32_t rb = 0, ag = 0;  // unpremultiplied lanes
    std::uint32_t opaque = 0;

    Source(std::uint32_t r, std::uint32_t g, std::uint32_t b) : rb(RedBlue(r, b)), ag(AlphaGreen(g)), opaque(Opaque(r, g, b)) {}
    std::uint32_t Over(std::uint32_t dst, std::uint32_t alpha) const {
        return alpha >= 255 ? opaque : pixel::Over(dst, rb * alpha + kHalf, ag * alpha + kHalf, 255 - alpha);
    }
};

// One colour at one alpha over runs of pixels: Over's arithmetic with a channel in each 16-bit
// lane, written so that the compiler can blend several pixels at once.
class SpanBlend {
public:
    SpanBlend(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t alpha)
        : rb_(RedBlue(r, b) * alpha + kHalf), ag_(AlphaGreen(g) * alpha + kHalf), inv_(255 - alpha) {
        const std::uint32_t channelOfByte = 0x03020100u;  // b, g, r, a as they lie in memory
        unsigned char order[4];
        std::memcpy(order, &channelOfByte, 4);
        const std::uint32_t values[4] = {b, g, r, 255};
        for (int k = 0; k < 16; ++k) lanes_[k] = static_cast<std::uint16_t>(values[order[k % 4]] * alpha + 127);
    }
    void Apply(std::uint32_t* row, int count) const {
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            auto* bytes = reinterpret_cast<unsigned char*>(row + i);
            for (int k = 0; k < 16; ++k) {
                const auto x = static_cast<std::uint16_t>(lanes_[k] + bytes[k] * inv_);
                bytes[k] = static_cast<unsigned char>((x + 1 + (x >> 8)) >> 8);
            }
        }
        for (; i < count; ++i) row[i] = Over(row[i], rb_, ag_, inv_);
    }

private:
    std::uint32_t rb_, ag_;
    std::uint16_t inv_;
    std::uint16_t lanes_[16];
};

// ceil(v) clamped to lo..hi (NaN gives lo), for lo >= 0, without the general rounding of
// std::ceil.
inline int CeilClamped(float v, int lo, int hi) {
    if (!(v > static_cast<float>(lo))) return lo;  // also NaN
    if (v > static_cast<float>(hi)) return hi;
    const int whole = static_cast<int>(v);  // v > lo >= 0: truncation is floor
    return whole + (static_cast<float>(whole) < v ? 1 : 0);
}

} // namespace mk::pixel
