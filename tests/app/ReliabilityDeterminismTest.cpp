// The same seed and script give the same run: three headless runs of a race, byte for byte the
// same trace, so the same state at every dump.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/GameProcess.h"

namespace mk::test {
namespace {

// A race with taps at odd moments, dumps along the way and the menu after it.
const char* const kRaceScript = R"(frames 3
click btnStartLevel
wait 2
click btnStartGame
wait 1.5
tap
wait 0.7
tap
frames 9
tap
wait 4
dump runners
tap
wait 3.3
tap
wait 6
dump runners
dump scene
wait 50
dump runners
dump prefs
dump ui
quit
)";

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// The state the dumps show, as one number.
std::uint64_t StateHash(const std::vector<nlohmann::json>& trace) {
    std::string all;
    for (const char* what : {"runners", "prefs", "scene", "ui"})
        for (const auto& d : Dumps(trace, what)) all += d.dump();
    return Fnv1a(all);
}

HeadlessRun RaceWithSeed(const TempDir& dir, const char* seed) {
    std::error_code ignored;
    fs::remove_all(dir / "data", ignored);  // the same folder name: log lines may quote it
    return RunHeadless(dir, kRaceScript, {"--seed", seed});
}

TEST(ReliabilityDeterminism, SameSeedAndScriptGiveTheSameTraceThreeTimes) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const HeadlessRun first = RaceWithSeed(dir, "424242");
    ASSERT_EQ(first.run.status, 0) << Describe(first.run);
    const std::vector<nlohmann::json> runners = Dumps(first.trace, "runners");
    ASSERT_EQ(runners.size(), 3u) << first.traceText.substr(0, 2000);
    // The race really ran: the runners left the start.
    ASSERT_TRUE(runners.back().is_array() && !runners.back().empty());
    EXPECT_NE(runners.front(), runners.back());

    for (int run = 2; run <= 3; ++run) {
        const HeadlessRun again = RaceWithSeed(dir, "424242");
        ASSERT_EQ(again.run.status, 0) << Describe(again.run);
        EXPECT_EQ(StateHash(again.trace), StateHash(first.trace)) << "run " << run;
        EXPECT_TRUE(again.traceText == first.traceText) << "run " << run << " wrote another trace";
    }

    // A test that cannot tell runs apart would pass on its own; another seed must show.
    const HeadlessRun other = RaceWithSeed(dir, "7");
    ASSERT_EQ(other.run.status, 0) << Describe(other.run);
    EXPECT_NE(StateHash(other.trace), StateHash(first.trace));
}

} // namespace
} // namespace mk::test
