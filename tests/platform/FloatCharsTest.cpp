// The fallback number formatting of the browser build writes what the standard library writes.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/compat/FloatChars.h"

namespace mk {
namespace {

// Handpicked edge values (both zeros, the smallest subnormal 5e-324, the largest double,
// infinities, NaN) followed by up to 8000 random ones. The fixed seed makes the list the same on
// each run, so a failing value comes back.
std::vector<double> SampleDoubles() {
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.1, 0.2, 0.3, 2.5, 1.0 / 3.0, 60.0, 1e-5, 1e-4, 9.99e-5,
                                  123456.789, 1e15, 1e16, 1e21, 1e22, 1e23, 5e-324, 2.2250738585072014e-308,
                                  std::numeric_limits<double>::max(), 9007199254740993.0, 123456789012345.6,
                                  0.000123, 1.7976931348623157e308, 4.35, 8.0, 13.0, 3.3, 0.02, 1e100, 1e-100,
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1000.0, 1000.0);
    for (int i = 0; i < 4000; ++i) values.push_back(unit(random));
    for (int i = 0; i < 4000; ++i) {
        // Raw bits spread the samples over the whole exponent range, while the uniform draw above
        // stays within 1000 of zero. Patterns that decode to infinity or NaN are dropped, as the
        // list already holds those.
        std::uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    return values;
}

// to_chars writes no terminating NUL, so the text must be cut at r.ptr, one past the last
// character written.
std::string Text(std::to_chars_result r, const char* buffer) {
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buffer, static_cast<const char*>(r.ptr));
}

TEST(FloatChars, FallbackWritesTheStandardLibrarysText) {
    // Room for the longest fixed texts: the largest double has 309 digits, and 5e-324 written out
    // takes 326 characters.
    char a[400], b[400];
    for (double v : SampleDoubles()) {
        for (auto format : {std::chars_format::fixed, std::chars_format::scientific}) {
            EXPECT_EQ(Text(fallback::FloatToChars(a, a + sizeof a, v, format, false), a),
                      Text(std::to_chars(b, b + sizeof b, v, format), b))
                << v;
        }
        // The flag set to true is held against the overload of to_chars that takes no format and
        // picks the shorter of fixed and scientific.
        EXPECT_EQ(Text(fallback::FloatToChars(a, a + sizeof a, v, std::chars_format::general, true), a),
                  Text(std::to_chars(b, b + sizeof b, v), b))
            << v;
        // A float needs fewer digits than a double to be told apart: 0.1f must give 1e-01, not the
        // longer digits of its value as a double.
        const float f = static_cast<float>(v);
        EXPECT_EQ(Text(fallback::FloatToChars(a, a + sizeof a, f, std::chars_format::scientific), a),
                  Text(std::to_chars(b, b + sizeof b, f, std::chars_format::scientific), b))
            << f;
    }
}

TEST(FloatChars, FallbackReportsAShortBuffer) {
    // "1234.5" needs six characters, twice what fits here.
    char small[3];
    EXPECT_EQ(fallback::FloatToChars(small, small + sizeof small, 1234.5, std::chars_format::fixed, false).ec,
              std::errc::value_too_large);
}

TEST(FloatChars, FallbackReadsWhatTheStandardLibraryReads) {
    // from_chars takes no leading plus or space and no hex prefix, so "+1" fails while "0x10"
    // reads as 0 and stops at the x. "1e" reads as 1 and stops before the e.
    const char* texts[] = {"0", "-0", "2.5", "1e5", "1E-3", "60", ".5", "5.", "+1", " 1", "0x10", "-0x1p3", "abc", "",
                           "1e400", "-1e400", "1e-400", "inf", "-infinity", "nan", "12abc", "3.25 ", "1e", "1e+"};
    for (const char* text : texts) {
        const char* end = text + std::strlen(text);
        double mine = -7, theirs = -7;
        const auto m = fallback::FloatFromChars(text, end, mine);
        const auto t = std::from_chars(text, end, theirs);
        EXPECT_EQ(m.ec, t.ec) << '"' << text << '"';
        EXPECT_EQ(m.ptr - text, t.ptr - text) << '"' << text << '"';
        // NaN never equals itself, so for "nan" the error code and end position are the whole
        // comparison.
        if (t.ec == std::errc() && !std::isnan(theirs)) {
            EXPECT_EQ(mine, theirs) << '"' << text << '"';
        }
    }
}

} // namespace
} // namespace mk
