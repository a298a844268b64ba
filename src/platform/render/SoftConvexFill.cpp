// PixelRaster::FillSoftConvex: a convex shape and its soft edge in one scan.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/PixelBlend.h"
#include "platform/render/PixelRaster.h"

namespace mk {
namespace {

using namespace pixel;

// Where each row's pixel centres enter and leave `poly`, as the lowest and highest crossing.
void Crossings(const Vector2* poly, int n, int top, int bottom, std::vector<float>& left, std::vector<float>& right) {
    const auto rows = static_cast<std::size_t>(bottom - top);
    left.assign(rows, std::numeric_limits<float>::infinity());
    right.assign(rows, -std::numeric_limits<float>::infinity());
    for (int i = 0; i < n; ++i) {
        const Vector2 p = poly[i], q = poly[(i + 1) % n];
        if (!(p.y != q.y)) continue;
        const int from = CeilClamped(std::min(p.y, q.y) - 0.5f, top, bottom);
        const int to = CeilClamped(std::max(p.y, q.y) - 0.5f, top, bottom);  // exclusive
        const float slope = (q.x - p.x) / (q.y - p.y);
        for (int y = from; y < to; ++y) {
            const float x = p.x + (static_cast<float>(y) + 0.5f - p.y) * slope;
            const auto k = static_cast<std::size_t>(y - top);
            left[k] = std::min(left[k], x);
            right[k] = std::max(right[k], x);
        }
    }
}

} // namespace

// Inside the inset every pixel is solid; between it and the outset a pixel's alpha falls from
// one to zero with its distance to the outline, taken as the largest distance to the lines of
// the nearby edges (mitred at corners, like the outset itself).
void PixelRaster::FillSoftConvex(const Vector2* outline, const Vector2* inset, const Vector2* outset, int n, float feather,
                                 const RowColors& colors) {
    if (!buffer_.pixels || n < 3 || !(feather > 0)) return;
    const PixelRect bounds = Bounds();
    if (bounds.Empty()) return;
    float minY = outset[0].y, maxY = outset[0].y;
    for (int i = 1; i < n; ++i) {
        minY = std::min(minY, outset[i].y);
        maxY = std::max(maxY, outset[i].y);
    }
    const int top = CeilClamped(minY - 0.5f, bounds.y, bounds.y + bounds.h);
    const int bottom = CeilClamped(maxY - 0.5f, top, bounds.y + bounds.h);  // exclusive
    if (top >= bottom) return;
    Crossings(outset, n, top, bottom, outerLeft_, outerRight_);
    Crossings(inset, n, top, bottom, innerLeft_, innerRight_);

    double twiceArea = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 p = outline[i], q = outline[(i + 1) % n];
        twiceArea += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    const float sign = twiceArea > 0 ? 1.f : -1.f;
    const float reach = 1.75f * feather + 0.01f;  // the sharpest mitre the outset allows
    edges_.clear();
    for (int i = 0; i < n; ++i) {
        const Vector2 p = outline[i], q = outline[(i + 1) % n];
        const Vector2 e = q - p;
        const float len = std::sqrt(e.x * e.x + e.y * e.y);
        if (!(len > 1e-6f)) continue;
        const float nx = e.y / len * sign, ny = -e.x / len * sign;
        edges_.push_back({nx, ny, nx * p.x + ny * p.y, std::min(p.y, q.y) - reach, std::max(p.y, q.y) + reach,
                          std::min(p.x, q.x) - reach, std::max(p.x, q.x) + reach});
    }
    byTop_.resize(edges_.size());
    for (std::size_t i = 0; i < byTop_.size(); ++i) byTop_[i] = static_cast<int>(i);
    std::sort(byTop_.begin(), byTop_.end(), [this](int a, int b) { return edges_[a].fromY < edges_[b].fromY; });
    active_.clear();
    std::size_t next = 0;

    const float inverseFeather = 1 / feather;
    const int left = bounds.x, right = bounds.x + bounds.w;
    for (int y = top; y < bottom; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        while (next < byTop_.size() && edges_[byTop_[next]].fromY <= yc) active_.push_back(byTop_[next++]);
        std::erase_if(active_, [&](int e) { return edges_[e].toY < yc; });

        const auto k = static_cast<std::size_t>(y - top);
        const int x0 = CeilClamped(outerLeft_[k] - 0.5f, left, right);
        const int x1 = CeilClamped(outerRight_[k] - 0.5f, x0, right);  // exclusive
        if (x0 >= x1) continue;
        const Rgba8 color = colors.At(y);
        if (color.a == 0) continue;
        const int solid0 = CeilClamped(innerLeft_[k] - 0.5f, x0, x1);
        const int solid1 = CeilClamped(innerRight_[k] - 0.5f, solid0, x1);
        std::uint32_t* row = color.a == 255 ? CoveredRow(y, solid0, solid1) : Row(y);
        const Source source(color.r, color.g, color.b);
        if (color.a == 255) {
            std::fill(row + solid0, row + solid1, source.opaque);
        } else {
            SpanBlend(color.r, color.g, color.b, color.a).Apply(row + solid0, solid1 - solid0);
        }
        if (active_.empty()) continue;
        const float alphaScale = static_cast<float>(color.a);
        const auto ramp = [&](int from, int to) {
            if (from >= to) return;
            const float lo = static_cast<float>(from) + 0.5f, hi = static_cast<float>(to) - 0.5f;
            near_.clear();
            for (int e : active_)
                if (edges_[e].toX >= lo && edges_[e].fromX <= hi) near_.push_back(e);
            if (near_.empty()) return;
            for (int x = from; x < to; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                float distance = -std::numeric_limits<float>::infinity();
                for (int e : near_) distance = std::max(distance, edges_[e].nx * px + edges_[e].ny * yc - edges_[e].c);
                const float alpha = 0.5f - distance * inverseFeather;
                if (!(alpha > 0)) continue;  // also NaN
                const auto a = alpha >= 1 ? std::uint32_t{color.a} : static_cast<std::uint32_t>(alphaScale * alpha + 0.5f);
                if (a != 0) row[x] = source.Over(row[x], a);
            }
        };
        ramp(x0, solid0);
        ramp(solid1, x1);
    }
}

} // namespace mk
