// A desktop without an app for the store link: the opener fails, and the game is told once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/TempDirs.h"
#include "platform/Application.h"
#include "platform/Log.h"

using namespace mk;

namespace {

// Waits for the reaper thread, at most a generous while.
bool FailureArrives() {
    for (int i = 0; i < 1000; ++i) {
        if (Application::TakeLinkFailure()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

TEST(ApplicationLink, AnOpenerThatGivesUpIsReportedOnce) {
    namespace fs = std::filesystem;
    const fs::path dir = mk::test::FreshDir("opener");
    const fs::path opener = dir / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nexit 4\n";
    fs::permissions(opener, fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);
    Application::SetLaunchLinks(true);
    (void)Application::TakeLinkFailure();

    Application::OpenURL("market://details?id=test");
    EXPECT_TRUE(FailureArrives());
    EXPECT_FALSE(Application::TakeLinkFailure()) << "told once";

    setenv("PATH", "/nonexistent-for-the-test", 1);
    Log::SetEchoToStderr(false);
    Application::OpenURL("market://details?id=test");  // no opener at all
    Log::SetEchoToStderr(true);
    EXPECT_TRUE(Application::TakeLinkFailure());
    setenv("PATH", saved.c_str(), 1);
}
