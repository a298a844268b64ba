/*
 * Compares the runner's tuning constants with the engine's step and gravity, then with the prose
 * that quotes them. The small formatters turn a constant into the wording of the texts, and the
 * expected phrases are built from the constants at run time, so changing a number without changing
 * the sentences fails the second test. Both texts are read from the source tree under
 * MANEKEN_SOURCE_DIR.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/TextFile.h"
#include "platform/Time.h"
#include "platform/physics/Physics2D.h"
#include "play/runner/Tuning.h"

namespace {

// As the texts write numbers: one decimal, none when it is a whole number.
std::string Units(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    std::string s = text;
    // A value of 7 prints as "7.0" and is cut to "7", while 6.5 stays as it is; 6.96 rounds to
    // "7.0" first and also ends as "7".
    if (s.size() > 2 && s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
}
std::string Whole(float value) { return std::to_string(static_cast<int>(std::lround(value))); }
std::string Times(float factor) { return factor == 3 ? "three times" : Units(factor) + " times"; }
std::string Part(float divisor) { return divisor == 3 ? "a third" : "1/" + Units(divisor); }

// The README's movement table, one row a line, keyed by the first cell.
std::string Row(const std::string& readme, const std::string& name) {
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("| " + name + " |")) return line;
    return {};
}

} // namespace

TEST(Tuning, AgreesWithTheEngine) {
    EXPECT_EQ(mk::Time{}.fixedDeltaTime, mk::tuning::kFixedStep);
    EXPECT_FLOAT_EQ(-mk::Physics2D::gravity().y, mk::tuning::kGravity);
}

TEST(Tuning, TheReadmeAndTheLevelGeneratorStateItsNumbers) {
    using namespace mk::tuning;
    const std::string readme = mk::test::ReadText(MANEKEN_SOURCE_DIR "/README.md");
    ASSERT_FALSE(readme.empty());
    struct Case {
        const char* row;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"Run", Units(kRunSpeed) + " units/s"},
        {"Jump", "rises " + Units(kJumpHeight) + " units and carries " + Whole(kJumpDistance) + " units forward"},
        {"Spring", "about " + Whole(kSpringHeight) + " units up (" + Units(kSpringSpeed) + " units/s)"},
        {"Water", Part(kWaterDivisor) + " of the speed; a jump out of it rises " + Units(kWaterJumpHeight) + " units"},
        {"Hill (slide)", Times(kHillFactor) + " its speed"},
        {"Rope", "climbed at " + Units(kClimbSpeed) + " units/s"},
        {"Stair", "carried along at " + Units(kClimbSpeed) + " units/s"},
        {"Sling", "at " + Units(kSlingSpeed) + " units/s"},
    };
    for (const Case& c : cases) {
        const std::string row = Row(readme, c.row);
        ASSERT_FALSE(row.empty()) << "no row " << c.row;
        EXPECT_NE(row.find(c.says), std::string::npos) << row << "\n  should say: " << c.says;
    }

    const std::string generator = mk::test::ReadText(MANEKEN_SOURCE_DIR "/tools/levels/make_levels.py");
    // The phrase must stand unbroken on one line of the script, since find compares characters and
    // a wrapped sentence does not match.
    for (const std::string& says :
         {"runs at " + Units(kRunSpeed) + " units/s; a jump rises " + Units(kJumpHeight) + " units and carries " +
              Whole(kJumpDistance) + " units forward",
          "throws a runner " + Whole(kSpringHeight) + " units up"})
        EXPECT_NE(generator.find(says), std::string::npos) << "make_levels.py should say: " << says;
}
