/*
 * Intersects two lines by solving each coordinate as one quotient, with a helper that turns zero
 * divisors into infinity or not-a-number.
 */
#include "play/runner/Program.h"

#include <cmath>
#include <limits>

namespace mk {

namespace {

// IEEE quotient, spelled out for a zero divisor so that no division by zero is evaluated.
double Quotient(double numerator, double denominator) {
    if (denominator != 0) return numerator / denominator;
    if (numerator == 0 || std::isnan(numerator) || std::isnan(denominator))
        return std::numeric_limits<double>::quiet_NaN();
    // A zero divisor keeps its sign: 1 over -0.0 gives minus infinity.
    const bool negative = std::signbit(numerator) != std::signbit(denominator);
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

} // namespace

Program::Point Program::Intersection(Point A, Point B, Point C, Point D) {
    const double dx1 = B.X - A.X, dy1 = B.Y - A.Y, dz1 = B.Z - A.Z;
    const double dx2 = D.X - C.X, dy2 = D.Y - C.Y, dz2 = D.Z - C.Z;

    Point p;
    // For (0,0)-(2,2) and (0,2)-(2,0) this is 8 / 8 = 1, and Y is -8 / -8 = 1.
    p.X = Quotient(A.X * dy1 * dx2 - dx1 * C.X * dy2 - A.Y * dx1 * dx2 + dx1 * C.Y * dx2,
                   dy1 * dx2 - dx1 * dy2);
    p.Y = Quotient(A.Y * dx1 * dy2 - dy1 * C.Y * dx2 - A.X * dy1 * dy2 + dy1 * C.X * dy2,
                   dx1 * dy2 - dy1 * dx2);
    // Lines that both keep a constant z make this 0 / 0, so Z is not-a-number even where X and Y
    // are good.
    p.Z = Quotient(A.Z * dy1 * dz2 - dz1 * C.Z * dy2 - A.Y * dz1 * dz2 + dz1 * C.Y * dz2,
                   dy1 * dz2 - dz1 * dy2);
    return p;
}

} // namespace mk
