// The short soak of the suite: tests/soak.sh with a few races per level on the simulator of this
// build (under the sanitizers in the sanitizer build). The long one is `tests/soak.sh` itself.
#include <gtest/gtest.h>

#include <string>

#include "support/GameProcess.h"

namespace mk::test {
namespace {

TEST(ReliabilitySoak, ShortSoakEndsEveryRaceWithoutReport) {
    const RunResult r = RunProcess({"/bin/bash", MANEKEN_TESTS_DIR "/soak.sh", "48", MANEKEN_BINARY_DIR});
    ASSERT_EQ(r.status, 0) << Describe(r) << "\nstdout:\n" << r.out;
    EXPECT_NE(r.out.find("soak: 48 races on "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", 0 failed jobs"), std::string::npos) << r.out;
}

} // namespace
} // namespace mk::test
