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
template <class Visit>
void MitredMoves(const Vector2* s, int n, double twiceArea, float distance, Visit&& visit) {
    const float sign = twiceArea > 0 ? 1.f : -1.f;
    const auto normal = [&](int i) {
        const Vector2 e = s[Next(i, n)] - s[i];
        const float len = std::sqrt(e.x * e.x + e.y * e.y);
        return len > 1e-6f ? Vector2{e.y / len * sign, -e.x / len * sign} : Vector2{0, 0};
    };
    Vector2 prev = normal(n - 1);
    for (int i = 0; i < n; ++i) {
        const Vector2 next = normal(i);
        Vector2 m = prev + next;
        const float ml = std::sqrt(m.x * m.x + m.y * m.y);
        m = ml > 1e-6f ? m * (1.f / ml) : next;
        const float d = std::max(m.x * next.x + m.y * next.y, 0.3f);
        visit(i, m * (distance / d), next);
        prev = next;
    }
}

// Moved inward past its middle, a polygon turns inside out: the moved copy must keep the
// original's turn and some area.
inline bool KeptShape(double twiceArea, const Vector2* moved, int n) {
    const double area = TwiceArea(moved, n);
    return area * twiceArea > 0 && std::abs(area) >= 0.02;
}

} // namespace mk::polygon
