// PixelRaster::FillSoftConvex: a convex shape and its soft edge in one scan.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/PixelBlend.h"
#include "platform/render/PixelRaster.h"
#include "platform/render/PolygonOutline.h"

namespace mk {
namespace {

using namespace pixel;

using polygon::Next;
using polygon::TwiceArea;

// Where each row's pixel centres enter and leave `poly`, as the lowest and highest crossing.
void Crossings(const Vector2* poly, int n, int top, int bottom, std::vector<float>& left, std::vector<float>& right) {
    const auto rows = static_cast<std::size_t>(bottom - top);
    // A row that no edge crosses keeps left at +infinity and right at -infinity, which the
    // callers' clamping turns into an empty run.
    left.assign(rows, std::numeric_limits<float>::infinity());
    right.assign(rows, -std::numeric_limits<float>::infinity());
    const float first = static_cast<float>(top) + 0.5f, last = static_cast<float>(bottom) - 0.5f;
    for (int i = 0; i < n; ++i) {
        const Vector2 p = poly[i], q = poly[Next(i, n)];
        const float lo = std::min(p.y, q.y), hi = std::max(p.y, q.y);
        if (!(lo != hi) || hi < first || lo > last) continue;  // flat, NaN or off the rows
        // A row belongs to an edge when its centre lies from lo up to, but not including, hi: an
        // edge from 2.5 to 5.5 takes rows 2, 3 and 4. Where two edges meet at a row's centre, the
        // one going down from there takes the row, so a side has no gap.
        const int from = CeilClamped(lo - 0.5f, top, bottom);
        const int to = CeilClamped(hi - 0.5f, top, bottom);  // exclusive
        const float slope = (q.x - p.x) / (q.y - p.y);
        for (int y = from; y < to; ++y) {
            // Computed afresh from p for each row, so rounding errors don't add up along a long
            // edge.
            const float x = p.x + (static_cast<float>(y) + 0.5f - p.y) * slope;
            const auto k = static_cast<std::size_t>(y - top);
            // The lowest and highest crossing describe the row fully only because the polygon is
            // convex; its winding doesn't matter.
            left[k] = std::min(left[k], x);
            right[k] = std::max(right[k], x);
        }
    }
}

} // namespace

// Moves each corner inwards by its mitred step into inset and, if wanted, outwards by the same
// step into outset, and notes a line for each edge. The result is KeptShape's verdict on the
// inset; the vectors are filled even when it is false.
bool PixelRaster::MoveOutline(const Vector2* s, int n, float distance, std::vector<Vector2>& inset,
                              std::vector<Vector2>* outset, std::vector<Edge>* edges) {
    const double area = TwiceArea(s, n);
    inset.resize(static_cast<std::size_t>(n));
    if (outset) outset->resize(static_cast<std::size_t>(n));
    if (edges) edges->clear();
    // Widens each edge's box so that it still holds the soft pixels around mitred corners: a
    // distance of 0.5 gives 1.76 pixels.
    const float reach = 3.5f * distance + 0.01f;  // the sharpest mitre a move allows, and more
    polygon::MitredMoves(s, n, area, distance, [&](int i, Vector2 move, Vector2 next) {
        inset[static_cast<std::size_t>(i)] = s[i] - move;
        if (outset) (*outset)[static_cast<std::size_t>(i)] = s[i] + move;
        // A zero vector gives no direction to measure along, so that edge is left out and there
        // can be fewer edges than corners.
        if (edges && (next.x != 0 || next.y != 0)) {
            const Vector2 p = s[i], q = s[Next(i, n)];
            // The third value is the normal times p, so nx * x + ny * y minus it is a point's
            // signed distance to the edge's line: zero on the line, positive outside the shape.
            edges->push_back({next.x, next.y, next.x * p.x + next.y * p.y, std::min(p.y, q.y) - reach,
                              std::max(p.y, q.y) + reach, std::min(p.x, q.x) - reach, std::max(p.x, q.x) + reach});
        }
    });
    return polygon::KeptShape(area, inset.data(), n);
}

// Inside the inset every pixel is solid; between it and the outset a pixel's alpha falls from
// one to zero with its distance to the outline, taken as the largest distance to the lines of
// the nearby edges (mitred at corners, like the outset itself).
bool PixelRaster::FillSoftConvex(const Vector2* outline, int n, float feather, const RowColors& colors,
                                 const Vector2* covered, int coveredCount) {
    // False means nothing was drawn and the caller has to fill the shape another way. The negated
    // test also turns away a NaN feather.
    if (n < 3 || !(feather > 0) || !std::isfinite(feather)) return false;
    if (!MoveOutline(outline, n, feather * 0.5f, inset_, &outset_, &edges_)) return false;
    const PixelRect bounds = Bounds();
    // From here on the answer is true: a shape with no pixel to draw is done.
    if (!buffer_.pixels || bounds.Empty()) return true;
    float minY = outset_[0].y, maxY = outset_[0].y;
    for (const Vector2& p : outset_) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int top = CeilClamped(minY - 0.5f, bounds.y, bounds.y + bounds.h);
    const int bottom = CeilClamped(maxY - 0.5f, top, bounds.y + bounds.h);  // exclusive
    if (top >= bottom) return true;
    Crossings(outset_.data(), n, top, bottom, outerLeft_, outerRight_);
    Crossings(inset_.data(), n, top, bottom, innerLeft_, innerRight_);
    // The same computation as the covering shape's own call, so the same pixels.
    const bool hole = covered && coveredCount >= 3 &&
                      MoveOutline(covered, coveredCount, feather * 0.5f, coveredInset_, &coveredOutset_, nullptr);
    // The covering shape's solid pixels will be left unwritten below, so the caller has to draw
    // that shape too, opaque and with the same feather, or a gap remains.
    if (hole) {
        Crossings(coveredOutset_.data(), coveredCount, top, bottom, coveredOuterLeft_, coveredOuterRight_);
        Crossings(coveredInset_.data(), coveredCount, top, bottom, coveredInnerLeft_, coveredInnerRight_);
    }

    // Sorted by fromY, the edges join active_ as the scan moves down and leave once toY is above
    // the row's centre, so a row looks only at edges near it.
    byTop_.resize(edges_.size());
    for (std::size_t i = 0; i < byTop_.size(); ++i) byTop_[i] = static_cast<int>(i);
    std::sort(byTop_.begin(), byTop_.end(), [this](int a, int b) { return edges_[a].fromY < edges_[b].fromY; });
    active_.clear();
    near_.resize(edges_.size());  // room for every edge a ramp might reach
    std::size_t next = 0;
    float firstEnd = std::numeric_limits<float>::infinity();  // the lowest toY of the active edges

    const float inverseFeather = 1 / feather;
    const int left = bounds.x, right = bounds.x + bounds.w;
    // A row's solid run, clamped as the row is drawn.
    const auto solidRun = [left, right](float outer0, float outer1, float inner0, float inner1, int& from, int& to) {
        const int x0 = CeilClamped(outer0 - 0.5f, left, right);
        const int x1 = CeilClamped(outer1 - 0.5f, x0, right);
        from = CeilClamped(inner0 - 0.5f, x0, x1);
        to = CeilClamped(inner1 - 0.5f, from, x1);
    };
    for (int y = top; y < bottom; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        while (next < byTop_.size() && edges_[byTop_[next]].fromY <= yc) {
            const int e = byTop_[next++];
            active_.push_back(e);
            firstEnd = std::min(firstEnd, edges_[static_cast<std::size_t>(e)].toY);
        }
        if (firstEnd < yc) {  // most rows end no edge
            std::erase_if(active_, [&](int e) { return edges_[e].toY < yc; });
            // The edge that held the minimum has just been erased, so it is taken anew from those
            // left; with none left it stays infinite.
            firstEnd = std::numeric_limits<float>::infinity();
            for (int e : active_) firstEnd = std::min(firstEnd, edges_[static_cast<std::size_t>(e)].toY);
        }

        const auto k = static_cast<std::size_t>(y - top);
        const int x0 = CeilClamped(outerLeft_[k] - 0.5f, left, right);
        const int x1 = CeilClamped(outerRight_[k] - 0.5f, x0, right);  // exclusive
        if (x0 >= x1) continue;
        const Rgba8 color = colors.At(y);
        if (color.a == 0) continue;
        // Each bound is clamped to the one before, so x0 <= solid0 <= solid1 <= x1. An outset from
        // 10 to 20 with an inset from 11 to 19 makes pixels 11 to 18 solid and leaves 10 and 19 to
        // the ramps. Where the inset misses the row, its infinite bounds put both solid ends at
        // x1, and the left ramp takes the whole row.
        const int solid0 = CeilClamped(innerLeft_[k] - 0.5f, x0, x1);
        const int solid1 = CeilClamped(innerRight_[k] - 0.5f, solid0, x1);
        // Only an opaque colour reports its run, as these pixels no longer depend on what was
        // there before. The run is reported whole, including the part left to the covering shape.
        if (color.a == 255) Cover(y, solid0, solid1);
        // The pointer is indexed by the absolute x, not by the distance from x0.
        std::uint32_t* row = Row(y, x0, x1);
        const Source source(color.r, color.g, color.b);
        if (color.a == 255) {
            // Equal ends mean nothing to skip.
            int skip0 = solid1, skip1 = solid1;
            if (hole) {
                int from = 0, to = 0;
                solidRun(coveredOuterLeft_[k], coveredOuterRight_[k], coveredInnerLeft_[k], coveredInnerRight_[k], from, to);
                if (from < to) {
                    // Clamped to this shape's own solid run, since the covering shape may reach
                    // past it. A solid run from 10 to 50 with a covered run from 20 to 40 fills
                    // pixels 10 to 19 and 40 to 49.
                    skip0 = std::clamp(from, solid0, solid1);
                    skip1 = std::clamp(to, skip0, solid1);
                }
            }
            if (skip0 == skip1) {
                OpaqueRun(row, y, solid0, solid1, source.opaque);
            } else {
                std::fill(row + solid0, row + skip0, source.opaque);
                std::fill(row + skip1, row + solid1, source.opaque);
            }
        } else {
            // A see-through colour is blended over the whole run, with no part skipped for the
            // covering shape.
            SpanBlend(color.r, color.g, color.b, color.a).Apply(row + solid0, solid1 - solid0);
        }
        if (active_.empty()) continue;
        const float alphaScale = static_cast<float>(color.a);
        const auto ramp = [&](int from, int to) {
            if (from >= to) return;
            // The centres of the ramp's first and last pixel, to compare with the edges' x ranges.
            const float lo = static_cast<float>(from) + 0.5f, hi = static_cast<float>(to) - 0.5f;
            Plane* const nearest = near_.data();
            std::size_t count = 0;
            // Without a branch: which edges are near follows no pattern the processor could learn.
            for (int i : active_) {
                const Edge& e = edges_[static_cast<std::size_t>(i)];
                // Within a row y is fixed, so an edge's distance shrinks to nx * x + offset. Every
                // active edge is written to the next free slot, but count moves on only if its x
                // range meets the ramp; otherwise the next edge overwrites it. That is why near_
                // needs room even for edges that are turned away.
                nearest[count] = {e.nx, e.ny * yc - e.c};
                count += static_cast<std::size_t>((e.toX >= lo) & (e.fromX <= hi));
            }
            const auto blend = [&](int x, float distance) {
                // With a feather of 2, a distance of -1 gives 1, the outline itself 0.5 and a
                // distance of 1 gives 0.
                const float alpha = 0.5f - distance * inverseFeather;
                if (!(alpha > 0)) return;  // also NaN
                // Scales the colour's own alpha, rounded: alpha 128 at half coverage gives 64. A
                // result of 0 leaves the pixel untouched.
                const auto a = alpha >= 1 ? std::uint32_t{color.a} : static_cast<std::uint32_t>(alphaScale * alpha + 0.5f);
                if (a != 0) row[x] = source.Over(row[x], a);
            };
            // std::max keeps its first argument when the second is NaN, so the short branches must
            // start from kNone as the loop does to give the same pixels.
            constexpr float kNone = -std::numeric_limits<float>::infinity();
            // One or two lines shape nearly every ramp; the loops keep the order of the general one.
            if (count == 1) {
                const Plane p = nearest[0];
                for (int x = from; x < to; ++x) blend(x, std::max(kNone, p.nx * (static_cast<float>(x) + 0.5f) + p.offset));
            } else if (count == 2) {
                const Plane p = nearest[0], q = nearest[1];
                for (int x = from; x < to; ++x) {
                    const float px = static_cast<float>(x) + 0.5f;
                    blend(x, std::max(std::max(kNone, p.nx * px + p.offset), q.nx * px + q.offset));
                }
            } else if (count > 0) {
                for (int x = from; x < to; ++x) {
                    const float px = static_cast<float>(x) + 0.5f;
                    float distance = kNone;
                    for (std::size_t j = 0; j < count; ++j)
                        distance = std::max(distance, nearest[j].nx * px + nearest[j].offset);
                    blend(x, distance);
                }
            }
        };
        // The ramps stop at the solid run, which is already written, so no pixel is blended twice.
        // Either one may be empty.
        ramp(x0, solid0);
        ramp(solid1, x1);
    }
    return true;
}

} // namespace mk
