/*
 * Checks when PendingSave tries an owed write at frame ends, how it spaces the retries and what it
 * logs. TriesOver plays frames on a simulated clock and notes the time of each call to the write
 * callback, so nothing touches a disk and no real time passes.
 */
#include "platform/PendingSave.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Log.h"

namespace mk {
namespace {

constexpr double kFrame = 1.0 / 60;

// Frame ends over `seconds`; the times at which a write was tried.
std::vector<double> TriesOver(PendingSave& save, double seconds, const PendingSave::Write& write, double& clock) {
    // clock is the caller's and runs on across calls, so waits begun in one call are still due in
    // the next.
    std::vector<double> tries;
    for (const double end = clock + seconds; clock < end; clock += kFrame) {
        save.SaveAtFrameEnd(kFrame, [&](std::string& error) {
            tries.push_back(clock);
            return write(error);
        });
    }
    return tries;
}

TEST(PendingSave, AFailingDiskIsTriedAfterAWaitThatDoublesUpToItsLongest) {
    PendingSave save("preferences", "/data/prefs.json");
    const PendingSave::Write full = [](std::string& error) {
        error = "No space left on device";
        return false;
    };
    LogCapture log;
    double clock = 0;
    save.Changed();
    const std::vector<double> tries = TriesOver(save, 100, full, clock);
    ASSERT_GE(tries.size(), 8u);
    // The wait doubles from half a second and stops at 30, not 32. Tries fall only on frame ends,
    // hence the tolerance of two frames.
    const double expected[] = {0.5, 1, 2, 4, 8, 16, 30, 30};
    for (std::size_t i = 0; i + 1 < tries.size() && i < std::size(expected); ++i)
        EXPECT_NEAR(tries[i + 1] - tries[i], expected[i], 2 * kFrame) << "gap " << i;
    // About nine failed tries, one line: only the change from working to failing is logged.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(save.IsDirty());

    // Once it works the wait starts small again.
    const PendingSave::Write works = [](std::string&) { return true; };
    (void)TriesOver(save, 31, works, clock);
    // 31 seconds outlast the longest wait, so one try must have come.
    EXPECT_FALSE(save.IsDirty());
    save.Changed();
    const std::vector<double> after = TriesOver(save, 1, full, clock);
    // Tries at 0 and 0.5 s; a third would come at 1.5 s.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[1] - after[0], 0.5, 2 * kFrame);
    ASSERT_EQ(log.Lines().size(), 3u) << "failing, working again, failing";
    EXPECT_EQ(log.Lines()[0].text, "Could not save preferences to /data/prefs.json: No space left on device; trying again later");
    EXPECT_EQ(log.Lines()[1].text, "Saved preferences to /data/prefs.json again");
}

TEST(PendingSave, NothingChangedOrLeftAloneWritesNothing) {
    int writes = 0;
    // The comma counts the call, then reports success.
    const PendingSave::Write count = [&](std::string&) { return ++writes, true; };
    PendingSave save("settings", "/data/settings.json");
    double clock = 0;
    (void)TriesOver(save, 1, count, clock);
    EXPECT_EQ(writes, 0);

    // From here on neither a frame end nor Save calls the callback, and Save answers false without
    // logging.
    save.LeaveFileAlone();
    save.Changed();
    LogCapture log;
    (void)TriesOver(save, 1, count, clock);
    EXPECT_FALSE(save.Save(count));
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(save.IsDirty()) << "kept in memory for this run";
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
} // namespace mk
