/*
 * Checks how a race time in milliseconds is turned into text, from one end of int to the other.
 */
#include <gtest/gtest.h>

#include <limits>

#include "play/menus/LevelMap.h"

using namespace mk;

namespace {

// Rounding to tenths carries into the minutes: 59960 ms reads 1:00.0, not 0:60.0. Zero and
// negative times read as a dash.
TEST(LevelMap, TimesReadAsMinutesSecondsAndTenthsWhateverTheNumber) {
    const struct {
        int ms;
        const char* text;
    } cases[] = {
        {0, "–"},
        {-1, "–"},
        {std::numeric_limits<int>::min(), "–"},
        {11483, "0:11.5"},
        {59960, "1:00.0"},
        {24 * 3600 * 1000, "1440:00.0"},
        {std::numeric_limits<int>::max(), "35791:23.6"},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelMap::TimeText(c.ms), c.text) << c.ms;
}

} // namespace
