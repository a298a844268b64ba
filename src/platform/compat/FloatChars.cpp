/*
 * Converts floating-point numbers to text and back without a terminating null, reporting errors as
 * std::to_chars and std::from_chars do. Where the library announces floating-point support, the mk
 * functions forward to it; elsewhere they use the fallback, which is compiled in both cases. In
 * the fallback, Format deals with sign, nan, inf and zero, Shortest finds the digits, Fixed or
 * Scientific lays them out, and Put copies the text into the caller's buffer. Reading goes through
 * strtod, with checks in front for input it would accept too freely.
 */
#include "platform/compat/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace mk {
namespace fallback {
namespace {

// The shortest decimal digits that read back as `value` (positive, finite), and the decimal
// exponent of the first one: printf rounds correctly, so the first length that reads back is
// the one std::to_chars picks.
template <class F>
void Shortest(F value, std::string& digits, int& exponent) {
    // 9 significant digits identify any float and 17 any double, so the loop ends with a text that
    // reads back.
    constexpr int kMaxDigits = sizeof(F) == sizeof(float) ? 9 : 17;
    char text[40];
    for (int n = 1; n <= kMaxDigits; ++n) {
        std::snprintf(text, sizeof text, "%.*e", n - 1, static_cast<double>(value));
        // A float is read with strtof, since going through double and then narrowing would round
        // twice.
        const F back = sizeof(F) == sizeof(float) ? static_cast<F>(std::strtof(text, nullptr))
                                                  : static_cast<F>(std::strtod(text, nullptr));
        if (back == value || n == kMaxDigits) break;
    }
    digits.clear();
    // From "1.25e-03" this takes the digits "125" and the exponent -3.
    const char* e = std::strchr(text, 'e');
    for (const char* c = text; c < e; ++c)
        if (*c != '.') digits += *c;
    exponent = std::atoi(e + 1);
}

std::string Scientific(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out += '.' + digits.substr(1);
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "e-" : "e+";
    // The exponent has at least two digits: "125" with -3 becomes "1.25e-03", while an exponent of
    // 100 keeps its three.
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

// A whole number is written out exactly, as the standard library does, not padded with zeros.
template <class F>
std::string Fixed(F value, const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    // No digit falls behind the point. The double 1e23 comes out as 99999999999999991611392, not
    // as a 1 with 23 zeros. The largest double has 309 digits, which fits the buffer.
    if (exponent >= count - 1) {
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    if (exponent >= 0) {
        // "125" with exponent 1 splits after two digits into "12.5".
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        return digits.substr(0, whole) + '.' + digits.substr(whole);
    }
    // "125" with exponent -3 gets two zeros after the point: "0.00125".
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    // Text that does not fit leaves the buffer untouched, so the caller can retry with a larger
    // one.
    if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class F>
std::to_chars_result Format(char* first, char* last, F value, std::chars_format format, bool plain) {
    // signbit also sees the sign of a negative zero, which a comparison with 0 would miss; it is
    // written as "-0".
    std::string out = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, out + "nan");
    if (std::isinf(value)) return Put(first, last, out + "inf");
    // Zero has to be settled here, because Shortest expects a positive value.
    if (value == 0) return Put(first, last, out + (format == std::chars_format::scientific && !plain ? "0e+00" : "0"));
    std::string digits;
    int exponent = 0;
    Shortest(std::fabs(value), digits, exponent);
    if (plain) {
        // The shorter form, the fixed one on a tie.
        const std::string fixed = Fixed(std::fabs(value), digits, exponent), scientific = Scientific(digits, exponent);
        // 100000 becomes "1e+05", one character shorter; 10000 and "1e+04" are equally long, so
        // the fixed form stays.
        return Put(first, last, out + (scientific.size() < fixed.size() ? scientific : fixed));
    }
    return Put(first, last, out + (format == std::chars_format::scientific ? Scientific(digits, exponent)
                                                                            : Fixed(std::fabs(value), digits, exponent)));
}

} // namespace

std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format, bool plain) {
    return Format(first, last, value, format, plain);
}

// Keeps the value a float down to Shortest, so 0.1f gives "0.1"; widened to double first, it would
// need many more digits.
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format) {
    return Format(first, last, value, format, false);
}

// value is written only on success, so a caller's default survives a failed read.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    // strtod takes more than from_chars does: leading space, a plus sign, hexadecimal.
    if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
        return {first, std::errc::invalid_argument};
    // strtod needs a terminating null, which the caller's range need not have.
    std::string text(first, last);
    const std::size_t digitsAt = text[0] == '-' ? 1 : 0;
    if (text.size() > digitsAt + 1 && text[digitsAt] == '0' && (text[digitsAt + 1] == 'x' || text[digitsAt + 1] == 'X'))
        text.resize(digitsAt + 1);  // from_chars reads the "0" and stops at the x
    if (text.size() > digitsAt && (text[digitsAt] == '+' || std::isspace(static_cast<unsigned char>(text[digitsAt]))))
        return {first, std::errc::invalid_argument};
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // be mistaken for a new one.
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // The copy starts at the same character as the input, so an offset in one holds in the other.
    const char* ptr = first + (end - text.c_str());
    // ERANGE may also come with a tiny but nonzero result; that one is accepted, and only overflow
    // and a fall to zero are errors.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {ptr, std::errc::result_out_of_range};
    value = parsed;
    return {ptr, std::errc()};
}

} // namespace fallback

#if defined(__cpp_lib_to_chars)

std::to_chars_result FloatToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result FloatToChars(char* first, char* last, double value) {
    // With plain set the length decides the layout, and the format passed here has no effect.
    return fallback::FloatToChars(first, last, value, std::chars_format::general, true);
}
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format) {
    return fallback::FloatToChars(first, last, value, format, false);
}
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format) {
    return fallback::FloatToChars(first, last, value, format);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return fallback::FloatFromChars(first, last, value);
}

#endif

} // namespace mk
