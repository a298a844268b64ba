#pragma once
#include <string>

namespace mk {

// A number as the platform writes it by default: the shortest text that reads back the same
// value, whole numbers without a fractional part, exponent form only for very large or very
// small magnitudes ("60", "2.5", "1E+15", "1E-05", "NaN", "Infinity").
std::string NumberText(double value);
std::string NumberText(float value);

} // namespace mk
