#pragma once

namespace mk {

// Line geometry used to keep a runner on a sling line.
class Program {
public:
    struct Point {
        double X = 0;
        double Y = 0;
        double Z = 0;

        Point() = default;
        Point(double x, double y, double z) : X(x), Y(y), Z(z) {}
    };

    // The intersection of line AB with line CD: X and Y in the xy plane, Z by the same
    // construction in the yz plane. Parallel lines give an infinite or not-a-number
    // coordinate; callers test the result before using it.
    static Point Intersection(Point A, Point B, Point C, Point D);
};

} // namespace mk
