#pragma once
// Polygon helpers shared by the painter and the CPU raster: both move outlines in and out by
// the same mitred rule, so their soft edges and bands meet where they should.
#include <algorithm>
#include <cmath>

#include "platform/Math.h"

namespace mk::polygon {

// The index after i around a polygon of n points, without a division.
inline int Next(int i, int n) { return i + 1 < n ? i + 1 : 0; }

// Twice the signed area (positive when the points turn counter-clockwise in x-right, y-up terms).
inline double TwiceArea(const Vector2* s, int n) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 p = s[i], q = s[Next(i, n)];
        sum += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return sum;
}

// Each corner's mitred move by `distance` outwards (which way is out follows the sign of
// `twiceArea`), handed to visit(i, move, normal) with the outward normal of the edge from i.
// A repeated point has no edge of its own (its normal is zero): it takes the corner of the
// nearest real edges on either side, so repeats move together and the moved outline cannot
// fold where an outline's arcs meet.
template <class Visit>
void MitredMoves(const Vector2* s, int n, double twiceArea, float distance, Visit&& visit) {
    const float sign = twiceArea > 0 ? 1.f : -1.f;
    const auto normal = [&](int i) {
        const Vector2 e = s[Next(i, n)] - s[i];
        const float len = std::sqrt(e.x * e.x + e.y * e.y);
        return len > 1e-6f ? Vector2{e.y / len * sign, -e.x / len * sign} : Vector2{0, 0};
    };
    const auto real = [](Vector2 v) { return v.x != 0 || v.y != 0; };
    Vector2 prev{0, 0};
    for (int k = n - 1; k >= 0 && !real(prev); --k) prev = normal(k);
    int aheadAt = -1;  // the first real edge after a run of repeats, found once per run
    Vector2 ahead{0, 0};
    for (int i = 0; i < n; ++i) {
        const Vector2 own = normal(i);
        Vector2 next = own;
        if (!real(own)) {
            if (aheadAt <= i) {
                ahead = {0, 0};
                aheadAt = i + 1;
                for (int k = 1; k < n && !real(ahead); ++k) {
                    ahead = normal((i + k) % n);
                    aheadAt = i + k;
                }
            }
            next = ahead;
        }
        Vector2 m = prev + next;
        const float ml = std::sqrt(m.x * m.x + m.y * m.y);
        m = ml > 1e-6f ? m * (1.f / ml) : next;
        const float d = std::max(m.x * next.x + m.y * next.y, 0.3f);
        visit(i, m * (distance / d), own);
        if (real(own)) prev = own;
    }
}

// Moved inward past its middle, a polygon turns inside out: the moved copy must keep the
// original's turn and some area.
inline bool KeptShape(double twiceArea, const Vector2* moved, int n) {
    const double area = TwiceArea(moved, n);
    return area * twiceArea > 0 && std::abs(area) >= 0.02;
}

} // namespace mk::polygon
