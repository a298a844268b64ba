/*
 * Checks that a data folder has one lock holder at a time and that a refused caller learns the
 * holder's process id. Each test gets a fresh folder and takes locks through separate
 * DataFolderLock objects.
 */
#include "platform/DataFolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "support/TempDirs.h"

namespace mk {
namespace {

namespace fs = std::filesystem;

struct DataFolderLockTest : ::testing::Test {
    std::string dir = test::FreshDir("lock");
};

TEST_F(DataFolderLockTest, OneHolderAtATimeNamedByItsPid) {
    std::string message;
    DataFolderLock first;
    ASSERT_EQ(first.Acquire(dir, message), DataFolderLock::State::Held) << message;
    // A second open of the file conflicts even in the same process, as a second game would.
    DataFolderLock second;
    EXPECT_EQ(second.Acquire(dir, message), DataFolderLock::State::Busy);
    EXPECT_EQ(message, "another game (process " + std::to_string(getpid()) + ")");
    // The same `second` object can try again after being refused; a Busy result does not spoil it.
    first.Release();
    EXPECT_EQ(second.Acquire(dir, message), DataFolderLock::State::Held) << message;
}

TEST_F(DataFolderLockTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    const std::string victim = dir + "/victim";
    std::ofstream(victim) << "keep me";
    // The link sits exactly where the lock file belongs, so following it would open the victim for
    // writing.
    fs::create_symlink(victim, dir + "/" + DataFolderLock::kFileName);
    std::string message;
    DataFolderLock lock;
    EXPECT_EQ(lock.Acquire(dir, message), DataFolderLock::State::Unusable);
    EXPECT_NE(message.find("cannot open"), std::string::npos) << message;
    std::ifstream in(victim);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
}

} // namespace
} // namespace mk
