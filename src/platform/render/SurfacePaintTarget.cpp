#include "platform/render/SurfacePaintTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mk {
namespace {

std::uint32_t Pack(Rgba8 c) {
    return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
           (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

// Source over destination, 8 bits a channel.
std::uint32_t Blend(std::uint32_t dst, int r, int g, int b, int a) {
    const int inv = 255 - a;
    const int dr = static_cast<int>((dst >> 16) & 0xFF), dg = static_cast<int>((dst >> 8) & 0xFF);
    const int db = static_cast<int>(dst & 0xFF), da = static_cast<int>(dst >> 24);
    const auto mix = [inv, a](int s, int d) { return (s * a + d * inv + 127) / 255; };
    const int outA = a + (da * inv + 127) / 255;
    return (static_cast<std::uint32_t>(outA) << 24) | (static_cast<std::uint32_t>(mix(r, dr)) << 16) |
           (static_cast<std::uint32_t>(mix(g, dg)) << 8) | static_cast<std::uint32_t>(mix(b, db));
}

int Byte(float v) {
    if (!(v > 0)) return 0;  // also NaN
    return v >= 255 ? 255 : static_cast<int>(v + 0.5f);
}

int ClampToInt(float v, int lo, int hi) {
    if (!(v > static_cast<float>(lo))) return lo;  // also NaN
    if (v > static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}

} // namespace

PixelRect SurfacePaintTarget::Bounds() const { return clip_.Intersect({0, 0, surface_->w, surface_->h}); }

void SurfacePaintTarget::SetClip(const PixelRect& clip) {
    clip_ = clip;
    const SDL_Rect r{clip.x, clip.y, std::max(0, clip.w), std::max(0, clip.h)};
    SDL_RenderSetClipRect(renderer_, &r);  // for what SDL still draws
}

void SurfacePaintTarget::FillOpaqueRects(const PixelRect* rects, int count, Rgba8 color) {
    SDL_RenderFlush(renderer_);
    const PixelRect bounds = Bounds();
    const std::uint32_t value = Pack(color);
    auto* base = static_cast<unsigned char*>(surface_->pixels);
    for (int i = 0; i < count; ++i) {
        const PixelRect r = rects[i].Intersect(bounds);
        if (r.Empty()) continue;
        for (int y = r.y; y < r.y + r.h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * surface_->pitch) + r.x;
            std::fill_n(row, r.w, value);
        }
    }
}

void SurfacePaintTarget::DrawTriangles(const PaintVertex* v, int vertexCount, const int* indices, int indexCount) {
    SDL_RenderFlush(renderer_);
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        Triangle(v[a], v[b], v[c]);
    }
}

// Pixels whose centres fall inside, half-open on the right and bottom so that triangles sharing
// an edge cover each pixel once; colours interpolate linearly.
void SurfacePaintTarget::Triangle(const PaintVertex& p0, const PaintVertex& p1, const PaintVertex& p2) {
    const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (!(std::abs(area) > 1e-6f)) return;
    const bool uniform = p0.color == p1.color && p1.color == p2.color;
    if (uniform && p0.color.a == 0) return;
    const PixelRect bounds = Bounds();
    if (bounds.Empty()) return;

    // Top to bottom: the long edge a–c, and the short ones a–b then b–c.
    const PaintVertex* a = &p0;
    const PaintVertex* b = &p1;
    const PaintVertex* c = &p2;
    if (b->y < a->y) std::swap(a, b);
    if (c->y < b->y) std::swap(b, c);
    if (b->y < a->y) std::swap(a, b);
    const int top = ClampToInt(std::ceil(a->y - 0.5f), bounds.y, bounds.y + bounds.h);
    const int bottom = ClampToInt(std::ceil(c->y - 0.5f), bounds.y, bounds.y + bounds.h);  // exclusive
    if (top >= bottom) return;
    const auto slope = [](const PaintVertex* from, const PaintVertex* to) {
        const float h = to->y - from->y;
        return h > 0 ? (to->x - from->x) / h : 0.f;
    };
    const float longSlope = slope(a, c), upperSlope = slope(a, b), lowerSlope = slope(b, c);

    // Each channel as an affine function k = kx·x + ky·y + k0 over the triangle.
    float grad[4][3] = {};
    if (!uniform) {
        const float inv = 1.f / area;
        const auto channel = [](const Rgba8& col, int k) {
            return static_cast<float>(k == 0 ? col.r : k == 1 ? col.g : k == 2 ? col.b : col.a);
        };
        for (int k = 0; k < 4; ++k) {
            const float c0 = channel(p0.color, k), c1 = channel(p1.color, k), c2 = channel(p2.color, k);
            const float kx = ((c1 - c0) * (p2.y - p0.y) - (c2 - c0) * (p1.y - p0.y)) * inv;
            const float ky = ((c2 - c0) * (p1.x - p0.x) - (c1 - c0) * (p2.x - p0.x)) * inv;
            grad[k][0] = kx;
            grad[k][1] = ky;
            grad[k][2] = c0 - kx * p0.x - ky * p0.y;
        }
    }
    const std::uint32_t packed = Pack(p0.color);
    auto* base = static_cast<unsigned char*>(surface_->pixels);
    for (int y = top; y < bottom; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        const float xLong = a->x + (yc - a->y) * longSlope;
        const float xShort = yc < b->y ? a->x + (yc - a->y) * upperSlope : b->x + (yc - b->y) * lowerSlope;
        const int x0 = ClampToInt(std::ceil(std::min(xLong, xShort) - 0.5f), bounds.x, bounds.x + bounds.w);
        const int x1 = ClampToInt(std::ceil(std::max(xLong, xShort) - 0.5f), bounds.x, bounds.x + bounds.w);  // exclusive
        if (x0 >= x1) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * surface_->pitch);
        if (uniform) {
            const Rgba8 col = p0.color;
            if (col.a == 255) {
                std::fill(row + x0, row + x1, packed);
            } else {
                for (int x = x0; x < x1; ++x) row[x] = Blend(row[x], col.r, col.g, col.b, col.a);
            }
            continue;
        }
        const float xc = static_cast<float>(x0) + 0.5f;
        float ch[4];
        for (int k = 0; k < 4; ++k) ch[k] = grad[k][0] * xc + grad[k][1] * yc + grad[k][2];
        for (int x = x0; x < x1; ++x) {
            const int alpha = Byte(ch[3]);
            if (alpha > 0) {
                const int r = Byte(ch[0]);
                const int g = Byte(ch[1]);
                const int bl = Byte(ch[2]);
                row[x] = alpha == 255 ? (0xFF000000u | (static_cast<std::uint32_t>(r) << 16) |
                                         (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(bl))
                                      : Blend(row[x], r, g, bl, alpha);
            }
            for (int k = 0; k < 4; ++k) ch[k] += grad[k][0];
        }
    }
}

} // namespace mk
