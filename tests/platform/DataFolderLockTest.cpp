/*
 * Checks the lock that lets one game at a time write in a data folder, and its link to atomic file
 * writing. A test acquires the lock, then changes the folder under it: a second holder, a folder
 * deleted and made anew, or a link where the lock file belongs. The write check is static and is
 * asked by folder path, so it answers for whatever lock this process holds there.
 */
#include "platform/DataFolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/AtomicFile.h"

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
    // The message names the holder's process, which is this one, since both locks live in the test
    // itself.
    EXPECT_EQ(message, "another game (process " + std::to_string(getpid()) + ")");
    first.Release();
    EXPECT_EQ(second.Acquire(dir, message), DataFolderLock::State::Held) << message;
}

TEST_F(DataFolderLockTest, AFolderReplacedWhileHeldIsLockedAgainOrNotWrittenAtAll) {
    std::string message, why;
    DataFolderLock game;
    ASSERT_EQ(game.Acquire(dir, message), DataFolderLock::State::Held) << message;
    EXPECT_TRUE(DataFolderLock::MayWriteIn(dir + "/", why)) << why;

    // Removed: the next write takes the lock on the folder made anew.
    fs::remove_all(dir);
    // The lock taken above belonged to the deleted folder, so asking for permission has to make
    // the folder and lock it again; the lock file's presence shows that it did.
    EXPECT_TRUE(DataFolderLock::MayWriteIn(dir, why)) << why;
    EXPECT_TRUE(fs::exists(dir + "/" + DataFolderLock::kFileName));

    // Removed again, and a second game took the new folder first: nothing is written.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // One pipe carries the child's answer back, the other keeps the child alive and holding the
    // lock until the parent writes to it.
    int took[2], done[2];
    ASSERT_EQ(pipe(took), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t second = fork();
    if (second == 0) {
        DataFolderLock lock;
        std::string m;
        char c = lock.Acquire(dir, m) == DataFolderLock::State::Held ? 'y' : 'n';
        (void)!write(took[1], &c, 1);
        (void)!read(done[0], &c, 1);
        // Leaves without running destructors or the test framework's exit code in the child; the
        // lock goes with the process.
        _exit(0);
    }
    char answer = 0;
    // This read blocks until the child has tried the lock, so the checks below cannot run too
    // early.
    ASSERT_EQ(read(took[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    EXPECT_FALSE(DataFolderLock::MayWriteIn(dir, why));
    EXPECT_NE(why.find("was replaced while the game ran"), std::string::npos) << why;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir + "/prefs.json", "{}\n", &error));
    // The atomic write passes on the very reason the folder check gave.
    EXPECT_EQ(error, why);
    EXPECT_FALSE(fs::exists(dir + "/prefs.json"));
    // Once the second game has gone, the first has the folder again.
    (void)!write(done[1], &answer, 1);
    // Waits for the child's end, because until then it may still hold the lock and the write below
    // would be a race.
    waitpid(second, nullptr, 0);
    EXPECT_TRUE(WriteFileAtomically(dir + "/prefs.json", "{}\n", &error)) << error;
    EXPECT_TRUE(DataFolderLock::MayWriteIn("/somewhere/else", why)) << "no lock answers for other folders";
}

TEST_F(DataFolderLockTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    const std::string victim = dir + "/victim";
    std::ofstream(victim) << "keep me";
    // Opening through this link would reach the victim file, so its text is read back at the end
    // to show that it was left alone.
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
