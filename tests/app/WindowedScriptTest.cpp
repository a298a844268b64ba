// A script played along with a real window, as a player's recorded session or a demo runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/GameProcess.h"

using namespace mk::test;

TEST(WindowedScript, QuitEndsTheWindowedGameWithStatusZero) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    WriteText(dir / "script.txt", "wait 0.2\nquit\n");
    // A window without a display server: SDL's dummy driver, drawn by the software renderer
    // (the offscreen driver's EGL leaves leaks at exit that the sanitizer build reports).
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RunOptions options;
    options.timeout = std::chrono::milliseconds(120000);  // a guard: the run itself takes a moment
    const RunResult r = RunProcess({GameBinary(), "--script", dir / "script.txt", "--data-dir", dir / "data"}, options);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(r.timedOut) << "the window stayed open after quit";
    EXPECT_EQ(r.status, 0) << Describe(r);
}
