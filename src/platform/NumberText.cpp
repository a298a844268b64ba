/*
 * Turns a floating-point number into text by asking FloatToChars for scientific form and then
 * laying the same digits out again, either as a plain decimal or with an exponent. Both overloads
 * share one template and differ only in the exponent at which plain form ends.
 */
#include "platform/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/compat/FloatChars.h"

namespace mk {
namespace {

// `fixedBelow`: the decimal exponent from which exponent form is used (the type's precision).
template <class F>
std::string Format(F value, int fixedBelow) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    char buffer[64];
    const auto result = FloatToChars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));  // "-d.ddde+XX"

    std::string out;
    std::size_t pos = 0;
    if (text[0] == '-') {
        out += '-';
        pos = 1;
    }
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = pos; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    // atoi takes the sign along, so "+15" gives 15 and "-05" gives -5.
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    if (exponent > -5 && exponent < fixedBelow) {
        if (exponent >= 0) {
            // 1234.5 has digits "12345" and exponent 3, so four digits go before the point; 60 has
            // the single digit "6" and exponent 1, so one zero is added.
            const auto intDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits);
                out += '.';
                out += digits.substr(intDigits);
            }
        } else {
            out += "0.";
            // 0.05 has digit "5" and exponent -2, which puts one zero after the point.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

} // namespace

std::string NumberText(double value) { return Format(value, 15); }
std::string NumberText(float value) { return Format(value, 7); }

} // namespace mk
